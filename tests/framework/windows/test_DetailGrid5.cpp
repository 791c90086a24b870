// The record window base through a sample record window over a test table.
#include "JanelasTeste.h"

#include "C_DetailGrid5.h"
#include "U_Funcoes.h"

#include "sql/DataSource.h"
#include "sql/UpdateSQL.h"
#include "ui/DBControls.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace {

// A record window as the module's own ones are made: data-aware controls on the owner's data
// source, a detail grid with the grid keys, a plain option and a look-up edit.
class TF_RegistroTeste : public TF_DetailGrid5 {
public:
    // The window keeps a pointer to the caller's data source and does not own it, so ds has to
    // outlive the window. The detail query and its source belong to the window itself.
    explicit TF_RegistroTeste(sql::DataSource& ds) : Q_Itens(QStringLiteral("Data_Base")), DS_Itens(&Q_Itens)
    {
        SetCaption(QStringLiteral("Registro de Teste"));
        SetClientSize(560, 420);
        auto* lay = new QVBoxLayout(ClientArea);
        auto* form = new QFormLayout;
        lay->addLayout(form);
        edtNome = new ui::DBEdit(ClientArea, QStringLiteral("edtNome"));
        edtValor = new ui::DBEdit(ClientArea, QStringLiteral("edtValor"));
        edtData = new ui::DBDateEdit(ClientArea, QStringLiteral("edtData"));
        chkAtivo = new ui::DBCheckBox(ClientArea, QStringLiteral("chkAtivo"), QStringLiteral("Ativo"));
        memObs = new ui::DBMemo(ClientArea, QStringLiteral("memObs"));
        edtCodigo = new ui::DBButtonEdit(ClientArea, QStringLiteral("edtCodigo"));
        chkOpcao = new ui::CheckBox(ClientArea, QStringLiteral("chkOpcao"), QStringLiteral("Opção da janela"));
        // These six controls share the owner's source, so moving or editing the main query shows
        // in them at once. chkOpcao is left out because it is a plain check box with no field, and
        // grdItens gets DS_Itens instead.
        for (ui::DataAware* d : std::initializer_list<ui::DataAware*>{edtNome, edtValor, edtData, chkAtivo, memObs, edtCodigo})
            d->SetDataSource(&ds);
        edtNome->SetDataField(QStringLiteral("nome"));
        edtValor->SetDataField(QStringLiteral("valor"));
        edtData->SetDataField(QStringLiteral("data"));
        chkAtivo->SetDataField(QStringLiteral("ativo"));
        memObs->SetDataField(QStringLiteral("obs"));
        edtCodigo->SetDataField(QStringLiteral("id"));
        memObs->setMaximumHeight(50);
        form->addRow(QStringLiteral("Nome"), edtNome);
        form->addRow(QStringLiteral("Valor"), edtValor);
        form->addRow(QStringLiteral("Data"), edtData);
        form->addRow(QStringLiteral("Código"), edtCodigo);
        form->addRow(QString(), chkAtivo);
        form->addRow(QStringLiteral("Observação"), memObs);
        form->addRow(QString(), chkOpcao);
        grdItens = new ui::DBGrid(ClientArea, QStringLiteral("grdItens"));
        grdItens->SetDataSource(&DS_Itens);
        grdItens->AddColumn(QStringLiteral("id"), QStringLiteral("Item"), 50);
        grdItens->AddColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 200);
        lay->addWidget(grdItens, 1);
        UsaPopupMenu2(grdItens);
        // The new-record test expects the focus on this edit when the window opens, and types into
        // it first.
        FirstTabField = edtNome;

        // The query is only prepared here. Its :id is the key of the record being shown, which is
        // not known until FormShow, so opening it is left to that method.
        Q_Itens.SetSQL(QStringLiteral("select id, registro, descricao from win_item where registro = :id order by id"));
        Q_Itens.SetKeyFields(QStringLiteral("id"));
    }

    // Runs on each showing and again when Ins saves and starts another record. It closes the
    // detail query, binds the current record's id and reopens it, so the grid never keeps the
    // items of the previous record. A new record already has its id from OnNewRecord, so the query
    // runs and finds no items. MainTable must point at the record's query by then.
    void FormShow() override
    {
        TF_DetailGrid5::FormShow();
        ++mostras;
        Q_Itens.Close();
        Q_Itens.ParamByName(QStringLiteral("id")).SetValue(MainTable->FieldByName(QStringLiteral("id")).Value());
        Q_Itens.Open();
    }
    // Detail rows are stored at once, outside the record's own save.
    void Adiciona1Click() override
    {
        Q_Itens.Append();
        // Items and main records draw their keys from the same win_seq sequence, so a new item
        // cannot take a number the sequence already gave to a record.
        Q_Itens.FieldByName(QStringLiteral("id")).SetInteger(qint64(ProximoSequencial(QStringLiteral("win_seq"))));
        // The item is tied to the parent's current id and written straight away, so the parent row
        // has to be in the database already. The tests add items only to record 2, which SetUp has
        // stored.
        Q_Itens.FieldByName(QStringLiteral("registro")).SetValue(MainTable->FieldByName(QStringLiteral("id")).Value());
        Q_Itens.FieldByName(QStringLiteral("descricao")).SetString(QStringLiteral("Item novo"));
        // Q_Itens does not have cached updates switched on, unlike the fixture's main query, so
        // this Post writes the row without waiting for B_Grava.
        Q_Itens.Post();
    }
    // Only counts the call, so a test can tell that Enter in the grid reached this handler instead
    // of moving the column.
    void Modifica1Click() override { ++modificacoes; }
    void Exclui1Click() override
    {
        // With no items there is no current row to delete, so Ctrl+Del in an empty grid does
        // nothing.
        if (!Q_Itens.IsEmpty())
            Q_Itens.Delete();
    }

    ui::DBEdit* edtNome;
    ui::DBEdit* edtValor;
    ui::DBDateEdit* edtData;
    ui::DBCheckBox* chkAtivo;
    ui::DBMemo* memObs;
    ui::DBButtonEdit* edtCodigo;
    ui::CheckBox* chkOpcao;
    ui::DBGrid* grdItens;
    // Declared before DS_Itens on purpose: members are built in this order and destroyed in
    // reverse, so the source never points at a query that is not yet built or already gone.
    sql::Query Q_Itens;
    sql::DataSource DS_Itens;
    // Number of FormShow runs. It goes from 1 to 2 when Ins starts a second record in the same
    // window, which shows that the handler ran again without a new opening.
    int mostras = 0;
    int modificacoes = 0;
};

class DetailGrid5 : public JanelasTeste {
protected:
    void SetUp() override
    {
        JanelasTeste::SetUp();
        // Items go before records, because the database refuses to delete a record that still has
        // items.
        exec(QStringLiteral("delete from win_item; delete from win_log; delete from win_registro"));
        // Record 1 has no items and record 2 has one, item 10. The tests rely on that difference:
        // record 1 can be deleted and record 2 cannot, and the detail grid starts with 0 rows for
        // the first and 1 row for the second.
        exec(QStringLiteral("insert into win_registro values (1, 'Primeiro', 10, '1', date '2024-03-15', null), "
                            "(2, 'Segundo', 20, '0', null, 'obs'); insert into win_item values (10, 2, 'Item do segundo')"));
        // The update and delete find their row through :OLD_id, while the insert binds :id with
        // the other values. The update does not set id, so saving an edited record cannot renumber
        // it.
        upd = std::make_unique<sql::UpdateSQL>(
            QStringLiteral("update win_registro set nome = :nome, valor = :valor, ativo = :ativo, data = :data, obs = :obs "
                           "where id = :OLD_id"),
            QStringLiteral("insert into win_registro (id, nome, valor, ativo, data, obs) "
                           "values (:id, :nome, :valor, :ativo, :data, :obs)"),
            QStringLiteral("delete from win_registro where id = :OLD_id"));
        q = std::make_unique<sql::Query>(*link);
        q->SetSQL(QStringLiteral("select id, nome, valor, ativo, data, obs from win_registro order by id"));
        // Posted changes stay in memory until they are applied through upd. That is what the
        // UpdatesPending checks look at, and what lets a refused save leave the change in place to
        // be tried again.
        q->SetCachedUpdates(true);
        q->SetUpdateObject(upd.get());
        // Gives a new row its key as soon as it is appended, before anything is saved, since
        // FormShow needs an id to read the items. The value starts at 0, so tests that type a
        // value have to replace that text.
        q->OnNewRecord = [](sql::Query& t) {
            t.FieldByName(QStringLiteral("id")).SetInteger(qint64(ProximoSequencial(QStringLiteral("win_seq"))));
            t.FieldByName(QStringLiteral("valor")).SetInteger(0);
        };
        q->Open();
        ds = std::make_unique<sql::DataSource>(q.get());
        // Built last, because each object here refers to the one before it: query to update
        // object, source to query, window to source.
        w = std::make_unique<TF_RegistroTeste>(*ds);
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp, so nothing is left pointing at a destroyed
        // object. The explicit resets also make this happen before the base TearDown, whereas
        // plain member destruction would come after it.
        w.reset();
        ds.reset();
        q.reset();
        upd.reset();
        JanelasTeste::TearDown();
    }
    // Types into a control of the window (focusing it first).
    static void digita(QWidget* c, const QString& texto)
    {
        // The keys are added to the text already in the control, so this suits an empty field, or
        // a read-only one that must ignore them.
        c->setFocus();
        QTest::keyClicks(c, texto);
    }
    static void substitui(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        // Selecting the old text makes the first key replace it. Without this, typing 99 at the
        // end of 10 would give 1099.
        e->selectAll();
        QTest::keyClicks(e, texto);
    }

    std::unique_ptr<sql::UpdateSQL> upd;
    std::unique_ptr<sql::Query> q;
    std::unique_ptr<sql::DataSource> ds;
    std::unique_ptr<TF_RegistroTeste> w;
    // Has to be loaded before the call that shows a window or asks a question: the OnModal code
    // runs while that window is open, and Answer supplies the reply. The test bodies therefore
    // read out of order, with the callback written above the call that triggers it.
    ui::DialogScript script;
};

TEST_F(DetailGrid5, NewRecordIsSavedInATransactionAndTheWindowCloses)
{
    // A list instead of a single flag, so the later comparison with {true} proves two things at
    // once: the hook ran exactly once, and it ran inside a transaction.
    std::vector<bool> emTransacao;
    w->OnCommit = [&](int tipo) {
        EXPECT_EQ(tipo, 0);
        emTransacao.push_back(link->InTransaction());
        // The row is already visible here although the commit has not happened, so the hook runs
        // after the write and before the commit.
        EXPECT_EQ(valor(QStringLiteral("select count(*) from win_registro where nome = 'Novo Registro'")), QStringLiteral("1"));
    };
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        EXPECT_EQ(QApplication::focusWidget(), w->edtNome);  // the first field
        EXPECT_EQ(q->State(), sql::DataSetState::Insert);
        digita(w->edtNome, QStringLiteral("Novo Registro"));
        // Typed in the Portuguese form, with a point for thousands and a comma for decimals. It is
        // stored as one thousand two hundred and thirty-four and a half, and reads back below as
        // 1234,5 without grouping or the final zero.
        substitui(w->edtValor, QStringLiteral("1.234,50"));
        grava(f, "record_window");
        w->B_Grava->click();
        EXPECT_FALSE(f.isVisible());
    });
    w->NovoRegistro(*q);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(emTransacao, std::vector<bool>{true});
    EXPECT_FALSE(link->InTransaction());
    EXPECT_EQ(valor(QStringLiteral("select valor from win_registro where nome = 'Novo Registro'")), QStringLiteral("1234,5"));
    EXPECT_EQ(q->State(), sql::DataSetState::Browse);
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_TRUE(script.Messages().isEmpty());  // a saved record asks nothing on close
}

TEST_F(DetailGrid5, EditingSavesWithCtrlSAndLeavesOtherRowsAlone)
{
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        EXPECT_EQ(q->State(), sql::DataSetState::Edit);
        EXPECT_EQ(w->edtNome->text(), QStringLiteral("Segundo"));
        substitui(w->edtNome, QStringLiteral("Segundo alterado"));
        // The edit still has the focus, so its text has not been passed on by leaving the field.
        // The shortcut has to bring it into the record before saving, or the old name would be
        // stored.
        tecla(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(f.isVisible());
    });
    // Rows count from 0 and the query orders by id, so index 1 is record 2, the one the callback
    // expects to find as "Segundo".
    q->MoveTo(1);
    w->AlteraRegistro(*q);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("select nome from win_registro where id = 2")), QStringLiteral("Segundo alterado"));
    // Shows that the update touched only the row with the matching key.
    EXPECT_EQ(valor(QStringLiteral("select nome from win_registro where id = 1")), QStringLiteral("Primeiro"));
}

TEST_F(DetailGrid5, AFailedSaveRollsBackAndReturnsToEditing)
{
    // The database refuses the value: nothing is stored, the window stays open in edit state.
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        substitui(w->edtValor, QStringLiteral("-1"));
        w->B_Grava->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(q->State(), sql::DataSetState::Edit);
        // The database error is reported through the collected list and does not escape from
        // click(), so the callback can go on with the same open window.
        EXPECT_EQ(erros.size(), 1);
        // The commit hook fails after writing: its row and the record's change go back together.
        w->OnCommit = [](int) {
            JanelasTeste::exec(QStringLiteral("insert into win_log values ('gravado')"));
            throw ui::Error(QStringLiteral("falha depois de gravar"));
        };
        // 99 is a value the database accepts, so from here on the hook is the only thing that can
        // make the save fail.
        substitui(w->edtValor, QStringLiteral("99"));
        w->B_Grava->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(q->State(), sql::DataSetState::Edit);
        // Errors add up during the test: entry 0 is the refused -1 and entry 1 is the hook's own
        // message.
        EXPECT_EQ(erros.value(1), QStringLiteral("falha depois de gravar"));
        EXPECT_FALSE(JanelasTeste::link->InTransaction());
        w->OnCommit = [](int) {};
        // The edited value is still unsaved, so leaving asks the closing question. The reply is
        // queued before the click because the question appears during it, and No drops the 99.
        script.Answer(ui::mrNo);
        w->B_Sair->click();
    });
    w->AlteraRegistro(*q);
    EXPECT_EQ(valor(QStringLiteral("select valor from win_registro where id = 1")), QStringLiteral("10"));
    // The hook had inserted its log row before it threw. A count of 0 shows that the row was
    // undone with the record's change, and was not committed on its own.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from win_log")), QStringLiteral("0"));
    EXPECT_FALSE(q->UpdatesPending());
}

TEST_F(DetailGrid5, InsideACallersTransactionGravaLeavesTheCommitToTheCaller)
{
    script.OnModal([this](ui::Form& f) {
        // Written through the field, without the control. This works because AlteraRegistro has
        // already put the query into edit state when the callback runs.
        q->FieldByName(QStringLiteral("nome")).SetString(QStringLiteral("Dentro da transação"));
        link->StartTransaction();
        // Grava finds a transaction already open, so it writes the change and leaves that
        // transaction running. The row can be read with its new name before any commit.
        w->Grava();
        EXPECT_TRUE(link->InTransaction());
        EXPECT_EQ(valor(QStringLiteral("select nome from win_registro where id = 1")), QStringLiteral("Dentro da transação"));
        link->Rollback();
        // The caller rolled back: the change is still cached, to be saved again.
        EXPECT_TRUE(q->UpdatesPending());
        link->StartTransaction();
        w->Grava();
        link->Commit();
        // The caller owns the transaction, so after its commit it also calls CommitUpdates itself,
        // and nothing may be pending after that.
        q->CommitUpdates();
        EXPECT_FALSE(q->UpdatesPending());
        f.SetModalResult(ui::mrOk);
    });
    w->AlteraRegistro(*q);
    EXPECT_EQ(valor(QStringLiteral("select nome from win_registro where id = 1")), QStringLiteral("Dentro da transação"));
}

TEST_F(DetailGrid5, ANewRecordSavedTwiceInACallersTransactionIsInsertedOnce)
{
    script.OnModal([this](ui::Form& f) {
        q->FieldByName(QStringLiteral("nome")).SetString(QStringLiteral("Novo no chamador"));
        // The key is read while the record exists only in memory, so the counts below can look for
        // this exact row before and after each save.
        const QVariant id = q->FieldByName(QStringLiteral("id")).Value();
        const QString conta = QStringLiteral("select count(*) from win_registro where id = %1").arg(id.toLongLong());
        link->StartTransaction();
        w->Grava();
        w->Grava();  // the insert is not written again
        EXPECT_FALSE(q->UpdatesPending());
        link->Rollback();
        // Rolled back: the record is a new one to save again.
        EXPECT_TRUE(q->UpdatesPending());
        // The row has to go back to being an insert and not a modified row. An update would look
        // for a key that the rollback has removed, and the second round would store nothing.
        EXPECT_EQ(q->RowUpdateStatus(), sql::UpdateStatus::Inserted);
        EXPECT_EQ(valor(conta), QStringLiteral("0"));
        link->StartTransaction();
        w->Grava();
        w->Grava();
        link->Commit();
        EXPECT_FALSE(q->UpdatesPending());
        EXPECT_EQ(valor(conta), QStringLiteral("1"));
        f.SetModalResult(ui::mrOk);
    });
    w->NovoRegistro(*q);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from win_registro where nome = 'Novo no chamador'")), QStringLiteral("1"));
}

TEST_F(DetailGrid5, DeleteAsksAndCommitsOnlyWhatItStarted)
{
    struct Caso {
        bool pergunta;
        int retorno;     // the caller's, or the answer to the question
        bool excluido;
    };
    // Only mrYes deletes, whether it comes from the question or from the caller. In the last case
    // no question is asked and the caller passes 0, so row 50 stays and Locate still finds it.
    const Caso casos[] = {{true, ui::mrYes, true}, {true, ui::mrNo, false}, {false, ui::mrYes, true}, {false, 0, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "pergunta " << c.pergunta << " retorno " << c.retorno);
        exec(QStringLiteral("insert into win_registro values (50, 'Excluir', 1, null, null, null)"));
        // Row 50 was inserted directly in the database, so the open query does not have it until
        // it is read again.
        q->Close();
        q->Open();
        ASSERT_TRUE(q->Locate(QStringLiteral("id"), 50));
        script.Clear();
        if (c.pergunta)
            script.Answer(c.retorno);
        // When the question is asked the third argument is 0, so a deletion in those cases can
        // only come from the answer.
        w->ExcluiRegistro(*q, c.pergunta, c.pergunta ? 0 : c.retorno);
        EXPECT_EQ(script.Messages(), c.pergunta ? QStringList{QStringLiteral("Deseja excluir registro?")} : QStringList{});
        EXPECT_EQ(valor(QStringLiteral("select count(*) from win_registro where id = 50")), c.excluido ? "0" : "1");
        EXPECT_EQ(q->Locate(QStringLiteral("id"), 50), !c.excluido);
        EXPECT_FALSE(q->UpdatesPending());
        // Two of the cases leave the row in place. It is removed here so that the next round can
        // insert it again and count exactly one.
        exec(QStringLiteral("delete from win_registro where id = 50"));
    }
    // A delete the database refuses (the record has items): rolled back, the record comes back.
    ASSERT_TRUE(q->Locate(QStringLiteral("id"), 2));
    // Called directly and not through a button, so the database error reaches the caller. By then
    // the method has already rolled back the transaction it started itself and restored the row in
    // the query.
    EXPECT_THROW(w->ExcluiRegistro(*q, false, ui::mrYes), sql::DatabaseError);
    EXPECT_FALSE(link->InTransaction());
    EXPECT_TRUE(q->Locate(QStringLiteral("id"), 2));
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from win_registro where id = 2")), QStringLiteral("1"));
    // Inside a caller's transaction the delete is the caller's to commit.
    ASSERT_TRUE(q->Locate(QStringLiteral("id"), 1));
    link->StartTransaction();
    w->ExcluiRegistro(*q, false, ui::mrYes);
    EXPECT_TRUE(link->InTransaction());
    link->Rollback();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from win_registro where id = 1")), QStringLiteral("1"));
}

TEST_F(DetailGrid5, TheCloseQuestionAndItsThreeAnswers)
{
    const QString pergunta = QStringLiteral("Dados alterados. Deseja gravar o registro?");
    // Unchanged: nothing asked.
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        tecla(f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    w->AlteraRegistro(*q);
    EXPECT_TRUE(script.Messages().isEmpty());

    // Typed but not yet left: Cancel keeps the window open, No drops the change.
    script.OnModal([&, this](ui::Form& f) {
        ativa(f);
        substitui(w->edtNome, QStringLiteral("Digitado"));
        script.Answer(ui::mrCancel);
        // The edit has not lost the focus, so the closing check has to notice text that is still
        // only in the control. If it looked at the record alone, it would close without asking.
        tecla(f, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(script.Messages(), QStringList{pergunta});
        script.Answer(ui::mrNo);
        tecla(f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    w->AlteraRegistro(*q);
    EXPECT_EQ(valor(QStringLiteral("select nome from win_registro where id = 1")), QStringLiteral("Primeiro"));
    // Besides the table, the open query must also be back to the old name, or the dropped text
    // would show up at the next opening.
    EXPECT_EQ(q->FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("Primeiro"));

    // Yes saves.
    script.Clear();
    script.OnModal([&, this](ui::Form& f) {
        ativa(f);
        substitui(w->edtNome, QStringLiteral("Gravado ao sair"));
        script.Answer(ui::mrYes);
        w->B_Sair->click();
        EXPECT_FALSE(f.isVisible());
    });
    w->AlteraRegistro(*q);
    EXPECT_EQ(script.Messages(), QStringList{pergunta});
    EXPECT_EQ(valor(QStringLiteral("select nome from win_registro where id = 1")), QStringLiteral("Gravado ao sair"));

    // Yes with a save that fails keeps the window open in edit state.
    script.Clear();
    script.OnModal([&, this](ui::Form& f) {
        ativa(f);
        // The database refuses negative values, so answering Yes leads to a failed save. The
        // window must then stay open, or the user would lose the typed data.
        substitui(w->edtValor, QStringLiteral("-5"));
        script.Answer(ui::mrYes);
        w->B_Sair->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(q->State(), sql::DataSetState::Edit);
        EXPECT_EQ(erros.size(), 1);
        // A second reply is needed to get out, because the refused value is still there and the
        // question comes back. No discards it, which is why the stored value is still 10.
        script.Answer(ui::mrNo);
        w->B_Sair->click();
    });
    w->AlteraRegistro(*q);
    EXPECT_EQ(valor(QStringLiteral("select valor from win_registro where id = 1")), QStringLiteral("10"));
}

TEST_F(DetailGrid5, InsSavesAndStartsAnotherRecordEnterMovesToTheNextField)
{
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        EXPECT_EQ(w->mostras, 1);
        digita(w->edtNome, QStringLiteral("Primeiro novo"));
        tecla(f, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w->edtValor);
        // One key does three things: it saves the current record, appends a new one and runs
        // FormShow again. The checks below take them in turn, ending with an empty name field.
        tecla(f, Qt::Key_Insert);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        // Saved; a new record is being inserted and the show handler ran again.
        EXPECT_EQ(valor(QStringLiteral("select count(*) from win_registro where nome = 'Primeiro novo'")), QStringLiteral("1"));
        EXPECT_EQ(q->State(), sql::DataSetState::Insert);
        EXPECT_EQ(w->mostras, 2);
        EXPECT_TRUE(w->edtNome->text().isEmpty());
        digita(w->edtNome, QStringLiteral("Segundo novo"));
        tecla(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(f.isVisible());
    });
    w->NovoRegistro(*q);
    // The pattern has a blank before "novo", and both typed names end that way, so 2 means that
    // each record was saved once.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from win_registro where nome like '% novo'")), QStringLiteral("2"));
}

TEST_F(DetailGrid5, TheDetailGridKeysActOnTheGridAndTheWindowKeysElsewhere)
{
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        ASSERT_EQ(w->Q_Itens.RecordCount(), 1);
        w->grdItens->setFocus();
        tecla(f, Qt::Key_Insert);  // a detail row, not a new record
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(w->Q_Itens.RecordCount(), 2);
        // The main record is still being edited, so Ins was taken by the grid and did not save the
        // record or start a new one.
        EXPECT_EQ(q->State(), sql::DataSetState::Edit);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from win_item where registro = 2")), QStringLiteral("2"));
        // Noted before Enter is pressed, so the check can tell the edit handler from the grid's
        // usual move to the next column.
        const int coluna = w->grdItens->SelectedIndex();
        tecla(f, Qt::Key_Return);
        EXPECT_EQ(w->modificacoes, 1);
        EXPECT_EQ(w->grdItens->SelectedIndex(), coluna);  // Enter went to the grid's key, not to the next column
        tecla(f, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(w->Q_Itens.RecordCount(), 1);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from win_item where registro = 2")), QStringLiteral("1"));
        // In a field Ins is the window's: save and new.
        w->edtNome->setFocus();
        tecla(f, Qt::Key_Insert);
        EXPECT_EQ(q->State(), sql::DataSetState::Insert);
        EXPECT_EQ(w->Q_Itens.RecordCount(), 0);  // the new record has no items
        tecla(f, Qt::Key_Escape);
    });
    q->MoveTo(1);
    w->AlteraRegistro(*q);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DetailGrid5, WithoutUpdateRightTheRecordIsReadOnlyAndNothingIsAsked)
{
    // The arguments withhold the rights to insert, update and delete, in that order, with 1
    // meaning refused. Only updating is refused here, which is why inserting still works at the
    // end of the test.
    direitos(0, 1, 0);
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        grava(f, "record_window_read_only");
        // The list type is spelled out because the pointers are of different classes, and a plain
        // braced list would not compile. The actions below share one type and need no such help.
        for (QWidget* c : std::initializer_list<QWidget*>{w->B_Novo, w->B_Grava, w->chkOpcao, w->edtCodigo->Button()})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        for (QAction* a : {w->Novo1, w->Grava1, w->Adiciona1, w->Modifica1, w->Exclui1})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_TRUE(w->B_Sair->isEnabled());
        EXPECT_TRUE(w->Sair1->isEnabled());
        EXPECT_TRUE(w->edtNome->isReadOnly());
        EXPECT_TRUE(w->edtValor->isReadOnly());
        EXPECT_TRUE(w->edtData->isReadOnly());
        EXPECT_TRUE(w->memObs->isReadOnly());
        EXPECT_TRUE(w->chkAtivo->ReadOnly());
        EXPECT_TRUE(w->grdItens->ReadOnly());
        // Typing, Ctrl+S, the detail keys: nothing changes.
        digita(w->edtNome, QStringLiteral("xyz"));
        EXPECT_EQ(w->edtNome->text(), QStringLiteral("Primeiro"));
        tecla(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(f.isVisible());
        w->grdItens->setFocus();
        tecla(f, Qt::Key_Insert);
        // Record 1 has no items, so a count of 0 shows that Ins in the read-only grid added none.
        // The window is also still on the same record.
        EXPECT_EQ(w->Q_Itens.RecordCount(), 0);
        EXPECT_TRUE(f.isVisible());
        tecla(f, Qt::Key_Escape);  // Esc still closes, without a question
        EXPECT_FALSE(f.isVisible());
    });
    w->AlteraRegistro(*q);
    EXPECT_TRUE(script.Messages().isEmpty());
    EXPECT_EQ(valor(QStringLiteral("select nome from win_registro where id = 1")), QStringLiteral("Primeiro"));
    EXPECT_EQ(q->State(), sql::DataSetState::Browse);

    // Twice read-only, then inserting (the right to insert remains): everything acts again and
    // the show handler runs.
    script.OnModal([](ui::Form& f) { f.SetModalResult(ui::mrCancel); });
    // A second read-only opening straight after the first. If it took the already disabled
    // controls as their normal state, the insert that follows would find them disabled for good.
    w->AlteraRegistro(*q);
    const int mostras = w->mostras;
    script.OnModal([this](ui::Form& f) {
        ativa(f);
        for (QWidget* c : std::initializer_list<QWidget*>{w->B_Novo, w->B_Grava, w->chkOpcao, w->edtCodigo->Button()})
            EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
        for (QAction* a : {w->Novo1, w->Grava1, w->Adiciona1})
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_FALSE(w->edtNome->isReadOnly());
        EXPECT_FALSE(w->chkAtivo->ReadOnly());
        EXPECT_FALSE(w->grdItens->ReadOnly());
        digita(w->edtNome, QStringLiteral("Inserido sem direito de alterar"));
        w->B_Grava->click();
    });
    w->NovoRegistro(*q);
    EXPECT_EQ(w->mostras, mostras + 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from win_registro where nome = 'Inserido sem direito de alterar'")),
              QStringLiteral("1"));
}

TEST_F(DetailGrid5, InsertAndDeleteAreRefusedWithoutTheirRights)
{
    direitos(1, 0, 1);
    const QString usuario = BuscaUsuarioBanco();
    EXPECT_THROW(w->NovoRegistro(*q), sql::SilentAbort);
    EXPECT_EQ(q->State(), sql::DataSetState::Browse);
    // A question is requested here, yet the messages hold only the two refusals. The right is
    // therefore checked before the user is asked anything.
    EXPECT_THROW(w->ExcluiRegistro(*q, true, 0), sql::SilentAbort);
    EXPECT_EQ(script.Messages(),
              (QStringList{QStringLiteral("Operação não permitida! O usuário %1 não tem permissão para incluir registros.").arg(usuario),
                           QStringLiteral("Operação não permitida! O usuário %1 não tem permissão para excluir registros.").arg(usuario)}));
    EXPECT_EQ(script.Log().front().type, ui::MsgType::Warning);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from win_registro")), QStringLiteral("2"));
    EXPECT_FALSE(script.Unanswered());  // the window was never shown
}

TEST_F(DetailGrid5, ReadOnlyModeHasNoLimitOnTheNumberOfControls)
{
    auto* extra = new QWidget(w->ClientArea);
    std::vector<ui::SpeedButton*> botoes;
    // Far more controls than a real window has, each of which must be disabled and remembered so
    // that it can be enabled again later.
    for (int i = 0; i < 600; ++i)
        botoes.push_back(new ui::SpeedButton(extra, QStringLiteral("B_Extra%1").arg(i), QStringLiteral("x")));
    direitos(0, 1, 0);
    script.OnModal([&](ui::Form& f) {
        for (ui::SpeedButton* b : botoes)
            ASSERT_FALSE(b->isEnabled());
        EXPECT_GT(w->SavedObjects().size(), 600u);
        f.SetModalResult(ui::mrCancel);
    });
    w->AlteraRegistro(*q);
    // With the right given back, the next opening has to restore the controls and empty the list
    // of saved ones. The last button is checked because a fixed limit would miss the end of the
    // list first.
    direitos(0, 0, 0);
    script.OnModal([&](ui::Form& f) {
        EXPECT_TRUE(botoes.back()->isEnabled());
        EXPECT_TRUE(w->SavedObjects().empty());
        f.SetModalResult(ui::mrCancel);
    });
    w->AlteraRegistro(*q);
}

TEST_F(DetailGrid5, TextsFollowTheInterfaceLanguage)
{
    // The window was built earlier, in SetUp, so these checks show that a window that already
    // exists changes its texts when the language changes.
    ui::SetActiveLanguage(ui::English);
    EXPECT_EQ(w->B_Novo->text(), QStringLiteral("&New"));
    EXPECT_EQ(w->Sair1->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(w->Adiciona1->text(), QStringLiteral("&Adds"));
    EXPECT_EQ(w->B_Grava->text(), QStringLiteral("&Grava"));  // no translation: Portuguese
    script.Answer(ui::mrNo);
    w->ExcluiRegistro(*q, true, 0);
    ui::SetActiveLanguage(ui::Spanish);
    EXPECT_EQ(w->B_Novo->text(), QStringLiteral("&Nuevo"));
    // The language is set for the whole program, so it is put back to Portuguese for the tests
    // that follow. The question checked below was asked in English, and the log keeps it as it was
    // shown.
    ui::SetActiveLanguage(ui::Portuguese);
    EXPECT_EQ(w->B_Novo->text(), QStringLiteral("&Novo"));
    EXPECT_EQ(script.Messages(), QStringList{QStringLiteral("Do you delete record?")});
}

TEST_F(DetailGrid5, ConsultShowsTheRecordWithSavingSwitchedOff)
{
    script.OnModal([this](ui::Form& f) {
        EXPECT_FALSE(w->B_Grava->isEnabled());
        EXPECT_FALSE(w->B_Novo->isEnabled());
        EXPECT_FALSE(w->Grava1->isEnabled());
        EXPECT_FALSE(w->Novo1->isEnabled());
        f.SetModalResult(ui::mrCancel);
    });
    w->ConsultaRegistro(*q);
    // Consulting switches saving off only while the window is open. Once it closes, the same
    // window can be used again to edit or insert.
    EXPECT_TRUE(w->B_Grava->isEnabled());
    EXPECT_TRUE(w->Novo1->isEnabled());
}

}  // namespace
