// The named simple types of the fiscal contracts: the upload stream in each
// module whose port takes it, and the retrieval's two string results.

#include "FiscalContract.h"
#include "LoadsContract.h"
#include "NotasFiscais.h"
#include "TransportNamespaces.h"
#include "VizidezIzodServices.h"

#include "Descriptors.h"
#include "Registry.h"

#include "CaseTable.h"

#include <QString>

#include <gtest/gtest.h>

using namespace transporte;

namespace {

struct StreamCase : casetable::NamedCase
{
    // Both registrars fill one registry, the loads one first and the fiscal one after it, so each
    // case holds the two functions of the same module.
    void (*registerLoads)(soap::Registry &);
    void (*registerFiscal)(soap::Registry &);
};

class TiposSimplesFiscais : public testing::TestWithParam<StreamCase>
{
};

TEST_P(TiposSimplesFiscais, TheUploadStreamIsRegisteredAsBytesOfTheMessageNamespace)
{
    soap::Registry registry(QString::fromLatin1(GetParam().name));
    GetParam().registerLoads(registry);
    GetParam().registerFiscal(registry);
    const soap::SimpleTypeDescriptor *stream =
        registry.FindSimpleType(QString::fromLatin1(MessageNamespace), u"StreamBody");
    // Comparing addresses shows that the lookup hands back the shared descriptor itself, not an
    // equal one. The assertion ends the test on a null or foreign pointer, before the next lines
    // dereference it.
    ASSERT_EQ(stream, &Simple_Message_StreamBody);
    EXPECT_EQ(stream->kind, soap::Kind::Bytes);
    EXPECT_EQ(registry.NamespaceOf(*stream), QString::fromLatin1(MessageNamespace));
}

INSTANTIATE_TEST_SUITE_P(Cases, TiposSimplesFiscais,
                         testing::Values(StreamCase{{"WSNFe"}, RegisterLoadsForWSNFe, RegisterFiscalForWSNFe},
                                         StreamCase{{"WSCTe"}, RegisterLoadsForWSCTe, RegisterFiscalForWSCTe},
                                         StreamCase{
                                             {"WSMDFe"}, RegisterLoadsForWSMDFe, RegisterFiscalForWSMDFe}),
                         casetable::CaseName);

// A plain TEST can share the fixture's name here because the parameterised tests run under the
// prefixed suite name Cases/TiposSimplesFiscais.
TEST(TiposSimplesFiscais, TheLoadsModuleHasNoUploadStream)
{
    soap::Registry cargas(QStringLiteral("WSCargas"));
    RegisterLoadsForWSCargas(cargas);
    EXPECT_EQ(cargas.FindSimpleType(QString::fromLatin1(MessageNamespace), u"StreamBody"), nullptr);
}

TEST(TiposSimplesFiscais, TheRetrievalResultsAreNamedStringsOfTheTargetNamespace)
{
    soap::Registry servicos(QStringLiteral("VizidezIzodServices1"));
    RegisterVizidezIzodServices(servicos);
    for (const char16_t *name : {u"ObterDadosNFeResult", u"ObterListagemNFeResult"}) {
        const soap::SimpleTypeDescriptor *result =
            servicos.FindSimpleType(QString::fromLatin1(TempuriNamespace), name);
        // The assertion guards the dereference below and ends the whole test at the first missing
        // name, which the message spells out.
        ASSERT_NE(result, nullptr) << QString::fromUtf16(name).toStdString();
        EXPECT_EQ(result->kind, soap::Kind::String);
    }
    // The same name without its Result suffix must miss, which a lookup matching on prefixes would
    // not do.
    EXPECT_EQ(servicos.FindSimpleType(QString::fromLatin1(TempuriNamespace), u"ObterDadosNFe"), nullptr);
}

} // namespace
