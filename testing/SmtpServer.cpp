#include "SmtpServer.h"

#include <QByteArray>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <optional>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace loopback {
namespace {

// One client connection: plain, then possibly TLS after STARTTLS.
class SmtpConnection
{
public:
    explicit SmtpConnection(int socket) : Socket_(socket)
    {
        timeval wait{10, 0};
        setsockopt(Socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~SmtpConnection()
    {
        if (Tls_) {
            SSL_shutdown(Tls_);
            SSL_free(Tls_);
        }
        close(Socket_);
    }
    SmtpConnection(const SmtpConnection &) = delete;
    SmtpConnection &operator=(const SmtpConnection &) = delete;

    bool StartTls(SSL_CTX *context)
    {
        Tls_ = SSL_new(context);
        SSL_set_fd(Tls_, Socket_);
        return SSL_accept(Tls_) == 1;
    }

    void Send(const std::string &line)
    {
        const std::string bytes = line + "\r\n";
        if (Tls_)
            SSL_write(Tls_, bytes.data(), static_cast<int>(bytes.size()));
        else
            (void)::send(Socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    // The next line without its CR LF; nothing when the client went away.
    std::optional<std::string> ReadLine()
    {
        for (;;) {
            const auto end = Buffer_.find("\r\n");
            if (end != std::string::npos) {
                std::string line = Buffer_.substr(0, end);
                Buffer_.erase(0, end + 2);
                return line;
            }
            char chunk[4096];
            const int got = Tls_ ? SSL_read(Tls_, chunk, sizeof chunk)
                                 : static_cast<int>(::recv(Socket_, chunk, sizeof chunk, 0));
            if (got <= 0)
                return std::nullopt;
            Buffer_.append(chunk, static_cast<size_t>(got));
        }
    }

private:
    int Socket_;
    SSL *Tls_ = nullptr;
    std::string Buffer_;
};

std::string Upper(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

struct SmtpServer::State
{
    SmtpOptions options;
    int listener = -1;
    int port = 0;
    SSL_CTX *tlsContext = nullptr;
    std::atomic<bool> stopping{false};
    mutable std::mutex lock;
    std::vector<SmtpSession> sessions;
    std::thread thread;

    // Runs `change` on the current session under the lock.
    template <typename Change> void Update(Change change)
    {
        std::lock_guard guard(lock);
        change(sessions.back());
    }
    void Note(const std::string &line)
    {
        Update([&](SmtpSession &s) { s.dialogue.push_back(line); });
    }
    void Reply(SmtpConnection &connection, const std::string &line)
    {
        Note("S: " + line);
        connection.Send(line);
    }

    void Serve();
    void Converse(SmtpConnection &connection);
    bool Authenticate(SmtpConnection &connection, const std::string &argument);
    bool ReceiveData(SmtpConnection &connection);
};

void SmtpServer::State::Serve()
{
    while (!stopping) {
        pollfd waiting{listener, POLLIN, 0};
        if (poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = accept(listener, nullptr, nullptr);
        if (client < 0)
            continue;
        {
            std::lock_guard guard(lock);
            sessions.emplace_back();
        }
        SmtpConnection connection(client);
        Converse(connection);
    }
}

void SmtpServer::State::Converse(SmtpConnection &connection)
{
    Reply(connection, "220 127.0.0.1 ESMTP fake");
    bool tls = false;
    while (const auto line = connection.ReadLine()) {
        Note("C: " + *line);
        const std::string verb = Upper(line->substr(0, line->find(' ')));
        const std::string argument =
            line->find(' ') == std::string::npos ? "" : line->substr(line->find(' ') + 1);
        if (!options.dropOn.empty() && verb == options.dropOn)
            return;
        if (verb == "EHLO" || verb == "HELO") {
            connection.Send("250-127.0.0.1");
            if (options.startTls && !tls)
                connection.Send("250-STARTTLS");
            connection.Send("250-AUTH PLAIN");
            Reply(connection, "250 8BITMIME");
        } else if (verb == "STARTTLS" && options.startTls && !tls) {
            if (options.refuseStartTls) {
                Reply(connection, "454 4.7.0 TLS not available");
                continue;
            }
            Reply(connection, "220 2.0.0 Ready to start TLS");
            if (!connection.StartTls(tlsContext))
                return;
            tls = true;
            Update([](SmtpSession &s) { s.tls = true; });
        } else if (verb == "AUTH") {
            if (!Authenticate(connection, argument))
                return;
        } else if (verb == "MAIL") {
            Update([&](SmtpSession &s) { s.mailFrom = argument.substr(argument.find(':') + 1); });
            Reply(connection, "250 2.1.0 Ok");
        } else if (verb == "RCPT") {
            if (options.refuseRecipient) {
                Reply(connection, "550 5.1.1 Mailbox unavailable");
                continue;
            }
            Update([&](SmtpSession &s) { s.rcptTo.push_back(argument.substr(argument.find(':') + 1)); });
            Reply(connection, "250 2.1.5 Ok");
        } else if (verb == "DATA") {
            if (!ReceiveData(connection))
                return;
        } else if (verb == "QUIT") {
            Reply(connection, "221 2.0.0 Bye");
            return;
        } else {
            Reply(connection, "502 5.5.2 Command not recognized");
        }
    }
}

bool SmtpServer::State::Authenticate(SmtpConnection &connection, const std::string &argument)
{
    std::string encoded =
        argument.substr(argument.find(' ') == std::string::npos ? argument.size() : argument.find(' ') + 1);
    if (encoded.empty()) {
        Reply(connection, "334 ");
        const auto answer = connection.ReadLine();
        if (!answer)
            return false;
        Note("C: " + *answer);
        encoded = *answer;
    }
    const QByteArray plain = QByteArray::fromBase64(QByteArray::fromStdString(encoded));
    const QList<QByteArray> parts = plain.split('\0');
    if (options.refuseAuth || parts.size() != 3) {
        Reply(connection, "535 5.7.8 Authentication credentials invalid");
        return true;
    }
    Update([&](SmtpSession &s) {
        s.authenticated = true;
        s.authUser = parts[1].toStdString();
        s.authPassword = parts[2].toStdString();
    });
    Reply(connection, "235 2.7.0 Authentication successful");
    return true;
}

bool SmtpServer::State::ReceiveData(SmtpConnection &connection)
{
    Reply(connection, "354 End data with <CR><LF>.<CR><LF>");
    std::string data;
    for (;;) {
        const auto line = connection.ReadLine();
        if (!line)
            return false;
        if (*line == ".")
            break;
        data += (line->rfind("..", 0) == 0 ? line->substr(1) : *line) + "\r\n";
    }
    Update([&](SmtpSession &s) { s.data = data; });
    Reply(connection, "250 2.0.0 Ok: queued");
    return true;
}

SmtpServer::SmtpServer(SmtpOptions options) : State_(std::make_unique<State>())
{
    State_->options = std::move(options);
    if (State_->options.startTls) {
        State_->tlsContext = SSL_CTX_new(TLS_server_method());
        if (SSL_CTX_use_certificate_chain_file(State_->tlsContext,
                                               State_->options.startTls->certFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(State_->tlsContext, State_->options.startTls->keyFile.c_str(),
                                        SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("SmtpServer: the certificate could not be loaded");
    }
    State_->listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(State_->listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        listen(State_->listener, 4) != 0 ||
        getsockname(State_->listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("SmtpServer: no port to listen on");
    State_->port = ntohs(address.sin_port);
    State_->thread = std::thread([state = State_.get()] { state->Serve(); });
}

SmtpServer::~SmtpServer()
{
    State_->stopping = true;
    State_->thread.join();
    close(State_->listener);
    if (State_->tlsContext)
        SSL_CTX_free(State_->tlsContext);
}

int SmtpServer::Port() const
{
    return State_->port;
}

std::vector<SmtpSession> SmtpServer::Sessions() const
{
    std::lock_guard guard(State_->lock);
    return State_->sessions;
}

} // namespace loopback
