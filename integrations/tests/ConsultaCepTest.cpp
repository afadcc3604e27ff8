// The postal-code lookup by code against the loopback postal-code service:
// the encoded request, what is kept in Dados and in the tables, the answers
// that find nothing, every bad answer, and the tables' unit under faults.

#include "CepFixture.h"

#include "CaseTable.h"
#include "FaultInjection.h"

#include <optional>

namespace {

using fakecep::EnderecoCep;

// A test here usually queues an answer in `servico`, runs `janela->Consulta` and then reads the
// return value, `janela->Dados` and the rows in `db`. The lookup returns 0 when an address was
// found, -1 when there is none and 9 when the service or the tables failed.
class ConsultaCep : public CepFixture
{
};

// Takes a query that yields one value, so checks over several columns join them with '|' in the
// SQL and compare a single string.
std::string Texto(testdb::TestDatabase &db, const std::string &sql)
{
    return db.value(sql).bytes;
}

TEST_F(ConsultaCep, TheRequestIsEncodedWithTheHashTheEightDigitsAndTheContextLine)
{
    servico.RespondeCep({EnderecoCep{}});
    ASSERT_EQ(janela->Consulta(QStringLiteral("01310-100")), 0);
    const auto pedidos = servico.Pedidos();
    // Asserted before `pedidos[0]` is read; it also shows that one lookup sends one request.
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Header("SOAPAction"), "\"urn:U_ZQH-IZQHCep#ConsultaCep\"");
    const auto parametros = fakecep::ParametrosCep(pedidos[0].body);
    ASSERT_EQ(parametros.size(), 3u);
    // The hyphen is dropped for the service only: "01310-100" goes out as "01310100", while Dados
    // and the CEP table keep the written form.
    EXPECT_EQ(parametros.at("cep").texto, "01310100");
    EXPECT_EQ(parametros.at("pHashAut").texto, servico.hashEsperado);
    EXPECT_EQ(parametros.at("pInfo").texto, RetornaContextoSessao().toStdString());
    // The digits are typed as a string like the other two, which keeps the leading zero of
    // 01310100.
    for (const auto &[nome, parametro] : parametros)
        EXPECT_EQ(parametro.tipo, "xsd:string") << nome;
}

TEST_F(ConsultaCep, AFoundAddressFillsDadosAndAddsItsCityAndPostalCodeOnce)
{
    servico.RespondeCep({EnderecoCep{}});
    ASSERT_EQ(janela->Consulta(QStringLiteral("01310-100")), 0);
    const TDadosCEP &d = janela->Dados;
    EXPECT_EQ(d.CEP, QStringLiteral("01310-100"));
    EXPECT_EQ(d.CodigoMunicipio, QStringLiteral("3550308"));
    EXPECT_EQ(d.Endereco, QStringLiteral("AVENIDA PAULISTA"));
    EXPECT_EQ(d.UF, QStringLiteral("SP"));
    EXPECT_EQ(d.Municipio, QStringLiteral("SAO PAULO"));
    EXPECT_EQ(d.Bairro, QStringLiteral("BELA VISTA"));
    // The new city's number is not fixed here, only its lower bound.
    EXPECT_GE(d.IDCidade, 1000);
    // The leading "0" is ID_CIDADE minus CODIGO: a new city gets the same number in both columns,
    // whatever that number is.
    EXPECT_EQ(Texto(db, "SELECT ID_CIDADE - CODIGO || '|' || DESCRICAO || '|' || UF || '|' || "
                        "CODIGO_MUNICIPIO_IBGE FROM TELVO_FIN.CIDADE"),
              "0|SAO PAULO|SP|3550308");
    EXPECT_EQ(Texto(db, "SELECT CEP || '|' || LOGRADOURO || '|' || BAIRRO FROM TELVO_FIN.CEP"),
              "01310-100|AVENIDA PAULISTA|BELA VISTA");
    // Ties the postal code to the new city; the subquery relies on there being a single city row.
    EXPECT_EQ(db.count("TELVO_FIN.CEP", "CODIGO_CIDADE = (SELECT ID_CIDADE FROM TELVO_FIN.CIDADE)"), 1);

    // Copied before the second lookup, because `d` refers to the live Dados and would change along
    // with it.
    const double cidade = d.IDCidade;
    ASSERT_EQ(janela->Consulta(QStringLiteral("01310-100")), 0);
    EXPECT_EQ(janela->Dados.IDCidade, cidade);
    EXPECT_EQ(Cidades(), 1);
    EXPECT_EQ(Ceps(), 1);
}

TEST_F(ConsultaCep, AKnownPostalCodeWithAnotherStreetIsLeftAlone)
{
    // The stored row differs from the service's answer in its street and points to city 7, so
    // overwriting either column would show in the last check.
    db.insert("TELVO_FIN.CEP", {{"CEP", testdb::text("01310-100")},
                                {"CODIGO_CIDADE", testdb::num(7)},
                                {"LOGRADOURO", testdb::text("RUA ANTIGA")}});
    servico.RespondeCep({EnderecoCep{}});
    ASSERT_EQ(janela->Consulta(QStringLiteral("01310-100")), 0);
    EXPECT_EQ(janela->Dados.Endereco, QStringLiteral("AVENIDA PAULISTA"));
    EXPECT_EQ(Texto(db, "SELECT LOGRADOURO || '|' || CODIGO_CIDADE FROM TELVO_FIN.CEP"), "RUA ANTIGA|7");
}

TEST_F(ConsultaCep, OfTwoAddressesOnlyTheFirstIsUsed)
{
    // The second address differs in street and city, so using it would show either in Dados or as
    // a second city row.
    EnderecoCep segundo;
    segundo.endereco = "RUA SEGUNDA";
    segundo.nome_munic = "OSASCO";
    servico.RespondeCep({EnderecoCep{}, segundo});
    ASSERT_EQ(janela->Consulta(QStringLiteral("01310-100")), 0);
    EXPECT_EQ(janela->Dados.Endereco, QStringLiteral("AVENIDA PAULISTA"));
    EXPECT_EQ(Cidades(), 1);
    EXPECT_EQ(Ceps(), 1);
}

TEST_F(ConsultaCep, AnEmptyArrayIsNotFound)
{
    // An empty array is still a well-formed answer, hence -1 and not the 9 of a failure.
    servico.RespondeCep({});
    EXPECT_EQ(janela->Consulta(QStringLiteral("01310-100")), -1);
    EXPECT_EQ(Cidades() + Ceps(), 0);
}

// A code not written as five digits, "-" and three digits is not asked for.
TEST_F(ConsultaCep, AMalformedCodeIsNotFoundWithoutARequest)
{
    servico.RespondeCep({EnderecoCep{}});
    // A leftover from an earlier lookup: a rejected code must clear Dados too, not just return -1.
    janela->Dados.Endereco = QStringLiteral("anterior");
    // Each code breaks the form in its own way: no hyphen, hyphen one place early, two or four
    // digits at the end, a letter, nothing at all, a blank for the hyphen.
    for (const char *cep :
         {"01310100", "0131-0100", "01310-10", "01310-1000", "0131a-100", "", "01310 100"}) {
        EXPECT_EQ(janela->Consulta(QString::fromLatin1(cep)), -1) << cep;
        EXPECT_TRUE(janela->Dados.Endereco.isEmpty()) << cep;
    }
    EXPECT_TRUE(servico.Pedidos().empty());
}

struct RespostaCepRuim : casetable::NamedCase
{
    loopback::Reply resposta;
    // 0 leaves the transport settings untouched.
    int esperaMs = 0; // the answer timeout, when the case waits for it
};

// The world comes from CepMundo and not CepFixture, because TestWithParam already brings in
// testing::Test and a second fixture base would bring it in twice.
class RespostaRuimCep : public ::testing::TestWithParam<RespostaCepRuim>, public CepMundo
{
};

TEST_P(RespostaRuimCep, IsAFailureAndWritesNothing)
{
    // Has to be set before the lookup; with 150 ms the wait ends long before the reply that is
    // delayed by 2000 ms.
    if (GetParam().esperaMs)
        wscep::DefineTransporteCep({.answerTimeoutMs = GetParam().esperaMs});
    servico.Responde(fakecep::AcaoConsultaCep, GetParam().resposta);
    EXPECT_EQ(janela->Consulta(QStringLiteral("01310-100")), 9);
    EXPECT_EQ(Cidades() + Ceps(), 0);
}

// The last three cases start from the answer that would succeed and change one thing: the array's
// type, the connection closed after 20, or the delay. Malformed cuts that same answer to 300
// bytes, so the XML ends in mid-document under a status of 200.
INSTANTIATE_TEST_SUITE_P(
    Respostas, RespostaRuimCep,
    ::testing::Values(
        RespostaCepRuim{{"Fault"}, soaptest::FaultReply(500, "SOAP-ENV:Server", "Hash inválido")},
        RespostaCepRuim{{"Http500"}, loopback::Reply(500, "erro interno")},
        RespostaCepRuim{{"NoEnvelope"}, loopback::Reply(200, "<html>manutenção</html>", "text/html")},
        RespostaCepRuim{{"Malformed"},
                        loopback::Reply(200,
                                        fakecep::RespostaCep("ConsultaCep", {EnderecoCep{}}).substr(0, 300),
                                        soaptest::XmlType)},
        RespostaCepRuim{{"ArrayOfAnotherType"},
                        loopback::Reply(200,
                                        fakecep::RespostaCep("ConsultaCep", {EnderecoCep{}}, "xsd:string"),
                                        soaptest::XmlType)},
        RespostaCepRuim{
            {"ClosedConnection"},
            loopback::Reply(200, fakecep::RespostaCep("ConsultaCep", {EnderecoCep{}}), soaptest::XmlType)
                .CloseAfter(20)},
        RespostaCepRuim{
            {"Timeout"},
            loopback::Reply(200, fakecep::RespostaCep("ConsultaCep", {EnderecoCep{}}), soaptest::XmlType)
                .Delay(std::chrono::milliseconds(2000)),
            150}),
    casetable::CaseName);

TEST_F(ConsultaCep, AClosedPortIsAFailure)
{
    loopback::RefusingPort porta;
    // Moves the root away from `servico`, so the lookup meets a port that refuses the connection.
    wscep::DefineRaizCep(QStringLiteral("http://127.0.0.1:%1").arg(porta.Port()));
    EXPECT_EQ(janela->Consulta(QStringLiteral("01310-100")), 9);
    EXPECT_EQ(Cidades() + Ceps(), 0);
}

TEST_F(ConsultaCep, AHashTheServiceRefusesIsAFailure)
{
    // Only the service's expectation changes; the lookup sends its usual hash. A good address is
    // queued as well, so the 9 comes from the refusal and not from a missing answer.
    servico.hashEsperado = "outro";
    servico.RespondeCep({EnderecoCep{}});
    EXPECT_EQ(janela->Consulta(QStringLiteral("01310-100")), 9);
}

// The municipality code is read only for a city that is not there yet.
TEST_F(ConsultaCep, AMunicipalityCodeThatIsNoNumberFailsOnlyForANewCity)
{
    EnderecoCep endereco;
    endereco.cod_munic = "35X0308";
    servico.RespondeCep({endereco});
    EXPECT_EQ(janela->Consulta(QStringLiteral("01310-100")), 9);
    EXPECT_EQ(Cidades() + Ceps(), 0);
    // Dados is filled from the answer before the tables are touched, so it keeps the address, bad
    // code included, although the lookup failed.
    EXPECT_EQ(janela->Dados.Municipio, QStringLiteral("SAO PAULO"));
    EXPECT_EQ(janela->Dados.CodigoMunicipio, QStringLiteral("35X0308"));

    // Name and state are enough for the lookup to find this city; the row has no municipality
    // code.
    db.insert("TELVO_FIN.CIDADE", {{"ID_CIDADE", testdb::num(1)},
                                   {"DESCRICAO", testdb::text("SAO PAULO")},
                                   {"UF", testdb::text("SP")}});
    EXPECT_EQ(janela->Consulta(QStringLiteral("01310-100")), 0);
    EXPECT_EQ(janela->Dados.IDCidade, 1);
    EXPECT_EQ(db.count("TELVO_FIN.CEP", "CODIGO_CIDADE = 1"), 1);
}

// The city and the postal code are one unit: a failing write leaves
// neither, and the lookup says it failed.
TEST(ConsultaCepUnidade, AFailingWriteLeavesNeitherCityNorPostalCode)
{
    // The walk puts fresh worlds in here, so the lambdas reach the world through `mundo` when they
    // run and must not keep a pointer to an earlier one.
    std::optional<CepMundo> mundo;
    testdb::FaultWalk walk = testdb::WalkOnFreshWorlds<CepMundo>(
        mundo, [](CepMundo &m) { m.servico.RespondeCep({EnderecoCep{}}); });
    int resultado = 0;
    walk.unit = [&] { resultado = mundo->janela->Consulta(QStringLiteral("01310-100")); };
    walk.afterSuccess = [&] {
        EXPECT_EQ(resultado, 0);
        EXPECT_EQ(mundo->Cidades(), 1);
        EXPECT_EQ(mundo->Ceps(), 1);
    };
    // The failing write must not escape as an exception: Consulta turns it into 9.
    walk.afterFailure = [&](const testdb::FaultStep &, const testdb::FaultOutcome &outcome) {
        EXPECT_FALSE(outcome.thrown);
        EXPECT_EQ(resultado, 9);
    };
    // The two writes are the city's insert and the postal code's; another write inside the unit
    // would raise this count.
    EXPECT_EQ(testdb::WalkWriteFaults(walk), 2);
}

// Another user adds the same city and postal code while the service
// answers: the lookup, which looks for both inside its unit, finds them and
// adds nothing of its own.
TEST_F(ConsultaCep, WhatAnotherSessionAddedMeanwhileIsFoundNotAddedAgain)
{
    db.addUser("OUTRO", "outro");
    const auto outra = db.connect("OUTRO", "outro");
    // Runs when the request arrives, after the lookup has started and before it has its answer, so
    // a search of the tables made before the request would miss these rows.
    servico.aoReceber = [&] {
        outra
            ->prepare(
                "INSERT INTO TELVO_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF) VALUES (5, 5, 'SAO PAULO', "
                "'SP')")
            ->execute();
        outra->prepare("INSERT INTO TELVO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('01310-100', 5)")->execute();
    };
    servico.RespondeCep({EnderecoCep{}});
    ASSERT_EQ(janela->Consulta(QStringLiteral("01310-100")), 0);
    // 5 lies below the 1000 from which the lookup's own cities are numbered, so it can only be the
    // other session's row.
    EXPECT_EQ(janela->Dados.IDCidade, 5);
    EXPECT_EQ(Cidades(), 1);
    EXPECT_EQ(Ceps(), 1);
}

} // namespace
