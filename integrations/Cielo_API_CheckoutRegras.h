#pragma once

// The rules of the card checkout that need neither the network nor the
// database: the product object a link is sent, the status codes and the
// letters they give, what each answer carries (checked before anything is
// written), the tails of the capture and void paths, and the member search
// of an answer.

#include "QuorvaneCheckout_API_Regras.h"

#include "Exceptions.h"
#include "TDateTime.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace checkoutcartao {

// What the product object of a link is made of (TPedido's columns).
struct DadosProduto
{
    QString numeroPedido;
    QString descricaoProdutos;
    QString valorTotal; // whole cents
    QString peso;       // thousandths
};

// The product object of a link's creation; a change sends it without
// "showDescription".
nlohmann::ordered_json ProdutoJson(const DadosProduto &dados, bool comShowDescription);

// The code of a payment status text: only a to z are upper-cased, so an
// accented letter counts only as it is written.
int RetornaCodigoStatus(const QString &status);

// The letters a payment answer writes for its code; none for the codes
// that write nothing (0, 1 and 6).
struct LetrasPagamento
{
    QString situacao;       // the order's (payments of a link only)
    QString cartaoSituacao; // the card state
    QString operacao;       // the history row's
};
std::optional<LetrasPagamento> LetrasPagamentoLink(int codigo);
std::optional<LetrasPagamento> LetrasPagamentoOrderNumber(int codigo);

// The message of a capture answered with that status; none when it stands.
std::optional<QString> MensagemCaptura(int status);

// The answers as the steps read them. Each reader raises
// RetornoInvalido when the text is no JSON object, a member it reads is
// missing, an amount is not a whole number or a date not ISO 8601.
class RetornoInvalido : public Exception
{
public:
    explicit RetornoInvalido(const QString &motivo);
};

struct RetornoLink
{
    QString id;
    QString shortUrl;
    std::int64_t price = 0; // cents
    std::optional<TDateTime> expirationDate;
};
RetornoLink LeRetornoLink(const QString &json);

struct RetornoPagamentoLink
{
    QString orderNumber;
    TDateTime createdDate;
    QString status;
    std::int64_t price = 0;
};
// None when "orders" is empty.
std::optional<RetornoPagamentoLink> LeRetornoPagamentoLink(const QString &json);

struct RetornoPagamentoOrderNumber
{
    std::int64_t amount = 0;
    TDateTime createdDate;
    TDateTime finishedDate;
    QString status;
    QString authorizationCode;
    QString brand;
};
RetornoPagamentoOrderNumber LeRetornoPagamentoOrderNumber(const QString &json);

// The "status" of a capture or void answer.
int LeStatusTransacao(const QString &json);

// An ISO 8601 date of an answer as a UTC date and time.
std::optional<TDateTime> DataIsoUtc(const QString &texto);

// The tail of a capture ("capture") or void ("void") path: the acquirer's
// order number as one segment (left out when empty), the action, and the
// amount of the receivables when it differs from the amount sent.
TParametroRecurso CaudaTransacao(const QString &orderNumber, const QString &acao, const QString &valorEnviado,
                                 const QString &valorTotalNota);

// The text of the first member of that name (trimmed, a to z in any case)
// in a depth-first walk of the JSON object text; an array is searched by
// its first element. Empty when the text is no object, the member is
// missing, or anything fails.
QString CampoJson(const QString &json, const QString &nome);

// The failure texts of the answers.
inline const QString MsgRetornoVazio = QStringLiteral("Retorno da API vazio. Por favor verifique.");
inline const QString MsgRetornoInvalido = QStringLiteral("Retorno da API inválido: ");
inline const QString MsgErroCaptura = QStringLiteral("Erro ao capturar a transação: ");

} // namespace checkoutcartao
