// The result of the assessment on the tab "Fechamento" ("Resultado da Apuração", ICMS and IPI side
// by side in the shape of register E110) and the ICMS payment data typed beside it.
#include "U_ApuracaoIcmsIPIDetalhe.h"

#include "U_TextoSQL.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

QString sqlDaJanela(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/") + QLatin1String(nome));
}

// One row of the box: its caption, the ICMS and IPI columns (null where the row has no box) and
// whether each has a "Detalhes" label; the highlighted rows are the totals and the credit carried.
struct LinhaResumo {
    const char* rotulo;
    const char* icms;
    const char* ipi;
    bool detalhes;
    bool destaque;
};

// The payment rows sit between the tax to pay and the credit carried; the ICMS column holds the
// header's payment data there.
constexpr int PrimeiraLinhaPagamento = 14;
constexpr int LinhasPagamento = 3;

const LinhaResumo LinhasResumo[] = {
    {"   Por Saídas com Débito de Imposto", "VALOR_IMPOSTO_ICMS_DEBITO", "VALOR_IMPOSTO_IPI_DEBITO", false, false},
    {"   Outros Débitos", "OUTROS_DEBITOS_ICMS", "OUTROS_DEBITOS_IPI", true, false},
    {"   Estorno de Créditos", "ESTORNOS_CREDITO_ICMS", "ESTORNOS_CREDITO_IPI", true, false},
    {"   Total Débito do Imposto", "TOTAL_DEBITO_IMPOSTO_ICMS", "TOTAL_DEBITO_IMPOSTO_IPI", false, true},
    {"   Por Entradas com  Crédito de Imposto", "VALOR_IMPOSTO_ICMS_CREDITO", "VALOR_IMPOSTO_IPI_CREDITO", false, false},
    {"   Outros Créditos", "OUTROS_CREDITO_ICMS", "OUTROS_CREDITO_IPI", true, false},
    {"   Estorno de Débitos", "ESTORNOS_DEBITO_ICMS", "ESTORNOS_DEBITO_IPI", true, false},
    {"   Devolução de Notas de Saída", "DEVOLUCAO_ICMS", "DEVOLUCAO_IPI", false, false},
    {"   Subtotal", "SUBTOTAL_ICMS", "SUBTOTAL_IPI", false, false},
    {"   Saldo Credor do Período Anterior", "SALDO_CREDOR_ICMS", "SALDO_CREDOR_IPI", false, false},
    {"   Total Crédito do Imposto", "TOTAL_CREDITO_IMPOSTO_ICMS", "TOTAL_CREDITO_IMPOSTO_IPI", false, true},
    {"   Saldo Devedor", "SALDO_DEVEDOR_ICMS", "SALDO_DEVEDOR_IPI", false, false},
    {"   Deduções", "DEDUCAO_ICMS", "DEDUCAO_IPI", true, false},
    {"   Imposto a Recolher", "IMPOSTO_RECOLHER_ICMS", "IMPOSTO_RECOLHER_IPI", false, false},
    {"   Código Obrigação", nullptr, nullptr, false, false},
    {"   Código Receita", nullptr, nullptr, false, false},
    {"   Data Vencimento", nullptr, nullptr, false, false},
    {"   Saldo Credor a Transportar para o Período Seguinte", "SALDOCR_TRANS_SEGUINTE_ICMS", "SALDOCR_TRANS_SEGUINTE_IPI",
     false, true},
    {"   Valores recolhidos ou a recolher extra-apuração", "DEBITOS_EXTRA_APURACAO", nullptr, true, false},
};

// The blocks of rows: the first three; "Total Débito do Imposto" to "Saldo Credor do Período
// Anterior"; "Total Crédito do Imposto" to the end. A gap goes before the second and third.
bool ComecaBloco(int linha) { return linha == 3 || linha == 10; }

QString NomeCaixa(const char* coluna) { return QStringLiteral("dbt") + QLatin1String(coluna); }
QString NomeDetalhes(const char* coluna) { return QStringLiteral("lblDetalhes") + QLatin1String(coluna); }

}  // namespace

void TF_ApuracaoIcmsIPIDetalhe::CriaResultado(QWidget* Pai)
{
    gbResultadoApuracao = new ui::GroupBox(Pai, QStringLiteral("gbResultadoApuracao"), QStringLiteral("Resultado da Apuração"));
    auto* grade = new QGridLayout(gbResultadoApuracao);
    grade->setVerticalSpacing(2);
    grade->addWidget(new ui::Label(gbResultadoApuracao, QStringLiteral("lblResumoIcms"), QStringLiteral("ICMS")), 0, 1);
    grade->addWidget(new ui::Label(gbResultadoApuracao, QStringLiteral("lblResumoIpi"), QStringLiteral("IPI")), 0, 3);

    Panel12 = new ui::Panel(gbResultadoApuracao, QStringLiteral("Panel12"));
    auto* pagamento = new QVBoxLayout(Panel12);
    pagamento->setContentsMargins(0, 0, 0, 0);
    pagamento->setSpacing(2);
    rcbCodigoObrigacaoIcms = new ui::DBLookupComboBox(Panel12, QStringLiteral("rcbCodigoObrigacaoIcms"));
    rcbCodigoObrigacaoIcms->KeyField = QStringLiteral("id_tabela_obrigacao_icms");
    rcbCodigoObrigacaoIcms->ListField = QStringLiteral("descricao_obrigacao");
    rcbCodigoObrigacaoIcms->SetListSource(&DS_TabelaObrigacaoIcms);
    dbeCodigoReceita = new ui::DBEdit(Panel12, QStringLiteral("dbeCodigoReceita"));
    dbeCodigoReceita->setMaxLength(20);
    ddeDataVencimentoIcms = new ui::DBDateEdit(Panel12, QStringLiteral("ddeDataVencimentoIcms"));
    pagamento->addWidget(rcbCodigoObrigacaoIcms);
    pagamento->addWidget(dbeCodigoReceita);
    pagamento->addWidget(ddeDataVencimentoIcms);
    // Enabled once the assessment shows a tax to pay.
    for (QWidget* w : std::initializer_list<QWidget*>{rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms})
        w->setEnabled(false);

    int linha = 1;
    int indice = 0;
    for (const LinhaResumo& l : LinhasResumo) {
        if (ComecaBloco(indice))
            grade->setRowMinimumHeight(linha++, 8);
        auto* rotulo = new ui::Label(gbResultadoApuracao, QStringLiteral("lblResumo%1").arg(indice), QString::fromUtf8(l.rotulo));
        QFont fonte = rotulo->font();
        fonte.setBold(l.destaque);
        rotulo->setFont(fonte);
        grade->addWidget(rotulo, linha, 0);
        int coluna = 1;
        for (const char* campo : {l.icms, l.ipi}) {
            if (campo) {
                auto* caixa = new ui::DBText(gbResultadoApuracao, NomeCaixa(campo));
                caixa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                caixa->setFrameShape(QFrame::StyledPanel);
                caixa->setMinimumWidth(130);
                caixa->setFont(fonte);
                caixa->SetDataSource(&DS_Resumo);
                caixa->SetDataField(QString::fromLatin1(campo));
                grade->addWidget(caixa, linha, coluna);
                if (l.detalhes) {
                    // Laid out here; the drill-down windows bind them.
                    auto* detalhes = new ui::Label(gbResultadoApuracao, NomeDetalhes(campo), QStringLiteral("Detalhes"));
                    detalhes->setVisible(false);
                    grade->addWidget(detalhes, linha, coluna + 1);
                }
            }
            coluna += 2;
        }
        if (indice == PrimeiraLinhaPagamento)
            grade->addWidget(Panel12, linha, 1, LinhasPagamento, 1);
        ++linha;
        ++indice;
    }
    grade->setColumnStretch(4, 1);

    for (ui::DataAware* c : std::initializer_list<ui::DataAware*>{rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms})
        c->SetDataSource(&Lista.DS_MainTable);
    rcbCodigoObrigacaoIcms->SetDataField(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"));
    dbeCodigoReceita->SetDataField(QStringLiteral("CODIGO_RECEITA_EFD"));
    ddeDataVencimentoIcms->SetDataField(QStringLiteral("DATA_VENCIMENTO_RECOLHER"));
    // The due date shares the start date's exit, as the period strip does.
    ddeDataVencimentoIcms->OnExit = [this] { dtpDataInicialExit(); };

    QryResumo.SetSQL(sqlDaJanela("QryResumo"));
    QryResumo.AfterOpen = [this](sql::Query&) { QryResumoAfterOpen(); };
    Q_TabelaObrigacaoIcms.SetSQL(sqlDaJanela("Q_TabelaObrigacaoIcms"));
}

ui::DBText* TF_ApuracaoIcmsIPIDetalhe::CaixaResumo(const QString& coluna) const
{
    return gbResultadoApuracao->findChild<ui::DBText*>(QStringLiteral("dbt") + coluna.toUpper());
}

ui::Label* TF_ApuracaoIcmsIPIDetalhe::DetalhesResumo(const QString& coluna) const
{
    return gbResultadoApuracao->findChild<ui::Label*>(QStringLiteral("lblDetalhes") + coluna.toUpper());
}

void TF_ApuracaoIcmsIPIDetalhe::QryResumoAfterOpen()
{
    for (int i = 0; i < QryResumo.FieldCount(); ++i) {
        sql::Field& f = QryResumo.Fields(i);
        if (f.Type() == sql::DataType::Numeric || f.Type() == sql::DataType::Float ||
            f.Type() == sql::DataType::Integer)
            f.SetDisplayFormat(QStringLiteral("#,0.00"));
    }
    // The boxes were shown when the query opened, before this handler ran: show them again in
    // the formats just given.
    DS_Resumo.SetEnabled(false);
    DS_Resumo.SetEnabled(true);
}

void TF_ApuracaoIcmsIPIDetalhe::AbreResumo()
{
    sql::Query& h = Cabecalho();
    QryResumo.Close();
    if (h.State() == sql::DataSetState::Insert) {
        QryResumo.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(dtpDataInicial->Date());
        QryResumo.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(dtpDataFinal->Date());
        QryResumo.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetInteger(0);
        QryResumo.ParamByName(QStringLiteral("ID_APURACAO")).SetInteger(0);
    } else {
        QryResumo.ParamByName(QStringLiteral("DATA_INICIAL")).SetDate(h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate());
        QryResumo.ParamByName(QStringLiteral("DATA_FINAL")).SetDate(h.FieldByName(QStringLiteral("DATA_FINAL")).AsDate());
        QryResumo.ParamByName(QStringLiteral("CODIGO_EMPRESA"))
            .SetInteger(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
        QryResumo.ParamByName(QStringLiteral("ID_APURACAO")).SetInteger(IdApuracaoAtual());
    }
    QryResumo.Open();
}

void TF_ApuracaoIcmsIPIDetalhe::AtivaPagamentoIcms()
{
    if (!QryResumo.Active() || QryResumo.IsEmpty())
        return;
    const bool aPagar = QryResumo.FieldByName(QStringLiteral("IMPOSTO_RECOLHER_ICMS")).AsFloat() > 0;
    AtivaDesativaCampos(QStringLiteral("ICMS"),
                        aPagar && Cabecalho().FieldByName(QStringLiteral("DATA_FECHAMENTO")).IsNull());
}
