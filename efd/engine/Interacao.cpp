#include "engine/Interacao.h"

namespace efd {

int Interacao::Mensagem(const QString& texto, ui::MsgType tipo, ui::Buttons botoes)
{
    return ui::MessageDlg(texto, tipo, botoes);
}

}  // namespace efd
