// The checkout API's own connection: a sibling session of the module's
// account, set up with the application role and the session's formats; no
// data module, no connection; no password in any text; and the log written
// as one unit under a failing write.

#include "CheckoutApiFake.h"

#include "QuorvaneCheckout_API_Regras.h"

#include "FaultInjection.h"
#include "StatementLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

const QString SemConexao = QStringLiteral("Não foi possível conectar ao banco de dados.");

class CheckoutConexao : public ::testing::Test, protected CheckoutApiMundo
{
protected:
    // Every text a failing call lets out: its result, its answer, what it
    // raised and what it logged.
    static void SemSegredos(const std::string &texto)
    {
        for (const std::string &segredo :
             {SenhaPapelCheckout.toStdString(), std::string("senha-do-banco-nao-aparece")})
            EXPECT_EQ(texto.find(segredo), std::string::npos) << texto;
    }
};

TEST_F(CheckoutConexao, AHandOverWithoutPasswordConnectsAsTheModulesUser)
{
    ASSERT_TRUE(DataModule_Library->Database1->Params->Values(QStringLiteral("PASSWORD")).isEmpty());
    dbserver::ServerConnection &sessao = SessaoCheckout();
    EXPECT_EQ(sessao.user(), DataModule_Library->Database1->Connection().user());
    EXPECT_NE(sessao.sessionId(), DataModule_Library->Database1->Connection().sessionId());
    EXPECT_TRUE(sessao.session().enabledRoles.contains("TELVO_USER"));
    EXPECT_TRUE(sessao.session().nlsSet);
    EXPECT_EQ(conexao->FDConnection->Params->Values(QStringLiteral("USER NAME")), QStringLiteral("TESTE"));
    EXPECT_TRUE(conexao->FDConnection->Params->Values(QStringLiteral("PASSWORD")).isEmpty());
}

TEST_F(CheckoutConexao, TheRoleThenTheFormatsRunAtConnect)
{
    testdb::StatementLog textos(db, *DataModule_Library->Database1);
    conexao->RecursoHabilitado(QStringLiteral("1"), QStringLiteral("Token"));
    std::vector<std::string> enviados = textos.statements();
    for (std::string &texto : enviados)
        texto = QString::fromStdString(texto).trimmed().toStdString();
    ASSERT_GE(enviados.size(), 3u);
    EXPECT_EQ(enviados[0], "SET ROLE TELVO_USER IDENTIFIED BY \"" + SenhaPapelCheckout.toStdString() + "\"");
    EXPECT_EQ(enviados[1], "BEGIN TELVO.SET_NLS_PARAMETERS; END;");
    EXPECT_NE(enviados[2].find("TELVO_MAT.INTEGRACAO_RECURSO"), std::string::npos);
}

TEST_F(CheckoutConexao, TheConnectionClosesWithTheInstance)
{
    const std::uint64_t sessao = SessaoCheckout().sessionId();
    EXPECT_NE(sessao, 0u);
    std::weak_ptr<dbserver::Connection> aberta;
    aberta = conexao->FDConnection->Handle()->Connection;
    conexao.reset();
    EXPECT_TRUE(aberta.expired());
}

TEST_F(CheckoutConexao, WithoutTheDataModuleNothingConnects)
{
    TDataModule_Library *modulo = DataModule_Library;
    DataModule_Library = nullptr;
    try {
        conexao->RecursoHabilitado(QStringLiteral("1"), QStringLiteral("Token"));
        ADD_FAILURE() << "connected without the data module";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), SemConexao);
    }
    ResultadoChamada r = Chama({});
    EXPECT_EQ(r.resultado, checkoutapi::RetornaJsonErro(SemConexao));
    EXPECT_EQ(fake.servidor.RequestCount(), 0u);
    DataModule_Library = modulo;
}

// A wrong role password fails the statement that connected, names neither
// secret, and keeps no half set-up connection.
TEST_F(CheckoutConexao, AFailedSetUpShowsNoPasswordAndKeepsNoConnection)
{
    DataModule_Library->Database1->Params->SetValues(QStringLiteral("PASSWORD"),
                                                     QStringLiteral("senha-do-banco-nao-aparece"));
    db.server().setRolePassword("TELVO_USER", "outra-senha");
    try {
        conexao->RecursoHabilitado(QStringLiteral("1"), QStringLiteral("Token"));
        ADD_FAILURE() << "the role was enabled with a wrong password";
    } catch (const std::exception &e) {
        EXPECT_NE(std::string(e.what()).find("TELVO_USER"), std::string::npos);
        SemSegredos(e.what());
    }
    EXPECT_FALSE(conexao->FDConnection->Connected());
    const ResultadoChamada r = Chama({});
    SemSegredos(r.resultado.toStdString());
    SemSegredos(r.retorno.toStdString());
    EXPECT_EQ(fake.servidor.RequestCount(), 0u);

    db.server().setRolePassword("TELVO_USER", SenhaPapelCheckout.toStdString());
    EXPECT_TRUE(conexao->RecursoHabilitado(QStringLiteral("1"), QStringLiteral("Token")));
}

// The log's writes stand together: a failure of any of them leaves no log
// row and the resource as it was, and the call's result as it would be.
TEST(CheckoutLogUnidade, AFailingWriteLeavesNoPartOfTheLog)
{
    std::optional<CheckoutApiMundo> mundo;
    testdb::FaultWalk walk = testdb::WalkOnFreshWorlds<CheckoutApiMundo>(mundo, [](CheckoutApiMundo &m) {
        m.fake.Responde("POST", "CriarLinkPagamento",
                        loopback::Reply(200, R"({"id":"L-1"})", "application/json"));
    });
    walk.writer = [&]() -> dbserver::ServerConnection & { return mundo->SessaoCheckout(); };
    ResultadoChamada resultado;
    walk.unit = [&] { resultado = mundo->Chama({}); };
    walk.afterSuccess = [&] {
        EXPECT_EQ(resultado.resultado, QStringLiteral("OK"));
        EXPECT_EQ(mundo->db.count("TELVO_MAT.INTEGRACAO_LOG", "JSON_RETORNO IS NOT NULL"), 1);
        EXPECT_EQ(mundo->db.count("TELVO_MAT.INTEGRACAO_RECURSO", "ULTIMA_MENSAGEM IS NOT NULL"), 1);
    };
    walk.afterFailure = [&](const testdb::FaultStep &, const testdb::FaultOutcome &outcome) {
        EXPECT_FALSE(outcome.thrown) << *outcome.thrown;
        EXPECT_EQ(resultado.resultado, QStringLiteral("OK"));
        EXPECT_EQ(resultado.retorno, QStringLiteral(R"({"id":"L-1"})"));
    };
    EXPECT_EQ(testdb::WalkWriteFaults(walk), 3);
}

} // namespace
