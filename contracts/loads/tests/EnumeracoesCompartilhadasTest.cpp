// The enumerations the loads contract shares with the fiscal-document
// contracts: their wire names, letter for letter, and the positions those
// names stand for; and what the loads module registers of them.

#include "ContractModules.h"
#include "DominioEnumeradores.h"
#include "Enumerador.h"
#include "LoadsContract.h"
#include "TransportNamespaces.h"
#include "VuzoredudoEnumeradores.h"

#include "SoapExceptions.h"
#include "SoapReader.h"
#include "SoapWriter.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

using namespace transporte;

namespace {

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

TEST(EnumeracoesCompartilhadasCpp, NonAsciiValuesAreIdentifiersOnlyInCpp)
{
    EXPECT_EQ(int(TipoContaBanco::Poupanca), 2);
    EXPECT_EQ(int(TipoEmbarcacao::LancamentoDeLinhas), 50);
    EXPECT_EQ(int(OpcaoSimNao::Todos), 2);
}

TEST(EnumeracoesCompartilhadasTabela, SixtySixInThreeNamespacesEachWithItsValues)
{
    const std::span<const soap::EnumDescriptor *const> all = LoadsEnumerations();
    ASSERT_EQ(all.size(), 66u);
    std::map<QString, int> perNamespace;
    for (const soap::EnumDescriptor *enumeration : all) {
        ++perNamespace[QString::fromLatin1(enumeration->nameSpace)];
        // every name reads back as its own position
        for (int i = 0; i < int(enumeration->names.size()); ++i)
            EXPECT_EQ(soap::ParseEnumeration(*enumeration, QString::fromUtf8(enumeration->names[i]), "e"), i);
    }
    const QString root = QString::fromLatin1(DataContractRoot);
    EXPECT_EQ(perNamespace[root + "Dominio.Enumeradores"], 19);
    EXPECT_EQ(perNamespace[root + "Dominio.ObjetosDeValor.Vuzoredudo.Enumeradores"], 46);
    EXPECT_EQ(perNamespace[root + "Dominio.ObjetosDeValor.Enumerador"], 1);
    EXPECT_EQ(TipoEmbarcacao_Enumeration.names.size(), 56u);
}

TEST(EnumeracoesCompartilhadasRegistro, EachModuleRegistersTheEnumerationsItCarries)
{
    soap::Registry cargas(QStringLiteral("WSCargas"));
    RegisterLoadsForWSCargas(cargas);
    soap::Registry nfe(QStringLiteral("WSNFe"));
    RegisterLoadsForWSNFe(nfe);
    const QString dominio = QString::fromLatin1(DataContractRoot) + "Dominio.Enumeradores";
    for (const soap::EnumDescriptor *enumeration : LoadsEnumerations())
        EXPECT_EQ(cargas.FindEnumeration(QString::fromLatin1(enumeration->nameSpace),
                                         QString::fromLatin1(enumeration->xmlName)),
                  enumeration);
    EXPECT_EQ(nfe.FindEnumeration(dominio, u"TipoPessoa"), &TipoPessoa_Enumeration);
    EXPECT_EQ(nfe.FindEnumeration(dominio, u"TipoPagamento"), &TipoPagamento_Enumeration);
    EXPECT_EQ(nfe.FindEnumeration(dominio, u"OpcaoSimNao"), nullptr);
}

} // namespace
