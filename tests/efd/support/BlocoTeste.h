#pragma once
// The fixture of the tests of one block of layout 018: a run of an assessment at a batch size
// and the lines of the block's registers out of the file.

#include "EFDTeste.h"

#include "layouts/Leiaute018.h"

class BlocoTeste : public EFDTeste {
protected:
    // The file of a run of layout 018 over the assessment, with the given parent rows per batch.
    QByteArray gera(qint64 apuracao, int lote = 1000)
    {
        efd::Entradas e = entradas(apuracao, QStringLiteral("efd-%1-%2.txt").arg(apuracao).arg(lote));
        e.TamanhoLote = lote;
        InteracaoRegistrada i;
        efd::Executa(efd::PerfilEFD018(), e, i);
        return le(e.CaminhoArquivo);
    }
    // The counts over the whole file and the layout of the block's own registers (the fixture's
    // participants and items are not complete enough for block 0's checks).
    static void confereBloco(const QByteArray& arquivo, char letra)
    {
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        QStringList registros;
        for (const QStringList& l : efdteste::LinhasEFD(arquivo))
            if (l.value(0).startsWith(QLatin1Char(letra)) && !registros.contains(l.value(0)))
                registros << l.value(0);
        EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, leiaute316(), registros), QStringList());
    }
    // The lines that start with "|" and the prefix, without CR LF, one per line.
    static QString bloco(const QByteArray& arquivo, const char* prefixo)
    {
        QStringList r;
        for (const QByteArray& l : arquivo.split('\n'))
            if (l.startsWith(QByteArray("|") + prefixo))
                r << QString::fromLatin1(l.trimmed());
        return r.join(u'\n');
    }
};
