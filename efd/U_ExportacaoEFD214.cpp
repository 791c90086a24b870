/*
 * Builds the layout 009 exporter window on TF_ExportacaoEFD316 and registers an entry that shows
 * it modally. What sets the layout apart is its profile and four settings assigned after the base
 * constructor, so they take effect before the window is shown.
 */
#include "U_ExportacaoEFD214.h"

#include "layouts/Leiaute009.h"

#include "U_Fabricas.h"

#include <memory>

TF_ExportacaoEFD214::TF_ExportacaoEFD214(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD009(), CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, contaContabil)
{
    setObjectName(QStringLiteral("F_ExportacaoEFD214"));
    // These settings must follow the base constructor, which has already built the controls by the
    // time this body runs.
    TravaH010 = TTravaH010::OpcaoDaApuracao;
    DataBaseSempreFimPeriodo = true;
    SaidaDataBase = false;
    // A run then keeps nSeq_TabelaPreco, as InicioExecucao returns before zeroing it.
    ZeraTabelaPrecoNoInicio = false;
}

bool ExportacaoEFD214(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                      const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo,
                      const QVariant& contaContabil)
{
    // Owned by the application: a top-level window.
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD214>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                   geraBloco1010, dataInicial, dataFinal, caminhoArquivo,
                                                   contaContabil),
                               Contexto);
}

void RegistraExportacaoEFD214()
{
    Fabricas::Registra<TExportacaoEFDE4>(QStringLiteral("TF_ExportacaoEFD214"), &ExportacaoEFD214);
}
