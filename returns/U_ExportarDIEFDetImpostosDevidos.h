#pragma once
// One annex III item of the DIEF (ICMS owed in the reference month per revenue code): the record
// window over the DIEF window's Q_AnexoIII, saved to the database at once.

#include "C_DetailGrid5.h"
#include "U_FabricaExportacao.h"

#include "ui/DBControls.h"

class TF_ExportacaoDIEF;

// The refusals of the editor.
inline const QString MensagemReceitaDuplicadaDIEF = QStringLiteral("Código da Receita, já informado no Anexo III !");
inline const QString MensagemInformeReceitaDIEF = QStringLiteral("Informe o Campo Receita! ");
inline const QString MensagemObrigatoriosDIEF =
    QStringLiteral("Código da Receita e Valor, campos Obrigatório informar no Anexo III !");

class TF_ExportarDIEFDetImpostosDevidos : public TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_ExportarDIEFDetImpostosDevidos(TF_ExportacaoDIEF& Dief, TContextoApuracao& Contexto);

    TF_ExportacaoDIEF& Dief;
    ui::DBText* lblReferencia;
    ui::DBEdit* dbeReceita;
    ui::SpeedButton* btnBuscaReceita;
    ui::DBText* lblDescricao;
    ui::DBEdit* dbeValor;
    ui::DBEdit* dbeRessarcimento;
    ui::DBText* lblTotal;

    void btnBuscaReceitaClick();
    void dbeReceitaExit();
    void dbeValorExit();
    void dbeRessarcimentoExit();
    void B_GravaClick() override;

private:
    void CalculaValorTotal();
    void ValidaReceitaDuplicada();
};

// Sets up the DIEF window's annex III list: cached updates through its update statements, the
// new-item defaults and the post check.
void PreparaAnexoIIIDIEF(sql::Query& Q_AnexoIII, sql::UpdateSQL& upd_AnexoIII, TContextoApuracao& Contexto);
