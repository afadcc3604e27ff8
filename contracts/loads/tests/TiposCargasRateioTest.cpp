// Three answers of the platform: the freight apportioned per product with
// its components, the EDI files of loads and a page of the shipper's load
// types; each released whole with its envelope.

#include "LoadsContract.h"
#include "VuzoredudoCarga.h"
#include "VuzoredudoPedido.h"
#include "ZAZWebService.h"

#include "CargasSuites.h"
#include "GoldenCases.h"

#include "MessageFiller.h"

#include "Remotable.h"
#include "SoapValues.h"

#include "CaseTable.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

using namespace transporte;
using goldencases::Cargas;
using goldencases::Decimal;
using goldencases::GoldenCase;

namespace {

// `produtos` products of `componentes` components each.
std::unique_ptr<RetornoOfArrayOfRateioFreteProdutoknUzgH84> RateioDe(int produtos, int componentes)
{
    soap::MessageList<RateioFreteProduto2> itens;
    for (int p = 0; p < produtos; ++p) {
        RateioFreteProduto2 *produto = itens.AddNew();
        // Numbering starts at 1, so two products become PR-1 and PR-2. The component codes below
        // start again at C1 for the next product.
        produto->SetCodigoProduto(QStringLiteral("PR-%1").arg(p + 1));
        // The amounts are fixed and do not follow the arguments: three components of 50.00 add up
        // to 150.00, two to 100.00. They serve as values to write, not as a computed
        // apportionment.
        produto->SetValorRateado(Decimal("150.00"));
        produto->SetValorRateadoICMS(Decimal("18.00"));
        // Declared inside the loop so that a product starts from a fresh list; the previous one
        // has been moved into its product.
        soap::MessageList<RateioFreteProdutoComponentes2> lista;
        for (int c = 0; c < componentes; ++c) {
            RateioFreteProdutoComponentes2 *componente = lista.AddNew();
            componente->SetCodigoIntegracaoComponente(QStringLiteral("C%1").arg(c + 1));
            componente->SetValorRateadoComponete(Decimal("50.00"));
        }
        produto->SetListaRateioComponentes(std::move(lista));
    }
    // With the envelope the result holds 1 + produtos + produtos × componentes objects, the sum
    // that the release test relies on. Zero products would still set the payload, as an empty
    // list.
    auto retorno = std::make_unique<RetornoOfArrayOfRateioFreteProdutoknUzgH84>();
    retorno->SetObjeto(std::move(itens));
    retorno->SetStatus(true);
    return retorno;
}

// Fixes the arguments, since a golden case takes a builder without parameters, and hands the
// envelope over as the general message pointer.
soap::RemotablePtr RateioDeUmProdutoComDoisComponentes()
{
    return RateioDe(1, 2);
}

// The payload setter is not called at all, which is different from setting an empty list: here the
// payload stays unmarked. Status is set to false explicitly so that it counts as present.
soap::RemotablePtr RateioSoStatusEMensagem()
{
    auto retorno = std::make_unique<RetornoOfArrayOfRateioFreteProdutoknUzgH84>();
    retorno->SetMensagem(QStringLiteral("Carga sem rateio"));
    retorno->SetStatus(false);
    return retorno;
}

soap::RemotablePtr ArquivosEDIDeUmaCarga()
{
    soap::MessageList<EDINotfis2> arquivos;
    EDINotfis2 *arquivo = arquivos.AddNew();
    arquivo->SetDataCriacaoEDI(QStringLiteral("2026-12-17 09:00"));
    // The ampersand and the angle brackets must be escaped in XML and come back unchanged when
    // read. The line breaks, one of them at the very end, check that the text is not trimmed or
    // joined.
    arquivo->SetEDI(QStringLiteral("000NOTFIS & <cabecalho>\n31312345678000195\n"));
    arquivo->SetProtocoloCarga(0);
    auto retorno = std::make_unique<RetornoOfArrayOfEDINotfisYCIsJlsP>();
    retorno->SetObjeto(std::move(arquivos));
    return retorno;
}

// An empty page of load types still carries the total the platform sent.
soap::RemotablePtr PaginaDeTiposDeCargaVazia()
{
    auto pagina = std::make_unique<PaginacaoOfTipoCargaVuzoredudoYCIsJlsP>();
    // Calling the setter with an empty list marks the items as set, which leaving the call out
    // would not do.
    pagina->SetItens(soap::MessageList<TipoCargaVuzoredudo2>());
    pagina->SetNumeroTotalDeRegistro(8);
    return pagina;
}

// These cases join a suite declared in a shared header; its check hands them to
// goldencases::CheckGolden, so this table supplies just the name, the file and the builder.
INSTANTIATE_TEST_SUITE_P(
    Rateio, TiposCargasGoldenProprios,
    testing::Values(
        GoldenCase{{"RateioDeUmProdutoComDoisComponentes"},
                   "RateioRetorno.xml",
                   RateioDeUmProdutoComDoisComponentes},
        GoldenCase{{"RateioSoStatusEMensagem"}, "RateioRetornoSemObjeto.xml", RateioSoStatusEMensagem},
        GoldenCase{{"ArquivosEDIDeUmaCarga"}, "RateioEDINotfis.xml", ArquivosEDIDeUmaCarga},
        GoldenCase{
            {"PaginaDeTiposDeCargaVazia"}, "RateioPaginaTiposCargaVazia.xml", PaginaDeTiposDeCargaVazia}),
    casetable::CaseName);

TEST(TiposCargasRateioPosse, TwoProductsOfThreeComponentsAreReleasedWithTheEnvelope)
{
    const long before = soap::TRemotable::LiveCount();
    std::unique_ptr<RetornoOfArrayOfRateioFreteProdutoknUzgH84> retorno = RateioDe(2, 3);
    // One envelope, two products and 2 × 3 = 6 components make 9 objects above the starting value.
    // Checking this first shows that the objects really existed, without which the final check
    // could pass on an empty message.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before + 1 + 2 + 6);
    // Destroys the envelope, the one object owned here; the other eight must go with it.
    retorno.reset();
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// An answer without the payload leaves it absent and the code unsent.
TEST(TiposCargasRateioLeitura, AnAnswerWithOnlyStatusAndMessageLeavesThePayloadAbsent)
{
    // The namespace comes from the descriptor of the type being read, and as the default namespace
    // it applies to the child elements as well as to the root.
    const QByteArray xml = "<m xmlns=\"" +
                           QByteArray(RetornoOfArrayOfRateioFreteProdutoknUzgH842::Type.nameSpace) +
                           "\"><Mensagem>Carga sem rateio</Mensagem><Status>false</Status></m>";
    const soap::RemotablePtr read =
        soaptest::ReadWritten(Cargas(), RetornoOfArrayOfRateioFreteProdutoknUzgH842::Type, xml);
    // The cast is valid because the same type's descriptor was given to the reader. The reference
    // points into the message, so that pointer must outlive the checks below.
    const auto &retorno = static_cast<const RetornoOfArrayOfRateioFreteProdutoknUzgH842 &>(*read);
    EXPECT_FALSE(retorno.Objeto_Specified());
    // The payload is a list here, so an absent one reads as empty, just as an empty one that was
    // sent would; the flag checked above is what separates them.
    EXPECT_TRUE(retorno.Objeto().empty());
    EXPECT_FALSE(retorno.CodigoMensagem_Specified());
    EXPECT_EQ(retorno.CodigoMensagem(), 0);
    EXPECT_TRUE(retorno.Status_Specified());
    EXPECT_EQ(retorno.Mensagem(), QStringLiteral("Carga sem rateio"));
}

// The last field of a row is the element name expected in the error. "1,5" fails because an XML
// decimal takes a point, not a comma. The third row stops in the middle of a component's amount,
// with four elements still open counting the root, and the error must name the innermost.
INSTANTIATE_TEST_SUITE_P(
    Rateio, TiposCargasRespostasInvalidasProprias,
    testing::Values(
        badanswers::BadAnswerCase{{"AmountNotADecimal"},
                                  &RateioFreteProduto2::Type,
                                  "<CodigoProduto>P</CodigoProduto><ValorRateado>1,5</ValorRateado></m>",
                                  "ValorRateado"},
        badanswers::BadAnswerCase{{"EDIProtocolNotANumber"},
                                  &EDINotfis2::Type,
                                  "<EDI>x</EDI><ProtocoloCarga>x</ProtocoloCarga></m>",
                                  "ProtocoloCarga"},
        badanswers::BadAnswerCase{{"TruncatedComponent"},
                                  &RateioFreteProduto2::Type,
                                  "<ListaRateioComponentes><RateioFreteProdutoComponentes>"
                                  "<ValorRateadoComponete>5",
                                  "ValorRateadoComponete"}),
    casetable::CaseName);

} // namespace
