// The record window's "&Imprimir": the assessment book of the header's assessment.
#include "U_ApuracaoIcmsIPIDetalhe.h"
#include "U_Apuracao_icms_ipi.h"

#include <QGridLayout>
#include <memory>

void TF_ApuracaoIcmsIPIDetalhe::CriaImprimirApuracao(QGridLayout* grade, int linha)
{
    btnImprimirApuracao =
        new ui::SpeedButton(grade->parentWidget(), QStringLiteral("btnImprimirApuracao"), QStringLiteral("&Imprimir"));
    grade->addWidget(btnImprimirApuracao, linha, 0);
    btnImprimirApuracao->OnClick = [this] { btnImprimirApuracaoClick(); };
}

void TF_ApuracaoIcmsIPIDetalhe::btnImprimirApuracaoClick()
{
    if (!QryResumo.Active() || QryResumo.IsEmpty())
        return;
    sql::Query& h = Cabecalho();
    // Owned by this window and freed on leaving, also when showing it fails.
    auto livro = std::make_unique<TF_Apuracao_icms_ipi>(this);
    livro->SetDataInicial(h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate());
    livro->SetDataFinal(h.FieldByName(QStringLiteral("DATA_FINAL")).AsDate());
    livro->SetCodigoEmpresa(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    livro->SetCodigoApuracao(h.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
    livro->ShowModal();
}
