/*
 * Lets the user tick pallets and turns the ticked ones into reservations of the order item. The
 * shared base class gets its texts, SQL and columns from one description, and the save handler is
 * what differs here. Saving first collects all rows, then has a separate rule split the lacking
 * quantity over them, and inserts one reservation per result. The item window is refreshed whether
 * or not the inserts succeed.
 */
#include "U_DigitacaoPedidoDetalheReservaPallet.h"

#include "ItemPedidoRegras.h"
#include "ItemReservaRegras.h"
#include "ItemReservaSQL.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "ModuleQuery.h"
#include "Rotinas.h"

#include "Dialogs.h"
#include "TField.h"
#include "TQuery.h"

TF_DigitacaoPedidoDetalheReservaPallet *F_DigitacaoPedidoDetalheReservaPallet = nullptr;

namespace {

TipoSelecaoReserva SelecaoDePallets()
{
    return {"F_DigitacaoPedidoDetalheReservaPallet",
            "Detalhe - Seleção de Pallet",
            "&Pesquisar Pallet",
            itempedido::SqlSelecaoPallet(),
            itempedido::SqlPesquisaPallet(),
            {{"SELECIONADO", " ", 30},
             {"CODIGO_PALLET", "Pallet", 90},
             {"CAMARA_DESCRICAO", "Câmara", 160},
             {"ENDERECO_DESCRICAO", "Endereço", 160},
             {"DATA_PRODUCAO", "Menor Data Produção", 130},
             {"DATA_VALIDADE", "Menor Data Validade", 130},
             {"QUANTIDADE", "Disponível", 90}}};
}

} // namespace

TF_DigitacaoPedidoDetalheReservaPallet::TF_DigitacaoPedidoDetalheReservaPallet(
    TF_DigitacaoPedidoDetalheProduto *item)
    : TSelecaoReserva(item, SelecaoDePallets())
{}

TF_DigitacaoPedidoDetalheReservaPallet::~TF_DigitacaoPedidoDetalheReservaPallet()
{
    // The global is cleared only if it still points to this dialog, so a later one that has taken
    // its place is not lost.
    if (F_DigitacaoPedidoDetalheReservaPallet == this)
        F_DigitacaoPedidoDetalheReservaPallet = nullptr;
}

// Each pallet is its own statement; whatever ends the loop, the item's
// counters are read again and the dialog closes.
void TF_DigitacaoPedidoDetalheReservaPallet::B_GravaClick(TObject *)
{
    if (MessageDlg(QStringLiteral("Deseja incluir os Pallet's selecionados na reserva?"), mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    // The lacking quantity is worked out at save time from a fresh total, so reservations made
    // since the dialog opened are counted.
    const int faltam = itempedido::FaltamReservar(QuantidadeItem(), Item_.TotalReservado());
    std::vector<itempedido::PalletOferecido> linhas;
    std::vector<Variant> pallets;
    TField *idPallet = Q_Selecao->FieldByName(QStringLiteral("ID_PALLET"));
    TField *quantidade = Q_Selecao->FieldByName(QStringLiteral("QUANTIDADE"));
    // Ticked and unticked rows are both collected, in step, so an index into one vector fits the
    // other.
    PercorreSelecao([&](bool selecionada) {
        linhas.push_back({selecionada, ZeroSeNulo(quantidade->Value())});
        pallets.push_back(idPallet->Value());
    });
    try {
        auto insere = ModuleQuery(itempedido::SqlInsereReservaPallet());
        insere->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->SetValue(SequencialItemPedido());
        insere->Prepare();
        TParam *pallet = insere->ParamByName(QStringLiteral("ID_PALLET"));
        TParam *reservada = insere->ParamByName(QStringLiteral("QUANTIDADE_RESERVADA"));
        for (const itempedido::ReservaDePallet &r : itempedido::ReservasDePallet(faltam, linhas)) {
            // r.linha is a position in linhas, and so finds the pallet's key at the same place in
            // pallets.
            pallet->SetValue(pallets[r.linha]);
            reservada->SetAsFloat(r.quantidade);
            insere->ExecSQL();
        }
    } catch (...) {
        // The pallets inserted before the failure may remain, so the counters are read again
        // before the error is passed on.
        Item_.AtualizaDadosReserva();
        Close();
        throw;
    }
    Item_.AtualizaDadosReserva();
    Close();
}
