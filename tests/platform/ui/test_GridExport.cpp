// The spreadsheet export under faults: a file-size limit that cuts the library's temporary files,
// a cell the format cannot hold, temporary files left by a killed export.

#include "SpreadsheetReaders.h"
#include "UiTestDb.h"

#include "ui/GridExport.h"
#include "ui/Handler.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Lowers the file-size limit of the process for a while; writes past it fail instead of
// raising the signal that would end the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = saved_;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace

// Each fault ends in an error naming the file, the previous file as it was and no temporary file
// left in the folder; without a fault the export is complete.
TEST_F(UiDbTest, XlsxExportReportsFaultsAndKeepsThePreviousFile)
{
    struct Case {
        const char* name;
        QString sql;
        rlim_t limit;  // 0: none
        const char* error;  // part of the message; nullptr: succeeds
    };
    const QString big = QStringLiteral("select g, 'texto da linha' as texto, g * 1.5 as valor from generate_series(1, 30000) g");
    const std::vector<Case> cases = {
        {"file-size limit", big, 1024 * 1024, "incompleta"},
        {"file-size limit smaller than the zip", big, 4 * 1024, "gravar"},
        {"text longer than a cell holds", QStringLiteral("select repeat('x', 40000) as texto"), 0, "linha 2, coluna 1"},
        {"complete", big, 0, nullptr},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("planilha.xlsx"));
        put(target, "previous");
        sql::Query query(*db);
        query.SetSQL(c.sql);
        query.Open();
        QString error;
        try {
            std::unique_ptr<FileSizeLimit> limit;
            if (c.limit)
                limit = std::make_unique<FileSizeLimit>(c.limit);
            ui::ExportQueryToXlsx(query, target, QStringLiteral("Plan1"));
        } catch (const ui::Error& e) {
            error = e.Message();
        }
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, QStringList{QStringLiteral("planilha.xlsx")}) << c.name;
        if (c.error) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + target)) << c.name << ": "
                                                                                                   << error.toStdString();
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.name << ": " << error.toStdString();
            EXPECT_EQ(contents(target), QByteArray("previous")) << c.name;
        } else {
            EXPECT_TRUE(error.isEmpty()) << c.name << ": " << error.toStdString();
            const auto cells = readers::ReadXlsx(target);
            EXPECT_EQ(cells.at(QStringLiteral("B30001")).value, QStringLiteral("texto da linha")) << c.name;
            EXPECT_EQ(cells.at(QStringLiteral("C30001")).value, QStringLiteral("45000")) << c.name;
        }
    }
}

// A target that exists and is not a regular file is refused and stays what it was.
TEST_F(UiDbTest, XlsxExportRefusesATargetThatIsNoRegularFile)
{
    QTemporaryDir dir;
    const QString pasta = dir.filePath(QStringLiteral("pasta.xlsx"));
    ASSERT_TRUE(QDir().mkdir(pasta));
    sql::Query query(*db);
    query.SetSQL(QStringLiteral("select 1 as um"));
    query.Open();
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/dev/full"), QStringLiteral("o destino é um dispositivo, não um arquivo comum.")},
        {pasta, QStringLiteral("o destino é uma pasta, não um arquivo.")},
    };
    for (const auto& [target, reason] : cases) {
        QString error;
        try {
            ui::ExportQueryToXlsx(query, target, QStringLiteral("Plan1"));
        } catch (const ui::Error& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(target, reason));
        EXPECT_EQ(QFileInfo(target).isFile(), false) << target.toStdString();
    }
    EXPECT_TRUE(QDir(pasta).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// Temporary files of exports that were killed go at the next export to the folder; one an export
// is writing now (locked), and files the exports do not name, stay.
TEST_F(UiDbTest, XlsxExportRemovesTemporariesOfKilledExports)
{
    QTemporaryDir dir;
    const QStringList stale = {QStringLiteral(".~exportacao-0123456789abcdef.tmp"), QStringLiteral(".~exportacao-00000000000000ff.tmp")};
    const QStringList kept = {QStringLiteral(".~exportacao-fedcba9876543210.tmp"), QStringLiteral(".~exportacao-curto.tmp"),
                              QStringLiteral("~exportacao-0123456789abcdef.tmp"), QStringLiteral("dados.tmp")};
    for (const auto& n : stale + kept)
        put(dir.filePath(n), "x");
    const int live = ::open(QFile::encodeName(dir.filePath(kept[0])).constData(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    ui::ExportQueryToXlsx(*q, dir.filePath(QStringLiteral("lista.xlsx")), QStringLiteral("Plan1"));
    ::close(live);
    QStringList expected = kept;
    expected << QStringLiteral("lista.xlsx");
    expected.sort();
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, expected);
}
