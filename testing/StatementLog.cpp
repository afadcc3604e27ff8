/*
 * Puts a recording wrapper between a database object and the test session, and answers questions
 * about the SQL texts that passed through. The constructor hands over the wrapper, its prepare()
 * notes each new text and forwards the call, and the destructor puts the plain session back. The
 * wrapper, its siblings and the log share one list through a shared_ptr, so a connection that
 * outlives the log can still write to it.
 */
#include "StatementLog.h"

#include "TDatabase.h"
#include "TestDatabase.h"

#include <algorithm>
#include <cctype>
#include <regex>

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
        // The text is noted before the real prepare runs, so a statement whose prepare throws is
        // still in the list. The linear search keeps first-use order without a second container.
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
    void releaseSavepoint(std::string_view name) override { real_->releaseSavepoint(name); }
    std::string user() const override { return real_->user(); }
    std::uint64_t sessionId() const override { return real_->sessionId(); }
    std::shared_ptr<dbserver::Connection> connectAs(std::string_view user, std::string_view password) override
    {
        // Returned unwrapped: what the other user's session prepares is not recorded.
        return real_->connectAs(user, password);
    }
    // A sibling's statements are written down with its elder's.
    std::shared_ptr<dbserver::Connection> openSibling() override
    {
        return std::make_shared<RecordingConnection>(real_->openSibling(), texts_);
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
    // Uses both references, so the TestDatabase and the TDatabase must outlive this object.
    db_.adopt(database_);
}

std::vector<std::string> StatementLog::statements() const
{
    return texts_->seen;
}

std::vector<std::string> StatementLog::naming(const std::string &table) const
{
    auto upper = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
        return s;
    };
    std::vector<std::string> found;
    // A plain substring test: ITEM also finds texts naming ITEM_RESERVA, and an empty table finds
    // every text.
    for (const std::string &sql : texts_->seen)
        if (upper(sql).find(upper(table)) != std::string::npos)
            found.push_back(sql);
    return found;
}

bool HasProgramTag(const std::string &sql)
{
    static const std::regex tagged(R"(^\s*(BEGIN\s+)?[A-Za-z]+\s*/\*\s*PRG\s*#\s*[0-9]+\s*\*/)",
                                   std::regex::icase);
    return std::regex_search(sql, tagged);
}

} // namespace testdb
