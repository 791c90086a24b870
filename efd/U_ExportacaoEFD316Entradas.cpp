// The inputs the exporters of layouts 002 to 004 take in the window: the companies of the file
// (one code per line), the period and the path with its save dialog; the launcher's entry fills
// and locks them.

#include "U_ExportacaoEFD316.h"

#include "C_PesquisaGlobal5.h"
#include "U_Funcoes.h"

#include "ui/Controls.h"
#include "ui/Handler.h"

#include <QGridLayout>
#include <QVBoxLayout>

// Builds the input group in code, puts it at the top of the client area and wires its two buttons
// to the click methods below. The other methods of the window here use these controls through
// their pointers, so this has to run before them. teclaF3 decides whether F3 in the company memo
// and in the path edit is tied to the button beside each.
void TF_ExportacaoEFD316::MostraEntradas(bool teclaF3)
{
    GroupBoxEntradas = new ui::GroupBox(ClientArea, QStringLiteral("GroupBoxEntradas"));
    auto* g = new QGridLayout(GroupBoxEntradas);
    MemoEmpresa = new ui::Memo(GroupBoxEntradas, QStringLiteral("MemoEmpresa"));
    MemoEmpresa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoEmpresa->setFixedHeight(48);
    b_empresa = new ui::SpeedButton(GroupBoxEntradas, QStringLiteral("b_empresa"), QString(), QString(), ui::Glyph::Find);
    Edit_Data_Inicial = new ui::DateEdit(GroupBoxEntradas, QStringLiteral("Edit_Data_Inicial"));
    Edit_Data_Final = new ui::DateEdit(GroupBoxEntradas, QStringLiteral("Edit_Data_Final"));
    Edit1 = new ui::Edit(GroupBoxEntradas, QStringLiteral("Edit1"));
    SpeedButton2 = new ui::SpeedButton(GroupBoxEntradas, QStringLiteral("SpeedButton2"), QString(), QString(), ui::Glyph::Folder);
    g->addWidget(new ui::Label(GroupBoxEntradas, QStringLiteral("Label1Empresa"), QStringLiteral("Empresa")), 0, 0);
    // The memo spans columns 1 to 3, the same width that the two dates and the "a" between them
    // take in the row below.
    g->addWidget(MemoEmpresa, 0, 1, 1, 3);
    g->addWidget(b_empresa, 0, 4, Qt::AlignTop);
    g->addWidget(new ui::Label(GroupBoxEntradas, QStringLiteral("Label2Periodo"), QStringLiteral("Período")), 1, 0);
    g->addWidget(Edit_Data_Inicial, 1, 1);
    g->addWidget(new ui::Label(GroupBoxEntradas, QStringLiteral("Label3A"), QStringLiteral("a")), 1, 2, Qt::AlignCenter);
    g->addWidget(Edit_Data_Final, 1, 3);
    g->addWidget(new ui::Label(GroupBoxEntradas, QStringLiteral("Label4Salvar"), QStringLiteral("Salvar em")), 2, 0);
    g->addWidget(Edit1, 2, 1, 1, 3);
    g->addWidget(SpeedButton2, 2, 4);
    // Only the two date columns stretch, with equal weight, so extra width is shared between them
    // while labels and buttons keep their size.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // The cast gives null unless the client area has a vertical box layout; the group then stays a
    // child of the area but no layout places it. Index 0 puts it above what the layout already
    // holds.
    if (auto* raiz = qobject_cast<QVBoxLayout*>(ClientArea->layout()))
        raiz->insertWidget(0, GroupBoxEntradas);
    MemoEmpresa->setFocus();

    SaveDialog1.defaultExt = QStringLiteral("TXT");
    SaveDialog1.filter = QStringLiteral("Arquivo Texto (*.txt)|*.TXT|Todos (*.*)|*.*");
    b_empresa->OnClick = [this] { b_empresaClick(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
    if (teclaF3) {
        // A locked button does not act, so F3 keeps the lock.
        MemoEmpresa->F3Button = b_empresa;
        Edit1->F3Button = SpeedButton2;
    }
    // The family takes no ledger account, unit-value basis, price table or inactive items.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, DBEdtConta, b_conta_contabil, lblContaContabil, chkItensInativos})
        w->setVisible(false);
}

// The two text fields become read-only and get their colour set by hand, while the dates and
// buttons are disabled outright.
void TF_ExportacaoEFD316::HabilitaCampos(bool Habilitar)
{
    MemoEmpresa->setReadOnly(!Habilitar);
    Edit1->SetReadOnly(!Habilitar);
    ui::SetColor(MemoEmpresa, Habilitar ? ui::clWindow : ui::clMenu);
    ui::SetColor(Edit1, Habilitar ? ui::clWindow : ui::clMenu);
    for (QWidget* w : std::initializer_list<QWidget*>{b_empresa, Edit_Data_Inicial, Edit_Data_Final, SpeedButton2})
        w->setEnabled(Habilitar);
}

// Fills the controls and the matching v_ fields from the same arguments, then locks the inputs and
// shows the window. The memo must be filled before ShowModal, since FormShowEntradas takes an
// empty memo to mean that this entry was not used.
void TF_ExportacaoEFD316::GerenciarExportacaoEFD(int CodigoEmpresa, const QDate& dataInicial, const QDate& dataFinal,
                                                 const QString& caminhoArquivo)
{
    v_CodigoEmpresa = CodigoEmpresa;
    // This appends a line rather than replacing the text, so on an empty memo code 7 gives the
    // single line "7".
    MemoEmpresa->appendPlainText(QString::number(CodigoEmpresa));
    Edit_Data_Inicial->SetDate(dataInicial);
    Edit_Data_Final->SetDate(dataFinal);
    // The base date starts at the end of the period.
    cxdDataBase->SetDate(dataFinal);
    v_DataInicial = dataInicial;
    v_DataFinal = dataFinal;
    Edit1->SetText(caminhoArquivo);
    HabilitaCampos(false);
    ShowModal();
}

void TF_ExportacaoEFD316::FormShowEntradas()
{
    // With a company already in the memo, the launcher's values and lock are left alone and only
    // the window size is set.
    if (MemoEmpresa->Text().isEmpty()) {
        // Shown without the entry: the connection's company and today.
        for (QWidget* w : std::initializer_list<QWidget*>{MemoEmpresa, Edit_Data_Inicial, Edit_Data_Final, cxdDataBase}) {
            w->setEnabled(true);
            ui::SetColor(w, ui::clWindow);
        }
        const QVariant empresa = BuscaEmpresaAtual();
        // A value that is not a number turns into 0 here, while the memo gets its text form.
        v_CodigoEmpresa = empresa.toInt();
        MemoEmpresa->SetText(empresa.toString());
        const QDate hoje = QDate::currentDate();
        Edit_Data_Inicial->SetDate(hoje);
        Edit_Data_Final->SetDate(hoje);
        v_DataInicial = v_DataFinal = hoje;
        cxdDataBase->SetDate(hoje);
    }
    SetClientSize(larguraEntradas_, 350);
}

// Each pick adds its code as a new line, so choosing 1 and then 5 in an empty memo lists both
// companies.
void TF_ExportacaoEFD316::b_empresaClick()
{
    if (MemoEmpresa->isEnabled() && MemoEmpresa->isVisible())
        MemoEmpresa->setFocus();
    // The search offers only companies found in empresas_permitidas.
    const QVariant v = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT e.codigo_empresa AS \"Empresa\",\n"
                       "       '(' || lpad(e.codigo_empresa::text, 2, '0') || ') ' || e.razao_social AS \"Razão Social\",\n"
                       "       e.uf AS \"UF\"\n"
                       "FROM torva_fis.empresa e\n"
                       "WHERE e.codigo_empresa IN (SELECT p.codigo_empresa FROM torva.empresas_permitidas p)"),
        1, 2, 2, TF_PesquisaGlobal5::pgWordSearch, QString());
    // An invalid or null result leaves the list as it was.
    if (v.isValid() && !v.isNull())
        MemoEmpresa->appendPlainText(v.toString());
}

void TF_ExportacaoEFD316::SpeedButton2Click()
{
    const QDate inicio = Edit_Data_Inicial->Date();
    // The suggested name carries the month of the start date: 1 March gives "EFD-03.txt", and an
    // invalid date gives "EFD-.txt".
    SaveDialog1.fileName = QStringLiteral("EFD-") + (inicio.isValid() ? inicio.toString(QStringLiteral("MM")) : QString()) +
                           QStringLiteral(".txt");
    const QString nome = ui::ExecuteSaveDialog(SaveDialog1);
    // An empty name keeps the path already in the edit.
    if (!nome.isEmpty())
        Edit1->SetText(nome);
}

// Takes ownership of the window, which is destroyed when this function ends, so the caller learns
// the outcome only from the returned flag.
bool MostraExportacaoEFDE1(std::unique_ptr<TF_ExportacaoEFD316> janela, TContextoApuracao& Contexto, int CodigoEmpresa,
                           const QDate& dataInicial, const QDate& dataFinal, const QString& caminhoArquivo)
{
    // Set before the window is shown; without the key the field keeps the value it had.
    if (Contexto.Empresa.contains(QStringLiteral("DATA_VIGENCIA_BLOCO_K")))
        janela->v_DataVigenciaBlocoK = Contexto.Empresa.value(QStringLiteral("DATA_VIGENCIA_BLOCO_K"));
    janela->GerenciarExportacaoEFD(CodigoEmpresa, dataInicial, dataFinal, caminhoArquivo);
    return janela->ArquivoGravado;
}
