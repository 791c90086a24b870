#include "ui/Handler.h"

#include "sql/SqlErrors.h"
#include "ui/Dialogs.h"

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
    try {
        fn();
        return true;
    } catch (const sql::SilentAbort&) {
    } catch (const std::exception& e) {
        report(e);
    } catch (...) {
        report(Error(QStringLiteral("Erro desconhecido")));
    }
    return false;
}

void Abort() { throw sql::SilentAbort(); }

}  // namespace ui
