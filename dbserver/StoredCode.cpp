/*
 * Keeps the C++ callables that run in place of database code in hash maps keyed by upper-case
 * name, all guarded by one mutex. The first call of instance() builds the registry and passes it
 * through the register functions, which fill it. Lookups fold the name's case, search under the
 * lock and give out pointers into the maps, which stay valid because nothing here removes an
 * entry.
 */
#include "StoredCode.h"

#include <algorithm>
#include <cctype>

namespace dbserver {

namespace {

std::string key(const std::string &name)
{
    std::string out = name;
    for (char &c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The entry of `name` in any case; the translator asks in upper case about
// every name a statement holds, so that case needs no copy.
template <typename Map> auto findKey(const Map &map, const std::string &name)
{
    // A name without a to z is already in the form the keys have, so the copy that key() makes is
    // saved for names holding a lower-case letter.
    if (std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return map.find(name);
    return map.find(key(name));
}

} // namespace

StoredCode::StoredCode() = default;

StoredCode &StoredCode::instance()
{
    // The language runs this initialiser once even when threads race for it. The register
    // functions get *r because calling instance() from inside it would re-enter the
    // initialisation. The object is never deleted, so code running at process exit can still use
    // it.
    static StoredCode *registry = [] {
        auto *r = new StoredCode;
        registerBuiltinStoredCode(*r);
        registerBoletimStoredCode(*r);
        registerPedidoStoredCode(*r);
        registerPedidoCabecalhoStoredCode(*r);
        registerBoletimArmazemStoredCode(*r);
        registerPromocaoStoredCode(*r);
        registerItemPedidoStoredCode(*r);
        registerBoletimRefaturamentoStoredCode(*r);
        registerPedidoCortesStoredCode(*r);
        registerPedidoFechamentoStoredCode(*r);
        registerPlanilhaLiberacaoStoredCode(*r);
        registerLiberacaoPrecoStoredCode(*r);
        registerDistribuicaoRedeStoredCode(*r);
        registerRomaneioStoredCode(*r);
        registerCheckoutCartaoStoredCode(*r);
        registerRemessaArmazemDivergenciaStoredCode(*r);
        return r;
    }();
    return *registry;
}

void StoredCode::addFunction(const std::string &name, ColumnType result, StoredFunction function)
{
    // One lock covers both maps, so no lookup can find a function whose result type is not there
    // yet.
    std::lock_guard lock(mutex_);
    functions_[key(name)] = std::move(function);
    functionTypes_[key(name)] = result;
}

void StoredCode::addProcedure(const std::string &name, std::vector<ProcedureParameter> parameters,
                              StoredProcedureBody body)
{
    std::lock_guard lock(mutex_);
    procedures_[key(name)] = StoredProcedure{std::move(parameters), std::move(body)};
}

void StoredCode::addTableFunction(const std::string &name, TableFunction function)
{
    std::lock_guard lock(mutex_);
    tableFunctions_[key(name)] = std::move(function);
}

const TableFunction *StoredCode::tableFunction(const std::string &name) const
{
    std::lock_guard lock(mutex_);
    auto it = findKey(tableFunctions_, name);
    return it == tableFunctions_.end() ? nullptr : &it->second;
}

const StoredFunction *StoredCode::function(const std::string &name) const
{
    // The pointer is used after the lock is gone: an unordered_map keeps its elements in place
    // when it grows, so later additions do not move it.
    std::lock_guard lock(mutex_);
    auto it = findKey(functions_, name);
    return it == functions_.end() ? nullptr : &it->second;
}

std::optional<ColumnType> StoredCode::functionType(const std::string &name) const
{
    std::lock_guard lock(mutex_);
    auto it = findKey(functionTypes_, name);
    return it == functionTypes_.end() ? std::nullopt : std::optional(it->second);
}

const StoredProcedure *StoredCode::procedure(const std::string &name) const
{
    std::lock_guard lock(mutex_);
    auto it = findKey(procedures_, name);
    return it == procedures_.end() ? nullptr : &it->second;
}

void raiseApplicationError(int code, const std::string &message)
{
    // Codes 20000 to 20999 pass unchanged; another, such as 942, is raised as ORA-20001 with the
    // same message.
    if (code < 20000 || code > 20999)
        code = 20001;
    throw OracleError(code, "ORA-" + std::to_string(code) + ": " + message);
}

} // namespace dbserver
