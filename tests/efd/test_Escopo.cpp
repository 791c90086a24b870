// The statements of the derived layouts and the company scope over whole files.
//   Every file of a layout's own statement folder changes what the layout would otherwise read
//   (the next folder of its profile that holds the name) by more than white space and the company
//   scope; a file with no namesake further up is one of the layout's own new statements.
//   Layouts 015 and 014 read the assessed company alone, 016 the companies of its CNPJ, 017 those of its
//   state registration.
#include "TransacaoEFD.h"

#include "U_TextoSQL.h"
#include "layouts/Leiaute005.h"
#include "layouts/Leiaute006.h"
#include "layouts/Leiaute007.h"
#include "layouts/Leiaute009.h"
#include "layouts/Leiaute010.h"
#include "layouts/Leiaute011.h"
#include "layouts/Leiaute012.h"
#include "layouts/Leiaute013.h"
#include "layouts/Leiaute014.h"
#include "layouts/Leiaute004.h"
#include "layouts/Leiaute015.h"
#include "layouts/Leiaute016.h"
#include "layouts/Leiaute017.h"
#include "layouts/Leiaute018.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace {

// A statement text without white space, its company scope (the second argument of
// grupo_empresas, a literal or the bound scope) written one way.
QString semEspacoNemEscopo(QString texto)
{
    static const QRegularExpression escopo(QStringLiteral(
        R"(grupo_empresas\s*\(([^,()]*(?:\([^()]*\))?[^,()]*),\s*(?:CAST\s*\(\s*:escopo_grupo\s+AS\s+(?:text|varchar)\s*\)|:escopo_grupo|'[A-Z]')\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression espaco(QStringLiteral(R"(\s+)"));
    texto.replace(escopo, QStringLiteral("grupo_empresas(\\1,#ESCOPO#)"));
    texto.remove(espaco);
    return texto;
}

// The profiles that read a folder of their own, by layout code, and the statements of that
// folder that no folder further up the profile's chain holds.
struct LeiauteDerivado {
    const char* codigo;
    efd::Perfil (*perfil)();
    QStringList novas;
};
const LeiauteDerivado Derivados[] = {
    {"017", efd::PerfilEFD017, {}},
    {"016", efd::PerfilEFD016, {}},
    {"015", efd::PerfilEFD015, {QStringLiteral("Q_Registro0210"), QStringLiteral("Q_Registro1600")}},
    {"014", efd::PerfilEFD014, {}},
    {"013", efd::PerfilEFD013, {}},
    {"012", efd::PerfilEFD012, {}},
    {"011", efd::PerfilEFD011, {}},
    {"010", efd::PerfilEFD010, {}},
    {"009", efd::PerfilEFD009, {QStringLiteral("Q_GravaTabelaPCP"), QStringLiteral("Q_RegistroK230_miudos"), QStringLiteral("Q_TravaBlocoK")}},
    {"007", efd::PerfilEFD007, {}},
    {"006", efd::PerfilEFD006, {}},
    {"005", efd::PerfilEFD005, {}},
    // The family of 2009 to 2011 stands on 018's frame: its folders are compared with the frame's.
    {"004", efd::PerfilEFD004,
     {QStringLiteral("Q_Empresa"),
      // The month's notes and items of the run, which the family's statements read.
      QStringLiteral("Q_CarregaNotasMes"),
      // The consumer invoices of block C, which 018 does not write.
      QStringLiteral("Q_RegistroC300"), QStringLiteral("Q_RegistroC310"), QStringLiteral("Q_RegistroC320"),
      QStringLiteral("Q_RegistroC321"), QStringLiteral("Q_RegistroC350"), QStringLiteral("Q_RegistroC370"),
      QStringLiteral("Q_RegistroC390")}},
    {"003", efd::PerfilEFD003, {}},
    {"002", efd::PerfilEFD002,
     {// The last entry under tax substitution of an item, and of each material and product of the month.
      QStringLiteral("Q_RegistroC176"), QStringLiteral("Q_CarregaUltimasST")}},
};

QStringList arquivosDe(const QString& pasta)
{
    QStringList r;
    for (const QString& f : QDir(pasta).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        r << f.chopped(4);
    return r;
}

TEST(PastasEFD, EveryStatementOfALayoutFolderChangesWhatItWouldOtherwiseRead)
{
    const QString raiz = efd::PastaLeiaute(QStringLiteral("018")).section(u'/', 0, -2);
    const QStringList pastas = QDir(raiz).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_TRUE(pastas.contains(QStringLiteral("018"))) << raiz.toStdString();
    for (const QString& codigo : pastas) {
        if (codigo == QLatin1String("018"))
            continue;
        SCOPED_TRACE(codigo.toStdString());
        const auto d = std::find_if(std::begin(Derivados), std::end(Derivados),
                                    [&](const LeiauteDerivado& l) { return codigo == QLatin1String(l.codigo); });
        ASSERT_NE(d, std::end(Derivados)) << "no profile reads the folder";
        const efd::Perfil p = d->perfil();
        ASSERT_EQ(p.Pastas.value(0), efd::PastaLeiaute(codigo));
        const QStringList acima = p.Pastas.mid(1);
        for (const QString& nome : arquivosDe(efd::PastaLeiaute(codigo))) {
            const QString pai = PastaTextoSQL(nome, acima);
            if (pai.isEmpty()) {
                EXPECT_TRUE(d->novas.contains(nome)) << "a new statement not listed: " << nome.toStdString();
                continue;
            }
            EXPECT_FALSE(d->novas.contains(nome)) << nome.toStdString() << " is listed as new but " << pai.toStdString()
                                                  << " has it";
            EXPECT_NE(semEspacoNemEscopo(TextoSQL(nome, {p.Pastas.value(0)})), semEspacoNemEscopo(TextoSQL(nome, acima)))
                << nome.toStdString() << " is " << pai.toStdString()
                << "'s but for white space and the company scope";
        }
    }
}

// The comparison itself: white space and every form of the scope are the same text; anything
// else is not.
TEST(PastasEFD, ComparisonIgnoresOnlyWhiteSpaceAndTheScope)
{
    const QString base = QStringLiteral(
        "SELECT n.x\n  FROM t n\n WHERE n.codigo_empresa IN (SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), "
        "CAST(:escopo_grupo AS text)))");
    const struct {
        const char* texto;
        bool igual;
    } casos[] = {
        {"SELECT n.x FROM t n WHERE n.codigo_empresa IN (SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), 'E'))",
         true},
        {"SELECT n.x\r\n\tFROM t n WHERE n.codigo_empresa IN (SELECT torva_fis.grupo_empresas( CAST(:codigo_empresa AS integer) ,"
         " :escopo_grupo ))",
         true},
        {"SELECT n.y FROM t n WHERE n.codigo_empresa IN (SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), 'C'))",
         false},
        {"SELECT n.x FROM t n WHERE n.codigo_empresa IN (SELECT torva_fis.grupo_empresas(CAST(:outra_empresa AS integer), 'R'))",
         false},
        {"SELECT n.x FROM t n WHERE n.codigo_empresa IN (SELECT torva_fis.grupo_empresas(CAST(:codigo_empresa AS integer), "
         "CAST(:escopo_grupo AS text))) /*X-016(I)*/ AND 1 = 1 /*X-016(F)*/",
         false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(semEspacoNemEscopo(base) == semEspacoNemEscopo(QString::fromUtf8(c.texto)), c.igual) << c.texto;
}

class EscopoEFD : public TransacaoEFD {
protected:
    static void fixture(const char* nome) { exec(TextoSQL(QString::fromLatin1(nome), {QStringLiteral(":/tests/efd/sql/escopo")})); }
    QByteArray gera(const efd::Perfil& perfil, qint64 apuracao)
    {
        efd::Entradas e = entradas(apuracao, QStringLiteral("efd-%1.txt").arg(perfil.Codigo));
        InteracaoRegistrada i;
        efd::Executa(perfil, e, i);
        EXPECT_EQ(i.mensagens.value(i.mensagens.size() - 1), QStringLiteral("Processamento Concluído!")) << i.mensagens.join(u'|').toStdString();
        return le(e.CaminhoArquivo);
    }
    // The values of one field of a register's lines, in file order.
    static QStringList campo(const QByteArray& arquivo, const QString& registro, int indice)
    {
        QStringList r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0) == registro)
                r << l.value(indice);
        return r;
    }
};

TEST_F(EscopoEFD, Layout016ReadsTheCompaniesOfTheCnpjAnd017ThoseOfTheRegistration)
{
    fixture("Empresas2022");
    const struct {
        efd::Perfil perfil;
        efdteste::TabelaLeiaute leiaute;
        QStringList notas, cupons;
    } casos[] = {
        {efd::PerfilEFD016(), efdteste::CarregaLeiaute308(QStringLiteral(EFD_DATA_DIR)), {"1010", "1016"}, {"510", "512"}},
        {efd::PerfilEFD017(), efdteste::CarregaLeiaute312(QStringLiteral(EFD_DATA_DIR)), {"1010"}, {"510"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.perfil.Codigo.toStdString());
        const QByteArray arquivo = gera(c.perfil, 2210);
        EXPECT_TRUE(arquivo.startsWith(("|0000|" + c.perfil.Codigo + "|0|01012022|31012022|").toLatin1()));
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, c.leiaute), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, c.leiaute), QStringList());
        // NUM_DOC of C100, NUM_CFE of C800.
        EXPECT_EQ(campo(arquivo, QStringLiteral("C100"), 7), c.notas);
        EXPECT_EQ(campo(arquivo, QStringLiteral("C800"), 3), c.cupons);
    }
}

// The 2021 fixture as layouts 015 and 014 holds the assessed company's documents, coupons, stock
// and production alone; as 016, the companies of the CNPJ (both here) in all of them.
TEST_F(EscopoEFD, Layout015ReadsTheCompanyAloneAnd016TheWholeCnpj)
{
    fixture("Empresas2021");
    const struct {
        efd::Perfil perfil;
        efdteste::TabelaLeiaute leiaute;
    } sozinha[] = {
        {efd::PerfilEFD015(), efdteste::CarregaLeiaute306(QStringLiteral(EFD_DATA_DIR))},
        {efd::PerfilEFD014(), efdteste::CarregaLeiaute303(QStringLiteral(EFD_DATA_DIR))},
    };
    for (const auto& c : sozinha) {
        SCOPED_TRACE(c.perfil.Codigo.toStdString());
        const QByteArray arquivo = gera(c.perfil, 2110);
        EXPECT_TRUE(arquivo.startsWith(("|0000|" + c.perfil.Codigo + "|0|01012021|31012021|").toLatin1()));
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(campo(arquivo, QStringLiteral("C100"), 7), (QStringList{"1010"}));
        EXPECT_EQ(campo(arquivo, QStringLiteral("C800"), 3), (QStringList{"510"}));
        EXPECT_EQ(campo(arquivo, QStringLiteral("K200"), 2), (QStringList{"M6511"}));
        EXPECT_EQ(campo(arquivo, QStringLiteral("K230"), 4), (QStringList{"P-6521"}));
        EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, c.leiaute), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, c.leiaute), QStringList());
    }
    SCOPED_TRACE("016");
    const QByteArray arquivo = gera(efd::PerfilEFD016(), 2110);
    const efdteste::TabelaLeiaute leiaute = efdteste::CarregaLeiaute308(QStringLiteral(EFD_DATA_DIR));
    EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
    EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute), QStringList());
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute), QStringList());
    EXPECT_EQ(campo(arquivo, QStringLiteral("C100"), 7), (QStringList{"1010", "1011"}));
    EXPECT_EQ(campo(arquivo, QStringLiteral("C800"), 3), (QStringList{"510", "511"}));
    EXPECT_EQ(campo(arquivo, QStringLiteral("K200"), 2), (QStringList{"M6511", "M6512"}));
    EXPECT_EQ(campo(arquivo, QStringLiteral("K230"), 4), (QStringList{"P-6521", "P-6522"}));
}

}  // namespace
