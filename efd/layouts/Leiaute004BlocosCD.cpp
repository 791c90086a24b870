#include "layouts/Leiaute004BlocosCD.h"

#include "layouts/Leiaute018.h"
#include "layouts/Leiaute018Montagem.h"

#include "engine/Execucao.h"
#include "engine/ParametrosArray.h"

#include "sql/Query.h"

#include <algorithm>
#include <stdexcept>

namespace efd {

namespace {

using montagem::documento;
using montagem::filho;
using montagem::por;
using montagem::registro;

Registro primeiraLinha(Registro r)
{
    r.PrimeiraLinha = true;
    return r;
}

Registro& doPerfil(Perfil& p, const QString& codigo)
{
    if (Registro* r = p.RegistroNomeado(codigo))
        return *r;
    throw std::logic_error("layout " + p.Codigo.toStdString() + ": register " + codigo.toStdString() + " not in the tree");
}

// A named difference of a statement: the newer form's block off, the older one's (when it has
// one) on.
void difere(Perfil& p, const QString& consulta, const QString& nome, const QString& deste = {})
{
    auto& blocos = p.BlocosSQL[consulta];
    blocos[nome] = false;
    if (!deste.isEmpty())
        blocos[deste] = true;
}

// Whether any of the statements has a row: a block's movement is that of all its groups.
bool algumaTemLinhas(Execucao& e, const QStringList& consultas)
{
    for (const QString& c : consultas)
        if (e.TemLinhas(c))
            return true;
    return false;
}

// The statements of a block's top registers, as the run's profile has them; a register the
// file's profile does not have gives the block no data.
QStringList topos(Execucao& e, const QString& letra)
{
    QStringList l;
    for (const Bloco& b : e.perfil.Blocos)
        if (b.Letra == letra)
            for (const Registro& r : b.Registros)
                if (!r.Condicao || r.Condicao(e))
                    l << r.NomeConsulta();
    return l;
}

// The file's profile (0000's IND_PERFIL), read once per run: the launcher's company's, "B" when
// it has none; 002 declares every file as "B".
const QString kPerfilArquivo = QStringLiteral("ind_perfil_arquivo_004");

QString perfilArquivo(Execucao& e)
{
    const QVariant v = e.Valor(kPerfilArquivo);
    if (v.isValid())
        return v.toString();
    QString perfil = QStringLiteral("B");
    if (e.perfil.Codigo != QLatin1String("002")) {
        sql::Query q(e.banco);
        q.SetSQL(QStringLiteral("SELECT coalesce(nullif(trim(perfil_efd), ''), 'B') FROM torva_fis.empresa WHERE codigo_empresa = :codigo"));
        q.ParamByName(QStringLiteral("codigo")).SetInteger(e.entradas.CodigoEmpresa);
        q.Open();
        if (!q.Eof())
            perfil = q.Fields(0).AsString();
        q.Close();
    }
    e.DefineValor(kPerfilArquivo, perfil);
    return perfil;
}

// The registers by profile, as the guides' table of obligations sets them: the consumer
// invoices of model 02 as daily summaries (C300) in profiles B and C and one by one (C350) in A;
// the fiscal printers' documents (C460, C470) in A only; the day's PIS and COFINS (C410) and the
// invoices' complements and items (C110 to C179), a summary's items (C321) and a transport
// document's items and complement (D110, D120) not in C.
bool perfilA(Execucao& e) { return perfilArquivo(e) == QLatin1String("A"); }
bool perfilNaoA(Execucao& e) { return !perfilA(e); }
bool perfilNaoC(Execucao& e) { return perfilArquivo(e) != QLatin1String("C"); }

// The invoices: each child bound by the parent column that holds the note's id only when that
// child applies to the note (its model, its issuer, a situation other than 02 to 05).
Registro registroC100()
{
    Registro c110 = filho(QStringLiteral("C110"), 3, {documento(QStringLiteral("ID_NOTA_C110"))});
    for (const auto& [codigo, campos] : {std::pair{QStringLiteral("C113"), 9}, {QStringLiteral("C114"), 6}, {QStringLiteral("C115"), 10}})
        c110.Filhos.push_back(filho(codigo, campos, {documento(QStringLiteral("ID_NOTA_FISCAL"))}));

    Registro c140 = primeiraLinha(filho(QStringLiteral("C140"), 7, {documento(QStringLiteral("ID_NOTA_MODELO01"))}));
    c140.Filhos = {filho(QStringLiteral("C141"), 4,
                         {por(QStringLiteral("chave")), por(QStringLiteral("tipo"), TipoArray::Texto), documento(QStringLiteral("ID_NOTA_FISCAL"))})};

    Registro c170 = filho(QStringLiteral("C170"), 37, {documento(QStringLiteral("ID_NOTA_C170"))});
    // C172 only under the items C170 names for it: its statement reads nothing per item.
    c170.Filhos = {primeiraLinha(filho(QStringLiteral("C172"), 4, {{QStringLiteral("id_item_nota"), QStringLiteral("ID_ITEM_C172")}}))};

    Registro c100 = registro(QStringLiteral("C100"), 29);
    c100.Filhos = {c110,
                   filho(QStringLiteral("C120"), 6, {documento(QStringLiteral("ID_NOTA_MODELO01"))}),
                   primeiraLinha(filho(QStringLiteral("C130"), 8, {documento(QStringLiteral("ID_NOTA_FILHOS"))})),
                   c140,
                   primeiraLinha(filho(QStringLiteral("C160"), 7, {documento(QStringLiteral("ID_NOTA_C160"))})),
                   c170,
                   filho(QStringLiteral("C190"), 12, {documento(QStringLiteral("ID_NOTA_FILHOS"))})};
    // A profile-C invoice is its header and its analytic lines (C190): the complements and the
    // items (C110 to C179) are none of profile C.
    for (Registro& r : c100.Filhos)
        if (r.Codigo != QLatin1String("C190"))
            r.Condicao = perfilNaoC;
    return c100;
}

// The consumer invoices: the daily summary (its children bound by the summary's series, day and
// number range, C321 also by its group's CST, CFOP and rate) and the invoices one by one.
Registro registroC300()
{
    const std::vector<Ligacao> resumo{por(QStringLiteral("serie"), TipoArray::Texto), por(QStringLiteral("data_emissao"), TipoArray::Data),
                                      por(QStringLiteral("doc_inicial")), por(QStringLiteral("doc_final"))};
    std::vector<Ligacao> grupo = resumo;
    grupo.push_back(por(QStringLiteral("cst")));
    grupo.push_back(por(QStringLiteral("cfop_grupo"), TipoArray::Numerico));
    grupo.push_back(por(QStringLiteral("aliquota_grupo"), TipoArray::Numerico));
    Registro c320 = filho(QStringLiteral("C320"), 9, resumo);
    c320.Filhos = {filho(QStringLiteral("C321"), 10, grupo)};
    // A summary's items (C321) are none of profile C (the road reads profile C by 2.0.12's table).
    c320.Filhos[0].Condicao = perfilNaoC;
    Registro c300 = registro(QStringLiteral("C300"), 11);
    c300.Condicao = perfilNaoA;
    c300.Filhos = {filho(QStringLiteral("C310"), 2, resumo), c320};
    return c300;
}

Registro registroC350()
{
    Registro c350 = registro(QStringLiteral("C350"), 12);
    c350.Condicao = perfilA;
    c350.Filhos = {filho(QStringLiteral("C370"), 7, {documento(QStringLiteral("ID_NOTA_FISCAL"))}),
                   filho(QStringLiteral("C390"), 9, {documento(QStringLiteral("ID_NOTA_FISCAL"))})};
    return c350;
}

// The fiscal printers with their reductions Z and each reduction's documents.
Registro registroC400()
{
    const Ligacao reducao = por(QStringLiteral("id_reducao_z"));
    Registro c460 = filho(QStringLiteral("C460"), 10, {reducao});
    c460.Condicao = perfilA;
    c460.Filhos = {filho(QStringLiteral("C470"), 11, {documento(QStringLiteral("ID_NOTA_FILHOS"))})};
    Registro c410 = filho(QStringLiteral("C410"), 3, {reducao});
    c410.Condicao = perfilNaoC;
    Registro c405 = filho(QStringLiteral("C405"), 7, {por(QStringLiteral("sequencial_pdv"))});
    c405.Filhos = {c410, filho(QStringLiteral("C420"), 5, {reducao}), c460,
                   filho(QStringLiteral("C490"), 8, {reducao})};
    Registro c400 = registro(QStringLiteral("C400"), 5);
    c400.Filhos = {c405};
    return c400;
}

// A column of the current row as the server wrote it (an array parameter's element).
std::optional<QString> textoDe(sql::Query& q, const QString& coluna)
{
    const sql::Field& f = q.FieldByName(coluna);
    if (f.IsNull())
        return std::nullopt;
    const std::string_view v = f.AsUtf8();
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

// The observation list of 0460 (key 3): the notes the C320 groups name and, unless the layout
// keeps the summaries only (002), those of the C390 groups. Nothing is written.
void coletaObservacoes(Execucao& e, bool comC390)
{
    QStringList colunas{QStringLiteral("serie"), QStringLiteral("data_emissao"), QStringLiteral("doc_inicial"), QStringLiteral("doc_final")};
    auto guarda = [&](const QString& consulta, const QVariantMap& extras) {
        sql::Query& q = e.Abre(consulta, extras, true);
        for (; !q.Eof(); q.Next())
            e.ListaIn.IncluiNumero(3, textoDe(q, QStringLiteral("id_nota_fiscal")).value_or(QStringLiteral("0")));
        e.Fecha(consulta);
    };
    auto pais = [&](const QString& consulta, const QStringList& cols) {
        std::vector<std::vector<std::optional<QString>>> valores(std::size_t(cols.size()));
        sql::Query& q = e.Abre(consulta, {}, true);
        for (; !q.Eof(); q.Next())
            for (qsizetype i = 0; i < cols.size(); ++i)
                valores[std::size_t(i)].push_back(textoDe(q, cols[i]));
        e.Fecha(consulta);
        QVariantMap extras;
        for (qsizetype i = 0; i < cols.size(); ++i)
            extras.insert(cols[i], LiteralArray(valores[std::size_t(i)]));
        return std::pair{extras, !valores.front().empty()};
    };
    // Only the notes of the group the file's profile writes.
    if (perfilNaoA(e)) {
        if (auto [extras, tem] = pais(QStringLiteral("Q_RegistroC300"), colunas); tem)
            guarda(QStringLiteral("Q_RegistroC320"), extras);
    }
    if (!comC390 || !perfilA(e))
        return;
    auto [notas, tem] = pais(QStringLiteral("Q_RegistroC350"), {QStringLiteral("id_nota_fiscal")});
    if (tem)
        guarda(QStringLiteral("Q_RegistroC390"), notas);
}

Registro registroC500()
{
    Registro c500 = registro(QStringLiteral("C500"), 27);
    c500.Filhos = {filho(QStringLiteral("C510"), 21, {documento(QStringLiteral("ID_NOTA_FILHOS"))}),
                   filho(QStringLiteral("C590"), 11, {documento(QStringLiteral("ID_NOTA_FILHOS"))})};
    return c500;
}

// The transport documents: each child bound by the document's exit and entry sequences (null
// when the document is cancelled) and chooses by its model.
Registro registroD100()
{
    const Ligacao saida = por(QStringLiteral("sequencial_nota_saida")), entrada = por(QStringLiteral("sequencial_nota_entrada")),
                  modelo = por(QStringLiteral("cod_mod"), TipoArray::Texto);
    Registro d100 = registro(QStringLiteral("D100"), 23);
    d100.Filhos = {filho(QStringLiteral("D110"), 5, {saida, entrada, modelo}), filho(QStringLiteral("D120"), 5, {saida, modelo}),
                   filho(QStringLiteral("D130"), 14, {saida, modelo}), filho(QStringLiteral("D160"), 8, {saida, modelo}),
                   filho(QStringLiteral("D162"), 10, {saida, modelo}), filho(QStringLiteral("D190"), 9, {saida, entrada, modelo})};
    // The items of a transport document and its complement (D110, D120) are none of profile C.
    for (Registro& r : d100.Filhos)
        if (r.Codigo == QLatin1String("D110") || r.Codigo == QLatin1String("D120"))
            r.Condicao = perfilNaoC;
    return d100;
}

Registro registroD500()
{
    Registro d500 = registro(QStringLiteral("D500"), 24);
    d500.Filhos = {filho(QStringLiteral("D510"), 20, {documento(QStringLiteral("ID_NOTA_FILHOS"))}),
                   filho(QStringLiteral("D590"), 11, {documento(QStringLiteral("ID_NOTA_FILHOS"))})};
    return d500;
}

}  // namespace

void RegistrosBlocosCD004(Perfil& p)
{
    Bloco& c = p.BlocoNomeado(QStringLiteral("C"));
    c.Registros = {registroC100(), registroC300(), registroC350(), registroC400(), registroC500()};
    // Each group is written whenever its own statement has rows, so C001 tells of them all.
    c.TemMovimento = [](Execucao& e) { return algumaTemLinhas(e, topos(e, QStringLiteral("C"))); };

    Bloco& d = p.BlocoNomeado(QStringLiteral("D"));
    d.Registros = {registroD100(), registroD500()};
    d.TemMovimento = [](Execucao& e) { return algumaTemLinhas(e, topos(e, QStringLiteral("D"))); };
}

void DiferencasBlocosCD003(Perfil& p)
{
    // No voided numbers, no situation 08, no livestock rule; C110 for third-party issues only,
    // with the text for the tax authority, and no C114; item codes 'P'/'M'.
    difere(p, QStringLiteral("Q_RegistroC100"), QStringLiteral("INUTILIZADAS-004"));
    difere(p, QStringLiteral("Q_RegistroC100"), QStringLiteral("SITUACAO08-004"), QStringLiteral("SITUACAO08-003"));
    difere(p, QStringLiteral("Q_RegistroC100"), QStringLiteral("PECUARIA-004"));
    p.BlocosSQL[QStringLiteral("Q_RegistroC100")][QStringLiteral("C110-003")] = true;
    difere(p, QStringLiteral("Q_RegistroC110"), QStringLiteral("TEXTO-004"), QStringLiteral("TEXTO-003"));
    difere(p, QStringLiteral("Q_RegistroC110"), QStringLiteral("EMITENTE-004"));
    Registro& c110 = doPerfil(p, QStringLiteral("C110"));
    std::erase_if(c110.Filhos, [](const Registro& r) { return r.Codigo == QLatin1String("C114"); });
    difere(p, QStringLiteral("Q_RegistroC170"), QStringLiteral("CODIGO-004"), QStringLiteral("CODIGO-003"));
    // The consumer invoices' and fiscal printers' items by 'P' and the observation codes of 0460
    // in C320 and C390, which list their notes in key 3 for 0460 (after 0450).
    for (const char* n : {"Q_RegistroC321", "Q_RegistroC370", "Q_RegistroC470"})
        difere(p, QString::fromLatin1(n), QStringLiteral("CODIGO-004"), QStringLiteral("CODIGO-003"));
    for (const char* n : {"Q_RegistroC320", "Q_RegistroC390"})
        difere(p, QString::fromLatin1(n), QStringLiteral("OBSERVACAO-004"), QStringLiteral("OBSERVACAO-003"));
    // 002 keeps the summaries' notes only.
    montagem::acrescenta(p, passo::ColetaParticipantes,
                         [](Execucao& e) { coletaObservacoes(e, e.perfil.Codigo != QLatin1String("002")); });
    // 0460 before the accounts (0500), as the guide orders block 0.
    auto& bloco0 = p.RegistrosBloco0[passo::Registros0150a0600];
    bloco0.insert(std::find_if(bloco0.begin(), bloco0.end(), [](const Registro& r) { return r.Codigo == QLatin1String("0500"); }),
                  registro(QStringLiteral("0460"), 3));
    // C500's information code from the text for the tax authority; C510's items by 'P' and
    // their own material.
    difere(p, QStringLiteral("Q_RegistroC500"), QStringLiteral("TEXTO-004"), QStringLiteral("TEXTO-003"));
    difere(p, QStringLiteral("Q_RegistroC510"), QStringLiteral("CODIGO-004"), QStringLiteral("CODIGO-003"));

    // D100 without voided numbers, entries as third-party issues; item
    // codes 'P'/'M'; registrations as stored and the freight's own cities; volumes as stored;
    // every base summed; the communication bills' series as stored, their code from the text for
    // the tax authority and a subscriber type on every line.
    difere(p, QStringLiteral("Q_RegistroD100"), QStringLiteral("INUTILIZADAS-004"));
    difere(p, QStringLiteral("Q_RegistroD100"), QStringLiteral("EMITENTE-004"), QStringLiteral("EMITENTE-003"));
    difere(p, QStringLiteral("Q_RegistroD110"), QStringLiteral("CODIGO-004"), QStringLiteral("CODIGO-003"));
    difere(p, QStringLiteral("Q_RegistroD160"), QStringLiteral("CEP-004"), QStringLiteral("CEP-003"));
    difere(p, QStringLiteral("Q_RegistroD162"), QStringLiteral("VOLUMES-004"), QStringLiteral("VOLUMES-003"));
    difere(p, QStringLiteral("Q_RegistroD190"), QStringLiteral("BASE-004"), QStringLiteral("BASE-003"));
    difere(p, QStringLiteral("Q_RegistroD500"), QStringLiteral("SERIE-004"), QStringLiteral("SERIE-003"));
    difere(p, QStringLiteral("Q_RegistroD500"), QStringLiteral("TEXTO-004"), QStringLiteral("TEXTO-003"));
    difere(p, QStringLiteral("Q_RegistroD500"), QStringLiteral("ASSINANTE-004"), QStringLiteral("ASSINANTE-003"));
    difere(p, QStringLiteral("Q_RegistroD510"), QStringLiteral("CODIGO-004"), QStringLiteral("CODIGO-003"));
}

void DiferencasBlocosCD002(Perfil& p)
{
    // The series as stored; C113 of returns 'DE' on both sides; C120 per note; C170's
    // description as stored and its CFOP as a number.
    difere(p, QStringLiteral("Q_RegistroC100"), QStringLiteral("SERIE-004"), QStringLiteral("SERIE-002"));
    difere(p, QStringLiteral("Q_RegistroC113"), QStringLiteral("ORIGEM-004"), QStringLiteral("ORIGEM-002"));
    difere(p, QStringLiteral("Q_RegistroC120"), QStringLiteral("ITENS-004"), QStringLiteral("NOTA-002"));
    doPerfil(p, QStringLiteral("C120")).Campos = 5;
    // Under each item its last entry under tax substitution.
    doPerfil(p, QStringLiteral("C170"))
        .Filhos.push_back(primeiraLinha(filho(QStringLiteral("C176"), 9,
                                              {por(QStringLiteral("codigo_material")),
                                               por(QStringLiteral("codigo_produto"), TipoArray::Texto)})));
    difere(p, QStringLiteral("Q_RegistroC170"), QStringLiteral("DESCRICAO-004"), QStringLiteral("DESCRICAO-002"));
    difere(p, QStringLiteral("Q_RegistroC170"), QStringLiteral("NATUREZA-004"), QStringLiteral("NATUREZA-002"));
    // C190 of 11 fields summed unrounded.
    difere(p, QStringLiteral("Q_RegistroC190"), QStringLiteral("VALOR-003"), QStringLiteral("VALOR-002"));
    doPerfil(p, QStringLiteral("C190")).Campos = 11;
    // Consumer invoices summed unrounded; C390 without observation code and its base as it is.
    for (const char* n : {"Q_RegistroC320", "Q_RegistroC321", "Q_RegistroC370", "Q_RegistroC390"})
        difere(p, QString::fromLatin1(n), QStringLiteral("VALOR-004"), QStringLiteral("VALOR-002"));
    difere(p, QStringLiteral("Q_RegistroC390"), QStringLiteral("OBSERVACAO-003"), QStringLiteral("OBSERVACAO-004"));
    // Utility bills of profile "B" (entries only), 25 fields; values truncated; C590 names the
    // bill's observation.
    difere(p, QStringLiteral("Q_RegistroC500"), QStringLiteral("PERFIL-004"), QStringLiteral("PERFIL-002"));
    doPerfil(p, QStringLiteral("C500")).Campos = 25;
    difere(p, QStringLiteral("Q_RegistroC510"), QStringLiteral("VALOR-004"), QStringLiteral("VALOR-002"));
    difere(p, QStringLiteral("Q_RegistroC590"), QStringLiteral("OPERACAO-004"), QStringLiteral("OPERACAO-002"));
    difere(p, QStringLiteral("Q_RegistroC590"), QStringLiteral("OBSERVACAO-004"), QStringLiteral("OBSERVACAO-002"));
    // 0460 for the bills' observations C590 and D590 name, and none for the invoices' (C190
    // names none).
    p.BlocosSQL[QStringLiteral("Q_Registro0460")][QStringLiteral("CONTAS-002")] = true;
    difere(p, QStringLiteral("Q_Registro0460"), QStringLiteral("C190-003"), QStringLiteral("C190-002"));

    // D100 without a key; communication bills of profile "B", 23 fields, values truncated, D590
    // naming the bill's observation.
    difere(p, QStringLiteral("Q_RegistroD100"), QStringLiteral("CHV-004"), QStringLiteral("CHV-002"));
    difere(p, QStringLiteral("Q_RegistroD500"), QStringLiteral("PERFIL-004"), QStringLiteral("PERFIL-002"));
    doPerfil(p, QStringLiteral("D500")).Campos = 23;
    difere(p, QStringLiteral("Q_RegistroD510"), QStringLiteral("VALOR-004"), QStringLiteral("VALOR-002"));
    difere(p, QStringLiteral("Q_RegistroD590"), QStringLiteral("OPERACAO-004"), QStringLiteral("OPERACAO-002"));
    difere(p, QStringLiteral("Q_RegistroD590"), QStringLiteral("OBSERVACAO-004"), QStringLiteral("OBSERVACAO-002"));
}

}  // namespace efd
