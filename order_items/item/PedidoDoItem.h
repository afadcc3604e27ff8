#pragma once

// What the order item window reads from the order windows that open it, and
// what it writes back: the order list's header row and settings, the record
// window's item dataset, its checks and flags. The order record window
// answers through an adapter it hands over when it creates the item window,
// so this folder never links the order windows.

#include "Variant.h"

#include <QString>

#include <utility>
#include <vector>

class TQuery;

namespace itempedido {

// A statement with the values of its named parameters.
struct SqlComParametros
{
    QString sql;
    std::vector<std::pair<QString, Variant>> parametros;
};

class PedidoDoItem
{
public:
    virtual ~PedidoDoItem() = default;

    // The order list (F_DigitacaoPedido).
    // The order header; its current row is the order being edited.
    virtual TQuery *MainTable() const = 0;
    // "BO" from an incident report, "CO" consultation, "CA" the list's own window.
    virtual QString origem() const = 0;
    // The company's TELVO_VEN.PARAMETROS row (utiliza_estoque_reservado, ...).
    virtual TQuery *Q_Parametros() const = 0;
    virtual bool ProcessoSimplificadoExpedicaoManual() const = 0;
    // The company selected in the list (CODIGO_EMPRESA), which the price call names.
    virtual TQuery *Q_Empresa() const = 0;
    // The quantity is negotiated per item: TIPO_QTDE_NEGOCIADA "I" with
    // VARIACAO_UNIDADE_VENDIDA 1.
    virtual bool vQtdeNegociadaPorItem() const = 0;
    // A product-mix quantity per order: TIPO_QTDE_NEGOCIADA "P" with
    // VARIACAO_UNIDADE_VENDIDA 1.
    virtual bool vExibirQtdeNegociadaMixProduto() const = 0;

    // The order record window (F_DigitacaoPedidoDetalhe).
    // The order's items, with cached updates; the item window edits its current row.
    virtual TQuery *Q_Item_Pedido() const = 0;
    // Whether the order may still be changed.
    virtual bool alterarPedido() = 0;
    virtual bool vProducaoSobEncomenda() const = 0;
    // 1: the auxiliary quantity is required.
    virtual int vExigeInfQtdeAuxiliar() const = 0;
    // 1: the customer's purchase-order item and product code are required.
    virtual int vExigeInfPedidoCompraXML() const = 0;
    virtual bool vValidarCotaEstoqueComercial() const = 0;
    // The record window shows its return-invoice panel (pnlNotaDevolucao).
    virtual bool pnlNotaDevolucaoVisivel() const = 0;
    // With "P": a SELECT of the price tables open to the order (DESCRICAO,
    // NUMERO_TABELA, SEQUENCIAL_TABELA_PRECO, VARIACAO_UNIDADE_VENDIDA,
    // TIPO_QTDE_NEGOCIADA) and the values its parameters take.
    virtual SqlComParametros alimentaSqlTabelaPreco(const QString &pTipo) = 0;
    // The price-table function's query (itempedido::SqlPplTabelaPreco); the
    // item window binds its 15 parameters and opens it.
    virtual TQuery *Q_PPL_TABELA_PRECO() const = 0;

    // Written back by the item window.
    // The product line of the last product entered.
    virtual void set_sequencial_linha(int linha) = 0;
    virtual int sequencial_linha() const = 0;
    // The item's product when the item window opened.
    virtual void set_old_sequencial_produto(const Variant &produto) = 0;
    // The item window closed.
    virtual void set_inseriu(bool inseriu) = 0;
    // The closing focus: the first of DBEdit1 (agent code), dbEquipeVenda,
    // Panel_AgenteCliente and PageControl1 that can take it.
    virtual void FocaAposItem() = 0;
};

} // namespace itempedido
