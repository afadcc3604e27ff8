#pragma once

// The record window's items through the real item window: order 10 open
// with one item, the products, lines and prices the item window needs, and
// the helpers that click an item button and act in the window it opens.

#include "PedidoDetalheFixture.h"
#include "U_RotinasInterface.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "FormDriver.h"
#include "U_PesquisaGlobal5.h"

#include <functional>
#include <string>

// Open order 10 with one item of 10 units of 0501 at 10.00, and what the
// item window needs to sell 0501 and 0600 on the order's table.
class ItensPedido : public PedidoDetalheFixture
{
protected:
    ItensPedido()
    {
        using testdb::num;
        using testdb::text;
        Pedido(10, {.situacao = "A", .fechado = 0});
        Item(100, 10);
        db.insert("TELVO_MAT.ALMOXARIFADO",
                  {{"CODIGO_ALMOXARIFADO", num(5)}, {"CODIGO_EMPRESA", num(1)}, {"NOME", text("Câmara 1")}});
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET ALMOXARIFADO_PADRAO = 5");
        db.insert("TELVO_MAT.UNIDADE_MEDIDA",
                  {{"CODIGO_UNIDADE_MEDIDA", text("KG")}, {"DESCRICAO", text("QUILO")}});
        db.insert("TELVO_VEN.LINHA_REPRESENTANTE",
                  {{"SEQUENCIAL_LINHA", num(1)}, {"CODIGO_REPRESENTANTE", num(20)}});
        db.insert("TELVO_MAT.MATERIAL", {{"CODIGO_MATERIAL", text("M1")}, {"TIPO_MATERIAL", text("P")}});
        db.insert("TELVO_MAT.MATERIAL", {{"CODIGO_MATERIAL", text("M2")}, {"TIPO_MATERIAL", text("P")}});
        db.exec("UPDATE TELVO_VEN.PRODUTO SET CODIGO_MATERIAL = 'M1', SEQUENCIAL_LINHA = 1, "
                "CODIGO_UNIDADE_MEDIDA = 'KG', TIPO_UNIDADE_EXPEDICAO = 'P', FORMA_EXPEDICAO_PADRAO = 'L' "
                "WHERE SEQUENCIAL_PRODUTO = 7");
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(8)},
                                        {"CODIGO_PRODUTO", text("0600")},
                                        {"DESCRICAO", text("Linguiça toscana")},
                                        {"CODIGO_MATERIAL", text("M2")},
                                        {"SEQUENCIAL_LINHA", num(1)},
                                        {"CODIGO_UNIDADE_MEDIDA", text("KG")},
                                        {"TIPO_UNIDADE_EXPEDICAO", text("U")},
                                        {"FORMA_EXPEDICAO_PADRAO", text("B")},
                                        {"PESO_LIQUIDO", num(1.2)}});
        for (double produto : {7, 8})
            db.insert("TELVO_VEN.ITEM_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                               {"SEQUENCIAL_PRODUTO", num(produto)},
                                               {"PRECO", num(10)}});
        if (!F_PesquisaGlobal5)
            F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    }

    // Clicks `botao` of the record window and runs `acao` in the item window it opens.
    static void NaJanelaItem(TSpeedButton *botao,
                             const std::function<void(TF_DigitacaoPedidoDetalheProduto &)> &acao)
    {
        bool abriu = false;
        ModalScript script;
        script.Then([&](TForm &) {
            abriu = true;
            ASSERT_NE(F_DigitacaoPedidoDetalheProduto, nullptr);
            acao(*F_DigitacaoPedidoDetalheProduto);
        });
        botao->Click();
        EXPECT_TRUE(abriu) << "the item window did not open";
        EXPECT_EQ(F_DigitacaoPedidoDetalheProduto, nullptr) << "the item window was not freed";
    }

    // Leaves the item window, answering No to "save the changes?".
    void Sai(TF_DigitacaoPedidoDetalheProduto &w)
    {
        // The item window asks only when the item holds a change.
        TQuery *item = w.MainTable;
        if (item->CachedUpdates && (item->UpdatesPending() || RegistroAlterado(item)))
            dialogs.Answer(mrNo);
        w.B_Sair->Click();
    }

    double Gravado(const char *coluna, double item)
    {
        return db
            .value(QStringLiteral("SELECT %1 FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = %2")
                       .arg(QString::fromLatin1(coluna))
                       .arg(item)
                       .toStdString())
            .number;
    }

    static double Total(TF_DigitacaoPedidoDetalhe &j)
    {
        return j.Q_Item_Pedido->FieldByName("VALOR_TOTAL_GERAL_PEDIDO")->AsFloat();
    }
    static double Peso(TF_DigitacaoPedidoDetalhe &j)
    {
        return j.Q_Peso->FieldByName("PESO_BRUTO")->AsFloat();
    }

    std::string Mostrados() const { return dialogs.Texts().join(QLatin1Char('\n')).toStdString(); }
};
