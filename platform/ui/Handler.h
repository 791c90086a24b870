#pragma once
// The one wrapper every event handler runs through. A silent abort ends the handler quietly (the
// handler has shown its own message); any other exception goes to the error-window hook. No
// exception crosses the Qt event loop.

#include <QString>
#include <exception>
#include <functional>

namespace ui {

// Receives every exception that escapes a handler (SilentAbort excepted). The module installs its
// error window here; until then the text is shown as an error message through the dialog service.
using ErrorHook = std::function<void(const std::exception& error)>;
void SetErrorHook(ErrorHook hook);
const ErrorHook& CurrentErrorHook();

// Runs fn; SilentAbort is swallowed, other exceptions go to the hook. Returns false when fn did
// not run to its end.
bool Run(const std::function<void()>& fn);

// Wraps fn so that it runs through Run (for connecting to Qt signals).
inline std::function<void()> Guarded(std::function<void()> fn)
{
    return [f = std::move(fn)] { Run(f); };
}

// Ends the current user action without a message.
[[noreturn]] void Abort();

// The text of an exception as the error window receives it.
QString ExceptionText(const std::exception& error);

// The system's reason for a failed file operation (Qt's or the C library's English text, as
// "No space left on device") in Portuguese, the system's text kept after it for support.
QString SystemReason(const QString& text);

// An error of the system's own (a refusal raised as an exception, a failed export).
class Error : public std::exception {
public:
    explicit Error(const QString& message) : message_(message), utf8_(message.toUtf8()) {}
    const char* what() const noexcept override { return utf8_.constData(); }
    const QString& Message() const { return message_; }

private:
    QString message_;
    QByteArray utf8_;
};

}  // namespace ui
