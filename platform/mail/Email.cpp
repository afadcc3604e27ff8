/*
 * Sends a TEmail over SMTP with libcurl. Enviar checks the server, port and addresses, takes a
 * copy of the shared settings, reads the attachment and composes the MIME text, and only then
 * opens a connection, so input it refuses never reaches the server. During the transfer libcurl
 * pulls the text through ReadMessage and shows the dialogue to WatchReplies, both working on one
 * Transfer object. The settings are shared by the whole process behind a mutex.
 */
#include "Email.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace mail {
namespace {

Settings &settingsInUse()
{
    static Settings settings;
    return settings;
}

std::mutex &settingsLock()
{
    static std::mutex lock;
    return lock;
}

void InitCurlOnce()
{
    // curl_easy_init would run the global set-up itself if nobody had, which is not thread-safe in
    // every libcurl. With call_once, sends that start together wait until the first one has
    // finished it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

const QString CrLf = QStringLiteral("\r\n");

// "=?UTF-8?B?...?=" for a header text that is not plain printable ASCII,
// so that neither line breaks nor other characters reach the header as such.
QString HeaderText(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^[\\x20-\\x7E]*$"));
    // A literal =? is encoded too, since a mail reader could take it for the start of an encoded
    // word.
    if (plain.match(text).hasMatch() && !text.contains(QLatin1String("=?")))
        return text;
    return QStringLiteral("=?UTF-8?B?%1?=").arg(QString::fromLatin1(text.toUtf8().toBase64()));
}

// A quoted-string value (display name, file name) without quotes or
// backslashes inside.
QString QuotedHeaderText(const QString &text)
{
    const QString encoded = HeaderText(text);
    // An encoded word must stand outside quotes, or readers may show it undecoded, so the quoting
    // below is for text that HeaderText left alone.
    if (encoded != text)
        return encoded;
    QString quoted = text;
    // Backslashes go first: done second, they would double the ones just added before the quotes.
    // Ana "X" becomes "Ana \"X\"".
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Base64 in lines of 76 characters, each ended by CR LF.
QString Base64Lines(const QByteArray &bytes)
{
    const QString all = QString::fromLatin1(bytes.toBase64());
    QString lines;
    // 76 is a multiple of 4, so no base64 group is split across lines. 60 bytes give 80
    // characters: a line of 76 and one of 4. Empty input gives no line at all.
    for (qsizetype at = 0; at < all.size(); at += 76)
        lines += all.mid(at, 76) + CrLf;
    return lines;
}

void CheckAddress(const QString &address, const QString &what)
{
    static const QRegularExpression valid(QStringLiteral("^[^\\s<>\",;()\\[\\]\\\\@]+@[A-Za-z0-9.-]+$"));
    if (address.isEmpty())
        throw MailError(QStringLiteral("O endereço de e-mail do %1 está vazio.").arg(what));
    if (!valid.match(address).hasMatch())
        throw MailError(QStringLiteral("O endereço de e-mail do %1 não é válido: %2").arg(what, address));
}

QByteArray ReadAttachment(const QString &path)
{
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MailError(QStringLiteral("Não foi possível ler o anexo %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

// "Tue, 15 Dec 2026 14:03:00 -0300"
QString RfcDate()
{
    const QDateTime now = QDateTime::currentDateTime();
    // offsetFromUtc is in seconds: -10800 gives -180 minutes, printed as -0300. The sign is
    // written apart because -30 minutes divided by 60 is 0 and would lose it.
    const int offset = now.offsetFromUtc() / 60;
    return QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) +
           QStringLiteral("%1%2%3")
               .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
               .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
}

// What libcurl hands over: the server's replies are kept (the last refusal
// goes into the error), what the client sends is never looked at, so the
// login never reaches a text.
struct Transfer
{
    QByteArray message;
    qsizetype sent = 0;
    QByteArray lastRefusal;
    char errorText[CURL_ERROR_SIZE] = {};
};

size_t ReadMessage(char *buffer, size_t size, size_t count, void *data)
{
    auto *transfer = static_cast<Transfer *>(data);
    const qsizetype room = static_cast<qsizetype>(size * count);
    // The copy is bounded by both libcurl's buffer and what is left. A message of 20000 bytes with
    // a 16384-byte buffer goes as 16384, then 3616, then 0, and 0 tells libcurl that the upload is
    // finished.
    const qsizetype part = std::min(room, transfer->message.size() - transfer->sent);
    std::memcpy(buffer, transfer->message.constData() + transfer->sent, static_cast<size_t>(part));
    transfer->sent += part;
    return static_cast<size_t>(part);
}

int WatchReplies(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    const QByteArray reply = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
    // The first digit is the SMTP reply class: 4 for a temporary refusal, 5 for a lasting one. A
    // later refusal replaces an earlier one.
    if (reply.startsWith('4') || reply.startsWith('5'))
        static_cast<Transfer *>(user)->lastRefusal = reply;
    return 0;
}

struct CurlFree
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

QString FailureText(CURLcode code, const Transfer &transfer)
{
    QString text = QString::fromUtf8(transfer.errorText);
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(code));
    if (!transfer.lastRefusal.isEmpty())
        text += QStringLiteral(" (%1)").arg(QString::fromUtf8(transfer.lastRefusal));
    return text;
}

} // namespace

void SetSettings(const Settings &settings)
{
    std::lock_guard guard(settingsLock());
    settingsInUse() = settings;
}

// Returns a copy made under the lock, so a send keeps its values when SetSettings runs meanwhile.
Settings CurrentSettings()
{
    std::lock_guard guard(settingsLock());
    return settingsInUse();
}

SmtpEndpoint SmtpEndpointFor(const QString &host, int port, bool secure)
{
    // A slash, an at sign or a colon would change how the URL is split into user, host, port and
    // path, so a host with one of them is refused; this also excludes IPv6 addresses.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    if (!name.match(host).hasMatch())
        throw MailError(QStringLiteral("O servidor de e-mail não é válido: %1").arg(host));
    if (port <= 0 || port > 65535)
        throw MailError(QStringLiteral("A porta do servidor de e-mail não é válida: %1").arg(port));
    const bool implicitTls = secure && port == 465;
    return {QStringLiteral("%1://%2:%3").arg(implicitTls ? "smtps" : "smtp", host).arg(port),
            secure && !implicitTls};
}

QByteArray ComposeMessage(const TEmail &email, const QByteArray &attachment, const QString &date,
                          const QString &messageId)
{
    // The underscore is not in the base64 alphabet, so no line of the encoded parts can be taken
    // for the boundary. An id of abc@boletim gives =_boletim_abc.
    const QString boundary = QStringLiteral("=_boletim_") + messageId.section(QLatin1Char('@'), 0, 0);
    QString text;
    text += QStringLiteral("Date: ") + date + CrLf;
    // Both values go into one arg call, so a %2 typed in the display name is not replaced by the
    // address.
    text +=
        QStringLiteral("From: %1 <%2>").arg(QuotedHeaderText(email.displayLabel), email.origem.text()) + CrLf;
    text += QStringLiteral("To: <%1>").arg(email.destino.text()) + CrLf;
    text += QStringLiteral("Subject: ") + HeaderText(email.subject) + CrLf;
    text += QStringLiteral("Message-ID: <%1>").arg(messageId) + CrLf;
    text += QStringLiteral("MIME-Version: 1.0") + CrLf;
    text += QStringLiteral("Content-Type: multipart/mixed; boundary=\"%1\"").arg(boundary) + CrLf + CrLf;
    text += QStringLiteral("--") + boundary + CrLf;
    text += QStringLiteral("Content-Type: text/plain; charset=UTF-8") + CrLf;
    text += QStringLiteral("Content-Transfer-Encoding: base64") + CrLf + CrLf;
    text += Base64Lines(email.corpo.toUtf8());
    if (!email.anexo.isEmpty()) {
        const QString fileName = QuotedHeaderText(QFileInfo(email.anexo).fileName());
        text += QStringLiteral("--") + boundary + CrLf;
        text += QStringLiteral("Content-Type: application/octet-stream; name=%1").arg(fileName) + CrLf;
        text += QStringLiteral("Content-Transfer-Encoding: base64") + CrLf;
        text += QStringLiteral("Content-Disposition: attachment; filename=%1").arg(fileName) + CrLf + CrLf;
        text += Base64Lines(attachment);
    }
    text += QStringLiteral("--") + boundary + QStringLiteral("--") + CrLf;
    return text.toUtf8();
}

} // namespace mail

void Enviar(const TEmail &email)
{
    using namespace mail;
    const SmtpEndpoint endpoint = SmtpEndpointFor(email.hostSmtp, email.portSmtp, email.possuiSSL == 1);
    CheckAddress(email.origem, QStringLiteral("remetente"));
    CheckAddress(email.destino, QStringLiteral("destinatário"));
    const Settings settings = CurrentSettings();

    // Declared before the curl handle and so destroyed after it: libcurl holds pointers to this
    // object and may still use them while the handle is cleaned up.
    Transfer transfer;
    transfer.message =
        ComposeMessage(email, ReadAttachment(email.anexo), RfcDate(),
                       QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@boletim"));

    InitCurlOnce();
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl)
        throw MailError(QStringLiteral("Não foi possível preparar o envio do e-mail."));
    const QByteArray url = endpoint.url.toUtf8();
    const QByteArray from = "<" + email.origem.text().toUtf8() + ">";
    const QByteArray to = "<" + email.destino.text().toUtf8() + ">";
    const QByteArray user = email.userSmtp.text().toUtf8();
    const QByteArray password = email.passSmtp.text().toUtf8();
    const QByteArray caFile = settings.caFile.toUtf8();
    // libcurl keeps the pointer to this list instead of copying it, so the list has to live until
    // curl_easy_perform has returned.
    std::unique_ptr<curl_slist, CurlFree> recipients(curl_slist_append(nullptr, to.constData()));

    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // The asterisk switches proxies off, also those named in environment variables.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.sendTimeoutMs));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    // CURLUSESSL_ALL fails the send when the server lacks or refuses STARTTLS, instead of going on
    // in plain text with the login.
    if (endpoint.requireStartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (email.autenticado == 1) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    // For SMTP, the upload flag makes libcurl send the message; without it the recipients would
    // only be queried.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(transfer.message.size()));
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &WatchReplies);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &transfer);
    // libcurl calls WatchReplies only in verbose mode; without this line errors would lose the
    // server's reply.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK)
        throw MailError(FailureText(result, transfer));
}
