// A re-invoicing order filled from its incident report through the record
// window's "Inclui Produto do Boletim de Ocorrência", with the incident
// side a double: the manifest step, the registry state, one item per
// returned product still to re-invoice, the traceability modes, the limits;
// and a product replaced by its composition.

#include "PedidoDetalheFixture.h"
#include "RefaturamentoBoletim.h"

#include "CaseTable.h"
#include "FaultInjection.h"
#include "DBCtrls.h"

#include "Exceptions.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

#include <QTest>

namespace {

using testdb::num;
using testdb::text;

// The incident record window as the order windows see it.
class BoletimDuplo : public pedido::RefaturamentoBoletim
{
public:
    explicit BoletimDuplo(testdb::TestDatabase &db) : Db_(db) {}
    double IdBoletim() const override { return 501; }
    void ApontaPedido(TDataSet *cabecalho) override { Apontado = cabecalho; }
    void romaneioRefaturamentoGerarRomaneio(double pedido, double boletim) override
    {
        if (Falha)
            throw Exception(QStringLiteral("Problemas ao Gerar o Romaneio! \rsem veículo"));
        Gerados.push_back({pedido, boletim});
        Db_.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 700, ORDEM_CARREGAMENTO = 0 "
                 "WHERE SEQUENCIAL_PEDIDO = :P",
                 {{"P", num(pedido)}});
    }
    void romaneioRefaturamentoExcluiPedidoRefaturamento(double pedido) override
    {
        Excluidos.push_back(pedido);
        Db_.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", num(pedido)}});
        Db_.exec("DELETE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", num(pedido)}});
    }

    bool Falha = false;
    TDataSet *Apontado = nullptr;
    std::vector<std::pair<double, double>> Gerados;
    std::vector<double> Excluidos;

private:
    testdb::TestDatabase &Db_;
};

// Report 501 of sales order 9 (customer 200): its items 90 (product 7 by
// unit, 10.00) and 91 (product 8 by weight, 20.00) shipped in `modo`;
// re-invoicing order 10 of customer 100, open and empty.
class RefaturamentoPedido : public PedidoDetalheFixture
{
protected:
    RefaturamentoPedido() : boletim(db)
    {
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(8)},
                                        {"CODIGO_PRODUTO", text("0600")},
                                        {"DESCRICAO", text("Costela")},
                                        {"PESO_LIQUIDO", num(1)},
                                        {"PESO_BRUTO", num(1.1)},
                                        {"PERMITE_CARREGAR_PRODUCAO_DIA", num(1)}});
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(700)}, {"CODIGO_EMPRESA", num(1)}});
        Pedido(9, {.situacao = "F", .fechado = 1});
        Pedido(10, {.situacao = "A", .fechado = 0});
        db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", num(501)},
                                                       {"CODIGO_EMPRESA", num(1)},
                                                       {"SEQUENCIAL_PEDIDO", num(9)},
                                                       {"OPERACAO", text("D")}});
    }

    void ItemVendido(double chave, double produto, const char *tipo, double valor, const char *modo)
    {
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(chave)},
                                            {"SEQUENCIAL_PEDIDO", num(9)},
                                            {"SEQUENCIAL_PRODUTO", num(produto)},
                                            {"TIPO_UNIDADE_MEDIDA", text(tipo)},
                                            {"QUANTIDADE", num(10)},
                                            {"VALOR_UNITARIO", num(valor)},
                                            {"MODO_EMBARQUE", text(modo)}});
    }
    // A returned row of the report for customer 100.
    void Devolvido(double chave, double produto, double itemVendido, double quantidade, double peso,
                   const char *unidade = "KG")
    {
        db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
                  {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM", num(chave)},
                   {"ID_BOLETIM_OCORRENCIA_DEV", num(501)},
                   {"SEQUENCIAL_PRODUTO", num(produto)},
                   {"SEQUENCIAL_ITEM_PEDIDO", itemVendido ? num(itemVendido) : dbserver::Value::null()},
                   {"QUANTIDADE", num(quantidade)},
                   {"PESO", num(peso)},
                   {"CODIGO_UNIDADE_MEDIDA", text(unidade)},
                   {"CLIENTE_DESTINO_REFATURAMENTO", num(100)}});
    }
    // Order 10 already holds one unit of product 7 at 10.00.
    void ItemNoPedido()
    {
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(100)},
                                            {"SEQUENCIAL_PEDIDO", num(10)},
                                            {"SEQUENCIAL_PRODUTO", num(7)},
                                            {"TIPO_UNIDADE_MEDIDA", text("U")},
                                            {"QUANTIDADE", num(1)},
                                            {"VALOR_UNITARIO", num(10)}});
    }
    void Rastreia(int rastreia)
    {
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET RASTREABILIDADE_REFATURAMENTO = :R", {{"R", num(rastreia)}});
    }

    // Opens order 10 from the report and runs `acao` in its record window.
    void NoPedido(const Acao &acao)
    {
        Cria(QStringLiteral("BO"));
        lista->Boletim = &boletim;
        Altera(10, acao, QStringLiteral("BO"));
    }
    static void Clica(QWidget *botao)
    {
        QTest::mouseClick(botao, Qt::LeftButton);
        ProcessPending();
    }
    dbserver::Value Item(double produto, const char *coluna)
    {
        return db.value(
            "SELECT " + std::string(coluna) +
                " FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 10 AND SEQUENCIAL_PRODUTO = :P",
            {{"P", num(produto)}});
    }
    std::string Mostrados() const { return dialogs.Texts().join(QLatin1Char('\n')).toStdString(); }

    BoletimDuplo boletim;
};

TEST_F(RefaturamentoPedido, ProdutosDoBoletimAgrupadosNoPedidoEnoRomaneio)
{
    Rastreia(0);
    ItemVendido(90, 7, "U", 10, "B");
    ItemVendido(91, 8, "P", 20, "B");
    Devolvido(1, 7, 90, 2, 3);
    Devolvido(2, 7, 90, 1, 1.5); // the same product and sale: one item
    Devolvido(3, 8, 91, 4, 6.5);
    int itensNaJanela = 0;
    NoPedido([&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_TRUE(j.gbAdicionaItensBO->isVisibleTo(&j));
        Clica(j.B_AdicionaItens);
        itensNaJanela = j.Q_Item_Pedido->RecordCount();
        Clica(j.B_AdicionaItens); // pressing again adds nothing
        EXPECT_EQ(j.Q_Item_Pedido->RecordCount(), itensNaJanela);
        j.Grava();
        j.B_Sair->Click();
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << Mostrados();
    ASSERT_FALSE(boletim.Gerados.empty());
    EXPECT_EQ(boletim.Gerados.front(), std::make_pair(10.0, 501.0));
    EXPECT_EQ(boletim.Apontado, lista->MainTable);
    EXPECT_EQ(itensNaJanela, 2);
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10"), 2);
    // A unit item takes the quantity, a weight item the weight.
    EXPECT_EQ(Item(7, "QUANTIDADE").number, 3);
    EXPECT_EQ(Item(8, "QUANTIDADE").number, 6.5);
    EXPECT_EQ(Item(7, "VALOR_UNITARIO").number, 10);
    EXPECT_EQ(Item(8, "PERMITE_CARREGAR_PRODUCAO_DIA").number, 1);
    EXPECT_NEAR(Item(8, "QUANTIDADE_PESO_BRUTO").number, 6.5 + 4 * 0.1, 1e-9);
    EXPECT_EQ(Item(7, "QUANTIDADE_FATURAMENTO").isNull(), true);
    EXPECT_EQ(db.value("SELECT EXPEDIDO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10").number, 1);
}

// Order 10's first item (product 7, before any the actions write) has no
// original quantity, its second (product 9) has 18.4; the report returns
// product 8, missing from the order, and product 7 is made of 8 and 10. Each
// action writes its items, and the grid it reads again keeps the column a
// number.
class PrimeiroItemSemOriginal : public RefaturamentoPedido
{
protected:
    PrimeiroItemSemOriginal()
    {
        Rastreia(0);
        ItemVendido(91, 8, "P", 20, "B");
        Devolvido(3, 8, 91, 4, 6.5);
        for (double produto : {9, 10})
            db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(produto)},
                                            {"CODIGO_PRODUTO", text(produto == 9 ? "0700" : "0800")},
                                            {"DESCRICAO", text(produto == 9 ? "Fraldinha" : "Cupim")}});
        ItemAntes(1, 7, dbserver::Value::null());
        ItemAntes(2, 9, num(18.4));
        for (double filho : {8, 10})
            db.insert("TELVO_VEN.COMPOSICAO", {{"SEQUENCIAL_PRODUTO", num(7)},
                                               {"SEQUENCIAL_PRODUTO_FILHO", num(filho)},
                                               {"QUANTIDADE", num(2)}});
    }
    // An item of order 10 keyed before those the sequence gives.
    void ItemAntes(double chave, double produto, const dbserver::Value &original)
    {
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(chave)},
                                            {"SEQUENCIAL_PEDIDO", num(10)},
                                            {"SEQUENCIAL_PRODUTO", num(produto)},
                                            {"TIPO_UNIDADE_MEDIDA", text("U")},
                                            {"QUANTIDADE", num(1)},
                                            {"QUANTIDADE_ORIGINAL", original},
                                            {"VALOR_UNITARIO", num(10)}});
        db.value("SELECT TELVO_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL");
    }
    // The original quantities the window's grid holds, row by row (-1 for none).
    static std::vector<double> Originais(TF_DigitacaoPedidoDetalhe &j)
    {
        std::vector<double> originais;
        TField *original = j.Q_Item_Pedido->FieldByName(QStringLiteral("QUANTIDADE_ORIGINAL"));
        EXPECT_EQ(original->DataType(), ftFloat);
        for (j.Q_Item_Pedido->First(); !j.Q_Item_Pedido->Eof(); j.Q_Item_Pedido->Next())
            originais.push_back(original->IsNull() ? -1 : original->AsFloat());
        return originais;
    }
};

TEST_F(PrimeiroItemSemOriginal, IncluiProdutoDoBoletim)
{
    std::vector<double> originais;
    NoPedido([&](TF_DigitacaoPedidoDetalhe &j) {
        Clica(j.B_AdicionaItens);
        originais = Originais(j);
        j.Grava();
        j.B_Sair->Click();
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << Mostrados();
    EXPECT_EQ(Item(8, "QUANTIDADE").number, 6.5);
    ASSERT_EQ(originais.size(), 3u);
    EXPECT_EQ(originais[0], -1);
    EXPECT_EQ(originais[1], 18.4);
}

TEST_F(PrimeiroItemSemOriginal, IncluiProdutoComposicao)
{
    std::vector<double> originais;
    NoPedido([&](TF_DigitacaoPedidoDetalhe &j) {
        j.Q_Item_Pedido->First();
        Clica(j.b_Composicao);
        originais = Originais(j);
        lista->MainTable->Cancel();
        // Leaving with items priced 0 offers to delete the order; No keeps it.
        dialogs.Answer(mrNo);
        Clica(j.B_Sair);
        j.Q_Item_Pedido->Close();
        Clica(j.B_Sair);
    });
    EXPECT_EQ(Mostrados().find("floating point"), std::string::npos) << Mostrados();
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10 AND SEQUENCIAL_PRODUTO = 7"), 0);
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10 AND SEQUENCIAL_PRODUTO IN (8, 10)"),
              2);
    ASSERT_EQ(originais.size(), 3u);
    EXPECT_EQ(originais[0], 18.4);
}

// How an item is shipped: with tag traceability and a sale taken by the
// reader it waits for its tags; otherwise it is shipped with what is
// re-invoiced, and without traceability the order is flagged shipped.
struct ModoCase : casetable::NamedCase
{
    int rastreia;
    const char *modoVenda;
    const char *modo;
    int trava;
    double expedido, peso;
    int pedidoExpedido;
};

class ModoTest : public RefaturamentoPedido, public ::testing::WithParamInterface<ModoCase>
{
};

TEST_P(ModoTest, RastreabilidadeEModoDaVendaDecidemOEmbarque)
{
    const ModoCase &c = GetParam();
    Rastreia(c.rastreia);
    ItemVendido(90, 7, "U", 10, c.modoVenda);
    Devolvido(1, 7, 90, 2, 3.4);
    NoPedido([&](TF_DigitacaoPedidoDetalhe &j) {
        Clica(j.B_AdicionaItens);
        j.Grava();
        j.B_Sair->Click();
    });
    EXPECT_EQ(Item(7, "MODO_EMBARQUE").bytes, c.modo);
    EXPECT_EQ(Item(7, "TRAVA_QTDE_ITEM_REFATURADO").number, c.trava);
    EXPECT_EQ(Item(7, "QUANTIDADE_EXPEDIDO").number, c.expedido);
    EXPECT_EQ(Item(7, "QUANTIDADE_PESO").number, c.peso);
    EXPECT_EQ(Item(7, "EXPEDIDO").number, 1);
    EXPECT_EQ(db.value("SELECT NVL(EXPEDIDO, 0) FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10").number,
              c.pedidoExpedido);
}

INSTANTIATE_TEST_SUITE_P(Modos, ModoTest,
                         ::testing::Values(ModoCase{{"RastreiaLeitor"}, 1, "L", "L", 1, 0, 0, 0},
                                           ModoCase{{"RastreiaSemLeitor"}, 1, "B", "B", 0, 2, 3.4, 0},
                                           ModoCase{{"SemRastreio"}, 0, "L", "B", 0, 2, 3.4, 1}),
                         casetable::CaseName);

TEST_F(RefaturamentoPedido, FalhaDoRomaneioExcluiOPedidoSemItens)
{
    ItemVendido(90, 7, "U", 10, "B");
    Devolvido(1, 7, 90, 2, 3);
    boletim.Falha = true;
    NoPedido([&](TF_DigitacaoPedidoDetalhe &j) {
        dialogs.Answer(mrOk);
        Clica(j.B_AdicionaItens);
        lista->MainTable->Cancel(); // the order is gone
        j.B_Sair->Click();
    });
    EXPECT_EQ(Mostrados(),
              "Não foi possível incluir o pedido. \rProblemas ao Gerar o Romaneio! \rsem veículo");
    EXPECT_EQ(boletim.Excluidos, std::vector<double>{10});
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10"), 0);
}

// The registry state after the manifest step: "B" stops, "N" asks.
struct SintegraCase : casetable::NamedCase
{
    const char *sintegra;
    int resposta; // mrNone: no question
    int itens;
    const char *gravado;
};

class SintegraTest : public RefaturamentoPedido, public ::testing::WithParamInterface<SintegraCase>
{
};

TEST_P(SintegraTest, SituacaoSefazDecideOPreenchimento)
{
    const SintegraCase &c = GetParam();
    ItemVendido(90, 7, "U", 10, "B");
    Devolvido(1, 7, 90, 2, 3);
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO_SINTEGRA = :S WHERE SEQUENCIAL_PEDIDO = 10",
            {{"S", text(c.sintegra)}});
    NoPedido([&](TF_DigitacaoPedidoDetalhe &j) {
        if (c.resposta != mrNone)
            dialogs.Answer(c.resposta);
        Clica(j.B_AdicionaItens);
        j.Grava();
        j.B_Sair->Click();
    });
    EXPECT_EQ(boletim.Gerados.size(), 1u) << "the order was put on the manifest first";
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10"), c.itens);
    EXPECT_EQ(db.value("SELECT SITUACAO_SINTEGRA FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10").bytes,
              c.gravado);
}

INSTANTIATE_TEST_SUITE_P(Situacoes, SintegraTest,
                         ::testing::Values(SintegraCase{{"Bloqueado"}, "B", int(mrOk), 0, "B"},
                                           SintegraCase{{"NaoConsultadoSim"}, "N", int(mrYes), 1, "F"},
                                           SintegraCase{{"NaoConsultadoNao"}, "N", int(mrNo), 0, "N"}),
                         casetable::CaseName);

TEST_F(RefaturamentoPedido, ProdutoJaNoPedidoEZeradoFicamDeFora)
{
    ItemVendido(90, 7, "U", 10, "B");
    ItemVendido(91, 8, "P", 20, "B");
    Devolvido(1, 7, 90, 2, 3);
    Devolvido(2, 8, 91, 0, 0); // nothing left to re-invoice
    ItemNoPedido();
    NoPedido([&](TF_DigitacaoPedidoDetalhe &j) {
        Clica(j.B_AdicionaItens);
        j.Grava();
        j.B_Sair->Click();
    });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10"), 1);
    EXPECT_EQ(Item(7, "QUANTIDADE").number, 1);
}

TEST_F(RefaturamentoPedido, LimitePorPedidoParaNoProdutoQueUltrapassa)
{
    ItemVendido(90, 7, "U", 10, "B");
    ItemVendido(91, 8, "P", 20, "B");
    Devolvido(1, 7, 90, 3, 4);  // 30.00
    Devolvido(2, 8, 91, 5, 10); // 200.00
    db.exec("UPDATE TELVO_FIN.CLIENTE SET LIMITE_PEDIDO = 100");
    double total = 0;
    NoPedido([&](TF_DigitacaoPedidoDetalhe &j) {
        dialogs.Answer(mrOk);
        Clica(j.B_AdicionaItens);
        total = Campo("VALOR_TOTAL")->AsFloat();
        j.Grava();
        j.B_Sair->Click();
    });
    EXPECT_EQ(Mostrados(), "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10"), 1);
    EXPECT_EQ(Item(7, "QUANTIDADE").number, 3);
    EXPECT_EQ(total, 30);
}

// A composition replaces the current item by its components, priced 0.
class ComposicaoTest : public RefaturamentoPedido, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ComposicaoTest, ComposicaoTrocaOItemPelosComponentes)
{
    const bool preenchido = GetParam();
    ItemVendido(90, 7, "U", 10, "B");
    Devolvido(1, 7, 90, 2, 3);
    if (!preenchido)
        ItemNoPedido();
    db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(9)},
                                    {"CODIGO_PRODUTO", text("0700")},
                                    {"DESCRICAO", text("Fraldinha")},
                                    {"PERMITE_CARREGAR_PRODUCAO_DIA", num(0)}});
    for (double filho : {8, 9})
        db.insert("TELVO_VEN.COMPOSICAO", {{"SEQUENCIAL_PRODUTO", num(7)},
                                           {"SEQUENCIAL_PRODUTO_FILHO", num(filho)},
                                           {"QUANTIDADE", num(2)}});
    NoPedido([&](TF_DigitacaoPedidoDetalhe &j) {
        if (preenchido)
            Clica(j.B_AdicionaItens);
        ASSERT_EQ(j.Q_Item_Pedido->RecordCount(), 1);
        Clica(j.b_Composicao);
        EXPECT_EQ(j.Q_Item_Pedido->RecordCount(), 2);
        lista->MainTable->Cancel();
        // Leaving with items priced 0 offers to delete the order; No keeps it.
        dialogs.Answer(mrNo);
        Clica(j.B_Sair);
        j.Q_Item_Pedido->Close();
        Clica(j.B_Sair);
    });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10 AND SEQUENCIAL_PRODUTO = 7"), 0);
    for (double filho : {8, 9}) {
        EXPECT_EQ(Item(filho, "QUANTIDADE").number, 0);
        EXPECT_EQ(Item(filho, "VALOR_UNITARIO").number, 0);
        EXPECT_EQ(Item(filho, "MODO_EMBARQUE").bytes, "B");
        EXPECT_EQ(Item(filho, "PERMITE_CARREGAR_PRODUCAO_DIA").number, filho == 9 ? 0 : 1);
        // Before any filling a component takes the returned products' default unit type.
        EXPECT_EQ(Item(filho, "TIPO_UNIDADE_MEDIDA").bytes, preenchido ? "U" : "P");
    }
}

INSTANTIATE_TEST_SUITE_P(Composicoes, ComposicaoTest, ::testing::Bool());

TEST_F(RefaturamentoPedido, ProdutoSemComposicaoAvisa)
{
    ItemNoPedido();
    NoPedido([&](TF_DigitacaoPedidoDetalhe &j) {
        dialogs.Answer(mrOk);
        Clica(j.b_Composicao);
        j.B_Sair->Click();
    });
    EXPECT_EQ(Mostrados(), "Este produto não possui composição!");
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10"), 1);
}

// ---- the fill as one unit: a write failing anywhere leaves every table as
// before and shows its error

// Report 501's products 7 (by unit) and 8 (by weight) for customer 100,
// without traceability: the fill also flags the order shipped.
class PreenchimentoMundo : public RefaturamentoPedido
{
public:
    PreenchimentoMundo()
    {
        db.insert("TELVO_FIN.REGIAO_USUARIO",
                  {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
        Rastreia(0);
        ItemVendido(90, 7, "U", 10, "B");
        ItemVendido(91, 8, "P", 20, "B");
        Devolvido(1, 7, 90, 2, 3);
        Devolvido(3, 8, 91, 4, 6.5);
    }
    void TestBody() override {}
    using PedidoDetalheFixture::db;
    using PedidoDetalheFixture::dialogs;
    using RefaturamentoPedido::boletim;
    using RefaturamentoPedido::Mostrados;

    // A new order of customer 100 typed as the user does and filled with
    // the button; or, with `soProdutos`, stored order 10 filled through the
    // popup item while the button is disabled (no save, no manifest). The
    // window is left without saving what the fill left in the header.
    void Preenche(bool soProdutos)
    {
        Cria(QStringLiteral("BO"));
        lista->Boletim = &boletim;
        // A refusal is confirmed; leaving, the window's question answered No.
        dialogs.AnswerUnscripted([](const MessageRequest &box) {
            const bool soOk =
                std::find(box.buttons.begin(), box.buttons.end(), int(mrNo)) == box.buttons.end();
            return int(soOk ? mrOk : mrNo);
        });
        auto preenche = [&](TF_DigitacaoPedidoDetalhe &j) {
            try {
                if (soProdutos) {
                    j.B_AdicionaItens->SetEnabled(false);
                    j.PopupMenu5->Items(7)->Click();
                } else {
                    j.B_AdicionaItensClick(j.B_AdicionaItens);
                }
            } catch (const std::exception &e) {
                erro = e.what();
            }
            for (TDBEdit *campo : {j.DBEdit4, j.DBEdit3, j.DBEdit5, j.DBEdit6, j.DBEdit11})
                campo->OnExit = nullptr;
            j.B_Sair->Click();
        };
        if (soProdutos) {
            Altera(10, preenche, QStringLiteral("BO"));
            return;
        }
        Novo([&](TF_DigitacaoPedidoDetalhe &j) {
            Campo("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsFloat(20);
            Campo("CODIGO_REPRESENTANTE")->SetAsFloat(20);
            j.Agente_OK = true;
            TypeOver(j.DBEdit4, QStringLiteral("100"));
            ASSERT_TRUE(j.B_AdicionaItens->Enabled()) << Mostrados();
            preenche(j);
        });
    }
    // Whether the error the user saw names the failure.
    bool MostrouAFalha() const
    {
        const QStringList mostrados = dialogs.Texts();
        return (erro && erro->find(testdb::injectedFaultMessage) != std::string::npos) ||
               !mostrados.filter(QString::fromLatin1(testdb::injectedFaultMessage)).isEmpty();
    }

    std::optional<std::string> erro;
};

struct PreenchimentoCase : casetable::NamedCase
{
    bool soProdutos;
    bool romaneioRecusa; // the incident report's manifest step fails
    const char *pedidos; // the orders afterwards, by key
    int itens;           // items of the filled order afterwards
};

using PreenchimentoFalhas = testdb::FaultWalkTable<PreenchimentoMundo, PreenchimentoCase>;

TEST_P(PreenchimentoFalhas, TheFillIsOneUnit)
{
    const PreenchimentoCase &c = GetParam();
    testdb::FaultWalk walk = Walk([&c](PreenchimentoMundo &m) { m.boletim.Falha = c.romaneioRecusa; });
    walk.unit = [this, &c] { world->Preenche(c.soProdutos); };
    walk.afterSuccess = [this, &c] {
        PreenchimentoMundo &m = *world;
        EXPECT_FALSE(m.erro) << *m.erro;
        QStringList pedidos;
        auto q = m.db.connection()->prepare("SELECT SEQUENCIAL_PEDIDO FROM TELVO_VEN.PEDIDO ORDER BY 1");
        for (q->execute(); q->next();)
            pedidos << QString::number(q->value(0).number);
        EXPECT_EQ(pedidos.join(QLatin1Char(',')).toStdString(), c.pedidos);
        EXPECT_EQ(m.db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO <> 9"), c.itens);
        EXPECT_EQ(m.MostrouAFalha(), false);
    };
    walk.afterFailure = [this](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        EXPECT_TRUE(world->MostrouAFalha()) << "a failed fill reported nothing: " << world->Mostrados();
    };
    EXPECT_GT(testdb::WalkWriteFaults(walk), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Preenchimentos, PreenchimentoFalhas,
    testing::Values(PreenchimentoCase{{"ANewOrderSavedPutOnTheManifestAndFilled"}, false, false, "1,9,10", 2},
                    PreenchimentoCase{{"ARefusedManifestDeletesTheNewOrder"}, false, true, "9,10", 0},
                    PreenchimentoCase{{"TheProductsOfAStoredOrder"}, true, false, "9,10", 2}),
    casetable::CaseName);

} // namespace
