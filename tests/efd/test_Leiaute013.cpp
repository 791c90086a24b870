// Layout 013 through the engine: its profile on layout 014, an empty month of 2019 as its golden
// file against guide 3.0.1's field table, the launcher's entry for its window, and the registers
// the 2019 guide lacks or cuts over 014's fixtures (each exported as 013 and as 014).
#include "DocumentosBlocoC.h"
#include "MesLeiaute.h"
#include "TransacaoEFD.h"

#include "U_ExportacaoEFD301.h"
#include "U_TextoSQL.h"
#include "layouts/Leiaute013.h"
#include "layouts/Leiaute014.h"

namespace {

const efdteste::TabelaLeiaute& leiaute301()
{
    static const efdteste::TabelaLeiaute t = efdteste::CarregaLeiaute301(QStringLiteral(EFD_DATA_DIR));
    return t;
}

// The registers of the 2014 guide that the 2019 one does not have.
const char* const kSem013[] = {"0002", "0205", "D197", "E112", "E113", "E115", "1110"};

TEST(PerfilEFD013, ParentIs014WithItsOwnFolderFirst)
{
    const efd::Perfil p = efd::PerfilEFD013();
    EXPECT_EQ(p.Codigo, QStringLiteral("013"));
    EXPECT_EQ(p.Titulo, QStringLiteral("Escrituração Fiscal Digital - V. 3.0.1"));
    EXPECT_EQ(p.CodVer(efd::Entradas{}), QStringLiteral("013"));
    QStringList pastas;
    for (const char* c : {"013", "014", "015", "016", "017", "018"})
        pastas << efd::PastaLeiaute(QString::fromLatin1(c));
    EXPECT_EQ(p.Pastas, pastas);
    EXPECT_EQ(p.EscopoGrupo, QStringLiteral("E"));
    EXPECT_EQ(p.ChavesLimpas, (std::vector<int>{2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // Every named block the profile switches is one its statement has.
    for (auto c = p.BlocosSQL.constBegin(); c != p.BlocosSQL.constEnd(); ++c) {
        const QString texto = ::TextoSQL(c.key(), p.Pastas);
        for (auto b = c->constBegin(); b != c->constEnd(); ++b)
            EXPECT_TRUE(texto.contains(QStringLiteral("/*") + b.key() + u'(')) << qPrintable(c.key() + u' ' + b.key());
    }
    for (const QString& nome : p.Consultas())
        EXPECT_NO_THROW(p.TextoConsulta(nome)) << nome.toStdString();
    for (const char* r : kSem013)
        EXPECT_EQ(p.RegistroNomeado(QString::fromLatin1(r)), nullptr) << r;
    const struct {
        const char* registro;
        int campos;
    } campos[] = {{"C500", 27}, {"G130", 8}, {"G140", 3}, {"1010", 13}, {"C195", 3}};
    for (const auto& c : campos) {
        ASSERT_NE(p.RegistroNomeado(QString::fromLatin1(c.registro)), nullptr) << c.registro;
        EXPECT_EQ(p.RegistroNomeado(QString::fromLatin1(c.registro))->Campos, c.campos) << c.registro;
    }
    QStringList g140;
    for (const efd::Ligacao& l : p.RegistroNomeado(QStringLiteral("G140"))->Ligacoes)
        g140 << l.Parametro;
    EXPECT_EQ(g140, (QStringList{QStringLiteral("id_nota_fiscal"), QStringLiteral("id_item_nota")}));
    // E116 follows E111 under E110.
    QStringList e110;
    for (const efd::Registro& r : efd::PerfilEFD013().BlocoNomeado(QStringLiteral("E")).Registros)
        e110 << r.Codigo;
    EXPECT_EQ(e110.indexOf(QStringLiteral("E116")), e110.indexOf(QStringLiteral("E111")) + 1) << e110.join(u' ').toStdString();
    // The parent keeps what 013 drops.
    const efd::Perfil pai = efd::PerfilEFD014();
    for (const char* r : kSem013)
        EXPECT_NE(pai.RegistroNomeado(QString::fromLatin1(r)), nullptr) << r;
    EXPECT_EQ(pai.RegistroNomeado(QStringLiteral("G140"))->Ligacoes.size(), 7u);
}

// January 2019 of company 10, with its exercise of 2019: the fixture has nothing dated then.
class Leiaute013 : public MesLeiaute {
protected:
    void SetUp() override
    {
        EFDTeste::SetUp();
        insereJaneiro(130, 2019, true);
    }
    void TearDown() override { retira(130); }
};

TEST_F(Leiaute013, AnEmptyMonthOf2019IsTheGoldenFile)
{
    QStringList mensagens;
    const QByteArray arquivo = geraCom(efd::PerfilEFD013(), 130, &mensagens);
    confereDourado(arquivo, "efd-013-janeiro-2019.txt");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_TRUE(arquivo.startsWith("|0000|013|0|01012019|31012019|"));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute301()), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute301()), QStringList());
    // No count row of the registers the layout does not have.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from torva.clausula_in where chave = 2 and caracter in "
                                    "('0002', '0205', 'D197', 'E112', 'E113', 'E115', '1110')")),
              QStringList(QStringLiteral("0")));
}

// The launcher's entry for "013" opens the window of layout 013, whose button writes its file.
class JanelaEFD013 : public Leiaute013 {};

TEST_F(JanelaEFD013, LauncherEntryOpensTheWindowOfLayout013AndWritesItsFile)
{
    RegistraExportacaoEFD301();
    const QString arquivo = caminho(QStringLiteral("entrada-013.txt"));
    EXPECT_EQ(pelaEntrada<TF_ExportacaoEFD301>(QStringLiteral("TF_ExportacaoEFD301"), 130, 2019, arquivo),
              QStringLiteral("Escrituração Fiscal Digital - V. 3.0.1"));
    EXPECT_EQ(le(arquivo), dourado("efd-013-janeiro-2019.txt"));
}

// The window at its default size, for a person to look at: the 018 window under 013's caption.
TEST_F(JanelaEFD013, TheWindowOf2019AtItsDefaultSize)
{
    auto w = std::make_unique<TF_ExportacaoEFD301>(nullptr, 10, 130, 0, QDate(2019, 1, 1), QDate(2019, 1, 31),
                                                   caminho(QStringLiteral("janela-013.txt")), QVariant());
    w->FormShow();
    EXPECT_EQ(w->Caption(), QStringLiteral("Escrituração Fiscal Digital - V. 3.0.1"));
    EXPECT_TRUE(w->grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-janela-013.png")));
}

// January 2024 of company 10 (the rows of EFDTeste), each test's rows gone with its
// transaction; the fixture exported as 013 and as 014.
class Diferencas013 : public TransacaoEFD {
protected:
    void geraAmbos()
    {
        de013 = geraLeiaute(efd::PerfilEFD013(), &mensagens013);
        de014 = geraLeiaute(efd::PerfilEFD014(), &mensagens014);
        EXPECT_EQ(efdteste::ConfereContagens(de013), QStringList());
        EXPECT_EQ(efdteste::ConfereContagens(de014), QStringList());
    }
    // The number of fields of each line of a register, in file order.
    static QList<qsizetype> campos(const QByteArray& arquivo, const QString& registro)
    {
        QList<qsizetype> r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0) == registro)
                r << l.size();
        return r;
    }
    static QStringList registrosDe(const QByteArray& arquivo)
    {
        QStringList r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (!r.contains(l.value(0)))
                r << l.value(0);
        return r;
    }
    QByteArray de013, de014;
    QStringList mensagens013, mensagens014;
};

// Block C's documents: 013 writes the bill with 27 fields and 1010 with 13, and none of the
// registers the 2019 guide lacks; the rest of the lines are 014's.
TEST_F(Diferencas013, TheShorterRegistersAndNoneOfTheMissingOnes)
{
    exec(QString::fromUtf8(DOCUMENTOS_BLOCO_C));
    geraAmbos();
    EXPECT_EQ(campos(de013, QStringLiteral("C500")), QList<qsizetype>(3, 27));
    EXPECT_EQ(campos(de014, QStringLiteral("C500")), QList<qsizetype>(3, 33));
    EXPECT_EQ(campos(de013, QStringLiteral("1010")), QList<qsizetype>{13});
    const QStringList registros = registrosDe(de013);
    for (const char* r : kSem013)
        EXPECT_FALSE(registros.contains(QLatin1String(r))) << r;
    EXPECT_TRUE(registrosDe(de014).contains(QStringLiteral("0002")));
    // The bills' first 27 fields are 014's.
    const QStringList c500de013 = linhasDe(de013, {QStringLiteral("C500")});
    const QStringList c500de014 = linhasDe(de014, {QStringLiteral("C500")});
    ASSERT_EQ(c500de013.size(), c500de014.size());
    for (qsizetype i = 0; i < c500de013.size(); ++i)
        EXPECT_TRUE(c500de014[i].startsWith(c500de013[i])) << c500de013[i].toStdString();
    EXPECT_EQ(efdteste::ConfereLeiaute(de013, leiaute301(), {QStringLiteral("C500"), QStringLiteral("1010")}), QStringList());
}

}  // namespace
