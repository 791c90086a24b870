#pragma once
// The one way the module puts a file on disk: written under a temporary name in the target's
// folder, locked while it is written, and renamed over the target only once complete and on
// disk, so that a failed run leaves the previous file as it was and no half file under the final
// name. A target that exists and is not a regular file (a device, a folder, a pipe) is refused
// before anything is written. A file-size limit (ulimit -f) makes the write fail with its
// reason instead of ending the process. Every failure is a textfile::Error of kind Write whose
// message is Portuguese and names the cause, the system's own text kept after it for support.

#include "textfile/TextFile.h"

#include <QString>

struct stat;

namespace textfile {

// The reason of a failed system call in Portuguese, followed by the system's own text between
// parentheses ("Não há espaço disponível no dispositivo (No space left on device)").
QString SystemReason(int errorNumber);
// The same for a text of the system's or of Qt's (as "No space left on device"); a text it does
// not know is named as the system's.
QString SystemReason(const QString& systemText);

// From now on a write beyond the process's file-size limit fails with EFBIG instead of ending
// the process with SIGXFSZ (a handler the host installed is kept).
void KeepFileSizeLimitFromKilling();

// Raises Error(Write) when Path (its links followed) exists and is not a regular file, or may not
// be written: for a writer that puts its own temporary files under the target's name.
void CheckTarget(const QString& path);

class TargetFile {
public:
    // Checks the target and opens its temporary file; Error(Write) when it cannot. A symbolic
    // link is followed: the file it names is replaced, the link stays.
    explicit TargetFile(const QString& path);
    ~TargetFile();
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    // Writes all of it or raises Error(Write).
    void Write(const char* data, qint64 size);
    void Write(const QByteArray& bytes) { Write(bytes.constData(), bytes.size()); }
    // Makes the data durable and puts it under the target's name. Without it the target is
    // untouched and the temporary file goes.
    void Commit();
    // Drops what was written (the target is untouched).
    void Cancel();

    // The target as given, and the temporary file (for a library that writes by file name).
    const QString& Path() const { return path_; }
    const QString& Temp() const { return temp_; }

    // Raises Error(Write) for a failure of the target: "Não foi possível gravar o arquivo ...".
    [[noreturn]] void Fail(int errorNumber) const;
    [[noreturn]] void Fail(const QString& reason, const QString& systemText = QString()) const;

    // The checks of CheckTarget; the mode of an existing target into st.
    static bool CheckTargetMode(const QString& path, const QString& final, struct stat& st);
    [[noreturn]] static void FailFor(const QString& path, const QString& reason, const QString& systemText);

private:
    QString path_;   // as given, for the messages
    QString final_;  // the file the links lead to
    QString temp_;
    int fd_ = -1;
    bool done_ = false;
};

}  // namespace textfile
