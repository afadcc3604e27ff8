// The cargo risk-management request model on the wire: what each flag and
// trait writes, element order with a base, namespaces across the two
// models, reading nil, ownership of deep trees and the registration.

#include "ContratoSMP.h"
#include "IntegracaoModelo.h"
#include "PreSMP.h"

#include "MessageFiller.h"
#include "Remotable.h"
#include "SoapExceptions.h"
#include "SoapValues.h"
#include "SoapWriter.h"

#include "CaseTable.h"
#include "LinhasXml.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Only the port follows this root. The message types carry fixed namespaces, so the expected lines
// below do not depend on it.
const QString RaizTeste = QStringLiteral("http://risco.teste");

// One contract serves all the tests, built on first use and const so that no test can alter what
// another sees. It is separate from the process-wide one that RegistraContratoSMP makes.
const smp::ContratoSMP &ContratoTeste()
{
    static const smp::ContratoSMP contrato(RaizTeste);
    return contrato;
}

// Every element below the written message's own.
std::vector<std::string> Linhas(const soap::TRemotable &message, int ate = 99)
{
    // Depth 0 is the message's own element, so its direct children are listed as level 1.
    return linhasxml::Linhas(soaptest::Written(ContratoTeste().Registry(), message), 0, ate);
}

// --- What each message writes ------------------------------------------

struct EscritaCase : casetable::NamedCase
{
    // A factory rather than a message: the table is built before the tests run, and each message
    // should come to life only inside its own test.
    std::function<soap::RemotablePtr()> monta;
    // How many levels below the message are compared; 99 takes in the whole of these trees, while
    // 1 would stop at the direct children.
    int ateNivel;
    // One line per element, as in "1 M:Altura=0": level, short namespace, name, then the text of a
    // leaf that has some.
    std::vector<std::string> esperado;
};

class ModeloSMPEscrita : public testing::TestWithParam<EscritaCase>
{
};

// Whole lists are compared, so a missing element, an extra one or a changed order fails as surely
// as a wrong value.
TEST_P(ModeloSMPEscrita, WritesTheElementsItHolds)
{
    const soap::RemotablePtr message = GetParam().monta();
    EXPECT_EQ(Linhas(*message, GetParam().ateNivel), GetParam().esperado);
}

soap::RemotablePtr PreenchidoReprogramado()
{
    auto ponto = std::make_unique<smp::SMPPontoReprogramacaoModeloIntegracao>();
    soaptest::Fill(*ponto, 1);
    return ponto;
}

// Gives each field the value it would hold if empty, to show that writing depends on the element
// having been set and not on its value. The empty ANTT has no text, hence its expected line has no
// "=".
soap::RemotablePtr VeiculoZerado()
{
    auto veiculo = std::make_unique<smp::VeiculoModeloIntegracao>();
    veiculo->SetANTT(QString());
    veiculo->SetAltura(0);
    veiculo->SetAutonomo(false);
    veiculo->SetIdVeiculo(0);
    return veiculo;
}

// The stop belongs to the pre-request model but its coordinates are of the monitoring one, so the
// expected lines change from P to M at level 2 and return to P. Both numbers are exact in binary,
// which keeps their written text free of rounding.
soap::RemotablePtr PontoPreComCoordenada()
{
    auto ponto = std::make_unique<smp::PreSMPPontoModeloIntegracao>();
    soap::MessageList<smp::Coordenada2> coordenadas;
    smp::Coordenada2 *coordenada = coordenadas.AddNew();
    coordenada->SetLatitude(-23.5);
    coordenada->SetLongitude(-46.25);
    ponto->SetCoordenadas(std::move(coordenadas));
    ponto->SetIdTipoPontoSMP(2);
    return ponto;
}

soap::RemotablePtr PontoComDocumentosAninhados()
{
    auto ponto = std::make_unique<smp::SMPPontoModeloIntegracao>();
    soap::MessageList<smp::SMPPontoDocumentoSMPModeloIntegracao2> documentos;
    smp::SMPPontoDocumentoSMPModeloIntegracao2 *nota = documentos.AddNew();
    nota->SetDocumento(QStringLiteral("NF 1"));
    soap::MessageList<smp::SMPPontoDocumentoSMPModeloIntegracao2> dentro;
    // The decimal is parsed from text and must come out as 10.50; a floating-point value would
    // have no way to keep the final zero.
    dentro.AddNew()->SetValor(soap::XsDecimal::Parse(u"10.50"));
    // The inner list is attached through nota while documentos still owns that item; the outer
    // list is moved into the stop only after the nesting is complete.
    nota->SetListDocumentoSMP(std::move(dentro));
    ponto->SetDocumentos(std::move(documentos));
    return ponto;
}

soap::RemotablePtr PedidoComViagemAusente()
{
    auto smp = std::make_unique<smp::SMPModeloIntegracao>();
    // An empty date still counts as set, so the element is written, as nil. It is set first here
    // yet expected last, because the order on the wire comes from the descriptors and not from the
    // calls.
    smp->SetDataInicioViagem(std::nullopt);
    smp->SetCNPJVuzoredudo(QStringLiteral("1"));
    smp->SetCNPJTransportadora(QStringLiteral("2"));
    return smp;
}

// The first 23 names stand in character order, capitals before small letters, so CEP and CNPJ
// precede Cargas. StatusPonto breaks that order because it belongs to the derived class: sorted in
// with the rest it would fall between Raio and Telefone.
std::vector<std::string> PontoReprogramadoNomes()
{
    std::vector<std::string> nomes;
    for (const char *nome : {"Apelido",
                             "ApelidoRota",
                             "CEP",
                             "CNPJ",
                             "Cargas",
                             "Cidade",
                             "CodigoIBGECidade",
                             "Coordenadas",
                             "Documentos",
                             "Endereco",
                             "Estado",
                             "IdPontoGeografico",
                             "IdSMPPonto",
                             "IdTipoPontoSMP",
                             "Identificador",
                             "JanelaFinal",
                             "JanelaInicial",
                             "NomeRota",
                             "Pais",
                             "PrevisaoChegada",
                             "Raio",
                             "Telefone",
                             "TempoPermanencia",
                             "StatusPonto"})
        nomes.push_back(std::string("1 M:") + nome);
    return nomes;
}

TEST(ModeloSMPOrdem, TheReprogrammedStopWritesItsTwentyThreeBaseElementsFirstAndItsStatusLast)
{
    // The limit of 1 leaves out the contents of nested elements, and SoNomes cuts each line at
    // "=". A nil child would keep its " nil" and fail the comparison.
    EXPECT_EQ(linhasxml::SoNomes(Linhas(*PreenchidoReprogramado(), 1)), PontoReprogramadoNomes());
}

INSTANTIATE_TEST_SUITE_P(
    ModeloSMP, ModeloSMPEscrita,
    testing::Values(
        EscritaCase{{"AMessageWithEveryFlagClearHasNoChildren"},
                    [] { return soap::RemotablePtr(std::make_unique<smp::SMPModeloIntegracao>()); },
                    99,
                    {}},
        EscritaCase{{"TheBaseWritesNoneEvenFilled"},
                    [] {
                        auto base = std::make_unique<smp::BaseModeloIntegracao>();
                        // Even after Fill the expected list is empty, which shows that the base
                        // class brings no element of its own into the messages derived from it.
                        soaptest::Fill(*base);
                        return soap::RemotablePtr(std::move(base));
                    },
                    99,
                    {}},
        EscritaCase{{"ZeroFalseAndEmptyAreWrittenOnceSet"},
                    VeiculoZerado,
                    99,
                    {"1 M:ANTT", "1 M:Altura=0", "1 M:Autonomo=false", "1 M:IdVeiculo=0"}},
        EscritaCase{{"APreRequestStopsCoordinatesAreOfTheMonitoringNamespace"},
                    PontoPreComCoordenada,
                    99,
                    {"1 P:Coordenadas", "2 M:Coordenada", "3 M:Latitude=-23.5", "3 M:Longitude=-46.25",
                     "1 P:IdTipoPontoSMP=2"}},
        EscritaCase{{"DocumentsNestDocumentsOfTheirOwnType"},
                    PontoComDocumentosAninhados,
                    99,
                    {"1 M:Documentos", "2 M:SMPPontoDocumentoSMPModeloIntegracao", "3 M:Documento=NF 1",
                     "3 M:ListDocumentoSMP", "4 M:SMPPontoDocumentoSMPModeloIntegracao", "5 M:Valor=10.50"}},
        EscritaCase{{"TheShipperNamesStandWhereTheServicePutsThemAndAnAbsentDateIsNil"},
                    PedidoComViagemAusente,
                    99,
                    {"1 M:CNPJVuzoredudo=1", "1 M:CNPJTransportadora=2", "1 M:DataInicioViagem nil"}}),
    casetable::CaseName);

// --- Traits -------------------------------------------------------------

struct TracoCase : casetable::NamedCase
{
    const soap::TypeDescriptor *tipo;
    const char *elemento;
    bool nillable;
};

class ModeloSMPTraco : public testing::TestWithParam<TracoCase>
{
};

// Finds an element by its XML name among the members of this one descriptor; nullptr when there is
// none. The string_view makes the comparison one of text, since == on two char pointers would
// compare addresses.
const soap::MemberDescriptor *Membro(const soap::TypeDescriptor &tipo, const char *nome)
{
    for (const soap::MemberDescriptor &membro : tipo.members)
        if (std::string_view(membro.name) == nome)
            return &membro;
    return nullptr;
}

TEST_P(ModeloSMPTraco, IsNillableAsTheServiceSays)
{
    const soap::MemberDescriptor *membro = Membro(*GetParam().tipo, GetParam().elemento);
    // Has to be an ASSERT: it ends the test on a misspelt element name, before the pointer is used
    // below.
    ASSERT_NE(membro, nullptr);
    EXPECT_EQ(membro->Has(soap::Nillable), GetParam().nillable);
    EXPECT_NE(membro->flag, nullptr) << "every element is optional";
}

// The same three vehicle elements appear twice, nillable in the pre-request model and not in the
// monitoring one. Merging the two vehicle descriptors would therefore break one half of these
// cases.
INSTANTIATE_TEST_SUITE_P(
    ModeloSMP, ModeloSMPTraco,
    testing::Values(
        TracoCase{{"APreRequestVehicleMayBeAutonomoNil"},
                  &smp::PreSMPVeiculoModeloIntegracao2::Type,
                  "Autonomo",
                  true},
        TracoCase{{"APreRequestVehicleMayBeEmblemadoNil"},
                  &smp::PreSMPVeiculoModeloIntegracao2::Type,
                  "Emblemado",
                  true},
        TracoCase{{"APreRequestVehicleMayHaveItsClassificationNil"},
                  &smp::PreSMPVeiculoModeloIntegracao2::Type,
                  "IdTipoClassificacao",
                  true},
        TracoCase{{"AMonitoringVehicleIsNeverAutonomoNil"},
                  &smp::VeiculoModeloIntegracao2::Type,
                  "Autonomo",
                  false},
        TracoCase{{"AMonitoringVehicleIsNeverEmblemadoNil"},
                  &smp::VeiculoModeloIntegracao2::Type,
                  "Emblemado",
                  false},
        TracoCase{{"AMonitoringVehicleNeverHasItsClassificationNil"},
                  &smp::VeiculoModeloIntegracao2::Type,
                  "IdTipoClassificacao",
                  false},
        TracoCase{{"TheStartOfATripIsNeverNil"}, &smp::SMPModeloIntegracao2::Type, "DataInicioViagem", false},
        TracoCase{{"AStopsWindowMayBeNil"}, &smp::SMPPontoModeloIntegracao2::Type, "JanelaFinal", true}),
    casetable::CaseName);

// A nil read into a pre-request vehicle leaves the element unset.
TEST(ModeloSMPLeitura, ANilPreRequestVehicleFlagIsReadUnset)
{
    // The set Emblemado stands between two nil elements, so the test also shows that a nil does
    // not disturb the reading of what follows it.
    const QByteArray xml = QByteArrayLiteral(
        "<m "
        "xmlns=\"http://schemas.datacontract.org/2004/07/ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP\" "
        "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><Autonomo i:nil=\"true\"/>"
        "<Emblemado>true</Emblemado><IdTipoClassificacao i:nil=\"true\"/></m>");
    const soap::RemotablePtr lido =
        soaptest::ReadWritten(ContratoTeste().Registry(), smp::PreSMPVeiculoModeloIntegracao2::Type, xml);
    // The cast is unchecked and holds because the reader was given the descriptor of this very
    // class; change both together.
    const auto &veiculo = static_cast<const smp::PreSMPVeiculoModeloIntegracao2 &>(*lido);
    EXPECT_FALSE(veiculo.Autonomo_Specified());
    EXPECT_TRUE(veiculo.Emblemado_Specified());
    EXPECT_TRUE(veiculo.Emblemado());
    EXPECT_FALSE(veiculo.IdTipoClassificacao_Specified());
}

// The service's 16-bit years and 8-bit kinds: the whole range read, one past
// it refused naming the element.
struct FaixaCase : casetable::NamedCase
{
    const char *elemento;
    const char *texto;
    bool aceito;
};

class ModeloSMPFaixa : public testing::TestWithParam<FaixaCase>
{
};

TEST_P(ModeloSMPFaixa, ReadsTheServicesSmallIntegersWithinTheirRange)
{
    // The namespace is declared as the default on the outer element, so the tested element
    // inherits it without a prefix.
    const QByteArray xml =
        QByteArrayLiteral(
            "<m xmlns=\"http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo\">") +
        "<" + GetParam().elemento + ">" + GetParam().texto + "</" + GetParam().elemento + "></m>";
    // Shared by both branches, so accepted and refused texts are read in exactly the same way; the
    // refusing branch needs the call inside its try.
    const auto ler = [&] {
        return soaptest::ReadWritten(ContratoTeste().Registry(), smp::VeiculoModeloIntegracao2::Type, xml);
    };
    if (GetParam().aceito) {
        const soap::RemotablePtr lido = ler();
        // The value is written back and searched for between its tags, as in ">32767<". The
        // brackets keep a longer number that merely contains the digits from matching, and -1 is
        // what indexOf returns when nothing is found.
        EXPECT_NE(soaptest::Written(ContratoTeste().Registry(), *lido)
                      .indexOf(QByteArray(">") + GetParam().texto + "<"),
                  -1);
        return;
    }
    try {
        ler();
        // Reached only when the reading did not throw. An exception of another type is not caught
        // here, and the test framework reports it as a failure.
        ADD_FAILURE() << "read " << GetParam().texto;
    } catch (const soap::ESOAPReadException &erro) {
        EXPECT_NE(std::string(erro.what()).find(GetParam().elemento), std::string::npos) << erro.what();
    }
}

// The limits are those of the C++ types: a signed 16-bit value runs from -32768 to 32767, so 32768
// is refused; an unsigned byte runs from 0 to 255, so 256 and -1 are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModeloSMPFaixa,
    testing::Values(FaixaCase{{"YearAtTheTopOfShort"}, "AnoModelo", "32767", true},
                    FaixaCase{{"YearPastShort"}, "AnoModelo", "32768", false},
                    FaixaCase{{"NegativeSpeed"}, "VelocidadeMedia", "-32768", true},
                    FaixaCase{{"BillingKindAtTheTopOfAByte"}, "IdTipoFaturamento", "255", true},
                    FaixaCase{{"BillingKindPastAByte"}, "IdTipoFaturamento", "256", false},
                    FaixaCase{{"NegativeBillingKind"}, "IdTipoFaturamento", "-1", false}),
    casetable::CaseName);

// Checked by the compiler, with no object built: widening either accessor stops the build, which a
// test reading small values would not notice.
static_assert(std::is_same_v<decltype(smp::SMPModeloIntegracao2().AnoSMP()), qint16>);
static_assert(std::is_same_v<decltype(smp::RastreadorModeloIntegracao2().IdTipoComunicacao()), quint8>);

// --- Ownership ------------------------------------------------------------

std::unique_ptr<smp::SMPModeloIntegracao> PedidoCompleto()
{
    auto pedido = std::make_unique<smp::SMPModeloIntegracao>();
    soap::MessageList<smp::SMPPontoModeloIntegracao2> pontos;
    for (int p = 0; p < 3; ++p) {
        smp::SMPPontoModeloIntegracao2 *ponto = pontos.AddNew();
        // Fill comes before the documents are set, so the chain built below is what the stop holds
        // in the end.
        soaptest::Fill(*ponto, 1, p + 1);
        soap::MessageList<smp::SMPPontoDocumentoSMPModeloIntegracao2> documentos;
        smp::SMPPontoDocumentoSMPModeloIntegracao2 *documento = documentos.AddNew();
        // Each round hangs a new document below the previous one and steps down to it. Four rounds
        // under the first document make a chain of five per stop, 15 for the three stops.
        for (int nivel = 0; nivel < 4; ++nivel) {
            soap::MessageList<smp::SMPPontoDocumentoSMPModeloIntegracao2> dentro;
            smp::SMPPontoDocumentoSMPModeloIntegracao2 *proximo = dentro.AddNew();
            proximo->SetValor(soap::XsDecimal::Parse(u"1.5"));
            documento->SetListDocumentoSMP(std::move(dentro));
            // proximo was taken before its list was moved away; the walk relies on the move
            // handing over the item itself, so that its address stays good.
            documento = proximo;
        }
        ponto->SetDocumentos(std::move(documentos));
    }
    pedido->SetPontos(std::move(pontos));
    soap::MessageList<smp::VeiculoModeloIntegracao2> veiculos;
    soaptest::Fill(*veiculos.AddNew(), 2);
    pedido->SetVeiculos(std::move(veiculos));
    soap::MessageList<smp::MotoristaModeloIntegracao2> motoristas;
    soaptest::Fill(*motoristas.AddNew());
    pedido->SetMotoristas(std::move(motoristas));
    return pedido;
}

TEST(ModeloSMPPosse, ARequestFreesItsStopsLoadsDocumentsVehiclesTrackersAndDriversWhole)
{
    // Messages may already be alive elsewhere in the process, so the counts are compared with this
    // starting value and not with zero.
    const long antes = soap::TRemotable::LiveCount();
    {
        std::unique_ptr<smp::SMPModeloIntegracao> pedido = PedidoCompleto();
        // Without counting what Fill adds, the request holds 1 + 3 stops + 15 documents + 1
        // vehicle + 1 driver = 21 messages, just over the 20 asked for. This proves that the tree
        // was really built before its release is checked.
        EXPECT_GT(soap::TRemotable::LiveCount(), antes + 20);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), antes);
    {
        // The inner block ends the life of the message before the last count; the same holds for
        // the request above.
        auto preSMP = std::make_unique<smp::PreSMPModeloIntegracao>();
        soaptest::Fill(*preSMP, 3);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), antes);
}

// --- Registration -----------------------------------------------------------

TEST(ModeloSMPRegistro, EveryTypeIsFoundByNamespaceAndNameAndByBothItsClasses)
{
    const soap::Registry &registro = ContratoTeste().Registry();
    int modelo = 0, preSMP = 0;
    for (const soap::TypeDescriptor *tipo : smp::TiposSMP()) {
        const QString nameSpace = QString::fromLatin1(tipo->nameSpace);
        // The comparison yields 0 or 1, so each sum counts the types of one namespace. A type of
        // some other namespace enters neither sum but still goes through the lookups below.
        modelo += nameSpace == QLatin1String(smp::ModeloNamespace);
        preSMP += nameSpace == QLatin1String(smp::PreSMPNamespace);
        EXPECT_EQ(registro.FindType(nameSpace, QString::fromLatin1(tipo->xmlName)), tipo) << tipo->xmlName;
        // Both class names must lead to the same descriptor. The second is found because
        // RegistraTiposSMP passes the XML name as an additional class name.
        EXPECT_EQ(registro.FindClass(tipo->className), tipo) << tipo->xmlName;
        EXPECT_EQ(registro.FindClass(tipo->xmlName), tipo) << tipo->xmlName;
        // The descriptor names the element class, as with VeiculoModeloIntegracao2 for the XML
        // type VeiculoModeloIntegracao.
        EXPECT_EQ(std::string(tipo->className), std::string(tipo->xmlName) + "2");
    }
    // Fixed totals catch a type dropped from the contract, which the loop alone would pass over in
    // silence; a deliberate addition to either namespace has to raise them.
    EXPECT_EQ(modelo, 16);
    EXPECT_EQ(preSMP, 6);
    int listas = 0;
    for (const soap::ListDescriptor *lista : smp::ListasSMP()) {
        const QString nameSpace = QString::fromLatin1(lista->nameSpace);
        // Here both namespaces go into one sum, unlike the types above.
        listas += nameSpace == QLatin1String(smp::ModeloNamespace) ||
                  nameSpace == QLatin1String(smp::PreSMPNamespace);
        EXPECT_EQ(
            registro.FindList(QString::fromLatin1(lista->nameSpace), QString::fromLatin1(lista->xmlName)),
            lista);
        // A list of Coordenada items, for example, has to be called ArrayOfCoordenada.
        EXPECT_EQ(std::string(lista->xmlName), std::string("ArrayOf") + lista->itemName);
        EXPECT_EQ(std::string(lista->itemType->nameSpace), std::string(lista->nameSpace));
    }
    EXPECT_EQ(listas, 17);
}

} // namespace
