/*
 * Shows message boxes and the save-file dialog through Qt widgets, or hands the same request to a
 * script that answers it from queues and logs it. The short message helpers all end in
 * MessageBoxCaption, which, like ExecuteSaveDialog, normalises its input first and only then looks
 * at g_script. That pointer is the state the two halves share: while it is set, no Qt dialog is
 * built here. Button masks go in and modal results come out, and closing a box and leaving a
 * question unscripted share one fallback rule.
 */
#include "ui/Dialogs.h"

#include "ui/Form.h"
#include "ui/Translation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <stdexcept>

namespace ui {

namespace {
// Innermost live script, not owned; null means real dialogs. Only the constructor and destructor
// of DialogScript change it.
DialogScript* g_script = nullptr;

QString buttonText(Button b)
{
    switch (b) {
    case mbYes: return Pick(QStringLiteral("&Sim"), QStringLiteral("&Sí"), QStringLiteral("&Yes"));
    case mbNo: return Pick(QStringLiteral("&Não"), QStringLiteral("&No"), QStringLiteral("&No"));
    case mbOK: return QStringLiteral("OK");
    case mbCancel: return Pick(QStringLiteral("Cancelar"), QStringLiteral("Cancelar"), QStringLiteral("Cancel"));
    }
    return {};
}

int resultOf(Button b)
{
    switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    }
    return mrNone;
}

// Tests the mask from the mildest answer on, so closing a box does not count as consent while it
// has Cancel or No. For mbYes | mbNo (3) the Cancel bit (8) is clear and the No bit (2) is set,
// giving mrNo.
int closeResult(Buttons buttons)
{
    if (buttons & mbCancel)
        return mrCancel;
    if (buttons & mbNo)
        return mrNo;
    return mrOk;
}

// Qt shows "\n" as the line break; the system's texts also break lines with a lone CR.
QString displayText(const QString& text)
{
    QString t = text;
    // The pair has to go before the lone CR: in the other order "a\r\nb" would become "a\n\nb" and
    // show an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}
}  // namespace

QString MessageCaption(MsgType type)
{
    switch (type) {
    case MsgType::Warning: return Pick(QStringLiteral("Aviso"), QStringLiteral("Advertencia"), QStringLiteral("Warning"));
    case MsgType::Error: return Pick(QStringLiteral("Erro"), QStringLiteral("Error"), QStringLiteral("Error"));
    case MsgType::Information:
        return Pick(QStringLiteral("Informação"), QStringLiteral("Información"), QStringLiteral("Information"));
    case MsgType::Confirmation:
        return Pick(QStringLiteral("Confirmação"), QStringLiteral("Confirmación"), QStringLiteral("Confirm"));
    case MsgType::Custom: return QApplication::applicationDisplayName();
    }
    return {};
}

int MessageDlg(const QString& text, MsgType type, Buttons buttons) { return MessageBoxCaption(text, {}, type, buttons); }

int MessageBoxCaption(const QString& text, const QString& caption, MsgType type, Buttons buttons)
{
    // Done before the script is asked, so an empty mask counts there as a plain OK box and uses up
    // no queued answer.
    if (buttons == 0)
        buttons = mbOK;
    NormalCursor seta;
    if (g_script)
        return g_script->message(text, type, buttons, caption);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption.isEmpty() ? MessageCaption(type) : caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    switch (type) {
    case MsgType::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgType::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgType::Information: box.setIcon(QMessageBox::Information); break;
    case MsgType::Confirmation: box.setIcon(QMessageBox::Question); break;
    case MsgType::Custom: break;
    }
    // Pairs each button added with its modal result. The box gets custom buttons, so the value
    // exec() returns is not used; the clicked pointer is looked up here instead.
    std::vector<std::pair<QAbstractButton*, int>> map;
    for (Button b : {mbYes, mbNo, mbOK, mbCancel}) {
        if (!(buttons & b))
            continue;
        auto role = b == mbYes || b == mbOK ? QMessageBox::AcceptRole
                    : b == mbNo             ? QMessageBox::NoRole
                                            : QMessageBox::RejectRole;
        map.emplace_back(box.addButton(buttonText(b), role), resultOf(b));
    }
    // The first button in the loop's fixed order becomes the default: Yes for Yes/No/Cancel, No
    // for No/Cancel. The list is empty when the mask holds none of the four known bits.
    if (!map.empty())
        box.setDefaultButton(qobject_cast<QPushButton*>(map.front().first));
    box.exec();
    for (auto& [button, result] : map)
        if (box.clickedButton() == button)
            return result;
    // Reached when the box reports none of the added buttons as clicked.
    return closeResult(buttons);
}

void ShowInformation(const QString& text) { MessageDlg(text, MsgType::Information, mbOK); }
void ShowWarning(const QString& text) { MessageDlg(text, MsgType::Warning, mbOK); }
void ShowError(const QString& text) { MessageDlg(text, MsgType::Error, mbOK); }
// Any result but mrYes is false, so closing the box, which gives mrNo here, counts as a refusal.
bool AskYesNo(const QString& text) { return MessageDlg(text, MsgType::Confirmation, mbYes | mbNo) == mrYes; }
int AskYesNoCancel(const QString& text) { return MessageDlg(text, MsgType::Confirmation, mbYes | mbNo | mbCancel); }

// Walks the parts in label and pattern pairs; a last label without a pattern is dropped, and an
// empty filter gives an empty string. "Excel (*.xls)|*.XLS;*.XLT" becomes "Excel (*.XLS *.XLT)",
// since Qt separates patterns by blanks.
QString QtFilter(const QString& delphiFilter)
{
    const QStringList parts = delphiFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses of the label; give it the real ones.
        label.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)\\s*$")));
        out << QStringLiteral("%1 (%2)").arg(label, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

QString ExecuteSaveDialog(const FileDialogRequest& request)
{
    NormalCursor seta;
    InstallQtTranslations();
    // A name with its folder (the path already typed) opens in that folder with that name.
    FileDialogRequest r = request;
    const QFileInfo digitado(request.fileName);
    // Only a forward slash marks a folder. "/tmp/a.xls" gives folder "/tmp" and name "a.xls",
    // replacing the caller's initialDir; a bare "a.xls" leaves it alone.
    if (!request.fileName.isEmpty() && request.fileName.contains(QLatin1Char('/'))) {
        r.initialDir = digitado.absolutePath();
        r.fileName = digitado.fileName();
    }
    // Asked after the split, so the script logs the folder and name the real dialog would have
    // opened with.
    if (g_script)
        return g_script->saveFile(r);
    QFileDialog dlg(QApplication::activeWindow(), r.title, r.initialDir, QtFilter(r.filter));
    // Qt's own dialog: its texts follow the interface language.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The overwrite question belongs to the caller (it has its own text).
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!r.defaultExt.isEmpty())
        dlg.setDefaultSuffix(r.defaultExt);
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().front();
}

// ---- script ----

namespace {
int cursorNow()
{
    // The cast gives null when there is no application object or it is not a QApplication, so a
    // script also works without a GUI and then records -1.
    const QCursor* c = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::overrideCursor() : nullptr;
    return c ? int(c->shape()) : -1;
}
}  // namespace

// Scripts nest: each remembers the one it replaces and puts it back when destroyed. They must
// therefore be destroyed in reverse order of creation, or g_script would end up pointing at a dead
// one.
DialogScript::DialogScript() : previous_(g_script) { g_script = this; }
DialogScript::~DialogScript() { g_script = previous_; }
DialogScript* DialogScript::Current() { return g_script; }

void DialogScript::Answer(int modalResult) { answers_.push_back(modalResult); }
void DialogScript::AnswerFile(const QString& fileName) { files_.push_back(fileName); }
void DialogScript::OnModal(std::function<void(Form&)> action) { modals_.push_back(std::move(action)); }

QStringList DialogScript::Messages() const
{
    QStringList out;
    for (const auto& s : log_)
        if (s.kind == Kind::Message)
            out << s.text;
    return out;
}

int DialogScript::message(const QString& text, MsgType type, Buttons buttons, const QString& caption)
{
    Shown s;
    s.cursor = cursorNow();
    s.kind = Kind::Message;
    s.type = type;
    s.caption = caption.isEmpty() ? MessageCaption(type) : caption;
    s.text = text;
    s.buttons = buttons;
    // Compares the whole mask, not the OK bit: OK with Cancel (12) is a question and takes an
    // answer from the queue. A queued answer is returned as given, without a check that the box
    // has that button.
    if (buttons == mbOK) {
        s.result = mrOk;
    } else if (!answers_.empty()) {
        s.result = answers_.front();
        answers_.pop_front();
    } else {
        // An unscripted question is a fault of the test; answer as closing the box would.
        unanswered_ = true;
        s.result = closeResult(buttons);
    }
    log_.push_back(s);
    return s.result;
}

QString DialogScript::saveFile(const FileDialogRequest& request)
{
    Shown s;
    s.cursor = cursorNow();
    s.kind = Kind::SaveFile;
    s.caption = request.title;
    s.file = request;
    // A queued empty name and an empty queue both return an empty name, which callers read as
    // cancelled; only the second sets unanswered_. An empty name is never given the default
    // extension.
    if (!files_.empty()) {
        s.fileResult = files_.front();
        files_.pop_front();
    } else {
        unanswered_ = true;
    }
    // A name typed without extension gets the default one, as the real dialog does.
    if (!s.fileResult.isEmpty() && !request.defaultExt.isEmpty() && QFileInfo(s.fileResult).suffix().isEmpty())
        s.fileResult += QLatin1Char('.') + request.defaultExt;
    log_.push_back(s);
    return s.fileResult;
}

// Hands over the next queued action, or an empty function when none is left, so the caller must
// test it before calling. The window is logged before the action can run, so boxes opened from
// inside it come later in the log.
std::function<void(Form&)> DialogScript::takeModal(Form& form)
{
    Shown s;
    s.cursor = cursorNow();
    s.kind = Kind::Modal;
    s.caption = form.Caption();
    std::function<void(Form&)> action;
    if (!modals_.empty()) {
        action = std::move(modals_.front());
        modals_.pop_front();
    } else {
        unanswered_ = true;
    }
    log_.push_back(s);
    return action;
}

}  // namespace ui
