// Blocks with assignments, local variables, IF ... ELSIF ... ELSE and the
// SQL% attributes of the last DML, run as one unit.

#include "CaseTable.h"
#include "ServerConnection.h"
#include "StoredCode.h"
#include "TestDatabase.h"
#include "TestValues.h"

#include <gtest/gtest.h>

namespace {

using dbserver::Value;
using dbtest::code;
using testdb::num;
using testdb::text;

// Runs PL/SQL-style blocks through prepared statements and checks what they leave behind: output
// binds, rows in ENTIDADE or an error code. The blocks call four routines registered in the shared
// StoredCode instance before a suite's first test, while the database is a fixture member and so
// starts anew for each test. A test either passes its block to run(), which binds the inputs and
// collects the outputs, or executes it directly on db. The parameterised fixtures further down
// inherit all of this and add only their case tables.
class BlockProgram : public ::testing::Test
{
protected:
    // TELVO_TESTE.PKG_BLOCO.SOMA(A, B) = A + B; REGISTRA(ID) writes an entity
    // and answers its id; FALHA raises -20002.
    static void SetUpTestSuite()
    {
        // GoogleTest calls this once per suite, and the derived fixtures inherit it, so the same
        // names are registered again for each of their suites. The local name also hides
        // dbtest::code inside this function.
        auto &code = dbserver::StoredCode::instance();
        code.addFunction("TELVO_TESTE.PKG_BLOCO.SOMA", dbserver::ColumnType::Number,
                         [](dbserver::CallContext &, const std::vector<Value> &args) {
                             return Value::fromNumber(args.at(0).number + args.at(1).number);
                         });
        code.addFunction(
            "TELVO_TESTE.PKG_BLOCO.REGISTRA", dbserver::ColumnType::Number,
            [](dbserver::CallContext &ctx, const std::vector<Value> &args) {
                // The insert goes through the caller's connection, so it belongs to the block's
                // transaction and disappears with it when a later statement fails.
                auto s = ctx.connection.prepare(
                    "INSERT INTO TELVO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (:ID, 'registrada')");
                s->bind("ID", args.at(0));
                s->execute();
                return args.at(0);
            });
        // GUARDA(P_A, P_B, P_C) writes an entity named after its arguments.
        code.addProcedure("TELVO_TESTE.PKG_BLOCO.GUARDA", {{"P_A"}, {"P_B"}, {"P_C"}},
                          [](dbserver::CallContext &ctx, std::vector<Value> &args) {
                              // A parameter the call leaves out arrives here as null and becomes
                              // "-", so the stored name shows which argument landed where:
                              // GUARDA(1, p_c => 3) writes "1-3".
                              auto texto = [&](std::size_t i) {
                                  return args[i].isNull() ? std::string("-")
                                                          : std::to_string(int(args[i].number));
                              };
                              auto s = ctx.connection.prepare(
                                  "INSERT INTO TELVO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (1, :NOME)");
                              // The id is fixed at 1, which is where the tests look for the row;
                              // the three texts are joined in parameter order, not in the order of
                              // the call.
                              s->bind("NOME", Value::fromText(texto(0) + texto(1) + texto(2)));
                              s->execute();
                          });
        code.addProcedure("TELVO_TESTE.PKG_BLOCO.FALHA", {},
                          [](dbserver::CallContext &, std::vector<Value> &) {
                              dbserver::raiseApplicationError(20002, "Falhou no bloco");
                          });
    }

    // Runs the block with the inputs; answers the values of the outputs.
    std::vector<Value> run(const std::string &sql, std::initializer_list<testdb::Column> inputs,
                           std::initializer_list<const char *> outputs)
    {
        // Outputs are marked before execute() and read after it. They are returned in the order
        // the caller listed them, so out[0] belongs to the first name.
        auto s = db.connection()->prepare(sql);
        for (const auto &[name, value] : inputs)
            s->bind(name, value);
        for (const char *name : outputs)
            s->setDirection(name, dbserver::ParamDirection::Out);
        s->execute();
        std::vector<Value> out;
        for (const char *name : outputs)
            out.push_back(s->outValue(name));
        return out;
    }

    testdb::TestDatabase db;
};

TEST_F(BlockProgram, AssignsAFunctionResultToABindVariable)
{
    const auto out = run("BEGIN :R := TELVO_TESTE.PKG_BLOCO.SOMA(:A, 2); END;", {{"A", num(40)}}, {"R"});
    EXPECT_EQ(out[0].number, 42);
}

// The NamedCase base carries the name that casetable::CaseName turns into the test's suffix, hence
// the inner braces in the table.
struct ArgumentosNomeadosCase : casetable::NamedCase
{
    const char *chamada;
    const char *nome; // the entity written; nullptr: refused
    int codigo;
};

// Names match whatever their case and may come in any order, and positional arguments may only
// come before named ones. In the second case :A is 1 and P_B is not given, so the result is "1-3".
const ArgumentosNomeadosCase ArgumentosNomeadosCases[] = {
    {{"Posicionais"}, "GUARDA(1, 2, 3)", "123", 0},
    {{"NomeadosForaDeOrdem"}, "GUARDA(p_c => 3, P_A => :A)", "1-3", 0},
    {{"PosicionalAntesDeNomeado"}, "GUARDA(1, p_c => 3)", "1-3", 0},
    {{"PosicionalDepoisDeNomeado"}, "GUARDA(p_b => 2, 1)", nullptr, 6550},
    {{"NomeDesconhecido"}, "GUARDA(p_x => 2)", nullptr, 6550},
};

// BlockProgram already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ArgumentosNomeados : public BlockProgram, public ::testing::WithParamInterface<ArgumentosNomeadosCase>
{
};

TEST_P(ArgumentosNomeados, NamedArgumentsGoToTheirParameters)
{
    const ArgumentosNomeadosCase &c = GetParam();
    const std::string sql = std::string("BEGIN TELVO_TESTE.PKG_BLOCO.") + c.chamada + "; END;";
    // A refused call has no row to read back, so the case ends once an error is seen.
    if (!c.nome) {
        EXPECT_NE(code([&] { db.exec(sql); }), 0);
        return;
    }
    // Only the case whose call mentions :A gets a value for it; the others run with no binds at
    // all.
    if (sql.find(":A") != std::string::npos)
        db.exec(sql, {{"A", num(1)}});
    else
        db.exec(sql);
    EXPECT_EQ(db.value("SELECT NOME FROM TELVO_VEN.ENTIDADE WHERE ID_ENTIDADE = 1").bytes, c.nome);
}

INSTANTIATE_TEST_SUITE_P(Chamadas, ArgumentosNomeados, ::testing::ValuesIn(ArgumentosNomeadosCases),
                         casetable::CaseName);

TEST_F(BlockProgram, UpdateElseInsertBySqlNotFound)
{
    // v_linhas takes the count straight after the UPDATE, because the INSERT is DML too and would
    // replace the SQL% attributes. That is why LINHAS is 0 on the first run, although a row was
    // inserted. :ID and :NOME occur twice in the text but are bound once, by name.
    const char *block = "DECLARE\n"
                        "  v_linhas NUMBER := 0;\n"
                        "BEGIN\n"
                        "  UPDATE TELVO_VEN.ENTIDADE SET NOME = :NOME WHERE ID_ENTIDADE = :ID;\n"
                        "  v_linhas := SQL%ROWCOUNT;\n"
                        "  IF SQL%NOTFOUND THEN\n"
                        "    INSERT INTO TELVO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (:ID, :NOME);\n"
                        "    :ACAO := 'inserida';\n"
                        "  ELSE\n"
                        "    :ACAO := 'alterada';\n"
                        "  END IF;\n"
                        "  :LINHAS := v_linhas;\n"
                        "END;";
    auto first = run(block, {{"ID", num(1)}, {"NOME", text("um")}}, {"ACAO", "LINHAS"});
    EXPECT_EQ(first[0].bytes, "inserida");
    EXPECT_EQ(first[1].number, 0);
    // The same block with the same id now finds the row written by the first run, so it takes the
    // ELSE branch and counts 1.
    auto second = run(block, {{"ID", num(1)}, {"NOME", text("outro")}}, {"ACAO", "LINHAS"});
    EXPECT_EQ(second[0].bytes, "alterada");
    EXPECT_EQ(second[1].number, 1);
    EXPECT_EQ(db.value("SELECT NOME FROM TELVO_VEN.ENTIDADE WHERE ID_ENTIDADE = 1").bytes, "outro");
}

TEST_F(BlockProgram, RowCountCountsTheRowsOfTheLastDml)
{
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(1)}})
        .insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(2)}});
    // The assignment to :N lies between the UPDATE and the IF, and must leave the SQL% attributes
    // as they were: both rows are counted in N and again in the condition that sets F.
    const auto out = run("BEGIN UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0; :N := SQL%ROWCOUNT; "
                         "IF SQL%FOUND AND SQL%ROWCOUNT = 2 THEN :F := 1; END IF; END;",
                         {}, {"N", "F"});
    EXPECT_EQ(out[0].number, 2);
    EXPECT_EQ(out[1].number, 1);
}

struct BranchCase
{
    const char *name;
    // A negative value stands for null, since a double has no null of its own.
    double x;
    const char *expected;
};

class Branches : public BlockProgram, public ::testing::WithParamInterface<BranchCase>
{
};

TEST_P(Branches, TakeTheFirstTrueCondition)
{
    // The conditions look at v, twice the input: 6 gives 12 (grande), 3 gives 6 (seis), 4 gives 8
    // (medio) and 1 gives 2 (pequeno). A null input keeps v null, so both comparisons are not true
    // and control reaches the IS NULL branch.
    const auto out = run("DECLARE v NUMBER := :X * 2; BEGIN "
                         "IF v > 10 THEN :R := 'grande'; "
                         "ELSIF v > 4 THEN IF v = 6 THEN :R := 'seis'; ELSE :R := 'medio'; END IF; "
                         "ELSIF v IS NULL THEN :R := 'nulo'; "
                         "ELSE :R := 'pequeno'; END IF; END;",
                         {{"X", GetParam().x < 0 ? Value::null() : num(GetParam().x)}}, {"R"});
    EXPECT_EQ(out[0].bytes, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Branches,
                         ::testing::Values(BranchCase{"If", 6, "grande"}, BranchCase{"NestedIf", 3, "seis"},
                                           BranchCase{"NestedElse", 4, "medio"},
                                           BranchCase{"Elsif", -1, "nulo"}, BranchCase{"Else", 1, "pequeno"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BlockProgram, FailureInABranchUndoesTheWholeBlock)
{
    // REGISTRA writes entity 5 and the block itself writes 6 before FALHA raises, ahead of the
    // COMMIT. Both rows must go, the one written inside the stored function included, and no
    // transaction may stay open.
    const int c = code([&] {
        run("DECLARE v_id NUMBER; BEGIN v_id := TELVO_TESTE.PKG_BLOCO.REGISTRA(:ID); "
            "INSERT INTO TELVO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (v_id + 1, 'segunda'); "
            "IF v_id = :ID THEN TELVO_TESTE.PKG_BLOCO.FALHA; END IF; COMMIT; END;",
            {{"ID", num(5)}}, {});
    });
    EXPECT_EQ(c, 20002);
    EXPECT_EQ(db.count("TELVO_VEN.ENTIDADE"), 0);
    EXPECT_FALSE(db.connection()->inTransaction());
}

struct RefusedCase
{
    const char *name;
    const char *sql;
};

class Refused : public BlockProgram, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(Refused, WithPlsError)
{
    // Every block in the table mentions :R, so one bind list serves them all.
    EXPECT_EQ(code([&] { db.exec(GetParam().sql, {{"R", num(1)}}); }), 6550);
}

// Loops are refused rather than run, and so is a semicolon with no statement before it, even if a
// comment stands there; doing nothing has to be written as NULL.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(RefusedCase{"UndeclaredLocal", "BEGIN v_x := 1; :R := 2; END;"},
                      RefusedCase{"MissingEndIf", "BEGIN IF :R = 1 THEN NULL; END;"},
                      RefusedCase{"ForLoop", "BEGIN FOR i IN 1 .. 3 LOOP NULL; END LOOP; :R := 1; END;"},
                      RefusedCase{"WhileLoop", "BEGIN WHILE :R < 3 LOOP :R := :R + 1; END LOOP; END;"},
                      RefusedCase{"UnknownCursorAttribute", "BEGIN IF SQL%ISOPEN THEN :R := 1; END IF; END;"},
                      RefusedCase{"TextAfterTheEnd", "BEGIN :R := 1; END; SELECT 1 FROM DUAL"},
                      RefusedCase{"EmptyStatement", "BEGIN :R := 1; ; END;"},
                      RefusedCase{"EmptyStatementAfterAComment", "BEGIN /* nada */ ; :R := 1; END;"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
