// Block K of layout 018: stock and production control. The assessment switches it on
// (gera_bloco_k of 0000) and chooses its form (bloco_k_completo); the block has data when some
// stock balance on the period end is above 0. Its item, unit and participant codes reach block
// 0 through a collection pass run before block 0 names its participants.
#include "layouts/Leiaute018.h"

#include "engine/Execucao.h"
#include "engine/ParametrosArray.h"

#include "U_Funcoes.h"

#include "sql/Query.h"

#include <algorithm>
#include <map>

namespace efd {

namespace {

const QString k0000 = QStringLiteral("Q_Registro0000");
// Set by the collection pass: some K200 line will be written.
const QString kTemEstoque = QStringLiteral("bloco_k_tem_estoque");

Registro registroK(const QString& codigo, int campos)
{
    Registro r;
    r.Codigo = codigo;
    r.Campos = campos;
    return r;
}

bool geraBlocoK(Execucao& e)
{
    return e.Coluna(k0000, QStringLiteral("gera_bloco_k")).toInt() == 1;
}

// K010 to K200: only when the block has data.
bool comMovimento(Execucao& e)
{
    return geraBlocoK(e) && e.Valor(kTemEstoque).toBool();
}

// The production and consumption registers: only in the complete form of the block.
bool completo(Execucao& e)
{
    return comMovimento(e) && e.Coluna(k0000, QStringLiteral("bloco_k_completo")).toInt() == 0;
}

// The consumption children: written unless the layout kind is the simplified one ("0").
bool comConsumo(Execucao& e)
{
    return e.Coluna(k0000, QStringLiteral("ind_tp_leiaute")).toString() != QLatin1String("0");
}

// The K230 consumption variants, in their writing order, each a child bound from the K230 row's
// window (start, end; the period end for an open order), product and quantity produced.
const char* const kConsumosK235[] = {"Q_RegistroK235_DESOSSA", "Q_RegistroK235_TENDAL", "Q_RegistroK235_MIUDOS",
                                     "Q_RegistroK235_Insumos"};
// K260's (reprocessing) and K290's (joint production) consumption variants, in writing order.
const char* const kConsumosK265[] = {"Q_RegistroK265_DESOSSA", "Q_RegistroK265_TENDAL", "Q_RegistroK265_Insumos"};
const char* const kConsumosK292[] = {"Q_RegistroK292_DESOSSA", "Q_RegistroK292_TENDAL", "Q_RegistroK292_Insumos",
                                     "Q_RegistroK292_MIUDOS"};

bool insumos(const QString& consulta)
{
    return consulta.endsWith(QLatin1String("Insumos"));
}

std::vector<Ligacao> ligacoesK235()
{
    return {{QStringLiteral("dt_inicio"), QStringLiteral("dt_inicio"), TipoArray::Data},
            {QStringLiteral("dt_final_janela"), QStringLiteral("dt_final_janela"), TipoArray::Data},
            {QStringLiteral("codigo_produto"), QStringLiteral("codigo_produto"), TipoArray::Texto},
            {QStringLiteral("qtde_enc"), QStringLiteral("qtde_enc"), TipoArray::Numerico}};
}

// The arrays a parent's rows bind its children with, one map per batch of parents.
using Lotes = std::vector<QVariantMap>;

// One read of a parent statement: each row handed to `porPai`, and the arrays its children are
// bound with, one per parameter of the links (a parameter two children share is read once), in
// batches of parents as the block reads them. None when the parent has no rows. The children of
// one parent share this read: the parent statements read no IN-list, so a second read would
// give the same rows.
Lotes lePai(Execucao& e, const QString& pai, const std::vector<Ligacao>& ligacoes,
            const std::function<void(sql::Query&)>& porPai = {})
{
    const std::size_t lote = std::size_t(std::max(1, e.entradas.TamanhoLote));
    std::map<QString, std::vector<std::optional<QString>>> valores;
    std::vector<const Ligacao*> lidas;
    for (const Ligacao& g : ligacoes)
        if (std::none_of(lidas.begin(), lidas.end(), [&](const Ligacao* l) { return l->Parametro == g.Parametro; }))
            lidas.push_back(&g);
    Lotes lotes;
    std::size_t linhas = 0;
    auto fechaLote = [&] {
        QVariantMap arrays;
        for (auto& [nome, v] : valores) {
            arrays.insert(nome, LiteralArray(v));
            v.clear();
        }
        lotes.push_back(std::move(arrays));
        linhas = 0;
    };
    sql::Query& p = e.Abre(pai, {}, true);
    for (; !p.Eof(); p.Next()) {
        if (porPai)
            porPai(p);
        for (const Ligacao* g : lidas) {
            const sql::Field& f = p.FieldByName(g->ColunaPai);
            const std::string_view v = f.AsUtf8();
            valores[g->Parametro].push_back(f.IsNull() ? std::nullopt
                                                       : std::optional<QString>(QString::fromUtf8(v.data(), qsizetype(v.size()))));
        }
        if (++linhas >= lote)
            fechaLote();
    }
    p.Close();
    if (linhas > 0)
        fechaLote();
    return lotes;
}

// A child statement read for all the rows of its parent, batch by batch of the parent's arrays
// (lePai), each of its rows handed to `porLinha` (the collection pass). Read as the block reads
// it, through one prepared statement: the run plans it once for the pass and the block. A
// read-twice child's last batch is left open: the block's read of the same batch takes its rows.
void leFilho(Execucao& e, const Lotes& lotes, const QString& filho, const std::function<void(sql::Query&)>& porLinha)
{
    const bool relida = e.perfil.LidasDuasVezes.contains(filho);
    for (std::size_t i = 0; i < lotes.size(); ++i) {
        sql::Query& q = e.AbreLote(filho, lotes[i]);
        for (; !q.Eof(); q.Next())
            porLinha(q);
        if (!relida || i + 1 < lotes.size())
            e.Fecha(filho);
    }
}

std::vector<Ligacao> juntas(std::vector<Ligacao> a, const std::vector<Ligacao>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QString texto(sql::Query& q, const char* coluna)
{
    const sql::Field& f = q.FieldByName(QString::fromLatin1(coluna));
    return f.IsNull() ? QString() : f.AsString();
}

// The item of a block-K row: a product code to the item list (key 10), a material ("M" and its
// code) to the material list (key 6) with its code as the number.
void coletaItem(Execucao& e, sql::Query& q)
{
    const QString item = texto(q, "cod_item");
    if (item.isEmpty())
        return;
    if (texto(q, "tipo_material") != QLatin1String("M"))
        e.ListaIn.IncluiTexto(10, item);
    else
        e.ListaIn.Inclui(6, item, texto(q, "codigo_material"));
}

// A production register's item: to the item list and the block-K item list (key 15).
void coletaProduto(Execucao& e, sql::Query& q)
{
    if (const QString item = texto(q, "cod_item"); !item.isEmpty()) {
        e.ListaIn.IncluiTexto(10, item);
        e.ListaIn.IncluiTexto(15, item);
    }
}

// A consumed item: product or material, its unit, and the block-K item list.
void coletaInsumo(Execucao& e, sql::Query& q)
{
    coletaItem(e, q);
    if (const QString u = texto(q, "codigo_unidade_medida"); !u.isEmpty())
        e.ListaIn.IncluiTexto(11, u);
    if (const QString item = texto(q, "cod_item"); !item.isEmpty())
        e.ListaIn.IncluiTexto(15, item);
}

void coletaSubstituto(Execucao& e, sql::Query& q);

// Every consumption variant of a production register: supplies as consumed items, the others
// (inputs of deboning, carcasses, raw materials of offal) as produced items.
template <std::size_t N>
void coletaConsumos(Execucao& e, const Lotes& arrays, const char* const (&consultas)[N])
{
    for (const char* consulta : consultas) {
        const QString nome = QString::fromLatin1(consulta);
        leFilho(e, arrays, nome, [&](sql::Query& q) {
            insumos(nome) ? coletaInsumo(e, q) : coletaProduto(e, q);
            // A layout whose consumption names the substituted item lists it too.
            if (q.FindField(QStringLiteral("cod_item_subst")))
                coletaSubstituto(e, q);
        });
    }
}

// K220's two items, each a product (key 10) or a material (key 6).
void coletaReclassificacoes(Execucao& e)
{
    sql::Query& k220 = e.Abre(QStringLiteral("Q_RegistroK220"), {}, true);
    for (; !k220.Eof(); k220.Next()) {
        const bool material = texto(k220, "tipo_material") == QLatin1String("M");
        for (const char* lado : {"ori", "dest"}) {
            const QString item = texto(k220, QByteArray("cod_item_").append(lado).constData());
            if (material)
                e.ListaIn.Inclui(6, item, texto(k220, QByteArray("codigo_material_").append(lado).constData()));
            else
                e.ListaIn.IncluiTexto(10, item);
        }
    }
    k220.Close();
}

// K230 and its consumption: the orders (key 14), the produced items, the consumed items.
void coletaProducao(Execucao& e)
{
    const Lotes arrays = lePai(e, QStringLiteral("Q_RegistroK230"), ligacoesK235(), [&](sql::Query& k230) {
        if (const QString op = texto(k230, "cod_doc_op"); !op.isEmpty())
            e.ListaIn.IncluiTexto(14, op);
        coletaProduto(e, k230);
    });
    if (!comConsumo(e))
        return;
    coletaConsumos(e, arrays, kConsumosK235);
}

// A consumed item's substitute (K255), listed where block 0 finds it.
void coletaSubstituto(Execucao& e, sql::Query& q)
{
    const QString item = texto(q, "cod_item_subst");
    if (item.isEmpty())
        return;
    if (texto(q, "tipo_material_subst") != QLatin1String("M"))
        e.ListaIn.IncluiTexto(10, item);
    else
        e.ListaIn.Inclui(6, item, texto(q, "codigo_material_subst"));
}

std::vector<Ligacao> ligacoesK265()
{
    return {{QStringLiteral("dt_inicio"), QStringLiteral("dt_inicio"), TipoArray::Data},
            {QStringLiteral("dt_final_janela"), QStringLiteral("dt_final_janela"), TipoArray::Data},
            {QStringLiteral("id_tabela_pcp"), QStringLiteral("id_tabela_pcp"), TipoArray::Inteiro},
            {QStringLiteral("codigo_produto"), QStringLiteral("codigo_produto"), TipoArray::Texto},
            {QStringLiteral("qtde_enc"), QStringLiteral("qtde_enc"), TipoArray::Numerico}};
}

// K260's orders (key 14) and items, its consumption.
void coletaReprocesso(Execucao& e)
{
    const Lotes arrays = lePai(e, QStringLiteral("Q_RegistroK260"), ligacoesK265(), [&](sql::Query& k260) {
        e.ListaIn.IncluiTexto(14, texto(k260, "cod_op_os"));
        coletaProduto(e, k260);
    });
    coletaConsumos(e, arrays, kConsumosK265);
}

std::vector<Ligacao> ligacaoK291()
{
    return {{QStringLiteral("cod_doc_op"), QStringLiteral("cod_doc_op"), TipoArray::Texto}};
}

std::vector<Ligacao> ligacoesK292()
{
    return {{QStringLiteral("dt_inicio"), QStringLiteral("dt_inicio"), TipoArray::Data},
            {QStringLiteral("dt_final_janela"), QStringLiteral("dt_final_janela"), TipoArray::Data},
            {QStringLiteral("cod_doc_op"), QStringLiteral("cod_doc_op"), TipoArray::Texto}};
}

// K290's groups: their orders (key 14) and, per K291 row, the jointly produced items (keys 10,
// 15 and the joint-production item list, key 92); K292's consumption.
void coletaConjunta(Execucao& e)
{
    const Lotes arrays = lePai(e, QStringLiteral("Q_RegistroK290"), juntas(ligacaoK291(), ligacoesK292()));
    leFilho(e, arrays, QStringLiteral("Q_RegistroK291"), [&](sql::Query& q) {
        e.ListaIn.IncluiTexto(14, texto(q, "cod_doc_op"));
        coletaProduto(e, q);
        e.ListaIn.IncluiTexto(92, texto(q, "cod_item"));
    });
    if (comConsumo(e))
        coletaConsumos(e, arrays, kConsumosK292);
}

// K250 with K255, K300 with K301 and K302: processing by third parties, each where the tree
// holds it.
void coletaTerceiros(Execucao& e, bool comK250, bool comK300)
{
    const std::vector<Ligacao> k255{{QStringLiteral("data_encerramento"), QStringLiteral("data_encerramento"), TipoArray::Data},
                                    {QStringLiteral("codigo_produto"), QStringLiteral("codigo_produto"), TipoArray::Texto}};
    const std::vector<Ligacao> k30x{{QStringLiteral("data_encerramento"), QStringLiteral("data_encerramento"), TipoArray::Data}};
    Lotes k250, k300;
    if (comK250)
        k250 = lePai(e, QStringLiteral("Q_RegistroK250"), k255, [&](sql::Query& q) {
            e.ListaIn.IncluiTexto(10, q.FieldByName(QStringLiteral("cod_item")).AsString());
        });
    if (comK300) {
        k300 = lePai(e, QStringLiteral("Q_RegistroK300"), k30x);
        leFilho(e, k300, QStringLiteral("Q_RegistroK301"), [&](sql::Query& q) { e.ListaIn.IncluiTexto(10, texto(q, "cod_item")); });
    }
    if (!comConsumo(e))
        return;
    if (comK250)
        leFilho(e, k250, QStringLiteral("Q_RegistroK255"), [&](sql::Query& q) {
            coletaInsumo(e, q);
            coletaSubstituto(e, q);
        });
    if (comK300)
        leFilho(e, k300, QStringLiteral("Q_RegistroK302"), [&](sql::Query& q) { coletaInsumo(e, q); });
}

// K200's participants, items and units, and whether the block has data.
void coletaEstoque(Execucao& e)
{
    e.DefineValor(kTemEstoque, false);
    e.DefineValor(QStringLiteral("tipo_agrupamento"), e.Coluna(k0000, QStringLiteral("tipo_doc_bloco_k")).toInt());
    if (!geraBlocoK(e))
        return;
    sql::Query& k200 = e.Abre(QStringLiteral("Q_RegistroK200"), {}, true);
    bool tem = false;
    for (; !k200.Eof(); k200.Next()) {
        tem = true;
        if (const sql::Field& f = k200.FieldByName(QStringLiteral("id_entidade")); !f.IsNull() && f.AsFloat() > 0)
            e.ListaIn.IncluiNumero(13, f.AsString());
        coletaItem(e, k200);
        if (const QString u = texto(k200, "codigo_unidade_medida"); !u.isEmpty())
            e.ListaIn.IncluiTexto(11, u);
    }
    // Left open: the block reads the same rows again unless what K200 reads changed meanwhile.
    e.DefineValor(kTemEstoque, tem);
}

// A part of the complete form's pass: only when the block is generated in that form and the
// layout's tree holds the register (an older layout without joint production or reprocessing
// reads none of their statements).
Passo parteCompleta(const char* codigo, std::function<void(Execucao&)> coleta)
{
    const QString registro = QString::fromLatin1(codigo);
    return {registro, [registro, coleta = std::move(coleta)](Execucao& e) {
                if (geraBlocoK(e) && e.Coluna(k0000, QStringLiteral("bloco_k_completo")).toInt() == 0
                    && e.perfil.RegistroNomeado(registro))
                    coleta(e);
            }};
}

// The collection pass: K200's participants, items and units; in the complete form, the
// production registers' orders and items.
std::vector<Passo> partesColetaBlocoK()
{
    return {{QStringLiteral("K200"), coletaEstoque},
            parteCompleta("K220", coletaReclassificacoes),
            parteCompleta("K230", coletaProducao),
            parteCompleta("K260", [](Execucao& e) {
                if (comConsumo(e))
                    coletaReprocesso(e);
            }),
            parteCompleta("K290", coletaConjunta),
            parteCompleta("K250", [](Execucao& e) { coletaTerceiros(e, true, false); }),
            parteCompleta("K300", [](Execucao& e) { coletaTerceiros(e, false, true); })};
}

// A K230 row without consumption lines is kept and noted in the audit log.
void auditaSemConsumo(Execucao& e, const QHash<QString, std::optional<QString>>& colunas, qint64 linhas)
{
    if (linhas > 0)
        return;
    QString observacao = colunas.value(QStringLiteral("auditoria")).value_or(QString());
    GravaLogAuditoria(e.banco, observacao, QStringLiteral("Insert"), QStringLiteral("F_ExportacaoEFD"));
}

// The variants of a consumption register, each a child of the production register; one count
// row for all of them: the first one's.
template <std::size_t N>
std::vector<Registro> variantes(const QString& codigo, int campos, const std::vector<Ligacao>& ligacoes,
                                const char* const (&consultas)[N])
{
    std::vector<Registro> rs;
    for (const char* consulta : consultas) {
        Registro r = registroK(codigo, campos);
        r.Consulta = QString::fromLatin1(consulta);
        r.Ligacoes = ligacoes;
        r.Condicao = comConsumo;
        if (!rs.empty())
            r.RegraContagem = Contagem::Nunca;
        rs.push_back(r);
    }
    return rs;
}

Registro producaoK230()
{
    Registro k230 = registroK(QStringLiteral("K230"), 6);
    k230.Condicao = completo;
    k230.Guardadas = {QStringLiteral("auditoria")};
    k230.AposFilhos = auditaSemConsumo;
    k230.Filhos = variantes(QStringLiteral("K235"), 5, ligacoesK235(), kConsumosK235);
    return k230;
}

Registro filhoK(const QString& codigo, int campos, std::vector<Ligacao> ligacoes, bool consumo)
{
    Registro r = registroK(codigo, campos);
    r.Ligacoes = std::move(ligacoes);
    if (consumo)
        r.Condicao = comConsumo;
    return r;
}

std::vector<Registro> terceiros()
{
    Registro k250 = registroK(QStringLiteral("K250"), 4);
    k250.Condicao = completo;
    k250.Filhos = {filhoK(QStringLiteral("K255"), 5,
                          {{QStringLiteral("data_encerramento"), QStringLiteral("data_encerramento"), TipoArray::Data},
                           {QStringLiteral("codigo_produto"), QStringLiteral("codigo_produto"), TipoArray::Texto}},
                          true)};
    const std::vector<Ligacao> dia{{QStringLiteral("data_encerramento"), QStringLiteral("data_encerramento"), TipoArray::Data}};
    Registro k300 = registroK(QStringLiteral("K300"), 2);
    k300.Condicao = completo;
    k300.Filhos = {filhoK(QStringLiteral("K301"), 3, dia, false), filhoK(QStringLiteral("K302"), 3, dia, true)};
    return {k250, k300};
}

// K260 with its consumption (K265): only where consumption is reported.
Registro reprocesso()
{
    Registro k260 = registroK(QStringLiteral("K260"), 7);
    k260.Condicao = [](Execucao& e) { return completo(e) && comConsumo(e); };
    k260.Filhos = variantes(QStringLiteral("K265"), 4, ligacoesK265(), kConsumosK265);
    return k260;
}

// K290 with its products (K291) and consumption (K292).
Registro conjunta()
{
    Registro k290 = registroK(QStringLiteral("K290"), 4);
    k290.Condicao = completo;
    k290.Filhos = {filhoK(QStringLiteral("K291"), 3, ligacaoK291(), false)};
    for (Registro& k292 : variantes(QStringLiteral("K292"), 3, ligacoesK292(), kConsumosK292))
        k290.Filhos.push_back(k292);
    return k290;
}

}  // namespace

void RegistrosBlocoK(Perfil& p)
{
    Bloco& b = p.BlocoNomeado(QStringLiteral("K"));
    b.TemMovimento = comMovimento;

    std::vector<Registro> saldos{registroK(QStringLiteral("K010"), 2), registroK(QStringLiteral("K100"), 3),
                                 registroK(QStringLiteral("K200"), 6)};
    for (Registro& r : saldos)
        r.Condicao = comMovimento;
    b.Registros = saldos;
    Registro k220 = registroK(QStringLiteral("K220"), 6);
    k220.Condicao = completo;
    b.Registros.push_back(k220);
    b.Registros.push_back(producaoK230());
    const std::vector<Registro> porTerceiros = terceiros();
    b.Registros.push_back(porTerceiros[0]);
    b.Registros.push_back(reprocesso());
    b.Registros.push_back(conjunta());
    b.Registros.push_back(porTerceiros[1]);

    // The production statements' criteria blocks follow the grouping of 0000.
    for (const char* consulta : {"Q_RegistroK230", "Q_RegistroK260", "Q_RegistroK290", "Q_RegistroK291"})
        p.AntesDeAbrir[QString::fromLatin1(consulta)] = [](Execucao& e, sql::Query& q) {
            AlternaCriteriosK230(q, e.Coluna(k0000, QStringLiteral("tipo_doc_bloco_k")).toInt());
        };

    // Before the participants of the other blocks are collected (the 0150 work table is empty).
    p.PassoNomeado(passo::ColetaBlocoK).Partes = partesColetaBlocoK();
    // The production registers' rows are read by the collection pass and again by the block.
    p.LidasDuasVezes << QStringLiteral("Q_RegistroK220") << QStringLiteral("Q_RegistroK230") << QStringLiteral("Q_RegistroK260")
                     << QStringLiteral("Q_RegistroK290");
    // The stock is read whole by the collection pass and written from those rows.
    p.LidasDuasVezes << QStringLiteral("Q_RegistroK200");
    // So is the consumption of processing by third parties (one batch of K250 days a month).
    p.LidasDuasVezes << QStringLiteral("Q_RegistroK255");
}

void ColetaItemK(Execucao& e, sql::Query& q)
{
    coletaItem(e, q);
}

void ColetaProdutoK(Execucao& e, sql::Query& q)
{
    coletaProduto(e, q);
}

void ColetaInsumoK(Execucao& e, sql::Query& q)
{
    coletaInsumo(e, q);
}

void ColetaFilhoK(Execucao& e, const QString& pai, const std::vector<Ligacao>& ligacoes, const QString& filho,
                  const std::function<void(sql::Query&)>& porLinha, const std::function<void(sql::Query&)>& porPai)
{
    leFilho(e, lePai(e, pai, ligacoes, porPai), filho, porLinha);
}

void ColetaReclassificacoesK(Execucao& e)
{
    coletaReclassificacoes(e);
}

}  // namespace efd
