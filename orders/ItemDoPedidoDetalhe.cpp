/*
 * Connects the item window to the order record window by forwarding each call. Header data and
 * settings come from the list that the record window returns, while items, checks and flags come
 * from the record window itself. Values are fetched on every call, so a change in either window
 * shows at the next read. The price table query is the one object held here.
 */
#include "ItemDoPedidoDetalhe.h"

#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "ItemPedidoSQL.h"
#include "ModuleQuery.h"
#include "TField.h"
#include "TQuery.h"

// Only keeps the reference and makes the query; nothing is read from the window or opened yet.
ItemDoPedidoDetalhe::ItemDoPedidoDetalhe(TF_DigitacaoPedidoDetalhe &janela)
    : Janela_(janela), PplTabelaPreco_(ModuleQuery(itempedido::SqlPplTabelaPreco()))
{}
// Defined where TQuery is complete, as the unique_ptr member needs to delete it.
ItemDoPedidoDetalhe::~ItemDoPedidoDetalhe() = default;

TQuery *ItemDoPedidoDetalhe::MainTable() const
{
    return Janela_.Lista()->MainTable;
}
QString ItemDoPedidoDetalhe::origem() const
{
    return Janela_.Lista()->origem;
}
TQuery *ItemDoPedidoDetalhe::Q_Parametros() const
{
    return Janela_.Lista()->Q_Parametros;
}
bool ItemDoPedidoDetalhe::ProcessoSimplificadoExpedicaoManual() const
{
    // The list keeps this setting as a number; any value other than 0 counts as true.
    return Janela_.Lista()->ProcessoSimplificadoExpedicaoManual != 0;
}
TQuery *ItemDoPedidoDetalhe::Q_Item_Pedido() const
{
    return Janela_.Q_Item_Pedido;
}
bool ItemDoPedidoDetalhe::alterarPedido()
{
    return Janela_.alterarPedido();
}
bool ItemDoPedidoDetalhe::vProducaoSobEncomenda() const
{
    return Janela_.vProducaoSobEncomenda;
}
int ItemDoPedidoDetalhe::vExigeInfQtdeAuxiliar() const
{
    return Janela_.vExigeInfQtdeAuxiliar;
}
int ItemDoPedidoDetalhe::vExigeInfPedidoCompraXML() const
{
    return Janela_.vExigeInfPedidoCompraXML;
}
bool ItemDoPedidoDetalhe::vValidarCotaEstoqueComercial() const
{
    return Janela_.vValidarCotaEstoqueComercial;
}
bool ItemDoPedidoDetalhe::pnlNotaDevolucaoVisivel() const
{
    return Janela_.pnlNotaDevolucao->Visible();
}
void ItemDoPedidoDetalhe::set_sequencial_linha(int linha)
{
    Janela_.sequencial_linha = linha;
}
void ItemDoPedidoDetalhe::set_old_sequencial_produto(const Variant &produto)
{
    // A null product is stored as 0, since the window's field takes a number and not a Variant.
    Janela_.old_sequencial_produto = produto.IsNull() ? 0 : produto.ToDouble();
}
void ItemDoPedidoDetalhe::set_inseriu(bool inseriu)
{
    Janela_.inseriu = inseriu;
}

// Tries the controls in the listed order and stops at the first that exists and can take focus. If
// DBEdit1 cannot but dbEquipeVenda can, the latter gets it; if none can, focus stays where it is.
void ItemDoPedidoDetalhe::FocaAposItem()
{
    // The casts give the list a single element type, without which the loop would not compile.
    for (TWinControl *c :
         {static_cast<TWinControl *>(Janela_.DBEdit1), static_cast<TWinControl *>(Janela_.dbEquipeVenda),
          static_cast<TWinControl *>(Janela_.Panel_AgenteCliente),
          static_cast<TWinControl *>(Janela_.PageControl1)})
        if (c && c->CanFocus()) {
            c->SetFocus();
            return;
        }
}
TQuery *ItemDoPedidoDetalhe::Q_Empresa() const
{
    return Janela_.Lista()->Q_Empresa;
}
bool ItemDoPedidoDetalhe::vQtdeNegociadaPorItem() const
{
    return Janela_.Lista()->vQtdeNegociadaPorItem;
}
bool ItemDoPedidoDetalhe::vExibirQtdeNegociadaMixProduto() const
{
    return Janela_.Lista()->vExibirQtdeNegociadaMixProduto;
}
itempedido::SqlComParametros ItemDoPedidoDetalhe::alimentaSqlTabelaPreco(const QString &pTipo)
{
    return Janela_.alimentaSqlTabelaPreco(pTipo);
}
TQuery *ItemDoPedidoDetalhe::Q_PPL_TABELA_PRECO() const
{
    // The caller borrows this pointer: the query is deleted with this object and must not be
    // deleted elsewhere.
    return PplTabelaPreco_.get();
}
int ItemDoPedidoDetalhe::sequencial_linha() const
{
    return Janela_.sequencial_linha;
}
