// The returned items of a report on the record window's tab "Itens
// Devolvidos", reached through the list's change button: the figures the
// item list derives from the item's unit, its shipped box and its order
// item, the grid that shows them, and the shipped boxes freed with the items.

#include "DetalheFixture.h"

#include "CaseTable.h"
#include "cxGrid.h"

#include "DBCtrls.h"
#include "DataSetModel.h"
#include "Dialogs.h"
#include "Formatting.h"
#include "StdCtrls.h"
#include "U_BoletimOcorrenciaDetalheProduto.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testdb::num;
using testdb::text;

// Input and expected figures for one derived row of the item list. The unit decides the basis: in
// KG the amount is the weight, 12.5 x 10.00 = 125.00; in UN it is the quantity, 3 x 10.00 = 30.00.
struct ItemDerivadoCase : casetable::NamedCase
{
    const char *unidade;               // the item's unit; nullptr counts as KG
    std::optional<double> faturamento; // the order item's billed quantity
    double pesoLiquido;                // the product's net weight
    bool comCaixa;                     // a shipped box of the item's tag
    double quantidadeBo, valorTotal;
    const char *tipo, *descricaoUnidade;
    // For UN the sold quantity is the billed one, 6 giving 60.00, unless that is zero, when the 4
    // shipped units give 40.00. For KG it is the shipped 4, with the total taken from the weight,
    // 20.4 x 10.00 = 204.00. The original weight is that of the box, or 0 without one.
    double vendida, totalVendido, pesoOriginal;
    // For KG it is the weight divided by the net weight, 12.5 / 2.5 = 5; for UN, the quantity
    // itself. With a net weight of 0 there is no result and the field is expected to be null.
    std::optional<double> unitaria;
};

// The item: 12.5 kg, 3 units at 10.00; the order item shipped 4 units,
// 20.4 kg; the box of its tag weighed 13 kg.
const ItemDerivadoCase ItemDerivadoCases[] = {
    {{"KgPelaCaixa"}, nullptr, 6.0, 2.5, true, 12.5, 125.0, "P", "KG", 4, 204.0, 13, 5.0},
    {{"KgEmMinusculas"}, "kg", std::nullopt, 2.5, false, 12.5, 125.0, "P", "KG", 4, 204.0, 0, 5.0},
    {{"UnidadeFaturada"}, "un", 6.0, 2.5, false, 3, 30.0, "U", "UN", 6, 60.0, 0, 3.0},
    {{"UnidadeSemFaturamento"}, "UN", 0.0, 2.5, true, 3, 30.0, "U", "UN", 4, 40.0, 13, 3.0},
    {{"SemPesoLiquido"}, nullptr, std::nullopt, 0, false, 12.5, 125.0, "P", "KG", 4, 204.0, 0, std::nullopt},
};

class ItensDaJanela : public DetalheFixture
{
public:
    using BoletimFixture::db;

    // Report 1 of order 10 with item 1 of order item 1, tag 4100007.
    void Prepara(const char *unidade, std::optional<double> faturamento, double pesoLiquido, bool comCaixa)
    {
        // The updates below have no WHERE and touch every product, order item and returned item
        // present. Further rows with other values must be inserted after this call, or they are
        // overwritten.
        Boletim(1, 100, 10, "P");
        db.exec("UPDATE TELVO_VEN.PRODUTO SET PESO_LIQUIDO = :P", {{"P", num(pesoLiquido)}});
        // The 100 kg of the fixture's order item become 20.4 kg in 4 shipped units, the figures
        // that the expected sold totals are built on.
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 4, QUANTIDADE_PESO = 20.4, "
                "QUANTIDADE_FATURAMENTO = :F",
                {{"F", faturamento ? num(*faturamento) : dbserver::Value::null()}});
        ItemBoletim(1, 1, 1, 12.5, 10);
        // The tag number is what ties the item to the box inserted below: both carry 4100007.
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET QUANTIDADE = 3, NUMERO_CAIXA = 4100007, "
                "CODIGO_UNIDADE_MEDIDA = :U",
                {{"U", unidade ? text(unidade) : dbserver::Value::null()}});
        if (comCaixa)
            Caixa(1, 1, 4100007, 13);
    }

    // A box shipped by an order item, picked for returned item `item` (0: none).
    void Caixa(double id, double itemPedido, double numero, double peso, double item = 1)
    {
        // An item of 0 is stored as NULL, meaning that no returned item holds the box. The default
        // is item 1, the one created by Prepara.
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE",
                  {{"ID_ITEM_PEDIDO_LOTE", num(id)},
                   {"SEQUENCIAL_ITEM_PEDIDO", num(itemPedido)},
                   {"SEQUENCIAL_PRODUTO", num(Produto)},
                   {"NUMERO_CAIXA", num(numero)},
                   {"PESO", num(peso)},
                   {"QUANTIDADE", num(1)},
                   {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", item ? num(item) : dbserver::Value::null()}});
    }
};

// Types a reason code in the grid's "Cod" cell of row `linha` and leaves
// the row, as the user does; the row's post runs there.
void DigitaMotivoNaGrade(TF_BoletimOcorrenciaDetalhe &j, int linha, const QString &codigo)
{
    // Finds the column by its field name, so a change in the column order does not break it. The
    // grid needs at least two rows: the post happens on moving to another row, to row 1 from row 0
    // and to row 0 from any other.
    TcxGridDBTableView *v = j.cxGrid1DBTableView1;
    const int coluna = v->GetColumnByFieldName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"))->Index();
    v->setFocus();
    v->setCurrentIndex(v->Model()->index(linha, coluna));
    v->edit(v->currentIndex());
    // The cell editor is looked up as a child widget of the view, so pending events are run first
    // to let it appear.
    ProcessPending();
    auto *editor = v->findChild<QLineEdit *>();
    // In a helper this leaves only the helper. The calling test goes on and fails at its own
    // checks.
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, codigo);
    // This move, not the typing, is what posts the row. Messages of a refused post therefore
    // appear during this step, and the caller must have queued its answers before calling.
    v->setCurrentIndex(v->Model()->index(linha == 0 ? 1 : 0, coluna));
    ProcessPending();
}

class ItemDerivado : public ItensDaJanela, public ::testing::WithParamInterface<ItemDerivadoCase>
{
};

TEST_P(ItemDerivado, ListShowsTheFiguresOfTheItemsUnit)
{
    // The rows are complete before the window is opened, since the list is read and its figures
    // derived at opening.
    const ItemDerivadoCase &c = GetParam();
    Prepara(c.unidade, c.faturamento, c.pesoLiquido, c.comCaixa);
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        TQuery &itens = *j.Q_boletim_ocorrencia_dev_item;
        ASSERT_EQ(itens.RecordCount(), 1);
        auto valor = [&](const char *campo) { return itens.FieldByName(QString::fromLatin1(campo)); };
        EXPECT_DOUBLE_EQ(valor("QUANTIDADE_BO")->AsFloat(), c.quantidadeBo);
        EXPECT_DOUBLE_EQ(valor("VALOR_TOTAL")->AsFloat(), c.valorTotal);
        EXPECT_EQ(valor("TIPO_UNIDADE_MEDIDA")->AsString(), c.tipo);
        EXPECT_EQ(valor("DESCRICAO_UNIDADE_MEDIDA")->AsString(), c.descricaoUnidade);
        EXPECT_DOUBLE_EQ(valor("PESO_VENDIDO")->AsFloat(), 20.4);
        EXPECT_DOUBLE_EQ(valor("QUANTIDADE_VENDIDA")->AsFloat(), c.vendida);
        EXPECT_DOUBLE_EQ(valor("VALOR_TOTAL_VENDIDO")->AsFloat(), c.totalVendido);
        EXPECT_DOUBLE_EQ(valor("PESO_ORIGINAL")->AsFloat(), c.pesoOriginal);
        // Null is compared first, and the value is read only where one is expected, so a null
        // cannot pass as a 0.
        EXPECT_EQ(valor("QUANTIDADE_UNITARIA")->IsNull(), !c.unitaria);
        if (c.unitaria) {
            EXPECT_DOUBLE_EQ(valor("QUANTIDADE_UNITARIA")->AsFloat(), *c.unitaria);
        }
        EXPECT_EQ(valor("DESCRICAO_MOTIVO")->AsString(), "Avaria");
        EXPECT_EQ(valor("CODIGO_PRODUTO")->AsString(), "0501");
        j.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Unidades, ItemDerivado, ::testing::ValuesIn(ItemDerivadoCases), casetable::CaseName);

TEST_F(ItensDaJanela, GridShowsTheColumnsInOrderWithFormatsAndSums)
{
    // No unit is given, so both items count as KG and the quantity footer adds their weights: 12.5
    // + 1.25 = 13.75.
    Prepara(nullptr, std::nullopt, 2.5, false);
    // Added after Prepara so that its updates do not reach this item. 1.25 x 4.50 = 5.625 is
    // chosen to need rounding, and each row is rounded before the sum.
    ItemBoletim(2, 1, 1, 1.25, 4.5);
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        TcxGridDBTableView *v = j.cxGrid1DBTableView1;
        QStringList titulos, editaveis;
        // Hidden columns are collected too, which is why the two destination columns appear in the
        // expected titles and are then checked separately as not visible.
        for (int i = 0; i < v->ColumnCount(); ++i) {
            titulos << v->Columns(i)->Caption();
            if (v->Columns(i)->Editing())
                editaveis << v->Columns(i)->Caption();
        }
        EXPECT_EQ(titulos.join('|').toStdString(),
                  "Cliente Destino|Razão Social Cliente|Produto|Descrição|No. Caixa|SIF|Unidade|Produção|"
                  "Quantidade|Unit.|Total|Pedido|Cod|Motivo");
        EXPECT_EQ(editaveis, QStringList{"Cod"});
        for (const char *destino : {"CLIENTE_DESTINO_REFATURAMENTO", "RAZAO_SOCIAL_CLIENTE"})
            EXPECT_FALSE(v->GetColumnByFieldName(QString::fromLatin1(destino))->Visible())
                << destino << ": shown only for re-invoiced reports";
        ASSERT_EQ(v->FooterSummaryCount(), 2);
        EXPECT_EQ(v->FooterSummaryText(0), "13,750000");
        EXPECT_EQ(v->FooterSummaryText(1), "130,63"); // 125.00 + ROUND(5.625, 2)
        TQuery &itens = *j.Q_boletim_ocorrencia_dev_item;
        // The formats below are checked on item 1, so the list is moved there first: 12.5 kg at
        // 10.00, of 20.4 kg sold.
        itens.First();
        EXPECT_EQ(itens.FieldByName("QUANTIDADE_BO")->DisplayText(), "12,500000");
        EXPECT_EQ(itens.FieldByName("VALOR_UNITARIO")->DisplayText(), "10,0000");
        EXPECT_EQ(itens.FieldByName("VALOR_TOTAL")->DisplayText(), "125,00");
        EXPECT_EQ(itens.FieldByName("VALOR_TOTAL_VENDIDO")->DisplayText(), "204,00");
        EXPECT_EQ(itens.FieldByName("PESO_VENDIDO")->DisplayText(), "20,400");
        j.B_Sair->Click();
    });
}

TEST_F(ItensDaJanela, DeletedItemsFreeTheirShippedBoxes)
{
    // Box 1 is held by item 1 and box 2 is free. After the deletion both must still exist and
    // neither may be held, so a cascade that removed boxes would be caught as well as one that
    // left the link.
    Prepara(nullptr, std::nullopt, 2.5, true);
    Caixa(2, 1, 4100014, 9, 0);
    // An integral report is deleted with its items.
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPERACAO = 'I'");
    AbreLista();
    ASSERT_TRUE(Cabecalho().Locate(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), Variant(1)));
    // Only the confirmation is answered, as no refusal is expected.
    dialogs.Answer(mrYes);
    lista->B_ExcluiClick(nullptr);
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM"), 0);
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO_LOTE"), 2) << "the boxes stay shipped";
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM TELVO_VEN.ITEM_PEDIDO_LOTE WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM "
                       "IS NOT NULL")
                  .number,
              0);
}

// Item i of a long report: a destination customer (none for every fourth),
// one of two products, a unit (KG, none, "un") and quarters of a kilo, of a
// unit and of a real, so each total is exact in cents.
struct ItemLongo
{
    // For i = 5: id 6, destination 2000 + 5 % 3 = 2002, product 7, unit "un", weight 6 quarters
    // (1.5 kg), quantity 8 quarters (2 units) and price 6 quarters (1.50). The total is 2 x 1.50 =
    // 3.00. The differing cycles mix destinations, products and units across the list.
    explicit ItemLongo(int i)
        : id(i + 1), destino(i % 4 == 0 ? 0 : 2000 + i % 3), produto(i / 2 % 2 == 0 ? 7 : 8),
          unidade(i % 3 == 0   ? "KG"
                  : i % 3 == 1 ? nullptr
                               : "un"),
          pesoQuartos(1 + i % 9), quantidadeQuartos(4 * (1 + i % 4)), valorQuartos(6 + i % 5)
    {}
    // A destino of 0 means no destination customer and is written as NULL, as is a null unidade.
    int id, destino, produto;
    const char *unidade;
    int pesoQuartos, quantidadeQuartos, valorQuartos;

    // Follows the list's rule: "un" returns the quantity, while "KG" and a missing unit return the
    // weight.
    int DevolvidoQuartos() const
    {
        return unidade && std::string(unidade) == "un" ? quantidadeQuartos : pesoQuartos;
    }
    // ROUND(returned * price, 2) in cents: halves away from zero.
    long long TotalCentavos() const { return (DevolvidoQuartos() * valorQuartos * 25LL + 2) / 4; }
};

// More items than the tab reads to show its first page: they come in the
// tab's order (destination customer, the items without one last, then
// product, then as entered) and the footer sums every one of them.
TEST_F(ItensDaJanela, LongReportComesInTheTabsOrderWithTotalsOverEveryItem)
{
    Prepara(nullptr, std::nullopt, 2.5, false);
    // Prepara is called for the report and the order item. Its own returned item is removed so
    // that the totals cover just the generated rows, whose ids start again at 1.
    db.exec("DELETE FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM");
    db.insert(
        "TELVO_VEN.PRODUTO",
        {{"SEQUENCIAL_PRODUTO", num(8)}, {"CODIGO_PRODUTO", text("0502")}, {"DESCRICAO", text("Alcatra")}});
    // Must stay larger than the first page that the window reads. The AllRecordsRead check below
    // fails if it no longer is.
    constexpr int Itens = 300;
    std::vector<ItemLongo> itens;
    for (int i = 0; i < Itens; ++i)
        itens.emplace_back(i);
    db.insertRows("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
                  {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", "ID_BOLETIM_OCORRENCIA_DEV", "SEQUENCIAL_PRODUTO",
                   "CODIGO_MOTIVO_DEVOLUCAO_VENDA", "CLIENTE_DESTINO_REFATURAMENTO", "CODIGO_UNIDADE_MEDIDA",
                   "PESO", "QUANTIDADE", "VALOR_UNITARIO", "TIPO_DEVOLUCAO"},
                  Itens, [&](int i) {
                      const ItemLongo &item = itens[static_cast<std::size_t>(i)];
                      return testdb::Row{num(item.id),
                                         num(1),
                                         num(item.produto),
                                         num(1),
                                         item.destino ? num(item.destino) : dbserver::Value::null(),
                                         item.unidade ? text(item.unidade) : dbserver::Value::null(),
                                         num(item.pesoQuartos / 4.0),
                                         num(item.quantidadeQuartos / 4.0),
                                         num(item.valorQuartos / 4.0),
                                         num(2)};
                  });
    // A stable sort keeps items with the same destination and product in the order they were
    // generated, which is the "as entered" part of the expected order.
    std::vector<ItemLongo> esperados = itens;
    std::stable_sort(esperados.begin(), esperados.end(), [](const ItemLongo &a, const ItemLongo &b) {
        const auto chave = [](const ItemLongo &x) {
            // 1 << 30 is far above the destinations in use, 2000 to 2002, so items without a
            // destination sort last.
            return std::pair{x.destino == 0 ? 1 << 30 : x.destino, x.produto};
        };
        return chave(a) < chave(b);
    });
    // Totals are added up as whole quarters and cents, with no floating-point drift over 300 rows.
    // For i = 0, 0.25 kg at 1.50 is 0.375, and (1 x 6 x 25 + 2) / 4 gives 38 cents.
    long long quartos = 0, centavos = 0;
    for (const ItemLongo &item : itens) {
        quartos += item.DevolvidoQuartos();
        centavos += item.TotalCentavos();
    }
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        TQuery &lidos = *j.Q_boletim_ocorrencia_dev_item;
        TcxGridDBTableView *v = j.cxGrid1DBTableView1;
        // This and the two footer checks must come before the loop, because walking to the end
        // reads every record. Passing here shows that the sums do not depend on rows already
        // loaded in the grid.
        EXPECT_FALSE(lidos.AllRecordsRead()) << "the first page reads only what it shows";
        EXPECT_EQ(v->FooterSummaryText(0), FormatFloat(QStringLiteral(",0.000000"), quartos / 4.0));
        EXPECT_EQ(v->FooterSummaryText(1), FormatFloat(QStringLiteral(",0.00"), centavos / 100.0));
        std::vector<int> ordem;
        // Moving to the end fetches the remaining pages, so the order is checked across page
        // borders too.
        for (lidos.First(); !lidos.Eof(); lidos.Next())
            ordem.push_back(lidos.FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV_ITEM"))->AsInteger());
        std::vector<int> ordemEsperada;
        for (const ItemLongo &item : esperados)
            ordemEsperada.push_back(item.id);
        EXPECT_EQ(ordem, ordemEsperada);
        j.B_Sair->Click();
    });
}

// The grid of a report by order 10 with two items of the fixture's product
// (10 and 5 kg), the first by order and the second by tag.
class GradeDeItens : public ItensDaJanela
{
public:
    // Inserts report 1 and item 1 itself, with the same keys as Prepara, so a test on this fixture
    // does not call Prepara as well.
    GradeDeItens()
    {
        db.insert(
            "TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA",
            {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(2)}, {"DESCRICAO", text("Vencido")}, {"ATIVO", num(1)}});
        Boletim(1, 100, 10, "P");
        ItemBoletim(1, 1, 1, 10, 2);
        ItemBoletim(2, 1, 1, 5, 2);
        // Item 1 becomes a return by order (1) linked to order 10, while item 2 keeps the return
        // by tag (2). The different modes show whether a post uses the mode of its own row.
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET TIPO_DEVOLUCAO = 1, SEQUENCIAL_PEDIDO = 10 "
                "WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM = 1");
        // These are the conversion's factors: kilos x 4 / 20.4 gives units.
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 4, QUANTIDADE_PESO = 20.4");
    }

    // Reads the table and not the window's dataset, so a value still waiting in a cache is not
    // taken for a stored one. The column name is joined into the SQL, so it must be a literal from
    // the test.
    double Item(const char *coluna, double id = 1)
    {
        return db
            .value(
                "SELECT " + std::string(coluna) +
                    " FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM = :ID",
                {{"ID", num(id)}})
            .number;
    }
};

// A reason changed in the grid is in the database as soon as the row is
// left, with the item's own mode: before, it waited in the cache for a later
// dialog save and was refused or rewritten by the dialog's last mode.
TEST_F(GradeDeItens, ReasonChangedInTheGridIsStoredAtOnceWithTheItemsOwnMode)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // The helper types in grid row 0, so that row has to be item 1 for the checks on Item() to
        // mean anything.
        ASSERT_EQ(j.Q_boletim_ocorrencia_dev_item->FieldByName("ID_BOLETIM_OCORRENCIA_DEV_ITEM")->AsFloat(),
                  1);
        DigitaMotivoNaGrade(j, 0, QStringLiteral("2"));
        EXPECT_EQ(Item("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), 2) << Mostrados();
        EXPECT_EQ(Item("TIPO_DEVOLUCAO"), 1) << "still by order";
        // 10 x 4 / 20.4 is about 1.961; with 0.499 added it is 2.460, which rounds to 2.
        EXPECT_EQ(Item("QUANTIDADE"), 2) << "converted: ROUND(10 x 4 / 20.4 + 0.499)";
        // Leaving the row moved the list to item 2, so it goes back before reading the new
        // description.
        j.Q_boletim_ocorrencia_dev_item->First();
        EXPECT_EQ(j.Q_boletim_ocorrencia_dev_item->FieldByName("DESCRICAO_MOTIVO")->AsString(), "Vencido");
        j.B_Sair->Click();
    });
    EXPECT_EQ(Item("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), 2) << "kept after the window closed";
    // Item 2 was entered when the first row was left but never changed, so its mode must still be
    // by tag.
    EXPECT_EQ(Item("TIPO_DEVOLUCAO", 2), 2);
}

struct ItemRecusadoCase : casetable::NamedCase
{
    const char *preparo; // SQL run before the window opens
    std::string mensagem;
};

// Each case breaks one condition of an item that would otherwise post. In the box case the box
// weighs 9.5 kg and item 1 weighs 10 kg, and the refusal quotes the 9.5.
const ItemRecusadoCase ItemRecusadoCases[] = {
    {{"ProdutoForaDoPedido"},
     "UPDATE TELVO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = 8",
     "Este produto não existe na nota fiscal de saída! "},
    {{"MaisPesadoQueACaixa"},
     "INSERT INTO TELVO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
     "SEQUENCIAL_PRODUTO, "
     "NUMERO_CAIXA, PESO) VALUES (1, 1, 7, 4100007, 9.5)",
     "O peso não pode ultrapassar o peso original da Caixa (9,5)! "},
    {{"NadaIdentificado"},
     "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_PEDIDO = NULL; "
     "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET SEQUENCIAL_PEDIDO = NULL, NUMERO_CAIXA = NULL",
     "É necessário informar o Número da Etiqueta ou SIF e Data de Produção! "},
    {{"SemModo"},
     "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET TIPO_DEVOLUCAO = NULL",
     "É necessário informar se a Devolução será por Pedido, por Etiqueta ou por Data de Produção! "},
};

class ItemRecusado : public GradeDeItens, public ::testing::WithParamInterface<ItemRecusadoCase>
{
};

TEST_P(ItemRecusado, GridPostIsRefusedWithItsMessageAndNothingStored)
{
    const ItemRecusadoCase &c = GetParam();
    // Runs before the case's own SQL because that SQL may depend on it: one case needs the tag to
    // match its box, another sets it back to NULL.
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET NUMERO_CAIXA = 4100007");
    // Statements are run one at a time, split at a semicolon followed by a space. A case must not
    // have that pair of characters inside a text value.
    for (const QString &sql : QString::fromUtf8(c.preparo).split(QStringLiteral("; ")))
        db.exec(sql.toStdString());
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrOk);
        DigitaMotivoNaGrade(j, 0, QStringLiteral("2"));
        EXPECT_EQ(Mostrados(), c.mensagem);
        EXPECT_EQ(Item("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), 1);
        // A refused post leaves the row in edit. It is cancelled so that leaving the window does
        // not try to post it again.
        j.Q_boletim_ocorrencia_dev_item->Cancel();
        j.B_Sair->Click();
    });
    EXPECT_EQ(Item("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), 1);
}

INSTANTIATE_TEST_SUITE_P(Checagens, ItemRecusado, ::testing::ValuesIn(ItemRecusadoCases),
                         casetable::CaseName);

// One item as stored before the post and as expected after it, with the conversion rounding
// ROUND(x + 0.499).
struct ConversaoCase : casetable::NamedCase
{
    const char *unidade; // billing unit of the order item
    std::optional<double> faturamento;
    double peso, quantidadeBo; // the item as typed (QUANTIDADE_BO is PESO for KG, else QUANTIDADE)
    bool doPedido;             // the order item is of the item's product
    // 10.2 kg x 4 / 20.4 = 2, plus 0.499 is 2.499 and gives 2; 10.3 kg gives about 2.020, then
    // 2.519 and so 3. In CX the quantity 3 stays and the weight follows from the 6 billed units: 3
    // x 20.4 / 6 = 10.2. Without a matching order item, 7 and 10.3 are kept.
    double quantidade, pesoGravado;
};

// The order item shipped 4 units, 20.4 kg.
const ConversaoCase ConversaoCases[] = {
    {{"Kg10v2FazDuas"}, "KG", std::nullopt, 10.2, 10.2, true, 2, 10.2},
    {{"Kg10v3FazTres"}, "KG", std::nullopt, 10.3, 10.3, true, 3, 10.3},
    {{"UnidadePelaQuantidadeFaturada"}, "CX", 6.0, 0, 3, true, 3, 10.2},
    {{"SemItemDoPedidoMantem"}, "KG", std::nullopt, 10.3, 10.3, false, 7, 10.3},
};

class Conversao : public GradeDeItens, public ::testing::WithParamInterface<ConversaoCase>
{
};

TEST_P(Conversao, PostedItemStoresItsQuantityAndWeightInTheBilledUnit)
{
    const ConversaoCase &c = GetParam();
    // The billing unit on the order item and the unit on the returned item, set just below, are
    // the same in each case.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET UNIDADE_MEDIDA_FATURAMENTO = :U, QUANTIDADE_FATURAMENTO = :F",
            {{"U", text(c.unidade)}, {"F", c.faturamento ? num(*c.faturamento) : dbserver::Value::null()}});
    // KG items start with a quantity of 7, which no conversion here produces. A 7 after the post
    // therefore means that the quantity was left alone.
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET PESO = :P, QUANTIDADE = :Q, "
            "CODIGO_UNIDADE_MEDIDA = :U "
            "WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM = 1",
            {{"P", num(c.peso)},
             {"Q", num(c.unidade == std::string("KG") ? 7 : c.quantidadeBo)},
             {"U", text(c.unidade)}});
    if (!c.doPedido) {
        // The report names no order; the item's order has no item of its product.
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_PEDIDO = NULL");
        // Alone, this change gets the post refused, as in the case ProdutoForaDoPedido. With the
        // report's order cleared as well, the post goes through and just skips the conversion.
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = 8");
    }
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        DigitaMotivoNaGrade(j, 0, QStringLiteral("2"));
        EXPECT_EQ(Mostrados(), "");
        j.B_Sair->Click();
    });
    EXPECT_DOUBLE_EQ(Item("QUANTIDADE"), c.quantidade);
    EXPECT_DOUBLE_EQ(Item("PESO"), c.pesoGravado);
    EXPECT_EQ(Item("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), 2);
}

INSTANTIATE_TEST_SUITE_P(Unidades, Conversao, ::testing::ValuesIn(ConversaoCases), casetable::CaseName);

TEST_F(GradeDeItens, ZeroDivisorOfTheConversionFailsThePostAndStoresNothing)
{
    // The weight is the divisor of kilos x 4 / weight, so 0 makes the statement fail in the
    // database and not in a check of the window.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = 0");
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrOk);
        DigitaMotivoNaGrade(j, 0, QStringLiteral("2"));
        EXPECT_EQ(Mostrados(), "ORA-01476: divisor is equal to zero") << "the database's own error";
        j.Q_boletim_ocorrencia_dev_item->Cancel();
        j.B_Sair->Click();
    });
    EXPECT_EQ(Item("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), 1);
}

TEST_F(GradeDeItens, DeletingTheLastItemAsksAppliesAndFreesTheOrderField)
{
    // Goes down in steps: No leaves 2 items, the first Yes leaves 1 and the second leaves 0. The
    // order field must stay locked at 1 and open only at 0.
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ASSERT_TRUE(j.b_exclui->Enabled());
        EXPECT_FALSE(j.DBEdit2->Enabled()) << "a report with items keeps its order";
        dialogs.Answer(mrNo);
        Clica(j.b_exclui);
        EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM"), 2);
        // The same click now goes through, and the count read from the table shows that the
        // deletion is applied at once, without saving the report.
        dialogs.Answer(mrYes);
        Clica(j.b_exclui);
        EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM"), 1);
        EXPECT_FALSE(j.DBEdit2->Enabled());
        dialogs.Answer(mrYes);
        Clica(j.b_exclui);
        EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM"), 0);
        EXPECT_TRUE(j.DBEdit2->Enabled());
        EXPECT_EQ(dialogs.Texts().count("Deseja excluir registro?"), 3);
        j.B_Sair->Click();
    });
}

struct AdicionaCase : casetable::NamedCase
{
    const char *opcao, *operacao;
    // Materials are written as invoice items in this order, and the expected message lists the
    // ones without a product in the same order: M8, M1, M9 gives "M8, M9".
    std::vector<const char *> materiais; // of the invoice; "M1" is the product's
    std::string mensagem;
    // Expected state of the header's order after the click. It is true only for the invoice option
    // when every material has a product.
    bool pedidoLimpo; // the report's order cleared
};

const AdicionaCase AdicionaCases[] = {
    {{"NotaComUmMaterialSemProduto"},
     "N",
     "P",
     {"M1", "M9"},
     "Não foi possível prosseguir com a operação porque o Material M9 não estão habilitados para o "
     "Faturamento.\nVerifique a opção \"Habilita para o Faturamento\" no cadastro de Produtos.",
     false},
    {{"NotaComMateriaisSemProduto"},
     "N",
     "P",
     {"M8", "M1", "M9"},
     "Não foi possível prosseguir com a operação porque os Materiais M8, M9 não estão habilitados para o "
     "Faturamento.\nVerifique a opção \"Habilita para o Faturamento\" no cadastro de Produtos.",
     false},
    {{"NotaHabilitadaLimpaOPedido"}, "N", "P", {"M1"}, "", true},
    {{"IntegralSemRastreioSoRecarrega"}, "P", "I", {}, "", false},
};

class Adiciona : public ItensDaJanela, public ::testing::WithParamInterface<AdicionaCase>
{
};

// Neither branch opens a dialog: the modal script runs the record window only.
TEST_P(Adiciona, AddWithoutADialogChecksReloadsAndLocks)
{
    const AdicionaCase &c = GetParam();
    Boletim(1, 100, 10, c.operacao);
    ItemBoletim(1, 1, 1, 10, 2);
    // Links the fixture's product to M1. M8 and M9 match no product, and that is what makes them
    // the refused materials.
    db.exec("UPDATE TELVO_VEN.PRODUTO SET CODIGO_MATERIAL = 'M1'");
    Nota(700, 10, 7001, "A");
    // The builder sets no customer or issue date and gives status A, so the values wanted for
    // invoice 700 are filled in here: customer 100, ten days before the report, status I.
    db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 100, DATA_EMISSAO = :D, SITUACAO = 'I' "
            "WHERE SEQUENCIAL_NOTA_SAIDA = 700",
            {{"D", testdb::date(2024, 5, 10)}});
    // Option N points the report at invoice 700, whose materials are inserted below. The other
    // case uses the fixture's invoice 500.
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPCAO_DEVOLUCAO = :O, SEQUENCIAL_NOTA_SAIDA = :N",
            {{"O", text(c.opcao)}, {"N", std::string(c.opcao) == "N" ? num(700) : num(500)}});
    int id = 1;
    for (const char *m : c.materiais)
        db.insert("TELVO_MAT.ITEM_SAIDA", {{"SEQUENCIAL_ITEM_SAIDA", num(id++)},
                                           {"SEQUENCIAL_NOTA_SAIDA", num(700)},
                                           {"CODIGO_MATERIAL", text(m)},
                                           {"QUANTIDADE", num(50)}});
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        if (!c.mensagem.empty())
            dialogs.Answer(mrOk);
        // The state rules leave the button of an integral report disabled.
        if (j.b_adiciona->Enabled())
            Clica(j.b_adiciona);
        else
            j.b_adicionaClick(j.b_adiciona);
        EXPECT_EQ(Mostrados(), c.mensagem);
        // Read from the open window before anything is saved. The Cancel below then discards the
        // change.
        EXPECT_EQ(Campo("SEQUENCIAL_PEDIDO")->IsNull(), c.pedidoLimpo);
        EXPECT_EQ(j.Q_boletim_ocorrencia_dev_item->RecordCount(), 1) << "the items read again";
        EXPECT_FALSE(j.DBEdit2->Enabled()) << "the document of a report with items stays locked";
        // Cleared first so that leaving the window finds no header edit pending.
        Cabecalho().Cancel();
        j.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Opcoes, Adiciona, ::testing::ValuesIn(AdicionaCases), casetable::CaseName);

struct CupomCase : casetable::NamedCase
{
    // 8 + 3.25 = 11.25 exceeds the 10 kg sold and is refused, while 8 + 2 = 10 is accepted, so
    // reaching the limit exactly is allowed.
    double peso; // returned now; another partial report returned 8 of the 10 kg sold
    std::string mensagem;
};

const CupomCase CupomCases[] = {
    {{"UltrapassaOVendido"}, 3.25, "A quantidade Devolvida (11,25) ultrapassou a quantidade Vendida (10)!"},
    {{"ChegaAoVendido"}, 2, ""},
};

class DevolucaoCupom : public ItensDaJanela, public ::testing::WithParamInterface<CupomCase>
{
};

TEST_P(DevolucaoCupom, CouponReturnAcrossReportsStaysWithinWhatWasSold)
{
    const CupomCase &c = GetParam();
    // This fixture does not derive from GradeDeItens, so it has to add reason 2, the one typed in
    // the grid, by itself.
    db.insert("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA",
              {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(2)}, {"DESCRICAO", text("Vencido")}, {"ATIVO", num(1)}});
    Nota(600, 10, 6001, "A");
    Boletim(1, 100, 0, "P");
    Boletim(2, 100, 0, "P");
    // Without a WHERE, both reports become coupon returns of invoice 600, which lets the amounts
    // returned by one count against the other.
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_PEDIDO = NULL, OPCAO_DEVOLUCAO = 'C', "
            "SEQUENCIAL_NOTA_SAIDA = 600");
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = 10");
    ItemBoletim(1, 1, 0, c.peso);
    // Gives report 1 a second row, which DigitaMotivoNaGrade needs to move to so that the first
    // one is posted.
    ItemBoletim(2, 1, 0, 1);
    ItemBoletim(3, 2, 1, 8);
    // Report 1's items are known by their tag alone, while report 2's item keeps its link to order
    // item 1. The 8 kg must be found although the two reports identify their items differently.
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET NUMERO_CAIXA = 4100007, SEQUENCIAL_ITEM_PEDIDO "
            "= NULL "
            "WHERE ID_BOLETIM_OCORRENCIA_DEV = 1");
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        if (!c.mensagem.empty())
            dialogs.Answer(mrOk);
        j.Q_boletim_ocorrencia_dev_item->Locate(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV_ITEM"), Variant(1));
        // The row is taken from the list after Locate, so the test does not assume that item 1
        // comes first. RecNo counts from 1 and grid rows from 0.
        DigitaMotivoNaGrade(j, j.Q_boletim_ocorrencia_dev_item->RecNo() - 1, QStringLiteral("2"));
        EXPECT_EQ(Mostrados(), c.mensagem);
        j.Q_boletim_ocorrencia_dev_item->Cancel();
        j.B_Sair->Click();
    });
    EXPECT_EQ(db.value("SELECT CODIGO_MOTIVO_DEVOLUCAO_VENDA FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM "
                       "WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM = 1")
                  .number,
              c.mensagem.empty() ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cupons, DevolucaoCupom, ::testing::ValuesIn(CupomCases), casetable::CaseName);

TEST_F(GradeDeItens, ReasonCellSearchesWithF3AndFillsTheDescription)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // The script must exist before F3 is pressed: the key opens the search window modally and
        // returns only after the queued step has closed it.
        ModalScript pesquisa;
        QString texto;
        pesquisa.Then([&](TForm &) {
            TQuery &q = F_PesquisaGlobal5->Query;
            texto = q.SQL->Text();
            // Reason 2 is chosen in the search result, then OK hands it back to the cell that
            // asked for it.
            ASSERT_TRUE(q.Locate(QStringLiteral("Código"), Variant(2.0)));
            F_PesquisaGlobal5->B_OK->Click();
        });
        TcxGridDBTableView *v = j.cxGrid1DBTableView1;
        const int coluna = v->GetColumnByFieldName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"))->Index();
        v->setFocus();
        v->setCurrentIndex(v->Model()->index(0, coluna));
        v->edit(v->currentIndex());
        ProcessPending();
        auto *editor = v->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_F3);
        // Nothing pending means that the queued step ran, so the search window really opened.
        EXPECT_EQ(pesquisa.Pending(), 0);
        EXPECT_TRUE(texto.contains("MOTIVO_DEVOLUCAO_VENDA")) << texto.toStdString();
        j.Q_boletim_ocorrencia_dev_item->First();
        EXPECT_EQ(j.Q_boletim_ocorrencia_dev_item->FieldByName("DESCRICAO_MOTIVO")->AsString(), "Vencido");
        // As with typed codes, the choice is stored when the row is left, so the table is checked
        // only after this move.
        v->setCurrentIndex(v->Model()->index(1, coluna));
        ProcessPending();
        EXPECT_EQ(Item("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), 2);
        j.B_Sair->Click();
    });
}

struct AtalhoItemCase : casetable::NamedCase
{
    int tecla;
    Qt::KeyboardModifiers modificadores;
    TDataSetState estado; // of the item list in the dialog; dsInactive: no dialog
    bool pergunta;        // the delete question
};

const AtalhoItemCase AtalhoItemCases[] = {
    {{"InsAdiciona"}, Qt::Key_Insert, Qt::NoModifier, dsInsert, false},
    {{"EnterModifica"}, Qt::Key_Return, Qt::NoModifier, dsEdit, false},
    {{"CtrlDelExclui"}, Qt::Key_Delete, Qt::ControlModifier, dsInactive, true},
};

class AtalhoDaGrade : public GradeDeItens, public ::testing::WithParamInterface<AtalhoItemCase>
{
};

TEST_P(AtalhoDaGrade, PopupShortcutsOfTheItemGridRunTheirHandlers)
{
    const AtalhoItemCase &c = GetParam();
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // Created only for the cases that expect a dialog. The delete case has none, and a script
        // there would be left with a step that never runs.
        std::optional<ModalScript> dialogo;
        TDataSetState visto = dsInactive;
        if (c.estado != dsInactive) {
            dialogo.emplace();
            dialogo->Then([&](TForm &f) {
                // Caught as the dialog opens, before the Cancel below resets it: dsInsert shows
                // that Insert started a new item, dsEdit that Enter opened the current one.
                visto = j.Q_boletim_ocorrencia_dev_item->State();
                // A cast to a reference throws if the form is of another type, so a wrong window
                // cannot go unnoticed.
                auto &d = dynamic_cast<TF_BoletimOcorrenciaDetalheProduto &>(f);
                d.MainTable->Cancel();
                d.B_Sair->Click();
            });
        }
        if (c.pergunta)
            dialogs.Answer(mrNo);
        // The shortcuts are those of the grid, so it has to hold the focus when the key is sent.
        j.cxGrid1DBTableView1->setFocus();
        ProcessPending();
        PressKey(c.tecla, c.modificadores);
        ProcessPending();
        EXPECT_EQ(visto, c.estado);
        if (dialogo) {
            EXPECT_EQ(dialogo->Pending(), 0);
        }
        EXPECT_EQ(Mostrados(), c.pergunta ? "Deseja excluir registro?" : "");
        j.B_Sair->Click();
    });
    // The dialogs were cancelled and the deletion was answered No, so the fixture's two items must
    // remain.
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM"), 2) << "nothing added or deleted";
}

INSTANTIATE_TEST_SUITE_P(Teclas, AtalhoDaGrade, ::testing::ValuesIn(AtalhoItemCases), casetable::CaseName);

TEST_F(GradeDeItens, DoubleClickOnAnItemOpensItInTheDialog)
{
    // The list opens on item 1 and the click goes to the second row. Finding item 2 in the dialog
    // shows that the clicked row, not the earlier current one, is opened.
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ModalScript dialogo;
        double aberto = 0;
        dialogo.Then([&](TForm &f) {
            auto &d = dynamic_cast<TF_BoletimOcorrenciaDetalheProduto &>(f);
            aberto = d.MainTable->FieldByName("ID_BOLETIM_OCORRENCIA_DEV_ITEM")->AsFloat();
            d.MainTable->Cancel();
            d.B_Sair->Click();
        });
        TcxGridDBTableView *v = j.cxGrid1DBTableView1;
        ProcessPending();
        // Column 3 is the description, which cannot be edited, so the double click does not start
        // a cell editor as it could in the reason column.
        const QModelIndex segunda = v->Model()->index(1, 3); // its description
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(segunda).center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(segunda).center());
        ProcessPending();
        EXPECT_EQ(dialogo.Pending(), 0);
        EXPECT_EQ(aberto, 2);
        j.B_Sair->Click();
    });
}

struct RolagemCase : casetable::NamedCase
{
    bool modificaHabilitado;
    bool excluiDepois;
};

// The delete button was left disabled; moving to another item runs the
// button rule only while items can be changed.
const RolagemCase RolagemCases[] = {
    {{"ComModificaReaplicaARegra"}, true, true},
    {{"SemModificaNadaMuda"}, false, false},
};

class RolagemDeItens : public GradeDeItens, public ::testing::WithParamInterface<RolagemCase>
{
};

TEST_P(RolagemDeItens, AnotherItemReappliesTheButtonRule)
{
    const RolagemCase &c = GetParam();
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ASSERT_TRUE(j.b_exclui->Enabled());
        // Both buttons are put by hand into a state the rule would not give. If the delete button
        // is enabled again afterwards, the rule has run.
        j.b_exclui->SetEnabled(false);
        j.b_modifica->SetEnabled(c.modificaHabilitado);
        TcxGridDBTableView *v = j.cxGrid1DBTableView1;
        v->setFocus();
        // The row is set explicitly so that the Down key has a second item to move to. Without a
        // change of record there would be nothing to react to.
        v->setCurrentIndex(v->Model()->index(0, 3));
        ProcessPending();
        PressKey(Qt::Key_Down);
        ProcessPending();
        EXPECT_EQ(j.Q_boletim_ocorrencia_dev_item->RecNo(), 2);
        EXPECT_EQ(j.b_exclui->Enabled(), c.excluiDepois);
        j.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Botoes, RolagemDeItens, ::testing::ValuesIn(RolagemCases), casetable::CaseName);

class NovoBoletim : public ItensDaJanela, public ::testing::WithParamInterface<bool>
{
};

// "Novo" saves the report and starts another with every header field open,
// the date first unless the company fixes it.
TEST_P(NovoBoletim, NovoSavesAndStartsAnotherReportAtItsFirstField)
{
    const bool dataFixa = GetParam();
    // The parameter is stored as 1 or 0 for company 1, the current one, before the window opens.
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET DATA_BOLETIM_OCORRENCIA_ATUAL = :B WHERE CODIGO_EMPRESA = 1",
            {{"B", num(dataFixa)}});
    Boletim(1, 100, 10, "P");
    ItemBoletim(1, 1, 1, 10, 2);
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ASSERT_FALSE(j.DBEdit1->Enabled()) << "a saved report keeps its customer";
        // The change gives the save something visible to store; the last check reads it from the
        // table.
        Digita(j.DBEdit4, "Sr. Silva");
        Clica(j.B_Novo);
        EXPECT_EQ(Mostrados(), "");
        EXPECT_EQ(j.MainTable->State(), dsInsert);
        EXPECT_TRUE(j.DBEdit1->Enabled());
        // With the date fixed by the company the focus skips it and starts at the reason. The cast
        // gives both branches of the conditional a common type.
        EXPECT_TRUE((dataFixa ? static_cast<QWidget *>(j.DBEdit3) : j.cxDBDateEdit1)->hasFocus());
        // The second report is still an unsaved insert at this point, so leaving is answered with
        // No.
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
    EXPECT_EQ(
        db.value("SELECT CONTATO FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = 1")
            .bytes,
        "Sr. Silva");
}

// Runs the test twice, with the date open and with it fixed by the company.
INSTANTIATE_TEST_SUITE_P(Datas, NovoBoletim, ::testing::Bool());

} // namespace
