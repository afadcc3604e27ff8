#pragma once

// The registry of C++ stand-ins for the stored functions and procedures of
// the database, by full upper-case name ("TELVO.PKG_TELVO.GET_EMPRESA").
// One registry per process; stand-ins added before a statement is prepared
// are visible to it.

#include "Driver.h"

#include <functional>
#include <map>
#include <unordered_map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dbserver {

class ServerConnection;

struct CallContext
{
    ServerConnection &connection;
};

using StoredFunction = std::function<Value(CallContext &, const std::vector<Value> &)>;

struct ProcedureParameter
{
    std::string name;
    ParamDirection direction = ParamDirection::In;
};

// Arguments arrive in declaration order (missing ones as NULL); the
// procedure writes its OUT and IN OUT parameters back into them.
using StoredProcedureBody = std::function<void(CallContext &, std::vector<Value> &)>;

struct StoredProcedure
{
    std::vector<ProcedureParameter> parameters;
    StoredProcedureBody body;
};

// A table function read with TABLE(F(...)): its parameters in order and the
// columns of the rows it returns; each row holds one value per column.
struct TableFunctionColumn
{
    std::string name; // upper case
    ColumnType type = ColumnType::Varchar2;
};

using TableFunctionBody =
    std::function<std::vector<std::vector<Value>>(CallContext &, const std::vector<Value> &)>;

struct TableFunction
{
    std::vector<std::string> parameters;
    std::vector<TableFunctionColumn> columns;
    TableFunctionBody body;
};

class StoredCode
{
public:
    static StoredCode &instance();

    // A function's result type is what a query's column that calls it reports.
    void addFunction(const std::string &name, ColumnType result, StoredFunction function);
    void addProcedure(const std::string &name, std::vector<ProcedureParameter> parameters,
                      StoredProcedureBody body);
    void addTableFunction(const std::string &name, TableFunction function);

    // nullptr when not registered; the name is compared without regard to case.
    const StoredFunction *function(const std::string &name) const;
    std::optional<ColumnType> functionType(const std::string &name) const;
    const StoredProcedure *procedure(const std::string &name) const;
    const TableFunction *tableFunction(const std::string &name) const;

private:
    StoredCode();

    mutable std::mutex mutex_;
    std::unordered_map<std::string, StoredFunction> functions_;
    std::unordered_map<std::string, ColumnType> functionTypes_;
    std::unordered_map<std::string, StoredProcedure> procedures_;
    std::unordered_map<std::string, TableFunction> tableFunctions_;
};

// Raises an application error (ORA-20001 .. ORA-20999) as a stand-in does
// with RAISE_APPLICATION_ERROR.
[[noreturn]] void raiseApplicationError(int code, const std::string &message);

void registerBuiltinStoredCode(StoredCode &registry);
// The incident-report functions (FORMATA_CPF, FORMATA_CNPJ, NOTAS_SAIDA_BO).
void registerBoletimStoredCode(StoredCode &registry);
void registerPedidoStoredCode(StoredCode &registry);
// The order header's delivery-place description and the terms' discounts.
void registerPedidoCabecalhoStoredCode(StoredCode &registry);
// The warehouse storage shipment's release for shipping, its undo and its cancelling.
void registerBoletimArmazemStoredCode(StoredCode &registry);
// The money discount of the promotion a sale of a product gets.
void registerPromocaoStoredCode(StoredCode &registry);
// The order item window's stock, quota, commission and average-weight functions.
void registerItemPedidoStoredCode(StoredCode &registry);
// The items made from a report's picked boxes and from an order's items.
void registerBoletimRefaturamentoStoredCode(StoredCode &registry);
// Moving an order to another company and cancelling it.
void registerPedidoCortesStoredCode(StoredCode &registry);
// Closing and reopening an order, re-invoicing quantities.
void registerPedidoFechamentoStoredCode(StoredCode &registry);
// The price release sheet's minimum price and the digits of a text.
void registerPlanilhaLiberacaoStoredCode(StoredCode &registry);
// Whether the session's user may see a company.
void registerLiberacaoPrecoStoredCode(StoredCode &registry);
// An order distributed over a customer network's stores: the stores' orders and their undo.
void registerDistribuicaoRedeStoredCode(StoredCode &registry);
// A vehicle's description and a transport-document order's balance.
void registerRomaneioStoredCode(StoredCode &registry);
// An order's card pre-authorisation amount and percentage, and its payment-link notifications.
void registerCheckoutCartaoStoredCode(StoredCode &registry);
// The write-off of a warehouse storage shipment's divergences.
void registerRemessaArmazemDivergenciaStoredCode(StoredCode &registry);

} // namespace dbserver
