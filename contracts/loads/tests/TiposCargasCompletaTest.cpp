// The complete load, the look-up codes, the order change, the yard steps,
// the loading blocks and the document protocols against golden writings;
// the document protocols' page read into its own protocol type; what each
// holds released with it.

#include "LoadsContract.h"
#include "VuzoredudoCargaMontagemCarga.h"
#include "VuzoredudoDocumentos.h"
#include "VuzoredudoFilial.h"
#include "VuzoredudoPedido.h"
#include "VuzoredudoPessoas.h"
#include "WebServiceCarga.h"
#include "WebServiceGestaoPatio.h"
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

// A nullable Boolean set to false is written; the shared orders as items.
soap::RemotablePtr CargaCompletaSemFechar()
{
    // Three live messages result: the load, one order and the branch. The release test at the end
    // counts on that number.
    auto carga = std::make_unique<CargaIntegracaoCompleta>();
    carga->SetFecharCargaAutomaticamente(false);
    carga->SetNumeroCarga(QStringLiteral("C-3"));
    soap::MessageList<Pedido2> pedidos;
    pedidos.AddNew()->SetNumeroPedidoVuzoredudo(QStringLiteral("PV-9"));
    carga->SetPedidos(std::move(pedidos));
    auto filial = std::make_unique<Filial2>();
    filial->SetCodigoIntegracao(QStringLiteral("F1"));
    carga->SetFilial(std::move(filial));
    return carga;
}

soap::RemotablePtr CodigosDaCarga()
{
    auto codigos = std::make_unique<CodigosIntegracao>();
    codigos->SetNumeroPedidoVuzoredudo(QStringLiteral("PV-9"));
    // QString() is a null string, yet it is set explicitly. Beside a code with text, the golden
    // writing fixes what such a value looks like on the wire.
    codigos->SetCodigoIntegracaoFilial(QString());
    return codigos;
}

// Set protocol first: the ship still comes first on the wire.
soap::RemotablePtr AlteracaoSoNavio()
{
    auto alteracao = std::make_unique<AlteracaoPedido>();
    alteracao->SetProtocoloIntegracaoPedido(5501);
    // The two escaped bytes are one accented letter in UTF-8. fromLatin1 would turn them into two
    // characters and change the writing.
    alteracao->SetNavio(QString::fromUtf8("Log-In Jacarand\xc3\xa1"));
    return alteracao;
}

soap::RemotablePtr AlteracaoComPesoEPartes()
{
    auto alteracao = std::make_unique<AlteracaoPedido>();
    alteracao->SetPesoBrutoTotal(Decimal("18250.125"));
    // The sender is present but has nothing set, so the part itself is what the golden writing
    // records, without any content of its own.
    alteracao->SetRemetente(std::make_unique<Pessoa2>());
    // This field takes text, not a date type, so the characters given here are not parsed on the
    // way in.
    alteracao->SetETA(QStringLiteral("2024-04-02"));
    return alteracao;
}

soap::RemotablePtr BlocosDeUmPedido()
{
    auto blocos = std::make_unique<BlocosPedidosCarregamento>();
    soap::MessageList<BlocoCarregamento3> lista;
    for (const char *nome : {"A", "B"}) {
        BlocoCarregamento3 *bloco = lista.AddNew();
        bloco->SetBloco(QString::fromLatin1(nome));
        // Zero is set on purpose on both blocks, so the writing holds an explicit 0 and not a code
        // left alone. With the holder, the two blocks make three live messages.
        bloco->SetCodigo(0);
    }
    blocos->SetBlocosCarregamento(std::move(lista));
    blocos->SetProtocoloPedido(88);
    return blocos;
}

// A 64-bit protocol past 32 bits, written in full, in an envelope around a
// page.
soap::RemotablePtr DocumentacoesPendentes()
{
    auto pagina = std::make_unique<PaginacaoOfProtocolosoGuvdyq5>();
    soap::MessageList<Protocolos3> protocolos;
    protocolos.AddNew()->SetProtocolo(3000000000LL);
    // A negative protocol shows that the sign survives as well as the width. Envelope, page and
    // the two protocols are four live messages.
    protocolos.AddNew()->SetProtocolo(-1);
    pagina->SetItens(std::move(protocolos));
    pagina->SetNumeroTotalDeRegistro(2);
    auto retorno = std::make_unique<RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU>();
    retorno->SetObjeto(std::move(pagina));
    retorno->SetStatus(true);
    return retorno;
}

soap::RemotablePtr EtapasDoPatio()
{
    auto etapa = std::make_unique<AtualizacaoStatusEtapa>();
    etapa->SetData(QStringLiteral("2024-05-06"));
    etapa->SetStatus(QStringLiteral("Chegada"));
    return etapa;
}

// Only adds cases: the TEST_P body of this suite stands in TiposCargasCancelamentoTest.cpp, so
// both files must be linked into one program for these to run. The prefix Completa keeps the test
// names apart from that file's Cancelamento.
INSTANTIATE_TEST_SUITE_P(
    Completa, MensagensCargasGolden,
    testing::Values(
        GoldenCase{{"CargaCompletaSemFechar"}, "Completa-CargaSemFechar.xml", CargaCompletaSemFechar},
        GoldenCase{{"CodigosDaCarga"}, "Completa-CodigosIntegracao.xml", CodigosDaCarga},
        GoldenCase{{"AlteracaoSoNavio"}, "Completa-AlteracaoSoNavio.xml", AlteracaoSoNavio},
        GoldenCase{{"AlteracaoComPesoEPartes"}, "Completa-AlteracaoPesoPartes.xml", AlteracaoComPesoEPartes},
        GoldenCase{{"BlocosDeUmPedido"}, "Completa-BlocosPedido.xml", BlocosDeUmPedido},
        GoldenCase{{"DocumentacoesPendentes"},
                   "Completa-RetornoOfPaginacaoOfProtocolos.xml",
                   DocumentacoesPendentes},
        GoldenCase{{"EtapasDoPatio"}, "Completa-AtualizacaoStatusEtapa.xml", EtapasDoPatio}),
    casetable::CaseName);

// The page's items are the documents' 64-bit protocols, not the load
// namespace's protocols of the same name.
TEST(TiposCargasCompleta, ThePagesItemsReadAsTheDocumentsOwnProtocols)
{
    // The item declares its own default namespace, overriding the page's for itself and its child.
    // Without it the item would carry the page's namespace.
    const auto pagina = goldencases::ReadAnswer<PaginacaoOfProtocolosoGuvdyq52>(
        "<Itens><Protocolos xmlns=\"" + QByteArray(Protocolos3::Type.nameSpace) +
        "\"><Protocolo>9223372036854775807</Protocolo></Protocolos></Itens>");
    ASSERT_EQ(pagina->Itens().size(), 1u);
    EXPECT_EQ(&pagina->Itens()[0]->Descriptor(), &Protocolos3::Type);
    // The largest signed 64-bit value, 2 to the 63rd minus 1. A detour through 32 bits or through
    // a double could not return it exactly.
    EXPECT_EQ(pagina->Itens()[0]->Protocolo(), 9223372036854775807LL);
    // Guards the descriptor check above, which would prove nothing if both names led to one
    // descriptor.
    EXPECT_NE(&Protocolos3::Type, &Protocolos2::Type);
}

// The three built messages are held through base pointers, so the count returns to the baseline
// only if destroying the base also destroys the derived message and its parts.
TEST(TiposCargasCompleta, EachMessageIsReleasedWithWhatItHolds)
{
    const long before = soap::TRemotable::LiveCount();
    {
        const soap::RemotablePtr carga = CargaCompletaSemFechar();
        const soap::RemotablePtr blocos = BlocosDeUmPedido();
        const soap::RemotablePtr pendentes = DocumentacoesPendentes();
        // 3 + 3 + the envelope, its page and two protocols
        EXPECT_EQ(soap::TRemotable::LiveCount(), before + 10);
        // Filled only after the exact count, because the number of parts the filler creates is not
        // fixed here. For these two messages the test asks just that everything is gone when the
        // scope ends.
        AlteracaoPedido alteracao;
        soaptest::Fill(alteracao, 3);
        CargaIntegracaoCompleta cheia;
        soaptest::Fill(cheia, 3);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

} // namespace
