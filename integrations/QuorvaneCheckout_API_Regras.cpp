/*
 * Works out the parts of a catalogued call that depend only on its arguments: the method for a
 * letter, the address, the outcome of a status and the JSON answers. No function keeps state, so
 * they can be called in any order. The answer builders fill ordered objects member by member and
 * hand them to TextoJson, so the order of the assignments is the order in the text.
 */
#include "QuorvaneCheckout_API_Regras.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QTime>

namespace checkoutapi {

using JsonOrdenado = nlohmann::ordered_json;

QString TextoJson(const JsonOrdenado &json)
{
    // A text that came in as invalid UTF-8 was already replaced when it
    // became a QString; the handler keeps dump from raising all the same.
    return QString::fromStdString(json.dump(-1, ' ', false, JsonOrdenado::error_handler_t::replace));
}

TipoOperacao RetornaTipoOperacao(const QString &letra)
{
    // Calling front() on an empty QString is not allowed, so an empty letter becomes the zero
    // character, which matches no case and ends as PATCH. The match is case-sensitive: "i" is a
    // PATCH too.
    switch (letra.isEmpty() ? char16_t() : letra.front().unicode()) {
    case 'I':
        return {http::Method::Post, QStringLiteral("INCLUSÃO")};
    case 'U':
        return {http::Method::Put, QStringLiteral("ALTERAÇÃO")};
    case 'G':
        return {http::Method::Get, QStringLiteral("CONSULTA")};
    case 'D':
        return {http::Method::Delete, QStringLiteral("EXCLUSÃO")};
    default:
        return {http::Method::Patch, QStringLiteral("PATCH")};
    }
}

bool LevaCorpo(http::Method metodo)
{
    return metodo == http::Method::Post || metodo == http::Method::Put || metodo == http::Method::Patch;
}

ResultadoIntegracao ResultadoDoStatus(int status)
{
    const QString pendencias = QStringLiteral("Integração com pendências");
    // Only this range gives resolveIntegracao 0: a 204 is finished, while a 404 gets the client
    // text and 1.
    if (status >= 200 && status <= 299)
        return {QStringLiteral("Integração Concluida"), QStringLiteral("Integração OK"), 0};
    if (status >= 300 && status <= 414)
        return {QStringLiteral("Integração Pendente (Cliente)"), pendencias, 1};
    if (status >= 500 && status <= 511)
        return {QStringLiteral("Integração Pendente (Servidor)"), pendencias, 1};
    // Winsock's connection-refused code, not an HTTP status, so it lies outside the ranges above.
    if (status == 10061)
        return {QStringLiteral("Conexão Recusada (Servidor não está online)"),
                QStringLiteral("Não Houve Integração"), 1};
    return {QStringLiteral("ERRO DESCONHECIDO"), pendencias, 1};
}

namespace {

// One segment of a path, percent-encoded; "." and ".." too, which an
// address would otherwise read as steps up its path.
QString SegmentoCodificado(const QString &segmento)
{
    // A dot is an unreserved character that percent-encoding normally leaves alone, so these two
    // are replaced by hand: ".." becomes "%2E%2E".
    if (segmento == QLatin1String(".") || segmento == QLatin1String(".."))
        return QString(segmento).replace(QLatin1Char('.'), QLatin1String("%2E"));
    return http::PercentEncode(segmento);
}

} // namespace

QString EnderecoRecurso(const QString &base, const QString &servico, const TParametroRecurso &parametro)
{
    // The segments are encoded before the join, so only the joining slashes separate them: "a/b"
    // and "7" give "a%2Fb/7". The service path goes in unencoded and keeps its own slashes.
    QStringList segmentos;
    for (const QString &segmento : parametro.Segmentos)
        segmentos << SegmentoCodificado(segmento);
    const QString cauda = segmentos.join(QLatin1Char('/'));
    QString endereco = base + QLatin1Char('/') + servico;
    if (!cauda.isEmpty())
        endereco += QLatin1Char('/') + cauda;
    return parametro.Consulta.empty() ? endereco : http::WithQuery(endereco, parametro.Consulta);
}

QString DataIso(TDateTime momento)
{
    QDate data;
    QTime hora;
    momento.Split(data, hora);
    return data.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
           hora.toString(QStringLiteral("HH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString RetornaJsonErro(const QString &texto)
{
    JsonOrdenado erro = JsonOrdenado::object();
    erro["errorCode"] = "404";
    erro["status"] = "Erro";
    erro["message"] = texto.toStdString();
    return TextoJson(erro);
}

QString RetornaJsonLinkExpirado(TDateTime agora)
{
    // Formatted once, so the three createdDate members are identical.
    const std::string data = DataIso(agora).toStdString();
    JsonOrdenado pagamento = JsonOrdenado::object();
    pagamento["$id"] = "3";
    pagamento["price"] = "0";
    pagamento["numberOfPayments"] = "1";
    pagamento["createdDate"] = data;
    pagamento["status"] = "EXPIRED";
    JsonOrdenado pedido = JsonOrdenado::object();
    pedido["$id"] = "2";
    pedido["orderNumber"] = "";
    pedido["createdDate"] = data;
    pedido["payment"] = std::move(pagamento);
    JsonOrdenado resposta = JsonOrdenado::object();
    resposta["$id"] = "1";
    resposta["productId"] = "";
    resposta["createdDate"] = data;
    // The explicit array() keeps "orders" a list although it holds a single order.
    resposta["orders"] = JsonOrdenado::array({std::move(pedido)});
    return TextoJson(resposta);
}

} // namespace checkoutapi
