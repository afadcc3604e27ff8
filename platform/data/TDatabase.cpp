/*
 * Keeps named database objects registered with a session and manages the connection each one
 * holds. Open obtains a connection from a connector and SetHandle adopts one; both end with a
 * shared Handle_, whose presence is what counts as connected. Statements and transactions reach
 * the driver through Connection(), which raises while closed. Session and database point at each
 * other, and the destructor of either clears the other's side.
 */
#include "TDatabase.h"

#include "TDBDataSet.h"

#include "Driver.h"

#include <algorithm>

namespace {

TDatabase::TConnector &defaultConnector()
{
    static TDatabase::TConnector connector;
    return connector;
}

} // namespace

TSession::TSession(const QString &name) : Name_(name) {}

TSession::~TSession()
{
    for (TDatabase *db : Databases_)
        db->Session_ = nullptr;
}

TSession &TSession::Default()
{
    static TSession session(QStringLiteral("Default"));
    return session;
}

TDatabase *TSession::FindDatabase(const QString &name) const
{
    // Nameless databases are skipped, so several can share a session and an empty name finds
    // nothing.
    for (TDatabase *db : Databases_)
        if (!db->DatabaseName().isEmpty() && db->DatabaseName().compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

TDatabase::TDatabase(TSession *session) : Session_(session ? session : &TSession::Default())
{
    Session_->Databases_.push_back(this);
}

TDatabase::~TDatabase()
{
    try {
        Close();
    } catch (...) {
        // A destructor must not throw; the connection is released below anyway.
    }
    // Datasets still attached are told to drop their pointer to this object. The loop runs over
    // DataSets_ itself, so DatabaseGone() must not add or remove entries there.
    for (TDBDataSet *ds : DataSets_)
        ds->DatabaseGone();
    if (Session_)
        std::erase(Session_->Databases_, this);
}

void TDatabase::SetDatabaseName(const QString &name)
{
    // A change of case alone is allowed even while connected. It must return before the duplicate
    // check, where FindDatabase would find this very object.
    if (name.compare(DatabaseName_, Qt::CaseInsensitive) == 0) {
        DatabaseName_ = name;
        return;
    }
    if (Connected())
        DatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
    if (Session_ && !name.isEmpty() && Session_->FindDatabase(name))
        DatabaseError(QStringLiteral("Duplicate database name '%1'").arg(name));
    DatabaseName_ = name;
}

void TDatabase::SetConnected(bool connected)
{
    if (connected)
        Open();
    else
        Close();
}

void TDatabase::Open()
{
    if (Connected())
        return;
    const TConnector &connector = Connector ? Connector : defaultConnector();
    if (!connector)
        DatabaseError(QStringLiteral("No connection available for database '%1'").arg(DatabaseName_));
    std::shared_ptr<dbserver::Connection> connection = connector(Params_);
    if (!connection)
        DatabaseError(QStringLiteral("No connection available for database '%1'").arg(DatabaseName_));
    // The handle is stored before AfterConnect runs, so the hook can already use Connection(). If
    // the hook throws, the database stays connected.
    Handle_ = MakeHandle(std::move(connection), Session_);
    if (AfterConnect)
        AfterConnect(this);
}

void TDatabase::Close()
{
    if (!Connected())
        return;
    // The order matters: datasets close and BeforeDisconnect runs while the connection is still
    // usable. An exception from either leaves the database connected.
    CloseDataSets();
    if (BeforeDisconnect)
        BeforeDisconnect(this);
    Handle_.reset();
}

void TDatabase::CloseDataSets()
{
    // Works on a copy so that a dataset leaving DataSets_ as it closes does not upset the loop.
    for (TDBDataSet *ds : std::vector<TDBDataSet *>(DataSets_))
        ds->Close();
}

void TDatabase::SetHandle(HDBIDB handle)
{
    // Both checks come before Close(), so a refused handle leaves the present connection and its
    // datasets as they were.
    if (handle && handle->Session != Session_)
        DatabaseError(QStringLiteral("Database handle owned by a different session"));
    if (handle && !handle->Connection)
        DatabaseError(QStringLiteral("Invalid database handle"));
    Close();
    Handle_ = std::move(handle);
}

HDBIDB TDatabase::MakeHandle(std::shared_ptr<dbserver::Connection> connection, TSession *session)
{
    auto handle = std::make_shared<TDBHandle>();
    handle->Connection = std::move(connection);
    handle->Session = session ? session : &TSession::Default();
    return handle;
}

void TDatabase::CheckConnected() const
{
    if (!Connected())
        DatabaseError(QStringLiteral("Cannot perform this operation on a closed database"));
}

dbserver::Connection &TDatabase::Connection() const
{
    CheckConnected();
    return *Handle_->Connection;
}

void TDatabase::StartTransaction()
{
    Connection().begin();
}

void TDatabase::Commit()
{
    Connection().commit();
}

void TDatabase::Rollback()
{
    Connection().rollback();
}

bool TDatabase::InTransaction() const
{
    return Connected() && Handle_->Connection->inTransaction();
}

void TDatabase::SetDefaultConnector(TConnector connector)
{
    defaultConnector() = std::move(connector);
}

TDatabase::TConnector TDatabase::ConnectAs(std::shared_ptr<dbserver::Connection> base)
{
    // The connector shares ownership of base and so keeps that connection alive as long as the
    // connector exists. The account is read at each call, so edited parameters count from the next
    // Open.
    return [base](const TStrings &params) {
        return base->connectAs(params.Values(QStringLiteral("USER NAME")).toStdString(),
                               params.Values(QStringLiteral("PASSWORD")).toStdString());
    };
}

TDatabase::TConnector TDatabase::ConnectSibling(std::shared_ptr<dbserver::Connection> base)
{
    return [base](const TStrings &) { return base->openSibling(); };
}
