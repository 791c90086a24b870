#include "ui/Handler.h"

#include "sql/SqlErrors.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"

#include <cerrno>
#include <cstring>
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

QString SystemReason(const QString& text)
{
    // The machine has no Portuguese messages of its own: the reasons a file write meets.
    static const std::pair<int, const char*> motivos[] = {
        {ENOENT, "Arquivo ou diretório inexistente"},
        {EACCES, "Permissão negada"},
        {EPERM, "Operação não permitida"},
        {ENOSPC, "Não há espaço disponível no dispositivo"},
        {EFBIG, "Arquivo muito grande"},
        {EDQUOT, "Cota de disco excedida"},
        {EROFS, "Sistema de arquivos somente para leitura"},
        {EISDIR, "É um diretório"},
        {ENOTDIR, "Não é um diretório"},
        {EEXIST, "Arquivo já existe"},
        {ENAMETOOLONG, "Nome de arquivo muito longo"},
        {EIO, "Erro de entrada/saída"},
        {EMFILE, "Muitos arquivos abertos"},
        {EBUSY, "Dispositivo ou recurso está ocupado"},
        {ETXTBSY, "Arquivo de texto ocupado"},
    };
    const QString t = text.trimmed();
    for (const auto& [numero, pt] : motivos)
        if (t.compare(QString::fromLocal8Bit(std::strerror(numero)), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(pt);
    return text;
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
    // The error is reported once the wait cursor of the handler is gone.
    std::optional<Error> outro;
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
