/*
 * Gives the shared exporter window TF_ExportacaoEFD316 the 011 profile and changes nothing else
 * but the object name. The registered entry builds the window, hands its ownership to
 * MostraExportacaoEFD and returns whether a run in it wrote its file.
 */
#include "U_ExportacaoEFD219.h"

#include "layouts/Leiaute011.h"

#include "U_Fabricas.h"

#include <memory>

TF_ExportacaoEFD219::TF_ExportacaoEFD219(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD011(), CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, contaContabil)
{
    // The base constructor has already set F_ExportacaoEFD316, so this has to come after it.
    setObjectName(QStringLiteral("F_ExportacaoEFD219"));
}

bool ExportacaoEFD219(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                      const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                      const QVariant& contaContabil)
{
    // Owned by the application: a top-level window.
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD219>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                   geraBloco1010, dataInicial, dataFinal, caminhoArquivo,
                                                   contaContabil),
                               Contexto);
}

// Until this has run, the factory has no entry for the key, which is the class name.
void RegistraExportacaoEFD219()
{
    Fabricas::Registra<TExportacaoEFDE4>(QStringLiteral("TF_ExportacaoEFD219"), &ExportacaoEFD219);
}
