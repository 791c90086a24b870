/*
 * Sets up the shared exporter window with PerfilEFD003 and makes it reachable by name.
 * Registration stores ExportacaoEFD under a string key, and that function builds the window and
 * hands it to MostraExportacaoEFDE1 with the launcher's inputs.
 */
#include "U_ExportacaoEFD.h"

#include "layouts/Leiaute004.h"

#include "U_Fabricas.h"

#include "ui/Controls.h"

#include <memory>

TF_ExportacaoEFD::TF_ExportacaoEFD(QWidget* AOwner)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD003(), 0, 0, 0, QDate(), QDate(), QString(), QVariant())
{
    setObjectName(QStringLiteral("F_ExportacaoEFD"));
    chkRegistroH010->setText(QStringLiteral("Editar Itens do Inventário - RegistroH010"));
    larguraEntradas_ = 835;
    MostraEntradas(false);
    MostraInventarioFamilia(false, 621);
}

bool ExportacaoEFD(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, const QDate& dataInicial,
                   const QDate& dataFinal, const QString& caminhoArquivo)
{
    // The cast yields null when the owner is not a widget, and the window then has no parent.
    return MostraExportacaoEFDE1(std::make_unique<TF_ExportacaoEFD>(qobject_cast<QWidget*>(AOwner)), Contexto, CodigoEmpresa, dataInicial,
                                 dataFinal, caminhoArquivo);
}

void RegistraExportacaoEFD()
{
    Fabricas::Registra<TExportacaoEFDE1>(QStringLiteral("TF_ExportacaoEFD"), &ExportacaoEFD);
}
