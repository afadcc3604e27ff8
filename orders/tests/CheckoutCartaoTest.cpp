// The card checkout the order windows get before the integration folder
// registers the real client.

#include "CheckoutCartao.h"

#include <gtest/gtest.h>

namespace {

// With no factory registered, the four gateway calls must return the "unavailable" text as an
// ordinary result.
TEST(CheckoutCartaoTest, DefaultRefusesEveryCallWithoutRaising)
{
    // The registration outlives a single test, so an empty factory is set here to start from the
    // default whatever ran before.
    pedido::RegistraFabricaCheckoutCartao({});
    auto checkout = pedido::CriaCheckoutCartao();
    ASSERT_TRUE(checkout);
    // Starts non-empty so the check below proves that the refused call clears the output.
    QString json = QStringLiteral("stale");
    EXPECT_EQ(checkout->CriarLinkPagamento("1", json), pedido::CheckoutCartaoIndisponivel());
    EXPECT_TRUE(json.isEmpty());
    EXPECT_EQ(checkout->ConsultarPagamentoIDLink("1", json), pedido::CheckoutCartaoIndisponivel());
    EXPECT_EQ(checkout->CancelarTransacao("1", json), pedido::CheckoutCartaoIndisponivel());
    EXPECT_EQ(checkout->ExcluirLinkPagamento("1", json), pedido::CheckoutCartaoIndisponivel());
    // "OK" is the success answer in these tests, so the refusal text must differ from it.
    EXPECT_NE(pedido::CheckoutCartaoIndisponivel(), QStringLiteral("OK"));
}

// The default checkout can still read JSON although it refuses payments. It relies on no other
// factory being left registered.
TEST(CheckoutCartaoTest, JsonMemberAsTextOrEmpty)
{
    auto checkout = pedido::CriaCheckoutCartao();
    struct Caso
    {
        // A number comes back as its text, 1500 as "1500". A missing member, an array at the root,
        // malformed text and empty input all give an empty string instead of an error.
        const char *json, *membro, *esperado;
    } casos[] = {
        {R"({"status":"Paid"})", "status", "Paid"},
        {R"({"amount":1500})", "amount", "1500"},
        {R"({"status":"Paid"})", "missing", ""},
        {R"(["status"])", "status", ""},
        {"not json", "status", ""},
        {"", "status", ""},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(checkout->getCamposJsonString(caso.json, caso.membro), QString(caso.esperado)) << caso.json;
}

// Checks both directions of the switch: a registered factory takes effect on the next creation,
// and an empty one brings the refusing default back.
TEST(CheckoutCartaoTest, RegisteredFactoryIsUsedAndEmptyRestoresDefault)
{
    class Aceita : public pedido::CheckoutCartao
    {
    public:
        QString CriarLinkPagamento(const QString &, QString &j) override
        {
            j = "{}";
            return "OK";
        }
        QString ConsultarPagamentoIDLink(const QString &, QString &) override { return "OK"; }
        QString CancelarTransacao(const QString &, QString &) override { return "OK"; }
        QString ExcluirLinkPagamento(const QString &, QString &) override { return "OK"; }
        QString getCamposJsonString(const QString &, const QString &) override { return {}; }
    };
    pedido::RegistraFabricaCheckoutCartao([] { return std::make_unique<Aceita>(); });
    QString json;
    EXPECT_EQ(pedido::CriaCheckoutCartao()->CriarLinkPagamento("7", json), "OK");
    // Also leaves the default in place for tests that run later in the same process.
    pedido::RegistraFabricaCheckoutCartao({});
    EXPECT_EQ(pedido::CriaCheckoutCartao()->CriarLinkPagamento("7", json),
              pedido::CheckoutCartaoIndisponivel());
}

} // namespace
