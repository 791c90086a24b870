/*
 * Binds the 017 profile to the shared exporter window TF_ExportacaoEFD316, so a change to the base
 * window reaches this layout too. The entry registered with the factory builds the window, runs it
 * modally and returns whether a file was written.
 */
#include "U_ExportacaoEFD312.h"

#include "layouts/Leiaute017.h"

#include "U_Fabricas.h"

#include <memory>

TF_ExportacaoEFD312::TF_ExportacaoEFD312(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD017(), CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, contaContabil)
{
    // Comes after the base constructor, which names each window F_ExportacaoEFD316 first.
    setObjectName(QStringLiteral("F_ExportacaoEFD312"));
}

// A null account is accepted: the base constructor then skips the account query and leaves the
// account empty.
bool ExportacaoEFD312(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                      const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                      const QVariant& contaContabil)
{
    // Owned by the application: a top-level window.
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD312>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                   geraBloco1010, dataInicial, dataFinal, caminhoArquivo,
                                                   contaContabil),
                               Contexto);
}

void RegistraExportacaoEFD312()
{
    Fabricas::Registra<TExportacaoEFDE4>(QStringLiteral("TF_ExportacaoEFD312"), &ExportacaoEFD312);
}
