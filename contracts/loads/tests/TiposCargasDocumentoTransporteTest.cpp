// The transport document against golden writings: its orders and legs in
// the customer's namespace, its seals as plain strings, a vehicle whose
// trailer has a trailer; released whole; a hostile answer nesting trailers
// without end stopped at the reader's depth limit.

#include "LoadsContract.h"
#include "VuzoredudoCarga.h"
#include "VuzoredudoEnumeradores.h"
#include "VuzoredudoPedido.h"
#include "WebService.h"
#include "WebServiceRest.h"
#include "WebServiceRestRotaSul.h"

#include "BadAnswers.h"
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

// The first leg's distance is 0 and written; the second's never set. No
// leg's direction is set, so none is written.
std::unique_ptr<Pedido5> PedidoComDuasEtapas(const char *protocolo)
{
    auto pedido = std::make_unique<Pedido5>();
    pedido->SetProtocoloPedido(QString::fromLatin1(protocolo));
    soap::MessageList<Stage2> etapas;
    Stage2 *primeira = etapas.AddNew();
    primeira->SetNumeroStage(QStringLiteral("1"));
    primeira->SetDistancia(Decimal("0"));
    primeira->SetTipoModal(TipoModal::Rodoviario);
    Stage2 *segunda = etapas.AddNew();
    segunda->SetNumeroStage(QStringLiteral("2"));
    auto canal = std::make_unique<CanalEntrega2>();
    canal->SetCodigoIntegracao(QStringLiteral("CE"));
    segunda->SetCanalEntrega(std::move(canal));
    segunda->SetRelevanciaCusto(false);
    pedido->SetStage(std::move(etapas));
    return pedido;
}

std::unique_ptr<Veiculo3> VeiculoRestDePlaca(const char *placa)
{
    auto veiculo = std::make_unique<Veiculo3>();
    veiculo->SetPlaca(QString::fromLatin1(placa));
    return veiculo;
}

soap::RemotablePtr DocumentoComDoisPedidos()
{
    auto documento = std::make_unique<DocumentoTransporte>();
    documento->SetNumeroCarga(QStringLiteral("C-900"));
    documento->SetLacres({QStringLiteral("L-1"), QStringLiteral("L-2"), QStringLiteral("L-3")});
    soap::MessageList<Pedido5> pedidos;
    pedidos.Add(PedidoComDuasEtapas("PP-1"));
    pedidos.Add(PedidoComDuasEtapas("PP-2"));
    documento->SetPedido(std::move(pedidos));
    soap::MessageList<Veiculo3> doReboque;
    doReboque.Add(VeiculoRestDePlaca("REB2B22"));
    auto reboque = VeiculoRestDePlaca("REB1A11");
    reboque->SetReboques(std::move(doReboque));
    soap::MessageList<Veiculo3> reboques;
    reboques.Add(std::move(reboque));
    auto cavalo = VeiculoRestDePlaca("CAV0A00");
    cavalo->SetReboques(std::move(reboques));
    documento->SetVeiculo(std::move(cavalo));
    documento->SetDocumentoGlobalizado(false);
    auto tipo = std::make_unique<TipoDT2>();
    tipo->SetDescricao(QString::fromUtf8("Distribui\xc3\xa7\xc3\xa3o"));
    documento->SetTipoDT(std::move(tipo));
    return documento;
}

// The order's kind of route is a message of its own namespace, apart from
// the leg's direction.
soap::RemotablePtr PedidoComTipoDePercurso()
{
    auto pedido = std::make_unique<Pedido6>();
    auto percurso = std::make_unique<TipoPercurso2>();
    percurso->SetCodigo(0);
    pedido->SetTipoPercurso(std::move(percurso));
    return pedido;
}

INSTANTIATE_TEST_SUITE_P(DocumentoTransporte, MensagensCargasGolden,
                         testing::Values(GoldenCase{{"DocumentoComDoisPedidos"},
                                                    "DocumentoTransporte-DoisPedidos.xml",
                                                    DocumentoComDoisPedidos},
                                         GoldenCase{{"PedidoComTipoDePercurso"},
                                                    "DocumentoTransporte-PedidoTipoPercurso.xml",
                                                    PedidoComTipoDePercurso}),
                         casetable::CaseName);

// An unset direction reads as its first value, flag false; a distance left
// out stays absent.
TEST(TiposCargasDocumentoTransporte, ALegWithoutDirectionOrDistanceReadsTheDefaults)
{
    const auto etapa = goldencases::ReadAnswer<Stage2>("<NumeroStage>3</NumeroStage>");
    EXPECT_EQ(etapa->TipoPercurso(), Vazio::Todos);
    EXPECT_FALSE(etapa->TipoPercurso_Specified());
    EXPECT_FALSE(etapa->Distancia().has_value());
    EXPECT_FALSE(etapa->Distancia_Specified());
}

TEST(TiposCargasDocumentoTransporte, ADocumentIsReleasedWholeAndItsSealsHoldNoObjects)
{
    const long before = soap::TRemotable::LiveCount();
    {
        // the document, 2 orders, 4 legs, 2 channels, 3 vehicles, the type
        const soap::RemotablePtr documento = DocumentoComDoisPedidos();
        EXPECT_EQ(soap::TRemotable::LiveCount(), before + 13);
        DocumentoTransporte cheio;
        soaptest::Fill(cheio, 4);
        EXPECT_GT(soap::TRemotable::LiveCount(), before + 30);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

TEST(TiposCargasDocumentoTransporte, TenThousandNestedTrailersEndWithTheDepthError)
{
    badanswers::ExpectReadError(
        Veiculo3::Type, badanswers::Nested(Veiculo3::Type, "<Reboques><Veiculo>", "</Veiculo></Reboques>"),
        {"níveis", "Veiculo"});
}

} // namespace
