// The record window's opening states as the user meets them: for each kind
// of report, opened from the list's new or change button, which controls
// are enabled, shown and ticked; the automatic saves of an integral report
// that a user without the update right must not trigger; the list refreshed
// when the window closes.

#include "DetalheFixture.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

#include "CaseTable.h"

#include <QRadioButton>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Selects which question Confere asks of a control. Habilitado and Visivel work for any control;
// Marcado needs a check box, the last two a tab sheet.
enum class Prop { Habilitado, Visivel, Marcado, AbaVisivel, PaginaAtiva };

// One property of one control of the window, named as the window names it.
struct Estado
{
    // The component name that FindComponent looks up, so it must match the window's own spelling.
    const char *controle;
    Prop prop;
    // The expected answer; false demands the opposite state and does not mean "ignore".
    bool valor;
};
// Property and value are fixed as template arguments, so each instance needs just the control's
// name. The constants below point to these instances: Hab("DBEdit1") gives {"DBEdit1", Habilitado,
// true}.
template <Prop P, bool V> Estado Com(const char *controle)
{
    return {controle, P, V};
}
constexpr auto Hab = Com<Prop::Habilitado, true>;
constexpr auto Desab = Com<Prop::Habilitado, false>;
constexpr auto Visivel = Com<Prop::Visivel, true>;
constexpr auto Oculto = Com<Prop::Visivel, false>;
constexpr auto Marcado = Com<Prop::Marcado, true>;
constexpr auto Desmarcado = Com<Prop::Marcado, false>;

using Estados = std::vector<Estado>;
// Joins a shared list and a case's own states. The left list is taken by value, so the shared
// constants stay unchanged.
Estados operator+(Estados a, const Estados &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What a report locked by its reception or its closed entry invoice keeps
// from the user.
const Estados Travado = {Desab("DBEdit3"),    Desab("DBEdit4"),    Desab("DBMemo2"),  Desab("SpeedButton3"),
                         Desab("b_adiciona"), Desab("b_modifica"), Desab("b_exclui"), Desab("cxDBDateEdit2")};
// The counterpart of Travado for the same controls except cxDBDateEdit2, about which it says
// nothing.
const Estados Livre = {Hab("DBEdit3"),    Hab("DBEdit4"),    Hab("DBMemo2"), Hab("SpeedButton3"),
                       Hab("b_adiciona"), Hab("b_modifica"), Hab("b_exclui")};

// A redelivery shows its documents and nothing of returns or re-invoicing.
const Estados SoDocumentos = {{"tbsItem", Prop::AbaVisivel, false},
                              {"tbsDocumentos", Prop::PaginaAtiva, true},
                              Oculto("gbRefaturamento"),
                              Desab("chk_devolucao_fisica"),
                              Desab("DBChkRefaturamento"),
                              Desab("cxDBRadioGroup2")};

// Declared ahead because Caso holds a function taking a Cenario, while Cenario in turn is
// parametrised by Caso.
class Cenario;

// One row of the table: the data to build, an optional action by the user and what the window must
// then show. The members after `estados` have defaults that mean "not checked", so a case names
// them only as far as it needs them.
struct Caso : casetable::NamedCase
{
    // Builds the data and returns the report to change; 0 opens a new one.
    double (*prepara)(Cenario &);
    // What the user does in the window before looking at it.
    void (*age)(TF_BoletimOcorrenciaDetalhe &);
    Estados estados;
    // Header fields as text after the opening (and the user's action).
    std::vector<std::pair<const char *, const char *>> campos = {};
    int altura = 0;                    // window height; 0 leaves it
    const char *tituloRefat = nullptr; // caption of the re-invoicing group
    const char *foco = nullptr;        // the control with the focus
};
// The fixture's builders, open to the case table.
class Cenario : public DetalheFixture, public ::testing::WithParamInterface<Caso>
{
public:
    using BoletimFixture::Boletim;
    using BoletimFixture::db;
    using BoletimFixture::ItemBoletim;
    using BoletimFixture::ItemPedido;
    using BoletimFixture::Nota;
    using BoletimFixture::Pedido;
    using DetalheFixture::Digita;

    // Report 7, partial, on the fixture's order.
    double Parcial()
    {
        // Returns the id as well, so that a case can use it directly as its preparation or pass it
        // on to another builder.
        Boletim(7, 100, 10, "P");
        return 7;
    }
    // A report's column set to a value, behind the list's back.
    void Coluna(double id, const std::string &atribuicao)
    {
        // The assignment is pasted in as it stands. It may set several columns separated by
        // commas, and text values must bring their own quotes.
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET " + atribuicao +
                    " WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID",
                {{"ID", testdb::num(id)}});
    }
    // A `quebraPeso` of 1 makes the reason a weight loss, which is what locks re-invoicing and
    // physical return in the window.
    void Motivo(double codigo, int quebraPeso)
    {
        db.insert("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA", {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", testdb::num(codigo)},
                                                       {"DESCRICAO", testdb::text("Quebra")},
                                                       {"QUEBRA_PESO", testdb::num(quebraPeso)},
                                                       {"ATIVO", testdb::num(1)}});
    }
    // The existence of this row is enough to lock a report; no column of the report itself is
    // changed.
    void LoteDevolucao(double lote, double boletim)
    {
        db.insert("TELVO_VEN.LOTE_DEVOLUCAO", {{"ID_LOTE_DEVOLUCAO", testdb::num(lote)},
                                               {"ID_BOLETIM_OCORRENCIA_DEV", testdb::num(boletim)}});
    }
    // The invoice is inserted before the report is pointed at it, so the reference never names a
    // missing row. Going through int gives "30" where to_string on the double would give
    // "30.000000".
    void NotaEntrada(double seq, const std::string &situacao, double boletim)
    {
        db.insert("TELVO_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", testdb::num(seq)},
                                             {"NOTA_ENTRADA", testdb::num(seq)},
                                             {"SITUACAO", testdb::text(situacao)}});
        Coluna(boletim, "SEQUENCIAL_NOTA_ENTRADA = " + std::to_string(int(seq)));
    }
    // A re-invoiced partial report with an item and a re-invoicing order in
    // that situation.
    double ParcialComPedidoRefaturado(const std::string &situacao)
    {
        // The order with number 30 must exist before the linking row names it. Its situation
        // decides the case: "A" locks the report's items, "C" leaves them free.
        Boletim(7, 100, 10, "P", {0, 1, 0, 0, 1, 0});
        ItemBoletim(1, 7, 1, 10);
        Pedido(30, 1, 200, situacao);
        db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", testdb::num(1)},
                                                          {"ID_BOLETIM_OCORRENCIA_DEV", testdb::num(7)},
                                                          {"SEQUENCIAL_PEDIDO", testdb::num(30)}});
        return 7;
    }
    // A new report, with reason 2 a weight loss.
    double NovoComQuebraPeso()
    {
        // Returning 0 makes the test open a new report, in which the user then types this reason.
        Motivo(2, 1);
        return 0;
    }
    // A re-invoiced report of company 2, which traces tags, on order 20;
    // `semLeitor` ships its item without the tag reader.
    double RefaturadoComRastreio(const std::string &operacao, const std::string &tipo, bool semLeitor)
    {
        // The company is changed before any data is built, so that order, invoice and report all
        // belong to company 2.
        db.setCompany(2);
        Pedido(20, 2, 100);
        Nota(520, 20, 5020, "A");
        ItemPedido(2, 20, 50);
        // The shipping mode is changed after the item exists, since the statement updates the
        // order's rows. Without this step the item keeps the mode the fixture gave it.
        if (semLeitor)
            db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B' WHERE SEQUENCIAL_PEDIDO = 20");
        Boletim(7, 100, 20, operacao, {0, 1, 0, 0, 1, 0}, 2);
        Coluna(7, "TIPO_REFATURAMENTO = '" + tipo + "'");
        return 7;
    }
    void DataTravada()
    {
        // Applies to company 1 alone, the one used by the cases with a locked date.
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET DATA_BOLETIM_OCORRENCIA_ATUAL = 1 WHERE CODIGO_EMPRESA = 1");
    }
    // New reports start with this return option.
    void NovosComOpcao(const char *opcao)
    {
        // The list is opened here because the handler belongs to its header table and has to be in
        // place before the new record is inserted.
        AbreLista();
        // The handler already installed is kept and called first. It fills in the usual defaults,
        // and the option is set after it so that those defaults cannot overwrite it. Captured by
        // value because the handler runs after this method has returned; `opcao` must therefore be
        // a literal or live as long.
        auto padrao = Cabecalho().AfterInsert;
        Cabecalho().AfterInsert = [padrao, opcao](TDataSet *d) {
            padrao(d);
            d->FieldByName(QStringLiteral("OPCAO_DEVOLUCAO"))->SetAsString(QString::fromLatin1(opcao));
        };
    }

    // Leaves the window without saving what the opening changed.
    static void Sai(TF_BoletimOcorrenciaDetalhe &j)
    {
        // Opening or the case's action may have left the header in edit or insert. Cancelling
        // first lets the window close with nothing pending and keeps the case from writing to the
        // database.
        if (j.MainTable->State() == dsEdit || j.MainTable->State() == dsInsert)
            j.MainTable->Cancel();
        j.B_Sair->Click();
    }
};

// Clicks one option of a radio group as the user does.
void Escolhe(TRadioGroup *grupo, int indice)
{
    // Clicks the button itself, so the group's own change handling runs; setting the index could
    // bypass it. `indice` counts from 0 and must exist.
    grupo->findChildren<QRadioButton *>().at(indice)->click();
    ProcessPending();
}

// Looks the control up by name and compares one property. A name that is unknown or belongs to
// something other than a control fails with that name. The assertion leaves only this function, so
// the caller goes on to the remaining states.
void Confere(TF_BoletimOcorrenciaDetalhe &j, const Estado &e)
{
    auto *c = dynamic_cast<TControl *>(j.FindComponent(QString::fromLatin1(e.controle)));
    ASSERT_NE(c, nullptr) << e.controle;
    switch (e.prop) {
    case Prop::Habilitado:
        EXPECT_EQ(c->Enabled(), e.valor) << e.controle << " enabled";
        break;
    case Prop::Visivel:
        EXPECT_EQ(c->Visible(), e.valor) << e.controle << " visible";
        break;
    case Prop::Marcado: {
        // Only check boxes can be ticked, so a wrong entry in the table is reported here instead
        // of being read as unticked.
        auto *caixa = dynamic_cast<TCheckBox *>(c);
        ASSERT_NE(caixa, nullptr) << e.controle;
        EXPECT_EQ(caixa->Checked(), e.valor) << e.controle << " ticked";
        break;
    }
    case Prop::AbaVisivel: {
        auto *aba = dynamic_cast<TTabSheet *>(c);
        ASSERT_NE(aba, nullptr) << e.controle;
        // Asks for the tab on the page control, not for the sheet's own visibility: a sheet that
        // is not the active one is hidden even though its tab is shown.
        EXPECT_EQ(aba->TabVisible(), e.valor) << e.controle << " tab shown";
        break;
    }
    case Prop::PaginaAtiva: {
        auto *aba = dynamic_cast<TTabSheet *>(c);
        ASSERT_NE(aba, nullptr) << e.controle;
        // Compares with the active page of the owning page control, so a case can also demand that
        // a page is not the active one.
        EXPECT_EQ(aba->PageControl()->ActivePage() == aba, e.valor) << e.controle << " active";
        break;
    }
    }
}

TEST_P(Cenario, OpensWithTheExpectedControls)
{
    const Caso &caso = GetParam();
    // The data has to be complete before the window opens, since the states under test are set
    // while it opens.
    const double id = caso.prepara(*this);
    // Runs while the window is open: the user's action first, then the checks, and at the end the
    // way out that stores nothing.
    auto confere = [&](TF_BoletimOcorrenciaDetalhe &j) {
        if (caso.age)
            caso.age(j);
        for (const Estado &e : caso.estados)
            Confere(j, e);
        // Read from the header record and not from the controls, so a box that merely looks
        // unticked does not pass for a stored 0.
        for (const auto &[campo, valor] : caso.campos)
            EXPECT_EQ(Campo(campo)->AsString(), QString::fromUtf8(valor)) << campo;
        if (caso.altura) {
            EXPECT_EQ(j.Height(), caso.altura);
        }
        if (caso.tituloRefat) {
            EXPECT_EQ(j.gbRefaturamento->Caption(), QString::fromUtf8(caso.tituloRefat));
        }
        if (caso.foco) {
            ASSERT_NE(j.ActiveControl(), nullptr);
            EXPECT_EQ(j.ActiveControl()->Name(), caso.foco);
        }
        Sai(j);
    };
    // An id of 0 means that there is no report to change, so the new button is used.
    if (id)
        Altera(id, confere);
    else
        Novo(confere);
}

// For cases that need a new report and nothing beyond the fixture's own data.
double NovoVazio(Cenario &)
{
    return 0;
}

// Each entry gives name, data, action, states, fields, height, title and focus, in this order. A
// case that checks only a later member still has to fill in the ones before it, hence the empty
// lists, zeros and null pointers.
INSTANTIATE_TEST_SUITE_P(
    Boletins, Cenario,
    ::testing::Values(
        Caso{{"NewByOrderOpensTheOrderNotTheInvoice"},
             NovoVazio,
             nullptr,
             {Hab("DBEdit1"), Hab("SpeedButton1"), Hab("edt_cpfcnpj"), Hab("cxDBRadioGroup2"), Hab("DBEdit2"),
              Hab("SpeedButton2"), Hab("edt_notasaida"), Desab("DBENotaSaida"), Desab("bNotaSaida"),
              Hab("cxDBRadioGroup1"), Hab("chk_devolucao_fisica"), Hab("cxDBDateEdit1"),
              Desab("b_detalhesRomaneio")},
             {},
             0,
             nullptr,
             "cxDBDateEdit1"},
        Caso{{"NewByCouponOpensTheInvoiceNotTheOrder"},
             [](Cenario &c) {
                 // With the option "C" the enabled fields swap sides against the first case: the
                 // invoice is open and the order closed.
                 c.NovosComOpcao("C");
                 return 0.0;
             },
             nullptr,
             {Hab("cxDBRadioGroup2"), Desab("DBEdit2"), Desab("SpeedButton2"), Desab("edt_notasaida"),
              Hab("DBENotaSaida"), Hab("bNotaSaida"), Hab("cxDBRadioGroup1")}},
        Caso{{"PartialWithoutItemsKeepsTheReturnOptionAndTheOrder"},
             [](Cenario &c) { return c.Parcial(); },
             nullptr,
             Estados{Desab("DBEdit1"), Desab("SpeedButton1"), Desab("edt_cpfcnpj"), Hab("cxDBRadioGroup2"),
                     Hab("DBEdit2"), Hab("SpeedButton2"), Desab("DBENotaSaida"), Desab("bNotaSaida"),
                     Desab("cxDBRadioGroup1"), Hab("cxDBDateEdit1"), Hab("b_detalhesRomaneio"),
                     {"tbsItem", Prop::AbaVisivel, true}, {"tbsItem", Prop::PaginaAtiva, true}, Visivel("gbRefaturamento")} +
                 Livre,
             {},
             748,
             "Refaturamento",
             "cxDBDateEdit1"},
        Caso{{"PartialWithItemsLocksOrderInvoiceAndReturnOption"},
             [](Cenario &c) {
                 c.Boletim(7, 100, 10, "P");
                 // This single item is the whole difference from the case above, where the order
                 // and the return option were still free.
                 c.ItemBoletim(1, 7, 1, 10);
                 return 7.0;
             },
             nullptr,
             {Desab("cxDBRadioGroup2"), Desab("DBEdit2"), Desab("SpeedButton2"), Desab("edt_notasaida"),
              Desab("DBENotaSaida"), Desab("bNotaSaida"), Hab("b_adiciona"), Hab("b_modifica"),
              Hab("b_exclui")}},
        Caso{{"PartialWithLiveReinvoicingOrderLocksTheItems"},
             [](Cenario &c) { return c.ParcialComPedidoRefaturado("A"); },
             nullptr,
             {Desab("b_adiciona"), Desab("b_modifica"), Desab("b_exclui")}},
        Caso{{"PartialWithCancelledReinvoicingOrderKeepsTheItems"},
             [](Cenario &c) { return c.ParcialComPedidoRefaturado("C"); },
             nullptr,
             {Hab("b_adiciona"), Hab("b_modifica"), Hab("b_exclui")}},
        Caso{{"WeightLossReasonUnticksAndLocksReinvoicingAndPhysicalReturn"},
             [](Cenario &c) { return c.NovoComQuebraPeso(); },
             [](TF_BoletimOcorrenciaDetalhe &j) {
                 // Re-invoicing needs the order named first.
                 Cenario::Digita(j.DBEdit1, "100");
                 // The order comes after DBEdit1 and before the tick, since re-invoicing depends
                 // on it.
                 Cenario::Digita(j.DBEdit2, "10");
                 j.DBChkRefaturamento->click();
                 // Confirms that the box really was ticked; otherwise its unticked state after
                 // reason 2 would prove nothing.
                 EXPECT_TRUE(j.DBChkRefaturamento->Checked());
                 Cenario::Digita(j.DBEdit3, "2");
             },
             {Desab("DBChkRefaturamento"), Desmarcado("DBChkRefaturamento"), Desab("chk_devolucao_fisica"),
              Desmarcado("chk_devolucao_fisica")},
             {{"REFATURAMENTO", "0"}, {"GERA_RECEPCAO_FISICA", "0"}, {"DESCRICAO_MOTIVO", "Quebra"}}},
        Caso{{"OtherReasonTicksPhysicalReturnAndFreesBothSwitches"},
             [](Cenario &c) { return c.NovoComQuebraPeso(); },
             [](TF_BoletimOcorrenciaDetalhe &j) {
                 Cenario::Digita(j.DBEdit1, "100");
                 Cenario::Digita(j.DBEdit2, "10");
                 // Reason 2 first unticks and locks both switches, so the states expected after
                 // reason 1 show that they are restored and not just left at their defaults.
                 Cenario::Digita(j.DBEdit3, "2");
                 Cenario::Digita(j.DBEdit3, "1");
             },
             {Hab("DBChkRefaturamento"), Hab("chk_devolucao_fisica"), Marcado("chk_devolucao_fisica")},
             {{"GERA_RECEPCAO_FISICA", "1"}}},
        Caso{{"TracedOrderShippedWithoutReaderHidesReceptionAndRelease"},
             [](Cenario &c) { return c.RefaturadoComRastreio("P", "V", true); },
             nullptr,
             {Oculto("b_RecepcaoFisica"), Oculto("b_Liberar_Expedicao"), Desmarcado("chk_devolucao_fisica"),
              Desab("chk_devolucao_fisica"),
              Visivel("DBRG_TipoRefaturamento"), Hab("SpeedButton4")},
             {{"GERA_RECEPCAO_FISICA", "0"}},
             0,
             "Refaturamento - Vendas"},
        Caso{{"TracedOrderShippedWithReaderShowsReceptionAndRelease"},
             [](Cenario &c) {
                 const double id = c.RefaturadoComRastreio("P", "V", false);
                 // Stores 0 beforehand, so the tick and the "1" expected below can only come from
                 // the opening of the window.
                 c.Coluna(id, "GERA_RECEPCAO_FISICA = 0");
                 return id;
             },
             nullptr,
             {Visivel("b_RecepcaoFisica"), Visivel("b_Liberar_Expedicao"), Marcado("chk_devolucao_fisica"),
              Desab("chk_devolucao_fisica")},
             {{"GERA_RECEPCAO_FISICA", "1"}}},
        Caso{{"WarehouseKindOutsideIntegralReturnBecomesSale"},
             [](Cenario &c) { return c.RefaturadoComRastreio("P", "A", false); },
             nullptr,
             {Oculto("pnlArmazem"), Visivel("Panel2"), Visivel("SpeedButton4")},
             {{"TIPO_REFATURAMENTO", "V"}},
             0,
             "Refaturamento - Vendas"},
        Caso{{"ChoosingTransferRetitlesTheReinvoicingGroup"},
             [](Cenario &c) { return c.RefaturadoComRastreio("P", "V", false); },
             [](TF_BoletimOcorrenciaDetalhe &j) { Escolhe(j.DBRG_TipoRefaturamento, 1); },
             {Oculto("pnlArmazem"), Visivel("Panel2")},
             {{"TIPO_REFATURAMENTO", "T"}},
             0,
             "Refaturamento - Transferência"},
        Caso{{"WarehouseKindOfIntegralReturnShowsTheWarehouse"},
             [](Cenario &c) {
                 // The warehouse has to exist before the report names it.
                 c.db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO",
                             {{"ID_ARMAZEM_EXPORTACAO", testdb::num(4)}, {"NOME", testdb::text("Frio Sul")}});
                 // The same kind "A" turned into "V" in the partial report above; with operation
                 // "I" it must stay, and the warehouse panel takes the place of Panel2.
                 const double id = c.RefaturadoComRastreio("I", "A", false);
                 c.Coluna(id, "ID_ARMAZEM_EXPORTACAO = 4, GERA_RECEPCAO_FISICA = 0");
                 return id;
             },
             nullptr,
             {Visivel("pnlArmazem"), Oculto("Panel2"), Oculto("SpeedButton4"), Oculto("b_Liberar_Expedicao")},
             {{"TIPO_REFATURAMENTO", "A"}, {"ID_ARMAZEM_EXPORTACAO", "4"}},
             0,
             "Refaturamento - Remessa Armazenagem"},
        Caso{{"LockedDateOfNewReport"},
             [](Cenario &c) {
                 // With the date locked the focus cannot start there as it does in the first case,
                 // so DBEdit3 receives it.
                 c.DataTravada();
                 return 0.0;
             },
             nullptr,
             {Desab("cxDBDateEdit1"), Hab("DBEdit1")},
             {},
             0,
             nullptr,
             "DBEdit3"},
        Caso{{"LockedDateOfExistingReport"},
             [](Cenario &c) {
                 c.DataTravada();
                 return c.Parcial();
             },
             nullptr,
             {Desab("cxDBDateEdit1")},
             {},
             0,
             nullptr,
             "DBEdit3"},
        Caso{{"ReceptionBatchLocksReasonContactObservationAndItems"},
             [](Cenario &c) {
                 // The argument is evaluated first, so report 7 exists by the time the batch
                 // refers to it.
                 c.LoteDevolucao(1, c.Parcial());
                 return 7.0;
             },
             nullptr,
             Travado + Estados{Desab("chk_devolucao_fisica")}},
        Caso{{"ClosedEntryInvoiceLocksReasonContactObservationAndItems"},
             [](Cenario &c) {
                 // "F" is the closed situation. The same invoice with "A" in the next case locks
                 // nothing, so it is the situation that counts and not the link. Unlike the
                 // reception batch, it leaves the physical return switch enabled.
                 c.NotaEntrada(30, "F", c.Parcial());
                 return 7.0;
             },
             nullptr,
             Travado + Estados{Hab("chk_devolucao_fisica")}},
        Caso{{"OpenEntryInvoiceLocksNothing"},
             [](Cenario &c) {
                 c.NotaEntrada(30, "A", c.Parcial());
                 return 7.0;
             },
             nullptr,
             Livre},
        Caso{{"RedeliveryShowsOnlyTheDocuments"},
             [](Cenario &c) {
                 // The window is expected at height 585 here, against 748 for the partial report.
                 c.Boletim(7, 100, 10, "R");
                 return 7.0;
             },
             nullptr,
             SoDocumentos,
             {},
             585},
        Caso{{"NewReportTurnedRedeliveryDropsReinvoicingAndCoupon"},
             [](Cenario &c) {
                 // Starts from "C" so that the "P" expected in the end shows the option being put
                 // back by the change to redelivery.
                 c.NovosComOpcao("C");
                 return 0.0;
             },
             [](TF_BoletimOcorrenciaDetalhe &j) { Escolhe(j.cxDBRadioGroup1, 2); },
             SoDocumentos,
             {{"OPERACAO", "R"}, {"OPCAO_DEVOLUCAO", "P"}, {"GERA_RECEPCAO_FISICA", "0"},
              {"REFATURAMENTO", "0"}, {"TIPO_REFATURAMENTO", "V"}},
             585}),
    casetable::CaseName);

// --- Automatic saves and the update right -----------------------------------

struct Direito : casetable::NamedCase
{
    // Without a value the user may update; 1 takes the right away.
    std::optional<int> noUpdate;
    // Whether the automatic save is expected to reach the table.
    bool grava;
};
class GravaAutomatica : public DetalheFixture, public ::testing::WithParamInterface<Direito>
{
protected:
    GravaAutomatica()
    {
        // Set before any window opens; the second of the three entries is the one for updating,
        // the other two stay empty.
        db.setProgram("BOLETIM", {std::nullopt, GetParam().noUpdate, std::nullopt});
        Boletim(7, 100, 10, "I");
        // Fills the notification in advance by copying the report's date, so that the test can
        // enter and leave the field without typing anything into it.
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET NOTIFICACAO = DATA WHERE "
                "ID_BOLETIM_OCORRENCIA_DEV = 7");
    }
    // Reads the table and not the window's record, where an unsaved change would look like a saved
    // one.
    dbserver::Value Gravado(const char *coluna)
    {
        return db.value(std::string("SELECT ") + coluna +
                        " FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = 7");
    }
};

TEST_P(GravaAutomatica, OpeningAnIntegralReportSavesItOnlyWithTheRight)
{
    // The save marks the goods of a report with a reception batch received.
    db.insert("TELVO_VEN.LOTE_DEVOLUCAO",
              {{"ID_LOTE_DEVOLUCAO", testdb::num(1)}, {"ID_BOLETIM_OCORRENCIA_DEV", testdb::num(7)}});
    // Opening and leaving is all the user does; whatever is stored afterwards was saved by the
    // window itself.
    Altera(7, [](TF_BoletimOcorrenciaDetalhe &j) { j.B_Sair->Click(); });
    // The user without the right must not be bothered either: the save is left out silently, with
    // no refusal shown.
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Gravado("RECEPCAO_FISICA").number, GetParam().grava ? 1 : 0);
}

TEST_P(GravaAutomatica, LeavingTheNotificationSavesOnlyWithTheRight)
{
    Altera(7, [](TF_BoletimOcorrenciaDetalhe &j) {
        // An unrelated change left pending. Whether it reaches the table tells if leaving the
        // notification saved the record.
        Digita(j.DBEdit4, "Sr. Paulo");
        // The notification is only looked at and left.
        j.cxDBDateEdit2->SetFocus();
        ProcessPending();
        // The focus has to be inside the field before Tab can take it out, which is why the events
        // are processed in between.
        PressKey(Qt::Key_Tab);
        ProcessPending();
        j.B_Sair->Click();
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();
    if (GetParam().grava) {
        EXPECT_EQ(Gravado("CONTATO").bytes, "Sr. Paulo");
    } else {
        // The typed contact is dropped without a question when the window closes.
        EXPECT_TRUE(Gravado("CONTATO").isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Direitos, GravaAutomatica,
                         ::testing::Values(Direito{{"WithTheUpdateRight"}, std::nullopt, true},
                                           Direito{{"WithoutTheUpdateRight"}, 1, false}),
                         casetable::CaseName);

// --- Opening an integral report whose save is refused ---------------------

using AberturaRecusada = DetalheFixture;

TEST_F(AberturaRecusada, RefusedSaveStillPreparesTheWindow)
{
    // Order 11 has no authorised invoice; the report's goods were received.
    Pedido(11, 1, 100);
    // Report 7 names order 11, for which no invoice is created, so the save attempted on opening
    // is refused.
    Boletim(7, 100, 11, "I");
    // The batch gives the opening something to save, the received mark, and is also what must lock
    // the controls.
    db.insert("TELVO_VEN.LOTE_DEVOLUCAO",
              {{"ID_LOTE_DEVOLUCAO", testdb::num(1)}, {"ID_BOLETIM_OCORRENCIA_DEV", testdb::num(7)}});
    dialogs.Answer(mrOk);
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // The refused save leaves the record in edit, yet the locking that follows in the opening
        // must still have happened, as the next two checks show.
        EXPECT_EQ(Cabecalho().State(), dsEdit);
        EXPECT_FALSE(j.DBEdit3->Enabled());
        EXPECT_FALSE(j.b_modifica->Enabled());
        // Drops the change that could not be saved, so that leaving does not run into the same
        // refusal; the single answer queued above is already used up.
        Cabecalho().Cancel();
        j.B_Sair->Click();
    });
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral(
                                   "Nota Fiscal do pedido não está Autorizada. Por favor, verifique.")});
    // The received mark was set only in the record being edited and never reached the table.
    EXPECT_EQ(db.value("SELECT RECEPCAO_FISICA FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV").number, 0);
}

// --- Closing ---------------------------------------------------------------

using Fechamento = DetalheFixture;

TEST_F(Fechamento, ClosingRefreshesTheList)
{
    Boletim(7, 100, 10, "P");
    // The second report is written straight to the database, so the open list cannot know of it
    // yet.
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // Another user's report, saved while this one is open.
        Boletim(8, 200, 10, "P");
        j.B_Sair->Click();
    });
    // Locate searches the rows the list has loaded, so it finds report 8 only if closing the
    // window read them again.
    EXPECT_TRUE(Cabecalho().Locate(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), Variant(8)));
}

// Opens a locked report and then a free one in the same test: what the first disabled must not
// carry over to the second.
TEST_F(Fechamento, ClosingALockedReportFreesTheNextOne)
{
    Boletim(7, 100, 10, "P");
    Boletim(8, 100, 10, "P");
    db.insert("TELVO_VEN.LOTE_DEVOLUCAO",
              {{"ID_LOTE_DEVOLUCAO", testdb::num(1)}, {"ID_BOLETIM_OCORRENCIA_DEV", testdb::num(7)}});
    Altera(7, [](TF_BoletimOcorrenciaDetalhe &j) {
        // Makes sure that the first window really was locked; without that the second half would
        // show nothing.
        EXPECT_FALSE(j.DBEdit3->Enabled());
        j.B_Sair->Click();
    });
    Altera(8, [](TF_BoletimOcorrenciaDetalhe &j) {
        // The same seven controls as in Livre, reached here through the window's members instead
        // of their names.
        for (TControl *c : std::initializer_list<TControl *>{j.DBEdit3, j.DBEdit4, j.DBMemo2, j.SpeedButton3,
                                                             j.b_adiciona, j.b_modifica, j.b_exclui})
            EXPECT_TRUE(c->Enabled()) << c->Name().toStdString();
        j.B_Sair->Click();
    });
}

} // namespace
