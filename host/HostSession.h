#pragma once

// The host's side of the hand-over: its own database session, prepared as
// the module expects it, and the rows of telvo.telvo_session that pass the
// connection's parameters over.

#include <QString>

#include <functional>
#include <memory>

namespace dbserver {
class Connection;
class Server;
} // namespace dbserver

struct HostParams
{
    QString DatabaseFile;
    QString User;
    QString Password;
    QString Language; // 1, 2 or 3
    QString Company;  // a company code
};

// The password: the first line of the file when one is named, else the
// environment variable BOLETIM_DEMO_PASSWORD. Raises when there is none.
QString ReadPassword(const QString &passwordFile);

class HostSession
{
public:
    // Opens the database file, creating it from the schema and the demo
    // data (its users get the password) when it is missing, after telling
    // `creatingDemo`; a failed creation leaves no file behind. Then logs in,
    // sets the session's formats and company.
    explicit HostSession(const HostParams &params,
                         const std::function<void(const QString &file)> &creatingDemo = {});
    ~HostSession();

    // One row per parameter, "*BDE*" + name, in order; the password is not
    // among them (the module's second connections change the account anyway).
    void WriteHandOverRows();

    std::shared_ptr<dbserver::Connection> Connection() const { return connection_; }

private:
    HostParams params_;
    std::shared_ptr<dbserver::Server> server_;
    std::shared_ptr<dbserver::Connection> connection_;
};
