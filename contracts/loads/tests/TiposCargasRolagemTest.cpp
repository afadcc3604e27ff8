// The roll-over of a maritime load to another sailing: only what was set is
// written, and the container, ports, terminals, transshipments and voyage
// are released with it.

#include "LoadsContract.h"
#include "VuzoredudoCarga.h"
#include "WebServiceCarga.h"

#include "CargasSuites.h"
#include "GoldenCases.h"
#include "SoleOwnership.h"

#include "Remotable.h"

#include "CaseTable.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

using namespace transporte;
using goldencases::GoldenCase;

namespace {

// Checks the ownership rules of the roll-over at three levels. The assertions here are settled at
// compile time, for two places that share the type TerminalPorto2. RolagemCompleta then builds one
// message that serves both the golden case, through a wrapper, and the release test, which counts
// its objects. Changing what that builder fills therefore affects the golden file and the expected
// count together. The table at the end covers answers that fail to read.
static_assert(TakesSoleOwnership<decltype(&CargaAtualizacaoRolagem2::SetTerminalPortoOrigem),
                                 CargaAtualizacaoRolagem2, TerminalPorto2>);
static_assert(TakesSoleOwnership<decltype(&CargaAtualizacaoRolagem2::SetTerminalPortoDestino),
                                 CargaAtualizacaoRolagem2, TerminalPorto2>);

// Every place of the roll-over filled, with two transshipments.
std::unique_ptr<CargaAtualizacaoRolagem> RolagemCompleta()
{
    auto rolagem = std::make_unique<CargaAtualizacaoRolagem>();
    auto container = std::make_unique<Container2>();
    container->SetDescricao(QStringLiteral("MSKU1234565"));
    rolagem->SetContainer(std::move(container));
    rolagem->SetNumeroCarga(QStringLiteral("C-2026"));
    // Ports, terminals and voyage are created with nothing set; for the release count it matters
    // that the objects exist, not what they contain.
    rolagem->SetPortoDestino(std::make_unique<Porto2>());
    rolagem->SetPortoOrigem(std::make_unique<Porto2>());
    rolagem->SetProtocoloCarga(0);
    rolagem->SetTerminalPortoDestino(std::make_unique<TerminalPorto2>());
    rolagem->SetTerminalPortoOrigem(std::make_unique<TerminalPorto2>());
    soap::MessageList<Transbordo2> transbordos;
    transbordos.AddNew()->SetSequencia(1);
    transbordos.AddNew()->SetSequencia(2);
    rolagem->SetTransbordo(std::move(transbordos));
    rolagem->SetViagem(std::make_unique<Viagem2>());
    return rolagem;
}

// Turns the concrete pointer into the general one that a golden case expects; the release test
// calls RolagemCompleta directly.
soap::RemotablePtr RolagemDeTodosOsLugares()
{
    return RolagemCompleta();
}

// Sets the second seal without the first, to show that its place in the writing does not depend on
// the other one being there.
soap::RemotablePtr RolagemSoDoSegundoLacre()
{
    auto rolagem = std::make_unique<CargaAtualizacaoRolagem>();
    rolagem->SetLacre2(QStringLiteral("L-0002"));
    return rolagem;
}

INSTANTIATE_TEST_SUITE_P(
    Rolagem, TiposCargasGoldenProprios,
    testing::Values(GoldenCase{{"RolagemSoDoSegundoLacre"}, "RolagemLacre2.xml", RolagemSoDoSegundoLacre},
                    GoldenCase{{"RolagemDeTodosOsLugares"}, "RolagemCompleta.xml", RolagemDeTodosOsLugares}),
    casetable::CaseName);

TEST(TiposCargasRolagemPosse, TheRollOverReleasesEveryPlaceAndTransshipment)
{
    const long before = soap::TRemotable::LiveCount();
    std::unique_ptr<CargaAtualizacaoRolagem> rolagem = RolagemCompleta();
    // One roll-over, six single places (container, two ports, two terminals, voyage) and two
    // transshipments make 9 objects.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before + 1 + 6 + 2);
    rolagem.reset();
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// The list and its item are both called "Transbordo", so the expected name in the truncated case
// fits either level. The first row reads a valid seal before the bad protocol, so the error comes
// when the message is already partly filled.
INSTANTIATE_TEST_SUITE_P(
    Rolagem, TiposCargasRespostasInvalidasProprias,
    testing::Values(badanswers::BadAnswerCase{{"ProtocolNotANumber"},
                                              &CargaAtualizacaoRolagem2::Type,
                                              "<Lacre1>L</Lacre1><ProtocoloCarga>um</ProtocoloCarga></m>",
                                              "ProtocoloCarga"},
                    badanswers::BadAnswerCase{{"TruncatedTransshipment"},
                                              &CargaAtualizacaoRolagem2::Type,
                                              "<Transbordo><Transbordo>",
                                              "Transbordo"}),
    casetable::CaseName);

} // namespace
