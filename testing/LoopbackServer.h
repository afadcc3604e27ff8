#pragma once

// Fake outside services for tests: an HTTP or HTTPS server on 127.0.0.1 at a
// free port, answering scripted routes and writing down every request it
// gets; the certificates it and its clients need, made when the test runs;
// and a port where nothing listens. Every network test talks to these,
// never to a real service.
//
//   loopback::LoopbackServer server;                       // plain HTTP
//   server.Route("GET", "/api/x", loopback::Reply(200, "<ok/>", "text/xml"));
//   ... the client under test calls server.Url("/api/x") ...
//   EXPECT_EQ(server.Requests().at(0).query, "a=1&b=2");
//
//   loopback::CertificateAuthority ca;                     // HTTPS
//   loopback::LoopbackServer tls({ca.IssueServer(), ca.caFile()});
//   const auto client = ca.IssueClient("Empresa"); // client.p12File, client.p12Password
//
// The server answers on its own threads; a route's handler runs there.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace loopback {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest
{
    std::string method;
    std::string path;  // without the query
    std::string query; // the raw text after "?", as sent
    Headers headers;   // as sent, in order
    std::string body;
    // The common name of the client certificate presented over TLS; empty
    // without one.
    std::string clientCertificate;
    // The client's port: two requests on one connection share it.
    int remotePort = 0;

    // The first header of that name (case-insensitive); empty when absent.
    std::string Header(const std::string &name) const;
    bool HasHeader(const std::string &name) const;
};

// An answer: Reply(404, "nada"), Reply(200, xml, "text/xml").Delay(ms)...
struct Reply
{
    Reply(int status = 200, std::string body = {}, std::string contentType = "text/plain; charset=utf-8")
        : status(status), body(std::move(body)), contentType(std::move(contentType))
    {}
    Reply &Header(std::string name, std::string value)
    {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    // Waits this long before answering (the wait ends when the server stops).
    Reply &Delay(std::chrono::milliseconds wait)
    {
        delay = wait;
        return *this;
    }
    // Closes the connection after this many bytes of the body (0: right
    // after the status line and headers), which promised the whole body.
    Reply &CloseAfter(std::size_t bytes)
    {
        closeAfter = bytes;
        return *this;
    }

    int status;
    std::string body;
    std::string contentType;
    Headers headers;
    std::chrono::milliseconds delay{0};
    std::optional<std::size_t> closeAfter;
};

using Handler = std::function<Reply(const RecordedRequest &)>;

// A key and its certificate as PEM files, and both in a PKCS#12 file.
struct CertifiedKey
{
    std::string commonName;
    std::string certFile;
    std::string keyFile;
    std::string p12File;
    std::string p12Password;
};

// A certificate authority made for one test, with the certificates it signs,
// in a temporary folder removed with it.
class CertificateAuthority
{
public:
    explicit CertificateAuthority(const std::string &name = "Loopback Test CA");
    ~CertificateAuthority();
    CertificateAuthority(const CertificateAuthority &) = delete;
    CertificateAuthority &operator=(const CertificateAuthority &) = delete;

    // The authority's certificate, PEM: what a client trusts.
    const std::string &caFile() const;
    // A server certificate for 127.0.0.1 and localhost.
    CertifiedKey IssueServer(const std::string &commonName = "127.0.0.1");
    // A client certificate, its PKCS#12 file locked with the password.
    CertifiedKey IssueClient(const std::string &commonName,
                             const std::string &p12Password = "senha-do-certificado-de-teste");
    // A server certificate for 127.0.0.1 signed by its own key, which no
    // client trusts.
    CertifiedKey IssueSelfSigned(const std::string &commonName = "127.0.0.1");

private:
    struct State;
    std::unique_ptr<State> State_;
};

struct TlsSetup
{
    CertifiedKey server;
    // When set, the server requires a client certificate signed by the
    // authority in this PEM file, and speaks TLS 1.2 (where a refused
    // certificate ends the handshake with an alert the client reports).
    std::string clientCaFile;
};

class LoopbackServer
{
public:
    LoopbackServer();                             // HTTP
    explicit LoopbackServer(const TlsSetup &tls); // HTTPS
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    int Port() const;
    // "http://127.0.0.1:PORT" (or https) followed by `path`.
    std::string Url(const std::string &path = "") const;

    // The answer to `method` (upper case) on `path` (exact, without the
    // query); a later route for the same pair replaces it. Any other request
    // gets 404 and is recorded too.
    void Route(const std::string &method, const std::string &path, Reply reply);
    void Route(const std::string &method, const std::string &path, Handler handler);

    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount() const;

private:
    struct State;
    std::unique_ptr<State> State_;
};

// A port on 127.0.0.1 where nothing listens while the object lives (bound,
// never listening), so a connection to it is refused at once.
class RefusingPort
{
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort &) = delete;
    RefusingPort &operator=(const RefusingPort &) = delete;

    int Port() const { return Port_; }

private:
    int Socket_ = -1;
    int Port_ = 0;
};

} // namespace loopback
