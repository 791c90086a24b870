// The host: plays the enterprise suite. It opens the database connection, leaves the session
// parameters for the module in TORVA.TORVA_SESSION, loads the module, hands the connection over
// and opens the assessment list, then unloads the module.
//
//   apuracao-host [--conninfo "<libpq conninfo>"] [--language 1|2|3] [--company N]
//                 [--modal] [--module PATH] [--screenshot FILE.png]
// --screenshot saves a picture of the window the module opened and closes it (for machines
// without a screen: QT_QPA_PLATFORM=offscreen).
// Without --conninfo the usual PG* environment applies.

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <dlfcn.h>
#include <libpq-fe.h>

using DBSyncFn = int (*)(void*, void*, void*);
using ExFn = void (*)(void*, unsigned char);
using LibExitFn = int (*)();

namespace {

bool exec(PGconn* c, const char* sql, int n, const char* const* values) {
    PGresult* r = PQexecParams(c, sql, n, nullptr, values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) std::fprintf(stderr, "apuracao-host: %s", PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

// The connection settings the module takes over. Never the user name or the password: the
// module works on this open connection and needs neither.
bool writeSessionParameters(PGconn* c, const QString& language, const QString& company) {
    const QList<QPair<QString, QString>> rows = {{"LANGUAGE", language}, {"DEFAULT COMPANY", company}};
    int order = 0;
    for (const auto& [key, value] : rows) {
        const QByteArray name = ("*BDE*" + key).toUtf8(), v = value.toUtf8(), n = QByteArray::number(++order);
        const char* params[] = {name.constData(), v.constData(), n.constData()};
        if (!exec(c, "INSERT INTO torva.torva_session (name, c_value, n_value) VALUES ($1, $2, $3::integer)", 3, params))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("apuracao-host");
    QCommandLineParser cli;
    cli.setApplicationDescription("Host of the ICMS/IPI assessment module");
    cli.addHelpOption();
    QCommandLineOption conninfo("conninfo", "libpq connection string (default: PG* environment).", "conninfo");
    QCommandLineOption language("language", "Interface language: 1 Portuguese, 2 Spanish, 3 English.", "n", "1");
    QCommandLineOption company("company", "Default company code.", "n", "1");
    QCommandLineOption modal("modal", "Open the assessment list modally.");
    QCommandLineOption module("module", "Path of libapuracao.so.", "path");
    QCommandLineOption screenshot("screenshot", "Save a picture of the opened window and close it.", "file");
    cli.addOptions({conninfo, language, company, modal, module, screenshot});
    cli.process(app);

    QString modulePath = cli.value(module);
    if (modulePath.isEmpty()) {
        const QString beside = QCoreApplication::applicationDirPath() + "/libapuracao.so";
        modulePath = QFileInfo::exists(beside) ? beside : QString::fromUtf8(APURACAO_MODULE_BUILD_PATH);
    }

    PGconn* conn = PQconnectdb(cli.value(conninfo).toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "apuracao-host: %s", PQerrorMessage(conn));
        PQfinish(conn);
        return 1;
    }
    PQsetClientEncoding(conn, "UTF8");
    if (!writeSessionParameters(conn, cli.value(language), cli.value(company))) {
        PQfinish(conn);
        return 1;
    }

    void* lib = dlopen(modulePath.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "apuracao-host: cannot load %s: %s\n", qPrintable(modulePath), dlerror());
        PQfinish(conn);
        return 1;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    auto open = reinterpret_cast<ExFn>(dlsym(lib, "Ex_F_ApuracaoIcmsIPI"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
    if (!dbSync || !open || !libExit) {
        std::fprintf(stderr, "apuracao-host: %s lacks its exports\n", qPrintable(modulePath));
        dlclose(lib);
        PQfinish(conn);
        return 1;
    }

    int rc = 0;
    if (dbSync(&app, conn, nullptr) != 0) rc = 1;
    if (cli.isSet(screenshot)) {
        const QString file = cli.value(screenshot);
        QTimer::singleShot(1500, &app, [file, &rc] {
            QWidget* shown = QApplication::activeModalWidget();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!shown && w->isVisible()) shown = w;
            if (!shown || !shown->grab().save(file)) {
                std::fprintf(stderr, "apuracao-host: no window to picture\n");
                rc = 1;
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible()) w->close();
            QApplication::quit();
        });
    }
    const bool isModal = cli.isSet(modal);
    open(&app, isModal ? 1 : 0);
    if (!isModal) {
        bool shown = false;
        for (QWidget* w : QApplication::topLevelWidgets()) shown = shown || w->isVisible();
        if (shown) rc = app.exec();  // until the user closes the list
    }
    libExit();
    dlclose(lib);
    PQfinish(conn);
    return rc;
}
