// Block H of layout 018: the physical inventory at the window's base date. The block-H pass,
// before block 0, reads the items once, fills the participant, item, material and unit lists
// block 0 writes from, and takes the inventory total; block H then writes H005 and the H010
// items (from stock, or from the stored snapshot while the H010 items are edited). No H020.
#include "layouts/Leiaute018.h"

#include "engine/Execucao.h"
#include "engine/Interacao.h"

#include "sql/Query.h"

namespace efd {

namespace {

const QString kConsultaInventario = QStringLiteral("Q_RegistroH005_H010");

// The parameters of the inventory statement (prefixed "h_", so block 0's inventory values of
// the same names stay apart) as the window's options give them: the snapshot is read only while
// the H010 items are edited and the option is not "Valores do Sistema".
void defineParametrosInventario(Execucao& e)
{
    const Entradas& en = e.entradas;
    const bool instantaneo = en.EditaRegistroH010 && en.OpcaoInclusao != 0;
    e.DefineValor(QStringLiteral("h_data_base"), en.DataBase.isValid() ? QVariant(en.DataBase) : QVariant(en.DataFinal));
    e.DefineValor(QStringLiteral("h_custo"), en.ValorUnitario);
    e.DefineValor(QStringLiteral("h_sequencial_tabela_preco"), en.SeqTabelaPreco);
    // The accepted account (its id); the statement writes its classification, else "246".
    e.DefineValor(QStringLiteral("h_codigo_conta_contabil"),
             en.ContaContabil.isValid() && !en.ContaContabil.isNull() ? en.ContaContabil : QVariant());
    e.DefineValor(QStringLiteral("h_situacao"), en.NaoIncluirInativos ? QStringLiteral("B") : QStringLiteral("T"));
    e.DefineValor(QStringLiteral("h_ultimo_processamento"), instantaneo ? QStringLiteral("S") : QStringLiteral("N"));
    e.DefineValor(QStringLiteral("h_empresa"), QString::number(en.CodigoEmpresa));
}

bool temInventario(const Execucao& e)
{
    return e.TotalInventario != QStringLiteral("0");
}

// The block-H pass: the items once, their participants (key 13), products (10), materials (6)
// and units (11), and the inventory total, which decides whether block H has data.
void coletaBlocoH(Execucao& e)
{
    e.TotalInventario = QStringLiteral("0");
    // The account H010 names, for 0500: only when block H has items.
    e.DefineValor(QStringLiteral("conta_inventario"), QVariant());
    if (!e.entradas.GeraBlocoH)
        return;
    defineParametrosInventario(e);
    sql::Query& q = e.Abre(kConsultaInventario, {}, true);
    if (q.Eof() || q.FieldByName(QStringLiteral("valor_total")).IsNull()
        || q.FieldByName(QStringLiteral("valor_total")).AsFloat() <= 0) {
        q.Close();
        return;
    }
    e.TotalInventario = q.FieldByName(QStringLiteral("valor_total")).AsString();
    e.DefineValor(QStringLiteral("conta_inventario"), e.Valor(QStringLiteral("h_codigo_conta_contabil")));
    e.DefineValor(QStringLiteral("h005_dt_inv"), q.FieldByName(QStringLiteral("dt_inv")).AsString());
    e.DefineValor(QStringLiteral("h005_vl_inv"), q.FieldByName(QStringLiteral("vl_inv")).AsString());
    for (; !q.Eof(); q.Next()) {
        if (const QString part = q.FieldByName(QStringLiteral("cod_part")).AsString().trimmed(); !part.isEmpty())
            e.ListaIn.IncluiNumero(13, part);
        if (q.FieldByName(QStringLiteral("tipo_material")).AsString() != QStringLiteral("M")) {
            e.ListaIn.IncluiTexto(10, q.FieldByName(QStringLiteral("cod_item")).AsString());
        } else {
            const QString material = q.FieldByName(QStringLiteral("codigo_material")).AsString();
            e.IncluirClausulaIN(6, material, material.toLongLong());
        }
        e.ListaIn.IncluiTexto(11, q.FieldByName(QStringLiteral("unid")).AsString());
    }
    q.Close();
}

}  // namespace

void RegistrosBlocoH(Perfil& p)
{
    p.PassoNomeado(passo::ColetaBlocoH).Partes.push_back({parte::Inventario, coletaBlocoH});

    Bloco& b = p.BlocoNomeado(QStringLiteral("H"));
    b.TemMovimento = temInventario;
    Registro h005;
    h005.Codigo = QStringLiteral("H005");
    h005.Campos = 4;
    h005.Condicao = temInventario;
    Registro h010;
    h010.Codigo = QStringLiteral("H010");
    h010.Consulta = kConsultaInventario;
    h010.Campos = 11;
    h010.Condicao = temInventario;
    // H010 reads the inventory statement again, with the pass's parameters.
    b.Registros = {h005, h010};
}

}  // namespace efd
