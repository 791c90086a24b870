#pragma once
// What the tests of the returns share: one fresh database per test binary with its link, a
// temporary folder per test, file helpers, and a run that answers with its refusal's text.

#include "TestDatabase.h"

#include "sql/Database.h"
#include "ui/Handler.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& s, std::ostream* os) { *os << '[' << s.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace retornoteste {

class BancoRetorno : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!db) {
            db = std::make_unique<testsupport::TestDatabase>();
            conn = db->connect();
        }
        link = std::make_unique<sql::Database>(QStringLiteral("Data_Base"));
        link->Bind(conn);
    }
    static void TearDownTestSuite() { link.reset(); }

    // The file's bytes; "<sem arquivo>" when there is none.
    static QByteArray le(const QString& caminho)
    {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArrayLiteral("<sem arquivo>");
        return f.readAll();
    }
    static void poe(const QString& caminho, const QByteArray& bytes)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A run of the return; the refusal's text, or empty when it wrote the file.
    template <class Execucao, class Opcoes>
    static QString executa(const Opcoes& o)
    {
        try {
            Execucao e(*link, o);
            e.Executa();
        } catch (const std::exception& x) {
            return ui::ExceptionText(x);
        }
        return QString();
    }

    QTemporaryDir pasta;
    static inline std::unique_ptr<testsupport::TestDatabase> db;
    static inline PGconn* conn = nullptr;
    static inline std::unique_ptr<sql::Database> link;
};

}  // namespace retornoteste
