/*
 * Builds the layout 008 exporter window on TF_ExportacaoEFD316, passing both the block-1010 flag
 * and the account through to it. The constructor then changes a few settings of the finished base
 * window, and the registered entry shows it modally and returns its ArquivoGravado.
 */
#include "U_ExportacaoEFD213.h"

#include "layouts/Leiaute008.h"

#include "U_Fabricas.h"

#include <memory>

TF_ExportacaoEFD213::TF_ExportacaoEFD213(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD008(), CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, contaContabil)
{
    setObjectName(QStringLiteral("F_ExportacaoEFD213"));
    // InicioExecucao tests this flag: when false, nSeq_TabelaPreco and the run's copy of it are
    // not reset to 0.
    ZeraTabelaPrecoNoInicio = false;
    MostraInventarioSemTrava(true, true, true);
}

// An AOwner that is null or no QWidget casts to null, which leaves the window without a parent.
bool ExportacaoEFD213(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                      const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                      const QVariant& contaContabil)
{
    // Owned by the application: a top-level window.
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD213>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                   geraBloco1010, dataInicial, dataFinal, caminhoArquivo,
                                                   contaContabil),
                               Contexto);
}

void RegistraExportacaoEFD213()
{
    Fabricas::Registra<TExportacaoEFDE4>(QStringLiteral("TF_ExportacaoEFD213"), &ExportacaoEFD213);
}
