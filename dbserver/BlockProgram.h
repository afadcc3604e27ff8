#pragma once

// The statements of an anonymous block, parsed once and run on a session:
// procedure calls, DML, assignments to bind variables and to local
// variables declared in DECLARE, IF ... ELSIF ... ELSE ... END IF with
// SQL%FOUND, SQL%NOTFOUND and SQL%ROWCOUNT of the last DML, COMMIT, ROLLBACK
// and NULL. Loops are refused: the module writes them in C++ over the
// connection.

#include "Driver.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

class ServerConnection;
struct BlockStep;

// The session's transaction as a block's program sees it.
class BlockTransaction
{
public:
    virtual ~BlockTransaction() = default;
    // A COMMIT (true) or ROLLBACK step ends the transaction.
    virtual void end(bool commit) = 0;
    // Before a step that reaches the database: starts the next transaction
    // when a COMMIT or ROLLBACK step ended the last one.
    virtual void resume() = 0;
};

class BlockProgram
{
public:
    // Raises ORA-06550 for what it cannot run.
    BlockProgram(std::shared_ptr<ServerConnection> connection, const std::string &sql);
    ~BlockProgram();
    BlockProgram(const BlockProgram &) = delete; // parameterValues_ points into variables_
    BlockProgram &operator=(const BlockProgram &) = delete;

    // The bind variables, upper case without the colon, in order of first use.
    const std::vector<std::string> &parameterNames() const { return parameters_; }
    // ORA-01036 for a name that is no bind variable of the block.
    Value &parameter(std::string_view name);
    const Value &parameter(std::string_view name) const;

    // Runs the statements within the session's transaction.
    void run(BlockTransaction &transaction);
    std::int64_t rowsAffected() const { return rowsAffected_; }

private:
    struct Parser;

    void runSteps(std::vector<BlockStep> &steps, BlockTransaction &transaction);
    void runStep(BlockStep &step, BlockTransaction &transaction);

    std::shared_ptr<ServerConnection> connection_;
    std::string sql_;
    std::vector<std::string> parameters_;
    // Bind variables by name, locals as "$NAME", SQL%ROWCOUNT and the rest as
    // "$SQL%ROWCOUNT": the names under which statements of the block read them.
    std::map<std::string, Value> variables_;
    std::vector<Value *> parameterValues_; // in variables_, in the order of parameters_
    std::vector<BlockStep> declarations_;  // assignments of the locals' initial values
    std::vector<BlockStep> steps_;
    std::int64_t rowsAffected_ = 0;
};

} // namespace dbserver
