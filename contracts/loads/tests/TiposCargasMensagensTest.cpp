// The load as handed to a carrier, its state, grouped loads, cancellation
// details, transport data, route, freight pre-calculation, date adjustment
// and order-change outcome, with their envelopes and page, against golden
// writings; an answer without its result; what each holds released with it.

#include "LoadsContract.h"
#include "VuzoredudoCarga.h"
#include "VuzoredudoEnumeradores.h"
#include "VuzoredudoFrota.h"
#include "VuzoredudoPessoas.h"
#include "WebServiceCarga.h"
#include "WebServicePedido.h"
#include "ZAZWebService.h"

#include "GoldenCases.h"

#include "MessageFiller.h"

#include "Remotable.h"
#include "SoapValues.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <memory>

using namespace transporte;
using goldencases::Cargas;
using goldencases::Decimal;
using goldencases::GoldenCase;
using goldencases::MensagensCargasGolden;

namespace {

// Its Booleans and numbers left out like the rest.
soap::RemotablePtr CargaSoNumero()
{
    auto carga = std::make_unique<Carga2>();
    carga->SetNumeroCarga(QStringLiteral("C-501"));
    return carga;
}

// Presence is the flag, not the value.
soap::RemotablePtr CargaProtocoloZero()
{
    auto retorno = std::make_unique<RetornoOfCargaVQbIXuKl>();
    auto carga = std::make_unique<Carga4>();
    carga->SetProtocolo(0);
    carga->SetCargaDePreCarga(false);
    soap::MessageList<Motorista3> motoristas;
    // The escapes are the UTF-8 bytes of "ã", which keeps the name independent of the source
    // file's encoding. The letter after them must not be a hexadecimal digit, or the escape would
    // swallow it; "o" ends it.
    motoristas.AddNew()->SetNome(QString::fromUtf8("Jo\xc3\xa3o"));
    carga->SetMotoristas(std::move(motoristas));
    retorno->SetObjeto(std::move(carga));
    return retorno;
}

// Builds a list within a list from the inside out: the two children are filled and moved into
// their group, then the list of groups is moved into the envelope. The children's protocols, 301
// and 302, differ so that the golden text shows their order.
soap::RemotablePtr AgrupadaComDuasFilhas()
{
    auto retorno = std::make_unique<RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl>();
    soap::MessageList<CargaAgrupadaAguardandoIntegracao2> agrupadas;
    // A plain pointer into the list, which keeps the ownership; the group is completed through it
    // before the list is moved away.
    CargaAgrupadaAguardandoIntegracao2 *agrupada = agrupadas.AddNew();
    agrupada->SetProtocoloCarga(300);
    soap::MessageList<CargaFilhaAguardandoIntegracao2> filhas;
    filhas.AddNew()->SetProtocoloCarga(301);
    filhas.AddNew()->SetProtocoloCarga(302);
    agrupada->SetCargasFilhas(std::move(filhas));
    retorno->SetObjeto(std::move(agrupadas));
    return retorno;
}

// Each order holds only what was set of its two elements.
soap::RemotablePtr PreCalculoComDoisPedidos()
{
    auto calculo = std::make_unique<CargaPreCalculoFrete>();
    soap::MessageList<CargaPreCalculoFreteDadosPedido2> pedidos;
    pedidos.AddNew()->SetPesoCargaPedido(Decimal("1200.5"));
    pedidos.AddNew()->SetProtocoloPedido(77);
    calculo->SetDadosPedidos(std::move(pedidos));
    calculo->SetProtocoloTipoOperacao(QStringLiteral("TO-1"));
    return calculo;
}

// Two items with different states show that the enumeration is written item by item and in the
// order added. Status is set as well, so this envelope carries a field beside its payload.
soap::RemotablePtr SituacoesDasCargas()
{
    auto retorno = std::make_unique<RetornoOfArrayOfCargaSituacaoVQbIXuKl>();
    soap::MessageList<CargaSituacao2> situacoes;
    situacoes.AddNew()->SetSituacaoCarga(SituacaoCarga::PendeciaDocumentos);
    situacoes.AddNew()->SetSituacaoCarga(SituacaoCarga::NaLogistica);
    retorno->SetObjeto(std::move(situacoes));
    retorno->SetStatus(true);
    return retorno;
}

soap::RemotablePtr DetalhesDoCancelamento()
{
    auto retorno = std::make_unique<RetornoOfCargaCancelamentoVQbIXuKl>();
    auto cancelamento = std::make_unique<CargaCancelamento2>();
    cancelamento->SetSituacaoCancelamento(RetornoSolicitacaoCancelamento::AguardandoAprovacao);
    cancelamento->SetUsuarioZuzazadezeviv(QStringLiteral("operador"));
    // The setter takes text, so the day-first form goes through as a string and no date conversion
    // is involved.
    cancelamento->SetDataCancelamento(QStringLiteral("15/01/2024"));
    retorno->SetObjeto(std::move(cancelamento));
    return retorno;
}

soap::RemotablePtr RotaAteOrigem()
{
    auto rota = std::make_unique<CargaRotaFrete>();
    rota->SetTipoUltimoPontoRoteirizacao(TipoUltimoPontoRoteirizacao::AteOrigem);
    // Zero is set on purpose: a travel time of 0 minutes that was set must be told apart from one
    // left unset.
    rota->SetTempoViagemMinutos(0);
    // The text mixes punctuation such as "~", "|" and a backquote, none of which XML needs
    // escaped, so it should appear in the writing as it stands here.
    rota->SetPolilinha(QStringLiteral("~ps|F`zpbH"));
    return rota;
}

// Three objects in all: the transport data and two trailers. The release test below counts on that
// number, so an object added here changes its expected count too.
soap::RemotablePtr DadosComDoisReboques()
{
    auto dados = std::make_unique<DadosTransporte>();
    auto reboque = std::make_unique<Veiculo2>();
    reboque->SetPlaca(QStringLiteral("REB2B22"));
    dados->SetReboque2(std::move(reboque));
    // A vehicle with nothing set is still an object held by the message, unlike the null carrier
    // below. It is also set after the second trailer, so the order of the calls differs from the
    // numbering of the places.
    dados->SetReboque1(std::make_unique<Veiculo2>());
    // Passing null holds no object, so this call adds nothing to the live count; the golden file
    // fixes what is written for it.
    dados->SetTransportador(nullptr);
    dados->SetProtocoloCarga(12);
    return dados;
}

soap::RemotablePtr AjusteSoValidade()
{
    auto ajuste = std::make_unique<AjusteDatasPedido>();
    ajuste->SetDataValidade(QStringLiteral("2024-12-31"));
    return ajuste;
}

// Four objects in all: the envelope, its page and two outcomes. The page is completed before it is
// moved into the envelope, because the local pointer is empty afterwards. The release test below
// depends on this count.
soap::RemotablePtr AlteracoesFinalizadas()
{
    auto pagina = std::make_unique<PaginacaoOfRetornoAlteracaoPedidoR2jBdO9H>();
    soap::MessageList<RetornoAlteracaoPedido2> alteracoes;
    RetornoAlteracaoPedido2 *reprovada = alteracoes.AddNew();
    reprovada->SetSituacao(SituacaoAlteracaoPedido::Reprovada);
    // Set on the rejected outcome but not on the pending one, so the writing covers an outcome
    // with a reason and one without.
    reprovada->SetMotivoRejeicao(QStringLiteral("Fora do prazo"));
    alteracoes.AddNew()->SetSituacao(SituacaoAlteracaoPedido::AguardandoAprovacao);
    pagina->SetItens(std::move(alteracoes));
    // The total is a field of its own and is not derived from the items: the page holds 2 outcomes
    // and reports 40.
    pagina->SetNumeroTotalDeRegistro(40);
    auto retorno = std::make_unique<RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU>();
    retorno->SetObjeto(std::move(pagina));
    return retorno;
}

soap::RemotablePtr CargasDoTransportador()
{
    auto retorno = std::make_unique<RetornoOfArrayOfCargaVQbIXuKl>();
    soap::MessageList<Carga4> cargas;
    cargas.AddNew()->SetOrigem(QString::fromUtf8("Chapec\xc3\xb3"));
    // A load with nothing set still takes its place in the list, so the golden writing covers two
    // items, one of them without content.
    cargas.AddNew();
    retorno->SetObjeto(std::move(cargas));
    return retorno;
}

// A row passes the builder function itself, not a built message. The comparison with the golden
// file sits in the check of the MensagensCargasGolden suite, so a new message needs a builder, a
// row and its file.
INSTANTIATE_TEST_SUITE_P(
    Mensagens, MensagensCargasGolden,
    testing::Values(
        GoldenCase{{"CargaSoNumero"}, "Carga-SoNumero.xml", CargaSoNumero},
        GoldenCase{{"CargaProtocoloZero"}, "Carga-RetornoOfCargaProtocoloZero.xml", CargaProtocoloZero},
        GoldenCase{{"AgrupadaComDuasFilhas"}, "Carga-AgrupadaDuasFilhas.xml", AgrupadaComDuasFilhas},
        GoldenCase{{"PreCalculoComDoisPedidos"}, "Carga-PreCalculoDoisPedidos.xml", PreCalculoComDoisPedidos},
        GoldenCase{{"SituacoesDasCargas"}, "Carga-RetornoOfArrayOfCargaSituacao.xml", SituacoesDasCargas},
        GoldenCase{
            {"DetalhesDoCancelamento"}, "Carga-RetornoOfCargaCancelamento.xml", DetalhesDoCancelamento},
        GoldenCase{{"RotaAteOrigem"}, "Carga-RotaFrete.xml", RotaAteOrigem},
        GoldenCase{{"DadosComDoisReboques"}, "Carga-DadosTransporte.xml", DadosComDoisReboques},
        GoldenCase{{"AjusteSoValidade"}, "Carga-AjusteDatasPedido.xml", AjusteSoValidade},
        GoldenCase{{"AlteracoesFinalizadas"},
                   "Carga-RetornoOfPaginacaoOfRetornoAlteracaoPedido.xml",
                   AlteracoesFinalizadas},
        GoldenCase{{"CargasDoTransportador"}, "Carga-RetornoOfArrayOfCarga.xml", CargasDoTransportador}),
    casetable::CaseName);

// An answer with only its outcome and message carries no result, and its
// message code reads 0 though it was never sent.
TEST(TiposCargasMensagens, AnAnswerWithOnlyStatusAndMessageHasNoResult)
{
    const auto retorno = goldencases::ReadAnswer<RetornoOfCargaVQbIXuKl2>(
        "<Mensagem>Carga inexistente</Mensagem><Status>false</Status>");
    // The payload here is a single object, so its absence reads as a null pointer; a caller must
    // test for that before using it.
    EXPECT_EQ(retorno->Objeto(), nullptr);
    EXPECT_FALSE(retorno->Objeto_Specified());
    EXPECT_EQ(retorno->CodigoMensagem(), 0);
    EXPECT_FALSE(retorno->CodigoMensagem_Specified());
    // Status was sent as false, the same value a Boolean left out could show; the flag is what
    // tells the two apart.
    EXPECT_TRUE(retorno->Status_Specified());
    EXPECT_EQ(retorno->Mensagem(), QStringLiteral("Carga inexistente"));
}

TEST(TiposCargasMensagens, EachMessageIsReleasedWithWhatItHolds)
{
    // The counter covers the whole process, so the test compares against this starting value and
    // does not assume that it begins at zero.
    const long before = soap::TRemotable::LiveCount();
    {
        // the transport data and its two trailers; a state holds nothing
        const soap::RemotablePtr dados = DadosComDoisReboques();
        CargaSituacao situacao;
        // The sum is 1 for the transport data, 2 for its trailers and 1 for the local state; the
        // null carrier adds none.
        EXPECT_EQ(soap::TRemotable::LiveCount(), before + 4);
        // the envelope, its page and two outcomes
        const soap::RemotablePtr alteracoes = AlteracoesFinalizadas();
        // The four objects above are still alive because both messages share the scope: 4 + 4 = 8.
        EXPECT_EQ(soap::TRemotable::LiveCount(), before + 8);
        // These types are created through their descriptors and filled generically, which spares a
        // builder for them. An instance is released at the end of its own pass through the loop,
        // before the next is created.
        for (const soap::TypeDescriptor *type :
             {&Carga4::Type, &DadosTransporte2::Type, &CargaAgrupadaAguardandoIntegracao2::Type,
              &CargaPreCalculoFrete2::Type}) {
            const soap::RemotablePtr cheia = type->create();
            soaptest::Fill(*cheia, 3);
        }
    }
    // Must stay outside the inner block: the locals are destroyed at its closing brace, and a
    // count above the starting value means that something they held outlived them.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

} // namespace
