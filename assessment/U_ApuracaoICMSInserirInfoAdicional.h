#pragma once
// One additional-information row of an ICMS adjustment entry: the collection document or the
// legal process behind the adjustment. The controls show the entry window's Q_Adicional, which
// the entry window hands to NovoRegistro, AlteraRegistro or ExcluiRegistro.

#include "C_DetailGrid5.h"

#include "ui/DBControls.h"

class TF_ApuracaoICMSInserirCadHistorico;

class TF_ApuracaoICMSInserirInfoAdicional : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoICMSInserirInfoAdicional(TF_ApuracaoICMSInserirCadHistorico& Entrada);

    TF_ApuracaoICMSInserirCadHistorico& Entrada;

    ui::DBEdit* DBEDocumentoArrecadacao;
    ui::DBEdit* DBENumeroProcesso;
    ui::DBComboBox* DBCBOrigemProcesso;
    ui::DBMemo* DBMDescricao;
    ui::DBMemo* DBMDescricaoComplementar;

    void B_GravaClick() override;
};
