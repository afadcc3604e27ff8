// Loadings, pre-loads and load groupings of the loads port: the fit-in
// loading the shipper sends and the loading plan, against golden writings;
// the answers that carry them read back; the two loadings of one name told
// apart by namespace; everything released whole; bad answers refused.

#include "LoadsContract.h"
#include "VuzoredudoCarga.h"
#include "VuzoredudoFilial.h"
#include "VuzoredudoFrota.h"
#include "VuzoredudoPedido.h"
#include "VuzoredudoPessoas.h"
#include "WebServiceCarregamentoEncaixeRetira.h"
#include "ZAZWebService.h"

#include "CargasSuites.h"
#include "GoldenCases.h"
#include "SoleOwnership.h"

#include "MessageFiller.h"

#include "Descriptors.h"
#include "Registry.h"
#include "Remotable.h"
#include "SoapValues.h"

#include "CaseTable.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace transporte;
using goldencases::Cargas;
using goldencases::Decimal;
using goldencases::GoldenCase;

namespace {

// Checked at compile time, so a setter that no longer satisfies the trait stops the build before a
// test can run. The release tests below count each vehicle once, which holds only while a single
// message owns it.
static_assert(TakesSoleOwnership<decltype(&Carregamento3::SetReboque1), Carregamento3, Veiculo2>);
static_assert(TakesSoleOwnership<decltype(&Carregamento3::SetVeiculo), Carregamento3, Veiculo2>);
static_assert(TakesSoleOwnership<decltype(&Carregamento4::SetVeiculo), Carregamento4, Veiculo2>);

// Builds a new vehicle on each call and hands it over, so two messages never share one and a test
// can count one live object per call. The plate goes through fromLatin1, so a character outside
// Latin-1 would come out wrong.
std::unique_ptr<Veiculo2> VeiculoDePlaca(const char *placa)
{
    auto veiculo = std::make_unique<Veiculo2>();
    veiculo->SetPlaca(QString::fromLatin1(placa));
    return veiculo;
}

// A fit-in of `pedidos` orders of `produtos` products each, every product
// with its weight and quantity.
std::unique_ptr<Carregamento> EncaixeDe(int pedidos, int produtos)
{
    // Creates 1 + pedidos + pedidos * produtos live messages: EncaixeDe(2, 3) makes one loading,
    // two orders and six products. The ownership test relies on that sum, so another nested part
    // added here changes its expected count.
    auto encaixe = std::make_unique<Carregamento>();
    soap::MessageList<Pedido8> lista;
    for (int p = 0; p < pedidos; ++p) {
        // The list owns the new order; the raw pointer serves only to fill it and is not used once
        // the list has been moved into the loading.
        Pedido8 *pedido = lista.AddNew();
        pedido->SetCodigoIntegracao(100 + p);
        // Declared inside the loop so that each order starts with an empty list, the previous one
        // having been moved away.
        soap::MessageList<Produto4> itens;
        for (int i = 0; i < produtos; ++i) {
            Produto4 *produto = itens.AddNew();
            produto->SetPeso(Decimal("12.5"));
            produto->SetQuantidade(Decimal("3"));
        }
        pedido->SetProdutos(std::move(itens));
    }
    encaixe->SetPedidos(std::move(lista));
    return encaixe;
}

// An order whose code is 0 writes it; an order with nothing set writes no
// child; a product writes the weight or the quantity only once set.
soap::RemotablePtr EncaixeComPedidoZeroEPedidoVazio()
{
    auto encaixe = std::make_unique<Carregamento>();
    encaixe->SetDataHoraEncaixe(QStringLiteral("17/12/2026 08:30"));
    auto filial = std::make_unique<Filial2>();
    filial->SetCodigoIntegracao(QStringLiteral("F01"));
    encaixe->SetFilial(std::move(filial));
    soap::MessageList<Pedido8> pedidos;
    Pedido8 *primeiro = pedidos.AddNew();
    primeiro->SetCodigoIntegracao(0);
    soap::MessageList<Produto4> produtos;
    Produto4 *pesado = produtos.AddNew();
    pesado->SetCodigoIntegracao(QStringLiteral("P-1"));
    pesado->SetPeso(Decimal("1500.250"));
    // The first product has a weight and no quantity, this one a quantity and no weight, so each
    // of the two fields appears both set and unset in one golden writing.
    produtos.AddNew()->SetQuantidade(Decimal("24"));
    primeiro->SetProdutos(std::move(produtos));
    pedidos.AddNew();
    encaixe->SetPedidos(std::move(pedidos));
    encaixe->SetVeiculo(VeiculoDePlaca("ABC1D23"));
    return encaixe;
}

// A loading protocol set to 0 is written; the pre-load protocol, never set,
// is not; the orders' protocols are plain integers.
soap::RemotablePtr PlanoComProtocoloZero()
{
    auto plano = std::make_unique<Carregamento2>();
    plano->SetCodigoIntegracaoFilial(QStringLiteral("F01"));
    plano->SetNumeroCarregamento(QStringLiteral("CR-77"));
    plano->SetProtocoloCarregamento(0);
    plano->SetProtocolosPedidos({31, 32});
    plano->SetReboque1(VeiculoDePlaca("REB0001"));
    plano->SetVeiculo(VeiculoDePlaca("CAV0001"));
    return plano;
}

// Covers both ways of nesting in one message: the drivers as items of a list, the carrier as a
// single owned part.
soap::RemotablePtr PreCargaDeDoisMotoristas()
{
    auto preCarga = std::make_unique<CarregamentoPreCarga>();
    soap::MessageList<Motorista3> motoristas;
    motoristas.AddNew()->SetNome(QStringLiteral("Ana"));
    motoristas.AddNew()->SetNome(QStringLiteral("Bruno"));
    preCarga->SetMotoristas(std::move(motoristas));
    preCarga->SetNumeroPreCarga(QStringLiteral("PC-9"));
    auto transportador = std::make_unique<Empresa3>();
    transportador->SetCNPJ(QStringLiteral("12345678000195"));
    preCarga->SetTransportador(std::move(transportador));
    return preCarga;
}

soap::RemotablePtr AgrupamentoDeTresCargas()
{
    auto agrupamento = std::make_unique<AgrupamentoCarga>();
    agrupamento->SetProtocoloCargaAgrupadora(900);
    // Deliberately unsorted: a writer that put the protocols in ascending order would give 901,
    // 902, 903 and no longer match the golden writing.
    agrupamento->SetProtocoloCargasAgrupadas({903, 901, 902});
    return agrupamento;
}

// An empty page still carries the total the platform sent.
soap::RemotablePtr PaginaDeCarregamentosVazia()
{
    auto pagina = std::make_unique<PaginacaoOfCarregamentoYCIsJlsP>();
    // An empty list is set explicitly, which is not the same call sequence as leaving the items
    // alone. The total of 17 cannot be mistaken for the item count, which is 0.
    pagina->SetItens(soap::MessageList<Carregamento3>());
    pagina->SetNumeroTotalDeRegistro(17);
    return pagina;
}

// Built from the inside out: loading, list, page, envelope. Each move gives the part away, so
// whatever a part needs must be set before it is moved into its holder.
soap::RemotablePtr RetornoDePaginaDeUmCarregamento()
{
    // The envelope takes this page type, not the PaginacaoOfCarregamentoYCIsJlsP built for the
    // empty page, although both hold Carregamento3 items.
    auto pagina = std::make_unique<PaginacaoOfCarregamentoYCIsJlsP2>();
    soap::MessageList<Carregamento3> itens;
    itens.AddNew()->SetProtocoloIntegracaoCarga(4242);
    pagina->SetItens(std::move(itens));
    pagina->SetNumeroTotalDeRegistro(1);
    auto retorno = std::make_unique<RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU>();
    retorno->SetObjeto(std::move(pagina));
    retorno->SetStatus(true);
    return retorno;
}

// Adds this file's messages to a shared suite. Each case passes the builder itself, not a built
// message, next to the golden file it is compared with. Case names become part of the test names,
// so gtest needs them distinct and made of plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Carregamento, TiposCargasGoldenProprios,
    testing::Values(
        GoldenCase{{"EncaixeComPedidoZeroEPedidoVazio"},
                   "CarregamentoEncaixe.xml",
                   EncaixeComPedidoZeroEPedidoVazio},
        GoldenCase{{"PlanoComProtocoloZero"}, "CarregamentoPlano.xml", PlanoComProtocoloZero},
        GoldenCase{{"PreCargaDeDoisMotoristas"}, "CarregamentoPreCarga.xml", PreCargaDeDoisMotoristas},
        GoldenCase{{"AgrupamentoDeTresCargas"}, "CarregamentoAgrupamento.xml", AgrupamentoDeTresCargas},
        GoldenCase{{"PaginaDeCarregamentosVazia"}, "CarregamentoPaginaVazia.xml", PaginaDeCarregamentosVazia},
        GoldenCase{{"RetornoDePaginaDeUmCarregamento"},
                   "CarregamentoRetornoPagina.xml",
                   RetornoDePaginaDeUmCarregamento}),
    casetable::CaseName);

TEST(TiposCargasCarregamentoPosse, AFitInOfTwoOrdersOfThreeProductsIsReleasedWhole)
{
    // The baseline is read first and every expectation is relative to it, so messages already
    // alive elsewhere in the program do not disturb the result.
    const long before = soap::TRemotable::LiveCount();
    std::unique_ptr<Carregamento> encaixe = EncaixeDe(2, 3);
    // One loading, two orders and 2 * 3 products, nine in all. Checking the count before the
    // release matters: without it, a counter that never moved would also pass the last line.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before + 1 + 2 + 6);
    encaixe.reset();
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

TEST(TiposCargasCarregamentoPosse, AnEnvelopeAroundAPageReleasesThePageAndEveryLoading)
{
    const long before = soap::TRemotable::LiveCount();
    {
        auto pagina = std::make_unique<PaginacaoOfCarregamentoYCIsJlsP2>();
        soap::MessageList<Carregamento3> itens;
        for (int i = 0; i < 2; ++i) {
            Carregamento3 *item = itens.AddNew();
            item->SetMotorista(std::make_unique<Motorista3>());
            item->SetVeiculo(VeiculoDePlaca("CAV0002"));
        }
        pagina->SetItens(std::move(itens));
        // The envelope lives on the stack, so the inner scope is what destroys it; the final count
        // has to be taken after that brace.
        RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU retorno;
        retorno.SetObjeto(std::move(pagina));
        // The envelope, its page, and for each of the two loadings three objects: the loading, its
        // driver and its vehicle. That gives 1 + 1 + 6 = 8, the envelope on the stack included.
        EXPECT_EQ(soap::TRemotable::LiveCount(), before + 1 + 1 + 2 * 3);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

TEST(TiposCargasCarregamentoLeitura, GroupedProtocolsAreHeldInTheOrderReceived)
{
    // Two namespaces are at work: the fields belong to the type's own, taken as the default, while
    // the integers inside the list belong to the platform's array namespace under the prefix a.
    const QByteArray xml = "<m xmlns=\"" + QByteArray(AgrupamentoCarga2::Type.nameSpace) +
                           "\" xmlns:a=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">"
                           "<ProtocoloCargaAgrupadora>7</ProtocoloCargaAgrupadora>"
                           "<ProtocoloCargasAgrupadas><a:int>30</a:int><a:int>10</a:int><a:int>20</a:int>"
                           "</ProtocoloCargasAgrupadas></m>";
    const soap::RemotablePtr read = soaptest::ReadWritten(Cargas(), AgrupamentoCarga2::Type, xml);
    // The reader returns a base pointer. The static cast is unchecked and is right only because
    // the same type's descriptor was passed to the read above.
    const auto &agrupamento = static_cast<const AgrupamentoCarga2 &>(*read);
    EXPECT_EQ(agrupamento.ProtocoloCargaAgrupadora(), 7);
    // 30, 10, 20 is neither ascending nor descending, so sorting either way or reversing the list
    // would fail here.
    EXPECT_EQ(agrupamento.ProtocoloCargasAgrupadas(), (std::vector<int>{30, 10, 20}));
}

// A page's item "Carregamento" is the loading plan of Vuzoredudo.Carga,
// never the fit-in loading of the same name.
TEST(TiposCargasCarregamentoLeitura, APageItemIsTheLoadingPlanNotTheFitIn)
{
    // The page's own elements use the default namespace; the item and its child use the loading
    // plan's, under the prefix c. Since the local name Carregamento is shared, that prefix is what
    // tells the reader which class to create.
    const QByteArray xml = "<m xmlns=\"" + QByteArray(PaginacaoOfCarregamentoYCIsJlsP2::Type.nameSpace) +
                           "\" xmlns:c=\"" + QByteArray(Carregamento3::Type.nameSpace) +
                           "\"><Itens><c:Carregamento><c:NumeroCarregamento>CR-1</c:NumeroCarregamento>"
                           "</c:Carregamento></Itens><NumeroTotalDeRegistro>1</NumeroTotalDeRegistro></m>";
    const soap::RemotablePtr read =
        soaptest::ReadWritten(Cargas(), PaginacaoOfCarregamentoYCIsJlsP2::Type, xml);
    const auto &pagina = static_cast<const PaginacaoOfCarregamentoYCIsJlsP2 &>(*read);
    // Stops the test on a wrong size, because the lines below index the first item.
    ASSERT_EQ(pagina.Itens().size(), 1u);
    // Compares descriptor addresses, not names: the fit-in loading has the same name and a
    // comparison by name could not tell them apart.
    EXPECT_EQ(&pagina.Itens()[0]->Descriptor(), &Carregamento3::Type);
    EXPECT_EQ(pagina.Itens()[0]->NumeroCarregamento(), QStringLiteral("CR-1"));
}

// The inherited part carries the case name, hence the inner braces in the cases below. The
// descriptor is a static member of its message class, so the pointer is borrowed and never
// released.
struct NamespacedTypeCase : casetable::NamedCase
{
    const soap::TypeDescriptor *type;
};

class TiposCargasCarregamentoHomonimos : public testing::TestWithParam<NamespacedTypeCase>
{
};

TEST_P(TiposCargasCarregamentoHomonimos, TheRegistryFindsEachByItsNamespaceAndReadsIntoIt)
{
    const soap::TypeDescriptor &type = *GetParam().type;
    // Must be the very same descriptor object, not one with equal contents.
    EXPECT_EQ(Cargas().FindType(QString::fromLatin1(type.nameSpace), QString::fromLatin1(type.xmlName)),
              &type);
    // The element is called m, not by the type's xmlName, and has no children, so the class read
    // can come only from the descriptor passed in.
    const QByteArray xml = "<m xmlns=\"" + QByteArray(type.nameSpace) + "\"/>";
    EXPECT_EQ(&soaptest::ReadWritten(Cargas(), type, xml)->Descriptor(), &type);
}

// A look-up by name alone would return one descriptor for both loadings and fail one of the first
// two cases; the products are listed in the same way, one from the fit-in and one from the order.
INSTANTIATE_TEST_SUITE_P(Cases, TiposCargasCarregamentoHomonimos,
                         testing::Values(NamespacedTypeCase{{"CarregamentoPlano"}, &Carregamento3::Type},
                                         NamespacedTypeCase{{"CarregamentoEncaixe"}, &Carregamento4::Type},
                                         NamespacedTypeCase{{"PedidoEncaixe"}, &Pedido8::Type},
                                         NamespacedTypeCase{{"ProdutoEncaixe"}, &Produto4::Type},
                                         NamespacedTypeCase{{"ProdutoPedido"}, &Produto2::Type}),
                         casetable::CaseName);

// The bodies bring their own closing tag, which lets TruncatedFitIn leave it out and stop in the
// middle of a product code. The other three are well formed with one bad value: a word for a
// number, a decimal comma where XML needs a point, and 3000000000, above the 32-bit limit of
// 2147483647. The last string of each case names the element concerned.
INSTANTIATE_TEST_SUITE_P(
    Carregamento, TiposCargasRespostasInvalidasProprias,
    testing::Values(badanswers::BadAnswerCase{{"FitInOrderCodeNotANumber"},
                                              &Pedido8::Type,
                                              "<CodigoIntegracao>doze</CodigoIntegracao></m>",
                                              "CodigoIntegracao"},
                    badanswers::BadAnswerCase{{"ProductWeightNotADecimal"},
                                              &Produto4::Type,
                                              "<CodigoIntegracao>P</CodigoIntegracao><Peso>1,5</Peso></m>",
                                              "Peso"},
                    badanswers::BadAnswerCase{{"TruncatedFitIn"},
                                              &Carregamento4::Type,
                                              "<Pedidos><Pedido><Produtos><Produto><CodigoIntegracao>P",
                                              "CodigoIntegracao"},
                    badanswers::BadAnswerCase{
                        {"GroupingProtocolPast32Bits"},
                        &AgrupamentoCarga2::Type,
                        "<ProtocoloCargaAgrupadora>3000000000</ProtocoloCargaAgrupadora></m>",
                        "ProtocoloCargaAgrupadora"}),
    casetable::CaseName);

} // namespace
