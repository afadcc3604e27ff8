#pragma once

// A port that sends each message type of a contract to the fake SOAP
// service and takes it back: one operation per type ("Eco" + its class
// name) whose parameter and result are of that type, the fake answering
// each request with the parameter it received. A message written, echoed,
// read back and written again shows the contract's writing and reading
// agree on every member.
//
//   soaptest::EchoPort eco(registry, types, root, service);
//   soap::RemotablePtr back = eco.RoundTrip(*message);

#include "FakeSoapService.h"

#include "Descriptors.h"
#include "Registry.h"
#include "Remotable.h"
#include "SoapProxy.h"

#include <QString>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace soaptest {

class EchoPort
{
public:
    // Registers the port "Eco" in `registry` under `root` (its namespace
    // root + "/eco", its actions root + "/eco/" + the operation) and scripts
    // `service` to echo every operation. `registry` must hold `types`.
    EchoPort(soap::Registry &registry, std::span<const soap::TypeDescriptor *const> types,
             const QString &root, FakeSoapService &service);

    // `message` sent as the parameter of its type's operation; what came
    // back, read as the result.
    soap::RemotablePtr RoundTrip(const soap::TRemotable &message) const;

private:
    std::vector<std::string> Names_;
    std::vector<soap::MemberDescriptor> Parameters_;
    std::vector<soap::OperationDescriptor> Operations_;
    soap::PortDescriptor Port_{};
    std::unique_ptr<soap::SoapProxy> Proxy_;
};

} // namespace soaptest
