#pragma once

// The checkout API of the demo catalogue on a loopback server: API 1 and its
// nine resources as the demo seeds them, the API's address pointed at the
// server, whose routes are the resources' REST paths; statuses and bodies
// are scripted per test. A world holds the fake with a fresh database, the
// module's data module on it (handed over without a password, as a host
// does) and the local clock standing still.

#include "QuorvaneCheckout_API_Conn.h"

#include "U_DataModule_Library.h"

#include "LocalClock.h"
#include "LoopbackServer.h"
#include "Server.h"
#include "ServerConnection.h"
#include "TestDatabase.h"

#include <nlohmann/json.hpp>

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

inline const std::string UsuarioApi = "loja-demo";
inline const std::string SenhaApi = "senha-da-api-nao-aparece";
inline const std::string TokenApi = "token-vigente-da-api";
inline const QString SenhaPapelCheckout = QStringLiteral("senha-do-papel-de-teste");

// The demo rows of the catalogue, run into a test database.
inline void CarregaCatalogoDemo(testdb::TestDatabase &db)
{
    QFile script(QString::fromStdString(dbserver::Server::demoFolder()) +
                 QStringLiteral("/62_integracao_api_demo.sql"));
    if (!script.open(QIODevice::ReadOnly))
        throw std::runtime_error("the demo catalogue script is missing");
    db.server().runScript(script.readAll().toStdString());
}

class CheckoutApiFake
{
public:
    explicit CheckoutApiFake(testdb::TestDatabase &db) : db_(db)
    {
        auto recursos = db.connection()->prepare("SELECT NOME_RECURSO, STORED_PROCEDURE FROM "
                                                 "TELVO_MAT.INTEGRACAO_RECURSO WHERE ID_INTEGRACAO_API = 1");
        recursos->execute();
        while (recursos->next())
            caminhos_[recursos->value(0).bytes] = recursos->value(1).bytes;
        ApontaApi(servidor.Url());
    }

    // API 1's stored address.
    void ApontaApi(const std::string &url)
    {
        db_.exec("UPDATE TELVO_MAT.INTEGRACAO_API SET URL = :URL, USUARIO = :U, SENHA = :S, TOKEN = :T "
                 "WHERE ID_INTEGRACAO_API = 1",
                 {{"URL", testdb::text(url)},
                  {"U", testdb::text("  " + UsuarioApi + " ")},
                  {"S", testdb::text(SenhaApi + " ")},
                  {"T", testdb::text(" " + TokenApi)}});
    }

    // The catalogued path of a resource, as the server sees it: "/" + its
    // REST path, then "/" and the tail when there is one.
    std::string Caminho(const std::string &recurso, const std::string &cauda = {}) const
    {
        return "/" + caminhos_.at(recurso) + (cauda.empty() ? "" : "/" + cauda);
    }
    QString Servico(const std::string &recurso) const
    {
        return QString::fromStdString(caminhos_.at(recurso));
    }

    void Responde(const std::string &metodo, const std::string &recurso, const loopback::Reply &resposta,
                  const std::string &cauda = {})
    {
        servidor.Route(metodo, Caminho(recurso, cauda), resposta);
    }

    loopback::LoopbackServer servidor;

private:
    testdb::TestDatabase &db_;
    std::map<std::string, std::string> caminhos_;
};

// What the default call sends.
inline const std::string CorpoEnviado = R"json({"Type":"Asset","name":"Pedido (1)"})json";

// One call of RequestJson as the card operations make it; the defaults are
// the link creation.
struct ChamadaCheckout
{
    std::string recurso = "CriarLinkPagamento";
    QString letra = QStringLiteral("I");
    QString nomeRecurso; // the name logged; empty: the resource's own
    bool semLog = false; // an empty name: the call is not logged
    TParametroRecurso parametro;
    TAutenticacao autenticacao = TAutenticacao::OAUTH2;
    bool verificaVigencia = false;
    bool dataVigente = true;
    nlohmann::ordered_json json = nlohmann::ordered_json{{"Type", "Asset"}, {"name", "Pedido (1)"}};
};

struct ResultadoChamada
{
    QString resultado;
    int status = 0;
    QString retorno;
};

inline TDateTime MomentoDoTeste()
{
    return TDateTime::EncodeDate(2024, 5, 22) + TDateTime::EncodeTime(10, 30, 15, 250).Days();
}

struct CheckoutApiMundo
{
    CheckoutApiMundo()
    {
        SetLocalClock(MomentoDoTeste);
        db.server().setRolePassword("TELVO_USER", SenhaPapelCheckout.toStdString());
        ShellSettings settings;
        settings.RolePassword = SenhaPapelCheckout;
        DataModule_Library = new TDataModule_Library(nullptr, settings);
        // What a host hands over: its server and user, no password.
        DataModule_Library->Database1->Params->SetText(
            QStringLiteral("SERVER NAME=demo.db\r\nUSER NAME=TESTE"));
        db.adopt(*DataModule_Library->Database1);
    }
    ~CheckoutApiMundo()
    {
        conexao.reset();
        delete DataModule_Library;
        DataModule_Library = nullptr;
        SetLocalClock(nullptr);
    }
    CheckoutApiMundo(const CheckoutApiMundo &) = delete;
    CheckoutApiMundo &operator=(const CheckoutApiMundo &) = delete;

    ResultadoChamada Chama(const ChamadaCheckout &c, int statusAntes = 0)
    {
        ResultadoChamada r;
        r.status = statusAntes;
        r.retorno = QStringLiteral("o que havia antes");
        const QString nome = c.semLog                  ? QString()
                             : c.nomeRecurso.isEmpty() ? QString::fromStdString(c.recurso)
                                                       : c.nomeRecurso;
        r.resultado = conexao->RequestJson(QStringLiteral("1"), c.letra, fake.Servico(c.recurso), nome,
                                           QStringLiteral("4711"), c.json, c.parametro, r.status, r.retorno,
                                           c.letra, c.autenticacao, c.verificaVigencia, c.dataVigente);
        return r;
    }

    // The session of the checkout connection, connected.
    dbserver::ServerConnection &SessaoCheckout()
    {
        conexao->FDConnection->Open();
        return static_cast<dbserver::ServerConnection &>(conexao->FDConnection->Connection());
    }

    std::string Texto(const std::string &sql) { return db.value(sql).bytes; }

    testdb::TestDatabase db;
    bool catalogo = (CarregaCatalogoDemo(db), true);
    CheckoutApiFake fake{db};
    std::unique_ptr<TQuorvaneCheckoutConn> conexao = [] {
        auto c = std::make_unique<TQuorvaneCheckoutConn>();
        c->TempoConexaoMs = 2000;
        c->TempoRespostaMs = 2000;
        return c;
    }();
};

// The fixture of a table of calls, each case on a world of its own.
template <class Case> class CheckoutTabela : public ::testing::TestWithParam<Case>, protected CheckoutApiMundo
{
};
