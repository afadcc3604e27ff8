// Deleting an item through the record window takes its expedition
// criteria, its export references, the boxes and pallets reserved for it and
// its network distribution with it, and takes its value off the header's
// total; another item's rows stay. The delete is one unit: a failure at any
// of its writes, or an item another user changed or deleted first, shows the
// error, keeps the item listed and leaves every table as before.

#include "CaseTable.h"
#include "FaultInjection.h"
#include "PedidoItensFixture.h"

#include "TQuery.h"
#include "WhereChanged.h"

#include <optional>
#include <string>
#include <utility>

namespace {

using testdb::num;
using testdb::text;

constexpr const char *TabelasDoItem[] = {"TELVO_VEN.CRITERIO_EXPEDICAO", "TELVO_VEN.ITEM_PEDIDO_EXPORTACAO",
                                         "TELVO_VEN.ITEM_RESERVA_CAIXA", "TELVO_VEN.ITEM_RESERVA_PALLET",
                                         "TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE"};

// One row of each table that hangs on `item`, its stock `estoque`.
void LinhasDoItem(testdb::TestDatabase &db, double item, double estoque)
{
    db.insert("TELVO_VEN.CRITERIO_EXPEDICAO", {{"ID_CRITERIO_EXPEDICAO", num(item)},
                                               {"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                                               {"QUANTIDADE", num(5)},
                                               {"CRITERIO", text("P")}});
    db.insert("TELVO_VEN.ITEM_PEDIDO_EXPORTACAO", {{"ID_ITEM_PEDIDO_EXPORTACAO", num(item)},
                                                   {"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                                                   {"SEQUENCIAL_NOTA_ENTRADA", num(1)},
                                                   {"QUANTIDADE_EXPORTADA", num(5)}});
    db.insert("TELVO_VEN.ITEM_RESERVA_CAIXA",
              {{"SEQUENCIAL_ITEM_PEDIDO", num(item)}, {"ID_LOTE_ENTRADA", num(estoque)}});
    db.insert("TELVO_VEN.ITEM_RESERVA_PALLET", {{"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                                                {"ID_PALLET", num(estoque)},
                                                {"QUANTIDADE_RESERVADA", num(1)}});
    db.insert("TELVO_VEN.PEDIDO_DISTRIBUICAO_REDE",
              {{"ID_PEDIDO_DISTRIBUICAO_REDE", num(900 + item)}, {"SEQUENCIAL_ITEM_PEDIDO", num(item)}});
}

// Order 10 with items 100 and 101 and the rows that hang on each.
class ExclusaoItem : public ItensPedido
{
protected:
    ExclusaoItem()
    {
        Item(101, 10);
        for (auto [item, estoque] : {std::pair{100.0, 1.0}, {101.0, 2.0}})
            LinhasDoItem(db, item, estoque);
    }

    // What the delete of item 101 raised, and what the window showed after it.
    struct Resultado
    {
        std::optional<std::string> erro;
        bool listado = false; // item 101 still in the items' grid
        // The header's total as the window held it before the click and after it.
        double totalAntes = 0;
        double totalDepois = 0;
        double valorDoItem = 0; // item 101's total as the window read it
    };

    // Item 101 deleted through the record window's delete button, confirmed;
    // `antes` runs with the window open, before the click. The window is
    // left without saving anything more.
    Resultado ExcluiItem101(const std::function<void()> &antes = {})
    {
        Resultado r;
        Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
            ASSERT_TRUE(j.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(101)));
            r.totalAntes = Campo("VALOR_TOTAL")->AsFloat();
            r.valorDoItem = j.Q_Item_Pedido->FieldByName("VALOR_TOTAL")->AsFloat();
            if (antes)
                antes();
            dialogs.Answer(mrYes); // "Deseja excluir registro?"
            try {
                j.B_Exclui->Click();
            } catch (const std::exception &e) {
                r.erro = e.what();
            }
            r.listado = j.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(101));
            r.totalDepois = Campo("VALOR_TOTAL")->AsFloat();
            // After a failure leaving may ask about the header's pending
            // change: left unsaved.
            if (r.erro)
                dialogs.AnswerUnscripted([](const MessageRequest &) { return int(mrNo); });
            j.B_Sair->Click();
        });
        return r;
    }
};

TEST_F(ExclusaoItem, ExcluirItemLevaSeusCriteriosReferenciasEReservas)
{
    const Resultado r = ExcluiItem101();
    EXPECT_FALSE(r.erro) << *r.erro;
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO = 101"), 0) << Mostrados();
    for (const char *tabela : TabelasDoItem) {
        EXPECT_EQ(db.count(tabela, "SEQUENCIAL_ITEM_PEDIDO = 101"), 0) << tabela;
        EXPECT_EQ(db.count(tabela, "SEQUENCIAL_ITEM_PEDIDO = 100"), 1) << tabela;
    }
    EXPECT_GT(r.valorDoItem, 0);
    EXPECT_DOUBLE_EQ(r.totalDepois, r.totalAntes - r.valorDoItem);
}

// ---- A failure half-way ----

// The delete's world made afresh for each failing write of the walk.
class ExclusaoMundo : public ExclusaoItem
{
public:
    void TestBody() override {}
    using ExclusaoItem::db;
    using ExclusaoItem::ExcluiItem101;
    using ExclusaoItem::Resultado;
    Resultado resultado;
};

TEST(ExclusaoItemFalhas, TheDeleteIsOneUnit)
{
    std::optional<ExclusaoMundo> mundo;
    testdb::FaultWalk walk = testdb::WalkOnFreshWorlds(mundo);
    walk.unit = [&mundo] { mundo->resultado = mundo->ExcluiItem101(); };
    walk.afterSuccess = [&mundo] {
        EXPECT_FALSE(mundo->resultado.erro) << *mundo->resultado.erro;
        EXPECT_FALSE(mundo->resultado.listado);
        EXPECT_EQ(mundo->db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO = 101"), 0);
        const ExclusaoMundo::Resultado &r = mundo->resultado;
        EXPECT_DOUBLE_EQ(r.totalDepois, r.totalAntes - r.valorDoItem);
    };
    walk.afterFailure = [&mundo](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        const ExclusaoMundo::Resultado &r = mundo->resultado;
        ASSERT_TRUE(r.erro) << "a failed delete reported success";
        EXPECT_NE(r.erro->find(testdb::injectedFaultMessage), std::string::npos) << *r.erro;
        EXPECT_TRUE(r.listado) << "the item the delete left went from the grid";
        EXPECT_DOUBLE_EQ(r.totalDepois, r.totalAntes) << "the header kept the failed delete's total";
    };
    // The network distribution, the four tables, the item, the header and
    // its observations.
    EXPECT_EQ(testdb::WalkWriteFaults(walk), 8);
}

// ---- Another user first ----

struct OutroUsuarioCase : casetable::NamedCase
{
    const char *sql; // run and committed by the other user while the window is open
};

class ExclusaoItemOutroUsuario : public ExclusaoItem, public testing::WithParamInterface<OutroUsuarioCase>
{
};

TEST_P(ExclusaoItemOutroUsuario, TheDeleteIsRefusedAndLosesNothing)
{
    db.addUser("OUTRO", "outra");
    testdb::TableSnapshot depoisDoOutro;
    const Resultado r = ExcluiItem101([&] {
        db.connect("OUTRO", "outra")->prepare(GetParam().sql)->execute();
        depoisDoOutro = testdb::SnapshotTables(db);
    });
    ASSERT_TRUE(r.erro) << "a stale delete reported success";
    EXPECT_EQ(*r.erro, ERecordChanged().what());
    EXPECT_EQ(testdb::ChangedTables(depoisDoOutro, testdb::SnapshotTables(db)), std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(r.totalDepois, r.totalAntes);
}

INSTANTIATE_TEST_SUITE_P(
    Itens, ExclusaoItemOutroUsuario,
    testing::Values(
        OutroUsuarioCase{{"DeletedIt"},
                         "DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 101"},
        OutroUsuarioCase{
            {"ChangedIt"},
            "UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE = 11 WHERE SEQUENCIAL_ITEM_PEDIDO = 101"}),
    casetable::CaseName);

} // namespace
