#pragma once

// The twin of the search window (F_PesquisaGlobal2): "Contendo" heads its
// operators, ROWID columns are listed like any other, and a single hit
// does not confirm by itself.

#include "C_PesquisaLista.h"

class TSpeedButton;

class TF_PesquisaGlobal2 : public TPesquisaLista
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(TComponent *owner);

    // As TF_PesquisaGlobal5::Open, without a sort at opening.
    Variant Open(const QString &sql, int resultField, int defaultField, int defaultOperator, pgStyle style);

    TSpeedButton *B_Pesquisa;
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
