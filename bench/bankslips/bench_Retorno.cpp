// Time and peak memory of reading a large return file through the collection: a CNAB 400 return
// of bank 653 of about 50 MB (the golden file's detail repeated), read line by line and its
// titles moved, not copied, into the collection. Prints its figures; nothing asserts them.
#include "Cobranca.h"
#include "CobArquivo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

using namespace Cobranca;

int main(int argc, char** argv)
{
    const QString golden = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(BANKSLIPS_GOLDEN_DIR "/retorno653_cnab400.ret");
    const QStringList modelo = CarregarLinhas(golden);
    if (modelo.size() < 3) {
        std::fprintf(stderr, "modelo sem linhas: %s\n", qPrintable(golden));
        return 1;
    }
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("grande.ret");
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray detalhe = CodificarWindows1252(modelo[1]) + "\r\n";
        f.write(CodificarWindows1252(modelo.first()) + "\r\n");
        const qint64 linhas = 50'000'000 / detalhe.size();
        for (qint64 i = 0; i < linhas; ++i)
            f.write(detalhe);
        f.write(CodificarWindows1252(modelo.last()) + "\r\n");
    }
    rusage antes{};
    getrusage(RUSAGE_SELF, &antes);
    QElapsedTimer relogio;
    relogio.start();
    TCobranca c;
    c.NomeArquivo = arquivo;
    const bool leu = c.LerRetorno();
    const qint64 ms = relogio.elapsed();
    rusage depois{};
    getrusage(RUSAGE_SELF, &depois);
    std::printf("retorno de %.1f MB: %s, %d títulos em %lld ms; pico de memória %.0f MB (antes da leitura %.0f MB)\n",
                QFile(arquivo).size() / 1e6, leu ? "lido" : "não lido", c.Titulos.Count(), static_cast<long long>(ms),
                depois.ru_maxrss / 1024.0, antes.ru_maxrss / 1024.0);
    return 0;
}
