// An order item's checks on post, through the record window and the real
// item window: the price rules and the cap, the stored price and unit, the
// item limits, the refusals with their texts, the credit limits and the
// expedition figures, and the header's total left alone by a refused item.

#include "PedidoItensFixture.h"

#include "CaseTable.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "PngPath.h"
#include "TQuery.h"

#include <QImage>
#include <QTest>

#include <vector>

namespace {

using testdb::num;
using testdb::text;

// What the user types in the item window.
struct DigitacaoItem
{
    const char *produto = "0600"; // nullptr: item 100 is changed
    const char *quantidade = "5";
    const char *preco = "12,00";   // nullptr: the window's own price, saved with the button
    int mensagens = 0;             // messages answered with OK before the window is left
    const char *corrige = nullptr; // the price typed again after a refusal
    std::function<void(TF_DigitacaoPedidoDetalheProduto &)> antes = {};
};

// Both products priced 12.00 on the order's table with a minimum of
// 10.1235; prices follow the table's rules.
class ValidacaoItem : public ItensPedido
{
protected:
    ValidacaoItem()
    {
        db.exec("UPDATE TELVO.CONFIG_TELVO SET UTILIZA_TABELA_PRECO = 1");
        db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO = 12, PRECO_MINIMO = 10.1235");
    }

    // Adds an item (or changes item 100) through the item window, typing
    // quantity and price; the window is left when it stays open.
    void Posta(TF_DigitacaoPedidoDetalhe &j, const DigitacaoItem &d)
    {
        for (int i = 0; i < d.mensagens; ++i)
            dialogs.Answer(mrOk);
        if (!d.produto) {
            ASSERT_TRUE(j.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(100.0)));
        }
        NaJanelaItem(d.produto ? j.B_Adiciona : j.B_Altera, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            if (d.antes)
                d.antes(w);
            if (d.produto)
                TypeOver(w.Codigo_Produto, QString::fromLatin1(d.produto));
            TypeOver(w.DBEdit2, QString::fromLatin1(d.quantidade));
            if (d.preco) {
                TypeOver(w.DBEdit3, QString::fromUtf8(d.preco));
            } else {
                QTest::mouseClick(w.B_Grava, Qt::LeftButton);
                ProcessPending();
            }
            // A refused save keeps the focus on the price, and leaving the
            // window would try it again: the user corrects the price, or
            // empties it to leave without saving.
            if (d.corrige)
                TypeOver(w.DBEdit3, QString::fromUtf8(d.corrige));
            else if (d.mensagens > 0 && w.isVisible() && w.ActiveControl() == w.DBEdit3)
                TypeOver(w.DBEdit3, QString());
            if (d.produto || w.isVisible())
                Sai(w);
        });
    }

    // The new item's column (the item other than 100).
    dbserver::Value Novo(const char *coluna)
    {
        return db.value(std::string("SELECT ") + coluna +
                        " FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO <> 100");
    }

    int Itens() { return db.count("TELVO_VEN.ITEM_PEDIDO"); }

    // What the checks showed, without the window's question on leaving.
    std::string Recusas() const
    {
        QStringList textos = dialogs.Texts();
        textos.removeAll(QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        return textos.join('|').toStdString();
    }

    // Leaves the record window; a header whose total took an item's change asks to be saved.
    void Fecha(TF_DigitacaoPedidoDetalhe &j)
    {
        if (RegistroAlterado(j.Lista()->MainTable))
            dialogs.Answer(mrNo);
        j.B_Sair->Click();
    }
};

// ---- price rules at the four-decimal boundary, the FIFO campaign and the cap

using PreparaItem = std::function<void(testdb::TestDatabase &)>;

// The order's customer may not go below its agreement price (the table's, 0% off).
void ComAcordo(testdb::TestDatabase &db)
{
    db.exec("UPDATE TELVO_VEN.PEDIDO SET CONDICAO_DESCONTO_ACRESCER = 1");
    db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO = 10.1235, PRECO_MINIMO = 0 WHERE SEQUENCIAL_PRODUTO = 7");
    db.insert(
        "TELVO_VEN.CONDICAO_DESCONTO",
        {{"ID_CONDICAO_DESCONTO", num(1)}, {"CODIGO_CLIENTE", num(100)}, {"DESCONTO_INSTRUCAO", num(0)}});
}

void ComLiberacao(testdb::TestDatabase &db, double preco)
{
    db.insert("TELVO_VEN.LIBERACAO_PRECO", {{"ID_LIBERACAO_PRECO", num(1)},
                                            {"CODIGO_EMPRESA", num(1)},
                                            {"CODIGO_CLIENTE", num(100)},
                                            {"SEQUENCIAL_TABELA_PRECO", num(1)},
                                            {"SEQUENCIAL_PRODUTO", num(7)},
                                            {"PRECO_LIBERADO", num(preco)},
                                            {"DATA_VENCIMENTO", testdb::date(2024, 5, 22)}});
}

// Table 1 derived from table 2 (number 20), which sells 0501 at 11.00
// when `comProduto`; the derived table keeps 0501 at 10.1235.
void ComTabelaDerivada(testdb::TestDatabase &db, bool comProduto)
{
    db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(2)},
                                         {"NUMERO_TABELA", num(20)},
                                         {"DESCRICAO", text("Base")},
                                         {"VARIACAO_UNIDADE_VENDIDA", num(0)}});
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET SEQUENCIAL_TABELA_PRECO_BASE = 2 WHERE "
            "SEQUENCIAL_TABELA_PRECO = 1");
    db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO = 10.1235 WHERE SEQUENCIAL_PRODUTO = 7");
    if (comProduto)
        db.insert("TELVO_VEN.ITEM_PRECO",
                  {{"SEQUENCIAL_TABELA_PRECO", num(2)}, {"SEQUENCIAL_PRODUTO", num(7)}, {"PRECO", num(11)}});
}

// Item 100 (0501) in FIFO campaign 901, whose price for 0501 is 10.1235;
// the window prices the item at the table's minimum, `minimo`.
void ComCampanhaFifo(testdb::TestDatabase &db, double minimo)
{
    db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MINIMO = :M WHERE SEQUENCIAL_PRODUTO = 7",
            {{"M", num(minimo)}});
    db.insert("TELVO_VEN.CAMPANHA_FIFO", {{"ID_CAMPANHA_FIFO", num(901)}, {"DESCRICAO", text("FIFO")}});
    db.insert("TELVO_VEN.CAMPANHA_FIFO_ITEM",
              {{"ID_CAMPANHA_FIFO", num(901)}, {"SEQUENCIAL_PRODUTO", num(7)}, {"PRECO_FIFO", num(10.1235)}});
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET ID_CAMPANHA_FIFO = 901 WHERE SEQUENCIAL_ITEM_PEDIDO = 100");
}

// 0501 capped at 12.50, without a minimum.
void ComPrecoMaximo(testdb::TestDatabase &db)
{
    db.exec(
        "UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MINIMO = 0, PRECO_MAXIMO = 12.5 WHERE SEQUENCIAL_PRODUTO = 7");
}

void ComAprovacao(testdb::TestDatabase &db, const char *metodo)
{
    ComPrecoMaximo(db);
    db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET NECESSITA_APROVACAO = 1");
    db.exec("UPDATE TELVO.CONFIG_TELVO SET CALCULO_FATURAMENTO = :M", {{"M", text(metodo)}});
}

struct RegraPrecoCase : casetable::NamedCase
{
    PreparaItem prepara;
    const char *preco;
    const char *mensagem; // the message shown; nullptr: none
    bool grava;
    double gravado = 0; // item 100's stored unit price
    // Typed after a refusal that focused the price field: leaving that field
    // tries the save again, so the user corrects the price to leave.
    const char *corrige = nullptr;
    const char *quantidade = "12"; // the stored 10: the item is not priced again
};

class RegraPrecoItemTest : public ValidacaoItem, public ::testing::WithParamInterface<RegraPrecoCase>
{
};

TEST_P(RegraPrecoItemTest, PrecoNoLimite)
{
    const RegraPrecoCase &c = GetParam();
    if (c.prepara)
        c.prepara(db);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        Posta(j, {.produto = nullptr,
                  .quantidade = c.quantidade,
                  .preco = c.preco,
                  .mensagens = c.mensagem ? 1 : 0,
                  .corrige = c.corrige});
        EXPECT_EQ(Recusas(), c.mensagem ? c.mensagem : "") << Mostrados();
        EXPECT_DOUBLE_EQ(Gravado("VALOR_UNITARIO", 100), c.grava || c.corrige ? c.gravado : 10)
            << "a refused change is not written";
        Fecha(j);
    });
}

const char *const Abaixo10_1235 = "Valor unitário não pode ser menor que 10,1235 !";

INSTANTIATE_TEST_SUITE_P(
    Regras, RegraPrecoItemTest,
    ::testing::Values(
        // The rules compare the typed price as it is stored, rounded to four
        // decimals: half a unit of the fourth decimal below the minimum is the
        // minimum, stored as such.
        RegraPrecoCase{{"MinimoIgual"}, {}, "10,1235", nullptr, true, 10.1235},
        RegraPrecoCase{{"MinimoMeioAbaixo"}, {}, "10,12345", nullptr, true, 10.1235},
        RegraPrecoCase{{"MinimoAbaixo"}, {}, "10,12344", Abaixo10_1235, false, 10.1235, "10,1235"},
        RegraPrecoCase{{"AbaixoDaTabelaPermitido"},
                       [](testdb::TestDatabase &db) {
                           db.exec("UPDATE TELVO_VEN.PARAMETROS SET ITEM_PEDIDO_ABAIXO_TABELA = 1");
                       },
                       "9,00",
                       nullptr,
                       true,
                       9},
        RegraPrecoCase{{"SemTabelaDePrecoArredondado"},
                       [](testdb::TestDatabase &db) {
                           db.exec("UPDATE TELVO.CONFIG_TELVO SET UTILIZA_TABELA_PRECO = 0");
                       },
                       "10,12345",
                       nullptr,
                       true,
                       10.1235},
        // Agreement and released prices the same way.
        RegraPrecoCase{{"AcordoIgual"}, ComAcordo, "10,1235", nullptr, true, 10.1235},
        RegraPrecoCase{{"AcordoAbaixo"}, ComAcordo, "10,12344", Abaixo10_1235, false, 10.1235, "10,1235"},
        RegraPrecoCase{{"AcordoLiberadoIgual"},
                       [](testdb::TestDatabase &db) {
                           ComAcordo(db);
                           ComLiberacao(db, 10.1235);
                       },
                       "10,1235",
                       nullptr,
                       true,
                       10.1235},
        RegraPrecoCase{{"AcordoLiberadoAbaixo"},
                       [](testdb::TestDatabase &db) {
                           ComAcordo(db);
                           ComLiberacao(db, 10.1235);
                       },
                       "10,12344",
                       Abaixo10_1235,
                       false,
                       10.1235,
                       "10,1235"},
        RegraPrecoCase{{"DerivadaIgual"},
                       [](testdb::TestDatabase &db) { ComTabelaDerivada(db, true); },
                       "10,1235",
                       nullptr,
                       true,
                       10.1235},
        RegraPrecoCase{{"DerivadaAbaixo"},
                       [](testdb::TestDatabase &db) { ComTabelaDerivada(db, true); },
                       "10,12344",
                       Abaixo10_1235,
                       false,
                       10.1235,
                       "10,1235"},
        RegraPrecoCase{{"DerivadaSemProdutoNaBase"},
                       [](testdb::TestDatabase &db) { ComTabelaDerivada(db, false); },
                       "10,50",
                       "O Produto 0501 não está informado na Tabela Base 20 .Verifique!",
                       false},
        // A campaign item is held to the campaign price alone, and the window
        // prices it at that price, whatever the table's minimum; an item whose
        // quantity stays keeps the price it had, below the campaign's.
        RegraPrecoCase{
            {"FifoAbaixo"},
            [](testdb::TestDatabase &db) { ComCampanhaFifo(db, 10.1234); },
            nullptr,
            "Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ 10,1235 ) !",
            false,
            0,
            nullptr,
            "10"},
        RegraPrecoCase{{"FifoPrecoDaCampanha"},
                       [](testdb::TestDatabase &db) { ComCampanhaFifo(db, 12); },
                       nullptr,
                       nullptr,
                       true,
                       10.1235},
        RegraPrecoCase{
            {"SemCampanhaMinimoRecusa"},
            [](testdb::TestDatabase &db) {
                db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MINIMO = 11 WHERE SEQUENCIAL_PRODUTO = 7");
            },
            "10,50",
            "Valor unitário não pode ser menor que 11,0000 !",
            false,
            11,
            "11,00"},
        // The price cap.
        RegraPrecoCase{{"MaximoAcimaDoPreco"}, ComPrecoMaximo, "12,50", nullptr, true, 12.5},
        RegraPrecoCase{
            {"AcimaDoMaximo"}, ComPrecoMaximo, "12,60", "O valor máximo permitido é de R$ 12,5000", false},
        RegraPrecoCase{{"LiberacaoCobreOMaximo"},
                       [](testdb::TestDatabase &db) {
                           ComPrecoMaximo(db);
                           ComLiberacao(db, 13);
                       },
                       "12,60",
                       nullptr,
                       true,
                       12.6},
        RegraPrecoCase{{"LiberacaoAbaixoDoPreco"},
                       [](testdb::TestDatabase &db) {
                           ComPrecoMaximo(db);
                           ComLiberacao(db, 12.55);
                       },
                       "12,60",
                       "O valor máximo permitido é de R$ 12,5500",
                       false},
        RegraPrecoCase{{"CategoriaAprovaNoMetodoO"},
                       [](testdb::TestDatabase &db) { ComAprovacao(db, "METODO_O"); },
                       "12,60",
                       "O valor máximo permitido é de R$ 12,5000. O Pedido será enviado para Aprovação!",
                       true,
                       12.6},
        RegraPrecoCase{{"CategoriaSemMetodoORecusa"},
                       [](testdb::TestDatabase &db) { ComAprovacao(db, "METODO_J"); },
                       "12,60",
                       "O valor máximo permitido é de R$ 12,5000",
                       false},
        RegraPrecoCase{{"MaximoZeroRecusaTodoPreco"},
                       [](testdb::TestDatabase &db) {
                           db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MINIMO = 0, PRECO_MAXIMO = 0 "
                                   "WHERE SEQUENCIAL_PRODUTO = 7");
                       },
                       "0,50",
                       "O valor máximo permitido é de R$ 0,0000",
                       false},
        RegraPrecoCase{{"SemMaximoSemTeto"}, {}, "99,00", nullptr, true, 99},
        RegraPrecoCase{
            {"FifoSemTeto"},
            [](testdb::TestDatabase &db) {
                ComCampanhaFifo(db, 12);
                db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MAXIMO = 10 WHERE SEQUENCIAL_PRODUTO = 7");
            },
            nullptr,
            nullptr,
            true,
            10.1235}),
    casetable::CaseName);

// ---- refusals of a changed item, each with its text

struct RecusaItemCase : casetable::NamedCase
{
    PreparaItem prepara;
    const char *quantidade;
    const char *mensagem; // nullptr: stored
    // Set on the record window once it is open, as its openings would.
    std::function<void(TF_DigitacaoPedidoDetalhe &)> janela = {};
};

class RecusaItemTest : public ValidacaoItem, public ::testing::WithParamInterface<RecusaItemCase>
{
};

TEST_P(RecusaItemTest, RecusaComTexto)
{
    const RecusaItemCase &c = GetParam();
    if (c.prepara)
        c.prepara(db);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        if (c.janela)
            c.janela(j);
        const double total = Campo("VALOR_TOTAL")->AsFloat();
        Posta(j, {.produto = nullptr,
                  .quantidade = c.quantidade,
                  .preco = "12,00",
                  .mensagens = c.mensagem ? 1 : 0});
        EXPECT_EQ(Recusas(), c.mensagem ? c.mensagem : "") << Mostrados();
        EXPECT_DOUBLE_EQ(Gravado("VALOR_UNITARIO", 100), c.mensagem ? 10 : 12);
        if (c.mensagem) {
            EXPECT_DOUBLE_EQ(Campo("VALOR_TOTAL")->AsFloat(), total) << "the header's total stays";
        }
        Fecha(j);
    });
}

// Item 100 billed in `unidade`, through `produto` (its own code when empty),
// with `material`'s conversion to that unit.
PreparaItem ComFaturamento(const char *unidade, double produto, const char *material)
{
    return [=](testdb::TestDatabase &db) {
        for (const char *u : {"CX", "UN"})
            db.insert("TELVO_MAT.UNIDADE_MEDIDA",
                      {{"CODIGO_UNIDADE_MEDIDA", text(u)}, {"DESCRICAO", text(u)}});
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET UNIDADE_MEDIDA_FATURAMENTO = :U, "
                "SEQUENCIAL_PRODUTO_FATURAMENTO = :P",
                {{"U", text(unidade)}, {"P", produto ? num(produto) : dbserver::Value::null()}});
        if (material)
            db.insert("TELVO_MAT.CONVERSAO_UNIDADE",
                      {{"CODIGO_MATERIAL", text(material)}, {"CODIGO_UNIDADE_FATURAMENTO", text(unidade)}});
    };
}

PreparaItem ComandosItem(std::vector<const char *> comandos)
{
    return [=](testdb::TestDatabase &db) {
        for (const char *sql : comandos)
            db.exec(sql);
    };
}

// The switches the item checks read: the window takes them from the customer
// and the category each time it reads those, so they are the rows' own.
const char *const kExigePedidoCompra = "UPDATE TELVO_FIN.CLIENTE SET EXIGE_INF_PEDIDO_COMPRA_XML = 1";
// Such a customer's order carries its purchase-order number, or it cannot be left.
const char *const kComPedidoCliente = "UPDATE TELVO_VEN.PEDIDO SET PEDIDO_CLIENTE = 'OC-77'";
const char *const kExigeQuantidadeAuxiliar =
    "UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET INFORMAR_QTDE_AUX_MOV_ESTOQUE = 1";
const char *const kFaturamentoMetodoM = "UPDATE TELVO.CONFIG_TELVO SET CALCULO_FATURAMENTO = 'METODO_M'";

const char *const UnidadeNaoPermitida =
    "Unidade de Medida não permitida! É preciso cadastrar esta unidade de "
    "medida nas conversões de unidade do cadastro de produto.";

INSTANTIATE_TEST_SUITE_P(
    Recusas, RecusaItemTest,
    ::testing::Values(
        RecusaItemCase{{"Aceito"}, {}, "12", nullptr},
        RecusaItemCase{{"LinhaNaoLiberada"},
                       ComandosItem({"DELETE FROM TELVO_VEN.LINHA_REPRESENTANTE"}),
                       "12",
                       "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as "
                       "preferências do cadastro do agente."},
        RecusaItemCase{
            {"SemPesoLiquido"},
            ComandosItem({"UPDATE TELVO_VEN.PRODUTO SET PESO_LIQUIDO = 0 WHERE SEQUENCIAL_PRODUTO = 7"}),
            "12",
            "Produto sem Peso Líquido Cadastrado!"},
        RecusaItemCase{
            {"ServicoSemPeso"},
            ComandosItem({"UPDATE TELVO_VEN.PRODUTO SET PESO_LIQUIDO = 0 WHERE SEQUENCIAL_PRODUTO = 7",
                          "UPDATE TELVO_MAT.MATERIAL SET TIPO_MATERIAL = 'S' WHERE CODIGO_MATERIAL = 'M1'"}),
            "12",
            nullptr},
        RecusaItemCase{
            {"VendaNaoLiberada"},
            ComandosItem({"UPDATE TELVO_VEN.ITEM_PRECO SET VENDA_LIBERADA = 0 WHERE SEQUENCIAL_PRODUTO = 7"}),
            "12",
            "Este produto não está liberado na tabela de preço ! "},
        RecusaItemCase{{"ForaDaTabela"},
                       [](testdb::TestDatabase &db) {
                           ComTabelaDerivada(db, false);
                           db.insert("TELVO_VEN.ITEM_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(2)},
                                                              {"SEQUENCIAL_PRODUTO", num(7)},
                                                              {"PRECO", num(12)}});
                           db.exec("DELETE FROM TELVO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = 1 "
                                   "AND SEQUENCIAL_PRODUTO = 7");
                       },
                       "12",
                       "Este produto não pertence à esta tabela! "},
        RecusaItemCase{{"UnidadeSemConversao"}, ComFaturamento("CX", 0, nullptr), "12", UnidadeNaoPermitida},
        RecusaItemCase{{"UnidadeComConversao"}, ComFaturamento("CX", 0, "M1"), "12", nullptr},
        RecusaItemCase{
            {"UnidadeDoProdutoFaturado"}, ComFaturamento("CX", 8, "M1"), "12", UnidadeNaoPermitida},
        RecusaItemCase{{"UnidadeDoProdutoFaturadoConvertida"}, ComFaturamento("CX", 8, "M2"), "12", nullptr},
        RecusaItemCase{
            {"CriterioNaMesmaUnidade"},
            [](testdb::TestDatabase &db) {
                ComFaturamento("UN", 0, "M1")(db); // the unit item's own unit
                db.exec("UPDATE TELVO_VEN.PARAMETROS SET HABILITA_CRITERIO_FATURAMENTO = 1");
            },
            "12",
            "A unidade de medida do critério de faturamento tem que ser diferente da unidade de medida "
            "informada no folder geral opção \"Tipo de Medida\"."},
        RecusaItemCase{
            {"AgrupadoNaPlataforma"},
            ComandosItem(
                {"UPDATE TELVO.CONFIG_TELVO SET UTILIZA_PEDIDO_PLATAFORMA = '1'",
                 "UPDATE TELVO_VEN.PEDIDO SET PEDIDO_PLATAFORMA = 1",
                 "INSERT INTO TELVO_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) "
                 "VALUES (1, 99)",
                 "INSERT INTO TELVO_VEN.ITEM_DISTRIBUICAO_PEDIDO (ID_ITEM_DISTRIBUICAO_PEDIDO, "
                 "SEQUENCIAL_PEDIDO, ID_DISTRIBUICAO_PEDIDO) VALUES (1, 10, 1)"}),
            "12",
            "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!"},
        RecusaItemCase{
            {"GeradoPeloAgrupamento"},
            ComandosItem(
                {"UPDATE TELVO.CONFIG_TELVO SET UTILIZA_PEDIDO_PLATAFORMA = '1'",
                 "INSERT INTO TELVO_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) "
                 "VALUES (1, 10)"}),
            "12",
            "Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. É necessário "
            "Desfazer o Agrupamento para efetuar a alteração!"},
        RecusaItemCase{
            {"AgrupamentoSemPlataforma"},
            ComandosItem(
                {"INSERT INTO TELVO_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) "
                 "VALUES (1, 10)"}),
            "12",
            nullptr},
        RecusaItemCase{{"PedidoCompraSemItem"},
                       ComandosItem({kExigePedidoCompra, kComPedidoCliente}),
                       "12",
                       "ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!"},
        RecusaItemCase{{"PedidoCompraSemProduto"},
                       ComandosItem({kExigePedidoCompra, kComPedidoCliente,
                                     "UPDATE TELVO_VEN.ITEM_PEDIDO SET CODIGO_ITEM_PEDIDO_CLIENTE = 3"}),
                       "12",
                       "ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!"},
        RecusaItemCase{{"PedidoCompraInformado"},
                       ComandosItem({kExigePedidoCompra, kComPedidoCliente,
                                     "UPDATE TELVO_VEN.ITEM_PEDIDO SET CODIGO_ITEM_PEDIDO_CLIENTE = 3, "
                                     "CODIGO_PRODUTO_CLIENTE = 'C-77'"}),
                       "12",
                       nullptr},
        RecusaItemCase{{"SemQuantidadeAuxiliar"},
                       ComandosItem({kExigeQuantidadeAuxiliar, kFaturamentoMetodoM,
                                     "UPDATE TELVO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B'",
                                     "UPDATE TELVO_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = 1"}),
                       "12",
                       "ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!",
                       // The method the list reads when it is shown.
                       [](TF_DigitacaoPedidoDetalhe &j) {
                           j.Lista()->vCalculoFaturamento = QStringLiteral("METODO_M");
                       }},
        RecusaItemCase{{"QuantidadeAuxiliarSoNoModoB"},
                       ComandosItem({"UPDATE TELVO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'L'"}),
                       "12",
                       nullptr,
                       [](TF_DigitacaoPedidoDetalhe &j) { j.vExigeInfQtdeAuxiliar = 1; }}),
    casetable::CaseName);

// ---- how many items an order may hold

struct LimiteItensCase : casetable::NamedCase
{
    const char *config; // the configuration's limits
    int guardados;      // items stored before the post (item 100 included)
    bool novo;          // a new item, else item 100 changed
    const char *mensagem;
};

class LimiteItensTest : public ValidacaoItem, public ::testing::WithParamInterface<LimiteItensCase>
{
};

TEST_P(LimiteItensTest, ItensContados)
{
    const LimiteItensCase &c = GetParam();
    db.exec(c.config);
    for (int i = 1; i < c.guardados; ++i)
        Item(100 + i, 10);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        Posta(j, {.produto = c.novo ? "0600" : nullptr, .mensagens = c.mensagem ? 1 : 0});
        EXPECT_EQ(Recusas(), c.mensagem ? c.mensagem : "") << Mostrados();
        EXPECT_EQ(Itens(), c.guardados + (c.novo && !c.mensagem ? 1 : 0));
        Fecha(j);
    });
}

const char *const LimiteDez = "UPDATE TELVO.CONFIG_TELVO SET LIMITE_ITENS_PEDIDO = 10";
const char *const NotaDeTrinta =
    "UPDATE TELVO.CONFIG_TELVO SET CODIGO_PAIS_EMPRESA = 5860, TOTAL_ITENS_NOTA = 30";

INSTANTIATE_TEST_SUITE_P(
    Limites, LimiteItensTest,
    ::testing::Values(
        LimiteItensCase{{"DecimoDeDez"}, LimiteDez, 9, true, nullptr},
        LimiteItensCase{{"DecimoPrimeiroDeDez"},
                        LimiteDez,
                        10,
                        true,
                        "Quantidade de itens maior que a quantidade permitida."},
        LimiteItensCase{{"AlteracaoNaoConta"}, LimiteDez, 10, false, nullptr},
        LimiteItensCase{{"TrigesimoNaNota"}, NotaDeTrinta, 29, true, nullptr},
        LimiteItensCase{{"TrigesimoPrimeiroNaNota"},
                        NotaDeTrinta,
                        30,
                        true,
                        "Este pedido excedeu o total de 30 itens! Por favor, gere um novo pedido! "},
        LimiteItensCase{{"NotaSemPaisNaoConta"},
                        "UPDATE TELVO.CONFIG_TELVO SET CODIGO_PAIS_EMPRESA = 1058, TOTAL_ITENS_NOTA = 30",
                        30,
                        true,
                        nullptr}),
    casetable::CaseName);

// ---- the customer's limits for what the post adds to the order (100 on it)

struct LimiteCreditoCase : casetable::NamedCase
{
    const char *cliente; // the customer's limits
    double outroPedidoDoDia;
    DigitacaoItem digitacao;
    const char *mensagem;
};

class LimiteCreditoItemTest : public ValidacaoItem, public ::testing::WithParamInterface<LimiteCreditoCase>
{
};

TEST_P(LimiteCreditoItemTest, LimiteDoCliente)
{
    const LimiteCreditoCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MINIMO = 0");
    db.exec(c.cliente);
    if (c.outroPedidoDoDia > 0) {
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(20)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"CODIGO_CLIENTE", num(100)},
                                       {"SITUACAO", text("A")},
                                       {"DATA_EMISSAO", testdb::date(2024, 5, 22, 15)}});
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(200)},
                                            {"SEQUENCIAL_PEDIDO", num(20)},
                                            {"SEQUENCIAL_PRODUTO", num(7)},
                                            {"TIPO_UNIDADE_MEDIDA", text("U")},
                                            {"QUANTIDADE", num(10)},
                                            {"VALOR_UNITARIO", num(c.outroPedidoDoDia / 10)}});
    }
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        DigitacaoItem d = c.digitacao;
        d.mensagens = c.mensagem ? 1 : 0;
        Posta(j, d);
        EXPECT_EQ(Recusas(), c.mensagem ? c.mensagem : "") << Mostrados();
        const bool gravou = db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10") == 2 ||
                            Gravado("QUANTIDADE", 100) != 10;
        EXPECT_EQ(gravou, c.mensagem == nullptr);
        Fecha(j);
    });
}

const char *const TextoPorPedido = "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !";

const char *const LimiteDoDia = "UPDATE TELVO_FIN.CLIENTE SET LIMITE_PEDIDO = 1000, TIPO_LIMITE_PEDIDO = 'D'";
const char *const TextoPorDia = "Valor do Pedido Ultrapassou o limite por Dia do Cliente !";

INSTANTIATE_TEST_SUITE_P(
    Credito, LimiteCreditoItemTest,
    ::testing::Values(
        // A new item of 5 units of 1.2 kg at 12.00 adds 72 to an order of 150
        // (10 units of 1.5 kg at 10.00).
        LimiteCreditoCase{
            {"NovoDentroDoLimite"}, "UPDATE TELVO_FIN.CLIENTE SET LIMITE_PEDIDO = 222", 0, {}, nullptr},
        LimiteCreditoCase{
            {"NovoAcimaDoLimite"}, "UPDATE TELVO_FIN.CLIENTE SET LIMITE_PEDIDO = 221", 0, {}, TextoPorPedido},
        // The day's limit of 1000 with 900 on another order of the day: the
        // same limit per order passes what the day refuses.
        LimiteCreditoCase{
            {"PorPedidoIgnoraODia"}, "UPDATE TELVO_FIN.CLIENTE SET LIMITE_PEDIDO = 1000", 900, {}, nullptr},
        LimiteCreditoCase{{"PorDia"}, LimiteDoDia, 900, {}, TextoPorDia},
        // With 950 on the day's other order, the day is over its limit
        // already: item 100 (10 units of 1.5 kg at 10.00) falling skips
        // the limits, rising is refused.
        LimiteCreditoCase{{"AlteradoCaindoIgnoraLimites"},
                          LimiteDoDia,
                          950,
                          {.produto = nullptr, .quantidade = "8", .preco = "5,00"},
                          nullptr},
        LimiteCreditoCase{{"AlteradoSubindo"},
                          LimiteDoDia,
                          950,
                          {.produto = nullptr, .quantidade = "12", .preco = "10,00"},
                          TextoPorDia}),
    casetable::CaseName);

// A refused item leaves the header's total as it was, so the next item's
// limit test does not count it: order of 150 (10 units of 1.5 kg at 10.00),
// per-order limit 260, two new items of 72, the first refused at the
// purchase-order data.
TEST_F(ValidacaoItem, ItemRecusadoNaoSomaNoTotalDoPedido)
{
    db.exec("UPDATE TELVO_FIN.CLIENTE SET LIMITE_PEDIDO = 260");
    db.exec(kExigePedidoCompra);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        const double total = Campo("VALOR_TOTAL")->AsFloat();
        Posta(j, {.mensagens = 1});
        EXPECT_EQ(dialogs.Texts().value(0).toStdString(),
                  "ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!");
        EXPECT_DOUBLE_EQ(Campo("VALOR_TOTAL")->AsFloat(), total);
        EXPECT_EQ(Itens(), 1);

        // The customer no longer asks for it; the window reads that with the customer.
        db.exec("UPDATE TELVO_FIN.CLIENTE SET EXIGE_INF_PEDIDO_COMPRA_XML = 0");
        j.vExigeInfPedidoCompraXML = 0;
        Posta(j, {});
        EXPECT_EQ(Itens(), 2) << Mostrados();
        EXPECT_DOUBLE_EQ(Campo("VALOR_TOTAL")->AsFloat(), total + 72);
        EXPECT_FALSE(dialogs.Texts().contains(QString::fromUtf8(TextoPorPedido))) << Mostrados();
        Fecha(j);
    });
}

// ---- what item 100 counts as expedited once changed

struct ExpedicaoItemCase : casetable::NamedCase
{
    const char *modo;
    bool etiquetado; // the stored item has a tag
    const char *quantidade;
    double expedido, quantidadeExpedido, quantidadePeso;
};

class ExpedicaoItemTest : public ValidacaoItem, public ::testing::WithParamInterface<ExpedicaoItemCase>
{
};

TEST_P(ExpedicaoItemTest, FigurasDoBanco)
{
    const ExpedicaoItemCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = :M, EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = 10, "
            "QUANTIDADE_PESO = 15",
            {{"M", text(c.modo)}});
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = 1");
    if (c.etiquetado)
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", num(1)},
                                                 {"SEQUENCIAL_ITEM_PEDIDO", num(100)},
                                                 {"NUMERO_CAIXA", num(77)}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        Posta(j, {.produto = nullptr, .quantidade = c.quantidade, .preco = "12,00"});
        EXPECT_DOUBLE_EQ(Gravado("VALOR_UNITARIO", 100), 12) << Mostrados();
        EXPECT_DOUBLE_EQ(Gravado("EXPEDIDO", 100), c.expedido);
        EXPECT_DOUBLE_EQ(Gravado("QUANTIDADE_EXPEDIDO", 100), c.quantidadeExpedido);
        EXPECT_DOUBLE_EQ(Gravado("QUANTIDADE_PESO", 100), c.quantidadePeso);
        Fecha(j);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Expedicao, ExpedicaoItemTest,
    ::testing::Values(ExpedicaoItemCase{{"EtiquetadoDoBanco"}, "L", true, "10", 1, 10, 15},
                      ExpedicaoItemCase{{"SemEtiquetaZera"}, "L", false, "10", 0, 0, 0},
                      ExpedicaoItemCase{{"CresceuNaoExpedido"}, "L", true, "12", 0, 10, 15},
                      ExpedicaoItemCase{{"ModoBExpedido"}, "B", false, "10", 1, 0, 0},
                      ExpedicaoItemCase{{"ModoBCresceuExpedido"}, "B", true, "12", 1, 10, 15}),
    casetable::CaseName);

// ---- a re-invoiced item of an incident report ships what it re-invoices

struct RefaturamentoItemCase : casetable::NamedCase
{
    const char *tipo; // the stored unit letter
    double quantidade, pesoLiquido, pesoBruto;
    const char *nova;
    double quantidadeExpedido, quantidadePeso, pesoBrutoGravado;
};

class RefaturamentoItemTest : public ValidacaoItem,
                              public ::testing::WithParamInterface<RefaturamentoItemCase>
{
};

TEST_P(RefaturamentoItemTest, QuantidadesRefaturadas)
{
    const RefaturamentoItemCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET TIPO_UNIDADE_MEDIDA = :T, QUANTIDADE = :Q",
            {{"T", text(c.tipo)}, {"Q", num(c.quantidade)}});
    db.exec("UPDATE TELVO_VEN.PRODUTO SET PESO_LIQUIDO = :L, PESO_BRUTO = :B WHERE SEQUENCIAL_PRODUTO = 7",
            {{"L", num(c.pesoLiquido)}, {"B", num(c.pesoBruto)}});
    db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MINIMO = 0");
    Altera(
        10,
        [&](TF_DigitacaoPedidoDetalhe &j) {
            // An incident's order saves the item with the button, not on leaving the price.
            Posta(j, {.produto = nullptr, .quantidade = c.nova, .preco = nullptr});
            EXPECT_DOUBLE_EQ(Gravado("QUANTIDADE", 100), QString::fromLatin1(c.nova).toDouble())
                << Mostrados();
            EXPECT_DOUBLE_EQ(Gravado("QUANTIDADE_EXPEDIDO", 100), c.quantidadeExpedido);
            EXPECT_DOUBLE_EQ(Gravado("QUANTIDADE_PESO", 100), c.quantidadePeso);
            EXPECT_DOUBLE_EQ(Gravado("QUANTIDADE_PESO_BRUTO", 100), c.pesoBrutoGravado);
            Fecha(j);
        },
        QStringLiteral("BO"));
}

INSTANTIATE_TEST_SUITE_P(Refaturamento, RefaturamentoItemTest,
                         ::testing::Values(
                             // 90 kg of a 20 kg product: Round(4.5) is 4 (ties to even); the gross
                             // weight adds a 0.5 kg tare per unit.
                             RefaturamentoItemCase{{"PesoDe100Para90"}, "P", 100, 20, 20.5, "90", 4, 90, 92},
                             // Units weigh their net weight each, as the order's total weight counts them.
                             RefaturamentoItemCase{
                                 {"UnidadesDe10Para8"}, "U", 10, 1.5, 1.6, "8", 8, 12, 8.8}),
                         casetable::CaseName);

// ---- the stored unit letters

TEST_F(ValidacaoItem, LetrasDaUnidadeGravadas)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_EQ(j.Q_Item_Pedido->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString(), "UN")
            << "as the grid shows it";
        Posta(j, {.produto = nullptr, .quantidade = "12"});
        Posta(j, {.produto = "0501", .quantidade = "3"});
        Fecha(j);
    });
    EXPECT_EQ(
        db.value("SELECT TIPO_UNIDADE_MEDIDA FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 100")
            .bytes,
        "U");
    EXPECT_EQ(Novo("TIPO_UNIDADE_MEDIDA").bytes, "P") << Mostrados();
}

// A quantity of 0 does not save on leaving the price; the button's save is refused.
TEST_F(ValidacaoItem, QuantidadeZeroRecusada)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        Posta(j, {.produto = nullptr, .quantidade = "0", .preco = nullptr, .mensagens = 1});
        EXPECT_EQ(dialogs.Texts().value(0).toStdString(),
                  "Valor inválido para o campo quantidade.\rValor informado: 0");
        EXPECT_DOUBLE_EQ(Gravado("QUANTIDADE", 100), 10);
        Fecha(j);
    });
}

// ---- the minimum prices of a mix order

// Table 1 negotiates a product mix per order; item 100 holds 120 units of
// 0501, whose minimum is 10.50 from no quantity, 9.00 from 110 and 8.00 from 140.
class PrecoMinimoMix : public ValidacaoItem
{
protected:
    PrecoMinimoMix()
    {
        db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1");
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE = 120");
        db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MINIMO = 10.5 WHERE SEQUENCIAL_PRODUTO = 7");
        Faixas(7, {{0, 10.5}, {110, 9}, {140, 8}});
    }

    void Faixas(double produto, std::initializer_list<std::pair<double, double>> faixas)
    {
        for (const auto &[minima, preco] : faixas)
            db.insert("TELVO_VEN.ITEM_PRECO_QUANTIDADE", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                                          {"SEQUENCIAL_PRODUTO", num(produto)},
                                                          {"QUANTIDADE_MINIMA", num(minima)},
                                                          {"PRECO_MINIMO", num(preco)}});
    }

    void Prevista(double quantidade)
    {
        db.exec("UPDATE TELVO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = :Q", {{"Q", num(quantidade)}});
    }

    static QString MinimoMostrado(TF_DigitacaoPedidoDetalhe &j)
    {
        return j.Q_Item_Pedido->FieldByName("PRECO_MINIMO")->AsString();
    }
};

struct MinimoMixCase : casetable::NamedCase
{
    double prevista;
    const char *mostrado;
};

class MinimoMixTest : public PrecoMinimoMix, public ::testing::WithParamInterface<MinimoMixCase>
{
};

TEST_P(MinimoMixTest, MaiorEntrePrevistaETotal)
{
    Prevista(GetParam().prevista);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_EQ(MinimoMostrado(j), GetParam().mostrado);
        EXPECT_FALSE(j.Q_Item_Pedido->UpdatesPending()) << "a display value, never written";
        Fecha(j);
    });
    EXPECT_DOUBLE_EQ(Gravado("VALOR_UNITARIO", 100), 10);
}

INSTANTIATE_TEST_SUITE_P(Mix, MinimoMixTest,
                         ::testing::Values(MinimoMixCase{{"TotalAcimaDaPrevista"}, 100, "9,0000"},
                                           MinimoMixCase{{"PrevistaAcimaDoTotal"}, 150, "8,0000"}),
                         casetable::CaseName);

TEST_F(PrecoMinimoMix, PrevistaDigitadaRecalculaMinimo)
{
    Prevista(100);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_EQ(MinimoMostrado(j), "9,0000");
        j.gbQuantidadeNegociada->SetVisible(true); // as the mix order's opening shows it
        TypeOver(j.edtQuantidadePrevista, "150");
        EXPECT_DOUBLE_EQ(Campo("RESTANTE_MIX_PRODUTO")->AsFloat(), 30);
        EXPECT_TRUE(j.QuantidadePrevista_OK);
        EXPECT_EQ(MinimoMostrado(j), "8,0000");
        j.resize(1280, 720);
        ProcessPending();
        EXPECT_TRUE(j.grab().toImage().save(testsupport::PngPath(QStringLiteral("pedido_preco_minimo.png"))));
        Fecha(j);
    });
}

const char *const PerguntaPrevista =
    "ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja atualizar a quantidade prevista e "
    "prosseguir?\r(Obs: O Valor Unitário Mínimo será calculado com base na nova quantidade prevista).";

struct CalculaMixCase : casetable::NamedCase
{
    double prevista;
    int resposta; // 0: no question
    double previstaDepois, unitario;
};

class CalculaMixTest : public PrecoMinimoMix, public ::testing::WithParamInterface<CalculaMixCase>
{
};

TEST_P(CalculaMixTest, MinimoDoTotalGravado)
{
    const CalculaMixCase &c = GetParam();
    Prevista(c.prevista);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        if (c.resposta)
            dialogs.Answer(c.resposta);
        j.btnCalcular->SetEnabled(true); // as an open mix order with items has it
        j.btnCalcular->Click();
        EXPECT_EQ(dialogs.Texts().contains(QString::fromUtf8(PerguntaPrevista)), c.resposta != 0)
            << Mostrados();
        EXPECT_DOUBLE_EQ(Campo("QUANTIDADE_PREVISTA")->AsFloat(), c.previstaDepois);
        Fecha(j);
    });
    EXPECT_DOUBLE_EQ(Gravado("VALOR_UNITARIO", 100), c.unitario);
    if (c.unitario == 9) {
        EXPECT_DOUBLE_EQ(Gravado("VALOR_UNITARIO_MINIMO", 100), 9);
        EXPECT_DOUBLE_EQ(Gravado("PESO_MINIMO_NEGOCIADO", 100), 110);
        EXPECT_DOUBLE_EQ(Gravado("VALOR_UNITARIO_TABELA", 100), 10.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Mix, CalculaMixTest,
                         ::testing::Values(CalculaMixCase{{"PrevistaAtingida"}, 100, 0, 100, 9},
                                           CalculaMixCase{{"RestanteAtualizaPrevista"}, 150, mrYes, 120, 9},
                                           CalculaMixCase{{"RestanteRecusado"}, 150, mrNo, 150, 10}),
                         casetable::CaseName);

// Every item's update commits by itself: 0600's minimum weight does not fit
// its column, so the first item stays updated and the third is not reached.
TEST_F(PrecoMinimoMix, FalhaDeixaAnterioresGravados)
{
    Prevista(100);
    Item(101, 10);
    Item(102, 10);
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = 8, QUANTIDADE = 100 WHERE "
            "SEQUENCIAL_ITEM_PEDIDO = 101");
    db.insert(
        "TELVO_VEN.FATOR_TABELA_PRECO",
        {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"SEQUENCIAL_PRODUTO", num(8)}, {"FATOR", num(99999999)}});
    Faixas(8, {{5e9, 7}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        dialogs.Answer(mrOk);
        j.btnCalcular->SetEnabled(true);
        QTest::mouseClick(j.btnCalcular, Qt::LeftButton);
        ProcessPending();
        EXPECT_TRUE(dialogs.Texts().value(0).contains(QStringLiteral("ORA-"))) << Mostrados();
        EXPECT_EQ(j.Q_Item_Pedido->RecordCount(), 3) << "the items reopened";
        Fecha(j);
    });
    EXPECT_DOUBLE_EQ(Gravado("VALOR_UNITARIO", 100), 8);
    EXPECT_DOUBLE_EQ(Gravado("VALOR_UNITARIO", 101), 10);
    EXPECT_DOUBLE_EQ(Gravado("VALOR_UNITARIO", 102), 10);
}

// Invoiced by another session while the item is being changed.
TEST_F(ValidacaoItem, PedidoFaturadoNoBancoRecusaOItem)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        Posta(j, {.produto = nullptr,
                  .quantidade = "12",
                  .mensagens = 1,
                  .antes = [&](TF_DigitacaoPedidoDetalheProduto &) {
                      db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 10");
                  }});
        EXPECT_EQ(Recusas(), "Alteração não permitida! O Pedido já foi faturado!");
        EXPECT_DOUBLE_EQ(Gravado("QUANTIDADE", 100), 10);
        Fecha(j);
    });
}

// An item stores a price table of its own only when it differs from the order's.
TEST_F(ValidacaoItem, TabelaPropriaIgualAoPedidoGravadaVazia)
{
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET SEQUENCIAL_TABELA_PRECO = 1");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        Posta(j, {.produto = nullptr, .quantidade = "12"});
        Fecha(j);
    });
    EXPECT_EQ(Gravado("QUANTIDADE", 100), 12) << Mostrados();
    EXPECT_TRUE(
        db.value(
              "SELECT SEQUENCIAL_TABELA_PRECO FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 100")
            .isNull());
}

TEST(RotinasNumericasPedido, ExemplosDaJanela)
{
    EXPECT_DOUBLE_EQ(TF_DigitacaoPedidoDetalhe::ArredondaCasasDecimais(2, 0.125), 0.12);
    EXPECT_DOUBLE_EQ(TF_DigitacaoPedidoDetalhe::ArredondaCasasDecimais(2, 0.375), 0.38);
    EXPECT_DOUBLE_EQ(TF_DigitacaoPedidoDetalhe::TruncaCasasDecimais(4, 1.23456), 1.2345);
    EXPECT_DOUBLE_EQ(TF_DigitacaoPedidoDetalhe::TruncaCasasDecimais(4, -1.23456), -1.2345);
}

} // namespace
