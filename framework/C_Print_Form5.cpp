/*
 * Gives print windows their tool bar, the guarded run of the view and print handlers, the preview
 * and the export helpers. A click on either button goes through guarded, which commits pending
 * input, sets BotaoClicado and calls the virtual handler, so a descendant's override runs. The
 * exports work on a query or report passed in by the caller and don't use that flag themselves.
 */
#include "C_Print_Form5.h"

#include "U_Preview.h"
#include "U_RelatorioExportar.h"

#include "report/Report.h"
#include "sql/Query.h"
#include "ui/Dialogs.h"
#include "ui/GridExport.h"

#include "ui/Handler.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QPrintDialog>
#include <QPrinter>

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    SetCaption(QStringLiteral("Relatorio"));
    SetBorderIcons(false, false);
    SetKeyPreview(true);
    SetClientSize(481, 199);

    B_Visualiza = ToolBar1->AddButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                      QStringLiteral("Exibir o relatório em vídeo"), ui::Glyph::Preview);
    B_Imprime = ToolBar1->AddButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir o relatório"), ui::Glyph::Print);
    B_Exportar = ToolBar1->AddButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                     QStringLiteral("Exportar"), ui::Glyph::Export);
    B_Envia = ToolBar1->AddButton(QStringLiteral("B_Envia"), QStringLiteral("&Envia"), QStringLiteral("Enviar E-mail"),
                                  ui::Glyph::Mail);
    B_Sair = ToolBar1->AddButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                                 ui::Glyph::Exit);
    ToolButton1 = ToolBar1->AddSeparator(QStringLiteral("ToolButton1"));
    // Export and send start hidden and get no click handler here; a window that wants them has to
    // show them and set OnClick.
    B_Exportar->setVisible(false);
    B_Envia->setVisible(false);

    B_Visualiza->OnClick = [this] { ExecutaVisualizaFilho(); };
    B_Imprime->OnClick = [this] { ExecutaImprimeFilho(); };
    B_Sair->OnClick = [this] { B_SairClick(); };
    // Esc closes through B_Sair, as in the single and record windows, so a descendant's own close
    // runs; in a grid cell being edited it first drops that edit only.
    Sair1 = AddShortcut(QKeySequence(Qt::Key_Escape), [this] {
        if (!ui::CancelCellEdit(*this))
            B_Sair->Click();
    });

    siLang_F_Print_Form5 = new ui::Translations(this);
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    // Each call gives the texts in the order Portuguese, Spanish, English.
    auto& t = *siLang_F_Print_Form5;
    t.Caption(this, QStringLiteral("Relatorio"), QStringLiteral("Reporte"), QStringLiteral("Report"));
    t.Caption(B_Visualiza, QStringLiteral("&Visualiza"), QStringLiteral("&Ver"), QStringLiteral("&View"));
    t.Hint(B_Visualiza, QStringLiteral("Exibir o relatório em vídeo"), QStringLiteral("Vea el informe en video"),
           QStringLiteral("View the report on video"));
    t.Caption(B_Imprime, QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print"));
    t.Hint(B_Imprime, QStringLiteral("Imprimir o relatório"), QStringLiteral("Imprimir el informe"),
           QStringLiteral("Print the report"));
    t.Caption(B_Envia, QStringLiteral("&Envia"), QStringLiteral("&Envia"), QStringLiteral("&Send"));
    t.Hint(B_Envia, QStringLiteral("Enviar E-mail"), QStringLiteral("Enviar correo"), QStringLiteral("Send E-mail"));
    t.Caption(B_Sair, QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit"));
    t.Hint(B_Sair, QStringLiteral("Fechar a janela"), QStringLiteral("Cierre la ventana"), QStringLiteral("Close the window"));
}

// The dialog was built on the printer, so it goes first. Deleting it here also takes it off this
// window's list of children, so Qt doesn't delete it again. Both pointers are null when
// PrintDialog1 was never called, which delete accepts.
TF_Print_Form5::~TF_Print_Form5()
{
    delete printDialog_;
    delete printer_;
}

void TF_Print_Form5::B_SairClick() { Close(); }

// Later calls return the same dialog and printer, so the choices made in it last as long as the
// window. The window owns both; callers must not delete them.
QPrintDialog* TF_Print_Form5::PrintDialog1()
{
    if (!printDialog_) {
        printer_ = new QPrinter;
        printDialog_ = new QPrintDialog(printer_, this);
        printDialog_->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return printDialog_;
}

void TF_Print_Form5::B_ConfiguraClick() { PrintDialog1()->exec(); }

void TF_Print_Form5::ToolButton6Click() { Close(); }

void TF_Print_Form5::Preview(report::Report& Report)
{
    F_Preview = new TF_Preview(nullptr);
    // A local object does the clean-up so that the preview is deleted and F_Preview reset to null
    // even when Execute throws.
    struct Release {
        ~Release()
        {
            delete F_Preview;
            F_Preview = nullptr;
        }
    } release;
    F_Preview->Execute(Report);
}

// Input is committed before the flag is touched, so an exception from that step leaves the buttons
// usable. The flag covers the whole handler, including any time it spends in a modal window.
void TF_Print_Form5::guarded(void (TF_Print_Form5::*handler)())
{
    ClearActiveControl();
    // One flag for both buttons: a click while either handler runs is dropped.
    if (BotaoClicado)
        ui::Abort();
    BotaoClicado = true;
    try {
        (this->*handler)();
    } catch (...) {
        // Without this reset a failed report would block both buttons until the window is created
        // again.
        BotaoClicado = false;
        throw;
    }
    BotaoClicado = false;
}

void TF_Print_Form5::ExecutaVisualizaFilho() { guarded(&TF_Print_Form5::B_VisualizaClick); }
void TF_Print_Form5::ExecutaImprimeFilho() { guarded(&TF_Print_Form5::B_ImprimeClick); }

// The base class sees the key first; Enter moves the focus only when the base has not handled it.
void TF_Print_Form5::FormKeyPress(QKeyEvent* event, bool& handled)
{
    TF_Global_Form5::FormKeyPress(event, handled);
    if (!handled)
        handled = EnterMovesToNextControl(event);
}

namespace {
// True when nothing exists at the path or the user agrees to overwrite; any answer but Yes counts
// as a refusal.
bool mayReplace(const QString& caminho)
{
    if (!QFileInfo::exists(caminho))
        return true;
    return ui::MessageDlg(QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
                          ui::MsgType::Confirmation, ui::mbYes | ui::mbNo) == ui::mrYes;
}
}  // namespace

void TF_Print_Form5::exportar_excel2(sql::Query& Q_Registro, const QString& caminho)
{
    const QString erro = QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
    {
        // The inner block ends the busy cursor before the question appears. If the export throws,
        // neither the success message nor the question is shown.
        ui::BusyCursor wait;
        ui::ExportQueryToXlsx(Q_Registro, caminho, QStringLiteral("Relatório"));
    }
    // The file is opened only after a Yes, and the error message appears only when the system
    // reports that it could not open it. The path is made absolute because a relative one would
    // not give a usable file URL.
    if (ui::MessageDlg(QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"), ui::MsgType::Confirmation,
                       ui::mbYes | ui::mbNo) == ui::mrYes &&
        !QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(caminho).absoluteFilePath())))
        ui::MessageDlg(erro, ui::MsgType::Error, ui::mbOK);
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho)
{
    // A refusal returns without writing and without a message.
    if (!mayReplace(caminho))
        return;
    {
        ui::BusyCursor wait;
        ppRelatorio.SavePdf(caminho);
    }
    ui::MessageDlg(QStringLiteral("Relatório exportado com sucesso"), ui::MsgType::Information, ui::mbOK);
}

void TF_Print_Form5::exportar_relatorio(sql::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas)
{
    // The dialog lives only for this call and receives plain pointers, so the query and the report
    // must stay alive until ShowModal returns.
    TF_RelatorioExportar dlg(this);
    dlg.Q_Registro = Q_Registro;
    dlg.ppRelatorio = ppRelatorio;
    dlg.NumeroTotalColunas = NumeroTotalColunas;
    dlg.ShowModal();
}
