/*
 * Asks for a path and a format, then hands the export to a print-base window that the dialog owns
 * and never shows itself. The creator sets Q_Registro for the spreadsheet or ppRelatorio for the
 * PDF before the user saves. The inherited B_Localiza button becomes the save button, so the
 * B_LocalizaClick override does the export.
 */
#include "U_RelatorioExportar.h"

#include "C_Print_Form5.h"

#include "ui/Dialogs.h"

#include <QGridLayout>

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    SetCaption(QStringLiteral("Exportar"));
    B_Localiza->SetCaption(QStringLiteral("&Salvar"));
    B_Localiza->SetHint(QStringLiteral("Salvar"));
    B_Localiza->SetGlyph(ui::Glyph::Save);
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);

    auto* grid = new QGridLayout(ClientArea);
    Label1 = new ui::Label(ClientArea, QStringLiteral("Label1"), QStringLiteral("Caminho"));
    caminho = new ui::Edit(ClientArea, QStringLiteral("caminho"));
    b_arquivo = new ui::SpeedButton(ClientArea, QStringLiteral("b_arquivo"), QString(), QString(), ui::Glyph::Folder);
    Label2 = new ui::Label(ClientArea, QStringLiteral("Label2"), QStringLiteral("Formato"));
    cxComboFormaExportar = new ui::ComboBox(ClientArea, QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->AddItem(QStringLiteral("Excel"));
    cxComboFormaExportar->AddItem(QStringLiteral("PDF"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(caminho, 0, 1);
    grid->addWidget(b_arquivo, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cxComboFormaExportar, 1, 1);
    grid->setRowStretch(2, 1);
    SaveDialog1.defaultExt = QStringLiteral("xlsx");
    b_arquivo->OnClick = [this] { b_arquivoClick(); };

    printForm_ = new TF_Print_Form5(this);
}

// The header only forward-declares TF_Print_Form5, so the delete has to stand here, where the full
// type is known.
TF_RelatorioExportar::~TF_RelatorioExportar() { delete printForm_; }

void TF_RelatorioExportar::FormShow()
{
    TF_Consult_Form5::FormShow();
    // Puts the format back to Excel at every showing, whatever was chosen before; the path is left
    // as it was.
    cxComboFormaExportar->SetItemIndex(cxComboFormaExportar->findText(QStringLiteral("Excel")));
}

void TF_RelatorioExportar::b_arquivoClick()
{
    const QString name = ui::ExecuteSaveDialog(SaveDialog1);
    // An empty name means no file was chosen, so a path already typed is kept.
    if (!name.isEmpty())
        caminho->SetText(name);
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    if (caminho->Text().isEmpty()) {
        ui::MessageDlg(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                       ui::MsgType::Information, ui::mbOK);
        caminho->setFocus();
        return;
    }
    // The format is decided by the visible item text, so renaming an item in the constructor means
    // changing these comparisons too. If the source for the chosen format is null, nothing is
    // exported.
    if (cxComboFormaExportar->Text() == QLatin1String("PDF")) {
        if (ppRelatorio)
            printForm_->exportar_pdf(*ppRelatorio, caminho->Text() + QStringLiteral(".pdf"));
    } else if (cxComboFormaExportar->Text() == QLatin1String("Excel")) {
        if (Q_Registro)
            printForm_->exportar_excel2(*Q_Registro, caminho->Text());
    }
}
