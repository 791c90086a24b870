/*
 * Builds the layout 007 exporter window on TF_ExportacaoEFD316 and registers its factory entry.
 * The caller's block-1010 flag reaches the run, while the account is a fixed empty QVariant, so
 * the base constructor skips the account lookup.
 */
#include "U_ExportacaoEFD211.h"

#include "layouts/Leiaute007.h"

#include "U_Fabricas.h"

#include <memory>

TF_ExportacaoEFD211::TF_ExportacaoEFD211(QWidget* AOwner, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD007(), CodigoEmpresa, IdApuracao, geraBloco1010, dataInicial, dataFinal,
                          caminhoArquivo, QVariant())
{
    setObjectName(QStringLiteral("F_ExportacaoEFD211"));
    // With this off, InicioExecucao returns before it clears nSeq_TabelaPreco, and the run starts
    // with the sequence it was given.
    ZeraTabelaPrecoNoInicio = false;
    MostraInventarioSemTrava(true, false, false);
}

bool ExportacaoEFD211(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, qint64 IdApuracao, int geraBloco1010,
                      const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo)
{
    // Owned by the application: a top-level window.
    return MostraExportacaoEFD(std::make_unique<TF_ExportacaoEFD211>(qobject_cast<QWidget*>(AOwner), CodigoEmpresa, IdApuracao,
                                                   geraBloco1010, dataInicial, dataFinal, caminhoArquivo),
                               Contexto);
}

void RegistraExportacaoEFD211()
{
    // This entry style has the block-1010 flag but no account parameter.
    Fabricas::Registra<TExportacaoEFDE3>(QStringLiteral("TF_ExportacaoEFD211"), &ExportacaoEFD211);
}
