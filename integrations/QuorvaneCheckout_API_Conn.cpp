/*
 * Sends JSON requests to a checkout API whose address and credentials are stored in the database,
 * and logs each call there. RequestJson reads the API's row, builds and sends the request, then
 * writes a log row and moves the resource's pointer in one transaction. The queries run on a
 * connection of their own, a sibling session of the module's, so the log commits apart from the
 * caller's work. That connection opens on demand and is set up by its connect handlers. Posting to
 * either cached dataset writes the row at once through its AfterPost handler.
 */
#include "QuorvaneCheckout_API_Conn.h"

#include "QuorvaneCheckout_API_ConnSQL.h"

#include "U_DataModule_Library.h"
#include "U_RotinasBanco.h"

#include "Conversions.h"
#include "Exceptions.h"
#include "TField.h"
#include "TTransaction.h"

#include <nlohmann/json.hpp>

namespace {

const QString NomeConexaoCheckout = QStringLiteral("QuorvaneCheckoutConn");

// The library's Exception carries its text as a QString; other exceptions only have what(), read
// here as UTF-8.
QString MensagemDaFalha(const std::exception &e)
{
    const auto *nossa = dynamic_cast<const Exception *>(&e);
    return nossa ? nossa->Message() : QString::fromUtf8(e.what());
}

// The API's key, passed around as text, is a whole number.
void DefineIdApi(TQuery &query, const QString &idApi)
{
    // Blanks around the key are dropped, so " 12 " binds 12.
    query.ParamByName(QStringLiteral("id_integracao_api"))->SetAsInteger(StrToInt(idApi.trimmed()));
}

// A failure of the call: its text becomes the error answer and the log's.
class FalhaDaChamada : public Exception
{
public:
    using Exception::Exception;
};

// Closes the catalogue queries however the log step ends.
class FechaCatalogoAoSair
{
public:
    FechaCatalogoAoSair(TQuery &a, TQuery &b) : A_(a), B_(b) {}
    ~FechaCatalogoAoSair()
    {
        // Each query has its own try, so a failure to close the first still lets the second close.
        // An exception leaving a destructor would end the program.
        for (TQuery *query : {&A_, &B_}) {
            try {
                query->Close();
            } catch (...) {
                // Closing a query of a lost connection must not end the call.
            }
        }
    }

private:
    TQuery &A_;
    TQuery &B_;
};

} // namespace

// One API row as read by LeDadosApi. All fields stay empty when the key has no row, and
// RequestJson takes an empty url as the sign of that or of a missing address.
struct TQuorvaneCheckoutConn::DadosApi
{
    QString url;
    QString usuario;
    QString senha;
    QString token;
};

// Only wires things up; the database is first reached when a query or FDConnection is opened. The
// handlers capture this, so the object must stay at the same address for as long as they can run.
TQuorvaneCheckoutConn::TQuorvaneCheckoutConn() : Session_(NomeConexaoCheckout)
{
    FDConnection->Name = QStringLiteral("FDConnection");
    FDConnection->DriverName = QStringLiteral("Ora");
    FDConnection->LoginPrompt = false;
    FDConnection->SetDatabaseName(NomeConexaoCheckout);
    // Replaces the usual login. The check for the library module comes first, in
    // FDConnectionBeforeConnect, because the next line dereferences that pointer.
    FDConnection->Connector = [this](const TStrings &) {
        FDConnectionBeforeConnect();
        return DataModule_Library->OpenSiblingSession();
    };
    FDConnection->AfterConnect = [this](TDatabase *) { FDConnectionAfterConnect(); };

    for (TQuery *query : {TDadosAPI, TIntegracaoRecurso, TIntegracaoLog})
        UsaConexao(*query);
    TDadosAPI->SQL->SetText(checkoutapi::SqlDadosApi());

    TIntegracaoRecurso->SQL->SetText(checkoutapi::SqlIntegracaoRecurso());
    // Edits are held in the cache until the AfterPost handler applies them with the update
    // object's SQL. Only ModifySQL is set here and only InsertSQL for the log, matching the one
    // edit and the one insert this class makes.
    TIntegracaoRecurso->CachedUpdates = true;
    UpdateRecurso_.ModifySQL->SetText(checkoutapi::SqlAtualizaRecurso());
    TIntegracaoRecurso->SetUpdateObject(&UpdateRecurso_);
    TIntegracaoRecurso->AfterPost = [this](TDataSet *ds) { TIntegracaoRecursoAfterPost(ds); };

    TIntegracaoLog->SQL->SetText(checkoutapi::SqlIntegracaoLog());
    TIntegracaoLog->CachedUpdates = true;
    UpdateLog_.InsertSQL->SetText(checkoutapi::SqlInsereLog());
    TIntegracaoLog->SetUpdateObject(&UpdateLog_);
    TIntegracaoLog->AfterPost = [this](TDataSet *ds) { TIntegracaoLogAfterPost(ds); };
}

TQuorvaneCheckoutConn::~TQuorvaneCheckoutConn()
{
    try {
        FDConnection->Close();
    } catch (...) {
        // The session goes with the database below in any case.
    }
}

void TQuorvaneCheckoutConn::UsaConexao(TDBDataSet &dataSet) const
{
    // Session and database name go together: they bind a query to this object's connection. Each
    // query in this file, local ones included, passes through here before it runs. The cast is
    // needed because this method is const while the dataset takes a non-const session.
    dataSet.SessionObject = const_cast<TSession *>(&Session_);
    dataSet.DatabaseName = NomeConexaoCheckout;
}

void TQuorvaneCheckoutConn::FDConnectionBeforeConnect()
{
    if (!DataModule_Library)
        throw Exception(QStringLiteral("Não foi possível conectar ao banco de dados."));
    // The database and account of the module's connection; the session is a
    // sibling of it, so no password is copied or needed.
    const TStrings &modulo = *DataModule_Library->Database1->Params;
    for (const QString &nome : {QStringLiteral("SERVER NAME"), QStringLiteral("USER NAME")})
        FDConnection->Params->SetValues(nome, modulo.Values(nome));
}

void TQuorvaneCheckoutConn::FDConnectionAfterConnect()
{
    // A connection whose set-up failed is not kept: the next statement
    // connects and sets it up again.
    try {
        // The role is enabled first, so the NLS block already runs under it. Both act on the
        // session just opened, before the statement that caused the connection.
        DataModule_Library->EnableApplicationRole(*FDConnection);
        TQuery nls;
        UsaConexao(nls);
        nls.SQL->SetText(QStringLiteral("BEGIN TELVO.SET_NLS_PARAMETERS; END;"));
        nls.ExecSQL();
    } catch (...) {
        FDConnection->Close();
        // Rethrown so that the statement that needed the connection fails too, instead of running
        // on a session half set up.
        throw;
    }
}

void TQuorvaneCheckoutConn::TIntegracaoRecursoAfterPost(TDataSet *)
{
    // ApplyUpdates sends the cached row to the database and CommitUpdates then clears the cache;
    // without the second step the same change would still be pending at the next post. Neither
    // ends the database transaction, which GravaLogIntegracao commits.
    TIntegracaoRecurso->ApplyUpdates();
    TIntegracaoRecurso->CommitUpdates();
}

void TQuorvaneCheckoutConn::TIntegracaoLogAfterPost(TDataSet *)
{
    TIntegracaoLog->ApplyUpdates();
    TIntegracaoLog->CommitUpdates();
}

TQuorvaneCheckoutConn::DadosApi TQuorvaneCheckoutConn::LeDadosApi(const QString &idApi)
{
    // Closed first because an earlier call that failed midway may have left it open with the old
    // key.
    TDadosAPI->Close();
    DefineIdApi(*TDadosAPI, idApi);
    TDadosAPI->Open();
    DadosApi api;
    if (!TDadosAPI->IsEmpty()) {
        api.url = TDadosAPI->FieldByName(QStringLiteral("URL"))->AsString();
        api.usuario = TDadosAPI->FieldByName(QStringLiteral("USUARIO"))->AsString();
        api.senha = TDadosAPI->FieldByName(QStringLiteral("SENHA"))->AsString();
        api.token = TDadosAPI->FieldByName(QStringLiteral("TOKEN"))->AsString();
    }
    // The values are copied out and the query is closed before the HTTP call, so no cursor stays
    // open while the service answers.
    TDadosAPI->Close();
    return api;
}

http::Request TQuorvaneCheckoutConn::MontaRequisicao(const DadosApi &api, http::Method metodo,
                                                     const QString &servico,
                                                     const TParametroRecurso &parametro,
                                                     const nlohmann::ordered_json &json,
                                                     TAutenticacao autenticacao) const
{
    // A fresh request per call: no header, parameter or credential of the
    // call before goes with this one.
    http::Request request;
    request.method = metodo;
    request.url = checkoutapi::EnderecoRecurso(api.url, servico, parametro);
    request.connectTimeoutMs = TempoConexaoMs;
    request.answerTimeoutMs = TempoRespostaMs;
    // The layer sends the credentials to this origin only, never along a
    // redirect to another.
    request.followRedirects = true;
    // Only BASIC sends user and password; any other value sends the token.
    if (autenticacao == TAutenticacao::BASIC) {
        request.basicUser = api.usuario;
        request.basicPassword = api.senha;
    } else {
        request.bearerToken = api.token;
    }
    if (checkoutapi::LevaCorpo(metodo)) {
        request.body = checkoutapi::TextoJson(json).toUtf8();
        request.contentType = "application/json";
    }
    return request;
}

// Returns "OK" or an error JSON, while AJsonRetorno receives the service's own body whenever an
// answer came, even one with an error status. Failures inside the try don't reach the caller as
// exceptions: they are logged and turned into the returned text.
QString TQuorvaneCheckoutConn::RequestJson(const QString &AIdAPI, const QString &AOperacao,
                                           const QString &AServico, const QString &ARecurso,
                                           const QString &Aid_integracao, const nlohmann::ordered_json &AJson,
                                           const TParametroRecurso &AParametro, int &AStatusCode,
                                           QString &AJsonRetorno, const QString &AMetodoLog,
                                           TAutenticacao AAutenticacao, bool AVerificaVigencia,
                                           bool ADataVigente)
{
    AJsonRetorno.clear();
    // AOperacao chooses the HTTP method, while AMetodoLog only chooses the identifier written to
    // the log, so the two may differ.
    const http::Method metodo = checkoutapi::RetornaTipoOperacao(AOperacao).metodo;
    const QString identificador = checkoutapi::RetornaTipoOperacao(AMetodoLog).identificador;
    // Kept for the log whatever the method, so the log row shows this JSON even when
    // MontaRequisicao sends no body.
    const QString enviado = checkoutapi::TextoJson(AJson);
    QString retorno;
    try {
        const DadosApi api = LeDadosApi(AIdAPI);
        if (api.url.isEmpty()) {
            // No request was made, so the status is set here. The throw leads to the common
            // handler, which logs the failure and returns the error JSON.
            AStatusCode = 500;
            AJsonRetorno = checkoutapi::RetornaJsonErro(checkoutapi::MsgUrlNaoInformada);
            throw FalhaDaChamada(checkoutapi::MsgUrlNaoInformada);
        }
        http::Response resposta;
        try {
            resposta =
                RESTClient->Send(MontaRequisicao(api, metodo, AServico, AParametro, AJson, AAutenticacao));
        } catch (const http::HttpError &) {
            // The transport's own words are not passed on; nothing came.
            throw FalhaDaChamada(checkoutapi::MsgErroAoExecutar);
        }
        retorno = QString::fromUtf8(resposta.body);
        AJsonRetorno = retorno;
        AStatusCode = resposta.status;
        // Statuses up to 299 count as success. With AVerificaVigencia set and ADataVigente false,
        // a 404 without a body gives the expired-link JSON and the call still returns "OK"; the
        // log then holds status 404 and an empty text. The same 404 with a body is a failure whose
        // message ends with that body.
        if (resposta.status > 299) {
            if (AVerificaVigencia && retorno.isEmpty() && resposta.status == 404 && !ADataVigente)
                AJsonRetorno = checkoutapi::RetornaJsonLinkExpirado(TDateTime::Now());
            else
                throw FalhaDaChamada(checkoutapi::MsgErroAoExecutar + retorno);
        }
    } catch (const std::exception &e) {
        const QString falha = MensagemDaFalha(e);
        GravaLogIntegracao(AIdAPI, ARecurso, identificador, AStatusCode, Aid_integracao, enviado, falha);
        return checkoutapi::RetornaJsonErro(falha);
    } catch (...) {
        GravaLogIntegracao(AIdAPI, ARecurso, identificador, AStatusCode, Aid_integracao, enviado,
                           checkoutapi::MsgErroAoExecutar);
        return checkoutapi::RetornaJsonErro(checkoutapi::MsgErroAoExecutar);
    }
    // Placed after the try, so the log of a successful call can't fall into the handlers above and
    // be written a second time.
    GravaLogIntegracao(AIdAPI, ARecurso, identificador, AStatusCode, Aid_integracao, enviado, retorno);
    return QStringLiteral("OK");
}

void TQuorvaneCheckoutConn::GravaLogIntegracao(const QString &idApi, const QString &recurso,
                                               const QString &identificador, int statusCode,
                                               const QString &chave, const QString &jsonEnvio,
                                               const QString &retorno)
{
    const checkoutapi::ResultadoIntegracao resultado = checkoutapi::ResultadoDoStatus(statusCode);
    // Declared outside the try, so the transaction object inside is destroyed first and the
    // queries close after it, also on the early return.
    const FechaCatalogoAoSair fecha(*TIntegracaoRecurso, *TIntegracaoLog);
    try {
        // One unit: the log row with its texts and the resource's pointer
        // stand together, or nothing is written; the resource is read inside
        // it, so a row another user removed meanwhile writes nothing.
        FDConnection->Open();
        TTransaction transacao(*FDConnection, TransactionPolicy::OwnOrSavepoint);
        if (!AbreRecurso(idApi, recurso))
            return;
        // One time for both writes, so the log row's TIMESTAMP_LOG equals the resource's
        // PONTEIRO_INTEGRACAO.
        const TDateTime agora = TDateTime::Now();
        // Needs the resource row that AbreRecurso left open, since the log row takes its
        // ID_INTEGRACAO_RECURSO from it.
        GravaLinhaLog(identificador, resultado, chave, jsonEnvio, retorno, agora);
        AtualizaRecurso(resultado, agora);
        transacao.Commit();
    } catch (...) {
        // Logging never makes a call fail.
    }
}

bool TQuorvaneCheckoutConn::AbreRecurso(const QString &idApi, const QString &nomeRecurso)
{
    TIntegracaoRecurso->Close();
    DefineIdApi(*TIntegracaoRecurso, idApi);
    TIntegracaoRecurso->ParamByName(QStringLiteral("nome_recurso"))->SetAsString(nomeRecurso);
    TIntegracaoRecurso->Open();
    // On true the query stays open on the resource's row, which GravaLinhaLog reads and
    // AtualizaRecurso edits; FechaCatalogoAoSair closes it later.
    return !TIntegracaoRecurso->IsEmpty();
}

void TQuorvaneCheckoutConn::GravaLinhaLog(const QString &identificador,
                                          const checkoutapi::ResultadoIntegracao &resultado,
                                          const QString &chave, const QString &jsonEnvio,
                                          const QString &retorno, TDateTime agora)
{
    // The key is drawn before the insert because two statements need it: the insert of the row and
    // the update that adds the texts.
    const double id = ProximoValorSequencia(checkoutapi::SequenciaLog);
    TIntegracaoLog->Close();
    TIntegracaoLog->Open();
    TIntegracaoLog->Insert();
    TIntegracaoLog->FieldByName(QStringLiteral("ID_INTEGRACAO_LOG"))->SetAsFloat(id);
    TIntegracaoLog->FieldByName(QStringLiteral("ID_INTEGRACAO_RECURSO"))
        ->SetAsFloat(TIntegracaoRecurso->FieldByName(QStringLiteral("ID_INTEGRACAO_RECURSO"))->AsFloat());
    TIntegracaoLog->FieldByName(QStringLiteral("TIMESTAMP_LOG"))->SetAsDateTime(agora);
    TIntegracaoLog->FieldByName(QStringLiteral("IDENTIFICADOR"))->SetAsString(identificador);
    TIntegracaoLog->FieldByName(QStringLiteral("CHAVE"))->SetAsString(chave);
    TIntegracaoLog->FieldByName(QStringLiteral("SITUACAO"))->SetAsString(resultado.situacao);
    TIntegracaoLog->FieldByName(QStringLiteral("RESOLVE_INTEGRACAO"))
        ->SetAsInteger(resultado.resolveIntegracao);
    // The post must come before the update below: its AfterPost handler inserts the row that the
    // update then finds by ID_INTEGRACAO_LOG.
    TIntegracaoLog->Post();

    TQuery textos;
    UsaConexao(textos);
    textos.SQL->SetText(checkoutapi::SqlAtualizaTextosLog());
    textos.ParamByName(QStringLiteral("JSON_ENVIO"))->SetAsMemo(jsonEnvio);
    // The same text fills JSON_RETORNO and MENSAGEM_RETORNO: the service's body after a success,
    // the failure message otherwise.
    textos.ParamByName(QStringLiteral("JSON_RETORNO"))->SetAsMemo(retorno);
    textos.ParamByName(QStringLiteral("MENSAGEM_RETORNO"))->SetAsMemo(retorno);
    textos.ParamByName(QStringLiteral("ID_INTEGRACAO_LOG"))->SetAsFloat(id);
    textos.ExecSQL();
}

void TQuorvaneCheckoutConn::AtualizaRecurso(const checkoutapi::ResultadoIntegracao &resultado,
                                            TDateTime agora)
{
    TIntegracaoRecurso->Edit();
    TIntegracaoRecurso->FieldByName(QStringLiteral("PONTEIRO_INTEGRACAO"))->SetAsDateTime(agora);
    TIntegracaoRecurso->FieldByName(QStringLiteral("ULTIMA_MENSAGEM"))->SetAsString(resultado.ultimaMensagem);
    // Like the log's post, this writes at once through AfterPost, inside the transaction still
    // open in GravaLogIntegracao.
    TIntegracaoRecurso->Post();
}

double TQuorvaneCheckoutConn::ProximoValorSequencia(const QString &nome)
{
    return ProximoSequencial(nome, *FDConnection);
}

std::optional<QString> TQuorvaneCheckoutConn::ServicoHabilitado(const QString &idApi,
                                                                const QString &nomeRecurso)
{
    TQuery query;
    UsaConexao(query);
    query.SQL->SetText(checkoutapi::SqlRecursoHabilitado());
    DefineIdApi(query, idApi);
    query.ParamByName(QStringLiteral("nome_recurso"))->SetAsString(nomeRecurso);
    query.Open();
    // No row and an empty name are different answers: nullopt means the resource is not enabled,
    // while a row with an empty first column gives an empty string. RecursoHabilitado is then true
    // and RetornaNomeServico returns that empty text; it falls back to ANomeRecurso only on
    // nullopt.
    if (query.IsEmpty())
        return std::nullopt;
    return query.Fields(0)->AsString();
}

bool TQuorvaneCheckoutConn::RecursoHabilitado(const QString &AIdAPI, const QString &ANomeRecurso)
{
    return ServicoHabilitado(AIdAPI, ANomeRecurso).has_value();
}

QString TQuorvaneCheckoutConn::RetornaNomeServico(const QString &AIdAPI, const QString &ANomeRecurso)
{
    return ServicoHabilitado(AIdAPI, ANomeRecurso).value_or(ANomeRecurso);
}

std::unique_ptr<nlohmann::ordered_json> TQuorvaneCheckoutConn::RetornaHeadJson(const QString &ADocumento,
                                                                               const QString &AOperacao,
                                                                               const QString &Aid_integracao)
{
    nlohmann::ordered_json id;
    try {
        // A number as JSON reads it; anything else would write an object
        // that is no JSON at all.
        id = nlohmann::ordered_json::parse(Aid_integracao.trimmed().toStdString());
    } catch (const nlohmann::ordered_json::exception &) {
    }
    // A failed parse leaves id null, so it ends here as well. "12" and "12.5" pass; an empty text,
    // "007" and a quoted "12" raise.
    if (!id.is_number())
        throw Exception(QStringLiteral("id_integracao não é um número: \"%1\"").arg(Aid_integracao));
    // The ordered type keeps the keys in the order they are added: documento, operacao,
    // id_integracao. The caller owns the object.
    auto head = std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::object());
    (*head)["documento"] = ADocumento.toStdString();
    (*head)["operacao"] = AOperacao.toStdString();
    (*head)["id_integracao"] = std::move(id);
    return head;
}

QString TQuorvaneCheckoutConn::RetornaOperacao(const QString &AOperacao)
{
    // Only the first letter counts, and in upper case: "D" gives delete, "I" gives insert, and
    // anything else, an empty text included, gives update.
    if (AOperacao.startsWith(QLatin1Char('D')))
        return QStringLiteral("delete");
    if (AOperacao.startsWith(QLatin1Char('I')))
        return QStringLiteral("insert");
    return QStringLiteral("update");
}
