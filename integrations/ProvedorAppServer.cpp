#include "ProvedorAppServer.h"

namespace appserver {

soap::AnyValue ProvedorAppServer::AS_ApplyUpdates(const QString &ProviderName, const soap::AnyValue &Delta,
                                                  int MaxErrors, const soap::AnyValue &OwnerData) const
{
    return Invoke("AS_ApplyUpdates", {ProviderName, Delta, MaxErrors, OwnerData})->FAny;
}

soap::AnyValue ProvedorAppServer::AS_GetRecords(const QString &ProviderName, int Count, int Options,
                                                const QString &CommandText, const soap::AnyValue &Params,
                                                const soap::AnyValue &OwnerData) const
{
    return Invoke("AS_GetRecords", {ProviderName, Count, Options, CommandText, Params, OwnerData})->FAny;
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

soap::AnyValue ProvedorAppServer::AS_GetParams(const QString &ProviderName,
                                               const soap::AnyValue &OwnerData) const
{
    return Invoke("AS_GetParams", {ProviderName, OwnerData})->FAny;
}

soap::AnyValue ProvedorAppServer::AS_RowRequest(const QString &ProviderName, const soap::AnyValue &Row,
                                                int RequestType, const soap::AnyValue &OwnerData) const
{
    return Invoke("AS_RowRequest", {ProviderName, Row, RequestType, OwnerData})->FAny;
}

void ProvedorAppServer::AS_Execute(const QString &ProviderName, const QString &CommandText,
                                   const soap::AnyValue &Params, const soap::AnyValue &OwnerData) const
{
    Invoke("AS_Execute", {ProviderName, CommandText, Params, OwnerData});
}

} // namespace appserver
