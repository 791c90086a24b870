#pragma once
// The fixture of the window tests: one fresh database per test binary, reached as the module
// reaches it (the link "Data_Base" bound to an open connection), filled once with the suite's
// own register (Suite::Cadastro()), plus helpers to drive windows: activation, key presses,
// captured errors, the session user's rights and grabs. Suite is the fixture that derives from
// it (each suite has its own database).

#include "QtPrinters.h"
#include "TestDatabase.h"
#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

template <class Suite>
class TesteJanelas : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!db) {
            db = std::make_unique<TestDatabase>();
            db->exec(Suite::Cadastro());
            conn = db->connect();
        }
        link = std::make_unique<sql::Database>(QStringLiteral("Data_Base"));
        link->Bind(conn);
    }
    static void TearDownTestSuite() { link.reset(); }

    // Errors that reach the error window are kept in erros; every test starts with all rights.
    void SetUp() override
    {
        erros.clear();
        ui::SetErrorHook([this](const std::exception& e) { erros << ui::ExceptionText(e); });
        exec(QStringLiteral("delete from torva.usuario_permissao"));
    }
    void TearDown() override
    {
        ui::SetErrorHook({});
        exec(QStringLiteral("delete from torva.usuario_permissao"));
    }

    static void exec(const QString& sql) { link->ExecSQL(sql); }
    // One value as the database holds it now (NULL as "<null>").
    static QString valor(const QString& sql)
    {
        sql::Query q(*link);
        q.SetSQL(sql);
        q.Open();
        if (q.IsEmpty())
            return QStringLiteral("<sem linha>");
        return q.Fields(0).IsNull() ? QStringLiteral("<null>") : q.Fields(0).AsString();
    }
    // The session user's rights (1 = denied).
    static void direitos(int noInsert, int noUpdate, int noDelete)
    {
        exec(QStringLiteral("delete from torva.usuario_permissao"));
        exec(QStringLiteral("insert into torva.usuario_permissao (usuario, no_insert, no_update, no_delete) "
                            "values (session_user, %1, %2, %3)")
                 .arg(noInsert)
                 .arg(noUpdate)
                 .arg(noDelete));
    }

    static void ativa(QWidget& w)
    {
        if (!w.isVisible())
            w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // A key pressed on the control that has the focus (or the window itself).
    static void tecla(QWidget& janela, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* alvo = QApplication::focusWidget();
        if (!alvo || alvo->window() != &janela)
            alvo = &janela;
        QTest::keyClick(alvo, k, m);
    }
    // A picture of the window in the build folder (GRAB_DIR), to look at after a run.
    static void grava(QWidget& w, const char* nome)
    {
        ASSERT_TRUE(w.grab().save(QStringLiteral(GRAB_DIR "/%1.png").arg(QString::fromLatin1(nome))));
    }

    QStringList erros;
    static inline std::unique_ptr<TestDatabase> db;
    static inline PGconn* conn = nullptr;
    static inline std::unique_ptr<sql::Database> link;
};

}  // namespace testsupport
