// The item's unit price through the window: the candidates of the price
// function chosen at product entry with the label, the quantity arguments
// passed to the function, and when a product entry or a quantity change
// reprices the item.

#include "ItemFixture.h"

#include "CaseTable.h"
#include "FormDriver.h"
#include "TQuery.h"
#include "U_PesquisaGlobal5.h"
#include "StdCtrls.h"
#include "PngPath.h"

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;

// Base of the window tests that follow. Its helpers set up the candidates in the database, type
// into the window as a user would and read back the item's fields and the arguments of the price
// function.
class PrecoItem : public ItemFixture
{
protected:
    PrecoItem()
    {
        // Table 1 fills the price itself: the user may not change it.
        db.insert("TELVO_VEN.TIPO_TABELA", {{"ID_TIPO_TABELA", num(1)}, {"PERMITIR_ALTERAR_PRECO", num(0)}});
        // Without this link table 1 would have no type row to forbid changing the price. The tests
        // that expect product entry to fill the price depend on it.
        db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET ID_TIPO_TABELA = 1");
    }

    // Product 7's candidates on table 1 for the order's client on its date.
    void Candidatos(double tabela, double minimo, double promocao, double liberado, double acordo)
    {
        // The price row comes from the fixture and is updated in place, while the other candidates
        // are rows of their own, inserted only when above zero. A 0 in a case thus means that no
        // such row exists.
        db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO = :T, PRECO_MINIMO = :M WHERE SEQUENCIAL_PRODUTO = 7",
                {{"T", num(tabela)}, {"M", num(minimo)}});
        const dbserver::Value hoje = testdb::date(2024, 5, 22);
        if (promocao > 0)
            db.insert("TELVO_VEN.PROMOCAO_PRODUTO", {{"ID_PROMOCAO_PRODUTO", num(1)},
                                                     {"SEQUENCIAL_PRODUTO", num(7)},
                                                     {"PRECO_PROMOCAO", num(promocao)},
                                                     {"DATA_INICIAL", hoje},
                                                     {"DATA_FINAL", hoje}});
        if (liberado > 0)
            db.insert("TELVO_VEN.LIBERACAO_PRECO", {{"ID_LIBERACAO_PRECO", num(1)},
                                                    {"CODIGO_CLIENTE", num(100)},
                                                    {"SEQUENCIAL_TABELA_PRECO", num(1)},
                                                    {"SEQUENCIAL_PRODUTO", num(7)},
                                                    {"PRECO_LIBERADO", num(liberado)},
                                                    {"DATA_VENCIMENTO", hoje}});
        // Agreements are stored as a discount, so the percentage is worked back from the wanted
        // price: 8 on a table of 12 needs 100 x (1 - 8 / 12), about 33.33 percent. An agreement
        // therefore needs a table price other than zero; the all-zero case skips this division.
        if (acordo > 0)
            db.insert("TELVO_VEN.CONDICAO_DESCONTO",
                      {{"ID_CONDICAO_DESCONTO", num(1)},
                       {"CODIGO_CLIENTE", num(100)},
                       {"DESCONTO_INSTRUCAO", num(100 * (1 - acordo / tabela))}});
    }

    // Tests that must tell an empty field from a price of 0 ask IsNull on the field instead.
    static double Valor(TF_DigitacaoPedidoDetalheProduto &w, const char *campo)
    {
        return w.MainTable->FieldByName(QString::fromLatin1(campo))->AsFloat();
    }

    // Types over a field's text and leaves it for `destino`, as a click does.
    static void DigitaESai(TWinControl *campo, const QString &texto, TWinControl *destino)
    {
        campo->SetFocus();
        ProcessPending();
        // Selecting the whole text makes the typing replace the old value instead of adding to it.
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeText(texto);
        // Moving the focus is what runs the field's exit handling, and the pending events have to
        // be processed before a test looks at the result.
        destino->SetFocus();
        ProcessPending();
    }

    // Reads the parameters still set on the order's query, so it tells what the latest call
    // passed. Ask after the step that should have repriced the item.
    static double Argumento(PedidoDoItemTeste &p, const char *nome)
    {
        return p.Q_PPL_TABELA_PRECO()->ParamByName(QString::fromLatin1(nome))->Value().ToDouble();
    }
};

// The first five numbers are the candidates in the order Candidatos takes them. The label is a
// UTF-8 literal and has to be converted with fromUtf8 because of its accents.
struct PrecedenciaJanelaCase : casetable::NamedCase
{
    double tabela, minimo, promocao, liberado, acordo;
    double preco, precoTabela;
    const char *rotulo;
};

// Repeats the main rows of the rule table through the database and the window, to show that the
// candidates arrive in the right places: the release's 9.5 wins over the agreement's 8 and the
// promotion's 7, and a minimum gives no label.
const PrecedenciaJanelaCase PrecedenciaJanelaCases[] = {
    {{"Liberado"}, 12, 0, 7, 9.5, 8, 9.5, 12, "(*Preço Liberado*) - Valor Tabela: 12,0000"},
    {{"AcordoSemLiberacao"},
     12,
     0,
     7,
     0,
     8,
     8,
     12,
     "(*Acordo Comercial sobre Preço Tabela*) - Valor Tabela: 12,0000"},
    {{"Promocional"}, 12, 0, 7, 0, 0, 7, 12, "(*Preço Promocional*) - Valor Tabela: 12,0000"},
    {{"Minimo"}, 12, 10.00004, 0, 0, 0, 10, 10, ""},
    {{"TudoZero"}, 0, 0, 0, 0, 0, 0, 0, ""},
};

// PrecoItem already derives from the gtest test class, so the parameter is added with
// WithParamInterface. TestWithParam would bring in that base a second time.
class PrecedenciaJanela : public PrecoItem, public ::testing::WithParamInterface<PrecedenciaJanelaCase>
{
};

TEST_P(PrecedenciaJanela, ProductEntryFillsThePriceAndItsOrigin)
{
    const PrecedenciaJanelaCase &c = GetParam();
    // Has to come before the product is typed, since product entry is what calls the price
    // function.
    Candidatos(c.tabela, c.minimo, c.promocao, c.liberado, c.acordo);
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        EXPECT_DOUBLE_EQ(Valor(w, "VALOR_UNITARIO"), c.preco);
        // The window keeps the table price beside the chosen one because the label quotes it: a
        // promotion at 7 still shows 12,0000.
        EXPECT_DOUBLE_EQ(w.v_preco_tabela, c.precoTabela);
        EXPECT_EQ(w.lb_descricao_preco->Caption(), QString::fromUtf8(c.rotulo));
        if (c.name == "Promocional")
            w.grab().save(testsupport::PngPath(QStringLiteral("item_pedido_preco_promocional.png")));
        Sai(w);
    });
}

INSTANTIATE_TEST_SUITE_P(Candidatos, PrecedenciaJanela, ::testing::ValuesIn(PrecedenciaJanelaCases),
                         casetable::CaseName);

// Checks the arguments by name after a single reprice. The order's values and the item's reach the
// query from different places, so a mix-up of two of them shows here.
TEST_F(PrecoItem, FunctionArgumentsOfTheOrderAndTheItem)
{
    // The two ids are given different values so that exchanging them in the call would be noticed.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 3, ID_SECAO_COMERCIAL = 4");
    Item(1, 7, "P", 12.5, 0);
    // The null price is what makes a quantity change reprice an existing item; with a price the
    // function would not be called for this change. The campaign is set here to check that its id
    // is passed on.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = NULL, ID_CAMPANHA_FIFO = 6");
    pedido.Abre();
    pedido.SequencialLinha = 1;
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        // A campaign item's unit price is locked, so the user leaves the
        // quantity by clicking the tabs.
        DigitaESai(w.DBEdit2, QStringLiteral("12,6"), w.PageControl1);
        // PESO carries the quantity itself because the item is sold by weight, and
        // QUANTIDADE_PREVISTA is 0 because the order has no mix.
        const struct
        {
            const char *nome;
            double valor;
        } esperados[] = {{"SEQ_TABELA_PRECO", 1},
                         {"SEQ_PRODUTO", 7},
                         {"CODIGO_EMPRESA", 1},
                         {"CODIGO_CLIENTE", 100},
                         {"SEQ_CONDICAO_PAGAMENTO", 1},
                         {"SEQUENCIAL_LINHA", 1},
                         {"SEQUENCIAL_REGIAO_VENDA", 1},
                         {"CODIGO_REPRESENTANTE", 20},
                         {"SEQ_ESPECIE_COBRANCA", 3},
                         {"ID_SECAO_COMERCIAL", 4},
                         {"PESO", 12.6},
                         {"QUANTIDADE_PREVISTA", 0},
                         {"SEQUENCIAL_ITEM_PEDIDO", 1},
                         {"ID_CAMPANHA_FIFO", 6}};
        for (const auto &e : esperados)
            EXPECT_DOUBLE_EQ(Argumento(pedido, e.nome), e.valor) << e.nome;
        // Checked apart from the table because it is a date. Only the day is compared.
        EXPECT_EQ(pedido.Q_PPL_TABELA_PRECO()->ParamByName("DATA")->Value().ToDateTime().ToQDate(),
                  QDate(2024, 5, 22));
        // This test gives campaign 6 no price, so naming it changes nothing in the choice.
        EXPECT_DOUBLE_EQ(Valor(w, "VALOR_UNITARIO"), 10) << "the table's price";
        Sai(w);
    });
}

// Ties the product's setup to two results: the label the window shows and the weight and expected
// quantity passed on. The label matters because the factor for units is read back from its text.
struct QuantidadeJanelaCase : casetable::NamedCase
{
    const char *codigo;
    const char *unidadeProduto; // the product's unit (KG: the label shows its weight)
    double pesoLiquido;
    bool mix;
    const char *quantidade;
    const char *rotulo;
    double peso, prevista;
};

// With units the label is the factor: 10 x 1,250 passes 12.5, while a label of 0,000 counts as a
// factor of 1 and passes 10. An item sold by weight passes 12.5 whatever the label says, and with
// a mix the weight gives way to the order's 40.
const QuantidadeJanelaCase QuantidadeJanelaCases[] = {
    {{"UnidadesComRotulo"}, "0600", "KG", 1.25, false, "10", "1,250", 12.5, 0},
    {{"UnidadesRotuloZero"}, "0600", "CX", 1.25, false, "10", "0,000", 10, 0},
    {{"PesoQualquerRotulo"}, "0501", "KG", 1.5, false, "12,5", "8", 12.5, 0},
    {{"MixPrevistaDoPedido"}, "0501", "KG", 1.5, true, "12,5", "8", 0, 40},
};

class QuantidadeJanela : public PrecoItem, public ::testing::WithParamInterface<QuantidadeJanelaCase>
{
};

// Runs the quantity rules with values that come from the window, including the label as displayed.
TEST_P(QuantidadeJanela, WeightAndExpectedQuantityFollowTheItem)
{
    const QuantidadeJanelaCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PRODUTO SET CODIGO_UNIDADE_MEDIDA = :U, PESO_LIQUIDO = :P WHERE CODIGO_PRODUTO "
            "= :C",
            {{"U", text(c.unidadeProduto)}, {"P", num(c.pesoLiquido)}, {"C", text(c.codigo)}});
    db.exec("UPDATE TELVO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 40");
    // A quantity negotiated per item makes leaving the quantity reprice the new item. Without it
    // the arguments read below would still be those of the product entry, before a quantity was
    // typed.
    pedido.QtdeNegociadaPorItem = true;
    pedido.QtdeNegociadaMix = c.mix;
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, QString::fromLatin1(c.codigo));
        Digita(w.DBEdit2, QString::fromLatin1(c.quantidade));
        EXPECT_EQ(w.lbMedia->Caption(), QString::fromLatin1(c.rotulo));
        // Read after the quantity was left, so these belong to that reprice.
        EXPECT_DOUBLE_EQ(Argumento(pedido, "PESO"), c.peso);
        EXPECT_DOUBLE_EQ(Argumento(pedido, "QUANTIDADE_PREVISTA"), c.prevista);
        Sai(w);
    });
}

INSTANTIATE_TEST_SUITE_P(Itens, QuantidadeJanela, ::testing::ValuesIn(QuantidadeJanelaCases),
                         casetable::CaseName);

TEST_F(PrecoItem, NewItemOfATableThatLetsThePriceBeChangedIsLeftToTheUser)
{
    // Undoes the fixture's setting: the price now belongs to the user, and product entry has to
    // leave the field empty rather than at 0.
    db.exec("UPDATE TELVO_VEN.TIPO_TABELA SET PERMITIR_ALTERAR_PRECO = 1");
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        EXPECT_TRUE(w.MainTable->FieldByName("VALOR_UNITARIO")->IsNull());
        Sai(w);
    });
    db.exec("UPDATE TELVO_VEN.PEDIDO SET CONDICAO_DESCONTO_ACRESCER = 1");
    // The order was read before the update, so it is closed and opened again to bring in the new
    // discount condition.
    pedido.MainTable()->Close();
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        // The condition outweighs the user's right to set the price, as in the rule row
        // NovoCondicaoAcrescer.
        EXPECT_DOUBLE_EQ(Valor(w, "VALOR_UNITARIO"), 10) << "an order adding a discount condition";
        Sai(w);
    });
}

struct QuantidadeNovaCase : casetable::NamedCase
{
    bool auxiliar, campanha;
    double preco;
};

// The price of 10 from product entry becomes 15 when the quantity reprices the item. The campaign
// row reprices without an auxiliary quantity, a case the table of pure rules does not contain.
const QuantidadeNovaCase QuantidadeNovaCases[] = {
    {{"NaoReprecifica"}, false, false, 10},
    {{"QuantidadeAuxiliar"}, true, false, 15},
    {{"CampanhaFIFO"}, false, true, 15},
};

class QuantidadeNova : public PrecoItem, public ::testing::WithParamInterface<QuantidadeNovaCase>
{
};

TEST_P(QuantidadeNova, ChangingTheQuantityOfANewItemRepricesOnlyWhereTheRulesSay)
{
    const QuantidadeNovaCase &c = GetParam();
    pedido.ExigeQtdeAuxiliar = c.auxiliar ? 1 : 0;
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        // The starting price has to be certain, as a later 10 is read as "not repriced".
        ASSERT_DOUBLE_EQ(Valor(w, "VALOR_UNITARIO"), 10);
        // Changing the table behind the open window makes a second call of the function visible,
        // since it would return 15 instead of 10.
        db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO = 15 WHERE SEQUENCIAL_PRODUTO = 7");
        if (c.campanha)
            w.MainTable->FieldByName("ID_CAMPANHA_FIFO")->SetAsFloat(3);
        Digita(w.DBEdit2, "4");
        EXPECT_DOUBLE_EQ(Valor(w, "VALOR_UNITARIO"), c.preco);
        // The total has to follow the quantity even without a reprice: 4 x 10 = 40, or 4 x 15 = 60
        // with the new price.
        EXPECT_DOUBLE_EQ(Valor(w, "VALOR_TOTAL"), 4 * c.preco) << "the total follows";
        Sai(w);
    });
}

INSTANTIATE_TEST_SUITE_P(Itens, QuantidadeNova, ::testing::ValuesIn(QuantidadeNovaCases),
                         casetable::CaseName);

// Three existing items leave the quantity: one without a price that the table can price, one
// without a price or a table row, and one that has its own price.
TEST_F(PrecoItem, ChangedItemWithoutAPriceIsPricedAndNoFunctionRowReadsAsZeros)
{
    Item(1, 7, "P", 5, 0);
    Item(2, 13, "P", 5, 0); // no longer on the table: the function returns no row
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = NULL");
    // Added after the update, which clears the price of the items present at that moment. This one
    // therefore keeps its 11, a value that differs from the table's 10 and would change if the
    // item were repriced.
    Item(3, 7, "P", 5, 11);
    pedido.Abre();
    const struct
    {
        double item, preco;
    } casos[] = {{1, 10}, {2, 0}, {3, 11}};
    for (const auto &c : casos) {
        Altera(c.item, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            // A marker to be overwritten. Items 1 and 2 must end with an empty caption, which
            // proves that the label was set again and not just left as it was.
            w.lb_descricao_preco->SetCaption(QStringLiteral("-"));
            Digita(w.DBEdit2, "6");
            EXPECT_DOUBLE_EQ(Valor(w, "VALOR_UNITARIO"), c.preco) << c.item;
            if (c.item != 3) {
                EXPECT_EQ(w.lb_descricao_preco->Caption(), "") << c.item;
            }
            // A priced item leaving the unit price saves itself; one of 0 asks.
            if (c.preco == 0)
                dialogs.Answer(mrNo);
            w.B_Sair->Click();
        });
    }
}

// Describes the table with id 2 that the item is moved to. The order itself stays on condition 1,
// client 100 and agent 20, so a condition of 2 or a company of 2 is the mismatch.
struct TabelaItemCase : casetable::NamedCase
{
    const char *tipo;                // the item table's TIPO_PRECO
    double condicaoDaTabela;         // its "CA" condition or "CO" price row; 0 none
    const char *ocorrencias;         // its occurrences, oldest first ("LB": released, then blocked)
    bool doRepresentante, doCliente; // linked to the order's agent, to its customer
    bool clienteTemOutra;            // the customer has another table of its own
    bool descentralizada;            // tables per company
    double empresaDaTabela;
    const char *mensagem; // empty: the item is saved
};

// Compared with the whole text shown, so the odd spaces and the accents are part of the
// expectation.
const char *const CondicaoRecusada = "Esta Condição de Pagamento informada no Pedido não está cadastrada "
                                     "para a tabela de preço informada neste "
                                     "Item !";
const char *const Bloqueada = "Não é possível realizar esta operação com uma Tabela Bloqueada!";
const char *const NaoPertence = "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!";

// The checks have an order and some exceptions. A wrong condition is reported before a block, the
// latest occurrence decides whether the table is blocked, and the agent's link does not help when
// the customer has a table of its own. The table's company counts only when tables are kept per
// company.
const TabelaItemCase TabelaItemCases[] = {
    {{"CondicaoDaTabelaCA"}, "CA", 1, "", true, false, false, false, 1, ""},
    {{"OutraCondicaoCA"}, "CA", 2, "", true, false, false, false, 1, CondicaoRecusada},
    {{"PrecoDaCondicaoCO"}, "CO", 1, "", true, false, false, false, 1, ""},
    {{"SemPrecoDaCondicaoCO"}, "CO", 2, "", true, false, false, false, 1, CondicaoRecusada},
    {{"QualquerCondicaoUN"}, "UN", 0, "", true, false, false, false, 1, ""},
    {{"UltimaOcorrenciaBloqueia"}, "UN", 0, "LB", true, false, false, false, 1, Bloqueada},
    {{"BloqueioLiberadoDepois"}, "UN", 0, "BL", true, false, false, false, 1, ""},
    {{"CondicaoAntesDoBloqueio"}, "CA", 2, "B", true, false, false, false, 1, CondicaoRecusada},
    {{"DoCliente"}, "UN", 0, "", false, true, false, false, 1, ""},
    {{"DoRepresentanteClienteComOutra"}, "UN", 0, "", true, false, true, false, 1, NaoPertence},
    {{"DeNinguem"}, "UN", 0, "", false, false, false, false, 1, NaoPertence},
    {{"DescentralizadaOutraEmpresa"}, "UN", 0, "", true, false, false, true, 2, NaoPertence},
    {{"DescentralizadaDaEmpresa"}, "UN", 0, "", false, true, false, true, 1, ""},
    {{"CentralizadaOutraEmpresa"}, "UN", 0, "", true, false, false, false, 2, ""},
};

class TabelaDoItem : public PrecoItem, public ::testing::WithParamInterface<TabelaItemCase>
{
};

// Builds table 2 from the case, saves an item on it and compares both the message and whether the
// item reached the database.
TEST_P(TabelaDoItem, SavingAnItemOnATableOfItsOwnChecksTheTable)
{
    const TabelaItemCase &c = GetParam();
    db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(2)},
                                         {"NUMERO_TABELA", num(20)},
                                         {"TIPO_PRECO", text(c.tipo)},
                                         {"CODIGO_EMPRESA", num(c.empresaDaTabela)}});
    // A CA table lists its conditions in a table of their own. The type is compared as a
    // std::string, since comparing two character pointers would not compare their text.
    if (c.condicaoDaTabela != 0 && std::string(c.tipo) == "CA")
        db.insert("TELVO_VEN.TABELA_PRECO_CONDICAO",
                  {{"SEQUENCIAL_TABELA_PRECO", num(2)},
                   {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(c.condicaoDaTabela)}});
    // A CO table has no such list: a condition belongs to it by having a price row, which is what
    // this insert creates.
    if (c.condicaoDaTabela != 0 && std::string(c.tipo) == "CO")
        db.insert("TELVO_VEN.ITEM_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(2)},
                                           {"SEQUENCIAL_PRODUTO", num(7)},
                                           {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(c.condicaoDaTabela)},
                                           {"PRECO", num(10)}});
    int dia = 0;
    // Each letter becomes one occurrence, a day after the one before it: "LB" releases the table
    // on 1 May and blocks it on 2 May, so it ends blocked, and "BL" ends released.
    for (const char *o = c.ocorrencias; *o; ++o, ++dia)
        db.insert("TELVO_VEN.OCORRENCIA_TABELA_PRECO", {{"ID_OCORRENCIA_TABELA_PRECO", num(dia + 1)},
                                                        {"SEQUENCIAL_TABELA_PRECO", num(2)},
                                                        {"DATA", testdb::date(2024, 5, 1 + dia)},
                                                        {"SITUACAO", text(std::string(1, *o))}});
    if (c.doRepresentante)
        db.insert("TELVO_VEN.TABELA_PRECO_REPRESENTANTE",
                  {{"SEQUENCIAL_TABELA_PRECO", num(2)}, {"CODIGO_REPRESENTANTE", num(20)}});
    if (c.doCliente)
        db.insert("TELVO_FIN.CLIENTE_TABELA_PRECO",
                  {{"SEQUENCIAL_TABELA_PRECO", num(2)}, {"CODIGO_CLIENTE", num(100)}});
    // Table 1 serves as the customer's other table. The link matters, not which table it names.
    if (c.clienteTemOutra)
        db.insert("TELVO_FIN.CLIENTE_TABELA_PRECO",
                  {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"CODIGO_CLIENTE", num(100)}});
    if (c.descentralizada)
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET TABELA_PRECO_DESCENTRALIZADA = 1");
    pedido.Abre();
    const bool grava = *c.mensagem == '\0';
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        w.MainTable->FieldByName("QUANTIDADE")->SetAsFloat(5);
        // Set directly after product entry, so the table has not been checked before the item is
        // saved.
        w.MainTable->FieldByName("SEQUENCIAL_TABELA_PRECO")->SetAsFloat(2);
        // Queued only for a refused case. A saved item is expected to show nothing.
        if (!grava)
            dialogs.Answer(mrOk);
        Clica(w.B_Grava);
        EXPECT_EQ(Mostrados(), c.mensagem);
        // A refused item is still being edited, so the window has to be left explicitly.
        if (!grava)
            Sai(w);
    });
    // The message alone would not prove that the save was stopped, so the stored items are counted
    // too.
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_TABELA_PRECO = 2"), grava ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Tabelas, TabelaDoItem, ::testing::ValuesIn(TabelaItemCases), casetable::CaseName);

// Setup for choosing the table in the window: the setting is switched on and a second table prices
// product 7 at 20 against 10 on the first, so the price tells which table was used.
class TabelaEscolhida : public PrecoItem
{
protected:
    TabelaEscolhida()
    {
        db.exec("UPDATE TELVO.CONFIG_TELVO SET MULTI_TABELA_APP_PEDIDO = 1");
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(2)},
                                             {"NUMERO_TABELA", num(20)},
                                             {"DESCRICAO", text("Tabela B")},
                                             {"TIPO_PRECO", text("UN")},
                                             {"ID_TIPO_TABELA", num(1)}});
        // Run after the insert, so it reaches table 2 as well as the fixture's table.
        db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = 0");
        db.insert("TELVO_VEN.ITEM_PRECO",
                  {{"SEQUENCIAL_TABELA_PRECO", num(2)}, {"SEQUENCIAL_PRODUTO", num(7)}, {"PRECO", num(20)}});
    }

    // Chooses by keyboard so that the window reacts as it does for a user. It moves one entry
    // down, so it relies on table 2 following the order's table in the list.
    static void EscolheSegunda(TF_DigitacaoPedidoDetalheProduto &w)
    {
        w.cmbTabelaPreco->SetFocus();
        ProcessPending();
        PressKey(Qt::Key_Down);
        ProcessPending();
    }
};

TEST_F(TabelaEscolhida, NewItemStartsOnTheOrdersTableAndAnotherRepricesTheProduct)
{
    // The link to the order's agent makes table 2 a permitted choice. Without it the window would
    // warn, as the next test shows.
    db.insert("TELVO_VEN.TABELA_PRECO_REPRESENTANTE",
              {{"SEQUENCIAL_TABELA_PRECO", num(2)}, {"CODIGO_REPRESENTANTE", num(20)}});
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_TRUE(w.pnlTabelaPreco->Visible());
        EXPECT_TRUE(w.cmbTabelaPreco->Enabled());
        EXPECT_EQ(w.cmbTabelaPreco->Text(), "Tabela");
        EXPECT_DOUBLE_EQ(Valor(w, "SEQUENCIAL_TABELA_PRECO"), 1);
        Digita(w.Codigo_Produto, "0501");
        ASSERT_DOUBLE_EQ(Valor(w, "VALOR_UNITARIO"), 10);
        EscolheSegunda(w);
        EXPECT_EQ(w.cmbTabelaPreco->Text(), "Tabela B");
        EXPECT_DOUBLE_EQ(Valor(w, "SEQUENCIAL_TABELA_PRECO"), 2);
        // A price belongs to a product on a table, so changing the table empties the product.
        // Entering it again is what fetches the new price.
        EXPECT_TRUE(w.MainTable->FieldByName("CODIGO_PRODUTO")->IsNull()) << "the product is entered again";
        EXPECT_TRUE(w.MainTable->FieldByName("NOME")->IsNull());
        Digita(w.Codigo_Produto, "0501");
        EXPECT_DOUBLE_EQ(Valor(w, "VALOR_UNITARIO"), 20) << "table 2's price";
        Sai(w);
    });
    // A warning about the table would have come before this text, so the exact match also rules
    // that out.
    EXPECT_EQ(Mostrados(), "Dados alterados. Deseja gravar o registro?")
        << "no table warning, only the exit's";
}

TEST_F(TabelaEscolhida, ChoosingATableOfNeitherCustomerNorAgentWarns)
{
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        // The warning opens while the arrow key is being handled, so its answer has to be waiting
        // already.
        dialogs.Answer(mrOk);
        EscolheSegunda(w);
        EXPECT_EQ(Mostrados(), "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
        Sai(w);
    });
}

// An existing item may show its table but not change it. The second half turns the setting off and
// expects the choice to disappear for a new item.
TEST_F(TabelaEscolhida, ChangedItemShowsItsTableDisabledAndWithoutTheSettingTheChoiceIsHidden)
{
    Item(1, 7, "P", 5, 20);
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET SEQUENCIAL_TABELA_PRECO = 2");
    pedido.Abre();
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_FALSE(w.cmbTabelaPreco->Enabled());
        EXPECT_EQ(w.cmbTabelaPreco->Text(), "Tabela B");
        // Dropping the edit first lets the window close without asking whether to save.
        w.MainTable->Cancel();
        w.B_Sair->Click();
    });
    // The order is not opened again after this update, so the setting has to take effect when the
    // item window opens.
    db.exec("UPDATE TELVO.CONFIG_TELVO SET MULTI_TABELA_APP_PEDIDO = 0");
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_FALSE(w.pnlTabelaPreco->Visible());
        // With the choice hidden the item names no table of its own, unlike the new item above,
        // which starts with the order's table 1.
        EXPECT_TRUE(w.MainTable->FieldByName("SEQUENCIAL_TABELA_PRECO")->IsNull());
        Sai(w);
    });
}

// The defaults describe a campaign that matches the order on each criterion, though the rows below
// spell out their values in full.
struct CampanhaCase : casetable::NamedCase
{
    double empresa = 1;
    int inicio = 20, fim = 25; // validity, days of May 2024 (the order is of the 22nd)
    double entidadeDoRepresentante = 200;
    double numeroTabela = 10;
    double produto = 7;
    bool aberta = false;
};

// Each refused row differs from the first in one criterion, so a failure points at the check that
// was lost. The second row ends on the order's own date and has to count as open.
const CampanhaCase CampanhaCases[] = {
    {{"TodosOsCriterios"}, 1, 20, 25, 200, 10, 7, true},
    {{"UltimoDiaDaVigencia"}, 1, 15, 22, 200, 10, 7, true},
    {{"OutraEmpresa"}, 2, 20, 25, 200, 10, 7, false},
    {{"ForaDaVigencia"}, 1, 23, 25, 200, 10, 7, false},
    {{"OutroRepresentante"}, 1, 20, 25, 201, 10, 7, false},
    {{"OutraTabela"}, 1, 20, 25, 200, 30, 7, false},
    {{"OutroProduto"}, 1, 20, 25, 200, 10, 8, false},
};

class CampanhaNaEntrada : public PrecoItem, public ::testing::WithParamInterface<CampanhaCase>
{
};

// The campaign has to match company, date, agent, table and product together before the window
// offers it.
TEST_P(CampanhaNaEntrada, PanelShownOnlyWhenACampaignIsOpenToTheItem)
{
    const CampanhaCase &c = GetParam();
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(50)}});
    // The agent is tied to an entity, and the case speaks of the entity's code. Agent 20 of the
    // order leads to code 200 and agent 21 to 201.
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET CODIGO_ENTIDADE = 200 WHERE ID_ENTIDADE = 50");
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(51)}});
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET CODIGO_ENTIDADE = 201 WHERE ID_ENTIDADE = 51");
    db.exec("UPDATE TELVO_FIN.REPRESENTANTE SET ID_ENTIDADE = 50 WHERE CODIGO_REPRESENTANTE = 20");
    db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(21)}, {"ID_ENTIDADE", num(51)}});
    db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(3)}, {"NUMERO_TABELA", num(30)}});
    db.insert("TELVO_VEN.CAMPANHA_FIFO", {{"ID_CAMPANHA_FIFO", num(4)},
                                          {"DESCRICAO", text("Queima de estoque")},
                                          {"CODIGO_EMPRESA", num(c.empresa)},
                                          {"DATA_VIGENCIA_INICIAL", testdb::date(2024, 5, c.inicio)},
                                          {"DATA_VIGENCIA_FINAL", testdb::date(2024, 5, c.fim)}});
    // The case's values are turned into the ids the links store: entity 200 means agent 20 and any
    // other value agent 21. The table's number is translated in the same way, 10 to table 1 and
    // the rest to table 3.
    db.insert("TELVO_VEN.CAMPANHA_FIFO_REPRESENTANTE",
              {{"ID_CAMPANHA_FIFO", num(4)},
               {"CODIGO_REPRESENTANTE", num(c.entidadeDoRepresentante == 200 ? 20 : 21)}});
    db.insert("TELVO_VEN.CAMPANHA_FIFO_TABELA_PRECO",
              {{"ID_CAMPANHA_FIFO", num(4)}, {"SEQUENCIAL_TABELA_PRECO", num(c.numeroTabela == 10 ? 1 : 3)}});
    db.insert("TELVO_VEN.CAMPANHA_FIFO_ITEM",
              {{"ID_CAMPANHA_FIFO", num(4)}, {"SEQUENCIAL_PRODUTO", num(c.produto)}});
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        // Set before the product is typed, so that a refused case starts with a campaign that
        // product entry has to remove. An empty field to begin with would prove nothing.
        w.MainTable->FieldByName("ID_CAMPANHA_FIFO")->SetAsFloat(4);
        Digita(w.Codigo_Produto, "0501");
        EXPECT_EQ(w.PnlItemPedidoCampanhaFIFO->Visible(), c.aberta);
        // The focus goes to the campaign as soon as it is offered, so the user can type its number
        // at once.
        EXPECT_EQ(w.edtI_CamanhaFIFO->Focused(), c.aberta);
        EXPECT_EQ(w.MainTable->FieldByName("ID_CAMPANHA_FIFO")->IsNull(), !c.aberta)
            << "without an open campaign the item's is cleared";
        Sai(w);
    });
}

INSTANTIATE_TEST_SUITE_P(Criterios, CampanhaNaEntrada, ::testing::ValuesIn(CampanhaCases),
                         casetable::CaseName);

// Campaign 4 is in force on the order's date and campaign 5 ended the day before. Both hold
// product 7, without a price of their own, and this setup links neither to an agent or a table.
class CampanhaDoItem : public PrecoItem
{
protected:
    CampanhaDoItem()
    {
        db.insert("TELVO_VEN.CAMPANHA_FIFO", {{"ID_CAMPANHA_FIFO", num(4)},
                                              {"DESCRICAO", text("Queima de estoque")},
                                              {"CODIGO_EMPRESA", num(1)},
                                              {"DATA_VIGENCIA_INICIAL", testdb::date(2024, 5, 20)},
                                              {"DATA_VIGENCIA_FINAL", testdb::date(2024, 5, 25)}});
        db.insert("TELVO_VEN.CAMPANHA_FIFO", {{"ID_CAMPANHA_FIFO", num(5)},
                                              {"DESCRICAO", text("Vencida")},
                                              {"CODIGO_EMPRESA", num(1)},
                                              {"DATA_VIGENCIA_INICIAL", testdb::date(2024, 5, 1)},
                                              {"DATA_VIGENCIA_FINAL", testdb::date(2024, 5, 21)}});
        for (double campanha : {4.0, 5.0})
            db.insert("TELVO_VEN.CAMPANHA_FIFO_ITEM",
                      {{"ID_CAMPANHA_FIFO", num(campanha)}, {"SEQUENCIAL_PRODUTO", num(7)}});
    }
};

// One way of leaving the campaign field: the number typed, the message expected, the description
// left on the item and the resulting price.
struct SaidaCampanhaCase : casetable::NamedCase
{
    const char *campanha;
    const char *mensagem;
    const char *descricao;
    double preco; // the table's price moved from 10 to 15 after the product entry
};

// Only the valid campaign brings the price to 15. A refused number keeps 10, and so does 0, which
// stands for no campaign and clears the description without a message.
const SaidaCampanhaCase SaidaCampanhaCases[] = {
    {{"Vigente"}, "4", "", "Queima de estoque", 15},
    {{"ForaDaVigencia"},
     "5",
     "Data de vigência da campanha 5 está fora da data de emissão deste pedido!",
     "",
     10},
    {{"NaoEncontrada"}, "9", "Não foi localizado Campanha. Por favor verifique.", "", 10},
    {{"Nenhuma"}, "0", "", "", 10},
};

class SaidaCampanha : public CampanhaDoItem, public ::testing::WithParamInterface<SaidaCampanhaCase>
{
};

// Checks that the validation comes before the reprice: with a refused campaign the item must keep
// the price it had.
TEST_P(SaidaCampanha, LeavingTheCampaignChecksItAndRepricesTheItem)
{
    const SaidaCampanhaCase &c = GetParam();
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO = 15 WHERE SEQUENCIAL_PRODUTO = 7");
        // An old text shows whether the description was really replaced or cleared.
        w.MainTable->FieldByName("DESCRICAO_CAMPANHA")->SetAsString("antiga");
        // Without links to the agent and the table, product entry does not offer the campaign and
        // leaves the panel hidden. It has to be shown for its field to take the focus.
        w.PnlItemPedidoCampanhaFIFO->SetVisible(true);
        if (*c.mensagem)
            dialogs.Answer(mrOk);
        // Typed, then the user clicks into the quantity.
        DigitaESai(w.edtI_CamanhaFIFO, QString::fromLatin1(c.campanha), w.DBEdit2);
        EXPECT_EQ(Mostrados(), c.mensagem);
        if (*c.mensagem) {
            // A refused campaign pulls the focus back from the quantity, so the user cannot move
            // on with a wrong number.
            EXPECT_TRUE(w.edtI_CamanhaFIFO->Focused());
        }
        // The description is not checked for the campaign out of its dates, and that row's empty
        // text expects nothing.
        if (std::string(c.name) != "ForaDaVigencia") {
            EXPECT_EQ(w.MainTable->FieldByName("DESCRICAO_CAMPANHA")->AsString(),
                      QString::fromUtf8(c.descricao));
        }
        EXPECT_DOUBLE_EQ(Valor(w, "VALOR_UNITARIO"), c.preco);
        // Zero passes the check without a message, so leaving the window is not held up by the
        // number typed before.
        w.MainTable->FieldByName("ID_CAMPANHA_FIFO")->SetAsFloat(0);
        Sai(w);
    });
}

INSTANTIATE_TEST_SUITE_P(Campanhas, SaidaCampanha, ::testing::ValuesIn(SaidaCampanhaCases),
                         casetable::CaseName);

// F3 in the field lists the campaigns of the order's company in force on its
// date that hold the product, newest first, whatever the agent or table;
// the chosen one is checked and prices the item as if typed.
TEST_F(CampanhaDoItem, SearchListsCampaignsInForceNewestFirstAndEntersTheChoice)
{
    // Of the two campaigns added here, 6 fits in date and product but belongs to company 2, so it
    // must be missing from the list. The expired campaign 5 from the setup has to be missing as
    // well.
    db.insert("TELVO_VEN.CAMPANHA_FIFO", {{"ID_CAMPANHA_FIFO", num(6)},
                                          {"DESCRICAO", text("Outra empresa")},
                                          {"CODIGO_EMPRESA", num(2)},
                                          {"DATA_VIGENCIA_INICIAL", testdb::date(2024, 5, 20)},
                                          {"DATA_VIGENCIA_FINAL", testdb::date(2024, 5, 25)}});
    db.insert("TELVO_VEN.CAMPANHA_FIFO", {{"ID_CAMPANHA_FIFO", num(8)},
                                          {"DESCRICAO", text("Mais nova")},
                                          {"CODIGO_EMPRESA", num(1)},
                                          {"DATA_VIGENCIA_INICIAL", testdb::date(2024, 5, 21)},
                                          {"DATA_VIGENCIA_FINAL", testdb::date(2024, 5, 30)}});
    for (double campanha : {6.0, 8.0})
        db.insert("TELVO_VEN.CAMPANHA_FIFO_ITEM",
                  {{"ID_CAMPANHA_FIFO", num(campanha)}, {"SEQUENCIAL_PRODUTO", num(7)}});
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO = 15 WHERE SEQUENCIAL_PRODUTO = 7");
        w.PnlItemPedidoCampanhaFIFO->SetVisible(true);
        // Prepared before the key is pressed, because the search is modal: its step runs while the
        // key press is still being handled, and the captured variables are filled by the time that
        // returns.
        ModalScript pesquisa;
        QStringList campanhas;
        QString titulo;
        pesquisa.Then([&](TForm &f) {
            titulo = f.Caption();
            TQuery &q = F_PesquisaGlobal5->Query;
            for (q.First(); !q.Eof(); q.Next())
                campanhas << q.FieldByName(QStringLiteral("Código"))->AsString();
            // The loop leaves the query at its end, so the wanted row has to be found again before
            // OK. Campaign 4 is the second in the list, which shows that the current row is taken
            // and not the first.
            ASSERT_TRUE(q.Locate(QStringLiteral("Código"), Variant(4)));
            F_PesquisaGlobal5->B_OK->Click();
        });
        w.edtI_CamanhaFIFO->SetFocus();
        ProcessPending();
        PressKey(VK_F3);
        ProcessPending();
        // If the search had not opened, the step would still be waiting and the checks below would
        // be comparing empty variables.
        EXPECT_EQ(pesquisa.Pending(), 0);
        EXPECT_EQ(titulo, QStringLiteral("Pesquisa Campanha FIFO"));
        // The search form is shared, so the title set for this search has to be put back once it
        // closes.
        EXPECT_EQ(F_PesquisaGlobal5->Caption(), QStringLiteral("Pesquisa"));
        EXPECT_EQ(campanhas, QStringList({"8", "4"})) << "in force, own company, newest first";
        EXPECT_EQ(w.MainTable->FieldByName("ID_CAMPANHA_FIFO")->AsFloat(), 4);
        EXPECT_EQ(w.MainTable->FieldByName("DESCRICAO_CAMPANHA")->AsString(),
                  QStringLiteral("Queima de estoque"));
        // The move from 10 to 15 shows that a chosen campaign goes through the same reprice as a
        // typed one.
        EXPECT_DOUBLE_EQ(Valor(w, "VALOR_UNITARIO"), 15);
        EXPECT_EQ(Mostrados(), "");
        w.MainTable->FieldByName("ID_CAMPANHA_FIFO")->SetAsFloat(0);
        Sai(w);
    });
}

// Campaign 4 open to the order (its agent, its table) prices 0501 at 8.75
// against the table's 10: joining it sells the new item at that price.
TEST_F(CampanhaDoItem, JoiningACampaignSellsTheItemAtTheCampaignsPrice)
{
    // These rows complete what the setup leaves out. With its agent and its table linked, campaign
    // 4 is offered by product entry itself, and the panel need not be shown by hand.
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(50)}});
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET CODIGO_ENTIDADE = 200 WHERE ID_ENTIDADE = 50");
    db.exec("UPDATE TELVO_FIN.REPRESENTANTE SET ID_ENTIDADE = 50 WHERE CODIGO_REPRESENTANTE = 20");
    db.insert("TELVO_VEN.CAMPANHA_FIFO_REPRESENTANTE",
              {{"ID_CAMPANHA_FIFO", num(4)}, {"CODIGO_REPRESENTANTE", num(20)}});
    db.insert("TELVO_VEN.CAMPANHA_FIFO_TABELA_PRECO",
              {{"ID_CAMPANHA_FIFO", num(4)}, {"SEQUENCIAL_TABELA_PRECO", num(1)}});
    db.exec("UPDATE TELVO_VEN.CAMPANHA_FIFO_ITEM SET PRECO_FIFO = 8.75 WHERE ID_CAMPANHA_FIFO = 4");
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        EXPECT_DOUBLE_EQ(Valor(w, "VALOR_UNITARIO"), 10) << "the table's price before the campaign";
        // Stops the test here if the panel is not offered, since the text typed next goes to
        // whatever control has the focus.
        ASSERT_TRUE(w.PnlItemPedidoCampanhaFIFO->Visible());
        ASSERT_TRUE(w.edtI_CamanhaFIFO->Focused());
        TypeText(QStringLiteral("4"));
        w.DBEdit2->SetFocus();
        ProcessPending();
        EXPECT_EQ(Mostrados(), "");
        EXPECT_EQ(w.MainTable->FieldByName("DESCRICAO_CAMPANHA")->AsString(),
                  QStringLiteral("Queima de estoque"));
        EXPECT_DOUBLE_EQ(Valor(w, "VALOR_UNITARIO"), 8.75) << "the campaign's price";
        // The campaign's price arrives as a released price, so it wins over the other candidates
        // and carries their label, with the table's 10 as reference.
        EXPECT_EQ(w.lb_descricao_preco->Caption(),
                  QStringLiteral("(*Preço Liberado*) - Valor Tabela: 10,0000"));
        EXPECT_TRUE(w.grab().save(testsupport::PngPath(QStringLiteral("item_pedido_campanha_fifo.png"))));
        w.MainTable->FieldByName("ID_CAMPANHA_FIFO")->SetAsFloat(0);
        Sai(w);
    });
}

// An item saved with a campaign shows the panel when opened for change, but neither the campaign
// nor its price can be altered.
TEST_F(CampanhaDoItem, ItemWithACampaignShowsItLockedWithItsPrice)
{
    // The price of 9 is neither the table's 10 nor empty, so the item is opened as one that was
    // already priced.
    Item(1, 7, "P", 5, 9);
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET ID_CAMPANHA_FIFO = 4");
    pedido.Abre();
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_TRUE(w.PnlItemPedidoCampanhaFIFO->Visible());
        EXPECT_FALSE(w.edtI_CamanhaFIFO->Enabled());
        EXPECT_FALSE(w.B_Campanha->Enabled());
        EXPECT_FALSE(w.DBEdit3->Enabled());
        // Ends the edit before the window is closed, as there is nothing to save.
        w.MainTable->Cancel();
        w.B_Sair->Click();
    });
}

} // namespace
