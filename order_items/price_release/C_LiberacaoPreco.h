#pragma once

#include "C_EntryGrid5.h"

class TDBGrid;
class TDBLookupComboBox;
class TPanel;

// The layout of the price-release list: the company box above the grid of
// releases and the sheet's button in the bottom bar.
class TCF_LiberacaoPreco : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TCF_LiberacaoPreco(TComponent *owner = nullptr);

    TPanel *Panel1 = nullptr;                       // the company row above the list
    TDBLookupComboBox *DBLookupComboBox1 = nullptr; // the company (CODIGO_EMPRESA) the releases belong to
    TDBGrid *DBGrid1 = nullptr;                     // the releases (MainTable), read-only
    TPanel *Panel2 = nullptr;                       // the bottom bar
    TSpeedButton *SpeedButton1 = nullptr;           // "Planilha de Liberação": opens the release sheet
};
