// The load summary and the load grouping against golden writings; the
// summary's orders read as its own order type, not the shared one, and a
// grouping released whole with its orders, parties, route and vehicle.

#include "LoadsContract.h"
#include "VuzoredudoFrota.h"
#include "VuzoredudoNFe.h"
#include "VuzoredudoPessoas.h"
#include "WebServiceCarga.h"
#include "WebServiceCargaAgrupamento.h"
#include "WebServiceCargaResumo.h"
#include "ZAZWebService.h"

#include "GoldenCases.h"

#include "MessageFiller.h"

#include "Remotable.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <memory>

using namespace transporte;
using goldencases::Cargas;
using goldencases::GoldenCase;
using goldencases::MensagensCargasGolden;

namespace {

soap::MessageList<Documento2> Documentos(std::initializer_list<const char *> chaves)
{
    soap::MessageList<Documento2> documentos;
    for (const char *chave : chaves) {
        Documento2 *documento = documentos.AddNew();
        documento->SetChaveCTe(QString::fromLatin1(chave));
        documento->SetStatus(QStringLiteral("Autorizado"));
    }
    return documentos;
}

// Service invoices set before transport documents: "CTe" is still written
// first.
soap::RemotablePtr PedidoComCTesENFSes()
{
    auto pedido = std::make_unique<Pedido4>();
    pedido->SetNFSe(Documentos({"NFSE-1"}));
    pedido->SetCTe(Documentos({"CTE-1", "CTE-2"}));
    pedido->SetProtocolo(0);
    return pedido;
}

soap::RemotablePtr ResumoDaCarga()
{
    auto retorno = std::make_unique<RetornoOfCargapqvO6z3K>();
    auto carga = std::make_unique<Carga3>();
    carga->SetNumeroCarga(QStringLiteral("C-77"));
    soap::MessageList<Pedido3> pedidos;
    pedidos.AddNew()->SetNumeroPedidoVuzoredudo(QStringLiteral("PV-1"));
    carga->SetPedidos(std::move(pedidos));
    carga->SetSituacao(QStringLiteral("EmTransporte"));
    retorno->SetObjeto(std::move(carga));
    retorno->SetCodigoMensagem(0);
    return retorno;
}

// Three stops keep their order; the stop number only where set; a fit-in
// order's two flags left out.
soap::RemotablePtr AgrupadorComTresParadas()
{
    auto agrupador = std::make_unique<Agrupador>();
    agrupador->SetCodigoAgrupador(QStringLiteral("AG-5"));
    soap::MessageList<Roteirizacao2> paradas;
    for (const char *entrega : {"E-3", "E-1", "E-2"})
        paradas.AddNew()->SetIdEntrega(QString::fromLatin1(entrega));
    paradas[0]->SetSequencia(1);
    paradas[2]->SetSequencia(3);
    agrupador->SetRoteirizacao(std::move(paradas));
    soap::MessageList<PedidoAgrupamento2> pedidos;
    PedidoAgrupamento2 *pedido = pedidos.AddNew();
    pedido->SetNumeroPedido(QStringLiteral("P-10"));
    pedido->SetNotasFiscal(soap::MessageList<NotaFiscal3>());
    agrupador->SetPedidos(std::move(pedidos));
    agrupador->SetTransportadora(nullptr);
    return agrupador;
}

INSTANTIATE_TEST_SUITE_P(
    Resumo, MensagensCargasGolden,
    testing::Values(
        GoldenCase{{"PedidoComCTesENFSes"}, "Resumo-PedidoComDocumentos.xml", PedidoComCTesENFSes},
        GoldenCase{{"ResumoDaCarga"}, "Resumo-RetornoOfCarga.xml", ResumoDaCarga},
        GoldenCase{{"AgrupadorComTresParadas"}, "Agrupamento-TresParadas.xml", AgrupadorComTresParadas}),
    casetable::CaseName);

// An item "Pedido" inside the summary's orders is the summary's order,
// though the shared order of the load namespace bears the same name.
TEST(TiposCargasResumo, TheSummarysOrdersReadAsItsOwnOrderType)
{
    const auto lida =
        goldencases::ReadAnswer<Carga3>("<Pedidos><Pedido><Protocolo>41</Protocolo></Pedido></Pedidos>");
    const Carga3 &carga = *lida;
    ASSERT_EQ(carga.Pedidos().size(), 1u);
    EXPECT_EQ(&carga.Pedidos()[0]->Descriptor(), &Pedido3::Type);
    EXPECT_NE(&Pedido3::Type, &Pedido2::Type);
    EXPECT_EQ(carga.Pedidos()[0]->Protocolo(), 41);
}

TEST(TiposCargasResumo, AGroupingIsReleasedWholeWithItsOrdersRouteAndVehicle)
{
    const long before = soap::TRemotable::LiveCount();
    {
        Agrupador agrupador;
        soaptest::Fill(agrupador, 3);
        EXPECT_GT(soap::TRemotable::LiveCount(), before + 20);
        Pedido4 pedido;
        soaptest::Fill(pedido, 2);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

} // namespace
