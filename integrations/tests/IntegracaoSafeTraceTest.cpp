// The traceability documents of a manifest's orders: the texts, the data
// gathered across plants, the written documents and their storing.

#include "SafeTraceFixture.h"

#include "U_IntegracaoSafeTrace.h"
#include "WSIntegracaoSafeTrace.h"

#include "IntegracaoSafeTrace.h"
#include "ModuleLifecycle.h"
#include "ShellSettings.h"

#include "Exceptions.h"
#include "FaultInjection.h"
#include "Server.h"
#include "ServerConnection.h"
#include "TDatabase.h"
#include "TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace safetracetest;
using safetrace::caixa;
using safetrace::entrada;
using safetrace::pedido;
using safetrace::romaneio;

// --- Texts ------------------------------------------------------------------

TEST(SafeTraceTextos, PesosDatasCortesECodigos)
{
    struct Peso
    {
        double valor;
        const char *texto;
    };
    // Weights get three decimals, a point for the decimals and commas for the thousands, whatever
    // the sign. Rounding comes before grouping: 999.9996 becomes 1,000.000 and so gains a comma.
    const Peso pesos[] = {{1234.5, "1,234.500"},  {0.5, "0.500"},          {12345.678, "12,345.678"},
                          {0, "0.000"},           {999.9996, "1,000.000"}, {1234567.1, "1,234,567.100"},
                          {-1234.5, "-1,234.500"}};
    for (const Peso &p : pesos)
        EXPECT_EQ(safetrace::PesoTexto(p.valor).toStdString(), p.texto) << p.valor;

    // The suffix is only appended; the hour is not shifted.
    EXPECT_EQ(safetrace::DataUtc(QStringLiteral("2026-03-01 06:30:00")),
              QStringLiteral("2026-03-01 06:30:00 UTC"));
    // An empty date stays empty and does not become a lone suffix.
    EXPECT_EQ(safetrace::DataUtc(QString()), QString());
    // Eighteen characters cut at 15 keep the first fifteen; the shorter text below comes back as
    // it is, without padding.
    EXPECT_EQ(safetrace::Corte(QStringLiteral("123456789012345678"), 15), QStringLiteral("123456789012345"));
    EXPECT_EQ(safetrace::Corte(QStringLiteral("curto"), 25), QStringLiteral("curto"));

    struct Codigo
    {
        const char *ean, *barra;
        // Thirteen digits do not fit in 32 bits.
        qint64 codigo;
    };
    // The EAN wins when both codes are present, and the bar code serves only when the EAN is
    // empty. A longer code is cut to its first thirteen digits: 78900000000139999 gives
    // 7890000000013.
    const Codigo codigos[] = {{"7890000000013", "111", 7890000000013},
                              {"", "7891234567895", 7891234567895},
                              {"78900000000139999", "", 7890000000013}};
    for (const Codigo &c : codigos)
        EXPECT_EQ(safetrace::CodigoProduto(QString::fromUtf8(c.ean), QString::fromUtf8(c.barra)), c.codigo);

    // The whole text must be digits: an empty text, a letter inside, a decimal point and a leading
    // space are each refused, with no trimming and no partial conversion.
    const char *invalidos[] = {"", "78A0000000013", "12.345", " 123"};
    for (const char *v : invalidos)
        EXPECT_NE(Mensagem([&] {
                      // The second argument is a label that returns in the error's parentheses, so
                      // the user can tell which field holds the bad value.
                      safetrace::Inteiro64(QString::fromUtf8(v), QStringLiteral("CNPJ do cliente"));
                  }).find("não é um número inteiro válido (CNPJ do cliente)"),
                  std::string::npos)
            << v;
}

// --- Data -------------------------------------------------------------------

class SafeTraceDados : public ::testing::Test
{
protected:
    // The parameter hides the type of the same name inside this method.
    std::unique_ptr<romaneio> Gera(double pedido = PedidoComCaixa)
    {
        return safetrace::GerarDadosSafeTrace(pedido, Romaneio);
    }
    std::vector<std::string> Entradas(double pedido = PedidoComCaixa)
    {
        // Reduces each entry to order/batch/slaughterhouse, so a list of origins can be compared
        // at once. The sequence of the entries is compared too, not just their presence.
        std::vector<std::string> chaves;
        const auto dados = Gera(pedido);
        // Looks at the first order only; at() throws when the manifest gave none, so a wrong
        // selection does not pass as an empty list.
        for (const entrada &e : dados->pedidos.at(0).entradas)
            chaves.push_back(e.numeroPedido.toStdString() + "/" + e.loteDesossa.toStdString() + "/" +
                             e.razaosocialFrigorifico.toStdString());
        return chaves;
    }

    SafeTraceDados() { Novo(); }
    // A fresh world, and a fresh supplying plant.
    void Novo()
    {
        // The old world is destroyed while the supplying plant still exists, and only then is the
        // plant replaced.
        mundo.reset();
        mundo.emplace();
        planta_.reset();
        planta_.emplace();
    }
    SafeTraceWorld &world() { return *mundo; }
    testdb::TestDatabase &db() { return mundo->db; }
    testdb::TestDatabase &planta() { return *planta_; }

    // Held as optionals so that Novo can rebuild both databases in the middle of a test.
    std::optional<SafeTraceWorld> mundo;
    std::optional<testdb::TestDatabase> planta_;
};

TEST_F(SafeTraceDados, OrdersOfParticipatingCustomersOfIntegratingPlants)
{
    struct Caso
    {
        double pedido;
        std::vector<std::string> pedidos;
    };
    // Zero asks for all the qualifying orders of the manifest, and a number asks for that order
    // alone. An order that does not qualify gives an empty list, not an error.
    const Caso casos[] = {
        {0, {"95980", "95981"}}, {PedidoComCaixa, {"95980"}}, {PedidoDoGrupo, {"95981"}},
        {PedidoDeFora, {}},      {PedidoOutraEmpresa, {}},
    };
    for (const Caso &c : casos) {
        std::vector<std::string> pedidos;
        const auto dados = Gera(c.pedido);
        for (const pedido &p : dados->pedidos)
            pedidos.push_back(p.numeroPedido.toStdString());
        EXPECT_EQ(pedidos, c.pedidos) << c.pedido;
    }
    const auto dados = Gera(0);
    const pedido &comCaixa = dados->pedidos.at(0);
    EXPECT_EQ(comCaixa.sifFrigorifico, QStringLiteral("1234"));
    EXPECT_EQ(comCaixa.emailRetorno, QStringLiteral("rastro@planta1"));
    EXPECT_EQ(comCaixa.siglaWebService, QStringLiteral("SAFETRACE"));
    EXPECT_EQ(comCaixa.tipoProteina, QStringLiteral("BOVINO"));
    const pedido &semCaixa = dados->pedidos.at(1);
    // An order without boxes is still listed, with empty lists and no protein type, since that
    // comes with its boxes.
    EXPECT_TRUE(semCaixa.caixas.empty());
    EXPECT_TRUE(semCaixa.entradas.empty());
    EXPECT_TRUE(semCaixa.tipoProteina.isEmpty());
}

TEST_F(SafeTraceDados, BoxOfAPlantThatSlaughters)
{
    const auto dados = Gera();
    ASSERT_EQ(dados->pedidos.at(0).caixas.size(), 1u);
    const caixa &c = dados->pedidos.at(0).caixas.at(0);
    // Boxes carry file code 2 and entries carry 1, as the test of a full entry shows.
    EXPECT_EQ(c.codigoArquivo, 2);
    EXPECT_EQ(c.numeroPedido, QStringLiteral("95980"));
    EXPECT_EQ(c.codigoProduto, 7890000000013);
    // The expected name ends in a space: it is 25 characters long with it, and the end is not
    // trimmed.
    EXPECT_EQ(c.nomeProduto, QStringLiteral("Picanha Bovina Resfriada "));
    EXPECT_EQ(c.pesoLiquidoProduto, QStringLiteral("1,234.500"));
    EXPECT_EQ(c.idCaixa, QStringLiteral("123456887001"));
    EXPECT_EQ(c.dataDesossa, QStringLiteral("2026-03-03 10:11:12 UTC"));
    // The batch is held through a pointer, so the test stops here instead of dereferencing null.
    ASSERT_TRUE(c.loteDesossa);
    // The batch carries the date alone, while the deboning date above keeps its time.
    EXPECT_EQ(c.loteDesossa->inter, QStringLiteral("2026-03-01 UTC"));
    EXPECT_EQ(c.sifFrigorifico, QStringLiteral("1234"));
    EXPECT_EQ(c.numeroNota, QStringLiteral("5980"));
    EXPECT_EQ(c.palete, QStringLiteral("98077"));
    EXPECT_EQ(c.cnpjDestino, 12345678000190);
}

TEST_F(SafeTraceDados, BoxOriginLookedUpWhenThePlantDoesNotSlaughter)
{
    struct Caso
    {
        const char *nome;
        std::function<void()> prepara;
        const char *sif, *inter;
    };
    // The cases build on one another, because the world is not renewed between them, so their
    // order matters. The batch's own slaughter date comes first; once it is cleared, the
    // production order's date is used; a received item then supplies both the SIF and the date.
    const Caso casos[] = {
        {"production order, batch's date", [] {}, "2222", "2026-03-01 UTC"},
        {"production order's date",
         [&] {
             db().exec("UPDATE TELVO_PCP.LOTE_ENTRADA SET DATA_ABATE = NULL WHERE ID_LOTE_ENTRADA = 98001");
         },
         "2222", "2026-02-27 UTC"},
        {"received item",
         [&] {
             db().insert("TELVO_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", num(98009)},
                                                             {"SIF", num(7777)},
                                                             {"DATA_ABATE", date(2026, 2, 20)}});
             db().exec(
                 "UPDATE TELVO_PCP.LOTE_ENTRADA SET DATA_ABATE = NULL, ID_ITEM_RECEPCAO_PRODUTO = 98009 "
                 "WHERE ID_LOTE_ENTRADA = 98001");
         },
         "7777", "2026-02-20 UTC"},
        {"no row",
         [&] {
             // Points the batch at table 99999 and removes the received item, so neither lookup
             // finds an origin.
             db().exec(
                 "UPDATE TELVO_PCP.LOTE_ENTRADA SET ID_TABELA_PCP = 99999, ID_ITEM_RECEPCAO_PRODUTO = NULL "
                 "WHERE ID_LOTE_ENTRADA = 98001");
         },
         "", ""},
    };
    // Without carcass weighings and slaughter records the plant counts as one that does not
    // slaughter, and the origin has to be looked up.
    db().exec("DELETE FROM TELVO_PEC.CARCACA_PESAGEM");
    db().exec("DELETE FROM TELVO_PEC.REGISTRO_ABATE");
    for (const Caso &c : casos) {
        c.prepara();
        const auto dados = Gera();
        const caixa &cx = dados->pedidos.at(0).caixas.at(0);
        EXPECT_EQ(cx.sifFrigorifico.toStdString(), c.sif) << c.nome;
        // The batch object exists even when no origin is found; only its text is empty.
        ASSERT_TRUE(cx.loteDesossa) << c.nome;
        EXPECT_EQ(cx.loteDesossa->inter.toStdString(), c.inter) << c.nome;
    }
}

// Meat received from the plant behind link FRIGO_ORIGEM: the animal
// slaughtered there, its quarter deboned here into production table 98002.
class SafeTraceOrigens : public SafeTraceDados
{
protected:
    void MeatFromAnotherPlant(const char *link = "FRIGO_ORIGEM")
    {
        // The supplier's company and its animal are written to the supplier's own database. This
        // plant knows only the company's code and the link's name, so the entry's data has to be
        // fetched through the link.
        Empresa(planta(), 3, "Frigorífico Fornecedor", 5555, false);
        Abate(planta(), 98101, 3);
        // Only stores the link's name. The link itself must be defined on the server with
        // defineLink, and the case of the unknown link leaves that out on purpose.
        db().insert("TELVO.UNIDADE",
                    {{"ID_UNIDADE", num(98001)}, {"CODIGO_EMPRESA", num(3)}, {"DBLINK", text(link)}});
        db().insert("TELVO_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", num(98002)}});
        // Joins the received item to company 3, whose unit row gives the link: item 98002, company
        // 3, unit 98001, link.
        db().insert("TELVO_VEN.CONSISTENCIA_ITEM_RECEPCAO", {{"ID_CONSISTENCIA_ITEM_RECEPCAO", num(98001)},
                                                             {"ID_ITEM_RECEPCAO_PRODUTO", num(98002)},
                                                             {"CODIGO_EMPRESA_ORIGEM", num(3)}});
        world().Desossa(98002, 98002, 98101, "2", true);
        // Puts a box of table 98002 into the order; without it the order would have nothing
        // leading to the received meat.
        world().Caixa(PedidoComCaixa, 98003, 98002, 10);
    }
    // Table 98004 deboned batch 98504, which production order 98006 (of
    // table 98006, weighing quarter 98006 of animal 98001) made here.
    void MeatDebonedTwice()
    {
        world().Desossa(98006, 98006, 98001, "2");
        db().insert("TELVO_PCP.TABELA_PCP", {{"ID_TABELA_PCP", num(98004)}, {"ID_FAMILIA", num(98001)}});
        db().insert("TELVO_PCP.ORDEM_PRODUCAO",
                    {{"ID_ORDEM_PRODUCAO", num(98004)}, {"ID_TABELA_PCP", num(98004)}});
        // This batch joins the two debonings. From the box's table 98004 the path goes to weighing
        // 98004, batch 98504, production order 98006 and the weighing of animal 98001.
        db().insert("TELVO_PCP.LOTE_ENTRADA",
                    {{"ID_LOTE_ENTRADA", num(98504)}, {"ID_ORDEM_PRODUCAO", num(98006)}});
        db().insert("TELVO_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", num(98004)},
                                                  {"ID_ORDEM_PRODUCAO", num(98004)},
                                                  {"ID_LOTE_ENTRADA", num(98504)},
                                                  {"DATA_MOVIMENTO", date(2026, 3, 2, 9)}});
        // The order gets a box of the second table only, so entry 98006 can be found only by going
        // back through the batch.
        world().Caixa(PedidoComCaixa, 98005, 98004, 5);
    }
};

TEST_F(SafeTraceOrigens, EntriesOfEachOrigin)
{
    struct Caso
    {
        const char *nome;
        std::function<void()> prepara;
        std::vector<std::string> entradas;
    };
    // The cases add up in one world: each keeps the origins of the ones before it, and the
    // expected list grows from one entry to three.
    const Caso casos[] = {
        {"slaughtered and deboned here", [] {}, {"98001/98001/Frigorífico Local"}},
        {"received through the link",
         [&] {
             MeatFromAnotherPlant();
             // The link leads to the second test server, which plays the supplying plant.
             db().server().defineLink("FRIGO_ORIGEM", planta().server().uri());
         },
         {"98001/98001/Frigorífico Local", "98002/98002/Frigorífico Fornecedor"}},
        {"deboned twice here",
         [&] { MeatDebonedTwice(); },
         {"98001/98001/Frigorífico Local", "98002/98002/Frigorífico Fornecedor",
          "98006/98006/Frigorífico Local"}},
    };
    for (const Caso &c : casos) {
        c.prepara();
        EXPECT_EQ(Entradas(), c.entradas) << c.nome;
    }
    // All the cases have run by now, so position 1 holds the received animal.
    const entrada recebida = Gera()->pedidos.at(0).entradas.at(1);
    EXPECT_EQ(recebida.pesoCarcacaQuente, QStringLiteral("130.000"));
    EXPECT_EQ(recebida.idBanda, QStringLiteral("2"));
    // The slaughterhouse's data comes from the supplier, while the deboning SIF below is this
    // plant's, because the quarter was deboned here.
    EXPECT_EQ(recebida.cnpjFrigorifico, 11222333000143);
    EXPECT_EQ(recebida.sifDesossa, QStringLiteral("1234"));
}

TEST_F(SafeTraceOrigens, AnEntryInFull)
{
    // The fixture is new for this test, so the only entry is the animal slaughtered and deboned
    // here.
    const entrada e = Gera()->pedidos.at(0).entradas.at(0);
    EXPECT_EQ(e.codigoArquivo, 1);
    EXPECT_EQ(e.dataAbate, QStringLiteral("2026-03-01 06:30:00 UTC"));
    EXPECT_EQ(e.loteAbate, QStringLiteral("44"));
    EXPECT_EQ(e.sequencialAbateLote, QStringLiteral("17"));
    EXPECT_EQ(e.sexo, QStringLiteral("M"));
    EXPECT_EQ(e.idBanda, QStringLiteral("1"));
    EXPECT_EQ(e.qtdeDentes, 4);
    EXPECT_EQ(e.acabamento, QStringLiteral("Mediana"));
    // Entry weights follow the same format as box weights, with grouped thousands and three
    // decimals.
    EXPECT_EQ(e.pesoCarcacaQuente, QStringLiteral("12,345.678"));
    EXPECT_EQ(e.dataDesossa, QStringLiteral("2026-03-02 08:00:00 UTC"));
    EXPECT_EQ(e.nomeQuarto, QStringLiteral("Traseiro"));
    EXPECT_EQ(e.sifFrigorifico, QStringLiteral("1234"));
    EXPECT_EQ(e.ufFrigorifico, QStringLiteral("MT"));
    EXPECT_EQ(e.municipioFrigorifico, QStringLiteral("Várzea Grande"));
    EXPECT_EQ(e.cnpjFrigorifico, 11222333000141);
    EXPECT_EQ(e.nomePropriedade, QStringLiteral("Fazenda São João"));
    EXPECT_EQ(e.razaoSocialPropriedade, QStringLiteral("José Açaí Pecuária"));
    EXPECT_EQ(e.cnpjPropriedade, 12345678901);
    EXPECT_EQ(e.ufPropriedade, QStringLiteral("MT"));
    EXPECT_EQ(e.municipioPropriedade, QStringLiteral("Cuiabá"));
    EXPECT_EQ(e.latitudePropriedade, QStringLiteral("-15.6"));
    EXPECT_EQ(e.longitudePropriedade, QStringLiteral("-56.1"));
    EXPECT_EQ(e.nirfPropriedade, QStringLiteral("NIRF-1"));
    EXPECT_EQ(e.CAR, QStringLiteral("CAR-1"));
    EXPECT_EQ(e.codPropriedade, QStringLiteral("98001"));
    EXPECT_EQ(e.nfPropriedade, QStringLiteral("NF1"));
    EXPECT_EQ(e.GTA, QStringLiteral("GTA1"));
}

TEST_F(SafeTraceOrigens, BadLinksAndPlantsStopTheGenerationNamingWhatFailed)
{
    QTemporaryDir pasta;
    struct Caso
    {
        const char *nome;
        std::function<void()> prepara;
        const char *trecho;
    };
    // The first two names are refused for their form, and the error quotes them. The other two
    // have a valid name and fail on the server, with its ORA code in the message.
    const Caso casos[] = {
        {"not a plain name", [&] { MeatFromAnotherPlant("X@Y; DROP"); }, "\"X@Y; DROP\""},
        {"dotted name", [&] { MeatFromAnotherPlant("FRIGO.ORIGEM"); }, "\"FRIGO.ORIGEM\""},
        {"unknown link", [&] { MeatFromAnotherPlant(); }, "ORA-02019"},
        {"plant refuses the query",
         [&] {
             MeatFromAnotherPlant();
             // The link opens a database without tables, so the connection works and the query
             // fails. The expected error names the link, which tells the failing plant from the
             // local one.
             db().server().defineLink("FRIGO_ORIGEM",
                                      pasta.filePath(QStringLiteral("vazio.db")).toStdString());
         },
         "ORA-00942: table or view does not exist (link FRIGO_ORIGEM)"},
    };
    for (const Caso &c : casos) {
        // Each case inserts the same keys, so it needs a new world and a new plant.
        Novo();
        c.prepara();
        const std::string erro = Mensagem([&] { Gera(); });
        // Whatever fails, the message starts with the same generation prefix, and the cause
        // follows it.
        EXPECT_TRUE(ComecaCom(erro, safetrace::PrefixoGeracao)) << c.nome << ": " << erro;
        EXPECT_NE(erro.find(c.trecho), std::string::npos) << c.nome << ": " << erro;
    }
}

TEST_F(SafeTraceDados, AnOrderOfManyBoxesPassesItsTablesThroughTheWorkTable)
{
    // More than the 1,000 expressions Oracle accepts in one IN list, so the table numbers cannot
    // all go into a single list.
    const int caixas = 1500;
    db().insertRows("TELVO_VEN.ITEM_PEDIDO_LOTE", {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "PESO"},
                    caixas, [](int i) {
                        return testdb::Row{num(100000 + i), num(PedidoComCaixa), num(1)};
                    });
    db().insertRows(
        "TELVO_PCP.LOTE_ENTRADA",
        {"ID_LOTE_ENTRADA", "NUMERO_CAIXA", "SEQUENCIAL_PRODUTO", "ID_ITEM_PEDIDO_LOTE", "ID_TABELA_PCP"},
        caixas, [](int i) {
            // Each box gets a production table of its own, from 200000 to 201499, which makes
            // 1,500 different numbers to look up.
            return testdb::Row{num(100000 + i), num(100000 + i), num(98001), num(100000 + i),
                               num(200000 + i)};
        });
    const auto dados = Gera();
    // The extra one is the box the order already had, giving 1,501.
    EXPECT_EQ(dados->pedidos.at(0).caixas.size(), std::size_t(caixas + 1));
    // The added tables have no weighings and bring no entries, yet the original box's origin must
    // still be found among them.
    EXPECT_EQ(Entradas(), std::vector<std::string>{"98001/98001/Frigorífico Local"});
}

TEST_F(SafeTraceDados, ValuesThatAreNoWholeNumbersStopTheGeneration)
{
    struct Caso
    {
        const char *sql;
        const char *trecho;
    };
    // One bad value each for the product's code, the customer and the plant. The message has to
    // show either the value itself or the label of the field.
    const Caso casos[] = {
        {"UPDATE TELVO_VEN.PRODUTO_EAN SET EAN = '78900A0000013'", "'78900A0000013'"},
        {"UPDATE TELVO_FIN.CLIENTE SET CGC = 'sem numero' WHERE CODIGO_CLIENTE = 1140", "(CNPJ do cliente)"},
        {"UPDATE TELVO_FIS.EMPRESA SET CGC = 'sem' WHERE CODIGO_EMPRESA = 1", "(CNPJ do frigorífico)"},
    };
    for (const Caso &c : casos) {
        // Undoes the previous case's bad value, which would otherwise stop the generation first.
        Novo();
        db().exec(c.sql);
        const std::string erro = Mensagem([&] { Gera(); });
        EXPECT_TRUE(ComecaCom(erro, safetrace::PrefixoGeracao)) << c.sql << ": " << erro;
        EXPECT_NE(erro.find(c.trecho), std::string::npos) << c.sql << ": " << erro;
    }
}

// The record window's service once the module has loaded: the tab's
// regeneration over three orders, the second failing, stores the first and
// the third; sending reads the company's settings, here without an address.
TEST(SafeTraceNoModulo, TheRegisteredServiceStoresEachOrderThatGenerates)
{
    SafeTraceWorld world(false);
    // The text in place of the customer's CNPJ is what makes this customer's order fail.
    world.Cliente(1143, "sem numero", {}, 1);
    world.Pedido(95984, 1, 1143);
    world.Caixa(95984, 98011, 98001, 2);
    // Has to match the role password in the settings below, which the module uses with this
    // connection.
    world.db.server().setRolePassword("TELVO_USER", "papel-de-teste");
    QTemporaryDir pasta;
    ShellSettings settings;
    settings.RolePassword = QStringLiteral("papel-de-teste");
    // The module is loaded first and then given the host's connection; the service is created only
    // after both steps.
    shell::LoadModule(settings, pasta.path());
    shell::SyncWithHost(world.db.connection());
    std::vector<std::string> log;
    for (double pedido : {PedidoComCaixa, 95984.0, PedidoDoGrupo}) {
        // The try sits inside the loop, so the second order's failure is logged and the third
        // still runs.
        try {
            auto servico = ::romaneio::CriaIntegracaoSafeTrace();
            const auto dados = servico->GerarDadosSafeTrace(pedido, Romaneio);
            // Reached only when the generation succeeded, so a failed order leaves no stored row.
            servico->GravarXMLSafeTrace(*dados, Romaneio);
            log.push_back("ok");
        } catch (const Exception &e) {
            log.push_back(e.Message().toStdString());
        }
    }
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "ok");
    // The failure must come from the generation, with its prefix, and not from the storing.
    EXPECT_TRUE(ComecaCom(log[1], safetrace::PrefixoGeracao)) << log[1];
    EXPECT_EQ(log[2], "ok");
    EXPECT_EQ(world.db.count("TELVO_VEN.SAFETRACE_PEDIDO", "SEQUENCIAL_PEDIDO IN (95980, 95981)"), 2);
    EXPECT_EQ(world.db.count("TELVO_VEN.SAFETRACE_PEDIDO", "SEQUENCIAL_PEDIDO = 95984"), 0);
    auto servico = ::romaneio::CriaIntegracaoSafeTrace();
    // Reads the stored documents back and looks for the third order, which was written after the
    // failure.
    EXPECT_NE(
        servico->LerXMLSafeTrace(Romaneio).indexOf(QStringLiteral("<numeroPedido>95981</numeroPedido>")), -1);
    // The settings have no service address, so sending must stop with this message.
    EXPECT_NE(Mensagem([&] {
                  servico->EnviarSafeTrace({}, false, Romaneio, 1);
              }).find("URL do webservice não está parametrizado!"),
              std::string::npos);
    // Called while the world and the temporary folder still exist, since the locals are destroyed
    // only after this line.
    shell::UnloadModule();
}

// The demo's traceable shipment: manifest 98001's order of customer 1140,
// one box slaughtered and deboned here and one deboned twice.
TEST(SafeTraceDemo, TheDemoManifestGathersItsBoxesAndBothOrigins)
{
    const std::shared_ptr<dbserver::Server> server = testdb::openDemo();
    TDatabase modulo;
    modulo.SetDatabaseName(QStringLiteral("Data_Base"));
    // GerarDadosSafeTrace takes no connection, so the demo session has to be attached to the named
    // database before the call.
    modulo.SetHandle(TDatabase::MakeHandle(server->connect("DEMO", testdb::DemoPassword)));
    // Zero again takes the whole manifest, which must yield the one order checked below.
    const auto dados = safetrace::GerarDadosSafeTrace(0, 98001);
    ASSERT_EQ(dados->pedidos.size(), 1u);
    const pedido &p = dados->pedidos.front();
    EXPECT_EQ(p.numeroPedido, QStringLiteral("95980"));
    EXPECT_EQ(p.tipoProteina, QStringLiteral("BOVINO"));
    std::vector<std::string> caixas, entradas;
    // Box number and formatted weight are joined, so one comparison covers both and their order.
    for (const caixa &c : p.caixas)
        caixas.push_back(c.idCaixa.toStdString() + "/" + c.pesoLiquidoProduto.toStdString());
    for (const entrada &e : p.entradas)
        entradas.push_back(e.numeroPedido.toStdString() + "/" + e.idBanda.toStdString());
    EXPECT_EQ(caixas, (std::vector<std::string>{"9800101/10.250", "9800102/9.750"}));
    // One entry per origin: half 1 of order 98001 and half 2 of order 98003.
    EXPECT_EQ(entradas, (std::vector<std::string>{"98001/1", "98003/2"}));
}

} // namespace
