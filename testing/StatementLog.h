#pragma once

// The statement texts a data-layer database sends, in order: while a
// StatementLog lives, the database talks to the test session through a
// connection that writes down every text it prepares. A test drives a window
// and then asks what the window sent (for instance, that each statement
// carries its screen's program tag).

#include <memory>
#include <string>
#include <vector>

class TDatabase;

namespace testdb {

class TestDatabase;

class StatementLog
{
public:
    // Hands `database` the recording connection over `db`'s session; the
    // destructor hands it the session itself again.
    StatementLog(TestDatabase &db, TDatabase &database);
    ~StatementLog();
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    // Every text prepared so far, the repeated ones once, in first-use order.
    std::vector<std::string> statements() const;
    // Those that name `table` ("TELVO_VEN.ITEM_RESERVA_CAIXA"), in any case.
    std::vector<std::string> naming(const std::string &table) const;

    struct Texts;

private:
    TestDatabase &db_;
    TDatabase &database_;
    std::shared_ptr<Texts> texts_;
};

// The text carries a screen's program tag ("/*PRG# 271*/", spacing as it
// comes) right after its first keyword, or after its first statement's in a
// block.
bool HasProgramTag(const std::string &sql);

} // namespace testdb
