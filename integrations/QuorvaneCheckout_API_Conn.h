#pragma once

// The connection layer for the outside REST APIs of the integration
// catalogue (TELVO_MAT.INTEGRACAO_API and its resources): one call sends a
// JSON request to the catalogued address and path with the catalogued
// credentials, classifies the answer and logs what was sent and answered
// against the operation's resource row.
//
// An instance serves one business operation: the caller makes it, uses it
// and drops it, which closes its connection. The connection is a second
// session of the module's own account, opened on first use (the host hands
// its connection over without a password), with the application role and
// the session's formats set after each connect. The card-payment operations
// run their own queries on it (UsaConexao).

#include "QuorvaneCheckout_API_Regras.h"

#include "HttpClient.h"

#include "TDatabase.h"
#include "TQuery.h"
#include "TUpdateSQL.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <memory>
#include <optional>

enum class TAutenticacao { BASIC, OAUTH2 };

using TParametroRecurso = checkoutapi::TParametroRecurso;

class TQuorvaneCheckoutConn
{
public:
    TQuorvaneCheckoutConn();
    ~TQuorvaneCheckoutConn();
    TQuorvaneCheckoutConn(const TQuorvaneCheckoutConn &) = delete;
    TQuorvaneCheckoutConn &operator=(const TQuorvaneCheckoutConn &) = delete;

    // Sends one request and logs it; never raises. Returns "OK" or the JSON
    // text of the error answer.
    // - AOperacao sets the HTTP method, AMetodoLog the log word (I POST
    //   "INCLUSÃO", U PUT, G GET, D DELETE, any other PATCH).
    // - AServico: the resource path (RetornaNomeServico); AParametro: the
    //   optional tail after it.
    // - ARecurso: the catalogue name the log row goes under (empty: the call
    //   is not logged); Aid_integracao: the business key of the row.
    // - AJson: the body of POST, PUT and PATCH, and what the log keeps as
    //   sent.
    // - AStatusCode: the answer's status (500 when the API has no address);
    //   the caller's value stays when nothing answers.
    // - AJsonRetorno: the answer's text, or the error answer when the API
    //   has no address, or the expired-link answer (a 404 without content
    //   while AVerificaVigencia is asked and ADataVigente false).
    QString RequestJson(const QString &AIdAPI, const QString &AOperacao, const QString &AServico,
                        const QString &ARecurso, const QString &Aid_integracao,
                        const nlohmann::ordered_json &AJson, const TParametroRecurso &AParametro,
                        int &AStatusCode, QString &AJsonRetorno, const QString &AMetodoLog,
                        TAutenticacao AAutenticacao, bool AVerificaVigencia, bool ADataVigente);

    // Whether the API has a resource of that name (in any case) and an
    // address.
    bool RecursoHabilitado(const QString &AIdAPI, const QString &ANomeRecurso);
    // The REST path of the enabled resource of that name; the name itself
    // when there is none.
    QString RetornaNomeServico(const QString &AIdAPI, const QString &ANomeRecurso);
    // {"documento":..., "operacao":..., "id_integracao": <number>}; raises
    // when Aid_integracao is not a number.
    static std::unique_ptr<nlohmann::ordered_json>
    RetornaHeadJson(const QString &ADocumento, const QString &AOperacao, const QString &Aid_integracao);
    // "delete" for D, "insert" for I, "update" for anything else.
    static QString RetornaOperacao(const QString &AOperacao);

    // Makes `dataSet` run on this instance's connection.
    void UsaConexao(TDBDataSet &dataSet) const;

    // Waits of the HTTP calls, in milliseconds: to connect, and for the
    // whole answer.
    int TempoConexaoMs = 10000;
    int TempoRespostaMs = 30000;

    TDatabase *const FDConnection = &FDConnection_;
    TQuery *const TDadosAPI = &TDadosAPI_;
    TQuery *const TIntegracaoRecurso = &TIntegracaoRecurso_;
    TQuery *const TIntegracaoLog = &TIntegracaoLog_;
    http::Client *const RESTClient = &RESTClient_;

    void FDConnectionBeforeConnect();
    void FDConnectionAfterConnect();
    void TIntegracaoRecursoAfterPost(TDataSet *dataSet);
    void TIntegracaoLogAfterPost(TDataSet *dataSet);

private:
    struct DadosApi;
    DadosApi LeDadosApi(const QString &idApi);
    http::Request MontaRequisicao(const DadosApi &api, http::Method metodo, const QString &servico,
                                  const TParametroRecurso &parametro, const nlohmann::ordered_json &json,
                                  TAutenticacao autenticacao) const;
    void GravaLogIntegracao(const QString &idApi, const QString &recurso, const QString &identificador,
                            int statusCode, const QString &chave, const QString &jsonEnvio,
                            const QString &retorno);
    void GravaLinhaLog(const QString &identificador, const checkoutapi::ResultadoIntegracao &resultado,
                       const QString &chave, const QString &jsonEnvio, const QString &retorno,
                       TDateTime agora);
    void AtualizaRecurso(const checkoutapi::ResultadoIntegracao &resultado, TDateTime agora);
    bool AbreRecurso(const QString &idApi, const QString &nomeRecurso);
    std::optional<QString> ServicoHabilitado(const QString &idApi, const QString &nomeRecurso);
    double ProximoValorSequencia(const QString &nome);

    TSession Session_;
    TDatabase FDConnection_{&Session_};
    TQuery TDadosAPI_;
    TQuery TIntegracaoRecurso_;
    TUpdateSQL UpdateRecurso_;
    TQuery TIntegracaoLog_;
    TUpdateSQL UpdateLog_;
    http::Client RESTClient_;
};
