// Block 1 of layout 018: the exports (1100 with 1105 and the indirect-export purchases 1110),
// the values added per municipality (1400), the card and payment-instrument operations (1601)
// and the contingency runs with their cancelled and voided numbers (1700, 1710), under 1001 and
// 1010, whose indicators say which of them have lines. The units of 1400 and 1110 and the
// participants of 1601 and 1110 are collected before block 0 so that 0190 and 0150 carry them.
#include "layouts/Leiaute018.h"
#include "layouts/Leiaute018Montagem.h"

#include "engine/Execucao.h"
#include "engine/ParametrosArray.h"

#include "sql/Query.h"

namespace efd {

namespace {

using montagem::por;
using montagem::registro;

const QString k1100 = QStringLiteral("Q_Registro1100");
const QString k1105 = QStringLiteral("Q_Registro1105");
const QString k1110 = QStringLiteral("Q_Registro1110");
const QString k1400 = QStringLiteral("Q_Registro1400");
const QString k1601 = QStringLiteral("Q_Registro1601");
const QString k1700 = QStringLiteral("Q_Registro1700");

// The switch of 1400, read from 0000.
void defineGeraBloco1400(Execucao& e)
{
    e.DefineValor(QStringLiteral("gera_bloco_1400"),
                  e.Coluna(QStringLiteral("Q_Registro0000"), QStringLiteral("gera_bloco_1400")).toInt());
}

// A participant code above 0 into key 13.
void incluiParticipante(Execucao& e, const sql::Field& f)
{
    if (!f.IsNull() && f.AsString().trimmed().toDouble() > 0)
        e.ListaIn.IncluiNumero(13, f.AsString().trimmed());
}

std::vector<std::optional<QString>> valores(const std::vector<QString>& v)
{
    return {v.begin(), v.end()};
}

// The purchases of the indirect exports: every 1105 item of an export whose NAT_EXP is 1, then
// their 1110 lines, whose suppliers go to key 13 and units to key 11.
void coleta1110(Execucao& e)
{
    std::vector<QString> indiretas;
    for (sql::Query& q = e.Abre(k1100, {}, true); !q.Eof(); q.Next())
        if (q.FieldByName(QStringLiteral("NAT_EXP")).AsInteger() == 1)
            indiretas.push_back(q.FieldByName(QStringLiteral("ID_INVOICE")).AsString());
    if (indiretas.empty())
        return;
    std::vector<QString> invoices, produtos, apuracoes;
    {
        sql::Query& q = e.Abre(k1105, {{QStringLiteral("id_invoice"), LiteralArray(valores(indiretas))}}, true);
        for (; !q.Eof(); q.Next()) {
            invoices.push_back(q.FieldByName(QStringLiteral("ID_INVOICE")).AsString());
            produtos.push_back(q.FieldByName(QStringLiteral("CODIGO_PRODUTO")).AsString());
            apuracoes.push_back(q.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsString());
        }
        e.Fecha(k1105);
    }
    if (invoices.empty())
        return;
    sql::Query& q = e.Abre(k1110,
                           {{QStringLiteral("id_invoice"), LiteralArray(valores(invoices))},
                            {QStringLiteral("codigo_produto"), LiteralArray(valores(produtos))},
                            {QStringLiteral("id_apuracao_icms"), LiteralArray(valores(apuracoes))}},
                           true);
    for (; !q.Eof(); q.Next()) {
        incluiParticipante(e, q.FieldByName(QStringLiteral("COD_PART")));
        if (const QString unid = q.FieldByName(QStringLiteral("UNID")).AsString().trimmed(); !unid.isEmpty())
            e.ListaIn.IncluiTexto(11, unid);
    }
    e.Fecha(k1110);
}

// Whether a statement has a row, as "S" or "N" for 1010.
QString indicador(Execucao& e, const QString& consulta)
{
    return e.TemLinhas(consulta) ? QStringLiteral("S") : QStringLiteral("N");
}

}  // namespace

void RegistrosBloco1(Perfil& p)
{
    p.OutrasConsultas << k1105 << k1110;
    // The exports and the card operations are read by the collection of participants and again
    // by the block.
    p.LidasDuasVezes << k1100 << k1601;
    // Right after 0000. 1400 names no unit and 0200 describes none of its items, so its rows
    // bring no unit to 0190 (a transport document's would be declared and named by no line).
    montagem::acrescenta(p, passo::Coleta1400, [](Execucao& e) { defineGeraBloco1400(e); });
    // The participants of 1601, then those of 1110 with their units (each where the layout writes it).
    montagem::acrescenta(p, passo::ColetaParticipantes, [](Execucao& e) {
        if (e.perfil.RegistroNomeado(QStringLiteral("1601"))) {
            // Left open: 1010's indicator and 1601 read the same rows again unless what they
            // read changed meanwhile.
            for (sql::Query& q = e.Abre(k1601, {}, true); !q.Eof(); q.Next()) {
                incluiParticipante(e, q.FieldByName(QStringLiteral("COD_PART_IP")));
                incluiParticipante(e, q.FieldByName(QStringLiteral("COD_PART_IT")));
            }
        }
        if (e.perfil.RegistroNomeado(QStringLiteral("1110")))
            coleta1110(e);
    });

    Bloco& b = p.BlocoNomeado(QStringLiteral("1"));
    // 1010 always has its line.
    b.TemMovimento = [](Execucao&) { return true; };
    b.Antes = [](Execucao& e) {
        defineGeraBloco1400(e);
        e.DefineValor(QStringLiteral("lista_unidade_medida"), QStringLiteral("N"));
        e.DefineValor(QStringLiteral("ind_exp"), indicador(e, k1100));
        e.DefineValor(QStringLiteral("ind_va"), indicador(e, k1400));
        e.DefineValor(QStringLiteral("ind_cart"), e.perfil.RegistroNomeado(QStringLiteral("1601")) ? indicador(e, k1601)
                                                                                                 : QStringLiteral("N"));
        e.DefineValor(QStringLiteral("ind_form"), indicador(e, k1700));
    };
    Registro r1010 = registro(QStringLiteral("1010"), 14);
    r1010.PrimeiraLinha = true;

    // The purchases follow each 1105 line of an indirect export (NAT_EXP 1): 1105 names the
    // invoice only then, and a batch of direct exports does not read them.
    Registro r1110 = montagem::filho(QStringLiteral("1110"), 10,
                                     {montagem::soComValor(por(QStringLiteral("ID_INVOICE_1110"))),
                                      por(QStringLiteral("CODIGO_PRODUTO"), TipoArray::Texto),
                                      por(QStringLiteral("ID_APURACAO_ICMS"))});
    r1110.Ligacoes[0].Parametro = QStringLiteral("id_invoice");
    Registro r1105 = montagem::filho(QStringLiteral("1105"), 7, {por(QStringLiteral("ID_INVOICE"))});
    r1105.Filhos = {r1110};
    Registro r1100 = registro(QStringLiteral("1100"), 12);
    r1100.Filhos = {r1105};

    Registro r1700 = registro(QStringLiteral("1700"), 8);
    r1700.Filhos = {montagem::filho(QStringLiteral("1710"), 3,
                                    {por(QStringLiteral("NUM_DOC_INI"), TipoArray::Numerico),
                                     por(QStringLiteral("NUM_DOC_FIN"), TipoArray::Numerico)})};

    b.Registros = {r1010, r1100, registro(QStringLiteral("1400"), 4), registro(QStringLiteral("1601"), 6), r1700};
}

}  // namespace efd
