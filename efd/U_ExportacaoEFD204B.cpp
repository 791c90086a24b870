/*
 * Opens the window of TF_ExportacaoEFD209B with the 005 profile, handed to its protected
 * constructor, so the switches set there hold here too. The factory entry takes neither a
 * block-1010 flag nor an account.
 */
#include "U_ExportacaoEFD204B.h"

#include "layouts/Leiaute005.h"

#include "U_Fabricas.h"

#include <memory>

TF_ExportacaoEFD204B::TF_ExportacaoEFD204B(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, const QDate& dataInicial,
                                           const QDate& dataFinal, const QString& caminhoArquivo)
    : TF_ExportacaoEFD209B(AOwner, efd::PerfilEFD005(), CodigoEmpresa, IdApuracao, dataInicial, dataFinal, caminhoArquivo)
{
    // Replaces the name F_ExportacaoEFD316 given by the base; the protected constructor used here
    // sets none of its own.
    setObjectName(QStringLiteral("F_ExportacaoEFD204B"));
}

bool ExportacaoEFD204B(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao,
                       const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo)
{
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD204B>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                                      dataInicial, dataFinal, caminhoArquivo),
                               Contexto);
}

void RegistraExportacaoEFD204B()
{
    // The factory key is the class name, while the registered value is the function.
    Fabricas::Registra<TExportacaoEFDE2>(QStringLiteral("TF_ExportacaoEFD204B"), &ExportacaoEFD204B);
}
