#include "layouts/Leiaute009.h"

#include "layouts/Leiaute010.h"
#include "layouts/Leiaute013.h"
#include "layouts/Leiaute018.h"
#include "layouts/Leiaute018Montagem.h"

#include "engine/Execucao.h"
#include "engine/ParametrosArray.h"

#include "sql/Query.h"

#include <stdexcept>

namespace efd {

namespace {

const QString k0000 = QStringLiteral("Q_Registro0000");
// Set by the collection pass: K200 has a row (K001's IND_MOV "0").
const QString kTemEstoque = QStringLiteral("bloco_k_009_tem_estoque");

Registro& registroDoPerfil(Perfil& p, const QString& codigo)
{
    if (Registro* r = p.RegistroNomeado(codigo))
        return *r;
    throw std::logic_error("layout 009: register " + codigo.toStdString() + " not in the tree");
}

// Block K, 0210 and the production tables only for an assessment whose block-K option is 1.
bool geraBlocoK(Execucao& e)
{
    return e.Coluna(k0000, QStringLiteral("gera_bloco_k")).toInt() == 1;
}

bool comEstoque(Execucao& e)
{
    return geraBlocoK(e) && e.Valor(kTemEstoque).toBool();
}

QString texto(sql::Query& q, const char* coluna)
{
    const sql::Field& f = q.FieldByName(QString::fromLatin1(coluna));
    return f.IsNull() ? QString() : f.AsString();
}

// The order lines of a K230 statement (their order numbers, key 14; their items, keys 10 and 15)
// and the items of each consumption statement bound from them: supplies as consumed items, the
// others as produced ones.
void coletaOrdens(Execucao& e, const QString& k230, const QStringList& consumos)
{
    std::vector<std::optional<QString>> ordens, produtos;
    sql::Query& q = e.Abre(k230, {}, true);
    for (; !q.Eof(); q.Next()) {
        const QString op = texto(q, "cod_doc_op");
        if (!op.isEmpty())
            e.ListaIn.IncluiTexto(14, op);
        ColetaProdutoK(e, q);
        ordens.push_back(op);
        produtos.push_back(texto(q, "codigo_produto"));
    }
    e.Fecha(k230);
    if (ordens.empty())
        return;
    const QVariantMap arrays{{QStringLiteral("numero_op"), LiteralArray(ordens)},
                             {QStringLiteral("codigo_produto"), LiteralArray(produtos)}};
    for (const QString& consumo : consumos) {
        sql::Query& c = e.Abre(consumo, arrays, true);
        for (; !c.Eof(); c.Next())
            consumo.endsWith(QLatin1String("Insumos")) ? ColetaInsumoK(e, c) : ColetaProdutoK(e, c);
        e.Fecha(consumo);
    }
}

const QStringList kConsumosMiudos{QStringLiteral("Q_RegistroK235_MIUDOS"), QStringLiteral("Q_RegistroK235_Insumos")};
const QStringList kConsumosOrdens{QStringLiteral("Q_RegistroK235_DESOSSA"), QStringLiteral("Q_RegistroK235_TENDAL"),
                                  QStringLiteral("Q_RegistroK235_Insumos")};

// K255 by its K250 line: the order, the item and the quantity written.
std::vector<Ligacao> ligacoesK255()
{
    return {{QStringLiteral("id_tabela_pcp"), QStringLiteral("id_tabela_pcp"), TipoArray::Inteiro},
            {QStringLiteral("codigo_produto"), QStringLiteral("codigo_produto"), TipoArray::Texto},
            {QStringLiteral("quantidade"), QStringLiteral("quantidade"), TipoArray::Numerico}};
}

// The collection pass of block K: the production tables prepared, K200 as 013 walks it, K220's
// items whatever the block's form, then the orders: the offal ones with their offal and supplies,
// the others with their deboning, quarters and supplies; last the processing by third parties.
// The preparation comes first: a procedure may write anything, so after it the stock K200 read
// would be read again for its register; the preparation reads nothing of the stock.
void partesBlocoK(Perfil& p)
{
    Passo& passo = p.PassoNomeado(passo::ColetaBlocoK);
    Passo* estoque = passo.Parte(QStringLiteral("K200"));
    if (!estoque)
        throw std::logic_error("layout 009: the block-K pass has no K200 part");
    Passo k200{estoque->Nome, [antes = estoque->Executa](Execucao& e) {
                   antes(e);
                   e.DefineValor(kTemEstoque, geraBlocoK(e) && e.Valor(QStringLiteral("bloco_k_tem_estoque")).toBool());
               }};
    Passo preparacao{kPreparacaoBlocoK, [](Execucao& e) {
                         if (!geraBlocoK(e))
                             return;
                         // One preparation of a company and period at a time: a second run waits
                         // for the first one's transaction to end.
                         e.Abre(QStringLiteral("Q_TravaBlocoK"));
                         e.Fecha(QStringLiteral("Q_TravaBlocoK"));
                         e.ExecutaComando(QStringLiteral("Q_GravaTabelaPCP"));
                     }};
    Passo k220{QStringLiteral("K220"), [](Execucao& e) {
                   if (geraBlocoK(e))
                       ColetaReclassificacoesK(e);
               }};
    Passo k230{QStringLiteral("K230"), [](Execucao& e) {
                   if (!geraBlocoK(e))
                       return;
                   coletaOrdens(e, QStringLiteral("Q_RegistroK230_miudos"), kConsumosMiudos);
                   coletaOrdens(e, QStringLiteral("Q_RegistroK230"), kConsumosOrdens);
               }};
    // The returns' items and the remittances' consumed items, which no document of the period
    // may name.
    Passo k250{QStringLiteral("K250"), [](Execucao& e) {
                   if (comEstoque(e))
                       ColetaFilhoK(e, QStringLiteral("Q_RegistroK250"), ligacoesK255(), QStringLiteral("Q_RegistroK255"),
                                    [&e](sql::Query& q) { ColetaInsumoK(e, q); }, [&e](sql::Query& q) { ColetaInsumoK(e, q); });
               }};
    passo.Partes = {preparacao, k200, k220, k230, k250};
    p.OutrasConsultas << QStringLiteral("Q_TravaBlocoK") << QStringLiteral("Q_GravaTabelaPCP");
}

// A K230 statement with its consumption statements as children bound from the order number and
// the produced item; one count row for each code, the other variants counted with it.
Registro ordens(const QString& consulta, const QStringList& consumos, bool conta)
{
    Registro k230 = montagem::registro(QStringLiteral("K230"), 6);
    k230.Consulta = consulta;
    k230.Condicao = comEstoque;
    if (!conta)
        k230.RegraContagem = Contagem::Nunca;
    for (const QString& consumo : consumos) {
        Registro k235 = montagem::filho(QStringLiteral("K235"), 5,
                                        {{QStringLiteral("numero_op"), QStringLiteral("COD_DOC_OP"), TipoArray::Texto},
                                         {QStringLiteral("codigo_produto"), QStringLiteral("codigo_produto"), TipoArray::Texto}});
        k235.Consulta = consumo;
        k235.Condicao = comEstoque;
        if (!conta || !k230.Filhos.empty())
            k235.RegraContagem = Contagem::Nunca;
        k230.Filhos.push_back(k235);
    }
    return k230;
}

void blocoK(Perfil& p)
{
    Bloco& k = p.BlocoNomeado(QStringLiteral("K"));
    k.Presente = geraBlocoK;
    k.TemMovimento = comEstoque;
    std::vector<Registro> rs{montagem::registro(QStringLiteral("K100"), 3), montagem::registro(QStringLiteral("K200"), 6),
                             montagem::registro(QStringLiteral("K220"), 5)};
    // The offal orders first, counted with the others.
    rs.push_back(ordens(QStringLiteral("Q_RegistroK230_miudos"), kConsumosMiudos, false));
    rs.push_back(ordens(QStringLiteral("Q_RegistroK230"), kConsumosOrdens, true));
    // Processing by third parties by its returns, each with the remittances' consumption.
    Registro k250 = montagem::registro(QStringLiteral("K250"), 4);
    Registro k255 = montagem::filho(QStringLiteral("K255"), 5, ligacoesK255());
    k255.Condicao = comEstoque;
    k250.Filhos = {k255};
    rs.push_back(k250);
    for (Registro& r : rs)
        r.Condicao = comEstoque;
    k.Registros = rs;
    // No criteria blocks: 009's K230 statements have none.
    p.AntesDeAbrir.remove(QStringLiteral("Q_RegistroK230"));
    partesBlocoK(p);
}

}  // namespace

Perfil PerfilEFD009()
{
    Perfil p = PerfilEFD013();
    p.Codigo = QStringLiteral("009");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 2.0.14");
    p.CodVer = [](const Entradas&) { return QStringLiteral("009"); };
    // Its own folder, then 010's, whose statements of G125, K250 and K255 hold 009's forms too.
    p.Pastas.prepend(PastaLeiaute(QStringLiteral("010")));
    p.Pastas.prepend(PastaLeiaute(QStringLiteral("009")));
    p.EscopoGrupo = QStringLiteral("E");
    // The 2015 guide has no block B and none of these (C850, C890, E310 to E316 go with their
    // parents); without C197 and 1600 their passes go too. Its 0220 converts into the UNID_INV
    // 0200 takes from the documents, as 010's.
    p.RetiraBloco(QStringLiteral("B"));
    for (const char* codigo : {"C101", "C116", "C191", "C197", "C800", "C860", "D101", "E300", "1600"})
        if (!p.RetiraRegistro(QString::fromLatin1(codigo)))
            throw std::logic_error(std::string("layout 009: register ") + codigo + " not in the tree");
    // No carriers of C160 among the participants.
    p.PassoNomeado(passo::ColetaParticipantes).RetiraParte(parte::Transportadores);
    // The block-H pass takes the price table as the window holds it.
    p.PassoNomeado(passo::ColetaBlocoH).RetiraParte(parte::TabelaPreco);
    p.ChavesLimpas = {2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const struct {
        const char* codigo;
        int campos;
    } campos[] = {{"0200", 12}, {"C113", 9}, {"C170", 37}, {"D100", 23}, {"1010", 10}};
    for (const auto& c : campos)
        registroDoPerfil(p, QString::fromLatin1(c.codigo)).Campos = c.campos;
    Conversoes0220(p);
    // C113 names the returned documents alone, no producer among the participants.
    registroDoPerfil(p, QStringLiteral("C113")).PorLinha = {};
    // C141 by the document and the title alone.
    std::erase_if(registroDoPerfil(p, QStringLiteral("C141")).Ligacoes,
                  [](const Ligacao& l) { return l.Parametro == QLatin1String("data_doc"); });
    // 0210 whenever the assessment generates block K, whatever its form.
    registroDoPerfil(p, QStringLiteral("0210")).Condicao = geraBlocoK;
    blocoK(p);
    // Named forms of 009 in the statements 013 reads: C100 blanks situation 08 and maps the
    // freight mode; 1100 the export by its customer order and bill-of-lading date.
    const struct {
        const char* consulta;
        const char* bloco018;  // the newer form switched off, when there is one
        const char* bloco009;  // 009's form switched on, when there is one (011's or 010's where they agree)
    } formas[] = {{"Q_RegistroC100", nullptr, "SITUACAO08-012"},
                  {"Q_RegistroC100", nullptr, "FRETE-010"},
                  {"Q_Registro1100", "DECLARACAO-EXP-018", "DECLARACAO-EXP-010"},
                  // C170's movement always "1"; no ledger account in C170 and D500; no connection
                  // type or tension group in C500; 0305 without a note empty; 0500 without a
                  // creation date empty.
                  {"Q_RegistroC170", "IND-MOV-018", "IND-MOV-011"},
                  {"Q_RegistroC170", "COD-CTA-018", "COD-CTA-011"},
                  {"Q_RegistroD500", "COD-CTA-018", "COD-CTA-011"},
                  {"Q_Registro0500", nullptr, "COD-CTA-011"},
                  {"Q_RegistroC500", "LIGACAO-018", "LIGACAO-009"},
                  {"Q_Registro0305", "FUNC-018", "FUNC-009"},
                  {"Q_Registro0500", "DT-ALT-018", "DT-ALT-009"},
                  // Block E over every item: FEEF among the debit adjustments, the extra-assessment
                  // debits the special debits, E111 of every origin with the historic's
                  // description, E116 the own ICMS and the extra-assessment debits.
                  {"Q_RegistroE110", "FEEF-013", nullptr},
                  {"Q_RegistroE110", "DEB-ESP-013", "DEB-ESP-011"},
                  {"Q_RegistroE111", "FEEF-013", "FEEF-011"},
                  {"Q_RegistroE111", "ORIGEM-013", nullptr},
                  {"Q_RegistroE116", nullptr, "FUNDOS-011"},
                  // Without C197 a document's adjustment code stays in E111 and E110's totals.
                  {"Q_RegistroE110", "DOCUMENTO-013", nullptr},
                  {"Q_RegistroE111", "DOCUMENTO-013", nullptr},
                  // E111 takes a document code's item under the state's assessment code its documents hold.
                  {"Q_RegistroE111", "CODIGO-013", "CODIGO-010"},
                  // 0460: one line per observation, model-65 exits included.
                  {"Q_Registro0460", "MODELO65-018", "POR-OBSERVACAO-009"},
                  // 0190: no material's own unit (0200 declares the document item's); an asset's
                  // unit only when it is not written off in the period.
                  {"Q_Registro0190", "UNID-MATERIAL-018", "BAIXA-010"},
                  // 0200: the inventory unit the documents carry; the genre from the NCM alone.
                  {"Q_Registro0200", "UNID-INV-015", "UNID-INV-010"},
                  {"Q_Registro0200", "GENERO-018", nullptr},
                  // 0210: every line of the sheet, per net weight, once per quantity.
                  {"Q_Registro0210", "TIPO-G-015", "TIPO-G-009"},
                  {"Q_Registro0210", "QUANTIDADE-015", "QUANTIDADE-009"},
                  {"Q_Registro0210", "SOMA-015", "SOMA-009"},
                  // D100: no ledger account; D110 and D120 for model 07 alone.
                  {"Q_RegistroD100", "COD-CTA-013", "COD-CTA-009"},
                  {"Q_RegistroD100", "MODELO57-013", nullptr},
                  // A stored snapshot's H010 as the company's own stock.
                  {"Q_RegistroH005_H010", "PROPRIEDADE-018", "PROPRIEDADE-009"},
                  // C113: the returned documents alone.
                  {"Q_RegistroC113", "REFERIDOS-013", nullptr},
                  {"Q_RegistroC113", "MODELO59-013", nullptr},
                  // C140 and C141: no supplier advance set apart (C141 binds no date).
                  {"Q_RegistroC140", "ADIANTAMENTO-018", "ADIANTAMENTO-010"},
                  {"Q_RegistroC141", "DATA-DOC-018", "DATA-DOC-010"},
                  // C160: the stored number of volumes.
                  {"Q_RegistroC160", "ARREDONDA-018", nullptr},
                  // 1400: only producers of type 'A' left out.
                  {"Q_Registro1400", "PRODUTOR-C-018", nullptr},
                  // G110: the period's instalments as stored, summed into its own SOM_PARC.
                  {"Q_RegistroG110", "TRUNCA-018", "TRUNCA-010"},
                  {"Q_RegistroG110", "SOM-PARC-018", "SOM-PARC-010"},
                  // 0150: CNPJ or CPF from the entity by its type; the report without the rate
                  // differential's section (key 16 is not this layout's).
                  {"Q_Inscricao_0150", "DOCUMENTO-013", "DOCUMENTO-010"},
                  {"Q_Inscricao_0150", "TIPO-013", "TIPO-010"},
                  {"Q_Inscricao", "DIFAL-018", nullptr},
                  // 0190 and 0200 of a profile-C file: no items of C197, which this layout has not.
                  {"Q_Registro0190", "FUNDERSUL-013", "SEM-C197"},
                  {"Q_Registro0200", "FUNDERSUL-013", "SEM-C197"}};
    for (const auto& f : formas) {
        auto& blocos = p.BlocosSQL[QString::fromLatin1(f.consulta)];
        if (f.bloco018)
            blocos[QString::fromLatin1(f.bloco018)] = false;
        if (f.bloco009)
            blocos[QString::fromLatin1(f.bloco009)] = true;
    }
    // The inventory snapshot: one row per item, its warehouses summed; the grid without ownership.
    InventarioPorItem(p);
    // Files of 009's folder: the named parts the parents switch in their forms go with them.
    for (const char* consulta : {"Q_RegistroK200", "Q_RegistroK220", "Q_RegistroK230", "Q_RegistroK235_DESOSSA",
                                 "Q_RegistroK235_TENDAL", "Q_RegistroK235_MIUDOS", "Q_RegistroK235_Insumos",
                                 "Q_RegistroK250", "Q_RegistroK255", "Q_RegistroG125"})
        p.BlocosSQL.remove(QString::fromLatin1(consulta));
    // 010's files in 009's forms: BA at the 48th instalment; the orders by their closing date, the
    // remittances by their issue date, the last day's line taking what they leave.
    const struct {
        const char* consulta;
        const char* nome;
    } de010[] = {{"Q_RegistroG125", "ULTIMA"}, {"Q_RegistroK250", "FECHAMENTO"}, {"Q_RegistroK255", "SAIDA"}};
    for (const auto& f : de010) {
        p.BlocosSQL[QString::fromLatin1(f.consulta)][QString::fromLatin1(f.nome) + QStringLiteral("-010")] = false;
        p.BlocosSQL[QString::fromLatin1(f.consulta)][QString::fromLatin1(f.nome) + QStringLiteral("-009")] = true;
    }
    p.BlocosSQL[QStringLiteral("Q_RegistroK255")][QStringLiteral("ULTIMO-DIA-009")] = true;
    return p;
}

}  // namespace efd
