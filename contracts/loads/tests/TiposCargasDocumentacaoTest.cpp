// The sea leg of a shipment: a load's shipping documentation, the client's
// answer on a booking, and the voyage number that is text in the booking's
// freight and a number in its routing.

#include "LoadsContract.h"
#include "VuzoredudoCarga.h"
#include "VuzoredudoDocumentos.h"
#include "VuzoredudoEnumeradores.h"
#include "WebServiceCarga.h"
#include "ZAZWebService.h"

#include "CargasSuites.h"
#include "GoldenCases.h"
#include "SoleOwnership.h"

#include "Remotable.h"
#include "SoapValues.h"

#include "CaseTable.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

using namespace transporte;
using goldencases::GoldenCase;

namespace {

// Both setters take the same type, so each is checked by itself; a failure stops the build. The
// release test further down depends on each port having one owner.
static_assert(TakesSoleOwnership<decltype(&Documentacao2::SetPortoOrigem), Documentacao2, Porto2>);
static_assert(TakesSoleOwnership<decltype(&Documentacao2::SetPortoDestino), Documentacao2, Porto2>);

// Gives the caller a new port each time, ready to be moved into a documentation; origin and
// destination never share one.
std::unique_ptr<Porto2> PortoDe(const char *descricao)
{
    auto porto = std::make_unique<Porto2>();
    porto->SetDescricao(QString::fromLatin1(descricao));
    return porto;
}

// The documentation's protocol past 32 bits; its ports and voyage owned.
std::unique_ptr<Documentacao> DocumentacaoDeLongoCurso()
{
    // Makes four live messages: the documentation, two ports and the voyage. It returns the
    // concrete type so that the ownership test can hold and reset it directly.
    auto documentacao = std::make_unique<Documentacao>();
    documentacao->SetCargaIMO(true);
    documentacao->SetEmailOperadorTrakingDocumentacao(QStringLiteral("tracking@example.com"));
    // The compiler cannot notice the two ports being swapped, since both are Porto2. Their
    // different names make a swap visible in the golden writing.
    documentacao->SetPortoDestino(PortoDe("Rotterdam"));
    documentacao->SetPortoOrigem(PortoDe("Itajai"));
    documentacao->SetProtocolo(3000000000LL);
    documentacao->SetTipoIMO(TipoIMO::ApenasIMO);
    documentacao->SetTipoTrackingDocumentacao(TipoTrackingDocumentacao::Feeder);
    auto viagem = std::make_unique<Viagem2>();
    viagem->SetDataDeadLine(QStringLiteral("2026-12-20"));
    documentacao->SetViagem(std::move(viagem));
    return documentacao;
}

// Turns the concrete pointer into the base pointer that the other builders in the table return,
// without building the message a second time.
soap::RemotablePtr DocumentacaoComProtocoloLongo()
{
    return DocumentacaoDeLongoCurso();
}

soap::RemotablePtr RetornoDeUmaDocumentacao()
{
    auto retorno = std::make_unique<RetornoOfArrayOfDocumentacaooGuvdyq5>();
    soap::MessageList<Documentacao2> documentacoes;
    // The answer's list holds Documentacao2, not the Documentacao built above. Only the tracking
    // situation is set on the item; its ports and voyage are left alone.
    documentacoes.AddNew()->SetSituacaoTrackingDocumentacao(SituacaoTrackingDocumentacao::Todos);
    retorno->SetObjeto(std::move(documentacoes));
    retorno->SetStatus(true);
    return retorno;
}

soap::RemotablePtr RetornoDeBookingAceito()
{
    auto retorno = std::make_unique<RetornoBooking>();
    // Zero is assigned explicitly, and the success flag is set separately: neither is derived here
    // from the other.
    retorno->SetCodigoMensagem(0);
    retorno->SetProtocoloReferencia(QStringLiteral("BK-7781"));
    retorno->SetStatus(true);
    return retorno;
}

// Never assigned, the booking's cargo details write the count 0.
soap::RemotablePtr DetalhesDaCargaDoBookingSemNada()
{
    return std::make_unique<BookingPortageCargoDetails>();
}

soap::RemotablePtr FreteDoBookingComViagemEmTexto()
{
    auto frete = std::make_unique<BookingPortageFreight>();
    // Not readable as a number because of the final letter, and its leading zero would be lost in
    // one. The text has to reach the wire unchanged.
    frete->SetVoyageNo(QStringLiteral("042W"));
    return frete;
}

soap::RemotablePtr RoteiroDoBookingComViagemEmNumero()
{
    auto roteiro = std::make_unique<BookingPortageRoutingInformation>();
    roteiro->SetRoutingCode(3);
    roteiro->SetVoyageNo(42);
    // Whatever its name suggests, this field holds a date and time. The result of Parse is passed
    // on as it is, not dereferenced first as a required value would be.
    roteiro->SetPortOfLoading(soap::XsDateTime::Parse(u"2026-12-18T10:00:00"));
    return roteiro;
}

// Shares its suite with the loading tests; the prefix Documentacao keeps the two sets of test
// names apart.
INSTANTIATE_TEST_SUITE_P(
    Documentacao, TiposCargasGoldenProprios,
    testing::Values(
        GoldenCase{
            {"DocumentacaoComProtocoloLongo"}, "DocumentacaoLongoCurso.xml", DocumentacaoComProtocoloLongo},
        GoldenCase{{"RetornoDeUmaDocumentacao"}, "DocumentacaoRetorno.xml", RetornoDeUmaDocumentacao},
        GoldenCase{{"RetornoDeBookingAceito"}, "DocumentacaoRetornoBooking.xml", RetornoDeBookingAceito},
        GoldenCase{{"DetalhesDaCargaDoBookingSemNada"},
                   "DocumentacaoBookingCargoDetails.xml",
                   DetalhesDaCargaDoBookingSemNada},
        GoldenCase{{"FreteDoBookingComViagemEmTexto"},
                   "DocumentacaoBookingFreteViagem.xml",
                   FreteDoBookingComViagemEmTexto},
        GoldenCase{{"RoteiroDoBookingComViagemEmNumero"},
                   "DocumentacaoBookingRoteiro.xml",
                   RoteiroDoBookingComViagemEmNumero}),
    casetable::CaseName);

TEST(TiposCargasDocumentacaoPosse, TheDocumentationReleasesItsPortsAndVoyage)
{
    const long before = soap::TRemotable::LiveCount();
    std::unique_ptr<Documentacao> documentacao = DocumentacaoDeLongoCurso();
    // The documentation itself plus the two ports and the voyage. Taken before the reset, this
    // shows that the parts were really alive and counted.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before + 1 + 3);
    documentacao.reset();
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// Each body follows an opening tag supplied elsewhere and closes it itself, except the truncated
// one. ProtocolNotANumber puts a valid flag first, so the failure comes after a field that reads
// well. SomenteIMO is not among the known kinds, unlike ApenasIMO. RoutingVoyageAsText uses 042W,
// the very text the freight's voyage number accepts. TruncatedPort ends inside the port's
// description, and the name expected is that of the enclosing port element.
INSTANTIATE_TEST_SUITE_P(
    Documentacao, TiposCargasRespostasInvalidasProprias,
    testing::Values(
        badanswers::BadAnswerCase{{"ProtocolNotANumber"},
                                  &Documentacao2::Type,
                                  "<CargaIMO>true</CargaIMO><Protocolo>doze</Protocolo></m>",
                                  "Protocolo"},
        badanswers::BadAnswerCase{
            {"UnknownIMOKind"}, &Documentacao2::Type, "<TipoIMO>SomenteIMO</TipoIMO></m>", "TipoIMO"},
        badanswers::BadAnswerCase{{"RoutingVoyageAsText"},
                                  &BookingPortageRoutingInformation2::Type,
                                  "<RoutingCode>3</RoutingCode><VoyageNo>042W</VoyageNo></m>",
                                  "VoyageNo"},
        badanswers::BadAnswerCase{
            {"TruncatedPort"}, &Documentacao2::Type, "<PortoDestino><Descricao>Rott", "PortoDestino"}),
    casetable::CaseName);

} // namespace
