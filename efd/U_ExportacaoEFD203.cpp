/*
 * Sets up the shared exporter window with PerfilEFD004, the one variant here that passes true to
 * MostraEntradas. Once registered, ExportacaoEFD203 can be found by its string key; it builds the
 * window and returns the result of MostraExportacaoEFDE1.
 */
#include "U_ExportacaoEFD203.h"

#include "layouts/Leiaute004.h"

#include "U_Fabricas.h"

#include "ui/Controls.h"

#include <memory>

TF_ExportacaoEFD203::TF_ExportacaoEFD203(QWidget* AOwner)
    : TF_ExportacaoEFD316(AOwner, efd::PerfilEFD004(), 0, 0, 0, QDate(), QDate(), QString(), QVariant())
{
    setObjectName(QStringLiteral("F_ExportacaoEFD203"));
    chkRegistroH010->setText(QStringLiteral("Editar Itens do Inventário - RegistroH010"));
    larguraEntradas_ = 835;
    MostraEntradas(true);
    MostraInventarioFamilia(false, 621);
}

bool ExportacaoEFD203(QObject* AOwner, TContextoApuracao& Contexto, int CodigoEmpresa, const QDate& dataInicial,
                      const QDate& dataFinal, const QString& caminhoArquivo)
{
    return MostraExportacaoEFDE1(std::make_unique<TF_ExportacaoEFD203>(qobject_cast<QWidget*>(AOwner)), Contexto, CodigoEmpresa, dataInicial,
                                 dataFinal, caminhoArquivo);
}

void RegistraExportacaoEFD203()
{
    // The key is plain text that the compiler cannot check, so renaming the class does not change
    // it.
    Fabricas::Registra<TExportacaoEFDE1>(QStringLiteral("TF_ExportacaoEFD203"), &ExportacaoEFD203);
}
