// The message types the loads contract shares with the fiscal-document
// contracts, walked through the tables: every type each module carries is
// filled, written in order, read back and written to the same bytes, and
// everything it owned is released; what each module registers; types of one
// name in two namespaces; recursive answers; sole ownership.

#include "DominioObjetosDeValor.h"
#include "LoadsContract.h"
#include "TransportNamespaces.h"
#include "VuzoredudoCTe.h"
#include "VuzoredudoCarga.h"
#include "VuzoredudoFrota.h"
#include "VuzoredudoLocalidade.h"
#include "VuzoredudoNFe.h"
#include "VuzoredudoPessoas.h"
#include "WebServiceCTe.h"
#include "WebServiceCarga.h"

#include "MessageFiller.h"
#include "RoundTrip.h"

#include "Descriptors.h"
#include "Registry.h"
#include "Remotable.h"
#include "SoapExceptions.h"

#include "CaseTable.h"

#include "SoleOwnership.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

using namespace transporte;

namespace {

// The inherited name serves twice: it labels the test and names the registry that RegistryOf
// creates.
struct ModuleCase : casetable::NamedCase
{
    void (*registerFor)(soap::Registry &);
};

// Every call makes and fills a new registry, so no test sees what another registered. The caller
// owns it and must keep it alive for as long as it uses the reference.
std::unique_ptr<soap::Registry> RegistryOf(const ModuleCase &module)
{
    auto registry = std::make_unique<soap::Registry>(QString::fromStdString(module.name));
    module.registerFor(*registry);
    return registry;
}

class TiposPorModulo : public testing::TestWithParam<ModuleCase>
{
};

// Goes through the table of all loads types and takes only those this module's registry carries. A
// type added to the table is therefore covered without a change here.
TEST_P(TiposPorModulo, EveryTypeItCarriesWritesInOrderReadsAndWritesTheSameBytes)
{
    const std::unique_ptr<soap::Registry> owned = RegistryOf(GetParam());
    const soap::Registry &registry = *owned;
    // Counted once the registry is ready, so the difference at the end comes from the messages
    // alone.
    const long before = soap::TRemotable::LiveCount();
    int carried = 0;
    for (const soap::TypeDescriptor *type : LoadsTypes()) {
        if (!soaptest::Carries(registry, *type))
            continue;
        ++carried;
        soaptest::ExpectRoundTrip(registry, *type);
    }
    // Without this check, a module that registered nothing would skip every type and still pass.
    EXPECT_GT(carried, 0);
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// The four modules that take types from the loads library, each with its own registration
// function.
INSTANTIATE_TEST_SUITE_P(Modules, TiposPorModulo,
                         testing::Values(ModuleCase{{"WSCargas"}, RegisterLoadsForWSCargas},
                                         ModuleCase{{"WSNFe"}, RegisterLoadsForWSNFe},
                                         ModuleCase{{"WSCTe"}, RegisterLoadsForWSCTe},
                                         ModuleCase{{"WSMDFe"}, RegisterLoadsForWSMDFe}),
                         casetable::CaseName);

// The full namespace of a short form, as the platform expands it.
QString Ns(const char *shortForm)
{
    // Three outcomes. "Serialization.Arrays" gives its own constant, without the data contract
    // root. "ZAZ.WebService" goes straight after the root. "Vuzoredudo.Frota" gets the common
    // prefix and becomes the root followed by Dominio.ObjetosDeValor.Vuzoredudo.Frota.
    const QString form = QString::fromLatin1(shortForm);
    if (form == QLatin1String("Serialization.Arrays"))
        return QString::fromLatin1(SerializationArraysNamespace);
    // The prefixes end in a dot, so only a name that goes on after Dominio or ZAZ counts as
    // rooted.
    const bool rooted = form.startsWith(QLatin1String("Dominio.")) || form.startsWith(QLatin1String("ZAZ."));
    return QString::fromLatin1(DataContractRoot) +
           (rooted ? form : QStringLiteral("Dominio.ObjetosDeValor.") + form);
}

// One type or list and the exact set of modules expected to know it. The case name is separate
// from xmlName because several types share an XML name, such as the two called Motorista.
struct CarriedCase : casetable::NamedCase
{
    const char *nameSpace; // short form
    const char *xmlName;
    // Chooses the lookup: true searches the registry's lists, false its types.
    bool list;
    const char *modules; // the modules that register it, by initial: C(argas) N(Fe) T (CTe) M(DFe)
};

class TiposRegistradosPorModulo : public testing::TestWithParam<CarriedCase>
{
};

// Looks the name up in all four modules, so an unexpected registration fails just as a missing one
// does.
TEST_P(TiposRegistradosPorModulo, OnlyTheModulesThatCarryItRegisterIt)
{
    const std::pair<char, ModuleCase> modules[] = {{'C', {{"WSCargas"}, RegisterLoadsForWSCargas}},
                                                   {'N', {{"WSNFe"}, RegisterLoadsForWSNFe}},
                                                   {'T', {{"WSCTe"}, RegisterLoadsForWSCTe}},
                                                   {'M', {{"WSMDFe"}, RegisterLoadsForWSMDFe}}};
    const QString nameSpace = Ns(GetParam().nameSpace);
    const QString xmlName = QString::fromLatin1(GetParam().xmlName);
    for (const auto &[initial, module] : modules) {
        const std::unique_ptr<soap::Registry> registry = RegistryOf(module);
        const bool found = GetParam().list ? registry->FindList(nameSpace, xmlName) != nullptr
                                           : registry->FindType(nameSpace, xmlName) != nullptr;
        // Compares presence with the initials. For "CN" the lookup must succeed in WSCargas and
        // WSNFe and fail in WSCTe and WSMDFe; the module name in the message tells which of the
        // four broke.
        EXPECT_EQ(found, std::string(GetParam().modules).find(initial) != std::string::npos) << module.name;
    }
}

// Types with the same XML name can travel differently: the financial CentroResultado is in all
// four modules, the accounting one only in WSCargas and WSCTe. A list and an answer of the same
// item may also part ways, as ArrayOfint and RetornoOfint do.
INSTANTIATE_TEST_SUITE_P(
    Cases, TiposRegistradosPorModulo,
    testing::Values(
        CarriedCase{{"Filial"}, "Vuzoredudo.Filial", "Filial", false, "CN"},
        CarriedCase{{"EnderecoProduto"}, "Vuzoredudo.Produtos", "EnderecoProduto", false, "CN"},
        CarriedCase{{"PlanoDeConta"}, "Vuzoredudo.Financeiro", "PlanoDeConta", false, "CN"},
        CarriedCase{{"CentroResultadoFinanceiro"}, "Vuzoredudo.Financeiro", "CentroResultado", false, "CNTM"},
        CarriedCase{
            {"CentroResultadoContabil"}, "Vuzoredudo.ConfiguracaoContabil", "CentroResultado", false, "CT"},
        CarriedCase{
            {"ArrayOfContaContabil"}, "Vuzoredudo.ConfiguracaoContabil", "ArrayOfContaContabil", true, "CT"},
        CarriedCase{{"ICMS"}, "Vuzoredudo.ICMS", "ICMS", false, "CNT"},
        CarriedCase{{"TipoContainer"}, "Vuzoredudo.Carga", "TipoContainer", false, "CNT"},
        CarriedCase{{"Container"}, "Vuzoredudo.Carga", "Container", false, "CNT"},
        CarriedCase{{"ArrayOfContainer"}, "Vuzoredudo.Carga", "ArrayOfContainer", true, "CNT"},
        CarriedCase{{"Transbordo"}, "Vuzoredudo.Carga", "Transbordo", false, "CN"},
        CarriedCase{{"MotoristaCarga"}, "Vuzoredudo.Carga", "Motorista", false, "CNTM"},
        CarriedCase{{"MotoristaCurto"}, "Dominio.ObjetosDeValor", "Motorista", false, "CT"},
        CarriedCase{{"EmpresaValorObjeto"}, "Dominio.ObjetosDeValor", "Empresa", false, "CNM"},
        CarriedCase{{"EmpresaPessoas"}, "Vuzoredudo.Pessoas", "Empresa", false, "CNTM"},
        CarriedCase{{"Veiculo"}, "Vuzoredudo.Frota", "Veiculo", false, "CNTM"},
        CarriedCase{{"Componente"}, "Vuzoredudo.Frete", "Componente", false, "CNT"},
        CarriedCase{{"FreteValor"}, "Vuzoredudo.Frete", "FreteValor", false, "CNT"},
        CarriedCase{
            {"ArrayOfComponenteAdicional"}, "Vuzoredudo.Frete", "ArrayOfComponenteAdicional", true, "CNT"},
        CarriedCase{{"Protocolos"}, "WebService.Carga", "Protocolos", false, "CNT"},
        CarriedCase{{"ArrayOfProtocolos"}, "WebService.Carga", "ArrayOfProtocolos", true, "CN"},
        CarriedCase{{"Pedido"}, "WebService.Carga", "Pedido", false, "CN"},
        CarriedCase{{"NotaFiscalNFe"}, "Vuzoredudo.NFe", "NotaFiscal", false, "CN"},
        CarriedCase{{"CTeDetalhado"}, "Vuzoredudo.CTe", "CTe", false, "CT"},
        CarriedCase{{"CTeRegistro"}, "WebService.CTe", "CTe", false, "CT"},
        CarriedCase{{"ObservacaoCTe"}, "CTe", "Observacao", false, "CT"},
        CarriedCase{{"MesoRegiao"}, "WebService", "MesoRegiao", false, "CNTM"},
        CarriedCase{{"ArrayOfint"}, "Serialization.Arrays", "ArrayOfint", true, "CTM"},
        CarriedCase{{"ArrayOfstring"}, "Serialization.Arrays", "ArrayOfstring", true, "CNTM"},
        CarriedCase{{"RetornoOfboolean"}, "ZAZ.WebService", "RetornoOfboolean", false, "CNTM"},
        CarriedCase{{"RetornoOfint"}, "ZAZ.WebService", "RetornoOfint", false, "CN"},
        CarriedCase{{"PaginacaoOfint"}, "ZAZ.WebService", "PaginacaoOfint", false, "CT"},
        CarriedCase{
            {"PaginacaoOfProtocolos"}, "ZAZ.WebService", "PaginacaoOfProtocolosVQbIXuKl", false, "CN"}),
    casetable::CaseName);

// Derives from ModuleCase, so it can be passed straight to RegistryOf.
struct ModuleTotalsCase : ModuleCase
{
    int types;
    int lists;
};

class TotaisPorModulo : public testing::TestWithParam<ModuleTotalsCase>
{
};

// The fiscal-document modules carry only shared types of this library, so
// their totals are exactly what the shared tables give them.
TEST_P(TotaisPorModulo, AFiscalModuleRegistersExactlyTheSharedTypesItCarries)
{
    const std::unique_ptr<soap::Registry> registry = RegistryOf(GetParam());
    int types = 0;
    // Carries yields true or false, and adding it counts one for each type the module has.
    for (const soap::TypeDescriptor *type : LoadsTypes())
        types += soaptest::Carries(*registry, *type);
    int lists = 0;
    // The comparison is by address: a list counts only if the registry returns this very
    // descriptor, not another one registered under the same name.
    for (const soap::ListDescriptor *list : LoadsLists())
        lists += registry->FindList(QString::fromLatin1(list->nameSpace),
                                    QString::fromLatin1(list->xmlName)) == list;
    EXPECT_EQ(types, GetParam().types);
    EXPECT_EQ(lists, GetParam().lists);
}

// Fixed totals of types, then lists. Adding a type to a module, or taking one away, means changing
// its figures here. WSCargas is not in this table; its types are checked one by one in the next
// test.
INSTANTIATE_TEST_SUITE_P(Modules, TotaisPorModulo,
                         testing::Values(ModuleTotalsCase{{{"WSNFe"}, RegisterLoadsForWSNFe}, 72, 24},
                                         ModuleTotalsCase{{{"WSCTe"}, RegisterLoadsForWSCTe}, 83, 38},
                                         ModuleTotalsCase{{{"WSMDFe"}, RegisterLoadsForWSMDFe}, 36, 12}),
                         casetable::CaseName);

// Stronger than a total for the loads module: every type in the table must be there, and a failure
// prints the class name of the one that is not. Lists are not checked here.
TEST(TiposCompartilhadosCargas, TheLoadsModuleCarriesEveryType)
{
    const std::unique_ptr<soap::Registry> registry = RegistryOf({{"WSCargas"}, RegisterLoadsForWSCargas});
    for (const soap::TypeDescriptor *type : LoadsTypes())
        EXPECT_TRUE(soaptest::Carries(*registry, *type)) << type->className;
}

// Two short-form namespaces that both define xmlName, with the number of members expected in each.
struct HomonymCase : casetable::NamedCase
{
    const char *xmlName;
    const char *first;
    const char *second;
    // The counts tell which of the two was found: 37 members for one Empresa, 19 for the other.
    // Where both are 2, as for CentroResultado, only the namespace and descriptor checks tell them
    // apart.
    std::size_t firstCount;
    std::size_t secondCount;
};

class TiposHomonimos : public testing::TestWithParam<HomonymCase>
{
};

// Finds both descriptors by namespace, checks that they differ, then reads an empty message in
// each namespace to see that the reader builds the matching type.
TEST_P(TiposHomonimos, EachNamespaceReadsIntoItsOwnType)
{
    const std::unique_ptr<soap::Registry> registry = RegistryOf({{"WSCargas"}, RegisterLoadsForWSCargas});
    const QString xmlName = QString::fromLatin1(GetParam().xmlName);
    const soap::TypeDescriptor *first = registry->FindType(Ns(GetParam().first), xmlName);
    const soap::TypeDescriptor *second = registry->FindType(Ns(GetParam().second), xmlName);
    // Stops the test here if either is missing, since both are dereferenced below.
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->members.size(), GetParam().firstCount);
    EXPECT_EQ(second->members.size(), GetParam().secondCount);
    for (const soap::TypeDescriptor *type : {first, second}) {
        const QByteArray xml = "<m xmlns=\"" + QByteArray(type->nameSpace) + "\"/>";
        // The address of the message's own descriptor must equal the one asked for. The message is
        // a temporary that lives until the end of this statement, which is long enough for the
        // comparison.
        EXPECT_EQ(&soaptest::ReadWritten(*registry, *type, xml)->Descriptor(), type);
    }
}

// Filial and NotaFiscal show that the pair need not come from the same two namespaces; NotaFiscal
// exists in three and so appears twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, TiposHomonimos,
    testing::Values(
        HomonymCase{{"Empresa"}, "Empresa", "Dominio.ObjetosDeValor", "Vuzoredudo.Pessoas", 37, 19},
        HomonymCase{{"Motorista"}, "Motorista", "Dominio.ObjetosDeValor", "Vuzoredudo.Carga", 5, 30},
        HomonymCase{{"CentroResultado"},
                    "CentroResultado",
                    "Vuzoredudo.Financeiro",
                    "Vuzoredudo.ConfiguracaoContabil",
                    2,
                    2},
        HomonymCase{{"CTe"}, "CTe", "Vuzoredudo.CTe", "WebService.CTe", 67, 127},
        HomonymCase{{"NotaFiscalNFeECarga"}, "NotaFiscal", "Vuzoredudo.NFe", "WebService.Carga", 90, 15},
        HomonymCase{{"NotaFiscalCTe"}, "NotaFiscal", "Vuzoredudo.CTe", "WebService.Carga", 17, 15},
        HomonymCase{{"Observacao"}, "Observacao", "CTe", "Vuzoredudo.CTe", 2, 2},
        HomonymCase{{"Filial"}, "Filial", "Dominio.ObjetosDeValor", "Vuzoredudo.Filial", 4, 7}),
    casetable::CaseName);

// Open and close must mirror each other, because the test repeats each one the same number of
// times around a common centre.
struct NestingCase : casetable::NamedCase
{
    const soap::TypeDescriptor *type;
    const char *open;  // one level, opened
    const char *close; // the same level, closed
};

class RespostasRecursivas : public testing::TestWithParam<NestingCase>
{
};

// A hostile answer nesting without end stops at the reader's depth limit
// with an error, and whatever was read so far is released.
TEST_P(RespostasRecursivas, TenThousandLevelsEndWithTheDepthError)
{
    // The loads module is used because it carries every type in the table, so both nested types
    // are known to the reader.
    const std::unique_ptr<soap::Registry> registry = RegistryOf({{"WSCargas"}, RegisterLoadsForWSCargas});
    QByteArray xml = "<m xmlns=\"" + QByteArray(GetParam().type->nameSpace) + "\">";
    // Each level opens two elements, so ten thousand levels make twenty thousand open tags.
    for (int i = 0; i < 10000; ++i)
        xml += GetParam().open;
    // Everything is closed again, which keeps the document well formed: depth is then the only
    // reason for the reader to stop, not a missing end tag.
    for (int i = 0; i < 10000; ++i)
        xml += GetParam().close;
    xml += "</m>";
    const long before = soap::TRemotable::LiveCount();
    try {
        soaptest::ReadWritten(*registry, *GetParam().type, xml);
        // Reached only if the read returns normally, which is itself the failure.
        ADD_FAILURE() << "read without end";
    } catch (const soap::ESOAPReadException &error) {
        // The text is checked because the same exception type could report other read errors; only
        // the one that speaks of levels counts.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("níveis"))) << error.what();
    }
    // By now the exception has unwound the read, so any message still alive would be a leak from
    // the half-built tree.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// Two ways for a type to contain itself: Veiculo2 through a list of its own kind, and Pessoa2
// through an intermediate block with a single person in it.
INSTANTIATE_TEST_SUITE_P(Cases, RespostasRecursivas,
                         testing::Values(NestingCase{{"Reboques"},
                                                     &Veiculo2::Type,
                                                     "<Reboques><Veiculo>",
                                                     "</Veiculo></Reboques>"},
                                         NestingCase{{"PortadorConta"},
                                                     &Pessoa2::Type,
                                                     "<DadosBancarios><PortadorConta>",
                                                     "</PortadorConta></DadosBancarios>"}),
                         casetable::CaseName);

struct HeadCase : casetable::NamedCase
{
    const soap::TypeDescriptor *type;
};

class TiposCompletos : public testing::TestWithParam<HeadCase>
{
};

// The message is made by the descriptor's create function and filled by the test filler, so the
// test needs no code for a particular type.
TEST_P(TiposCompletos, DestroyingAFullMessageReleasesEverythingItOwns)
{
    const long before = soap::TRemotable::LiveCount();
    {
        const soap::RemotablePtr message = GetParam().type->create();
        soaptest::Fill(*message, 3);
        // Shows that the filler really built a large tree; with a nearly empty message the final
        // check would prove little.
        EXPECT_GT(soap::TRemotable::LiveCount(), before + 100);
    }
    // The message went out of scope with the inner block, so the count must be back where it
    // started.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// Four types with many nested members, where a child left without an owner would be most likely to
// show.
INSTANTIATE_TEST_SUITE_P(Cases, TiposCompletos,
                         testing::Values(HeadCase{{"CTeDetalhado"}, &CTe2::Type},
                                         HeadCase{{"CTeRegistro"}, &CTe3::Type},
                                         HeadCase{{"Pedido"}, &Pedido2::Type},
                                         HeadCase{{"NotaFiscalNFe"}, &NotaFiscal3::Type}),
                         casetable::CaseName);

// Checked when the test is compiled: a setter that stopped taking sole ownership would break the
// build, not a test run.
static_assert(TakesSoleOwnership<decltype(&Pedido2::SetOrigem), Pedido2, Endereco2>);
static_assert(TakesSoleOwnership<decltype(&Pedido2::SetDestino), Pedido2, Endereco2>);
static_assert(TakesSoleOwnership<decltype(&Viagem2::SetPortoAtracacao), Viagem2, Porto2>);
static_assert(TakesSoleOwnership<decltype(&Schedule2::SetPortoAtracacao), Schedule2, Porto2>);
// Add must accept a unique_ptr and refuse a raw pointer, so nobody can hand the list an object
// that something else also owns.
static_assert(std::is_invocable_v<decltype(&soap::MessageList<Veiculo2>::Add), soap::MessageList<Veiculo2> &,
                                  std::unique_ptr<Veiculo2>> &&
              !std::is_invocable_v<decltype(&soap::MessageList<Veiculo2>::Add), soap::MessageList<Veiculo2> &,
                                   Veiculo2 *>);
// Copying a message would raise the question of who owns its nested parts, so these types must not
// be copyable.
static_assert(!std::is_copy_constructible_v<Endereco2> && !std::is_copy_constructible_v<Veiculo2>);

// A setter returns the object it replaces, as a unique_ptr. The caller decides what becomes of it,
// and dropping the result destroys it.
TEST(TiposCompartilhadosPosse, AReplacedPlaceHandsBackWhatItHeld)
{
    Pedido2 pedido;
    auto first = std::make_unique<Endereco2>();
    // Remembered as a raw pointer because first is empty once it has been moved; it is used only
    // for the comparison below.
    Endereco2 *kept = first.get();
    pedido.SetOrigem(std::move(first));
    pedido.SetDestino(std::make_unique<Endereco2>());
    const std::unique_ptr<Endereco2> back = pedido.SetOrigem(std::make_unique<Endereco2>());
    EXPECT_EQ(back.get(), kept);
    // Origin and destination have the same type but are separate slots, so replacing one must not
    // touch the other.
    EXPECT_NE(pedido.Origem(), pedido.Destino());
}

// Sends a very long text through a write, a read and a second write. WSNFe is enough for this,
// since it carries the NotaFiscal used here.
TEST(TiposCompartilhadosTexto, ATwoMegabyteReceiptImageTravelsUnchanged)
{
    const std::unique_ptr<soap::Registry> registry = RegistryOf({{"WSNFe"}, RegisterLoadsForWSNFe});
    QString imagem;
    imagem.reserve(2 * 1024 * 1024);
    // Whole 27-character pieces are added until the size is reached, so the text ends slightly
    // over it: 77,673 pieces make 2,097,171 characters against 2,097,152.
    while (imagem.size() < 2 * 1024 * 1024)
        imagem += QStringLiteral("iVBORw0KGgoAAAANSUhEUgAA+/=");
    NotaFiscal3 nota;
    auto canhoto = std::make_unique<Canhoto2>();
    canhoto->SetImagemCanhotoBase64(imagem);
    nota.SetCanhoto(std::move(canhoto));
    const QByteArray xml = soaptest::Written(*registry, nota);
    const soap::RemotablePtr read = soaptest::ReadWritten(*registry, NotaFiscal3::Type, xml);
    const auto &lida = static_cast<const NotaFiscal3 &>(*read);
    // Must hold before the next line goes through the pointer.
    ASSERT_NE(lida.Canhoto(), nullptr);
    EXPECT_EQ(lida.Canhoto()->ImagemCanhotoBase64(), imagem);
    // The copy that was read is written again and compared with the first bytes, which also covers
    // everything around the image.
    EXPECT_EQ(soaptest::Written(*registry, lida), xml);
}

// Nil and absent must end up the same: the flag is not marked as set after reading, so it is not
// written back either.
TEST(TiposCompartilhadosNil, ANillableBooleanReadAsNilStaysUnset)
{
    const std::unique_ptr<soap::Registry> registry = RegistryOf({{"WSCargas"}, RegisterLoadsForWSCargas});
    // The i prefix is bound to the schema instance namespace, since i:nil has its meaning only
    // there.
    const QByteArray xml = "<m xmlns=\"" + QByteArray(Empresa2::Type.nameSpace) +
                           "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
                           "<OptanteSimplesNacional i:nil=\"true\"/><StatusEmail>false</StatusEmail></m>";
    const soap::RemotablePtr read = soaptest::ReadWritten(*registry, Empresa2::Type, xml);
    const auto &empresa = static_cast<const Empresa2 &>(*read);
    EXPECT_FALSE(empresa.OptanteSimplesNacional_Specified());
    // StatusEmail was sent as false and counts as set, so the unset flag above is due to nil and
    // not to a false value.
    EXPECT_TRUE(empresa.StatusEmail_Specified());
    // The writer uses a prefix where the input had a default namespace, so the expected text
    // differs in form. Only StatusEmail remains; the nil element leaves no trace.
    EXPECT_EQ(soaptest::Written(*registry, empresa), "<n1:m xmlns:n1=\"" +
                                                         QByteArray(Empresa2::Type.nameSpace) +
                                                         "\"><n1:StatusEmail>false</n1:StatusEmail></n1:m>");
}

} // namespace
