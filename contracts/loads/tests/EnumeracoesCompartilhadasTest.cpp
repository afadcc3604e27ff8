// The enumerations the loads contract shares with the fiscal-document
// contracts: their wire names, letter for letter, and the positions those
// names stand for; and what the loads module registers of them.

#include "ContractModules.h"
#include "DominioEnumeradores.h"
#include "Enumerador.h"
#include "LoadsContract.h"
#include "TransportNamespaces.h"
#include "VuzoredudoEnumeradores.h"

#include "Registry.h"
#include "SoapExceptions.h"
#include "SoapReader.h"
#include "SoapWriter.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace transporte;

namespace {

// One row ties a wire name to one enumeration. The same text may stand in several rows with
// different positions, since a position has meaning only within its own enumeration.
struct WireNameCase : casetable::NamedCase
{
    const soap::EnumDescriptor *enumeration;
    const char *wire; // UTF-8
    int position;     // -1: not a value of the enumeration
};

class EnumeracoesCompartilhadas : public testing::TestWithParam<WireNameCase>
{
};

TEST_P(EnumeracoesCompartilhadas, ReadTheNameExactlyAsWritten)
{
    const QString wire = QString::fromUtf8(GetParam().wire);
    // A rejected name has no position to write back, so such a row checks the read error and stops
    // there. The other rows are checked in both directions.
    if (GetParam().position < 0) {
        EXPECT_THROW(soap::ParseEnumeration(*GetParam().enumeration, wire, "e"), soap::ESOAPReadException);
        return;
    }
    EXPECT_EQ(soap::ParseEnumeration(*GetParam().enumeration, wire, "e"), GetParam().position);
    EXPECT_EQ(soap::EnumerationText(*GetParam().enumeration, GetParam().position), wire);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnumeracoesCompartilhadas,
    testing::Values(
        WireNameCase{{"TodosInOpcaoSimNao"}, &OpcaoSimNao_Enumeration, "Todos", 2},
        WireNameCase{{"TodosInStatusAverbacaoCTe"}, &StatusAverbacaoCTe_Enumeration, "Todos", 7},
        WireNameCase{{"TodosInTipoCTE"}, &TipoCTE_Enumeration, "Todos", 0},
        WireNameCase{{"UpperTODOSInTipoComponenteFrete"}, &TipoComponenteFrete_Enumeration, "TODOS", 0},
        WireNameCase{{"TodosIsNoValueOfTipoComponenteFrete"}, &TipoComponenteFrete_Enumeration, "Todos", -1},
        WireNameCase{{"LowerTodosInParametroRateioFormula"}, &ParametroRateioFormula_Enumeration, "todos", 0},
        WireNameCase{
            {"TodosIsNoValueOfParametroRateioFormula"}, &ParametroRateioFormula_Enumeration, "Todos", -1},
        WireNameCase{{"TodasInSituacaoCanhoto"}, &SituacaoCanhoto_Enumeration, "Todas", 0},
        WireNameCase{{"TodosIsNoValueOfSituacaoCanhoto"}, &SituacaoCanhoto_Enumeration, "Todos", -1},
        WireNameCase{{"TAkePayCabotagemAsSpelt"}, &TipoPropostaMultimodal_Enumeration, "TAkePayCabotagem", 6},
        WireNameCase{
            {"TakePayCabotagemIsNoValue"}, &TipoPropostaMultimodal_Enumeration, "TakePayCabotagem", -1},
        WireNameCase{{"SemSitaucaoAsSpelt"}, &SituacaoFilial_Enumeration, "SemSitaucao", 0},
        WireNameCase{{"RecibidoDeMRDRAsSpelt"}, &SituacaoFilial_Enumeration, "RecibidoDeMRDR", 1},
        WireNameCase{{"AgAprovocaoAsSpelt"}, &SituacaoDigitalizacaoCanhoto_Enumeration, "AgAprovocao", 2},
        WireNameCase{{"PoupancaInUtf8"},
                     &TipoContaBanco_Enumeration,
                     "Poupan\xc3\xa7"
                     "a",
                     2},
        WireNameCase{{"PoupancaWithoutTheCedillaIsNoValue"}, &TipoContaBanco_Enumeration, "Poupanca", -1},
        WireNameCase{{"LancamentoDeLinhasInUtf8"},
                     &TipoEmbarcacao_Enumeration,
                     "Lan\xc3\xa7"
                     "amentoDeLinhas",
                     50},
        WireNameCase{{"NaoTravelsAsItsName"}, &OpcaoSimNao_Enumeration, "Nao", 0},
        WireNameCase{{"APositionIsNoName"}, &OpcaoSimNao_Enumeration, "0", -1},
        WireNameCase{{"OrgaoEmissorRGLast"}, &OrgaoEmissorRG_Enumeration, "SEJUSP", 16}),
    casetable::CaseName);

// The enumerations only the loads port carries, read and written the same
// way: the misspellings as spelt, one name in two enumerations at two
// positions, and no position read as a name.
INSTANTIATE_TEST_SUITE_P(
    SoDaCarga, EnumeracoesCompartilhadas,
    testing::Values(
        WireNameCase{{"PendeciaDocumentosAsSpelt"}, &SituacaoCarga_Enumeration, "PendeciaDocumentos", 5},
        WireNameCase{{"PendenciaDocumentosIsNoValue"}, &SituacaoCarga_Enumeration, "PendenciaDocumentos", -1},
        WireNameCase{{"MetroCubitoAsSpelt"}, &TipoCalculoCargaFracionada_Enumeration, "MetroCubito", 2},
        WireNameCase{{"EXPEXPParcialDistribAsSpelt"}, &StatusEXP_Enumeration, "EXPEXPParcialDistrib", 5},
        WireNameCase{{"TercaInDiaSemana"}, &DiaSemana_Enumeration, "Terca", 2},
        WireNameCase{{"CollectInPagamentoMaritimo"}, &PagamentoMaritimo_Enumeration, "Collect", 1},
        WireNameCase{{"TodosInStatusPedidoVuzoredudo"}, &StatusPedidoVuzoredudo_Enumeration, "Todos", 0},
        WireNameCase{{"PermiteCTeManualLast"}, &SituacaoCarga_Enumeration, "PermiteCTeManual", 16},
        WireNameCase{{"ValorInTipoRateioProdutos"}, &TipoRateioProdutos_Enumeration, "Valor", 2},
        WireNameCase{{"ReentregaInTipoPedido"}, &TipoPedido_Enumeration, "Reentrega", 2},
        WireNameCase{{"TermografoInTipoProbe"}, &TipoProbe_Enumeration, "Termografo", 2},
        WireNameCase{{"GranelInAcondicionamentoCarga"}, &AcondicionamentoCarga_Enumeration, "Granel", 4},
        WireNameCase{
            {"EntregaInIndicativoColetaEntrega"}, &IndicativoColetaEntrega_Enumeration, "Entrega", 2},
        WireNameCase{{"PromotorInTipoComercial"}, &TipoComercial_Enumeration, "Promotor", 7},
        WireNameCase{{"ASituacaoCargaPositionIsNoName"}, &SituacaoCarga_Enumeration, "5", -1}),
    casetable::CaseName);

// The C++ enumerators are spelt in ASCII while the wire names carry a cedilla, so only the number
// links the two. The values 2 and 50 here must equal the positions the table above gives for the
// same names.
TEST(EnumeracoesCompartilhadasCpp, NonAsciiValuesAreIdentifiersOnlyInCpp)
{
    EXPECT_EQ(int(TipoContaBanco::Poupanca), 2);
    EXPECT_EQ(int(TipoEmbarcacao::LancamentoDeLinhas), 50);
    EXPECT_EQ(int(OpcaoSimNao::Todos), 2);
}

// The enumerations only the loads port carries.
constexpr std::size_t LoadsOwnEnumerations = 25;

// Tells whether at least one of the three fiscal registrars brings in this very descriptor. A
// registry that answers with another descriptor under the same namespace and name does not count,
// because addresses are compared.
bool CarriedByAFiscalModule(const soap::EnumDescriptor &enumeration)
{
    // Filled once, on the first call, and reused for each enumeration asked about afterwards.
    // Holding the registries through pointers lets the vector grow without moving or copying one.
    static const std::vector<std::unique_ptr<soap::Registry>> fiscal = [] {
        std::vector<std::unique_ptr<soap::Registry>> made;
        for (void (*registerFor)(soap::Registry &) :
             {RegisterLoadsForWSNFe, RegisterLoadsForWSCTe, RegisterLoadsForWSMDFe}) {
            made.push_back(std::make_unique<soap::Registry>(QStringLiteral("fiscal")));
            registerFor(*made.back());
        }
        return made;
    }();
    for (const std::unique_ptr<soap::Registry> &registry : fiscal)
        if (registry->FindEnumeration(QString::fromLatin1(enumeration.nameSpace),
                                      QString::fromLatin1(enumeration.xmlName)) == &enumeration)
            return true;
    return false;
}

TEST(EnumeracoesCompartilhadasTabela, SixtySixInThreeNamespacesEachWithItsValues)
{
    // The shared set is derived, not listed: it is what remains of the loads enumerations once
    // those found in no fiscal registry are left out.
    std::vector<const soap::EnumDescriptor *> shared;
    for (const soap::EnumDescriptor *enumeration : LoadsEnumerations())
        if (CarriedByAFiscalModule(*enumeration))
            shared.push_back(enumeration);
    // With 66 shared and 25 of the loads port's own, the full list must hold 91. An enumeration
    // added to the contract, or moved between the two groups, requires these counts to be updated
    // together.
    ASSERT_EQ(shared.size(), 66u);
    EXPECT_EQ(LoadsEnumerations().size(), 66u + LoadsOwnEnumerations);
    std::map<QString, int> perNamespace;
    for (const soap::EnumDescriptor *enumeration : shared) {
        // A namespace met for the first time starts at zero, as the map creates its missing entry.
        // The loop below also rules out duplicates: a name listed at two positions would read back
        // as one of them and fail for the other.
        ++perNamespace[QString::fromLatin1(enumeration->nameSpace)];
        // every name reads back as its own position
        for (int i = 0; i < int(enumeration->names.size()); ++i)
            EXPECT_EQ(soap::ParseEnumeration(*enumeration, QString::fromUtf8(enumeration->names[i]), "e"), i);
    }
    // The three counts add up to the whole shared set, 19 + 46 + 1 = 66, so no shared enumeration
    // can sit in a fourth namespace.
    const QString root = QString::fromLatin1(DataContractRoot);
    EXPECT_EQ(perNamespace[root + "Dominio.Enumeradores"], 19);
    EXPECT_EQ(perNamespace[root + "Dominio.ObjetosDeValor.Vuzoredudo.Enumeradores"], 46);
    EXPECT_EQ(perNamespace[root + "Dominio.ObjetosDeValor.Enumerador"], 1);
    // Fifty-six names occupy positions 0 to 55, which leaves room for LancamentoDeLinhas at 50.
    EXPECT_EQ(TipoEmbarcacao_Enumeration.names.size(), 56u);
}

TEST(EnumeracoesCompartilhadasRegistro, EachModuleRegistersTheEnumerationsItCarries)
{
    soap::Registry cargas(QStringLiteral("WSCargas"));
    RegisterLoadsForWSCargas(cargas);
    soap::Registry nfe(QStringLiteral("WSNFe"));
    RegisterLoadsForWSNFe(nfe);
    const QString dominio = QString::fromLatin1(DataContractRoot) + "Dominio.Enumeradores";
    // WSCargas must carry the complete list, each entry found under its own namespace and name as
    // the same descriptor object.
    for (const soap::EnumDescriptor *enumeration : LoadsEnumerations())
        EXPECT_EQ(cargas.FindEnumeration(QString::fromLatin1(enumeration->nameSpace),
                                         QString::fromLatin1(enumeration->xmlName)),
                  enumeration);
    // WSNFe is checked by sample: two enumerations it carries and one it must not. The miss on
    // OpcaoSimNao would fail if its registrar were changed to register the complete list.
    EXPECT_EQ(nfe.FindEnumeration(dominio, u"TipoPessoa"), &TipoPessoa_Enumeration);
    EXPECT_EQ(nfe.FindEnumeration(dominio, u"TipoPagamento"), &TipoPagamento_Enumeration);
    EXPECT_EQ(nfe.FindEnumeration(dominio, u"OpcaoSimNao"), nullptr);
}

} // namespace
