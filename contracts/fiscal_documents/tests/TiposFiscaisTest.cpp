// The types only the fiscal-document contracts carry, walked through the
// tables: every type each module carries is filled, written in order, read
// back and written to the same bytes, and everything it owned is released;
// what each module registers; the names and orders that travel as spelt.

#include "ConhecimentosTransporte.h"
#include "FiscalContract.h"
#include "LoadsContract.h"
#include "ManifestosCarga.h"
#include "NotasFiscais.h"
#include "DominioObjetosDeValor.h"
#include "TransportNamespaces.h"
#include "VuzoredudoCTe.h"
#include "VuzoredudoPessoas.h"
#include "WebServiceCTe.h"
#include "WebServiceCarga.h"

#include "MessageFiller.h"
#include "RoundTrip.h"

#include "Descriptors.h"
#include "Registry.h"
#include "Remotable.h"

#include "CaseTable.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace transporte;

namespace {

// One row per service module: the two functions that fill its registry, and what must then be
// found there.
struct ModuleCase : casetable::NamedCase
{
    void (*loads)(soap::Registry &);
    void (*fiscal)(soap::Registry &);
    int types; // own message types, lists and enumerations it registers
    int lists;
    int enumerations;
    // Name under which the module's port must be found in the registry.
    const char *port;
};

// Each call builds a new registry named after the case and runs both registrations on it, so no
// test sees what another registered. The caller owns the result.
std::unique_ptr<soap::Registry> RegistryOf(const ModuleCase &module)
{
    auto registry = std::make_unique<soap::Registry>(QString::fromStdString(module.name));
    module.loads(*registry);
    module.fiscal(*registry);
    return registry;
}

class TiposFiscaisPorModulo : public testing::TestWithParam<ModuleCase>
{
};

TEST_P(TiposFiscaisPorModulo, EveryTypeItCarriesWritesInOrderReadsAndWritesTheSameBytes)
{
    const std::unique_ptr<soap::Registry> owned = RegistryOf(GetParam());
    const soap::Registry &registry = *owned;
    // Taken after the registry is built, so that anything registration may have created is already
    // in the baseline and only objects left over from the round trips can shift the count.
    const long before = soap::TRemotable::LiveCount();
    for (const soap::TypeDescriptor *type : FiscalTypes()) {
        // The same full list of fiscal types is walked for each module, so types that this module
        // does not carry are passed over here. How many it does carry is checked by the next test.
        if (!soaptest::Carries(registry, *type))
            continue;
        soaptest::ExpectRoundTrip(registry, *type);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

TEST_P(TiposFiscaisPorModulo, RegistersItsPortAndExactlyTheOwnTypesItsContractNames)
{
    const std::unique_ptr<soap::Registry> registry = RegistryOf(GetParam());
    int types = 0;
    // The bool adds 0 or 1, which turns the sum into the number of fiscal types this registry
    // carries.
    for (const soap::TypeDescriptor *type : FiscalTypes())
        types += soaptest::Carries(*registry, *type);
    int lists = 0;
    // The lookup goes by namespace and XML name, but the hit counts only if it is this very
    // descriptor. Another list registered under the same name would add 0.
    for (const soap::ListDescriptor *list : FiscalLists())
        lists += registry->FindList(QString::fromLatin1(list->nameSpace),
                                    QString::fromLatin1(list->xmlName)) == list;
    int enumerations = 0;
    // Counted as the lists are, by identity of the descriptor found.
    for (const soap::EnumDescriptor *enumeration : FiscalEnumerations())
        enumerations += registry->FindEnumeration(QString::fromLatin1(enumeration->nameSpace),
                                                  QString::fromLatin1(enumeration->xmlName)) == enumeration;
    // Exact equality catches a type that is missing as well as one registered in excess.
    EXPECT_EQ(types, GetParam().types);
    EXPECT_EQ(lists, GetParam().lists);
    EXPECT_EQ(enumerations, GetParam().enumerations);
    EXPECT_NE(registry->FindPort(QString::fromLatin1(GetParam().port)), nullptr);
}

// The three numbers are types, lists and enumerations, in that order: WSNFe must carry 15, 5 and
// 3. Registering a further fiscal type for a module means raising its number here.
INSTANTIATE_TEST_SUITE_P(
    Modules, TiposFiscaisPorModulo,
    testing::Values(ModuleCase{{"WSNFe"}, RegisterLoadsForWSNFe, RegisterFiscalForWSNFe, 15, 5, 3, "INFe"},
                    ModuleCase{{"WSCTe"}, RegisterLoadsForWSCTe, RegisterFiscalForWSCTe, 36, 10, 10, "ICTe"},
                    ModuleCase{
                        {"WSMDFe"}, RegisterLoadsForWSMDFe, RegisterFiscalForWSMDFe, 11, 4, 3, "IMDFe"}),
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
    // Counted from zero: with 3 and "CTe ChaveCTe", CTe must be the fourth element and ChaveCTe
    // the fifth.
    int at;            // position of the first of the names below
    // Split at every single space, so a doubled space would yield an empty name and fail the case.
    const char *names; // consecutive elements, space-separated
};

class OrdemDosElementos : public testing::TestWithParam<OrderCase>
{
};

TEST_P(OrdemDosElementos, TheNamesTravelAsSpeltInCodePointOrder)
{
    const QStringList names = QString::fromLatin1(GetParam().names).split(QLatin1Char(' '));
    // The slice is as long as the expected list. Nine names from position 14 cover 14 to 22; if
    // the type has fewer elements the slice comes out shorter and the comparison fails.
    EXPECT_EQ(ElementsOf(*GetParam().type).mid(GetParam().at, names.size()), names);
}

// Code point order puts capitals before small letters. CTe precedes ChaveCTe because T sorts
// before h, CPFResponsavel precedes CodigoIntegracao because P sorts before o, and
// tentativasIntegracao follows Tipo. Spellings such as NummeroBooking and ProtolocoIntegracao are
// the names that travel, so correcting them here would break the match.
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

// Looks for an exact, case-sensitive match and returns a pointer into the type's own member table,
// or null when there is none. Callers must test for null before they use it.
const soap::MemberDescriptor *MemberOf(const soap::TypeDescriptor &type, const char *name)
{
    for (const soap::MemberDescriptor &member : type.members)
        if (std::string(member.name) == name)
            return &member;
    return nullptr;
}

// Each row sets either type or enumeration and leaves the other null. Both are compared, so a
// message element must also have no enumeration, and the reverse.
struct MemberTypeCase : casetable::NamedCase
{
    const soap::TypeDescriptor *holder;
    const char *member;
    const soap::TypeDescriptor *type;        // a message element
    const soap::EnumDescriptor *enumeration; // an enumeration element
};

class TiposDosElementos : public testing::TestWithParam<MemberTypeCase>
{
};

// One element name, two types: each holder reads its own.
TEST_P(TiposDosElementos, AnElementOfOneNameHoldsTheTypeOfItsHolder)
{
    const soap::MemberDescriptor *member = MemberOf(*GetParam().holder, GetParam().member);
    ASSERT_NE(member, nullptr);
    // Descriptors are compared by address, which tells apart types that share an element name: CTe
    // is CTe2 inside DadosAverbacao2 but CTe3 inside Titulo2.
    EXPECT_EQ(member->type, GetParam().type);
    EXPECT_EQ(member->enumeration, GetParam().enumeration);
}

TEST(TiposDosElementosListas, TheOccurrenceOrdersAreNotTheLoadOrders)
{
    const soap::MemberDescriptor *pedidos = MemberOf(Ocorrencia2::Type, "Pedidos");
    // Fatal, since the checks below go through the list descriptor.
    ASSERT_TRUE(pedidos && pedidos->list);
    // by namespace, not by the class number the generator happens to give it
    ASSERT_NE(pedidos->list->itemType, nullptr);
    EXPECT_STREQ(pedidos->list->itemType->xmlName, "Pedido");
    EXPECT_TRUE(QByteArray(pedidos->list->itemType->nameSpace).endsWith("WebService.Ocorrencia"))
        << pedidos->list->itemType->nameSpace;
    EXPECT_NE(pedidos->list->itemType, &Pedido2::Type);
}

// The rows come in pairs, one element name under two holders. SeguradoraAverbacao, for example,
// uses one enumeration in ApoliceSeguro2 and a different one in DadosAverbacao2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TiposDosElementos,
    testing::Values(MemberTypeCase{{"SeguradoraDaApolice"},
                                   &ApoliceSeguro2::Type,
                                   "SeguradoraAverbacao",
                                   nullptr,
                                   &SeguradoraAverbacao_Enumeration},
                    MemberTypeCase{{"SeguradoraDaAverbacao"},
                                   &DadosAverbacao2::Type,
                                   "SeguradoraAverbacao",
                                   nullptr,
                                   &IntegradoraAverbacao_Enumeration},
                    MemberTypeCase{
                        {"EmitenteDoMDFe"}, &MDFe2::Type, "TransportadoraEmitente", &Empresa3::Type, nullptr},
                    MemberTypeCase{{"EmitenteDoAquaviario"},
                                   &MDFeAquaviario2::Type,
                                   "TransportadoraEmitente",
                                   &Empresa2::Type,
                                   nullptr},
                    MemberTypeCase{{"CTeDaAverbacao"}, &DadosAverbacao2::Type, "CTe", &CTe2::Type, nullptr},
                    MemberTypeCase{{"CTeDoTitulo"}, &Titulo2::Type, "CTe", &CTe3::Type, nullptr}),
    casetable::CaseName);

// Every call makes another registry; nothing is looked up or reused. The static vector keeps them
// all until the program ends, and because it holds pointers, a reference returned earlier stays
// valid when the vector grows.
const soap::Registry &Modulo(void (*loads)(soap::Registry &), void (*fiscal)(soap::Registry &))
{
    static std::vector<std::unique_ptr<soap::Registry>> made;
    made.push_back(std::make_unique<soap::Registry>(QStringLiteral("m")));
    loads(*made.back());
    fiscal(*made.back());
    return *made.back();
}

TEST(TiposFiscaisEscrita, AnEnumerationElementIsWrittenOnlyOnceSetEvenToItsFirstValue)
{
    const soap::Registry &registry = Modulo(RegisterLoadsForWSCTe, RegisterFiscalForWSCTe);
    CCe2 cce;
    // A fresh message has no status set, so the element must be absent altogether, not written
    // with a default.
    EXPECT_FALSE(soaptest::Written(registry, cce).contains("Status"));
    cce.SetStatus(StatusCCe::EmDigitacao);
    // EmDigitacao is the first value, so it would look like an untouched field if only the value
    // were examined; having been set is what decides. The pattern starts at the colon so that the
    // namespace prefix does not matter.
    EXPECT_TRUE(soaptest::Written(registry, cce).contains(":Status>EmDigitacao</"));
}

TEST(TiposFiscaisEscrita, ThreeCIOTTravelInListOrder)
{
    const soap::Registry &registry = Modulo(RegisterLoadsForWSMDFe, RegisterFiscalForWSMDFe);
    MDFeManual2 manual;
    soap::MessageList<CIOT2> ciots;
    // The list creates and owns each item; the pointer from AddNew is only used to fill it in.
    for (const char *numero : {"c1", "c2", "c3"})
        ciots.AddNew()->SetNumero(QString::fromLatin1(numero));
    // The items move into the message, so ciots must not be relied on after this.
    manual.SetListaCIOT(std::move(ciots));
    const QByteArray xml = soaptest::Written(registry, manual);
    EXPECT_EQ(xml.count(":CIOT>"), 3) << xml.constData(); // each item closed once
    // Searching for the text between tags compares where the values landed, independent of
    // prefixes.
    EXPECT_LT(xml.indexOf(">c1<"), xml.indexOf(">c2<"));
    EXPECT_LT(xml.indexOf(">c2<"), xml.indexOf(">c3<"));
}

TEST(TiposFiscaisPosse, AHolderFreesWhatItHoldsWhole)
{
    // Comparing with a baseline keeps objects that are alive elsewhere in the program out of the
    // result.
    const long before = soap::TRemotable::LiveCount();
    {
        FaturasCTe2 faturas;
        soap::MessageList<Faturas2> itens;
        itens.AddNew()->SetPDFFatura(QStringLiteral("a"));
        itens.AddNew()->SetPDFFatura(QStringLiteral("b"));
        // Ownership of both items passes to faturas, as it does for the messages handed over as
        // unique_ptr below. Moving creates no further messages, which the count of seven relies
        // on.
        faturas.SetFaturas(std::move(itens));
        faturas.SetEmpresa(std::make_unique<Empresa3>());
        MDFeAquaviario2 aquaviario;
        auto mdfe = std::make_unique<MDFe2>();
        mdfe->SetTransportadoraEmitente(std::make_unique<Empresa3>());
        aquaviario.SetMDFe(std::move(mdfe));
        // Seven messages are alive: FaturasCTe2, its two Faturas2 and its Empresa3, then
        // MDFeAquaviario2, its MDFe2 and the Empresa3 nested inside that. The list itself is not
        // counted.
        EXPECT_EQ(soap::TRemotable::LiveCount(), before + 7);
    }
    // Only the two holders were locals of the block, so returning to the baseline shows that
    // destroying them also freed the nested messages, including the Empresa3 two levels down.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

} // namespace
