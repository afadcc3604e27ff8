// The types only the fiscal-document contracts carry, walked through the
// tables: every type each module carries is filled, written in order, read
// back and written to the same bytes, and everything it owned is released;
// what each module registers; the names and orders that travel as spelt.

#include "ConhecimentosTransporte.h"
#include "FiscalContract.h"
#include "LoadsContract.h"
#include "ManifestosCarga.h"
#include "NotasFiscais.h"
#include "TransportNamespaces.h"

#include "MessageFiller.h"

#include "Descriptors.h"
#include "Registry.h"
#include "Remotable.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace transporte;

namespace {

struct ModuleCase : casetable::NamedCase
{
    void (*loads)(soap::Registry &);
    void (*fiscal)(soap::Registry &);
    int types; // own message types, lists and enumerations it registers
    int lists;
    int enumerations;
};

std::unique_ptr<soap::Registry> RegistryOf(const ModuleCase &module)
{
    auto registry = std::make_unique<soap::Registry>(QString::fromStdString(module.name));
    module.loads(*registry);
    module.fiscal(*registry);
    return registry;
}

bool Carries(const soap::Registry &registry, const soap::TypeDescriptor &type)
{
    return registry.FindType(QString::fromLatin1(type.nameSpace), QString::fromLatin1(type.xmlName)) == &type;
}

class TiposFiscaisPorModulo : public testing::TestWithParam<ModuleCase>
{
};

TEST_P(TiposFiscaisPorModulo, EveryTypeItCarriesWritesInOrderReadsAndWritesTheSameBytes)
{
    const std::unique_ptr<soap::Registry> owned = RegistryOf(GetParam());
    const soap::Registry &registry = *owned;
    const long before = soap::TRemotable::LiveCount();
    for (const soap::TypeDescriptor *type : FiscalTypes()) {
        if (!Carries(registry, *type))
            continue;
        SCOPED_TRACE(type->className);
        const soap::RemotablePtr message = type->create();
        soaptest::Fill(*message);
        const QByteArray first = soaptest::Written(registry, *message);
        EXPECT_EQ(soaptest::WalkWritten(registry, *message, first), QStringList());
        const soap::RemotablePtr read = soaptest::ReadWritten(registry, *type, first);
        EXPECT_EQ(soaptest::Written(registry, *read), first);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

TEST_P(TiposFiscaisPorModulo, RegistersExactlyTheOwnTypesItsContractNames)
{
    const std::unique_ptr<soap::Registry> registry = RegistryOf(GetParam());
    int types = 0;
    for (const soap::TypeDescriptor *type : FiscalTypes())
        types += Carries(*registry, *type);
    int lists = 0;
    for (const soap::ListDescriptor *list : FiscalLists())
        lists += registry->FindList(QString::fromLatin1(list->nameSpace),
                                    QString::fromLatin1(list->xmlName)) == list;
    int enumerations = 0;
    for (const soap::EnumDescriptor *enumeration : FiscalEnumerations())
        enumerations += registry->FindEnumeration(QString::fromLatin1(enumeration->nameSpace),
                                                  QString::fromLatin1(enumeration->xmlName)) == enumeration;
    EXPECT_EQ(types, GetParam().types);
    EXPECT_EQ(lists, GetParam().lists);
    EXPECT_EQ(enumerations, GetParam().enumerations);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, TiposFiscaisPorModulo,
    testing::Values(ModuleCase{{"WSNFe"}, RegisterLoadsForWSNFe, RegisterFiscalForWSNFe, 15, 5, 3},
                    ModuleCase{{"WSCTe"}, RegisterLoadsForWSCTe, RegisterFiscalForWSCTe, 36, 10, 10},
                    ModuleCase{{"WSMDFe"}, RegisterLoadsForWSMDFe, RegisterFiscalForWSMDFe, 11, 4, 3}),
    casetable::CaseName);

// The elements of a type in the order they travel.
QStringList ElementsOf(const soap::TypeDescriptor &type)
{
    QStringList names;
    for (const soap::MemberDescriptor &member : type.members)
        names << QString::fromLatin1(member.name);
    return names;
}

struct OrderCase : casetable::NamedCase
{
    const soap::TypeDescriptor *type;
    int at;            // position of the first of the names below
    const char *names; // consecutive elements, space-separated
};

class OrdemDosElementos : public testing::TestWithParam<OrderCase>
{
};

TEST_P(OrdemDosElementos, TheNamesTravelAsSpeltInCodePointOrder)
{
    const QStringList names = QString::fromLatin1(GetParam().names).split(QLatin1Char(' '));
    EXPECT_EQ(ElementsOf(*GetParam().type).mid(GetParam().at, names.size()), names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrdemDosElementos,
    testing::Values(
        OrderCase{{"DadosAverbacaoCTeAntesDeChaveCTe"}, &DadosAverbacao2::Type, 3, "CTe ChaveCTe"},
        OrderCase{{"DadosAverbacaoTentativasPorUltimo"},
                  &DadosAverbacao2::Type,
                  14,
                  "NumeroOS NummeroBooking Percentual Protocolo SeguradoraAverbacao "
                  "SituacaoFechamento Status Tipo tentativasIntegracao"},
        OrderCase{{"OcorrenciaCPFAntesDeCodigo"}, &Ocorrencia2::Type, 0, "CPFResponsavel CodigoIntegracao"},
        OrderCase{{"CTeFaturaDatas"},
                  &CTeFatura2::Type,
                  3,
                  "DataEmissaoFatura DataEmissaoFaturaFormatado DataEmissaoFormatado"},
        OrderCase{{"RetornoIntegracaoPagamento"},
                  &RetornoIntegracaoPagamento2::Type,
                  0,
                  "MensagemRetorno ProcessadoSucesso ProtolocoIntegracao"},
        OrderCase{{"DadosDoMercante"}, &DadosDoMercante2::Type, 0, "ChaveCte NumeroCe"},
        OrderCase{{"RequestAnulacaoGerencial"},
                  &RequestAnulacaoGerencial2::Type,
                  0,
                  "ChaveCte Motivo ProtocoloCarga"},
        OrderCase{{"ProtocoloMDFeManual"}, &ProtocoloMDFeManual2::Type, 0, "protocoloMDFeManual"},
        OrderCase{{"NotaFiscalChave"},
                  &NotaFiscalChave2::Type,
                  0,
                  "ChaveNFe NumeroFatura Status TipoNotaFiscalIntegrada"}),
    casetable::CaseName);

} // namespace
