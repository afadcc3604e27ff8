#pragma once

// The rules of a catalogued REST call that need neither the network nor the
// database: the operation letters, the outcome of a status, the address of a
// request, and the error and expired-link answers.

#include "HttpClient.h"

#include "TDateTime.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace checkoutapi {

// What one letter names: the HTTP method and the word of the log row. Only
// the first character counts; any letter but I, U, G and D is a PATCH.
struct TipoOperacao
{
    http::Method metodo = http::Method::Patch;
    QString identificador; // "INCLUSÃO", "ALTERAÇÃO", ...
};
TipoOperacao RetornaTipoOperacao(const QString &letra);

// Whether a request of that method carries the JSON object as its body.
bool LevaCorpo(http::Method metodo);

// How a call ended, by its HTTP status: the log row's SITUACAO and
// RESOLVE_INTEGRACAO, and the resource's ULTIMA_MENSAGEM.
struct ResultadoIntegracao
{
    QString situacao;
    QString ultimaMensagem;
    int resolveIntegracao = 1;
};
ResultadoIntegracao ResultadoDoStatus(int status);

// The tail of a request's address after its resource path: path segments,
// each sent as one percent-encoded segment (an id holding "/" or "?" stays
// one segment), and the pairs of a query.
struct TParametroRecurso
{
    QStringList Segmentos;
    std::vector<std::pair<QString, QString>> Consulta;
};

// The base address (the catalogue's, one trailing "/" already removed), "/",
// the resource path, then "/" and the tail's segments when there are any,
// then the tail's query.
QString EnderecoRecurso(const QString &base, const QString &servico, const TParametroRecurso &parametro);

// A moment of the local clock as the answers write it: ISO 8601 with
// milliseconds and "Z", although the value is local time.
QString DataIso(TDateTime momento);

// The JSON text of a value, compact, members in their order.
QString TextoJson(const nlohmann::ordered_json &json);

// {"errorCode":"404","status":"Erro","message":texto}: what a failed call
// returns (errorCode is always "404").
QString RetornaJsonErro(const QString &texto);

// What stands in for the payments of a payment link the acquirer no longer
// knows: one order whose payment is "EXPIRED", every date `agora`.
QString RetornaJsonLinkExpirado(TDateTime agora);

// The failure texts of a call.
inline const QString MsgUrlNaoInformada = QStringLiteral("URL API não informado.");
inline const QString MsgErroAoExecutar = QStringLiteral("Erro ao executar ");

} // namespace checkoutapi
