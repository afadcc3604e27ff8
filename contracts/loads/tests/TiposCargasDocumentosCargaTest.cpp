// A load's documents and freight totals and the postal labels of its orders:
// the shipper's freight value written where the platform puts it, the
// transport documents released with the load's documents.

#include "LoadsContract.h"
#include "WebServiceCTe.h"
#include "WebServiceCarga.h"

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

std::unique_ptr<CargaDocumentos> DocumentosComConhecimentos(int conhecimentos)
{
    auto documentos = std::make_unique<CargaDocumentos>();
    soap::MessageList<CTe3> ctes;
    for (int i = 0; i < conhecimentos; ++i)
        ctes.AddNew()->SetNumero(1001 + i);
    documentos->SetConhecimentos(std::move(ctes));
    return documentos;
}

// The shipper's freight value before the net freight; a protocol of 0 and
// a zero decimal written once set; the weights never set left out.
soap::RemotablePtr DocumentosNaOrdemDaPlataforma()
{
    std::unique_ptr<CargaDocumentos> documentos = DocumentosComConhecimentos(2);
    documentos->SetProtocoloCarga(0);
    documentos->SetValorFrete(Decimal("1800.00"));
    documentos->SetValorFreteVuzoredudo(Decimal("1750.10"));
    documentos->SetValorFreteLiquido(Decimal("1620.35"));
    documentos->SetValorICMS(Decimal("0"));
    return documentos;
}

soap::RemotablePtr EtiquetaDePostagem()
{
    auto postagem = std::make_unique<PostagemCorreios>();
    postagem->SetNumeroEtiqueta(QStringLiteral("SS123456789BR"));
    postagem->SetNumeroPedidoVuzoredudo(QStringLiteral("PV-55"));
    postagem->SetPLP(QStringLiteral("44001"));
    return postagem;
}

INSTANTIATE_TEST_SUITE_P(
    DocumentosCarga, TiposCargasGoldenProprios,
    testing::Values(
        GoldenCase{{"DocumentosNaOrdemDaPlataforma"}, "CargaDocumentos.xml", DocumentosNaOrdemDaPlataforma},
        GoldenCase{{"EtiquetaDePostagem"}, "PostagemCorreios.xml", EtiquetaDePostagem}),
    casetable::CaseName);

TEST(TiposCargasDocumentosPosse, TheLoadDocumentsReleaseEveryTransportDocument)
{
    const long before = soap::TRemotable::LiveCount();
    std::unique_ptr<CargaDocumentos> documentos = DocumentosComConhecimentos(3);
    documentos->SetPesoBruto(Decimal("10.5"));
    EXPECT_EQ(soap::TRemotable::LiveCount(), before + 1 + 3);
    documentos.reset();
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

} // namespace
