/*
 * Builds the layout 010 exporter window on TF_ExportacaoEFD316 and registers an entry that shows
 * it modally. The profile and three settings assigned after the base constructor make the
 * difference; ZeraTabelaPrecoNoInicio is left as the base has it, unlike in the window of layout
 * 009.
 */
#include "U_ExportacaoEFD218.h"

#include "layouts/Leiaute010.h"

#include "U_Fabricas.h"

#include <memory>

TF_ExportacaoEFD218::TF_ExportacaoEFD218(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD010(), CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, contaContabil)
{
    setObjectName(QStringLiteral("F_ExportacaoEFD218"));
    // Assigned in the constructor body, so the values are in place before MostraExportacaoEFD
    // shows the window.
    TravaH010 = TTravaH010::OpcaoDaApuracao;
    DataBaseSempreFimPeriodo = true;
    SaidaDataBase = false;
}

bool ExportacaoEFD218(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                      const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                      const QVariant& contaContabil)
{
    // Owned by the application: a top-level window.
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD218>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                   geraBloco1010, dataInicial, dataFinal, caminhoArquivo,
                                                   contaContabil),
                               Contexto);
}

// The entry cannot be found under its key until this has been called.
void RegistraExportacaoEFD218()
{
    Fabricas::Registra<TExportacaoEFDE4>(QStringLiteral("TF_ExportacaoEFD218"), &ExportacaoEFD218);
}
