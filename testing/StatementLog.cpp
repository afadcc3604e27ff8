#include "StatementLog.h"

#include "TDatabase.h"
#include "TestDatabase.h"

#include <algorithm>

namespace testdb {

struct StatementLog::Texts
{
    std::vector<std::string> seen;
};

namespace {

// The session itself, but for writing down what is prepared.
class RecordingConnection : public dbserver::Connection
{
public:
    RecordingConnection(std::shared_ptr<dbserver::Connection> real,
                        std::shared_ptr<StatementLog::Texts> texts)
        : real_(std::move(real)), texts_(std::move(texts))
    {}

    std::unique_ptr<dbserver::Statement> prepare(std::string_view sql) override
    {
        std::vector<std::string> &seen = texts_->seen;
        if (std::find(seen.begin(), seen.end(), sql) == seen.end())
            seen.emplace_back(sql);
        return real_->prepare(sql);
    }
    void begin() override { real_->begin(); }
    void commit() override { real_->commit(); }
    void rollback() override { real_->rollback(); }
    bool inTransaction() const override { return real_->inTransaction(); }
    void savepoint(std::string_view name) override { real_->savepoint(name); }
    void rollbackToSavepoint(std::string_view name) override { real_->rollbackToSavepoint(name); }
    std::string user() const override { return real_->user(); }
    std::uint64_t sessionId() const override { return real_->sessionId(); }
    std::shared_ptr<dbserver::Connection> connectAs(std::string_view user, std::string_view password) override
    {
        return real_->connectAs(user, password);
    }

private:
    std::shared_ptr<dbserver::Connection> real_;
    std::shared_ptr<StatementLog::Texts> texts_;
};

} // namespace

StatementLog::StatementLog(TestDatabase &db, TDatabase &database)
    : db_(db), database_(database), texts_(std::make_shared<Texts>())
{
    database_.SetHandle(
        TDatabase::MakeHandle(std::make_shared<RecordingConnection>(db.connection(), texts_)));
}

StatementLog::~StatementLog()
{
    db_.adopt(database_);
}

std::vector<std::string> StatementLog::statements() const
{
    return texts_->seen;
}

} // namespace testdb
