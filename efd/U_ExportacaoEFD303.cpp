/*
 * Makes the layout 014 exporter out of TF_ExportacaoEFD316 by passing it the 014 profile; inputs,
 * checks and run stay those of the base. The entry function registered with the factory owns no
 * window after it returns, just the yes or no of its file.
 */
#include "U_ExportacaoEFD303.h"

#include "layouts/Leiaute014.h"

#include "U_Fabricas.h"

#include <memory>

TF_ExportacaoEFD303::TF_ExportacaoEFD303(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD014(), CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, contaContabil)
{
    // Replaces the name given in the base constructor, which is the one of layout 018.
    setObjectName(QStringLiteral("F_ExportacaoEFD303"));
}

bool ExportacaoEFD303(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                      const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                      const QVariant& contaContabil)
{
    // Owned by the application: a top-level window.
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD303>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                   geraBloco1010, dataInicial, dataFinal, caminhoArquivo,
                                                   contaContabil),
                               Contexto);
}

// The function's parameter list has to fit TExportacaoEFDE4, the style that carries flag and
// account.
void RegistraExportacaoEFD303()
{
    Fabricas::Registra<TExportacaoEFDE4>(QStringLiteral("TF_ExportacaoEFD303"), &ExportacaoEFD303);
}
