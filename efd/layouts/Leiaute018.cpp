#include "layouts/Leiaute018.h"

#include "engine/Execucao.h"
#include "engine/Interacao.h"
#include "engine/ParametrosArray.h"
#include "layouts/Leiaute018Montagem.h"

#include "U_Funcoes.h"

#include "sql/Query.h"

#include <mutex>

// A static library's resources are registered only when something calls this; the macro may not
// be used inside a namespace.
static void registraRecursosEFD()
{
    Q_INIT_RESOURCE(efd_sql);
}

namespace efd {

QString PastaLeiaute(const QString& codigo)
{
    static std::once_flag registrado;
    std::call_once(registrado, registraRecursosEFD);
    return QStringLiteral(":/efd/sql/") + codigo;
}

namespace {

// A step that writes the block-0 registers listed under its own name.
Passo registrosDoPasso(const QString& nome)
{
    return {nome, [nome](Execucao& e) {
                if (auto it = e.perfil.RegistrosBloco0.constFind(nome); it != e.perfil.RegistrosBloco0.constEnd())
                    e.EscreveRegistros(*it);
            }};
}

Registro registro(const QString& codigo, int campos)
{
    Registro r;
    r.Codigo = codigo;
    r.Campos = campos;
    return r;
}

Bloco bloco(const QString& letra, bool comMovimento)
{
    Bloco b;
    b.Letra = letra;
    // Until the block's registers are built, the block has no data.
    if (comMovimento)
        b.TemMovimento = [](Execucao&) { return false; };
    return b;
}

// A child register bound by its parent's columns.
Registro filhoLigado(const QString& codigo, int campos, std::vector<Ligacao> ligacoes, bool primeiraLinha = false)
{
    Registro r = registro(codigo, campos);
    r.Ligacoes = std::move(ligacoes);
    r.PrimeiraLinha = primeiraLinha;
    return r;
}

Ligacao porDocumento(const QString& colunaPai, const QString& parametro = QStringLiteral("id_nota_fiscal"))
{
    return {parametro, colunaPai, TipoArray::Inteiro, {}};
}

// Whether a statement has a row (read forward-only and closed), kept as "tem_linhas_<name>"
// for the registers' conditions.
bool temLinhas(Execucao& e, const QString& consulta)
{
    const bool tem = e.TemLinhas(consulta);
    e.DefineValor(QStringLiteral("tem_linhas_") + consulta, tem);
    return tem;
}

// A child register bound by one column of its parent that names its parameter too.
Registro filho(const QString& codigo, int campos, const QString& coluna, TipoArray tipo)
{
    Registro r = registro(codigo, campos);
    r.Ligacoes = {{coluna, coluna, tipo}};
    return r;
}

// A collection pass whose rows may carry a participant (key 13, a number), a product code
// (key 10, a text) and a material code (key 6, a number); a null column adds nothing.
void coletaParticipantesItens(Execucao& e, const QString& consulta)
{
    sql::Query& q = e.Abre(consulta, {}, true);
    for (; !q.Eof(); q.Next()) {
        if (const sql::Field& f = q.FieldByName(QStringLiteral("id_entidade")); !f.IsNull())
            e.ListaIn.IncluiNumero(13, f.AsString());
        if (const sql::Field& f = q.FieldByName(QStringLiteral("codigo_produto")); !f.IsNull())
            e.ListaIn.IncluiTexto(10, f.AsString());
        if (const sql::Field& f = q.FieldByName(QStringLiteral("codigo_material")); !f.IsNull())
            e.ListaIn.IncluiNumero(6, f.AsString());
    }
    q.Close();
}

// Adds work after what a step already does.
void acrescentaAoPasso(Perfil& p, const QString& nome, std::function<void(Execucao&)> mais)
{
    Passo& passo = p.PassoNomeado(nome);
    passo.Executa = [antes = std::move(passo.Executa), mais = std::move(mais)](Execucao& e) {
        if (antes)
            antes(e);
        mais(e);
    };
}

// Block C: the goods documents. Its movement is whether any of its top statements has a row;
// the invoice group (and its counts) only when C100 has one.
void RegistrosBlocoC(Perfil& p)
{
    acrescentaAoPasso(p, passo::ValidacoesPrevias, [](Execucao& e) {
        // Only where the layout writes C197.
        if (e.perfil.RegistroNomeado(QStringLiteral("C197")))
            e.Coleta(QStringLiteral("Q_ValidaRegistroC197"), 16, {}, QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"));
        e.Coleta(QStringLiteral("Q_ValidaRegistroC400"), 12, {}, QStringLiteral("SEQUENCIAL_NOTA_SAIDA"));
    });
    p.OutrasConsultas << QStringLiteral("Q_ValidaRegistroC197") << QStringLiteral("Q_ValidaRegistroC400")
                      << QStringLiteral("Q_NotasC160");
    // The carriers' participants: C160 of each document, in batches of documents.
    p.PassoNomeado(passo::ColetaParticipantes).Partes.push_back({parte::Transportadores, [](Execucao& e) {
        const std::size_t lote = std::size_t(std::max(1, e.entradas.TamanhoLote));
        std::vector<std::optional<QString>> notas;
        auto coleta = [&] {
            if (notas.empty())
                return;
            e.Coleta(QStringLiteral("Q_RegistroC160"), 13, {}, QStringLiteral("CODIGO_PARTICIPANTE"),
                     {{QStringLiteral("id_nota_fiscal"), LiteralArray(notas)}});
            notas.clear();
        };
        // Only the documents C100 binds C160 to, and of those only the outputs, the only ones
        // C160 has: the month's output lines of models 01 and 04, not C100's grouping of the
        // month. Block C reads C100 whole, once.
        sql::Query& q = e.Abre(QStringLiteral("Q_NotasC160"), {}, true);
        // A profile-C file writes no C160, whose carriers are then no participants of it.
        const bool semC160 = PerfilDoArquivo(e) == QLatin1String("C");
        for (; !semC160 && !q.Eof(); q.Next()) {
            const sql::Field& f = q.FieldByName(QStringLiteral("ID_NOTA_C160"));
            if (f.IsNull())
                continue;
            notas.push_back(f.AsString());
            if (notas.size() >= lote)
                coleta();
        }
        coleta();
        e.Fecha(QStringLiteral("Q_NotasC160"));
    }});

    // C100 names the document only where it has observations.
    Registro c110 = filhoLigado(QStringLiteral("C110"), 3, {montagem::soComValor(porDocumento(QStringLiteral("ID_NOTA_C110")))});
    // The referenced documents once per document, after its first C110 line.
    Registro c113 = filhoLigado(QStringLiteral("C113"), 0, {porDocumento(QStringLiteral("ID_NOTA_FILHOS"))});
    c113.PorLinha = [](Execucao& e, sql::Query& q) {
        // A producer invoice's participant is the document's own, already among the participants.
        const QString participante = q.FieldByName(QStringLiteral("COD_PART")).AsString().trimmed();
        if (!participante.isEmpty() && q.FieldByName(QStringLiteral("DESCRICAO")).AsString() == QStringLiteral("PRODUTOR"))
            e.ListaIn.IncluiTexto(13, participante);
    };
    c110.Filhos = {c113};
    for (const auto& [codigo, campos] : {std::pair{QStringLiteral("C114"), 6}, {QStringLiteral("C115"), 10}, {QStringLiteral("C116"), 6}})
        c110.Filhos.push_back(filhoLigado(codigo, campos, {porDocumento(QStringLiteral("ID_NOTA_FILHOS"))}));
    Registro c170 = filhoLigado(QStringLiteral("C170"), 38, {porDocumento(QStringLiteral("ID_NOTA_C170"))});
    c170.Filhos = {filhoLigado(QStringLiteral("C172"), 4, {montagem::soComValor(porDocumento(QStringLiteral("ID_ITEM_C172"), QStringLiteral("id_item_nota")))}, true)};
    Registro c190 = filhoLigado(QStringLiteral("C190"), 12, {porDocumento(QStringLiteral("ID_NOTA_C190"))});
    // C190 names the document only for a line with a poverty fund.
    c190.Filhos = {filhoLigado(QStringLiteral("C191"), 4,
                         {montagem::soComValor(porDocumento(QStringLiteral("ID_NOTA_C191"))),
                          {QStringLiteral("cst"), QStringLiteral("CST"), TipoArray::Inteiro, {}},
                          {QStringLiteral("cfop"), QStringLiteral("CFOP_GRUPO"), TipoArray::Numerico, {}},
                          {QStringLiteral("aliquota"), QStringLiteral("ALIQUOTA_GRUPO"), TipoArray::Numerico, {}}})};
    Registro c195 = filhoLigado(QStringLiteral("C195"), 0, {porDocumento(QStringLiteral("ID_NOTA_FISCAL"))});
    c195.Filhos = {filhoLigado(QStringLiteral("C197"), 8, LigacoesAjustesDocumento(QStringLiteral("C197")))};

    // The first title of a model-01 document and that title's instalments.
    Registro c140 = filhoLigado(QStringLiteral("C140"), 7, {montagem::soComValor(porDocumento(QStringLiteral("ID_NOTA_MODELO01")))}, true);
    c140.Filhos = {filhoLigado(QStringLiteral("C141"), 4,
                               {porDocumento(QStringLiteral("ID_NOTA_FISCAL")),
                                {QStringLiteral("chave_titulo"), QStringLiteral("CHAVE"), TipoArray::Texto, {}},
                                {QStringLiteral("data_doc"), QStringLiteral("DATA_DOC"), TipoArray::Data, {}}})};

    Registro c100 = registro(QStringLiteral("C100"), 29);
    // Block C's opening has asked already, and left C100 open for its lines.
    c100.Condicao = [](Execucao& e) {
        const QVariant lido = e.Valor(QStringLiteral("tem_linhas_Q_RegistroC100"));
        return lido.isValid() ? lido.toBool() : temLinhas(e, QStringLiteral("Q_RegistroC100"));
    };
    // C100 names the document for C101 only where its state is not the company's.
    c100.Filhos = {filhoLigado(QStringLiteral("C101"), 4, {montagem::soComValor(porDocumento(QStringLiteral("ID_NOTA_C101")))}),
                   c110,
                   filhoLigado(QStringLiteral("C120"), 6, {montagem::soComValor(porDocumento(QStringLiteral("ID_NOTA_MODELO01")))}),
                   filhoLigado(QStringLiteral("C130"), 8, {porDocumento(QStringLiteral("ID_NOTA_FISCAL"))}, true),
                   c140,
                   filhoLigado(QStringLiteral("C160"), 7, {montagem::soComValor(porDocumento(QStringLiteral("ID_NOTA_C160")))}, true),
                   c170,
                   c190,
                   c195};
    // The guide's obligation by profile: a profile-C invoice is its header, its analytic lines
    // (C190) and its adjustments (C195, C197), with C101's interstate information; the
    // complements and the items (C110 to C179) are none of profile C.
    for (Registro& filho : c100.Filhos)
        if (filho.Codigo >= QLatin1String("C105") && filho.Codigo < QLatin1String("C190"))
            filho.Condicao = [](Execucao& e) { return PerfilDoArquivo(e) != QLatin1String("C"); };

    const Ligacao reducao{QStringLiteral("id_reducao_z"), QStringLiteral("ID_REDUCAO_Z"), TipoArray::Inteiro, {}};
    // The guide's obligation by profile: the coupons of a reduction and their items (C460, C470)
    // only in a profile-A file, the day's PIS and COFINS (C410) in none of profile C.
    Registro c460 = filhoLigado(QStringLiteral("C460"), 10, {reducao});
    c460.Condicao = [](Execucao& e) { return PerfilDoArquivo(e) == QLatin1String("A"); };
    c460.Filhos = {filhoLigado(QStringLiteral("C470"), 11, {porDocumento(QStringLiteral("ID_NOTA_FISCAL"))})};
    Registro c410 = filhoLigado(QStringLiteral("C410"), 3, {reducao});
    c410.Condicao = [](Execucao& e) { return PerfilDoArquivo(e) != QLatin1String("C"); };
    Registro c405 = filhoLigado(QStringLiteral("C405"), 7,
                          {{QStringLiteral("sequencial_pdv"), QStringLiteral("SEQUENCIAL_PDV"), TipoArray::Inteiro, {}}});
    c405.Filhos = {c410, filhoLigado(QStringLiteral("C420"), 5, {reducao}), c460, filhoLigado(QStringLiteral("C490"), 8, {reducao})};
    Registro c400 = registro(QStringLiteral("C400"), 5);
    c400.Filhos = {c405};

    Registro c500 = registro(QStringLiteral("C500"), 40);
    c500.Filhos = {filhoLigado(QStringLiteral("C510"), 21, {porDocumento(QStringLiteral("ID_NOTA_FISCAL"))}),
                   filhoLigado(QStringLiteral("C590"), 11, {porDocumento(QStringLiteral("ID_NOTA_FISCAL"))})};
    // The guide's obligation by profile: a bill's items (C510) only in a profile-A file.
    c500.Filhos[0].Condicao = [](Execucao& e) { return PerfilDoArquivo(e) == QLatin1String("A"); };

    Registro c800 = registro(QStringLiteral("C800"), 17);
    c800.Filhos = {filhoLigado(QStringLiteral("C850"), 8, {porDocumento(QStringLiteral("ID_NOTA_FISCAL"))}),
                   filhoLigado(QStringLiteral("C855"), 0, {porDocumento(QStringLiteral("ID_NOTA_FISCAL"))})};

    const Ligacao dia{QStringLiteral("data_emissao"), QStringLiteral("DATA_EMISSAO"), TipoArray::Data, {}};
    const Ligacao empresa{QStringLiteral("codigo_empresa"), QStringLiteral("CODIGO_EMPRESA"), TipoArray::Inteiro, {}};
    Registro c860 = registro(QStringLiteral("C860"), 6);
    c860.Filhos = {
        filhoLigado(QStringLiteral("C890"), 8,
              {dia, empresa, {QStringLiteral("sat_numero_serie_equipamento"), QStringLiteral("NR_SAT"), TipoArray::Texto, {}}}),
        filhoLigado(QStringLiteral("C895"), 0, {dia, empresa, {QStringLiteral("cod_mod"), QStringLiteral("COD_MOD"), TipoArray::Texto, {}}})};

    Bloco& c = p.BlocoNomeado(QStringLiteral("C"));
    c.Registros = {c100, c400, c500, c800, c860};
    c.Antes = [](Execucao& e) {
        e.DefineValor(QStringLiteral("gera_credito_presumido_c197"),
                      e.Coluna(QStringLiteral("Q_Registro0000"), QStringLiteral("GERA_REGISTRO_C197")).toInt());
    };
    c.TemMovimento = [](Execucao& e) {
        bool tem = false;
        for (const QString& q : {QStringLiteral("Q_RegistroC100"), QStringLiteral("Q_RegistroC400"), QStringLiteral("Q_RegistroC500"),
                                 QStringLiteral("Q_RegistroC800"), QStringLiteral("Q_RegistroC860")}) {
            // Only the top registers the layout's tree holds.
            if (!e.perfil.RegistroNomeado(q.mid(10)))
                continue;
            // A statement this run has asked already is not asked again.
            const QVariant lido = e.Valor(QStringLiteral("tem_linhas_") + q);
            tem = (lido.isValid() ? lido.toBool() : temLinhas(e, q)) || tem;
        }
        return tem;
    };
}

// Block E: the ICMS assessment (E100 to E116), ICMS-ST per state (E200 to E250), DIFAL and
// FCP per state (E300 to E316) and, for an industrial activity, the IPI assessment (E500 to
// E530). E112 and E113 follow their own E111 item.
void RegistrosBlocoE(Perfil& p)
{
    Bloco& b = p.BlocoNomeado(QStringLiteral("E"));
    b.Antes = [](Execucao& e) { e.DefineValor(QStringLiteral("p_id_apuracao_icms"), e.entradas.IdApuracao); };

    Registro e111 = registro(QStringLiteral("E111"), 4);
    e111.Filhos = {filho(QStringLiteral("E112"), 6, QStringLiteral("id_apuracao_icms_item"), TipoArray::Inteiro),
                   filho(QStringLiteral("E113"), 10, QStringLiteral("id_apuracao_icms_item"), TipoArray::Inteiro)};

    Registro e210 = filho(QStringLiteral("E210"), 15, QStringLiteral("id_apuracao_icms_st"), TipoArray::Inteiro);
    e210.Filhos = {filho(QStringLiteral("E220"), 4, QStringLiteral("id_apuracao_icms_st"), TipoArray::Inteiro)};
    Registro e200 = registro(QStringLiteral("E200"), 4);
    e200.Filhos = {e210, filho(QStringLiteral("E250"), 10, QStringLiteral("id_apuracao_icms_st"), TipoArray::Inteiro)};

    Registro e310 = filho(QStringLiteral("E310"), 22, QStringLiteral("uf"), TipoArray::Texto);
    e310.Filhos = {filho(QStringLiteral("E311"), 4, QStringLiteral("uf"), TipoArray::Texto),
                   filho(QStringLiteral("E316"), 10, QStringLiteral("uf"), TipoArray::Texto)};
    Registro e300 = registro(QStringLiteral("E300"), 4);
    e300.Filhos = {e310};

    // IPI only for an industrial (or equivalent) activity: IND_ATIV 0 of 0000.
    auto industrial = [](Execucao& e) {
        return e.Coluna(QStringLiteral("Q_Registro0000"), QStringLiteral("ind_ativ")).toInt() == 0;
    };
    std::vector<Registro> ipi{registro(QStringLiteral("E500"), 4), registro(QStringLiteral("E510"), 6),
                              registro(QStringLiteral("E520"), 8), registro(QStringLiteral("E530"), 7)};
    for (Registro& r : ipi)
        r.Condicao = industrial;

    b.Registros = {registro(QStringLiteral("E100"), 3), registro(QStringLiteral("E110"), 15), e111,
                   registro(QStringLiteral("E115"), 4), registro(QStringLiteral("E116"), 10), e200, e300};
    b.Registros.insert(b.Registros.end(), ipi.begin(), ipi.end());

    // The participants and items of the E113 documents reach 0150 and 0200 (where the layout writes E113).
    p.OutrasConsultas << QStringLiteral("Q_ColetaE113");
    acrescentaAoPasso(p, passo::ColetaParticipantes, [](Execucao& e) {
        if (e.perfil.RegistroNomeado(QStringLiteral("E113")))
            coletaParticipantesItens(e, QStringLiteral("Q_ColetaE113"));
    });
}

}  // namespace

std::vector<Ligacao> LigacoesAjustesDocumento(const QString& registro)
{
    const QString ultimo = QStringLiteral("ultimo_documento_") + registro;
    Ligacao documento{QStringLiteral("id_nota_fiscal"), QStringLiteral("ID_NOTA_AJUSTES"), TipoArray::Inteiro,
                      [ultimo](Execucao& e, sql::Query& q) -> std::optional<QString> {
                          const qint64 nota = q.FieldByName(QStringLiteral("ID_NOTA_FISCAL")).AsInteger();
                          // An adjustment observation starts again: its lines are its own.
                          if (q.FieldByName(QStringLiteral("ID_OBSERVACAO_FISCAL_AJUSTE")).AsInteger() > 0)
                              e.DefineValor(ultimo, qint64(0));
                          if (e.Valor(ultimo).toLongLong() == nota)
                              return std::nullopt;
                          e.DefineValor(ultimo, nota);
                          return QString::number(nota);
                      }};
    return {documento, {QStringLiteral("id_observacao_livro"), QStringLiteral("ID_OBSERVACAO_FISCAL_AJUSTE"), TipoArray::Inteiro, {}}};
}

QString PerfilDoArquivo(Execucao& e)
{
    return e.Coluna(QStringLiteral("Q_Registro0000"), QStringLiteral("ind_perfil")).toString().trimmed();
}

void AlternaCriteriosK230(sql::Query& consulta, int tipoDocBlocoK)
{
    auto criterios = [](const char* letras) {
        QStringList l;
        for (const char* c = letras; *c; ++c)
            l << QStringLiteral("CRITERIO-") + QLatin1Char(*c);
        return l;
    };
    // The text is set only when the switch changes it: a statement opened again keeps its plan.
    const QString texto = AlternaBlocosTexto(AlternaBlocosTexto(consulta.SQL(), criterios("ABCDEFGHIJ"), false),
                                             tipoDocBlocoK == 0 ? criterios("ABEF") : criterios("CDGHIJ"), true);
    if (texto != consulta.SQL())
        consulta.SetSQL(texto);
}

Perfil MolduraEFD()
{
    Perfil p;
    p.OutrasConsultas = {QStringLiteral("Q_VerificaCepCidade"), QStringLiteral("Q_Registro9001"),
                         QStringLiteral("Q_Registro9900")};
    p.Passos = {
        {passo::Inicio, [](Execucao& e) { e.interacao.InicioExecucao(e.entradas); }},
        {passo::ZeraContadores, [](Execucao& e) { e.ZeraContadores(); }},
        {passo::AbreArquivo, [](Execucao& e) { e.AbreArquivo(); }},
        {passo::LimpaChaves,
         [](Execucao& e) { e.ListaIn.Limpa(e.perfil.ChavesLimpas); }},
        // The month's lines of the invoice views that the layout's statements share, read before
        // the first of them.
        {passo::CarregaMes, {}},
        // Report-list pre-passes of blocks C and D.
        {passo::ValidacoesPrevias, {}},
        {passo::VerificaExercicio,
         [](Execucao& e) {
             if (e.Abre(QStringLiteral("Q_VerificaCepCidade")).IsEmpty())
                 e.Recusa(kEmpresaSemCepCidade);
             e.Fecha(QStringLiteral("Q_VerificaCepCidade"));
             // Left on its first row: 0100 writes its line from there rather than running it again.
             if (!e.TemLinhas(QStringLiteral("Q_Registro0100")))
                 e.Recusa(kSemConfiguracaoExercicio);
         }},
        // The price table is resolved first: a refused one ends the run before anything is read.
        {passo::ColetaBlocoH,
         {},
         {{parte::TabelaPreco,
           [](Execucao& e) {
               if (e.entradas.GeraBlocoH && e.entradas.ValorUnitario == 2 && e.entradas.SeqTabelaPreco == 0)
                   e.interacao.ResolveTabelaPreco(e.entradas);
           }}}},
        registrosDoPasso(passo::Registro0000),
        {passo::Coleta1400, {}},
        registrosDoPasso(passo::Registros0001a0005),
        registrosDoPasso(passo::Registros0015e0100),
        // Block K's items, units and owners, before the participants of the other blocks.
        {passo::ColetaBlocoK, {}},
        {passo::ColetaParticipantes, {}},
        registrosDoPasso(passo::Registros0150a0600),
        {passo::Encerramento0990,
         [](Execucao& e) {
             e.ListaIn.Limpa(3);
             e.EscreveEncerramento(QStringLiteral("0990"));
         }},
        {passo::FechaConsultasBloco0,
         [](Execucao& e) {
             for (const QString& n : e.ConsultasCriadas())
                 if (n.startsWith(QStringLiteral("Q_Registro0")) && n != QStringLiteral("Q_Registro0000"))
                     e.Fecha(n);
         }},
        {passo::Blocos,
         [](Execucao& e) {
             for (const Bloco& b : e.perfil.Blocos)
                 e.EscreveBloco(b);
         }},
        {passo::Bloco9,
         [](Execucao& e) {
             e.EscreveBloco9();
             e.ConcluiArquivo();
         }},
        // The inconsistency report of the state registrations.
        {passo::RelatorioInconsistencias, {}},
        {passo::Concluido,
         [](Execucao& e) { e.interacao.Mensagem(QStringLiteral("Processamento Concluído!"), ui::MsgType::Information); }},
        {passo::DesabilitaGeracao, [](Execucao& e) { e.interacao.FimExecucao(e.entradas); }},
    };
    return p;
}

Bloco BlocoSemRegistros(const QString& letra, bool comMovimento)
{
    return bloco(letra, comMovimento);
}

Perfil PerfilEFD018()
{
    Perfil p = MolduraEFD();
    p.Codigo = QStringLiteral("018");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 3.1.6");
    // Layout 018 is in force from January 2024; earlier periods keep 017's code.
    p.CodVer = [](const Entradas& e) {
        return e.DataInicial >= QDate(2024, 1, 1) ? QStringLiteral("018") : QStringLiteral("017");
    };
    p.Pastas = {PastaLeiaute(p.Codigo)};
    p.EscopoGrupo = QStringLiteral("R");
    p.ChavesLimpas = {2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 77, 92};
    // Once per run, so that block 0 and block C do not each read the wide invoice views again.
    p.PassoNomeado(passo::CarregaMes).Executa = [](Execucao& e) { e.ExecutaComando(QStringLiteral("Q_CarregaMes")); };
    p.OutrasConsultas << QStringLiteral("Q_CarregaMes");

    Registro r0000 = registro(QStringLiteral("0000"), 15);
    r0000.ManterAberta = true;
    p.RegistrosBloco0[passo::Registro0000] = {r0000};
    p.RegistrosBloco0[passo::Registros0001a0005] = {registro(QStringLiteral("0001"), 2)};
    Registro r0100 = registro(QStringLiteral("0100"), 14);
    r0100.PrimeiraLinha = true;
    p.RegistrosBloco0[passo::Registros0015e0100] = {r0100};
    p.RegistrosBloco0[passo::Registros0150a0600] = {};

    p.Blocos = {bloco(QStringLiteral("B"), false), bloco(QStringLiteral("C"), true), bloco(QStringLiteral("D"), true),
                bloco(QStringLiteral("E"), false), bloco(QStringLiteral("G"), true), bloco(QStringLiteral("H"), true),
                bloco(QStringLiteral("K"), true), bloco(QStringLiteral("1"), true)};
    p.BlocoNomeado(QStringLiteral("K")).ConsultaEncerramento = QStringLiteral("Q_RegistroK990");

    RegistrosBloco0(p);
    RegistrosBlocoC(p);
    RegistrosBlocoD(p);
    RegistrosBlocoE(p);
    RegistrosBlocoK(p);
    RegistrosBloco1(p);
    RegistrosCIAPBloco0(p);
    RegistrosBlocoG(p);
    RegistrosBlocoH(p);
    return p;
}

}  // namespace efd
