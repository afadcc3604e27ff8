// The customer of a transport document's legs: what it writes as a caller
// builds it, its untyped cities, its codes kept exact and what it frees.

#include "DominioObjetosDeValor.h"
#include "LoadsContract.h"
#include "SerializationArrays.h"
#include "VuzoredudoEnumeradores.h"
#include "VuzoredudoLogistica.h"

#include "GoldenCases.h"

#include "MessageFiller.h"
#include "Registry.h"
#include "Remotable.h"
#include "SoapValues.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <memory>

using namespace transporte;
using goldencases::GoldenCase;

namespace {

// Fourteen digits stay well below 2^53, about 9.007e15, so a double holds this whole number
// exactly and the tests can compare it with plain equality.
constexpr double CodigoCNPJ = 12345678000195.0;

// Sets the name and the document only, so its golden shows what a customer writes when a caller
// leaves everything else untouched.
soap::RemotablePtr ClienteSoDocumentoENome()
{
    auto cliente = std::make_unique<Cliente>();
    cliente->SetNome(QStringLiteral("Frigorífico Boa Vista"));
    cliente->SetCPFCNPJ(QStringLiteral("12.345.678/0001-95"));
    return cliente;
}

// Two cities of two XSD types, a fourteen-digit code and one sub-area of
// the same code.
soap::RemotablePtr ClienteComCidadesESubarea()
{
    auto cliente = std::make_unique<Cliente>();
    // Each city pairs the name of an XSD type with its text, so the list mixes a string, São
    // Paulo, with an int, 3550308.
    cliente->SetCidades({{QStringLiteral("string"), QStringLiteral("São Paulo")},
                         {QStringLiteral("int"), QStringLiteral("3550308")}});
    cliente->SetCodigo(CodigoCNPJ);
    soap::MessageList<SubareaCliente2> subareas;
    // AddNew returns a plain pointer to an element the list keeps. It is filled in before the list
    // is moved into the customer and must not be deleted here.
    SubareaCliente2 *doca = subareas.AddNew();
    doca->SetCodigoCliente(CodigoCNPJ);
    doca->SetTipoSubarea(TipoTipoSubareaCliente::Patio);
    cliente->SetSubareas(std::move(subareas));
    cliente->SetTipoArea(TipoArea::Poligono);
    return cliente;
}

class ClienteGolden : public testing::TestWithParam<GoldenCase>
{
};

TEST_P(ClienteGolden, BuiltWritesTheGoldenAndTheGoldenReadsBackByteForByte)
{
    goldencases::CheckGolden(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClienteGolden,
    testing::Values(GoldenCase{{"SoDocumentoENome"}, "ClienteDocumentoNome.xml", ClienteSoDocumentoENome},
                    GoldenCase{{"CidadesESubarea"}, "ClienteCidades.xml", ClienteComCidadesESubarea}),
    casetable::CaseName);

TEST(ClienteCodigos, FourteenDigitCodesReadBackExact)
{
    const soap::RemotablePtr built = ClienteComCidadesESubarea();
    // The customer is built as Cliente but read through the descriptor of Cliente2. The
    // static_cast below is unchecked, so its target has to stay in step with the descriptor passed
    // here.
    const soap::RemotablePtr read = soaptest::ReadWritten(goldencases::Cargas(), Cliente2::Type,
                                                          soaptest::Written(goldencases::Cargas(), *built));
    const auto &cliente = static_cast<const Cliente2 &>(*read);
    EXPECT_EQ(cliente.Codigo(), CodigoCNPJ);
    // Ends the test when the sub-area was lost on the way, before element 0 is accessed.
    ASSERT_EQ(cliente.Subareas().size(), 1u);
    EXPECT_EQ(cliente.Subareas()[0]->CodigoCliente(), CodigoCNPJ);
    EXPECT_EQ(cliente.Cidades().size(), 2u);
}

// The cities are values: only the sub-areas are objects the customer frees.
TEST(ClientePosse, TheSubareasAreFreedWithTheCustomerAndTheCitiesHoldNoObject)
{
    // Counting from the number alive at the start keeps the test independent of objects held
    // elsewhere in the process.
    const long before = soap::TRemotable::LiveCount();
    auto cliente = std::make_unique<Cliente>();
    cliente->SetCidades({{QStringLiteral("string"), QStringLiteral("Campinas")}});
    // The customer alone accounts for the one new object; the city it already holds adds none.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before + 1);
    soap::MessageList<SubareaCliente2> subareas;
    subareas.AddNew();
    subareas.AddNew();
    cliente->SetSubareas(std::move(subareas));
    // One customer and two sub-areas make three: moving the list in hands its objects over without
    // duplicating them.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before + 3);
    cliente.reset();
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

TEST(ClienteRegistro, OnlyTheLoadsModuleCarriesTheCustomerAndItsListOfValues)
{
    const QString clienteNs = QString::fromLatin1(Cliente2::Type.nameSpace);
    const QString arraysNs = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
    const soap::Registry &cargas = goldencases::Cargas();
    // The customer is found both by its namespace and XML name and by its class name, and both
    // ways must lead to the one descriptor, Cliente2::Type.
    EXPECT_EQ(cargas.FindType(clienteNs, u"Cliente"), &Cliente2::Type);
    EXPECT_EQ(cargas.FindClass("Cliente"), &Cliente2::Type);
    EXPECT_EQ(cargas.FindList(arraysNs, u"ArrayOfanyType"), &List_Serialization_Arrays_ArrayOfanyType);
    soap::Registry fiscal(QStringLiteral("WSNFe"));
    RegisterLoadsForWSNFe(fiscal);
    // The same two keys that succeeded above must miss in a registry filled by the WSNFe
    // registrar, so the customer and the list cannot slip into that module unnoticed.
    EXPECT_EQ(fiscal.FindType(clienteNs, u"Cliente"), nullptr);
    EXPECT_EQ(fiscal.FindList(arraysNs, u"ArrayOfanyType"), nullptr);
}

} // namespace
