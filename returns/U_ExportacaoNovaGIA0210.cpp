/*
 * Runs the inherited GIA export with its own statement folder, SQL blocks, invoice number width
 * and one extra parameter, all supplied through virtual overrides. The registered launch function
 * copies the caller's fields into a new window, then shows it or runs it directly, and returns its
 * written flag. A global points at that window only for the length of the launch.
 */
#include "U_ExportacaoNovaGIA0210.h"

#include "U_Fabricas.h"
#include "U_Funcoes.h"

#include "sql/Query.h"

#include <memory>

TF_ExportacaoNovaGIA* F_ExportacaoNovaGIA0210 = nullptr;

TF_ExportacaoNovaGIA0210::TF_ExportacaoNovaGIA0210(QWidget* AOwner) : TF_ExportacaoNovaGIA(AOwner)
{
    setObjectName(QStringLiteral("F_ExportacaoNovaGIA0210"));
}

QStringList TF_ExportacaoNovaGIA0210::PastasSQL() const
{
    return QStringList{QStringLiteral(":/returns/sql/U_ExportacaoNovaGIA0210")} + TF_ExportacaoNovaGIA::PastasSQL();
}

TF_ExportacaoNovaGIA*& TF_ExportacaoNovaGIA0210::VariavelJanela() const { return F_ExportacaoNovaGIA0210; }

// The shared statements name their company filter and their historic filter as blocks: the
// registration group and the GIA historics in place of the company alone and every historic.
void TF_ExportacaoNovaGIA0210::AjustaBlocos(sql::Query& Q)
{
    AlternaBlocosSQL(Q, {QStringLiteral("EMPRESA"), QStringLiteral("IPI_OUTRAS")}, false);
    AlternaBlocosSQL(Q, {QStringLiteral("GRUPO"), QStringLiteral("HISTORICO_GIA"), QStringLiteral("HISTORICO_EFD"), QStringLiteral("IPI_OUTRAS_GIA")}, true);
}

void TF_ExportacaoNovaGIA0210::LigaPeriodo(sql::Query& Q)
{
    TF_ExportacaoNovaGIA::LigaPeriodo(Q);
    // Statements without this parameter yield a null pointer and are left with the base bindings
    // alone.
    if (sql::Param* p = Q.FindParam(QStringLiteral("id_apuracao_icms")))
        p->SetInteger(v_id_apuracao);
}

int TF_ExportacaoNovaGIA0210::DigitosNotaCR18() const { return 9; }

bool ExportacaoNovaGIA0210(QObject* AOwner, TContextoApuracao&, const TCamposNovaGIA& Campos, TModoGIA Modo)
{
    // An owner that is not a widget casts to null, leaving the window without a parent.
    std::unique_ptr<TF_ExportacaoNovaGIA0210> w(new TF_ExportacaoNovaGIA0210(qobject_cast<QWidget*>(AOwner)));
    F_ExportacaoNovaGIA0210 = w.get();
    // Declared after the window, so it is destroyed first and the global is cleared before the
    // window is deleted, on exceptions too.
    struct Solta {
        ~Solta() { F_ExportacaoNovaGIA0210 = nullptr; }
    } solta;
    w->v_empresa = Campos.v_empresa;
    // An absent id becomes 0, and LigaPeriodo binds that 0.
    w->v_id_apuracao = Campos.v_id_apuracao.value_or(0);
    w->v_data_inicial = Campos.v_data_inicial;
    w->v_data_final = Campos.v_data_final;
    w->v_arquivo = Campos.v_arquivo.trimmed();
    if (Modo == TModoGIA::Mostra)
        w->ShowModal();
    else
        w->B_VisualizaClick();
    return w->ArquivoGravado;
}

void RegistraExportacaoNovaGIA0210()
{
    Fabricas::Registra<TExportacaoNovaGIA>(QStringLiteral("TF_ExportacaoNovaGIA0210"), &ExportacaoNovaGIA0210);
}
