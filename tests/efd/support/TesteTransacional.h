#pragma once
// The fixture of the tests that compare a derived layout with its parent on one fixture inside a
// transaction: the runs of the assessment as either layout and the lines only one of the two
// files writes.

#include "TransacaoEFD.h"

#include <QMap>
#include <functional>

class TesteTransacional : public TransacaoEFD {
protected:
    // A run of the assessment as a layout, which must not fail.
    QByteArray gera(const efd::Perfil& perfil, qint64 apuracao = 100)
    {
        efd::Entradas e = entradas(apuracao, QStringLiteral("efd-%1.txt").arg(perfil.Codigo));
        InteracaoRegistrada i;
        efd::Executa(perfil, e, i);
        EXPECT_FALSE(i.mensagens.contains(QStringLiteral("Erro ao tentar gerar o arquivo!"))) << i.mensagens.join(u'|').toStdString();
        return le(e.CaminhoArquivo);
    }
    // The lines that only the parent layout's file writes ("-") and only the derived layout's
    // writes ("+"), each in its file's order, among the lines (without CR LF) the filter takes.
    static QStringList diferencasEntre(const QByteArray& doPai, const QByteArray& doDerivado,
                                       const std::function<bool(const QString&)>& toma)
    {
        auto linhasDe = [&toma](const QByteArray& arquivo) {
            QStringList r;
            for (const QByteArray& l : arquivo.split('\n'))
                if (const QString t = QString::fromLatin1(l.trimmed()); !t.isEmpty() && toma(t))
                    r << t;
            return r;
        };
        const QStringList a = linhasDe(doPai), b = linhasDe(doDerivado);
        QStringList r;
        auto falta = [&r](const QStringList& de, const QStringList& em, QChar sinal) {
            QMap<QString, int> resto;
            for (const QString& l : em)
                ++resto[l];
            for (const QString& l : de)
                if (resto.value(l) > 0)
                    --resto[l];
                else
                    r << sinal + l;
        };
        falta(a, b, u'-');
        falta(b, a, u'+');
        return r;
    }
    // The same among the registers whose code starts with the prefix, closing records left out.
    static QStringList diferencas(const QByteArray& doPai, const QByteArray& doDerivado, const QString& prefixo)
    {
        return diferencasEntre(doPai, doDerivado, [&prefixo](const QString& t) {
            return t.startsWith(u'|' + prefixo) && t.mid(2, 4) != QStringLiteral("990|");
        });
    }
    // An export invoice of company 10: invoice 9301 (bill of lading of 10 January, registration of
    // the 12th) of an invoiced customer order bound for a registered country, with the output
    // note 9311 of the 8th to the importer 9321.
    static constexpr const char* EXPORTACAO_JANEIRO = R"(
        update torva_fis.apuracao_icms set considera_nota_cancelada_1100 = 0, utiliza_data_averbacao_1100 = 0 where id_apuracao_icms = 100;
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('SC', 'SACA') on conflict do nothing;
        insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, tipo_entidade, uf, cep) values
          (9321, 9321, 'IMPORTADORA DO PORTO', '13.131.313/0001-13', 'J', 'SP', '13010-000');
        insert into torva_fis.pais (id_pais, codigo_siscomex, codigo_bacen) values (9301, '249', null);
        insert into torva_ven.pedido (sequencial_pedido, situacao) values (9301, 'F');
        insert into torva_ven.ordem_venda (id_ordem_venda, pais_destino, codigo_empresa) values (9301, 9301, 10);
        insert into torva_ven.invoice (id_invoice, id_ordem_venda, tipo_declaracao_exp, numero_declaracao_exp,
            data_declaracao_exp, numero_re, data_bl, numero_bl, data_averbacao_sd) values
          (9301, 9301, 1, '2400013000', '2024-01-05', '24/0013001-001', '2024-01-10', 'BL1301', '2024-01-12');
        insert into torva_ven.container (id_container, id_invoice, sequencial_pedido) values (9301, 9301, 9301);
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, modelo, serie,
            numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, situacao, forma_emissao, id_entidade_dest) values
          (9311, 10, 1, 0, '55', '1', 9311, '35240111222333000181550010000093111000093110', '2024-01-08', '2024-01-08', 600, 'A', '1', 9321);
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, unidade_medida, quantidade, total_item, cfop) values
          (9311, 9311, 'SOJA', 'SC', 10, 600, 7101);
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, sequencial_pedido) values
          (9311, 9311, 10, 9301);
    )";
    // January's production of company 10 with block K complete: order 8701 (5 to 20 January)
    // makes 32 of P-K1 (material 8501, raw-material group 8621, no technical sheet) on the 6th,
    // and requisition 8961 for it is served on the 9th; SAL (8502) is a material of type 'M'.
    static constexpr const char* PRODUCAO_JANEIRO = R"(
        update torva_fis.apuracao_icms set gera_bloco_k = 1, bloco_k_completo = 0, tipo_doc_bloco_k = 0
          where id_apuracao_icms = 100;
        insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (9901, '04'), (9902, '01');
        insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('KG', 'QUILOGRAMA')
          on conflict do nothing;
        insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) values
          (8501, 'CARNE', 'P', 'KG', 9901), (8502, 'SAL', 'M', 'KG', 9902);
        insert into torva_pcp.grupo_materia_prima (id_grupo_materia_prima, apuracao_rendimento) values (8621, 'P');
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao,
                                       codigo_unidade_medida, id_ficha_tecnica, id_grupo_materia_prima) values
          (8511, 'P-K1', 8501, 1, 'CARNE BOVINA', 'KG', null, 8621);
        insert into torva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, terceiros, id_entidade_relacionada) values
          ('K-A1', 10, null, null);
        insert into torva_pcp.linha_producao (id_linha_producao, codigo_empresa, tipo_processo) values (8601, 10, 'P');
        insert into torva_pcp.familia (id_familia, ordem_custo) values (8611, null);
        insert into torva_pcp.tabela_pcp (id_tabela_pcp, data_programacao, data_encerramento, operacao, origem, producao_conjunta,
                                          id_familia, id_linha_producao) values
          (8701, '2024-01-05', '2024-01-20', 'P', 'M', 0, 8611, 8601);
        insert into torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, data_producao, especie_movimento, peso, quantidade,
                                            sequencial_produto, codigo_almoxarifado) values
          (8801, 8701, '2024-01-06', 'PRD', 32, 1, 8511, 'K-A1');
        insert into torva_mat.requisicao (id_requisicao, id_tabela_pcp, sequencial_produto, codigo_almoxarifado, data_atendimento) values
          (8961, 8701, 8511, 'K-A1', '2024-01-09');
        insert into torva_mat.estoque (codigo_material, codigo_almoxarifado) values (8501, 'K-A1');
        insert into torva_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade, peso)
          values ('K-A1', 8501, '2023-12-20', 'E', 4, 100);
    )";
};
