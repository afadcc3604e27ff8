#pragma once

// A fake SMTP server on 127.0.0.1 at a free port for the tests of whatever
// sends mail: it takes one connection at a time, speaks enough ESMTP for a
// send (EHLO, STARTTLS, AUTH PLAIN, MAIL, RCPT, DATA, QUIT) and writes down
// the dialogue and what it received. It can refuse the login, the TLS
// upgrade or the recipient, or drop the connection when a command arrives.
//
//   loopback::CertificateAuthority ca;
//   loopback::SmtpOptions options;
//   options.startTls = ca.IssueServer();
//   loopback::SmtpServer server(options);
//   ... send to 127.0.0.1:server.Port(), trusting ca.caFile() ...
//   EXPECT_EQ(server.Sessions().at(0).rcptTo.at(0), "<armazem@exemplo.com.br>");

#include "LoopbackServer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace loopback {

struct SmtpOptions
{
    // When set, STARTTLS is offered and done with this certificate.
    std::optional<CertifiedKey> startTls;
    bool refuseAuth = false;      // AUTH gets 535
    bool refuseStartTls = false;  // STARTTLS gets 454
    bool refuseRecipient = false; // RCPT gets 550
    // The verb (upper case, "DATA") on whose arrival the connection is
    // closed without a reply.
    std::string dropOn;
};

struct SmtpSession
{
    // "C: " lines the client sent and "S: " replies, in order; the lines of
    // the message itself are not repeated here.
    std::vector<std::string> dialogue;
    bool tls = false; // the session was upgraded by STARTTLS
    bool authenticated = false;
    std::string authUser; // from AUTH PLAIN
    std::string authPassword;
    std::string mailFrom; // the argument of MAIL FROM:, "<a@b>"
    std::vector<std::string> rcptTo;
    std::string data; // the message, without the final "." line
};

class SmtpServer
{
public:
    explicit SmtpServer(SmtpOptions options = {});
    ~SmtpServer();
    SmtpServer(const SmtpServer &) = delete;
    SmtpServer &operator=(const SmtpServer &) = delete;

    int Port() const;
    // Every session so far, the current one included.
    std::vector<SmtpSession> Sessions() const;

private:
    struct State;
    std::unique_ptr<State> State_;
};

} // namespace loopback
