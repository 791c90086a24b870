/*
 * Ties the 013 profile to the shared exporter window TF_ExportacaoEFD316. Company, assessment,
 * period, path, flag and account go straight from the entry function to the base constructor, and
 * the result of the modal session comes back through MostraExportacaoEFD.
 */
#include "U_ExportacaoEFD301.h"

#include "layouts/Leiaute013.h"

#include "U_Fabricas.h"

#include <memory>

TF_ExportacaoEFD301::TF_ExportacaoEFD301(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD013(), CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, contaContabil)
{
    // The last name set wins: the base constructor ran first and left F_ExportacaoEFD316.
    setObjectName(QStringLiteral("F_ExportacaoEFD301"));
}

bool ExportacaoEFD301(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                      const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                      const QVariant& contaContabil)
{
    // Owned by the application: a top-level window.
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD301>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                   geraBloco1010, dataInicial, dataFinal, caminhoArquivo,
                                                   contaContabil),
                               Contexto);
}

// The key is text, so renaming the class does not change it and callers keep finding the entry.
void RegistraExportacaoEFD301()
{
    Fabricas::Registra<TExportacaoEFDE4>(QStringLiteral("TF_ExportacaoEFD301"), &ExportacaoEFD301);
}
