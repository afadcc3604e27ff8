// The shipment's items as the user enters them: the item buttons, the
// product's exit checks and suggested price, the total, and the price checks
// of the save on the warehouse's terms; the save and the delete each one
// unit that finds the shipment still open to item changes.

#include "RemessaFixture.h"

#include "RemessaArmazem.h"

#include "CaseTable.h"
#include "FaultInjection.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <QRadioButton>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

class RemessaItens : public RemessaFixture
{
public:
    // The shipment is pending, a state in which items can be added and changed, and starts without
    // items so that a test can count rows from zero.
    RemessaItens() { Remessa(1, "P"); }
    // Makes the class concrete, since GoogleTest leaves TestBody pure virtual. RemessaExclusaoItem
    // inherits this body, and the fault walk at the end builds that class directly, outside a
    // TEST_F.
    void TestBody() override {}

    // Reads the row being edited in the window's own dataset, so tests see values that are typed
    // or computed but not yet saved.
    TField *CampoItem(TF_RemessaArmazemDetalheProduto &w, const char *nome)
    {
        return w.MainTable->FieldByName(QString::fromLatin1(nome));
    }

    // The product's line promotion for the representative, 10 % on line 1.
    void PromocaoLinha()
    {
        db.insert("TELVO_VEN.PROMOCAO", {{"ID_PROMOCAO", num(1)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"SEQUENCIAL_TABELA_PRECO", num(10)},
                                         {"DATA_INICIAL", date(2024, 5, 1, 9)},
                                         {"DATA_FINAL", date(2024, 5, 20, 18)},
                                         {"ATIVA", num(1)}});
        db.insert("TELVO_VEN.PROMOCAO_LINHA",
                  {{"ID_PROMOCAO", num(1)}, {"SEQUENCIAL_LINHA", num(1)}, {"DESCONTO", num(10)}});
        db.insert("TELVO_VEN.PROMOCAO_REPRESENTANTE",
                  {{"ID_PROMOCAO", num(1)}, {"CODIGO_REPRESENTANTE", num(21)}});
    }
};

} // namespace

TEST_F(RemessaItens, AddAndChangeNeedTheWarehousesPriceTable)
{
    // Warehouse 3 has no price table. Item 11 exists so that the change button has a record to
    // work on and is refused for the missing table, not for a missing item.
    db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET ID_ARMAZEM_EXPORTACAO = 3");
    Item(11, 1, 1, 10, 20);
    Altera(1, [&](TF_RemessaArmazemDetalhe &d) {
        ModalScript nenhuma; // an item window shown here would fail the test
        // One answer for each button. The two texts differ, so their order in the list also shows
        // which button gave which.
        dialogs.Answer(mrOk).Answer(mrOk);
        d.btnAdicionaProduto->Click();
        d.btnAlteraProduto->Click();
        EXPECT_EQ(dialogs.Texts(),
                  (QStringList{
                      QStringLiteral("ATENÇÃO! É necessário informar a Tabela de Preço, cadastro de Armazém. "
                                     "Por favor verifiquei."),
                      QStringLiteral("ATENÇÃO! É necessário informar a Tabela de Preço, cadastro de "
                                     "Parâmetros aba Remessa Armazenagem. Por favor verifiquei.")}));
        Sai(d);
    });
}

TEST_F(RemessaItens, ANewItemTakesTheProductsUnitAndTableAndItsTotal)
{
    ItemPelaJanela(1, &TF_RemessaArmazemDetalhe::btnAdicionaProduto, [&](TF_RemessaArmazemDetalheProduto &w) {
        EXPECT_EQ(w.PageControl1->ActivePage(), w.tsGeral);
        EXPECT_FALSE(w.AlteraPreco);
        EXPECT_EQ(CampoItem(w, "ID_REMESSA_ARMAZENAGEM")->AsFloat(), 1);
        EXPECT_EQ(CampoItem(w, "VALOR_FRETE")->AsFloat(), 0);
        TypeOver(w.edtProduto, QStringLiteral("0501"));
        EXPECT_EQ(CampoItem(w, "SEQUENCIAL_PRODUTO")->AsFloat(), 1);
        EXPECT_EQ(CampoItem(w, "DESCRICAO_PRODUTO")->AsString(), QStringLiteral("Picanha"));
        EXPECT_EQ(CampoItem(w, "TIPO_UNIDADE")->AsString(), QStringLiteral("P"));
        EXPECT_EQ(CampoItem(w, "CODIGO_UNIDADE_MEDIDA")->AsString(), QStringLiteral("KG"));
        EXPECT_EQ(CampoItem(w, "VALOR")->AsFloat(), 20) << "the table's price";
        EXPECT_TRUE(w.lb_descricao_preco->Caption().isEmpty());
        EXPECT_EQ(F_RemessaArmazemDetalhe->vSequencialLinha.ToDouble(), 1);
        // The decimal separator is the comma: 12,5 kg at 20 gives 250.
        TypeOver(w.edtQuantidade, QStringLiteral("12,5"));
        EXPECT_DOUBLE_EQ(CampoItem(w, "VALOR_TOTAL")->AsFloat(), 250);
        // By unit the total weighs each unit of the kilogram product.
        QRadioButton *unidade = w.rgTipoUnidadeMedida->findChildren<QRadioButton *>().at(0);
        unidade->setFocus();
        ProcessPending();
        unidade->click();
        // Changing the unit empties the quantity, so it has to be typed again. 10 units at 20 per
        // kilogram give 240, which puts one unit at 1.2 kg: 10 x 1.2 x 20.
        EXPECT_TRUE(CampoItem(w, "QUANTIDADE")->IsNull());
        TypeOver(w.edtQuantidade, QStringLiteral("10"));
        EXPECT_EQ(CampoItem(w, "DESCRICAO_UNIDADE")->AsString(), QStringLiteral("UNIDADE"));
        EXPECT_DOUBLE_EQ(CampoItem(w, "VALOR_TOTAL")->AsFloat(), 240);
        w.B_Grava->Click();
    });
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM",
                       "ID_REMESSA_ARMAZENAGEM = 1 AND SEQUENCIAL_PRODUTO = 1 AND TIPO_UNIDADE = 'U' AND "
                       "QUANTIDADE = 10 "
                       "AND VALOR = 20 AND PERMITE_CARREGAR_PRODUCAO_DIA = 1 AND DESATIVAR_CONTRATO = 0"),
              1);
}

namespace {

// A product code the field must not accept, with its warning. codigoLimpo tells whether the
// refusal also empties the code: in the table below that happens for the product outside the price
// table, while the others leave the typed code in place.
struct SaidaProdutoCase : casetable::NamedCase
{
    const char *codigo;
    const char *aviso;
    bool codigoLimpo = false;
};

class RemessaSaidaProduto : public RemessaItens, public ::testing::WithParamInterface<SaidaProdutoCase>
{
};

} // namespace

TEST_P(RemessaSaidaProduto, RefusesAProductTheWarehouseCannotTake)
{
    const SaidaProdutoCase &c = GetParam();
    ItemPelaJanela(1, &TF_RemessaArmazemDetalhe::btnAdicionaProduto, [&](TF_RemessaArmazemDetalheProduto &w) {
        dialogs.Answer(mrOk);
        TypeOver(w.edtProduto, QString::fromLatin1(c.codigo));
        EXPECT_EQ(dialogs.Texts(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_TRUE(w.edtProduto->Focused()) << "the exit was refused";
        EXPECT_EQ(CampoItem(w, "CODIGO_PRODUTO")->IsNull(), c.codigoLimpo);
        // The user gives the product up.
        PressKey(Qt::Key_A, Qt::ControlModifier);
        // The refused code would hold the focus, so it is emptied before leaving the window. The
        // one queued answer is already used, so this exit is expected to pass without a box.
        PressKey(Qt::Key_Delete);
        PressKey(Qt::Key_Tab);
        ProcessPending();
        Sai(w);
    });
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Produtos, RemessaSaidaProduto,
    ::testing::Values(
        SaidaProdutoCase{
            {"OutsideTheTable"},
            "0507",
            "ATENÇÃO! Este produto não pertence à tabela de preço selecionada. Por favor verifique.",
            true},
        SaidaProdutoCase{{"NotReleased"},
                         "0505",
                         "ATENÇÃO! Este produto não está liberado na tabela de preço. Por favor verifique."},
        SaidaProdutoCase{
            {"AnotherLine"},
            "0504",
            "ATENÇÃO! Este produto não pode ser vendido pelo agente selecionado. Por favor verifique."},
        SaidaProdutoCase{
            {"Blocked"},
            "0503",
            "ATENÇÃO! Não é possível realizar esta operação com um material bloqueado. Por favor "
            "verifique."}),
    casetable::CaseName);

TEST_F(RemessaItens, ANewItemTakesTheSuggestedPriceWithItsNote)
{
    PromocaoLinha();
    ItemPelaJanela(1, &TF_RemessaArmazemDetalhe::btnAdicionaProduto, [&](TF_RemessaArmazemDetalheProduto &w) {
        TypeOver(w.edtProduto, QStringLiteral("0501"));
        // This is 20 less the line's 10 %. The table price is kept beside it, in v_preco_tabela
        // and in the note, because VALOR no longer shows it.
        EXPECT_DOUBLE_EQ(CampoItem(w, "VALOR")->AsFloat(), 18);
        EXPECT_EQ(w.lb_descricao_preco->Caption(),
                  QStringLiteral("(*Preço Promocional*) - Valor Tabela: 20,00"));
        EXPECT_EQ(w.v_preco_tabela, 20);
        Sai(w);
    });
}

// A changed item keeps its price until its product changes; a table whose
// type lets the user price leaves a new item's price to the user.
TEST_F(RemessaItens, AChangedItemIsRepricedOnlyWhenItsProductChanges)
{
    PromocaoLinha();
    // Item 11 carries product 2 at 14, and the typed code decides what happens: 0502 again leaves
    // 14, while 0501 loads the new product and its promotional 18.
    Item(11, 1, 2, 10, 14);
    ItemPelaJanela(1, &TF_RemessaArmazemDetalhe::btnAlteraProduto, [&](TF_RemessaArmazemDetalheProduto &w) {
        EXPECT_EQ(w.Old_produto, QStringLiteral("0502"));
        TypeOver(w.edtProduto, QStringLiteral("0502"));
        EXPECT_EQ(CampoItem(w, "VALOR")->AsFloat(), 14);
        TypeOver(w.edtProduto, QStringLiteral("0501"));
        EXPECT_DOUBLE_EQ(CampoItem(w, "VALOR")->AsFloat(), 18);
        EXPECT_EQ(CampoItem(w, "DESCRICAO_PRODUTO")->AsString(), QStringLiteral("Picanha"));
        Sai(w);
    });
    db.exec("UPDATE TELVO_VEN.TIPO_TABELA SET PERMITIR_ALTERAR_PRECO = 1");
    ItemPelaJanela(1, &TF_RemessaArmazemDetalhe::btnAdicionaProduto, [&](TF_RemessaArmazemDetalheProduto &w) {
        EXPECT_TRUE(w.AlteraPreco);
        TypeOver(w.edtProduto, QStringLiteral("0501"));
        // Null even with the promotion row still in place: under this flag no price is suggested.
        EXPECT_TRUE(CampoItem(w, "VALOR")->IsNull());
        Sai(w);
    });
}

// ---- the save's checks

namespace {

// One save: the statements that set the terms, what is typed, and the outcome. A warning and a
// save are separate facts, since one case warns and still saves. foco may stay null, and the focus
// is then not checked.
struct GravacaoItemCase : casetable::NamedCase
{
    std::vector<const char *> preparo; // statements run before the item is typed
    const char *quantidade;
    const char *preco;
    const char *aviso; // "" for none
    bool gravado;      // saved (after the warning, if any)
    TDBEdit *TF_RemessaArmazemDetalheProduto::*foco = nullptr;
};

// The table lets the user price, so the price typed is the one judged.
class RemessaGravacaoItem : public RemessaItens, public ::testing::WithParamInterface<GravacaoItemCase>
{
public:
    RemessaGravacaoItem() { db.exec("UPDATE TELVO_VEN.TIPO_TABELA SET PERMITIR_ALTERAR_PRECO = 1"); }
};

// Gives price table 10 a base table. Used alone, it points at a table 11 that has not been
// inserted, which is the BaseTableMissing case; Tabela11 and Picanha11A19 have to follow it for
// the base price of 19 to be found.
const char *const ComBase11 = "UPDATE TELVO_VEN.TABELA_PRECO SET SEQUENCIAL_TABELA_BASE = 11 WHERE "
                              "SEQUENCIAL_TABELA_PRECO = 10";
const char *const Tabela11 =
    "INSERT INTO TELVO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA) VALUES (11, 110)";
// Product 1 costs 19 in the base table against 20 in table 10, so a price of 18 falls below both
// and a promotion or a release has to decide it.
const char *const Picanha11A19 =
    "INSERT INTO TELVO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, "
    "VENDA_LIBERADA) VALUES (11, 1, 19, 1)";
// A template for Com, where %s is the released price. The row names client 500, representative 21,
// table 10 and product 1, for May 2024.
const char *const LiberadaA =
    "INSERT INTO TELVO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
    "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO_LIBERADO, "
    "DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL, REDE) VALUES (1, 1, 500, 21, 10, 1, %s, "
    "TO_DATE('2024-05-01', 'YYYY-MM-DD'), TO_DATE('2024-05-31', 'YYYY-MM-DD'), 0)";
const char *const MinimoA =
    "UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MINIMO = %s WHERE SEQUENCIAL_TABELA_PRECO = 10";
// Holds no discount by itself; a PROMOCAO_PRODUTO or PROMOCAO_LINHA row with promotion number 2
// supplies it. The cases list this insert first because those rows refer to it.
const char *const PromocaoDoMes =
    "INSERT INTO TELVO_VEN.PROMOCAO (ID_PROMOCAO, CODIGO_EMPRESA, SEQUENCIAL_TABELA_PRECO, "
    "DATA_INICIAL, DATA_FINAL, ATIVA) VALUES (2, 1, 10, TO_DATE('2024-05-01', 'YYYY-MM-DD'), "
    "TO_DATE('2024-05-31', 'YYYY-MM-DD'), 1)";
// An amount, not a percentage: 20 less 1.5 makes 18,5 the lowest price, so 18 is refused and 18,5
// itself is saved.
const char *const PromocaoPicanha =
    "INSERT INTO TELVO_VEN.PROMOCAO_PRODUTO (ID_PROMOCAO_PRODUTO, ID_PROMOCAO, "
    "SEQUENCIAL_PRODUTO, VALOR_DESCONTO) VALUES (2, 2, 1, 1.5)";
// The promotion procedure's percentages, taken of the table price it is given.
const char *const PromocaoPicanhaCincoPorCento =
    "INSERT INTO TELVO_VEN.PROMOCAO_PRODUTO (ID_PROMOCAO_PRODUTO, ID_PROMOCAO, "
    "SEQUENCIAL_PRODUTO, DESCONTO) VALUES (2, 2, 1, 5)";
// 10 % off 20 leaves 18, below the 18,5 of PromocaoPicanha. With both rows present a price of 18
// is saved, so the line's minimum is the one applied.
const char *const PromocaoLinhaDezPorCento =
    "INSERT INTO TELVO_VEN.PROMOCAO_LINHA (ID_PROMOCAO, SEQUENCIAL_LINHA, DESCONTO) VALUES (2, 1, 10)";

// Fills in the first %s, two characters long. The template must contain one: otherwise find
// returns npos and replace throws std::out_of_range. The text is inserted as it stands, so
// decimals are written with a point, as SQL expects.
std::string Com(const char *modelo, const char *valor)
{
    std::string s = modelo;
    s.replace(s.find("%s"), 2, valor);
    return s;
}

// These strings live at namespace scope because the cases store pointers from c_str(); a
// temporary's pointer would dangle by the time the test runs the statement.
const std::string MinimoDez = Com(MinimoA, "10");
const std::string MinimoDezenoveMeio = Com(MinimoA, "19.5");
// The same template serves both ends of the range. Released at 18.5, a price of 18 is too low;
// released at 23, the ceiling rises above 20 and 22,5 is saved.
const std::string LiberadaDezoitoMeio = Com(LiberadaA, "18.5");
const std::string LiberadaVinteTres = Com(LiberadaA, "23");

} // namespace

TEST_P(RemessaGravacaoItem, RefusesOrSavesAsTheWarehousesTermsSay)
{
    const GravacaoItemCase &c = GetParam();
    // The terms are changed before the window opens, so its checks work on them, and in the listed
    // order, since some rows refer to earlier ones.
    for (const char *sql : c.preparo)
        db.exec(sql);
    ItemPelaJanela(1, &TF_RemessaArmazemDetalhe::btnAdicionaProduto, [&](TF_RemessaArmazemDetalheProduto &w) {
        TypeOver(w.edtProduto, QStringLiteral("0501"));
        TypeOver(w.edtQuantidade, QString::fromLatin1(c.quantidade));
        TypeOver(w.edtValorUnitario, QString::fromLatin1(c.preco));
        if (*c.aviso)
            dialogs.Answer(mrOk);
        // A refusal ends in EAbort and keeps the window open. The approval case shows its warning
        // and still saves, so gravado, not the text, selects the branch.
        if (c.gravado) {
            w.B_Grava->Click();
        } else {
            EXPECT_THROW(w.B_Grava->Click(), EAbort);
            EXPECT_TRUE(w.isVisible());
            if (c.foco) {
                EXPECT_TRUE((w.*c.foco)->Focused());
            }
        }
        EXPECT_EQ(dialogs.Texts(), *c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList());
        Sai(w);
    });
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM"), c.gravado ? 1 : 0);
}

// The edges are in the numbers. 9,99996 rounds to 10,0000 at four decimals and meets the minimum
// of 10, while 9,9999 does not. At 0 percent the ceiling is the table's 20, so 20,01 is refused;
// -1 is not applied as a percentage, and the ceiling is 21 instead. A price of 25 is saved with a
// warning when the category needs approval and the method is METODO_O, and refused without that
// method.
INSTANTIATE_TEST_SUITE_P(
    Gravacoes, RemessaGravacaoItem,
    ::testing::Values(
        GravacaoItemCase{{"QuantityZero"},
                         {},
                         "0",
                         "20",
                         "ATENÇÃO! A quantidade do item deverá ser maior que ZERO. Por favor verifique.",
                         false,
                         &TF_RemessaArmazemDetalheProduto::edtQuantidade},
        GravacaoItemCase{{"QuantityOneGram"}, {}, "0,001", "20", "", true},
        GravacaoItemCase{{"NoPriceTestWithoutTheSetting"},
                         {"UPDATE TELVO.CONFIG_TELVO SET UTILIZA_TABELA_PRECO = NULL"},
                         "1",
                         "1",
                         "",
                         true},
        GravacaoItemCase{{"FourDecimalsAgainstTheMinimum"}, {MinimoDez.c_str()}, "1", "9,99996", "", true},
        GravacaoItemCase{{"BelowTheMinimum"},
                         {MinimoDez.c_str()},
                         "1",
                         "9,9999",
                         "Valor unitário não pode ser menor que 10,0000 !",
                         false,
                         &TF_RemessaArmazemDetalheProduto::edtValorUnitario},
        GravacaoItemCase{{"MinimumWithoutABaseTable"},
                         {MinimoDezenoveMeio.c_str()},
                         "1",
                         "19",
                         "Valor unitário não pode ser menor que 19,5000 !",
                         false},
        GravacaoItemCase{{"BaseTableMissing"},
                         {ComBase11},
                         "1",
                         "20",
                         "ATENÇÃO! É necessário configurar a Tabela Base  . Por favor verifique!",
                         false},
        GravacaoItemCase{{"ProductNotInTheBaseTable"},
                         {ComBase11, Tabela11},
                         "1",
                         "20",
                         "ATENÇÃO! O Produto 0501 não está informado na Tabela Base 110 .Verifique!",
                         false,
                         &TF_RemessaArmazemDetalheProduto::edtProduto},
        GravacaoItemCase{{"ReleaseAboveThePriceBelowTheBase"},
                         {ComBase11, Tabela11, Picanha11A19, LiberadaDezoitoMeio.c_str()},
                         "1",
                         "18",
                         "ATENÇÃO! Valor unitário não pode ser menor que 18,5000 !",
                         false},
        GravacaoItemCase{{"PromotionMinimumBelowTheBase"},
                         {ComBase11, Tabela11, Picanha11A19, PromocaoDoMes, PromocaoPicanha},
                         "1",
                         "18",
                         "Valor unitário não pode ser menor que 18,5000 !",
                         false},
        GravacaoItemCase{{"ProductPercentPromotionMinimum"},
                         {ComBase11, Tabela11, Picanha11A19, PromocaoDoMes, PromocaoPicanhaCincoPorCento},
                         "1",
                         "18,99",
                         "Valor unitário não pode ser menor que 19,0000 !",
                         false},
        GravacaoItemCase{
            {"LinePromotionMinimumWinsOverTheProducts"},
            {ComBase11, Tabela11, Picanha11A19, PromocaoDoMes, PromocaoPicanha, PromocaoLinhaDezPorCento},
            "1",
            "18",
            "",
            true},
        GravacaoItemCase{{"AtThePromotionMinimum"},
                         {ComBase11, Tabela11, Picanha11A19, PromocaoDoMes, PromocaoPicanha},
                         "1",
                         "18,5",
                         "",
                         true},
        GravacaoItemCase{{"RepresentativeAtZeroPercent"},
                         {"UPDATE TELVO_FIN.REPRESENTANTE SET PERCENTUAL_LIMITE_PEDIDO = 0"},
                         "1",
                         "20,01",
                         "O valor máximo permitido é de R$ 20,0000",
                         false,
                         &TF_RemessaArmazemDetalheProduto::edtValorUnitario},
        GravacaoItemCase{{"NegativePercentFallsBackToTheTable"},
                         {"UPDATE TELVO_FIN.REPRESENTANTE SET PERCENTUAL_LIMITE_PEDIDO = -1"},
                         "1",
                         "21,01",
                         "O valor máximo permitido é de R$ 21,0000",
                         false},
        GravacaoItemCase{
            {"ReleaseCeiling"},
            {"UPDATE TELVO_FIN.REPRESENTANTE SET PERCENTUAL_LIMITE_PEDIDO = 0", LiberadaVinteTres.c_str()},
            "1",
            "22,5",
            "",
            true},
        GravacaoItemCase{{"ApprovalUnderMethodO"},
                         {"UPDATE TELVO_FIN.REPRESENTANTE SET PERCENTUAL_LIMITE_PEDIDO = 0",
                          "UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET NECESSITA_APROVACAO = 1",
                          "UPDATE TELVO.CONFIG_TELVO SET CALCULO_FATURAMENTO = 'METODO_O'"},
                         "1",
                         "25",
                         "O valor máximo permitido é de R$ 20,0000. O Pedido será enviado para Aprovação!",
                         true},
        GravacaoItemCase{{"ApprovalUnderAnotherMethod"},
                         {"UPDATE TELVO_FIN.REPRESENTANTE SET PERCENTUAL_LIMITE_PEDIDO = 0",
                          "UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET NECESSITA_APROVACAO = 1"},
                         "1",
                         "25",
                         "O valor máximo permitido é de R$ 20,0000",
                         false}),
    casetable::CaseName);

TEST_F(RemessaItens, AProductWithoutNetWeightIsRefused)
{
    ItemPelaJanela(1, &TF_RemessaArmazemDetalhe::btnAdicionaProduto, [&](TF_RemessaArmazemDetalheProduto &w) {
        TypeOver(w.edtProduto, QStringLiteral("0506"));
        TypeOver(w.edtQuantidade, QStringLiteral("1"));
        // Leaving the product field is expected to raise nothing here; the answer is queued just
        // before the save because that is where the net weight is checked.
        dialogs.Answer(mrOk);
        EXPECT_THROW(w.B_Grava->Click(), EAbort);
        EXPECT_EQ(dialogs.Texts().last(),
                  QStringLiteral("ATENÇÃO! Produto sem Peso Líquido Cadastrado. Por favor verifique."));
        Sai(w);
    });
}

// Another user expedited the shipment while its item was being changed: the
// save finds it inside its transaction and writes nothing.
TEST_F(RemessaItens, AnItemOfAShipmentAnotherUserExpeditedIsNotSaved)
{
    Item(11, 1, 1, 10, 20);
    db.addUser("OUTRO", "outra");
    ItemPelaJanela(1, &TF_RemessaArmazemDetalhe::btnAlteraProduto, [&](TF_RemessaArmazemDetalheProduto &w) {
        TypeOver(w.edtQuantidade, QStringLiteral("12"));
        // The update comes after the window has opened on a pending shipment, so what the window
        // loaded cannot reveal it. RecusaRemessa, unlike the EAbort of a failed field check,
        // reports a state found in the database.
        db.connect("OUTRO", "outra")
            ->prepare(
                "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'E' WHERE ID_REMESSA_ARMAZENAGEM = 1")
            ->execute();
        EXPECT_THROW(w.B_Grava->Click(), remessa::RecusaRemessa);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.MainTable->State(), dsEdit);
        Sai(w);
    });
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM", "QUANTIDADE = 10"), 1);
}

// The double click opens the item whatever its button says; an expedited
// shipment's item is then refused by the save.
TEST_F(RemessaItens, ADoubleClickOpensTheItemOfAnyState)
{
    db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'E'");
    Item(11, 1, 1, 10, 20);
    Altera(1, [&](TF_RemessaArmazemDetalhe &d) {
        EXPECT_FALSE(d.btnAlteraProduto->Enabled());
        // Set inside the step; without it, a double click that opened nothing would leave the
        // inner checks unrun and unnoticed.
        bool aberta = false;
        ModalScript item;
        item.Then([&](TForm &f) {
            aberta = true;
            auto &w = dynamic_cast<TF_RemessaArmazemDetalheProduto &>(f);
            TypeOver(w.edtQuantidade, QStringLiteral("12"));
            EXPECT_THROW(w.B_Grava->Click(), remessa::RecusaRemessa);
            Sai(w);
        });
        // Calls the grid's handler directly, a path that does not pass through the disabled
        // button. The state is therefore enforced by the save.
        d.cxGridProdutoDBBandedTableView->OnDblClick(d.cxGridProdutoDBBandedTableView);
        EXPECT_TRUE(aberta);
        Sai(d);
    });
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM", "QUANTIDADE = 10"), 1);
}

// ---- deleting

TEST_F(RemessaItens, AnItemWithExpeditedWeightButNoBoxesIsNotDeleted)
{
    // The last two arguments are the expedited boxes, 0, and the expedited weight, 4.5. Weight
    // alone is enough to block the delete.
    Item(11, 1, 1, 10, 20, 0, 4.5);
    Altera(1, [&](TF_RemessaArmazemDetalhe &d) {
        ModalScript nenhuma;
        // A single mrOk, for the refusal: the question that a permitted delete asks must not come
        // up first.
        dialogs.Answer(mrOk);
        d.btnExcluirProduto->Click();
        Sai(d);
    });
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral(
                                   "ATENÇÃO! Não será possível excluir o item pois existem caixas expedidas. "
                                   "Faça o estorno das mesmas antes de excluir o item.")});
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM"), 1);
}

namespace {

class RemessaExclusaoItem : public RemessaItens
{
public:
    RemessaExclusaoItem()
    {
        Item(11, 1, 1, 10, 20);
        // Criterion 1 is typed and criterion 2 is automatic. The criterion's own delete button
        // refuses an automatic one, yet deleting the item has to take both along.
        for (double c : {1, 2})
            db.insert("TELVO_VEN.CRITERIO_EXP_REM_ARMAZEM", {{"ID_CRITERIO_EXP_REM_ARMAZEM", num(c)},
                                                             {"ID_REMESSA_ARMAZENAGEM_ITEM", num(11)},
                                                             {"CRITERIO", text("L")},
                                                             {"NUMERO_LOTE", text("L1")},
                                                             {"AUTOMATICO", num(c == 2 ? 1 : 0)}});
    }

    // The delete with its question answered Yes; what it raised.
    std::optional<std::string> Exclui(const std::function<void()> &antes = {})
    {
        std::optional<std::string> erro;
        Altera(1, [&](TF_RemessaArmazemDetalhe &d) {
            // Runs with the window open and its items read, the moment at which another user's
            // change is still unseen here.
            if (antes)
                antes();
            dialogs.Answer(mrYes);
            try {
                // Caught inside the window's step, because the reread check and Sai must still
                // run; letting the exception escape would skip both.
                d.btnExcluirProduto->Click();
            } catch (const std::exception &e) {
                erro = e.what();
            }
            EXPECT_EQ(d.Q_RemessaArmazenagemItem->RecordCount(), erro ? 1 : 0) << "the items were reread";
            Sai(d);
        });
        return erro;
    }
};

} // namespace

TEST_F(RemessaExclusaoItem, TakesTheItemsCriteriaWithIt)
{
    EXPECT_FALSE(Exclui());
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM"), 0);
    EXPECT_EQ(db.count("TELVO_VEN.CRITERIO_EXP_REM_ARMAZEM"), 0);
}

TEST_F(RemessaExclusaoItem, OfAnItemAnotherUserExpeditedIsRefused)
{
    db.addUser("OUTRO", "outra");
    const auto erro = Exclui([&] {
        db.connect("OUTRO", "outra")
            ->prepare("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM SET QUANTIDADE_EXPEDIDO = 1")
            ->execute();
    });
    // ASSERT before the dereference, since an empty optional has no text to search. Both criteria
    // must survive as well, so the refused delete removed nothing.
    ASSERT_TRUE(erro);
    EXPECT_NE(erro->find("existem caixas expedidas"), std::string::npos) << *erro;
    EXPECT_EQ(db.count("TELVO_VEN.CRITERIO_EXP_REM_ARMAZEM"), 2);
}

TEST(RemessaExclusaoItemFalhas, TheDeleteIsOneUnit)
{
    // A plain TEST with the world built by hand: a TEST_F would give one world for the whole test,
    // while setUp must supply a new one, with item and criteria intact, for another run.
    std::optional<RemessaExclusaoItem> mundo;
    std::optional<std::string> erro;
    testdb::FaultWalk walk;
    walk.setUp = [&]() -> testdb::TestDatabase & {
        mundo.reset();
        mundo.emplace();
        mundo->AbreLista();
        return mundo->db;
    };
    // The result is overwritten by each run, so afterFailure judges the latest delete.
    walk.unit = [&] { erro = mundo->Exclui(); };
    walk.afterSuccess = [&] { EXPECT_EQ(mundo->db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM"), 0); };
    walk.afterFailure = [&](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        // Exclui must have raised something, and it must be the injected fault; a refusal for
        // another reason would also leave the data alone.
        ASSERT_TRUE(erro) << "a failed delete reported success";
        EXPECT_NE(erro->find(testdb::injectedFaultMessage), std::string::npos) << *erro;
    };
    // Without a single fault the walk would prove nothing about the delete being one unit.
    EXPECT_GT(testdb::WalkWriteFaults(walk), 0);
}
