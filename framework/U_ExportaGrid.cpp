/*
 * Asks for a target file, writes the grid in the format its extension names and confirms the end.
 * An empty name means there is nothing to do, and an error raised while writing skips the
 * confirmation.
 */
#include "U_ExportaGrid.h"

#include "ui/DBGrid.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/GridExport.h"
#include "ui/Handler.h"

#include <QFileInfo>

QString EscolheArquivoExcel()
{
    ui::FileDialogRequest request;
    request.title = QStringLiteral("Exportar dados do grid");
    request.filter = QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
    request.defaultExt = QStringLiteral("Null");
    const QString name = ui::ExecuteSaveDialog(request);
    if (name.isEmpty())
        return {};
    // Anything but a Yes counts as a refusal, so closing the question leaves the file alone.
    if (QFileInfo::exists(name) &&
        ui::MessageDlg(QStringLiteral("Arquivo já existe. Deseja substituí-lo?"), ui::MsgType::Confirmation,
                       ui::mbYes | ui::mbNo) != ui::mrYes)
        return {};
    return name;
}

void ExportaGridExcel(ui::DBGrid& Grid)
{
    const QString name = EscolheArquivoExcel();
    if (name.isEmpty())
        return;
    // The extension of the final name picks the format, not the filter chosen in the dialog. Only
    // the part after the last dot counts: "a.b.xls" gives "xls".
    const QString ext = QFileInfo(name).suffix();
    {
        // Lives for this block only, so it is gone before the closing message and also when the
        // export throws.
        ui::BusyCursor wait;
        if (ext.compare(QLatin1String("XLS"), Qt::CaseInsensitive) == 0)
            ui::ExportGridToXls(Grid, name);
        else if (ext.compare(QLatin1String("XLSX"), Qt::CaseInsensitive) == 0)
            ui::ExportGridToXlsx(Grid, name);
        else
            throw ui::Error(QStringLiteral("Extensão de arquivo não suportada!"));
    }
    ui::MessageDlg(QStringLiteral("Exportação do grid concluída."), ui::MsgType::Information, ui::mbOK);
}
