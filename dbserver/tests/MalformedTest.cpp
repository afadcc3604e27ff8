// Malformed statements get an Oracle error, never a crash or another
// exception: known shapes, then seeded mutations of real statements.

#include "OracleCode.h"
#include "ServerConnection.h"
#include "TestDatabase.h"
#include "Tokenizer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <random>

namespace {

// The name becomes the last part of the generated test's name, so it must be unique in the suite
// and hold just letters, digits and underscores.
struct MalformedCase
{
    const char *name;
    // A std::string and not a pointer, as several cases build their statement at run time, one of
    // them with 8,000,000 parentheses.
    std::string sql;
    int code; // 0: runs
};

// GoogleTest makes a new fixture object for each case, so no case meets tables or sequences that
// another one created.
class Malformed : public ::testing::TestWithParam<MalformedCase>
{
protected:
    testdb::TestDatabase db;
};

TEST_P(Malformed, RaisesOracleError)
{
    // Preparing, executing and reading all happen inside the callback, so the code counts
    // whichever stage raises it. The rows are read to the end because an expression may fail only
    // when its row is computed.
    EXPECT_EQ(oracleCode([&] {
                  auto s = db.connection()->prepare(GetParam().sql);
                  s->execute();
                  while (s->next()) {
                  }
              }),
              GetParam().code);
}

const std::string longComment = "/*" + std::string(60000, 'x') + "*/ SELECT 1 FROM DUAL";
// The newline ends the comment. Without it the SELECT would belong to the comment, and the text
// would be a case like CommentOnly, which expects 900.
const std::string longLineComment = "--" + std::string(60000, 'x') + "\nSELECT 1 FROM DUAL";
const std::string longWord = std::string(60000, 'A') + " 1";
// Opens and closes the same number of parentheses, so depth is the one thing that can be wrong:
// nested(2) gives SELECT ((1)) FROM DUAL.
std::string nested(std::size_t levels)
{
    // BlockNestedPastTheLimit cuts the bare expression out of this text by position: "SELECT "
    // takes 7 characters, and 65 levels take 65 + 1 + 65 = 131. Changing the prefix or the inner 1
    // means changing that substr(7, 131) too.
    return "SELECT " + std::string(levels, '(') + "1" + std::string(levels, ')') + " FROM DUAL";
}

// Cases with code 0 matter as much as the failing ones: they keep odd but valid statements
// running. 99999999999999999999 is past a 64-bit integer, yet as a ROWNUM limit it just admits
// every row, while as a sequence start it gives 1722. The nesting limit is held from both sides,
// 64 levels running and 65 raising 900, and again inside a block. Going back 24400 months is 2033
// years and 4 months, which takes January 2026 to before year zero and must still run.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Malformed,
    ::testing::Values(
        MalformedCase{"RownumPastAnyCount", "SELECT 1 FROM DUAL WHERE ROWNUM < 99999999999999999999", 0},
        MalformedCase{"RownumAtOrBelowPastAnyCount", "SELECT 1 FROM DUAL WHERE ROWNUM <= 1e30", 0},
        MalformedCase{"CreateAlone", "CREATE", 900}, MalformedCase{"CreateTableAlone", "CREATE TABLE", 900},
        MalformedCase{"CreateOrReplaceAlone", "CREATE OR REPLACE", 900},
        MalformedCase{"CreateGlobalTemporaryAlone", "CREATE GLOBAL TEMPORARY", 900},
        MalformedCase{"CreateSequenceAlone", "CREATE SEQUENCE", 900},
        MalformedCase{"SequenceStartsWithAWord", "CREATE SEQUENCE TELVO.SQ_X START WITH x", 1722},
        MalformedCase{"SequenceStartPastRange", "CREATE SEQUENCE TELVO.SQ_X START WITH 99999999999999999999",
                      1722},
        MalformedCase{"SequenceIncrementSignAlone", "CREATE SEQUENCE TELVO.SQ_X INCREMENT BY -", 1722},
        MalformedCase{"SequenceStartWithAtEnd", "CREATE SEQUENCE TELVO.SQ_X START WITH", 1722},
        MalformedCase{"DropAlone", "DROP TABLE", 900}, MalformedCase{"AlterAlone", "ALTER TABLE", 900},
        MalformedCase{"PrecisionOutOfRange", "CREATE TABLE TELVO.T_X (A NUMBER(99))", 1727},
        MalformedCase{"MonthsPastTheLastYear", "SELECT ADD_MONTHS(SYSDATE, 1e15) FROM DUAL", 1841},
        MalformedCase{"MonthsBackBeforeYearZero",
                      "SELECT ADD_MONTHS(TO_DATE('15/01/2026', 'DD/MM/YYYY'), -24400) FROM DUAL", 0},
        MalformedCase{"LongLeadingComment", longComment, 0},
        MalformedCase{"LongLeadingLineComment", longLineComment, 0},
        MalformedCase{"LongFirstWord", longWord, 900}, MalformedCase{"Empty", "", 900},
        MalformedCase{"CommentOnly", "/* nada */", 900},
        MalformedCase{"UnterminatedComment", "/* SELECT 1 FROM DUAL", 900},
        MalformedCase{"NestedAsDeepAsAllowed", nested(64), 0},
        MalformedCase{"NestedPastTheLimit", nested(65), 900},
        MalformedCase{"MillionsOfParentheses", nested(4000000), 900},
        MalformedCase{"BlockNestedPastTheLimit", "BEGIN :R := " + nested(65).substr(7, 131) + "; END;", 900}),
    [](const auto &info) { return std::string(info.param.name); });

std::string readFile(const QString &path)
{
    QFile file(path);
    // ADD_FAILURE marks the test as failed but goes on, since the fatal ASSERT macros cannot be
    // used in a function that returns a value. The text is then empty and yields no seeds.
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll().toStdString();
}

// The statements the module sends, as its sources hold them (raw literals
// that start with a verb; some are fragments it builds statements from),
// then those of the schema and demo scripts.
std::vector<std::string> seedStatements()
{
    std::vector<std::string> seeds;
    // The lazy group stops at the first closing parenthesis followed by a quote, and the dot also
    // matches newlines, so a statement over several lines is taken whole. Literals with a
    // delimiter of their own do not match. This pattern needs one itself, because it contains the
    // sequence that would end a plain raw literal.
    static const QRegularExpression rawLiteral(QStringLiteral(R"re(R"\((.*?)\)")re"),
                                               QRegularExpression::DotMatchesEverythingOption);
    // Anchored at the start, so a literal that merely mentions a verb further on is passed over.
    // The word boundary keeps out longer words such as SELECTED.
    static const QRegularExpression verb(
        QStringLiteral(R"re(^\s*(SELECT|INSERT|UPDATE|DELETE|BEGIN|MERGE|WITH)\b)re"),
        QRegularExpression::CaseInsensitiveOption);
    for (const char *folder : {"incidents", "framework", "shell"}) {
        QDirIterator files(QStringLiteral(BOLETIM_SOURCE_DIR "/") + folder, {"*.cpp"}, QDir::Files);
        QStringList names;
        while (files.hasNext())
            names << files.next();
        // QDirIterator promises no order. Mutation n uses seed n modulo the seed count, so
        // unsorted names would pair the same random draws with other statements on another
        // machine.
        names.sort();
        for (const QString &name : names) {
            const QString source = QString::fromStdString(readFile(name));
            for (auto m = rawLiteral.globalMatch(source); m.hasNext();) {
                const QString literal = m.next().captured(1);
                if (verb.match(literal).hasMatch())
                    seeds.push_back(literal.toStdString());
            }
        }
    }
    for (const std::string &folder : {dbserver::Server::schemaFolder(), dbserver::Server::demoFolder()}) {
        const QDir dir(QString::fromStdString(folder));
        // entryList gives bare names, hence dir.filePath for the reading. Sorting by name keeps
        // the seed order stable here too.
        for (const QString &file : dir.entryList({"*.sql"}, QDir::Files, QDir::Name))
            for (const std::string &s : dbserver::Server::scriptStatements(readFile(dir.filePath(file))))
                seeds.push_back(s);
    }
    return seeds;
}

// Edits that break statements the way hands and bugs do: tokens dropped,
// doubled, swapped or replaced by awkward ones, the text cut or a stray
// character put in.
class Mutator
{
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    std::string mutate(const std::string &statement)
    {
        std::vector<std::string> tokens;
        // A parameter token's text comes without its colon, so it is put back. Otherwise :P would
        // return to the statement as the plain word P.
        for (const dbserver::Token &t : dbserver::tokenize(statement))
            tokens.push_back(t.kind == dbserver::Token::Kind::Param ? ":" + t.text : t.text);
        // One to three edits. The loop also ends early if dropping tokens has left none, as there
        // would be nothing to index.
        const unsigned edits = 1 + pick(3);
        for (unsigned e = 0; e < edits && !tokens.empty(); ++e) {
            // Drawn anew for each edit, because the edit before it may have changed the number of
            // tokens.
            const std::size_t i = pick(tokens.size());
            switch (pick(6)) {
            case 0:
                tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            case 1:
                // The argument refers into the vector being changed, which the standard requires
                // this form of insert to handle. The copy lands in front of the original.
                tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens[i]);
                break;
            case 2:
                // The last token has no right neighbour, so there the edit is spent without a
                // change.
                if (i + 1 < tokens.size())
                    std::swap(tokens[i], tokens[i + 1]);
                break;
            case 3:
                // Put in without spaces, so it may run together with the pieces beside it. The
                // inserted token of the next case is padded and stands apart.
                tokens[i] = awkwardToken();
                break;
            case 4:
                tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), " " + awkwardToken() + " ");
                break;
            default:
                // The + 1 allows a place behind the last character: for a two-letter token the
                // draw is 0, 1 or 2. An empty token gets position 0.
                tokens[i].insert(pick(tokens[i].size() + 1), 1, strayCharacter());
                break;
            }
        }
        std::string out;
        for (const std::string &t : tokens)
            out += t;
        // About one statement in eight is cut, to a length from nothing up to the whole text, so
        // an empty statement is possible.
        if (pick(8) == 0)
            out.resize(pick(out.size() + 1));
        return out;
    }

private:
    // Gives 0 to n - 1. For n = 0 it gives 0 instead of dividing by zero, but that is no valid
    // index, so callers that index must have at least one element.
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : random_() % n; }

    std::string awkwardToken()
    {
        static const char *const pool[] = {"99999999999999999999",
                                           "-1",
                                           "0",
                                           "1e400",
                                           "1.5",
                                           "ROWNUM",
                                           "ROWNUM <",
                                           "(+)",
                                           "NEXTVAL",
                                           "TELVO.SQ_BOLETIM_OCORRENCIA_DEV.NEXTVAL",
                                           "CURRVAL",
                                           "SYSDATE",
                                           "ROWID",
                                           "DUAL",
                                           ":P",
                                           "::",
                                           "CREATE",
                                           "TABLE",
                                           "SEQUENCE",
                                           "START WITH",
                                           "INCREMENT BY",
                                           "BEGIN",
                                           "END",
                                           "END;",
                                           "COMMIT",
                                           "ROLLBACK",
                                           "ROLLBACK TO",
                                           "SAVEPOINT",
                                           "NULL",
                                           "''",
                                           "'x'",
                                           "\"Q\"",
                                           "/*",
                                           "*/",
                                           "--",
                                           "(",
                                           ")",
                                           ";",
                                           ",",
                                           ".",
                                           "DBSERVER_ACCOUNTS",
                                           "SELECT",
                                           "FROM",
                                           "WHERE",
                                           "||",
                                           "/",
                                           "TO_DATE('x', 'DD/MM/YYYY')",
                                           "TO_CHAR(1, '999')",
                                           "DECODE(",
                                           "NVL(",
                                           "@LINK",
                                           "FOR UPDATE",
                                           "UNION",
                                           "CASE WHEN",
                                           "NUMBER(99)",
                                           "NUMBER(5,2)",
                                           "GLOBAL TEMPORARY",
                                           "TELVO.PKG_TELVO.SET_EMPRESA('x')",
                                           "DROP",
                                           "ALTER",
                                           "DEFAULT",
                                           "TRUNC(",
                                           "SUBSTR('abc', -99999999999, 99999999999)",
                                           "LPAD('x', 99999999999)",
                                           "ADD_MONTHS(SYSDATE, 1e15)"};
        // The range follows the table's length, so entries can be added freely, though that
        // changes which mutations the fixed seed produces.
        return pool[pick(std::size(pool))];
    }

    char strayCharacter()
    {
        static const char stray[] = {'(', ')', '\'', '"', ';', ':', '/',  '*',
                                     '-', '@', '+',  ',', '.', '|', '\0', '\n'};
        // sizeof equals the number of entries because these are single chars in braces, with no
        // terminator added. The zero character is a deliberate entry: std::string carries it in
        // the middle of a statement.
        return stray[pick(sizeof stray)];
    }

    // All choices draw from this one generator, so adding or removing a single draw shifts every
    // later mutation.
    std::mt19937 random_;
};

// A few thousand mutations with a fixed seed: each gets an Oracle error or
// runs; any other exception is a fault (a crash ends the test).
TEST(Mutations, OfRealStatementsRaiseOnlyOracleErrors)
{
    const std::vector<std::string> seeds = seedStatements();
    // Too few seeds would mean that the sources or scripts were not found. Stopping here also
    // keeps the modulo by seeds.size() below from dividing by zero.
    ASSERT_GT(seeds.size(), 100u);
    Mutator mutator(20261216);
    std::vector<std::string> faults;
    std::unique_ptr<testdb::TestDatabase> db;
    for (int n = 0; n < 5000; ++n) {
        // A fresh database now and then: mutations drop and change tables.
        if (n % 250 == 0)
            db = std::make_unique<testdb::TestDatabase>();
        const std::string sql = mutator.mutate(seeds[static_cast<std::size_t>(n) % seeds.size()]);
        dbserver::Connection &c = *db->connection();
        try {
            auto s = c.prepare(sql);
            // Text "1" reads both as a text and as a number, so it suits most places where a
            // parameter may stand.
            for (const std::string &p : s->parameterNames())
                s->bind(p, testdb::text("1"));
            s->execute();
            // Fifty rows are enough to compute some values. A mutation that loses a join condition
            // could otherwise return an enormous product.
            for (int row = 0; row < 50 && s->next(); ++row) {
            }
        } catch (const dbserver::OracleError &) {
        } catch (const std::exception &e) {
            // Kept with its statement instead of ending the loop, so one run counts all such
            // faults and the first can be replayed.
            faults.push_back(std::string(e.what()) + " <- " + sql);
        }
        // A mutated statement may leave a transaction open, which the next one must not inherit.
        // The statement object is already gone, being local to the try block.
        if (c.inTransaction())
            c.rollback();
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
}

} // namespace
