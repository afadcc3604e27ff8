#pragma once

// The provider operations of the class library's application-server
// interface, which the system's own services (postal codes, destined
// documents) publish beside their own: their parameter tables, for the
// ports' operation tables, and a client base with one method each.
//
// The in-out parameters are sent and take the values the answer gives them;
// the out ones only come back.

#include "Descriptors.h"
#include "SoapProxy.h"

#include <QString>

namespace appserver {

using soap::InOut;
using soap::Kind;
using soap::Out;
using soap::Parameter;

inline constexpr soap::MemberDescriptor ApplyUpdatesParameters[] = {
    Parameter("ProviderName", Kind::String), Parameter("Delta", Kind::Any), Parameter("MaxErrors", Kind::Int),
    Parameter("OwnerData", Kind::Any, InOut), Parameter("ErrorCount", Kind::Int, Out)};
inline constexpr soap::MemberDescriptor GetRecordsParameters[] = {
    Parameter("ProviderName", Kind::String), Parameter("Count", Kind::Int),
    Parameter("Options", Kind::Int),         Parameter("CommandText", Kind::String),
    Parameter("Params", Kind::Any, InOut),   Parameter("OwnerData", Kind::Any, InOut),
    Parameter("RecsOut", Kind::Int, Out)};
inline constexpr soap::MemberDescriptor DataRequestParameters[] = {Parameter("ProviderName", Kind::String),
                                                                   Parameter("Data", Kind::Any)};
inline constexpr soap::MemberDescriptor GetParamsParameters[] = {Parameter("ProviderName", Kind::String),
                                                                 Parameter("OwnerData", Kind::Any, InOut)};
inline constexpr soap::MemberDescriptor RowRequestParameters[] = {
    Parameter("ProviderName", Kind::String), Parameter("Row", Kind::Any), Parameter("RequestType", Kind::Int),
    Parameter("OwnerData", Kind::Any, InOut)};
inline constexpr soap::MemberDescriptor ExecuteParameters[] = {
    Parameter("ProviderName", Kind::String), Parameter("CommandText", Kind::String),
    Parameter("Params", Kind::Any, InOut), Parameter("OwnerData", Kind::Any, InOut)};
// The variant every provider operation but AS_Execute answers.
inline constexpr soap::MemberDescriptor VariantResult = Parameter("return", Kind::Any);

// The seven operations, in the interface's order, as a port's table
// starts with them.
#define APPSERVER_PROVIDER_OPERATIONS                                                                        \
    {"AS_ApplyUpdates", appserver::ApplyUpdatesParameters, &appserver::VariantResult},                       \
        {"AS_GetRecords", appserver::GetRecordsParameters, &appserver::VariantResult},                       \
        {"AS_DataRequest", appserver::DataRequestParameters, &appserver::VariantResult},                     \
        {"AS_GetProviderNames", {}, &appserver::VariantResult},                                              \
        {"AS_GetParams", appserver::GetParamsParameters, &appserver::VariantResult},                         \
        {"AS_RowRequest", appserver::RowRequestParameters, &appserver::VariantResult},                       \
    {                                                                                                        \
        "AS_Execute", appserver::ExecuteParameters, nullptr                                                  \
    }

// A port that publishes the provider operations; the module calls none.
class ProvedorAppServer : public soap::SoapProxy
{
public:
    using soap::SoapProxy::SoapProxy;

    soap::AnyValue AS_ApplyUpdates(const QString &ProviderName, const soap::AnyValue &Delta, int MaxErrors,
                                   soap::AnyValue &OwnerData, int &ErrorCount) const;
    soap::AnyValue AS_GetRecords(const QString &ProviderName, int Count, int Options,
                                 const QString &CommandText, soap::AnyValue &Params,
                                 soap::AnyValue &OwnerData, int &RecsOut) const;
    soap::AnyValue AS_DataRequest(const QString &ProviderName, const soap::AnyValue &Data) const;
    soap::AnyValue AS_GetProviderNames() const;
    soap::AnyValue AS_GetParams(const QString &ProviderName, soap::AnyValue &OwnerData) const;
    soap::AnyValue AS_RowRequest(const QString &ProviderName, const soap::AnyValue &Row, int RequestType,
                                 soap::AnyValue &OwnerData) const;
    void AS_Execute(const QString &ProviderName, const QString &CommandText, soap::AnyValue &Params,
                    soap::AnyValue &OwnerData) const;
};

} // namespace appserver
