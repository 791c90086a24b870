/*
 * Builds the layout 006 exporter window and lends its protected constructor to a window with
 * another profile. The public constructor delegates to the protected one, which passes 0 as the
 * block-1010 flag and an empty QVariant as the account, so the base looks up no account. The entry
 * function shows the window modally and returns its ArquivoGravado.
 */
#include "U_ExportacaoEFD209B.h"

#include "layouts/Leiaute006.h"

#include "U_Fabricas.h"

#include <memory>
#include <utility>

TF_ExportacaoEFD209B::TF_ExportacaoEFD209B(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                                           const QDate& dataFinal, const QString& caminhoArquivo)
    : TF_ExportacaoEFD209B(AOwner, efd::PerfilEFD006(), CodigoEmpresa, IdApuracao, dataInicial, dataFinal, caminhoArquivo)
{
    // Set here and not in the shared constructor, which also serves a window that has its own
    // name.
    setObjectName(QStringLiteral("F_ExportacaoEFD209B"));
}

TF_ExportacaoEFD209B::TF_ExportacaoEFD209B(QWidget* AOwner, efd::Perfil perfil, int CodigoEmpresa, qint64 IdApuracao,
                                           const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo)
    : TF_ExportacaoEFD316(AOwner, std::move(perfil), CodigoEmpresa, IdApuracao, 0, dataInicial, dataFinal, caminhoArquivo,
                          QVariant())
{
    // Keeps InicioExecucao from zeroing the price table sequence at the start of a run.
    ZeraTabelaPrecoNoInicio = false;
    MostraInventarioSemTrava(false, false, false);
}

bool ExportacaoEFD209B(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                       const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo)
{
    // Owned by the application: a top-level window.
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD209B>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                                      dataInicial, dataFinal, caminhoArquivo),
                               Contexto);
}

void RegistraExportacaoEFD209B()
{
    Fabricas::Registra<TExportacaoEFDE2>(QStringLiteral("TF_ExportacaoEFD209B"), &ExportacaoEFD209B);
}
