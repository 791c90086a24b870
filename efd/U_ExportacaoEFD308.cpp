/*
 * Binds the 016 profile to the shared exporter window TF_ExportacaoEFD316 without adjusting its
 * settings. The entry function feeds the caller's values to the constructor, leaves the modal
 * session to MostraExportacaoEFD and returns the window's ArquivoGravado.
 */
#include "U_ExportacaoEFD308.h"

#include "layouts/Leiaute016.h"

#include "U_Fabricas.h"

#include <memory>

TF_ExportacaoEFD308::TF_ExportacaoEFD308(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD016(), CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, contaContabil)
{
    // Without this the window would keep the object name of layout 018 from the base constructor.
    setObjectName(QStringLiteral("F_ExportacaoEFD308"));
}

// Contexto is not used in the constructor; MostraExportacaoEFD takes the block-K start date from
// its company row.
bool ExportacaoEFD308(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                      const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                      const QVariant& contaContabil)
{
    // Owned by the application: a top-level window.
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD308>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                   geraBloco1010, dataInicial, dataFinal, caminhoArquivo,
                                                   contaContabil),
                               Contexto);
}

void RegistraExportacaoEFD308()
{
    Fabricas::Registra<TExportacaoEFDE4>(QStringLiteral("TF_ExportacaoEFD308"), &ExportacaoEFD308);
}
