// The order record window's side of the distribution over the customer's
// network: the switch, the rebuild, the stores dialog and the rules that
// keep the items' distribution rows in step. The grid itself is
// order_items' TDistribuicaoRede.

#include "U_DigitacaoPedidoDetalhe.h"

#include "DistribuicaoRede.h"
#include "DistribuicaoRedeSQL.h"
#include "PedidoDaDistribuicao.h"

#include "ConsultaPedido.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

using pedido::validacao::Executa;

// Adapter that lets the distribution grid reach this window through the PedidoDaDistribuicao
// interface without knowing the form. It holds a plain reference, so the window must outlive it;
// being a member of the window, it does. Nested in the window's class, it can call members that
// are not public.
class TF_DigitacaoPedidoDetalhe::PedidoDaDistribuicaoDetalhe : public distribuicaorede::PedidoDaDistribuicao
{
public:
    explicit PedidoDaDistribuicaoDetalhe(TF_DigitacaoPedidoDetalhe &janela) : Janela_(janela) {}
    TQuery &Cabecalho() const override { return Janela_.Cabecalho(); }
    void Grava() override { Janela_.GravaCabecalhoAntesDoItem(true); }
    void CompletaDistribuicaoRede() override { Janela_.CompletaDistribuicaoRede(); }

private:
    TF_DigitacaoPedidoDetalhe &Janela_;
};

// Builds the adapter and the grid object and wires the stores button. The other methods here use
// DistribuicaoRede_ without testing it, so this must run before them.
void TF_DigitacaoPedidoDetalhe::CriaDistribuicaoRede()
{
    // Created first because the grid object receives a reference to it in its constructor.
    PedidoDaDistribuicao_ = std::make_unique<PedidoDaDistribuicaoDetalhe>(*this);
    DistribuicaoRede_ = std::make_unique<distribuicaorede::TDistribuicaoRede>(
        this, cxGridDistribuicaoRede, Q_ItemDistribuicaoRede, *PedidoDaDistribuicao_);
    btnDestinos->SetHint(QStringLiteral("Adicionar Clientes Distribuição"));
    btnDestinos->OnClick = [this](TObject *s) { btnDestinosClick(s); };
}

// Shows or hides the distribution tab and records the choice on the header. Changes made while the
// box is disabled are ignored, so code can set its state without touching the order.
void TF_DigitacaoPedidoDetalhe::ckbDistribuicaoRedeClick(TObject *)
{
    if (!ckbDistribuicaoRede->Enabled())
        return;
    const bool marcado = ckbDistribuicaoRede->Checked();
    // The header is written just in edit or insert, where assigning a field is allowed; the tab
    // follows the box either way.
    if (Editando() || Inserindo())
        Cabecalho().FieldByName(QStringLiteral("DISTRIBUICAO_REDE"))->SetAsInteger(marcado ? 1 : 0);
    if (marcado) {
        tabDistribuicaoRede->SetTabVisible(true);
        // The items are opened after the tab is visible; on the way back they are closed before it
        // is hidden.
        DistribuicaoRede_->AbreItens();
    } else {
        Q_ItemDistribuicaoRede->Close();
        tabDistribuicaoRede->SetTabVisible(false);
    }
}

void TF_DigitacaoPedidoDetalhe::MontaColunasDistribuicaoRede()
{
    DistribuicaoRede_->MontaColunasDistribuicaoRede();
}

double TF_DigitacaoPedidoDetalhe::calculaTotalDistribuido(const Variant &novoValor, int coluna)
{
    return DistribuicaoRede_->calculaTotalDistribuido(novoValor, coluna);
}

void TF_DigitacaoPedidoDetalhe::btnDestinosClick(TObject *)
{
    DistribuicaoRede_->EscolheLojas(this);
}

// Brings the order's distribution rows up to date: one statement for the whole order, then one per
// store column. The grid object also calls it through the adapter.
void TF_DigitacaoPedidoDetalhe::CompletaDistribuicaoRede()
{
    const Variant pedido = Campo("SEQUENCIAL_PEDIDO");
    Executa(distribuicaorede::SqlCompletaDistribuicao(), {{"SEQUENCIAL_PEDIDO", pedido}});
    // An order in situation "C" gets the first statement but not the store columns.
    if (Campo("SITUACAO").ToString() == QLatin1String("C"))
        return;
    TQuery *localiza = DistribuicaoRede_->Q_LocalizaColuna();
    localiza->Close();
    localiza->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(pedido);
    localiza->Open();
    // The column is part of the statement's text, since a column name cannot be a bound parameter.
    // A row with COLUNA 3 and CODIGO_CLIENTE 812 runs the statement built for column 3 with 812
    // bound to it.
    for (localiza->First(); !localiza->Eof(); localiza->Next())
        Executa(distribuicaorede::SqlGravaLojaNaColuna(
                    localiza->FieldByName(QStringLiteral("COLUNA"))->AsInteger()),
                {{"CODIGO_CLIENTE", localiza->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsVariant()},
                 {"SEQUENCIAL_PEDIDO", pedido}});
    localiza->Close();
}

// Runs after an item is saved, for orders marked for distribution. Q_Item_Pedido must still stand
// on the saved item, because the key is read from its current row.
void TF_DigitacaoPedidoDetalhe::DistribuicaoDoItemGravado()
{
    if (Campo("DISTRIBUICAO_REDE").ToInt() != 1)
        return;
    Executa(distribuicaorede::SqlDistribuicaoDoItem(),
            {{"SEQUENCIAL_ITEM_PEDIDO",
              Q_Item_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->AsVariant()},
             {"SEQUENCIAL_PEDIDO", Campo("SEQUENCIAL_PEDIDO")}});
}

// Takes the item's key from the caller instead of the current row and does not look at
// DISTRIBUICAO_REDE, so it also runs for an order whose box was unchecked later.
void TF_DigitacaoPedidoDetalhe::ExcluiDistribuicaoDoItem(const Variant &item)
{
    Executa(distribuicaorede::SqlExcluiDistribuicaoDoItem(), {{"SEQUENCIAL_ITEM_PEDIDO", item}});
}
