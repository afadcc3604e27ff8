#pragma once

#include "C_Single_Form5.h"

class TColumn;
class TPrintDialog;

// The query window: a single window with search, detail, print and chart
// buttons (the chart one hidden) and a print dialog. Derived windows search
// in B_LocalizaClick after the base has committed the value being typed,
// and sort their data grid by a clicked title with CliqueTitulo.
class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Consult_Form5(TComponent *owner = nullptr);

    virtual void B_LocalizaClick(TObject *sender);
    // Sorts the column's query by its field; raises when the grid does not
    // show a query.
    void CliqueTitulo(TColumn *column);

    TSpeedButton *const B_Localiza;
    TSpeedButton *const b_detalhe;
    TSpeedButton *const b_imprime;
    TSpeedButton *const b_grafico;
    TPrintDialog *const PrintDialog1; // the printer choice, for a descendant that prints
};
