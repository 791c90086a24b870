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
        {"torva_fis.efd_valor(0)", "0,00"},
        {"torva_fis.efd_valor(0.0000)", "0,00"},
        {"torva_fis.efd_valor(0, 3)", "0,000"},
        {"torva_fis.efd_valor(0, 0)", "0"},
        {"torva_fis.efd_valor(null)", "<null>"},
        // Every decimal asked for is written, however many the number has; past the two of an
        // amount's type, and above a 15-digit amount.
        {"torva_fis.efd_valor(1234.5, 4)", "1234,5000"},
        {"torva_fis.efd_valor(2.999999)", "2,99"},
        {"torva_fis.efd_valor(-2.999999)", "-2,99"},
        {"torva_fis.efd_valor(9999999999999.999)", "9999999999999,99"},
        {"torva_fis.efd_valor(123456789012345678901.5)", "123456789012345678901,50"},
        {"torva_fis.efd_valor(1255.5, -1)", "1250"},
        {"torva_fis.efd_valor(-0.0004, 3)", "0,000"},
        {"torva_fis.efd_valor('NaN')", "NaN"},
        {"torva_fis.efd_valor_arredondado(1234.565)", "1234,57"},
        {"torva_fis.efd_valor_arredondado(-1234.565)", "-1234,57"},
        {"torva_fis.efd_valor_arredondado(0)", "0,00"},
        {"torva_fis.efd_valor_arredondado(-0.004)", "0,00"},
        {"torva_fis.efd_valor_arredondado(0, 4)", "0,0000"},
        {"torva_fis.efd_valor_arredondado(null)", "<null>"},
        // Halves away from zero, exactly (a decimal, not a binary fraction).
        {"torva_fis.efd_valor_arredondado(0.005)", "0,01"},
        {"torva_fis.efd_valor_arredondado(-0.005)", "-0,01"},
        {"torva_fis.efd_valor_arredondado(2.675)", "2,68"},
        {"torva_fis.efd_valor_arredondado(0.0049999)", "0,00"},
        {"torva_fis.efd_valor_arredondado(9999999999999.995)", "10000000000000,00"},
        {"torva_fis.efd_valor_arredondado(-9999999999999.995)", "-10000000000000,00"},
        {"torva_fis.efd_valor_arredondado(18.00005, 4)", "18,0001"},
        {"torva_fis.efd_valor_arredondado(7, 4)", "7,0000"},
        {"torva_fis.efd_valor_arredondado(1255, -1)", "1260"},
        {"torva_fis.efd_valor_arredondado(-0.00004, 4)", "0,0000"},
        {"torva_fis.efd_quantidade(2.5, 3)", "2,500"},
        {"torva_fis.efd_quantidade(2.12345, 3)", "2,123"},
        {"torva_fis.efd_quantidade(99999999999.999999, 6)", "99999999999,999999"},
        {"torva_fis.efd_quantidade(0.0005, 3)", "0,001"},
        {"torva_fis.efd_quantidade(-0.0005, 3)", "-0,001"},
        {"torva_fis.efd_quantidade(-0.0004, 3)", "0,000"},
        {"torva_fis.efd_quantidade(0, 3)", "0,000"},
        {"torva_fis.efd_quantidade(12, 0)", "12"},
        {"torva_fis.efd_quantidade(null, 3)", "<null>"},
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

// Whether a note's text gives any is the old layouts' cleaned text not being null, told without
// cleaning it: accents, line breaks, blanks and the 247 characters kept.
TEST_F(FuncoesEFD, ATextGivesSomeExactlyWhenItsCleanedFormIsNotNull)
{
    struct Caso {
        const char* texto;
        bool tem;
    } casos[] = {
        {"null", false},
        {"''", false},
        {"'   '", false},
        {"E'\\r\\n'", false},
        {"E' \\r\\n  \\n'", false},
        {"'Ç'", true},
        {"'ºª'", true},
        {"E'\\tx'", true},
        {"E'\\t'", true},
        {"E'\\r\\nNF 123\\r\\n'", true},
        {"repeat(' ', 247) || 'x'", false},
        {"repeat(' ', 246) || 'x'", true},
        {"repeat(E'\\r\\n', 300) || repeat(' ', 246) || 'é'", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(valor(QStringLiteral("select torva_fis.efd_tem_texto(%1)::text").arg(QString::fromUtf8(c.texto))),
                  QLatin1String(c.tem ? "true" : "false"));
        EXPECT_EQ(valor(QStringLiteral("select (torva_fis.efd_texto_nota(%1) is not null)::text").arg(QString::fromUtf8(c.texto))),
                  QLatin1String(c.tem ? "true" : "false"));
    }
}

// A format is an expression of the statement that calls it, not a call per field: a call of its
// own costs more than the format (the planner keeps it a call when its body is less stable than
// its declaration, or when an argument it reads twice is costly to evaluate).
TEST_F(FuncoesEFD, FormatsAreWrittenIntoTheStatement)
{
    const char* chamadas[] = {
        "torva_fis.efd_valor(v.n)",
        "torva_fis.efd_valor(v.n, 3)",
        "torva_fis.efd_valor(coalesce(sum(v.n) FILTER (WHERE v.n <> 0), 0))",
        "torva_fis.efd_valor_arredondado(coalesce(v.n, 0))",
        "torva_fis.efd_valor_arredondado(CASE WHEN coalesce(v.n, 0) <> 0 THEN coalesce(v.n, 0) ELSE 0 END)",
        "torva_fis.efd_quantidade(v.n, 3)",
        "torva_fis.efd_numero(v.n)",
        "torva_fis.efd_data(v.d)",
        "torva_fis.efd_nome(v.t)",
        "torva_fis.efd_tem_texto(v.t)",
    };
    for (const char* chamada : chamadas) {
        SCOPED_TRACE(chamada);
        const QString agrupa = QString::fromLatin1(chamada).contains(QLatin1String("sum(")) ? QString() : QStringLiteral(" GROUP BY v.n, v.d, v.t");
        const QStringList plano = linhas(QStringLiteral("EXPLAIN (VERBOSE, COSTS OFF) SELECT %1 FROM (VALUES (1.5, date '2024-01-05', 'A'), "
                                                        "(0, NULL, NULL)) v(n, d, t)%2")
                                             .arg(QString::fromLatin1(chamada), agrupa));
        ASSERT_FALSE(plano.isEmpty());
        EXPECT_FALSE(plano.join(QLatin1Char('\n')).contains(QLatin1String("efd_"))) << plano.join(QLatin1Char('\n')).toStdString();
    }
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
