// The message types the loads contract shares with the fiscal-document
// contracts, walked through the tables: every type each module carries is
// filled, written in order, read back and written to the same bytes, and
// everything it owned is released.

#include "LoadsContract.h"
#include "TransportNamespaces.h"

#include "MessageFiller.h"

#include "Descriptors.h"
#include "Registry.h"
#include "Remotable.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <memory>

using namespace transporte;

namespace {

struct ModuleCase : casetable::NamedCase
{
    void (*registerFor)(soap::Registry &);
};

std::unique_ptr<soap::Registry> RegistryOf(const ModuleCase &module)
{
    auto registry = std::make_unique<soap::Registry>(QString::fromStdString(module.name));
    module.registerFor(*registry);
    return registry;
}

bool Carries(const soap::Registry &registry, const soap::TypeDescriptor &type)
{
    return registry.FindType(QString::fromLatin1(type.nameSpace), QString::fromLatin1(type.xmlName)) == &type;
}

class TiposPorModulo : public testing::TestWithParam<ModuleCase>
{
};

TEST_P(TiposPorModulo, EveryTypeItCarriesWritesInOrderReadsAndWritesTheSameBytes)
{
    const std::unique_ptr<soap::Registry> owned = RegistryOf(GetParam());
    const soap::Registry &registry = *owned;
    const long before = soap::TRemotable::LiveCount();
    int carried = 0;
    for (const soap::TypeDescriptor *type : LoadsTypes()) {
        if (!Carries(registry, *type))
            continue;
        ++carried;
        SCOPED_TRACE(type->className);
        const soap::RemotablePtr message = type->create();
        soaptest::Fill(*message);
        const QByteArray first = soaptest::Written(registry, *message);
        EXPECT_EQ(soaptest::WalkWritten(registry, *message, first), QStringList());
        const soap::RemotablePtr read = soaptest::ReadWritten(registry, *type, first);
        EXPECT_EQ(soaptest::Written(registry, *read), first);
    }
    EXPECT_GT(carried, 0);
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Modules, TiposPorModulo,
                         testing::Values(ModuleCase{{"WSCargas"}, RegisterLoadsForWSCargas},
                                         ModuleCase{{"WSNFe"}, RegisterLoadsForWSNFe},
                                         ModuleCase{{"WSCTe"}, RegisterLoadsForWSCTe},
                                         ModuleCase{{"WSMDFe"}, RegisterLoadsForWSMDFe}),
                         casetable::CaseName);

} // namespace
