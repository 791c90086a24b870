/*
 * Default answers to a run's requests: messages go to the dialog service, reports to a local
 * preview object.
 */
#include "engine/Interacao.h"

#include "U_Preview.h"

namespace efd {

int Interacao::Mensagem(const QString& texto, ui::MsgType tipo, ui::Buttons botoes)
{
    return ui::MessageDlg(texto, tipo, botoes);
}

void Interacao::MostraRelatorio(report::Report& relatorio)
{
    TF_Preview preview;
    preview.Execute(relatorio);
}

}  // namespace efd
