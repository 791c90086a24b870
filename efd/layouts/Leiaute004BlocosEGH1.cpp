// Blocks E, G, H and 1 of layouts 004, 003 and 002, and 004's assets in block 0 (0300 to 0600):
// the assessments of the listed companies by period (no assessment id reaches these layouts),
// CIAP behind its G110 row, the inventory of the launcher's company read once before block 0
// and again for H010, and the other information.
#include "layouts/Leiaute004.h"

#include "layouts/Leiaute018.h"
#include "layouts/Leiaute018Montagem.h"

#include "engine/Execucao.h"
#include "engine/ParametrosArray.h"

#include "sql/Query.h"

#include <algorithm>

namespace efd {

namespace {

using montagem::filho;
using montagem::por;
using montagem::registro;

const QString kInventario = QStringLiteral("Q_RegistroH005_H010");
const QString kG110 = QStringLiteral("Q_RegistroG110");
const QString kTemCiap = QStringLiteral("g110_tem_linha_004");

void difere(Perfil& p, const QString& consulta, const QString& nome, const QString& deste = {})
{
    auto& blocos = p.BlocosSQL[consulta];
    blocos[nome] = false;
    if (!deste.isEmpty())
        blocos[deste] = true;
}

// ---- block E

void blocoE(Perfil& p)
{
    Bloco& b = p.BlocoNomeado(QStringLiteral("E"));
    b.TemMovimento = {};
    b.Antes = {};
    // ICMS-ST per state of the closed assessment's ST pages, each with its adjustments and its
    // obligation; the own ICMS's obligations (E116) after E111.
    const Ligacao st = por(QStringLiteral("id_apuracao_icms_st"));
    Registro e210 = filho(QStringLiteral("E210"), 15, {st});
    e210.Filhos = {filho(QStringLiteral("E220"), 4, {st}), filho(QStringLiteral("E250"), 10, {st})};
    Registro e200 = registro(QStringLiteral("E200"), 4);
    e200.Filhos = {e210};
    b.Registros = {registro(QStringLiteral("E100"), 3), registro(QStringLiteral("E110"), 15), registro(QStringLiteral("E111"), 4),
                   registro(QStringLiteral("E116"), 10), e200,
                   registro(QStringLiteral("E500"), 4), registro(QStringLiteral("E510"), 6), registro(QStringLiteral("E520"), 8)};
}

// ---- block H

// The inventory statement's values: the launcher's company, the base date (the period's end when
// none is typed), the snapshot while the items are edited and the option is not "Valores do
// Sistema", and the items chosen by hand.
void defineParametrosInventario(Execucao& e)
{
    const Entradas& en = e.entradas;
    e.DefineValor(QStringLiteral("data_base"), en.DataBase.isValid() ? en.DataBase : en.DataFinal);
    e.DefineValor(QStringLiteral("ultimo_processamento"),
                  en.EditaRegistroH010 && en.OpcaoInclusao != 0 ? QStringLiteral("S") : QStringLiteral("N"));
    e.DefineValor(QStringLiteral("empresa"), QString::number(en.CodigoEmpresa));
    e.DefineValor(QStringLiteral("seleciona"), 1);
    const bool escolhidos = en.EditaRegistroH010 && en.ItensSelecionados.has_value();
    e.DefineValor(QStringLiteral("filtra_selecao"), escolhidos ? 1 : 0);
    std::vector<std::optional<QString>> codigos;
    if (escolhidos)
        for (const QString& c : *en.ItensSelecionados)
            codigos.emplace_back(c);
    e.DefineValor(QStringLiteral("selecionados"), LiteralArray(codigos));
}

bool temInventario(Execucao& e)
{
    return e.TotalInventario != QStringLiteral("0");
}

// Before block 0: the items (key 10) and units (key 11) the inventory declares and its total,
// which decides whether block H has data.
void coletaBlocoH(Execucao& e)
{
    e.TotalInventario = QStringLiteral("0");
    // Whether H010 names the period's account, which 0500 then declares.
    e.DefineValor(QStringLiteral("tem_inventario"), 0);
    if (!e.entradas.GeraBlocoH)
        return;
    defineParametrosInventario(e);
    sql::Query& q = e.Abre(kInventario, {}, true);
    if (q.Eof() || q.FieldByName(QStringLiteral("valor_total")).IsNull()
        || q.FieldByName(QStringLiteral("valor_total")).AsFloat() <= 0) {
        q.Close();
        return;
    }
    e.TotalInventario = q.FieldByName(QStringLiteral("valor_total")).AsString();
    e.DefineValor(QStringLiteral("tem_inventario"), 1);
    e.DefineValor(QStringLiteral("h005_dt_inv"), q.FieldByName(QStringLiteral("dt_inv")).AsString());
    e.DefineValor(QStringLiteral("h005_vl_inv"), q.FieldByName(QStringLiteral("vl_inv")).AsString());
    for (; !q.Eof(); q.Next()) {
        e.ListaIn.IncluiTexto(10, q.FieldByName(QStringLiteral("cod_item")).AsString());
        e.ListaIn.IncluiTexto(11, q.FieldByName(QStringLiteral("unid")).AsString());
    }
    q.Close();
}

void blocoH(Perfil& p)
{
    p.PassoNomeado(passo::ColetaBlocoH).Executa = coletaBlocoH;
    Bloco& b = p.BlocoNomeado(QStringLiteral("H"));
    b.TemMovimento = temInventario;
    Registro h005 = registro(QStringLiteral("H005"), 3);
    h005.Condicao = temInventario;
    Registro h010 = registro(QStringLiteral("H010"), 10);
    h010.Consulta = kInventario;
    h010.Condicao = temInventario;
    b.Registros = {h005, h010};
}

// ---- CIAP: block G and block 0's assets

// Whether G110 has its row, read once per run (block 0's gate and block G's movement).
bool temCiap(Execucao& e)
{
    const QVariant v = e.Valor(kTemCiap);
    if (v.isValid())
        return v.toBool();
    const bool tem = e.TemLinhas(kG110);
    e.DefineValor(kTemCiap, tem);
    return tem;
}

void ciap(Perfil& p)
{
    Registro r0300 = registro(QStringLiteral("0300"), 7);
    r0300.Condicao = temCiap;
    Registro r0305 = filho(QStringLiteral("0305"), 4, {por(QStringLiteral("id_bem"))});
    r0305.PrimeiraLinha = true;
    r0300.Filhos = {r0305};
    // The accounts 0300 and H010 name.
    Registro r0500 = registro(QStringLiteral("0500"), 7);
    r0500.Condicao = [](Execucao& e) { return temCiap(e) || temInventario(e); };
    Registro r0600 = registro(QStringLiteral("0600"), 4);
    r0600.Condicao = temCiap;
    auto& lista = p.RegistrosBloco0[passo::Registros0150a0600];
    auto depoisDe0200 = std::find_if(lista.begin(), lista.end(), [](const Registro& r) { return r.Codigo == QStringLiteral("0200"); });
    lista.insert(depoisDe0200 == lista.end() ? lista.end() : depoisDe0200 + 1, r0300);
    lista.push_back(r0500);
    lista.push_back(r0600);

    Bloco& b = p.BlocoNomeado(QStringLiteral("G"));
    b.TemMovimento = temCiap;
    Registro g110 = registro(QStringLiteral("G110"), 10);
    g110.PrimeiraLinha = true;
    Registro g140 = filho(QStringLiteral("G140"), 3, {por(QStringLiteral("sequencial_nota_entrada"))});
    Registro g130 = filho(QStringLiteral("G130"), 8, {por(QStringLiteral("tipo_mov"), TipoArray::Texto), por(QStringLiteral("id_bem"))});
    g130.Filhos = {g140};
    Registro g125 = registro(QStringLiteral("G125"), 10);
    // G125 follows G110 as its sibling: only under a G110 line.
    g125.Condicao = temCiap;
    g125.Filhos = {g130};
    b.Registros = {g110, g125};
}

// ---- block 1

// Block 1 with the registers a layout writes: exports always, 1400 (004) and 1700 (003, 004),
// each of which gives the block data.
void bloco1(Perfil& p, bool com1400, bool com1700)
{
    QStringList movimento{QStringLiteral("Q_Registro1100")};
    if (com1700)
        movimento << QStringLiteral("Q_Registro1700");
    if (com1400)
        movimento << QStringLiteral("Q_Registro1400");
    Bloco& b = p.BlocoNomeado(QStringLiteral("1"));
    b.TemMovimento = [movimento](Execucao& e) {
        for (const QString& c : movimento)
            if (e.TemLinhas(c))
                return true;
        return false;
    };
    Registro r1100 = registro(QStringLiteral("1100"), 12);
    r1100.Filhos = {filho(QStringLiteral("1105"), 7, {por(QStringLiteral("id_invoice"))})};
    Registro r1700 = registro(QStringLiteral("1700"), 8);
    r1700.Filhos = {filho(QStringLiteral("1710"), 3,
                          {por(QStringLiteral("num_doc_ini"), TipoArray::Numerico), por(QStringLiteral("num_doc_fim"), TipoArray::Numerico)})};
    b.Registros = {r1100};
    if (com1400)
        b.Registros.push_back(registro(QStringLiteral("1400"), 4));
    if (com1700)
        b.Registros.push_back(r1700);
}

}  // namespace

void BlocosEGH1EFD004(Perfil& p)
{
    blocoE(p);
    blocoH(p);
    ciap(p);
    bloco1(p, true, true);
    // The inventory editor's statements: its grid and the insert of a rebuild (whose source is
    // the block-H statement itself).
    p.OutrasConsultas << QStringLiteral("Q_InventarioEFD") << QStringLiteral("Q_IncluiInventario");
    // The snapshot has no ownership or third party: the editor's grid shows neither.
    p.GradeInventarioTerceiros = false;
}

void BlocosEGH1EFD003(Perfil& p)
{
    // Block G and 004's assets are not written, nor 0500, which the guides add in 2011 (H010
    // names its account without it).
    for (const char* r : {"0300", "0500", "0600"})
        p.RetiraRegistro(QString::fromLatin1(r));
    // No MES_REF in the obligations before 2011.
    for (const char* r : {"E116", "E250"})
        if (Registro* x = p.RegistroNomeado(QString::fromLatin1(r)))
            x->Campos = 9;
    // No 1400; 1710 without the voided ranges; 1105's items as 'P' and the product.
    bloco1(p, false, true);
    difere(p, QStringLiteral("Q_Registro1710"), QStringLiteral("INUTILIZADAS-004"));
    difere(p, QStringLiteral("Q_Registro1105"), QStringLiteral("CODIGO-004"), QStringLiteral("CODIGO-003"));
    // The inventory's codes 'P'/'M'; a material with a principal product enters as it.
    difere(p, kInventario, QStringLiteral("CODIGO-004"), QStringLiteral("CODIGO-003"));
}

void BlocosEGH1EFD002(Perfil& p)
{
    // Exports by the sales order's company; no contingency runs.
    bloco1(p, false, false);
    difere(p, QStringLiteral("Q_Registro1100"), QStringLiteral("EXPORTACAO-004"), QStringLiteral("EXPORTACAO-002"));
    // No stored snapshot: the inventory editor of 002 selects the block-H rows instead.
    difere(p, kInventario, QStringLiteral("SNAPSHOT-003"));
    for (const char* n : {"Q_InventarioEFD", "Q_IncluiInventario"})
        p.OutrasConsultas.removeAll(QString::fromLatin1(n));
}

}  // namespace efd
