/*
 * Writes a file under a temporary name and puts it in the target's place only when complete. The
 * constructor resolves links, checks the target and creates a locked temporary beside it; Write
 * fills it, and Commit syncs it and renames it over the target. Without Commit, Cancel (also run
 * by the destructor) removes the temporary and the old target stays as it was. A failing Write or
 * Commit cancels first and then throws an Error with the translated reason, so the object cannot
 * be written to again.
 */
#include "textfile/TargetFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace textfile {

namespace {

// The machine has no Portuguese messages of its own: the reasons a file operation meets.
const std::pair<int, const char*> kReasons[] = {
    {ENOENT, "arquivo ou pasta inexistente"},
    {EACCES, "permissão negada"},
    {EPERM, "operação não permitida"},
    {ENOSPC, "não há espaço disponível no disco"},
    {EFBIG, "o arquivo passou do limite de tamanho de arquivo do sistema"},
    {EDQUOT, "a cota de disco do usuário foi excedida"},
    {EROFS, "o disco é somente para leitura"},
    {EISDIR, "é uma pasta"},
    {ENOTDIR, "parte do caminho não é uma pasta"},
    {EEXIST, "o arquivo já existe"},
    {ENAMETOOLONG, "nome de arquivo muito longo"},
    {EIO, "erro de entrada e saída no disco"},
    {EMFILE, "arquivos abertos demais"},
    {ENFILE, "arquivos abertos demais no sistema"},
    {EBUSY, "o dispositivo ou recurso está ocupado"},
    {ETXTBSY, "o arquivo está em uso"},
    {ELOOP, "ligações simbólicas demais no caminho"},
    {EXDEV, "a pasta temporária e o destino estão em discos diferentes"},
    {EINVAL, "argumento inválido"},
    {ENXIO, "dispositivo inexistente"},
    {ENODEV, "dispositivo inexistente"},
};

QString SystemText(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

// Temporary files are named ".~exportacao-<16 hex digits>.tmp" and locked while written; one
// whose lock is free was left by a run that was killed, and the next run into that folder
// removes it.
const QRegularExpression& TemporaryPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\.~exportacao-[0-9a-f]{16}\\.tmp$"));
    return re;
}

void RemoveAbandonedTemporaries(const QDir& folder)
{
    // Hidden is needed because the names begin with a dot.
    const QStringList names =
        folder.entryList({QStringLiteral(".~exportacao-*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        // The wildcard also lets through names such as ".~exportacao-notes.tmp"; only the exact
        // form with 16 hex digits may be deleted.
        if (!TemporaryPattern().match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        // O_NOFOLLOW makes the open fail on a symbolic link with such a name, which is then passed
        // over.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // LOCK_NB fails at once when a writer still holds its lock, so that file stays. flock
        // belongs to the open file, so this also holds for another TargetFile in the same process.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

// The file a chain of symbolic links leads to (a dangling link: the file it would create).
QString FollowLinks(const QString& path)
{
    QString current = path;
    // The limit ends a chain that circles, such as a -> b -> a, which would otherwise loop for
    // ever.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo fi(current);
        if (!fi.isSymLink())
            return current;
        current = fi.symLinkTarget();
    }
    return current;
}

QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("o destino é uma pasta, não um arquivo");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("o destino é um dispositivo, não um arquivo comum");
    if (S_ISFIFO(mode))
        return QStringLiteral("o destino é um pipe, não um arquivo comum");
    if (S_ISSOCK(mode))
        return QStringLiteral("o destino é um socket, não um arquivo comum");
    return QStringLiteral("o destino não é um arquivo comum");
}

}  // namespace

// The target's mode into st; false when it does not exist. Refuses one that is no regular file or
// may not be written.
bool TargetFile::CheckTargetMode(const QString& path, const QString& final, struct stat& st)
{
    const QByteArray target = QFile::encodeName(final);
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        FailFor(path, KindOf(st.st_mode), QString());
    // A rename needs write permission on the folder, not on the file it replaces, so a read-only
    // target has to be refused here.
    if (exists && ::access(target.constData(), W_OK) != 0) {
        const int e = errno;
        FailFor(path, SystemReason(e), SystemText(e));
    }
    return exists;
}

void CheckTarget(const QString& path)
{
    struct stat st {};
    TargetFile::CheckTargetMode(path, FollowLinks(path), st);
}

// ENOSPC gives the Portuguese reason followed by the system's text in brackets, or the reason
// alone when both are the same words. A number not in kReasons is shown as it is, with the
// system's text.
QString SystemReason(int errorNumber)
{
    const QString system = SystemText(errorNumber);
    for (const auto& [number, pt] : kReasons)
        if (number == errorNumber) {
            const QString reason = QString::fromUtf8(pt);
            return reason.compare(system, Qt::CaseInsensitive) == 0 ? reason
                                                                     : QStringLiteral("%1 (%2)").arg(reason, system);
        }
    return QStringLiteral("erro do sistema %1 (%2)").arg(errorNumber).arg(system);
}

// Finds the number again by comparing the text with strerror of each listed error: "Permission
// denied" matches EACCES and gets its Portuguese reason. This depends on the text being in the
// language strerror uses now; otherwise the text is quoted as received.
QString SystemReason(const QString& systemText)
{
    const QString t = systemText.trimmed();
    for (const auto& [number, pt] : kReasons)
        if (t.compare(SystemText(number), Qt::CaseInsensitive) == 0)
            return SystemReason(number);
    if (t.isEmpty())
        return QStringLiteral("erro do sistema");
    return QStringLiteral("erro do sistema (%1)").arg(t);
}

void KeepFileSizeLimitFromKilling()
{
    struct sigaction now {};
    // By default SIGXFSZ kills the process when a file passes the size limit; ignored, it lets
    // write fail with EFBIG, which can be reported. The setting holds for the whole process, so a
    // handler already installed is kept. sa_handler has a meaning only without SA_SIGINFO, hence
    // the order of the tests.
    if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL)
        ::signal(SIGXFSZ, SIG_IGN);
}

// A constructor that throws gets no destructor call, so every refusal comes before a temporary
// file exists; the steps after a successful open do not throw.
TargetFile::TargetFile(const QString& path) : path_(path)
{
    if (path.trimmed().isEmpty())
        Fail(QStringLiteral("o nome do arquivo não foi informado"));
    KeepFileSizeLimitFromKilling();
    // Renaming over a symbolic link would replace the link itself, so the file it leads to becomes
    // the target. Messages keep the path the caller gave.
    final_ = FollowLinks(path);
    struct stat st {};
    const bool exists = CheckTargetMode(path_, final_, st);
    const QFileInfo fi(final_);
    // The temporary goes in the target's own folder because rename cannot move a file to another
    // file system.
    const QDir folder = fi.absoluteDir();
    RemoveAbandonedTemporaries(folder);
    // O_EXCL refuses a name already in use; only that case draws another number, up to 16 times,
    // and other errors end the attempt. The number is padded to 16 digits (0x1f becomes
    // "000000000000001f") so that TemporaryPattern recognises the name.
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        temp_ = folder.filePath(QStringLiteral(".~exportacao-%1.tmp")
                                    .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
        fd_ = ::open(QFile::encodeName(temp_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            const int e = errno;
            temp_.clear();
            Fail(e);
        }
    }
    if (fd_ < 0) {
        temp_.clear();
        Fail(EEXIST);
    }
    ::flock(fd_, LOCK_EX);
    // The new file keeps the permissions of the one it replaces.
    if (exists)
        ::fchmod(fd_, st.st_mode & 07777);
}

TargetFile::~TargetFile() { Cancel(); }

// May be called repeatedly: after a Commit or an earlier Cancel, done_ is true and fd_ is -1, so
// nothing happens. The name is removed before the close gives up the lock.
void TargetFile::Cancel()
{
    if (!done_ && !temp_.isEmpty())
        ::unlink(QFile::encodeName(temp_).constData());
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    done_ = true;
}

void TargetFile::Fail(int errorNumber) const { Fail(SystemReason(errorNumber), SystemText(errorNumber)); }

void TargetFile::Fail(const QString& reason, const QString& systemText) const { FailFor(path_, reason, systemText); }

void TargetFile::FailFor(const QString& path, const QString& reason, const QString& systemText)
{
    Error e(Error::Kind::Write, QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(path, reason));
    e.Path = path;
    e.SystemText = systemText;
    throw e;
}

void TargetFile::Write(const char* data, qint64 size)
{
    if (fd_ < 0)
        Fail(QStringLiteral("o arquivo já foi fechado"));
    // write may take only part of the data: of 65536 bytes it may accept 40000, and the next pass
    // sends the other 25536. A call interrupted by a signal is repeated.
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved first because the unlink and close in Cancel may change errno.
            const int e = errno;
            Cancel();
            Fail(e);
        }
        // No progress without an error would repeat endlessly, so it is treated as a full disk.
        if (n == 0) {
            Cancel();
            Fail(ENOSPC);
        }
        data += n;
        size -= n;
    }
}

// The order matters: the data is synced before the rename, or a crash could leave the target's
// name on incomplete content. EINVAL from fsync means the file cannot be synced at all, as on some
// file systems, and is accepted.
void TargetFile::Commit()
{
    if (fd_ < 0)
        Fail(QStringLiteral("o arquivo já foi fechado"));
    // A full disk may show only when the data reaches it.
    if (::fsync(fd_) != 0 && errno != EINVAL) {
        const int e = errno;
        Cancel();
        Fail(e);
    }
    if (::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(final_).constData()) != 0) {
        const int e = errno;
        Cancel();
        Fail(e);
    }
    // The temporary name is gone after the rename; done_ keeps Cancel from trying to remove it.
    done_ = true;
    ::close(fd_);
    fd_ = -1;
    // The new name on disk too (a folder that cannot be synced is no failure of the file).
    const int dir = ::open(QFile::encodeName(QFileInfo(final_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace textfile
