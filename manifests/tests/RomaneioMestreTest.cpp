// Which manifest may be another one's master: the rule on its own, over
// the orders of the day's groups, and the master field of the record
// window (its search and its exit).

#include "RomaneioDetalheFixture.h"

#include "CaseTable.h"
#include "RomaneioMestre.h"

#include "DBCtrls.h"
#include "Dialogs.h"

#include <QApplication>

#include <functional>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// The day the rule is asked about, at midnight. It must match both the day of the manifests seeded
// here and the day the fixture's server gives, since DiaDoMestre is expected to fall back to it.
const TDateTime DiaDoTeste = TDateTime::EncodeDate(2024, 5, 20);

} // namespace

// Company 1's manifest 20 of 2024-05-20, driven by 44; orders of a
// payment kind and category with an item to invoice, unless a case says
// otherwise.
class RomaneioMestreRegra : public RomaneioDetalheFixture
{
public:
    using RomaneioFixture::Romaneio;

    // Seeds the payment kind, the category and the product, all numbered 1, that PedidoDoDia's
    // orders and items point to, then manifest 20 itself.
    RomaneioMestreRegra()
    {
        db.insert("TELVO_FIN.ESPECIE_COBRANCA",
                  {{"ID_ESPECIE_COBRANCA", num(1)}, {"DESCRICAO", text("Boleto")}});
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO",
                  {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}, {"DESCRICAO", text("Venda")}});
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(1)}, {"CODIGO_PRODUTO", text("1")}});
        // The 09:00 matters: the rule is asked with a plain date, so a manifest of any hour of
        // that day has to match it.
        Romaneio(20, 1, date(2024, 5, 20, 9), "CODIGO_MOTORISTA = 44");
    }

    // Changes columns of manifest `seq`, not just its master field: the cases pass plate, freight
    // mode, situation, date and company through it. `colunas` is a list of SQL assignments.
    void Mestre(double seq, const std::string &colunas)
    {
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", seq, colunas);
    }
    // An order on the manifest; `colunas` changes it ("SITUACAO = 'F'").
    void PedidoDoDia(double seq, double romaneio, const std::string &colunas = {}, double faturar = 5)
    {
        // The qualifying values go in first and the case's `colunas` over them, so a case names
        // just what differs: "SITUACAO = 'F'" still leaves payment kind 1 and category 1.
        Pedido(seq, romaneio,
               "SITUACAO = 'A', ID_ESPECIE_COBRANCA = 1, SEQUENCIAL_CATEGORIA_PEDIDO = 1, REENTREGA = 0");
        Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", seq, colunas);
        // The item takes the order's number as its own key, so each order gets one item and an
        // order number can be used once per test. A `faturar` of 0 gives an order with nothing to
        // invoice.
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(seq)},
                                            {"SEQUENCIAL_PEDIDO", num(seq)},
                                            {"SEQUENCIAL_PRODUTO", num(1)},
                                            {"QUANTIDADE_FATURAR", num(faturar)}});
    }
    // Public because the case table's lambdas are not members and reach the fixture from outside.
    void NotaDoPedido(double seq, double pedido, const char *situacao) { Nota(seq, pedido, situacao); }
    // Records a delivery of the order on a redelivery manifest. Both numbers are needed: the
    // redelivery case depends on the delivery being tied to manifest 20.
    void Entrega(double pedido, double romaneio, const char *situacao)
    {
        db.insert("TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS", {{"SEQUENCIAL_PEDIDO", num(pedido)},
                                                         {"SITUACAO", text(situacao)},
                                                         {"SEQUENCIAL_ROMANEIO_REENTREGA", num(romaneio)}});
    }
    void Exec(const std::string &sql) { db.exec(sql); }
};

// One row of the rule's table: how to change the seeded world, whether manifest 20 then qualifies,
// and the text it is offered under.
struct MestreCase : casetable::NamedCase
{
    // Runs after the constructor's seeding and before the rule is asked. It takes the base
    // fixture, so the lambdas need not know the parameterised class.
    std::function<void(RomaneioMestreRegra &)> prepara;
    bool candidato;
    // UTF-8, compared when the rule returns a description; refused cases leave the default.
    const char *descricao = "";
};

// Adds the case parameter to the seeded fixture. The tests without a table stay on the base class.
class RomaneioMestreCandidato : public RomaneioMestreRegra, public ::testing::WithParamInterface<MestreCase>
{
};

// The rule answers with an optional: a value means manifest 20 may be a master and carries its
// description, and no value means it may not. Both halves are checked for company 1 on the test's
// day.
TEST_P(RomaneioMestreCandidato, IsAnOpenOwnLoadOfTheDayWithOrdersToInvoice)
{
    const MestreCase &c = GetParam();
    c.prepara(*this);
    const auto descricao = romaneio::DescricaoMestreCandidato(DiaDoTeste, 1, 20);
    EXPECT_EQ(descricao.has_value(), c.candidato);
    // The guard keeps a wrongly refused case to one failed expectation instead of reading an empty
    // optional.
    if (descricao) {
        EXPECT_EQ(*descricao, QString::fromUtf8(c.descricao));
    }
}

namespace {

using R = RomaneioMestreRegra;

} // namespace

// Most refusals start from a load that would qualify and change one thing, so the refusal can be
// put down to that thing. Keep new rows to the same pattern.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioMestreCandidato,
    ::testing::Values(
        // The load type.
        MestreCase{{"AssembledWithPlateStateAndSeal"},
                   [](R &f) {
                       // The state and the seal are set to show that they stay out of the
                       // description, which is the plate, " - " and the driver's name.
                       f.Mestre(20, "PLACA_VEICULO = 'ABC 1234', UF_PLACA = 'SP', NUMERO_LACRE = 'L1'");
                       f.PedidoDoDia(100, 20);
                   },
                   true,
                   "ABC 1234 - João Motorista"},
        MestreCase{{"AssembledWithoutTransportAndASeal"},
                   [](R &f) {
                       // Without a plate the description is the driver's name alone, with no dash
                       // before it.
                       f.Mestre(20, "CODIGO_MODALIDADE_FRETE = 9, NUMERO_LACRE = 'L1'");
                       f.PedidoDoDia(100, 20);
                   },
                   true,
                   "João Motorista"},
        MestreCase{{"PendingWithAnOrderToInvoice"},
                   [](R &f) {
                       f.PedidoDoDia(100, 20);
                       // A closed order beside an open one does not matter: one order still to
                       // invoice is enough.
                       f.PedidoDoDia(101, 20, "SITUACAO = 'F'");
                   },
                   true,
                   "João Motorista"},
        MestreCase{{"InvoicedNotPrinted"},
                   [](R &f) {
                       f.PedidoDoDia(100, 20, "SITUACAO = 'F'");
                       // Together with the next two cases, this shows that an order in 'F' is not
                       // to be invoiced whether its invoice is in 'A', in 'I' or absent.
                       f.NotaDoPedido(1000, 100, "A");
                   },
                   false},
        MestreCase{{"Authorised"},
                   [](R &f) {
                       f.PedidoDoDia(100, 20, "SITUACAO = 'F'");
                       f.NotaDoPedido(1000, 100, "I");
                   },
                   false},
        MestreCase{
            {"InvoicedWithoutInvoices"}, [](R &f) { f.PedidoDoDia(100, 20, "SITUACAO = 'F'"); }, false},
        MestreCase{{"ARedeliveryNotYetDeliveredIsStillToInvoice"},
                   [](R &f) { f.PedidoDoDia(100, 20, "SITUACAO = 'F', REENTREGA = 1"); },
                   true,
                   "João Motorista"},
        MestreCase{{"ARedeliveryDeliveredOnTheManifestIsInvoiced"},
                   [](R &f) {
                       f.PedidoDoDia(100, 20, "SITUACAO = 'F', REENTREGA = 1");
                       // The one difference from the case before. With this delivery row the
                       // redelivery no longer counts as still to invoice, and the answer turns
                       // from yes to no.
                       f.Entrega(100, 20, "F");
                   },
                   false},
        // The group: the manifests whose master it is count for it.
        MestreCase{{"AnOpenOrderOfItsTransshipmentKeepsItOpen"},
                   [](R &f) {
                       // Order 100 alone would have manifest 20 refused, as in
                       // InvoicedWithoutInvoices. Order 101 sits on manifest 21, which names 20 as
                       // its master, and that is what makes 20 qualify.
                       f.PedidoDoDia(100, 20, "SITUACAO = 'F'");
                       f.Romaneio(21, 1, date(2024, 5, 20, 9), "SEQUENCIAL_ROMANEIO_MESTRE = 20");
                       f.PedidoDoDia(101, 21);
                   },
                   true,
                   "João Motorista"},
        // The orders that count.
        MestreCase{{"NoOrders"}, [](R &) {}, false},
        MestreCase{
            {"ACancelledOrderDoesNotCount"}, [](R &f) { f.PedidoDoDia(100, 20, "SITUACAO = 'C'"); }, false},
        MestreCase{{"AnOrderWithoutPaymentKind"},
                   [](R &f) { f.PedidoDoDia(100, 20, "ID_ESPECIE_COBRANCA = NULL"); },
                   false},
        MestreCase{{"AnOrderWithoutCategory"},
                   [](R &f) { f.PedidoDoDia(100, 20, "SEQUENCIAL_CATEGORIA_PEDIDO = NULL"); },
                   false},
        MestreCase{{"AnOrderWithNothingToInvoice"}, [](R &f) { f.PedidoDoDia(100, 20, {}, 0); }, false},
        // The manifests that cannot be masters.
        MestreCase{{"ATransshipmentManifest"},
                   [](R &f) {
                       // The order below would qualify the manifest by itself, so the refusal
                       // comes from this column. The remaining cases work the same way.
                       f.Mestre(20, "TRANSBORDO_CARGA = 1");
                       f.PedidoDoDia(100, 20);
                   },
                   false},
        MestreCase{{"ACancelledManifest"},
                   [](R &f) {
                       f.Mestre(20, "SITUACAO = 'C'");
                       f.PedidoDoDia(100, 20);
                   },
                   false},
        MestreCase{{"AnotherDay"},
                   [](R &f) {
                       // One minute before the day begins, so the case also pins the lower edge of
                       // the day.
                       f.Mestre(20, "DATA = TO_DATE('19/05/2024 23:59', 'DD/MM/YYYY HH24:MI')");
                       f.PedidoDoDia(100, 20);
                   },
                   false},
        MestreCase{{"AnotherCompany"},
                   [](R &f) {
                       f.Mestre(20, "CODIGO_EMPRESA = 2");
                       f.PedidoDoDia(100, 20);
                   },
                   false},
        MestreCase{{"OneWithAMasterOfItsOwn"},
                   [](R &f) {
                       // A manifest that already has a master cannot serve as one, so masters do
                       // not chain through it.
                       f.Mestre(20, "SEQUENCIAL_ROMANEIO_MESTRE = 10");
                       f.PedidoDoDia(100, 20);
                   },
                   false}),
    casetable::CaseName);

TEST_F(RomaneioMestreRegra, TheDayIsTheManifestsDateOrTheServersWithoutOne)
{
    // 0.75 of a day is 18:00: the time is cut off and 17 May at midnight remains.
    EXPECT_EQ(romaneio::DiaDoMestre(Variant(TDateTime::EncodeDate(2024, 5, 17) + 0.75)),
              TDateTime::EncodeDate(2024, 5, 17));
    // A null, a zero and a negative value each count as having no date, and the server's day is
    // used instead.
    for (const Variant &semData : {Variant(), Variant(0), Variant(-3)})
        EXPECT_EQ(romaneio::DiaDoMestre(semData), DiaDoTeste);
}

// ---- in the record window

TEST_F(RomaneioMestreRegra, TheSearchListsTheOtherCandidatesByDateAndTheChoiceNamesTheMaster)
{
    // Manifests 20, 22, 23 and 10 each get an order to invoice, so all four pass on that point.
    // Number 10 is then missing from the list because it is the record being edited.
    PedidoDoDia(100, 20);
    // Number 22 leaves at 07:00 and 23 at 09:00, so 22 must head the list. Neither is given a
    // driver, which leaves the last column of their rows empty.
    for (double r : {22, 23})
        Romaneio(r, 1, date(2024, 5, 20, r == 22 ? 7 : 9),
                 "PLACA_VEICULO = 'P" + std::to_string(int(r)) + "'");
    PedidoDoDia(102, 22);
    PedidoDoDia(103, 23);
    PedidoDoDia(110, 10);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The choice is scripted before the click, because the search opens and closes inside it.
        Escolhe(QStringLiteral("Romaneio"), Variant(23));
        d.b_romaneio_mestre->Click();
        EXPECT_EQ(pesquisada.colunas,
                  (QStringList{QStringLiteral("Romaneio"), QStringLiteral("Placa Veículo"),
                               QStringLiteral("Motorista")}));
        // Each row is its columns joined by "|". Number 20 has a driver but no plate, hence the
        // empty middle column.
        EXPECT_EQ(pesquisada.linhas, (QStringList{QStringLiteral("22|P22|"), QStringLiteral("23|P23|"),
                                                  QStringLiteral("20||João Motorista")}))
            << "manifest 10 itself is never offered";
        EXPECT_EQ(Campo("SEQUENCIAL_ROMANEIO_MESTRE").ToInt(), 23);
        // The plate keeps its dash even though manifest 23 has no driver.
        EXPECT_EQ(Campo("DESCRICAO_ROMANEIO_MESTRE").ToString(), QStringLiteral("P23 - "));
    });
}

TEST_F(RomaneioMestreRegra, TheOwnNumberIsAcceptedOnlyWhenItQualifiesAndAnIncompatibleOneIsCleared)
{
    // The rounds share one database. The first accepts number 10 with an order to invoice; the
    // second types the same number once that order has lost its item.
    for (const bool qualifica : {true, false}) {
        SCOPED_TRACE(qualifica ? "with an order to invoice" : "without orders");
        if (qualifica)
            PedidoDoDia(110, 10);
        Altera(10, [&](TF_Romaneio_Detalhe &d) {
            // Queued before typing, because the message appears while TypeOver is still leaving
            // the field.
            if (!qualifica)
                dialogs.Answer(mrOk);
            TypeOver(d.DBEdit8, QStringLiteral("10"));
            EXPECT_EQ(Campo("SEQUENCIAL_ROMANEIO_MESTRE").IsNull(), !qualifica);
            if (!qualifica) {
                // After the refusal the focus goes back to the field, so the user can type another
                // number.
                EXPECT_EQ(QApplication::focusWidget(), d.DBEdit8);
            }
        });
        if (qualifica)
            db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 110");
    }
    // One message over both rounds means the accepted round showed none. The assertion also guards
    // the indexing below.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("Atenção! Romaneio mestre incompatível."));
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Information);
}
