/*
 * Shows the inconsistent documents of one assessment period in a read-only grid. The constructor
 * builds the grid from the column table and ties it to the query through the data source; the
 * query itself is opened by FormShow. Opening runs the BeforeOpen hook, which takes company and
 * dates from the current row of the caller's assessment query. That query is held by reference, so
 * it must stay alive and on the wanted row.
 */
#include "U_Documentos_Inconsistentes.h"

#include "U_ApuracaoIcmsIPI.h"

#include <QVBoxLayout>

namespace {

struct Coluna {
    const char* campo;
    const char* titulo;
    int largura;
};

// The order here is the order of the grid's columns. Titles hold accents and are read as UTF-8;
// field names are plain ASCII and must match the query's columns.
const Coluna Colunas[] = {
    {"TIPO", "Tipo", 70},
    {"ORIGEM", "Origem", 70},
    {"CODIGO_EMPRESA", "Empresa", 60},
    {"BLOCO_EFD", "Bloco EFD", 70},
    {"PDV", "PDV", 50},
    {"MODELO", "Mod", 40},
    {"ESPECIE", "Esp.", 50},
    {"SERIE", "Série", 50},
    {"DOCUMENTO", "Documento", 90},
    {"FORMA_EMISSAO", "Modo", 90},
    {"DATA_EMISSAO", "Emissão", 80},
    {"DATA_SAIDA_ENTRADA", "Saída", 80},
    {"DESCRICAO_INCONSISTENCIA", "Descrição Inconsistência", 330},
};

}  // namespace

TF_Documentos_Inconsistentes::TF_Documentos_Inconsistentes(QWidget* AOwner, sql::Query& Apuracoes_)
    : TF_Print_Form5(AOwner), Apuracoes(Apuracoes_)
{
    setObjectName(QStringLiteral("F_Documentos_Inconsistentes"));
    SetCaption(QStringLiteral("Documentos Inconsistentes"));
    SetClientSize(1181, 656);
    B_Visualiza->setVisible(false);
    B_Imprime->setVisible(false);

    auto* corpo = new QVBoxLayout(ClientArea);
    corpo->setContentsMargins(0, 0, 0, 0);
    DBTVDocInconsistentes = new ui::DBGrid(ClientArea, QStringLiteral("DBTVDocInconsistentes"));
    for (const Coluna& c : Colunas)
        DBTVDocInconsistentes->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura)
            .SetHeaderAlignment(Qt::AlignCenter);
    DBTVDocInconsistentes->SetReadOnly(true);
    DBTVDocInconsistentes->SetMultiSelect(true);
    DS_DocumentosInconsistentes.SetAutoEdit(false);
    DBTVDocInconsistentes->SetDataSource(&DS_DocumentosInconsistentes);
    corpo->addWidget(DBTVDocInconsistentes);

    Q_DocumentosInconsistentes.SetSQL(
        TextoSQLApuracao(QStringLiteral("U_Documentos_Inconsistentes/Q_DocumentosInconsistentes")));
    Q_DocumentosInconsistentes.SetCachedUpdates(true);
    Q_DocumentosInconsistentes.BeforeOpen = [this](sql::Query&) { Q_DocumentosInconsistentesBeforeOpen(); };
}

// The data source is a member and dies before the base class deletes its child widgets, so the
// grid must let go of it here.
TF_Documentos_Inconsistentes::~TF_Documentos_Inconsistentes() { DBTVDocInconsistentes->SetDataSource(nullptr); }

// Closing first makes each showing run the query again with the parameters of the row that is
// current then.
void TF_Documentos_Inconsistentes::FormShow()
{
    TF_Print_Form5::FormShow();
    Q_DocumentosInconsistentes.Close();
    Q_DocumentosInconsistentes.Open();
}

void TF_Documentos_Inconsistentes::Q_DocumentosInconsistentesBeforeOpen()
{
    sql::Query& q = Q_DocumentosInconsistentes;
    q.ParamByName(QStringLiteral("P_CODIGO_EMPRESA")).SetInteger(Apuracoes.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    q.ParamByName(QStringLiteral("P_DATA_INICIAL")).SetDateTime(Apuracoes.FieldByName(QStringLiteral("DATA_INICIAL")).AsDateTime());
    q.ParamByName(QStringLiteral("P_DATA_FINAL")).SetDateTime(Apuracoes.FieldByName(QStringLiteral("DATA_FINAL")).AsDateTime());
    // The registration group consolidated, as the period's indicator counts.
    q.ParamByName(QStringLiteral("P_CONSOLIDAR_EMPRESA_CNPJ")).SetInteger(1);
}
