#pragma once
// A test whose rows go away with its transaction: the companies and assessments of EFDTeste are
// written inside it, and the runs keep to a savepoint inside it. With the lines of two files of
// one fixture (two layouts) compared register by register.

#include "EFDTeste.h"

class TransacaoEFD : public EFDTeste {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        link->StartTransaction();
        exec(QString::fromUtf8(CADASTRO_EFD));
    }
    void TearDown() override
    {
        if (link->InTransaction())
            link->Rollback();
    }

    // The file of a run of a layout over the assessment, with the messages it showed.
    QByteArray geraLeiaute(const efd::Perfil& perfil, QStringList* mensagens = nullptr, qint64 apuracao = 100)
    {
        efd::Entradas e = entradas(apuracao, QStringLiteral("efd-%1-%2.txt").arg(perfil.Codigo).arg(apuracao));
        InteracaoRegistrada i;
        efd::Executa(perfil, e, i);
        if (mensagens)
            *mensagens = i.mensagens;
        return le(e.CaminhoArquivo);
    }
    // The lines of the registers named, "|" + fields + "|", in file order.
    static QStringList linhasDe(const QByteArray& arquivo, const QStringList& registros)
    {
        QStringList r;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (registros.contains(l.value(0)))
                r << QLatin1Char('|') + l.join(QLatin1Char('|')) + QLatin1Char('|');
        return r;
    }
    // The lines of the registers named that a file has and the other has not, each as often as it
    // is missing there, in the first file's order.
    static QStringList soEm(const QByteArray& um, const QByteArray& outro, const QStringList& registros)
    {
        QStringList resto = linhasDe(outro, registros), r;
        for (const QString& l : linhasDe(um, registros))
            if (!resto.removeOne(l))
                r << l;
        return r;
    }
};
