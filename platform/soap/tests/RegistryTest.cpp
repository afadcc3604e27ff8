// The registry of a contract module: names by namespace and XML name, class
// names as aliases, repeated registrations, conflicts.

#include "ContratoTeste.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace contratoteste;

namespace {

// Looks each type up by namespace and name together: the same name gives two descriptors in A and
// B, and null in a namespace that has neither.
TEST(Registry, OneXmlNameInTwoNamespacesStaysApart)
{
    const soap::Registry &registry = RegistroTeste();
    EXPECT_EQ(registry.FindType(A, u"Pedido"), &Pedido::Type);
    EXPECT_EQ(registry.FindType(B, u"Pedido"), &PedidoB::Type);
    EXPECT_EQ(registry.FindType(Arrays, u"Pedido"), nullptr);
    EXPECT_EQ(registry.FindClass(u"PedidoB"), &PedidoB::Type);
    EXPECT_EQ(registry.NamespaceOf(PedidoB::Type), B);
}

// Uses a registry of its own, because the shared one must not gain the extra alias. An alias equal
// to the class name adds nothing, while a new one adds a single entry and leads to the same
// descriptor.
TEST(Registry, AnIdenticalRegistrationDoesNothing)
{
    soap::Registry registry(QStringLiteral("repetido"));
    Registra(registry);
    const int size = registry.Size();
    Registra(registry);
    registry.RegisterType(Pedido::Type, QString(), {"Pedido"});
    EXPECT_EQ(registry.Size(), size);
    registry.RegisterType(Pedido::Type, QString(), {"PedidoElemento"});
    EXPECT_EQ(registry.Size(), size + 1);
    EXPECT_EQ(registry.FindClass(u"PedidoElemento"), &Pedido::Type);
}

// One registration that must fail on an already filled registry, with the full text of the error.
struct ConflictCase : casetable::NamedCase
{
    std::function<void(soap::Registry &)> registerAgain;
    std::string message;
};

class RegistryConflict : public testing::TestWithParam<ConflictCase>
{
};

TEST_P(RegistryConflict, IsCaughtNamingWhatIsTaken)
{
    soap::Registry registry(QStringLiteral("conflitos"));
    Registra(registry);
    try {
        GetParam().registerAgain(registry);
        // Reached when nothing was thrown; without it a conflict that went unnoticed would let the
        // test pass.
        FAIL() << "registered";
    } catch (const soap::ESOAPException &e) {
        EXPECT_EQ(e.Message().toStdString(), GetParam().message);
    }
}

// Shares the namespace and XML name of Pedido but not its class name, so the conflict comes from
// the qualified name alone. The null factory does no harm, as no object is made from it.
constinit const soap::TypeDescriptor OutroPedido = {"Pedido", "urn:a", "OutroPedido", nullptr, nullptr, {}};
constinit const soap::PortDescriptor OutraPorta = {"Teste", "urn:a", "utf-8", "", soap::Style::Document, {}};

// The root goes before the namespace with no separator, hence urn:raiz and urn:a giving
// urn:raizurn:a in the second text. In the third case Sempre is already registered in the same
// way, so the alias is what conflicts.
INSTANTIATE_TEST_SUITE_P(
    Registry, RegistryConflict,
    testing::Values(
        ConflictCase{{"AnotherTypeUnderATakenName"},
                     [](soap::Registry &r) { r.RegisterType(OutroPedido, QString()); },
                     "Registro SOAP conflitos: {urn:a}Pedido já está registrado para outra definição."},
        ConflictCase{{"TheSameTypeUnderAnotherNamespace"},
                     [](soap::Registry &r) { r.RegisterType(Pedido::Type, QStringLiteral("urn:raiz")); },
                     "Registro SOAP conflitos: {urn:raizurn:a}Pedido já está registrado no namespace urn:a."},
        ConflictCase{{"AClassNameTakenByAnotherType"},
                     [](soap::Registry &r) { r.RegisterType(Sempre::Type, QString(), {"Pedido"}); },
                     "Registro SOAP conflitos: a classe Pedido já está registrado para outra definição."},
        ConflictCase{{"APortNameTakenByAnotherPort"},
                     [](soap::Registry &r) { r.RegisterPort(OutraPorta, QString()); },
                     "Registro SOAP conflitos: a porta Teste já está registrada de outra forma."},
        ConflictCase{{"ThePortUnderAnotherRoot"},
                     [](soap::Registry &r) { r.RegisterPort(PortaTeste, QStringLiteral("http://outra")); },
                     "Registro SOAP conflitos: a porta Teste já está registrada de outra forma."}),
    casetable::CaseName);

// The root is put before both the namespace and the action, and an unknown operation gives null.
TEST(Registry, APortBindsItsActionsUnderTheRoot)
{
    soap::Registry registry(QStringLiteral("raiz"));
    registry.RegisterPort(PortaTeste, QStringLiteral("http://raiz"));
    const soap::PortBinding *port = registry.FindPort(u"Teste");
    ASSERT_TRUE(port);
    EXPECT_EQ(port->nameSpace, QStringLiteral("http://raizurn:a"));
    EXPECT_EQ(port->SoapActionOf(*port->Operation(u"Listar")),
              QStringLiteral("http://raizurn:a/acao/Listar"));
    EXPECT_EQ(port->Operation(u"Outra"), nullptr);
    // Registering a port does not register the message types its operations use, so asking for the
    // namespace of one throws.
    EXPECT_THROW(registry.NamespaceOf(Pedido::Type), soap::ESOAPException);
}

} // namespace
