#pragma once

#include "C_Single_Form5.h"

class TEdit;
class TLabel;

namespace romaneio {
class SelecaoRomaneio;
}

// "Selecione o Romaneio": the number of an existing manifest of the user's
// team or region, to add orders to. "&Ok" (and Enter) confirms a listed
// manifest into the window that opened the dialog; "&Cancel" or the close
// box cancels.
class TF_DigitacaoPedidoSelecionaRomaneio : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_DigitacaoPedidoSelecionaRomaneio(TComponent *owner = nullptr);
    ~TF_DigitacaoPedidoSelecionaRomaneio() override;

    QString vFiltroDigitacaoPedido = QStringLiteral("R");
    bool cancela = true;
    // The add-orders window the confirmed manifest is written into.
    romaneio::SelecaoRomaneio *destino = nullptr;

    TLabel *lblRomaneio = nullptr;
    TEdit *edtRomaneio = nullptr;
    TSpeedButton *btnPesquisa = nullptr;
    TSpeedButton *B_Cancel = nullptr;

    void B_SairClick(TObject *sender) override;
    void B_CancelClick(TObject *sender);
    void btnPesquisaClick(TObject *sender);

private:
    bool PorRegiao() const;
};

extern TF_DigitacaoPedidoSelecionaRomaneio *F_DigitacaoPedidoSelecionaRomaneio;
