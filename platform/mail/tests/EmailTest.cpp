/*
 * Runs Enviar against a loopback SMTP server and checks what arrived: envelope, headers, parts,
 * login and TLS. EmailFixture supplies an attachment file, short timeouts and a ready TEmail for
 * the tests to change; the settings it installs are shared by the process, so TearDown puts the
 * defaults back. MailHeader, MailParts and DecodedBody take the received text apart. Server
 * refusals and endpoint choices are table-driven, and the checks of the record and of the endpoint
 * need no server.
 */
#include "Email.h"

#include "CaseTable.h"
#include "LoopbackServer.h"
#include "SmtpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The value of the first header `name` of a message part.
std::string MailHeader(const std::string &part, const std::string &name)
{
    const std::string key = "\r\n" + name + ": ";
    // The added CR LF lets a header on the very first line match as well; the key starts with CR
    // LF so that a name is not found in the middle of another header.
    const std::string text = "\r\n" + part;
    const auto at = text.find(key);
    if (at == std::string::npos)
        return {};
    const auto start = at + key.size();
    return text.substr(start, text.find("\r\n", start) - start);
}

// The parts of a multipart message, each with its headers and body.
std::vector<std::string> MailParts(const std::string &message)
{
    const std::string boundaryKey = "boundary=\"";
    const auto at = message.find(boundaryKey) + boundaryKey.size();
    const std::string boundary = "--" + message.substr(at, message.find('"', at) - at);
    std::vector<std::string> parts;
    // The Content-Type header names the boundary without the leading dashes, so the first match is
    // the first delimiter line.
    for (auto start = message.find(boundary); start != std::string::npos;) {
        start += boundary.size();
        const auto end = message.find(boundary, start);
        // The closing delimiter is followed by two dashes and starts no part.
        if (end == std::string::npos || message.compare(start, 2, "--") == 0)
            break;
        parts.push_back(message.substr(start + 2, end - start - 2));
        start = end;
    }
    return parts;
}

std::string DecodedBody(const std::string &part)
{
    const auto body = part.find("\r\n\r\n");
    // The 4 characters skipped are the blank line after the headers. By default fromBase64 ignores
    // the CR LF between the 76-character lines, so wrapped text decodes as one piece.
    return QByteArray::fromBase64(QByteArray::fromStdString(part.substr(body + 4))).toStdString();
}

class EmailFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        attachment = folder.filePath(QStringLiteral("ROMANEIO750.TXT"));
        QFile file(attachment);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A line that starts with a dot would need escaping in an SMTP dialogue if it were sent as
        // text; it must arrive unchanged.
        file.write("linha 1\r\n.linha com ponto\r\n");
        mail::SetSettings({.connectTimeoutMs = 5000, .sendTimeoutMs = 20000, .caFile = {}});
    }
    void TearDown() override { mail::SetSettings({}); }

    // autenticado and possuiSSL stay 0, so the base case is a plain send without login. User and
    // password are filled in all the same, which lets the tests show that they are not used by
    // themselves.
    TEmail EmailTo(int port) const
    {
        TEmail email;
        email.hostSmtp = "127.0.0.1";
        email.portSmtp = port;
        email.userSmtp = "faturamento@empresa.com.br";
        email.passSmtp = "senha-secreta-smtp";
        email.origem = "expedicao@empresa.com.br";
        email.displayLabel = "Expedição Central";
        email.destino = "armazem@exemplo.com.br";
        email.subject = "Referente ao Romaneio 750";
        email.anexo = attachment;
        email.corpo = QStringLiteral("Segue e-mail com o arquivo em anexo referente ao Romaneio 750");
        return email;
    }

    QTemporaryDir folder;
    QString attachment;
};

using EmailEnvio = EmailFixture;

TEST_F(EmailEnvio, SendsEnvelopeHeadersBodyAndAttachmentWithoutLoginOrTls)
{
    loopback::SmtpServer server;
    Enviar(EmailTo(server.Port()));

    const auto sessions = server.Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    const auto &session = sessions[0];
    EXPECT_EQ(session.mailFrom, "<expedicao@empresa.com.br>");
    EXPECT_EQ(session.rcptTo, std::vector<std::string>{"<armazem@exemplo.com.br>"});
    EXPECT_FALSE(session.authenticated);
    EXPECT_FALSE(session.tls);
    // Looks for AUTH in the whole dialogue because an attempt that failed could also leave
    // authenticated false.
    for (const auto &line : session.dialogue)
        EXPECT_EQ(line.find("AUTH"), std::string::npos) << line;

    const std::string &message = session.data;
    // The accented letters make HeaderText encode the whole name, which then stands without
    // quotes.
    EXPECT_EQ(MailHeader(message, "From"), "=?UTF-8?B?" +
                                               QByteArray("Expedição Central").toBase64().toStdString() +
                                               "?= <expedicao@empresa.com.br>");
    EXPECT_EQ(MailHeader(message, "To"), "<armazem@exemplo.com.br>");
    EXPECT_EQ(MailHeader(message, "Subject"), "Referente ao Romaneio 750");
    const auto parts = MailParts(message);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(MailHeader(parts[0], "Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(DecodedBody(parts[0]), "Segue e-mail com o arquivo em anexo referente ao Romaneio 750");
    EXPECT_EQ(MailHeader(parts[1], "Content-Disposition"), "attachment; filename=\"ROMANEIO750.TXT\"");
    EXPECT_EQ(DecodedBody(parts[1]), "linha 1\r\n.linha com ponto\r\n");
}

TEST_F(EmailEnvio, EncodesAnAccentedSubjectAsUtf8)
{
    loopback::SmtpServer server;
    TEmail email = EmailTo(server.Port());
    // The º is outside ASCII, so the entire subject is encoded, not just that character.
    email.subject = QStringLiteral("Remessa Armazenagem Nº 12");
    Enviar(email);
    EXPECT_EQ(MailHeader(server.Sessions().at(0).data, "Subject"),
              "=?UTF-8?B?" + QByteArray("Remessa Armazenagem Nº 12").toBase64().toStdString() + "?=");
}

TEST_F(EmailEnvio, LogsInOnlyWhenTheServerNeedsAuthentication)
{
    loopback::SmtpServer server;
    TEmail email = EmailTo(server.Port());
    email.autenticado = 1;
    Enviar(email);
    const auto session = server.Sessions().at(0);
    EXPECT_TRUE(session.authenticated);
    EXPECT_EQ(session.authUser, "faturamento@empresa.com.br");
    EXPECT_EQ(session.authPassword, "senha-secreta-smtp");
}

TEST_F(EmailEnvio, UpgradesToVerifiedTlsOnlyForASecureConnection)
{
    loopback::CertificateAuthority ca;
    // The server's certificate is issued by this authority, so the secure send needs its file to
    // verify the chain.
    mail::SetSettings(
        {.connectTimeoutMs = 5000, .sendTimeoutMs = 20000, .caFile = QString::fromStdString(ca.caFile())});
    loopback::SmtpOptions options;
    options.startTls = ca.IssueServer();
    loopback::SmtpServer server(options);

    TEmail email = EmailTo(server.Port());
    // The server is given a STARTTLS certificate for this send too, yet with possuiSSL at 0 the
    // session must stay plain.
    Enviar(email);
    email.possuiSSL = 1;
    email.autenticado = 1;
    Enviar(email);

    const auto sessions = server.Sessions();
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_FALSE(sessions[0].tls);
    EXPECT_TRUE(sessions[1].tls);
    EXPECT_TRUE(sessions[1].authenticated);
    EXPECT_FALSE(sessions[1].data.empty());
}

// The fixture's empty caFile leaves the system's store in charge, and a self-signed certificate
// does not chain to it. The empty data shows that the message was held back.
TEST_F(EmailEnvio, RefusesAServerCertificateNobodyTrusts)
{
    loopback::CertificateAuthority ca;
    loopback::SmtpOptions options;
    options.startTls = ca.IssueSelfSigned();
    loopback::SmtpServer server(options);
    TEmail email = EmailTo(server.Port());
    email.possuiSSL = 1;
    EXPECT_THROW(Enviar(email), mail::MailError);
    EXPECT_TRUE(server.Sessions().at(0).data.empty());
}

// Each row of the table sets one of the first four members, so one failure is tried at a time. An
// empty inMessage is found in any text and so accepts any error.
struct EmailRefusalCase : casetable::NamedCase
{
    bool refuseAuth;
    bool refuseStartTls;
    bool refuseRecipient;
    std::string dropOn;
    std::string inMessage; // a piece of the error's text
};

class EmailRecusa : public EmailFixture, public ::testing::WithParamInterface<EmailRefusalCase>
{
};

TEST_P(EmailRecusa, RaisesWithTheReplyAndNoPassword)
{
    loopback::CertificateAuthority ca;
    mail::SetSettings(
        {.connectTimeoutMs = 5000, .sendTimeoutMs = 20000, .caFile = QString::fromStdString(ca.caFile())});
    const auto &c = GetParam();
    loopback::SmtpOptions options;
    options.refuseAuth = c.refuseAuth;
    options.refuseStartTls = c.refuseStartTls;
    options.refuseRecipient = c.refuseRecipient;
    options.dropOn = c.dropOn;
    if (c.refuseStartTls)
        options.startTls = ca.IssueServer();
    loopback::SmtpServer server(options);
    TEmail email = EmailTo(server.Port());
    email.autenticado = 1;
    // Only the STARTTLS row asks for a secure connection: Enviar then requires the upgrade, so the
    // refusal has to end the send rather than let it go on in plain text.
    email.possuiSSL = c.refuseStartTls ? 1 : 0;
    try {
        Enviar(email);
        FAIL() << "the send was taken as done";
    } catch (const mail::MailError &error) {
        const std::string text = error.Message().toStdString();
        EXPECT_NE(text.find(c.inMessage), std::string::npos) << text;
        EXPECT_EQ(text.find("senha-secreta-smtp"), std::string::npos) << text;
        // AUTH LOGIN sends the password as base64 by itself, so that form is looked for as well.
        EXPECT_EQ(text.find(QByteArray("senha-secreta-smtp").toBase64().toStdString()), std::string::npos);
    }
    // In every row the send must fail before any message content is recorded.
    EXPECT_TRUE(server.Sessions().at(0).data.empty());
}

// The expected reply codes reach the error's text through WatchReplies and FailureText. The rows
// that drop the connection leave the text open and still check that the password is absent.
INSTANTIATE_TEST_SUITE_P(
    Refusals, EmailRecusa,
    ::testing::Values(EmailRefusalCase{{"Login"}, true, false, false, "", "535 5.7.8"},
                      EmailRefusalCase{{"Starttls"}, false, true, false, "", "454 4.7.0"},
                      EmailRefusalCase{{"Recipient"}, false, false, true, "", "550 5.1.1"},
                      EmailRefusalCase{{"DroppedAtData"}, false, false, false, "DATA", ""},
                      EmailRefusalCase{{"DroppedAtLogin"}, false, false, false, "AUTH", ""}),
    casetable::CaseName);

TEST_F(EmailEnvio, ReportsAServerThatIsNotThere)
{
    loopback::RefusingPort port;
    EXPECT_THROW(Enviar(EmailTo(port.Port())), mail::MailError);
}

// Enviar reads the attachment while composing, before it creates the curl handle, so the server
// must see no session.
TEST_F(EmailEnvio, RefusesAMissingAttachmentBeforeConnecting)
{
    loopback::SmtpServer server;
    TEmail email = EmailTo(server.Port());
    email.anexo = folder.filePath(QStringLiteral("nao-existe.txt"));
    EXPECT_THROW(Enviar(email), mail::MailError);
    EXPECT_TRUE(server.Sessions().empty());
}

// The second address would close the angle bracket and add an RCPT TO line of its own; the others
// are empty, lack the at sign or contain a space.
TEST_F(EmailEnvio, RefusesAddressesThatWouldBreakTheEnvelope)
{
    loopback::SmtpServer server;
    for (const char *address :
         {"", "armazem@exemplo.com.br>\r\nRCPT TO:<outro@x.com", "sem-arroba", "a b@c.com"}) {
        TEmail email = EmailTo(server.Port());
        email.destino = address;
        EXPECT_THROW(Enviar(email), mail::MailError) << address;
    }
    EXPECT_TRUE(server.Sessions().empty());
}

TEST(EmailRegistro, CutsEveryTextTo255Characters)
{
    // 300 letters and 6 more characters make 306; the cut to 255 leaves only letters, so the
    // domain is lost and CheckAddress would refuse such an address.
    const QString longAddress = QString(300, QLatin1Char('a')) + QStringLiteral("@x.com");
    TEmail email;
    email.origem = longAddress;
    email.displayLabel = longAddress;
    EXPECT_EQ(email.origem.text().size(), 255);
    EXPECT_EQ(email.origem.text(), longAddress.left(255));
    EXPECT_EQ(email.displayLabel.text().size(), 255);
    const TEmail cleared;
    EXPECT_TRUE(cleared.hostSmtp.isEmpty());
    EXPECT_EQ(cleared.portSmtp, 0);
    EXPECT_EQ(cleared.autenticado, 0);
    EXPECT_TRUE(cleared.corpo.isEmpty());
}

struct SmtpEndpointCase : casetable::NamedCase
{
    QString host;
    int port;
    bool secure;
    QString url; // empty: refused
    bool startTls;
};

class EmailEndereco : public ::testing::TestWithParam<SmtpEndpointCase>
{
};

TEST_P(EmailEndereco, ChoosesTheSchemeAndRefusesBadHosts)
{
    const auto &c = GetParam();
    if (c.url.isEmpty()) {
        EXPECT_THROW(mail::SmtpEndpointFor(c.host, c.port, c.secure), mail::MailError);
        return;
    }
    const auto endpoint = mail::SmtpEndpointFor(c.host, c.port, c.secure);
    EXPECT_EQ(endpoint.url, c.url);
    EXPECT_EQ(endpoint.requireStartTls, c.startTls);
}

// Port 465 alone does not bring TLS: without secure the scheme stays smtp. A slash or an at sign
// in the host would turn into a path or a user name in the URL, so those rows expect a refusal.
INSTANTIATE_TEST_SUITE_P(
    Endpoints, EmailEndereco,
    ::testing::Values(
        SmtpEndpointCase{
            {"ImplicitTlsOn465"}, "smtp.empresa.com.br", 465, true, "smtps://smtp.empresa.com.br:465", false},
        SmtpEndpointCase{
            {"StartTlsElsewhere"}, "smtp.empresa.com.br", 587, true, "smtp://smtp.empresa.com.br:587", true},
        SmtpEndpointCase{{"Plain"}, "10.0.0.5", 25, false, "smtp://10.0.0.5:25", false},
        SmtpEndpointCase{{"PlainOn465Too"}, "mail", 465, false, "smtp://mail:465", false},
        SmtpEndpointCase{{"APathInTheHost"}, "smtp.x.com/evil", 25, false, "", false},
        SmtpEndpointCase{{"AUserInTheHost"}, "user@smtp.x.com", 25, false, "", false},
        SmtpEndpointCase{{"EmptyHost"}, "", 25, false, "", false},
        SmtpEndpointCase{{"NoPort"}, "smtp.x.com", 0, false, "", false}),
    casetable::CaseName);

} // namespace
