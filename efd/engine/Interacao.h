#pragma once
// What a run asks of the person and of the window that started it. The exporter window
// implements it; tests and the benchmark use the default, which speaks through the dialog service
// and has no window controls to touch.

#include "engine/Entradas.h"

#include "ui/Dialogs.h"

#include <QString>

namespace report {
class Report;
}

namespace efd {

class Interacao {
public:
    virtual ~Interacao() = default;

    // A message box (through the dialog service).
    virtual int Mensagem(const QString& texto, ui::MsgType tipo, ui::Buttons botoes = ui::mbOK);

    // A report of the run shown on screen in a preview window, released when it is closed.
    virtual void MostraRelatorio(report::Report& relatorio);

    // Before the run opens its transaction: a pending edit of the H010 item grid is posted, so
    // the run reads what the person sees.
    virtual void AplicaEdicoesPendentes() {}
    // First step: the H010 editor's add and delete buttons go off and the chosen price table is
    // forgotten (Entradas::SeqTabelaPreco 0).
    virtual void InicioExecucao(Entradas& entradas) { entradas.SeqTabelaPreco = 0; }
    // Resolves the typed price table into Entradas::SeqTabelaPreco; a table that does not exist
    // or is cancelled shows its message and ends the run silently.
    virtual void ResolveTabelaPreco(Entradas& entradas) {}
    // The run created its output file (whatever ends the run later).
    virtual void ArquivoAberto() {}
    // Last step, after a successful run: a window whose H010 items were edited generates once.
    virtual void FimExecucao(const Entradas& entradas) {}
};

}  // namespace efd
