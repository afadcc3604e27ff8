// The record window's rules without a window: which orders a report may
// name, and which controls each kind of report leaves enabled or shown.

#include "BoletimDetalheRegras.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace boletim;

// A whole number puts the report at midnight, and one unit of TDateTime is one day. The cases rely
// on both: DiaBoletim - 1 is the day before, DiaBoletim + 1 the first day that is too late.
const TDateTime DiaBoletim(45432.0);

// An invoiced order of company 1, customer 100, with an authorised invoice
// emitted the day before the report.
FatosPedido PedidoValido()
{
    // The two exemption flags are left at their FatosPedido defaults. The cases that expect
    // NotaNaoAutorizada count on those defaults not granting the exemption, so changing them would
    // change what the table tests.
    FatosPedido p;
    p.Existe = true;
    p.Empresa = 1;
    p.Cliente = 100;
    p.Emissao = DiaBoletim - 1;
    p.Situacao = QStringLiteral("F");
    p.SituacaoNfe = QStringLiteral("A");
    return p;
}

// One row of the order table. The row is an aggregate, so the inner braces fill the NamedCase base
// with the name and the remaining values follow in declaration order; reordering the members means
// reordering every row.
struct CasoPedido : casetable::NamedCase
{
    // Applied to a fresh valid order, so a row spells out just the facts in which it differs from
    // PedidoValido. An empty lambda leaves the order valid.
    std::function<void(FatosPedido &)> muda;
    QString operacao;
    // Checked twice: directly against VerificaPedido, and through the yes/no answer of
    // PedidoPertenceAoBoletim.
    FalhaPedido esperado;
};
class EligibilidadePedido : public ::testing::TestWithParam<CasoPedido>
{
};

// Runs once per row. Both functions get the same order and report, so the detailed reason and the
// plain membership answer can't drift apart.
TEST_P(EligibilidadePedido, DecidesWhetherTheOrderFitsTheReport)
{
    FatosPedido p = PedidoValido();
    GetParam().muda(p);
    // Company 1 and customer 100 repeat the values in PedidoValido and must stay equal to them.
    // Otherwise even the unchanged order would be refused as NaoPertence, hiding the reason a row
    // is after.
    const BoletimDoPedido b{1, 100, DiaBoletim, GetParam().operacao};
    EXPECT_EQ(VerificaPedido(p, b), GetParam().esperado);
    // Belonging is weaker than being accepted. The NotInvoiced row fails with NotaNaoAutorizada,
    // yet the order still belongs to the report and this call must return true; only NaoPertence
    // makes it false.
    EXPECT_EQ(PedidoPertenceAoBoletim(p, b), GetParam().esperado != FalhaPedido::NaoPertence);
}

// The date limit is inclusive: an order emitted on the report day passes, one day later it is
// NaoPertence. For operation "R" both a pending delivery and an unauthorised invoice give
// ReentregaPendente, while the same pending flag under "P" is ignored. Row names become test
// names, so they must be unique in the suite and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Casos, EligibilidadePedido,
    ::testing::Values(
        CasoPedido{{"ValidOrder"}, [](FatosPedido &) {}, "P", FalhaPedido::Nenhuma},
        CasoPedido{{"EmittedOnTheReportDay"},
                   [](FatosPedido &p) { p.Emissao = DiaBoletim; },
                   "P",
                   FalhaPedido::Nenhuma},
        CasoPedido{{"MissingOrder"}, [](FatosPedido &p) { p.Existe = false; }, "P", FalhaPedido::NaoPertence},
        CasoPedido{
            {"AnotherCustomer"}, [](FatosPedido &p) { p.Cliente = 200; }, "P", FalhaPedido::NaoPertence},
        CasoPedido{{"AnotherCompany"}, [](FatosPedido &p) { p.Empresa = 2; }, "I", FalhaPedido::NaoPertence},
        CasoPedido{{"EmittedAfterTheReport"},
                   [](FatosPedido &p) { p.Emissao = DiaBoletim + 1; },
                   "P",
                   FalhaPedido::NaoPertence},
        CasoPedido{
            {"NotInvoiced"}, [](FatosPedido &p) { p.Situacao = "A"; }, "P", FalhaPedido::NotaNaoAutorizada},
        CasoPedido{{"UnauthorisedInvoice"},
                   [](FatosPedido &p) { p.SituacaoNfe = "P"; },
                   "I",
                   FalhaPedido::NotaNaoAutorizada},
        CasoPedido{{"NoElectronicInvoice"},
                   [](FatosPedido &p) { p.SituacaoNfe.clear(); },
                   "P",
                   FalhaPedido::NotaNaoAutorizada},
        CasoPedido{{"UnauthorisedWithTheExemption"},
                   [](FatosPedido &p) {
                       // Status "P" alone is refused, as in UnauthorisedInvoice. Only with both
                       // flags below set does the result turn into Nenhuma.
                       p.SituacaoNfe = "P";
                       p.PermiteNaoAutorizada = true;
                       p.CategoriaSemValidadeFiscal = true;
                   },
                   "P",
                   FalhaPedido::Nenhuma},
        CasoPedido{{"ExemptionNeedsTheCategoryToo"},
                   [](FatosPedido &p) {
                       // Same order as the row above but without the category flag. The permission
                       // by itself has no effect, so the result goes back to NotaNaoAutorizada.
                       p.SituacaoNfe = "P";
                       p.PermiteNaoAutorizada = true;
                   },
                   "P",
                   FalhaPedido::NotaNaoAutorizada},
        CasoPedido{{"ExemptionDoesNotInvoiceAnOpenOrder"},
                   [](FatosPedido &p) {
                       // The exemption covers the status of the invoice, not that of the order.
                       // Here SituacaoNfe is still "A" from PedidoValido, so the refusal comes
                       // from Situacao alone, even with both flags set.
                       p.Situacao = "A";
                       p.PermiteNaoAutorizada = true;
                       p.CategoriaSemValidadeFiscal = true;
                   },
                   "P",
                   FalhaPedido::NotaNaoAutorizada},
        CasoPedido{{"RedeliveryWithPendingDelivery"},
                   [](FatosPedido &p) { p.EntregaPendente = true; },
                   "R",
                   FalhaPedido::ReentregaPendente},
        CasoPedido{{"RedeliveryUnauthorisedNamesTheRedelivery"},
                   [](FatosPedido &p) { p.SituacaoNfe = "P"; },
                   "R",
                   FalhaPedido::ReentregaPendente},
        CasoPedido{{"PendingDeliveryMattersOnlyForRedelivery"},
                   [](FatosPedido &p) { p.EntregaPendente = true; },
                   "P",
                   FalhaPedido::Nenhuma}),
    casetable::CaseName);

// Compares the whole text, so any change of wording or punctuation in the message breaks it. Qt
// reads the narrow literal as UTF-8, which means the accented letters match only while this source
// is saved in that encoding.
TEST(MensagemPedido, NamesTheCustomerWithoutDecimals)
{
    EXPECT_EQ(
        MensagemFalhaPedido(FalhaPedido::NaoPertence, 100),
        "Pedido inexistente, com data superior à data informada no boletim ou não pertence ao Cliente 100!");
    // No failure gives an empty text, even though a customer number is passed.
    EXPECT_TRUE(MensagemFalhaPedido(FalhaPedido::Nenhuma, 100).isEmpty());
}

// --- Opening state by report kind -----------------------------------------

struct CasoAbertura : casetable::NamedCase
{
    SituacaoBoletim s;
    CamposAbertura campos;
    // Left as {} in rows where the item buttons must stay as they are. That works because a
    // default BotoesItemAbertura has Mudou false.
    BotoesItemAbertura itens;
};
// Describes a report being created. Operacao and the item and order facts keep their defaults, so
// the return option is the one thing that tells two new reports apart.
SituacaoBoletim Novo(const QString &opcao)
{
    SituacaoBoletim s;
    s.Novo = true;
    s.OpcaoDevolucao = opcao;
    return s;
}
// The defaults describe the ordinary case: no live re-invoicing order, and the list showing
// pending reports. The three bools sit side by side, so a swapped pair compiles without warning;
// check the order when adding a row.
SituacaoBoletim Existente(const QString &operacao, bool itens, bool pedidoVivo = false, bool pendentes = true)
{
    SituacaoBoletim s;
    s.Operacao = operacao;
    s.TemItens = itens;
    s.PedidoRefaturamentoVivo = pedidoVivo;
    s.ListaPendentes = pendentes;
    s.TemPedido = true;
    return s;
}
// Takes its argument by value and returns the changed copy, so it can wrap either Novo or
// Existente inside a table row.
SituacaoBoletim ComDataBloqueada(SituacaoBoletim s)
{
    s.DataBloqueada = true;
    return s;
}

// Fields: cliente, opcao, pedido, nota, operacao, fisica, data, documento, romaneio.
class AberturaPorTipo : public ::testing::TestWithParam<CasoAbertura>
{
};

// Feeds one situation to both opening rules. EXPECT rather than ASSERT lets a failing row report
// every wrong field in a single run.
TEST_P(AberturaPorTipo, LeavesTheExpectedFieldsAndItemButtons)
{
    const CamposAbertura c = RegrasAbertura(GetParam().s);
    const CamposAbertura &e = GetParam().campos;
    EXPECT_EQ(c.Cliente, e.Cliente);
    EXPECT_EQ(c.OpcaoDevolucao, e.OpcaoDevolucao);
    EXPECT_EQ(c.Pedido, e.Pedido);
    EXPECT_EQ(c.NotaSaida, e.NotaSaida);
    EXPECT_EQ(c.Operacao, e.Operacao);
    EXPECT_EQ(c.DevolucaoFisica, e.DevolucaoFisica);
    EXPECT_EQ(c.DataBoletim, e.DataBoletim);
    EXPECT_EQ(c.Documento, e.Documento);
    EXPECT_EQ(c.DetalhesRomaneio, e.DetalhesRomaneio);
    const BotoesItemAbertura b = RegrasItensAbertura(GetParam().s);
    EXPECT_EQ(b.Mudou, GetParam().itens.Mudou);
    // When Mudou is false the rule leaves the buttons alone and the contents of Botoes carry no
    // meaning, so they are not compared. The redelivery row and the new reports take this path.
    if (b.Mudou) {
        EXPECT_EQ(b.Botoes.Adiciona, GetParam().itens.Botoes.Adiciona);
        EXPECT_EQ(b.Botoes.Modifica, GetParam().itens.Botoes.Modifica);
        EXPECT_EQ(b.Botoes.Exclui, GetParam().itens.Botoes.Exclui);
    }
}

// A new report opens either the order or the invoice: "P" gives pedido true and nota false, "C"
// the reverse. An existing one keeps the date and the shipment details, plus option and order for
// a "P" report without items. A locked date turns off the date field alone. For item buttons, "P"
// allows all three unless a live re-invoicing order or the closed filter turns them off, and "I"
// allows Modifica alone.
INSTANTIATE_TEST_SUITE_P(
    Tipos, AberturaPorTipo,
    ::testing::Values(
        CasoAbertura{{"NewByOrder"}, Novo("P"), {true, true, true, false, true, true, true, true, false}, {}},
        CasoAbertura{{"NewByCouponOpensTheInvoiceNotTheOrder"},
                     Novo("C"),
                     {true, true, false, true, true, true, true, true, false},
                     {}},
        CasoAbertura{{"NewWithLockedDate"},
                     ComDataBloqueada(Novo("P")),
                     {true, true, true, false, true, true, false, true, false},
                     {}},
        CasoAbertura{{"PartialWithoutItemsKeepsTheReturnOption"},
                     Existente("P", false),
                     {false, true, true, false, false, false, true, false, true},
                     {true, {true, true, true}}},
        CasoAbertura{{"PartialWithItemsLocksOrderInvoiceAndOption"},
                     Existente("P", true),
                     {false, false, false, false, false, false, true, false, true},
                     {true, {true, true, true}}},
        CasoAbertura{{"PartialWithLiveReinvoicingOrderLocksItems"},
                     Existente("P", true, true),
                     {false, false, false, false, false, false, true, false, true},
                     {true, {false, false, false}}},
        CasoAbertura{{"PartialUnderClosedFilterLocksItems"},
                     Existente("P", false, false, false),
                     {false, true, true, false, false, false, true, false, true},
                     {true, {false, false, false}}},
        CasoAbertura{{"IntegralOnlyChangesItems"},
                     Existente("I", false),
                     {false, false, false, false, false, false, true, false, true},
                     {true, {false, true, false}}},
        CasoAbertura{{"ExistingWithLockedDate"},
                     ComDataBloqueada(Existente("I", true)),
                     {false, false, false, false, false, false, false, false, true},
                     {true, {false, true, false}}},
        CasoAbertura{{"RedeliveryLeavesItemButtons"},
                     Existente("R", false),
                     {false, false, false, false, false, false, true, false, true},
                     {false, {}}}),
    casetable::CaseName);

// --- Reason rules -----------------------------------------------------------

TEST(RegrasMotivo, WeightLossOrACouponOrPurchaseReturnUnticksAndDisablesBothSwitches)
{
    // Each pair triggers the rule by a single cause: the weight loss flag with the otherwise
    // harmless option "P", then options "C" and "N" without the flag. The operation stays "P", so
    // it can't be what disables the switches.
    for (const auto &[quebra, opcao] : {std::pair{true, "P"}, std::pair{false, "C"}, std::pair{false, "N"}}) {
        // Adds the option to any failure message, since the checks below look the same in all
        // three passes.
        SCOPED_TRACE(opcao);
        const EstadoMotivo m = RegrasMotivo(quebra, "P", opcao);
        // Unticking and disabling are separate results: this one clears the tick, while
        // Refaturamento and DevolucaoFisica say whether the switches stay enabled.
        EXPECT_TRUE(m.DesmarcaRefaturamento);
        EXPECT_FALSE(m.Refaturamento);
        EXPECT_FALSE(m.DevolucaoFisica);
        EXPECT_FALSE(m.MarcaDevolucaoFisica);
        EXPECT_EQ(m.GeraRecepcaoFisica, 0);
    }
}

TEST(RegrasMotivo, OtherReasonTicksThePhysicalReturnUnlessRedelivery)
{
    // The two calls differ only in the operation, "P" against "R", so the difference in results
    // comes from redelivery alone.
    const EstadoMotivo p = RegrasMotivo(false, "P", "P");
    EXPECT_TRUE(p.MarcaDevolucaoFisica);
    EXPECT_TRUE(p.Refaturamento);
    EXPECT_TRUE(p.DevolucaoFisica);
    EXPECT_EQ(p.GeraRecepcaoFisica, 1);
    const EstadoMotivo r = RegrasMotivo(false, "R", "P");
    EXPECT_FALSE(r.MarcaDevolucaoFisica);
    EXPECT_FALSE(r.Refaturamento);
    EXPECT_FALSE(r.DevolucaoFisica);
}

// --- Re-invoicing -----------------------------------------------------------

struct CasoRefaturamento : casetable::NamedCase
{
    EntradaRefaturamento e;
    bool tipoVisivel, armazemOferecido, recepcao, liberar;
    QString tipo;
    // Three-state values: 1 sets, 0 clears and -1 leaves the current state untouched. A plain bool
    // couldn't express the last one.
    int marcaFisica, habilitaFisica, gera;
};
class Refaturamento : public ::testing::TestWithParam<CasoRefaturamento>
{
};

// BotoesPedido has no column in the table because it must simply follow the tick, so it is
// compared with the input.
TEST_P(Refaturamento, ShowsTheKindAndButtonsByTraceability)
{
    const CasoRefaturamento &c = GetParam();
    const EstadoRefaturamento r = RegrasRefaturamento(c.e);
    EXPECT_EQ(r.BotoesPedido, c.e.Marcado);
    EXPECT_EQ(r.TipoVisivel, c.tipoVisivel);
    EXPECT_EQ(r.OpcaoArmazemVisivel, c.armazemOferecido);
    EXPECT_EQ(r.RecepcaoVisivel, c.recepcao);
    EXPECT_EQ(r.LiberarVisivel, c.liberar);
    // The returned kind can differ from the one passed in: "A" under operation "P" comes back as
    // "V".
    EXPECT_EQ(r.Tipo, c.tipo);
    EXPECT_EQ(r.MarcaDevolucaoFisica, c.marcaFisica);
    EXPECT_EQ(r.HabilitaDevolucaoFisica, c.habilitaFisica);
    EXPECT_EQ(r.GeraRecepcaoFisica, c.gera);
}

// The braces fill EntradaRefaturamento by position, so this order must match its declaration.
// Editing is the default; a single row passes false.
EntradaRefaturamento Entrada(bool marcado, bool rastreio, bool semLeitor, const QString &operacao,
                             const QString &tipo, bool editando = true)
{
    return {marcado, rastreio, semLeitor, operacao, tipo, editando};
}

// Reception and release show for a ticked, traced report with the reader present whose kind ends
// up as "V". The warehouse option needs traceability and operation "I". In the outside-integral
// row "A" first becomes "V", and everything else then equals the traced sale row. Leaving edit
// mode changes the reader-less row in one value, the last, from 0 to -1. Without traceability the
// kind is hidden but "A" is kept.
INSTANTIATE_TEST_SUITE_P(Casos, Refaturamento,
                         ::testing::Values(CasoRefaturamento{{"TracedSaleShowsReceptionAndRelease"},
                                                             Entrada(true, true, false, "P", "V"),
                                                             true,
                                                             false,
                                                             true,
                                                             true,
                                                             "V",
                                                             1,
                                                             0,
                                                             1},
                                           CasoRefaturamento{
                                               {"TracedWithoutTheReaderHidesReceptionAndRelease"},
                                               Entrada(true, true, true, "I", "V"),
                                               true,
                                               true,
                                               false,
                                               false,
                                               "V",
                                               0,
                                               0,
                                               0},
                                           CasoRefaturamento{{"WithoutTheReaderInBrowseLeavesTheColumn"},
                                                             Entrada(true, true, true, "I", "V", false),
                                                             true,
                                                             true,
                                                             false,
                                                             false,
                                                             "V",
                                                             0,
                                                             0,
                                                             -1},
                                           CasoRefaturamento{{"WarehouseKindOfferedForIntegral"},
                                                             Entrada(true, true, false, "I", "A"),
                                                             true,
                                                             true,
                                                             false,
                                                             false,
                                                             "A",
                                                             -1,
                                                             -1,
                                                             -1},
                                           CasoRefaturamento{{"WarehouseKindOutsideIntegralBecomesSale"},
                                                             Entrada(true, true, false, "P", "A"),
                                                             true,
                                                             false,
                                                             true,
                                                             true,
                                                             "V",
                                                             1,
                                                             0,
                                                             1},
                                           CasoRefaturamento{{"UntickedTracedEnablesPhysicalReturn"},
                                                             Entrada(false, true, false, "P", "V"),
                                                             false,
                                                             false,
                                                             false,
                                                             false,
                                                             "V",
                                                             -1,
                                                             1,
                                                             -1},
                                           CasoRefaturamento{{"UntracedHidesTheKind"},
                                                             Entrada(true, false, false, "I", "A"),
                                                             false,
                                                             false,
                                                             false,
                                                             false,
                                                             "A",
                                                             -1,
                                                             -1,
                                                             -1}),
                         casetable::CaseName);

TEST(TipoRefaturamento, WarehouseShowsItsPanelAndTheShipmentText)
{
    // With 0 as the third argument the text offers to generate the shipment; the 7 further down, a
    // nonzero value, turns it into undoing one.
    const auto a = RegrasTipoRefaturamento("A", true, 0);
    EXPECT_EQ(a.Titulo, "Refaturamento - Remessa Armazenagem");
    EXPECT_TRUE(a.PainelArmazem);
    EXPECT_FALSE(a.BotoesItem);
    EXPECT_FALSE(a.LimpaArmazem);
    EXPECT_EQ(a.TextoRemessa, "Gerar Remessa Armazenagem");
    EXPECT_EQ(RegrasTipoRefaturamento("A", true, 7).TextoRemessa, "Desfazer Remessa Armazenagem");
    const auto t = RegrasTipoRefaturamento("T", true, 0);
    EXPECT_EQ(t.Titulo, "Refaturamento - Transferência");
    EXPECT_TRUE(t.LimpaArmazem);
    EXPECT_FALSE(RegrasTipoRefaturamento("V", false, 0).LimpaArmazem);
}

// --- Reception batch and entry invoice ---------------------------------------

TEST(Vinculo, BatchOrClosedEntryInvoiceLocksTheFields)
{
    // With the first argument false there is nothing to evaluate, so the other results are not
    // looked at.
    EXPECT_FALSE(RegrasVinculo(false, false, false).Avalia);
    const auto livre = RegrasVinculo(true, false, false);
    EXPECT_TRUE(livre.CamposAtivos);
    EXPECT_TRUE(livre.DevolucaoFisica);
    // The second argument locks the fields but leaves the physical return switch enabled.
    const auto nota = RegrasVinculo(true, true, false);
    EXPECT_FALSE(nota.CamposAtivos);
    EXPECT_TRUE(nota.DevolucaoFisica);
    // The third argument is stricter: it locks the fields and the physical return switch as well.
    const auto lote = RegrasVinculo(true, false, true);
    EXPECT_FALSE(lote.CamposAtivos);
    EXPECT_FALSE(lote.DevolucaoFisica);
}

} // namespace
