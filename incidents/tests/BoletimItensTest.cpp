// The returned items of a report on the record window's tab "Itens
// Devolvidos", reached through the list's change button: the figures the
// item list derives from the item's unit, its shipped box and its order
// item, the grid that shows them, and the shipped boxes freed with the items.

#include "DetalheFixture.h"

#include "CaseTable.h"
#include "cxGrid.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using testdb::num;
using testdb::text;

struct ItemDerivadoCase : casetable::NamedCase
{
    const char *unidade;          // the item's unit; nullptr counts as KG
    std::optional<double> faturamento; // the order item's billed quantity
    double pesoLiquido;           // the product's net weight
    bool comCaixa;                // a shipped box of the item's tag
    double quantidadeBo, valorTotal;
    const char *tipo, *descricaoUnidade;
    double vendida, totalVendido, pesoOriginal;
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
        Boletim(1, 100, 10, "P");
        db.exec("UPDATE TELVO_VEN.PRODUTO SET PESO_LIQUIDO = :P", {{"P", num(pesoLiquido)}});
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 4, QUANTIDADE_PESO = 20.4, "
                "QUANTIDADE_FATURAMENTO = :F",
                {{"F", faturamento ? num(*faturamento) : dbserver::Value::null()}});
        ItemBoletim(1, 1, 1, 12.5, 10);
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET QUANTIDADE = 3, NUMERO_CAIXA = 4100007, "
                "CODIGO_UNIDADE_MEDIDA = :U",
                {{"U", unidade ? text(unidade) : dbserver::Value::null()}});
        if (comCaixa)
            Caixa(1, 1, 4100007, 13);
    }

    // A box shipped by an order item, picked for returned item `item` (0: none).
    void Caixa(double id, double itemPedido, double numero, double peso, double item = 1)
    {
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

class ItemDerivado : public ItensDaJanela, public ::testing::WithParamInterface<ItemDerivadoCase>
{
};

TEST_P(ItemDerivado, ListShowsTheFiguresOfTheItemsUnit)
{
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
        EXPECT_EQ(valor("QUANTIDADE_UNITARIA")->IsNull(), !c.unitaria);
        if (c.unitaria)
            EXPECT_DOUBLE_EQ(valor("QUANTIDADE_UNITARIA")->AsFloat(), *c.unitaria);
        EXPECT_EQ(valor("DESCRICAO_MOTIVO")->AsString(), "Avaria");
        EXPECT_EQ(valor("CODIGO_PRODUTO")->AsString(), "0501");
        j.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Unidades, ItemDerivado, ::testing::ValuesIn(ItemDerivadoCases), casetable::CaseName);

TEST_F(ItensDaJanela, GridShowsTheColumnsInOrderWithFormatsAndSums)
{
    Prepara(nullptr, std::nullopt, 2.5, false);
    ItemBoletim(2, 1, 1, 1.25, 4.5);
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        TcxGridDBTableView *v = j.cxGrid1DBTableView1;
        QStringList titulos, editaveis;
        for (int i = 0; i < v->ColumnCount(); ++i) {
            titulos << v->Columns(i)->Caption();
            if (v->Columns(i)->Editing())
                editaveis << v->Columns(i)->Caption();
        }
        EXPECT_EQ(titulos.join('|').toStdString(),
                  "Cliente Destino|Razão Social Cliente|Produto|Descrição|No. Caixa|SIF|Unidade|Produção|"
                  "Quantidade|Unit.|Total|Pedido|Cod|Motivo");
        EXPECT_EQ(editaveis, QStringList{"Cod"});
        ASSERT_EQ(v->FooterSummaryCount(), 2);
        EXPECT_EQ(v->FooterSummaryText(0), "13,750000");
        EXPECT_EQ(v->FooterSummaryText(1), "130,63"); // 125.00 + ROUND(5.625, 2)
        TQuery &itens = *j.Q_boletim_ocorrencia_dev_item;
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
    Prepara(nullptr, std::nullopt, 2.5, true);
    Caixa(2, 1, 4100014, 9, 0);
    // An integral report is deleted with its items.
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPERACAO = 'I'");
    AbreLista();
    ASSERT_TRUE(Cabecalho().Locate(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), Variant(1)));
    dialogs.Answer(mrYes);
    lista->B_ExcluiClick(nullptr);
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM"), 0);
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO_LOTE"), 2) << "the boxes stay shipped";
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM TELVO_VEN.ITEM_PEDIDO_LOTE WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM "
                       "IS NOT NULL")
                  .number,
              0);
}

} // namespace
