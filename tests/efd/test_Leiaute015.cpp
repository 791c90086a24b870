// Layout 015 through the engine: its profile on layout 016, an empty month of 2021 as its golden
// file against guide 3.0.6's field table, and the launcher's entry for its window.
#include "BlocoTeste.h"

#include "U_ExportacaoEFD306.h"
#include "U_Fabricas.h"
#include "U_TextoSQL.h"
#include "layouts/Leiaute015.h"
#include "layouts/Leiaute016.h"

#include "ui/Controls.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>

namespace {

TEST(PerfilEFD015, ParentIs016WithItsOwnFolderFirst)
{
    const efd::Perfil p = efd::PerfilEFD015();
    EXPECT_EQ(p.Codigo, QStringLiteral("015"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 3.0.6"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("015"));
    EXPECT_EQ(p.Pastas, (QStringList{efd::PastaLeiaute(QStringLiteral("015")), efd::PastaLeiaute(QStringLiteral("016")),
                                     efd::PastaLeiaute(QStringLiteral("017")), efd::PastaLeiaute(QStringLiteral("018"))}));
    EXPECT_EQ(p.EscopoGrupo, QStringLiteral("E"));
    // Every named block the profile switches is one its statement has.
    for (auto c = p.BlocosSQL.constBegin(); c != p.BlocosSQL.constEnd(); ++c) {
        const QString texto = ::TextoSQL(c.key(), p.Pastas);
        for (auto b = c->constBegin(); b != c->constEnd(); ++b)
            EXPECT_TRUE(texto.contains(QStringLiteral("/*") + b.key() + u'(')) << qPrintable(c.key() + u' ' + b.key());
    }
}

// January 2021 of company 10, with its exercise of 2021: the fixture has nothing dated then.
class Leiaute015 : public BlocoTeste {
protected:
    void SetUp() override
    {
        limpa();
        EFDTeste::SetUp();
        exec(QStringLiteral(
            "insert into torva_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio, data_final)"
            " values (150, 10, '2021-01-01', '2021-12-31');"
            "insert into torva_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,"
            " atividade_preponderante, nome_contador, cpf_contador, crc_contador, id_entidade_escritorio) values"
            " (150, 10, 'P', '2021-01-01', '2021-01-31', 0, 'MARIA DA SILVA', '012.345.678-90', 'SP-123456/O-7', 501)"));
    }
    void TearDown() override { limpa(); }
    static void limpa()
    {
        exec(QStringLiteral("delete from torva_fis.apuracao_icms where id_apuracao_icms = 150;"
                            "delete from torva_fis.configuracao_exercicio where id_configuracao_exercicio = 150"));
    }

    QByteArray geraCom(const efd::Perfil& perfil, qint64 apuracao, QStringList* mensagens = nullptr)
    {
        efd::Entradas e = entradas(apuracao, QStringLiteral("efd-%1-%2.txt").arg(perfil.Codigo).arg(apuracao));
        InteracaoRegistrada i;
        efd::Executa(perfil, e, i);
        if (mensagens)
            *mensagens = i.mensagens;
        return le(e.CaminhoArquivo);
    }
    static const efdteste::TabelaLeiaute& leiaute306()
    {
        static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute306(QStringLiteral(EFD_DATA_DIR));
        return t;
    }
};

TEST_F(Leiaute015, AnEmptyMonthOf2021IsTheGoldenFile)
{
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD015(), 150, &mensagens);
    confereDourado(arquivo, "efd-015-janeiro-2021.txt");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_TRUE(arquivo.startsWith("|0000|015|0|01012021|31012021|"));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute306()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute306()), QStringList());
}

class JanelaEFD015 : public Leiaute015 {
protected:
    ui::DialogScript dialogos;
};

// The launcher's entry for "015" opens the window of layout 015, whose button writes its file.
TEST_F(JanelaEFD015, LauncherEntryOpensTheWindowOfLayout015AndWritesItsFile)
{
    RegistraExportacaoEFD306();
    const auto exporta = Fabricas::Busca<TExportacaoEFDE4>(QStringLiteral("TF_ExportacaoEFD306"));
    ASSERT_TRUE(exporta);
    TContextoApuracao contexto;
    QString titulo;
    dialogos.OnModal([&](ui::Form& f) {
        auto* w = dynamic_cast<TF_ExportacaoEFD306*>(&f);
        ASSERT_NE(w, nullptr);
        titulo = w->Caption();
        w->B_Imprime->Click();
        f.SetModalResult(ui::mrCancel);
    });
    const QString arquivo = caminho(QStringLiteral("entrada-015.txt"));
    EXPECT_TRUE(exporta(QCoreApplication::instance(), contexto, 10, 150, 0, QDate(2021, 1, 1), QDate(2021, 1, 31), arquivo, QVariant()));
    EXPECT_EQ(titulo, QStringLiteral("Escrituração Fiscal Digital - V. 3.0.6"));
    EXPECT_EQ(le(arquivo), dourado("efd-015-janeiro-2021.txt"));
}

}  // namespace
