/*
 * Runs the operations on an order's payment link and card transaction through one shared sequence.
 * The public operations describe what differs between them in an Operacao and hand it to Executa.
 * That opens the order's row in TPedido, runs the listed checks, lets Chama renew the bearer token
 * and send the request, then lets Responde write the answer to the order and its card history.
 * Checks, request and answer read that row through Campo, so AbrePedido has to come first and the
 * row stays open until the end. Failures travel as exceptions inside and leave Executa as text.
 */
#include "Cielo_API_Checkout.h"
#include "Cielo_API_CheckoutSQL.h"

#include "Conversions.h"
#include "Exceptions.h"
#include "TField.h"
#include "TTransaction.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Both the result handed to the caller and the value RequestJson's result is compared with:
// Executa records an answer only when the call gave exactly this text, and returns any other text
// unchanged.
const QString ResultadoOk = QStringLiteral("OK");
const QString MsgPedidoNaoEncontrado = QStringLiteral("Pedido não foi encontrado, Verifique.");
const QString MsgEspecieNaoConfigurada =
    QStringLiteral("Espécie de Cobrança não configurada para Checkout Cielo, Verifique.");
const QString MsgSemIdLink = QStringLiteral("ID Link Checkout Cielo não localizado, Verifique.");
const QString MsgSemOrderNumber = QStringLiteral("Order Number Link não gerado para o pedido, Verifique.");
const QString MsgJaCancelado = QStringLiteral("A Transação já está cancelado no sistema Cielo, Verifique.");
const QString MsgValorNota = QStringLiteral(
    "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique.");
const QString MsgFalhaToken = QStringLiteral("Falha ao gerar novo token.");
const QString MsgFalhaInesperada = QStringLiteral("Falha inesperada no checkout de cartão.");

// Exceptions of the application's own type carry their text in Message(); the rest, such as a JSON
// parse error, give what(), read here as UTF-8.
QString TextoDaFalha(const std::exception &e)
{
    const auto *nossa = dynamic_cast<const Exception *>(&e);
    return nossa ? nossa->Message() : QString::fromUtf8(e.what());
}

// Closes the order's query however the operation ends.
class FechaAoSair
{
public:
    explicit FechaAoSair(TQuery &query) : Query_(query) {}
    ~FechaAoSair()
    {
        // An exception that left a destructor would end the program, so a failing Close is
        // swallowed here.
        try {
            Query_.Close();
        } catch (...) {
            // A query of a lost connection closes with it.
        }
    }
    FechaAoSair(const FechaAoSair &) = delete;
    FechaAoSair &operator=(const FechaAoSair &) = delete;

private:
    TQuery &Query_;
};

// A statement run on the operation's connection.
class Comando
{
public:
    // Binds the statement to the given connection, which the caller owns and which must outlive
    // this object. Parameters are filled after construction, and then either Executa runs the
    // statement or Query().Open() reads rows.
    Comando(TQuorvaneCheckoutConn &conexao, const QString &sql)
    {
        conexao.UsaConexao(Query_);
        Query_.SQL->SetText(sql);
    }
    TParam *P(const char *nome) { return Query_.ParamByName(QString::fromLatin1(nome)); }
    void Texto(const char *nome, const QString &valor) { P(nome)->SetAsString(valor); }
    // An absent value clears the parameter instead of leaving it unset, so a history row without a
    // validity still binds every parameter.
    void Data(const char *nome, std::optional<TDateTime> valor)
    {
        if (valor)
            P(nome)->SetAsDateTime(*valor);
        else
            P(nome)->Clear();
    }
    void Numero(const char *nome, std::optional<double> valor)
    {
        if (valor)
            P(nome)->SetAsFloat(*valor);
        else
            P(nome)->Clear();
    }
    void Executa() { Query_.ExecSQL(); }
    TQuery &Query() { return Query_; }

private:
    TQuery Query_;
};

// The key arrives as text and is bound as a number: " 1234 " gives 1234, while an empty or
// non-numeric text gives 0 rather than an error. Whether such an order exists is left to the query
// that uses the key.
double ChavePedido(const QString &AIdPedido)
{
    bool ok = false;
    const double chave = AIdPedido.trimmed().toDouble(&ok);
    return ok ? chave : 0;
}

// One row of the card history.
struct LinhaHistorico
{
    // The order of these fields matters: the two payment answers fill the struct by position, so a
    // field inserted or moved here shifts their values without necessarily failing to compile.
    QString operacao;
    TDateTime data;
    TDateTime dataEvento;
    // Validity and value stay empty where they do not apply, as on the row of a deleted link, and
    // are then bound as cleared parameters.
    std::optional<TDateTime> vigencia;
    // In currency units, not cents: the answer steps divide by 100 before filling it.
    std::optional<double> valor;
    int status = 0;
    QString bandeira;
    QString codigoAutorizacao;
    QString link;
};

// Writes one history row on the connection passed in. The answer steps call it between opening
// their transaction and its Commit, so the row and the change to the order are committed together.
void InsereHistorico(TQuorvaneCheckoutConn &conexao, const QString &AIdPedido, const LinhaHistorico &linha)
{
    Comando insere(conexao, checkoutcartao::SqlInsereHistorico());
    insere.P("SEQUENCIAL_PEDIDO")->SetAsFloat(ChavePedido(AIdPedido));
    insere.Texto("OPERACAO", linha.operacao);
    insere.Data("DATA", linha.data);
    insere.Data("DATA_EVENTO", linha.dataEvento);
    insere.Data("VIGENCIA_AUTORIZACAO", linha.vigencia);
    insere.Numero("VALOR", linha.valor);
    insere.P("STATUS")->SetAsInteger(linha.status);
    insere.Texto("BANDEIRA", linha.bandeira);
    insere.Texto("CODIGO_AUTORIZACAO", linha.codigoAutorizacao);
    insere.Texto("LINK_PREAUTORIZACAO", linha.link);
    insere.Executa();
}

// Inside an answer's unit: the order is still there (another user may have
// removed it since it was read), or nothing is written.
void TravaPedido(TQuorvaneCheckoutConn &conexao, const QString &AIdPedido)
{
    Comando trava(conexao, checkoutcartao::SqlTravaPedido());
    trava.P("SEQUENCIAL_PEDIDO")->SetAsFloat(ChavePedido(AIdPedido));
    trava.Query().Open();
    // Throwing here leaves the caller's unit before its Commit and before the order's update and
    // the history row are run.
    if (trava.Query().IsEmpty())
        throw Exception(MsgPedidoNaoEncontrado);
}

void ExecutaBloco(TQuorvaneCheckoutConn &conexao, const QString &sql)
{
    Comando(conexao, sql).Executa();
}

// The validity a link or payment gets when the answer gives none.
constexpr double QuinzeDias = 360.0 / 24.0;

// An empty answer cannot be read as JSON, so it gets its own message. The deletion of a link is
// the one answer step that skips this check, because it takes nothing from the text.
void VerificaRetornoNaoVazio(const QString &AJsonRetorno)
{
    if (AJsonRetorno.isEmpty())
        throw Exception(checkoutcartao::MsgRetornoVazio);
}

} // namespace

// What differs between the operations.
struct TCieloCheckout::Operacao
{
    // Which path segments follow the resource in the request; Cauda() turns the choice into values
    // from the order's row.
    enum class Cauda { Nenhuma, IdLink, PagamentosLink, OrderNumber, Captura, Estorno };

    QString recurso;
    // The letter sent with the request. It can differ from letraRetorno, which steers the
    // recording of the answer: a void is sent with "U" but recorded with "D".
    QString letra;
    Retorno retorno;
    // Read for link and transaction answers only. For a link "D" means deletion and any other
    // letter an active link; for a transaction "U" means capture and any other letter a void.
    QString letraRetorno;
    Cauda cauda = Cauda::Nenhuma;
    // Run in list order after the order is opened; the first one that throws ends the operation,
    // and its message is the one the caller sees.
    std::vector<void (TCieloCheckout::*)() const> verificacoes;
    // Makes Executa run the percentage block before it reads the order, and is passed on to
    // ProdutoJson so that a creation can be told from an update.
    bool criaLink = false;
    bool enviaProduto = false;
};

struct TCieloCheckout::Token
{
    QString acesso;
    TDateTime validade;
};

TCieloCheckout::TCieloCheckout()
{
    // The texts are set once, while connection and parameters are bound again at each use, because
    // a checkout connection lives no longer than the operation that made it.
    TDadosAPI->SQL->SetText(checkoutcartao::SqlDadosApi());
    TPedido->SQL->SetText(checkoutcartao::SqlPedido());
}

TCieloCheckout::~TCieloCheckout() = default;

QString TCieloCheckout::CriarLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno)
{
    // The check list is empty because a creation needs no earlier link. The two flags are set
    // afterwards, since the initializer stops before them and leaves them false.
    Operacao op{QStringLiteral("CriarLinkPagamento"),
                QStringLiteral("I"),
                Retorno::Link,
                QStringLiteral("I"),
                Operacao::Cauda::Nenhuma,
                {}};
    op.criaLink = true;
    op.enviaProduto = true;
    return Executa(op, AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::AtualizarLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno)
{
    Operacao op{QStringLiteral("AtualizarLinkPagamento"),
                QStringLiteral("U"),
                Retorno::Link,
                QStringLiteral("U"),
                Operacao::Cauda::IdLink,
                {&TCieloCheckout::VerificaIdLink}};
    // The product is sent again as on creation, but criaLink stays false, so the percentage block
    // does not run and ProdutoJson is told that this is not a new link.
    op.enviaProduto = true;
    return Executa(op, AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::ConsultarLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno)
{
    // Although it only reads at the acquirer, this operation writes here: its answer takes the
    // same path as a creation, so the order's link fields are refreshed, a history row is added
    // and the notification block runs.
    return Executa({QStringLiteral("ConsultarLinkPagamento"),
                    QStringLiteral("G"),
                    Retorno::Link,
                    QStringLiteral("G"),
                    Operacao::Cauda::IdLink,
                    {&TCieloCheckout::VerificaIdLink}},
                   AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::ExcluirLinkPagamento(const QString &AIdPedido, QString &AJsonRetorno)
{
    return Executa({QStringLiteral("ExcluirLinkPagamento"),
                    QStringLiteral("D"),
                    Retorno::Link,
                    QStringLiteral("D"),
                    Operacao::Cauda::IdLink,
                    {&TCieloCheckout::VerificaIdLink}},
                   AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::ConsultarPagamentoIDLink(const QString &AIdPedido, QString &AJsonRetorno)
{
    // This answer is where the order gets its ORDER_NUMBER_LINK, which
    // ConsultarPagamentoCheckoutOrderNumber demands, so the payments of a link have to be read
    // before a payment can be looked up by order number.
    return Executa({QStringLiteral("ConsultarPagamentoIDLink"),
                    QStringLiteral("G"),
                    Retorno::PagamentoIDLink,
                    QStringLiteral("G"),
                    Operacao::Cauda::PagamentosLink,
                    {&TCieloCheckout::VerificaIdLink}},
                   AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber(const QString &AIdPedido, QString &AJsonRetorno)
{
    return Executa({QStringLiteral("ConsultarPagamentoCheckoutOrderNumber"),
                    QStringLiteral("G"),
                    Retorno::PagamentoOrderNumber,
                    QStringLiteral("G"),
                    Operacao::Cauda::OrderNumber,
                    {&TCieloCheckout::VerificaOrderNumber}},
                   AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::CapturarTransacao(const QString &AIdPedido, QString &AJsonRetorno)
{
    return Executa({QStringLiteral("CapturarTransacao"),
                    QStringLiteral("U"),
                    Retorno::Transacao,
                    QStringLiteral("U"),
                    Operacao::Cauda::Captura,
                    {&TCieloCheckout::VerificaValores}},
                   AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::CancelarTransacao(const QString &AIdPedido, QString &AJsonRetorno)
{
    // Capture and void share the Transacao answer, so the "D" for the answer is what tells them
    // apart. VerificaCancelamento stands first so that an order already cancelled gets that
    // message even when its values would fail too.
    return Executa({QStringLiteral("CancelarTransacao"),
                    QStringLiteral("U"),
                    Retorno::Transacao,
                    QStringLiteral("D"),
                    Operacao::Cauda::Estorno,
                    {&TCieloCheckout::VerificaCancelamento, &TCieloCheckout::VerificaValores}},
                   AIdPedido, AJsonRetorno);
}

QString TCieloCheckout::getCamposJsonString(const QString &json, const QString &value)
{
    // Despite its name, the second parameter is the name of the member to look for, not its
    // content.
    return checkoutcartao::CampoJson(json, value);
}

std::unique_ptr<TQuorvaneCheckoutConn> TCieloCheckout::NovaConexao() const
{
    // A factory's connection is used as it comes: the two waits below are applied to the default
    // connection only, so a factory must set its own.
    if (FabricaConexao)
        return FabricaConexao();
    auto conexao = std::make_unique<TQuorvaneCheckoutConn>();
    conexao->TempoConexaoMs = TempoConexaoMs;
    conexao->TempoRespostaMs = TempoRespostaMs;
    return conexao;
}

QString TCieloCheckout::Executa(const Operacao &operacao, const QString &AIdPedido, QString &AJsonRetorno)
{
    try {
        const std::unique_ptr<TQuorvaneCheckoutConn> conexao = NovaConexao();
        // Declared after the connection, so it is destroyed first: the order's query is closed
        // while the connection it runs on still exists.
        const FechaAoSair fecha(*TPedido);
        // Runs before the order is opened, so whatever the block changes is already in place when
        // AbrePedido reads the row.
        if (operacao.criaLink)
            AtualizaPercentualPreAutorizacao(AIdPedido, *conexao);
        AbrePedido(AIdPedido, *conexao);
        for (const auto verifica : operacao.verificacoes)
            (this->*verifica)();
        QString resultado = ResultadoOk;
        // With the resource disabled the result stays "OK" and Responde still runs, on an empty
        // text. The deletion of a link is then recorded locally, while the other operations end
        // with the empty-answer message.
        if (conexao->RecursoHabilitado(Campo("ID_INTEGRACAO_API"), operacao.recurso))
            resultado = Chama(operacao, AIdPedido, AJsonRetorno, *conexao);
        else
            AJsonRetorno.clear(); // nothing was asked, so nothing answered
        if (resultado != ResultadoOk)
            return resultado;
        // By now the acquirer has acted, and an error here concerns only the local recording.
        // AJsonRetorno keeps the answer, so the caller gets both the failure text and what the
        // acquirer said.
        try {
            Responde(operacao, AIdPedido, AJsonRetorno, *conexao);
        } catch (const std::exception &e) {
            return TextoDaFalha(e);
        }
        return ResultadoOk;
    } catch (const std::exception &e) {
        return TextoDaFalha(e);
    } catch (...) {
        // Catches what does not derive from std::exception, so that nothing thrown during the
        // operation reaches the caller.
        return MsgFalhaInesperada;
    }
}

void TCieloCheckout::AtualizaPercentualPreAutorizacao(const QString &AIdPedido,
                                                      TQuorvaneCheckoutConn &conexao)
{
    // Without a usable key there is nothing to update; AbrePedido runs next and decides what the
    // caller is told about such an order.
    if (AIdPedido.isEmpty() || AIdPedido == QStringLiteral("0"))
        return;
    Comando bloco(conexao, checkoutcartao::SqlAtualizaPercentual());
    bloco.P("p_sequencial_pedido")->SetAsFloat(ChavePedido(AIdPedido));
    bloco.Executa();
}

void TCieloCheckout::AbrePedido(const QString &AIdPedido, TQuorvaneCheckoutConn &conexao)
{
    // The query may still be tied to an earlier operation's connection, so it is closed and bound
    // to the current one before the new key is set.
    TPedido->Close();
    conexao.UsaConexao(*TPedido);
    TPedido->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(ChavePedido(AIdPedido));
    TPedido->Open();
    if (TPedido->IsEmpty())
        throw Exception(MsgPedidoNaoEncontrado);
    // Only integration type 1 goes on; an order of another type is refused before a token is
    // requested or anything is sent.
    if (TPedido->FieldByName(QStringLiteral("TIPO_INTEGRACAO_API"))->AsFloat() != 1)
        throw Exception(MsgEspecieNaoConfigurada);
}

QString TCieloCheckout::Campo(const char *nome) const
{
    // Reads the row opened by AbrePedido, so it is valid only until Executa returns. The row is
    // not read again after the call: the answer steps see the order as it was before the request.
    return TPedido_.FieldByName(QString::fromLatin1(nome))->AsString();
}

void TCieloCheckout::VerificaIdLink() const
{
    // Trimmed, so an id of blanks counts as missing and never becomes a path segment.
    if (Campo("ID_LINK").trimmed().isEmpty())
        throw Exception(MsgSemIdLink);
}

void TCieloCheckout::VerificaOrderNumber() const
{
    if (Campo("ORDER_NUMBER_LINK").isEmpty())
        throw Exception(MsgSemOrderNumber);
}

void TCieloCheckout::VerificaValores() const
{
    // Both amounts are whole numbers of cents held as text. With 15000 sent, a note of 15000
    // passes and one of 15001 is refused; a text that is not a whole number counts as 0.
    if (Campo("VALOR_ENVIADO").toLongLong() < Campo("VALOR_TOTAL_NOTA").toLongLong())
        throw Exception(MsgValorNota);
}

void TCieloCheckout::VerificaCancelamento() const
{
    // "C" is the letter stored both after a void and after the deletion of a link, so either one
    // blocks a later cancellation.
    if (Campo("CARTAO_SITUACAO") == QStringLiteral("C"))
        throw Exception(MsgJaCancelado);
}

QString TCieloCheckout::Chama(const Operacao &operacao, const QString &AIdPedido, QString &AJsonRetorno,
                              TQuorvaneCheckoutConn &conexao)
{
    try {
        const QString idApi = Campo("ID_INTEGRACAO_API");
        const bool paginaDePagamentos = operacao.retorno == Retorno::PagamentoIDLink;
        // Only the reading of a link's payments asks whether the link is still valid; the other
        // operations pass true without a query.
        const bool vigente = paginaDePagamentos ? LinkVigente(AIdPedido, conexao) : true;
        // Must precede RequestJson: the request is given the API's id but no token, so a fresh
        // token has to be stored in the catalogue by then.
        ValidaToken(AIdPedido, idApi, conexao);
        const QString servico = conexao.RetornaNomeServico(idApi, operacao.recurso);
        int status = 0;
        return conexao.RequestJson(idApi, operacao.letra, servico, operacao.recurso, AIdPedido,
                                   Requisicao(operacao), Cauda(operacao), status, AJsonRetorno,
                                   operacao.letra, TAutenticacao::OAUTH2, paginaDePagamentos, vigente);
    } catch (const std::exception &e) {
        return TextoDaFalha(e);
    }
}

Json TCieloCheckout::Requisicao(const Operacao &operacao) const
{
    // Operations that send no product pass an empty JSON object and put all they have to say in
    // the path.
    if (!operacao.enviaProduto)
        return Json::object();
    return checkoutcartao::ProdutoJson(
        {Campo("NUMERO_PEDIDO"), Campo("DESCRICAO_PRODUTOS"), Campo("VALOR_TOTAL"), Campo("PESO")},
        operacao.criaLink);
}

TParametroRecurso TCieloCheckout::Cauda(const Operacao &operacao) const
{
    using C = Operacao::Cauda;
    TParametroRecurso cauda;
    switch (operacao.cauda) {
    case C::Nenhuma:
        break;
    case C::IdLink:
        cauda.Segmentos << Campo("ID_LINK");
        break;
    case C::PagamentosLink:
        cauda.Segmentos << Campo("ID_LINK") << QStringLiteral("payments");
        break;
    case C::OrderNumber:
        cauda.Segmentos << Campo("ORDER_NUMBER_LINK");
        break;
    case C::Captura:
    case C::Estorno:
        // The sent amount and the note's total go along with the verb, so the tail is built by the
        // shared rules instead of from plain segments; "capture" and "void" are the only
        // difference between the two cases.
        cauda = checkoutcartao::CaudaTransacao(Campo("ORDER_NUMBER_LINK"),
                                               operacao.cauda == C::Captura ? QStringLiteral("capture")
                                                                            : QStringLiteral("void"),
                                               Campo("VALOR_ENVIADO"), Campo("VALOR_TOTAL_NOTA"));
        break;
    }
    return cauda;
}

void TCieloCheckout::Responde(const Operacao &operacao, const QString &AIdPedido, const QString &AJsonRetorno,
                              TQuorvaneCheckoutConn &conexao)
{
    switch (operacao.retorno) {
    case Retorno::Link:
        ProcessaRetornoLink(AIdPedido, AJsonRetorno, operacao.letraRetorno, conexao);
        break;
    case Retorno::PagamentoIDLink:
        ProcessaRetornoPagamentoIDLink(AIdPedido, AJsonRetorno, conexao);
        break;
    case Retorno::PagamentoOrderNumber:
        ProcessaRetornoPagamentoOrderNumber(AIdPedido, AJsonRetorno, conexao);
        break;
    case Retorno::Transacao:
        ProcessaRetornoTransacao(AIdPedido, AJsonRetorno, operacao.letraRetorno,
                                 Campo("VALOR_TOTAL_NOTA").toDouble(), conexao);
        break;
    }
}

// ---- The bearer token ---------------------------------------------------------

void TCieloCheckout::ValidaToken(const QString &AIdPedido, const QString &idApi,
                                 TQuorvaneCheckoutConn &conexao)
{
    TDadosAPI->Close();
    conexao.UsaConexao(*TDadosAPI);
    TDadosAPI->ParamByName(QStringLiteral("id_integracao_api"))->SetAsFloat(idApi.toDouble());
    TDadosAPI->Open();
    const FechaAoSair fecha(*TDadosAPI);
    TField *validade = TDadosAPI->FieldByName(QStringLiteral("VALIDADE_TOKEN"));
    // The token is kept while now is strictly before its validity, compared in milliseconds. A
    // missing row or a null validity counts as expired and leads to a new token.
    if (!TDadosAPI->IsEmpty() && !validade->IsNull() &&
        TDateTime::Now().ToMilliseconds() < validade->AsDateTime().ToMilliseconds())
        return;
    try {
        const Token token = GeraToken(AIdPedido, idApi);
        Comando grava(conexao, checkoutcartao::SqlGravaToken());
        grava.Texto("TOKEN", token.acesso);
        grava.Data("VALIDADE_TOKEN", token.validade);
        grava.P("ID_INTEGRACAO_API")->SetAsFloat(idApi.toDouble());
        grava.Executa();
    } catch (...) {
        // Whatever went wrong, in the request, in the parsing or in the storing, becomes one
        // message. Chama catches it and returns it as the result, so the actual request is not
        // sent.
        throw Exception(MsgFalhaToken);
    }
}

TCieloCheckout::Token TCieloCheckout::GeraToken(const QString &AIdPedido, const QString &idApi) const
{
    const std::unique_ptr<TQuorvaneCheckoutConn> conexao = NovaConexao();
    const QString recurso = QStringLiteral("Token");
    if (!conexao->RecursoHabilitado(idApi, recurso))
        throw Exception(MsgFalhaToken);
    int status = 0;
    QString resposta;
    // An empty resource name: the call is not logged, so the answer's token
    // is kept nowhere but in the catalogue.
    const QString resultado = conexao->RequestJson(
        idApi, QStringLiteral("I"), conexao->RetornaNomeServico(idApi, recurso), QString(), AIdPedido,
        Json::object(), {}, status, resposta, QStringLiteral("I"), TAutenticacao::BASIC, false, true);
    // The status is checked as well as the result text: only 200 to 299 counts as a token answer,
    // so the body of an error is never parsed for a token.
    if (resultado != ResultadoOk || status < 200 || status > 299)
        throw Exception(MsgFalhaToken);
    // A malformed text or a missing member throws. token_type is looked up only to require its
    // presence, and its value is not used.
    const Json objeto = Json::parse(resposta.toStdString());
    Token token;
    token.acesso = QString::fromStdString(objeto.at("access_token").get<std::string>());
    (void)objeto.at("token_type");
    const Json &expira = objeto.at("expires_in");
    // The lifetime is accepted as a JSON integer or as digits in a string: 1200 and "1200" both
    // give 1200 seconds, whereas "abc" clears ok and is refused below.
    bool ok = expira.is_number_integer();
    const qlonglong segundos =
        ok ? expira.get<qlonglong>() : QString::fromStdString(expira.get<std::string>()).toLongLong(&ok);
    if (!ok || token.acesso.isEmpty())
        throw Exception(MsgFalhaToken);
    // Seconds become milliseconds before they are added: a lifetime of 1200 puts the validity
    // 1,200,000 ms, or 20 minutes, after now. The clock is read after the answer arrives.
    token.validade = TDateTime::FromMilliseconds(TDateTime::Now().ToMilliseconds() + segundos * 1000);
    return token;
}

bool TCieloCheckout::LinkVigente(const QString &AIdPedido, TQuorvaneCheckoutConn &conexao) const
{
    Comando vigente(conexao, checkoutcartao::SqlLinkVigente());
    vigente.P("SEQUENCIAL_PEDIDO")->SetAsFloat(ChavePedido(AIdPedido));
    vigente.Query().Open();
    // The statement does the judging; one returned row is enough for the link to count as valid.
    return !vigente.Query().IsEmpty();
}

// ---- The answers ----------------------------------------------------------------

void TCieloCheckout::ProcessaRetornoLink(const QString &AIdPedido, const QString &AJsonRetorno,
                                         const QString &letra, TQuorvaneCheckoutConn &conexao)
{
    const bool exclusao = letra == QStringLiteral("D");
    if (!exclusao)
        VerificaRetornoNaoVazio(AJsonRetorno);
    LinhaHistorico linha;
    linha.data = TDateTime::Now();
    linha.dataEvento = TDateTime::Now();
    linha.operacao = exclusao ? QStringLiteral("C") : QStringLiteral("A");
    linha.status = exclusao ? 5 : 1;
    checkoutcartao::RetornoLink retorno;
    // For a deletion, retorno keeps its defaults, so the update below writes an empty id and
    // address over the order's link.
    if (!exclusao) {
        retorno = checkoutcartao::LeRetornoLink(AJsonRetorno);
        linha.vigencia = retorno.expirationDate.value_or(linha.data + QuinzeDias);
        // The price comes in cents: 12990 becomes 129.90. The cast precedes the division so that
        // an integer price keeps its cents.
        linha.valor = static_cast<double>(retorno.price) / 100;
        linha.link = retorno.shortUrl;
    }

    // The answer is parsed before this point, so an unreadable one fails without opening a
    // transaction.
    conexao.FDConnection->Open();
    TTransaction unidade(*conexao.FDConnection, TransactionPolicy::OwnOrSavepoint);
    TravaPedido(conexao, AIdPedido);
    Comando pedido(conexao, checkoutcartao::SqlAtualizaPedidoLink());
    pedido.Texto("ID_LINK", retorno.id);
    pedido.Texto("URL_LINK", retorno.shortUrl);
    pedido.Texto("SITUACAO", exclusao ? QString() : QStringLiteral("E"));
    pedido.Texto("CARTAO_SITUACAO", exclusao ? QStringLiteral("C") : QStringLiteral("P"));
    pedido.P("SEQUENCIAL_PEDIDO")->SetAsFloat(ChavePedido(AIdPedido));
    pedido.Executa();
    InsereHistorico(conexao, AIdPedido, linha);
    if (!exclusao) {
        Comando notifica(conexao, checkoutcartao::SqlNotificaLink());
        notifica.P("p_sequencial_pedido")->SetAsFloat(ChavePedido(AIdPedido));
        notifica.Executa();
    }
    unidade.Commit();
}

void TCieloCheckout::ProcessaRetornoPagamentoIDLink(const QString &AIdPedido, const QString &AJsonRetorno,
                                                    TQuorvaneCheckoutConn &conexao)
{
    VerificaRetornoNaoVazio(AJsonRetorno);
    const TDateTime agora = TDateTime::Now();
    const std::optional<checkoutcartao::RetornoPagamentoLink> pagamento =
        checkoutcartao::LeRetornoPagamentoLink(AJsonRetorno);
    // No payment in the answer, or a status without letters below, is not a failure: nothing is
    // written and the operation still returns "OK".
    if (!pagamento)
        return;
    const int codigo = checkoutcartao::RetornaCodigoStatus(pagamento->status);
    const std::optional<checkoutcartao::LetrasPagamento> letras = checkoutcartao::LetrasPagamentoLink(codigo);
    if (!letras)
        return;

    // Replication mode only around this unit; a failure inside it leaves
    // the mode to the end of the connection.
    conexao.FDConnection->Open();
    TTransaction unidade(*conexao.FDConnection, TransactionPolicy::OwnOrSavepoint);
    ExecutaBloco(conexao, checkoutcartao::SqlLigaReplicacao());
    TravaPedido(conexao, AIdPedido);
    Comando pedido(conexao, checkoutcartao::SqlAtualizaPedidoPagamentoLink());
    pedido.Texto("ORDER_NUMBER_LINK", pagamento->orderNumber);
    pedido.Texto("SITUACAO", letras->situacao);
    pedido.Texto("CARTAO_SITUACAO", letras->cartaoSituacao);
    // The change date is set explicitly here, unlike in the other answer steps.
    pedido.Data("DATA_ALTERACAO", TDateTime::Now());
    pedido.P("SEQUENCIAL_PEDIDO")->SetAsFloat(ChavePedido(AIdPedido));
    pedido.Executa();
    InsereHistorico(conexao, AIdPedido,
                    {letras->operacao,
                     agora,
                     pagamento->createdDate,
                     agora + QuinzeDias,
                     static_cast<double>(pagamento->price) / 100,
                     codigo,
                     {},
                     {},
                     {}});
    unidade.Commit();
    // Comes after the commit, so the whole unit, commit included, runs with the mode on.
    ExecutaBloco(conexao, checkoutcartao::SqlDesligaReplicacao());
}

void TCieloCheckout::ProcessaRetornoPagamentoOrderNumber(const QString &AIdPedido,
                                                         const QString &AJsonRetorno,
                                                         TQuorvaneCheckoutConn &conexao)
{
    VerificaRetornoNaoVazio(AJsonRetorno);
    const TDateTime agora = TDateTime::Now();
    const checkoutcartao::RetornoPagamentoOrderNumber pagamento =
        checkoutcartao::LeRetornoPagamentoOrderNumber(AJsonRetorno);
    const int codigo = checkoutcartao::RetornaCodigoStatus(pagamento.status);
    const std::optional<checkoutcartao::LetrasPagamento> letras =
        checkoutcartao::LetrasPagamentoOrderNumber(codigo);
    // A status that has no letters for this kind of answer leaves order and history as they were,
    // and the caller still gets "OK".
    if (!letras)
        return;

    conexao.FDConnection->Open();
    TTransaction unidade(*conexao.FDConnection, TransactionPolicy::OwnOrSavepoint);
    TravaPedido(conexao, AIdPedido);
    Comando pedido(conexao, checkoutcartao::SqlAtualizaCartaoSeDifere());
    pedido.Texto("CARTAO_SITUACAO", letras->cartaoSituacao);
    pedido.P("SEQUENCIAL_PEDIDO")->SetAsFloat(ChavePedido(AIdPedido));
    pedido.Executa();
    // The validity counts from the payment's finishing date, not from now: finished on the 1st, it
    // runs to the 16th. An amount of 4550 is stored as 45.50.
    InsereHistorico(conexao, AIdPedido,
                    {letras->operacao,
                     agora,
                     pagamento.createdDate,
                     pagamento.finishedDate + QuinzeDias,
                     static_cast<double>(pagamento.amount) / 100,
                     codigo,
                     pagamento.brand,
                     pagamento.authorizationCode,
                     {}});
    unidade.Commit();
}

void TCieloCheckout::ProcessaRetornoTransacao(const QString &AIdPedido, const QString &AJsonRetorno,
                                              const QString &letra, double valorCentavos,
                                              TQuorvaneCheckoutConn &conexao)
{
    VerificaRetornoNaoVazio(AJsonRetorno);
    const bool captura = letra == QStringLiteral("U");
    LinhaHistorico linha;
    linha.data = TDateTime::Now();
    linha.dataEvento = TDateTime::Now();
    linha.status = checkoutcartao::LeStatusTransacao(AJsonRetorno);
    // A capture status that has a message is a refusal: the text goes to the caller through the
    // exception, and neither order nor history is touched. A void skips this test.
    if (captura)
        if (const std::optional<QString> mensagem = checkoutcartao::MensagemCaptura(linha.status))
            throw Exception(checkoutcartao::MsgErroCaptura + *mensagem);
    // Statuses outside 1 to 8 are not recorded, yet the operation still returns "OK".
    if (linha.status < 1 || linha.status > 8)
        return;
    linha.operacao = captura ? QStringLiteral("V") : QStringLiteral("C");
    // The amount comes from the order's note total, not from the answer: 12000 cents are recorded
    // as 120.00, for a capture and for a void alike.
    linha.valor = valorCentavos / 100;

    conexao.FDConnection->Open();
    TTransaction unidade(*conexao.FDConnection, TransactionPolicy::OwnOrSavepoint);
    TravaPedido(conexao, AIdPedido);
    Comando pedido(conexao, checkoutcartao::SqlAtualizaCartao());
    pedido.Texto("CARTAO_SITUACAO", captura ? QStringLiteral("A") : QStringLiteral("C"));
    pedido.P("SEQUENCIAL_PEDIDO")->SetAsFloat(ChavePedido(AIdPedido));
    pedido.Executa();
    InsereHistorico(conexao, AIdPedido, linha);
    unidade.Commit();
}
