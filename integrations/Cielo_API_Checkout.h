#pragma once

// The card acquirer's checkout for the order windows: creates, changes,
// reads and deletes an order's payment link, reads its payments, captures
// or voids the card transaction, and records every answer on the order and
// in its card history.
//
// Each operation takes the order key (SEQUENCIAL_PEDIDO) as text, runs on a
// checkout connection of its own (a second one while a token is refreshed),
// returns "OK" or the text of what failed, leaves the acquirer's answer in
// AJsonRetorno and raises nothing. An instance keeps no state between
// operations.

#include "Cielo_API_CheckoutRegras.h"
#include "QuorvaneCheckout_API_Conn.h"

#include "TQuery.h"

#include <QString>

#include <functional>
#include <memory>

class TCieloCheckout
{
public:
    TCieloCheckout();
    ~TCieloCheckout();
    TCieloCheckout(const TCieloCheckout &) = delete;
    TCieloCheckout &operator=(const TCieloCheckout &) = delete;

    QString CriarLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno);
    QString AtualizarLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno);
    QString ConsultarLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno);
    QString ExcluirLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno);
    QString ConsultarPagamentoIDLink(const QString &AIdPedido, QString &AJsonRetorno);
    QString ConsultarPagamentoCheckoutOrderNumber(const QString &AIdPedido, QString &AJsonRetorno);
    QString CapturarTransacao(const QString &AIdPedido, QString &AJsonRetorno);
    QString CancelarTransacao(const QString &AIdPedido, QString &AJsonRetorno);

    // The first member of that name in the JSON text (CampoJson).
    QString getCamposJsonString(const QString &json, const QString &value);

    // Waits of the acquirer's calls, in milliseconds, handed to each
    // connection.
    int TempoConexaoMs = 10000;
    int TempoRespostaMs = 30000;

    // Makes each checkout connection an operation runs on; the default a
    // plain one with the waits above.
    std::function<std::unique_ptr<TQuorvaneCheckoutConn>()> FabricaConexao;

    TQuery *const TDadosAPI = &TDadosAPI_;
    TQuery *const TPedido = &TPedido_;

private:
    enum class Retorno { Link, PagamentoIDLink, PagamentoOrderNumber, Transacao };
    struct Operacao;

    QString Executa(const Operacao &operacao, const QString &AIdPedido, QString &AJsonRetorno);
    std::unique_ptr<TQuorvaneCheckoutConn> NovaConexao() const;
    void AtualizaPercentualPreAutorizacao(const QString &AIdPedido, TQuorvaneCheckoutConn &conexao);
    void AbrePedido(const QString &AIdPedido, TQuorvaneCheckoutConn &conexao);
    QString Chama(const Operacao &operacao, const QString &AIdPedido, QString &AJsonRetorno,
                  TQuorvaneCheckoutConn &conexao);
    nlohmann::ordered_json Requisicao(const Operacao &operacao) const;
    TParametroRecurso Cauda(const Operacao &operacao) const;
    void Responde(const Operacao &operacao, const QString &AIdPedido, const QString &AJsonRetorno,
                  TQuorvaneCheckoutConn &conexao);

    // The order's own checks before a call.
    void VerificaIdLink() const;
    void VerificaOrderNumber() const;
    void VerificaValores() const;
    void VerificaCancelamento() const;
    QString Campo(const char *nome) const;

    void ValidaToken(const QString &AIdPedido, const QString &idApi, TQuorvaneCheckoutConn &conexao);
    struct Token;
    Token GeraToken(const QString &AIdPedido, const QString &idApi) const;
    bool LinkVigente(const QString &AIdPedido, TQuorvaneCheckoutConn &conexao) const;

    // The answer steps, each writing as one unit on the operation's
    // connection.
    void ProcessaRetornoLink(const QString &AIdPedido, const QString &AJsonRetorno, const QString &letra,
                             TQuorvaneCheckoutConn &conexao);
    void ProcessaRetornoPagamentoIDLink(const QString &AIdPedido, const QString &AJsonRetorno,
                                        TQuorvaneCheckoutConn &conexao);
    void ProcessaRetornoPagamentoOrderNumber(const QString &AIdPedido, const QString &AJsonRetorno,
                                             TQuorvaneCheckoutConn &conexao);
    void ProcessaRetornoTransacao(const QString &AIdPedido, const QString &AJsonRetorno, const QString &letra,
                                  double valorCentavos, TQuorvaneCheckoutConn &conexao);

    TQuery TDadosAPI_;
    TQuery TPedido_;
};
