/*
 * Runs the modal window in which one record of a caller's data set is added, changed or viewed,
 * and deletes records on request. An opening method stores the query in MainTable, gives the
 * controls back their designed state and shows the window. Saving and deleting run in a
 * transaction together with OnCommit, so a failure in either undoes both. Without update
 * permission the window opens read-only: SaveObjectsNow asks for the lock, salvaObjetos records
 * and locks the controls, and restauraObjetos gives them back at the next opening. Grids
 * registered with UsaPopupMenu2 get a menu whose keys win over the window's.
 */
#include "C_DetailGrid5.h"

#include "C_EntryGrid5.h"
#include "U_ClausulasSQL.h"
#include "U_Funcoes.h"

#include "sql/Transaction.h"
#include "ui/DBControls.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTabBar>
#include <QTextEdit>

namespace {

// A null query counts as not being edited, so callers may pass MainTable before it is set.
bool editando(const sql::Query* q)
{
    return q && (q->State() == sql::DataSetState::Edit || q->State() == sql::DataSetState::Insert);
}

// Read-only state of the editors that have one; false when the control has none.
bool temSomenteLeitura(QObject* o, bool* valor)
{
    // The first matching class decides. The kit's own classes are tried before the plain Qt ones,
    // so their own accessors are used.
    if (auto* g = qobject_cast<ui::DBGrid*>(o)) { *valor = g->ReadOnly(); return true; }
    if (auto* c = qobject_cast<ui::DBCheckBox*>(o)) { *valor = c->ReadOnly(); return true; }
    if (auto* r = qobject_cast<ui::DBRadioGroup*>(o)) { *valor = r->ReadOnly(); return true; }
    if (auto* l = qobject_cast<ui::DBLookupComboBox*>(o)) { *valor = l->ReadOnly(); return true; }
    if (auto* c = qobject_cast<ui::ComboBox*>(o)) { *valor = c->ReadOnly(); return true; }
    if (auto* e = qobject_cast<QLineEdit*>(o)) { *valor = e->isReadOnly(); return true; }
    if (auto* m = qobject_cast<QPlainTextEdit*>(o)) { *valor = m->isReadOnly(); return true; }
    if (auto* m = qobject_cast<QTextEdit*>(o)) { *valor = m->isReadOnly(); return true; }
    if (auto* s = qobject_cast<QAbstractSpinBox*>(o)) { *valor = s->isReadOnly(); return true; }
    return false;
}

// Serves both to lock a control and to put its saved state back. The date edit is tried ahead of
// the Qt classes so that its own setter runs; an object of no listed class is left alone.
void poeSomenteLeitura(QObject* o, bool ro)
{
    if (auto* g = qobject_cast<ui::DBGrid*>(o)) g->SetReadOnly(ro);
    else if (auto* c = qobject_cast<ui::DBCheckBox*>(o)) c->SetReadOnly(ro);
    else if (auto* r = qobject_cast<ui::DBRadioGroup*>(o)) r->SetReadOnly(ro);
    else if (auto* l = qobject_cast<ui::DBLookupComboBox*>(o)) l->SetReadOnly(ro);
    else if (auto* cb = qobject_cast<ui::ComboBox*>(o)) cb->SetReadOnly(ro);
    else if (auto* d = qobject_cast<ui::DateEdit*>(o)) d->SetReadOnly(ro);
    else if (auto* e = qobject_cast<QLineEdit*>(o)) e->setReadOnly(ro);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(o)) m->setReadOnly(ro);
    else if (auto* t = qobject_cast<QTextEdit*>(o)) t->setReadOnly(ro);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(o)) s->setReadOnly(ro);
}

}  // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    SetBorderIcons(true, false);
    SetKeyPreview(true);
    SetClientSize(525, 347);

    B_Novo = ToolBar1->AddButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Gravar e inserir um registro"),
                                 ui::Glyph::New);
    B_Grava = ToolBar1->AddButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"), QStringLiteral("Gravar e fechar a tela"),
                                  ui::Glyph::Save);
    B_Sair = ToolBar1->AddButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                                 ui::Glyph::Exit);
    for (ui::SpeedButton* b : {B_Novo, B_Grava, B_Sair})
        b->setFixedSize(65, 42);
    B_Novo->OnClick = [this] { B_NovoClick(); };
    B_Grava->OnClick = [this] { B_GravaClick(); };
    B_Sair->OnClick = [this] { B_SairClick(); };

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->AddItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert),
                                [this] { Novo1Click(); });
    Grava1 = PopupMenu1->AddItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S),
                                 [this] { Grava1Click(); });
    Sair1 = PopupMenu1->AddItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                                [this] { Sair1Click(); });
    PopupMenu1->AttachTo(this);

    PopupMenu2 = new ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->AddItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert),
                                    [this] { Adiciona1Click(); });
    Modifica1 = PopupMenu2->AddItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"), QKeySequence(Qt::Key_Return),
                                    [this] { Modifica1Click(); });
    Exclui1 = PopupMenu2->AddItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                  [this] { Exclui1Click(); });
    // The grid keys belong to the grids that use this menu, not to the window: Ins there adds a
    // detail row instead of a new record.
    for (QAction* a : {Adiciona1, Modifica1, Exclui1})
        removeAction(a);

    siLang_F_DetailGrid5 = new ui::Translations(this);
    siLang_F_DetailGrid5->setObjectName(QStringLiteral("siLang_F_DetailGrid5"));
    auto& t = *siLang_F_DetailGrid5;
    t.SetString(QStringLiteral("IDS_0"), QStringLiteral("Deseja excluir registro?"), QStringLiteral("Desea borrar el registro?"),
                QStringLiteral("Do you delete record?"));
    t.SetString(QStringLiteral("IDS_1"), QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                QStringLiteral("Desea gravar el registro?"), QStringLiteral("Do you save record?"));
    for (QObject* o : std::initializer_list<QObject*>{B_Novo, Novo1})
        t.Caption(o, QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New"));
    for (QObject* o : std::initializer_list<QObject*>{B_Sair, Sair1})
        t.Caption(o, QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit"));
    t.Caption(Adiciona1, QStringLiteral("&Adiciona"), QStringLiteral("&Añade"), QStringLiteral("&Adds"));
    t.Caption(Exclui1, QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete"));

    // Do-nothing defaults let Grava and ExcluiRegistro call OnCommit without testing it. Its
    // argument is 0 after a save and 1 after a deletion.
    OnCommit = [](int) {};
    OnCancel = [](int) {};
}

// Qt deletes child widgets after this body has run, when detalhes_ no longer exists. The
// connections are cut first because the lambda made in UsaPopupMenu2 would otherwise remove a
// control from a destroyed set.
TF_DetailGrid5::~TF_DetailGrid5()
{
    // The children go after this object's own members.
    for (QWidget* c : std::as_const(detalhes_))
        disconnect(c, nullptr, this, nullptr);
    detalhes_.clear();
}

// ---- openings ----

void TF_DetailGrid5::lePermissoes()
{
    // The flags are negative: true means the operation is forbidden.
    const TPermissoesUsuario p = TPermissoesUsuario::Le();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

// Drops a record still in Edit or Insert once the window has closed, for example when nothing was
// changed and FormClose had nothing to ask. It cancels only that edit, whereas Cancela calls
// CancelUpdates.
void TF_DetailGrid5::cancelaEdicao()
{
    if (editando(MainTable))
        MainTable->Cancel();
}

void TF_DetailGrid5::NovoRegistro(sql::Query& MTable)
{
    MainTable = &MTable;
    lePermissoes();
    // This relies on RecusaOperacao leaving by exception: nothing below tests the permission
    // again.
    if (NO_Insert)
        RecusaOperacao(TOperacaoNegada::Incluir);
    restauraObjetos();
    SaveObjectsNow = false;
    Novo();
    ShowModal();
    cancelaEdicao();
}

void TF_DetailGrid5::AlteraRegistro(sql::Query& MTable)
{
    MainTable = &MTable;
    lePermissoes();
    // Every opening starts from the window as designed; a read-only one takes its controls
    // away again when it becomes active.
    restauraObjetos();
    // Missing update permission does not refuse the opening; it only requests the lock, which
    // showEvent or FormActivate then applies. The record still enters Edit, and cancelaEdicao
    // drops that afterwards.
    SaveObjectsNow = NO_Update;
    Altera();
    ShowModal();
    cancelaEdicao();
}

// Views the record without putting it into Edit. Only the save and new commands are disabled while
// the window is open; the other controls keep their state.
void TF_DetailGrid5::ConsultaRegistro(sql::Query& MTable)
{
    MainTable = &MTable;
    restauraObjetos();
    SaveObjectsNow = false;
    // Buttons and menu actions share one list, and estados[i] keeps the earlier state of
    // travados[i]. A command that was already disabled before the opening therefore stays disabled
    // after it.
    QObject* const travados[] = {B_Grava, B_Novo, Grava1, Novo1};
    bool estados[4];
    for (int i = 0; i < 4; ++i) {
        QObject* o = travados[i];
        if (auto* a = qobject_cast<QAction*>(o)) {
            estados[i] = a->isEnabled();
            a->setEnabled(false);
        } else {
            estados[i] = static_cast<QWidget*>(o)->isEnabled();
            static_cast<QWidget*>(o)->setEnabled(false);
        }
    }
    ShowModal();
    for (int i = 0; i < 4; ++i) {
        if (auto* a = qobject_cast<QAction*>(travados[i]))
            a->setEnabled(estados[i]);
        else
            static_cast<QWidget*>(travados[i])->setEnabled(estados[i]);
    }
}

// With Pergunta false no question is asked and the caller's Retorno stands for the answer, so the
// record is deleted only if it is ui::mrYes. With Pergunta true the value passed in is
// overwritten.
void TF_DetailGrid5::ExcluiRegistro(sql::Query& MTable, bool Pergunta, int Retorno)
{
    lePermissoes();
    if (NO_Delete)
        RecusaOperacao(TOperacaoNegada::Excluir);
    if (Pergunta)
        Retorno = ui::MessageDlg(siLang_F_DetailGrid5->String(QStringLiteral("IDS_0")), ui::MsgType::Confirmation,
                                 ui::mbYes | ui::mbNo);
    if (Retorno != ui::mrYes)
        return;
    MainTable = &MTable;
    // Its own transaction, or a savepoint in the caller's one.
    sql::Transaction tx(MainTable->DB());
    try {
        // OnCommit runs before the commit, so an exception in it also takes back the deletion.
        MainTable->Delete();
        MainTable->ApplyUpdates();
        OnCommit(1);
        tx.Commit();
    } catch (...) {
        // The database is rolled back first, then Cancela discards the deletion held in the data
        // set. Rethrowing lets the caller know the record was not deleted.
        tx.Rollback();
        Cancela();
        throw;
    }
}

// ---- record operations ----

void TF_DetailGrid5::Novo()
{
    if (MainTable)
        MainTable->Insert();
}

void TF_DetailGrid5::Altera()
{
    if (MainTable)
        MainTable->Edit();
}

void TF_DetailGrid5::Cancela()
{
    if (MainTable)
        MainTable->CancelUpdates();
}

// Writes the record and the work of OnCommit as one unit. An exception reaches the caller, which
// keeps B_GravaClick from closing the window and B_NovoClick from starting another record.
void TF_DetailGrid5::Grava()
{
    if (!MainTable)
        return;
    sql::Transaction tx(MainTable->DB());
    try {
        // Posts the record first, then writes every cached change.
        MainTable->ApplyUpdates();
        OnCommit(0);
        tx.Commit();
    } catch (...) {
        tx.Rollback();
        // ApplyUpdates may already have posted the record when the failure came. Going back to
        // Edit lets the user correct it and save again; unlike a failed deletion, the cached
        // changes are not cancelled.
        if (MainTable->Active() && !editando(MainTable))
            Altera();
        throw;
    }
}

// Makes the focused control run its exit handler before the record is saved or checked, by taking
// the focus away and giving it back.
void TF_DetailGrid5::ExecutaOnExit()
{
    QPointer<QWidget> ativo = ActiveControl();
    if (!ativo)
        return;
    // The destructor returns the focus even when an exit handler raises an exception. The guarded
    // pointer and the tests cover a control that its handler deleted, disabled or hid.
    struct Volta {
        QPointer<QWidget>& w;
        ~Volta()
        {
            if (w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus)
                w->setFocus();
        }
    } volta{ativo};
    ClearActiveControl();
}

void TF_DetailGrid5::CliqueTitulo(ui::GridColumn& Column)
{
    sql::Query* q = Column.Grid() ? Column.Grid()->DataSet() : nullptr;
    if (!q)
        return;
    ui::BusyCursor wait;
    q->SetSQL(ComOrdem(q->SQL(), Column.FieldName(), QString(), TMarcaWhere::SemMarcadorOrderBy));
    q->Open();
}

// ---- read-only mode ----

void TF_DetailGrid5::salvaObjetos()
{
    // Give back what an earlier opening took, so the states kept are the window's own.
    restauraObjetos();
    // Must follow restauraObjetos, which clears this flag. While it is set, showEvent and
    // B_NovoClick do not run the show handler again.
    showDetached_ = true;

    // Starts from the window's own actions and adds those found only in its popup menus, such as
    // the three grid actions that the constructor removed from the window. Each action is taken
    // once.
    QList<QAction*> acoes = actions();
    for (ui::PopupMenu* m : findChildren<ui::PopupMenu*>())
        for (QAction* a : m->Menu()->actions())
            if (!acoes.contains(a))
                acoes << a;
    for (QAction* a : acoes) {
        // Sair1 stays enabled so that Esc can still close a read-only window.
        if (a->isSeparator() || a == Sair1 || a->menu())
            continue;
        TSavedObject s;
        s.SavedObject = a;
        s.SavedClass = QString::fromLatin1(a->metaObject()->className());
        s.Tipo = TSavedObject::Estado::Enabled;
        s.Enabled = a->isEnabled();
        SavedObjects_.push_back(s);
        a->setEnabled(false);
    }

    // Every control that acts, of any class: editors become read-only, buttons and anything
    // else that acts are disabled; containers are walked through.
    std::function<void(QWidget*)> percorre = [&](QWidget* pai) {
        for (QObject* o : pai->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Separate windows parented here are skipped with all they contain, and B_Sair stays
            // usable so the window can be left.
            if (!w || w->isWindow() || w == B_Sair)
                continue;
            TSavedObject s;
            s.SavedObject = w;
            s.SavedClass = QString::fromLatin1(w->metaObject()->className());
            bool ro = false;
            bool desce = false;
            if (qobject_cast<QTabBar*>(w))
                continue;  // page tabs only navigate
            // Each control takes one branch, so it leaves at most one entry, and Tipo tells
            // restauraObjetos which saved field to use. Editors with a read-only switch come
            // first: they stay enabled, with their text still readable.
            if (temSomenteLeitura(w, &ro)) {
                s.Tipo = TSavedObject::Estado::ReadOnly;
                s.ReadOnly = ro;
                SavedObjects_.push_back(s);
                poeSomenteLeitura(w, true);
                // A plain edit may carry a look-up button of its own.
                desce = qobject_cast<QLineEdit*>(w) && !qobject_cast<ui::DateEdit*>(w);
            } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
                s.Tipo = TSavedObject::Estado::EditTriggers;
                s.Triggers = int(v->editTriggers());
                SavedObjects_.push_back(s);
                // Only editing is switched off; the view can still be scrolled and its rows
                // selected.
                v->setEditTriggers(QAbstractItemView::NoEditTriggers);
            } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                       qobject_cast<ui::RadioGroup*>(w)) {
                s.Tipo = TSavedObject::Estado::Enabled;
                s.Enabled = w->isEnabled();
                SavedObjects_.push_back(s);
                w->setEnabled(false);
            } else {
                desce = true;
            }
            if (desce)
                percorre(w);
        }
    };
    percorre(this);
    // The request is used up here. Both showEvent and FormActivate test it, so whichever comes
    // first locks the controls and the other does nothing.
    SaveObjectsNow = false;
}

// Undoes the lock, last change first. With nothing saved it only clears the flag, so every opening
// can call it without knowing how the previous one ended.
void TF_DetailGrid5::restauraObjetos()
{
    for (auto it = SavedObjects_.rbegin(); it != SavedObjects_.rend(); ++it) {
        QObject* o = it->SavedObject;
        if (!o)
            continue;
        switch (it->Tipo) {
            case TSavedObject::Estado::Enabled:
                if (auto* a = qobject_cast<QAction*>(o))
                    a->setEnabled(it->Enabled);
                else if (auto* w = qobject_cast<QWidget*>(o))
                    w->setEnabled(it->Enabled);
                break;
            case TSavedObject::Estado::ReadOnly:
                poeSomenteLeitura(o, it->ReadOnly);
                break;
            case TSavedObject::Estado::EditTriggers:
                if (auto* v = qobject_cast<QAbstractItemView*>(o))
                    v->setEditTriggers(QAbstractItemView::EditTriggers(it->Triggers));
                break;
        }
    }
    SavedObjects_.clear();
    showDetached_ = false;
}

// ---- handlers ----

void TF_DetailGrid5::showEvent(QShowEvent* e)
{
    // While a read-only opening lasts the window's show handler does not run again.
    if (showDetached_ && !e->spontaneous())
        QDialog::showEvent(e);
    else
        TF_Global_Form5::showEvent(e);
    // Runs after the inherited show handling, so the states recorded include what that handling
    // set. Spontaneous events come from the window system, such as restoring a minimised window,
    // and do not count as an opening.
    if (!e->spontaneous() && SaveObjectsNow)
        ui::Run([this] { salvaObjetos(); });
}

void TF_DetailGrid5::FormShow()
{
    TF_Global_Form5::FormShow();
    // A field that is missing, disabled, hidden or unable to take focus leaves the focus where it
    // was.
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible() &&
        FirstTabField->focusPolicy() != Qt::NoFocus)
        FirstTabField->setFocus();
}

void TF_DetailGrid5::FormActivate()
{
    TF_Global_Form5::FormActivate();
    if (SaveObjectsNow)
        salvaObjetos();
}

void TF_DetailGrid5::FormClose(bool& canClose)
{
    TF_Global_Form5::FormClose(canClose);
    // Without update permission there is nothing to offer to save; AlteraRegistro cancels the open
    // edit afterwards.
    if (!canClose || !MainTable || NO_Update)
        return;
    // The value in the focused control must reach the record before the test for changes below, or
    // the last thing typed could be missed.
    if (editando(MainTable))
        ExecutaOnExit();
    if (MainTable->CachedUpdates() && (MainTable->UpdatesPending() || RegistroAlterado(MainTable))) {
        switch (ui::AskYesNoCancel(siLang_F_DetailGrid5->String(QStringLiteral("IDS_1")))) {
            case ui::mrYes:
                Grava();  // a failure keeps the window open
                break;
            case ui::mrNo:
                Cancela();
                break;
            // Any answer other than yes or no keeps the window open with the changes untouched.
            default:
                canClose = false;
                break;
        }
    }
}

// Finds the grid action that a key stands for, or null. It climbs from the focused widget to a
// registered control, so a cell editor inside a grid counts as the grid; focus elsewhere gives
// null.
QAction* TF_DetailGrid5::acaoDetalhe(QKeyEvent* event) const
{
    QWidget* w = QApplication::focusWidget();
    while (w && w != this && !detalhes_.contains(w))
        w = w->parentWidget();
    if (!w || w == this)
        return nullptr;
    int key = event->key();
    // The keypad's Enter is treated as Return and the keypad modifier is dropped. Keypad Enter
    // thus becomes plain Return and matches Modifica1, while Delete without Ctrl matches none of
    // the three.
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const QKeySequence pressed(QKeyCombination(mods, Qt::Key(key)));
    // Disabled actions do not match, so a read-only opening also switches off the grid keys.
    for (QAction* a : {Adiciona1, Modifica1, Exclui1})
        if (a->isEnabled() && a->isVisible() && a->shortcut() == pressed)
            return a;
    return nullptr;
}

bool TF_DetailGrid5::eventFilter(QObject* watched, QEvent* event)
{
    // The grid's own keys win over the window's short cuts (Ins adds a row, not a record).
    if (event->type() == QEvent::ShortcutOverride && acaoDetalhe(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt send the key as an ordinary key press instead of firing
        // a short cut; FormKeyDown then triggers the action.
        event->accept();
        return true;
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

void TF_DetailGrid5::UsaPopupMenu2(QWidget* Control)
{
    // Registering a control twice would attach the menu and connect the signal again, so a repeat
    // is ignored.
    if (!Control || detalhes_.contains(Control))
        return;
    detalhes_.insert(Control);
    Control->installEventFilter(this);
    PopupMenu2->AttachTo(Control);
    // Keeps a deleted control's address out of detalhes_; the lambda uses the pointer only as a
    // key.
    connect(Control, &QObject::destroyed, this, [this, Control] { detalhes_.remove(Control); });
}

void TF_DetailGrid5::FormKeyDown(QKeyEvent* event, bool& handled)
{
    TF_Global_Form5::FormKeyDown(event, handled);
    if (handled)
        return;
    if (QAction* a = acaoDetalhe(event)) {
        // Set before the action runs, so the key counts as used even if the action raises an
        // exception.
        handled = true;
        a->trigger();
    }
}

void TF_DetailGrid5::FormKeyPress(QKeyEvent* event, bool& handled)
{
    TF_Global_Form5::FormKeyPress(event, handled);
    if (!handled)
        handled = EnterMovesToNextControl(event);
}

// The order matters: pending exit handlers, then the save, then the new record. An exception at
// one step stops the later ones, so an unsaved record is not left behind for a new one.
void TF_DetailGrid5::B_NovoClick()
{
    ExecutaOnExit();
    Grava();
    Novo();
    // The descendant sets the new record up again.
    if (!showDetached_)
        FormShow();
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    Grava();
    Close();
}

// Questions about unsaved changes are left to FormClose.
void TF_DetailGrid5::B_SairClick() { Close(); }

// The menu actions go through the buttons, so a key and a click follow the same path.
void TF_DetailGrid5::Novo1Click() { B_Novo->Click(); }
void TF_DetailGrid5::Grava1Click() { B_Grava->Click(); }
void TF_DetailGrid5::Sair1Click() { B_Sair->Click(); }
