#include "DataFixture.h"
#include "TStoredProc.h"

#include "StoredCode.h"
#include "ServerConnection.h"

#include <gtest/gtest.h>

namespace {

using dbserver::ParamDirection;
using dbserver::Value;

// TELVO.TESTE_PROC.AJUSTA(P_ID IN, P_VALOR IN OUT, P_NOME OUT) logs what it
// received for P_NOME, doubles P_VALOR and names the item; a negative id
// fails after the log row was written. TELVO.TESTE_PROC.DOBRO(X) returns 2*X.
// TELVO.TESTE_PROC.GRAVA(P_ID) logs P_ID and returns 10*P_ID; a negative id
// fails after the log row was written.
void registerTestCode()
{
    auto &code = dbserver::StoredCode::instance();
    code.addProcedure(
        "TELVO.TESTE_PROC.AJUSTA",
        {{"P_ID", ParamDirection::In}, {"P_VALOR", ParamDirection::InOut}, {"P_NOME", ParamDirection::Out}},
        [](dbserver::CallContext &ctx, std::vector<Value> &args) {
            const int id = int(args[0].number);
            const std::string seen = args[2].isNull() ? "NULO" : args[2].bytes;
            ctx.connection.execute("INSERT INTO TELVO.TESTE_ITEM_LOG (ID, TEXTO) VALUES (" +
                                   std::to_string(id) + ", '" + seen + "')");
            if (id < 0)
                dbserver::raiseApplicationError(20001, "Item inexistente");
            if (!args[1].isNull())
                args[1] = Value::fromNumber(args[1].number * 2);
            args[2] = Value::fromText("Item " + std::to_string(id));
        });
    code.addFunction("TELVO.TESTE_PROC.GRAVA", dbserver::ColumnType::Number,
                     [](dbserver::CallContext &ctx, const std::vector<Value> &args) {
                         auto log = ctx.connection.prepare(
                             "INSERT INTO TELVO.TESTE_ITEM_LOG (ID, TEXTO) VALUES (:ID, 'gravado')");
                         log->bind("ID", args.at(0));
                         log->execute();
                         if (args[0].number < 0)
                             dbserver::raiseApplicationError(20001, "Gravação recusada");
                         return Value::fromNumber(args[0].number * 10);
                     });
    code.addFunction("TELVO.TESTE_PROC.DOBRO", dbserver::ColumnType::Number,
                     [](dbserver::CallContext &, const std::vector<Value> &args) {
                         return args.empty() || args[0].isNull() ? Value::null()
                                                                 : Value::fromNumber(args[0].number * 2);
                     });
}

class StoredProcTest : public DataFixture
{
protected:
    static void SetUpTestSuite() { registerTestCode(); }

    StoredProcTest()
    {
        proc.DatabaseName = QStringLiteral("Data_Base");
        proc.StoredProcName = QStringLiteral("TELVO.TESTE_PROC.AJUSTA");
        proc.Params->CreateParam(ftFloat, QStringLiteral("P_ID"), ptInput);
        proc.Params->CreateParam(ftFloat, QStringLiteral("P_VALOR"), ptInputOutput);
        proc.Params->CreateParam(ftString, QStringLiteral("P_NOME"), ptOutput);
    }

    void Call(int id, const Variant &value, const Variant &name)
    {
        proc.ParamByName(QStringLiteral("P_ID"))->SetAsInteger(id);
        proc.ParamByName(QStringLiteral("P_VALOR"))->SetValue(value);
        proc.ParamByName(QStringLiteral("P_NOME"))->SetValue(name);
        proc.ExecProc();
    }

    Variant Param(const char *name) const { return proc.ParamByName(QString::fromLatin1(name))->Value(); }

    TStoredProc proc;
};

TEST_F(StoredProcTest, ExecProcSendsInputsAndReadsBackOutputsByDirection)
{
    Call(7, Variant(10.5), Variant(QStringLiteral("antigo")));
    EXPECT_EQ(Param("P_ID").ToInt(), 7);                             // input: unchanged
    EXPECT_DOUBLE_EQ(Param("P_VALOR").ToDouble(), 21.0);             // in out: sent and read back
    EXPECT_EQ(Param("P_NOME").ToString(), QStringLiteral("Item 7")); // out: read back
    // An output parameter's own value is not sent.
    EXPECT_EQ(db.value("SELECT TEXTO FROM TELVO.TESTE_ITEM_LOG WHERE ID = 7").bytes, "NULO");
}

// One procedure called again and again, as a fill calls it per row: each call
// sends its own inputs, never the outputs of the call before, also after a
// call that failed and after the procedure it names changed.
TEST_F(StoredProcTest, RepeatedCallsSendTheirOwnInputs)
{
    struct Step
    {
        int id;
        double value;
        double doubled;
    };
    for (const Step &s : {Step{7, 10.5, 21}, Step{-4, 1, 0}, Step{8, 3, 6}, Step{9, 0.5, 1}}) {
        SCOPED_TRACE(s.id);
        if (s.id < 0) {
            EXPECT_THROW(Call(s.id, Variant(s.value), Variant()), dbserver::OracleError);
            continue;
        }
        Call(s.id, Variant(s.value), Variant());
        EXPECT_DOUBLE_EQ(Param("P_VALOR").ToDouble(), s.doubled);
        EXPECT_EQ(Param("P_NOME").ToString(), QStringLiteral("Item %1").arg(s.id));
    }
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM_LOG", "TEXTO = 'NULO'"), 3);
    proc.StoredProcName = QStringLiteral("TELVO.TESTE_PROC.GRAVA");
    proc.Params->Clear();
    proc.Params->CreateParam(ftFloat, QStringLiteral("RESULT"), ptResult);
    proc.Params->CreateParam(ftFloat, QStringLiteral("P_ID"), ptInput)->SetAsInteger(4);
    proc.ExecProc();
    EXPECT_DOUBLE_EQ(Param("RESULT").ToDouble(), 40.0);
}

TEST_F(StoredProcTest, NullInOutParameterComesBackNull)
{
    Call(3, Variant(), Variant());
    EXPECT_TRUE(Param("P_VALOR").IsNull());
    EXPECT_EQ(Param("P_NOME").ToString(), QStringLiteral("Item 3"));
}

TEST_F(StoredProcTest, ProcedureErrorSurfacesWithOracleCodeAndWritesNothing)
{
    try {
        Call(-1, Variant(10.0), Variant());
        FAIL() << "the procedure's error was swallowed";
    } catch (const dbserver::OracleError &e) {
        EXPECT_EQ(e.code(), 20001);
        EXPECT_NE(std::string(e.what()).find("Item inexistente"), std::string::npos) << e.what();
    }
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM_LOG"), 0);
    // Outputs keep what they held before the failed call.
    EXPECT_DOUBLE_EQ(Param("P_VALOR").ToDouble(), 10.0);
    EXPECT_TRUE(Param("P_NOME").IsNull());
}

TEST_F(StoredProcTest, ProcedureErrorInsideTransactionLeavesEarlierWorkToTheCaller)
{
    database.StartTransaction();
    Call(1, Variant(1.0), Variant());
    EXPECT_THROW(Call(-2, Variant(1.0), Variant()), dbserver::OracleError);
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM_LOG"), 1);
    database.Rollback();
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM_LOG"), 0);
}

TEST_F(StoredProcTest, FunctionResultIsReadBack)
{
    TStoredProc fn;
    fn.DatabaseName = QStringLiteral("Data_Base");
    fn.StoredProcName = QStringLiteral("TELVO.TESTE_PROC.DOBRO");
    fn.Params->CreateParam(ftFloat, QStringLiteral("RESULT"), ptResult);
    fn.Params->CreateParam(ftFloat, QStringLiteral("X"), ptInput)->SetAsFloat(4.25);
    fn.ExecProc();
    EXPECT_DOUBLE_EQ(fn.ParamByName(QStringLiteral("RESULT"))->AsFloat(), 8.5);
    EXPECT_DOUBLE_EQ(fn.ParamByName(QStringLiteral("X"))->AsFloat(), 4.25);
}

// The kept call follows its parameters when they change in place under the
// same routine name: renamed, or turned from an argument into the result.
TEST_F(StoredProcTest, KeptCallFollowsParametersChangedInPlace)
{
    TStoredProc fn;
    fn.DatabaseName = QStringLiteral("Data_Base");
    fn.StoredProcName = QStringLiteral("TELVO.TESTE_PROC.DOBRO");
    TParam *result = fn.Params->CreateParam(ftFloat, QStringLiteral("RESULT"), ptResult);
    TParam *x = fn.Params->CreateParam(ftFloat, QStringLiteral("X"), ptInput);
    x->SetAsFloat(4.25);
    fn.ExecProc();
    EXPECT_DOUBLE_EQ(result->AsFloat(), 8.5);
    x->Name = QStringLiteral("Y");
    result->Name = QStringLiteral("DOBRADO");
    x->SetAsFloat(3);
    fn.ExecProc();
    EXPECT_DOUBLE_EQ(fn.ParamByName(QStringLiteral("DOBRADO"))->AsFloat(), 6.0);
    // The former result now an argument: the call is a procedure's, which
    // the function's name does not answer.
    result->ParamType = ptInput;
    EXPECT_THROW(fn.ExecProc(), dbserver::OracleError);
}

// A function that writes data is called through a block, as on the server
// (a query could not call it there): its writes and its failure are one unit.
TEST_F(StoredProcTest, FunctionThatWritesDataRunsAsOneUnitWithItsCall)
{
    TStoredProc fn;
    fn.DatabaseName = QStringLiteral("Data_Base");
    fn.StoredProcName = QStringLiteral("TELVO.TESTE_PROC.GRAVA");
    fn.Params->CreateParam(ftFloat, QStringLiteral("RESULT"), ptResult);
    TParam *id = fn.Params->CreateParam(ftFloat, QStringLiteral("P_ID"), ptInput);
    id->SetAsInteger(3);
    fn.ExecProc();
    EXPECT_DOUBLE_EQ(fn.ParamByName(QStringLiteral("RESULT"))->AsFloat(), 30.0);
    id->SetAsInteger(-1);
    EXPECT_THROW(fn.ExecProc(), dbserver::OracleError);
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM_LOG"), 1);
    EXPECT_EQ(db.count("TELVO.TESTE_ITEM_LOG", "ID = -1"), 0);
}

struct ProcMisuseCase
{
    const char *name;
    const char *procName;
    bool open; // Open instead of ExecProc
    const char *message;
};

class StoredProcMisuseTest : public DataFixture, public ::testing::WithParamInterface<ProcMisuseCase>
{
};

TEST_P(StoredProcMisuseTest, RaisesClearError)
{
    TStoredProc proc;
    proc.Name = QStringLiteral("SP");
    proc.DatabaseName = QStringLiteral("Data_Base");
    proc.StoredProcName = QString::fromLatin1(GetParam().procName);
    try {
        if (GetParam().open)
            proc.Open();
        else
            proc.ExecProc();
        FAIL() << "no error";
    } catch (const std::exception &e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    EXPECT_FALSE(proc.Active());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredProcMisuseTest,
    ::testing::Values(ProcMisuseCase{"NoName", "  ", false, "SP: Stored procedure name missing"},
                      ProcMisuseCase{"UnknownProcedure", "TELVO.NAO_EXISTE", false, "NAO_EXISTE"},
                      ProcMisuseCase{"OpenAsDataSet", "TELVO.TESTE_PROC.AJUSTA", true,
                                     "SP: Error creating cursor handle"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
