// Block K of layout 018: stock and production control. The assessment switches it on
// (gera_bloco_k of 0000) and chooses its form (bloco_k_completo); the block has data when some
// stock balance on the period end is above 0. Its item, unit and participant codes reach block
// 0 through a collection pass run before block 0 names its participants.
#include "layouts/Leiaute018.h"

#include "engine/Execucao.h"

#include "sql/Query.h"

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

// The collection pass: K200's participants, items and units.
void coletaBlocoK(Execucao& e)
{
    e.DefineValor(kTemEstoque, false);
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
    k200.Close();
    e.DefineValor(kTemEstoque, tem);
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

    // Before the participants of the other blocks are collected (the 0150 work table is empty).
    Passo& coleta = p.PassoNomeado(passo::ColetaParticipantes);
    coleta.Executa = [depois = std::move(coleta.Executa)](Execucao& e) {
        coletaBlocoK(e);
        if (depois)
            depois(e);
    };
}

}  // namespace efd
