/*
 * Declares the adapter through which item code written against PedidoDoItem works on a live record
 * window. Most members read, while the set_ methods and FocaAposItem act back on that window.
 */
#pragma once

// The order record window as the item window reads it: the list's header
// row and settings, the record window's item dataset, checks and flags.

#include "PedidoDoItem.h"

#include <memory>

// A forward declaration is enough here, because the class holds only a reference to the window.
class TF_DigitacaoPedidoDetalhe;

class ItemDoPedidoDetalhe : public itempedido::PedidoDoItem
{
public:
    explicit ItemDoPedidoDetalhe(TF_DigitacaoPedidoDetalhe &janela);
    ~ItemDoPedidoDetalhe() override;

    TQuery *MainTable() const override;
    QString origem() const override;
    TQuery *Q_Parametros() const override;
    bool ProcessoSimplificadoExpedicaoManual() const override;
    TQuery *Q_Item_Pedido() const override;
    bool alterarPedido() override;
    bool vProducaoSobEncomenda() const override;
    int vExigeInfQtdeAuxiliar() const override;
    int vExigeInfPedidoCompraXML() const override;
    bool vValidarCotaEstoqueComercial() const override;
    bool pnlNotaDevolucaoVisivel() const override;
    void set_sequencial_linha(int linha) override;
    void set_old_sequencial_produto(const Variant &produto) override;
    void set_inseriu(bool inseriu) override;
    void FocaAposItem() override;
    TQuery *Q_Empresa() const override;
    bool vQtdeNegociadaPorItem() const override;
    bool vExibirQtdeNegociadaMixProduto() const override;
    itempedido::SqlComParametros alimentaSqlTabelaPreco(const QString &pTipo) override;
    TQuery *Q_PPL_TABELA_PRECO() const override;
    int sequencial_linha() const override;

private:
    // Not owned: the window must outlive this object, as nearly every method goes through it.
    TF_DigitacaoPedidoDetalhe &Janela_;
    // Owned here, unlike the other queries, which belong to the windows' side.
    std::unique_ptr<TQuery> PplTabelaPreco_;
};
