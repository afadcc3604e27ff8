#pragma once

// Rules of closing and reopening an order that need no window.

#include "UiTypes.h"

#include <QString>

#include <exception>
#include <optional>

namespace pedido {

// The text a failure carries: the platform's message, or what() of any other.
QString TextoDaFalha(const std::exception &e);

// The colour of the order's state text; none for a state without one.
std::optional<TColor> CorSituacaoPedido(const QString &situacaoPed);

// "PL" (planned production) when the company produces to order and the
// order holds products made to order, "ES" (from stock) otherwise.
QString SituacaoProducaoAoFechar(bool producaoSobEncomenda, double totalProdutoEncomenda);

// The forecast quantity a closed mix order keeps: the item total rounded
// to an integer, halves to the even neighbour (2.5 -> 2).
double QuantidadePrevistaAoFechar(double totalQuantidadeItens);

// The refusals of a reopen that name an order ("Operação não permitida! O
// Pedido N ...").
QString RecusaFilhoNoRomaneio(const QString &numeroFilho, const QString &romaneio);
QString RecusaFilhoMovido(const QString &numeroFilho, const QString &empresaMovido, const QString &empresa);
QString RecusaOrdemTransferencia(const QString &numeroPedido);
QString RecusaRomaneioLacrado(const QString &numeroPedido);

// What an order's state leaves editable in the record window.
struct FatosControlesSituacao
{
    QString origem;         // the list's
    int fechado = 0;        // FECHADO
    QString condicaoPedido; // CONDICAO_PEDIDO
    int pedidoRefaturado = 0;
};
// "CA" and "BO" edit; any other origin only consults.
bool SomenteConsulta(const FatosControlesSituacao &f);
// Open, not invoiced nor cancelled, and not a re-invoicing order outside
// its incident report.
bool PedidoEditavel(const FatosControlesSituacao &f);

} // namespace pedido
