/*
 * Drives an export window through two runs and checks what each leaves behind. The first run turns
 * stock movements into the stored snapshot, which is then compared in the table and in the grid;
 * the second writes the file from that snapshot, and its H010 line is compared. The order matters,
 * since the grid and the file both depend on the row stored by the first run.
 */
#pragma once
// The H010 item editor of a layout whose snapshot keeps one row per item, on January 2024 of
// company 10 (the rows of EFDTeste): one item in two warehouses, one of them a third party's.
// The snapshot holds one row with their sum, without ownership, participant or warehouse; the
// grid shows neither ownership nor third party; a run from the snapshot writes the item as own
// stock ("0").

#include "TesteTransacional.h"

#include "U_ExportacaoEFD316.h"
#include "ui/Controls.h"
#include "ui/DBGrid.h"
#include "ui/Handler.h"

#include <memory>

// The window type is a template parameter, so any layout whose window has the same constructor and
// the same control names can use the check.
class InventarioPorItem : public TesteTransacional {
protected:
    // The window of the layout over assessment 100, shown; its picture goes to the build folder.
    template <class Janela>
    void confere(const QString& imagem)
    {
        // The movements are 3 units in J12-A1 and 1 in J12-T1, the warehouse tied to entity 1291,
        // both at 2.5. Summed they give 4 units and 4 × 2.5 = 10.00, the figures expected in the
        // table and in the file.
        exec(QStringLiteral(R"(
            update torva_fis.apuracao_icms set gera_bloco_k = 0 where id_apuracao_icms = 100;
            insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf) values
              (1291, 1291, 'ARMAZÉM GERAL LTDA', '55.666.777/0001-81', 'J', 'SP');
            insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE') on conflict do nothing;
            insert into torva_mat.familia (codigo_familia, imprime_inventario) values (12901, 1);
            insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, codigo_familia, situacao)
              values (12901, 'MATERIAL DO PRODUTO', 'P', 'UN', 12901, 'A');
            insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao,
                                           codigo_unidade_medida) values (12901, 'P-12', 12901, 1, 'PRODUTO DOZE', 'UN');
            insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros, id_entidade_relacionada) values
              ('J12-A1', 10, null, null), ('J12-T1', 10, 2, 1291);
            insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values (12901, 'J12-A1'), (12901, 'J12-T1');
            insert into torva_mat.conta_corrente_estoque (codigo_material, codigo_almoxarifado, data_saldo, tipo, quantidade,
                                                         valor_unitario) values
              (12901, 'J12-A1', '2024-01-05', 'E', 3, 2.5), (12901, 'J12-T1', '2024-01-06', 'E', 1, 2.5);
            delete from torva.usuario_permissao;
        )"));
        ui::DialogScript dialogos;
        auto w = std::make_unique<Janela>(nullptr, 10, 100, 0, QDate(2024, 1, 1), QDate(2024, 1, 31),
                                          caminho(QStringLiteral("h-por-item.txt")), QVariant());
        w->FormShow();
        w->CheckBox2->SetChecked(true);
        ASSERT_TRUE(w->chkRegistroH010->Checked());
        w->cxRadioGroup3->SetItemIndex(0);
        // Queued before the click, so a question raised during the run already finds its answer.
        dialogos.Answer(ui::mrYes);
        ASSERT_TRUE(ui::Run([&] { w->SpeedButton1->Click(); }));
        // concat_ws skips nulls, which would shift the later values, so the nullable columns
        // become "-". The three closing dashes are ownership, participant and warehouse.
        EXPECT_EQ(linhas(QStringLiteral(
                      "select concat_ws(';', empresa, data_inicial, data_final, data_base, cod_item, descricao, unid, qtd, vl_unit,"
                      " coalesce(vl_item::text, '-'), coalesce(ind_prop::text, '-'), coalesce(cod_part, '-'),"
                      " coalesce(codigo_almoxarifado, '-')) from torva_fis.inventario_efd where empresa = '10'")),
                  QStringList{QStringLiteral("10;2024-01-01;2024-01-31;2024-01-31;P-12;PRODUTO DOZE;UN;4.000;2.500000;10.00;-;-;-")});
        QStringList colunas;
        for (int i = 0; i < w->cxGrid1->ColumnCount(); ++i)
            if (w->cxGrid1->Columns(i).Visible())
                colunas << w->cxGrid1->Columns(i).Caption();
        EXPECT_EQ(colunas, (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição Item"), QStringLiteral("Unid"),
                                        QStringLiteral("Qtde"), QStringLiteral("Valor"), QStringLiteral("Total Item")}));
        // The field must be missing from the dataset itself; a hidden column would already pass
        // the caption check above.
        EXPECT_EQ(w->Q_InventarioEFD->FindField(QStringLiteral("Tipo")), nullptr);
        EXPECT_EQ(w->Q_InventarioEFD->RecordCount(), 1);
        EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/") + imagem));
        // Switches the source to the stored snapshot before the file is written.
        w->cxRadioGroup3->SetItemIndex(1);
        ui::Run([&] { w->B_Imprime->Click(); });
        ASSERT_TRUE(w->ArquivoGravado);
        QStringList h010;
        // The first eight fields are the record name and seven values, the last being the empty
        // participant, hence the closing "|". Later fields aren't compared.
        for (const QStringList& l : efdteste::LinhasEFD(le(w->v_caminhoArquivo)))
            if (l.value(0) == QStringLiteral("H010"))
                h010 << l.mid(0, 8).join(u'|');
        EXPECT_EQ(h010, QStringList{QStringLiteral("H010|P-12|UN|4,000|2,500000|10,00|0|")});
    }
};
