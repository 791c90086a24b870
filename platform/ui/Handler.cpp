/*
 * Runs an event handler and turns whatever it throws into a result and at most one report. Run
 * keeps the exception until the handler's scope has been left, then passes it to the hook set
 * through SetErrorHook, or to an error dialog while that hook is empty. Abort throws the one
 * exception that Run drops without a report.
 */
#include "ui/Handler.h"

#include "sql/SqlErrors.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"

#include "textfile/TargetFile.h"

#include <optional>
#include <utility>

namespace ui {

namespace {
ErrorHook& hookSlot()
{
    static ErrorHook hook;
    return hook;
}

void defaultHook(const std::exception& error)
{
    MessageDlg(ExceptionText(error), MsgType::Error, Buttons(mbOK));
}
}  // namespace

void SetErrorHook(ErrorHook hook) { hookSlot() = std::move(hook); }
const ErrorHook& CurrentErrorHook() { return hookSlot(); }

QString ExceptionText(const std::exception& error)
{
    if (auto* e = dynamic_cast<const Error*>(&error))
        return e->Message();
    if (auto* e = dynamic_cast<const sql::DatabaseError*>(&error))
        return e->Message();
    return QString::fromUtf8(error.what());
}

QString SystemReason(const QString& text) { return textfile::SystemReason(text); }

bool Run(const std::function<void()>& fn)
{
    auto report = [](const std::exception& e) {
        // A failing hook must not take the event loop down with it.
        try {
            if (hookSlot())
                hookSlot()(e);
            else
                defaultHook(e);
        } catch (...) {
        }
    };
    // The error is reported once the wait cursor of the handler is gone.
    std::optional<Error> outro;
    // Keeps the exception with its dynamic type; a copy taken as std::exception would lose it, and
    // the casts in ExceptionText would then miss Message().
    std::exception_ptr falha;
    try {
        BusyCursor espera;
        fn();
        return true;
    } catch (const sql::SilentAbort&) {
        return false;
    } catch (const std::exception&) {
        falha = std::current_exception();
    } catch (...) {
        // A thrown value outside std::exception carries no readable text, so an Error stands in
        // and the hook still gets its type.
        outro.emplace(QStringLiteral("Erro desconhecido"));
    }
    if (outro) {
        report(*outro);
        return false;
    }
    try {
        std::rethrow_exception(falha);
    } catch (const std::exception& e) {
        report(e);
    }
    return false;
}

void Abort() { throw sql::SilentAbort(); }

}  // namespace ui
