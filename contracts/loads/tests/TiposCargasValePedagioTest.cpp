// A load's toll vouchers and the toll plazas each pays, and the page of
// vouchers the platform answers with.

#include "LoadsContract.h"
#include "VuzoredudoEnumeradores.h"
#include "WebServiceCarga.h"
#include "ZAZWebService.h"

#include "CargasSuites.h"
#include "GoldenCases.h"

#include "Remotable.h"
#include "SoapValues.h"

#include "CaseTable.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

using namespace transporte;
using goldencases::Decimal;
using goldencases::GoldenCase;

namespace {

// Plaza codes count up from 10, so two plazas get 10 and 11, each worth 8.70. The voucher comes
// back by its concrete type, so a caller can go on setting its other elements.
std::unique_ptr<ValePedagio> ValeDePracas(int pracas)
{
    auto vale = std::make_unique<ValePedagio>();
    soap::MessageList<PracaValePedagio2> lista;
    for (int i = 0; i < pracas; ++i) {
        // AddNew hands back a plain pointer to an item the list owns; it is used only to fill the
        // item and is never deleted here.
        PracaValePedagio2 *praca = lista.AddNew();
        praca->SetCodigoPraca(10 + i);
        praca->SetNomeRodovia(QStringLiteral("BR-101"));
        praca->SetValor(Decimal("8.70"));
    }
    // Moving the list gives the plazas to the voucher, so they are destroyed with it.
    vale->SetPracasValePedagio(std::move(lista));
    return vale;
}

// The plazas as two items; the integration's first value written once set.
soap::RemotablePtr ValeDeDuasPracas()
{
    std::unique_ptr<ValePedagio> vale = ValeDePracas(2);
    vale->SetNumeroValePedagio(QStringLiteral("VP-2026-001"));
    vale->SetTipoIntegradora(TipoIntegracao::NaoInformada);
    // The total agrees with the plazas: 2 x 8.70 = 17.40.
    vale->SetValorTotalValePedagio(Decimal("17.40"));
    return vale;
}

// Plazas never set and no integration set: neither written.
soap::RemotablePtr ValeSemPracas()
{
    auto vale = std::make_unique<ValePedagio>();
    // False here and 0 axles below are set outright, so the case sets them apart from the plazas
    // and integration, which are never set.
    vale->SetCompraComEixosSuspensos(false);
    // The literal is split after \xa7 because a hex escape takes every hex digit that follows:
    // joined to "as", the a would become part of the escape.
    vale->SetObservacao(QString::fromUtf8("Eixo suspenso na volta, sem pra\xc3\xa7"
                                          "as"));
    vale->SetQuantidadeEixos(0);
    return vale;
}

// The page holds one voucher but gives a total of 31: the total is a separate element, not the
// length of the list.
soap::RemotablePtr RetornoDePaginaDeVales()
{
    auto pagina = std::make_unique<PaginacaoOfValePedagioVQbIXuKl2>();
    soap::MessageList<ValePedagio2> vales;
    vales.AddNew()->SetProtocoloCarga(5150);
    pagina->SetItens(std::move(vales));
    pagina->SetNumeroTotalDeRegistro(31);
    auto retorno = std::make_unique<RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU>();
    retorno->SetCodigoMensagem(200);
    retorno->SetObjeto(std::move(pagina));
    return retorno;
}

// A case is its name, its golden file and the function that builds the message. The builder is
// passed uncalled, so nothing is built when the cases are registered.
INSTANTIATE_TEST_SUITE_P(
    ValePedagio, TiposCargasGoldenProprios,
    testing::Values(GoldenCase{{"ValeDeDuasPracas"}, "ValePedagioDuasPracas.xml", ValeDeDuasPracas},
                    GoldenCase{{"ValeSemPracas"}, "ValePedagioSemPracas.xml", ValeSemPracas},
                    GoldenCase{
                        {"RetornoDePaginaDeVales"}, "ValePedagioRetornoPagina.xml", RetornoDePaginaDeVales}),
    casetable::CaseName);

TEST(TiposCargasValePedagioPosse, AVoucherReleasesItsPlazas)
{
    // The live count is shared by all messages in the process, so the test compares against a
    // starting figure instead of zero.
    const long before = soap::TRemotable::LiveCount();
    std::unique_ptr<ValePedagio> vale = ValeDePracas(2);
    // One for the voucher and one for each of its two plazas; the list that carries them adds
    // nothing to the count.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before + 1 + 2);
    vale.reset();
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// Each case gives the type to read, the body of the answer and the element where reading goes
// wrong. The first two bodies close </m> without opening it; the third stops in the middle of the
// text of NomePraca, with nothing closed.
INSTANTIATE_TEST_SUITE_P(
    ValePedagio, TiposCargasRespostasInvalidasProprias,
    testing::Values(badanswers::BadAnswerCase{{"UnknownIntegration"},
                                              &ValePedagio2::Type,
                                              "<NumeroValePedagio>V</NumeroValePedagio>"
                                              "<TipoIntegradora>IntegracaoDesconhecida</TipoIntegradora></m>",
                                              "TipoIntegradora"},
                    badanswers::BadAnswerCase{{"PlazaConcessionaireNotANumber"},
                                              &PracaValePedagio2::Type,
                                              "<ConcessionariaCodigo>doze</ConcessionariaCodigo></m>",
                                              "ConcessionariaCodigo"},
                    badanswers::BadAnswerCase{{"TruncatedPlaza"},
                                              &ValePedagio2::Type,
                                              "<PracasValePedagio><PracaValePedagio><NomePraca>Pra",
                                              "NomePraca"}),
    casetable::CaseName);

} // namespace
