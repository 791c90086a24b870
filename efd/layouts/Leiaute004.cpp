#include "layouts/Leiaute004.h"

#include "layouts/Leiaute004BlocosCD.h"

#include "layouts/Leiaute018.h"
#include "layouts/Leiaute018Montagem.h"

#include "engine/Execucao.h"
#include "engine/Interacao.h"

#include "report/Report.h"
#include "sql/Query.h"
#include "U_Funcoes.h"

#include <stdexcept>

namespace efd {

namespace {

using montagem::registro;

const QString k0015 = QStringLiteral("Q_inscricao_estadual_0015");
const QString k0150 = QStringLiteral("Q_Inscricao_0150");

Registro& registroDoPerfil(Perfil& p, const QString& codigo)
{
    if (Registro* r = p.RegistroNomeado(codigo))
        return *r;
    throw std::logic_error("layout " + p.Codigo.toStdString() + ": register " + codigo.toStdString() + " not in the tree");
}

Registro primeiraLinha(const QString& codigo, int campos)
{
    Registro r = registro(codigo, campos);
    r.PrimeiraLinha = true;
    return r;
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

// The period allowed to a layout, checked on the run's dates (warnings).
using RegraPeriodo = std::function<void(Execucao&)>;

void periodo004(Execucao& e)
{
    const QDate ini = e.entradas.DataInicial, fim = e.entradas.DataFinal;
    if (ini < QDate(2011, 1, 1) || fim < QDate(2011, 1, 1))
        e.Recusa(kPeriodo004Anterior, ui::MsgType::Warning);
    if (ini > QDate(2011, 12, 31) || fim > QDate(2011, 12, 31))
        e.Recusa(kPeriodo004Posterior, ui::MsgType::Warning);
}

void periodo003(Execucao& e)
{
    if (e.entradas.DataInicial >= QDate(2011, 1, 1) || e.entradas.DataFinal >= QDate(2011, 1, 1))
        e.Recusa(kPeriodo003, ui::MsgType::Warning);
}

// The inputs before anything is written: the period, a company typed, every typed company known
// and permitted (the run's list, key 1), a path typed. No assessment id reaches these layouts, so
// the closed month of each listed company is found by its period: one whose documents changed
// after closing is refused as in every other layout.
Passo verificaEntradas(RegraPeriodo periodo)
{
    return {passo::VerificaEntradas, [periodo = std::move(periodo)](Execucao& e) {
                if (periodo)
                    periodo(e);
                if (e.entradas.Empresas.join(u'\n').isEmpty())
                    e.Recusa(kSemEmpresa);
                e.PreencheListaEmpresas();
                if (e.entradas.CaminhoArquivo.isEmpty())
                    e.Recusa(kSemArquivo, ui::MsgType::Information);
                if (e.entradas.IdApuracao > 0)
                    return;
                for (const QString& linha : e.entradas.Empresas) {
                    bool numero = false;
                    const int codigo = linha.trimmed().toInt(&numero);
                    if (numero)
                        ConfereApuracaoFechada(e.banco, codigo, e.entradas.DataInicial, e.entradas.DataFinal);
                }
            }};
}

void definePeriodo(Perfil& p, RegraPeriodo periodo)
{
    p.PassoNomeado(passo::VerificaEntradas) = verificaEntradas(std::move(periodo));
}

// Items without NCM for the report, types that need none excepted: a material by its code
// (key 8), an item without material by its description (key 9).
void conferenciaNcm(Execucao& e, sql::Query& q)
{
    if (!q.FieldByName(QStringLiteral("cod_ncm")).IsNull())
        return;
    static const QStringList semNcm{QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("10"),
                                    QStringLiteral("99")};
    if (semNcm.contains(q.FieldByName(QStringLiteral("tipo_item")).AsString().trimmed()))
        return;
    const sql::Field& material = q.FieldByName(QStringLiteral("codigo_material"));
    if (material.IsNull())
        e.ListaIn.IncluiTexto(9, q.FieldByName(QStringLiteral("descr_item")).AsString());
    else
        e.ListaIn.Inclui(8, QStringLiteral("I"), material.AsInteger());
}

// The report offer with the layout's question; none when the question is empty.
void defineRelatorio(Perfil& p, const QString& pergunta)
{
    Passo& r = p.PassoNomeado(passo::RelatorioInconsistencias);
    if (pergunta.isEmpty()) {
        r.Executa = {};
        return;
    }
    r.Executa = [pergunta](Execucao& e) {
        sql::Query& q = e.Abre(QStringLiteral("Q_Inscricao"));
        if (!q.IsEmpty() &&
            e.interacao.Mensagem(pergunta, ui::MsgType::Information, ui::mbYes | ui::mbNo) == ui::mrYes) {
            std::unique_ptr<report::Report> rel = RelatorioInscricao(q);
            e.interacao.MostraRelatorio(*rel);
        }
        q.Close();
    };
}

}  // namespace

Perfil PerfilEFD004()
{
    Perfil p = MolduraEFD();
    p.Codigo = QStringLiteral("004");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 2.0.3");
    p.CodVer = [](const Entradas&) { return QStringLiteral("004"); };
    // The frame's own statements (block openings, block 9, the work tables of the registrations)
    // come from 018's folder, listed last.
    p.Pastas = {PastaLeiaute(QStringLiteral("004")), PastaLeiaute(QStringLiteral("018"))};
    p.EscopoGrupo = QStringLiteral("L");
    // A failure shows its own error only.
    p.MensagemFalha.clear();
    p.ChavesLimpas = {2, 10, 11, 12, 7, 8, 9};

    auto& passos = p.Passos;
    passos.insert(passos.begin() + 1, verificaEntradas(periodo004));
    p.OutrasConsultas << QStringLiteral("Q_Empresa");
    // The month's notes once per run (also for 003 and 002), before the first statement that
    // chooses them.
    p.PassoNomeado(passo::CarregaMes).Executa = [](Execucao& e) { e.ExecutaComando(QStringLiteral("Q_CarregaNotasMes")); };
    p.OutrasConsultas << QStringLiteral("Q_CarregaNotasMes");

    // The ECF exits whose series no printer has, for the report.
    p.PassoNomeado(passo::ValidacoesPrevias).Executa = [](Execucao& e) {
        e.Coleta(QStringLiteral("Q_ValidaRegistroC400"), 12, {}, QStringLiteral("sequencial_nota_saida"));
    };
    p.OutrasConsultas << QStringLiteral("Q_ValidaRegistroC400");

    p.RegistrosBloco0[passo::Registro0000] = {registro(QStringLiteral("0000"), 15)};
    p.RegistrosBloco0[passo::Registros0001a0005] = {registro(QStringLiteral("0001"), 2), primeiraLinha(QStringLiteral("0005"), 10)};
    p.RegistrosBloco0[passo::Registros0015e0100] = {registro(QStringLiteral("0015"), 3), primeiraLinha(QStringLiteral("0100"), 14)};
    Registro r0200 = registro(QStringLiteral("0200"), 12);
    r0200.PorLinha = conferenciaNcm;
    // Under each item the factors of the other units the documents name it in (the guide's 0220
    // of every layout of the family): by its code and its inventory unit.
    Registro r0220 = registro(QStringLiteral("0220"), 3);
    r0220.Ligacoes = {montagem::por(QStringLiteral("cod_item"), TipoArray::Texto),
                      montagem::por(QStringLiteral("unid_inv"), TipoArray::Texto)};
    r0200.Filhos = {r0220};
    p.RegistrosBloco0[passo::Registros0150a0600] = {registro(QStringLiteral("0150"), 13), registro(QStringLiteral("0190"), 3), r0200,
                                                   registro(QStringLiteral("0400"), 3), registro(QStringLiteral("0450"), 3)};

    // 0015 and 0150 written from their work tables once each registration is chosen.
    p.PassoNomeado(passo::Registros0015e0100).Executa = [](Execucao& e) {
        EscolheInscricoes0015(e);
        e.EscreveRegistros(e.perfil.RegistrosBloco0.value(passo::Registros0015e0100));
    };
    p.PassoNomeado(passo::Registros0150a0600).Executa = [](Execucao& e) {
        e.ExecutaComando(QStringLiteral("Q_DeleteTable0150"));
        EscolheInscricoes0150(e);
        e.EscreveRegistros(e.perfil.RegistrosBloco0.value(passo::Registros0150a0600));
    };
    p.OutrasConsultas << QStringLiteral("Q_ConfiguracaoInscricao") << QStringLiteral("Q_entidade")
                      << QStringLiteral("Q_DeleteTable0015") << k0015 << QStringLiteral("Q_Incluir_inscricao_estadual_0015")
                      << QStringLiteral("Q_DeleteTable0150") << k0150 << QStringLiteral("Q_Incluir_Inscricao_0150")
                      << QStringLiteral("Q_Inscricao");

    // Blocks C to 1 as frames until their registers are written.
    p.Blocos = {BlocoSemRegistros(QStringLiteral("C"), true), BlocoSemRegistros(QStringLiteral("D"), true),
                BlocoSemRegistros(QStringLiteral("E"), false), BlocoSemRegistros(QStringLiteral("G"), true),
                BlocoSemRegistros(QStringLiteral("H"), true), BlocoSemRegistros(QStringLiteral("1"), true)};

    defineRelatorio(p, kPerguntaInconsistencias);

    // Blocks C and D.
    RegistrosBlocosCD004(p);

    // Blocks E, G, H and 1.
    BlocosEGH1EFD004(p);
    return p;
}

Perfil PerfilEFD003()
{
    Perfil p = PerfilEFD004();
    p.Codigo = QStringLiteral("003");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital");
    p.CodVer = [](const Entradas&) { return QStringLiteral("003"); };
    p.Pastas.prepend(PastaLeiaute(QStringLiteral("003")));
    p.ChavesLimpas = {2, 10, 11, 7, 8, 9};
    definePeriodo(p, periodo003);
    // No ECF series pass, no block G.
    p.PassoNomeado(passo::ValidacoesPrevias).Executa = {};
    p.OutrasConsultas.removeAll(QStringLiteral("Q_ValidaRegistroC400"));
    p.RetiraBloco(QStringLiteral("G"));

    // Names and natures as stored; the texts of 0450 for the tax authority; no C114 or positive
    // total of C500 there.
    difere(p, QStringLiteral("Q_Registro0005"), QStringLiteral("NOME-004"), QStringLiteral("NOME-003"));
    difere(p, QStringLiteral("Q_Registro0005"), QStringLiteral("ENDERECO-004"), QStringLiteral("ENDERECO-003"));
    difere(p, QStringLiteral("Q_Registro0400"), QStringLiteral("NOME-004"), QStringLiteral("NOME-003"));
    difere(p, QStringLiteral("Q_Registro0450"), QStringLiteral("TEXTO-004"), QStringLiteral("TEXTO-003"));
    difere(p, QStringLiteral("Q_Registro0450"), QStringLiteral("C114-004"));
    difere(p, QStringLiteral("Q_Registro0450"), QStringLiteral("TOTAL-004"), QStringLiteral("TOTAL-003"));
    // No asset suppliers, MT producers and freight, nor the units of assets; the fiscal printers'
    // items as 004 has them (their C400 group is written).
    difere(p, k0150, QStringLiteral("FORNECEDOR-BEM-004"));
    for (const char* n : {"MODELO07-004", "PRODUTOR-004", "BEM-004"})
        difere(p, QStringLiteral("Q_Registro0190"), QString::fromLatin1(n));
    for (const char* n : {"PRODUTOR-004", "FRETE-MT-004"})
        difere(p, QStringLiteral("Q_Registro0200"), QString::fromLatin1(n));
    difere(p, QStringLiteral("Q_Inscricao"), QStringLiteral("ECF-004"));
    // Item codes 'P'/'M', the inventory's products by 'P' and their description; no assets (no
    // block G names them).
    for (const char* n : {"CODIGO", "INVENTARIO"})
        difere(p, QStringLiteral("Q_Registro0200"), QString::fromLatin1(n) + QStringLiteral("-004"),
               QString::fromLatin1(n) + QStringLiteral("-003"));
    p.BlocosSQL[QStringLiteral("Q_Registro0200")][QStringLiteral("BEM-003")] = true;
    difere(p, QStringLiteral("Q_Registro0220"), QStringLiteral("CODIGO-004"), QStringLiteral("CODIGO-003"));

    defineRelatorio(p, kPerguntaInconsistencias003);

    // Blocks C and D.
    DiferencasBlocosCD003(p);

    // Blocks E, G, H and 1.
    BlocosEGH1EFD003(p);
    return p;
}

Perfil PerfilEFD002()
{
    Perfil p = PerfilEFD003();
    p.Codigo = QStringLiteral("002");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital  - V. 2.0.2");
    p.CodVer = [](const Entradas&) { return QStringLiteral("002"); };
    p.Pastas.prepend(PastaLeiaute(QStringLiteral("002")));
    p.ChavesLimpas = {2, 10, 11};
    definePeriodo(p, {});
    // With the month's notes, the last ST entry of each material and product, which C176 reads.
    p.PassoNomeado(passo::CarregaMes).Executa = [](Execucao& e) {
        e.ExecutaComando(QStringLiteral("Q_CarregaNotasMes"));
        e.ExecutaComando(QStringLiteral("Q_CarregaUltimasST"));
    };
    p.OutrasConsultas << QStringLiteral("Q_CarregaUltimasST");

    // 0015 and 0150 straight from the documents: no work tables, no registration rule.
    registroDoPerfil(p, QStringLiteral("0015")).Consulta = k0015;
    registroDoPerfil(p, QStringLiteral("0150")).Consulta = k0150;
    p.PassoNomeado(passo::Registros0015e0100).Executa = [](Execucao& e) {
        e.EscreveRegistros(e.perfil.RegistrosBloco0.value(passo::Registros0015e0100));
    };
    p.PassoNomeado(passo::Registros0150a0600).Executa = [](Execucao& e) {
        e.EscreveRegistros(e.perfil.RegistrosBloco0.value(passo::Registros0150a0600));
    };
    for (const char* n : {"Q_ConfiguracaoInscricao", "Q_entidade", "Q_DeleteTable0015", "Q_Incluir_inscricao_estadual_0015",
                          "Q_DeleteTable0150", "Q_Incluir_Inscricao_0150", "Q_Inscricao"})
        p.OutrasConsultas.removeAll(QString::fromLatin1(n));
    // No NCM check and no report.
    registroDoPerfil(p, QStringLiteral("0200")).PorLinha = {};
    defineRelatorio(p, {});

    // Profile "B" always; the accountant's texts as stored; exports by the sales order's company;
    // a complement's item is no type of its own.
    for (const char* n : {"Q_Registro0000", "Q_Registro0190", "Q_Registro0200", "Q_Registro0220", "Q_Registro0400",
                          "Q_Registro0450"})
        difere(p, QString::fromLatin1(n), QStringLiteral("PERFIL-004"), QStringLiteral("PERFIL-002"));
    difere(p, QStringLiteral("Q_Registro0100"), QStringLiteral("TEXTO-004"), QStringLiteral("TEXTO-002"));
    difere(p, QStringLiteral("Q_Registro0200"), QStringLiteral("EXPORTACAO-004"), QStringLiteral("EXPORTACAO-002"));
    difere(p, QStringLiteral("Q_Registro0200"), QStringLiteral("COMPLEMENTO-003"));

    // Blocks C and D.
    DiferencasBlocosCD002(p);

    // Blocks E, G, H and 1.
    BlocosEGH1EFD002(p);
    return p;
}

}  // namespace efd
