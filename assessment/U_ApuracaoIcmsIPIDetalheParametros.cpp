// The period strip and the tab "Parâmetros" of the assessment record window, with their handlers.
#include "U_ApuracaoIcmsIPIDetalhe.h"
#include "U_ApuracaoIcmsIPIDetalheBlocoK.h"

#include "C_PesquisaGlobal5.h"
#include "U_Funcoes.h"
#include "U_FuncoesTexto.h"
#include "U_TextoSQL.h"

#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Prefixes a text name with this window's folder, so sqlDaJanela("ObterNomeEntidade") asks
// TextoSQLApuracao for "U_ApuracaoIcmsIPIDetalhe/ObterNomeEntidade". A query shared with another
// window must be asked for by its full path instead, as DBEdt_HistoricoDevolucaoSaidaExit does.
QString sqlDaJanela(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/") + QLatin1String(nome));
}

// Ids are typed as digits only, and no more than a bigint holds.
void SoDigitos(QLineEdit* e)
{
    // Eighteen nines stay below the 64-bit limit of 9223372036854775807, while nineteen digits
    // could pass it. The lower bound of zero lets the user empty the field. The edit is the
    // validator's parent and frees it. A validator restrains typing but not text set by code, so
    // handlers still check their conversions.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), e));
}

}  // namespace

// ---- layout ----

void TF_ApuracaoIcmsIPIDetalhe::CriaFaixaPeriodo(QWidget* Pai)
{
    pnlPeriodoApuracao = new ui::Panel(Pai, QStringLiteral("pnlPeriodoApuracao"));
    auto* linha = new QHBoxLayout(pnlPeriodoApuracao);
    linha->setContentsMargins(4, 2, 4, 2);
    auto* campos = new QGridLayout();
    lblApuracao = new ui::Label(pnlPeriodoApuracao, QStringLiteral("lblApuracao"), QStringLiteral("Apuração"));
    dbtxtApuracao = new ui::DBText(pnlPeriodoApuracao, QStringLiteral("dbtxtApuracao"));
    dbtxtApuracao->setMinimumWidth(80);
    lblDataInicial = new ui::Label(pnlPeriodoApuracao, QStringLiteral("lblDataInicial"), QStringLiteral("Data Inicial"));
    dtpDataInicial = new ui::DBDateEdit(pnlPeriodoApuracao, QStringLiteral("dtpDataInicial"));
    lblDataFinal = new ui::Label(pnlPeriodoApuracao, QStringLiteral("lblDataFinal"), QStringLiteral("Data Final"));
    dtpDataFinal = new ui::DBDateEdit(pnlPeriodoApuracao, QStringLiteral("dtpDataFinal"));
    for (ui::DBDateEdit* d : {dtpDataInicial, dtpDataFinal})
        d->setFixedWidth(120);
    campos->addWidget(lblApuracao, 0, 0);
    campos->addWidget(dbtxtApuracao, 1, 0);
    campos->addWidget(lblDataInicial, 0, 1);
    campos->addWidget(dtpDataInicial, 1, 1);
    campos->addWidget(lblDataFinal, 0, 2);
    campos->addWidget(dtpDataFinal, 1, 2);
    linha->addLayout(campos);

    GpB_ApuracaoConsolidada = new ui::GroupBox(pnlPeriodoApuracao, QStringLiteral("GpB_ApuracaoConsolidada"),
                                               QStringLiteral("  Apuração Consolidada por CNPJ e Inscrição Estadual"));
    auto* consolidada = new QGridLayout(GpB_ApuracaoConsolidada);
    lblCgcIe = new ui::Label(GpB_ApuracaoConsolidada, QStringLiteral("lblCgcIe"), QStringLiteral("CNPJ / IE:"));
    dbtCgcIe = new ui::DBText(GpB_ApuracaoConsolidada, QStringLiteral("dbtCgcIe"));
    lblListaEmpresa = new ui::Label(GpB_ApuracaoConsolidada, QStringLiteral("lblListaEmpresa"), QStringLiteral("Empresas:"));
    dbtListaEmpresa = new ui::DBText(GpB_ApuracaoConsolidada, QStringLiteral("dbtListaEmpresa"));
    consolidada->addWidget(lblCgcIe, 0, 0);
    consolidada->addWidget(dbtCgcIe, 0, 1);
    consolidada->addWidget(lblListaEmpresa, 1, 0);
    consolidada->addWidget(dbtListaEmpresa, 1, 1);
    consolidada->setColumnStretch(1, 1);
    // The stretch of 1 gives the consolidated box the width left over by the date fields, whose
    // widths are fixed.
    linha->addWidget(GpB_ApuracaoConsolidada, 1);
    linha->addStretch(0);
}

// Builds the tab as a two-column grid. The left column stacks the accountant, EFD and block K on
// rows 0 to 2; the right one holds the activity over rows 0 and 1 and register 1100 on row 2. The
// credit box spans both columns on row 3. The members created here are used by LigaCampos and
// LigaEventos, so this must run before them.
void TF_ApuracaoIcmsIPIDetalhe::CriaParametros()
{
    // Taller than a 768-line screen leaves the tab: it scrolls, as "Fechamento" does.
    auto* moldura = new QVBoxLayout(TbsParametros);
    moldura->setContentsMargins(0, 0, 0, 0);
    auto* rolagem = new QScrollArea(TbsParametros);
    rolagem->setObjectName(QStringLiteral("sbxParametros"));
    // A resizable page follows the width of the tab, and scroll bars appear when the tab is
    // smaller than the minimum size of the page.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    QWidget* p = new QWidget(rolagem);
    p->setObjectName(QStringLiteral("pnlParametros"));
    rolagem->setWidget(p);
    moldura->addWidget(rolagem);
    auto* pagina = new QGridLayout(p);

    // The accountant and the office.
    gbResponsavel = new ui::GroupBox(p, QStringLiteral("gbResponsavel"), QStringLiteral("Responsável"));
    auto* resp = new QGridLayout(gbResponsavel);
    DBEdit2 = new ui::DBEdit(gbResponsavel, QStringLiteral("DBEdit2"));
    DBEdit3 = new ui::DBEdit(gbResponsavel, QStringLiteral("DBEdit3"));
    DBEdit4 = new ui::DBEdit(gbResponsavel, QStringLiteral("DBEdit4"));
    edtEscritorioContabilidade = new ui::DBEdit(gbResponsavel, QStringLiteral("edtEscritorioContabilidade"));
    // The office id is typed by hand or picked with b_entidade, and DBText15 beside it shows the
    // name that belongs to it.
    SoDigitos(edtEscritorioContabilidade);
    b_entidade = new ui::SpeedButton(gbResponsavel, QStringLiteral("b_entidade"), QString(), QString(), ui::Glyph::Find);
    DBText15 = new ui::DBText(gbResponsavel, QStringLiteral("DBText15"));
    resp->addWidget(new ui::Label(gbResponsavel, QStringLiteral("lblContador"), QStringLiteral("Contador")), 0, 0);
    resp->addWidget(DBEdit2, 0, 1, 1, 3);
    resp->addWidget(new ui::Label(gbResponsavel, QStringLiteral("lblCpf"), QStringLiteral("CPF")), 1, 0);
    resp->addWidget(DBEdit3, 1, 1);
    resp->addWidget(new ui::Label(gbResponsavel, QStringLiteral("lblCrc"), QStringLiteral("CRC")), 1, 2);
    resp->addWidget(DBEdit4, 1, 3);
    resp->addWidget(new ui::Label(gbResponsavel, QStringLiteral("lblEscritorio"), QStringLiteral("Escritório Contabilidade")),
                    2, 0);
    auto* escritorio = new QHBoxLayout();
    escritorio->addWidget(edtEscritorioContabilidade);
    escritorio->addWidget(b_entidade);
    escritorio->addWidget(DBText15, 1);
    resp->addLayout(escritorio, 2, 1, 1, 3);
    pagina->addWidget(gbResponsavel, 0, 0);

    // The EFD profile, the registers switched per assessment, and block K.
    gbEFD = new ui::GroupBox(p, QStringLiteral("gbEFD"), QStringLiteral(" EFD "));
    auto* efd = new QGridLayout(gbEFD);
    DBText1 = new ui::DBText(gbEFD, QStringLiteral("DBText1"));
    DBText2 = new ui::DBText(gbEFD, QStringLiteral("DBText2"));
    DBText8 = new ui::DBText(gbEFD, QStringLiteral("DBText8"));
    efd->addWidget(new ui::Label(gbEFD, QStringLiteral("lblPerfil"), QStringLiteral("Perfil")), 0, 0);
    efd->addWidget(DBText1, 0, 1);
    efd->addWidget(new ui::Label(gbEFD, QStringLiteral("lblVersao"), QStringLiteral("Versão")), 0, 2);
    efd->addWidget(DBText2, 0, 3);
    efd->addWidget(new ui::Label(gbEFD, QStringLiteral("lblBloco1010"), QStringLiteral("Gera Bloco 1010")), 0, 4);
    efd->addWidget(DBText8, 0, 5);
    efd->setColumnStretch(5, 1);
    pagina->addWidget(gbEFD, 1, 0);

    // A plain container without margins lets the 1400 box, the block K line and the block K group
    // share one cell of the page grid.
    auto* blocos = new QWidget(p);
    blocos->setObjectName(QStringLiteral("pnlBlocos"));
    auto* blocosLay = new QGridLayout(blocos);
    blocosLay->setContentsMargins(0, 0, 0, 0);
    chkRegistro1400 = new ui::DBCheckBox(blocos, QStringLiteral("chkRegistro1400"), QStringLiteral("Gera Registro 1400"));
    chkGeraBlocoK = new ui::DBCheckBox(blocos, QStringLiteral("chkGeraBlocoK"), QStringLiteral("Gerar Bloco K"));
    BTN_Informacao = new ui::SpeedButton(blocos, QStringLiteral("BTN_Informacao"), QString(),
                                         QStringLiteral("Visualizar Registros previstos nas opções: Completo, Simplificado e "
                                                        "Apenas registros de Saldos"),
                                         ui::Glyph::Info);
    gbBlocoK = new ui::GroupBox(blocos, QStringLiteral("gbBlocoK"));
    auto* k = new QVBoxLayout(gbBlocoK);
    // Captions and stored values pair up by position, and here the two orders differ:
    // "Simplificado" is item 1 but stores "2", and "Apenas registro de Saldos" is item 2 but
    // stores "1". Code that tests ItemIndex() must use the position, while code that reads
    // BLOCO_K_COMPLETO must use the stored value.
    rdgBlocoKCompleto = new ui::DBRadioGroup(
        gbBlocoK, QStringLiteral("rdgBlocoKCompleto"), QString(),
        {QStringLiteral("Completo"), QStringLiteral("Simplificado"), QStringLiteral("Apenas registro de Saldos")},
        {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1")});
    rdgBlocoKCompleto->setFlat(true);
    rdgBlocoKCompleto->SetColumns(3);
    lblTipoDocBlocoK = new ui::Label(gbBlocoK, QStringLiteral("lblTipoDocBlocoK"), QStringLiteral("   Gerar registros de Produção por"));
    // Here position and stored value agree, from "0" for the period to "2" for the production
    // order. The group is a child of gbBlocoK, so disabling that box disables this choice too.
    rdgTipoDocBlocoK = new ui::DBRadioGroup(
        gbBlocoK, QStringLiteral("rdgTipoDocBlocoK"), QString(),
        {QStringLiteral("Período"), QStringLiteral("Dia"), QStringLiteral("Ordem de Produção")},
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    rdgTipoDocBlocoK->setFlat(true);
    rdgTipoDocBlocoK->SetColumns(3);
    k->addWidget(rdgBlocoKCompleto);
    k->addWidget(lblTipoDocBlocoK);
    k->addWidget(rdgTipoDocBlocoK);
    blocosLay->addWidget(chkRegistro1400, 0, 0);
    auto* linhaK = new QHBoxLayout();
    linhaK->addWidget(chkGeraBlocoK);
    linhaK->addWidget(BTN_Informacao);
    linhaK->addStretch(1);
    blocosLay->addLayout(linhaK, 1, 0);
    blocosLay->addWidget(gbBlocoK, 2, 0);
    pagina->addWidget(blocos, 2, 0);

    // The predominant activity and, for industries of layout 014, the establishment class.
    rgpAtividade = new ui::DBRadioGroup(
        p, QStringLiteral("rgpAtividade"), QStringLiteral("  Atividade Predominante  "),
        {QStringLiteral("Industrial ou Equiparado Industrial"), QStringLiteral("Prestador de Serviços"),
         QStringLiteral("Atividade de Comércio"), QStringLiteral("Atividade Financeira"),
         QStringLiteral("Atividade Imobiliária")},
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    pnlClassificacaoEstabelecimento = new ui::Panel(p, QStringLiteral("pnlClassificacaoEstabelecimento"));
    auto* classe = new QVBoxLayout(pnlClassificacaoEstabelecimento);
    classe->setContentsMargins(0, 0, 0, 0);
    lblClassificacaoEstabelecimento = new ui::Label(pnlClassificacaoEstabelecimento, QStringLiteral("lblClassificacaoEstabelecimento"),
                                                    QStringLiteral("Classificação Estabelecimento"));
    cmbClassificacaoEstabelecimento =
        new ui::DBLookupComboBox(pnlClassificacaoEstabelecimento, QStringLiteral("cmbClassificacaoEstabelecimento"));
    // The combo lists descricao_classificacao but stores efd_clas_estab_ind, the key that
    // LigaCampos ties to the EFD_CLAS_ESTAB_IND field of the assessment. The rows come from
    // DS_EFDClassificacaoEstabelecimento.
    cmbClassificacaoEstabelecimento->KeyField = QStringLiteral("efd_clas_estab_ind");
    cmbClassificacaoEstabelecimento->ListField = QStringLiteral("descricao_classificacao");
    cmbClassificacaoEstabelecimento->SetListSource(&DS_EFDClassificacaoEstabelecimento);
    classe->addWidget(lblClassificacaoEstabelecimento);
    classe->addWidget(cmbClassificacaoEstabelecimento);
    auto* atividade = new QVBoxLayout();
    atividade->addWidget(rgpAtividade);
    atividade->addWidget(pnlClassificacaoEstabelecimento);
    // The trailing stretch keeps the activity group at the top of its cell when rgpAtividadeClick
    // hides the panel below it.
    atividade->addStretch(1);
    pagina->addLayout(atividade, 0, 1, 2, 1);

    // Register 1100.
    gbRegistro1100 = new ui::GroupBox(p, QStringLiteral("gbRegistro1100"), QStringLiteral(" Registro 1100 "));
    auto* r1100 = new QVBoxLayout(gbRegistro1100);
    // The stored value answers the field UTILIZA_DATA_AVERBACAO_1100: "0" keeps the BL date and
    // "1" takes the "Averbação" date.
    rdgRegistro1100 = new ui::DBRadioGroup(gbRegistro1100, QStringLiteral("rdgRegistro1100"), QString(),
                                           {QStringLiteral("Utilizar Data BL"), QStringLiteral("Utilizar Data Averbação")},
                                           {QStringLiteral("0"), QStringLiteral("1")});
    rdgRegistro1100->setFlat(true);
    rdgRegistro1100->SetColumns(2);
    chkConsideracao1105_1110 = new ui::DBCheckBox(gbRegistro1100, QStringLiteral("chkConsideracao1105_1110"),
                                                  QStringLiteral("Considerar notas Canceladas e Denegadas no 1105 e 1110"));
    r1100->addWidget(rdgRegistro1100);
    r1100->addWidget(chkConsideracao1105_1110);
    pagina->addWidget(gbRegistro1100, 2, 1);

    // Presumed and granted credit: the automatic E110 adjustments and their E111 lines.
    gbCreditoPresumido = new ui::GroupBox(p, QStringLiteral("gbCreditoPresumido"), QStringLiteral("Crédito Presumido / Crédito Outorgado"));
    auto* cp = new QGridLayout(gbCreditoPresumido);
    gbSaidas = new ui::GroupBox(gbCreditoPresumido, QStringLiteral("gbSaidas"), QStringLiteral("Saídas"));
    auto* saidas = new QVBoxLayout(gbSaidas);
    CK_SaidaCreditoRegistro_e110 = new ui::DBCheckBox(gbSaidas, QStringLiteral("CK_SaidaCreditoRegistro_e110"),
                                                      QStringLiteral("Gera ajuste automático em Outros Créditos - Registro E110"));
    CK_SaidaRegistro_e111 = new ui::DBCheckBox(gbSaidas, QStringLiteral("CK_SaidaRegistro_e111"), QStringLiteral("Gera Registro E111"));
    saidas->addWidget(CK_SaidaCreditoRegistro_e110);
    saidas->addWidget(CK_SaidaRegistro_e111);
    saidas->addStretch(1);
    gbDevolucoesSaida = new ui::GroupBox(gbCreditoPresumido, QStringLiteral("gbDevolucoesSaida"), QStringLiteral("Devoluções de Saída"));
    auto* dev = new QGridLayout(gbDevolucoesSaida);
    // The names of this box and the next run against their fields. This one reverses credits and
    // is bound to DEVOLUCAO_SAIDA_CREDITO_E110, while CK_DevolucaoSaidaCredito_e110 is the other
    // debit and is bound to DEVOLUCAO_SAIDA_DEBITO_E110. Go by the caption and the field, not by
    // the member name.
    CK_DevolucaoSaidaDebito_e110 = new ui::DBCheckBox(gbDevolucoesSaida, QStringLiteral("CK_DevolucaoSaidaDebito_e110"),
                                                      QStringLiteral("Gera ajuste automático em Estorno de Créditos - Registro E110"));
    CK_DevolucaoSaidaCredito_e110 = new ui::DBCheckBox(gbDevolucoesSaida, QStringLiteral("CK_DevolucaoSaidaCredito_e110"),
                                                       QStringLiteral("Gera ajuste automático em Outros Débitos - Registro E110"));
    CK_DevolucaoSaida_e111 = new ui::DBCheckBox(gbDevolucoesSaida, QStringLiteral("CK_DevolucaoSaida_e111"), QStringLiteral("Gera Registro E111"));
    Label34 = new ui::Label(gbDevolucoesSaida, QStringLiteral("Label34"), QStringLiteral("Histórico"));
    DBEdt_HistoricoDevolucaoSaida = new ui::DBEdit(gbDevolucoesSaida, QStringLiteral("DBEdt_HistoricoDevolucaoSaida"));
    DBEdt_HistoricoDevolucaoSaida->setFixedWidth(90);
    // The historic code follows the same digit rule as the office id. It can be edited while both
    // E110 boxes of this group are ticked, as AtualizaHistoricoDevolucao decides.
    SoDigitos(DBEdt_HistoricoDevolucaoSaida);
    SpB_HistoricoDevolucaoSaida =
        new ui::SpeedButton(gbDevolucoesSaida, QStringLiteral("SpB_HistoricoDevolucaoSaida"), QString(), QString(), ui::Glyph::Find);
    DBText96 = new ui::DBText(gbDevolucoesSaida, QStringLiteral("DBText96"));
    dev->addWidget(CK_DevolucaoSaidaDebito_e110, 0, 0, 1, 4);
    dev->addWidget(CK_DevolucaoSaidaCredito_e110, 1, 0, 1, 4);
    dev->addWidget(CK_DevolucaoSaida_e111, 2, 0, 1, 4);
    dev->addWidget(Label34, 3, 0);
    dev->addWidget(DBEdt_HistoricoDevolucaoSaida, 3, 1);
    dev->addWidget(SpB_HistoricoDevolucaoSaida, 3, 2);
    dev->addWidget(DBText96, 3, 3);
    dev->setColumnStretch(3, 1);
    CK_GeraRegistro_c197 = new ui::DBCheckBox(gbCreditoPresumido, QStringLiteral("CK_GeraRegistro_c197"), QStringLiteral("Gera Registro C197"));
    cp->addWidget(CK_GeraRegistro_c197, 0, 0, 1, 2);
    cp->addWidget(gbSaidas, 1, 0);
    cp->addWidget(gbDevolucoesSaida, 1, 1);
    cp->setColumnStretch(1, 1);
    pagina->addWidget(gbCreditoPresumido, 3, 0, 1, 2);
    // Row 4 holds no widget, so it takes the spare height and the groups above stay together at
    // the top.
    pagina->setRowStretch(4, 1);
    pagina->setColumnStretch(0, 1);
    pagina->setColumnStretch(1, 1);
}

// Binds the controls to their data. The table below copies the member pointers when this method
// runs, so the controls must exist by then. That includes the four closing and calculation texts
// at its end, which neither CriaFaixaPeriodo nor CriaParametros creates.
void TF_ApuracaoIcmsIPIDetalhe::LigaCampos()
{
    // The pointer has the common base type, so edits, texts, boxes, groups and the combo can be
    // bound by one loop. A new field of the assessment needs one more row here.
    struct Ligacao {
        ui::DataAware* controle;
        const char* campo;
    };
    const Ligacao ligacoes[] = {
        {dbtxtApuracao, "ID_APURACAO_ICMS"},
        {dtpDataInicial, "DATA_INICIAL"},
        {dtpDataFinal, "DATA_FINAL"},
        {DBEdit2, "NOME_CONTADOR"},
        {DBEdit3, "CPF_CONTADOR"},
        {DBEdit4, "CRC_CONTADOR"},
        {edtEscritorioContabilidade, "ID_ENTIDADE_ESCRITORIO"},
        {DBText15, "NOME"},
        {DBText1, "PERFIL_EFD"},
        {DBText2, "VERSAO_EFD"},
        {DBText8, "GERA_BLOCO_1010"},
        {chkRegistro1400, "GERA_BLOCO_1400"},
        {chkGeraBlocoK, "GERA_BLOCO_K"},
        {rdgBlocoKCompleto, "BLOCO_K_COMPLETO"},
        {rdgTipoDocBlocoK, "TIPO_DOC_BLOCO_K"},
        {rgpAtividade, "ATIVIDADE_PREPONDERANTE"},
        {cmbClassificacaoEstabelecimento, "EFD_CLAS_ESTAB_IND"},
        {rdgRegistro1100, "UTILIZA_DATA_AVERBACAO_1100"},
        {chkConsideracao1105_1110, "CONSIDERA_NOTA_CANCELADA_1100"},
        {CK_SaidaCreditoRegistro_e110, "SAIDA_CREDITO_REGISTRO_E110"},
        {CK_SaidaRegistro_e111, "SAIDA_REGISTRO_E111"},
        {CK_DevolucaoSaidaDebito_e110, "DEVOLUCAO_SAIDA_CREDITO_E110"},
        {CK_DevolucaoSaidaCredito_e110, "DEVOLUCAO_SAIDA_DEBITO_E110"},
        {CK_DevolucaoSaida_e111, "DEVOLUCAO_SAIDA_E111"},
        {DBEdt_HistoricoDevolucaoSaida, "ID_HISTORICO_ICMS"},
        {DBText96, "DESCRICAO_HISTORICO_ICMS"},
        {CK_GeraRegistro_c197, "GERA_REGISTRO_C197"},
        {dbtUsuarioFechamento, "USUARIO_FECHAMENTO"},
        {dbtDataFechamento, "DATA_FECHAMENTO"},
        {dbtDataApuracao, "DATA_APURACAO"},
        {dbtUsuarioApuracao, "USUARIO_APURACAO"},
    };
    // The rows share the main table's data source, which makes NOME and DESCRICAO_HISTORICO_ICMS
    // fields of the same record as the ids they describe. The handlers write those two fields
    // themselves whenever the id changes, and the bound texts show the result.
    for (const Ligacao& l : ligacoes) {
        l.controle->SetDataSource(&Lista.DS_MainTable);
        l.controle->SetDataField(QString::fromLatin1(l.campo));
    }
    // These two texts describe the companies of the consolidated assessment and come from
    // DsEmpresa, not from the assessment record, so they stay out of the table above.
    dbtCgcIe->SetDataSource(&Lista.DsEmpresa);
    dbtCgcIe->SetDataField(QStringLiteral("CGC_IE"));
    dbtListaEmpresa->SetDataSource(&Lista.DsEmpresa);
    dbtListaEmpresa->SetDataField(QStringLiteral("LISTA_EMPRESA"));
}

// Ties the controls to the handlers below. The lambdas capture the window, and the assignments go
// through the member pointers, so the controls must have been created first.
void TF_ApuracaoIcmsIPIDetalhe::LigaEventos()
{
    dtpDataInicial->OnEnter = [this] { dtpDataInicialEnter(); };
    dtpDataInicial->OnExit = [this] { dtpDataInicialExit(); };
    b_entidade->OnClick = [this] { b_entidadeClick(); };
    edtEscritorioContabilidade->OnExit = [this] { edtEscritorioContabilidadeExit(); };
    edtEscritorioContabilidade->OnKeyDown = [this](QKeyEvent* k, bool& h) { edtEscritorioContabilidadeKeyDown(k, h); };
    rgpAtividade->OnClick = [this] { rgpAtividadeClick(); };
    chkGeraBlocoK->OnClick = [this] { chkGeraBlocoKClick(); };
    rdgBlocoKCompleto->OnClick = [this] { rdgBlocoKCompletoClick(); };
    BTN_Informacao->OnClick = [this] { BTN_InformacaoClick(); };
    CK_DevolucaoSaidaCredito_e110->OnClick = [this] { CK_DevolucaoSaidaCredito_e110Click(); };
    CK_DevolucaoSaidaDebito_e110->OnClick = [this] { CK_DevolucaoSaidaDebito_e110Click(); };
    DBEdt_HistoricoDevolucaoSaida->OnExit = [this] { DBEdt_HistoricoDevolucaoSaidaExit(); };
    DBEdt_HistoricoDevolucaoSaida->OnKeyDown = [this](QKeyEvent* k, bool& h) { DBEdt_HistoricoDevolucaoSaidaKeyDown(k, h); };
    SpB_HistoricoDevolucaoSaida->OnClick = [this] { SpB_HistoricoDevolucaoSaidaClick(); };
}

// ---- period ----

int TF_ApuracaoIcmsIPIDetalhe::PermiteAlterarPeriodo()
{
    const QVariant v = BuscaConfiguracao(QStringLiteral("PERMITE_ALT_PERIODO_APURACAO"));
    if (v.isNull() || !v.isValid())
        return -1;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : -1;
}

void TF_ApuracaoIcmsIPIDetalhe::dtpDataInicialEnter()
{
    OldDataInicial = Cabecalho().FieldByName(QStringLiteral("DATA_INICIAL")).AsString();
}

// Completes the period after the start date is left. An invalid date ends the handler at once.
// Otherwise it may set the end date to the value UltimoDiaMes gives for the start, and then
// reloads the window if the start differs from NewDataInicial or the record is being inserted.
void TF_ApuracaoIcmsIPIDetalhe::dtpDataInicialExit()
{
    sql::Query& h = Cabecalho();
    OldDataInicial = h.FieldByName(QStringLiteral("DATA_INICIAL")).AsString();
    const QDate inicio = dtpDataInicial->Date();
    if (!inicio.isValid())
        return;
    const bool notasSaidaAbertas = Q_NotaSaidaICMS.Active();
    // This month end comes from the DATA_INICIAL field, while inicio above comes from the control.
    // If the end date shown already matches it and the outgoing notes query is open, the handler
    // stops, which spares both the date change and the reload.
    const QDate ultimoDoCabecalho = UltimoDiaMes(h.FieldByName(QStringLiteral("DATA_INICIAL")).AsDate());
    if (dtpDataFinal->Date() == ultimoDoCabecalho && notasSaidaAbertas)
        return;
    // The end date is imposed for a setting of exactly 0, so the -1 of a missing setting leaves it
    // as typed. The edit check keeps the field from being written while the header is not being
    // edited.
    if (PermiteAlterarPeriodo() == 0 && CabecalhoEditando())
        h.FieldByName(QStringLiteral("DATA_FINAL")).SetDate(UltimoDiaMes(inicio));
    // The comparison is between texts, so both members must hold the date in the same format. A
    // record being inserted reloads even when the texts are equal.
    if (OldDataInicial != NewDataInicial || h.State() == sql::DataSetState::Insert)
        CarregaTela();
}

// ---- the accountant's office ----

QString TF_ApuracaoIcmsIPIDetalhe::ObterNomeEntidade(qint64 idEntidade)
{
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("ObterNomeEntidade"));
    q.ParamByName(QStringLiteral("ID_ENTIDADE")).SetInteger(idEntidade);
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("NOME")).AsString();
}

// Picks the office from the search window and writes id and name together, so the two fields stay
// in step without waiting for the edit to be left.
void TF_ApuracaoIcmsIPIDetalhe::b_entidadeClick()
{
    edtEscritorioContabilidade->setFocus();
    const QVariant escolhido =
        F_PesquisaGlobal5->Open(sqlDaJanela("PesquisaEntidade"), 1, 3, 3, TF_PesquisaGlobal5::pgWordSearch, QString());
    // The edit state is tested after the search, so the list can be consulted on a header that is
    // not being edited; the choice is then dropped. A cancelled search, seen here as a null or
    // invalid value, changes nothing either.
    if (escolhido.isNull() || !escolhido.isValid() || !CabecalhoEditando())
        return;
    sql::Query& h = Cabecalho();
    const qint64 id = escolhido.toLongLong();
    h.FieldByName(QStringLiteral("ID_ENTIDADE_ESCRITORIO")).SetInteger(id);
    h.FieldByName(QStringLiteral("NOME")).SetString(ObterNomeEntidade(id));
}

// Refreshes the name for an id typed by hand. Text that does not convert, or an id that finds no
// row, blanks the name, so the old name does not remain beside a new id. An empty edit returns
// early and leaves NOME untouched.
void TF_ApuracaoIcmsIPIDetalhe::edtEscritorioContabilidadeExit()
{
    const QString texto = edtEscritorioContabilidade->Text().trimmed();
    if (texto.isEmpty() || !CabecalhoEditando())
        return;
    bool ok = false;
    const qint64 id = texto.toLongLong(&ok);
    Cabecalho().FieldByName(QStringLiteral("NOME")).SetString(ok ? ObterNomeEntidade(id) : QString());
}

// F3 does the same as the search button. It is refused when the button is disabled or the edit is
// read-only, so the key cannot get round a locked field. Marking the key as handled comes before
// the click because the click opens the search window.
void TF_ApuracaoIcmsIPIDetalhe::edtEscritorioContabilidadeKeyDown(QKeyEvent* Key, bool& handled)
{
    if (Key->key() == Qt::Key_F3 && b_entidade->isEnabled() && !edtEscritorioContabilidade->isReadOnly()) {
        handled = true;
        b_entidade->Click();
    }
}

// ---- activity ----

void TF_ApuracaoIcmsIPIDetalhe::rgpAtividadeClick()
{
    // Both conditions must hold: the first activity selected and the layout equal to "014". The
    // layout is compared as text, so "14" or "015" hides the panel.
    const bool mostra = rgpAtividade->ItemIndex() == 0 &&
                        Cabecalho().FieldByName(QStringLiteral("VERSAO_EFD")).AsString() == QLatin1String("014");
    pnlClassificacaoEstabelecimento->setEnabled(mostra);
    pnlClassificacaoEstabelecimento->setVisible(mostra);
}

// ---- block K ----

void TF_ApuracaoIcmsIPIDetalhe::chkGeraBlocoKClick()
{
    BTN_Informacao->setEnabled(true);
    const bool livre = chkGeraBlocoK->isChecked() && !CabecalhoFechado();
    for (QWidget* w : std::initializer_list<QWidget*>{gbBlocoK, rdgBlocoKCompleto, rdgTipoDocBlocoK})
        w->setEnabled(livre);
}

// Production detail does not apply to the option with balances alone. The test is on item position
// 2, whose stored value is "1". While gbBlocoK is disabled, Qt keeps this child disabled even if
// it is enabled here.
void TF_ApuracaoIcmsIPIDetalhe::rdgBlocoKCompletoClick()
{
    BTN_Informacao->setEnabled(true);
    rdgTipoDocBlocoK->setEnabled(rdgBlocoKCompleto->ItemIndex() != 2 && !CabecalhoFechado());
}

void TF_ApuracaoIcmsIPIDetalhe::BTN_InformacaoClick()
{
    // The window lives on the stack and ShowModal holds this handler until it closes, so it is
    // destroyed on return and needs no owner to free it.
    TF_ApuracaoIcmsIPIDetalheBlocoK janela(this);
    janela.ShowModal();
}

// ---- devolutions of outputs ----

void TF_ApuracaoIcmsIPIDetalhe::AtualizaHistoricoDevolucao()
{
    const bool ativo = CK_GeraRegistro_c197->isEnabled() && CK_DevolucaoSaidaCredito_e110->isChecked() &&
                       CK_DevolucaoSaidaDebito_e110->isChecked();
    DBEdt_HistoricoDevolucaoSaida->setEnabled(ativo);
    ui::SetColor(DBEdt_HistoricoDevolucaoSaida, ativo ? ui::clWindow : ui::clScrollBar);
    Label34->setEnabled(ativo);
    SpB_HistoricoDevolucaoSaida->setEnabled(ativo);
}

// Empties the historic code and its description once the edit is locked, so a code the user can no
// longer reach is not left in the record. It relies on the enabled state, so
// AtualizaHistoricoDevolucao must run first. An edit still open, a header not being edited or a
// code already blank leaves the record as it is.
void TF_ApuracaoIcmsIPIDetalhe::LimpaHistoricoDevolucaoTravado()
{
    sql::Query& h = Cabecalho();
    if (DBEdt_HistoricoDevolucaoSaida->isEnabled() || !CabecalhoEditando() ||
        h.FieldByName(QStringLiteral("ID_HISTORICO_ICMS")).AsString().trimmed().isEmpty())
        return;
    h.FieldByName(QStringLiteral("ID_HISTORICO_ICMS")).Clear();
    h.FieldByName(QStringLiteral("DESCRICAO_HISTORICO_ICMS")).Clear();
}

void TF_ApuracaoIcmsIPIDetalhe::CK_DevolucaoSaidaCredito_e110Click()
{
    AtualizaHistoricoDevolucao();
    LimpaHistoricoDevolucaoTravado();
}

// Ticking this box writes 1 to DEVOLUCAO_SAIDA_DEBITO_E110, the field behind
// CK_DevolucaoSaidaCredito_e110. That must come before AtualizaHistoricoDevolucao, which reads
// both boxes. Unticking does not undo the other debit; it locks the historic and clears it.
void TF_ApuracaoIcmsIPIDetalhe::CK_DevolucaoSaidaDebito_e110Click()
{
    // Reversing the credits of a devolution goes with its other debit.
    if (CK_DevolucaoSaidaDebito_e110->isChecked() && CabecalhoEditando())
        Cabecalho().FieldByName(QStringLiteral("DEVOLUCAO_SAIDA_DEBITO_E110")).SetInteger(1);
    AtualizaHistoricoDevolucao();
    LimpaHistoricoDevolucaoTravado();
}

// Checks the historic code against the database and fills in its description. The code must exist,
// be of type "D" and have an ESTORNO not above zero. For example, "D" with 0 is accepted, "C" with
// 0 fails the type test, and "D" with 1 fails the reversal test. SpB_HistoricoDevolucaoSaidaClick
// calls it too.
void TF_ApuracaoIcmsIPIDetalhe::DBEdt_HistoricoDevolucaoSaidaExit()
{
    sql::Query& h = Cabecalho();
    sql::Field& descricao = h.FieldByName(QStringLiteral("DESCRICAO_HISTORICO_ICMS"));
    const QString codigo = h.FieldByName(QStringLiteral("ID_HISTORICO_ICMS")).AsString().trimmed();
    // No code is a valid choice: the old description goes away and no query or warning follows.
    if (codigo.isEmpty()) {
        if (CabecalhoEditando())
            descricao.Clear();
        return;
    }
    // The same historic reading as the list window's check before saving.
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPI/HistoricoIcms")));
    q.ParamByName(QStringLiteral("id_historico_icms")).SetInteger(h.FieldByName(QStringLiteral("ID_HISTORICO_ICMS")).AsInteger());
    q.Open();
    // Shared by the three refusals: it warns and then clears the description, but leaves the code
    // in its field for the user to correct. It does not end the handler, so each refusal calls
    // ui::Abort after it.
    auto recusa = [&](const QString& texto) {
        ui::MessageDlg(texto, ui::MsgType::Warning, ui::mbOK);
        if (CabecalhoEditando())
            descricao.Clear();
    };
    if (q.IsEmpty()) {
        recusa(QStringLiteral("Código Histórico ") + codigo + QStringLiteral(" inválido ou não cadastrado."));
        // Focus goes back to the edit if it can receive it; the handler may also run when the edit
        // is locked or on a hidden tab.
        if (DBEdt_HistoricoDevolucaoSaida->isEnabled() && DBEdt_HistoricoDevolucaoSaida->isVisible())
            DBEdt_HistoricoDevolucaoSaida->setFocus();
        // The lines below read the row that was found, so an empty result must not get past this
        // point.
        ui::Abort();
    }
    const QString nome = q.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    if (q.FieldByName(QStringLiteral("TIPO")).AsString() != QLatin1String("D")) {
        recusa(QStringLiteral("Atenção! O Histórico \"") + nome + QStringLiteral("\" Não é do tipo \"Débito\"."));
        ui::Abort();
    }
    if (q.FieldByName(QStringLiteral("ESTORNO")).AsFloat() > 0) {
        recusa(QStringLiteral("Atenção! O Histórico \"") + nome + QStringLiteral("\" Não pode ser do tipo \"Estorno\"."));
        ui::Abort();
    }
    // Reached once the three checks have passed, so a description is stored for an accepted code
    // alone.
    if (CabecalhoEditando())
        descricao.SetString(nome);
}

// Same F3 shortcut as in the office edit. The button's state comes from
// AtualizaHistoricoDevolucao, so the key stops working when the two E110 boxes are not both
// ticked.
void TF_ApuracaoIcmsIPIDetalhe::DBEdt_HistoricoDevolucaoSaidaKeyDown(QKeyEvent* Key, bool& handled)
{
    if (Key->key() == Qt::Key_F3 && SpB_HistoricoDevolucaoSaida->isEnabled() && !DBEdt_HistoricoDevolucaoSaida->isReadOnly()) {
        handled = true;
        SpB_HistoricoDevolucaoSaida->Click();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::SpB_HistoricoDevolucaoSaidaClick()
{
    DBEdt_HistoricoDevolucaoSaida->setFocus();
    const QVariant escolhido = F_PesquisaGlobal5->Open(sqlDaJanela("PesquisaHistoricoDevolucao"), 1, 2, 1,
                                                       TF_PesquisaGlobal5::pgWordSearch, QString());
    if (escolhido.isNull() || !escolhido.isValid() || !CabecalhoEditando())
        return;
    Cabecalho().FieldByName(QStringLiteral("ID_HISTORICO_ICMS")).SetInteger(escolhido.toLongLong());
    // Setting the field from code does not leave the edit, so the exit handler is called directly.
    // The picked code thus meets the same checks as a typed one, and the description is filled in
    // at once.
    DBEdt_HistoricoDevolucaoSaidaExit();
}
