#pragma once

// HTTP and HTTPS calls over libcurl, for the clients of the outside services.
//
// - TLS is always verified: against the system's store, or the CA file set
//   with SetTrustedCaFile (the module's settings name it) or given in the
//   request. A request may present a PKCS#12 client certificate.
// - Credentials go through libcurl's own options, never a hand-made
//   Authorization header, so libcurl's rule holds that they are sent only
//   to the origin (scheme, host and port) the request was made to, also when
//   a redirect leads elsewhere.
// - A failure raises HttpError with libcurl's text or the HTTP status; no
//   password, token or certificate password ever appears in its message, and
//   nothing is logged.
// - Each call runs to its end before Send returns; while it waits, the
//   client calls its wait hook now and then, so that a window can repaint
//   its progress (without taking user input: that is the hook's business).

#include "Exceptions.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace http {

enum class Method { Get, Post, Put, Patch, Delete };

using Header = std::pair<QByteArray, QByteArray>;

struct Request
{
    Method method = Method::Get;
    // The whole address; build a query with WithQuery. An address that
    // carries a user or password is refused: credentials go below.
    QString url;
    std::vector<Header> headers;
    QByteArray body;
    QByteArray contentType; // sent as Content-Type when not empty

    // Milliseconds to connect (TCP and TLS), and for the whole answer.
    int connectTimeoutMs = 10000;
    int answerTimeoutMs = 30000;

    // Basic authentication, sent with the first request (no challenge
    // round); used when basicUser is not empty.
    QString basicUser;
    QString basicPassword;
    // A bearer token (OAuth 2); used when not empty.
    QString bearerToken;

    // Redirects are followed only when asked, at most five, over HTTP(S).
    bool followRedirects = false;

    // A PEM file of the authorities the server's certificate must chain to;
    // empty: the one set by SetTrustedCaFile, else the system's store.
    QString caFile;
    // A PKCS#12 file presented as the client certificate, and its password.
    QString clientCertificate;
    QString clientCertificatePassword;

    // An answer body larger than this fails the call.
    qint64 maxAnswerBytes = 64LL * 1024 * 1024;

    void AddHeader(const QByteArray &name, const QByteArray &value) { headers.emplace_back(name, value); }
};

struct Response
{
    int status = 0;
    QByteArray reason;           // "Not Found"
    std::vector<Header> headers; // of the last answer (after redirects)
    QByteArray body;
    QString url; // where the answer came from

    // The first header of that name (case-insensitive); empty when absent.
    QByteArray HeaderValue(const QByteArray &name) const;
    bool Ok() const { return status >= 200 && status < 300; }
};

class HttpError : public Exception
{
public:
    enum class Kind {
        Transport, // no answer: refused, reset, closed, bad address, local file
        Timeout,   // the connection or the answer took too long
        Tls,       // the TLS handshake or a certificate failed
        Status,    // the server answered with an error status
    };

    HttpError(Kind kind, const QString &message, int status = 0)
        : Exception(message), Kind_(kind), Status_(status)
    {}

    Kind kind() const { return Kind_; }
    // The HTTP status of a Status failure; 0 otherwise.
    int status() const { return Status_; }

private:
    Kind Kind_;
    int Status_;
};

class Client
{
public:
    // Called repeatedly while a call waits (every few tens of milliseconds).
    void SetWaitHook(std::function<void()> hook) { WaitHook_ = std::move(hook); }

    // Makes the call; any HTTP status is an answer. Raises HttpError when no
    // answer came.
    Response Send(const Request &request) const;
    // Send, raising HttpError(Status) for a status of 400 and above.
    Response SendExpectingSuccess(const Request &request) const;

private:
    std::function<void()> WaitHook_;
};

// The CA file every request without its own uses; empty: the system store.
void SetTrustedCaFile(const QString &file);
QString TrustedCaFile();

// The UTF-8 bytes of `text`, percent-encoded by libcurl (every byte but
// letters, digits and "-._~").
QString PercentEncode(const QString &text);
// `url` followed by "?" (or "&" when it has a query) and the pairs, each
// name and value percent-encoded: WithQuery(u, {{"UF", "SP"}, {"a", "b c"}}).
QString WithQuery(const QString &url, const std::vector<std::pair<QString, QString>> &pairs);

} // namespace http
