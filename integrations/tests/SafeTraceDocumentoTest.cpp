// The traceability documents as written and stored: the exact text of a
// manifest's and an order's document, the rows of both tables, their
// failures, a store walked over every failing write and two sessions.

#include "SafeTraceFixture.h"

#include "U_IntegracaoSafeTrace.h"
#include "WSIntegracaoSafeTrace.h"

#include "Exceptions.h"
#include "FaultInjection.h"
#include "Server.h"
#include "ServerConnection.h"
#include "TDatabase.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace safetracetest;
using safetrace::caixa;
using safetrace::entrada;
using safetrace::pedido;
using safetrace::romaneio;

// Checks the XML text built from traceability data and what becomes of it in the two tables that
// store it. PedidoPequeno is a small order filled by hand, and the constants after it spell out
// its expected text, so a change to one needs the same change in the other. The storage tests
// generate data with GerarDadosSafeTrace or reuse that order, store it with GravarXMLSafeTrace,
// and compare what is read back with a fresh GerarXMLSafeTrace of the same data. The last tests
// make a store fail and look for the earlier document still in place.
pedido PedidoPequeno()
{
    pedido p;
    p.tipoProteina = QStringLiteral("BOVINO");
    p.numeroPedido = QStringLiteral("95980");
    p.emailRetorno = QStringLiteral("a@b");
    p.sifFrigorifico = QStringLiteral("1234");
    p.siglaWebService = QStringLiteral("SAFETRACE");
    entrada e;
    e.codigoArquivo = 1;
    e.numeroPedido = QStringLiteral("98001");
    e.qtdeDentes = 4;
    e.cnpjFrigorifico = 11222333000141;
    // Holds both accents and an ampersand: in the expected text the accents stay as they are and
    // the ampersand becomes an entity.
    e.nomePropriedade = QStringLiteral("Fazenda São João & Cia");
    p.entradas.push_back(e);
    caixa c;
    c.codigoArquivo = 2;
    c.numeroPedido = QStringLiteral("95980");
    c.codigoProduto = 7890000000013;
    // The weight is text, so its comma and point reach the document unchanged.
    c.pesoLiquidoProduto = QStringLiteral("1,234.500");
    // The lot is optional. Filled, it gives a nested inter element; the box added below leaves it
    // unset and gives a single closed tag.
    c.loteDesossa.emplace();
    c.loteDesossa->inter = QStringLiteral("2026-03-01 UTC");
    c.cnpjDestino = 12345678000190;
    p.caixas.push_back(c);
    // Nothing is set in this box, which shows the defaults: numbers come out as 0 and texts as an
    // empty pair of tags.
    caixa semLote;
    p.caixas.push_back(semLote);
    return p;
}

// The whole text is compared, so the order of the elements counts as much as their values. Unset
// texts are written as empty pairs and never left out, and the unset cnpjPropriedade is written as
// 0.
const char EntradaEsperada[] =
    "<entrada><codigoArquivo>1</codigoArquivo><numeroPedido>98001</numeroPedido><dataAbate></dataAbate>"
    "<loteAbate></loteAbate><sequencialAbateLote></sequencialAbateLote><sexo></sexo><idBanda></idBanda>"
    "<qtdeDentes>4</qtdeDentes><acabamento></acabamento><pesoCarcacaQuente></pesoCarcacaQuente>"
    "<dataDesossa></dataDesossa><loteDesossa></loteDesossa><nomeQuarto></nomeQuarto>"
    "<sifFrigorifico></sifFrigorifico><razaosocialFrigorifico></razaosocialFrigorifico>"
    "<cnpjFrigorifico>11222333000141</cnpjFrigorifico><ufFrigorifico></ufFrigorifico>"
    "<municipioFrigorifico></municipioFrigorifico><nomePropriedade>Fazenda São João &amp; "
    "Cia</nomePropriedade>"
    "<razaoSocialPropriedade></razaoSocialPropriedade><cnpjPropriedade>0</cnpjPropriedade>"
    "<ufPropriedade></ufPropriedade><nirfPropriedade></nirfPropriedade>"
    "<municipioPropriedade></municipioPropriedade><latitudePropriedade></latitudePropriedade>"
    "<longitudePropriedade></longitudePropriedade><CAR></CAR><codPropriedade></codPropriedade>"
    "<nfPropriedade></nfPropriedade><GTA></GTA><sifDesossa></sifDesossa></entrada>";

// The two boxes differ most at loteDesossa: the first has its inter date, the second only the
// closed tag. The other empty texts keep an opening and a closing tag.
const char CaixasEsperadas[] =
    "<caixas><caixa><codigoArquivo>2</codigoArquivo><numeroPedido>95980</numeroPedido>"
    "<codigoProduto>7890000000013</codigoProduto><nomeProduto></nomeProduto>"
    "<pesoLiquidoProduto>1,234.500</pesoLiquidoProduto><idCaixa></idCaixa><dataDesossa></dataDesossa>"
    "<loteDesossa><inter>2026-03-01 UTC</inter></loteDesossa><sifFrigorifico></sifFrigorifico>"
    "<numeroNota></numeroNota><palete></palete><cnpjDestino>12345678000190</cnpjDestino></caixa>"
    "<caixa><codigoArquivo>0</codigoArquivo><numeroPedido></numeroPedido><codigoProduto>0</codigoProduto>"
    "<nomeProduto></nomeProduto><pesoLiquidoProduto></pesoLiquidoProduto><idCaixa></idCaixa>"
    "<dataDesossa></dataDesossa><loteDesossa/><sifFrigorifico></sifFrigorifico><numeroNota></numeroNota>"
    "<palete></palete><cnpjDestino>0</cnpjDestino></caixa></caixas>";

// Leaves out the XML declaration, so that the tests can place this text alone, inside a list of
// orders or inside an envelope.
std::string PedidoEsperado()
{
    return std::string("<pedido><tipoProteina>BOVINO</tipoProteina><numeroPedido>95980</numeroPedido>"
                       "<emailRetorno>a@b</emailRetorno><sifFrigorifico>1234</sifFrigorifico>"
                       "<siglaWebService>SAFETRACE</siglaWebService><entradas>") +
           EntradaEsperada + "</entradas>" + CaixasEsperadas + "</pedido>";
}

TEST(SafeTraceDocumento, TheExactTextOfAnOrderAndOfAManifest)
{
    const pedido p = PedidoPequeno();
    // One line break follows the declaration; after it there is no white space between elements.
    EXPECT_EQ(safetrace::GerarXMLSafeTrace(p).toStdString(), "<?xml version=\"1.0\"?>\n" + PedidoEsperado());

    romaneio r;
    r.pedidos.push_back(p);
    // An order with nothing set still writes its five texts as empty pairs, while its two empty
    // lists shrink to single closed tags.
    r.pedidos.push_back(pedido());
    EXPECT_EQ(
        safetrace::GerarXMLSafeTrace(r).toStdString(),
        "<?xml version=\"1.0\"?>\n<pedidos>" + PedidoEsperado() +
            "<pedido><tipoProteina></tipoProteina><numeroPedido></numeroPedido><emailRetorno></emailRetorno>"
            "<sifFrigorifico></sifFrigorifico><siglaWebService></siglaWebService><entradas/><caixas/>"
            "</pedido></pedidos>");
    // A manifest without orders still gives a document, with an empty list as its root.
    EXPECT_EQ(safetrace::GerarXMLSafeTrace(romaneio()).toStdString(), "<?xml version=\"1.0\"?>\n<pedidos/>");
}

TEST(SafeTraceDocumento, SavedWholeWhereTheFolderExists)
{
    QTemporaryDir pasta;
    const pedido p = PedidoPequeno();
    struct Caso
    {
        QString nome, arquivo;
    };
    // The first name is a file and is used as given. The second ends in a slash, so it is taken as
    // a folder and the file gets the name XMLEnvioSafeTrace.xml inside it.
    const Caso casos[] = {
        {pasta.filePath(QStringLiteral("envio.xml")), pasta.filePath(QStringLiteral("envio.xml"))},
        {pasta.path() + QLatin1Char('/'), pasta.filePath(QStringLiteral("XMLEnvioSafeTrace.xml"))},
    };
    romaneio r;
    r.pedidos.push_back(p);
    for (const Caso &c : casos) {
        // The text is the same whether a file is saved or not.
        EXPECT_EQ(safetrace::GerarXMLSafeTrace(r, c.nome), safetrace::GerarXMLSafeTrace(r));
        // The order is saved after the manifest and under the same name, so the file read below
        // must be the order's: one pedido directly in the body, with no pedidos list around it.
        EXPECT_EQ(safetrace::GerarXMLSafeTrace(p, c.nome), safetrace::GerarXMLSafeTrace(p));
        QFile arquivo(c.arquivo);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << c.arquivo.toStdString();
        // The saved file wraps the order in Envelope and Body, which the returned text does not
        // have.
        EXPECT_EQ(arquivo.readAll().toStdString(),
                  "<?xml version=\"1.0\"?>\n<Envelope><Body>" + PedidoEsperado() + "</Body></Envelope>");
    }
    // A missing folder writes nothing and still gives the text.
    EXPECT_FALSE(
        safetrace::GerarXMLSafeTrace(p, pasta.filePath(QStringLiteral("falta/envio.xml"))).isEmpty());
    // The missing folder must not be created on the way either.
    EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("falta"))).exists());
}

// --- Storing ----------------------------------------------------------------

class SafeTraceGravacao : public ::testing::Test
{
protected:
    // The clock is fixed so that the generation date can be compared to the minute.
    SafeTraceGravacao() { world.db.setClock(2026, 3, 5, 14, 30); }
    // Zero takes the manifest's orders that have documents; an order's number limits the data to
    // that order. The manifest is the same in both cases.
    std::unique_ptr<romaneio> Gera(double pedido = 0)
    {
        return safetrace::GerarDadosSafeTrace(pedido, Romaneio);
    }
    // Gives one entry per row, in key order, each closed by a semicolon, so a surplus row shows up
    // in the comparison. The document is represented by its length only. Table and key are joined
    // into the statement, as names cannot be bound, so pass literals.
    std::string Linhas(const char *tabela, const char *chave)
    {
        std::string linhas;
        auto q = world.db.connection()->prepare(
            std::string("SELECT ") + chave +
            " || '|' || SITUACAO || '|' || ENVIADO_MANUAL || '|' || USUARIO_GERACAO "
            "|| '|' || TO_CHAR(DATA_GERACAO, 'YYYY-MM-DD HH24:MI') || '|' || LENGTH(XML_REMESSA) FROM " +
            tabela + " ORDER BY " + chave);
        q->execute();
        while (q->next())
            linhas += q->value(0).bytes + ";";
        return linhas;
    }
    std::string XmlPedido(double pedido)
    {
        return world.db
            .value("SELECT XML_REMESSA FROM TELVO_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                   {{"P", num(pedido)}})
            .bytes;
    }

    SafeTraceWorld world;
};

TEST_F(SafeTraceGravacao, InsertsThenUpdatesBothTablesTheManifestKeepingTheLastDocument)
{
    const auto todos = Gera();
    safetrace::GravarXMLSafeTrace(*todos, Romaneio);
    const QString documento = safetrace::GerarXMLSafeTrace(*todos);
    EXPECT_EQ(safetrace::LerXMLSafeTrace(Romaneio), documento);
    // The database counts characters and QString counts UTF-16 units. The two lengths agree here
    // because the document has no character that needs two units.
    EXPECT_EQ(Linhas("TELVO_VEN.SAFETRACE", "SEQUENCIAL_ROMANEIO"),
              "98001|E|0|TESTE|2026-03-05 14:30|" + std::to_string(documento.size()) + ";");
    // The generated orders come in a fixed order: the one with a box first, then the group's.
    EXPECT_EQ(XmlPedido(PedidoComCaixa), safetrace::GerarXMLSafeTrace(todos->pedidos.at(0)).toStdString());
    EXPECT_EQ(XmlPedido(PedidoDoGrupo), safetrace::GerarXMLSafeTrace(todos->pedidos.at(1)).toStdString());

    // The second order's generation replaces the manifest's document.
    world.db.setClock(2026, 3, 6, 9, 0);
    // The situation is changed so that the second store can be seen to keep it. That store renews
    // the document and the date only, which gives P and day 06 below.
    world.db.exec("UPDATE TELVO_VEN.SAFETRACE SET SITUACAO = 'P'");
    const auto segundo = Gera(PedidoDoGrupo);
    safetrace::GravarXMLSafeTrace(*segundo, Romaneio);
    EXPECT_EQ(safetrace::LerXMLSafeTrace(Romaneio), safetrace::GerarXMLSafeTrace(*segundo));
    EXPECT_EQ(world.db.count("TELVO_VEN.SAFETRACE"), 1);
    // Still two rows: the second store found its own order's row and added none.
    EXPECT_EQ(world.db.count("TELVO_VEN.SAFETRACE_PEDIDO"), 2);
    EXPECT_EQ(world.db.value("SELECT SITUACAO || TO_CHAR(DATA_GERACAO, 'DD') FROM TELVO_VEN.SAFETRACE").bytes,
              "P06");
    // Order 95980 was not part of the second generation, so its row keeps the date of the first
    // store.
    EXPECT_EQ(world.db
                  .value("SELECT TO_CHAR(DATA_GERACAO, 'DD') FROM TELVO_VEN.SAFETRACE_PEDIDO "
                         "WHERE SEQUENCIAL_PEDIDO = 95980")
                  .bytes,
              "05");
}

TEST_F(SafeTraceGravacao, NothingStoredReadsEmptyAndANonParticipatingOrderStoresEmptyOrders)
{
    EXPECT_TRUE(safetrace::LerXMLSafeTrace(Romaneio).isEmpty());
    // The order yields no documents, yet the manifest's row is written, with an empty list, and no
    // order row is.
    safetrace::GravarXMLSafeTrace(*Gera(PedidoDeFora), Romaneio);
    EXPECT_EQ(safetrace::LerXMLSafeTrace(Romaneio), QStringLiteral("<?xml version=\"1.0\"?>\n<pedidos/>"));
    EXPECT_EQ(world.db.count("TELVO_VEN.SAFETRACE_PEDIDO"), 0);
}

TEST_F(SafeTraceGravacao, AMegabyteDocumentAndAccentedNamesSurviveTheRoundTrip)
{
    romaneio r;
    pedido p = PedidoPequeno();
    p.entradas.front().razaoSocialPropriedade = QStringLiteral("José Açaí Pecuária — ção");
    // One copy of the first box takes about 420 characters, so 4000 of them make roughly 1.7
    // million, well over the limit checked below.
    for (int i = 0; i < 4000; ++i)
        p.caixas.push_back(p.caixas.front());
    r.pedidos.push_back(p);
    safetrace::GravarXMLSafeTrace(r, Romaneio);
    const QString lido = safetrace::LerXMLSafeTrace(Romaneio);
    // Measured in UTF-8 bytes, the size of the document as a file would hold it, not in QString
    // units.
    EXPECT_GT(lido.toUtf8().size(), 1'000'000);
    EXPECT_EQ(lido, safetrace::GerarXMLSafeTrace(r));
    EXPECT_TRUE(lido.contains(QStringLiteral("José Açaí Pecuária — ção")));
}

TEST_F(SafeTraceGravacao, AFailedStatementRaisesWithItsPrefixAndStoresNothing)
{
    // Generated before the table is dropped, so the only step left to fail is the store.
    const auto dados = Gera();
    world.db.exec("DROP TABLE TELVO_VEN.SAFETRACE_PEDIDO");
    const std::string erro = Mensagem([&] { safetrace::GravarXMLSafeTrace(*dados, Romaneio); });
    // A search with rfind from position 0 can match only at the start, so this demands that the
    // message begins with the prefix.
    EXPECT_EQ(erro.rfind(safetrace::PrefixoGravacao, 0), 0u) << erro;
    EXPECT_NE(erro.find("ORA-00942"), std::string::npos) << erro;
    // The manifest's table is intact and could have taken its row; it must stay empty because the
    // orders' part failed.
    EXPECT_EQ(world.db.count("TELVO_VEN.SAFETRACE"), 0);
}

// Every failing write of a store leaves both tables as they were, the
// manifest's earlier document included.
TEST(SafeTraceGravacaoFalhas, EveryFailingWriteLeavesBothTablesAsTheyWere)
{
    // The data is generated once, in a world that closes with the block below, and is then stored
    // in each world of the walk. It must therefore be declared outside and outlive them.
    std::unique_ptr<romaneio> dados;
    {
        SafeTraceWorld mundo;
        dados = safetrace::GerarDadosSafeTrace(0, Romaneio);
    }
    // The walk puts a fresh world in here as it goes, and the lambdas below read it by reference,
    // so it has to be declared before them and live as long as the walk.
    std::optional<SafeTraceWorld> world;
    testdb::FaultWalk walk = testdb::WalkOnFreshWorlds<SafeTraceWorld>(world, [](SafeTraceWorld &w) {
        // Each world starts with an earlier document for the manifest but none for its orders. The
        // store thus has to replace one row and add two.
        w.db.insert("TELVO_VEN.SAFETRACE", {{"ID_SAFETRACE", num(98001)},
                                            {"SEQUENCIAL_ROMANEIO", num(Romaneio)},
                                            {"XML_REMESSA", text("anterior")},
                                            {"SITUACAO", text("P")}});
    });
    walk.unit = [&] { safetrace::GravarXMLSafeTrace(*dados, Romaneio); };
    walk.afterSuccess = [&] {
        EXPECT_EQ(safetrace::LerXMLSafeTrace(Romaneio), safetrace::GerarXMLSafeTrace(*dados));
        EXPECT_EQ(world->db.count("TELVO_VEN.SAFETRACE_PEDIDO"), 2);
    };
    walk.afterFailure = [&](const testdb::FaultStep &step, const testdb::FaultOutcome &outcome) {
        ASSERT_TRUE(outcome.thrown) << step.Describe();
        EXPECT_EQ(outcome.thrown->rfind(safetrace::PrefixoGravacao, 0), 0u) << step.Describe();
        // Reading the old text back shows that the replacement was undone, whichever write failed.
        EXPECT_EQ(safetrace::LerXMLSafeTrace(Romaneio), QStringLiteral("anterior")) << step.Describe();
    };
    // Three writes in all: the manifest's document and one for each of the two orders.
    EXPECT_EQ(testdb::WalkWriteFaults(walk), 3);
}

TEST_F(SafeTraceGravacao, TwoSessionsStoringOneManifest)
{
    const auto dados = Gera();
    world.db.addUser("OUTRO", "Outra");
    // The other session holds its lock on purpose: a moment's wait for it
    // ends in the same refusal as a user's five seconds.
    world.db.server().setLockWait(std::chrono::milliseconds(100));
    auto outra = world.db.connect("OUTRO", "Outra");
    // The other session stored the manifest first: this one's store finds
    // its row and replaces the document, no second row.
    outra
        ->prepare(
            "INSERT INTO TELVO_VEN.SAFETRACE (ID_SAFETRACE, SEQUENCIAL_ROMANEIO, XML_REMESSA, SITUACAO) "
            "VALUES (TELVO_VEN.SQ_SAFETRACE.NEXTVAL, 98001, 'da outra', 'E')")
        ->execute();
    // Without the commit the other session's row would be invisible here and the store could not
    // find it.
    outra->commit();
    safetrace::GravarXMLSafeTrace(*dados, Romaneio);
    EXPECT_EQ(world.db.count("TELVO_VEN.SAFETRACE"), 1);
    EXPECT_EQ(safetrace::LerXMLSafeTrace(Romaneio), safetrace::GerarXMLSafeTrace(*dados));

    // While the other session holds its store open, this one's fails whole
    // and names the failure; once the other ends, it stores.
    world.db.exec("UPDATE TELVO_VEN.SAFETRACE SET XML_REMESSA = 'antes'");
    outra->begin();
    // The update stays uncommitted, so the other session keeps the order rows locked, and these
    // are rows that the store below has to write.
    outra->prepare("UPDATE TELVO_VEN.SAFETRACE_PEDIDO SET XML_REMESSA = 'da outra'")->execute();
    const std::string erro = Mensagem([&] { safetrace::GravarXMLSafeTrace(*dados, Romaneio); });
    EXPECT_EQ(erro.rfind(safetrace::PrefixoGravacao, 0), 0u) << erro;
    outra->rollback();
    // The manifest's row was not locked, yet it must keep its text: a store refused at the orders
    // may not leave a new document here.
    EXPECT_EQ(safetrace::LerXMLSafeTrace(Romaneio), QStringLiteral("antes"));
    // The same data is stored again without being regenerated, which shows that the refused
    // attempt left nothing in the way.
    safetrace::GravarXMLSafeTrace(*dados, Romaneio);
    EXPECT_EQ(safetrace::LerXMLSafeTrace(Romaneio), safetrace::GerarXMLSafeTrace(*dados));
}

} // namespace
