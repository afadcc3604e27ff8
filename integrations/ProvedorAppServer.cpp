/*
 * Calls the provider operations of an application server through the SOAP proxy and copies what
 * comes back into the caller's variables. Each method passes its arguments in the order of the
 * parameter table in the header, then takes the outputs by position and returns the variant
 * answer, if the operation has one. If Invoke throws, the caller's variables are still untouched,
 * because they are assigned only afterwards.
 */
#include "ProvedorAppServer.h"

#include <type_traits>

namespace appserver {

namespace {

// The value the answer gave the `index`th in-out or out parameter, if any.
template <class T> void TakeOutput(const soap::Result &result, std::size_t index, T &value)
{
    // The index counts only in-out and out parameters, in table order. In AS_GetRecords, Params is
    // the fifth parameter but output 0, OwnerData is 1 and RecsOut is 2. An output the answer
    // lacks leaves the caller's value as it was.
    const soap::Result &output = result.Output(index);
    if (!output.Present())
        return;
    if constexpr (std::is_same_v<T, int>)
        value = output.FInt;
    else
        value = output.FAny;
}

} // namespace

soap::AnyValue ProvedorAppServer::AS_ApplyUpdates(const QString &ProviderName, const soap::AnyValue &Delta,
                                                  int MaxErrors, soap::AnyValue &OwnerData,
                                                  int &ErrorCount) const
{
    // The final 0 only fills the place of the out parameter ErrorCount, whose incoming value is
    // not sent.
    const auto result = Invoke("AS_ApplyUpdates", {ProviderName, Delta, MaxErrors, OwnerData, 0});
    TakeOutput(*result, 0, OwnerData);
    TakeOutput(*result, 1, ErrorCount);
    return result->FAny;
}

soap::AnyValue ProvedorAppServer::AS_GetRecords(const QString &ProviderName, int Count, int Options,
                                                const QString &CommandText, soap::AnyValue &Params,
                                                soap::AnyValue &OwnerData, int &RecsOut) const
{
    const auto result =
        Invoke("AS_GetRecords", {ProviderName, Count, Options, CommandText, Params, OwnerData, 0});
    TakeOutput(*result, 0, Params);
    TakeOutput(*result, 1, OwnerData);
    TakeOutput(*result, 2, RecsOut);
    return result->FAny;
}

soap::AnyValue ProvedorAppServer::AS_DataRequest(const QString &ProviderName,
                                                 const soap::AnyValue &Data) const
{
    return Invoke("AS_DataRequest", {ProviderName, Data})->FAny;
}

soap::AnyValue ProvedorAppServer::AS_GetProviderNames() const
{
    return Invoke("AS_GetProviderNames", {})->FAny;
}

soap::AnyValue ProvedorAppServer::AS_GetParams(const QString &ProviderName, soap::AnyValue &OwnerData) const
{
    const auto result = Invoke("AS_GetParams", {ProviderName, OwnerData});
    TakeOutput(*result, 0, OwnerData);
    return result->FAny;
}

soap::AnyValue ProvedorAppServer::AS_RowRequest(const QString &ProviderName, const soap::AnyValue &Row,
                                                int RequestType, soap::AnyValue &OwnerData) const
{
    const auto result = Invoke("AS_RowRequest", {ProviderName, Row, RequestType, OwnerData});
    TakeOutput(*result, 0, OwnerData);
    return result->FAny;
}

void ProvedorAppServer::AS_Execute(const QString &ProviderName, const QString &CommandText,
                                   soap::AnyValue &Params, soap::AnyValue &OwnerData) const
{
    // This operation has no return value in its table, so only the two in-out parameters are read
    // back.
    const auto result = Invoke("AS_Execute", {ProviderName, CommandText, Params, OwnerData});
    TakeOutput(*result, 0, Params);
    TakeOutput(*result, 1, OwnerData);
}

} // namespace appserver
