/*
 * Sends HTTP requests through libcurl and turns the outcome into either a Response or an
 * HttpError. Send first checks the request, then builds a Transfer, which borrows the calling
 * thread's libcurl handles, sets the options and drives the exchange while calling the client's
 * wait hook between polls. Callbacks collect the headers and body into the Transfer's Response,
 * which Run moves out at the end, so a Transfer serves one call. The process shares one libcurl
 * initialisation and one default CA file setting. The remaining functions encode text for
 * addresses and append query pairs.
 */
#include "HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace http {

namespace {

// Runs before the handles are created and before PercentEncode, which may be called before any
// transfer exists. call_once makes threads arriving together wait for a single initialisation.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returns a reference to the one stored value, which is how SetTrustedCaFile writes it and
// TrustedCaFile reads it. Being a function-local static, it is constructed on first use, whatever
// the order of other static objects.
QString &TrustedCaFileSetting()
{
    static QString file;
    return file;
}

[[noreturn]] void Refuse(const QString &why)
{
    throw HttpError(HttpError::Kind::Transport, why);
}

// A header line must not end the header block or start another one.
bool SafeHeaderText(const QByteArray &text)
{
    return !text.contains('\r') && !text.contains('\n');
}

// Without a default-scheme flag, libcurl's parser rejects an address that lacks a scheme, so a
// bare host name is refused here. Other schemes that libcurl knows may pass and are stopped later
// by the protocol list in Configure.
void CheckAddress(const QString &address)
{
    // The last address a thread accepted is not parsed again: a client
    // calling one partner over and over checks its address once.
    thread_local QString accepted;
    // A null QString compares equal to an empty one. Without the isNull test, an empty address
    // would match on a thread that has accepted nothing yet and would skip the parsing.
    if (!accepted.isNull() && address == accepted)
        return;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (curl_url_set(url.get(), CURLUPART_URL, address.toUtf8().constData(), 0) != CURLUE_OK)
        Refuse(QStringLiteral("Endereço inválido para a chamada HTTP."));
    char *part = nullptr;
    // curl_url_get allocates the text it returns, so it is freed after each query; when the part
    // is absent the pointer stays null, which curl_free accepts. Resetting it before the second
    // query avoids freeing the first text twice.
    const bool hasUser = curl_url_get(url.get(), CURLUPART_USER, &part, 0) == CURLUE_OK;
    curl_free(part);
    part = nullptr;
    const bool hasPassword = curl_url_get(url.get(), CURLUPART_PASSWORD, &part, 0) == CURLUE_OK;
    curl_free(part);
    if (hasUser || hasPassword)
        Refuse(QStringLiteral("O endereço da chamada HTTP não pode conter usuário ou senha."));
    // Reached after both checks have passed, so a refused address is never remembered and is
    // examined again next time.
    accepted = address;
}

void CheckRequest(const Request &request)
{
    CheckAddress(request.url);
    // ConfigureAuthentication picks one scheme with an else-if, basic first. Refusing both here
    // keeps a token from being dropped silently.
    if (!request.basicUser.isEmpty() && !request.bearerToken.isEmpty())
        Refuse(QStringLiteral("A chamada HTTP leva uma só autenticação: básica ou token."));
    for (const auto &[name, value] : request.headers) {
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
            Refuse(QStringLiteral("A autenticação da chamada HTTP vai pelas opções da requisição, não por "
                                  "um cabeçalho."));
        // A colon in the name would move the split between name and value once the two are joined
        // with ": ". Values may contain colons.
        if (name.isEmpty() || !SafeHeaderText(name) || !SafeHeaderText(value) || name.contains(':'))
            Refuse(QStringLiteral("Cabeçalho inválido na chamada HTTP: %1").arg(QString::fromLatin1(name)));
    }
    if (!SafeHeaderText(request.contentType))
        Refuse(QStringLiteral("Tipo de conteúdo inválido na chamada HTTP."));
}

// Sorts libcurl's result codes for the caller. Timeout covers both the connection limit and the
// limit on the whole call; whatever is not listed, such as a failed name lookup or a refused
// connection, counts as Transport.
HttpError::Kind KindOf(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Kind::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        return HttpError::Kind::Tls;
    default:
        return HttpError::Kind::Transport;
    }
}

// A thread's libcurl handles, kept from one call to the next, so that a call
// neither builds nor tears down a multi handle. No connection outlives its
// call (FORBID_REUSE below): each call connects afresh with its own TLS
// settings, and a server never holds an idle connection of ours.
struct Handles
{
    CURL *easy = nullptr;
    CURLM *multi = nullptr;
    // True while a Transfer is using these handles. It is set in the Transfer constructor and
    // cleared in its destructor, and OwnHandlesIfBusy reads it to detect a nested call.
    bool busy = false;

    Handles()
    {
        InitCurlOnce();
        easy = curl_easy_init();
        multi = curl_multi_init();
    }
    ~Handles()
    {
        if (multi)
            curl_multi_cleanup(multi);
        if (easy)
            curl_easy_cleanup(easy);
    }
    Handles(const Handles &) = delete;
    Handles &operator=(const Handles &) = delete;
};

// The calling thread's handles, or new ones for a call made while the
// thread's own are busy (from a wait hook).
std::unique_ptr<Handles> OwnHandlesIfBusy(Handles &thread)
{
    return thread.busy ? std::make_unique<Handles>() : nullptr;
}

// Created on the thread's first transfer and destroyed when the thread ends. Threads never share
// handles, so no locking is needed around them.
Handles &ThreadHandles()
{
    thread_local Handles handles;
    return handles;
}

// One call's libcurl state on borrowed handles, given back reset (no option
// of this call, no pointer into it, is left for the next one).
class Transfer
{
public:
    explicit Transfer(const Request &request)
        : Request_(request), Own_(OwnHandlesIfBusy(ThreadHandles())),
          Handles_(Own_ ? *Own_ : ThreadHandles()), Easy_(Handles_.easy), Multi_(Handles_.multi)
    {
        // Throwing from the constructor means the destructor does not run, so this test comes
        // before the handles are marked busy; otherwise the thread's handles would stay busy.
        if (!Easy_ || !Multi_)
            Refuse(QStringLiteral("Não foi possível preparar a chamada HTTP."));
        Handles_.busy = true;
        ErrorText_[0] = '\0';
    }

    // The order matters: the easy handle leaves the multi handle before being reset, and the
    // header list is freed after the reset has dropped the handle's pointer to it. Handles owned
    // by a nested call are destroyed after this body, when Own_ goes away. This also runs when Run
    // or the wait hook throws.
    ~Transfer()
    {
        if (Added_)
            curl_multi_remove_handle(Multi_, Easy_);
        curl_easy_reset(Easy_);
        Handles_.busy = false;
        curl_slist_free_all(Headers_);
    }

    Transfer(const Transfer &) = delete;
    Transfer &operator=(const Transfer &) = delete;

    // Drives one transfer to its end on the calling thread. An HTTP error status such as 404 is
    // still a completed transfer and is returned as a Response; HttpError is thrown when libcurl
    // itself reports a failure.
    Response Run(const std::function<void()> &waitHook)
    {
        Configure();
        curl_multi_add_handle(Multi_, Easy_);
        Added_ = true;
        int running = 1;
        while (running) {
            if (curl_multi_perform(Multi_, &running) != CURLM_OK)
                Refuse(QStringLiteral("Falha interna na chamada HTTP."));
            if (!running)
                break;
            // Waits for network activity for at most 50 ms, so the hook keeps running while the
            // server is silent: about 20 times during one quiet second. A hook that throws
            // abandons the call, and one that sends another request gets separate handles.
            curl_multi_poll(Multi_, nullptr, 0, 50, nullptr);
            if (waitHook)
                waitHook();
        }
        CURLcode result = CURLE_OK;
        int left = 0;
        // The transfer's own result arrives as a message on the multi handle; curl_multi_perform
        // returning CURLM_OK says nothing about it.
        while (CURLMsg *message = curl_multi_info_read(Multi_, &left))
            if (message->msg == CURLMSG_DONE)
                result = message->data.result;
        if (result != CURLE_OK)
            throw Failure(result);
        return Finish();
    }

private:
    template <typename Value> void Set(CURLoption option, Value value)
    {
        curl_easy_setopt(Easy_, option, value);
    }

    void Configure()
    {
        Set(CURLOPT_URL, Url_.constData());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process
        // when several threads make calls.
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_FORBID_REUSE, 1L);
        Set(CURLOPT_ERRORBUFFER, ErrorText_);
        Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(Request_.connectTimeoutMs));
        // This limit covers the whole call, connecting included. With 5000 ms to connect and 30000
        // ms here, a connection made after 4 s leaves 26 s for the rest.
        Set(CURLOPT_TIMEOUT_MS, static_cast<long>(Request_.answerTimeoutMs));
        Set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        Set(CURLOPT_HEADERDATA, this);
        ConfigureMethod();
        ConfigureHeaders();
        ConfigureAuthentication();
        ConfigureTls();
        if (Request_.followRedirects) {
            Set(CURLOPT_FOLLOWLOCATION, 1L);
            Set(CURLOPT_MAXREDIRS, 5L);
        }
    }

    // GET returns early and sends no body even if the request has one; DELETE does so when its
    // body is empty. The other cases reach the body options, where POSTFIELDS selects a POST-style
    // upload and CUSTOMREQUEST replaces just the verb.
    void ConfigureMethod()
    {
        const bool withBody = !Request_.body.isEmpty();
        switch (Request_.method) {
        case Method::Get:
            Set(CURLOPT_HTTPGET, 1L);
            return;
        case Method::Post:
            Set(CURLOPT_POST, 1L);
            break;
        case Method::Put:
            Set(CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        case Method::Patch:
            Set(CURLOPT_CUSTOMREQUEST, "PATCH");
            break;
        case Method::Delete:
            Set(CURLOPT_CUSTOMREQUEST, "DELETE");
            if (!withBody)
                return;
            break;
        }
        // The explicit size lets a body contain zero bytes, since libcurl would otherwise measure
        // it as a C string. An empty POST, PUT or PATCH is sent with length 0. libcurl does not
        // copy the body, so the caller's Request must stay unchanged until the call ends.
        Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Request_.body.size()));
        Set(CURLOPT_POSTFIELDS, Request_.body.constData());
    }

    void ConfigureHeaders()
    {
        for (const auto &[name, value] : Request_.headers)
            AddHeaderLine(name + ": " + value);
        if (!Request_.contentType.isEmpty())
            AddHeaderLine("Content-Type: " + Request_.contentType);
        // No "Expect: 100-continue" round before a body.
        AddHeaderLine("Expect:");
        Set(CURLOPT_HTTPHEADER, Headers_);
    }

    // curl_slist_append copies the text, so the temporary line may die at once. The list itself
    // must outlive the transfer, and the destructor frees it.
    void AddHeaderLine(const QByteArray &line) { Headers_ = curl_slist_append(Headers_, line.constData()); }

    void ConfigureAuthentication()
    {
        if (!Request_.basicUser.isEmpty()) {
            // Basic alone: libcurl sends it with the first request.
            Set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
            Set(CURLOPT_USERNAME, User_.constData());
            Set(CURLOPT_PASSWORD, Password_.constData());
        } else if (!Request_.bearerToken.isEmpty()) {
            Set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BEARER));
            Set(CURLOPT_XOAUTH2_BEARER, Token_.constData());
        }
    }

    void ConfigureTls()
    {
        // The first option checks the certificate chain against the CA file, the second that the
        // certificate matches the host name. Both are needed to know which server answered.
        Set(CURLOPT_SSL_VERIFYPEER, 1L);
        Set(CURLOPT_SSL_VERIFYHOST, 2L);
        if (!CaFile_.isEmpty())
            Set(CURLOPT_CAINFO, CaFile_.constData());
        // A P12 file holds the certificate and its private key together, so no separate key file
        // is set and the password opens the container.
        if (!Request_.clientCertificate.isEmpty()) {
            Set(CURLOPT_SSLCERT, ClientCertificate_.constData());
            Set(CURLOPT_SSLCERTTYPE, "P12");
            Set(CURLOPT_KEYPASSWD, ClientCertificatePassword_.constData());
        }
    }

    static size_t OnBody(char *data, size_t size, size_t count, void *self)
    {
        auto &transfer = *static_cast<Transfer *>(self);
        const size_t bytes = size * count;
        // The limit is tested before appending, so the stored body never exceeds it: with a limit
        // of 1000 and 900 bytes held, 100 more fit and 101 are refused. Returning 0 makes libcurl
        // abort with a write error, and TooLarge_ lets Failure report the real cause.
        if (transfer.Response_.body.size() + static_cast<qint64>(bytes) > transfer.Request_.maxAnswerBytes) {
            transfer.TooLarge_ = true;
            return 0;
        }
        transfer.Response_.body.append(data, static_cast<qsizetype>(bytes));
        return bytes;
    }

    // Keeps the header block of the last answer: a redirect or an interim
    // answer starts a new one. Read in place: only the kept names and
    // values are copied.
    static size_t OnHeader(char *data, size_t size, size_t count, void *self)
    {
        auto &transfer = *static_cast<Transfer *>(self);
        auto &response = transfer.Response_;
        const size_t bytes = size * count;
        const QByteArrayView line = QByteArrayView(data, static_cast<qsizetype>(bytes)).trimmed();
        // Tested before the colon, because a reason phrase may contain one. The blank line that
        // ends a block matches neither branch and is ignored.
        if (line.startsWith("HTTP/")) {
            response.headers.clear();
            response.reason = ReasonPhrase(line).toByteArray();
        } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
            response.headers.emplace_back(line.first(colon).trimmed().toByteArray(),
                                          line.sliced(colon + 1).trimmed().toByteArray());
            transfer.ReserveForLength(response.headers.back());
        }
        return bytes;
    }

    // What follows the version and the code of a status line.
    static QByteArrayView ReasonPhrase(QByteArrayView statusLine)
    {
        const qsizetype afterVersion = statusLine.indexOf(' ');
        const qsizetype afterCode = afterVersion < 0 ? -1 : statusLine.indexOf(' ', afterVersion + 1);
        return afterCode < 0 ? QByteArrayView() : statusLine.sliced(afterCode + 1);
    }

    // A large answer is received into room made once for its announced
    // length (within the limit), instead of copied each time it fills up.
    void ReserveForLength(const std::pair<QByteArray, QByteArray> &header)
    {
        if (header.first.compare("Content-Length", Qt::CaseInsensitive) != 0)
            return;
        bool ok = false;
        const qint64 length = header.second.toLongLong(&ok);
        // The announced length is just a hint: a missing, malformed or oversized one reserves
        // nothing, and OnBody still counts the bytes that really arrive.
        if (ok && length > 0 && length <= Request_.maxAnswerBytes)
            Response_.body.reserve(static_cast<qsizetype>(length));
    }

    HttpError Failure(CURLcode code) const
    {
        // Checked first, since an oversized answer would otherwise appear as a generic write
        // error. After that, the detailed text in the error buffer is preferred to the general
        // text for the code.
        if (TooLarge_)
            return HttpError(
                HttpError::Kind::Transport,
                QStringLiteral("A resposta HTTP passou de %1 bytes.").arg(Request_.maxAnswerBytes));
        const QString text =
            ErrorText_[0] ? QString::fromUtf8(ErrorText_) : QString::fromUtf8(curl_easy_strerror(code));
        return HttpError(KindOf(code), text);
    }

    Response Finish()
    {
        long status = 0;
        curl_easy_getinfo(Easy_, CURLINFO_RESPONSE_CODE, &status);
        Response_.status = static_cast<int>(status);
        char *effective = nullptr;
        // The address differs from the requested one after a followed redirect. The text belongs
        // to the easy handle, so it is copied before the destructor resets that handle.
        if (curl_easy_getinfo(Easy_, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            Response_.url = QString::fromUtf8(effective);
        return std::move(Response_);
    }

    const Request &Request_;
    // libcurl keeps pointers to these for the whole call.
    const QByteArray Url_ = Request_.url.toUtf8();
    const QByteArray User_ = Request_.basicUser.toUtf8();
    const QByteArray Password_ = Request_.basicPassword.toUtf8();
    const QByteArray Token_ = Request_.bearerToken.toUtf8();
    // The request's own CA file wins over the process-wide one. If both are empty, ConfigureTls
    // sets none and libcurl keeps its default.
    const QByteArray CaFile_ = (Request_.caFile.isEmpty() ? TrustedCaFile() : Request_.caFile).toLocal8Bit();
    const QByteArray ClientCertificate_ = Request_.clientCertificate.toLocal8Bit();
    const QByteArray ClientCertificatePassword_ = Request_.clientCertificatePassword.toUtf8();
    // Members are initialised in declaration order: Own_ decides which handles Handles_ refers to,
    // and Easy_ and Multi_ are read from those. Reordering these four would use references or
    // pointers before they are set.
    const std::unique_ptr<Handles> Own_;
    Handles &Handles_;
    CURL *const Easy_;
    CURLM *const Multi_;
    curl_slist *Headers_ = nullptr;
    bool Added_ = false;
    bool TooLarge_ = false;
    char ErrorText_[CURL_ERROR_SIZE];
    Response Response_;
};

} // namespace

// Ignores case and returns the first match, so repeated headers beyond the first must be read from
// the list. An empty result can mean an absent header or one with an empty value.
QByteArray Response::HeaderValue(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

Response Client::Send(const Request &request) const
{
    CheckRequest(request);
    Transfer transfer(request);
    return transfer.Run(WaitHook_);
}

// Statuses below 400 are returned, including a 302 when redirects are not followed. From 400 up it
// throws with text such as "HTTP 404 Not Found", or just "HTTP 404" if the server sent no phrase.
Response Client::SendExpectingSuccess(const Request &request) const
{
    Response response = Send(request);
    if (response.status >= 400) {
        QString text = QStringLiteral("HTTP %1").arg(response.status);
        if (!response.reason.isEmpty())
            text += QLatin1Char(' ') + QString::fromLatin1(response.reason);
        throw HttpError(HttpError::Kind::Status, text, response.status);
    }
    return response;
}

// Affects transfers constructed afterwards; one already running took its own copy. An empty path
// removes the process-wide choice.
void SetTrustedCaFile(const QString &file)
{
    TrustedCaFileSetting() = file;
}

QString TrustedCaFile()
{
    return TrustedCaFileSetting();
}

// Encodes the UTF-8 bytes, leaving letters, digits and "-._~" as they are: "a b&é" becomes
// "a%20b%26%C3%A9". The result is plain ASCII, so reading it as Latin-1 loses nothing.
QString PercentEncode(const QString &text)
{
    InitCurlOnce();
    const QByteArray bytes = text.toUtf8();
    std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, bytes.constData(), static_cast<int>(bytes.size())), &curl_free);
    if (!escaped)
        Refuse(QStringLiteral("Não foi possível codificar um valor para o endereço HTTP."));
    return QString::fromLatin1(escaped.get());
}

// Names and values are encoded here, so callers pass them raw. Pairs q="a b" and p="2" add
// "?q=a%20b&p=2", or "&q=a%20b&p=2" when the address already has a question mark. With no pairs
// the address comes back unchanged.
QString WithQuery(const QString &url, const std::vector<std::pair<QString, QString>> &pairs)
{
    QString result = url;
    QChar separator = url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    for (const auto &[name, value] : pairs) {
        result += separator + PercentEncode(name) + QLatin1Char('=') + PercentEncode(value);
        separator = QLatin1Char('&');
    }
    return result;
}

} // namespace http
