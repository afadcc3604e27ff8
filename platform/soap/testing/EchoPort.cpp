/*
 * Builds a port with one operation per message type and scripts the fake service to return what
 * each request held. The constructor makes the names and parameters, then the operations that
 * point into them, then registers the port and ties a proxy to the service's address. RoundTrip
 * finds the operation from the message's class name, so the type must be among those given to the
 * constructor.
 */
#include "EchoPort.h"

#include <string>

namespace soaptest {

namespace {

struct EchoedElement
{
    std::string name;
    std::string content;
};

// The operation's element and what it holds, found by plain search: a
// backtracking regex over a large body overflows a server thread's stack.
EchoedElement EchoedElementOf(const std::string &body)
{
    const std::size_t open = body.find("<Eco");
    if (open == std::string::npos)
        return {};
    // The name stops at a space or at the end of the tag: EcoCarga comes out of both an opening
    // tag with an xmlns and a bare one.
    const std::size_t nameEnd = body.find_first_of(" >", open);
    const std::size_t contentStart = body.find('>', open);
    if (nameEnd == std::string::npos || contentStart == std::string::npos)
        return {};
    EchoedElement echoed{body.substr(open + 1, nameEnd - open - 1), {}};
    // Searching from the end finds the outermost closing tag, even if the content holds an element
    // of the same name. Without a closing tag the content stays empty.
    const std::size_t close = body.rfind("</" + echoed.name + ">");
    if (close != std::string::npos && close > contentStart)
        echoed.content = body.substr(contentStart + 1, close - contentStart - 1);
    return echoed;
}

} // namespace

EchoPort::EchoPort(soap::Registry &registry, std::span<const soap::TypeDescriptor *const> types,
                   const QString &root, FakeSoapService &service)
{
    Names_.reserve(types.size());
    Parameters_.reserve(types.size());
    for (const soap::TypeDescriptor *type : types) {
        Names_.push_back(std::string("Eco") + type->className);
        Parameters_.push_back(soap::Parameter("valor", *type));
    }
    // Each operation points into Names_ and Parameters_, so both are filled before this loop and
    // must not grow afterwards. The one parameter also describes the result.
    for (std::size_t i = 0; i < types.size(); ++i)
        Operations_.push_back({Names_[i].c_str(), {&Parameters_[i], 1}, &Parameters_[i]});
    Port_ = {"Eco", "/eco", "utf-8", "/eco/%operationName%", soap::Style::Document, Operations_};
    registry.RegisterPort(Port_, root);
    const soap::PortBinding &binding = *registry.FindPort(u"Eco");
    Proxy_ = std::make_unique<soap::SoapProxy>(registry, binding, service.Address());

    const std::string nameSpace = binding.nameSpace.toStdString();
    // The key must equal the action the port's pattern yields, root + "/eco/" + the operation. The
    // namespace is captured by value because the handler outlives this constructor.
    for (const std::string &name : Names_)
        service.Answer(root.toStdString() + "/eco/" + name, [nameSpace](const loopback::RecordedRequest &r) {
            const EchoedElement echoed = EchoedElementOf(r.body);
            return loopback::Reply(
                200, Envelope(Wrapper(echoed.name + "Response", nameSpace, echoed.content)), XmlType);
        });
}

soap::RemotablePtr EchoPort::RoundTrip(const soap::TRemotable &message) const
{
    const std::string name = std::string("Eco") + message.Descriptor().className;
    return Proxy_->Invoke(name.c_str(), {&message})->TakeMessage<soap::TRemotable>();
}

} // namespace soaptest
