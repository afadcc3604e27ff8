// The item's commission and the user's right to change it, and the stock
// and sales-quota figures beside the quantity.

#include "ItemFixture.h"

#include "CaseTable.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;

// Shared setup for the commission tests: the flags that decide who sees and changes a commission,
// and the product's commission itself.
class ComissaoItem : public ItemFixture
{
protected:
    // altera is the company's flag, permite the user's. The updates have no WHERE, so they apply
    // to every row of both tables. Leaving out modo stores a database NULL, which differs from
    // mode 0.
    void Flags(int altera, int permite, const Variant &modo = Variant())
    {
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET ALTERA_COMISSAO_ITEM_PEDIDO = :A", {{"A", num(altera)}});
        db.exec(
            "UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = :P, MODO_ALTERACAO_COMISSAO = :M",
            {{"P", num(permite)}, {"M", modo.IsNull() ? dbserver::Value::null() : num(modo.ToDouble())}});
    }
    // Product 7 is the one the tests type as "0501" and give to their items.
    void ComissaoDoProduto(double percentual)
    {
        db.insert("TELVO_VEN.COMISSAO_PRODUTO",
                  {{"SEQUENCIAL_PRODUTO", num(7)}, {"PERCENTUAL", num(percentual)}});
    }
};

struct VisivelCase : casetable::NamedCase
{
    int altera, permite;
    bool visivel;
};

// All four combinations of the two flags; only both together show the commission.
const VisivelCase VisivelCases[] = {
    {{"EmpresaEUsuario"}, 1, 1, true},
    {{"SoEmpresa"}, 1, 0, false},
    {{"SoUsuario"}, 0, 1, false},
    {{"Nenhum"}, 0, 0, false},
};

class ComissaoVisivel : public ComissaoItem, public ::testing::WithParamInterface<VisivelCase>
{
};

// Checks the same flags on two paths. A changed item shows or hides its commission as soon as the
// window opens, while a new one hides it until a product has been entered, whatever the flags.
TEST_P(ComissaoVisivel, CommissionShowsForTheCompanyAndUserFlagsOnly)
{
    const VisivelCase &c = GetParam();
    Flags(c.altera, c.permite);
    ComissaoDoProduto(5);
    Item(1, 7, "P", 10, 30);
    pedido.Abre();
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_EQ(w.DBEdit1->Visible(), c.visivel) << "changed item";
        EXPECT_EQ(w.lbComissao->Visible(), c.visivel);
        // Cancelling before leaving drops the pending edit, so the exit does not have to deal with
        // unsaved changes.
        w.MainTable->Cancel();
        w.B_Sair->Click();
    });
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_FALSE(w.DBEdit1->Visible()) << "a new item shows it after its product";
        Digita(w.Codigo_Produto, "0501");
        EXPECT_EQ(w.DBEdit1->Visible(), c.visivel);
        // Visibility and value go together: a user who may not see the commission gets a null
        // field, although the product has 5 percent set up.
        EXPECT_EQ(w.MainTable->FieldByName("COMISSAO")->IsNull(), !c.visivel)
            << "the product's commission only for a user who sees it";
        Sai(w);
    });
}

INSTANTIATE_TEST_SUITE_P(Flags, ComissaoVisivel, ::testing::ValuesIn(VisivelCases), casetable::CaseName);

struct TipoComissaoCase : casetable::NamedCase
{
    const char *composicao;
    int utilizaComissaoPedido;
    bool recusa;
};

// Only composition "O" without the order's own commission is refused. Each of the other two rows
// changes one of these conditions, and either change is enough to let the product in.
const TipoComissaoCase TipoComissaoCases[] = {
    {{"ComposicaoSemComissao"}, "O", 0, true},
    {{"ComposicaoR"}, "R", 0, false},
    {{"ComissaoDoPedido"}, "O", 1, false},
};

class TipoComissao : public ComissaoItem, public ::testing::WithParamInterface<TipoComissaoCase>
{
};

// No product commission is inserted here, so the outcome rests on the agent's commission type and
// the order commission setting alone.
TEST_P(TipoComissao, AgentsTypeNeedsAProductCommission)
{
    const TipoComissaoCase &c = GetParam();
    Flags(1, 1);
    db.insert("TELVO_FIN.TIPO_COMISSAO", {{"ID_TIPO_COMISSAO", num(3)}, {"COMPOSICAO", text(c.composicao)}});
    db.exec("UPDATE TELVO_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 3");
    db.exec("UPDATE TELVO.CONFIG_TELVO SET UTILIZA_COMISSAO_PEDIDO = :U",
            {{"U", num(c.utilizaComissaoPedido)}});
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        // The answer is queued before the typing because the message appears while Digita is still
        // running.
        if (c.recusa)
            dialogs.Answer(mrOk);
        Digita(w.Codigo_Produto, "0501");
        EXPECT_EQ(Mostrados(), c.recusa ? "Verifique a configuração do Tipo de Comissão do Agente: !" : "");
        EXPECT_EQ(w.DBEdit1->Visible(), !c.recusa) << "the entry stops before showing it";
        w.MainTable->Cancel();
        w.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Tipos, TipoComissao, ::testing::ValuesIn(TipoComissaoCases), casetable::CaseName);

struct PermissaoJanelaCase : casetable::NamedCase
{
    int permite;
    Variant modo;
    double comissao; // typed over the stored 5
    bool comFuncao;  // the commission function answers 5 (else NULL)
    std::string recusa;
};

const std::string RecusaReduzir = "Usuário não possui permissão para reduzir o percentual de comissão!";
const std::string RecusaAumentar = "Usuário não possui permissão para aumentar o percentual de comissão!";

// The stored commission is 5 and the typed one 4, 5 or 6. Mode 0 refuses less (4), mode 1 refuses
// more (6), and an equal value passes in both. Mode 2 does not refuse a reduction, and without the
// user's flag mode 0 does not either. The SemFuncao rows repeat two of the results with no product
// commission to answer.
const PermissaoJanelaCase PermissaoJanelaCases[] = {
    {{"Modo0Abaixo"}, 1, Variant(0), 4, true, RecusaReduzir},
    {{"Modo0Igual"}, 1, Variant(0), 5, true, ""},
    {{"Modo0Acima"}, 1, Variant(0), 6, true, ""},
    {{"Modo1Abaixo"}, 1, Variant(1), 4, true, ""},
    {{"Modo1Igual"}, 1, Variant(1), 5, true, ""},
    {{"Modo1Acima"}, 1, Variant(1), 6, true, RecusaAumentar},
    {{"Modo1IgualSemFuncao"}, 1, Variant(1), 5, false, ""},
    {{"Modo0AbaixoSemFuncao"}, 1, Variant(0), 4, false, RecusaReduzir},
    {{"Modo2Abaixo"}, 1, Variant(2), 4, true, ""},
    {{"SemFlagAbaixo"}, 0, Variant(0), 4, true, ""},
};

class PermissaoJanela : public ComissaoItem, public ::testing::WithParamInterface<PermissaoJanelaCase>
{
};

// A changed item's reference commission is computed when it opens, as the
// product entry would; it used to stay 0, so mode 1 refused every positive
// commission and mode 0 no reduction.
TEST_P(PermissaoJanela, ChangedItemsCommissionFollowsTheUsersMode)
{
    const PermissaoJanelaCase &c = GetParam();
    Flags(1, c.permite, c.modo);
    if (c.comFuncao)
        ComissaoDoProduto(5);
    Item(1, 7, "P", 10, 30);
    // The commission is stored before the window opens, since the reference is taken at opening.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET COMISSAO = 5");
    pedido.Abre();
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        // The reference is 5 in every case, also in those without a product commission, where only
        // the item's stored 5 can supply it.
        EXPECT_DOUBLE_EQ(w.OldComissao, 5);
        w.MainTable->FieldByName("COMISSAO")->SetAsFloat(c.comissao);
        if (!c.recusa.empty())
            dialogs.Answer(mrOk);
        Clica(w.B_Grava);
        EXPECT_EQ(Mostrados(), c.recusa);
        // A refused save leaves the window open, and it must then be cancelled and closed by the
        // test; an accepted one may have closed it already.
        if (w.isVisible()) {
            w.MainTable->Cancel();
            w.B_Sair->Click();
        }
    });
    // Reads the row back from the database: a refusal must leave the stored 5, and an accepted
    // save must hold the typed value.
    EXPECT_DOUBLE_EQ(Gravado("COMISSAO", 1), c.recusa.empty() ? c.comissao : 5);
}

INSTANTIATE_TEST_SUITE_P(Modos, PermissaoJanela, ::testing::ValuesIn(PermissaoJanelaCases),
                         casetable::CaseName);

// Helpers that put boxes in stock and open orders against it, all for product 7 in company 1.
class EstoqueItem : public ItemFixture
{
protected:
    // Boxes of product 0501 in warehouse 5: `n` of `peso` kg each.
    void Caixas(int n, double peso, int primeira = 1)
    {
        // Boxes are numbered upward from primeira, so a second call in the same test needs another
        // start to avoid repeating numbers.
        for (int i = 0; i < n; ++i)
            db.insert("TELVO_PCP.CAIXA_ESTOQUE", {{"NUMERO_CAIXA", num(primeira + i)},
                                                  {"CODIGO_EMPRESA", num(1)},
                                                  {"CODIGO_ALMOXARIFADO", num(5)},
                                                  {"SEQUENCIAL_PRODUTO", num(7)},
                                                  {"PESO_LIQUIDO", num(peso)},
                                                  {"DATA_PRODUCAO", testdb::date(2024, 5, 20)}});
    }
    // An open order asking `kg` of product 0501, shipping on the day given.
    void PedidoAberto(double chave, int dia, double kg)
    {
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(chave)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"SITUACAO", text("A")},
                                       {"FECHADO", num(0)},
                                       {"DATA_EMBARQUE", testdb::date(2024, 5, dia)}});
        // The item key is the order key times ten, so orders 11 and 12 get items 110 and 120,
        // clear of the item 1 that the tests create.
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(chave * 10)},
                                            {"SEQUENCIAL_PEDIDO", num(chave)},
                                            {"SEQUENCIAL_PRODUTO", num(7)},
                                            {"TIPO_UNIDADE_MEDIDA", text("P")},
                                            {"QUANTIDADE", num(kg)}});
    }
};

struct VersaoCase : casetable::NamedCase
{
    int versao;
    const char *volumes, *quantidade;
};

// Two boxes of 12.5 kg make 25. Version 1 shows that as it is; version 2 takes off the 3 kg of the
// order shipping by today, leaving 22, while the box count stays 2. Any other version, here 3,
// leaves both figures empty.
const VersaoCase VersaoCases[] = {
    {{"Producao"}, 1, "2,000", "25,000"},
    {{"ComercialMenosPedidosAteHoje"}, 2, "2,000", "22,000"},
    {{"OutraVersao"}, 3, "", ""},
};

class VersaoEstoque : public EstoqueItem, public ::testing::WithParamInterface<VersaoCase>
{
};

// Sets up stock and two competing orders, then reads the figures of a changed item. The 4 kg of
// order 12 and the 10 of the item itself are not deducted in any version: 25 less 3 is 22.
TEST_P(VersaoEstoque, CommercialStockByConfiguredVersion)
{
    const VersaoCase &c = GetParam();
    db.exec("UPDATE TELVO.CONFIG_TELVO SET VERSAO_ESTOQUE_COMERCIAL = :V", {{"V", num(c.versao)}});
    Caixas(2, 12.5);
    // Order 10 has neither shipping nor delivery date: the server's day
    // counts, so the order shipping today is taken off and the later one not.
    PedidoAberto(11, 22, 3);
    PedidoAberto(12, 30, 4);
    Item(1, 7, "P", 10, 30);
    pedido.Abre();
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        // The panel stays visible for the unknown version too; only its figures are blank.
        EXPECT_TRUE(w.gbEstoqueVirtual->Visible());
        EXPECT_FALSE(w.gbEstoqueDisponibilidade->Visible());
        EXPECT_EQ(w.DBTextVolumesEstoque->Caption(), c.volumes);
        EXPECT_EQ(w.DBTextQuantidadeEstoque->Caption(), c.quantidade);
        w.MainTable->Cancel();
        w.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Versoes, VersaoEstoque, ::testing::ValuesIn(VersaoCases), casetable::CaseName);

// Covers a product with no boxes, then boxes that arrive while the window is open. The figures
// change only when the button reads the stock again: 3 boxes of 10 kg give 3 and 30.
TEST_F(EstoqueItem, ProductWithoutStockShowsEmptyFiguresAndTheButtonRefreshes)
{
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        EXPECT_EQ(w.DBTextVolumesEstoque->Caption(), "") << "empty, not zero";
        EXPECT_EQ(w.DBTextQuantidadeEstoque->Caption(), "");
        Caixas(3, 10);
        w.btnAtualizaEstoque->Click();
        EXPECT_EQ(w.DBTextVolumesEstoque->Caption(), "3,000");
        EXPECT_EQ(w.DBTextQuantidadeEstoque->Caption(), "30,000");
        Sai(w);
    });
}

struct PainelCase : casetable::NamedCase
{
    bool novo;
    const char *modo;
    bool cota;
    bool comercial, disponibilidade;
};

// A new item shows one panel, the quota one if quotas are checked and the commercial one if not. A
// changed item shows the commercial panel in mode "L", and in mode "B" neither, even with quotas
// on.
const PainelCase PainelCases[] = {
    {{"NovoComercial"}, true, "L", false, true, false},
    {{"NovoCota"}, true, "L", true, false, true},
    {{"AlteradoLeitor"}, false, "L", false, true, false},
    {{"AlteradoManual"}, false, "B", false, false, false},
    {{"AlteradoManualCota"}, false, "B", true, false, false},
};

class PainelEstoqueJanela : public EstoqueItem, public ::testing::WithParamInterface<PainelCase>
{
};

// The mode is written to stored item 1, so it bears only on the cases that change that item; the
// new item cases open a fresh one.
TEST_P(PainelEstoqueJanela, PanelByItemModeAndQuota)
{
    const PainelCase &c = GetParam();
    Item(1, 7, "P", 10, 30);
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = :M", {{"M", text(c.modo)}});
    pedido.ValidarCota = c.cota;
    pedido.Abre();
    // One check serves both paths, so new and changed items are held to the same expectations.
    auto confere = [&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_EQ(w.gbEstoqueVirtual->Visible(), c.comercial);
        EXPECT_EQ(w.gbEstoqueDisponibilidade->Visible(), c.disponibilidade);
        w.MainTable->Cancel();
        w.B_Sair->Click();
    };
    if (c.novo)
        Adiciona(confere);
    else
        Altera(1, confere);
}

INSTANTIATE_TEST_SUITE_P(Paineis, PainelEstoqueJanela, ::testing::ValuesIn(PainelCases), casetable::CaseName);

// Traces the quota through a refresh. Of 100 units the order's 20 are taken off, leaving 80, which
// at 1.5 kg each weigh 120. After the quota drops to 50 the button must show 30.
TEST_F(EstoqueItem, QuotaShowsTheUnitsLeftAndTheirWeight)
{
    db.insert("TELVO_VEN.COTA_PRODUTO", {{"ID_COTA_PRODUTO", num(1)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"SEQUENCIAL_PRODUTO", num(7)},
                                         {"SEQUENCIAL_REGIAO_VENDA", num(1)},
                                         {"DATA_INICIAL", testdb::date(2024, 5, 1)},
                                         {"DATA_FINAL", testdb::date(2024, 5, 31)},
                                         {"QUANTIDADE", num(100)}});
    Item(1, 7, "P", 20, 30);
    pedido.ValidarCota = true;
    pedido.Abre();
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_EQ(w.DBTextVolumesCota->Caption(), "80,000") << "100 less the order's 20";
        EXPECT_EQ(w.DBTextQuantidadeCota->Caption(), "120,000") << "at 1.5 kg a unit";
        // Changed behind the open window, so the new figure can only come from the button reading
        // the quota again.
        db.exec("UPDATE TELVO_VEN.COTA_PRODUTO SET QUANTIDADE = 50");
        w.SpeedButton1->Click();
        EXPECT_EQ(w.DBTextVolumesCota->Caption(), "30,000");
        w.MainTable->Cancel();
        w.B_Sair->Click();
    });
}

// Opens the same item twice, without and with boxes in stock, to see which weight per unit is used
// and how many units 25 comes to.
TEST_F(EstoqueItem, ReservedStockTakesTheAverageBoxWeightOrFallsBackToTheNetWeight)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_ESTOQUE_RESERVADO = 1");
    Item(1, 7, "P", 25, 30);
    pedido.Abre();
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_DOUBLE_EQ(w.xPeso, 1.5) << "no box in stock: the product's net weight";
        // 25 units at 1.5 kg weigh 37.5, while the label divides instead: 25 / 1.5 is 16.67, shown
        // as the whole number 17.
        EXPECT_DOUBLE_EQ(w.MediaPeso, 37.5);
        EXPECT_EQ(w.lbMedia->Caption(), "17");
        w.MainTable->Cancel();
        w.B_Sair->Click();
    });
    // Inserted between the two openings, so the second window finds an average of 12.5 and 25 /
    // 12.5 gives 2.
    Caixas(2, 12.5);
    Altera(1, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_DOUBLE_EQ(w.xPeso, 12.5) << "the average box in stock";
        EXPECT_EQ(w.lbMedia->Caption(), "2");
        w.MainTable->Cancel();
        w.B_Sair->Click();
    });
}

} // namespace
