#pragma once
// January of a layout's own year as the tests of its profile run it: an assessment of company 10
// (with the exercise of that year where the fixture has none), a run of any profile over it,
// and the launcher's entry of the layout's window.

#include "BlocoTeste.h"

#include "U_FabricaExportacao.h"
#include "U_Fabricas.h"

#include "ui/Controls.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>

class MesLeiaute : public BlocoTeste {
protected:
    // Assessment `id` for January of `ano` of company 10, and its exercise (also numbered `id`)
    // when the fixture has none.
    static void insereJaneiro(qint64 id, int ano, bool comExercicio)
    {
        retira(id);
        if (comExercicio)
            exec(QStringLiteral("insert into torva_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio,"
                                " data_final) values (%1, 10, '%2-01-01', '%2-12-31')")
                     .arg(id)
                     .arg(ano));
        exec(QStringLiteral("insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,"
                            " atividade_preponderante, nome_contador, cpf_contador, crc_contador, id_entidade_escritorio) values"
                            " (%1, 10, 'P', '%2-01-01', '%2-01-31', 0, 'MARIA DA SILVA', '012.345.678-90', 'SP-123456/O-7', 501)")
                 .arg(id)
                 .arg(ano));
    }
    static void retira(qint64 id)
    {
        exec(QStringLiteral("delete from torva_fis.apuracao_icms where id_apuracao_icms = %1;"
                            "delete from torva_fis.configuracao_exercicio where id_configuracao_exercicio = %1")
                 .arg(id));
    }

    // The file of a run of the profile over the assessment, with the messages shown.
    QByteArray geraCom(const efd::Perfil& perfil, qint64 apuracao, QStringList* mensagens = nullptr)
    {
        efd::Entradas e = entradas(apuracao, QStringLiteral("efd-%1-%2.txt").arg(perfil.Codigo).arg(apuracao));
        InteracaoRegistrada i;
        efd::Executa(perfil, e, i);
        if (mensagens)
            *mensagens = i.mensagens;
        return le(e.CaminhoArquivo);
    }

    // The window that the registered entry `classe` shows for January of `ano` of assessment `id`,
    // its generate button clicked: the window's caption, the file written to `arquivo`.
    template <class Janela>
    QString pelaEntrada(const QString& classe, qint64 id, int ano, const QString& arquivo)
    {
        const auto exporta = Fabricas::Busca<TExportacaoEFDE4>(classe);
        EXPECT_TRUE(exporta);
        if (!exporta)
            return {};
        ui::DialogScript dialogos;
        TContextoApuracao contexto;
        QString titulo;
        dialogos.OnModal([&](ui::Form& f) {
            auto* w = dynamic_cast<Janela*>(&f);
            ASSERT_NE(w, nullptr);
            titulo = w->Caption();
            w->B_Imprime->Click();
            f.SetModalResult(ui::mrCancel);
        });
        EXPECT_TRUE(exporta(QCoreApplication::instance(), contexto, 10, id, 0, QDate(ano, 1, 1), QDate(ano, 1, 31), arquivo, QVariant()));
        return titulo;
    }
};
