#pragma once
// The fixture of the Sintegra tests: one fresh database reached as the module reaches it (the
// link "Data_Base" bound to an open connection) with the companies, counterparts and documents of
// cadastro.sql, reloaded before each test, and a folder of its own for each test's files.

#include "ConfereSintegra.h"
#include "RetornoTeste.h"
#include "U_ExportacaoSintegra.h"

#include "sql/Database.h"
#include "sql/Query.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace sintegrateste {

// Blanks, zeros and a text blank-padded, for lines typed by hand.
inline QString B(int n) { return QString(n, u' '); }
inline QString Z(int n) { return QString(n, u'0'); }
inline QString A(const char* t, int n) { return QString::fromUtf8(t).leftJustified(n, u' '); }

// The lines of a file that start with Tipo ("61", "88" ...).
inline QStringList DoTipo(const QByteArray& arquivo, const char* tipo)
{
    QStringList r;
    for (QByteArray l : arquivo.split('\n')) {
        if (l.endsWith('\r'))
            l.chop(1);
        if (l.startsWith(tipo))
            r << QString::fromLatin1(l);
    }
    return r;
}

}  // namespace sintegrateste

class SintegraTeste : public retornoteste::BancoRetorno {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        exec(QString::fromUtf8(le(QStringLiteral(SINTEGRA_TEST_DIR "/cadastro.sql"))));
    }

    static void exec(const QString& sql) { link->ExecSQL(sql); }
    static QStringList linhas(const QString& sql, sql::Database* banco = nullptr)
    {
        sql::Query q(banco ? *banco : *link);
        q.SetSQL(sql);
        q.Open();
        QStringList r;
        for (; !q.Eof(); q.Next())
            r << q.Fields(0).AsString();
        return r;
    }

    // January 2024 of a company, "Ambos", to sintegra.txt of the test's folder.
    TOpcoesSintegra opcoes(int empresa, bool tipo54 = true) const
    {
        TOpcoesSintegra o;
        o.v_empresa = empresa;
        o.v_data_inicial = QDate(2024, 1, 1);
        o.v_data_final = QDate(2024, 1, 31);
        o.v_arquivo = caminho(QStringLiteral("sintegra.txt"));
        o.v_uf_empresa = QStringLiteral("SP");
        o.Tipo54_75 = tipo54;
        return o;
    }
    // A run; the refusal's text, or empty when it wrote the file.
    static QString roda(TExecucaoSintegra& e)
    {
        try {
            e.Executa();
        } catch (const std::exception& x) {
            return ui::ExceptionText(x);
        }
        return QString();
    }
    static QString roda(const TOpcoesSintegra& o) { return executa<TExecucaoSintegra>(o); }

    QString caminho(const QString& arquivo) const { return pasta.filePath(arquivo); }
    static QByteArray dourado(const char* nome)
    {
        return le(QStringLiteral(SINTEGRA_TEST_DIR "/golden/%1").arg(QString::fromLatin1(nome)));
    }
    // The lines of the hand-typed golden file "sintegra-ambos.txt" (0 is its type 10).
    static QList<QByteArray> linhasDouradas()
    {
        QList<QByteArray> l = dourado("sintegra-ambos.txt").split('\n');
        for (QByteArray& x : l)
            if (x.endsWith('\r'))
                x.chop(1);
        return l;
    }
    // Both checks over a whole file.
    static void confere(const QByteArray& arquivo)
    {
        EXPECT_EQ(sintegrateste::ConfereLarguras(arquivo), QStringList());
        EXPECT_EQ(sintegrateste::ConfereContagens(arquivo), QStringList());
    }
};
