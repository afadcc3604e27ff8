// The message types only the loads port carries, against golden writings
// kept beside the tests: each case builds its message as a caller would,
// writes it to the golden bytes, reads the golden file and writes it back
// to the same bytes, and releases everything it built.

#include "DominioObjetosDeValor.h"
#include "LoadsContract.h"
#include "VuzoredudoCTe.h"
#include "VuzoredudoCarga.h"
#include "VuzoredudoEnumeradores.h"
#include "VuzoredudoFrete.h"
#include "VuzoredudoFrota.h"
#include "VuzoredudoLocalidade.h"
#include "VuzoredudoLogistica.h"
#include "VuzoredudoNFe.h"
#include "VuzoredudoPedido.h"
#include "VuzoredudoPessoas.h"
#include "VuzoredudoUsuarios.h"
#include "WebServiceCarga.h"
#include "ZAZWebService.h"

#include "GoldenCases.h"

#include "Remotable.h"
#include "SoapValues.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <memory>

using namespace transporte;
using goldencases::GoldenCase;

namespace {

soap::RemotablePtr CargaIntegracaoVazia()
{
    return std::make_unique<CargaIntegracao>();
}

soap::RemotablePtr CargaIntegracaoSoNumeroCarga()
{
    auto carga = std::make_unique<CargaIntegracao>();
    carga->SetNumeroCarga(QStringLiteral("C-1001"));
    return carga;
}

// A false, a zero and an enumeration's first value are written once set;
// the quotation protocol keeps a value past 32 bits.
soap::RemotablePtr CargaIntegracaoFalsoZeroPrimeiroValor()
{
    auto carga = std::make_unique<CargaIntegracao>();
    carga->SetAntecipacaoICMS(false);
    carga->SetCFOP(0);
    carga->SetSituacaoCarga(SituacaoCarga::NaLogistica);
    carga->SetAcondicionamentoCarga(AcondicionamentoCarga::NaoDefinido);
    carga->SetProtocoloCarga(2147483647);
    carga->SetProtocoloCotacao(5000000000LL);
    carga->SetCubagemTotal(goldencases::Decimal("0.0"));
    return carga;
}

soap::RemotablePtr CargaIntegracaoOnzeListas()
{
    auto carga = std::make_unique<CargaIntegracao>();
    soap::MessageList<BlocoCarregamento4> blocos;
    blocos.AddNew()->SetCodigoIntegracao(QStringLiteral("B1"));
    carga->SetBlocosCarregamento(std::move(blocos));
    carga->SetCNPJsDestinatariosNaoAutorizados({QStringLiteral("12345678000195")});
    soap::MessageList<CTe2> ctes;
    ctes.AddNew();
    carga->SetCTes(std::move(ctes));
    carga->SetChavesCTes({QStringLiteral("4224"), QStringLiteral("4225")});
    carga->SetDiasRestricaoEntrega({int(DiaSemana::Domingo), int(DiaSemana::Terca), int(DiaSemana::Sabado)});
    soap::MessageList<Distribuicao2> distribuicoes;
    distribuicoes.AddNew()->SetVeiculo(std::make_unique<Veiculo2>());
    carga->SetDistribuicoes(std::move(distribuicoes));
    carga->SetLacres({QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")});
    soap::MessageList<Motorista3> motoristas;
    motoristas.AddNew();
    carga->SetMotoristas(std::move(motoristas));
    soap::MessageList<NotaFiscal3> notas;
    notas.AddNew();
    carga->SetNotasFiscais(std::move(notas));
    soap::MessageList<Produto2> produtos;
    produtos.AddNew();
    carga->SetProdutos(std::move(produtos));
    soap::MessageList<Transbordo2> transbordos;
    transbordos.AddNew();
    carga->SetTransbordo(std::move(transbordos));
    return carga;
}

// The shipper and its order number stand where the platform puts them,
// out of code-point order; the ports as text beside the ports as messages.
soap::RemotablePtr CargaIntegracaoNaOrdemDaPlataforma()
{
    auto carga = std::make_unique<CargaIntegracao>();
    carga->SetEmbarque(QStringLiteral("E"));
    carga->SetETS(QStringLiteral("2024-03-01"));
    auto embarcador = std::make_unique<Pessoa2>();
    embarcador->SetRazaoSocial(QStringLiteral("Embarcador"));
    carga->SetVuzoredudo(std::move(embarcador));
    carga->SetNumeroPedidoICT(QStringLiteral("ICT"));
    carga->SetNumeroPedidoVuzoredudo(QStringLiteral("PV"));
    carga->SetNumeroPedidoDevolucao(QStringLiteral("DV"));
    carga->SetIDLoteRotaSul(7);
    carga->SetIDPropostaRotaSul(8);
    carga->SetPortoSaida(QStringLiteral("Santos"));
    carga->SetPortoChegada(QStringLiteral("Manaus"));
    auto origem = std::make_unique<Porto2>();
    origem->SetDescricao(QStringLiteral("Porto de Santos"));
    carga->SetPortoOrigem(std::move(origem));
    auto destino = std::make_unique<Porto2>();
    destino->SetDescricao(QStringLiteral("Porto de Manaus"));
    carga->SetPortoDestino(std::move(destino));
    return carga;
}

soap::RemotablePtr DocaSoCodigo()
{
    auto doca = std::make_unique<Doca>();
    doca->SetCodigoIntegracao(QStringLiteral("D7"));
    return doca;
}

// No commercial type set: none written, the first value is not sent by
// default; a protocol set to 0 is written.
soap::RemotablePtr FuncionarioComPerfilProtocoloZero()
{
    auto funcionario = std::make_unique<Funcionario>();
    funcionario->SetNome(QStringLiteral("Gerente"));
    auto perfil = std::make_unique<PerfilAcesso2>();
    perfil->SetProtocolo(0);
    funcionario->SetPerfilAcesso(std::move(perfil));
    return funcionario;
}

// A border whose other side has an other side of its own, each with its
// locality: the three crossings are written nested and freed together.
soap::RemotablePtr FronteiraDeTresTravessias()
{
    std::unique_ptr<Fronteira2> ultima;
    for (const char *descricao : {"Paso de los Libres", "Uruguaiana", "Santana do Livramento"}) {
        auto fronteira = std::make_unique<Fronteira>();
        fronteira->SetDescricao(QString::fromUtf8(descricao));
        auto localidade = std::make_unique<Localidade2>();
        localidade->SetCodigoIntegracao(QString::fromUtf8(descricao).left(3));
        fronteira->SetLocalidade(std::move(localidade));
        if (ultima)
            fronteira->SetFronteiraOutroLado(std::move(ultima));
        ultima = std::move(fronteira);
    }
    return ultima;
}

// Its last three elements begin in lower case and stand after the others.
soap::RemotablePtr FreteRotaSemTabela()
{
    auto frete = std::make_unique<FreteRota>();
    frete->SetOrigem(QString::fromUtf8("Chapec\xc3\xb3"));
    frete->SetValorFrete(goldencases::Decimal("1250.50"));
    frete->Setsituacao(SituacaoRetornoFreteRota::TabelaNaoEncontrada);
    return frete;
}

soap::RemotablePtr DadosMaritimosCollect()
{
    auto dados = std::make_unique<DadosTransporteMaritimo>();
    dados->SetFretePrepaid(FretePrepaid::Collect);
    dados->SetNumeroViagem(QStringLiteral("V-88"));
    return dados;
}

soap::RemotablePtr RetornoDeCargasSoStatusEMensagem()
{
    auto retorno = std::make_unique<RetornoOfArrayOfCargaIntegracaoVQbIXuKl>();
    retorno->SetStatus(false);
    retorno->SetMensagem(QString::fromUtf8("Carga n\xc3\xa3o encontrada"));
    return retorno;
}

soap::RemotablePtr RetornoDeDuasCargas()
{
    auto retorno = std::make_unique<RetornoOfArrayOfCargaIntegracaoVQbIXuKl>();
    soap::MessageList<CargaIntegracao2> cargas;
    cargas.AddNew()->SetNumeroCarga(QStringLiteral("C1"));
    cargas.AddNew()->SetSituacaoCarga(SituacaoCarga::PendeciaDocumentos);
    retorno->SetObjeto(std::move(cargas));
    retorno->SetStatus(true);
    return retorno;
}

soap::RemotablePtr RetornoDeDoisProtocolos()
{
    auto retorno = std::make_unique<RetornoOfArrayOfProtocolosVQbIXuKl>();
    soap::MessageList<Protocolos2> protocolos;
    protocolos.AddNew()->SetprotocoloIntegracaoCarga(11);
    protocolos.AddNew()->SetprotocoloIntegracaoPedido(12);
    retorno->SetObjeto(std::move(protocolos));
    return retorno;
}

// The booking types write every element, set or not: absent date-times and
// messages as nil, strings empty, ints 0.
soap::RemotablePtr ContainerDoBookingSoNumero()
{
    auto detalhes = std::make_unique<BookingContainerDetails>();
    detalhes->SetContainerNumber(QStringLiteral("MSKU1234565"));
    return detalhes;
}

soap::RemotablePtr BookingSemNada()
{
    return std::make_unique<Booking>();
}

soap::RemotablePtr FreteDoBookingSoNumero()
{
    auto frete = std::make_unique<BookingPortageFreight>();
    frete->SetBookingNumber(4711);
    return frete;
}

soap::RemotablePtr StatusAereoDoBooking()
{
    auto status = std::make_unique<BookingStatusAir>();
    status->SetStatusCode(QStringLiteral("DEP"));
    return status;
}

// A page without items, and a page whose item list is there but empty.
soap::RemotablePtr PaginaSemItens()
{
    auto pagina = std::make_unique<PaginacaoOfTipoOperacaoYCIsJlsP>();
    pagina->SetNumeroTotalDeRegistro(0);
    return pagina;
}

soap::RemotablePtr PaginaComItensVazios()
{
    auto pagina = std::make_unique<PaginacaoOfTipoOperacaoYCIsJlsP>();
    pagina->SetItens(soap::MessageList<TipoOperacao2>());
    pagina->SetNumeroTotalDeRegistro(42);
    return pagina;
}

// The strings envelope holds plain values and owns no objects.
soap::RemotablePtr RetornoDeRecibos()
{
    auto retorno = std::make_unique<RetornoOfArrayOfstringuHEDJ7Dj>();
    retorno->SetObjeto({QStringLiteral("recibo-1.pdf"), QStringLiteral("recibo-2.pdf")});
    retorno->SetStatus(true);
    return retorno;
}

class TiposCargasGolden : public testing::TestWithParam<GoldenCase>
{
};

TEST_P(TiposCargasGolden, BuiltWritesTheGoldenAndTheGoldenReadsBackByteForByte)
{
    goldencases::CheckGolden(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiposCargasGolden,
    testing::Values(
        GoldenCase{{"CargaIntegracaoVazia"}, "CargaIntegracaoVazia.xml", CargaIntegracaoVazia},
        GoldenCase{
            {"CargaIntegracaoSoNumeroCarga"}, "CargaIntegracaoNumeroCarga.xml", CargaIntegracaoSoNumeroCarga},
        GoldenCase{{"CargaIntegracaoFalsoZeroPrimeiroValor"},
                   "CargaIntegracaoFalsoZeroPrimeiro.xml",
                   CargaIntegracaoFalsoZeroPrimeiroValor},
        GoldenCase{{"CargaIntegracaoOnzeListas"}, "CargaIntegracaoListas.xml", CargaIntegracaoOnzeListas},
        GoldenCase{{"CargaIntegracaoNaOrdemDaPlataforma"},
                   "CargaIntegracaoOrdem.xml",
                   CargaIntegracaoNaOrdemDaPlataforma},
        GoldenCase{{"DocaSoCodigo"}, "Doca.xml", DocaSoCodigo},
        GoldenCase{
            {"FuncionarioComPerfilProtocoloZero"}, "Funcionario.xml", FuncionarioComPerfilProtocoloZero},
        GoldenCase{{"FronteiraDeTresTravessias"}, "Fronteira.xml", FronteiraDeTresTravessias},
        GoldenCase{{"FreteRotaSemTabela"}, "FreteRota.xml", FreteRotaSemTabela},
        GoldenCase{{"DadosMaritimosCollect"}, "DadosTransporteMaritimo.xml", DadosMaritimosCollect},
        GoldenCase{{"RetornoDeCargasSoStatusEMensagem"},
                   "RetornoOfArrayOfCargaIntegracaoSemObjeto.xml",
                   RetornoDeCargasSoStatusEMensagem},
        GoldenCase{{"RetornoDeDuasCargas"}, "RetornoOfArrayOfCargaIntegracao.xml", RetornoDeDuasCargas},
        GoldenCase{{"RetornoDeDoisProtocolos"}, "RetornoOfArrayOfProtocolos.xml", RetornoDeDoisProtocolos},
        GoldenCase{{"ContainerDoBookingSoNumero"}, "BookingContainerDetails.xml", ContainerDoBookingSoNumero},
        GoldenCase{{"BookingSemNada"}, "Booking.xml", BookingSemNada},
        GoldenCase{{"FreteDoBookingSoNumero"}, "BookingPortageFreight.xml", FreteDoBookingSoNumero},
        GoldenCase{{"StatusAereoDoBooking"}, "BookingStatusAir.xml", StatusAereoDoBooking},
        GoldenCase{{"PaginaSemItens"}, "PaginacaoOfTipoOperacaoSemItens.xml", PaginaSemItens},
        GoldenCase{{"PaginaComItensVazios"}, "PaginacaoOfTipoOperacaoItensVazios.xml", PaginaComItensVazios},
        GoldenCase{{"RetornoDeRecibos"}, "RetornoOfArrayOfstring.xml", RetornoDeRecibos}),
    casetable::CaseName);

} // namespace
