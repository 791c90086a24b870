#pragma once
// The one dialog service: every message box, question and file dialog of the module goes
// through it. Captions and button texts follow the interface language; the text is shown exactly
// as given (plain text, trailing blanks kept, a lone CR is a line break). Tests install a
// DialogScript that answers from a queue and records what was shown.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace ui {

class Form;

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

enum Button : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using Buttons = unsigned;

// Modal results, with the values callers compare against (6 = Yes).
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// Shows a message box and returns the modal result of the button pressed (closing the box gives
// Cancel when it has one, else No, else OK).
int MessageDlg(const QString& text, MsgType type, Buttons buttons);
// The same in a box with a caption of its own (an empty caption: the type's).
int MessageBoxCaption(const QString& text, const QString& caption, MsgType type, Buttons buttons);
void ShowInformation(const QString& text);
void ShowWarning(const QString& text);
void ShowError(const QString& text);
// Confirmation with Yes and No: true for Yes.
bool AskYesNo(const QString& text);
// Confirmation with Yes, No and Cancel: mrYes, mrNo or mrCancel.
int AskYesNoCancel(const QString& text);

// Caption of a message box of that type in the interface language.
QString MessageCaption(MsgType type);

struct FileDialogRequest {
    QString title;
    // Delphi filter form: "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS".
    QString filter;
    // Added to a name typed without extension.
    QString defaultExt;
    QString fileName;
    QString initialDir;
};
// A save-file dialog; the chosen name, or empty when cancelled. It does not ask about an
// existing file: callers that must ask do so through MessageDlg.
QString ExecuteSaveDialog(const FileDialogRequest& request);
// The filter turned into Qt's form ("Excel XLSX (*.XLSX);;Excel XLS (*.XLS)").
QString QtFilter(const QString& delphiFilter);

// Test double for the service: while one exists, nothing is shown on screen.
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    static DialogScript* Current();

    enum class Kind { Message, SaveFile, Modal };
    struct Shown {
        Kind kind;
        MsgType type = MsgType::Information;
        QString caption;
        QString text;  // exactly as the caller gave it
        Buttons buttons = 0;
        FileDialogRequest file;
        int result = mrNone;
        QString fileResult;
        // The mouse cursor over the box while it waited (the application's override shape; -1 none).
        int cursor = -1;
    };

    // Answers for the next questions (message boxes with more than an OK button), in order.
    // Boxes with only OK are answered OK without a queued answer.
    void Answer(int modalResult);
    // Answer for the next save-file dialog; an empty name cancels it.
    void AnswerFile(const QString& fileName);
    // Action run inside the next modal window's loop (Form::ShowModal); it should close the
    // window. A modal window with no queued action closes at once with Cancel.
    void OnModal(std::function<void(Form&)> action);

    const std::vector<Shown>& Log() const { return log_; }
    // Texts of the message boxes shown, in order.
    QStringList Messages() const;
    const Shown& Last() const { return log_.back(); }
    void Clear() { log_.clear(); }
    bool Unanswered() const { return unanswered_; }

    // Used by the service.
    int message(const QString& text, MsgType type, Buttons buttons, const QString& caption = {});
    QString saveFile(const FileDialogRequest& request);
    std::function<void(Form&)> takeModal(Form& form);

private:
    DialogScript* previous_;
    std::deque<int> answers_;
    std::deque<QString> files_;
    std::deque<std::function<void(Form&)>> modals_;
    std::vector<Shown> log_;
    bool unanswered_ = false;
};

}  // namespace ui
