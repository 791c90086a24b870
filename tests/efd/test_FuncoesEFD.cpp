// The database functions the exporters' statements call: formats with a decimal comma whatever
// the session's numeric locale, the name cleaner and the companies of a group.
#include "EFDTeste.h"

namespace {

class FuncoesEFD : public EFDTeste {};

TEST_F(FuncoesEFD, FormatsAndNameCleaner)
{
    struct Caso {
        const char* expressao;
        const char* resultado;
    } casos[] = {
        {"torva_fis.efd_valor(1234.567)", "1234,56"},
        {"torva_fis.efd_valor(-1234.567)", "-1234,56"},
        {"torva_fis.efd_valor(0.001)", "0,00"},
        {"torva_fis.efd_valor(-0.001)", "0,00"},
        {"torva_fis.efd_valor(10)", "10,00"},
        {"torva_fis.efd_valor(2.5, 0)", "2"},
        {"torva_fis.efd_valor(null)", "<null>"},
        {"torva_fis.efd_valor_arredondado(1234.565)", "1234,57"},
        {"torva_fis.efd_valor_arredondado(-1234.565)", "-1234,57"},
        {"torva_fis.efd_quantidade(2.5, 3)", "2,500"},
        {"torva_fis.efd_quantidade(2.12345, 3)", "2,123"},
        {"torva_fis.efd_quantidade(99999999999.999999, 6)", "99999999999,999999"},
        {"torva_fis.efd_data(date '2024-01-05')", "05012024"},
        {"torva_fis.efd_data(null)", "<null>"},
        {"torva_fis.efd_nome(E'  JOSÉ \\t  DA\\r\\n SILVA ')", "JOSÉ DA SILVA"},
        {"torva_fis.efd_nome('   ')", "<null>"},
    };
    // Under a numeric locale whose decimal mark is the comma (when the server has one), the
    // texts stay the same.
    exec(QStringLiteral("do $$ begin set lc_numeric = 'pt_BR.UTF-8'; exception when others then "
                        "begin set lc_numeric = 'de_DE.UTF-8'; exception when others then null; end; end $$"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.expressao);
        EXPECT_EQ(valor(QStringLiteral("select %1").arg(QString::fromUtf8(c.expressao))), QString::fromUtf8(c.resultado));
    }
    exec(QStringLiteral("reset lc_numeric"));
}

TEST_F(FuncoesEFD, GroupOfCompaniesByScope)
{
    exec(QStringLiteral("delete from torva_fis.empresa where codigo_empresa = 12;"
                        "insert into torva_fis.empresa (codigo_empresa, cgc, inscricao_estadual) "
                        "values (12, '11222333000181', '999')"));
    struct Caso {
        int empresa;
        const char* escopo;
        const char* grupo;
    } casos[] = {
        {10, "R", "10,11"}, {11, "R", "10,11"}, {10, "C", "10,11,12"}, {10, "E", "10"}, {20, "R", "20"}, {99, "R", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.empresa).arg(QString::fromLatin1(c.escopo)).toStdString());
        EXPECT_EQ(valor(QStringLiteral("select coalesce(string_agg(g::text, ','), '') from torva_fis.grupo_empresas(%1, '%2') g")
                            .arg(c.empresa)
                            .arg(QString::fromLatin1(c.escopo))),
                  QString::fromLatin1(c.grupo));
    }
    EXPECT_THROW(valor(QStringLiteral("select * from torva_fis.grupo_empresas(10, 'X')")), sql::DatabaseError);
}

}  // namespace
