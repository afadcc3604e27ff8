// The trip's documents as stored and exported: the envelope and its element
// order, the texts of each kind of value, local time, the files, the
// manifest's document columns.

#include "MonitoramentoViagemFixture.h"
#include "U_IntegracaoMonitoramento.h"
#include "WSIntegracaoRavexViagem.h"

#include "CaseTable.h"
#include "Exceptions.h"
#include "SoapValues.h"
#include "TestDatabase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ctime>
#include <optional>
#include <string>

namespace viagem_documentos_test {

using monitoramento::TServico;

// Checks the XML of a trip at three levels: GerarEnvelopeXML with a whole envelope, GerarNosXML
// with single values and nested lists, and TIntegracaoMonitoramento with exported files and the
// documents stored for a manifest. The first two work on message objects alone; the last needs the
// database fixture, which stores the service parameters before a test runs. Dates come out in the
// process's time zone, so a test that compares one holds a FusoHorario while the XML is made. Ns
// is both the address stored in the parameters and the namespace expected in the envelope.
const QString Ns = QStringLiteral("http://parceiro.teste/sivirafull/Service.asmx");

// Reads without the Text flag, so a CR LF reaches the comparison unchanged. A file that can't be
// opened gives the same empty array as an empty file.
QByteArray Ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The process's time zone for one test.
class FusoHorario
{
public:
    // The old value is copied before the body calls setenv, which may invalidate the pointer
    // getenv returned. nullopt records that TZ was not set at all.
    explicit FusoHorario(const char *tz)
        : Antes_(std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt)
    {
        setenv("TZ", tz, 1);
        // Makes the C library take over the new TZ at once; changing the variable alone need not
        // affect later conversions.
        tzset();
    }
    // Runs at the end of the scope, also when an assertion has left the test early, so the zone
    // does not leak into the next test.
    ~FusoHorario()
    {
        // A variable that was unset is removed again and not set to "", because an empty TZ means
        // UTC and not the system's zone.
        if (Antes_)
            setenv("TZ", Antes_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> Antes_;
};

// A trip with nothing set still writes all its elements: absent texts, decimals, dates and lists
// as empty ones, integers as 0 and the boolean as False.
TEST(GerarEnvelopeXML, RequestOfAnEmptyTripAsStored)
{
    FusoHorario utc("UTC");
    ravex::Viagem viagem;
    // A raw string, so line breaks, the two-space indents and the final newline are all part of
    // the comparison. Indenting this text with the code would break the test.
    const QString esperado = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <Body>
    <ImportarViagem xmlns="http://parceiro.teste/sivirafull/Service.asmx">
      <Login xmlns="">usuário &amp; cia</Login>
      <Senha xmlns=""/>
      <Viagem>
        <Identificador/>
        <EstimativaInicio/>
        <EstimativaFim/>
        <IdCliente>0</IdCliente>
        <IdVuzoredudo>0</IdVuzoredudo>
        <IdUnidade>0</IdUnidade>
        <CNPJUnidade/>
        <IdCooperativa>0</IdCooperativa>
        <IdTransportadora>0</IdTransportadora>
        <CodigoOrigem/>
        <Origem/>
        <CodigoDestino/>
        <Destino/>
        <TemperaturaMinima>0</TemperaturaMinima>
        <TemperaturaMaxima>0</TemperaturaMaxima>
        <Produto/>
        <Observacoes/>
        <Motorista/>
        <Placa/>
        <FoneMotorista/>
        <Tipo/>
        <Peso/>
        <Valor/>
        <Cubagem/>
        <ViagemPrioritaria>0</ViagemPrioritaria>
        <Entregas/>
        <NumeroOrdemCarregamento/>
        <QtdCaixas>0</QtdCaixas>
        <PossuiOrdemEspecial>False</PossuiOrdemEspecial>
        <InicioCarregamento/>
        <FimCarregamento/>
        <InicioPreFrio/>
      </Viagem>
    </ImportarViagem>
  </Body>
</soap:Envelope>
)");
    // The false asks for a request: it carries Login and Senha, and the object is named Viagem.
    // The "&" in the user name must come out escaped, and the empty password as an empty element.
    EXPECT_EQ(monitoramento::GerarEnvelopeXML(viagem, QStringLiteral("usuário & cia"), {},
                                              TServico::ImportarViagem, false, Ns),
              esperado);
}

TEST(GerarEnvelopeXML, AnswersNameTheServiceResponseTwice)
{
    ravex::Retorno2 retorno;
    retorno.SetId(123);
    retorno.SetMensagem(QStringLiteral("OK"));
    retorno.SetIdentificador(QStringLiteral("825"));
    // QString::arg puts the service's name in all four places of %1. An answer has no Login or
    // Senha.
    const QString esperado = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <Body>
    <%1Response xmlns="http://parceiro.teste/sivirafull/Service.asmx">
      <%1Response>
        <Id>123</Id>
        <Mensagem>OK</Mensagem>
        <Identificador>825</Identificador>
      </%1Response>
    </%1Response>
  </Body>
</soap:Envelope>
)");
    for (TServico servico : {TServico::ImportarViagem, TServico::CancelarViagem})
        EXPECT_EQ(monitoramento::GerarEnvelopeXML(retorno, {}, {}, servico, true, Ns),
                  esperado.arg(monitoramento::NomeServico(servico)));
}

struct CasoValor : casetable::NamedCase
{
    // Sets the one field the case looks at, or nothing when the case is about an absent value.
    std::function<void(ravex::Item &)> preenche;
    QString esperado; // the element as written
};

class GerarNosXMLValores : public testing::TestWithParam<CasoValor>
{
};

TEST_P(GerarNosXMLValores, WritesEachKindOfValue)
{
    // POSIX counts the offset westwards, so 3 means three hours behind UTC; the brackets only
    // enclose the zone's name. A fixed rule like this has no daylight saving and needs no time
    // zone database.
    FusoHorario fuso("<-03>3");
    ravex::Item item;
    GetParam().preenche(item);
    QString texto;
    QXmlStreamWriter xml(&texto);
    xml.writeStartElement(QStringLiteral("raiz"));
    monitoramento::GerarNosXML(xml, item, TServico::ImportarViagem, false);
    xml.writeEndElement();
    // The item writes its other fields too, so the case's element is searched for within the text.
    EXPECT_TRUE(texto.contains(GetParam().esperado)) << texto.toStdString();
}

// Parsed from text so that the scale survives: "12.0" reaches the writer with its zero, which a
// double could not keep.
auto Decimal(const char *texto)
{
    return soap::XsDecimal::Parse(QString::fromLatin1(texto));
}

// Trailing zeros of a fraction are dropped: 12.0 is written as 12 and -23.550520 as -23.55052.
// Fifteen digits must appear in full, without an exponent. An absent decimal, text or date gives
// an empty element, while a byte never set gives the digit 0.
INSTANTIATE_TEST_SUITE_P(
    Valores, GerarNosXMLValores,
    testing::Values(CasoValor{{"SomaDeUmaCasa"},
                              [](ravex::Item &i) { i.SetQuantidade(Decimal("1234.6")); },
                              "<Quantidade>1234.6</Quantidade>"},
                    CasoValor{{"SomaInteiraSemZero"},
                              [](ravex::Item &i) { i.SetQuantidade(Decimal("12.0")); },
                              "<Quantidade>12</Quantidade>"},
                    CasoValor{{"ColunaExata"},
                              [](ravex::Item &i) { i.SetQuantidade(Decimal("-23.550520")); },
                              "<Quantidade>-23.55052</Quantidade>"},
                    CasoValor{{"QuinzeDigitos"},
                              [](ravex::Item &i) { i.SetQuantidade(Decimal("1234567890123.45")); },
                              "<Quantidade>1234567890123.45</Quantidade>"},
                    CasoValor{{"DecimalAusente"}, [](ravex::Item &) {}, "<Quantidade/>"},
                    CasoValor{{"TextoComMarcacao"},
                              [](ravex::Item &i) { i.SetDescricao(QStringLiteral("Coxão <mole> & cia")); },
                              "<Descricao>Coxão &lt;mole&gt; &amp; cia</Descricao>"},
                    CasoValor{{"TextoNuncaDado"}, [](ravex::Item &) {}, "<Lote/>"},
                    CasoValor{{"ByteZero"}, [](ravex::Item &) {}, "<Sequencia>0</Sequencia>"},
                    CasoValor{{"InteiroNegativo"},
                              [](ravex::Item &i) { i.SetDiasValidade(-4); },
                              "<DiasValidade>-4</DiasValidade>"},
                    CasoValor{{"DataUtcEmHoraLocal"},
                              [](ravex::Item &i) {
                                  // 10:00 UTC less three hours is 07:00; the text has a space for
                                  // the T and no zone mark.
                                  i.SetValidoAte(soap::XsDateTime::Parse(u"2026-12-20T10:00:00Z"));
                              },
                              "<ValidoAte>2026-12-20 07:00:00</ValidoAte>"},
                    CasoValor{{"DataAusente"}, [](ravex::Item &) {}, "<FabricadoEm/>"}),
    casetable::CaseName);

TEST(GerarNosXML, BooleansAndListsNestTheirItems)
{
    ravex::NotaFiscal nota;
    nota.SetOrdemEspecial(true);
    soap::MessageList<ravex::Item> itens;
    // AddNew returns the new element while the list keeps it, so the code is set in place.
    itens.AddNew()->SetCodigo(QStringLiteral("A"));
    itens.AddNew()->SetCodigo(QStringLiteral("B"));
    nota.SetItens(std::move(itens));
    QString texto;
    QXmlStreamWriter xml(&texto);
    monitoramento::GerarNosXML(xml, nota, TServico::ImportarViagem, false);
    // Without an outer element the text starts with the object itself, named after its type when
    // it is a request.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("<NotaFiscal><Sequencia>0</Sequencia>")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("<Itens><Item><Sequencia>0</Sequencia><Codigo>A</Codigo>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("</Item><Item><Sequencia>0</Sequencia><Codigo>B</Codigo>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<OrdemEspecial>True</OrdemEspecial>")));
    // An answer names every object after the service, the items too.
    texto.clear();
    monitoramento::GerarNosXML(xml, nota, TServico::CancelarViagem, true);
    // The invoice and its two items make three. Closing tags start with "</" and are not counted.
    EXPECT_EQ(texto.count(QStringLiteral("<CancelarViagemResponse>")), 3);
}

class DocumentosViagemTest : public MonitoramentoViagemFixture
{
protected:
    // The export takes its namespace and login from these parameters. The password is stored so
    // that the tests can show it stays out of the document.
    DocumentosViagemTest()
    {
        using testdb::text;
        Parametros({{"WEB_SERVICE_URL", text(Ns.toStdString())},
                    {"WEB_SERVICE_USUARIO", text("usuario979")},
                    {"WEB_SERVICE_SENHA", text("segredo-979")}});
    }
    QString Gera(const QString &arquivo) { return servico.GerarXMLViagem(arquivo, Romaneio, 1); }

    // Built before the constructor's body stores the parameters, so the service has to read them
    // when it exports, not when it is created.
    monitoramento::TIntegracaoMonitoramento servico{ContratoMonitoramentoTeste()};
    QTemporaryDir pasta;
};

TEST_F(DocumentosViagemTest, ExportNeverCarriesThePasswordAndShowsLocalTime)
{
    // Must stand before the export, as the dates are turned into local time while the XML is
    // written.
    FusoHorario fuso("<-03>3");
    const QString xml = Gera({});
    EXPECT_FALSE(xml.contains(QStringLiteral("segredo-979")));
    // The line break and the six spaces are part of the text searched for, so this also holds the
    // export's indentation.
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<Login xmlns=\"\">usuario979</Login>\n      <Senha xmlns=\"\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<ImportarViagem xmlns=\"") + Ns + QStringLiteral("\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<EstimativaInicio>2026-12-20 07:00:00</EstimativaInicio>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Valor>1747.1</Valor>")));
    // This is the delivery whose weight is 12.0 in the trip; the document drops the zero.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Peso>12</Peso>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<NumeroOrdemCarregamento/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<InicioPreFrio/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Referencia>Açougue São João</Referencia>")));
}

// An unknown manifest does not make the export fail: it gives the document of a trip with nothing
// set.
TEST_F(DocumentosViagemTest, MissingManifestExportsEmptyElements)
{
    const QString xml = servico.GerarXMLViagem({}, 829, 1);
    EXPECT_TRUE(xml.contains(QStringLiteral("<Identificador/>\n        <EstimativaInicio/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Entregas/>")));
}

struct CasoArquivo : casetable::NamedCase
{
    QString nome;    // under the temporary folder; "-" for none at all
    QString escrito; // the file that must exist afterwards; empty: none
};

// Keeps the parameters and the temporary folder of the base fixture and adds only the case.
class ArquivoEnvelopeTest : public DocumentosViagemTest, public testing::WithParamInterface<CasoArquivo>
{
};

TEST_P(ArquivoEnvelopeTest, WritesOnlyIntoAnExistingFolder)
{
    const CasoArquivo &caso = GetParam();
    // Two different kinds of empty: "-" passes no name at all, while "" becomes the path of the
    // folder itself.
    const QString nome = caso.nome == QLatin1String("-") ? QString() : pasta.filePath(caso.nome);
    const QString xml = Gera(nome);
    // The document is returned in each case, whether a file was written or not.
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml")));
    // Lists the folder instead of asking for one name, so a file written under an unexpected name
    // is noticed too.
    const QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    if (caso.escrito.isEmpty()) {
        EXPECT_TRUE(arquivos.isEmpty()) << arquivos.join(u',').toStdString();
        return;
    }
    EXPECT_EQ(arquivos, QStringList{caso.escrito});
    // The file holds the returned text as UTF-8, with nothing added; SalvarTextoArquivo, by
    // contrast, ends its file with CR LF.
    EXPECT_EQ(Ler(pasta.filePath(caso.escrito)), xml.toUtf8());
}

// A folder alone gets the file name XMLEnvioViagem.xml. A folder that does not exist is not an
// error: nothing is written and no exception leaves the call.
INSTANTIATE_TEST_SUITE_P(Arquivos, ArquivoEnvelopeTest,
                         testing::Values(CasoArquivo{{"NomeDado"}, "viagem825.xml", "viagem825.xml"},
                                         CasoArquivo{{"SoAPasta"}, "", "XMLEnvioViagem.xml"},
                                         CasoArquivo{{"PastaInexistente"}, "nao/existe/viagem.xml", ""},
                                         CasoArquivo{{"SemNome"}, "-", ""}),
                         casetable::CaseName);

TEST_F(DocumentosViagemTest, ExportReplacesAnOlderFile)
{
    const QString nome = pasta.filePath(QStringLiteral("viagem.xml"));
    QFile antigo(nome);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    // The old content must be gone as a whole; any "x" left after the new document would make the
    // comparison fail.
    antigo.write(QByteArray(100000, 'x'));
    antigo.close();
    // Written before it is read back: an argument list has no order.
    const QByteArray gerado = Gera(nome).toUtf8();
    EXPECT_EQ(Ler(nome), gerado);
}

TEST_F(DocumentosViagemTest, SalvarTextoArquivoWritesUtf8WithCrLfReplacingTheFile)
{
    const QString nome = pasta.filePath(QStringLiteral("retorno.xml"));
    servico.SalvarTextoArquivo(nome, QStringLiteral("primeiro texto mais longo"));
    servico.SalvarTextoArquivo(nome, QStringLiteral("<a>Açougue São João</a>"));
    // The bytes c3 a7 and c3 a3 are "ç" and "ã" in UTF-8. A hex escape swallows any hex digits
    // that follow it, so a letter from a to f directly after one would need a split literal.
    EXPECT_EQ(Ler(nome), QByteArray("<a>A\xc3\xa7ougue S\xc3\xa3o Jo\xc3\xa3o</a>\r\n"));
    // Unlike the export, this call reports a missing folder with an exception.
    EXPECT_THROW(
        servico.SalvarTextoArquivo(pasta.filePath(QStringLiteral("nao/existe.xml")), QStringLiteral("x")),
        Exception);
}

TEST_F(DocumentosViagemTest, StoredDocumentsRoundTripThroughTheirColumns)
{
    // A megabyte with accents and markup, as a big trip's envelope is.
    QString grande;
    // Counts UTF-16 units, so the stored UTF-8 is longer still because of the accents.
    while (grande.size() < 1024 * 1024)
        grande += QStringLiteral("<Item><Descricao>Coxão &amp; cia</Descricao></Item>\n");
    // The flag picks the document: false for the one sent, true for the answer. Both are saved
    // before either is read, so one overwriting the other would show.
    servico.GravarXMLMonitoramento(grande, false, Romaneio);
    servico.GravarXMLMonitoramento(QStringLiteral("<retorno/>"), true, Romaneio);
    EXPECT_EQ(servico.LerXMLMonitoramento(false, Romaneio), grande);
    EXPECT_EQ(servico.LerXMLMonitoramento(true, Romaneio), "<retorno/>");
    // Reading gives "" both for a manifest without an answer and for one that does not exist, so
    // the result can't tell the two apart.
    EXPECT_EQ(servico.LerXMLMonitoramento(true, Transbordo), "");
    EXPECT_EQ(servico.LerXMLMonitoramento(false, 829), "");
    // Saving to a manifest that does not exist throws, so a document is not lost in silence.
    EXPECT_THROW(servico.GravarXMLMonitoramento(grande, false, 829), Exception);
}

} // namespace viagem_documentos_test
