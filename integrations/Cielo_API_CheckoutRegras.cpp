/*
 * Builds the product JSON sent for a payment link, turns payment status texts into codes and those
 * codes into letters or messages, and reads JSON answers into plain structs. The answer readers
 * share one path: ObjetoDoRetorno parses the text, then the member helpers find and type-check the
 * fields. A required field that is missing or malformed raises RetornoInvalido, so a caller gets a
 * filled struct or an exception. CampoJson is the lenient counterpart and gives an empty text
 * where the readers would raise. Apart from a constant table nothing is kept between calls.
 */
#include "Cielo_API_CheckoutRegras.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

#include <array>
#include <stdexcept>
#include <utility>

namespace checkoutcartao {

namespace {

using Json = nlohmann::ordered_json;

std::string Texto(const QString &s)
{
    // toStdString gives UTF-8, the encoding the JSON library expects in its strings.
    return s.toStdString();
}

// Leaves accented letters alone: "não finalizado" becomes "NãO FINALIZADO", which differs from the
// "NÃO FINALIZADO" of the status table.
QString MaiusculasAZ(const QString &texto)
{
    QString out = texto;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return out;
}

Json ObjetoDoRetorno(const QString &json)
{
    Json valor;
    try {
        // Parser errors are turned into RetornoInvalido so that callers have one exception type to
        // handle.
        valor = Json::parse(json.toStdString());
    } catch (const Json::exception &) {
        throw RetornoInvalido(QStringLiteral("não é um JSON"));
    }
    // A list or a bare number is valid JSON too, but has no members to read.
    if (!valor.is_object())
        throw RetornoInvalido(QStringLiteral("não é um objeto JSON"));
    return valor;
}

// The reference points into the given object, so the parsed document must outlive it; the readers
// hold theirs in a local for that reason.
const Json &Membro(const Json &objeto, const char *nome)
{
    const auto it = objeto.find(nome);
    if (it == objeto.end())
        throw RetornoInvalido(QStringLiteral("falta \"%1\"").arg(QLatin1String(nome)));
    return *it;
}

const Json &Objeto(const Json &objeto, const char *nome)
{
    const Json &valor = Membro(objeto, nome);
    if (!valor.is_object())
        throw RetornoInvalido(QStringLiteral("\"%1\" não é um objeto").arg(QLatin1String(nome)));
    return valor;
}

const Json &Lista(const Json &objeto, const char *nome)
{
    const Json &valor = Membro(objeto, nome);
    if (!valor.is_array())
        throw RetornoInvalido(QStringLiteral("\"%1\" não é uma lista").arg(QLatin1String(nome)));
    return valor;
}

// A member read as text: a string as it is, a number as JSON writes it.
QString TextoDe(const Json &valor)
{
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    // A null member is present, so it passes Membro and reads as an empty text.
    if (valor.is_null())
        return {};
    return QString::fromStdString(valor.dump());
}

QString TextoMembro(const Json &objeto, const char *nome)
{
    return TextoDe(Membro(objeto, nome));
}

// A missing member and a null one both give an empty text here.
QString TextoOpcional(const Json &objeto, const char *nome)
{
    const auto it = objeto.find(nome);
    return it == objeto.end() ? QString() : TextoDe(*it);
}

// Whole cents, as a JSON integer or an integer text.
std::int64_t Centavos(const Json &objeto, const char *nome)
{
    const Json &valor = Membro(objeto, nome);
    if (valor.is_number_integer())
        return valor.get<std::int64_t>();
    bool ok = false;
    // ok stays false for whatever is neither an integer nor a text, so 10.5 is refused; "1050"
    // gives 1050, while "10.50" fails the conversion.
    const qlonglong centavos = valor.is_string() ? TextoDe(valor).trimmed().toLongLong(&ok) : 0;
    if (!ok)
        throw RetornoInvalido(QStringLiteral("\"%1\" não é um valor inteiro").arg(QLatin1String(nome)));
    return centavos;
}

TDateTime Data(const Json &objeto, const char *nome)
{
    // A null member arrives here as an empty text, which is no date, and so raises.
    const std::optional<TDateTime> data = DataIsoUtc(TextoMembro(objeto, nome));
    if (!data)
        throw RetornoInvalido(QStringLiteral("\"%1\" não é uma data").arg(QLatin1String(nome)));
    return *data;
}

bool MesmoNome(const std::string &membro, const QString &nome)
{
    // Only the member's name is trimmed; the name searched for is compared with its blanks.
    return MaiusculasAZ(QString::fromStdString(membro).trimmed()) == MaiusculasAZ(nome);
}

// Depth first; raises on an array that has no object to search.
std::optional<QString> BuscaCampoJson(const Json &objeto, const QString &nome)
{
    // ordered_json keeps the members in the order of the text, which decides the first match:
    // searching "token" in {"a":{"Token":"x"},"token":"y"} gives "x". A member that holds an
    // object or a list is entered, not matched by its own name.
    for (const auto &[membro, valor] : objeto.items()) {
        std::optional<QString> achado;
        if (valor.is_object()) {
            achado = BuscaCampoJson(valor, nome);
        } else if (valor.is_array()) {
            if (valor.empty() || !valor.front().is_object())
                throw std::runtime_error("an array without an object");
            achado = BuscaCampoJson(valor.front(), nome);
        } else if (MesmoNome(membro, nome)) {
            achado = TextoDe(valor);
        }
        // A matching null member counts as found, with an empty text, and ends the search.
        if (achado)
            return achado;
    }
    return std::nullopt;
}

} // namespace

RetornoInvalido::RetornoInvalido(const QString &motivo) : Exception(MsgRetornoInvalido + motivo) {}

// The members go out in the order they are assigned here. Price and weight are sent as texts, and
// showDescription as the text "true", not as a boolean.
Json ProdutoJson(const DadosProduto &dados, bool comShowDescription)
{
    Json produto = Json::object();
    produto["Type"] = "Asset";
    produto["name"] = Texto(QStringLiteral("Pedido (") + dados.numeroPedido + QStringLiteral(")"));
    produto["description"] = Texto(dados.descricaoProdutos);
    if (comShowDescription)
        produto["showDescription"] = "true";
    produto["price"] = Texto(dados.valorTotal);
    produto["weight"] = Texto(dados.peso);
    // The inner pair, whose first element is a text, is read as a member and gives
    // {"type":"Free"}, not a list.
    produto["shipping"] = Json{{"type", "Free"}};
    produto["SoftDescriptor"] = Texto(QStringLiteral("Pedido") + dados.numeroPedido);
    return produto;
}

// Portuguese and English texts share a code, so "pago" and "Paid" both give 2. The text must match
// in full and is not trimmed; an unknown one gives 0.
int RetornaCodigoStatus(const QString &status)
{
    static const std::array<std::pair<const char *, int>, 17> codigos = {{{"PENDENTE", 1},
                                                                          {"PENDING", 1},
                                                                          {"PAGO", 2},
                                                                          {"PAID", 2},
                                                                          {"NEGADO", 3},
                                                                          {"DENIED", 3},
                                                                          {"EXPIRADO", 4},
                                                                          {"EXPIRED", 4},
                                                                          {"CANCELADO", 5},
                                                                          {"CANCELED", 5},
                                                                          {"ANULADO", 5},
                                                                          {"VOIDED", 5},
                                                                          {"NÃO FINALIZADO", 6},
                                                                          {"NOT FINISHED", 6},
                                                                          {"AUTORIZADO", 7},
                                                                          {"AUTHORIZED", 7},
                                                                          {"CHARGEBACK", 8}}};
    const QString maiusculo = MaiusculasAZ(status);
    // The table is read as UTF-8 because of the "Ã" in one entry; read as Latin-1 that letter
    // would become two characters and not match.
    for (const auto &[texto, codigo] : codigos)
        if (maiusculo == QString::fromUtf8(texto))
            return codigo;
    return 0;
}

std::optional<LetrasPagamento> LetrasPagamentoLink(int codigo)
{
    switch (codigo) {
    case 3:
        return LetrasPagamento{QStringLiteral("C"), QStringLiteral("R"), QStringLiteral("C")};
    case 4:
    case 5:
    case 8:
        return LetrasPagamento{QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("C")};
    case 2:
    case 7:
        return LetrasPagamento{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("P")};
    default:
        return std::nullopt;
    }
}

// Starts from the link's letters, so a change there reaches this one too. Code 2 gives A, A, P for
// a link and an empty situacao, A, F here; code 3 gives an empty one, R, C.
std::optional<LetrasPagamento> LetrasPagamentoOrderNumber(int codigo)
{
    std::optional<LetrasPagamento> letras = LetrasPagamentoLink(codigo);
    if (letras) {
        letras->situacao.clear();
        if (letras->operacao == QStringLiteral("P"))
            letras->operacao = QStringLiteral("F");
    }
    return letras;
}

std::optional<QString> MensagemCaptura(int status)
{
    switch (status) {
    case 1:
    case 6:
        return QStringLiteral("Transação em processamento");
    case 3:
        return QStringLiteral("Transação não autorizada");
    case 4:
        return QStringLiteral("Transação expirada");
    case 5:
        return QStringLiteral("Transação cancelada pelo logista");
    case 8:
        return QStringLiteral("Transação cancelada pelo cliente");
    // Codes 2 and 7 end here, and so does a number outside the table, such as 0.
    default:
        return std::nullopt;
    }
}

RetornoLink LeRetornoLink(const QString &json)
{
    const Json objeto = ObjetoDoRetorno(json);
    RetornoLink r;
    r.id = TextoMembro(objeto, "id");
    r.shortUrl = TextoMembro(objeto, "shortUrl");
    r.price = Centavos(objeto, "price");
    // The date may be absent, which leaves the optional empty; if the member is there it must hold
    // a date, and a null raises.
    if (objeto.contains("expirationDate"))
        r.expirationDate = Data(objeto, "expirationDate");
    return r;
}

std::optional<RetornoPagamentoLink> LeRetornoPagamentoLink(const QString &json)
{
    const Json objeto = ObjetoDoRetorno(json);
    const Json &orders = Lista(objeto, "orders");
    // An empty list is an ordinary answer, unlike a missing "orders", which Lista refuses.
    if (orders.empty())
        return std::nullopt;
    if (!orders.front().is_object())
        throw RetornoInvalido(QStringLiteral("\"orders\" não tem objetos"));
    // Only the first order of the list is read.
    const Json &pedido = orders.front();
    const Json &payment = Objeto(pedido, "payment");
    RetornoPagamentoLink r;
    r.orderNumber = TextoMembro(pedido, "orderNumber");
    r.createdDate = Data(payment, "createdDate");
    r.status = TextoMembro(payment, "status");
    r.price = Centavos(payment, "price");
    return r;
}

RetornoPagamentoOrderNumber LeRetornoPagamentoOrderNumber(const QString &json)
{
    const Json objeto = ObjetoDoRetorno(json);
    const Json &items = Lista(Objeto(objeto, "cart"), "items");
    // Unlike an empty "orders", an empty "items" is an error. Only the first item is looked at,
    // and without a "unitPrice" the amount stays 0.
    if (items.empty() || !items.front().is_object())
        throw RetornoInvalido(QStringLiteral("\"items\" não tem itens"));
    RetornoPagamentoOrderNumber r;
    if (items.front().contains("unitPrice"))
        r.amount = Centavos(items.front(), "unitPrice");
    const Json &payment = Objeto(objeto, "payment");
    r.createdDate = Data(payment, "createdDate");
    r.finishedDate = Data(payment, "finishedDate");
    r.status = TextoMembro(payment, "status");
    r.authorizationCode = TextoOpcional(payment, "authorizationCode");
    r.brand = TextoOpcional(payment, "brand");
    return r;
}

int LeStatusTransacao(const QString &json)
{
    const Json objeto = ObjetoDoRetorno(json);
    // Centavos serves here as the whole-number reader, so both 2 and "2" are accepted.
    return static_cast<int>(Centavos(objeto, "status"));
}

std::optional<TDateTime> DataIsoUtc(const QString &texto)
{
    // An offset in the text is honoured: 10:00:00-03:00 gives 13:00:00. A text without one is
    // taken as local time before the change to UTC.
    QDateTime data = QDateTime::fromString(texto.trimmed(), Qt::ISODateWithMs);
    if (!data.isValid())
        return std::nullopt;
    return TDateTime::FromQDateTime(data.toUTC());
}

TParametroRecurso CaudaTransacao(const QString &orderNumber, const QString &acao, const QString &valorEnviado,
                                 const QString &valorTotalNota)
{
    TParametroRecurso cauda;
    if (!orderNumber.isEmpty())
        cauda.Segmentos << orderNumber;
    cauda.Segmentos << acao;
    // Compared as numbers, so "0950" equals "950". With 10000 sent and a total of 9500 the query
    // carries amount=9500; with equal amounts it carries none.
    if (valorEnviado.toLongLong() != valorTotalNota.toLongLong())
        cauda.Consulta.emplace_back(QStringLiteral("amount"), valorTotalNota);
    return cauda;
}

QString CampoJson(const QString &json, const QString &nome)
{
    // Each UTF-16 unit outside ASCII becomes "?" before parsing, so a value written "São" comes
    // back as "S?o".
    QString ascii = json;
    for (QChar &c : ascii)
        if (c.unicode() > 0x7F)
            c = QLatin1Char('?');
    try {
        const Json objeto = Json::parse(ascii.toStdString());
        if (!objeto.is_object())
            return {};
        return BuscaCampoJson(objeto, nome).value_or(QString());
    } catch (...) {
        // Also ends the walk that BuscaCampoJson gives up on: {"tags":[],"id":"7"} searched for
        // "id" gives an empty text.
        return {};
    }
}

} // namespace checkoutcartao
