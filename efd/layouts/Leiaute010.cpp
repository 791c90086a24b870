#include "layouts/Leiaute010.h"

#include "layouts/Leiaute011.h"
#include "layouts/Leiaute018.h"

#include <stdexcept>

namespace efd {

namespace {

Registro& registroDoPerfil(Perfil& p, const QString& codigo)
{
    if (Registro* r = p.RegistroNomeado(codigo))
        return *r;
    throw std::logic_error("layout 010: register " + codigo.toStdString() + " not in the tree");
}

// The 2016 DIFAL registers: each E300 line one DIFAL row of the assessment, E310 of that row
// alone (14 fields), its items and obligation by the row's id.
void difal2016(Perfil& p)
{
    const auto porId = [](const char* parametro) {
        return Ligacao{QString::fromLatin1(parametro), QStringLiteral("id_apuracao_difal"), TipoArray::Inteiro, {}};
    };
    Registro& e310 = registroDoPerfil(p, QStringLiteral("E310"));
    e310.Campos = 14;
    e310.Ligacoes = {porId("id_apuracao_difal")};
    registroDoPerfil(p, QStringLiteral("E311")).Ligacoes = {porId("id_apuracao_difal")};
    registroDoPerfil(p, QStringLiteral("E316")).Ligacoes = {porId("p_id_apuracao_difal")};
}

// K255 by its K250 line: the order, the item and the quantity (a number) written.
void terceiros2016(Perfil& p)
{
    registroDoPerfil(p, QStringLiteral("K255")).Ligacoes = {
        {QStringLiteral("id_tabela_pcp"), QStringLiteral("id_tabela_pcp"), TipoArray::Inteiro, {}},
        {QStringLiteral("codigo_produto"), QStringLiteral("codigo_produto"), TipoArray::Texto, {}},
        {QStringLiteral("quantidade"), QStringLiteral("quantidade"), TipoArray::Numerico, {}}};
    // Neither K250's items nor K255's reach block 0 through the block-K pass: only the
    // documents name them.
    if (!p.PassoNomeado(passo::ColetaBlocoK).RetiraParte(QStringLiteral("K250")))
        throw std::logic_error("layout 010: the block-K pass has no K250 part");
}

}  // namespace

void Conversoes0220(Perfil& p)
{
    Registro& r0220 = registroDoPerfil(p, QStringLiteral("0220"));
    r0220.Campos = 3;
    r0220.Ligacoes = {{QStringLiteral("codigo_material"), QStringLiteral("codigo_material"), TipoArray::Inteiro},
                      {QStringLiteral("unid_inv"), QStringLiteral("unid_inv"), TipoArray::Texto}};
}

Perfil PerfilEFD010()
{
    Perfil p = PerfilEFD011();
    p.Codigo = QStringLiteral("010");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 2.0.18");
    p.CodVer = [](const Entradas&) { return QStringLiteral("010"); };
    p.Pastas.prepend(PastaLeiaute(QStringLiteral("010")));
    // The 2016 guide has no C116 or C197 (C195 has no children); without C197 its validation
    // pass reads nothing and key 16 is not this layout's.
    for (const char* codigo : {"C116", "C197"})
        if (!p.RetiraRegistro(QString::fromLatin1(codigo)))
            throw std::logic_error(std::string("layout 010: register ") + codigo + " not in the tree");
    // Nor do 0190 and 0200 of a profile-C file declare the items C197 would name.
    for (const char* consulta : {"Q_Registro0190", "Q_Registro0200"})
        p.BlocosSQL[QString::fromLatin1(consulta)][QStringLiteral("SEM-C197")] = true;
    p.ChavesLimpas = {2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // 0200 without CEST, C113 without CHV_DOCE.
    registroDoPerfil(p, QStringLiteral("0200")).Campos = 12;
    Conversoes0220(p);
    registroDoPerfil(p, QStringLiteral("C113")).Campos = 9;
    // C113 names the returned documents alone, no producer among the participants.
    registroDoPerfil(p, QStringLiteral("C113")).PorLinha = {};
    // C141 by the document and the title alone.
    std::erase_if(registroDoPerfil(p, QStringLiteral("C141")).Ligacoes,
                  [](const Ligacao& l) { return l.Parametro == QLatin1String("data_doc"); });
    difal2016(p);
    terceiros2016(p);
    const struct {
        const char* consulta;
        const char* acima;  // the form of the layouts above switched off, when there is one
        const char* forma;  // 010's form switched on, when there is one
    } formas[] = {
        // 0150: CNPJ or CPF from the entity by its type; the report without the DIFAL section.
        {"Q_Inscricao_0150", "DOCUMENTO-013", "DOCUMENTO-010"},
        {"Q_Inscricao_0150", "TIPO-013", "TIPO-010"},
        {"Q_Inscricao", "DIFAL-018", nullptr},
        // 0210: every component by its material.
        {"Q_Registro0210", "COMPONENTE-015", nullptr},
        // 0190: no material's own unit where a document names another; an asset's unit only when
        // it is not written off in the period.
        {"Q_Registro0190", "UNID-MATERIAL-018", "BAIXA-010"},
        // 0200: the inventory unit the documents carry; the genre from the NCM alone.
        {"Q_Registro0200", "UNID-INV-015", "UNID-INV-010"},
        {"Q_Registro0200", "GENERO-018", nullptr},
        // 0460: model-65 exits' observations too.
        {"Q_Registro0460", "MODELO65-018", nullptr},
        // C100: the freight mode of inputs and outputs in the guide's codes.
        {"Q_RegistroC100", "FRETE-011", "FRETE-010"},
        // C101 and D101: outputs alone.
        {"Q_RegistroC101", "ENTRADAS-018", nullptr},
        {"Q_RegistroD101", "ENTRADAS-018", nullptr},
        // C113: the returned documents alone.
        {"Q_RegistroC113", "REFERIDOS-013", nullptr},
        {"Q_RegistroC113", "MODELO59-013", nullptr},
        // C140 and C141: no supplier advance set apart (C141 binds no date).
        {"Q_RegistroC140", "ADIANTAMENTO-018", "ADIANTAMENTO-010"},
        {"Q_RegistroC141", "DATA-DOC-018", "DATA-DOC-010"},
        // C800: a cancelled coupon keeps its fields.
        {"Q_RegistroC800", "CANCELADO-018", "CANCELADO-010"},
        // G110: the period's instalments as stored, summed into its own SOM_PARC.
        {"Q_RegistroG110", "TRUNCA-018", "TRUNCA-010"},
        {"Q_RegistroG110", "SOM-PARC-018", "SOM-PARC-010"},
        // K200: a material measured in 'KG' by its weight, any other by its quantity; K220
        // without reclassification orders.
        {"Q_RegistroK200", "PESO-018", "PESO-010"},
        {"Q_RegistroK220", "ORDENS-018", nullptr},
        // K230 with the lines of processing by third parties and the reclassification orders;
        // a supply's substitute by the greatest material code.
        {"Q_RegistroK230", nullptr, "TODAS-LINHAS-010"},
        {"Q_RegistroK235_Insumos", nullptr, "MATERIAL-010"},
        // Without C197 a document's adjustment code stays in E111 and E110's totals.
        {"Q_RegistroE110", "DOCUMENTO-013", nullptr},
        {"Q_RegistroE111", "DOCUMENTO-013", nullptr},
        // E111 takes a document code's item under the state's assessment code its documents hold.
        {"Q_RegistroE111", "CODIGO-013", "CODIGO-010"},
        // 1100: the export by its customer order and bill-of-lading date.
        {"Q_Registro1100", "DECLARACAO-EXP-018", "DECLARACAO-EXP-010"},
    };
    for (const auto& f : formas) {
        auto& blocos = p.BlocosSQL[QString::fromLatin1(f.consulta)];
        if (f.acima)
            blocos[QString::fromLatin1(f.acima)] = false;
        if (f.forma)
            blocos[QString::fromLatin1(f.forma)] = true;
    }
    // Files of 010's folder: the named parts the parents switch in their forms go with them.
    for (const char* consulta : {"Q_RegistroE300", "Q_RegistroE310", "Q_RegistroE311", "Q_RegistroE316", "Q_RegistroG125",
                                 "Q_RegistroK250", "Q_RegistroK255"})
        p.BlocosSQL.remove(QString::fromLatin1(consulta));
    return p;
}

}  // namespace efd
