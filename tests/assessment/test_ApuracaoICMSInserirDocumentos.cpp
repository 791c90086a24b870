// The documents and additional-information windows of an ICMS adjustment entry, offscreen.
#include "AjusteTeste.h"

#include "U_ApuracaoICMSInserirDocumentos.h"
#include "U_ApuracaoICMSInserirInfoAdicional.h"

#include <QSet>

namespace {

// The codes of one column of the search dialog's rows.
QSet<qint64> oferecidos(TF_PesquisaGlobal5& p, int coluna)
{
    // Rows are gathered into a set, so a comparison checks which codes are offered and ignores
    // their order or repeats. coluna is the zero-based field index here, while escolhe takes it
    // one-based.
    QSet<qint64> s;
    for (int i = 0; i < p.Query->RecordCount(); ++i)
        p.Query->VisitRow(i, [&] { s << p.Query->Fields(coluna).AsInteger(); });
    return s;
}

// A value typed into a cell of the grid, as Enter or leaving the cell hands it over.
void digita(ui::DBGrid& g, int linha, int coluna, const QString& texto)
{
    // The edit goes through the grid's model, so its checks run without a real editor. The result
    // of setData is dropped: callers see a refusal through the script's messages, the cell text or
    // the stored row.
    QAbstractItemModel* m = g.model();
    m->setData(m->index(linha, coluna), texto, Qt::EditRole);
}

}  // namespace

// Fixture that nests the windows as a user would: entrada opens the entry window, documento opens
// the documents window from it, and escolhe answers the search dialog opened from there. Each
// inner step is a handler given to script before the click that opens its window, so the calls
// have to keep that order.
class DocumentosTeste : public AjusteTeste {
protected:
    using Janela = TF_ApuracaoICMSInserirDocumentos;
    // "&Novo" of the "Outros Créditos - ICMS" list with an entry of 100,00 (or no value); acao runs
    // in the entry window.
    void entrada(const char* valorEntrada, const std::function<void(TF_ApuracaoICMSInserirCadHistorico&)>& acao)
    {
        abre(QStringLiteral("ICMS"), QStringLiteral("Outros Créditos - ICMS"), 2);
        EXPECT_TRUE(naEntrada(w->B_Novo, [&](TF_ApuracaoICMSInserirCadHistorico& en) {
            preenche(202, QString::fromLatin1(valorEntrada), QStringLiteral("SP020001"));
            // An empty string stands for "no value": the field is cleared after preenche has
            // filled the form, so the entry has a null value instead of an empty text.
            if (!*valorEntrada)
                campo("Valor").Clear();
            acao(en);
        }));
    }
    // A button of the entry window that opens the documents window; acao runs in it.
    void documento(ui::SpeedButton* botao, const std::function<void(Janela&)>& acao)
    {
        // Proves that the window really opened. Without this flag a button that opens nothing
        // would skip every check in acao and the test would still pass.
        bool rodou = false;
        script.OnModal([&](ui::Form& f) {
            rodou = true;
            // A cast to a reference throws if another form came up, so the wrong window cannot
            // pass unnoticed.
            auto& d = dynamic_cast<Janela&>(f);
            acao(d);
            // Runs after acao in every case, including when acao has already closed the window by
            // saving.
            sai(d);
        });
        ui::Run([&] { botao->Click(); });
        EXPECT_TRUE(rodou);
    }
    // Prepares the answer to the next search dialog and returns at once; the choice happens when a
    // later click opens it. coluna counts from 1, so column 4 reads field index 3. vistos and sql,
    // when given, receive the offered codes and the query text.
    void escolhe(int coluna, qint64 valor, QSet<qint64>* vistos = nullptr, QString* sql = nullptr)
    {
        // Captured by value because the handler runs after escolhe has returned. The two pointers
        // are copied too, so the variables they point to must still be alive when the dialog
        // opens.
        script.OnModal([=](ui::Form& f) {
            auto& p = static_cast<TF_PesquisaGlobal5&>(f);
            if (vistos)
                *vistos = oferecidos(p, coluna - 1);
            if (sql)
                *sql = p.Query->SQL();
            // A code missing from the list fails here and leaves the handler, so OK is not pressed
            // on some other row.
            ASSERT_TRUE(p.Query->Locate(p.Query->Fields(coluna - 1).FieldName(), valor));
            p.B_OK->Click();
        });
    }
    // The document's fields live in the entry window's query, not in the documents window. That is
    // why the tests can read the same record through en.Q_Documentos after the window closes.
    sql::Field& doc(Janela& d, const char* nome) { return d.Entrada.Q_Documentos.FieldByName(QString::fromLatin1(nome)); }
};

// Each pass fills the one field the previous message asked for and saves again, so the next
// message in the sequence must appear. This pins the order of the checks as well as their texts.
TEST_F(DocumentosTeste, ChecagensDoDocumentoEmOrdem)
{
    entrada("100", [&](TF_ApuracaoICMSInserirCadHistorico& en) {
        documento(en.B_AddDoc, [&](Janela& d) {
            EXPECT_EQ(d.Caption(), QStringLiteral("Detalhes Documentos"));
            EXPECT_EQ(doc(d, "TIPO").AsString(), QStringLiteral("E"));
            EXPECT_EQ(doc(d, "EMISSAO").AsDate(), QDate::currentDate());
            EXPECT_FALSE(d.DBEChaveAcesso->isEnabled());
            // A new document starts with today's date, which would satisfy the last check; it is
            // emptied so that the date message can be reached.
            doc(d, "EMISSAO").Clear();
            // campo receives valor before the save, and mensagem is the one complaint expected
            // from it. The first step writes 0 to show that zero is refused like a missing number.
            struct Passo {
                const char* campo;
                qint64 valor;
                const char* mensagem;
            } passos[] = {
                {"NUMERO_DOCUMENTO", 0, "O Número do Documento é obrigatório e/ou não pode ser zero."},
                {"NUMERO_DOCUMENTO", 123, "Atenção. É obrigatório informar o Modelo do documento. Por Favor, Verifique!"},
                {"MODELO", 2, "É obrigatorio informar o Emitente/Destinatário. Por Favor, Verifique!"},
                {"ID_ENTIDADE_EMITENTE", 501, "É obrigatório informar a Data de Emissão. Por Favor, Verifique!"},
            };
            for (const Passo& p : passos) {
                doc(d, p.campo).SetInteger(p.valor);
                // Drops the messages of the previous attempt, since the comparison below expects
                // exactly one.
                script.Clear();
                ui::Run([&] { d.B_Grava->Click(); });
                EXPECT_EQ(script.Messages(), QStringList{QString::fromUtf8(p.mensagem)});
                EXPECT_TRUE(d.isVisible());
            }
            doc(d, "EMISSAO").SetDate(QDate(2020, 2, 15));
            script.Clear();
            ui::Run([&] { d.B_Grava->Click(); });
            // The whole log must be empty, not just free of warnings: a valid document saves
            // without asking anything. On failure the messages are printed.
            EXPECT_TRUE(script.Log().empty()) << script.Messages().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(d.isVisible());
        });
        // The entry was stored before its document.
        EXPECT_EQ(valor(QStringLiteral("select d.numero_documento || '|' || d.modelo || '|' || d.id_entidade_emitente || '|' "
                                       "|| d.emissao || '|' || d.tipo from torva_fis.historico_icms_doc d join "
                                       "torva_fis.apuracao_icms_item i using (id_apuracao_icms_item)")),
                  QStringLiteral("123|2|501|2020-02-15|E"));
        EXPECT_EQ(en.Q_Documentos.RecordCount(), 1);
        EXPECT_EQ(en.Q_Documentos.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString(), QStringLiteral("ESCRITÓRIO CONTÁBIL ALFA"));
    });
}

TEST_F(DocumentosTeste, EmitenteDestinatarioModeloEChaveDeAcesso)
{
    entrada("100", [&](TF_ApuracaoICMSInserirCadHistorico& en) {
        documento(en.B_AddDoc, [&](Janela& d) {
            // "Saída": the recipient among the active customers, stored as the entity.
            d.DBRDG_Tipo->SetItemIndex(1);
            EXPECT_EQ(d.lblEmitente->Caption(), QStringLiteral("Destinatário"));
            EXPECT_EQ(doc(d, "TIPO").AsString(), QStringLiteral("S"));
            QSet<qint64> vistos;
            QString sql;
            escolhe(4, 77, &vistos, &sql);
            ui::Run([&] { d.B_Emitente->Click(); });
            EXPECT_TRUE(sql.contains(QStringLiteral("TORVA_FIN.CLIENTE")));
            // Entity 501 is absent here and 77 is absent from the supplier list further down, so
            // the two types really search different sets.
            EXPECT_EQ(vistos, (QSet<qint64>{77}));
            EXPECT_EQ(doc(d, "ID_ENTIDADE_EMITENTE").AsInteger(), 77);
            EXPECT_EQ(doc(d, "RAZAO_SOCIAL").AsString(), QStringLiteral("OUTRA ENTIDADE"));
            // "Entrada": the issuer among the active suppliers.
            d.DBRDG_Tipo->SetItemIndex(0);
            EXPECT_EQ(d.lblEmitente->Caption(), QStringLiteral("Emitente"));
            escolhe(4, 501, &vistos, &sql);
            ui::Run([&] { d.B_Emitente->Click(); });
            EXPECT_TRUE(sql.contains(QStringLiteral("TORVA_MAT.FORNECEDOR")));
            EXPECT_EQ(vistos, (QSet<qint64>{501}));
            EXPECT_EQ(doc(d, "RAZAO_SOCIAL").AsString(), QStringLiteral("ESCRITÓRIO CONTÁBIL ALFA"));
            // An unknown entity: the warning and a silent abort; the issuer is cleared.
            doc(d, "ID_ENTIDADE_EMITENTE").SetInteger(9999);
            script.Clear();
            // Run returns false when the action is aborted. The unknown model below also warns,
            // but there Run returns true, so the two exits behave differently.
            EXPECT_FALSE(ui::Run([&] { d.DBEEmitenteExit(); }));
            EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Emitente/Destinatário não encontrado, Por Favor, Verifique!")});
            EXPECT_TRUE(doc(d, "ID_ENTIDADE_EMITENTE").IsNull());
            EXPECT_TRUE(doc(d, "RAZAO_SOCIAL").IsNull());

            // The access key follows the model's ELETRONICO; an unknown model leaves it alone.
            struct Caso {
                // The order of the cases matters. Model 2 disables the key and model 1 enables it,
                // so when 99 follows, an enabled key shows that the previous state was kept.
                qint64 modelo;
                bool chave;
                const char* descricao;
                bool aviso;
            } casos[] = {
                {2, false, "NOTA FISCAL MODELO 1", false},
                {1, true, "NOTA FISCAL ELETRÔNICA", false},
                {99, true, "", true},
            };
            for (const Caso& c : casos) {
                SCOPED_TRACE(c.modelo);
                doc(d, "MODELO").SetInteger(c.modelo);
                script.Clear();
                EXPECT_TRUE(ui::Run([&] { d.DBEModeloExit(); }));
                EXPECT_EQ(d.DBEChaveAcesso->isEnabled(), c.chave);
                EXPECT_EQ(doc(d, "MODELO_DESCRICAO").AsString(), QString::fromUtf8(c.descricao));
                EXPECT_EQ(script.Messages(),
                          c.aviso ? QStringList{QStringLiteral("Modelo de Documento não encontrado. Por Favor, Verifique!")}
                                  : QStringList{});
            }
            // Left over from the last case: the unknown code 99 was cleared after the warning.
            EXPECT_TRUE(doc(d, "MODELO").IsNull());
            // Choosing model 2 in the dialog must also update the access key, which is still
            // enabled at this point from model 1.
            escolhe(1, 2);
            ui::Run([&] { d.B_ModeloClick(); });
            EXPECT_EQ(doc(d, "MODELO").AsInteger(), 2);
            EXPECT_FALSE(d.DBEChaveAcesso->isEnabled());
        });
    });
}

// Follows one document with a limit of 100,00 through adding, retyping, valuing and removing
// items. The steps build on each other: the row positions and codes used later depend on the
// earlier edits.
TEST_F(DocumentosTeste, ItensDoDocumento)
{
    entrada("100", [&](TF_ApuracaoICMSInserirCadHistorico& en) {
        documento(en.B_AddDoc, [&](Janela& d) {
            doc(d, "NUMERO_DOCUMENTO").SetInteger(55);
            doc(d, "MODELO").SetInteger(1);
            doc(d, "ID_ENTIDADE_EMITENTE").SetInteger(501);
            // The values were set straight in the query, so the exit handlers are called by hand
            // to run the lookups that leaving the editors would trigger.
            d.DBEEmitenteExit();
            d.DBEModeloExit();
            // The first material stores the unsaved entry, then the document.
            QSet<qint64> vistos;
            escolhe(1, 1, &vistos);
            ui::Run([&] { d.B_Add->Click(); });
            // Material 3 is not offered because it is blocked; the same code is refused below when
            // typed.
            EXPECT_EQ(vistos, (QSet<qint64>{1, 2, 4}));
            EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.apuracao_icms_item")), QStringLiteral("1"));
            // The coalesce turns a null into "-", which shows that a new item is stored without a
            // value rather than with zero.
            EXPECT_EQ(valor(QStringLiteral("select string_agg(codigo_material || ':' || coalesce(valor_ajuste::text, '-'), ',') "
                                           "from torva_fis.historico_icms_doc_itens")),
                      QStringLiteral("1:-"));
            escolhe(1, 2, &vistos);
            ui::Run([&] { d.B_Add->Click(); });
            // Material 1 has dropped out because the document already contains it.
            EXPECT_EQ(vistos, (QSet<qint64>{2, 4}));
            // Stops here if the second row is missing, as the edits below address row index 1.
            ASSERT_EQ(d.Q_Itens.RecordCount(), 2);

            // Material typed over an item: one already there, a blocked one or an unknown one.
            for (const char* codigo : {"1", "3", "999"}) {
                script.Clear();
                digita(*d.CXG_Itens, 1, 0, QString::fromLatin1(codigo));
                EXPECT_EQ(script.Messages(),
                          QStringList{QStringLiteral("Material não cadastrado ou já existe no Documento Histórico de ICMS")});
            }
            digita(*d.CXG_Itens, 1, 0, QStringLiteral("4"));
            // Ordered by item id, the result shows that the second row itself changed from 2 to 4;
            // no row was added or replaced.
            EXPECT_EQ(valor(QStringLiteral("select string_agg(codigo_material::text, ',' order by id_doc_item) from "
                                           "torva_fis.historico_icms_doc_itens")),
                      QStringLiteral("1,4"));
            EXPECT_EQ(d.CXG_Itens->CellText(1, 1), QStringLiteral("REBITE"));

            // Values: not zero; the sum may reach the entry's value but not pass it.
            script.Clear();
            digita(*d.CXG_Itens, 0, 2, QStringLiteral("0"));
            EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("O Valor não pode ser zero ou negativo, Por favor, Verifique!")});
            // 60 + 40 gives exactly 100, the entry's value, and is accepted, so the limit is
            // inclusive.
            digita(*d.CXG_Itens, 0, 2, QStringLiteral("60"));
            digita(*d.CXG_Itens, 1, 2, QStringLiteral("40"));
            EXPECT_EQ(valor(QStringLiteral("select string_agg(valor_ajuste::text, ',' order by id_doc_item) from "
                                           "torva_fis.historico_icms_doc_itens")),
                      QStringLiteral("60.00,40.00"));
            script.Clear();
            // The new value takes the place of the row's old one in the sum: 60 + 40,01 = 100,01,
            // not 140,01. One cent over the limit is refused.
            digita(*d.CXG_Itens, 1, 2, QStringLiteral("40,01"));
            EXPECT_EQ(script.Messages(),
                      QStringList{QStringLiteral("A Soma dos Itens (R$100,01) Não pode ser maior do que o Valor do Ajuste (R$100)")});
            // After the refusal the cell shows its former value again, and the stored sum and the
            // footer stay at 100.
            EXPECT_EQ(d.CXG_Itens->CellText(1, 2), QStringLiteral("40,00"));
            EXPECT_EQ(valor(QStringLiteral("select sum(valor_ajuste)::text from torva_fis.historico_icms_doc_itens")),
                      QStringLiteral("100.00"));
            EXPECT_EQ(d.CXG_Itens->FooterText(2), QStringLiteral("100,00"));
            grava(d, "ajustes_documento_dois_itens");

            // An item without value blocks saving, leaving and a new document.
            escolhe(1, 2);
            // Material 2 can be chosen again, since retyping the second row as 4 released it.
            ui::Run([&] { d.B_Add->Click(); });
            ASSERT_EQ(d.Q_Itens.RecordCount(), 3);
            for (ui::SpeedButton* b : {d.B_Grava, d.B_Sair, d.B_Novo}) {
                script.Clear();
                ui::Run([&] { b->Click(); });
                EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Existem itens sem Valor de Ajuste. Por Favor, Verifique!")});
                EXPECT_TRUE(d.isVisible());
            }
            // Removing asks first.
            d.Q_Itens.MoveTo(2);
            // The answer is queued before the click because the question appears while the click
            // is being handled. With No, all three items remain.
            script.Answer(ui::mrNo);
            ui::Run([&] { d.B_Remove->Click(); });
            EXPECT_EQ(script.Log().back().text, QStringLiteral("Tem Certeza que deseja excluir esse Material?"));
            EXPECT_EQ(d.Q_Itens.RecordCount(), 3);
            script.Answer(ui::mrYes);
            ui::Run([&] { d.B_Remove->Click(); });
            // The item without value is gone, leaving 60 and 40, so the save that follows is no
            // longer blocked.
            EXPECT_EQ(valor(QStringLiteral("select count(*) from torva_fis.historico_icms_doc_itens")), QStringLiteral("2"));
            script.Clear();
            ui::Run([&] { d.B_Grava->Click(); });
            EXPECT_TRUE(script.Log().empty()) << script.Messages().join(QLatin1Char('|')).toStdString();
        });
        ASSERT_EQ(en.Q_Documentos.RecordCount(), 1);
        // A deleted document leaves no item.
        script.Answer(ui::mrYes);
        ui::Run([&] { en.B_RemoveDoc->Click(); });
        EXPECT_EQ(valor(QStringLiteral("select (select count(*) from torva_fis.historico_icms_doc) || '/' || "
                                       "(select count(*) from torva_fis.historico_icms_doc_itens)")),
                  QStringLiteral("0/0"));
    });
}

// An entry without value counts as a limit of 0, so even 0,01 exceeds it and the item's value
// stays null.
TEST_F(DocumentosTeste, SemValorDaEntradaTodoValorDeItemERecusado)
{
    entrada("", [&](TF_ApuracaoICMSInserirCadHistorico& en) {
        documento(en.B_AddDoc, [&](Janela& d) {
            doc(d, "NUMERO_DOCUMENTO").SetInteger(7);
            doc(d, "MODELO").SetInteger(2);
            doc(d, "ID_ENTIDADE_EMITENTE").SetInteger(501);
            escolhe(1, 4);
            ui::Run([&] { d.B_Add->Click(); });
            script.Clear();
            digita(*d.CXG_Itens, 0, 2, QStringLiteral("0,01"));
            EXPECT_EQ(script.Messages(),
                      QStringList{QStringLiteral("A Soma dos Itens (R$0,01) Não pode ser maior do que o Valor do Ajuste (R$0)")});
            EXPECT_EQ(valor(QStringLiteral("select coalesce(valor_ajuste::text, '-') from torva_fis.historico_icms_doc_itens")),
                      QStringLiteral("-"));
            // An item without value blocks leaving the window, so it is removed before documento
            // closes it.
            script.Answer(ui::mrYes);
            ui::Run([&] { d.B_Remove->Click(); });
        });
    });
}

TEST_F(DocumentosTeste, InformacoesAdicionais)
{
    // An empty mensagem means the save must succeed. The cases show that blanks count as empty,
    // that a collection document alone needs no description, and that a process number without a
    // document does.
    struct Caso {
        const char* documento;
        const char* processo;
        const char* descricao;
        int origem;  // item of the list
        const char* mensagem;
    } casos[] = {
        {"", "", "", 0, "É obrigatório preencher o Documento Arrecadação ou o Número do Processo. Por Favor, Verifique!"},
        {"  ", " ", "", 0, "É obrigatório preencher o Documento Arrecadação ou o Número do Processo. Por Favor, Verifique!"},
        {"", "PROC-1", "   ", 0, "É obrigatório informar uma descrição!"},
        {"DA-1", "", "", 0, ""},
        {"", "PROC-2", "AÇÃO", 1, ""},
        {"DA-3", "PROC-3", "AÇÃO", 2, ""},
        {"DA-4", "", "", 3, ""},
    };
    entrada("100", [&](TF_ApuracaoICMSInserirCadHistorico& en) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.mensagem);
            bool rodou = false;
            script.OnModal([&](ui::Form& f) {
                rodou = true;
                auto& j = dynamic_cast<TF_ApuracaoICMSInserirInfoAdicional&>(f);
                EXPECT_EQ(j.Caption(), QStringLiteral("Detalhes Informações Adicionais"));
                // As with documents, the record being edited belongs to the entry window's query.
                sql::Query& q = en.Q_Adicional;
                q.FieldByName(QStringLiteral("DOCUMENTO_ARRECADACAO")).SetString(QString::fromUtf8(c.documento));
                q.FieldByName(QStringLiteral("NUMERO_PROCESSO")).SetString(QString::fromUtf8(c.processo));
                q.FieldByName(QStringLiteral("DESCRICAO")).SetString(QString::fromUtf8(c.descricao));
                // Checked before the list is touched: every new record starts with origin 0, even
                // after a case that chose another one.
                EXPECT_EQ(q.FieldByName(QStringLiteral("ORIGEM_PROCESSO")).AsInteger(), 0);
                j.DBCBOrigemProcesso->setCurrentIndex(c.origem);
                // In Qt, setCurrentIndex does not emit activated, which is reserved for a choice
                // by the user. It is emitted by hand so that the window reacts to the selection.
                emit j.DBCBOrigemProcesso->activated(c.origem);
                script.Clear();
                ui::Run([&] { j.B_Grava->Click(); });
                EXPECT_EQ(script.Messages(), *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
                // Leaves the window after refused cases too; their records must not reach the
                // table, as the final query confirms.
                sai(j);
            });
            ui::Run([&] { en.B_AddInfo->Click(); });
            EXPECT_TRUE(rodou);
        }
    });
    // Only the four accepted cases are stored, in the order they were entered. concat_ws skips
    // nulls but keeps empty strings, so the doubled colon in "DA-1::0" means the process number
    // was stored as an empty text. The origin is not always the list position: index 3 is stored
    // as 9.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', documento_arrecadacao, numero_processo, origem_processo), "
                                   "',' order by id_hist_icms_adicionais) from torva_fis.historico_icms_inf_adicionais")),
              QStringLiteral("DA-1::0,:PROC-2:1,DA-3:PROC-3:2,DA-4::9"));
}
