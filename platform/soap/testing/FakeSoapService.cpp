/*
 * Answers SOAP posts on a loopback server from a table of handlers keyed by SOAPAction. The
 * constructors route POST on one path to State::Handle, which unquotes the action, finds its
 * handler and runs it; a malformed or unknown action gets a 500 with a soap:Client fault. A mutex
 * guards the table, so answers can be added while the server runs. Reply bodies are built from the
 * inside out: Wrapper or Fault first, then Envelope around it.
 */
#include "FakeSoapService.h"

#include <map>
#include <mutex>

namespace soaptest {

namespace {

// Makes text fit for element content: a<b becomes a&lt;b. Quotes stay as they are, so the result
// does not suit attribute values.
std::string Escaped(const std::string &text)
{
    std::string out;
    for (char c : text)
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    return out;
}

} // namespace

// The content goes in as markup, unescaped, so the caller passes well-formed XML. It may use the
// soap, xsi and xsd prefixes declared here.
std::string Envelope(const std::string &bodyContent)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>" +
           bodyContent + "</soap:Body></soap:Envelope>";
}

// The namespace is set as the default one, so unprefixed elements in the content fall into it too.
std::string Wrapper(const std::string &name, const std::string &nameSpace, const std::string &content)
{
    return "<" + name + " xmlns=\"" + nameSpace + "\">" + content + "</" + name + ">";
}

// Code and text are escaped, but the detail is inserted as markup; an empty detail leaves its
// element out altogether.
std::string Fault(const std::string &code, const std::string &text, const std::string &detail)
{
    return "<soap:Fault><faultcode>" + Escaped(code) + "</faultcode><faultstring>" + Escaped(text) +
           "</faultstring>" + (detail.empty() ? "" : "<detail>" + detail + "</detail>") + "</soap:Fault>";
}

loopback::Reply FaultReply(int status, const std::string &code, const std::string &text,
                           const std::string &detail)
{
    return loopback::Reply(status, Envelope(Fault(code, text, detail)), XmlType);
}

// Lives on the heap behind State_, so the pointer held by the route stays good for as long as the
// server runs.
struct FakeSoapService::State
{
    explicit State(std::string servicePath) : path(std::move(servicePath)) {}
    State(const loopback::TlsSetup &tls, std::string servicePath) : path(std::move(servicePath)), server(tls)
    {}

    loopback::Reply Handle(const loopback::RecordedRequest &request)
    {
        const std::string action = request.Header("SOAPAction");
        // The size test comes first: it keeps front() and back() off an empty string, and stops a
        // lone quote from counting as both the opening and the closing one.
        if (action.size() < 2 || action.front() != '"' || action.back() != '"')
            return FaultReply(500, "soap:Client", "SOAPAction ausente ou sem aspas: " + action);
        loopback::Handler handler;
        {
            std::lock_guard lock(mutex);
            const auto found = answers.find(action.substr(1, action.size() - 2));
            if (found == answers.end())
                return FaultReply(500, "soap:Client", "SOAPAction desconhecida: " + action);
            // Copied under the lock and run after its release, so a slow handler does not hold up
            // other requests and a handler may itself call Answer.
            handler = found->second;
        }
        return handler(request);
    }

    std::string path;
    std::mutex mutex;
    std::map<std::string, loopback::Handler> answers;
    // Last, so that it stops answering before the answers go.
    loopback::LoopbackServer server;
};

FakeSoapService::FakeSoapService(std::string path) : State_(std::make_unique<State>(std::move(path)))
{
    State_->server.Route("POST", State_->path, [state = State_.get()](const loopback::RecordedRequest &r) {
        return state->Handle(r);
    });
}

FakeSoapService::FakeSoapService(const loopback::TlsSetup &tls, std::string path)
    : State_(std::make_unique<State>(tls, std::move(path)))
{
    State_->server.Route("POST", State_->path, [state = State_.get()](const loopback::RecordedRequest &r) {
        return state->Handle(r);
    });
}

// Defined here, where State is complete, as the unique_ptr needs that to delete it.
FakeSoapService::~FakeSoapService() = default;

QString FakeSoapService::Address() const
{
    return QString::fromStdString(State_->server.Url(State_->path));
}

void FakeSoapService::Answer(const std::string &action, loopback::Reply reply)
{
    // The reply is copied into the handler, so the same one is given for each request with this
    // action.
    Answer(action, [reply](const loopback::RecordedRequest &) { return reply; });
}

void FakeSoapService::Answer(const std::string &action, loopback::Handler handler)
{
    std::lock_guard lock(State_->mutex);
    // A second answer for the same action replaces the first.
    State_->answers[action] = std::move(handler);
}

std::vector<loopback::RecordedRequest> FakeSoapService::Requests() const
{
    return State_->server.Requests();
}

} // namespace soaptest
