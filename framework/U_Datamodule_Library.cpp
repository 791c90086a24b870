/*
 * Prepares the module's database link and the grid texts. The constructor turns the settings into
 * link parameters, hooks the session set-up to the connect event and then loads the translation
 * file. When the link connects, the hook sets the role, the session formats and the company in
 * that order, and a failure there reaches the caller. The clean-up of ended sessions comes last
 * and only reports its failures.
 */
#include "U_Datamodule_Library.h"

#include "sql/Query.h"
#include "ui/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <cstdio>

TDataModule_Library* DataModule_Library = nullptr;

// ---- TcxLocalizer ----

bool TcxLocalizer::LoadFromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    // Cleared only once the file is open, so a file that cannot be opened leaves the texts loaded
    // before in place.
    order_.clear();
    sections_.clear();
    QTextStream in(&f);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            // A section name that comes back adds to the same section and keeps its first
            // position, because the language index counts positions in order_.
            if (!order_.contains(section)) order_ << section;
            continue;
        }
        const int eq = line.indexOf(u'=');
        // Drops lines without "=", lines with nothing before it and lines ahead of the first
        // section.
        if (eq <= 0 || section.isEmpty()) continue;
        // The first "=" splits the line: "a = b=c" stores " b=c" under "a", so the text keeps its
        // leading blank. A repeated key takes the later text.
        sections_[section].insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return !order_.isEmpty();
}

void TcxLocalizer::SetLanguageIndex(int index) { index_ = index; }

void TcxLocalizer::Activate() { active_ = !order_.isEmpty(); }

QString TcxLocalizer::Translate(const QString& key, const QString& fallback) const {
    // The test for an empty list must come before the clamp, whose upper bound would otherwise be
    // -1, below its lower one.
    if (!active_ || order_.isEmpty()) return fallback;
    // With a single section, index 1 becomes 0, so that section is used.
    const int i = std::clamp(index_, 0, int(order_.size()) - 1);
    // value() returns a temporary, which the const reference keeps alive to the end of the method.
    // A section without entries gives an empty table and so the fallback.
    const auto& texts = sections_.value(order_[i]);
    const auto it = texts.find(key);
    return it == texts.end() ? fallback : it.value();
}

// ---- ConfiguracaoModulo ----

ConfiguracaoModulo ConfiguracaoModulo::Carrega() {
    ConfiguracaoModulo c;
    const QString file = qEnvironmentVariable("APURACAO_SETTINGS");
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        QSettings s(file, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("connection"));
        c.ServerName = s.value(QStringLiteral("server_name"), c.ServerName).toString();
        c.UserName = s.value(QStringLiteral("user_name"), c.UserName).toString();
        c.Password = s.value(QStringLiteral("password")).toString();
        c.RolePassword = s.value(QStringLiteral("role_password")).toString();
    }
    auto env = [](const char* name, QString& target) {
        // Tests for being set, not for having text: a variable set to nothing still replaces the
        // value from the file.
        if (qEnvironmentVariableIsSet(name)) target = qEnvironmentVariable(name);
    };
    env("APURACAO_SERVER_NAME", c.ServerName);
    env("APURACAO_USER_NAME", c.UserName);
    env("APURACAO_PASSWORD", c.Password);
    env("APURACAO_ROLE_PASSWORD", c.RolePassword);
    return c;
}

// ---- TDataModule_Library ----

TDataModule_Library::TDataModule_Library() : siLangDispatcher_Main(ui::LanguageDispatcher::Instance()) {
    cfg_ = ConfiguracaoModulo::Carrega();
    Database1.SetParams(ParametrosPadrao(cfg_));
    // Installed before anything here can open the link, so that the first connection already gets
    // its role and company.
    Database1.AfterConnect = [this](sql::Database& d) { Database1AfterConnect(d); };
    siLangDispatcher_Main.SetActiveLanguage(ui::Portuguese);
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    // Closing the link never closes a host's connection (an unbound link owns its own).
    try {
        // An exception leaving a destructor would end the process, so a failed close is dropped.
        Database1.Close();
    } catch (...) {
    }
}

// Database1AfterConnect reads "DEFAULT COMPANY" back by its name, so the two spellings must stay
// the same.
QStringList TDataModule_Library::ParametrosPadrao(const ConfiguracaoModulo& cfg) {
    QStringList p = {
        QStringLiteral("SERVER NAME=") + cfg.ServerName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + cfg.UserName,
        QStringLiteral("PASSWORD=") + cfg.Password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
    return p;
}

QString TDataModule_Library::PastaHost() {
    // applicationDirPath needs an application object; without one the folder comes from the
    // system's link to the running executable.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

void TDataModule_Library::DataModuleCreate() {
    const QString path = QDir(PastaHost()).filePath(QStringLiteral("traducaodevexpress.ini"));
    // Activate must follow the load, since it only takes effect when sections are present. Without
    // the file the localizer stays inactive and Translate returns its fallbacks.
    if (QFileInfo::exists(path) && cxLocalizer.LoadFromFile(path)) {
        cxLocalizer.SetLanguageIndex(1);
        cxLocalizer.Activate();
    }
}

void TDataModule_Library::Database1AfterConnect(sql::Database& Sender) {
    // PostgreSQL roles carry no password of their own: the login user must be a member of the
    // application role. The role password setting is read for compatibility and never sent.
    {
        // The role comes first because PostgreSQL checks the rights of the calls that follow
        // against it.
        sql::Query q(Sender);
        q.SetSQL(QStringLiteral("SET ROLE torva_user"));
        q.ExecSQL();
    }
    {
        sql::Query q(Sender);
        q.SetSQL(QStringLiteral("CALL torva.set_nls_parameters()"));
        q.ExecSQL();
    }
    bool ok = false;
    // A failed conversion returns 0, so ok is what tells a bad text from a real 0: "7" selects
    // company 7, while "abc" selects 1.
    double empresa = Sender.ParamValue(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    if (!ok) empresa = 1;
    SetEmpresa(empresa);
    LimpaSessoesEncerradas(Sender);
}

void TDataModule_Library::LimpaSessoesEncerradas(sql::Database& db) {
    // The status must be exactly idle, so a broken connection, which libpq reports as unknown, is
    // skipped as well.
    try {
        // A failed statement inside the host's open transaction would undo its work.
        if (PQtransactionStatus(db.Handle()) != PQTRANS_IDLE) return;
        db.ExecSQL(QStringLiteral("SELECT torva.limpa_sessoes_encerradas()"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "apuracao: limpeza das tabelas de trabalho: %s\n", e.what());
    }
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    sql::Query q(Database1);
    q.SetSQL(QStringLiteral("CALL pkg_torva.set_empresa(:empresa)"));
    q.ParamByName(QStringLiteral("empresa")).SetFloat(codigo_empresa);
    q.ExecSQL();
}
