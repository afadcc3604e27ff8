#pragma once

// One e-mail with one attachment, sent over SMTP.
//
//   TEmail email;                 // cleared: empty texts, zero numbers
//   email.hostSmtp = "smtp.empresa.com.br";
//   email.portSmtp = 587;
//   ...
//   Enviar(email);                // raises mail::MailError on failure
//
// The texts of the record hold at most 255 characters: a longer text is cut
// when it is assigned. The POP fields are kept for the callers that fill
// them and are not used to send. TLS is always verified; passwords go only to
// libcurl and appear in no message.

#include "Exceptions.h"

#include <QString>

namespace mail {

// A text of at most 255 characters; a longer one is cut when assigned.
class ShortText
{
public:
    static constexpr int MaxLength = 255;

    ShortText() = default;
    ShortText(const QString &text) : Text_(text.left(MaxLength)) {}
    ShortText(const char *text) : ShortText(QString::fromUtf8(text)) {}

    const QString &text() const { return Text_; }
    operator const QString &() const { return Text_; }
    bool isEmpty() const { return Text_.isEmpty(); }

private:
    QString Text_;
};

class MailError : public Exception
{
public:
    using Exception::Exception;
};

// How sends are made: the module's settings file gives them (section [Mail]).
struct Settings
{
    int connectTimeoutMs = 15000; // TCP and TLS
    int sendTimeoutMs = 120000;   // the whole send
    // A PEM file of the authorities the server must chain to; empty: the
    // system's store.
    QString caFile;
};

void SetSettings(const Settings &settings);
Settings CurrentSettings();

// Where and how a send connects: implicit TLS ("smtps") on port 465 when the
// connection is secure, STARTTLS required on any other port; plain SMTP
// otherwise. A host that is not a plain name or address is refused.
struct SmtpEndpoint
{
    QString url;
    bool requireStartTls = false;
};
SmtpEndpoint SmtpEndpointFor(const QString &host, int port, bool secure);

} // namespace mail

struct TEmail
{
    mail::ShortText hostPop;
    int portPop = 0;
    mail::ShortText userPop;
    mail::ShortText passPop;
    mail::ShortText hostSmtp;
    int portSmtp = 0;
    mail::ShortText userSmtp;
    mail::ShortText passSmtp;
    mail::ShortText origem;       // the sender's address
    mail::ShortText displayLabel; // the sender's name as shown
    mail::ShortText destino;      // the recipient's address
    mail::ShortText subject;
    mail::ShortText anexo; // the full path of the attached file
    QString corpo;         // the body, plain text
    int autenticado = 0;   // 1: log in with userSmtp / passSmtp
    int possuiSSL = 0;     // 1: a secure connection
    QString identidade;    // kept with the record, not sent
};

namespace mail {

// The message as it goes to the server (headers, the body and the attached
// file's bytes, in MIME), with the given date and message id.
QByteArray ComposeMessage(const TEmail &email, const QByteArray &attachment, const QString &date,
                          const QString &messageId);

} // namespace mail

// Sends the e-mail; returns when the server has accepted it. Raises
// mail::MailError with the server's reply or libcurl's text.
void Enviar(const TEmail &email);
