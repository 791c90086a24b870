// CIAP in layout 018: block 0's assets (0300 with 0305) and cost centres (0600), written only
// when the period has CIAP ledger rows (G110 has its row), the accounts (0500), and block G
// with the appropriation (G110), the asset movements (G125), the document of each asset's entry
// (G130) and its item (G140).
#include "layouts/Leiaute018.h"

#include "engine/Execucao.h"

#include "sql/Query.h"

namespace efd {

namespace {

const QString kG110 = QStringLiteral("Q_RegistroG110");
const QString kTemCiap = QStringLiteral("g110_tem_linha");

Registro registro(const QString& codigo, int campos)
{
    Registro r;
    r.Codigo = codigo;
    r.Campos = campos;
    return r;
}

Ligacao texto(const QString& coluna)
{
    return {coluna, coluna, TipoArray::Texto};
}

Ligacao inteiro(const QString& coluna)
{
    return {coluna, coluna, TipoArray::Inteiro};
}

// Whether G110 has its row, read once per run (block 0's gate and block G's movement).
bool temCiap(Execucao& e)
{
    const QVariant v = e.Valor(kTemCiap);
    if (v.isValid())
        return v.toBool();
    // G110's totals of the first G125 row are not known yet: the gate reads only whether it has a
    // row, through a statement of G110's that asks for no column of its outputs' share.
    const QString gate = QStringLiteral("Q_TemLinhaG110");
    e.ConsultaDerivada(gate, kG110, QStringLiteral("SELECT g.reg FROM (\n%1) g"));
    const bool tem = !e.Abre(gate, {{QStringLiteral("g110_saldo_in_icms"), QVariant()},
                                    {QStringLiteral("g110_som_parc"), QVariant()}})
                          .IsEmpty();
    e.Fecha(gate);
    e.DefineValor(kTemCiap, tem);
    return tem;
}

}  // namespace

void RegistrosCIAPBloco0(Perfil& p)
{
    Registro r0305 = registro(QStringLiteral("0305"), 4);
    r0305.Ligacoes = {inteiro(QStringLiteral("id_bem"))};
    r0305.PrimeiraLinha = true;
    Registro r0300 = registro(QStringLiteral("0300"), 7);
    r0300.Condicao = temCiap;
    r0300.Filhos = {r0305};
    // The accounts the file names, whether or not there is CIAP: those of the assets 0300 wrote,
    // the inventory's and the documents' lines'.
    Registro r0500 = registro(QStringLiteral("0500"), 7);
    r0500.Condicao = [](Execucao& e) {
        e.DefineValor(QStringLiteral("contas_ciap"), e.ContadorDe(QStringLiteral("0300")) > 0 ? 1 : 0);
        if (!e.Valor(QStringLiteral("conta_inventario")).isValid())
            e.DefineValor(QStringLiteral("conta_inventario"), QVariant());
        return true;
    };
    // Every 0300 asset has its 0305 line: the cost centres follow whenever an asset was written.
    Registro r0600 = registro(QStringLiteral("0600"), 4);
    r0600.Condicao = [](Execucao& e) { return temCiap(e) && e.ContadorDe(QStringLiteral("0300")) > 0; };

    auto& lista = p.RegistrosBloco0[passo::Registros0150a0600];
    // 0300 after the items (0200), before the natures (0400); 0500 and 0600 last.
    auto depoisDe0200 = std::find_if(lista.begin(), lista.end(), [](const Registro& r) { return r.Codigo == QStringLiteral("0200"); });
    lista.insert(depoisDe0200 == lista.end() ? lista.end() : depoisDe0200 + 1, r0300);
    lista.push_back(r0500);
    lista.push_back(r0600);
}

void RegistrosBlocoG(Perfil& p)
{
    Bloco& b = p.BlocoNomeado(QStringLiteral("G"));
    b.TemMovimento = temCiap;
    // SALDO_IN_ICMS and SOM_PARC of G110 are the first G125 row's; without G125 rows (ledger
    // rows neither active nor of an asset written off in the period) both are 0, as the fields
    // are required.
    b.Antes = [](Execucao& e) {
        QVariant saldo = QStringLiteral("0,00"), soma = QStringLiteral("0,00");
        if (temCiap(e)) {
            sql::Query& q = e.Abre(QStringLiteral("Q_RegistroG125"), {}, true);
            if (!q.Eof()) {
                saldo = q.FieldByName(QStringLiteral("saldo_in_icms")).AsString();
                // A G125 without SOM_PARC leaves it to G110's own column.
                if (sql::Field* f = q.FindField(QStringLiteral("som_parc")))
                    soma = f->AsString();
            }
            e.Fecha(QStringLiteral("Q_RegistroG125"));
        }
        e.DefineValor(QStringLiteral("g110_saldo_in_icms"), saldo);
        e.DefineValor(QStringLiteral("g110_som_parc"), soma);
    };
    const QStringList valores{QStringLiteral("vl_imob_icms_op"), QStringLiteral("vl_imob_icms_st"),
                              QStringLiteral("vl_imob_icms_frt"), QStringLiteral("vl_imob_icms_dif")};
    Registro g140 = registro(QStringLiteral("G140"), 9);
    g140.Ligacoes = {inteiro(QStringLiteral("id_nota_fiscal")), inteiro(QStringLiteral("id_item_nota")),
                     inteiro(QStringLiteral("id_bem"))};
    Registro g130 = registro(QStringLiteral("G130"), 9);
    g130.Ligacoes = {texto(QStringLiteral("tipo_mov")), inteiro(QStringLiteral("id_bem"))};
    for (const QString& v : valores) {
        g130.Ligacoes.push_back(texto(v));
        g140.Ligacoes.push_back(texto(v));
    }
    g130.Filhos = {g140};
    Registro g125 = registro(QStringLiteral("G125"), 10);
    g125.Filhos = {g130};
    Registro g110 = registro(QStringLiteral("G110"), 10);
    g110.PrimeiraLinha = true;
    // At most one G110: G125 follows it as its sibling, bound by the company and the period.
    g125.Condicao = temCiap;
    b.Registros = {g110, g125};
}

}  // namespace efd
