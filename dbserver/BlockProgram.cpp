/*
 * Turns the text of an anonymous block into a tree of steps and runs that tree. The constructor
 * parses once, so syntax errors and unknown procedures surface before a step has run. run() then
 * walks the declaration steps and the body steps, which share one map, variables_, holding the
 * client's parameters, the block's locals and the SQL% attributes. A plain variable is read from
 * that map, while other expressions go to the engine as a SELECT. Steps that need the database
 * call transaction.resume() first, because a COMMIT or ROLLBACK step ends the unit without opening
 * the next.
 */
#include "BlockProgram.h"

#include "Server.h"
#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementRewrites.h"
#include "StoredCode.h"
#include "TokenEdit.h"
#include "Translator.h"

#include <algorithm>

namespace dbserver {

using namespace tokens;

// A value the block computes: a variable read as it stands, or an
// expression evaluated by the engine ("SELECT <expression>").
struct BlockExpression
{
    // expression() fills exactly one of the two: a nonempty variable is the key to read in
    // variables_, otherwise select holds the query.
    std::string variable;
    std::unique_ptr<SqlStatement> select;
};

// One node of the program. kind decides which of the other fields carry meaning, and the step
// lists inside an If make the whole a tree.
struct BlockStep
{
    enum class Kind { Sql, Call, Assign, If, Commit, Rollback, Null } kind = Kind::Null;
    // Built once while parsing; each run binds the current variables to it again, so a block run
    // many times is not translated again.
    std::unique_ptr<SqlStatement> sql;
    // Call: the procedure; Assign: the function called directly, when the
    // value is a stored function's call.
    std::string routine;
    // In parameter order. For a procedure the list may be shorter than its parameters, and
    // runStep() fills up the rest.
    std::vector<BlockExpression> arguments;
    std::string target;    // Assign: the variable written
    BlockExpression value; // Assign: the value when no routine is called
    // Kept in source order, because runStep() takes the first branch whose condition gives 1.
    std::vector<std::pair<BlockExpression, std::vector<BlockStep>>> branches; // If: IF and ELSIF
    std::vector<BlockStep> otherwise;                                         // If: ELSE
};

namespace {

// The leading $ puts these in the same group as the locals, which run() resets to NULL at the
// start.
const char *const kRowCount = "$SQL%ROWCOUNT";
const char *const kFound = "$SQL%FOUND";
const char *const kNotFound = "$SQL%NOTFOUND";

// True for an empty list too, so callers can drop the empty piece that splitting leaves after a
// final semicolon.
bool blank(const Tokens &t)
{
    return std::all_of(t.begin(), t.end(), [](const Token &x) { return x.isBlank(); });
}

// Splits only where no parenthesis is open: "a, f(b, c)" at "," gives "a" and " f(b, c)". The
// separators are dropped, and the result has at least one piece, which is empty for empty input.
std::vector<Tokens> splitAtDepthZero(const Tokens &t, const char *separator)
{
    std::vector<Tokens> parts(1);
    int depth = 0;
    for (const Token &x : t) {
        if (x.isSymbol("("))
            ++depth;
        else if (x.isSymbol(")"))
            --depth;
        if (depth == 0 && x.isSymbol(separator)) {
            parts.emplace_back();
            continue;
        }
        parts.back().push_back(x);
    }
    return parts;
}

Token variableToken(const std::string &name)
{
    return {Kind::Param, name};
}

} // namespace

// Recursive descent over the tokens: parse() calls statements(), which calls ifStatement() for an
// IF, which calls statements() again for each body. The index i passed by reference is their
// common position, and each leaves it where its caller goes on. The methods are const but write
// their results through the program reference.
struct BlockProgram::Parser
{
    BlockProgram &program;
    const Tokens t;

    [[noreturn]] void error(const std::string &what) const
    {
        throw OracleError(6550, "ORA-06550: " + what, program.sql_);
    }

    // Locals become bind variables "$NAME" and SQL%X "$SQL%X", so that the
    // statements of the block read them as parameters.
    Tokens withVariables(const Tokens &in) const
    {
        Tokens out;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Token &x = in[i];
            // A name next to a dot is part of a longer name, so "t.id" stays a column even when
            // the block declares a local called id.
            const bool qualified =
                (i > 0 && in[i - 1].isSymbol(".")) || (i + 1 < in.size() && in[i + 1].isSymbol("."));
            if (x.is("SQL") && i + 2 < in.size() && in[i + 1].isSymbol("%")) {
                // "sql%rowcount" becomes the single variable "$SQL%ROWCOUNT". An attribute that
                // parse() did not register, such as ISOPEN, is refused here.
                const std::string attribute = "$SQL%" + in[i + 2].upper();
                if (!program.variables_.count(attribute))
                    error("PLS-00208: identifier '" + in[i + 2].text + "' is not a legal cursor attribute");
                out.push_back(variableToken(attribute));
                i += 2;
            } else if (x.kind == Kind::Word && !qualified && program.variables_.count("$" + x.upper())) {
                out.push_back(variableToken("$" + x.upper()));
            } else {
                out.push_back(x);
            }
        }
        return out;
    }

    // Locals are replaced before the translation, so the translator already meets them as
    // parameters and not as bare names.
    std::unique_ptr<SqlStatement> statementFor(const Tokens &tokens) const
    {
        ServerConnection &c = *program.connection_;
        return std::make_unique<SqlStatement>(
            program.connection_,
            translateTokens(withVariables(tokens), c.server().translationContext(c.handle())), program.sql_);
    }

    // Chooses between a direct read and a query. With condition set, the query yields 1 or 0,
    // which is what runStep() compares against.
    BlockExpression expression(const Tokens &tokens, bool condition = false) const
    {
        BlockExpression e;
        const Tokens v = withVariables(tokens);
        const auto sig = std::count_if(v.begin(), v.end(), [](const Token &x) { return !x.isBlank(); });
        const std::size_t first = nextSignificant(v, 0);
        if (sig == 0)
            error("PLS-00103: Encountered a missing expression");
        // SQL%FOUND and SQL%NOTFOUND hold 1 or 0, so as a condition they are
        // read as they stand, without asking the engine.
        const bool cursorFlag = sig == 1 && (v[first].upper() == kFound || v[first].upper() == kNotFound);
        // An ordinary variable used as a condition still goes to the engine, which decides whether
        // its value counts as true.
        if (sig == 1 && v[first].kind == Kind::Param && (!condition || cursorFlag)) {
            e.variable = v[first].upper();
            return e;
        }
        // The condition "x > 1" becomes SELECT CASE WHEN (x > 1) THEN 1 ELSE 0 END. A NULL
        // comparison falls to ELSE and gives 0, so the branch is not taken, as in PL/SQL.
        Tokens select = tokenize(condition ? "SELECT CASE WHEN (" : "SELECT ");
        // The tokens go in as they came, not as v: statementFor() replaces the variables itself,
        // and v serves just to recognise a lone variable.
        select.insert(select.end(), tokens.begin(), tokens.end());
        if (condition)
            append(select, tokenize(") THEN 1 ELSE 0 END"));
        e.select = statementFor(select);
        return e;
    }

    // "name[(arguments)]" when the tokens are exactly that; the name is empty
    // otherwise.
    std::string routineCall(const Tokens &part, std::vector<Tokens> &arguments) const
    {
        const std::size_t f = nextSignificant(part, 0);
        if (f >= part.size() || part[f].kind != Kind::Word)
            return {};
        const std::size_t nameEnd = dottedNameEnd(part, f);
        const std::size_t open = nextSignificant(part, nameEnd);
        std::size_t end = open;
        if (open < part.size()) {
            if (!part[open].isSymbol("("))
                return {};
            const std::size_t close = matchingParen(part, open);
            // An empty pair of parentheses splits into one blank piece, which is dropped so that
            // "p()" has no arguments.
            for (Tokens &a : splitAtDepthZero(slice(part, open + 1, close), ","))
                if (!blank(a))
                    arguments.push_back(std::move(a));
            end = nextSignificant(part, close + 1);
        }
        // Tokens after the closing parenthesis mean a larger expression: "f(a) + 1" returns an
        // empty name. The arguments vector may already be filled by then, so callers must look at
        // the name first.
        return end >= part.size() ? dottedName(part, f, nameEnd) : std::string();
    }

    // Named notation ("p_name => value"): each argument goes to its
    // parameter's place, those not given are NULL. Positional arguments
    // come first, as PL/SQL requires.
    std::vector<Tokens> placeNamedArguments(const std::string &routine, const StoredProcedure &procedure,
                                            std::vector<Tokens> arguments) const
    {
        std::vector<Tokens> placed;
        bool named = false;
        for (Tokens &a : arguments) {
            const std::size_t f = nextSignificant(a, 0);
            const std::size_t arrow = nextSignificant(a, f + 1);
            if (f >= a.size() || a[f].kind != Kind::Word || arrow >= a.size() || !a[arrow].isSymbol("=>")) {
                // Once one argument is named, a positional one has no defined place any more.
                if (named)
                    error("PLS-00312: a positional parameter association may not follow a named association");
                placed.push_back(std::move(a));
                continue;
            }
            named = true;
            const auto it =
                std::find_if(procedure.parameters.begin(), procedure.parameters.end(),
                             [&](const ProcedureParameter &p) { return upperName(p.name) == a[f].upper(); });
            if (it == procedure.parameters.end())
                error("PLS-00306: wrong number or types of arguments in call to '" + routine + "'");
            const std::size_t index = std::size_t(it - procedure.parameters.begin());
            // For parameters (a, b, c), the call p(1, c => 3) first places 1; c has index 2, so
            // the list grows to three with NULL in the gap and ends as 1, NULL, 3.
            if (placed.size() <= index)
                placed.resize(index + 1, tokenize("NULL"));
            placed[index] = slice(a, arrow + 1, a.size());
        }
        return placed;
    }

    std::vector<BlockExpression> expressions(const std::vector<Tokens> &arguments) const
    {
        std::vector<BlockExpression> out;
        for (const Tokens &a : arguments)
            out.push_back(expression(a));
        return out;
    }

    // The target must be one single token. A client parameter is accepted without a lookup because
    // parse() registered the parameters in advance; a plain word has to be a declared local.
    std::string variableName(const Tokens &target) const
    {
        const std::size_t f = nextSignificant(target, 0);
        if (f >= target.size() || nextSignificant(target, f + 1) < target.size())
            error("PLS-00103: Encountered an invalid assignment target");
        if (target[f].kind == Kind::Param)
            return target[f].upper();
        if (target[f].kind == Kind::Word && program.variables_.count("$" + target[f].upper()))
            return "$" + target[f].upper();
        error("PLS-00201: identifier '" + target[f].text + "' must be declared");
    }

    BlockStep assignment(const Tokens &part, std::size_t at) const
    {
        BlockStep step;
        step.kind = BlockStep::Kind::Assign;
        step.target = variableName(slice(part, 0, at));
        const Tokens value = slice(part, at + 1, part.size());
        std::vector<Tokens> arguments;
        const std::string name = routineCall(value, arguments);
        // A right side that is entirely a call to a stored function is run directly. Other names,
        // such as a built-in SQL function or a plain variable, fail this lookup and are evaluated
        // as an expression.
        if (!name.empty() && StoredCode::instance().function(name)) {
            step.routine = name;
            step.arguments = expressions(arguments);
        } else {
            step.value = expression(value);
        }
        return step;
    }

    // Tells the kinds of statement apart by their first word, then by a ":=" outside parentheses;
    // what remains must be a procedure call.
    BlockStep statement(const Tokens &part) const
    {
        BlockStep step;
        const std::size_t f = nextSignificant(part, 0);
        if (f >= part.size())
            error("PLS-00103: Encountered the symbol \";\" when expecting a statement");
        const Token &head = part[f];
        if (head.is("COMMIT") || head.is("ROLLBACK")) {
            step.kind = head.is("COMMIT") ? BlockStep::Kind::Commit : BlockStep::Kind::Rollback;
            return step;
        }
        // A fresh step already has the kind Null.
        if (head.is("NULL"))
            return step;
        if (head.is("INSERT") || head.is("UPDATE") || head.is("DELETE") || head.is("SELECT")) {
            if (head.is("SELECT") &&
                std::any_of(part.begin(), part.end(), [](const Token &x) { return x.is("INTO"); }))
                error("PLS-00428: SELECT ... INTO is not supported in blocks");
            step.kind = BlockStep::Kind::Sql;
            step.sql = statementFor(part);
            return step;
        }
        const std::size_t assign =
            findAtDepthZero(part, f, part.size(), [](const Token &x) { return x.isSymbol(":="); });
        if (assign < part.size())
            return assignment(part, assign);
        std::vector<Tokens> arguments;
        const std::string name = routineCall(part, arguments);
        if (name.empty())
            error("PLS-00103: unsupported statement in block near \"" + head.text + "\"");
        // Looked up here so that an unknown procedure fails before a step has run. The step keeps
        // the name, and runStep() looks it up again.
        const StoredProcedure *procedure = StoredCode::instance().procedure(name);
        if (!procedure)
            error("PLS-00201: identifier '" + name + "' must be declared");
        arguments = placeNamedArguments(name, *procedure, std::move(arguments));
        // This upper limit is what lets runStep() size its argument list by the parameters and
        // index it by the arguments. Fewer arguments are accepted.
        if (arguments.size() > procedure->parameters.size())
            error("PLS-00306: wrong number or types of arguments in call to '" + name + "'");
        step.kind = BlockStep::Kind::Call;
        step.routine = name;
        step.arguments = expressions(arguments);
        // A parameter that hands a value back needs a variable to receive it: p(x) gives one,
        // while p(x + 1) gives a query and is refused.
        for (std::size_t i = 0; i < step.arguments.size(); ++i)
            if (procedure->parameters[i].direction != ParamDirection::In &&
                step.arguments[i].variable.empty())
                error("PLS-00363: expression cannot be used as an assignment target in call to '" + name +
                      "'");
        return step;
    }

    // Index of the first significant token at or after i; an error at the end.
    std::size_t expectMore(std::size_t i) const
    {
        i = nextSignificant(t, i);
        if (i >= t.size())
            error("PLS-00103: Encountered the end of input when expecting END");
        return i;
    }

    // Statements from i up to END, ELSIF or ELSE (left at i).
    std::vector<BlockStep> statements(std::size_t &i) const
    {
        std::vector<BlockStep> steps;
        for (;;) {
            i = expectMore(i);
            const Token &head = t[i];
            // Tested only at the start of a statement, so the END of a CASE expression inside an
            // UPDATE does not close the block. The caller checks which of the three words it got.
            if (head.is("END") || head.is("ELSIF") || head.is("ELSE"))
                return steps;
            if (head.is("LOOP") || head.is("WHILE") || head.is("FOR") || head.is("GOTO") ||
                head.is("EXCEPTION") || head.is("DECLARE") || head.is("BEGIN"))
                error("PLS-00103: \"" + head.text +
                      "\" is not supported in blocks: loops and nested blocks run in "
                      "the module over the connection");
            if (head.is("IF")) {
                // ifStatement() moves i past its own "END IF;", so the search for a semicolon
                // below must be skipped.
                steps.push_back(ifStatement(i));
                continue;
            }
            const std::size_t end =
                findAtDepthZero(t, i, t.size(), [](const Token &x) { return x.isSymbol(";"); });
            if (end == t.size())
                error("PLS-00103: Encountered the end of input when expecting \";\"");
            // The rewritten text separates its statements with semicolons, and each piece is
            // parsed like one the block wrote itself.
            if (head.is("MERGE")) {
                // Its UPDATE and INSERT run as steps of their own; the block's
                // unit holds them together.
                for (const Tokens &part : splitAtDepthZero(rewriteMerge(slice(t, i, end)), ";"))
                    if (!blank(part))
                        steps.push_back(statement(part));
            } else {
                steps.push_back(statement(slice(t, i, end)));
            }
            i = end + 1;
        }
    }

    // IF c THEN ... [ELSIF c THEN ...]* [ELSE ...] END IF;
    BlockStep ifStatement(std::size_t &i) const
    {
        BlockStep step;
        step.kind = BlockStep::Kind::If;
        // statements() leaves i on the word that ended the body, so an ELSIF goes round again. "IF
        // a THEN x; ELSIF b THEN y; ELSE z; END IF;" gives two branches and one otherwise list.
        while (t[i].is("IF") || t[i].is("ELSIF")) {
            const std::size_t then =
                findAtDepthZero(t, i + 1, t.size(), [](const Token &x) { return x.is("THEN"); });
            if (then == t.size())
                error("PLS-00103: Encountered the end of input when expecting THEN");
            BlockExpression condition = expression(slice(t, i + 1, then), true);
            i = then + 1;
            step.branches.emplace_back(std::move(condition), statements(i));
        }
        if (t[i].is("ELSE")) {
            ++i;
            step.otherwise = statements(i);
        }
        const std::size_t endIf = expectMore(i + 1);
        const std::size_t semicolon = expectMore(endIf + 1);
        // Also catches an ELSIF or a second ELSE after the ELSE part, since statements() stops at
        // those words too.
        if (!t[i].is("END") || !t[endIf].is("IF") || !t[semicolon].isSymbol(";"))
            error("PLS-00103: Encountered \"" + t[i].text + "\" when expecting END IF;");
        i = semicolon + 1;
        return step;
    }

    // DECLARE name [CONSTANT] type [NOT NULL] [:= value | DEFAULT value]; ...
    void declarations(std::size_t from, std::size_t begin) const
    {
        for (const Tokens &declaration : splitAtDepthZero(slice(t, from, begin), ";")) {
            if (blank(declaration))
                continue;
            const std::size_t f = nextSignificant(declaration, 0);
            if (declaration[f].kind != Kind::Word)
                error("PLS-00103: Encountered \"" + declaration[f].text + "\" in a declaration");
            const std::string name = "$" + declaration[f].upper();
            // Registered as parsing reaches it, so later declarations can use it: in "a NUMBER :=
            // 2; b NUMBER := a * 3;" the second value reads $A and b becomes 6.
            program.variables_[name] = Value::null();
            std::size_t init = findAtDepthZero(declaration, f, declaration.size(), [](const Token &x) {
                return x.isSymbol(":=") || x.is("DEFAULT");
            });
            // Without an initial value no step is needed, as run() sets the local to NULL.
            if (init == declaration.size())
                continue;
            BlockStep step;
            step.kind = BlockStep::Kind::Assign;
            step.target = name;
            step.value = expression(slice(declaration, init + 1, declaration.size()));
            program.declarations_.push_back(std::move(step));
        }
    }

    void parse() const
    {
        // Collects the client's parameters from the whole text before anything else, in order of
        // first appearance. One used twice gets a single entry, so both uses share a value.
        for (const Token &x : t)
            if (x.kind == Kind::Param && !program.variables_.count(x.upper())) {
                program.parameters_.push_back(x.upper());
                program.variables_[x.upper()] = Value::null();
            }
        // Must come before the first statement is parsed, since withVariables() refuses attributes
        // it does not find. They stay out of parameters_, so a client cannot bind them.
        for (const char *attribute : {kRowCount, kFound, kNotFound})
            program.variables_[attribute] = Value::null();
        std::size_t i = expectMore(0);
        if (t[i].is("DECLARE")) {
            const std::size_t begin =
                findAtDepthZero(t, i + 1, t.size(), [](const Token &x) { return x.is("BEGIN"); });
            if (begin == t.size())
                error("PLS-00103: Encountered the end of input when expecting BEGIN");
            declarations(i + 1, begin);
            i = begin;
        }
        if (!t[i].is("BEGIN"))
            error("PLS-00103: Encountered \"" + t[i].text + "\" when expecting BEGIN");
        ++i;
        program.steps_ = statements(i);
        // statements() also stops at ELSE or ELSIF, which have no IF to belong to at this level.
        if (!t[i].is("END"))
            error("PLS-00103: Encountered \"" + t[i].text + "\" when expecting END");
        // After the last END just semicolons, slashes and blanks may follow, so "END; /" passes.
        for (std::size_t k = i + 1; k < t.size(); ++k)
            if (!t[k].isBlank() && !t[k].isSymbol(";") && !t[k].isSymbol("/"))
                error("PLS-00103: Encountered \"" + t[k].text + "\" after the end of the block");
    }
};

BlockProgram::BlockProgram(std::shared_ptr<ServerConnection> connection, const std::string &sql)
    : connection_(std::move(connection)), sql_(sql)
{
    Parser{*this, tokenize(sql)}.parse();
    // Taken after parsing, when the variables are all in the map. run() overwrites values in place
    // and removes no entry, so the pointers stay good and parameter() needs no map lookup.
    for (const std::string &name : parameters_)
        parameterValues_.push_back(&variables_.at(name));
}

// Destroying the steps needs the complete BlockStep, which is defined above in this file.
BlockProgram::~BlockProgram() = default;

Value &BlockProgram::parameter(std::string_view name)
{
    const std::size_t i = findUpperName(parameters_, name);
    // Locals and SQL% attributes are not in parameters_, so asking for one from outside ends here
    // as well.
    if (i == parameters_.size())
        throw OracleError(1036, "ORA-01036: illegal variable name/number", sql_);
    return *parameterValues_[i];
}

const Value &BlockProgram::parameter(std::string_view name) const
{
    return const_cast<BlockProgram *>(this)->parameter(name);
}

void BlockProgram::run(BlockTransaction &transaction)
{
    rowsAffected_ = 0;
    // Locals and attributes start each run at NULL, so nothing carries over from the previous one.
    // The client's parameters have no $ and keep the values bound to them.
    for (auto &[name, value] : variables_)
        if (name[0] == '$')
            value = Value::null();
    // Initial values are computed on each run, before the body, and may therefore depend on the
    // parameters bound this time.
    runSteps(declarations_, transaction);
    runSteps(steps_, transaction);
}

void BlockProgram::runSteps(std::vector<BlockStep> &steps, BlockTransaction &transaction)
{
    for (BlockStep &step : steps)
        runStep(step, transaction);
}

void BlockProgram::runStep(BlockStep &step, BlockTransaction &transaction)
{
    // Reading a variable does not touch the transaction. After a COMMIT step, "x := y" thus opens
    // no new unit, while "x := y + 1" does, because the engine computes it.
    auto evaluate = [&](BlockExpression &e) {
        if (!e.variable.empty())
            return variables_.at(e.variable);
        transaction.resume();
        e.select->bindAll(variables_);
        return e.select->scalar();
    };
    auto argumentsOf = [&](std::vector<BlockExpression> &expressions, std::size_t count) {
        // Slots beyond the given arguments keep a default Value, so a procedure body finds one
        // entry for each of its parameters.
        std::vector<Value> args(count);
        for (std::size_t i = 0; i < expressions.size(); ++i)
            args[i] = evaluate(expressions[i]);
        return args;
    };
    switch (step.kind) {
    case BlockStep::Kind::Null:
        return;
    case BlockStep::Kind::Commit:
    case BlockStep::Kind::Rollback:
        transaction.end(step.kind == BlockStep::Kind::Commit);
        return;
    case BlockStep::Kind::Sql: {
        transaction.resume();
        step.sql->bindAll(variables_);
        step.sql->execute();
        // Steps the statement to its end before the count is read; rows a SELECT returns are
        // dropped.
        while (step.sql->next()) {
        }
        const std::int64_t rows = step.sql->rowsAffected();
        // The block's total adds up, while the attributes describe the latest statement. An UPDATE
        // of 3 rows followed by a DELETE of none leaves a total of 3, ROWCOUNT 0, FOUND 0 and
        // NOTFOUND 1.
        rowsAffected_ += rows;
        variables_[kRowCount] = Value::fromNumber(static_cast<double>(rows));
        variables_[kFound] = Value::fromNumber(rows > 0 ? 1 : 0);
        variables_[kNotFound] = Value::fromNumber(rows > 0 ? 0 : 1);
        return;
    }
    case BlockStep::Kind::Call: {
        const StoredProcedure *procedure = StoredCode::instance().procedure(step.routine);
        std::vector<Value> args = argumentsOf(step.arguments, procedure->parameters.size());
        // Arguments that were all plain variables have not resumed the unit, and the body may use
        // the connection.
        transaction.resume();
        CallContext context{*connection_};
        procedure->body(context, args);
        // Copies back what the procedure handed out, after the body has returned: if it throws,
        // the block's variables keep their old values. Parsing made sure that each such argument
        // names a variable.
        for (std::size_t i = 0; i < step.arguments.size(); ++i)
            if (procedure->parameters[i].direction != ParamDirection::In)
                variables_[step.arguments[i].variable] = args[i];
        return;
    }
    case BlockStep::Kind::Assign: {
        if (step.routine.empty()) {
            variables_[step.target] = evaluate(step.value);
            return;
        }
        const StoredFunction *function = StoredCode::instance().function(step.routine);
        const std::vector<Value> args = argumentsOf(step.arguments, step.arguments.size());
        // Needed for the same reason as before a procedure: evaluating the arguments may not have
        // opened the unit.
        transaction.resume();
        CallContext context{*connection_};
        variables_[step.target] = (*function)(context, args);
        return;
    }
    case BlockStep::Kind::If:
        for (auto &[condition, body] : step.branches) {
            // Conditions are evaluated one at a time, and those after the first match are not
            // evaluated at all.
            if (evaluate(condition).number == 1) {
                runSteps(body, transaction);
                return;
            }
        }
        // Reached when no condition gave 1; without an ELSE the list is empty and nothing runs.
        runSteps(step.otherwise, transaction);
        return;
    }
}

} // namespace dbserver
