#include "layouts/Leiaute017.h"

#include "layouts/Leiaute018.h"

#include "engine/Execucao.h"

#include "sql/Query.h"

#include <stdexcept>

namespace efd {

namespace {

// A register of the profile by its code, anywhere in its tree; every code named here is one the
// parent writes, so a missing one is a fault of the profile.
Registro& registroDoPerfil(Perfil& p, const QString& codigo)
{
    if (Registro* r = p.RegistroNomeado(codigo))
        return *r;
    throw std::logic_error("layout 017: register " + codigo.toStdString() + " not in the tree");
}

// Items without an NCM reach the inconsistency report: a material by its code (key 8), an item
// of a note without material by its description (key 9). Types that need no NCM are left alone.
void conferenciaNcm(Execucao& e, sql::Query& q)
{
    if (!q.FieldByName(QStringLiteral("sem_ncm")).AsBoolean())
        return;
    const sql::Field& material = q.FieldByName(QStringLiteral("codigo_material"));
    if (material.IsNull())
        e.ListaIn.IncluiTexto(9, q.FieldByName(QStringLiteral("descricao_item")).AsString());
    else
        e.ListaIn.Inclui(8, QStringLiteral("I"), material.AsInteger());
}

// A named difference of a statement of 018: its 018 form ("<name>-018") off and, when 017 writes
// something else there, its 017 form ("<name>-017") on.
void difere(Perfil& p, const QString& consulta, const QString& nome, bool comForma017 = true)
{
    auto& blocos = p.BlocosSQL[consulta];
    blocos[nome + QStringLiteral("-018")] = false;
    if (comForma017)
        blocos[nome + QStringLiteral("-017")] = true;
}

}  // namespace

Perfil PerfilEFD017()
{
    Perfil p = PerfilEFD018();
    p.Codigo = QStringLiteral("017");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 3.1.2");
    p.CodVer = [](const Entradas&) { return QStringLiteral("017"); };
    p.Pastas = {PastaLeiaute(QStringLiteral("017")), PastaLeiaute(QStringLiteral("018"))};

    registroDoPerfil(p, QStringLiteral("0200")).PorLinha = conferenciaNcm;

    // Every C100 row opens C110: a supply note without text still gets its line.
    registroDoPerfil(p, QStringLiteral("C110")).Ligacoes.front().ColunaPai = QStringLiteral("ID_NOTA_FISCAL");

    // An input without text that refers to other documents: its information (0450, C110) and
    // the documents it names (C113).
    for (const char* consulta : {"Q_Registro0450", "Q_RegistroC110", "Q_RegistroC113"})
        p.BlocosSQL[QString::fromLatin1(consulta)][QStringLiteral("SUPRIMENTOS-017")] = true;
    // No electric-energy adjustments: their observation is an ordinary C195 line.
    difere(p, QStringLiteral("Q_RegistroC195"), QStringLiteral("ENERGIA"), false);
    difere(p, QStringLiteral("Q_RegistroC197"), QStringLiteral("ENERGIA"), false);
    // The reduced base of C190 takes the desonerated base of the outputs too.
    p.BlocosSQL[QStringLiteral("Q_RegistroC190")][QStringLiteral("REDUCAO-SAIDAS-017")] = true;
    // Bills in C500 name no destination.
    difere(p, QStringLiteral("Q_RegistroC500"), QStringLiteral("DESTINATARIO"));
    // No special ST debit; the ST obligation without the extra-assessment debits.
    difere(p, QStringLiteral("Q_RegistroE210"), QStringLiteral("DEB-ESP-ST"));
    difere(p, QStringLiteral("Q_RegistroE250"), QStringLiteral("VL-OR-EXTRA"), false);

    // Transport and freight reach 1400 without a DIPAM parameter of their category.
    difere(p, QStringLiteral("Q_Registro1400"), QStringLiteral("DIPAM"));
    // Bank receipts in 1601: receivables only, with their gross receipts.
    difere(p, QStringLiteral("Q_Registro1601"), QStringLiteral("BANCO"));
    // Reprocessing and joint production dated inside the period, as own production is.
    for (const char* consulta : {"Q_RegistroK260", "Q_RegistroK290", "Q_RegistroK291"})
        difere(p, QString::fromLatin1(consulta), QStringLiteral("DATAS"));

    // A production order without consumption is written without a note in the audit log.
    registroDoPerfil(p, QStringLiteral("K230")).AposFilhos = {};
    return p;
}

}  // namespace efd
