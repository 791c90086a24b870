#pragma once
// "Detalhes Bloco K": which block-K registers each kind of block K (complete, simplified,
// balances only) carries. It only informs: it reads and writes nothing.

#include "C_Filter5.h"

#include <QTableWidget>

class TF_ApuracaoIcmsIPIDetalheBlocoK : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPIDetalheBlocoK(QWidget* parent = nullptr);

    QTableWidget* StringGrid1;
};
