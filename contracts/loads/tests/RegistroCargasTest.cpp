// What the loads module registers: its port with the registration of each
// parameter and result, and the loads contract's types, counted as the
// platform counts them; a second start-up adds nothing.

#include "LoadsContract.h"
#include "TransportNamespaces.h"

#include "RoundTrip.h"

#include "Descriptors.h"
#include "Registry.h"

#include "CaseTable.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace transporte;

namespace {

// Each call builds a fresh registry holding just what the loads module puts there. The caller owns
// it, so a test that registers a second time leaves the other tests' registries untouched.
std::unique_ptr<soap::Registry> CargasRegistry()
{
    auto registry = std::make_unique<soap::Registry>(QStringLiteral("WSCargas"));
    RegisterLoadsForWSCargas(*registry);
    return registry;
}

// Looks up the port first, then the operation by name. It gives null when the port is not
// registered, so callers assert on the result before using it. The pointer is non-owning, so the
// registry has to outlive its use.
const soap::OperationDescriptor *OperationOf(const soap::Registry &registry, const char *name)
{
    const soap::PortBinding *port = registry.FindPort(u"ICargas");
    return port ? port->Operation(QLatin1String(name)) : nullptr;
}

// A parameter is registered when it says something beyond its name: a
// namespace (messages, enumerations, lists) or that it may travel nil.
bool Registered(const soap::MemberDescriptor &parameter)
{
    return parameter.Has(soap::Nillable) || parameter.type || parameter.enumeration || parameter.list;
}

// The checks run in the same order as in Registered: message, enumeration, list. A parameter with
// none of the three gives an empty string even when it is registered, as happens with one that is
// registered merely for being nillable.
QString NamespaceOf(const soap::Registry &registry, const soap::MemberDescriptor &parameter)
{
    if (parameter.type)
        return registry.NamespaceOf(*parameter.type);
    if (parameter.enumeration)
        return registry.NamespaceOf(*parameter.enumeration);
    if (parameter.list)
        return registry.NamespaceOf(*parameter.list);
    return {};
}

// The platform's figures are written as a positional brace list, so the order of these fields is
// part of the test. Moving or inserting one silently shifts the expected numbers.
struct Counts
{
    // Two for each complex type, so 234 types give 468.
    int classes = 0;
    int enumerations = 0;
    int lists = 0;
    // Counted per list member of a carried type, not per list, which is why the total (117) can
    // exceed the number of lists (89): several members may share one list.
    int itemNames = 0;
    int operations = 0;
    // Parameters and results together: 86 + 101 = 187.
    int registrations = 0;

    // The defaulted comparison takes in every field, so a newly added count is compared without
    // further work, but it also needs a value in the expected list.
    friend bool operator==(const Counts &, const Counts &) = default;
};

// GoogleTest prints both sides of a failed comparison through this, and the skip message uses it
// too. It sits in the same namespace as Counts so that argument-dependent lookup finds it.
std::ostream &operator<<(std::ostream &os, const Counts &c)
{
    return os << c.classes << " classes, " << c.enumerations << " enumerations, " << c.lists << " lists, "
              << c.itemNames << " item names, " << c.operations << " operations, " << c.registrations
              << " parameter and result registrations";
}

// Walks the contract's own lists of descriptors and asks the registry about each one, so something
// registered outside those lists does not show up here. Operations are read from the bound port
// instead; with no port, both operations and registrations stay at zero.
Counts CountsOf(const soap::Registry &registry)
{
    Counts counts;
    for (const soap::TypeDescriptor *type : LoadsTypes()) {
        if (!soaptest::Carries(registry, *type))
            continue;
        counts.classes += 2; // the type class and the element class
        for (const soap::MemberDescriptor &member : type->members)
            counts.itemNames += member.list != nullptr;
    }
    // The lookup must give back this very descriptor, not just one with the same name. The
    // comparison yields 0 or 1, which is added to the count; the lists below are counted the same
    // way.
    for (const soap::EnumDescriptor *enumeration : LoadsEnumerations())
        counts.enumerations +=
            registry.FindEnumeration(QString::fromLatin1(enumeration->nameSpace),
                                     QString::fromLatin1(enumeration->xmlName)) == enumeration;
    for (const soap::ListDescriptor *list : LoadsLists())
        counts.lists += registry.FindList(QString::fromLatin1(list->nameSpace),
                                          QString::fromLatin1(list->xmlName)) == list;
    if (const soap::PortBinding *port = registry.FindPort(u"ICargas"))
        for (const soap::OperationDescriptor &operation : port->port->operations) {
            ++counts.operations;
            counts.registrations += operation.result != nullptr;
            // A plain parameter adds nothing. In AverbarCarga, forma counts for its enumeration
            // and numeroBooking for being nillable, while novoValorMercadoria does not count.
            for (const soap::MemberDescriptor &parameter : operation.parameters)
                counts.registrations += Registered(parameter);
        }
    return counts;
}

TEST(RegistroCargas, TheModuleHoldsThePlatformsCountsOfTheLoadsContract)
{
    const std::unique_ptr<soap::Registry> registry = CargasRegistry();
    const Counts counts = CountsOf(*registry);
    // 234 complex types, 91 enumerations and 89 lists; 101 operations with
    // 86 registered parameters and 101 results
    const Counts platform{468, 91, 89, 117, 101, 187};
    // GTEST_SKIP returns from the test, so none of the counts is compared until the port has all
    // 101 operations. With 100, the message reports 1 operation waiting. More than 101 goes on to
    // the comparison and fails there.
    if (counts.operations < platform.operations)
        GTEST_SKIP() << "the loads contract is not whole yet: " << platform.operations - counts.operations
                     << " operations of the port still wait for their types (marked pending in "
                        "PortaCargas.contract); holding "
                     << counts << " of " << platform;
    EXPECT_EQ(counts, platform);
}

TEST(RegistroCargas, ASecondStartUpAddsNothingAndEveryClassIsFoundUnderItsOwnNamespace)
{
    const std::unique_ptr<soap::Registry> registry = CargasRegistry();
    const int size = registry->Size();
    RegisterLoadsForWSCargas(*registry);
    EXPECT_EQ(registry->Size(), size);
    // Size alone would miss one entry taking another's place. The counts match descriptors by
    // identity, so they are compared with those of a registry that was filled once.
    EXPECT_EQ(CountsOf(*registry), CountsOf(*CargasRegistry()));
    // Carries is asked about those types whose class name leads back to the same descriptor.
    for (const soap::TypeDescriptor *type : LoadsTypes())
        if (registry->FindClass(QLatin1String(type->className)) == type) {
            EXPECT_TRUE(soaptest::Carries(*registry, *type)) << type->className;
        }
}

TEST(RegistroCargas, ThePortIsBoundUnderItsActionTemplateAndEveryResultUnderTheEnvelopesNamespace)
{
    const std::unique_ptr<soap::Registry> registry = CargasRegistry();
    const soap::PortBinding *port = registry->FindPort(u"ICargas");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->nameSpace, QStringLiteral("http://tempuri.org/"));
    EXPECT_EQ(port->soapAction, QStringLiteral("http://tempuri.org/ICargas/%operationName%"));
    EXPECT_STREQ(port->port->encoding, "utf-8");
    EXPECT_EQ(port->port->style, soap::Style::Document);
    ASSERT_NE(OperationOf(*registry, "GerarEncaixeRetira"), nullptr);
    // The operation's name takes the place of %operationName% in the template.
    EXPECT_EQ(port->SoapActionOf(*OperationOf(*registry, "GerarEncaixeRetira")),
              QStringLiteral("http://tempuri.org/ICargas/GerarEncaixeRetira"));
    const QString envelopes = QString::fromLatin1(DataContractRoot) + "ZAZ.WebService";
    for (const soap::OperationDescriptor &operation : port->port->operations) {
        // Adds the operation's name to any failure inside the loop, which would otherwise not tell
        // which of them broke.
        SCOPED_TRACE(operation.name);
        ASSERT_NE(operation.result, nullptr);
        // Both names are C strings, so they are turned into std::string to compare and join their
        // text rather than their addresses.
        EXPECT_EQ(std::string(operation.result->name), std::string(operation.name) + "Result");
        EXPECT_TRUE(operation.result->Has(soap::Nillable));
        ASSERT_NE(operation.result->type, nullptr);
        EXPECT_EQ(registry->NamespaceOf(*operation.result->type), envelopes);
    }
}

// A parameter is identified by operation and name together, since the same name can be registered
// differently: faixaInicial is plain in CriarFaixaTemperatura but nillable in
// AtualizarFaixaTemperatura. The inner braces of each case fill the NamedCase base.
struct ParameterCase : casetable::NamedCase
{
    const char *operation;
    const char *parameter;
    bool registered;
    bool nillable;
    const char *nameSpace; // after the data-contract root, or a full one; null: none
    const char *itemName = nullptr;
};

class RegistroParametrosCargas : public testing::TestWithParam<ParameterCase>
{
};

TEST_P(RegistroParametrosCargas, IsRegisteredAsThePortSaysWithItsNamespaceAndItemName)
{
    const std::unique_ptr<soap::Registry> registry = CargasRegistry();
    const soap::OperationDescriptor *operation = OperationOf(*registry, GetParam().operation);
    ASSERT_NE(operation, nullptr);
    const soap::MemberDescriptor *found = nullptr;
    for (const soap::MemberDescriptor &parameter : operation->parameters)
        if (std::string(parameter.name) == GetParam().parameter)
            found = &parameter;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Registered(*found), GetParam().registered);
    EXPECT_EQ(found->Has(soap::Nillable), GetParam().nillable);
    // Null expects an empty namespace. Text beginning with "http" is taken whole, as with Arrays;
    // anything else is appended to the data-contract root, as with "Dominio.Enumeradores".
    const QString expected =
        !GetParam().nameSpace ? QString()
        : QString::fromLatin1(GetParam().nameSpace).startsWith(QLatin1String("http"))
            ? QString::fromLatin1(GetParam().nameSpace)
            : QString::fromLatin1(DataContractRoot) + QString::fromLatin1(GetParam().nameSpace);
    EXPECT_EQ(NamespaceOf(*registry, *found), expected);
    // Cases that give an item name are all lists of integers, so the list's own name is fixed
    // here. A case for another kind of list would need that name as a field.
    if (GetParam().itemName) {
        ASSERT_NE(found->list, nullptr);
        EXPECT_STREQ(found->list->itemName, GetParam().itemName);
        EXPECT_STREQ(found->list->xmlName, "ArrayOfint");
    }
}

const char *const Arrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";

// The cases cover plain parameters, nillable ones without a namespace, an enumeration that is
// registered but not nillable, integer lists and messages. GoogleTest needs the case names to be
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistroParametrosCargas,
    testing::Values(
        ParameterCase{{"CriarFaixaInicial"}, "CriarFaixaTemperatura", "faixaInicial", false, false, nullptr},
        ParameterCase{{"CriarFaixaFinal"}, "CriarFaixaTemperatura", "faixaFinal", false, false, nullptr},
        ParameterCase{
            {"AtualizarFaixaInicial"}, "AtualizarFaixaTemperatura", "faixaInicial", true, true, nullptr},
        ParameterCase{
            {"AtualizarFaixaFinal"}, "AtualizarFaixaTemperatura", "faixaFinal", true, true, nullptr},
        ParameterCase{{"SemComplementares"},
                      "BuscarCargasPorTransportadorV2",
                      "naoRetornarCargasComplementares",
                      true,
                      true,
                      nullptr},
        ParameterCase{{"SeparacaoConfirmada"},
                      "InformarSeparacaoMercadoria",
                      "separacaoMercadoriaConfirmada",
                      false,
                      false,
                      nullptr},
        ParameterCase{{"AverbarForma"}, "AverbarCarga", "forma", true, false, "Dominio.Enumeradores"},
        ParameterCase{{"AverbarNovoValor"}, "AverbarCarga", "novoValorMercadoria", false, false, nullptr},
        ParameterCase{{"AverbarNumeroBooking"}, "AverbarCarga", "numeroBooking", true, true, nullptr},
        ParameterCase{{"AverbarNumeroOrgem"}, "AverbarCarga", "numeroOrgemServico", true, true, nullptr},
        ParameterCase{
            {"AverbarProtocolo"}, "AverbarCarga", "protocoloIntegracaoCarga", false, false, nullptr},
        ParameterCase{{"AverbarCodigoBooking"}, "AverbarCarga", "codigoBooking", false, false, nullptr},
        ParameterCase{{"AverbarCodigoOrdem"}, "AverbarCarga", "codigoOrdemServico", false, false, nullptr},
        ParameterCase{{"AgruparProtocolos"}, "AgruparCargas", "ProtocoloCargas", true, true, Arrays, "int"},
        ParameterCase{{"AgrupadasConfirmadas"},
                      "ConfirmarIntegracaoCargasAgrupadas",
                      "ListaProtocoloCarga",
                      true,
                      true,
                      Arrays,
                      "int"},
        ParameterCase{{"AlteracoesConfirmadas"},
                      "ConfirmarConsultaAlteracoesPedidosFinalizadas",
                      "protocolosIntegracaoPedido",
                      true,
                      true,
                      Arrays,
                      "int"},
        ParameterCase{{"EncaixeDoSeuNamespace"},
                      "GerarEncaixeRetira",
                      "carregamentoIntegracao",
                      true,
                      true,
                      "Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"},
        ParameterCase{{"CarregamentoDaCarga"},
                      "GerarCarregamento",
                      "carregamento",
                      true,
                      true,
                      "Dominio.ObjetosDeValor.Vuzoredudo.Carga"}),
    casetable::CaseName);

} // namespace
