#pragma once

// The writes of a warehouse storage shipment that stand together, each one
// unit of work that first reads again, inside itself, what the window saw:
// the release for shipping and its undo, the cancelling, and the check the
// item and criterion saves run inside their transaction. A precondition
// another user took away raises RecusaRemessa and writes nothing; a failure
// at any write leaves every table as it was.

#include "Exceptions.h"
#include "Variant.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>

class TDatabase;
class TQuery;
class TUpdateSQL;

namespace remessa {

using ParametrosRemessa = std::initializer_list<std::pair<const char *, Variant>>;
// A statement of the shipment windows on the module's database, its
// parameters bound by name; not yet run.
std::unique_ptr<TQuery> ComandoRemessa(const QString &sql, ParametrosRemessa parametros);
// The same, opened.
std::unique_ptr<TQuery> AbreRemessa(const QString &sql, ParametrosRemessa parametros);
// The module's database, for a unit of work of the shipment windows.
TDatabase &BancoRemessa();
// A dataset of the windows that keeps its changes until saved and writes
// them through `upd`, updating only where the row still holds what was read.
void GravaPorCache(TQuery &q, TUpdateSQL &upd, const QString &insere, const QString &altera,
                   const QString &exclui);
// A column of the open query's current row; Null without a row.
Variant ValorOuNulo(TQuery &q, const char *campo);

class RecusaRemessa : public Exception
{
public:
    using Exception::Exception;
};

// LIBERAR_EXPEDICAO_ARMAZEM of a shipment still pending, without an order
// and with items.
void LiberaExpedicao(double idRemessa);
// DESFAZER_LIBERAR_EXPEDICAO of a shipment still released on `pedido`.
void DesfazLiberacao(double idRemessa, double pedido);
// CANCELAR_REMESSA_ARMAZEM of a shipment still pending, with the reason as typed.
void CancelaRemessa(double idRemessa, const QString &motivo);
// Raises RecusaRemessa ("... foi alterada por outro usuário ...") unless the
// shipment, as it stands, is in one of the states; for a unit to run first.
void ConfereSituacao(double idRemessa, std::initializer_list<const char *> situacoes);
// BAIXAR_DIVERGENCIA of a shipment still divergent, with the reason as typed.
void BaixaDivergencia(double idRemessa, const QString &motivo);
// Raises RecusaRemessa unless the shipment, as it stands, takes item changes
// (pending or released for shipping).
void ConfereItensAlteraveis(double idRemessa);
// The same, and the item's delete found it: it is gone (an item expedited
// meanwhile is not deleted, and refuses).
void ConfereItemExcluido(double idRemessa, double idItem);

} // namespace remessa
