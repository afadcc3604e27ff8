// The load assembly, opened as a user opens it: the record window of
// manifest 10, its "&Carga" tab, "Montagem". Adding from the candidates,
// the re-deliveries, other manifests and the sectors; removing and the
// loading order closed up after it; the integrated manifest; the rules of
// the lists; the criteria filter.

#include "RomaneioCargaFixture.h"

#include "FiltroCriteriosMontagem.h"
#include "RomaneioMontagem.h"
#include "U_Romaneio_Detalhe_Ordem_Carregamento.h"
#include "U_Romaneio_Detalhe_Itens_Pedido.h"
#include "U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"

#include "CaseTable.h"
#include "FaultInjection.h"
#include "U_Login_Confirmacao.h"

#include "ComCtrls.h"
#include "DBGrids.h"
#include "DataSetModel.h"
#include "cxGrid.h"

namespace {

using testdb::num;
using testdb::text;

// Drives the load assembly window through its real buttons and then checks both the window's lists
// and the rows left in the database. A test first inserts its orders, then hands Monta a step;
// Monta opens the windows, runs the step on the assembly and closes it, after which Ordens or
// Usuario reads what was stored. The database, the queue of window handlers and the queue of
// dialog answers are shared state, so a handler or an answer has to be queued before the click
// that needs it. The derived fixtures add data for the renumbering table, the criteria filter and
// the holiday window.
class Montagem : public RomaneioCargaFixture
{
protected:
    using Janela = TF_Romaneio_Detalhe_Pedido_Romaneio;

    // Runs before the body of a derived fixture's constructor, so MontagemFiltroJanela can already
    // update the parameter row there instead of inserting it.
    Montagem() { PreparaMontagem(); }

    // An active order of manifest 10 at loading number `ordem` (empty: none).
    void NaCarga(double seq, const std::string &ordem)
    {
        // The orders made here share customer 500, so tests that need different customers on the
        // load must build the order themselves.
        Cliente(500);
        // An empty `ordem` becomes SQL NULL and not 0. The two are told apart later: Ordens prints
        // "-" for NULL and "0" for zero, and the renumbering cases use both.
        PedidoDaCarga(seq, 10, 500, "ORDEM_CARREGAMENTO = " + (ordem.empty() ? std::string("NULL") : ordem));
        // The item key is ten times the order key: order 100 gets item 1000 and order 300 gets
        // item 3000. Tests rely on this when they attach a lot to an item or update it afterwards.
        Item(seq * 10, seq, 1,
             "QUANTIDADE = 1, QUANTIDADE_FATURAR = 1, VALOR_UNITARIO = 10, TIPO_UNIDADE_MEDIDA = 'U'");
    }

    // Opens the assembly through the record window's "Montagem" and runs
    // `passo` there; the window is then closed.
    void Monta(const std::function<void(Janela &)> &passo)
    {
        // This overload of Altera opens the record window of the manifest; the one that takes a
        // table, a key and a SET text updates a row.
        Altera(10, [&](TF_Romaneio_Detalhe &d) {
            bool aberta = false;
            // Queued before the click below, because the click comes back only after the assembly
            // has been closed. The handler captures locals by reference, which is sound only
            // because it runs during that click.
            script.Then([&](TForm &f) {
                aberta = true;
                auto &j = dynamic_cast<Janela &>(f);
                passo(j);
                // A step may close the window itself, so the exit button is pressed only while the
                // window is still showing.
                if (j.isVisible())
                    j.B_Sair->Click();
            });
            // The assembly button sits on this tab, so the tab is brought forward first, as a user
            // would do.
            d.PageControl1->SetActivePage(d.TabSheet2);
            d.B_MontagemCarga->Click();
            // Expectations inside `passo` count for nothing if the window never opened; this turns
            // such a silent pass into a failure.
            EXPECT_TRUE(aberta);
        });
    }

    // Reads the orders straight from the table, one text each in the form order:number@manifest
    // with "-" for NULL. Order 101 at number 2 on manifest 9 reads "101:2@9", and a free order
    // without a number reads "200:-@-".
    QStringList Ordens()
    {
        // The query has no filter, so orders on other manifests and free ones are returned as
        // well; callers pick theirs by the "@" suffix or by looking for one exact text.
        QStringList o;
        auto q =
            db.connection()->prepare("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO, SEQUENCIAL_ROMANEIO FROM "
                                     "TELVO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
        q->execute();
        while (q->next())
            o << QStringLiteral("%1:%2@%3")
                     .arg(q->value(0).number)
                     .arg(q->value(1).isNull() ? QStringLiteral("-") : QString::number(q->value(1).number))
                     .arg(q->value(2).isNull() ? QStringLiteral("-") : QString::number(q->value(2).number));
        return o;
    }
};

// ---- removing and the loading order closed up

struct RenumeracaoCase
{
    // Becomes the readable part of the test's name through casetable::CaseName, so it has to be
    // unique in the table and made of letters, digits or underscores.
    const char *name;
    // The position gives the order key: the first entry is order 100, the second 101, and so on.
    std::vector<std::string> ordens; // orders 100.. at these numbers ("" none)
    // Order keys to select and remove in one click, written as text because Seleciona matches them
    // against the list's key column.
    QStringList removidos;
    QStringList esperado; // order:number of those left, in key order
};

class Renumeracao : public Montagem, public testing::WithParamInterface<RenumeracaoCase>
{
};

// The smallest number among the removed orders is where counting restarts. With 7 removed from 1,
// 2, 7, 9 the orders at 1 and 2 keep their places and 9 becomes 7. A removed 0 restarts at 1, so 3
// and 5 become 1 and 2, while an order with NULL stays without a number.
TEST_P(Renumeracao, RemovingClosesUpTheLoadingOrderFromTheSmallestNumberTaken)
{
    const RenumeracaoCase &c = GetParam();
    for (std::size_t i = 0; i < c.ordens.size(); ++i)
        NaCarga(100 + double(i), c.ordens[i]);
    Monta([&](Janela &j) {
        // The rows are selected together and removed by one click, so the gaps of several orders
        // are closed in the same operation: taking 1 and 3 out of 1 to 5 leaves 2, 4, 5 as 1, 2,
        // 3.
        Seleciona(*j.grdCargaDBTableView, *j.Q_Carga, c.removidos);
        j.b_remove->Click();
    });
    // Read after Monta has returned, so the check is on stored rows and not on what the window
    // still shows. The "@10" suffix is cut off to match the form of the expected list.
    QStringList restantes;
    for (const QString &o : Ordens())
        if (o.endsWith(QStringLiteral("@10")))
            restantes << o.section(QLatin1Char('@'), 0, 0);
    // When every order was removed both lists are empty, which also shows that nothing stayed
    // behind on manifest 10.
    EXPECT_EQ(restantes, c.esperado);
    // A removed order ends with number 0 and a NULL manifest, not with a NULL number; a test that
    // looks for "-" in the number would miss it.
    for (const QString &r : c.removidos)
        EXPECT_TRUE(Ordens().contains(r + QStringLiteral(":0@-")))
            << r.toStdString() << " left without a number";
}

// Each row varies one thing: gaps in the middle, a zero and a NULL among the numbers, nothing left
// to renumber, and smaller numbers that must not move.
INSTANTIATE_TEST_SUITE_P(
    Montagem, Renumeracao,
    testing::Values(
        RenumeracaoCase{
            "FirstAndThirdOfFive", {"1", "2", "3", "4", "5"}, {"100", "102"}, {"101:1", "103:2", "104:3"}},
        RenumeracaoCase{"OnlyUnnumberedFromOne", {"0", "3", "5", ""}, {"100"}, {"101:1", "102:2", "103:-"}},
        RenumeracaoCase{"EveryOrderSendsNoBlock", {"2", "4"}, {"100", "101"}, {}},
        RenumeracaoCase{"LowerNumbersStay", {"1", "2", "7", "9"}, {"102"}, {"100:1", "101:2", "103:7"}}),
    casetable::CaseName);

// Order 101 is on the load as a re-delivery of manifest 9 and 100 as an ordinary order. Removing
// 101 deletes its control row and puts the order back on manifest 9 with its number 2, whereas
// ordinary removal clears the manifest. Only the ordinary order brings up the question about
// expedited orders.
TEST_F(Montagem, ARedeliveryLeavesThroughItsProcedureAndIsNotCountedAsExpedited)
{
    Romaneio(9, 1, testdb::date(2024, 5, 18, 8));
    NaCarga(100, "1");
    NaCarga(101, "2");
    // Item 1000 belongs to order 100 and item 1010 to order 101, so both orders have a lot. The
    // missing question for 101 therefore comes from its being a re-delivery and not from a lack of
    // lots.
    Lote(1, 1000);
    Lote(2, 1010);
    db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", num(77)},
                                                   {"CODIGO_EMPRESA", num(1)},
                                                   {"SEQUENCIAL_PEDIDO", num(101)},
                                                   {"OPERACAO", text("R")}});
    Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 101, "SITUACAO = 'F'");
    // Uses the occurrence 77 inserted above, the manifest the order came from (9) and the one that
    // takes it again (10). The load list shows 77 beside 101 and nothing beside 100.
    Reentrega(101, 9, 10, 77);
    Monta([&](Janela &j) {
        // Both kinds of order appear in the one load list; the occurrence column in the next check
        // is what tells them apart.
        EXPECT_EQ(Chaves(*j.Q_Carga), (QStringList{"100", "101"}));
        EXPECT_EQ(Chaves(*j.Q_Carga, "ID_BOLETIM_OCORRENCIA_DEV"), (QStringList{"", "77"}));
        Seleciona(*j.grdCargaDBTableView, *j.Q_Carga, {"101"});
        j.b_remove->Click();
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << "the re-delivery's boxes ask nothing";
        EXPECT_EQ(Chaves(*j.Q_Carga), QStringList{"100"});
        // An expedited order asks; No changes nothing.
        dialogs.Answer(mrNo);
        // The answer No is queued before this removal, since the question comes up inside the
        // click.
        Seleciona(*j.grdCargaDBTableView, *j.Q_Carga, {"100"});
        j.b_remove->Click();
        // The dialog texts add up over the test and were empty after the first removal, so exactly
        // one here means that the second removal asked once.
        ASSERT_EQ(dialogs.Texts().size(), 1);
        EXPECT_TRUE(dialogs.Texts()[0].startsWith(QStringLiteral(
            "Existem 1 pedidos selecionados com situação \"expedido/em expedição\".\rPedidos => 100\r")));
        EXPECT_EQ(Chaves(*j.Q_Carga), QStringList{"100"});
    });
    EXPECT_EQ(db.count("TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS", "SEQUENCIAL_PEDIDO = 101"), 0);
    // The number 2 it had is still there, so the return to manifest 9 does not reset it to 0 as an
    // ordinary removal does.
    EXPECT_TRUE(Ordens().contains(QStringLiteral("101:2@9"))) << "back on the manifest it left";
}

// Two separate conditions are checked. With nothing on the load, remove and items are disabled
// while a candidate keeps add enabled. When the assembly is opened with additions barred, add is
// disabled although order 200 is still free, and remove goes on working.
TEST_F(Montagem, AnEmptyLoadDisablesRemoveAndItemsAndAnInvoicedManifestStillRemoves)
{
    Livre(200);
    Monta([&](Janela &j) {
        EXPECT_FALSE(j.b_remove->Enabled());
        EXPECT_FALSE(j.B_Itens->Enabled());
        EXPECT_TRUE(j.b_adiciona->Enabled());
    });
    NaCarga(100, "1");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The callback is called directly below, so the test stops here if the record window has
        // not set it.
        ASSERT_NE(d.MontagemCarga, nullptr);
        script.Then([&](TForm &f) {
            auto &j = dynamic_cast<Janela &>(f);
            EXPECT_FALSE(j.b_adiciona->Enabled()) << "orders may not be added";
            Seleciona(*j.grdCargaDBTableView, *j.Q_Carga, {"100"});
            j.b_remove->Click();
            EXPECT_TRUE(j.Q_Carga->IsEmpty());
            j.B_Sair->Click();
        });
        // The argument false bars additions. Calling the callback skips the record window's button
        // and lets the test choose that argument, so the handler must close the window itself
        // instead of relying on Monta.
        d.MontagemCarga(false);
    });
}

// ---- adding

TEST_F(Montagem, OfTwoCandidatesTheOneInProductionIsUnselectedAndTheOtherAdded)
{
    // Production status matters only with this parameter at 1; the rule test further down shows
    // that status PR with 0 does not hold an order back.
    db.insert("TELVO_PCP.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}, {"UTILIZA_PRODUCAO_ENCOMENDA", num(1)}});
    Livre(200, 500, "SITUACAO_PRODUCAO = 'PR'");
    Livre(201, 501, "SITUACAO_PRODUCAO = 'FI'");
    Monta([&](Janela &j) {
        EXPECT_EQ(Chaves(*j.Q_Pedido_Disponivel), (QStringList{"200", "201"}));
        Seleciona(*j.grdDisponivelDBTableView, *j.Q_Pedido_Disponivel, {"200", "201"});
        // The refusal of 200 shows one message, and its OK must be waiting before the click. The
        // refusal skips that order alone and the run goes on to 201.
        dialogs.Answer(mrOk);
        j.b_adiciona->Click();
        EXPECT_EQ(dialogs.Texts(),
                  QStringList{QStringLiteral("Atenção! Pedido 200 está em produção! É necessário "
                                             "fazer a Liberação para Expedição antes de incluir no "
                                             "Romaneio.")});
        EXPECT_EQ(Chaves(*j.Q_Carga), QStringList{"201"});
        EXPECT_EQ(j.Q_Carga->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsInteger(), 201);
        // The selection is cleared once the run is over, the refused order included. After a write
        // error it is kept instead, as the failing-write test shows.
        EXPECT_EQ(j.grdDisponivelDBTableView->SelectedRecordCount(), 0);
    });
    EXPECT_EQ(Usuario(201), "TESTE");
    // The refused order used up no loading number: 201 gets 1, the first on an empty load.
    EXPECT_TRUE(Ordens().contains(QStringLiteral("201:1@10")));
}

// The question comes once for each overdue customer, in the order of the selected rows, so the
// queued answers must follow that order. A No skips that order only. A Yes opens the supervisor's
// confirmation, and the stored user is then the supervisor and not the one logged in.
TEST_F(Montagem, OverdueCustomersAskAndOnlyASupervisorWithTheRightLetsThemOn)
{
    Livre(200, 500);
    Livre(201, 501);
    Livre(202, 502);
    Inadimplente(500);
    Inadimplente(501);
    Monta([&](Janela &j) {
        // 500: No. 501: Yes, the supervisor confirms. 502 owes nothing.
        dialogs.Answer(mrNo).Answer(mrYes);
        // Queues the handling of the confirmation window that the Yes for 501 will open; it has to
        // be in place before the click.
        SupervisorConfirma();
        Seleciona(*j.grdDisponivelDBTableView, *j.Q_Pedido_Disponivel, {"200", "201", "202"});
        j.b_adiciona->Click();
        EXPECT_EQ(Chaves(*j.Q_Carga), (QStringList{"201", "202"}));
    });
    // "-" shows that the declined order was not written at all, while 202, which needed no
    // confirmation, carries the logged-in user.
    EXPECT_EQ(Usuario(200), "-");
    EXPECT_EQ(Usuario(201), "SUPERVISOR");
    EXPECT_EQ(Usuario(202), "TESTE");
}

TEST_F(Montagem, ASupervisorWithoutTheRightIsToldAndTheOrderSkipped)
{
    Livre(200, 500);
    // The false withholds the right from the supervisor, so the confirmation itself goes through
    // and the order is refused at the check after it.
    Inadimplente(500, false);
    Monta([&](Janela &j) {
        // Three steps are queued in the order they are used: Yes to the overdue question, the
        // supervisor's confirmation, then OK to the refusal.
        dialogs.Answer(mrYes);
        SupervisorConfirma();
        dialogs.Answer(mrOk);
        Seleciona(*j.grdDisponivelDBTableView, *j.Q_Pedido_Disponivel, {"200"});
        j.b_adiciona->Click();
        EXPECT_EQ(dialogs.Texts().last(),
                  QStringLiteral("O usuário informado não possue permissão para incluir "
                                 "Cliente Inadimplente na Montagem de Romaneio!"));
        EXPECT_TRUE(j.Q_Carga->IsEmpty());
    });
}

TEST_F(Montagem, AnEmptySelectionSaysSoOnItsTab)
{
    Livre(200);
    Monta([&](Janela &j) {
        // Clears the selection explicitly, so the test does not depend on whether opening the
        // window selects a row.
        j.grdDisponivelDBTableView->ClearSelection();
        dialogs.Answer(mrOk);
        j.b_adiciona->Click();
        EXPECT_EQ(dialogs.Texts(),
                  QStringList{QStringLiteral("Selecione pelo menos 1 Pedido Disponível para ser "
                                             "adicionado a carga!\rCaso deseje selecionar vários "
                                             "pedidos, mantenha a tecla \"Ctrl\" pressionada e "
                                             "clique nos pedidos desejados.")});
        // The message belongs to the list of free candidates, and the inner tabs must be left
        // showing that list.
        EXPECT_EQ(j.PageControl2->ActivePage(), j.TabSheet3);
    });
}

// The candidate list still shows 201 as free when the click comes, so the refusal has to come from
// the state of the database at that moment. Order 200 was handled first and keeps its place,
// because each order is added on its own.
TEST_F(Montagem, AnOrderAnotherUserLoadedMeanwhileIsRefusedAndEarlierRowsStay)
{
    Livre(200, 500);
    Livre(201, 501);
    Romaneio(11, 1, testdb::date(2024, 5, 20, 8));
    Monta([&](Janela &j) {
        Seleciona(*j.grdDisponivelDBTableView, *j.Q_Pedido_Disponivel, {"200", "201"});
        // A second session puts 201 on manifest 11 between reading and sending.
        auto outra = db.connect("TESTE", "teste");
        outra->prepare("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 11 WHERE SEQUENCIAL_PEDIDO = 201")
            ->execute();
        dialogs.Answer(mrOk);
        j.b_adiciona->Click();
        EXPECT_TRUE(
            dialogs.Texts().join(QString()).contains(QStringLiteral("já foi incluído no romaneio 11")));
    });
    // 201 keeps a NULL number because the other session changed only its manifest; the refused
    // addition wrote nothing over it.
    EXPECT_TRUE(Ordens().contains(QStringLiteral("200:1@10")));
    EXPECT_TRUE(Ordens().contains(QStringLiteral("201:-@11")));
}

TEST_F(Montagem, AFailingWriteOfAnAdditionLeavesThatOrderFreeAndTheOnesBeforeAdded)
{
    Livre(200, 500);
    Livre(201, 501);
    Monta([&](Janela &j) {
        Seleciona(*j.grdDisponivelDBTableView, *j.Q_Pedido_Disponivel, {"200", "201"});
        // The fourth write is 201's first: its unit goes back whole.
        testdb::WriteFault falha(db, 3, testdb::FaultRepeat::FromThenOn);
        EXPECT_ANY_THROW(j.b_adiciona->Click()) << "the error reaches the error window";
        EXPECT_TRUE(falha.fired());
        // Keeping the selection sets an error apart from a refusal, after which the selection is
        // cleared.
        EXPECT_EQ(j.grdDisponivelDBTableView->SelectedRecordCount(), 2) << "the selection stays";
    });
    EXPECT_TRUE(Ordens().contains(QStringLiteral("200:1@10")));
    // No number, no manifest and no user: the unit of 201 left nothing half written, while 200
    // remains added.
    EXPECT_TRUE(Ordens().contains(QStringLiteral("201:-@-")));
    EXPECT_EQ(Usuario(201), "-");
}

// Order 300 stays tied to manifest 9 and is also listed on the load of 10. The link is a control
// row that holds both manifests, the old one and the re-delivering one, with the user who added
// it.
TEST_F(Montagem, ARedeliveryGoesOnTheLoadAsItsThirdPart)
{
    Romaneio(9, 1, testdb::date(2024, 5, 18, 8));
    Cliente(500);
    PedidoDaCarga(300, 9, 500, "SITUACAO = 'F', DATA_CHEGADA = TO_DATE('18/05/2024', 'DD/MM/YYYY')");
    Item(3000, 300, 1,
         "QUANTIDADE = 1, QUANTIDADE_FATURAR = 1, VALOR_UNITARIO = 10, TIPO_UNIDADE_MEDIDA = 'U'");
    db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", num(78)},
                                                   {"CODIGO_EMPRESA", num(1)},
                                                   {"SEQUENCIAL_PEDIDO", num(300)},
                                                   {"OPERACAO", text("R")}});
    // "&Adiciona" follows the candidate list of the outer tab, here too.
    Livre(200);
    Monta([&](Janela &j) {
        j.PageControl2->SetActivePage(j.TbS_Reentregas);
        // The change handler is called by hand because the VCL raises no change event for a page
        // set from code; without it the list would not follow the tab.
        j.PageControl2Change(j.PageControl2);
        EXPECT_EQ(Chaves(*j.Q_Reentregas), QStringList{"300"});
        Seleciona(*j.grdReentregasDBTableView, *j.Q_Reentregas, {"300"});
        j.b_adiciona->Click();
        EXPECT_EQ(Chaves(*j.Q_Carga), QStringList{"300"});
        EXPECT_EQ(Chaves(*j.Q_Carga, "ID_BOLETIM_OCORRENCIA_DEV"), QStringList{"78"});
        // The same order now appears in the load with its occurrence key and a "Sim" in the
        // re-delivery column, the marks an ordinary order lacks.
        EXPECT_EQ(Chaves(*j.Q_Carga, "DESCRICAO_REENTREGA"), QStringList{"Sim"});
    });
    EXPECT_EQ(db.count("TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS",
                       "SEQUENCIAL_PEDIDO = 300 AND SITUACAO = 'P' AND SEQUENCIAL_ROMANEIO = 9 AND "
                       "SEQUENCIAL_ROMANEIO_REENTREGA = 10 AND USUARIO = 'TESTE'"),
              1);
}

// The tab of other manifests reuses the candidate query but shows it in a grid grouped by rows of
// its own, so the selection is made in that grid.
TEST_F(Montagem, AnOrderOfAnotherManifestMovesOverAndTheGroupsOpenExpanded)
{
    Romaneio(11, 1, testdb::date(2024, 5, 20, 8));
    Livre(200, 500, "SEQUENCIAL_ROMANEIO = 11");
    Monta([&](Janela &j) {
        j.PageControl2->SetActivePage(j.TabSheet4);
        j.PageControl2Change(j.PageControl2);
        EXPECT_EQ(Chaves(*j.Q_Pedido_Disponivel), QStringList{"200"});
        EXPECT_TRUE(j.grdMontadosDBTableView->IsGroupRow(0));
        // One group row plus one order row gives 2; a closed group would count 1 and hide the
        // order from the user.
        EXPECT_EQ(j.grdMontadosDBTableView->RowCount(), 2) << "the group expanded";
        Seleciona(*j.grdMontadosDBTableView, *j.Q_Pedido_Disponivel, {"200"});
        j.b_adiciona->Click();
        EXPECT_EQ(Chaves(*j.Q_Carga), QStringList{"200"});
    });
}

// A sector is taken whole or not at all. Customer 501 owes and is declined, so 200 stays free as
// well although its customer 500 owes nothing; the other selected sector is still added.
TEST_F(Montagem, ASectorRowPutsOnItsOrdersUnlessOneOfItsCustomersIsDeclined)
{
    Livre(200, 500);
    Livre(201, 501);
    Cliente(502, 2, 2);
    // The helper is given manifest 10 and the extra text sets the manifest back to NULL, which
    // leaves a free order. It gets no item, hence the value 0 and weight 0 of its sector below.
    PedidoDaCarga(202, 10, 502, "SEQUENCIAL_ROMANEIO = NULL");
    Inadimplente(501);
    Monta([&](Janela &j) {
        j.PageControl1->SetActivePage(j.TabSheet2);
        j.PageControl1Change(j.PageControl1);
        EXPECT_EQ(Chaves(*j.Q_Pedido_Setor, "CHAVE"), (QStringList{"1-1", "2-2"}));
        EXPECT_EQ(Chaves(*j.Q_Pedido_Setor, "QUANTIDADE"), (QStringList{"2", "1"}));
        EXPECT_EQ(Chaves(*j.Q_Pedido_Setor, "VALOR_TOTAL"), (QStringList{"100", "0"}));
        EXPECT_EQ(Chaves(*j.Q_Pedido_Setor, "PESO"), (QStringList{"20", "0"}));
        // Sector rows have no order number, so the selection goes by the CHAVE column instead of
        // the default key.
        Seleciona(*j.grdSetorDBTableView, *j.Q_Pedido_Setor, {"1-1", "2-2"}, "CHAVE");
        // One answer is enough: 501 is the only overdue customer in the two sectors.
        dialogs.Answer(mrNo);
        j.b_adiciona->Click();
        EXPECT_EQ(Chaves(*j.Q_Carga), QStringList{"202"});
    });
    EXPECT_TRUE(Ordens().contains(QStringLiteral("200:-@-")));
    EXPECT_EQ(Usuario(202), "TESTE");
}

// ---- the integrated manifest

TEST_F(Montagem, AnIntegratedManifestRefusesChangesAndSaysSoInTheCaption)
{
    // Together with the integration row inserted for order 100 this makes the manifest count as
    // integrated; the free order 200 rules out an empty candidate list as the reason for the
    // disabled add button.
    Altera("TELVO_VEN.PARAMETROS", "CODIGO_EMPRESA", 1, "LAYOUT_EXPORTACAO_DADOS = 3");
    NaCarga(100, "1");
    Livre(200);
    db.insert("TELVO_VEN.PEDIDO_INTEGRACAO", {{"ID_PEDIDO_INTEGRACAO", num(1)},
                                              {"SEQUENCIAL_PEDIDO", num(100)},
                                              {"SITUACAO_INTEGRACAO", text("R")}});
    Monta([&](Janela &j) {
        dialogs.Answer(mrOk);
        EXPECT_EQ(j.Caption(), QStringLiteral("Montagem do Romaneio 10- Integrado pelo Pathfind"));
        EXPECT_FALSE(j.b_adiciona->Enabled());
        EXPECT_FALSE(j.b_remove->Enabled());
        // Called directly because both buttons are disabled and a click could not reach the check.
        // It returns false and shows the message whose OK was queued above.
        EXPECT_FALSE(j.validaAlteracaoCarga());
    });
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral("Atenção! Usuário sem permissão para alterar a carga de um "
                             "romaneio que já foi integrado no Pathfind! Verifique!"));
}

// ---- the lists' rules

TEST_F(Montagem, CandidatesArePendingWithoutItemsBelowTheMinimumOrWithAnIrregularRegistry)
{
    Livre(200);
    Livre(201, 500, "SITUACAO_SINTEGRA = 'N'");
    // The minimum for this representative and charge type is 60, and such an order is worth less:
    // in the sector test two of them add up to 100, that is 50 each.
    Livre(202, 500, "CODIGO_REPRESENTANTE = 7, ID_ESPECIE_COBRANCA = 3");
    db.insert(
        "TELVO_FIN.ESPECIE_COBRANCA_REPRES",
        {{"CODIGO_REPRESENTANTE", num(7)}, {"ID_ESPECIE_COBRANCA", num(3)}, {"PEDIDO_MINIMO", num(60)}});
    // No item is inserted for 203, so it can appear only under the method that admits orders
    // without items.
    PedidoDaCarga(203, 10, 500,
                  "SEQUENCIAL_ROMANEIO = NULL, DATA_CHEGADA = TO_DATE('18/05/2024', 'DD/MM/YYYY')");
    Livre(204, 500, "PEDIDO_PLATAFORMA = 1");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        script.Then([&](TForm &f) {
            auto &j = dynamic_cast<Janela &>(f);
            EXPECT_EQ(Chaves(*j.Q_Pedido_Disponivel), QStringList{"200"}) << "form A";
            j.B_Sair->Click();
        });
        d.B_MontagemCarga->Click();
        // Closing set form B: no approval filter; METODO_D adds orders
        // without items.
        db.exec("UPDATE TELVO.CONFIG_TELVO SET CALCULO_FATURAMENTO = 'METODO_D'");
        script.Then([&](TForm &f) {
            auto &j = dynamic_cast<Janela &>(f);
            QStringList estados;
            for (int i = 0; i < j.Q_Pedido_Disponivel->RecordCount(); ++i)
                j.Q_Pedido_Disponivel->ReadRecord(i, [&] {
                    estados << j.Q_Pedido_Disponivel->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
                                       ->AsString() +
                                   "=" +
                                   j.Q_Pedido_Disponivel->FieldByName(QStringLiteral("SITUACAO_APROVADA"))
                                       ->AsString();
                });
            // Sorted because the test is about which orders appear and in what state, not about
            // the order of the rows.
            estados.sort();
            EXPECT_EQ(estados, (QStringList{"200=A", "201=P", "202=P", "203=P"}));
            j.B_Sair->Click();
        });
        d.B_MontagemCarga->Click();
    });
}

// Departure is on 20 May and two days are allowed, so the window is 20 to 22 May with both ends
// included. City 1 has a holiday on the 20th and city 2 on the 22nd, each counting 1; city 3 has
// one on the 23rd, which falls outside and counts 0.
TEST_F(Montagem, HolidaysCountFromTheDepartureToTheLastDayOfTheDeliveryWindow)
{
    Altera("TELVO_VEN.PARAMETROS", "CODIGO_EMPRESA", 1, "DIAS_MAXIMO_ENTREGA = 2");
    Livre(200, 500);
    Cliente(501, 2);
    Livre(201, 501);
    Cliente(502, 3);
    Livre(202, 502);
    db.insert("TELVO_FIN.CIDADE",
              {{"ID_CIDADE", num(3)}, {"DESCRICAO", text("Concórdia")}, {"UF", text("SC")}});
    // The dates are from 2019 on purpose: only day and month are compared with the window, so the
    // year of the stored holiday plays no part.
    const std::pair<double, dbserver::Value> feriados[] = {
        {1, testdb::date(2019, 5, 20)}, {2, testdb::date(2019, 5, 22)}, {3, testdb::date(2019, 5, 23)}};
    int id = 0;
    for (const auto &[cidade, dia] : feriados)
        db.insert("TELVO_VEN.FERIADO_CIDADE",
                  {{"ID_FERIADO_CIDADE", num(++id)}, {"ID_CIDADE", num(cidade)}, {"DATA", dia}});
    Monta([&](Janela &j) {
        EXPECT_EQ(Chaves(*j.Q_Pedido_Disponivel, "FERIADO_CIDADE"), (QStringList{"1", "1", "0"}));
    });
}

// The cases fix the precedence: selected gives white, then a holiday red, then a preference date
// after today green, then advance billing blue, otherwise black. Each case leaves the lower
// conditions true where it can, so a change in the order of the checks shows up.
TEST(MontagemRegras, RowColoursFollowHolidayPreferenceAndAdvanceBilling)
{
    const TDateTime hoje = TDateTime::EncodeDate(2024, 5, 20);
    const Variant amanha(TDateTime::EncodeDate(2024, 5, 21)), ontem(TDateTime::EncodeDate(2024, 5, 19));
    struct Caso
    {
        bool selecionada;
        double feriados;
        Variant preferencia;
        bool antecipado;
        TColor cor;
    };
    const Caso casos[] = {
        {true, 1, amanha, true, clWhite},    {false, 1, amanha, true, clRed},
        {false, 0, amanha, true, clGreen},   {false, 0, ontem, true, clBlue},
        {false, 0, Variant(), true, clBlue}, {false, 0, ontem, false, clBlack},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(romaneio::CorDaLinhaMontagem(c.selecionada, c.feriados, c.preferencia, hoje, c.antecipado),
                  c.cor);
    EXPECT_EQ(romaneio::FundoSelecionadoMontagem(), TColor(0x6A240A));
    // Two conditions are needed together: the status PR and the parameter at 1. The next three
    // lines break one of them at a time.
    EXPECT_TRUE(romaneio::EmProducao(QStringLiteral("PR"), 1));
    EXPECT_FALSE(romaneio::EmProducao(QStringLiteral("ES"), 1));
    EXPECT_FALSE(romaneio::EmProducao(QStringLiteral("PR"), 0));
    EXPECT_FALSE(romaneio::EmProducao(QString(), 1));
}

// ---- the criteria filter

TEST(MontagemFiltro, CriteriaPositionsDependOnTheFilterKind)
{
    const QStringList r = romaneio::ListaDeCriterios(QStringLiteral("R"));
    const QStringList e = romaneio::ListaDeCriterios(QStringLiteral("E"));
    EXPECT_EQ(r.size(), 11);
    EXPECT_EQ(r[9], QStringLiteral("Setor de Venda"));
    EXPECT_EQ(r[10], QStringLiteral("< Nenhum >"));
    EXPECT_EQ(e.size(), 10);
    EXPECT_EQ(e[9], QStringLiteral("< Nenhum >"));
    // The "none" position does not filter: 9 for kind E and 10 for kind R. An unknown kind such as
    // X applies no criterion, not even at position 3, which is valid for E.
    EXPECT_TRUE(romaneio::CriterioAplica(QStringLiteral("E"), 3));
    EXPECT_FALSE(romaneio::CriterioAplica(QStringLiteral("E"), 9));
    EXPECT_TRUE(romaneio::CriterioAplica(QStringLiteral("R"), 9));
    EXPECT_FALSE(romaneio::CriterioAplica(QStringLiteral("R"), 10));
    EXPECT_FALSE(romaneio::CriterioAplica(QStringLiteral("X"), 3));
}

// Three free orders are arranged so that each criterion separates them differently. Customers 500
// and 501 share sector 1 but live in cities 1 and 2; 502 lives in city 1 with sector 2. The
// delivery date divides them again: 201 is due on 22 May, after the manifest's day.
class MontagemFiltroJanela : public Montagem
{
protected:
    MontagemFiltroJanela()
    {
        Altera("TELVO_VEN.PARAMETROS", "CODIGO_EMPRESA", 1, "FILTRO_DIGITACAO_PEDIDO = 'E'");
        Cliente(500, 1, 1);
        Cliente(501, 2, 1);
        Cliente(502, 1, 2);
        // The doubled apostrophe is SQL quoting; the stored name has a single one.
        Altera("TELVO_FIN.CLIENTE", "CODIGO_CLIENTE", 501, "RAZAO_SOCIAL = 'D''Ávila Carnes'");
        Livre(200, 500, "DATA_ENTREGA = TO_DATE('19/05/2024', 'DD/MM/YYYY')");
        Livre(201, 501, "DATA_ENTREGA = TO_DATE('22/05/2024', 'DD/MM/YYYY')");
        // Given no delivery date here, 202 is still kept by the preference filter, as the expected
        // lists below show.
        Livre(202, 502);
    }
    // Picks the criterion as the user does.
    static void Escolhe(romaneio::FiltroCriteriosMontagem &f, int n, const char *titulo)
    {
        TComboBox *c = n == 0 ? f.Criterio1 : f.Criterio2;
        c->SetItemIndex(c->Items().indexOf(QString::fromUtf8(titulo)));
        f.CriterioClick(n);
    }
};

// The conditions are combined with AND. The preference leaves 200 and 202, sector 1 then leaves
// only 200, and customer 502 on top of that leaves nothing.
TEST_F(MontagemFiltroJanela, CriteriaAndThePreferenceNarrowTheCandidatesTogether)
{
    db.exec("UPDATE TELVO.CONFIG_TELVO SET FILTRO_PREFERENCIA_FAT_CARGA = 1");
    Monta([&](Janela &j) {
        romaneio::FiltroCriteriosMontagem &f = *j.Filtro();
        EXPECT_TRUE(f.CheckBox2->Checked()) << "the configuration turns the preference on";
        EXPECT_EQ(Chaves(*j.Q_Pedido_Disponivel), (QStringList{"200", "202"})) << "due on the manifest's day";
        // A criterion whose value was never picked filters by its first value.
        Escolhe(f, 0, "Setor de Entrega");
        EXPECT_EQ(Chaves(*f.Q_Valor1(), "DESCRICAO"), (QStringList{"Oeste", "Sul"}));
        // Closing the lookup without choosing a key takes the first entry, "Oeste". That is sector
        // 1, which holds 200 and 201, and the preference has already dropped 201.
        f.LookupValorCloseUp(0);
        f.b_executa->Click();
        EXPECT_EQ(Chaves(*j.Q_Pedido_Disponivel), QStringList{"200"});
        Escolhe(f, 1, "Cliente");
        f.LookupValor2->SetKeyValue(Variant(502));
        f.LookupValorCloseUp(1);
        f.b_executa->Click();
        EXPECT_TRUE(j.Q_Pedido_Disponivel->IsEmpty()) << "sector 1 and customer 502 exclude each other";
        // Looks at the SQL text for the chosen key: a value written into the statement would show
        // there, a bound one does not.
        EXPECT_FALSE(j.Q_Pedido_Disponivel->SQL->Text().contains(QStringLiteral("502")))
            << "the key is bound, never pasted";
        // Unticking shows every candidate of the form, the preference too.
        f.CheckBox1->SetChecked(false);
        EXPECT_EQ(Chaves(*j.Q_Pedido_Disponivel), (QStringList{"200", "201", "202"}));
        EXPECT_FALSE(f.Criterio1->Enabled());
    });
}

// The first half filters by a customer whose name holds an apostrophe. The second shows that an
// order's own delivery place, when it has one, replaces the customer's city for the city
// criterion.
TEST_F(MontagemFiltroJanela, AnApostropheStaysBoundAndTheCityRuleFollowsTheDeliveryPlace)
{
    db.insert(
        "TELVO_FIN.LOCAL_ENTREGA",
        {{"SEQUENCIAL_LOCAL_ENTREGA", num(1)}, {"CODIGO_CLIENTE", num(502)}, {"CODIGO_CIDADE", num(2)}});
    // Customer 502 lives in city 1, but this order delivers to a place in city 2, so the two rules
    // give different answers for it.
    Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 202, "SEQUENCIAL_LOCAL_ENTREGA = 1");
    Monta([&](Janela &j) {
        romaneio::FiltroCriteriosMontagem &f = *j.Filtro();
        Escolhe(f, 0, "Cliente");
        // Stops the test if 501 is not among the values; otherwise the next line would read the
        // name from another row.
        ASSERT_TRUE(f.Q_Valor1()->Locate(QStringLiteral("CHAVE"), Variant(501)));
        // Only the first 13 characters are compared, which takes in the apostrophe and the accent
        // and leaves the rest of the description open.
        EXPECT_EQ(f.Q_Valor1()->FieldByName(QStringLiteral("DESCRICAO"))->AsString().left(13),
                  QStringLiteral("D'Ávila Carne"));
        f.LookupValor1->SetKeyValue(Variant(501));
        f.LookupValorCloseUp(0);
        f.b_executa->Click();
        EXPECT_EQ(Chaves(*j.Q_Pedido_Disponivel), QStringList{"201"});
        // City 2: 201's customer lives there; 202 delivers there.
        Escolhe(f, 0, "Cidade");
        f.LookupValor1->SetKeyValue(Variant(2));
        f.LookupValorCloseUp(0);
        f.b_executa->Click();
        EXPECT_EQ(Chaves(*j.Q_Pedido_Disponivel), (QStringList{"201", "202"}));
        // City 1: 200 only; 202's customer lives there but delivers elsewhere.
        f.LookupValor1->SetKeyValue(Variant(1));
        f.LookupValorCloseUp(0);
        f.b_executa->Click();
        EXPECT_EQ(Chaves(*j.Q_Pedido_Disponivel), QStringList{"200"});
    });
}

TEST_F(MontagemFiltroJanela, AnotherFilterKindIgnoresTheCriteriaButKeepsThePreference)
{
    // Overrides the kind E set in the fixture's constructor, and has to come before the assembly
    // is opened.
    Altera("TELVO_VEN.PARAMETROS", "CODIGO_EMPRESA", 1, "FILTRO_DIGITACAO_PEDIDO = 'X'");
    db.exec("UPDATE TELVO.CONFIG_TELVO SET FILTRO_PREFERENCIA_FAT_CARGA = 1");
    Monta([&](Janela &j) {
        romaneio::FiltroCriteriosMontagem &f = *j.Filtro();
        Escolhe(f, 0, "Cliente");
        f.LookupValor1->SetKeyValue(Variant(501));
        f.LookupValorCloseUp(0);
        f.b_executa->Click();
        // The customer criterion would have left 201 and the preference leaves 200 and 202.
        // Getting the latter pair shows that the criterion was ignored and the preference was not.
        EXPECT_EQ(Chaves(*j.Q_Pedido_Disponivel), (QStringList{"200", "202"}));
    });
}

TEST_F(MontagemFiltroJanela, ThePreferenceDatesReadInPortuguese)
{
    Monta([&](Janela &j) {
        romaneio::FiltroCriteriosMontagem &f = *j.Filtro();
        Escolhe(f, 0, "Data Preferência Faturamento");
        // The day name is padded to 13 characters, the length of SEGUNDA-FEIRA, so the trailing
        // blanks belong to the expected text: six after DOMINGO and one after QUARTA-FEIRA.
        EXPECT_EQ(Chaves(*f.Q_Valor1(), "DESCRICAO"),
                  (QStringList{"19/05/2024 - MAI - DOMINGO      ", "22/05/2024 - MAI - QUARTA-FEIRA "}));
    });
}

// ---- the loading-order window from here

TEST_F(Montagem, LoadingOrderOpensForTheRecordWindowsManifest)
{
    NaCarga(100, "1");
    Monta([&](Janela &j) {
        bool aberta = false;
        // A third window opens over the assembly, so its handler is queued inside the step, and it
        // must close that window for the click to return.
        script.Then([&](TForm &f) {
            aberta = true;
            EXPECT_NE(dynamic_cast<TF_Romaneio_Detalhe_Ordem_Carregamento *>(&f), nullptr);
            // The global record window must still hold manifest 10 while the loading-order window
            // is open.
            EXPECT_EQ(F_Romaneio_Detalhe->numero_romaneio, 10);
            static_cast<TF_Romaneio_Detalhe_Ordem_Carregamento &>(f).B_Sair->Click();
        });
        j.b_ordem->Click();
        EXPECT_TRUE(aberta);
    });
}

} // namespace

namespace {

// ---- the order items of the load's current order

TEST_F(Montagem, TheLoadsOrderShowsItsItemsWithTheCutsInRed)
{
    Produto(2,
            "CODIGO_PRODUTO = 'A2', DESCRICAO_FATURAMENTO = 'Linguiça fina', CODIGO_UNIDADE_MEDIDA = 'UN', "
            "CODIGO_UNIDADE_PESO = 'KG'");
    Altera("TELVO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", 1,
           "CODIGO_PRODUTO = 'A1', DESCRICAO_FATURAMENTO = 'Salame'");
    NaCarga(300, "1");
    // Replaces the values NaCarga gave item 3000 with 4 ordered, 4 to invoice and no discount:
    // nothing is cut, so the row stays black with 40 in both values.
    Altera("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", 3000,
           "QUANTIDADE = 4, QUANTIDADE_FATURAR = 4, VALOR_UNITARIO = 10, DESCONTO = 0");
    // 10 ordered at 3 give 30. The 7 to invoice give 21, less 10 percent 18,9. The value cut is 30
    // minus 18,9, that is 11,1, so it includes the discount as well as the 3 units left out.
    Item(3001, 300, 2,
         "QUANTIDADE = 10, QUANTIDADE_FATURAR = 7, VALOR_UNITARIO = 3, DESCONTO = 10, "
         "TIPO_UNIDADE_MEDIDA = 'P'");
    // product, unit, quantity, to invoice, cut, value, to invoice, cut, colour
    const QStringList esperadas = {"A1|Salame|UN|4|4|0|40|40|0|black",
                                   "A2|Linguiça fina|KG|10|7|3|30|18,9|11,1|red"};
    Monta([&](Janela &j) {
        // The handler is queued again in each pass because each one opens the items window anew.
        for (const bool duploClique : {false, true}) {
            script.Then([&](TForm &f) {
                auto &itens = dynamic_cast<TF_Romaneio_Detalhe_Itens_Pedido &>(f);
                TQuery &q = *itens.Q_Itens_Pedido;
                QStringList linhas;
                for (int r = 0; r < q.RecordCount(); ++r) {
                    QStringList valores;
                    // Moves the query to record r for the length of the callback; the fields are
                    // joined in query order, so a new or moved column changes the expected text.
                    q.ReadRecord(r, [&] {
                        for (int c = 0; c < q.FieldCount(); ++c)
                            valores << q.Fields(c)->AsString();
                    });
                    // The colour is asked of the grid's cell in the same row, so the text and the
                    // colour compared belong to one item. Anything but red or black reads "other"
                    // and fails.
                    const TColor cor =
                        itens.DBGrid1->CellLook(itens.DBGrid1->Model()->index(r, 1), false).FontColor;
                    valores << (cor == clRed ? "red" : cor == clBlack ? "black" : "other");
                    linhas << valores.join(QLatin1Char('|'));
                }
                EXPECT_EQ(linhas, esperadas);
                EXPECT_EQ(itens.Caption(), QStringLiteral("Itens Pedido"));
                itens.Close();
            });
            if (duploClique)
                j.grdCargaDBTableView->OnDblClick(j.grdCargaDBTableView);
            else
                j.B_Itens->Click();
        }
    });
}

TEST_F(Montagem, AnOrderWithoutItemsShowsItsOwnRowUnderMethodD)
{
    for (const char *metodo : {"METODO_D", "METODO_A"}) {
        SCOPED_TRACE(metodo);
        db.exec(std::string("UPDATE TELVO.CONFIG_TELVO SET CALCULO_FATURAMENTO = '") + metodo + "'");
        db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO");
        NaCarga(301, "1");
        // NaCarga has just inserted item 3010, which has to go for the order to be without items.
        db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO");
        Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 301,
               "OBSERVACAO = 'Entrega de serviço: montagem das gôndolas na loja nova do centro'");
        Monta([&](Janela &j) {
            script.Then([&](TForm &f) {
                auto &itens = dynamic_cast<TF_Romaneio_Detalhe_Itens_Pedido &>(f);
                TQuery &q = *itens.Q_Itens_Pedido;
                if (QLatin1String(metodo) == QLatin1String("METODO_D")) {
                    ASSERT_EQ(q.RecordCount(), 1);
                    // The remark is cut at 50 characters, and the fiftieth is the blank after
                    // "loja", so the expected text ends in a space.
                    EXPECT_EQ(q.FieldByName(QStringLiteral("DESCRICAO"))->AsString(),
                              QStringLiteral("Entrega de serviço: montagem das gôndolas na loja "));
                    EXPECT_EQ(q.FieldByName(QStringLiteral("QUANTIDADE_FATURAR"))->AsFloat(), 1);
                    EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR_TOTAL_CORTE"))->AsFloat(), 0);
                } else {
                    EXPECT_EQ(q.RecordCount(), 0);
                }
                itens.Close();
            });
            // Confirms that the load lists the order even without items before its items are asked
            // for; the items window is then opened by the function itself and not by the button.
            if (j.Q_Carga->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(301)))
                romaneio::MostraItensPedido(&j, 301);
            else
                ADD_FAILURE() << "301 is not in the load";
        });
        lista.reset();
        // The next pass inserts order 301 again under the same key, so this one must be gone by
        // then.
        db.exec("DELETE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 301");
    }
}

} // namespace

namespace {

// ---- the holidays in the listed orders' delivery window

class MontagemFeriados : public Montagem
{
protected:
    // A holiday of city `cidade` on `dia` of May in another year: the
    // lists take its day and month in the server's year (2024).
    void Feriado(double id, double cidade, int dia, const char *descricao)
    {
        // The hour is given as 0, so the stored holiday is a whole day.
        db.insert("TELVO_VEN.FERIADO_CIDADE", {{"ID_FERIADO_CIDADE", num(id)},
                                               {"ID_CIDADE", num(cidade)},
                                               {"DATA", testdb::date(2019, 5, dia, 0)},
                                               {"DESCRICAO", text(descricao)}});
    }
    // One text per holiday in the form date|city|name, in the order of the query, so a comparison
    // also checks the sorting. The date is the one inside the window's year, 20/05/2024 for a row
    // stored as 2019.
    static QStringList Linhas(TQuery &q)
    {
        QStringList linhas;
        for (int i = 0; i < q.RecordCount(); ++i)
            q.ReadRecord(i, [&] {
                linhas << q.FieldByName(QStringLiteral("DATA"))->AsString() + "|" +
                              q.FieldByName(QStringLiteral("CIDADE"))->AsString() + "|" +
                              q.FieldByName(QStringLiteral("FERIADO"))->AsString();
            });
        return linhas;
    }
    // "&Feriados" of the assembly: the candidates' and the load's holidays.
    std::pair<QStringList, QStringList> Feriados(Janela &j)
    {
        // Filled by the handler while the holiday window is open, as plain texts, so the result no
        // longer depends on that window's queries after it closes.
        std::pair<QStringList, QStringList> vistos;
        script.Then([&](TForm &f) {
            auto &janela = dynamic_cast<TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado &>(f);
            vistos = {Linhas(*janela.Q_FeriadosDisponiveis), Linhas(*janela.Q_FeriadosCarga)};
            EXPECT_EQ(janela.Width(), 484);
            EXPECT_EQ(janela.Height(), 401);
            janela.Close();
        });
        j.b_Feriados->Click();
        return vistos;
    }
};

// With departure on 20 May and three days allowed, the 20th and the 23rd are listed and the 24th
// is not. The load holds an order for Chapecó and the candidates one for Xaxim, so each list shows
// only the holidays of its own orders' cities.
TEST_F(MontagemFeriados, TheDepartureDayAndTheLastDayOfTheWindowAreListedTheNextIsNot)
{
    Altera("TELVO_VEN.PARAMETROS", "CODIGO_EMPRESA", 1, "DIAS_MAXIMO_ENTREGA = 3");
    NaCarga(300, "1"); // customer 500, Chapecó
    Cliente(600, 2);   // Xaxim
    Livre(200, 600);
    Feriado(1, 1, 20, "Saída");
    Feriado(2, 1, 23, "Último dia");
    Feriado(3, 1, 24, "Um dia depois");
    Feriado(4, 2, 21, "Padroeira");
    Monta([&](Janela &j) {
        const auto [candidatos, carga] = Feriados(j);
        EXPECT_EQ(carga, (QStringList{"20/05/2024|Chapecó|Saída", "23/05/2024|Chapecó|Último dia"}));
        EXPECT_EQ(candidatos, QStringList{"21/05/2024|Xaxim|Padroeira"});
    });
}

// The window is 20 to 21 May. Both orders go to the city that has the holiday, so the date alone,
// the 25th, keeps it out of both lists.
TEST_F(MontagemFeriados, WithoutHolidaysInTheWindowBothListsAreEmpty)
{
    Altera("TELVO_VEN.PARAMETROS", "CODIGO_EMPRESA", 1, "DIAS_MAXIMO_ENTREGA = 1");
    NaCarga(300, "1");
    Livre(200, 500);
    Feriado(1, 1, 25, "Fora da janela");
    Monta([&](Janela &j) {
        const auto [candidatos, carga] = Feriados(j);
        EXPECT_TRUE(candidatos.isEmpty());
        EXPECT_TRUE(carga.isEmpty());
    });
}

// The candidates' holidays follow the criteria: the embedded text narrows
// by the bound sector, its key bound as the list had it.
TEST_F(MontagemFeriados, TheCandidatesHolidaysFollowTheCriteriaFilter)
{
    Altera("TELVO_VEN.PARAMETROS", "CODIGO_EMPRESA", 1,
           "DIAS_MAXIMO_ENTREGA = 3, FILTRO_DIGITACAO_PEDIDO = 'E'");
    // The two customers differ in city and in sector, so narrowing by sector 2 also leaves just
    // one city with a holiday.
    Cliente(600, 1, 1);
    Cliente(601, 2, 2);
    Livre(200, 600);
    Livre(201, 601);
    Feriado(1, 1, 21, "Do oeste");
    Feriado(2, 2, 22, "Do sul");
    Monta([&](Janela &j) {
        romaneio::FiltroCriteriosMontagem &f = *j.Filtro();
        // Read once before any criterion is set, which shows that both holidays are in the window
        // and that the later loss of one is due to the filter.
        EXPECT_EQ(Feriados(j).first, (QStringList{"21/05/2024|Chapecó|Do oeste", "22/05/2024|Xaxim|Do sul"}));
        f.Criterio1->SetItemIndex(f.Criterio1->Items().indexOf(QStringLiteral("Setor de Entrega")));
        f.CriterioClick(0);
        f.LookupValor1->SetKeyValue(Variant(2));
        f.LookupValorCloseUp(0);
        f.b_executa->Click();
        // The candidates must already be narrowed to 201; otherwise the holiday list that follows
        // would prove nothing about the filter.
        ASSERT_EQ(Chaves(*j.Q_Pedido_Disponivel), QStringList{"201"});
        EXPECT_EQ(Feriados(j).first, QStringList{"22/05/2024|Xaxim|Do sul"});
    });
}

} // namespace
