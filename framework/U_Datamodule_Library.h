#pragma once
// The library data module: the module's one database link "Data_Base", the translation
// dispatcher and the grid pack's localizer. Created at start-up, freed by LibExit.

#include "sql/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace ui {
class LanguageDispatcher;
}

// Texts of the grid pack, translated from "traducaodevexpress.ini" in the host's folder: an INI
// file with one section per language, "key=text" lines. The section with index 1 (the second;
// the last when there are fewer) is the active one.
class TcxLocalizer {
public:
    // Loads the file; false when it does not exist or holds no section (the pack's texts stay).
    bool LoadFromFile(const QString& path);
    void SetLanguageIndex(int index);
    void Activate();
    bool Active() const { return active_; }
    QStringList Languages() const { return order_; }
    // The text for key in the active language, or the fallback.
    QString Translate(const QString& key, const QString& fallback) const;

private:
    QStringList order_;
    QHash<QString, QHash<QString, QString>> sections_;
    int index_ = 0;
    bool active_ = false;
};

// Module settings for a connection the link opens by itself (never the host's connection). Read
// from the environment (APURACAO_SERVER_NAME, APURACAO_USER_NAME, APURACAO_PASSWORD,
// APURACAO_ROLE_PASSWORD) or else from the INI file named by APURACAO_SETTINGS (section
// [connection]: server_name, user_name, password, role_password). No secret is kept in code.
struct ConfiguracaoModulo {
    QString ServerName;
    QString UserName = QStringLiteral("torva$admin");
    QString Password;
    QString RolePassword;
    static ConfiguracaoModulo Carrega();
};

class TDataModule_Library {
public:
    TDataModule_Library();
    ~TDataModule_Library();
    TDataModule_Library(const TDataModule_Library&) = delete;
    TDataModule_Library& operator=(const TDataModule_Library&) = delete;

    sql::Database Database1{QStringLiteral("Data_Base")};
    ui::LanguageDispatcher& siLangDispatcher_Main;
    TcxLocalizer cxLocalizer;

    // The parameter list the link starts with (the defaults, with the module's settings).
    static QStringList ParametrosPadrao(const ConfiguracaoModulo& cfg);

    void DataModuleCreate();
    // Runs after Database1 connected by itself: the application role, the session formats and
    // the current company from "DEFAULT COMPANY" (1 when missing or not a number).
    void Database1AfterConnect(sql::Database& Sender);
    void SetEmpresa(double codigo_empresa);
    // Removes the work-table rows of connections that ended. Runs when the module takes a
    // connection (its own or the host's), only outside a transaction, and never fails the caller:
    // a failure is reported on standard error.
    static void LimpaSessoesEncerradas(sql::Database& db);

    // Folder of the host's executable (where the localizer file is looked for).
    static QString PastaHost();

private:
    ConfiguracaoModulo cfg_;
};

extern TDataModule_Library* DataModule_Library;
