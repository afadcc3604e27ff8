#pragma once

#include "DataTypes.h"
#include "TStrings.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace dbserver {
class Connection;
}

class TDatabase;
class TDBDataSet;
class TSession;

// An open connection as database objects hand it to each other: the driver's
// session and the client session (TSession) it belongs to.
struct TDBHandle
{
    std::shared_ptr<dbserver::Connection> Connection;
    TSession *Session = nullptr;
};
using HDBIDB = std::shared_ptr<TDBHandle>;

// The client session: the named database objects that queries find by
// DatabaseName. One default session exists per process (shared by the host
// and the module, which load this library once).
class TSession
{
public:
    explicit TSession(const QString &name);
    ~TSession();
    TSession(const TSession &) = delete;
    TSession &operator=(const TSession &) = delete;

    static TSession &Default();

    const QString &SessionName() const { return Name_; }
    // The database of that name, without regard to case; nullptr when none.
    TDatabase *FindDatabase(const QString &name) const;

private:
    friend class TDatabase;
    QString Name_;
    std::vector<TDatabase *> Databases_;
};

// A named database connection. Queries name it through DatabaseName
// ("Data_Base" and "data_base" are one database).
//
// It gets its connection in one of two ways:
// - adopting an open handle (SetHandle): opens nothing, runs no AfterConnect;
//   a handle of another client session is refused; detaching leaves the
//   connection open for its owner;
// - connecting by itself on first use (Open, or the first query that opens
//   on it): the Connector (or the process-wide default connector the shell
//   installs) makes a connection from Params, then AfterConnect runs. The
//   data layer does not know the server: whoever does supplies the connector.
//
// Outside StartTransaction/Commit every statement commits on its own.
class TDatabase
{
public:
    explicit TDatabase(TSession *session = nullptr);
    ~TDatabase();
    TDatabase(const TDatabase &) = delete;
    TDatabase &operator=(const TDatabase &) = delete;

    QString Name;
    QString DriverName;
    bool LoginPrompt = false;
    // name=value connection parameters ("USER NAME", "PASSWORD", ...).
    TStrings *const Params = &Params_;

    const QString &DatabaseName() const { return DatabaseName_; }
    // Raises when another database of the session has that name already.
    void SetDatabaseName(const QString &name);
    TSession *Session() const { return Session_; }

    bool Connected() const { return Handle_ != nullptr; }
    void SetConnected(bool connected);
    void Open();
    // Closes its datasets, then releases the connection (an adopted one stays
    // open for its owner).
    void Close();
    void CloseDataSets();

    HDBIDB Handle() const { return Handle_; }
    // Adopts an open handle (closing first when connected); nullptr detaches.
    void SetHandle(HDBIDB handle);
    // Wraps a driver connection as a handle of the given session (the
    // default one when nullptr).
    static HDBIDB MakeHandle(std::shared_ptr<dbserver::Connection> connection, TSession *session = nullptr);

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // The open connection; raises when closed. For the data layer's own use
    // (savepoints) and for code that must reach the driver.
    dbserver::Connection &Connection() const;

    using TConnector = std::function<std::shared_ptr<dbserver::Connection>(const TStrings &params)>;
    TConnector Connector;
    static void SetDefaultConnector(TConnector connector);
    // A connector that opens a new session next to `base` with the account
    // of the parameters "USER NAME" and "PASSWORD".
    static TConnector ConnectAs(std::shared_ptr<dbserver::Connection> base);
    // A connector that opens a new session of `base`'s own account next to
    // it, without a password: the parameters' account and password are not
    // read (a second connection of a module handed a connection and no
    // password).
    static TConnector ConnectSibling(std::shared_ptr<dbserver::Connection> base);

    std::function<void(TDatabase *)> AfterConnect;
    std::function<void(TDatabase *)> BeforeDisconnect;

    int DataSetCount() const { return int(DataSets_.size()); }

private:
    friend class TDBDataSet;
    friend class TSession;
    void CheckConnected() const;

    TSession *Session_;
    QString DatabaseName_;
    TStringList Params_;
    HDBIDB Handle_;
    std::vector<TDBDataSet *> DataSets_;
};
