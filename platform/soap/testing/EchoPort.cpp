#include "EchoPort.h"

#include <regex>

namespace soaptest {

EchoPort::EchoPort(soap::Registry &registry, std::span<const soap::TypeDescriptor *const> types,
                   const QString &root, FakeSoapService &service)
{
    Names_.reserve(types.size());
    Parameters_.reserve(types.size());
    for (const soap::TypeDescriptor *type : types) {
        Names_.push_back(std::string("Eco") + type->className);
        Parameters_.push_back(soap::Parameter("valor", *type));
    }
    for (std::size_t i = 0; i < types.size(); ++i)
        Operations_.push_back({Names_[i].c_str(), {&Parameters_[i], 1}, &Parameters_[i]});
    Port_ = {"Eco", "/eco", "utf-8", "/eco/%operationName%", soap::Style::Document, Operations_};
    registry.RegisterPort(Port_, root);
    const soap::PortBinding &binding = *registry.FindPort(u"Eco");
    Proxy_ = std::make_unique<soap::SoapProxy>(registry, binding, service.Address());

    const std::string nameSpace = binding.nameSpace.toStdString();
    for (const std::string &name : Names_)
        service.Answer(root.toStdString() + "/eco/" + name, [nameSpace](const loopback::RecordedRequest &r) {
            static const std::regex body("<(Eco\\w+) xmlns=\"[^\"]*\">(.*)</\\1>");
            std::smatch found;
            std::regex_search(r.body, found, body);
            return loopback::Reply(
                200, Envelope(Wrapper(found[1].str() + "Response", nameSpace, found[2].str())), XmlType);
        });
}

soap::RemotablePtr EchoPort::RoundTrip(const soap::TRemotable &message) const
{
    const std::string name = std::string("Eco") + message.Descriptor().className;
    return Proxy_->Invoke(name.c_str(), {&message})->TakeMessage<soap::TRemotable>();
}

} // namespace soaptest
