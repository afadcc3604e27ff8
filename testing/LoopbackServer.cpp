/*
 * Runs an httplib server on a loopback port picked by the system, on its own thread, and answers
 * from a table of scripted routes. A request is first turned into a RecordedRequest and stored,
 * then its handler is looked up and run, and the resulting Reply is waited out and written. The
 * test's thread and the server's threads share the route table, the request list and the stop
 * flag, all under one mutex. Constructing the server returns only once it is listening, and
 * destroying it wakes delayed answers before joining the thread. RefusingPort needs no server: it
 * holds a bound socket that never listens.
 */
#include "LoopbackServer.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace loopback {

namespace {

bool SameName(const std::string &a, const std::string &b)
{
    // The size check comes first because this form of std::equal reads as many characters of b as
    // a has. The casts matter too: tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The headers the server library adds to what the client sent.
bool AddedByServer(const std::string &name)
{
    for (const char *added : {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"})
        if (name == added)
            return true;
    return false;
}

std::string PeerCommonName(const httplib::Request &request)
{
    if (!request.ssl)
        return {};
    // The get1 call takes a reference of its own, which X509_free below gives back.
    X509 *peer = SSL_get1_peer_certificate(request.ssl);
    if (!peer)
        return {};
    // Zeroed so that a certificate without a common name, which leaves the buffer unwritten, reads
    // as an empty string. A name over 255 bytes is cut.
    char name[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(peer), NID_commonName, name, sizeof name);
    X509_free(peer);
    return name;
}

RecordedRequest Record(const httplib::Request &request)
{
    RecordedRequest recorded;
    recorded.method = request.method;
    // Splits at the first "?" only: "/a?x=1?y" gives path "/a" and query "x=1?y". Without one,
    // mark is npos and substr takes the whole target.
    const std::size_t mark = request.target.find('?');
    recorded.path = request.target.substr(0, mark);
    if (mark != std::string::npos)
        recorded.query = request.target.substr(mark + 1);
    for (const auto &[name, value] : request.headers)
        if (!AddedByServer(name))
            recorded.headers.emplace_back(name, value);
    recorded.body = request.body;
    recorded.clientCertificate = PeerCommonName(request);
    recorded.remotePort = request.remote_port;
    return recorded;
}

} // namespace

std::string RecordedRequest::Header(const std::string &name) const
{
    for (const auto &[key, value] : headers)
        if (SameName(key, name))
            return value;
    return {};
}

// Tells an absent header from one sent empty, which Header() returns alike.
bool RecordedRequest::HasHeader(const std::string &name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto &h) { return SameName(h.first, name); });
}

// The server's callbacks hold this object's address, so it must stay in place until the thread is
// joined. The mutex guards stopped, routes and requests; server, tls and port are set before the
// listening thread starts.
struct LoopbackServer::State
{
    std::unique_ptr<httplib::Server> server;
    bool tls = false;
    int port = 0;
    std::thread thread;

    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::map<std::pair<std::string, std::string>, Handler> routes;
    std::vector<RecordedRequest> requests;

    void Answer(const httplib::Request &request, httplib::Response &response)
    {
        RecordedRequest recorded = Record(request);
        Handler handler;
        {
            // Held only to record and to copy the handler. The handler then runs unlocked, so it
            // may call Route() or Requests() itself, and slow handlers don't block other requests.
            // Recording before answering means a client that has its reply finds the request
            // already listed.
            std::lock_guard lock(mutex);
            requests.push_back(recorded);
            const auto route = routes.find({recorded.method, recorded.path});
            if (route != routes.end())
                handler = route->second;
        }
        const Reply reply = handler ? handler(recorded) : Reply(404, "no route for " + recorded.path);
        Wait(reply.delay);
        Write(reply, response);
    }

    void Wait(std::chrono::milliseconds delay)
    {
        if (delay.count() <= 0)
            return;
        std::unique_lock lock(mutex);
        // Waiting releases the mutex, so other requests go on meanwhile. The predicate ignores
        // spurious wake-ups and returns at once if the server is already stopping.
        stopping.wait_for(lock, delay, [this] { return stopped; });
    }

    static void Write(const Reply &reply, httplib::Response &response)
    {
        response.status = reply.status;
        for (const auto &[name, value] : reply.headers)
            response.set_header(name, value);
        if (!reply.closeAfter) {
            response.set_content(reply.body, reply.contentType);
            return;
        }
        // Copied because the provider runs after this function has returned, when the Reply may be
        // gone.
        const std::string body = reply.body;
        // With a 10-byte body, CloseAfter(4) announces 10 bytes and sends 4; CloseAfter(50) is
        // capped at 10, so the full body goes out before the close.
        const std::size_t sent = std::min(*reply.closeAfter, body.size());
        response.set_content_provider(body.size(), reply.contentType,
                                      [body, sent](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                                          if (offset < sent)
                                              sink.write(body.data() + offset, sent - offset);
                                          return false; // the connection closes here
                                      });
    }

    void Start()
    {
        if (!server->is_valid())
            throw std::runtime_error("loopback server: the TLS certificate or key could not be loaded");
        server->set_keep_alive_timeout(1);
        // Every path of every method comes to Answer, the body already read.
        const auto answer = [this](const httplib::Request &request, httplib::Response &response) {
            Answer(request, response);
        };
        server->Get(".*", answer);
        server->Post(".*", answer);
        server->Put(".*", answer);
        server->Patch(".*", answer);
        server->Delete(".*", answer);
        server->Options(".*", answer);
        // Binding here, not on the thread, makes the port known before the constructor returns.
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0)
            throw std::runtime_error("loopback server: no free port on 127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        // stop() only stops a server that runs: a server stopped before its
        // thread got going would listen for ever.
        for (int waited = 0; !server->is_running(); ++waited) {
            if (waited == 5000)
                throw std::runtime_error("loopback server: it did not start listening");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

LoopbackServer::LoopbackServer() : State_(std::make_unique<State>())
{
    State_->server = std::make_unique<httplib::Server>();
    State_->Start();
}

LoopbackServer::LoopbackServer(const TlsSetup &tls) : State_(std::make_unique<State>())
{
    State_->tls = true;
    // A null CA path means no client certificate is asked for.
    auto server =
        std::make_unique<httplib::SSLServer>(tls.server.certFile.c_str(), tls.server.keyFile.c_str(),
                                             tls.clientCaFile.empty() ? nullptr : tls.clientCaFile.c_str());
    // Under TLS 1.3 a refused client certificate only shows after the
    // client's handshake has ended; under 1.2 the refusal is part of it, so
    // the client hears why (the alert) as it would from most services.
    if (!tls.clientCaFile.empty() && server->ssl_context())
        SSL_CTX_set_max_proto_version(server->ssl_context(), TLS1_2_VERSION);
    State_->server = std::move(server);
    State_->Start();
}

LoopbackServer::~LoopbackServer()
{
    {
        // Setting the flag under the mutex keeps a handler from missing the wake-up between
        // testing the flag and falling asleep. The notification must precede the join, or a long
        // Delay() would hold up the destructor.
        std::lock_guard lock(State_->mutex);
        State_->stopped = true;
    }
    State_->stopping.notify_all();
    State_->server->stop();
    if (State_->thread.joinable())
        State_->thread.join();
}

int LoopbackServer::Port() const
{
    return State_->port;
}

std::string LoopbackServer::Url(const std::string &path) const
{
    // The path is appended untouched, so it needs its own leading slash.
    return (State_->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(State_->port) + path;
}

void LoopbackServer::Route(const std::string &method, const std::string &path, Reply reply)
{
    // The handler keeps its own copy of the reply and gives the same answer to every matching
    // request.
    Route(method, path, [reply](const RecordedRequest &) { return reply; });
}

void LoopbackServer::Route(const std::string &method, const std::string &path, Handler handler)
{
    // Routes may be added or replaced while the server is answering; a request already past its
    // lookup keeps the old handler.
    std::lock_guard lock(State_->mutex);
    State_->routes[{method, path}] = std::move(handler);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const
{
    std::lock_guard lock(State_->mutex);
    // Returns a copy made under the lock, so the caller can read it while further requests arrive.
    return State_->requests;
}

std::size_t LoopbackServer::RequestCount() const
{
    std::lock_guard lock(State_->mutex);
    return State_->requests.size();
}

RefusingPort::RefusingPort()
{
    Socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname then writes the chosen port back into
    // address.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (Socket_ < 0 || ::bind(Socket_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(Socket_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("loopback: could not reserve a port on 127.0.0.1");
    Port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort()
{
    // The port stays reserved until this close, after which another process may take it.
    if (Socket_ >= 0)
        ::close(Socket_);
}

} // namespace loopback
