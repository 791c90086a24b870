/*
 * Sets up the shared exporter window with PerfilEFD002, its own checkbox caption and its own panel
 * settings. The registered function creates a new window on each call and moves its ownership into
 * MostraExportacaoEFDE1, along with the company, dates and path.
 */
#include "U_ExportacaoEFD202.h"

#include "layouts/Leiaute004.h"

#include "U_Fabricas.h"

#include "ui/Controls.h"

#include <memory>

// The base receives zeros and null dates here; the launcher's values travel through
// MostraExportacaoEFDE1 instead.
TF_ExportacaoEFD202::TF_ExportacaoEFD202(QWidget* AOwner)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD002(), 0, 0, 0, QDate(), QDate(), QString(), QVariant())
{
    setObjectName(QStringLiteral("F_ExportacaoEFD202"));
    chkRegistroH010->setText(QStringLiteral("Selecionar Itens do Inventário - RegistroH010"));
    larguraEntradas_ = 681;
    MostraEntradas(false);
    MostraInventarioFamilia(true, 596);
}

bool ExportacaoEFD202(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, const QDate& dataInicial,
                      const QDate& dataFinal, const QString& caminhoArquivo)
{
    return MostraExportacaoEFDE1(std::make_unique<TF_ExportacaoEFD202>(qobject_cast<QWidget*>(AOwner)), Contexto, CodigoEmpresa, dataInicial,
                                 dataFinal, caminhoArquivo);
}

void RegistraExportacaoEFD202()
{
    Fabricas::Registra<TExportacaoEFDE1>(QStringLiteral("TF_ExportacaoEFD202"), &ExportacaoEFD202);
}
