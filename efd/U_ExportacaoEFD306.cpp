/*
 * Makes the layout 015 exporter by handing the 015 profile to TF_ExportacaoEFD316, which does the
 * rest of the work. A caller reaches it through the factory entry, which blocks on the modal
 * window and then tells whether a file was written.
 */
#include "U_ExportacaoEFD306.h"

#include "layouts/Leiaute015.h"

#include "U_Fabricas.h"

#include <memory>

TF_ExportacaoEFD306::TF_ExportacaoEFD306(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD015(), CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, contaContabil)
{
    // Set after the base constructor, whose own name would otherwise remain.
    setObjectName(QStringLiteral("F_ExportacaoEFD306"));
}

// The window lives for this call alone: MostraExportacaoEFD takes the pointer and destroys the
// window when it ends.
bool ExportacaoEFD306(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                      const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                      const QVariant& contaContabil)
{
    // Owned by the application: a top-level window.
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD306>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                   geraBloco1010, dataInicial, dataFinal, caminhoArquivo,
                                                   contaContabil),
                               Contexto);
}

void RegistraExportacaoEFD306()
{
    Fabricas::Registra<TExportacaoEFDE4>(QStringLiteral("TF_ExportacaoEFD306"), &ExportacaoEFD306);
}
