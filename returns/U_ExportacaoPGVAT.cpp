/*
 * Writes a tax text file of pipe-separated records for one assessment and gives it a small modal
 * window. The run checks the period and the assessment, fills a work table with the participants
 * and their chosen state registrations, then gathers blocks 0, 5 and 9 as lines in memory. Lines
 * pass through one method that also keeps the block and file counters, and the closing records are
 * computed from those, so the order of the steps matters. Counts per record and rejected
 * registrations go to TORVA.CLAUSULA_IN within the same transaction. The window starts the run and
 * afterwards offers a report when the registration query returns rows.
 */
#include "U_ExportacaoPGVAT.h"

#include "U_Funcoes.h"

#include "U_Fabricas.h"
#include "U_InscricaoEstadual.h"
#include "U_RetornoComum.h"
#include "U_TextoSQL.h"

#include "report/Report.h"
#include "sql/Database.h"
#include "sql/Query.h"
#include "sql/Transaction.h"
#include "textfile/TextFile.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QVBoxLayout>

#include <optional>

using retornos::Texto;

// Outside the namespace: the macro declares the resource initializer where it stands.
static void CarregaRecursosPGVAT() { Q_INIT_RESOURCE(returns_sql); }

namespace {

// The folder list handed to TextoSQL for the statements of this run, built on the first call and
// kept.
const QStringList& Pastas()
{
    static const QStringList p{QStringLiteral(":/returns/sql/U_ExportacaoPGVAT")};
    return p;
}

QString Numero(double n)
{
    // The counters are doubles, and Qt would print a large one in exponent form, one million as
    // 1e+06. The integer keeps it as 1000000.
    return QString::number(qint64(n));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The run

TExecucaoPGVAT::TExecucaoPGVAT(sql::Database& banco, TOpcoesPGVAT opcoes) : banco_(banco), opcoes_(std::move(opcoes))
{
    // The statements live in a Qt resource, which must be registered before Prepara looks for the
    // first one.
    CarregaRecursosPGVAT();
}

// Loads a statement by name and binds those common parameters that it declares, so statements with
// different needs share one method. Parameters not listed here, such as tem_movimento,
// id_nota_fiscal and id_entidade, are left to the caller, who must set them before opening.
void TExecucaoPGVAT::Prepara(sql::Query& q, const QString& nome) const
{
    q.SetSQL(TextoSQL(nome, Pastas()));
    auto tem = [&q](const char* p) { return q.FindParam(QString::fromLatin1(p)) != nullptr; };
    if (tem("codigo_empresa"))
        q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(opcoes_.v_CodigoEmpresa);
    if (tem("id_apuracao_icms"))
        q.ParamByName(QStringLiteral("id_apuracao_icms")).SetInteger(opcoes_.v_idApuracaoIcms);
    // A second name for the same assessment key; statements may use either.
    if (tem("id_apuracao"))
        q.ParamByName(QStringLiteral("id_apuracao")).SetInteger(opcoes_.v_idApuracaoIcms);
    if (tem("codigo_finalidade"))
        q.ParamByName(QStringLiteral("codigo_finalidade")).SetInteger(opcoes_.CodigoFinalidade);
    // The group must have been loaded by then: Executa and AbreInscricao both see to it before
    // they prepare a statement.
    if (tem("grupo")) {
        std::vector<std::optional<qint64>> codigos(grupo_.begin(), grupo_.end());
        q.ParamByName(QStringLiteral("grupo")).SetIntegerArray(codigos);
    }
    if (tem("data_inicial"))
        q.ParamByName(QStringLiteral("data_inicial")).SetDate(opcoes_.v_DataInicial);
    if (tem("data_final"))
        q.ParamByName(QStringLiteral("data_final")).SetDate(opcoes_.v_DataFinal);
}

// Just buffers the line; nothing reaches the disk before GravaArquivo. A line added to the list in
// another way would be absent from the totals in 0990, 5990, 9990 and 9999.
void TExecucaoPGVAT::GravaLinha(const QString& linha)
{
    linhas_ << linha;
    ++linhasBloco_;
    ++linhasArquivo_;
}

// Writes the first columns by position, so the order of the SELECT is the layout of the record.
// Columns after that number are not written. A null leaves its place empty, so the values A, null
// and C give A||C, with no separator at the end.
void TExecucaoPGVAT::GravaLinhaRegistro(sql::Query& q, int campos)
{
    QStringList partes;
    for (int i = 0; i < campos; ++i) {
        sql::Field& f = q.Fields(i);
        partes << (f.IsNull() ? QString() : f.AsString());
    }
    GravaLinha(partes.join(u'|'));
}

// Adds one row under a key. This run uses key 2 for the number of lines of a record type and key 7
// for participants whose registration was rejected.
void TExecucaoPGVAT::IncluirClausulaIN(int chave, const QString& caracter, double numero)
{
    sql::Query q(banco_);
    q.SetSQL(QStringLiteral("INSERT INTO /*PRG# 8819*/ TORVA.CLAUSULA_IN ( CHAVE , CARACTER, NUMERO ) ")
             + QStringLiteral("VALUES ( :CHAVE , :CARACTER, :NUMERO)"));
    q.ParamByName(QStringLiteral("CHAVE")).SetInteger(chave);
    q.ParamByName(QStringLiteral("CARACTER")).SetString(caracter);
    q.ParamByName(QStringLiteral("NUMERO")).SetFloat(numero);
    q.ExecSQL();
}

// Runs the steps in their required order inside one transaction. An exception in any step leaves
// before Commit, so the work table and the keys are not kept half filled.
void TExecucaoPGVAT::Executa()
{
    if (!opcoes_.v_DataInicial.isValid() || !opcoes_.v_DataFinal.isValid() || opcoes_.v_DataFinal < opcoes_.v_DataInicial)
        throw ui::Error(QStringLiteral("O período do arquivo não é válido."));
    // The lines, counters and cached configuration start afresh, so a second run on the same
    // object does not add to the first.
    linhas_.clear();
    linhasBloco_ = 0;
    linhasArquivo_ = 0;
    // -1 means that the configuration has not been read yet; the first check of a registration
    // reads it.
    validaInscricao_ = -1;
    for (double* c : {&v_Registro0000, &v_Registro0001, &v_Registro0150, &v_Registro0300, &v_Registro5001,
                      &v_Registro5200, &v_Registro5220, &v_Registro5400, &v_Registro5440, &v_Registro5800,
                      &v_Registro9001, &v_Registro9900})
        *c = 0;

    // One snapshot for the whole file; the work table and the keys change with it or not at all.
    sql::Transaction transacao(banco_, banco_.TransactionOpen() ? sql::IsolationLevel::Default
                                                                : sql::IsolationLevel::RepeatableRead);
    // A closed assessment whose documents changed after closing gives no file.
    ConfereApuracaoFechada(banco_, opcoes_.v_idApuracaoIcms);
    // Must come before the registers, since Prepara binds this list wherever a statement has the
    // group parameter.
    grupo_ = retornos::GrupoInscricao(banco_, opcoes_.v_CodigoEmpresa);
    // This run's findings only: the keys the report reads are cleared with the run's own.
    {
        sql::Query q(banco_);
        q.SetSQL(QStringLiteral("DELETE FROM torva.clausula_in WHERE chave IN (2, 7, 8, 9, 12)"));
        q.ExecSQL();
    }
    // Participants are inserted before 0150 is read, and block 9 comes last because it totals what
    // was written before it.
    Registro0000();
    Registro0001();
    Participantes();
    Registro0150();
    Registro0300();
    Registro0990();
    Bloco5();
    Bloco9();
    GravaArquivo();
    transacao.Commit();
}

// The pattern for a record type with one query: a line per row, then the total under key 2. The
// count is added to the caller's variable, which Executa has zeroed, and it is stored even when it
// is 0.
void TExecucaoPGVAT::Simples(const QString& nome, const QString& registro, int campos, double& contador)
{
    sql::Query q(banco_);
    Prepara(q, nome);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        GravaLinhaRegistro(q, campos);
        ++contador;
    }
    q.Close();
    IncluirClausulaIN(2, registro, contador);
}

void TExecucaoPGVAT::Registro0000()
{
    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Registro0000"));
    q.Open();
    // Without its CEP and city the company has no 0000: the file is refused rather than written
    // without its header.
    if (q.IsEmpty())
        throw ui::Error(QStringLiteral("A empresa da apuração %1 não tem CEP ou o CEP não tem cidade cadastrada: "
                                       "o registro 0000 não pode ser gerado.")
                            .arg(opcoes_.v_idApuracaoIcms));
    // Just the first row is used, so the file has exactly one 0000 and its counter is set, not
    // added up.
    GravaLinhaRegistro(q, 8);
    v_Registro0000 = 1;
    q.Close();
    IncluirClausulaIN(2, QStringLiteral("0000"), v_Registro0000);
}

void TExecucaoPGVAT::Registro0001()
{
    Simples(QStringLiteral("Q_Registro0001"), QStringLiteral("0001"), 2, v_Registro0001);
}

// Empties the work table and fills it again with one row per participant, after choosing the state
// registration for each. The choice itself is made by EscolheInscricaoEstadual; this method
// supplies it with three callbacks for the configuration, the entity's data and the marking of
// invalid numbers.
void TExecucaoPGVAT::Participantes()
{
    sql::Query apaga(banco_);
    Prepara(apaga, QStringLiteral("Q_DeleteTable0150"));
    apaga.ExecSQL();
    v_inscricao_estadual.clear();

    TRegraInscricao regra;
    regra.Valida = [this] {
        // The configuration is read at most once per run, when a check is first asked for, and
        // then answered from the field. Only the value 1 turns the check on.
        if (validaInscricao_ < 0) {
            sql::Query c(banco_);
            Prepara(c, QStringLiteral("Q_ConfiguracaoInscricao"));
            c.Open();
            // No configuration row: nobody is checked.
            validaInscricao_ = c.IsEmpty() || c.Fields(0).IsNull() ? 0 : int(c.Fields(0).AsInteger());
        }
        return validaInscricao_ == 1;
    };
    sql::Query entidade(banco_);
    Prepara(entidade, QStringLiteral("Q_entidade"));
    // One prepared statement serves all lookups, so it is closed before its parameter changes. An
    // empty id is bound as null, and when no row is found the result goes back with its default
    // values.
    regra.Entidade = [&entidade](const QString& id) {
        entidade.Close();
        if (id.isEmpty())
            entidade.ParamByName(QStringLiteral("id_entidade")).Clear();
        else
            entidade.ParamByName(QStringLiteral("id_entidade")).SetInteger(id.toLongLong());
        entidade.Open();
        TInscricaoEntidade e;
        if (!entidade.IsEmpty()) {
            e.id_st = Texto(entidade, "id_st");
            e.uf_st = Texto(entidade, "uf_st");
        }
        entidade.Close();
        return e;
    };
    // The participant's id is stored as a number with the mark I.
    regra.MarcaInvalida = [this](qint64 id) { IncluirClausulaIN(7, QStringLiteral("I"), double(id)); };

    sql::Query q(banco_);
    Prepara(q, QStringLiteral("Q_Inscricao_0150"));
    q.Open();
    sql::Query inclui(banco_);
    Prepara(inclui, QStringLiteral("Q_Incluir_Inscricao_0150"));
    // Work-table column <- participant column, each bound as text (a null stays null).
    static const std::pair<const char*, const char*> colunas[] = {
        {"tipo_dest", "tipo"},         {"id_entidade_dest", "cod_part"}, {"nome_dest", "nome"},
        {"codigo_pais_dest", "cod_pais"}, {"cnpj_dest", "cnpj"},        {"cpf_dest", "cpf"},
        {"codigo_municipio_dest", "cod_mun"}, {"suframa_dest", "suframa"}, {"logradouro_dest", "END"},
        {"numero_dest", "num"},       {"bairro_dest", "bairro"},       {"codigo_cliente", "codigo_cliente"},
        {"uf_dest", "uf"},            {"cep", "cep_dest"},             {"fone", "fone"}};
    // Binds as text whatever the column's type, and clears the parameter for a null. Since the
    // insert is reused for each row, the clearing also keeps the previous participant's value from
    // staying behind.
    auto liga = [&inclui](const char* parametro, const QVariant& valor) {
        sql::Param& p = inclui.ParamByName(QString::fromLatin1(parametro));
        if (valor.isValid())
            p.SetString(valor.toString());
        else
            p.Clear();
    };
    for (; !q.Eof(); q.Next()) {
        const QVariant ie = retornos::Valor(q, "ie");
        const QString escolhida =
            EscolheInscricaoEstadual(regra, ie.isValid() ? ie.toString() : QString(), Texto(q, "uf").trimmed(),
                                     Texto(q, "tipo").trimmed(), Texto(q, "id_entidade").trimmed(),
                                     Texto(q, "origem").trimmed());
        v_inscricao_estadual = escolhida;
        // The row's own null registration stays null; a chosen one is written as it is.
        liga("inscricao_estadual_dest", escolhida.isNull() ? QVariant() : QVariant(escolhida));
        for (const auto& [parametro, coluna] : colunas)
            liga(parametro, retornos::Valor(q, coluna));
        inclui.ExecSQL();
    }
    q.Close();
}

void TExecucaoPGVAT::Registro0150()
{
    Simples(QStringLiteral("Q_Registro0150"), QStringLiteral("0150"), 14, v_Registro0150);
}

void TExecucaoPGVAT::Registro0300()
{
    Simples(QStringLiteral("Q_Registro0300"), QStringLiteral("0300"), 5, v_Registro0300);
}

void TExecucaoPGVAT::Registro0990()
{
    // The block's lines before this one: 0990 does not count itself.
    const int bloco = linhasBloco_;
    // With one 0000, one 0001, three 0150 and two 0300 lines before it, this writes 0990|7.
    GravaLinha(QStringLiteral("0990|") + QString::number(bloco));
    IncluirClausulaIN(2, QStringLiteral("0990"), 1);
}

void TExecucaoPGVAT::Documentos(sql::Query& documentos, const QString& registro, int campos, const QString& itens,
                                const QString& registroItem, int camposItem, double& contador, double& contadorItens)
{
    // The item statement is prepared once and reopened for each document with its id.
    sql::Query q(banco_);
    Prepara(q, itens);
    // Each document is followed at once by its items, so a 5200 line is directly above its own
    // 5220 lines. First is called because the query arrives already open.
    for (documentos.First(); !documentos.Eof(); documentos.Next()) {
        GravaLinhaRegistro(documentos, campos);
        ++contador;
        q.Close();
        // The document query has to return id_nota_fiscal, even if that column is not among those
        // written.
        q.ParamByName(QStringLiteral("id_nota_fiscal")).SetInteger(documentos.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger());
        q.Open();
        for (; !q.Eof(); q.Next()) {
            GravaLinhaRegistro(q, camposItem);
            ++contadorItens;
        }
    }
    q.Close();
    // Totals are stored after the loop, so that each record type gets one row, with 0 when there
    // were no documents.
    IncluirClausulaIN(2, registro, contador);
    IncluirClausulaIN(2, registroItem, contadorItens);
}

void TExecucaoPGVAT::Bloco5()
{
    // Both document queries are opened before any line of the block is written, because 5001 must
    // already tell whether documents follow.
    sql::Query entradas(banco_);
    Prepara(entradas, QStringLiteral("Q_Registro5200"));
    entradas.Open();
    sql::Query saidas(banco_);
    Prepara(saidas, QStringLiteral("Q_Registro5400"));
    saidas.Open();

    // Starts the count of this block; without it the lines of block 0 would be included in 5990.
    linhasBloco_ = 0;
    {
        sql::Query q(banco_);
        Prepara(q, QStringLiteral("Q_Registro5001"));
        // 1 when there is at least one entry or one exit, otherwise 0. Prepara does not know this
        // parameter, so it is set here.
        q.ParamByName(QStringLiteral("tem_movimento")).SetInteger(!entradas.IsEmpty() || !saidas.IsEmpty() ? 1 : 0);
        q.Open();
        for (; !q.Eof(); q.Next()) {
            GravaLinhaRegistro(q, 2);
            ++v_Registro5001;
        }
        IncluirClausulaIN(2, QStringLiteral("5001"), v_Registro5001);
    }
    Documentos(entradas, QStringLiteral("5200"), 12, QStringLiteral("Q_Registro5220"), QStringLiteral("5220"), 7,
               v_Registro5200, v_Registro5220);
    Documentos(saidas, QStringLiteral("5400"), 11, QStringLiteral("Q_Registro5440"), QStringLiteral("5440"), 8,
               v_Registro5400, v_Registro5440);
    Simples(QStringLiteral("Q_Registro5800"), QStringLiteral("5800"), 3, v_Registro5800);
    // 5990 counts its own line.
    const int bloco = linhasBloco_ + 1;
    // For one 5001, two documents and three items the block has six lines, and this writes 5990|7.
    GravaLinha(QStringLiteral("5990|") + QString::number(bloco));
    IncluirClausulaIN(2, QStringLiteral("5990"), 1);
}

void TExecucaoPGVAT::Bloco9()
{
    // Block 9 counts from zero again for its 9990.
    linhasBloco_ = 0;
    Simples(QStringLiteral("Q_Registro9001"), QStringLiteral("9001"), 2, v_Registro9001);
    {
        // Runs after the totals of the earlier records, 9001 included, were stored under key 2.
        sql::Query q(banco_);
        Prepara(q, QStringLiteral("Q_Registro9900"));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            GravaLinhaRegistro(q, 3);
            ++v_Registro9900;
        }
    }
    // The three lines written by hand here, for 9900, 9990 and 9999, are of type 9900 themselves
    // and not in the counter: 12 rows from the query give 15.
    GravaLinha(QStringLiteral("9900|9900|") + Numero(v_Registro9900 + 3));
    GravaLinha(QStringLiteral("9900|9990|1"));
    GravaLinha(QStringLiteral("9900|9999|1"));
    // 9990 counts block 9 with itself but not 9999; 9999 counts every line of the file.
    GravaLinha(QStringLiteral("9990|") + QString::number(linhasBloco_ + 1));
    // The line for 9990 is counted by now, so adding this one completes the total: after 40 lines
    // it writes 9999|41.
    GravaLinha(QStringLiteral("9999|") + QString::number(linhasArquivo_ + 1));
}

void TExecucaoPGVAT::GravaArquivo()
{
    // Written beside the target first; the target changes only when every line is there.
    textfile::Writer arquivo(opcoes_.v_caminhoArquivo, textfile::Unmappable::Replace);
    for (const QString& l : linhas_)
        arquivo.WriteLine(l);
    // An error before this point leaves an existing target as it was.
    arquivo.Commit();
}

// Opens the query behind the inconsistency report. It can be used without a run before it, since
// it loads the group when that is empty. The caller owns the query, which must not outlive the
// database connection.
std::unique_ptr<sql::Query> TExecucaoPGVAT::AbreInscricao()
{
    if (grupo_.empty())
        grupo_ = retornos::GrupoInscricao(banco_, opcoes_.v_CodigoEmpresa);
    auto q = std::make_unique<sql::Query>(banco_);
    Prepara(*q, QStringLiteral("Q_Inscricao"));
    q->Open();
    return q;
}

// ---------------------------------------------------------------------------------------------
// The window

TF_ExportacaoPGVAT::TF_ExportacaoPGVAT(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                                       const QDate& dataFinal, const QString& caminhoArquivo)
    : TF_Print_Form5(AOwner), v_CodigoEmpresa(CodigoEmpresa), v_idApuracaoIcms(IdApuracao), v_DataInicial(dataInicial),
      v_DataFinal(dataFinal), v_caminhoArquivo(caminhoArquivo.trimmed())
{
    setObjectName(QStringLiteral("F_ExportacaoPGVAT"));
    SetCaption(QStringLiteral("PGVAT Versão 1.0.0.2"));
    B_Imprime->SetCaption(QStringLiteral("&Gerar Arquivo"));
    B_Visualiza->setVisible(false);

    auto* raiz = new QVBoxLayout(ClientArea);
    RG_Finalidade = new ui::RadioGroup(ClientArea, QStringLiteral("RG_Finalidade"), QStringLiteral("Finalidade do Arquivo"),
                                       {QStringLiteral("Remessa do Arquivo Original"),
                                        QStringLiteral("Remessa do Arquivo Substituto")});
    // The original file is the default; Opcoes turns the index into the purpose code.
    RG_Finalidade->SetItemIndex(0);
    raiz->addWidget(RG_Finalidade);
    raiz->addStretch();
    SetClientSize(420, 140);
}

TOpcoesPGVAT TF_ExportacaoPGVAT::Opcoes() const
{
    TOpcoesPGVAT o;
    o.v_CodigoEmpresa = v_CodigoEmpresa;
    o.v_idApuracaoIcms = v_idApuracaoIcms;
    o.v_DataInicial = v_DataInicial;
    o.v_DataFinal = v_DataFinal;
    o.v_caminhoArquivo = v_caminhoArquivo;
    // The radio index starts at 0 and the code at 1, so the original is 1 and the substitute 2.
    o.CodigoFinalidade = RG_Finalidade->ItemIndex() + 1;
    return o;
}

void TF_ExportacaoPGVAT::B_ImprimeClick()
{
    TF_Print_Form5::B_ImprimeClick();
    sql::Database* banco = sql::Database::Find(QStringLiteral("Data_Base"));
    if (!banco)
        throw ui::Error(QStringLiteral("A conexão Data_Base não existe."));
    TExecucaoPGVAT execucao(*banco, Opcoes());
    // The run's own error is passed on after the notice, so the report and the closing message are
    // skipped and ArquivoGravado is not set.
    try {
        execucao.Executa();
    } catch (const std::exception&) {
        // The previous file stays; the cause follows in the error window.
        ui::MessageDlg(QStringLiteral("Erro ao tentar gerar o arquivo!"), ui::MsgType::Information, ui::mbOK);
        throw;
    }
    // Set as soon as the file is there, so a failure in the report that follows does not change
    // the result given to the caller.
    ArquivoGravado = true;
    // Comes from the same run object, which already holds the registration group.
    std::unique_ptr<sql::Query> inscricao = execucao.AbreInscricao();
    if (!inscricao->IsEmpty()
        && ui::MessageDlg(PerguntaInconsistencias(), ui::MsgType::Information, ui::mbYes | ui::mbNo) == ui::mrYes) {
        // The report is given the open query, which is why that is closed only after the preview.
        std::unique_ptr<report::Report> relatorio = RelatorioInscricao(*inscricao);
        Preview(*relatorio);
    }
    inscricao->Close();
    ui::MessageDlg(QStringLiteral("Processamento Concluído!"), ui::MsgType::Information, ui::mbOK);
}

// Opens the window modally and tells whether a file was written. An owner that is not a widget
// becomes a null parent through the cast, and the assessment context is not used.
bool ExportacaoPGVAT(QObject* AOwner, TContextoApuracao&, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                     const QDate& dataFinal, const QString& caminhoArquivo)
{
    // Released also when the run fails.
    std::unique_ptr<TF_ExportacaoPGVAT> w(new TF_ExportacaoPGVAT(qobject_cast<QWidget*>(AOwner), CodigoEmpresa,
                                                                 IdApuracao, dataInicial, dataFinal, caminhoArquivo));
    w->ShowModal();
    // The flag is read while the window still exists; it is destroyed when the function returns.
    return w->ArquivoGravado;
}

void RegistraExportacaoPGVAT()
{
    // Registers the function under this name in the TExportacaoRetorno factory, so the name must
    // match the one asked for there.
    Fabricas::Registra<TExportacaoRetorno>(QStringLiteral("TF_ExportacaoPGVAT"), &ExportacaoPGVAT);
}
