#include "layouts/Leiaute013.h"

#include "layouts/Leiaute014.h"
#include "layouts/Leiaute018.h"

#include <stdexcept>

namespace efd {

namespace {

// A register of the parent's tree; a missing one is a fault of the profile.
Registro& registroDoPerfil(Perfil& p, const QString& codigo)
{
    if (Registro* r = p.RegistroNomeado(codigo))
        return *r;
    throw std::logic_error("layout 013: register " + codigo.toStdString() + " not in the tree");
}

// A named difference of a statement of 018: its 018 form ("<name>-018") off and, when 013 writes
// something else there, its 013 form ("<name>-013") on.
void difere013(Perfil& p, const QString& consulta, const QString& nome, bool comForma013 = false)
{
    auto& blocos = p.BlocosSQL[consulta];
    blocos[nome + QStringLiteral("-018")] = false;
    if (comForma013)
        blocos[nome + QStringLiteral("-013")] = true;
}

}  // namespace

Perfil PerfilEFD013()
{
    Perfil p = PerfilEFD014();
    p.Codigo = QStringLiteral("013");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 3.0.1");
    p.CodVer = [](const Entradas&) { return QStringLiteral("013"); };
    p.Pastas.prepend(PastaLeiaute(QStringLiteral("013")));
    // The 2019 guide has none of these; the collection passes of D197, 1110 and E113 go with them.
    for (const char* codigo : {"0002", "0205", "D197", "E112", "E113", "E115", "1110"})
        if (!p.RetiraRegistro(QString::fromLatin1(codigo)))
            throw std::logic_error(std::string("layout 013: register ") + codigo + " not in the tree");
    // Key 77 is left as it is.
    p.ChavesLimpas = {2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The shorter registers of the guide: the columns past these counts are not written.
    const struct {
        const char* codigo;
        int campos;
    } campos[] = {{"C500", 27}, {"G130", 8}, {"G140", 3}, {"1010", 13}, {"C195", 3}};
    for (const auto& c : campos)
        registroDoPerfil(p, QString::fromLatin1(c.codigo)).Campos = c.campos;
    // G140 reads the G130 line's document item alone.
    Registro& g140 = registroDoPerfil(p, QStringLiteral("G140"));
    const auto doItem = [](const Ligacao& l) {
        return l.Parametro == QLatin1String("id_nota_fiscal") || l.Parametro == QLatin1String("id_item_nota");
    };
    std::erase_if(g140.Ligacoes, [&](const Ligacao& l) { return !doItem(l); });

    // Files of 013's folder: 0150's participants, none that is no legal person with a
    // registration; C113 with the producer invoices of model 7 too; C197 with the input's differential as other values under its
    // item's or its category's code; D100 with an output's municipalities from the company
    // and the document; E110, E111 and E116 over every historic code, without the rate
    // differential.
    for (const char* consulta : {"Q_Inscricao_0150", "Q_RegistroC113", "Q_RegistroC197", "Q_RegistroD100", "Q_RegistroE110",
                                 "Q_RegistroE111", "Q_RegistroE116"})
        p.BlocosSQL.remove(QString::fromLatin1(consulta));
    // C197 names an input's differential by its item's code before its category's, as 016 does:
    // the check reports the inputs with neither, which C197 leaves out; 0190 and 0200 declare the
    // items and units of the lines it writes.
    p.BlocosSQL[QStringLiteral("Q_ValidaRegistroC197")][QStringLiteral("CODIGO-NOTA-016")] = true;
    for (const char* consulta : {"Q_Registro0190", "Q_Registro0200"})
        p.BlocosSQL[QString::fromLatin1(consulta)][QStringLiteral("AJUSTE-NOTA-018")] = true;
    // The composed items of input notes: one line per stock posting.
    p.BlocosSQL[QStringLiteral("Q_RegistroK220")][QStringLiteral("POR-MOVIMENTO-013")] = true;
    // Exports: NAT_EXP 0, the registration's number and date whatever the declaration type.
    for (const char* nome : {"NATUREZA", "DECLARACAO"})
        difere013(p, QStringLiteral("Q_Registro1100"), QString::fromLatin1(nome), true);
    // No D197: 0200 names no items of its transport entries. 1400 takes a purchase by the GIA
    // code of the supplier's city alone.
    difere013(p, QStringLiteral("Q_Registro0200"), QStringLiteral("D197"));
    difere013(p, QStringLiteral("Q_Registro1400"), QStringLiteral("PROPRIEDADE"));
    // The inventory snapshot: a row per warehouse, own ones included, stored with its participant
    // and warehouse (0 where it has none). The editor's grid has no ownership or third-party
    // columns and keeps its columns' widths.
    difere013(p, QStringLiteral("Q_Inventario"), QStringLiteral("ALMOXARIFADO"), true);
    difere013(p, QStringLiteral("Q_IncluiInventario"), QStringLiteral("TERCEIRO"), true);
    p.GradeInventarioTerceiros = false;
    return p;
}

void InventarioPorItem(Perfil& p)
{
    for (const char* consulta : {"Q_Inventario", "Q_IncluiInventario", "Q_InventarioEFD"})
        p.BlocosSQL[QString::fromLatin1(consulta)][QStringLiteral("PROPRIEDADE-018")] = false;
    p.BlocosSQL[QStringLiteral("Q_IncluiInventario")][QStringLiteral("TERCEIRO-013")] = false;
}

}  // namespace efd
