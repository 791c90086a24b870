/*
 * Chooses the state registration written for a participant's row and builds the report over the
 * rows of registrations that failed. The choice reaches configuration and entity data only through
 * the callbacks of TRegraInscricao: first the switch, then the look-up, then the mark, each called
 * only when the row gets that far. The report is built separately over a query the caller
 * supplies, and its section titles and column headings come from the rows themselves.
 */
#include "U_InscricaoEstadual.h"

#include "U_Funcoes.h"

#include "report/Report.h"
#include "sql/Query.h"

namespace {

bool invalida(const QString& ie, const QString& uf)
{
    // Only the result 1 rejects a registration; any other result counts as valid.
    return ValidaInscricaoEstadual(ie, uf) == 1;
}

// The report with the rows it reads.
struct RelatorioSobreConsulta : report::Report {
    explicit RelatorioSobreConsulta(sql::Query& q) : linhas(q) {}
    // Kept inside the report because Main.Source holds only a pointer to it: the rows last as long
    // as the report.
    report::QueryRows linhas;
};

}  // namespace

QString EscolheInscricaoEstadual(const TRegraInscricao& Regra, const QString& ie, const QString& uf,
                                 const QString& tipo, const QString& entidade, const QString& origem)
{
    if (tipo != QLatin1String("J") || origem == QLatin1String("FE") || !Regra.Valida())
        return ie;
    const bool pe = uf == QLatin1String("PE");
    const bool valida = !invalida(ie, uf);
    // Outside 'PE' a valid registration ends the choice without an entity look-up; in 'PE' even a
    // valid one goes on to be compared with the entity's.
    if (valida && !pe)
        return ie;
    const TInscricaoEntidade ent = Regra.Entidade(entidade);
    const QString idSt = ent.id_st.trimmed();
    const QString ufSt = ent.uf_st.trimmed();
    if (valida && idSt == ie)
        return ie;
    // The entity's registration is checked against its own state, not the row's. The mark does not
    // change the result: the entity's registration is returned even when it failed.
    if (invalida(idSt, ufSt) && !entidade.isEmpty())
        Regra.MarcaInvalida(entidade.toLongLong());
    return idSt;
}

QString PerguntaInconsistencias()
{
    return QStringLiteral("O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?");
}

std::unique_ptr<report::Report> RelatorioInscricao(sql::Query& inscricao)
{
    using namespace report;
    auto r = std::make_unique<RelatorioSobreConsulta>(inscricao);
    r->Title = QStringLiteral("Inconsistências");
    r->Page = PageSetup::A4(6.35);
    r->Main.Source = &r->linhas;
    const double largura = r->Page.PrintableWidth();
    Group& g = r->Main.AddGroup(QStringLiteral("RELATORIO"));
    g.KeepTogether = true;
    g.Header.SetHeight(13);
    auto& titulo = g.Header.Add<DataText>(QStringLiteral("T_Relatorio"), QStringLiteral("RELATORIO"), QRectF(0, 1, largura, 5));
    titulo.Font = FontSpec::Points(10, true);
    titulo.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    g.Header.Add<Line>(QStringLiteral("L_Titulo"), QPointF(0, 7), QPointF(largura, 7));
    const double colunas[] = {0, 40, 140, 185};
    // A4 is 210 mm wide; less two margins of 6.35 it leaves 197.3, so the last column gets 197.3 -
    // 185 = 12.3 mm. The others end 2 mm before the next begins: 0 + 38 = 38, next at 40.
    const double larguras[] = {38, 98, 43, largura - 185};
    const char* cabecalhos[] = {"COLUNA_CODIGO", "COLUNA_NOME", "COLUNA_DETALHE", "COLUNA_UF"};
    const char* detalhes[] = {"CODIGO", "NOME", "RG_INSCRICAO", "UF"};
    r->Main.Detail.SetHeight(5);
    for (int i = 0; i < 4; ++i) {
        auto& c = g.Header.Add<DataText>(QStringLiteral("T_") + QLatin1String(cabecalhos[i]), QLatin1String(cabecalhos[i]),
                                         QRectF(colunas[i], 8, larguras[i], 5));
        c.Font = FontSpec::Points(9, true);
        auto& d = r->Main.Detail.Add<DataText>(QStringLiteral("T_") + QLatin1String(detalhes[i]), QLatin1String(detalhes[i]),
                                               QRectF(colunas[i], 0, larguras[i], 5));
        d.Font = FontSpec::Points(9);
        d.Clip = true;
    }
    g.Footer.SetHeight(8);
    g.Footer.Add<Line>(QStringLiteral("L_Rodape1"), QPointF(0, 0.5), QPointF(largura, 0.5));
    auto& rotulo = g.Footer.Add<Label>(QStringLiteral("L_Numero"), QStringLiteral("Numero de inconsistências encontradas: "),
                                       QRectF(0, 1.5, 80, 5));
    rotulo.Font = FontSpec::Points(9, true);
    // Adds up CONTADOR instead of counting rows, so the query decides how much each row
    // contributes to the total.
    auto& soma = g.Footer.Add<CalcText>(QStringLiteral("S_Contador"), QStringLiteral("CONTADOR"), Aggregate::Sum,
                                        QRectF(80, 1.5, 30, 5));
    soma.Font = FontSpec::Points(9, true);
    soma.DisplayFormat = QStringLiteral("0");
    g.Footer.Add<Line>(QStringLiteral("L_Rodape2"), QPointF(0, 7), QPointF(largura, 7));
    return r;
}

