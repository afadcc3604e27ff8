#pragma once

// What the distribution of an order over its customer's network reads and
// calls of the order record window. The record window answers through an
// adapter it hands over when it builds the distribution, so this folder
// never links the order windows.

class TQuery;

namespace distribuicaorede {

class PedidoDaDistribuicao
{
public:
    virtual ~PedidoDaDistribuicao() = default;
    // The order header (MainTable): SEQUENCIAL_PEDIDO, DISTRIBUICAO_REDE, SITUACAO.
    virtual TQuery &Cabecalho() const = 0;
    // Saves the header and puts it back in edit, so the order and its items
    // are in the database.
    virtual void Grava() = 0;
    // Every item of the order gets its distribution row and the order's
    // stores (not for a cancelled order).
    virtual void CompletaDistribuicaoRede() = 0;
};

} // namespace distribuicaorede
