// Taking orders off a load manifest from its record window: the refusals
// in their order, the password and the reason, one order at a time or
// every order of a routed manifest, the re-delivery orders, the item list
// of a manifest left empty; each order one unit, walked over its writes and
// against another user.

#include "RomaneioCargaFixture.h"

#include "RomaneioCarga.h"

#include "CaseTable.h"
#include "FaultInjection.h"

namespace {

using testdb::num;

const QString MsgPergunta = QStringLiteral("Deseja remover o(s) Pedido do Romaneio selecionado?");

// The shared world for the removal tests: manifest 10 carries orders 100, 101 and 102, with one
// item each, and one item list row. Tests add transshipments, re-deliveries or a router return to
// it.
class RomaneioRemocao : public RomaneioCargaFixture
{
protected:
    RomaneioRemocao()
    {
        // The permission is granted here so that ordinary tests get past the permission check; the
        // refusal test deletes it again.
        PermiteRemover();
        Produto(1);
        // Item ids run 1 to 3 beside orders 100 to 102, so item 2 belongs to order 101 and item 3
        // to order 102. Loading numbers also run 1 to 3, which lets a test recognise order 102 by
        // its number 3.
        for (int i = 0; i < 3; ++i) {
            PedidoDaCarga(100 + i, 10, 500 + i, "ORDEM_CARREGAMENTO = " + std::to_string(i + 1));
            Item(1 + i, 100 + i, 1, "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 10, QUANTIDADE_FATURAR = 10");
        }
        ItemRomaneio(1, 10);
    }
    // Gives a manifest one row of its item list. The tests count these rows to see whether a
    // removal kept or deleted the list, so ids must differ between manifests.
    void ItemRomaneio(double id, double romaneio)
    {
        db.insert("TELVO_VEN.ITEM_ROMANEIO",
                  {{"ID_ITEM_ROMANEIO", num(id)}, {"SEQUENCIAL_ROMANEIO", num(romaneio)}});
    }
    // In the open record window: ticks the orders and clicks "Remover",
    // answering the question, the password and the reason.
    void Remove(TF_Romaneio_Detalhe &d, std::initializer_list<double> marcados,
                std::optional<bool> todos = {})
    {
        // The tick is an edit of the window's own dataset and has to be posted, or the row would
        // still be in edit state at the click. A failed ASSERT returns from this helper alone: the
        // button is then not clicked, and the calling test goes on to its own checks.
        for (double p : marcados) {
            ASSERT_TRUE(d.Q_Pedido->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(p)));
            d.Q_Pedido->Edit();
            d.Q_Pedido->FieldByName(QStringLiteral("MARCAR"))->SetAsInteger(1);
            d.Q_Pedido->Post();
        }
        dialogs.Answer(mrYes);
        RespondeLogin();
        RespondeMotivo(7, todos);
        d.B_RemoverPedido->Click();
    }
    // The message boxes no step answers are closed with OK.
    void AvisosComOk()
    {
        dialogs.AnswerUnscripted([](const MessageRequest &) { return mrOk; });
    }
    // Renders each history row as order/manifest/reason/user, for example "100/10/7/TESTE".
    // Sorting by order number keeps the expected lists independent of the order in which rows were
    // written.
    QStringList Historico()
    {
        QStringList h;
        auto q = db.connection()->prepare(
            "SELECT SEQUENCIAL_PEDIDO, ROMANEIO, ID_MOTIVO_REMOCAO_ROM, USUARIO FROM "
            "TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS ORDER BY SEQUENCIAL_PEDIDO");
        q->execute();
        while (q->next())
            h << QStringLiteral("%1/%2/%3/%4")
                     .arg(q->value(0).number)
                     .arg(q->value(1).number)
                     .arg(q->value(2).number)
                     .arg(QString::fromStdString(q->value(3).bytes));
        return h;
    }
};

// ---- refusals, before anything is written

struct RecusaRemocaoCase : casetable::NamedCase
{
    // The first three flags set up obstacles, and the fourth answers No to the question. Several
    // can be true at once, which is how a case shows which check comes first.
    bool semPedidos, cancelado, semPermissao, recusaPergunta;
    const char *texto;
};

class RomaneioRecusaRemocao : public RomaneioRemocao, public ::testing::WithParamInterface<RecusaRemocaoCase>
{
};

TEST_P(RomaneioRecusaRemocao, EachRefusalStopsBeforeThePassword)
{
    const RecusaRemocaoCase &c = GetParam();
    // The update has no condition, so it empties the manifest before the window opens and reads
    // its orders.
    if (c.semPedidos)
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL");
    if (c.semPermissao)
        db.exec("DELETE FROM TELVO_VEN.PERMISSAO_REMOVER_PEDIDO_ROM");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The status is changed on the record of the open window and not in the table, so the
        // refusal has to come from what the window holds.
        if (c.cancelado)
            d.MainTable->FieldByName(QStringLiteral("SITUACAO"))->SetAsString(QStringLiteral("C"));
        // One answer is queued: No for the question, OK for a plain refusal message.
        dialogs.Answer(c.recusaPergunta ? mrNo : mrOk);
        d.B_RemoverPedido->Click();
        // Comparing the whole list, not just its last entry, shows that no second message followed
        // the refusal.
        EXPECT_EQ(dialogs.Texts(), QStringList{QString::fromUtf8(c.texto)});
    });
    EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS"), 0);
}

// The cases peel off one obstacle at a time. "NoOrders" is also cancelled and without permission,
// yet expects the text about orders; "Cancelled" still lacks permission, yet expects the text
// about cancelled manifests. Reordering the checks in the window would therefore change the
// message and fail here.
INSTANTIATE_TEST_SUITE_P(
    Recusas, RomaneioRecusaRemocao,
    ::testing::Values(
        RecusaRemocaoCase{{"NoOrders"}, true, true, true, false, "Não existem pedidos para serem removidos!"},
        RecusaRemocaoCase{{"Cancelled"},
                          false,
                          true,
                          true,
                          false,
                          "Não é possível fazer alterações de em Romaneios cancelados!"},
        RecusaRemocaoCase{{"NoPermission"},
                          false,
                          false,
                          true,
                          false,
                          "Usuário sem permissão para Remover Pedidos do Romaneios! Por favor, verifique as "
                          "Permissões nos Parâmetros Comerciais!"},
        RecusaRemocaoCase{{"QuestionDeclined"},
                          false,
                          false,
                          false,
                          true,
                          "Deseja remover o(s) Pedido do Romaneio selecionado?"}),
    casetable::CaseName);

TEST_F(RomaneioRemocao, AWrongPasswordKeepsTheDialogOpenAndItsCancelRemovesNothing)
{
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        dialogs.Answer(mrYes);
        // The wrong password is tried and the login is then given up, so no reason is scripted:
        // the removal must end before asking for one.
        RespondeLogin("errada", false);
        d.B_RemoverPedido->Click();
        EXPECT_EQ(dialogs.Texts(),
                  (QStringList{MsgPergunta, QStringLiteral("Usuário e senha não combinam!")}));
        // The global form pointer must be null again after the cancel, since a later removal would
        // otherwise find a stale one.
        EXPECT_EQ(F_Login_Romaneio, nullptr) << "freed";
    });
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO = 10"), 3);
}

TEST_F(RomaneioRemocao, AReasonMustBeChosenAndCancellingItRemovesNothing)
{
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // Yes goes to the removal question, and OK to the warning that B_OK raises while no reason
        // is chosen.
        dialogs.Answer(mrYes).Answer(mrOk);
        RespondeLogin();
        // This step drives the reason dialog by hand instead of using RespondeMotivo. The
        // reference cast throws if some other form opens at this point, so a wrong sequence of
        // dialogs cannot go unnoticed.
        script.Then([&](TForm &f) {
            auto &motivo = dynamic_cast<TF_InformarMotivoRemocaoPedido &>(f);
            EXPECT_FALSE(motivo.B_Sair->Visible());
            motivo.B_OK->Click();
            // Still visible after OK means the missing reason did not close the dialog; the cancel
            // that follows is what ends it.
            EXPECT_TRUE(motivo.isVisible());
            motivo.B_Cancela->Click();
        });
        d.B_RemoverPedido->Click();
        EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("Por favor, informe o Motivo do Cancelamento!"));
    });
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO = 10"), 3);
}

TEST_F(RomaneioRemocao, NoTickedOrderIsTold)
{
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        AvisosComOk();
        // Nothing is ticked, but the question, password and reason are still scripted.
        Remove(d, {});
        EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("Não existe nenhum Pedido Selecionado, verifique!"));
    });
    EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS"), 0);
}

// ---- one order at a time

TEST_F(RomaneioRemocao, TheTickedOrdersGoOffWithTheirHistoryAndTheLastTakesTheItemList)
{
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // Orders 100 and 102 leave a gap, so the walk has to pass over the unticked 101 and carry
        // on.
        Remove(d, {100, 102});
        EXPECT_EQ(Linhas(*d.Q_Pedido), QStringList{"101/10"}) << "the tab read again";
    });
    EXPECT_EQ(Historico(), (QStringList{"100/10/7/TESTE", "102/10/7/TESTE"}));
    // The date is matched as an exact value, which holds only with a fixed clock: a real current
    // time would not equal 10:30.
    EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS",
                       "DATA = TO_DATE('20/05/2024 10:30', 'DD/MM/YYYY HH24:MI')"),
              2);
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_ROMANEIO"), 1) << "an order is left";
    // Order 102 got loading number 3 in the constructor and keeps it after leaving the manifest.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "ORDEM_CARREGAMENTO = 3"), 1) << "its number is not reset";
    // A second removal takes the last order, 101. The item list survived the first removal because
    // that order was left, and goes now that none is.
    Altera(10, [&](TF_Romaneio_Detalhe &d) { Remove(d, {101}); });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_ROMANEIO"), 0);
}

TEST_F(RomaneioRemocao, WhenTheSecondOrderHasShippedBoxesTheFirstStaysRemoved)
{
    Lote(1, 2); // an item of order 101
    // The three orders are separate units: 100 is already stored when 101 is refused, so it stays
    // removed, while 102 is not reached.
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        AvisosComOk();
        Remove(d, {100, 101, 102});
        EXPECT_EQ(dialogs.Texts().last(), romaneio::MsgItensExpedidos);
    });
    EXPECT_EQ(RomaneioDoPedido(100), Variant());
    EXPECT_EQ(RomaneioDoPedido(101), Variant(10));
    EXPECT_EQ(RomaneioDoPedido(102), Variant(10)) << "the walk stopped";
    EXPECT_EQ(Historico(), QStringList{"100/10/7/TESTE"});
}

TEST_F(RomaneioRemocao, ARedRowIsUndoneByTheProcedureAndItsManifestKeepsItsItems)
{
    // Manifest 11 is a transshipment of 10, so its rows appear in the window of 10. Order 102 goes
    // from 10 to 11 as re-delivery 77.
    Transbordo(11, 10);
    ItemRomaneio(2, 11);
    Reentrega(102, 10, 11, 77);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The row is found by its re-delivery flag and not by its order number. The tick is
        // therefore set here, and Remove gets an empty list, which leaves it to do the answers and
        // the click.
        ASSERT_TRUE(d.Q_Pedido->Locate(QStringLiteral("REENTREGA_PEDIDO"), Variant(1)));
        d.Q_Pedido->Edit();
        d.Q_Pedido->FieldByName(QStringLiteral("MARCAR"))->SetAsInteger(1);
        d.Q_Pedido->Post();
        Remove(d, {});
    });
    EXPECT_EQ(RomaneioDoPedido(102), Variant(10)) << "back on the manifest it left";
    EXPECT_EQ(db.count("TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS"), 0);
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_ROMANEIO", "SEQUENCIAL_ROMANEIO = 11"), 1);
    // The history names manifest 11, the one the order was taken off, although the order itself is
    // back on 10.
    EXPECT_EQ(Historico(), QStringList{"102/11/7/TESTE"});
}

TEST_F(RomaneioRemocao, TheLastOrdinaryOrderOfATransshipmentDeletesItsItemListNotTheMasters)
{
    Transbordo(11, 10);
    ItemRomaneio(2, 11);
    PedidoDaCarga(110, 11);
    // Order 110 is the sole order of manifest 11 but is removed through the window of 10. The list
    // to delete follows the order's own manifest, not the one the window was opened on.
    Altera(10, [&](TF_Romaneio_Detalhe &d) { Remove(d, {110}); });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_ROMANEIO", "SEQUENCIAL_ROMANEIO = 11"), 0);
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_ROMANEIO", "SEQUENCIAL_ROMANEIO = 10"), 1);
}

// Another user moved an order to another manifest after the tab read it:
// it is not taken off that manifest, and the walk stops there.
TEST_F(RomaneioRemocao, AnOrderAnotherUserMovedMeanwhileStaysWhereItIs)
{
    Romaneio(12, 1, testdb::date(2024, 5, 20, 9));
    db.addUser("OUTRO", "outra");
    // The move runs on a second user's connection, so the removal meets a change made outside its
    // own session.
    db.connect("OUTRO", "outra")
        ->prepare("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 12 WHERE SEQUENCIAL_PEDIDO = 101")
        ->execute();
    try {
        // The call still states manifest 10, as a window that read the order earlier would. The
        // stored manifest is 12, and this mismatch must be refused with an exception.
        romaneio::RemovePedido({101, 10, false, Variant()}, 7);
        ADD_FAILURE() << "removed";
    } catch (const romaneio::RecusaRemocao &r) {
        EXPECT_EQ(r.Message(),
                  QStringLiteral("Atenção! O pedido 101 não está mais no romaneio 10. Verifique!"));
    }
    // A refusal leaves both sides alone: the order keeps the other user's manifest and no history
    // row is written.
    EXPECT_EQ(RomaneioDoPedido(101), Variant(12));
    EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS"), 0);
}

// The same seen from the window: the ticked orders before it stay removed.
TEST_F(RomaneioRemocao, TheWalkStopsAtAnOrderNoLongerOnTheManifest)
{
    Romaneio(12, 1, testdb::date(2024, 5, 20, 9));
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // Stored after the tab read the load (another user's move).
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 12 WHERE SEQUENCIAL_PEDIDO = 101");
        AvisosComOk();
        // Order 100 is still on the manifest and goes off, 101 is refused, and 102 stays because
        // the walk ended before it.
        Remove(d, {100, 101, 102});
        EXPECT_EQ(dialogs.Texts().last(),
                  QStringLiteral("Atenção! O pedido 101 não está mais no romaneio 10. Verifique!"));
    });
    EXPECT_EQ(RomaneioDoPedido(101), Variant(12));
    EXPECT_EQ(RomaneioDoPedido(102), Variant(10));
    EXPECT_EQ(Historico(), QStringList{"100/10/7/TESTE"});
}

// ---- every order of a routed manifest

TEST_F(RomaneioRemocao, OnARoutedManifestYesRemovesEveryOrderWhateverTheTicksAndUndoesItsReDeliveries)
{
    Romaneio(9, 1, testdb::date(2024, 5, 19, 8));
    // Order 103 ends on manifest 10 as a re-delivery from 9, so removing it means sending it back
    // to 9 and deleting its control row, not clearing its manifest.
    PedidoDaCarga(103, 10, 503);
    Reentrega(103, 9, 10, 78); // came to this manifest for re-delivery
    // A router row for one of the orders is enough to make the whole manifest count as routed.
    db.insert("TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO", {{"SEQUENCIAL_PEDIDO", num(100)}});
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        Remove(d, {101}, true);
        EXPECT_TRUE(Linhas(*d.Q_Pedido).isEmpty());
    });
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO = 10"), 0);
    EXPECT_EQ(RomaneioDoPedido(103), Variant(9)) << "the re-delivery undone, not left half";
    EXPECT_EQ(db.count("TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS"), 0);
    // The re-delivery is logged under manifest 10, which it was taken from, like the ordinary
    // orders.
    EXPECT_EQ(Historico(),
              (QStringList{"100/10/7/TESTE", "101/10/7/TESTE", "102/10/7/TESTE", "103/10/7/TESTE"}));
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_ROMANEIO"), 0);
}

// A history row's key is the next of its sequence, for the one order of a
// removal and for each order of a removal of all after it.
TEST_F(RomaneioRemocao, EachHistoryRowTakesTheNextKeyOfTheSequence)
{
    Altera(10, [&](TF_Romaneio_Detalhe &d) { Remove(d, {100}); });
    // The router row is added after the first removal, so order 100 goes through the path for a
    // single order and 101 and 102 through the path for all.
    db.insert("TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO", {{"SEQUENCIAL_PEDIDO", num(101)}});
    Altera(10, [&](TF_Romaneio_Detalhe &d) { Remove(d, {101}, true); });
    auto q = db.connection()->prepare("SELECT ID_HISTORICO_REMOCAO_PEDIDOS, SEQUENCIAL_PEDIDO FROM "
                                      "TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS ORDER BY 1");
    q->execute();
    QStringList chaves;
    double primeira = 0;
    while (q->next()) {
        // Keys are compared relative to the first one, because the sequence's starting value does
        // not matter. Keys 41, 42 and 43, say, become +0, +1 and +2, which also shows that none is
        // skipped between the two paths.
        if (chaves.isEmpty())
            primeira = q->value(0).number;
        chaves << QStringLiteral("+%1/%2").arg(q->value(0).number - primeira).arg(q->value(1).number);
    }
    EXPECT_EQ(chaves, (QStringList{"+0/100", "+1/101", "+2/102"}));
}

TEST_F(RomaneioRemocao, OnARoutedManifestNoCancelsTheRemoval)
{
    db.insert("TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO", {{"SEQUENCIAL_PEDIDO", num(100)}});
    // No does not fall back to removing the ticked orders: 101 is ticked and stays on the manifest
    // like the others.
    Altera(10, [&](TF_Romaneio_Detalhe &d) { Remove(d, {101}, false); });
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO = 10"), 3);
    EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS"), 0);
}

TEST_F(RomaneioRemocao, AllTogetherWithShippedBoxesRemovesNothing)
{
    // The boxes belong to item 3, so to order 102, the last one. Orders 100 and 101 would pass
    // alone, but removing all is one unit and they stay as well.
    Lote(1, 3);
    db.insert("TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO", {{"SEQUENCIAL_PEDIDO", num(100)}});
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        AvisosComOk();
        Remove(d, {}, true);
        EXPECT_EQ(dialogs.Texts().last(), romaneio::MsgItensExpedidos);
    });
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO = 10"), 3);
    EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS"), 0);
}

// ---- the units under failures

struct FalhaRemocaoCase : casetable::NamedCase
{
    // Chooses RemoveTodos when true and RemovePedido for order 102 when false; reentrega decides
    // whether that order is on the manifest as a re-delivery.
    bool todos;
    bool reentrega;
};

// Not derived from the removal fixture, because the walk builds its own worlds and a fixture
// database would go unused.
class RomaneioRemocaoFalhas : public ::testing::TestWithParam<FalhaRemocaoCase>
{
};

// The fixture turned into an object a test can create itself. TestBody is pure virtual in the test
// base class, so it needs an empty body, and the using lines make the protected members reachable
// from the walk's callbacks.
class MundoRemocao : public RomaneioRemocao
{
public:
    void TestBody() override {}
    using RomaneioRemocao::db;
    using RomaneioRemocao::Reentrega;
    using RomaneioRemocao::Romaneio;
};

TEST_P(RomaneioRemocaoFalhas, ARemovalLeavesEveryTableAsItWasWhenAWriteFails)
{
    const FalhaRemocaoCase &c = GetParam();
    std::optional<MundoRemocao> mundo;
    testdb::FaultWalk walk = testdb::WalkOnFreshWorlds<MundoRemocao>(mundo, [&](MundoRemocao &m) {
        // Manifest 9 exists in each case, so the re-delivery has a manifest to go back to.
        m.Romaneio(9, 1, testdb::date(2024, 5, 19, 8));
        if (c.reentrega)
            m.Reentrega(102, 9, 10, 78);
    });
    walk.unit = [&] {
        // The units are called directly, without the window, so a failing write reaches the walk
        // as an exception instead of a message box.
        if (c.todos)
            romaneio::RemoveTodos(10, 7);
        else
            romaneio::RemovePedido({102, 10, c.reentrega, c.reentrega ? Variant(78) : Variant()}, 7);
    };
    walk.afterSuccess = [&] {
        // Three orders give three history rows when removed together, one otherwise. Order 102
        // must be off manifest 10 in either case, whether its manifest was cleared or it returned
        // to 9.
        EXPECT_EQ(mundo->db.count("TELVO_VEN.HISTORICO_REMOCAO_PEDIDOS"), c.todos ? 3 : 1);
        EXPECT_EQ(mundo->db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 102 AND SEQUENCIAL_ROMANEIO = 10"),
                  0);
    };
    walk.afterFailure = [&](const testdb::FaultStep &, const testdb::FaultOutcome &o) {
        // The unit must not swallow a failed write: the caller has to learn that the removal did
        // not happen.
        ASSERT_TRUE(o.thrown.has_value());
    };
    // The lower bound guards against a walk that met no writes and would pass without testing
    // anything.
    EXPECT_GE(testdb::WalkWriteFaults(walk), 2);
}

INSTANTIATE_TEST_SUITE_P(Unidades, RomaneioRemocaoFalhas,
                         ::testing::Values(FalhaRemocaoCase{{"OneOrder"}, false, false},
                                           FalhaRemocaoCase{{"OneReDeliveryOrder"}, false, true},
                                           FalhaRemocaoCase{{"AllTogether"}, true, true}),
                         casetable::CaseName);

} // namespace
