#pragma once

// The writes of a manifest's load that the record window and the
// loading-order window send, without their widgets: taking orders off a
// manifest (one order, or all of a manifest together), each one unit of
// work that reads again inside itself what the window saw, and the loading
// order's renumbering; with the checks the windows ask before them.

#include "Exceptions.h"
#include "Variant.h"

#include <QString>

#include <optional>
#include <vector>

namespace romaneio {

// A removal refused inside its unit: nothing of that order (or of the
// manifest, all together) was written. The text is shown as an error.
class RecusaRemocao : public Exception
{
public:
    using Exception::Exception;
};

inline const QString MsgItensExpedidos = QStringLiteral(
    "Não é possível concluir a operação, pois existem Pedidos com Itens Expedidos para esse Romaneio!");

// The database user may take orders off the company's manifests.
bool PodeRemoverPedidos(double empresa);
// The routing system returned an order of the manifest.
bool RomaneioRoteirizado(double romaneio);

// One order as the load's list shows it.
struct PedidoDaCarga
{
    double pedido = 0;
    double romaneio = 0; // the manifest shown: the re-delivery's for a re-delivery order
    bool reentrega = false;
    Variant boletim; // the incident report of the re-delivery
};

// Inside a caller's unit: undoes the order's re-delivery on the manifest
// (DESFAZ_ROMANEIO_REENTREGA); refuses (RecusaRemocao) an order that is no
// longer on the manifest the window showed it on.
void DesfazReentrega(double pedido, double romaneio, const Variant &boletim);
void ConfereRomaneioDoPedido(const PedidoDaCarga &pedido);
// Inside a caller's unit: the orders get the numbers after `anterior`, one
// each, in their order.
void NumeraEmSequencia(const std::vector<double> &pedidos, double anterior);

// Takes the order off its manifest with the reason `motivo`: a re-delivery
// order through DESFAZ_ROMANEIO_REENTREGA, another by emptying its manifest
// (and, when it was the manifest's last order, the manifest's item list);
// a history row either way. Refuses (RecusaRemocao) an order with shipped
// boxes and one no longer on that manifest.
void RemovePedido(const PedidoDaCarga &pedido, double motivo);
// Takes every order off the manifest with the reason: re-delivery orders
// through DESFAZ_ROMANEIO_REENTREGA, the others through key 55 of the key
// work table; a history row each; the item list goes. Refuses when any
// order has shipped boxes, writing nothing. Returns how many it took off.
int RemoveTodos(double romaneio, double motivo);

// The loading order. The other active order of the manifest at `ordem`
// (its NUMERO_PEDIDO), when there is one.
std::optional<QString> OrdemRepetida(double romaneio, double pedido, double ordem);
// The edited order keeps `ordem` (1 when empty) and the other active orders
// of the manifest at that number or after it follow it, one number each,
// in their order. One unit.
void ReorganizaOrdem(double romaneio, double pedido, const Variant &ordem);
// The first number other than 0 seen twice among `ordens`, in their order.
std::optional<double> PrimeiraOrdemRepetida(const std::vector<double> &ordens);
// The checklist's ORDER BY section: by the loading order when any order has
// a number, else by the last clicked column's field (compared without
// case); none for another field or none clicked.
QString SecaoDeOrdenacao(bool algumNumero, const QString &campoClicado);

} // namespace romaneio
