// The product code of a new item as the user types it: each refusal with
// its message, the product's defaults, the destination fields, the
// customer's own code and the product search.

#include "ItemFixture.h"

#include "CaseTable.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;

// Shared by the three refusals below that end in this text. The trailing space belongs to it,
// because the test compares the whole string.
const char *const ForaDaTabela = "Este produto não pertence à tabela de preço selecionada ! ";

// One row of the refusal table. The name inherited from NamedCase labels the test, and the test
// body also compares it, so renaming "MaterialBloqueado" would silently drop the caption check.
struct ProdutoRecusadoCase : casetable::NamedCase
{
    const char *codigo;
    const char *tipoPreco; // the order's table price type
    bool notaDevolucao;    // the order refers to return invoice 50 (material M1)
    // Drives three things: whether a dialog answer is queued, which text must appear, and whether
    // focus must remain in the code field.
    std::string mensagem;  // "" accepted
    // True when the refusal empties CODIGO_PRODUTO. It is not the same as being refused: the
    // blocked material shows its message but leaves the typed code in the item.
    bool limpaCodigo;
};

// Rows work in contrast with the data the test prepares. Under "CO", 0501 passes because its price
// gets a payment condition, while 0600 gets none and is refused. With the return invoice, 0501
// passes because M1 is on it, and 0600 is refused.
const ProdutoRecusadoCase ProdutoRecusadoCases[] = {
    {{"Aceito"}, "0501", "N", false, "", false},
    {{"ForaDaTabela"}, "0990", "N", false, ForaDaTabela, true},
    {{"LinhaNaoLiberada"},
     "0900",
     "N",
     false,
     "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as preferências do "
     "cadastro do agente.",
     true},
    {{"MaterialBloqueado"},
     "0700",
     "N",
     false,
     "Não é possível realizar esta operação com um material bloqueado",
     false},
    {{"TabelaPorCondicaoSemCondicao"}, "0600", "CO", false, ForaDaTabela, true},
    {{"TabelaPorCondicaoComCondicao"}, "0501", "CO", false, "", false},
    {{"NotaDevolucaoComOMaterial"}, "0501", "N", true, "", false},
    {{"NotaDevolucaoSemOMaterial"}, "0600", "N", true, ForaDaTabela, true},
};

class ProdutoRecusado : public ItemFixture, public ::testing::WithParamInterface<ProdutoRecusadoCase>
{
};

TEST_P(ProdutoRecusado, ProductEntryRefusesWithItsMessage)
{
    const ProdutoRecusadoCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET TIPO_PRECO = :T", {{"T", text(c.tipoPreco)}});
    // Runs for every row, not just the "CO" ones, so the "N" rows also show that a condition on
    // the price does not stop 0501 from being accepted.
    db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET SEQUENCIAL_CONDICAO_PAGAMENTO = 1 WHERE SEQUENCIAL_PRODUTO = 7");
    if (c.notaDevolucao) {
        db.exec("UPDATE TELVO_VEN.PEDIDO SET NOTA_DEVOLUCAO = 50");
        // Puts M1 on invoice 50, the same number just written to the order. Without this row no
        // material would match the invoice, and the accepted case would have nothing to rest on.
        db.insert("TELVO_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", num(1)},
                                             {"SEQUENCIAL_NOTA_ENTRADA", num(50)},
                                             {"CODIGO_MATERIAL", text("M1")}});
    }
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        // The answer has to be queued before typing, since the message comes up while the code is
        // being entered. Accepted rows queue nothing.
        if (!c.mensagem.empty())
            dialogs.Answer(mrOk);
        Digita(w.Codigo_Produto, QString::fromLatin1(c.codigo));
        EXPECT_EQ(Mostrados(), c.mensagem);
        if (c.name == "MaterialBloqueado") {
            EXPECT_EQ(dialogs.Messages().at(0).caption, "Material bloqueado");
        }
        EXPECT_EQ(w.MainTable->FieldByName("CODIGO_PRODUTO")->IsNull(), c.limpaCodigo);
        if (!c.mensagem.empty()) {
            EXPECT_TRUE(w.Codigo_Produto->Focused());
        }
        // A refused code stays refused on leaving; the user drops the item.
        w.MainTable->Cancel();
        w.B_Sair->Click();
        ProcessPending();
    });
    // Holds for accepted rows too, because Cancel discards the new item before the window is
    // closed.
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 0);
}

// Each row becomes a separate test named by CaseName. GoogleTest needs these names to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Produtos, ProdutoRecusado, ::testing::ValuesIn(ProdutoRecusadoCases),
                         casetable::CaseName);

class ProdutoDoItem : public ItemFixture
{
};

TEST_F(ProdutoDoItem, NewProductBringsItsDefaults)
{
    // The order flag below goes with this material flag. Together they must give PRODUTO_ENCOMENDA
    // 1 and show rgTipoVenda.
    db.exec("UPDATE TELVO_MAT.MATERIAL SET PERMITE_PRODUCAO_ENCOMENDA = 1 WHERE CODIGO_MATERIAL = 'M2'");
    pedido.ProducaoSobEncomenda = true;
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0600");
        TQuery &item = *w.MainTable;
        EXPECT_EQ(item.FieldByName("NOME")->AsString(), "Linguiça toscana");
        EXPECT_EQ(item.FieldByName("TIPO_UNIDADE_MEDIDA")->AsString(), "U");
        EXPECT_EQ(item.FieldByName("MODO_EMBARQUE")->AsString(), "B") << "its default form is not the reader";
        EXPECT_EQ(item.FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString(), "KG");
        EXPECT_EQ(item.FieldByName("DESC_UNIDADE_PRODUTO")->AsString(), "QUILO");
        EXPECT_EQ(item.FieldByName("PRODUTO_ENCOMENDA")->AsFloat(), 1);
        EXPECT_TRUE(w.rgTipoVenda->Visible());
        // Choosing the product also writes to the order object, not just to the item's fields.
        EXPECT_EQ(pedido.SequencialLinha, 1);
        EXPECT_EQ(Mostrados(), "");
        Sai(w);
    });
}

TEST_F(ProdutoDoItem, DefaultsComeOnlyWhenTheProductChanges)
{
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        // Stops here if the default is not "L", since the change to "B" below would then prove
        // nothing.
        ASSERT_EQ(w.MainTable->FieldByName("MODO_EMBARQUE")->AsString(), "L");
        w.MainTable->FieldByName("MODO_EMBARQUE")->SetAsString("B");
        Digita(w.Codigo_Produto, "0501");
        EXPECT_EQ(w.MainTable->FieldByName("MODO_EMBARQUE")->AsString(), "B")
            << "the same product keeps the choice";
        // 0950 also defaults to "L", so going from "B" back to "L" shows that the default was
        // applied again.
        Digita(w.Codigo_Produto, "0950");
        EXPECT_EQ(w.MainTable->FieldByName("MODO_EMBARQUE")->AsString(), "L")
            << "another product brings its own";
        Sai(w);
    });
}

TEST_F(ProdutoDoItem, ManualOnlyMaterialFixesTheShippingMode)
{
    // With its usual material type 0501 defaults to "L", as the previous test checks. Type 'S'
    // turns that into "B" and disables the choice.
    db.exec("UPDATE TELVO_MAT.MATERIAL SET TIPO_MATERIAL = 'S' WHERE CODIGO_MATERIAL = 'M1'");
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        EXPECT_EQ(w.MainTable->FieldByName("MODO_EMBARQUE")->AsString(), "B");
        EXPECT_FALSE(w.AdrockDBRadioGroup2->Enabled());
        Sai(w);
    });
}

TEST_F(ProdutoDoItem, DestinationFieldsShowOnlyForCarcasses)
{
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_FALSE(w.edtDestinoAbate->Visible());
        Digita(w.Codigo_Produto, "0950");
        EXPECT_TRUE(w.edtDestinoAbate->Visible());
        EXPECT_TRUE(w.lbMercadoDestino->Visible());
        // Filled in so that the switch to 0501 has a value to erase; hiding the field alone would
        // leave the 3 in the item.
        w.MainTable->FieldByName("ID_DESTINO_ABATE")->SetAsFloat(3);
        Digita(w.Codigo_Produto, "0501");
        EXPECT_FALSE(w.edtDestinoAbate->Visible());
        EXPECT_TRUE(w.MainTable->FieldByName("ID_DESTINO_ABATE")->IsNull());
        Sai(w);
    });
}

TEST_F(ProdutoDoItem, CustomersCodeComesFromItsLatestOtherOrder)
{
    // Two earlier orders of customer 100, each given an item for product 7 below with a different
    // customer code. Order 9 must win over order 8, giving PIC-9.
    for (double p : {8.0, 9.0})
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(p)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"CODIGO_CLIENTE", num(100)},
                                       {"SITUACAO", text("F")}});
    db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(80)},
                                        {"SEQUENCIAL_PEDIDO", num(8)},
                                        {"SEQUENCIAL_PRODUTO", num(7)},
                                        {"CODIGO_PRODUTO_CLIENTE", text("PIC-OLD")}});
    db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(90)},
                                        {"SEQUENCIAL_PEDIDO", num(9)},
                                        {"SEQUENCIAL_PRODUTO", num(7)},
                                        {"CODIGO_PRODUTO_CLIENTE", text("PIC-9")}});
    pedido.ExigePedidoCompra = 1;
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_TRUE(w.pnlProdutoCliente->Visible());
        Digita(w.Codigo_Produto, "0501");
        EXPECT_EQ(w.MainTable->FieldByName("CODIGO_PRODUTO_CLIENTE")->AsString(), "PIC-9");
        Digita(w.Codigo_Produto, "0600");
        EXPECT_EQ(w.MainTable->FieldByName("CODIGO_PRODUTO_CLIENTE")->AsString(), "PIC-9")
            << "a code already there stays";
        Sai(w);
    });
}

TEST_F(ProdutoDoItem, SearchListsTheAgentsPricedProductsAndEntersTheChoice)
{
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        ModalScript pesquisa;
        QStringList codigos;
        // Queued before F3 is pressed, because the search is modal and the step must act while it
        // is open. A failed ASSERT leaves only this lambda, so OK would not be clicked.
        pesquisa.Then([&](TForm &) {
            TQuery &q = F_PesquisaGlobal5->Query;
            for (q.First(); !q.Eof(); q.Next())
                codigos << q.FieldByName(QStringLiteral("Código"))->AsString();
            ASSERT_TRUE(q.Locate(QStringLiteral("Código"), Variant(QStringLiteral("0501"))));
            F_PesquisaGlobal5->B_OK->Click();
        });
        // Focus must have settled on the code field before F3 is sent, so that the key reaches it.
        w.Codigo_Produto->SetFocus();
        ProcessPending();
        PressKey(VK_F3);
        ProcessPending();
        // Zero pending steps proves that the search window really opened and the script ran.
        EXPECT_EQ(pesquisa.Pending(), 0);
        // Sorted so that the check does not depend on the order of the search results.
        codigos.sort();
        // 0900 and 0990, refused when typed in the table above, are absent. 0700 is listed even
        // though typing it is refused for its blocked material.
        EXPECT_EQ(codigos, QStringList({"0501", "0600", "0700", "0950"})) << "priced, on the agent's lines";
        EXPECT_EQ(w.MainTable->FieldByName("NOME")->AsString(), "Picanha resfriada");
        EXPECT_EQ(Mostrados(), "");
        Sai(w);
    });
}

} // namespace
