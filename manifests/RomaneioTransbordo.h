#pragma once

// The rules of a load's transshipment manifest that need no window: the
// values a new one takes from its load's manifest, the carrier's
// transshipment freight rule and the checks before it is posted. A refusal
// shows its message as an error and aborts the post silently (EAbort), the
// input kept.

#include "Variant.h"

#include <QString>

#include <memory>

class TDataSet;
class TQuery;

namespace romaneio {

inline const QString MsgTransportadoraObrigatoria =
    QStringLiteral("Atenção! É obrigatório informar uma transportadora!");
inline const QString MsgRegraFreteTransbordo = QStringLiteral(
    "Atenção! É necessário configurar o Método de Cálculo Frete Transbordo para esta Transportadora! "
    "Verifique cadastro de Transportadora, aba Frete Venda!");

// The carrier has a sales-freight row for the company that names its
// transshipment calculation.
bool PossuiRegraFreteTransbordo(const Variant &transportadora, const Variant &empresa);

// A new transshipment manifest of `mestre`'s load for the list's company:
// its flag, master, dates, freight, transport kind and release flags, the
// region when the master has one, and its key from the manifest sequence.
void ValoresDoTransbordo(TDataSet &transbordo, TDataSet &mestre, double empresa);

// Before `transbordo` is posted: a carrier, its freight rule, and the
// carrier, the driver and both deliverers active, in this order.
void ValidaGravacaoTransbordo(TDataSet &transbordo);

// An authorised invoice of an order, as the invoice lists show it.
struct NotaDoTransbordo
{
    double pedido = 0;
    double notaSaida = 0;
};

// Moves orders with their invoices from manifest `origem` to `destino`, its
// statements made once for all of them.
class TransferenciaDeNotas
{
public:
    TransferenciaDeNotas(double origem, double destino);
    ~TransferenciaDeNotas();

    // The order and its invoice together, in one unit that first reads them
    // again: refused (RecusaMontagem) when another user moved the order or
    // the invoice is no longer authorised.
    void Transfere(const NotaDoTransbordo &nota);

private:
    double Origem_, Destino_;
    std::unique_ptr<TQuery> AindaNoRomaneio_, MovePedido_, MoveNota_;
};

} // namespace romaneio
