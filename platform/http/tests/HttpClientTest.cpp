// The HTTP layer against loopback servers: what a request carries, where its
// credentials go, how TLS is verified, and how each failure is reported
// without a secret in its text.

#include "HttpClient.h"

#include "CaseTable.h"
#include "LoopbackServer.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using loopback::CertificateAuthority;
using loopback::LoopbackServer;
using loopback::Reply;

// The three secrets differ from each other, so the failure tests can look for each one in an
// error's text. The password holds an "@", the character that ends the user part of an address, so
// a case that writes it into a URL has to percent-encode it first.
const QString Password = QStringLiteral("s3nh@-que-nao-aparece");
const QString Token = QStringLiteral("token-que-nao-aparece");
const QString CertificatePassword = QStringLiteral("senha-do-pfx-que-nao-aparece");

QString Url(const LoopbackServer &server, const std::string &path)
{
    return QString::fromStdString(server.Url(path));
}

// One row per method: what the caller asks for, the method name the server must see, and the body.
// The test uses the name twice, to register the route and to compare it with the recorded request.
struct HttpMethodCase : casetable::NamedCase
{
    http::Method method;
    const char *wire;
    QByteArray body;
};

class HttpMethods : public ::testing::TestWithParam<HttpMethodCase>
{
};

TEST_P(HttpMethods, CarryTheirHeadersBodyAndType)
{
    const HttpMethodCase &c = GetParam();
    LoopbackServer server;
    // A 201 instead of the usual 200 shows that the status and its reason come from the answer
    // itself.
    server.Route(c.wire, "/recurso", Reply(201, "criado", "application/json"));
    http::Request request;
    request.method = c.method;
    // The route above is registered without a query because the server records the two apart:
    // "/recurso?id=7" arrives as path "/recurso" and query "id=7".
    request.url = http::WithQuery(Url(server, "/recurso"), {{QStringLiteral("id"), QStringLiteral("7")}});
    request.AddHeader("X-Empresa", "1");
    request.body = c.body;
    // The type is set only together with a body, so the rows with an empty body (Get and Delete)
    // also check that no Content-Type is sent when none was asked for.
    if (!c.body.isEmpty())
        request.contentType = "application/json";
    const http::Response response = http::Client().Send(request);
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.reason, "Created");
    EXPECT_EQ(response.body, "criado");
    EXPECT_EQ(response.HeaderValue("content-type"), "application/json");
    ASSERT_EQ(server.RequestCount(), 1u);
    const loopback::RecordedRequest got = server.Requests().at(0);
    EXPECT_EQ(got.method, c.wire);
    EXPECT_EQ(got.path, "/recurso");
    EXPECT_EQ(got.query, "id=7");
    EXPECT_EQ(got.Header("X-Empresa"), "1");
    EXPECT_EQ(got.body, c.body.toStdString());
    EXPECT_EQ(got.Header("Content-Type"), c.body.isEmpty() ? "" : "application/json");
    EXPECT_FALSE(got.HasHeader("Authorization"));
    // On a large HTTP/1.1 upload libcurl may add "Expect: 100-continue" and hold the body back
    // until the server agrees or a wait runs out. The row with 300000 bytes is there to show that
    // this does not happen.
    EXPECT_FALSE(got.HasHeader("Expect"));
}

INSTANTIATE_TEST_SUITE_P(
    Http, HttpMethods,
    ::testing::Values(
        HttpMethodCase{{"Get"}, http::Method::Get, "GET", {}},
        HttpMethodCase{{"Post"}, http::Method::Post, "POST", R"({"valor":1})"},
        HttpMethodCase{{"PostLargeBodyWithoutExpect"}, http::Method::Post, "POST", QByteArray(300000, 'x')},
        HttpMethodCase{{"Put"}, http::Method::Put, "PUT", R"({"valor":2})"},
        HttpMethodCase{{"Patch"}, http::Method::Patch, "PATCH", R"({"valor":3})"},
        HttpMethodCase{{"Delete"}, http::Method::Delete, "DELETE", {}}),
    casetable::CaseName);

struct CredentialCase : casetable::NamedCase
{
    std::function<void(http::Request &)> set;
    // The whole header value, scheme included. For Basic that is the base64 form of user, colon
    // and password; for Bearer it is the token unchanged.
    std::string authorization; // what the first origin gets
};

class HttpCredentials : public ::testing::TestWithParam<CredentialCase>
{
};

// Sent with the first request, and not to another origin a redirect leads to.
TEST_P(HttpCredentials, GoToTheFirstOriginOnlyAndAtOnce)
{
    const CredentialCase &c = GetParam();
    // This server is built before the first one because its address goes into the first one's
    // Location header. Two servers listen on two ports, and a different port alone makes a
    // different origin.
    LoopbackServer other;
    other.Route("GET", "/fim", Reply(200, "fim"));
    LoopbackServer first;
    first.Route("GET", "/inicio", Reply(302).Header("Location", other.Url("/fim")));
    http::Request request;
    request.url = Url(first, "/inicio");
    // Redirects are off by default; without this the call would end with the 302 and the second
    // server would see no request.
    request.followRedirects = true;
    c.set(request);
    const http::Response response = http::Client().Send(request);
    EXPECT_EQ(response.body, "fim");
    // The response reports the address that finally answered, not the one the request was made
    // with.
    EXPECT_EQ(response.url, Url(other, "/fim"));
    // Had libcurl waited for a 401 before sending the credentials, the first server would have
    // counted two requests, one without and one with the header.
    ASSERT_EQ(first.RequestCount(), 1u) << "no challenge round";
    EXPECT_EQ(first.Requests().at(0).Header("Authorization"), c.authorization);
    ASSERT_EQ(other.RequestCount(), 1u);
    EXPECT_FALSE(other.Requests().at(0).HasHeader("Authorization"));
}

INSTANTIATE_TEST_SUITE_P(Http, HttpCredentials,
                         ::testing::Values(CredentialCase{{"Basic"},
                                                          [](http::Request &r) {
                                                              r.basicUser = QStringLiteral("usuario");
                                                              r.basicPassword = QStringLiteral("senha");
                                                          },
                                                          "Basic dXN1YXJpbzpzZW5oYQ=="},
                                           CredentialCase{{"Bearer"},
                                                          [](http::Request &r) {
                                                              r.bearerToken = QStringLiteral("abc.def");
                                                          },
                                                          "Bearer abc.def"}),
                         casetable::CaseName);

// The same 404 goes through both entry points: Send returns it as a plain response,
// SendExpectingSuccess turns it into an error of kind Status.
TEST(HttpStatus, IsAnAnswerUnlessSuccessIsExpected)
{
    LoopbackServer server;
    server.Route("GET", "/falta", Reply(404, "<html>nada</html>", "text/html"));
    http::Request request;
    request.url = Url(server, "/falta");
    EXPECT_EQ(http::Client().Send(request).status, 404);
    try {
        http::Client().SendExpectingSuccess(request);
        // Reached only when nothing was thrown; FAIL records the failure and leaves the test, so a
        // missing error cannot pass unnoticed.
        FAIL() << "no error for 404";
    } catch (const http::HttpError &e) {
        EXPECT_EQ(e.kind(), http::HttpError::Kind::Status);
        EXPECT_EQ(e.status(), 404);
        // The comparison is exact, so it also shows that the HTML body of the answer is not copied
        // into the message.
        EXPECT_EQ(e.Message(), QStringLiteral("HTTP 404 Not Found"));
    }
}

TEST(HttpTls, VerifiesTheServerAgainstTheTrustedAuthorityAndPresentsTheClientCertificate)
{
    CertificateAuthority ca;
    const auto client = ca.IssueClient("Empresa Cliente", CertificatePassword.toStdString());
    // One authority signs both sides here: it issues the server's certificate, and its file is
    // what the server checks the client's certificate against.
    LoopbackServer server({ca.IssueServer(), ca.caFile()});
    server.Route("GET", "/seguro", Reply(200, "ok"));
    http::Request request;
    request.url = Url(server, "/seguro");
    request.clientCertificate = QString::fromStdString(client.p12File);
    request.clientCertificatePassword = CertificatePassword;
    // The request leaves its own caFile empty, so this setting decides which authority is trusted.
    // The test authority is made on the spot and the system's store would not know it.
    http::SetTrustedCaFile(QString::fromStdString(ca.caFile()));
    const http::Response response = http::Client().Send(request);
    // Back to empty, meaning the system's store, because the setting applies to later requests
    // without a CA file too and not just to the one above.
    http::SetTrustedCaFile({});
    EXPECT_EQ(response.body, "ok");
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests().at(0).clientCertificate, "Empresa Cliente");
}

// The servers a failure case may call: plain HTTP, HTTPS that wants a client
// certificate of another authority, and HTTPS with a self-signed certificate.
struct FailureServers
{
    // Members are built in the order they are declared, and the two TLS servers take certificates
    // from these authorities in their initialisers, so the authorities must stay above them.
    CertificateAuthority ca;
    CertificateAuthority otherCa{"Outra AC"};
    CertificateAuthority ownCa{"AC do certificado autoassinado"};
    LoopbackServer plain;
    // The server's certificate comes from the authority the failure tests trust, while clients are
    // checked against another one. The client thus accepts the server, and the handshake fails
    // over the client certificate alone.
    LoopbackServer tls{loopback::TlsSetup{ca.IssueServer(), otherCa.caFile()}};
    LoopbackServer selfSigned{loopback::TlsSetup{ownCa.IssueSelfSigned(), {}}};
    loopback::RefusingPort refusing;
};

// Every failure names what failed; no password, token or certificate
// password of the request shows in the text.
struct HttpFailureCase : casetable::NamedCase
{
    http::HttpError::Kind kind;
    // Matched without regard to case and only as a part, since much of the text comes from libcurl
    // or the TLS library.
    QString fragment; // part of the message
    // Runs after the test has filled in its default credentials and CA file, so it can override
    // them. It must set the address, which the tests leave empty.
    std::function<void(http::Request &, FailureServers &)> setup;
};

class HttpFailures : public ::testing::TestWithParam<HttpFailureCase>
{
};

TEST_P(HttpFailures, RaiseOneErrorWithoutSecrets)
{
    const HttpFailureCase &c = GetParam();
    FailureServers servers;
    http::Request request;
    // Each case starts with a Basic login and a certificate password, even where the failure has
    // nothing to do with them, so that there is a secret in the request that the message could
    // repeat.
    request.basicUser = QStringLiteral("usuario");
    request.basicPassword = Password;
    request.clientCertificatePassword = CertificatePassword;
    request.caFile = QString::fromStdString(servers.ca.caFile());
    c.setup(request, servers);
    http::Client client;
    try {
        client.SendExpectingSuccess(request);
        FAIL() << "no error";
    } catch (const http::HttpError &e) {
        EXPECT_EQ(e.kind(), c.kind) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(c.fragment, Qt::CaseInsensitive)) << e.Message().toStdString();
        // All three secrets are searched for, whichever of them the case used.
        for (const QString &secret : {Password, Token, CertificatePassword})
            EXPECT_FALSE(e.Message().contains(secret)) << e.Message().toStdString();
    }
}

// Kept in one constant because two suites run it: one checks the error itself, the other what the
// failed call leaves behind for the next. A case added here joins both.
const auto FailureCases = ::testing::Values(
    HttpFailureCase{{"RefusedConnection"},
                    http::HttpError::Kind::Transport,
                    QStringLiteral("connect"),
                    [](http::Request &r, FailureServers &s) {
                        r.url = QStringLiteral("http://127.0.0.1:%1/x").arg(s.refusing.Port());
                    }},
    HttpFailureCase{{"AnswerTimeout"},
                    http::HttpError::Kind::Timeout,
                    QStringLiteral("timed out"),
                    [](http::Request &r, FailureServers &s) {
                        // The answer comes after 3000 ms and the limit below is 200 ms, so the
                        // call gives up long before it and a slow machine does not change the
                        // outcome.
                        s.plain.Route("GET", "/lento",
                                      Reply(200, "tarde").Delay(std::chrono::milliseconds(3000)));
                        r.url = Url(s.plain, "/lento");
                        r.answerTimeoutMs = 200;
                    }},
    HttpFailureCase{{"ClosedMidAnswer"},
                    http::HttpError::Kind::Transport,
                    QStringLiteral("remaining"),
                    [](http::Request &r, FailureServers &s) {
                        // The body is 1000 bytes long but the server closes after 100. libcurl
                        // then reports how many bytes were still remaining, which is the word the
                        // case looks for.
                        s.plain.Route("GET", "/corte", Reply(200, std::string(1000, 'a')).CloseAfter(100));
                        r.url = Url(s.plain, "/corte");
                    }},
    HttpFailureCase{{"ServerErrorStatus"},
                    http::HttpError::Kind::Status,
                    QStringLiteral("HTTP 500"),
                    [](http::Request &r, FailureServers &s) {
                        s.plain.Route("GET", "/erro", Reply(500, "falhou"));
                        r.url = Url(s.plain, "/erro");
                    }},
    HttpFailureCase{{"UnauthorizedKeepsThePasswordOut"},
                    http::HttpError::Kind::Status,
                    QStringLiteral("401"),
                    [](http::Request &r, FailureServers &s) {
                        // The server puts the Authorization value it received into its answer, so
                        // a message that quoted the body of a 401 would repeat the credentials.
                        s.plain.Route("GET", "/negado", [](const loopback::RecordedRequest &got) {
                            return Reply(401, "recebi " + got.Header("Authorization"));
                        });
                        r.url = Url(s.plain, "/negado");
                    }},
    HttpFailureCase{{"UnknownSelfSignedServer"},
                    http::HttpError::Kind::Tls,
                    QStringLiteral("self-signed"),
                    [](http::Request &r, FailureServers &s) { r.url = Url(s.selfSigned, "/x"); }},
    HttpFailureCase{{"ClientCertificateOfAnotherAuthority"},
                    http::HttpError::Kind::Tls,
                    QStringLiteral("alert unknown ca"),
                    [](http::Request &r, FailureServers &s) {
                        // The certificate is well formed and its password is right; just its
                        // issuer is not the one this server accepts. Under TLS 1.3 the client can
                        // finish its side of the handshake before the server's alert arrives, and
                        // the failure must still be reported as Tls.
                        const auto client = s.ca.IssueClient("Empresa", CertificatePassword.toStdString());
                        r.url = Url(s.tls, "/x");
                        r.clientCertificate = QString::fromStdString(client.p12File);
                    }},
    HttpFailureCase{{"WrongCertificatePassword"},
                    http::HttpError::Kind::Tls,
                    QStringLiteral("PKCS12"),
                    [](http::Request &r, FailureServers &s) {
                        // The file is locked with another password than the one the test put in
                        // the request, so it cannot be opened. This local failure counts as Tls,
                        // not as Transport.
                        const auto client = s.ca.IssueClient("Empresa", "outra-senha");
                        r.url = Url(s.tls, "/x");
                        r.clientCertificate = QString::fromStdString(client.p12File);
                    }},
    HttpFailureCase{{"BearerRefused"},
                    http::HttpError::Kind::Status,
                    QStringLiteral("403"),
                    [](http::Request &r, FailureServers &s) {
                        s.plain.Route("GET", "/token", Reply(403, "proibido"));
                        // Leaves the token as the sole credential: Basic is used when the user is
                        // not empty, so the password that remains in the request has no effect.
                        r.basicUser.clear();
                        r.bearerToken = Token;
                        r.url = Url(s.plain, "/token");
                    }},
    HttpFailureCase{{"AnswerTooLarge"},
                    http::HttpError::Kind::Transport,
                    QStringLiteral("1000 bytes"),
                    [](http::Request &r, FailureServers &s) {
                        s.plain.Route("GET", "/grande", Reply(200, std::string(5000, 'g')));
                        r.url = Url(s.plain, "/grande");
                        // The body has 5000 bytes against this limit of 1000. The "1000 bytes"
                        // expected in the message is the limit, not the size of the answer, and
                        // the kind is Transport although the server did answer.
                        r.maxAnswerBytes = 1000;
                    }},
    HttpFailureCase{{"AddressWithPasswordRefused"},
                    http::HttpError::Kind::Transport,
                    QStringLiteral("usuário ou senha"),
                    [](http::Request &r, FailureServers &s) {
                        // The encoded password contains "%40", which the second arg call could
                        // take for place marker 40. QString::arg replaces the lowest-numbered
                        // marker, here %2, so the port lands in the right place and the password
                        // stays whole. A password whose encoding gave a lower marker would break
                        // this.
                        r.url = QStringLiteral("http://usuario:%1@127.0.0.1:%2/x")
                                    .arg(QString::fromLatin1(QUrl::toPercentEncoding(Password)))
                                    .arg(s.plain.Port());
                    }},
    HttpFailureCase{{"HandMadeAuthorizationRefused"},
                    http::HttpError::Kind::Transport,
                    QStringLiteral("opções da requisição"),
                    [](http::Request &r, FailureServers &s) {
                        r.url = Url(s.plain, "/x");
                        // The name is in lower case because header names are compared without
                        // regard to case, and the refusal must not depend on spelling. The
                        // password is left unencoded, so a message that quoted the header would
                        // show it.
                        r.AddHeader("authorization", ("Basic " + Password).toUtf8());
                    }},
    HttpFailureCase{{"HeaderLineBreakRefused"},
                    http::HttpError::Kind::Transport,
                    QStringLiteral("Cabeçalho inválido"),
                    [](http::Request &r, FailureServers &s) {
                        r.url = Url(s.plain, "/x");
                        // Written out as it stands, this value would end the X-Grupo line and
                        // start a second header, X-Outro. The request is refused instead.
                        r.AddHeader("X-Grupo", "1\r\nX-Outro: 2");
                    }});

INSTANTIATE_TEST_SUITE_P(Http, HttpFailures, FailureCases, casetable::CaseName);

TEST(HttpWaitHook, RunsWhileACallWaits)
{
    LoopbackServer server;
    server.Route("GET", "/lento", Reply(200, "ok").Delay(std::chrono::milliseconds(400)));
    int waits = 0;
    http::Client client;
    client.SetWaitHook([&waits] { ++waits; });
    http::Request request;
    request.url = Url(server, "/lento");
    EXPECT_EQ(client.Send(request).body, "ok");
    // With the hook called every few tens of milliseconds, 400 ms allows far more than three calls
    // (at 50 ms apart, about eight), so the bound holds on a busy machine too.
    EXPECT_GE(waits, 3);
}

// A thread's calls share their libcurl handles; nothing of one call is
// carried into the next.
class HttpAfterAFailedCall : public ::testing::TestWithParam<HttpFailureCase>
{
};

TEST_P(HttpAfterAFailedCall, TheNextCallCarriesOnlyItsOwnRequest)
{
    const HttpFailureCase &c = GetParam();
    FailureServers servers;
    servers.plain.Route("GET", "/depois", Reply(200, "depois"));
    http::Request first;
    // The first request fills the fields that could stick to a reused handle: a header, a content
    // type, a login, a certificate password and a CA file. The case then adds what makes it fail.
    first.AddHeader("X-Primeira", "1");
    first.contentType = "application/json";
    first.basicUser = QStringLiteral("usuario");
    first.basicPassword = Password;
    first.clientCertificatePassword = CertificatePassword;
    first.caFile = QString::fromStdString(servers.ca.caFile());
    c.setup(first, servers);
    EXPECT_THROW(http::Client().SendExpectingSuccess(first), http::HttpError);
    // Some cases reach this server before they fail and others do not: an error status leaves one
    // request here, a refused connection none. The test therefore counts from this point instead
    // of expecting a fixed total.
    const std::size_t before = servers.plain.RequestCount();
    http::Request next;
    // Nothing but the address is set, so whatever else the server sees beyond libcurl's defaults
    // would come from the call before.
    next.url = Url(servers.plain, "/depois");
    const http::Response response = http::Client().Send(next);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "depois");
    ASSERT_EQ(servers.plain.RequestCount(), before + 1);
    const loopback::RecordedRequest got = servers.plain.Requests().back();
    EXPECT_EQ(got.method, "GET");
    EXPECT_FALSE(got.HasHeader("Authorization"));
    EXPECT_FALSE(got.HasHeader("X-Primeira"));
    EXPECT_FALSE(got.HasHeader("Content-Type"));
}

INSTANTIATE_TEST_SUITE_P(Http, HttpAfterAFailedCall, FailureCases, casetable::CaseName);

// An address is judged at each call, whatever the thread called before: one
// with credentials stays refused after a good one, and the good one is served
// again after it, as often as they come.
TEST(HttpAddresses, AreJudgedAtEveryCall)
{
    LoopbackServer server;
    server.Route("GET", "/x", Reply(200, "ok"));
    const QString good = Url(server, "/x");
    // A user name without a password is enough for the address to be refused.
    const QString withUser = QStringLiteral("http://usuario@127.0.0.1:%1/x").arg(server.Port());
    const http::Client client;
    for (int round = 0; round < 2; ++round) {
        // Each address is used twice in a row and the pair of loops runs twice, which covers a
        // repeated address as well as a change in both directions: good, good, refused, refused,
        // and again.
        for (const QString &address : {good, good}) {
            http::Request request;
            request.url = address;
            EXPECT_EQ(client.Send(request).body, "ok") << round;
        }
        for (const QString &address : {withUser, withUser}) {
            http::Request request;
            request.url = address;
            EXPECT_THROW(client.Send(request), http::HttpError) << round;
        }
    }
    // Two good calls in each of two rounds make four. The four refused calls add nothing, so they
    // were stopped before a request went out.
    EXPECT_EQ(server.RequestCount(), 4u);
}

// The thread's handles serve call after call; each call has a connection of
// its own, and a timeout after earlier calls counts from its own start.
TEST(HttpConnections, OnePerCallOnTheThreadsHandles)
{
    LoopbackServer server;
    server.Route("GET", "/rapido", Reply(200, "ok"));
    server.Route("GET", "/lento", Reply(200, "tarde").Delay(std::chrono::milliseconds(3000)));
    http::Request quick;
    quick.url = Url(server, "/rapido");
    http::Client client;
    EXPECT_EQ(client.Send(quick).body, "ok");
    EXPECT_EQ(client.Send(quick).body, "ok");
    http::Request slow;
    slow.url = Url(server, "/lento");
    // The two quick calls before this one ran on the same thread; the limit applies to this call
    // and must still end it well before the 3000 ms answer.
    slow.answerTimeoutMs = 200;
    try {
        client.Send(slow);
        FAIL() << "no timeout after earlier calls";
    } catch (const http::HttpError &e) {
        EXPECT_EQ(e.kind(), http::HttpError::Kind::Timeout) << e.Message().toStdString();
    }
    EXPECT_EQ(client.Send(quick).body, "ok");
    // The slow call is counted as well: the server received its request although the client gave
    // up waiting for the answer.
    ASSERT_EQ(server.RequestCount(), 4u);
    // The client's port identifies its connection as the server sees it. Two neighbouring calls
    // with the same port would have shared one.
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_NE(server.Requests().at(i).remotePort, server.Requests().at(i - 1).remotePort)
            << "call " << i << " used the connection of the call before";
}

// A connection made with a client certificate is not lent to a call that
// presents none, nor to one that trusts other authorities.
TEST(HttpConnections, KeepTheirTlsIdentityToThemselves)
{
    CertificateAuthority ca;
    CertificateAuthority otherCa{"Outra AC"};
    const auto client = ca.IssueClient("Empresa Cliente", CertificatePassword.toStdString());
    LoopbackServer server({ca.IssueServer(), ca.caFile()});
    server.Route("GET", "/seguro", Reply(200, "ok"));
    http::Request withCertificate;
    withCertificate.url = Url(server, "/seguro");
    withCertificate.caFile = QString::fromStdString(ca.caFile());
    withCertificate.clientCertificate = QString::fromStdString(client.p12File);
    withCertificate.clientCertificatePassword = CertificatePassword;
    EXPECT_EQ(http::Client().Send(withCertificate).body, "ok");

    // A copy that differs only in the missing certificate. On a connection left open by the call
    // above it would be answered "ok"; on a new one the server turns it away in the handshake.
    http::Request without = withCertificate;
    without.clientCertificate.clear();
    without.clientCertificatePassword.clear();
    try {
        http::Client().Send(without);
        FAIL() << "the certified connection was lent to a call without a certificate";
    } catch (const http::HttpError &e) {
        EXPECT_EQ(e.kind(), http::HttpError::Kind::Tls) << e.Message().toStdString();
    }
    // This copy keeps the client certificate but trusts another authority, so now it is the client
    // that rejects the server.
    http::Request otherAuthority = withCertificate;
    otherAuthority.caFile = QString::fromStdString(otherCa.caFile());
    EXPECT_THROW(http::Client().Send(otherAuthority), http::HttpError);
    // Just the first call got as far as a recorded request; both others ended over TLS.
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests().at(0).clientCertificate, "Empresa Cliente");
}

// A call made from the wait hook of another (a window's repaint starting
// one) runs on handles of its own and leaves the outer call whole.
TEST(HttpWaitHook, MayMakeACallOfItsOwn)
{
    LoopbackServer server;
    server.Route("GET", "/lento", Reply(200, "fora").Delay(std::chrono::milliseconds(300)));
    server.Route("GET", "/dentro", Reply(200, "dentro"));
    http::Request inner;
    inner.url = Url(server, "/dentro");
    QByteArray innerBody;
    http::Client client;
    client.SetWaitHook([&] {
        // The hook runs many times during the outer call, and the filled body stops it from
        // calling again. The inner call uses a new Client without a hook: on the outer one, its
        // wait would enter this hook again while the body is still empty, and so on without end.
        if (innerBody.isEmpty())
            innerBody = http::Client().Send(inner).body;
    });
    http::Request outer;
    outer.url = Url(server, "/lento");
    EXPECT_EQ(client.Send(outer).body, "fora");
    EXPECT_EQ(innerBody, "dentro");
    // The hook is still set on this client, but it does nothing now that the inner body is filled.
    EXPECT_EQ(client.Send(inner).body, "dentro") << "the thread's handles given back";
}

struct EncodingCase : casetable::NamedCase
{
    QString url;
    // A list and not a map, because the order counts: the pairs appear in the address in the order
    // given.
    std::vector<std::pair<QString, QString>> pairs;
    QString expected;
};

class HttpQuery : public ::testing::TestWithParam<EncodingCase>
{
};

TEST_P(HttpQuery, EncodesEachNameAndValue)
{
    const EncodingCase &c = GetParam();
    EXPECT_EQ(http::WithQuery(c.url, c.pairs), c.expected);
}

// A space becomes %20 and not "+", while a real plus becomes %2B, so the two stay apart. The
// accented letter is two bytes in UTF-8 and gives %C3%A9. With "?x=1" already present the next
// pair is joined by "&", and an empty value keeps its name and equals sign.
INSTANTIATE_TEST_SUITE_P(
    Http, HttpQuery,
    ::testing::Values(EncodingCase{{"PlainValues"},
                                   QStringLiteral("http://h/p"),
                                   {{"UF", "SP"}, {"cnpj", "123"}},
                                   QStringLiteral("http://h/p?UF=SP&cnpj=123")},
                      EncodingCase{{"ReservedAndAccented"},
                                   QStringLiteral("http://h/p"),
                                   {{"grupo", QStringLiteral("a b&c=d/é+#")}},
                                   QStringLiteral("http://h/p?grupo=a%20b%26c%3Dd%2F%C3%A9%2B%23")},
                      EncodingCase{{"AddsToAnExistingQuery"},
                                   QStringLiteral("http://h/p?x=1"),
                                   {{"y", "2"}},
                                   QStringLiteral("http://h/p?x=1&y=2")},
                      EncodingCase{{"EmptyValue"},
                                   QStringLiteral("http://h/p"),
                                   {{"UF", ""}},
                                   QStringLiteral("http://h/p?UF=")}),
    casetable::CaseName);

} // namespace
