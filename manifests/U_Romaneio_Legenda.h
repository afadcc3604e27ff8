#pragma once

#include "C_Single_Form5.h"

class TLabel;
class TPanel;

// The colours of the manifest list: one line per state, a swatch and the
// state's name in its colour. Made by the list's "&Legenda" for one use.
class TF_Romaneio_Legenda : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Romaneio_Legenda(TComponent *owner = nullptr);
    ~TF_Romaneio_Legenda() override;

    // In the order shown: "Em Montagem", "Faturado", "Liberado para
    // Faturamento", "Cancelado".
    TPanel *Cores[4] = {};
    TLabel *Legendas[4] = {};
};

extern TF_Romaneio_Legenda *F_Romaneio_Legenda;
