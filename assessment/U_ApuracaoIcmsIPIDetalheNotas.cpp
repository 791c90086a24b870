// The tabs "Débitos" and "Créditos" of the assessment record window: the ICMS items of the
// period's output and input invoices, their totals by state and CFOP, the selection, the item
// by item correction of the presumed-credit and exempted-ICMS codes and the bulk change of the
// ticked items.
#include "U_ApuracaoIcmsIPIDetalhe.h"
#include "U_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito.h"

#include "C_PesquisaGlobal5.h"
#include "U_ExportaGrid.h"
#include "U_Funcoes.h"
#include "U_TextoSQL.h"

#include "sql/Transaction.h"
#include "ui/Handler.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace {

// Puts the folder of this window before the name, so sqlDaJanela("Q_NotaSaidaICMS") asks
// TextoSQLApuracao for "U_ApuracaoIcmsIPIDetalhe/Q_NotaSaidaICMS". The name is read as Latin-1, so
// it has to stay plain ASCII.
QString sqlDaJanela(const char* nome)
{
    return TextoSQLApuracao(QStringLiteral("U_ApuracaoIcmsIPIDetalhe/") + QLatin1String(nome));
}

// For captions with accents: the literals are read as UTF-8, where "í" takes two bytes, and
// fromLatin1 would turn each byte into a character of its own. Field and component names are ASCII
// and go through fromLatin1 instead.
QString L(const char* t) { return QString::fromUtf8(t); }

// One column of an item grid: its band (by caption, in the order they appear), its field, its
// caption (none: the field's name) and whether the footer sums it.
struct ColunaNota {
    // CriaColunas compares this by its text, not by its pointer. Pieces with an equal caption
    // therefore join one band even when other pieces stand between them.
    const char* banda;
    const char* campo;
    // nullptr reaches AddColumn as an empty caption.
    const char* titulo;
    // Besides the footer sum this also gives the cells the format "#,0.00", so an amount that is
    // not summed is shown without that format.
    bool soma;
};

// The bands without caption are told apart by their position.
const char* const SemTitulo1 = "\x01";
const char* const SemTitulo2 = "\x02";
const char* const SemTituloProduto = "\x03";

using Colunas = std::vector<ColunaNota>;

// The left side is taken by value, so a chain of sums grows a copy and the shared constants such
// as Produto stay as they are for the second grid.
Colunas operator+(Colunas a, const Colunas& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The pieces both grids share.
const Colunas Selecao = {
    {SemTitulo1, "SELECIONADO", nullptr, false},
    {SemTitulo1, "ID_ITEM_NOTA", nullptr, false},
    {SemTitulo2, "MODELO", "Modelo", false},
    {SemTitulo2, "COD_SIT", "Situação", false},
    {SemTitulo2, "REGISTRO_EFD", "Bloco SPED", false},
};
// Both grids add further columns to this band with extra pieces that repeat the caption
// "Participante". A change of the caption here has to be made there too, or a second band appears.
const Colunas Participante = {
    {"Participante", "CPF_CNPJ", "CNPJ", false},
    {"Participante", "RG_INSCRICAO", "IE", false},
    {"Participante", "RAZAO_SOCIAL", "Razão Social", false},
    {"Participante", "CODIGO_MUNICIPIO", "Código Município", false},
    {"Participante", "UF", nullptr, false},
    {"Participante", "TIPO_PESSOA", "Tipo Pessoa", false},
};
const Colunas Produto = {
    {SemTituloProduto, "NCM", nullptr, false},
    {SemTituloProduto, "CODIGO_PRODUTO", "Produto", false},
    {SemTituloProduto, "DESCRICAO", "Descrição", false},
    {SemTituloProduto, "QUANTIDADE", "Quantidade", false},
    {SemTituloProduto, "UNIDADE_MEDIDA", "Unidade", false},
    {SemTituloProduto, "VALOR_UNITARIO", "Unitário", false},
    {SemTituloProduto, "VALOR_DESCONTO", "Desconto", true},
    {SemTituloProduto, "DESPESAS_ACESSORIAS", "Desp. Acessorias", true},
    {SemTituloProduto, "TOTAL_ITEM", "Total Produtos", true},
    {SemTituloProduto, "VALOR_CONTABIL", "Valor Contábil", true},
    {SemTituloProduto, "CFOP", nullptr, false},
    {SemTituloProduto, "CONTA_CONTABIL", "Conta Contábil", false},
};
// Kept apart from IcmsIsentasOutras because the input grid puts VALOR_DESONERACAO_ICMS between the
// two pieces, while the output grid lets them follow one another.
const Colunas IcmsInicio = {
    {"ICMS", "CST_ICMS", "CST", false},
    {"ICMS", "BASE_CALCULO_ICMS", "Base Cálculo", true},
    {"ICMS", "ALIQUOTA_ICMS", "Alíquota", false},
    {"ICMS", "ALIQUOTA_REDUCAO_ICMS", "Redução", false},
    {"ICMS", "VALOR_ICMS", "Valor Imposto", true},
};
const Colunas IcmsIsentasOutras = {
    {"ICMS", "VALOR_ICMS_ISENTAS", "Isentas", true},
    {"ICMS", "VALOR_ICMS_OUTRAS", "Outras", true},
};
const Colunas IpiSt = {
    {"IPI", "CST_IPI", "CST", false},
    {"IPI", "BASE_CALCULO_IPI", "Base Cálculo", true},
    {"IPI", "ALIQUOTA_IPI", "Alíquota", false},
    {"IPI", "VLR_IPI_ITEM", "Valor Imposto", true},
    {"IPI", "VALOR_IPI_ISENTAS", "Isentas", true},
    {"IPI", "VALOR_IPI_OUTRAS", "Outras", true},
    {"ST", "BASE_CALCULO_ICMS_ST", "Base Cálculo", true},
    {"ST", "ALIQUOTA_ICMS_ST", "Alíquota", false},
    {"ST", "ALIQUOTA_REDUCAO_ST", "Redução", false},
    {"ST", "VALOR_ICMS_ST", "Valor Imposto", true},
};
const char* const Presumido = "Crédito Presumido / Crédito Outorgado";
// The code ID_HISTORICO_CRED_PRESUMIDO and its description stand side by side because the methods
// that set or clear the code set or clear the description with it.
const Colunas CreditoPresumido = {
    {Presumido, "BASE_CREDITO_PRESUMIDO", "Base Cálculo", true},
    {Presumido, "ALIQUOTA_CREDITO_PRESUMIDO", "Alíquota", false},
    {Presumido, "VALOR_CREDITO_PRESUMIDO", "Valor", true},
    {Presumido, "COD_AJUSTE_CREDITO_PRESUMIDO", "Código Ajuste Doc. Fiscal", false},
    {Presumido, "COD_AJUSTE_PRESUMIDO_APURACAO", "Código Ajuste Apuração ICMS", false},
    {Presumido, "ID_HISTORICO_CRED_PRESUMIDO", "Histórico", false},
    {Presumido, "DESCRICAO_HIST_CRED_PRESUMIDO", "Descrição", false},
};
// The exempted-ICMS band; the two views name the rate and the value differently.
Colunas Desoneracao(const char* aliquota, const char* valor)
{
    // The outputs pass ALIQUOTA_DESONERACAO_ICMS and VALOR_DESONERACAO_ICMS, the inputs
    // ALIQ_DESONERACAO_ICMS and DESONERACAO_VALOR_ICMS. In the input grid VALOR_DESONERACAO_ICMS
    // is already a column of the "ICMS" band, and columns are looked up by field name, so the two
    // must not be swapped.
    return {
        {"Desoneração ICMS", "BASE_DESONERACAO_ICMS", "Base Cálculo", true},
        {"Desoneração ICMS", aliquota, "Alíquota", false},
        {"Desoneração ICMS", "ALIQ_DESONERACAO_REDUCAO_ICMS", "Redução", false},
        {"Desoneração ICMS", valor, "Valor Imposto", true},
        {"Desoneração ICMS", "MOTIVO_DESONERACAO_ICMS", "Motivo", false},
        {"Desoneração ICMS", "COD_AJUSTE_ICMS_DESONERADO", "Código Ajuste Doc. Fiscal", false},
    };
}
// The document band: the kind and number of the note, then its dates and state.
Colunas Nota(const char* banda, const Colunas& inicio, const Colunas& datas)
{
    Colunas fim = {{banda, "CATEGORIA", "Categoria", false},
                   {banda, "SITUACAO", "Situação NFe", false},
                   {banda, "FORMA_EMISSAO", "Forma Emissão", false}};
    // Series and number always follow the leading columns. For the outputs this gives ECF,
    // CODIGO_EMPRESA, ESPECIE, SERIE, DOCUMENTO, DATA_EMISSAO, CATEGORIA, SITUACAO, FORMA_EMISSAO,
    // all under the one caption in banda.
    return inicio + Colunas{{banda, "SERIE", "Série", false}, {banda, "DOCUMENTO", "Documento", false}} + datas + fim;
}

const char* const NotaSaida = "Nota Fiscal de Saída";
const char* const NotaEntrada = "Nota Fiscal de Entrada";

const Colunas& ColunasSaida()
{
    // A static inside the function is built at the first call, when the constants it joins are
    // already filled. The order of the pieces is the order of the bands and columns on screen.
    static const Colunas c =
        Selecao +
        Nota(NotaSaida,
             {{NotaSaida, "ECF", nullptr, false},
              {NotaSaida, "CODIGO_EMPRESA", "Empresa", false},
              {NotaSaida, "ESPECIE", "Espécie", false}},
             {{NotaSaida, "DATA_EMISSAO", "Data Emissão", false}}) +
        Participante +
        Colunas{{"Participante", "SUFRAMA", "Sufarma", false},
                {"Participante", "DATA_VALIDADE_SUFRAMA", "Validade", false},
                {"Participante", "SIMPLES_NACIONAL", "Simples Nac.", false},
                {"Participante", "DESCRICAO_CONSUMIDOR_FINAL", "Consumidor Final", false}} +
        Produto + IcmsInicio + IcmsIsentasOutras +
        Colunas{{"ICMS", "VALOR_ESTORNO_DEBITO_INDEVIDO", "Estorno Débito Indevido", true}} +
        Desoneracao("ALIQUOTA_DESONERACAO_ICMS", "VALOR_DESONERACAO_ICMS") + IpiSt +
        Colunas{{"DIFAL", "BASE_CALCULO_ICMS_UF_DESTINO", "Base Cálculo", true},
                {"DIFAL", "ALIQ_ICMS_INTERNA_UF_DESTINO", "Alíquota Interna", false},
                {"DIFAL", "ALIQ_INT_REDUCAO_DEST_DIFAL", "Redução", false},
                {"DIFAL", "ALIQUOTA_ICMS_INTER", "Alíquota ICMS", false},
                {"DIFAL", "VR_ICMS_INTER_UF_REM_TOT", "Valor Remetente", true},
                {"DIFAL", "VLR_ICMS_INTER_UF_DESTINO_TOT", "Valor Destinatário", true},
                {"DIFAL", "VLR_COMBATE_POBREZA_TOT", "Fundo Combate Pobreza", true}} +
        CreditoPresumido;
    return c;
}

const Colunas& ColunasEntrada()
{
    // Differs from the outputs in the goods band before the product, the two dates of the note,
    // the "Diferencial" band in place of "DIFAL", and the exemption value inside the "ICMS" band.
    // Q_NotaEntradaICMSAfterOpen shows or hides that last column.
    static const Colunas c =
        Selecao +
        Nota(NotaEntrada,
             {{NotaEntrada, "ESPECIE", "Espécie", false}, {NotaEntrada, "CODIGO_EMPRESA", "Empresa", false}},
             {{NotaEntrada, "DATA_EMISSAO", "Data Emissão", false},
              {NotaEntrada, "DATA_SAIDA_ENTRADA", "Data Entrada", false}}) +
        Participante + Colunas{{"Participante", "SIMPLES_NACIONAL", "Simples Nac.", false}} +
        Colunas{{"Dados Bem", "CODIGO_BEM_INICIAL", "Código Bem", false},
                {"Dados Bem", "ID_CATEGORIA_BEM", "Código Categoria", false},
                {"Dados Bem", "CATEGORIA_BEM", "Descrição Categoria", false}} +
        Produto + IcmsInicio + Colunas{{"ICMS", "VALOR_DESONERACAO_ICMS", "Valor Desoneração", true}} +
        IcmsIsentasOutras + Desoneracao("ALIQ_DESONERACAO_ICMS", "DESONERACAO_VALOR_ICMS") +
        Colunas{{"Diferencial", "DIFERENCIAL_ALIQUOTA_ICMS", "Alíquota", false},
                {"Diferencial", "VALOR_DIFAL", "Valor", true}} +
        IpiSt + CreditoPresumido;
    return c;
}

// The columns the user may change while the assessment is open.
const char* const ColunasAlteraveis[] = {"COD_AJUSTE_CREDITO_PRESUMIDO", "ID_HISTORICO_CRED_PRESUMIDO",
                                         "DESCRICAO_HIST_CRED_PRESUMIDO", "COD_AJUSTE_PRESUMIDO_APURACAO",
                                         "COD_AJUSTE_ICMS_DESONERADO"};

// Builds the bands and columns of an empty grid from the list. It has to run before anything looks
// up a column by name, since those lookups use the returned pointer without testing it.
void CriaColunas(ui::DBGrid* grade, const Colunas& colunas)
{
    QStringList bandas;
    for (const ColunaNota& c : colunas) {
        const QString chave = QString::fromUtf8(c.banda);
        // The position in bandas doubles as the grid's band index, which holds only while the grid
        // had no band before this call. For example, the second "Participante" piece of the
        // outputs finds its caption at position 3, after the two untitled bands and the note's
        // band, and joins that band.
        int banda = int(bandas.indexOf(chave));
        if (banda < 0) {
            bandas << chave;
            // A key of one character below 4 is one of the SemTitulo markers: it keeps the
            // untitled bands distinct in the list, but the band itself gets an empty caption.
            banda = grade->AddBand(chave.size() == 1 && chave[0].unicode() < 4 ? QString() : chave);
        }
        ui::GridColumn& col = grade->AddColumn(QString::fromLatin1(c.campo), c.titulo ? L(c.titulo) : QString());
        // Every column starts read-only. HabilitaColunasNotas later opens the few code columns,
        // and the tick column is opened just below.
        col.SetBand(banda).SetReadOnly(true);
        if (c.soma)
            col.SetFooter(ui::GridColumn::Summary::Sum, QStringLiteral("#,0.00")).SetDisplayFormat(QStringLiteral("#,0.00"));
    }
    ui::GridColumn* sel = grade->ColumnByFieldName(QStringLiteral("SELECIONADO"));
    // A tick is posted as soon as it is made, so SELECIONADO in the dataset is current when the
    // bulk change collects the items. That post also runs PosPostNota, which finds no changed code
    // and writes none.
    sel->SetCheckBox(QStringLiteral("1"), QStringLiteral("0")).SetPostOnChange(true).SetReadOnly(false);
    // Hidden from the user but still the key of the row: Locate, the refresh and the item writes
    // all go by ID_ITEM_NOTA.
    grade->ColumnByFieldName(QStringLiteral("ID_ITEM_NOTA"))->SetVisible(false);
    grade->SetFooterVisible(true);
}

// A summary grid: state or CFOP and the amounts; the tax of the inputs is credited, not debited.
ui::DBGrid* CriaResumo(QWidget* pai, const QString& nome, const QString& chave, sql::DataSource* fonte, bool entradas)
{
    auto* g = new ui::DBGrid(pai, nome);
    g->AddColumn(chave);
    // Only the caption of VALOR_ICMS depends on the side. The field names are the same for the
    // four summaries because their queries come from one statement.
    const std::pair<const char*, const char*> valores[] = {
        {"VALOR_TOTAL", "Valor Contábil"}, {"BASE_CALC_ICMS", "Base de Cálculo"},
        {"VALOR_ICMS", entradas ? "Imposto Creditado" : "Imposto Debitado"},
        {"VALOR_ICMS_ISENTAS", "Isentas"}, {"VALOR_ICMS_OUTRAS", "Outras"},     {"VLR_IPI_ITEM", "IPI"},
        {"VALOR_ICMS_ST", "ICMS ST"}};
    for (const auto& [campo, titulo] : valores)
        g->AddColumn(QString::fromLatin1(campo), L(titulo))
            .SetDisplayFormat(QStringLiteral("#,0.00"))
            .SetFooter(ui::GridColumn::Summary::Sum, QStringLiteral("#,0.00"));
    g->SetFooterVisible(true);
    g->SetReadOnly(true);
    g->SetDataSource(fonte);
    return g;
}

// A panel with its caption over a summary grid and its export button.
QWidget* PainelResumo(QWidget* pai, const QString& titulo, ui::DBGrid*& grade, const QString& nomeGrade,
                      const QString& chave, sql::DataSource* fonte, ui::SpeedButton*& exporta, const QString& nomeBotao,
                      bool entradas = false)
{
    // The box is named after its grid, for example "gbcxGrid3". grade and exporta are references
    // to the window's own members and are filled here, so both can be used once the call returns.
    auto* painel = new ui::GroupBox(pai, QStringLiteral("gb") + nomeGrade, titulo);
    auto* corpo = new QVBoxLayout(painel);
    auto* faixa = new QHBoxLayout();
    exporta = new ui::SpeedButton(painel, nomeBotao, QStringLiteral("Exportar"), QStringLiteral("Exportar"));
    faixa->addWidget(exporta);
    faixa->addStretch(1);
    corpo->addLayout(faixa);
    grade = CriaResumo(painel, nomeGrade, chave, fonte, entradas);
    corpo->addWidget(grade, 1);
    return painel;
}

// True while the row holds changes that can still be posted or cancelled. Callers test it before
// Post or Cancel, so that neither is called on a row that is only being browsed.
bool Editando(const sql::Query& q)
{
    return q.State() == sql::DataSetState::Edit || q.State() == sql::DataSetState::Insert;
}

// The field's value differs from the one it had before the edit.
bool Mudou(sql::Field& f)
{
    // Nulls are compared first, so a code typed into an empty cell counts as changed although
    // there is no old text to compare. Two nulls are equal, and two values are compared by their
    // text.
    if (f.IsNull() != f.OldIsNull())
        return true;
    return !f.IsNull() && f.AsString() != f.OldValue().toString();
}

void PoeEmEdicao(sql::Query& q, sql::DataSource& ds)
{
    // A row already in edit or insert state is left alone, so the edit in progress simply goes on.
    if (!Editando(q))
        ds.Edit();
}

// Restores a flag however the block ends.
struct Marca {
    bool& flag;
    // The value found on entry, read before the constructor sets the flag. A mark placed inside
    // another therefore puts back true and not false, and the outer one stays in force.
    bool antes;
    explicit Marca(bool& f) : flag(f), antes(f) { flag = true; }
    ~Marca() { flag = antes; }
};

void Avisa(const QString& texto) { ui::MessageDlg(texto, ui::MsgType::Warning, ui::mbOK); }

}  // namespace

// ---- building ----

void TF_ApuracaoIcmsIPIDetalhe::CriaNotas()
{
    // The members that are references point at the window's own pointers, so the loop below fills
    // pgDebitos, tbsNotasSaidas and the others through them. The plain aba must already exist when
    // the table is built.
    struct Lado {
        QWidget* aba;
        ui::PageControl*& paginas;
        const char* nomePaginas;
        QWidget*& notas;
        const char* nomeNotas;
        const char* tituloNotas;
        QWidget*& resumo;
        const char* nomeResumo;
    };
    const Lado lados[] = {
        {TabSheet2, pgDebitos, "pgDebitos", tbsNotasSaidas, "tbsNotasSaidas", "Notas Saídas", tbsResumoSaidas,
         "tbsResumoSaidas"},
        {TabSheet3, PageControlEntradas, "PageControlEntradas", tbsNotasEntradas, "tbsNotasEntradas", "Notas Entradas",
         tbsResumoEntradas, "tbsResumoEntradas"},
    };
    for (const Lado& l : lados) {
        auto* corpo = new QVBoxLayout(l.aba);
        corpo->setContentsMargins(0, 0, 0, 0);
        // These pages have to exist before the calls of pagina and PainelResumo further down,
        // which take them as parents.
        l.paginas = new ui::PageControl(l.aba, QString::fromLatin1(l.nomePaginas));
        l.notas = l.paginas->AddPage(QString::fromLatin1(l.nomeNotas), L(l.tituloNotas));
        l.resumo = l.paginas->AddPage(QString::fromLatin1(l.nomeResumo), QStringLiteral("Resumo"));
        corpo->addWidget(l.paginas);
    }

    // The item pages: the select strip with the export button, the bulk-change strip, the grid.
    auto pagina = [&](QWidget* aba, ui::DBGrid*& grade, const char* nomeGrade, ui::SpeedButton*& marca,
                      const char* nomeMarca, ui::SpeedButton*& desmarca, const char* nomeDesmarca,
                      ui::SpeedButton*& inverte, const char* nomeInverte, ui::SpeedButton*& exporta,
                      const char* nomeExporta, ui::SpeedButton*& lote, const char* nomeLote, const char* dicaLote) {
        // Fills one item page from top to bottom. The button and grid arguments are references to
        // window members, so the click handlers can be attached after both calls.
        auto* corpo = new QVBoxLayout(aba);
        auto* faixa = new QHBoxLayout();
        marca = new ui::SpeedButton(aba, QString::fromLatin1(nomeMarca), QStringLiteral("Marcar todas"));
        desmarca = new ui::SpeedButton(aba, QString::fromLatin1(nomeDesmarca), QStringLiteral("Desmarcar todas"));
        inverte = new ui::SpeedButton(aba, QString::fromLatin1(nomeInverte), QStringLiteral("Inverter"));
        exporta = new ui::SpeedButton(aba, QString::fromLatin1(nomeExporta), QStringLiteral("Exportar"),
                                      QStringLiteral("Exportar"));
        for (QWidget* b : std::initializer_list<QWidget*>{marca, desmarca, inverte, exporta})
            faixa->addWidget(b);
        faixa->addStretch(1);
        corpo->addLayout(faixa);
        auto* faixaLote = new QHBoxLayout();
        // The same text is passed twice to the button. It is the longer sentence given by each of
        // the two calls below, and the strip of its own leaves room for it.
        lote = new ui::SpeedButton(aba, QString::fromLatin1(nomeLote), L(dicaLote), L(dicaLote));
        faixaLote->addWidget(lote);
        faixaLote->addStretch(1);
        corpo->addLayout(faixaLote);
        grade = new ui::DBGrid(aba, QString::fromLatin1(nomeGrade));
        corpo->addWidget(grade, 1);
    };
    pagina(tbsNotasSaidas, cxGrid1, "cxGrid1", b_SelecionarTodosEtqOV, "b_SelecionarTodosEtqOV", b_DesmarcarTodosEtqOv,
           "b_DesmarcarTodosEtqOv", b_InverterSelecaoEtqOV, "b_InverterSelecaoEtqOV", btnExportaExcel, "btnExportaExcel",
           SpdB_CreditoPresumido_Debito, "SpdB_CreditoPresumido_Debito",
           "Alterar valores das colunas do grupo Crédito Presumido / Crédito Outorgado");
    pagina(tbsNotasEntradas, cxGrid4, "cxGrid4", SpeedButton3, "SpeedButton3", SpeedButton4, "SpeedButton4", SpeedButton5,
           "SpeedButton5", SpeedButton6, "SpeedButton6", SpdB_CreditoPresumido_Credito, "SpdB_CreditoPresumido_Credito",
           "Alterar Histórico e Código do Ajuste para o Crédito Presumido/Outorgado");
    // The columns come before the event handlers and HabilitaColunasNotas below, because both
    // reach them by field name.
    CriaColunas(cxGrid1, ColunasSaida());
    CriaColunas(cxGrid4, ColunasEntrada());

    // The summary pages: by state and by CFOP side by side.
    auto* resumoSaidas = new QHBoxLayout(tbsResumoSaidas);
    // The button numbers do not follow the grid numbers on this page: SpeedButton2 belongs to
    // cxGrid3 by state and SpeedButton1 to cxGrid2 by CFOP. The click handlers at the end use the
    // same pairs.
    resumoSaidas->addWidget(PainelResumo(tbsResumoSaidas, L("Demonstrativo de Saídas por Unidade de Federação"), cxGrid3,
                                         QStringLiteral("cxGrid3"), QStringLiteral("UF"), &DS_UF_SAIDA, SpeedButton2,
                                         QStringLiteral("SpeedButton2")));
    resumoSaidas->addWidget(PainelResumo(tbsResumoSaidas, L("Demonstrativo de Saídas por CFOP"), cxGrid2,
                                         QStringLiteral("cxGrid2"), QStringLiteral("CFOP"), &DS_CFOP_SAIDA, SpeedButton1,
                                         QStringLiteral("SpeedButton1")));
    auto* resumoEntradas = new QHBoxLayout(tbsResumoEntradas);
    // The closing true gives the VALOR_ICMS column the caption "Imposto Creditado". The output
    // panels leave it at its default, false.
    resumoEntradas->addWidget(PainelResumo(tbsResumoEntradas, L("Demonstrativo de Entradas por Unidade de Federação"),
                                           cxGrid5, QStringLiteral("cxGrid5"), QStringLiteral("UF"), &DS_UF_ENTRADA,
                                           SpeedButton7, QStringLiteral("SpeedButton7"), true));
    resumoEntradas->addWidget(PainelResumo(tbsResumoEntradas, L("Demonstrativo de Entradas por CFOP"), cxGrid6,
                                           QStringLiteral("cxGrid6"), QStringLiteral("CFOP"), &DS_CFOP_ENTRADA,
                                           SpeedButton8, QStringLiteral("SpeedButton8"), true));

    // The queries: the selection lives in the window, nothing is written but what the posts say.
    Q_NotaSaidaICMS.SetSQL(sqlDaJanela("Q_NotaSaidaICMS"));
    Q_NotaEntradaICMS.SetSQL(sqlDaJanela("Q_NotaEntradaICMS"));
    // The four summaries are one statement over the output or input view, by state or CFOP.
    // Cancelled and denied outputs are left out of both output summaries, as the book leaves
    // them out: by state and by CFOP the page shows one total.
    auto resumo = [](sql::Query& q, const char* visao, const char* data, const char* chave, bool saidas) {
        // The view, the date column and the grouping key are names, which a query parameter cannot
        // stand for, so they are put into the text itself. The company and the period stay
        // parameters and are bound in AbreNotas.
        QString texto = sqlDaJanela("Q_ResumoNotas");
        texto.replace(QStringLiteral("{VISAO}"), QLatin1String(visao))
            .replace(QStringLiteral("{DATA}"), QLatin1String(data))
            .replace(QStringLiteral("{CHAVE}"), QLatin1String(chave));
        // The block named SAIDAS is switched by this flag after the three names are in place,
        // which is how one text serves outputs and inputs.
        q.SetSQL(AlternaBlocosTexto(texto, {QStringLiteral("SAIDAS")}, saidas));
    };
    resumo(Q_CFOP_SAIDA, "v_nota_saida_icms", "data_emissao", "cfop", true);
    resumo(Q_UF_SAIDA, "v_nota_saida_icms", "data_emissao", "uf", true);
    // Inputs are selected by data_saida_entrada and outputs by data_emissao. An input issued on 30
    // January and entered on 2 February is therefore counted in February.
    resumo(Q_CFOP_ENTRADA, "v_nota_entrada_icms", "data_saida_entrada", "cfop", false);
    resumo(Q_UF_ENTRADA, "v_nota_entrada_icms", "data_saida_entrada", "uf", false);
    // Both item queries share one modify statement but have an update object each, so PosPostNota
    // can apply the one of the side that was posted. With cached updates a post stays in memory
    // until Apply writes it or CommitUpdates settles it.
    for (auto [q, upd] : {std::pair{&Q_NotaSaidaICMS, &Upd_NotasSaida}, std::pair{&Q_NotaEntradaICMS, &Upd_NotasEntrada}}) {
        q->SetCachedUpdates(true);
        upd->SetModifySQL(sqlDaJanela("Upd_NotasItem"));
        q->SetUpdateObject(upd);
    }
    cxGrid1->SetDataSource(&dsNotaSaidaICMS);
    cxGrid4->SetDataSource(&dsNotaEntradaICMS);

    // AfterPost also runs for posts made by code, such as the selection and the refresh of ticked
    // rows. PosPostNota tells them from the user's changes by its flags and by comparing values.
    Q_NotaSaidaICMS.AfterOpen = [this](sql::Query&) { Q_NotaSaidaICMSAfterOpen(); };
    Q_NotaSaidaICMS.AfterPost = [this](sql::Query&) { Q_NotaSaidaICMSAfterPost(); };
    Q_NotaEntradaICMS.AfterOpen = [this](sql::Query&) { Q_NotaEntradaICMSAfterOpen(); };
    Q_NotaEntradaICMS.AfterPost = [this](sql::Query&) { Q_NotaEntradaICMSAfterPost(); };

    // Returns a reference from a pointer it does not test, so each name used below has to be in
    // ColunasSaida or ColunasEntrada, spelled the same.
    auto coluna = [](ui::DBGrid* g, const char* campo) -> ui::GridColumn& {
        return *g->ColumnByFieldName(QString::fromLatin1(campo));
    };
    coluna(cxGrid1, "COD_AJUSTE_CREDITO_PRESUMIDO").OnValueChanged = [this] {
        cxGrid1DBBandedTableView1COD_AJUSTE_CREDITO_PRESUMIDOPropertiesEditValueChanged();
    };
    coluna(cxGrid1, "COD_AJUSTE_ICMS_DESONERADO").OnValueChanged = [this] {
        cxGrid1DBBandedTableView1COD_AJUSTE_ICMS_DESONERADOPropertiesEditValueChanged();
    };
    coluna(cxGrid1, "COD_AJUSTE_PRESUMIDO_APURACAO").OnValueChanged = [this] {
        cxGrid1DBBandedTableView1COD_AJUSTE_PRESUMIDO_APURACAOPropertiesEditValueChanged();
    };
    coluna(cxGrid1, "ID_HISTORICO_CRED_PRESUMIDO").OnValueChanged = [this] {
        cxGrid1DBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesEditValueChanged();
    };
    coluna(cxGrid4, "COD_AJUSTE_CREDITO_PRESUMIDO").OnValueChanged = [this] {
        cxGridDBBandedTableView1COD_AJUSTE_CREDITO_PRESUMIDOPropertiesEditValueChanged();
    };
    coluna(cxGrid4, "COD_AJUSTE_ICMS_DESONERADO").OnValueChanged = [this] {
        cxGridDBBandedTableView1COD_AJUSTE_ICMS_DESONERADOPropertiesEditValueChanged();
    };
    coluna(cxGrid4, "COD_AJUSTE_PRESUMIDO_APURACAO").OnValueChanged = [this] {
        cxGridDBBandedTableView1COD_AJUSTE_PRESUMIDO_APURACAOPropertiesEditValueChanged();
    };
    coluna(cxGrid4, "ID_HISTORICO_CRED_PRESUMIDO").OnValueChanged = [this] {
        cxGridDBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesEditValueChanged();
    };
    // The history code can be typed or picked. The button goes to PesquisaHistoricoNota and typed
    // text to ValidaHistoricoNota, and both fill in the description.
    coluna(cxGrid1, "ID_HISTORICO_CRED_PRESUMIDO")
        .SetSearchButton([this] { cxGrid1DBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesButtonClick(); })
        .OnValidate = [this](QVariant& v, QString& t, bool& e) {
        cxGrid1DBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesValidate(v, t, e);
    };
    coluna(cxGrid4, "ID_HISTORICO_CRED_PRESUMIDO")
        .SetSearchButton([this] { cxGridDBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesButtonClick(); })
        .OnValidate = [this](QVariant& v, QString& t, bool& e) {
        cxGridDBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesValidate(v, t, e);
    };

    b_SelecionarTodosEtqOV->OnClick = [this] { b_SelecionarTodosEtqOVClick(); };
    b_DesmarcarTodosEtqOv->OnClick = [this] { b_DesmarcarTodosEtqOvClick(); };
    b_InverterSelecaoEtqOV->OnClick = [this] { b_InverterSelecaoEtqOVClick(); };
    SpeedButton3->OnClick = [this] { SpeedButton3Click(); };
    SpeedButton4->OnClick = [this] { SpeedButton4Click(); };
    SpeedButton5->OnClick = [this] { SpeedButton5Click(); };
    SpdB_CreditoPresumido_Debito->OnClick = [this] { SpdB_CreditoPresumido_DebitoClick(); };
    SpdB_CreditoPresumido_Credito->OnClick = [this] { SpdB_CreditoPresumido_CreditoClick(); };
    btnExportaExcel->OnClick = [this] { btnExportaExcelClick(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
    SpeedButton6->OnClick = [this] { SpeedButton6Click(); };
    SpeedButton7->OnClick = [this] { SpeedButton7Click(); };
    SpeedButton8->OnClick = [this] { SpeedButton8Click(); };

    // Nothing changes before the tab says the assessment is open.
    HabilitaColunasNotas(cxGrid1, SpdB_CreditoPresumido_Debito);
    HabilitaColunasNotas(cxGrid4, SpdB_CreditoPresumido_Credito);
}

void TF_ApuracaoIcmsIPIDetalhe::DesligaNotas()
{
    // Uncouples the six grids only: the queries keep their state and their handlers. The grids are
    // used without a test, so CriaNotas must have run.
    for (ui::DBGrid* g : {cxGrid1, cxGrid2, cxGrid3, cxGrid4, cxGrid5, cxGrid6})
        g->SetDataSource(nullptr);
}

void TF_ApuracaoIcmsIPIDetalhe::AbreNotas()
{
    sql::Query& h = Cabecalho();
    // The header's company; a new header not yet given one stands on the list's company.
    const bool temEmpresa = h.Active() && !h.IsEmpty() && !h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).IsNull();
    // For example, a new header whose CODIGO_EMPRESA is still null reads the notes of
    // Lista.EmpresaAtual(); once the field has a value, that value decides.
    const qint64 empresa = temEmpresa ? h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger()
                                      : qint64(Lista.EmpresaAtual());
    // The period comes from the date boxes of the window and not from the header's fields, so
    // dates just changed there count before the header is saved.
    const QDate inicio = dtpDataInicial->Date();
    const QDate fim = dtpDataFinal->Date();
    auto abre = [&](sql::Query& q, const char* pEmpresa, const char* pInicio, const char* pFim) {
        // Closed first so that Open runs the statement again with the new values. The parameter
        // names are passed in because the item queries write CODIGOEMPRESA and the summaries
        // CODIGO_EMPRESA.
        q.Close();
        q.ParamByName(QString::fromLatin1(pEmpresa)).SetInteger(empresa);
        q.ParamByName(QString::fromLatin1(pInicio)).SetDate(inicio);
        q.ParamByName(QString::fromLatin1(pFim)).SetDate(fim);
        q.Open();
    };
    // All six queries get the same company and period in one go, so that the totals by state and
    // CFOP belong to the items listed.
    abre(Q_NotaSaidaICMS, "CODIGOEMPRESA", "DataInicial", "DataFinal");
    abre(Q_CFOP_SAIDA, "CODIGO_EMPRESA", "DATA_INICIAL", "DATA_FINAL");
    abre(Q_UF_SAIDA, "CODIGO_EMPRESA", "DATA_INICIAL", "DATA_FINAL");
    abre(Q_NotaEntradaICMS, "CODIGOEMPRESA", "DATAINICIAL", "DATAFINAL");
    abre(Q_CFOP_ENTRADA, "CODIGO_EMPRESA", "DATA_INICIAL", "DATA_FINAL");
    abre(Q_UF_ENTRADA, "CODIGO_EMPRESA", "DATA_INICIAL", "DATA_FINAL");
}

void TF_ApuracaoIcmsIPIDetalhe::HabilitaColunasNotas(ui::DBGrid* grade, ui::SpeedButton* botao)
{
    sql::Query& h = Cabecalho();
    // Open means a header row exists and USUARIO_FECHAMENTO is empty. With no header row the
    // columns stay locked, as they do for a closed assessment.
    const bool aberta = h.Active() && !h.IsEmpty() && h.FieldByName(QStringLiteral("USUARIO_FECHAMENTO")).AsString().isEmpty();
    // The plain colour is taken from a column that is not in ColunasAlteraveis and so is not
    // recoloured here. That way a later call still finds it after the code columns were coloured.
    const QColor simples = grade->ColumnByFieldName(QStringLiteral("VALOR_CREDITO_PRESUMIDO"))->Color();
    for (const char* campo : ColunasAlteraveis) {
        ui::GridColumn* c = grade->ColumnByFieldName(QString::fromLatin1(campo));
        c->SetReadOnly(!aberta);
        c->SetColor(aberta ? cxStylePermiteAlteracao : simples);
    }
    // Only the codes and the bulk button are locked. The tick column is not in the list, so items
    // can still be ticked in a closed assessment.
    botao->setEnabled(aberta);
}

void TF_ApuracaoIcmsIPIDetalhe::PostaNotasEditando()
{
    // Goes over both grids whichever tab is in front, because each query can have a row of its own
    // in edit state.
    for (auto [q, grade] : {std::pair{&Q_NotaSaidaICMS, cxGrid1}, std::pair{&Q_NotaEntradaICMS, cxGrid4}}) {
        // A cell still open is written first, so what was typed is posted.
        grade->FinishEditing();
        if (q->Active() && q->State() == sql::DataSetState::Edit) {
            // The post runs the AfterPost handler and with it the writing of a changed code. The
            // row is then put back into edit state, so the user goes on where they were.
            q->Post();
            q->Edit();
        }
    }
}

// ---- after open and after post ----

void TF_ApuracaoIcmsIPIDetalhe::Q_NotaSaidaICMSAfterOpen()
{
    // The count is read from the row the query stands on after opening. With 0, or with no rows at
    // all, the column is hidden; with 3 it is shown for the whole grid.
    const bool ha = !Q_NotaSaidaICMS.IsEmpty() &&
                    Q_NotaSaidaICMS.FieldByName(QStringLiteral("QTDE_ESTORNO_DEBITO_INDEVIDO")).AsInteger() > 0;
    cxGrid1->ColumnByFieldName(QStringLiteral("VALOR_ESTORNO_DEBITO_INDEVIDO"))->SetVisible(ha);
}

void TF_ApuracaoIcmsIPIDetalhe::Q_NotaEntradaICMSAfterOpen()
{
    const bool ha = !Q_NotaEntradaICMS.IsEmpty() &&
                    Q_NotaEntradaICMS.FieldByName(QStringLiteral("QTDE_VALOR_DESONERACAO_ICMS")).AsInteger() > 0;
    // This is the column of the "ICMS" band. The value in the "Desoneração ICMS" band of the same
    // grid has the field DESONERACAO_VALOR_ICMS and stays visible.
    cxGrid4->ColumnByFieldName(QStringLiteral("VALOR_DESONERACAO_ICMS"))->SetVisible(ha);
}

void TF_ApuracaoIcmsIPIDetalhe::Q_NotaSaidaICMSAfterPost() { PosPostNota(Q_NotaSaidaICMS, true); }
void TF_ApuracaoIcmsIPIDetalhe::Q_NotaEntradaICMSAfterPost() { PosPostNota(Q_NotaEntradaICMS, false); }

// Runs after every post of an item row. It settles the cached row first and then, if the user
// changed a code, writes that code by its own statement, which in turn refreshes the ticked rows.
// On failure the row is read back and the error goes on to the caller.
void TF_ApuracaoIcmsIPIDetalhe::PosPostNota(sql::Query& q, bool saida)
{
    // The review stamps are written only when the review itself changed: a tick or a code
    // change leaves another user's review record as it is.
    if (Mudou(q.FieldByName(QStringLiteral("CONFERIDO"))))
        (saida ? Upd_NotasSaida : Upd_NotasEntrada).Apply(sql::UpdateKind::Modify);
    // The comparisons are made before CommitUpdates, while the old values are still those from
    // before the edit. Any one of the three fields is enough, because a single statement writes
    // them together.
    const bool creditoMudou = Mudou(q.FieldByName(QStringLiteral("COD_AJUSTE_CREDITO_PRESUMIDO"))) ||
                              Mudou(q.FieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO"))) ||
                              Mudou(q.FieldByName(QStringLiteral("COD_AJUSTE_PRESUMIDO_APURACAO")));
    const bool desoneracaoMudou = Mudou(q.FieldByName(QStringLiteral("COD_AJUSTE_ICMS_DESONERADO")));
    q.CommitUpdates();
    // The refresh of ticked rows posts only to show what was read back. A post that changed no
    // code (a tick, the other grid's row posted on the way) leaves the flag to the row whose
    // code the user is typing.
    if (vAtualizandoSelecionados || !vAtualizaCreditoPresumidoManual || (!creditoMudou && !desoneracaoMudou))
        return;
    // Cleared before writing, so that neither the posts made during the refresh nor a failed write
    // leaves it set for the next row.
    vAtualizaCreditoPresumidoManual = false;
    // Taken before any write, because the refresh that follows a write moves the query from row to
    // row.
    const double id = q.FieldByName(QStringLiteral("ID_ITEM_NOTA")).AsFloat();
    try {
        if (creditoMudou) {
            const QString doc = q.FieldByName(QStringLiteral("COD_AJUSTE_CREDITO_PRESUMIDO")).AsString();
            const QString apuracao = q.FieldByName(QStringLiteral("COD_AJUSTE_PRESUMIDO_APURACAO")).AsString();
            const double historico = q.FieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).AsFloat();
            if (saida)
                AtualizaCreditoPresumidoSaida(doc, apuracao, id, historico);
            else
                AtualizaCreditoPresumidoEntrada(doc, apuracao, id, historico);
        }
        if (desoneracaoMudou) {
            // When the credit was written just before, its refresh has already returned to this
            // item and has not touched this field, so the code read here is still the one the user
            // typed.
            const QString codigo = q.FieldByName(QStringLiteral("COD_AJUSTE_ICMS_DESONERADO")).AsString();
            if (saida)
                AtualizaDesoneracaoSaida(codigo, id);
            else
                AtualizaDesoneracaoEntrada(codigo, id);
        }
    } catch (...) {
        // What was refused is not left on screen as if it were stored: the row shows the
        // database again.
        try {
            QString doc, apuracao, desonerado;
            double historico = 0, aliquota = 0, valor = 0, base = 0;
            // Read from the database and not from the old values, because part of the change may
            // have been stored. If the credit was written and the exemption then failed, the row
            // shows the new credit codes and the former exemption code.
            BuscaDadosAlterados(id, doc, apuracao, desonerado, historico, aliquota, valor, base);
            // The post below runs PosPostNota again. With the flag up that inner run stops after
            // CommitUpdates and does not try to write the codes once more.
            Marca m(vAtualizandoSelecionados);
            if (q.Locate(QStringLiteral("ID_ITEM_NOTA"), qint64(id))) {
                q.Edit();
                q.FieldByName(QStringLiteral("COD_AJUSTE_CREDITO_PRESUMIDO")).SetString(doc);
                q.FieldByName(QStringLiteral("COD_AJUSTE_PRESUMIDO_APURACAO")).SetString(apuracao);
                q.FieldByName(QStringLiteral("COD_AJUSTE_ICMS_DESONERADO")).SetString(desonerado);
                if (historico > 0)
                    q.FieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).SetInteger(qint64(historico));
                else
                    q.FieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).Clear();
                q.FieldByName(QStringLiteral("DESCRICAO_HIST_CRED_PRESUMIDO"))
                    .SetValue(historico > 0 ? BuscaValor(QStringLiteral("TORVA_FIS.HISTORICO_ICMS"), QStringLiteral("DESCRICAO"),
                                                         QStringLiteral("ID_HISTORICO_ICMS"), QString(), qint64(historico))
                                            : QVariant());
                q.Post();
            }
        } catch (...) {
        }
        // Rethrows the first error. A failure while reading the row back is dropped by the inner
        // handler, so it cannot take the place of the reason the write was refused.
        throw;
    }
}

// ---- writing the codes ----

void TF_ApuracaoIcmsIPIDetalhe::BuscaDadosAlterados(double p_idnota, QString& vCodAjusteDoc, QString& vCodAjusteApuracao,
                                                    QString& vCodAjusteDesoneracao, double& vHistorico,
                                                    double& vAliquota, double& vValor, double& vBase)
{
    // An id of zero or less leaves the results as the caller set them, which is why callers start
    // their numbers at 0.
    if (p_idnota <= 0)
        return;
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("BuscaDadosAlterados"));
    q.ParamByName(QStringLiteral("p_id_nota")).SetInteger(qint64(p_idnota));
    q.Open();
    // An id that is not found gives empty codes and zeros in all seven results, unlike an id of
    // zero or less, which leaves them alone.
    const bool ha = !q.IsEmpty();
    auto texto = [&](const char* c) { return ha ? q.FieldByName(QString::fromLatin1(c)).AsString() : QString(); };
    auto numero = [&](const char* c) { return ha ? q.FieldByName(QString::fromLatin1(c)).AsFloat() : 0.0; };
    vCodAjusteDoc = texto("cod_ajuste_credito_presumido");
    vCodAjusteApuracao = texto("cod_ajuste_presumido_apuracao");
    vCodAjusteDesoneracao = texto("cod_ajuste_icms_desonerado");
    vHistorico = numero("id_historico_cred_presumido");
    vAliquota = numero("aliquota_credito_presumido");
    vValor = numero("valor_credito_presumido");
    vBase = numero("base_credito_presumido");
}

namespace {

// Binds a code: an empty one is stored as null.
void LigaCodigo(sql::Query& q, const char* nome, const QString& codigo)
{
    // Blanks count as empty: "  " is bound as null, and " 12 " as "12".
    const QString t = codigo.trimmed();
    if (t.isEmpty())
        q.ParamByName(QString::fromLatin1(nome)).Clear();
    else
        q.ParamByName(QString::fromLatin1(nome)).SetString(t);
}

// Runs one statement that writes an item's rows: on its own, or inside the caller's transaction.
void GravaItem(sql::Query& q)
{
    // Open is what runs the statement here, and its rows are not read. If it throws, Commit is not
    // reached.
    sql::Transaction tx(q.DB());
    q.Open();
    q.Close();
    tx.Commit();
}

}  // namespace

// Binds the codes, writes the item and then refreshes the screen. lado is "S" for outputs; the
// refresh takes any other value as inputs, for which the callers here pass "E".
void TF_ApuracaoIcmsIPIDetalhe::GravaCreditoPresumido(const QString& lado, const QString& codigoAjusteDoc,
                                                      const QString& codigoAjusteApuracao, double idItemNota,
                                                      double historico)
{
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("AtualizaCreditoPresumido"));
    q.ParamByName(QStringLiteral("LADO")).SetString(lado);
    LigaCodigo(q, "COD_AJUSTE_DOC", codigoAjusteDoc);
    LigaCodigo(q, "COD_AJUSTE_APURACAO", codigoAjusteApuracao);
    q.ParamByName(QStringLiteral("ID_ITEM_NOTA")).SetInteger(qint64(idItemNota));
    // The double is rounded to a whole number before the test, so 0 and 0.4 both become "0" and
    // are stored as null, while 12 is bound as 12.
    if (QString::number(historico, 'f', 0) == QLatin1String("0"))
        q.ParamByName(QStringLiteral("HISTORICO")).Clear();
    else
        q.ParamByName(QStringLiteral("HISTORICO")).SetInteger(qint64(historico));
    GravaItem(q);
    // Has to come after the write, because the refresh reads each item back from the database and
    // would otherwise show the former values.
    AtualizaSelecionados(lado == QLatin1String("S") ? Q_NotaSaidaICMS : Q_NotaEntradaICMS, true);
}

void TF_ApuracaoIcmsIPIDetalhe::GravaDesoneracao(const QString& lado, const QString& codigoAjusteDesonerado,
                                                 double idItemNota)
{
    sql::Query q(QStringLiteral("Data_Base"));
    q.SetSQL(sqlDaJanela("AtualizaDesoneracao"));
    q.ParamByName(QStringLiteral("LADO")).SetString(lado);
    LigaCodigo(q, "COD_AJUSTE_DESONERADO", codigoAjusteDesonerado);
    q.ParamByName(QStringLiteral("ID_ITEM_NOTA")).SetInteger(qint64(idItemNota));
    GravaItem(q);
    // false limits the refresh to the exemption code; the credit columns of the ticked rows keep
    // what they show. The ticks are taken off all the same.
    AtualizaSelecionados(lado == QLatin1String("S") ? Q_NotaSaidaICMS : Q_NotaEntradaICMS, false);
}

// The four methods from here on only fix the side. They are what PosPostNota calls, and the shared
// work is in GravaCreditoPresumido and GravaDesoneracao.
void TF_ApuracaoIcmsIPIDetalhe::AtualizaCreditoPresumidoSaida(const QString& codigoAjusteDoc,
                                                              const QString& codigoAjusteApuracao, double idItemNota,
                                                              double historico)
{
    GravaCreditoPresumido(QStringLiteral("S"), codigoAjusteDoc, codigoAjusteApuracao, idItemNota, historico);
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaCreditoPresumidoEntrada(const QString& codigoAjusteDoc,
                                                                const QString& codigoAjusteApuracao, double idItemNota,
                                                                double historico)
{
    GravaCreditoPresumido(QStringLiteral("E"), codigoAjusteDoc, codigoAjusteApuracao, idItemNota, historico);
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaDesoneracaoSaida(const QString& codigoAjusteDesonerado, double idItemNota)
{
    GravaDesoneracao(QStringLiteral("S"), codigoAjusteDesonerado, idItemNota);
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaDesoneracaoEntrada(const QString& codigoAjusteDesonerado, double idItemNota)
{
    GravaDesoneracao(QStringLiteral("E"), codigoAjusteDesonerado, idItemNota);
}

// Refreshes the screen and writes no item to the database, so the values must be stored before it
// is called.
void TF_ApuracaoIcmsIPIDetalhe::AtualizaSelecionadosCreditoPresumido(const QString& lado)
{
    AtualizaSelecionados(lado == QLatin1String("S") ? Q_NotaSaidaICMS : Q_NotaEntradaICMS, true);
}

// Reads each ticked item again, shows its stored values and takes the tick off. Rows without a
// tick are left alone, and creditoPresumido chooses between the credit columns and the exemption
// code.
void TF_ApuracaoIcmsIPIDetalhe::AtualizaSelecionados(sql::Query& q, bool creditoPresumido)
{
    if (!q.Active() || q.IsEmpty())
        return;
    // Kept so that the query can return to this row, since the loop below moves it to each ticked
    // item.
    const QVariant atual = q.FieldByName(QStringLiteral("ID_ITEM_NOTA")).Value();
    // The ids are collected before anything is changed, because the second loop takes off the very
    // ticks this one looks for.
    std::vector<qint64> marcados;
    sql::Field& sel = q.FieldByName(QStringLiteral("SELECIONADO"));
    sql::Field& id = q.FieldByName(QStringLiteral("ID_ITEM_NOTA"));
    for (int r = 0; r < q.RecordCount(); ++r)
        q.VisitRow(r, [&] {
            if (sel.AsInteger() == 1)
                marcados.push_back(id.AsInteger());
        });
    // Every post below runs PosPostNota. Without this mark the values just read back could be
    // taken for the user's own change and written again.
    Marca m(vAtualizandoSelecionados);
    q.DisableControls();
    try {
        for (qint64 item : marcados) {
            QString doc, apuracao, desonerado;
            double historico = 0, aliquota = 0, valor = 0, base = 0;
            BuscaDadosAlterados(double(item), doc, apuracao, desonerado, historico, aliquota, valor, base);
            // The item is looked up by its id because the rows were collected in an earlier pass.
            // If it is no longer there, it is passed over and the others are still refreshed.
            if (!q.Locate(QStringLiteral("ID_ITEM_NOTA"), item))
                continue;
            q.Edit();
            sel.SetInteger(0);
            if (creditoPresumido) {
                q.FieldByName(QStringLiteral("COD_AJUSTE_CREDITO_PRESUMIDO")).SetString(doc);
                q.FieldByName(QStringLiteral("COD_AJUSTE_PRESUMIDO_APURACAO")).SetString(apuracao);
                // No historic is stored as null, and shown so.
                if (historico > 0)
                    q.FieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).SetInteger(qint64(historico));
                else
                    q.FieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).Clear();
                // Rate, value and base are read back together with the codes, so the row shows the
                // amounts that are stored along with the codes.
                q.FieldByName(QStringLiteral("ALIQUOTA_CREDITO_PRESUMIDO")).SetFloat(aliquota);
                q.FieldByName(QStringLiteral("VALOR_CREDITO_PRESUMIDO")).SetFloat(valor);
                q.FieldByName(QStringLiteral("BASE_CREDITO_PRESUMIDO")).SetFloat(base);
                q.FieldByName(QStringLiteral("DESCRICAO_HIST_CRED_PRESUMIDO"))
                    .SetValue(historico > 0 ? BuscaValor(QStringLiteral("TORVA_FIS.HISTORICO_ICMS"), QStringLiteral("DESCRICAO"),
                                                         QStringLiteral("ID_HISTORICO_ICMS"), QString(), qint64(historico))
                                            : QVariant());
            } else {
                q.FieldByName(QStringLiteral("COD_AJUSTE_ICMS_DESONERADO")).SetString(desonerado);
            }
            q.Post();
        }
    } catch (...) {
        // Drops the row that was only partly filled; rows posted before it keep their new values
        // and have lost their tick. The controls are switched on again on this path too, or the
        // grid would stay frozen.
        if (Editando(q))
            q.Cancel();
        q.EnableControls();
        throw;
    }
    q.EnableControls();
    // With a single row there is nowhere to return to. PosPostNota relies on this step, as it may
    // read the exemption code of the same item afterwards.
    if (q.RecordCount() > 1 && atual.isValid() && !atual.isNull())
        q.Locate(QStringLiteral("ID_ITEM_NOTA"), atual);
}

// ---- the code columns ----

void TF_ApuracaoIcmsIPIDetalhe::cxGrid1DBBandedTableView1COD_AJUSTE_CREDITO_PRESUMIDOPropertiesEditValueChanged()
{
    // Only marks that a code was changed by hand. The writing waits until the row is posted and
    // PosPostNota finds a code that differs from its old value. One flag serves both grids and all
    // the code columns.
    vAtualizaCreditoPresumidoManual = true;
}
void TF_ApuracaoIcmsIPIDetalhe::cxGrid1DBBandedTableView1COD_AJUSTE_ICMS_DESONERADOPropertiesEditValueChanged()
{
    vAtualizaCreditoPresumidoManual = true;
}
void TF_ApuracaoIcmsIPIDetalhe::cxGrid1DBBandedTableView1COD_AJUSTE_PRESUMIDO_APURACAOPropertiesEditValueChanged()
{
    vAtualizaCreditoPresumidoManual = true;
}
void TF_ApuracaoIcmsIPIDetalhe::cxGrid1DBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesEditValueChanged()
{
    vAtualizaCreditoPresumidoManual = true;
}
void TF_ApuracaoIcmsIPIDetalhe::cxGridDBBandedTableView1COD_AJUSTE_CREDITO_PRESUMIDOPropertiesEditValueChanged()
{
    vAtualizaCreditoPresumidoManual = true;
}
void TF_ApuracaoIcmsIPIDetalhe::cxGridDBBandedTableView1COD_AJUSTE_ICMS_DESONERADOPropertiesEditValueChanged()
{
    vAtualizaCreditoPresumidoManual = true;
}
void TF_ApuracaoIcmsIPIDetalhe::cxGridDBBandedTableView1COD_AJUSTE_PRESUMIDO_APURACAOPropertiesEditValueChanged()
{
    vAtualizaCreditoPresumidoManual = true;
}
void TF_ApuracaoIcmsIPIDetalhe::cxGridDBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesEditValueChanged()
{
    vAtualizaCreditoPresumidoManual = true;
}

void TF_ApuracaoIcmsIPIDetalhe::cxGrid1DBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesButtonClick()
{
    PesquisaHistoricoNota(Q_NotaSaidaICMS);
}
void TF_ApuracaoIcmsIPIDetalhe::cxGridDBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesButtonClick()
{
    PesquisaHistoricoNota(Q_NotaEntradaICMS);
}
void TF_ApuracaoIcmsIPIDetalhe::cxGrid1DBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesValidate(
    QVariant& DisplayValue, QString&, bool&)
{
    // The text and error arguments are not used: ValidaHistoricoNota gives its own warning and
    // leaves through ui::Abort when the code is refused.
    ValidaHistoricoNota(cxGrid1, DisplayValue);
}
void TF_ApuracaoIcmsIPIDetalhe::cxGridDBBandedTableView1ID_HISTORICO_CRED_PRESUMIDOPropertiesValidate(
    QVariant& DisplayValue, QString&, bool&)
{
    ValidaHistoricoNota(cxGrid4, DisplayValue);
}

void TF_ApuracaoIcmsIPIDetalhe::PesquisaHistoricoNota(sql::Query& q)
{
    if (!q.Active() || q.IsEmpty())
        return;
    // A null or invalid result means nothing was chosen, and the row is left as it was, without
    // going into edit state.
    const QVariant escolhido =
        F_PesquisaGlobal5->Open(sqlDaJanela("PesquisaHistorico"), 1, 2, 1, TF_PesquisaGlobal5::pgWordSearch, QString());
    if (escolhido.isNull() || !escolhido.isValid())
        return;
    // The two fields below can only be set on a row in edit state. Which data source belongs to
    // the query is told by comparing addresses, since q is one of the two members.
    PoeEmEdicao(q, &q == &Q_NotaSaidaICMS ? dsNotaSaidaICMS : dsNotaEntradaICMS);
    const qint64 codigo = escolhido.toLongLong();
    // The row is not posted here, so the choice can still be cancelled and reaches the database
    // only with the post.
    q.FieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).SetInteger(codigo);
    q.FieldByName(QStringLiteral("DESCRICAO_HIST_CRED_PRESUMIDO"))
        .SetValue(BuscaValor(QStringLiteral("TORVA_FIS.HISTORICO_ICMS"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("ID_HISTORICO_ICMS"), QString(), codigo));
    // A code chosen through the search is a change of the user's as one typed.
    vAtualizaCreditoPresumidoManual = true;
}

void TF_ApuracaoIcmsIPIDetalhe::ValidaHistoricoNota(ui::DBGrid* grade, QVariant& DisplayValue)
{
    sql::Query& q = *grade->DataSet();
    sql::DataSource& ds = &q == &Q_NotaSaidaICMS ? dsNotaSaidaICMS : dsNotaEntradaICMS;
    sql::Field& historico = q.FieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO"));
    sql::Field& descricao = q.FieldByName(QStringLiteral("DESCRICAO_HIST_CRED_PRESUMIDO"));
    const QString texto = DisplayValue.toString().trimmed();
    // Clearing the cell is a valid entry: it removes the code and its description without a lookup
    // or a warning.
    if (texto.isEmpty()) {
        PoeEmEdicao(q, ds);
        historico.Clear();
        descricao.Clear();
        return;
    }
    // The row's own code typed again keeps it and its description.
    if (texto == historico.AsString())
        return;
    // Typing into the cell is what puts the row into edit state.
    PoeEmEdicao(q, ds);
    bool numero = false;
    // Text that is not a whole number, such as "12a", leaves numero false. The query is then not
    // run and the text is refused like an unknown code.
    const qint64 codigo = texto.toLongLong(&numero);
    sql::Query busca(QStringLiteral("Data_Base"));
    bool achou = false;
    if (numero) {
        busca.SetSQL(sqlDaJanela("HistoricoCreditoPresumido"));
        busca.ParamByName(QStringLiteral("ID_HISTORICO_ICMS")).SetInteger(codigo);
        busca.Open();
        achou = !busca.IsEmpty();
    }
    if (!achou) {
        Avisa(QStringLiteral("Código Histórico ") + texto + QStringLiteral(" inválido ou não cadastrado."));
        // The description goes at once, so that the old one does not stand beside a code that was
        // refused. historico itself has not been touched yet.
        descricao.Clear();
        grade->FocusColumn(grade->ColumnByFieldName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO"))->Index());
        // Ends the validation here, so the two assignments below are reached only with a code that
        // was found and with busca still open.
        ui::Abort();
    }
    historico.SetInteger(codigo);
    descricao.SetString(busca.FieldByName(QStringLiteral("descricao")).AsString());
}

// ---- selection ----

void TF_ApuracaoIcmsIPIDetalhe::AlteraSelecaoItens(int modo, const QString& lado)
{
    // modo 0 ticks all, 1 unticks all and 2 inverts. lado "S" works on the outputs, anything else
    // on the inputs.
    sql::Query& q = lado == QLatin1String("S") ? Q_NotaSaidaICMS : Q_NotaEntradaICMS;
    if (!q.Active() || q.IsEmpty())
        return;
    // A row being typed in is posted first, with its change steps.
    if (Editando(q))
        q.Post();
    // Read after the post above, so it is the item the query stands on once the change steps have
    // run.
    const QVariant atual = q.FieldByName(QStringLiteral("ID_ITEM_NOTA")).Value();
    q.DisableControls();
    try {
        sql::Field& sel = q.FieldByName(QStringLiteral("SELECIONADO"));
        for (int r = 0; r < q.RecordCount(); ++r) {
            q.MoveTo(r);
            const int agora = int(sel.AsInteger());
            int novo = agora;
            // For example, a ticked row (1) stays 1 in mode 0 and becomes 0 in modes 1 and 2; an
            // unticked row (0) becomes 1 in modes 0 and 2 and stays 0 in mode 1.
            if (modo == 0 && agora == 0)
                novo = 1;
            else if (modo == 1 && agora == 1)
                novo = 0;
            else if (modo == 2)
                novo = agora != 0 ? 0 : 1;
            // Rows that already have the wanted state are not posted, which saves a run of
            // PosPostNota for each of them.
            if (novo == agora)
                continue;
            q.Edit();
            sel.SetInteger(novo);
            q.Post();
        }
    } catch (...) {
        // Only the row that failed is cancelled. The ticks changed before it stay changed, and the
        // error goes on to the caller.
        if (Editando(q))
            q.Cancel();
        q.EnableControls();
        throw;
    }
    q.EnableControls();
    q.Locate(QStringLiteral("ID_ITEM_NOTA"), atual);
}

void TF_ApuracaoIcmsIPIDetalhe::b_SelecionarTodosEtqOVClick() { AlteraSelecaoItens(0, QStringLiteral("S")); }
void TF_ApuracaoIcmsIPIDetalhe::b_DesmarcarTodosEtqOvClick() { AlteraSelecaoItens(1, QStringLiteral("S")); }
void TF_ApuracaoIcmsIPIDetalhe::b_InverterSelecaoEtqOVClick() { AlteraSelecaoItens(2, QStringLiteral("S")); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton3Click() { AlteraSelecaoItens(0, QStringLiteral("E")); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton4Click() { AlteraSelecaoItens(1, QStringLiteral("E")); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton5Click() { AlteraSelecaoItens(2, QStringLiteral("E")); }

int TF_ApuracaoIcmsIPIDetalhe::GravaItensSelecionados(const QString& lado)
{
    sql::Query& q = lado == QLatin1String("S") ? Q_NotaSaidaICMS : Q_NotaEntradaICMS;
    // Emptied before the test of the query, so that a closed query leaves an empty list and not
    // the items of an earlier call. The number 99 has to be the same here and in GravaClausulaIN
    // below.
    ApagaClausulaIN(99);
    if (!q.Active())
        return 0;
    std::vector<qint64> marcados;
    sql::Field& sel = q.FieldByName(QStringLiteral("SELECIONADO"));
    sql::Field& id = q.FieldByName(QStringLiteral("ID_ITEM_NOTA"));
    for (int r = 0; r < q.RecordCount(); ++r)
        q.VisitRow(r, [&] {
            if (sel.AsInteger() == 1)
                marcados.push_back(id.AsInteger());
        });
    // Numbers go in as numbers (a double holds any item id exactly).
    for (qint64 item : marcados)
        GravaClausulaIN(99, QVariant(double(item)));
    // The count tells the caller whether there is anything to change; AbreAlteracaoEmLote stops at
    // 0.
    return int(marcados.size());
}

// ---- bulk change ----

void TF_ApuracaoIcmsIPIDetalhe::AbreAlteracaoEmLote(const QString& lado)
{
    sql::Query& q = lado == QLatin1String("S") ? Q_NotaSaidaICMS : Q_NotaEntradaICMS;
    // A code still being typed is written before the flag is cleared below.
    (lado == QLatin1String("S") ? cxGrid1 : cxGrid4)->FinishEditing();
    // Posting here, with the flag still as the user's typing left it, lets PosPostNota write the
    // typed code before the bulk change starts.
    if (q.Active() && Editando(q))
        q.Post();
    if (GravaItensSelecionados(lado) == 0) {
        Avisa(lado == QLatin1String("S") ? L("Não foi selecionado Notas Saídas.") : L("Não foi selecionado Notas Entradas."));
        // Leaves the method before the window is created, so the bulk change is not opened for an
        // empty list.
        ui::Abort();
    }
    auto janela = std::make_unique<TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito>(*this);
    // Posts made while the window is open are then not taken for a code typed in the grid.
    vAtualizaCreditoPresumidoManual = false;
    // Set before ShowModal, which returns only when the window is closed; the unique_ptr then
    // frees it, also when showing it throws.
    janela->V_TipoNota = lado;
    janela->ShowModal();
}

void TF_ApuracaoIcmsIPIDetalhe::SpdB_CreditoPresumido_DebitoClick() { AbreAlteracaoEmLote(QStringLiteral("S")); }
void TF_ApuracaoIcmsIPIDetalhe::SpdB_CreditoPresumido_CreditoClick() { AbreAlteracaoEmLote(QStringLiteral("E")); }

// ---- export ----

void TF_ApuracaoIcmsIPIDetalhe::ExportaNotas(ui::DBGrid* grade)
{
    sql::Query* q = grade->DataSet();
    // A grid without a dataset, with a closed query or without rows exports nothing and says
    // nothing.
    if (!q || !q->Active() || q->IsEmpty())
        return;
    ExportaGridExcel(*grade);
}

void TF_ApuracaoIcmsIPIDetalhe::btnExportaExcelClick() { ExportaNotas(cxGrid1); }
// Buttons 1 and 2 are crossed with their grids, as they were created: SpeedButton1 exports cxGrid2
// by CFOP and SpeedButton2 exports cxGrid3 by state. On the input side SpeedButton6 exports the
// items, SpeedButton7 the states and SpeedButton8 the CFOPs.
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton1Click() { ExportaNotas(cxGrid2); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton2Click() { ExportaNotas(cxGrid3); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton6Click() { ExportaNotas(cxGrid4); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton7Click() { ExportaNotas(cxGrid5); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton8Click() { ExportaNotas(cxGrid6); }
