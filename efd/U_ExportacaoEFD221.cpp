/*
 * Supplies the 012 profile to the shared exporter window TF_ExportacaoEFD316, whose controls and
 * run logic are used unchanged. The registered entry creates the window for one modal session and
 * passes back its ArquivoGravado once it is closed.
 */
#include "U_ExportacaoEFD221.h"

#include "layouts/Leiaute012.h"

#include "U_Fabricas.h"

#include <memory>

TF_ExportacaoEFD221::TF_ExportacaoEFD221(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD012(), CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, contaContabil)
{
    // Overrides the base's object name, so the window can be told apart from that of layout 018.
    setObjectName(QStringLiteral("F_ExportacaoEFD221"));
}

// The cast gives null for a null or non-widget AOwner; the window then has no parent.
bool ExportacaoEFD221(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                      const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                      const QVariant& contaContabil)
{
    // Owned by the application: a top-level window.
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD221>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                   geraBloco1010, dataInicial, dataFinal, caminhoArquivo,
                                                   contaContabil),
                               Contexto);
}

void RegistraExportacaoEFD221()
{
    Fabricas::Registra<TExportacaoEFDE4>(QStringLiteral("TF_ExportacaoEFD221"), &ExportacaoEFD221);
}
