#pragma once
// One fresh database for the window tests, reached as the module reaches it (the link
// "Data_Base" bound to an open connection), with small tables of its own, plus helpers to drive
// windows: activation, key presses, captured errors and grabs.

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
#include <ostream>

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class JanelasTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!db) {
            db = std::make_unique<testsupport::TestDatabase>();
            db->exec(R"(
                create table win_registro (id integer primary key, nome varchar(40) not null,
                    valor numeric(15,2) not null default 0 check (valor >= 0), ativo varchar(1), data date, obs text);
                create table win_item (id integer primary key, registro integer not null references win_registro,
                    descricao varchar(40));
                create table win_log (texto text);
                create sequence win_seq start 100;
                create table win_lista (id integer primary key, nome varchar(40), valor numeric(15,2), data date,
                    tipo varchar(1));
                insert into win_lista values
                  (1, 'ALFA LTDA', 10.5, date '2024-01-15', 'A'),
                  (2, 'Beta S/A', 200, date '2024-02-01', 'B'),
                  (3, 'GAMA ME', 3000.75, date '2023-12-31', 'A'),
                  (4, 'Delta Alfa', null, null, 'C');
            )");
            conn = db->connect();
        }
        link = std::make_unique<sql::Database>(QStringLiteral("Data_Base"));
        link->Bind(conn);
    }
    static void TearDownTestSuite() { link.reset(); }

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
    static void grava(QWidget& w, const char* nome)
    {
        w.grab().save(QStringLiteral(GRAB_DIR "/%1.png").arg(QString::fromLatin1(nome)));
    }

    QStringList erros;
    static inline std::unique_ptr<testsupport::TestDatabase> db;
    static inline PGconn* conn = nullptr;
    static inline std::unique_ptr<sql::Database> link;
};
