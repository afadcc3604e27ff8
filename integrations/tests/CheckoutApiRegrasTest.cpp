// The rules of a catalogued REST call without network or database: the
// address of a request and the two answers the call writes itself.

#include "QuorvaneCheckout_API_Conn.h"
#include "QuorvaneCheckout_API_Regras.h"

#include "CaseTable.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using checkoutapi::EnderecoRecurso;
using checkoutapi::RetornaJsonErro;
using checkoutapi::RetornaJsonLinkExpirado;
using checkoutapi::RetornaTipoOperacao;
using checkoutapi::TParametroRecurso;

// A row is filled by position: the first inner brace goes to the NamedCase base, the rest to the
// members in declared order. Since base and servico are both QString, swapping them here would
// still compile and quietly change every row.
struct EnderecoRecursoCase : casetable::NamedCase
{
    QString base;
    QString servico;
    // Two lists: the path segments after the service, then the name and value pairs of the query.
    // {{"N1", "capture"}, {{"amount", "1500"}}} adds "/N1/capture?amount=1500"; with both empty
    // nothing is added, not even a closing slash.
    TParametroRecurso parametro;
    // The whole address, already percent-encoded. It is compared as text, so even the case of the
    // hex digits counts: "%2F" is not "%2f".
    QString esperado;
};

class EnderecoDoRecurso : public ::testing::TestWithParam<EnderecoRecursoCase>
{
};

TEST_P(EnderecoDoRecurso, JoinsBasePathAndTail)
{
    const EnderecoRecursoCase &c = GetParam();
    EXPECT_EQ(EnderecoRecurso(c.base, c.servico, c.parametro), c.esperado);
}

// The base ends without a slash and the service paths start without one, so the slash between them
// in the expected addresses has to come from EnderecoRecurso.
const QString BaseApi = QStringLiteral("https://api.exemplo.com.br");
const QString ServicoProdutos = QStringLiteral("api/public/v1/products");

// The rows fix how each segment is encoded. In "../x/y?z=1 #" the slashes, "?", "=", the space and
// "#" are escaped while the two dots stay, because the segment is more than dots. A segment that
// is just "." or ".." has its dots written as %2E. An empty segment is not dropped, which gives
// "orders//capture".
INSTANTIATE_TEST_SUITE_P(
    Checkout, EnderecoDoRecurso,
    ::testing::Values(
        EnderecoRecursoCase{
            {"NoTail"}, BaseApi, ServicoProdutos, {}, BaseApi + QStringLiteral("/api/public/v1/products")},
        EnderecoRecursoCase{{"OneSegment"},
                            BaseApi,
                            ServicoProdutos,
                            {{QStringLiteral("L-1")}, {}},
                            BaseApi + QStringLiteral("/api/public/v1/products/L-1")},
        EnderecoRecursoCase{{"SegmentsOfATail"},
                            BaseApi,
                            ServicoProdutos,
                            {{QStringLiteral("L-1"), QStringLiteral("payments")}, {}},
                            BaseApi + QStringLiteral("/api/public/v1/products/L-1/payments")},
        // An id the acquirer handed back cannot reach another resource.
        EnderecoRecursoCase{{"AnIdWithSlashAndQueryStaysOneSegment"},
                            BaseApi,
                            ServicoProdutos,
                            {{QStringLiteral("../x/y?z=1 #")}, {}},
                            BaseApi + QStringLiteral("/api/public/v1/products/..%2Fx%2Fy%3Fz%3D1%20%23")},
        EnderecoRecursoCase{{"DotSegmentsDoNotClimb"},
                            BaseApi,
                            ServicoProdutos,
                            {{QStringLiteral(".."), QStringLiteral(".")}, {}},
                            BaseApi + QStringLiteral("/api/public/v1/products/%2E%2E/%2E")},
        EnderecoRecursoCase{{"AnEmptyFirstSegmentKeepsItsSlash"},
                            BaseApi,
                            QStringLiteral("api/public/v2/orders"),
                            {{QString(), QStringLiteral("capture")}, {}},
                            BaseApi + QStringLiteral("/api/public/v2/orders//capture")},
        EnderecoRecursoCase{{"AQueryAfterTheTail"},
                            BaseApi,
                            QStringLiteral("api/public/v2/orders"),
                            {{QStringLiteral("N1"), QStringLiteral("capture")},
                             {{QStringLiteral("amount"), QStringLiteral("1500")}}},
                            BaseApi + QStringLiteral("/api/public/v2/orders/N1/capture?amount=1500")}),
    casetable::CaseName);

TEST(CheckoutRespostas, TheErrorAnswerHasItsThreeMembersInOrder)
{
    EXPECT_EQ(RetornaJsonErro(QStringLiteral("Erro ao executar {\"a\":\"ção\"}")),
              QStringLiteral(
                  R"({"errorCode":"404","status":"Erro","message":"Erro ao executar {\"a\":\"ção\"}"})"));
}

TEST(CheckoutRespostas, TheExpiredLinkAnswerIsWrittenMemberByMemberWithLocalTimeAsZ)
{
    // Every part of the date and time is a single digit, so a lost leading zero would show: the
    // month must be written 01 and the 6 milliseconds .006. The time is added to the date as a
    // fraction of a day.
    const TDateTime agora = TDateTime::EncodeDate(2024, 1, 2) + TDateTime::EncodeTime(3, 4, 5, 6).Days();
    // The one moment passed in appears three times, for the product, its order and the payment,
    // with the hour still 03 although a Z follows: nothing is converted to UTC. The comparison is
    // on text, so member order and the quoted "0" and "1" are part of the contract.
    EXPECT_EQ(
        RetornaJsonLinkExpirado(agora),
        QStringLiteral(R"({"$id":"1","productId":"","createdDate":"2024-01-02T03:04:05.006Z",)"
                       R"("orders":[{"$id":"2","orderNumber":"","createdDate":"2024-01-02T03:04:05.006Z",)"
                       R"("payment":{"$id":"3","price":"0","numberOfPayments":"1",)"
                       R"("createdDate":"2024-01-02T03:04:05.006Z","status":"EXPIRED"}}]})"));
}

// One operation letter with the results of two separate mappings: metodo and identificador come
// from RetornaTipoOperacao, operacao from RetornaOperacao. A new letter has to be considered in
// both.
struct LetraCase : casetable::NamedCase
{
    QString letra;
    http::Method metodo;
    QString identificador;
    QString operacao; // RetornaOperacao
};

class LetraDaOperacao : public ::testing::TestWithParam<LetraCase>
{
};

// "Inclui" gives the same results as a bare "I" would, which shows that the rest of the text is
// ignored. RetornaOperacao is static, so no connection object is built here.
TEST_P(LetraDaOperacao, OnlyTheFirstCharacterCounts)
{
    const LetraCase &c = GetParam();
    EXPECT_EQ(RetornaTipoOperacao(c.letra).metodo, c.metodo);
    EXPECT_EQ(RetornaTipoOperacao(c.letra).identificador, c.identificador);
    EXPECT_EQ(TQuorvaneCheckoutConn::RetornaOperacao(c.letra), c.operacao);
}

// The last two rows pin the fallback: matching is case-sensitive, so "i" is no insert, and an
// empty text is accepted; both give PATCH and "update". The two mappings do not divide the letters
// alike: "G" has its own method and identifier but shares "update" with "U".
INSTANTIATE_TEST_SUITE_P(Checkout, LetraDaOperacao,
                         ::testing::Values(LetraCase{{"Insert"},
                                                     QStringLiteral("Inclui"),
                                                     http::Method::Post,
                                                     QStringLiteral("INCLUSÃO"),
                                                     QStringLiteral("insert")},
                                           LetraCase{{"Update"},
                                                     QStringLiteral("U"),
                                                     http::Method::Put,
                                                     QStringLiteral("ALTERAÇÃO"),
                                                     QStringLiteral("update")},
                                           LetraCase{{"Get"},
                                                     QStringLiteral("G"),
                                                     http::Method::Get,
                                                     QStringLiteral("CONSULTA"),
                                                     QStringLiteral("update")},
                                           LetraCase{{"Delete"},
                                                     QStringLiteral("D"),
                                                     http::Method::Delete,
                                                     QStringLiteral("EXCLUSÃO"),
                                                     QStringLiteral("delete")},
                                           LetraCase{{"LowerCaseIsAnotherLetter"},
                                                     QStringLiteral("i"),
                                                     http::Method::Patch,
                                                     QStringLiteral("PATCH"),
                                                     QStringLiteral("update")},
                                           LetraCase{{"Empty"},
                                                     QString(),
                                                     http::Method::Patch,
                                                     QStringLiteral("PATCH"),
                                                     QStringLiteral("update")}),
                         casetable::CaseName);

TEST(CheckoutCabecalho, TheHeadObjectCarriesTheKeyAsANumber)
{
    // The key arrives as text with blanks around it, and " 4711 " must become the number 4711,
    // without quotes in the dump.
    const auto head = TQuorvaneCheckoutConn::RetornaHeadJson(QStringLiteral("NF-1"), QStringLiteral("I"),
                                                             QStringLiteral(" 4711 "));
    // The order is checked too: documento, operacao, id_integracao is the order of insertion. A
    // default nlohmann object sorts its keys and would put id_integracao before operacao.
    EXPECT_EQ(head->dump(), R"({"documento":"NF-1","operacao":"I","id_integracao":4711})");
    // A fraction is accepted as well, so the key is not limited to whole numbers; an empty
    // document and operation do not stop the call.
    EXPECT_EQ(TQuorvaneCheckoutConn::RetornaHeadJson(QString(), QString(), QStringLiteral("12.5"))
                  ->at("id_integracao"),
              12.5);
    // Being valid JSON is not enough: "\"12\"" and "[1]" both parse, but neither is a number.
    // "12a" shows that a numeric start is not taken as the key, and an empty key is refused rather
    // than read as zero.
    for (const char *invalido : {"", "12a", "\"12\"", "[1]"}) {
        SCOPED_TRACE(invalido);
        // The type matters: an error of the JSON library escaping as its own exception class would
        // fail this check, since callers are to see Exception.
        EXPECT_THROW(
            TQuorvaneCheckoutConn::RetornaHeadJson(QString(), QString(), QString::fromLatin1(invalido)),
            Exception);
    }
}

} // namespace
