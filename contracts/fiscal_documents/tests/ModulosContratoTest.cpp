// The five contract modules at start-up: by rank, once each, their port and
// types in their own registries.

#include "ContractModules.h"
#include "DominioEnumeradores.h"
#include "LoadsContract.h"
#include "TransportNamespaces.h"

#include "Registry.h"
#include "SoapExceptions.h"

#include <gtest/gtest.h>

using namespace transporte;

namespace {

TEST(ModulosContrato, StartByRankAndASecondStartUpRegistersNothing)
{
    QStringList ranked;
    for (const ContractModule *module : ContractModulesByRank())
        ranked << module->Name();
    EXPECT_EQ(ranked, (QStringList{"WSCargas", "WSNFe", "WSCTe", "WSMDFe", "VizidezIzodServices1"}));
    for (const QString &name : ranked)
        EXPECT_EQ(ContractModuleNamed(name).Counter(), 0);

    EXPECT_EQ(StartContractModules(), ranked);
    const int cargas = ContractModuleNamed(QStringLiteral("WSCargas")).Registry().Size();
    // its port, every enumeration and list of the loads library, and each
    // of its message types by its XML name, its type class and its element
    // class
    EXPECT_EQ(cargas, 1 + int(LoadsEnumerations().size() + LoadsLists().size() + LoadsTypes().size() * 3));
    EXPECT_EQ(ContractModuleNamed(QStringLiteral("WSCargas")).Counter(), -1);

    EXPECT_TRUE(StartContractModules().isEmpty());
    EXPECT_EQ(ContractModuleNamed(QStringLiteral("WSCargas")).Registry().Size(), cargas);
    EXPECT_EQ(ContractModuleNamed(QStringLiteral("WSCargas")).Counter(), -2);

    ShutdownContractModules();
    ShutdownContractModules();
    EXPECT_EQ(ContractModuleNamed(QStringLiteral("WSMDFe")).Counter(), 0);
    EXPECT_EQ(ContractModuleNamed(QStringLiteral("WSCargas")).Registry().Size(), cargas);
    // back at 0, a start registers again, and the registry holds it all once
    EXPECT_EQ(StartContractModules(), ranked);
    EXPECT_EQ(ContractModuleNamed(QStringLiteral("WSCargas")).Registry().Size(), cargas);
}

TEST(ModulosContratoRegistros, EachModuleHoldsTheSharedEnumerationsItCarries)
{
    StartContractModules();
    const QString dominio = QString::fromLatin1(DataContractRoot) + "Dominio.Enumeradores";
    EXPECT_EQ(
        ContractModuleNamed(QStringLiteral("WSCTe")).Registry().FindEnumeration(dominio, u"OpcaoSimNao"),
        &OpcaoSimNao_Enumeration);
    EXPECT_EQ(
        ContractModuleNamed(QStringLiteral("WSNFe")).Registry().FindEnumeration(dominio, u"OpcaoSimNao"),
        nullptr);
    EXPECT_EQ(
        ContractModuleNamed(QStringLiteral("WSMDFe")).Registry().FindEnumeration(dominio, u"StatusMDFe"),
        &StatusMDFe_Enumeration);
    // the retrieval module holds its port and its two named string results
    const soap::Registry &servicos = ContractModuleNamed(QStringLiteral("VizidezIzodServices1")).Registry();
    EXPECT_EQ(servicos.Size(), 3);
    ASSERT_NE(servicos.FindPort(u"VizidezIzodServicesSoap"), nullptr);
    EXPECT_EQ(
        servicos.FindPort(u"VizidezIzodServicesSoap")
            ->SoapActionOf(*servicos.FindPort(u"VizidezIzodServicesSoap")->Operation(u"ObterListagemNFe")),
        QStringLiteral("http://tempuri.org/ObterListagemNFe"));
    EXPECT_THROW(ContractModuleNamed(QStringLiteral("WSNada")), soap::ESOAPException);
}

} // namespace
