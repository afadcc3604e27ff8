// The shared message types against golden writings kept beside the tests:
// each case builds its message as a caller would (setting elements in any
// order), writes it to the golden bytes, reads the golden file and writes it
// back to the same bytes, and releases everything it built.

#include "DominioObjetosDeValor.h"
#include "LoadsContract.h"
#include "VuzoredudoCTe.h"
#include "VuzoredudoCarga.h"
#include "VuzoredudoFrota.h"
#include "VuzoredudoICMS.h"
#include "VuzoredudoLocalidade.h"
#include "VuzoredudoNFe.h"
#include "VuzoredudoPedido.h"
#include "VuzoredudoPessoas.h"
#include "WebServiceCTe.h"
#include "WebServiceCarga.h"
#include "ZAZWebService.h"

#include "GoldenCases.h"

#include "MessageFiller.h"

#include "Descriptors.h"
#include "Registry.h"
#include "Remotable.h"
#include "SoapValues.h"

#include "CaseTable.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace transporte;
using goldencases::Decimal;
using goldencases::GoldenCase;

namespace {

// The classes of the names that recur in other namespaces, by namespace.
using EmpresaValorObjeto = Empresa2; // Dominio.ObjetosDeValor
using EmpresaPessoas = Empresa3;     // Vuzoredudo.Pessoas
using CTeDetalhado = CTe2;           // Vuzoredudo.CTe
using CTeRegistro = CTe3;            // WebService.CTe
using NotaFiscalNFe = NotaFiscal3;   // Vuzoredudo.NFe
using NotaFiscalCarga = NotaFiscal5; // WebService.Carga

// Sets only RazaoSocial, for cases that need a person in some role. The name goes through fromUtf8
// so that accents, as in "Destinatário", survive. Each call makes a new person, because the
// setters take over the one they are given.
std::unique_ptr<Pessoa2> PessoaNomeada(const char *nome)
{
    auto pessoa = std::make_unique<Pessoa2>();
    pessoa->SetRazaoSocial(QString::fromUtf8(nome));
    return pessoa;
}

// No shared state: all that a test needs comes in its GoldenCase, so the cases can run in any
// order.
class TiposCompartilhadosGolden : public testing::TestWithParam<goldencases::GoldenCase>
{
};

// The whole check is in CheckGolden; a new message needs only a builder, a golden file and a line
// in the table at the end.
TEST_P(TiposCompartilhadosGolden, BuiltWritesTheGoldenAndTheGoldenReadsBackByteForByte)
{
    goldencases::CheckGolden(GetParam());
}

// Objeto is false but set, which must differ from an Objeto never set. The return date is plain
// text: 31 February at 25:61 is no real moment and has to pass as it stands, and <&> holds
// characters that XML text must escape.
soap::RemotablePtr RetornoBooleanFalso()
{
    auto retorno = std::make_unique<RetornoOfboolean2>();
    retorno->SetStatus(true);
    retorno->SetObjeto(false);
    retorno->SetDataRetorno(QStringLiteral("31/02/2024 25:61 <&>"));
    return retorno;
}

// The counterpart of the case above: Objeto is left unset, while code 0 and status false are set,
// so a default-looking value and a missing one meet in one message.
soap::RemotablePtr RetornoBooleanSemObjeto()
{
    auto retorno = std::make_unique<RetornoOfboolean2>();
    retorno->SetCodigoMensagem(0);
    retorno->SetStatus(false);
    return retorno;
}

// Zero is the only thing set. If writing went by the value instead of by whether it was set, this
// message would come out empty.
soap::RemotablePtr RetornoIntZero()
{
    auto retorno = std::make_unique<RetornoOfint2>();
    retorno->SetObjeto(0);
    return retorno;
}

// Three items against a total of 30, so the total cannot be taken from the list. The page is
// finished first and then moved into the answer, after which the local pointer is empty.
soap::RemotablePtr RetornoPaginaDeInts()
{
    auto pagina = std::make_unique<PaginacaoOfint2>();
    pagina->SetItens({1, 2, 3});
    pagina->SetNumeroTotalDeRegistro(30);
    auto retorno = std::make_unique<RetornoOfPaginacaoOfint51p1vPsU2>();
    retorno->SetObjeto(std::move(pagina));
    retorno->SetStatus(true);
    return retorno;
}

// The order of these calls has no meaning for the writing: the state inscriptions are set before
// the CNPJ, and the bytes must still match the golden. Moving a setter must not change the result.
soap::RemotablePtr EmpresaEmOrdemInversa()
{
    auto empresa = std::make_unique<EmpresaValorObjeto>();
    empresa->SetInscricao_ST(QStringLiteral("ST-1"));
    empresa->SetInscricaoEstadual(QStringLiteral("123.456"));
    empresa->SetDataEmissaoANTT(QStringLiteral("31/02/2024 25:61 <&>"));
    empresa->SetCodigoIBGECidade(4205407);
    empresa->SetCNPJ(QStringLiteral("12.345.678/0001-90"));
    empresa->SetStatusEmail(false);
    return empresa;
}

// Covers nesting on two sides: a list inside the group, and a second Pessoa2 inside the bank
// details, so the type contains itself one level down.
soap::RemotablePtr PessoaComGrupo()
{
    auto pessoa = std::make_unique<Pessoa2>();
    pessoa->SetRaioEmMetros(250);
    pessoa->SetRNTRC(QStringLiteral("RNTRC-9"));
    pessoa->SetRGIE(QStringLiteral("IE-1"));
    pessoa->SetCliente(true);
    pessoa->SetCPFCNPJ(QStringLiteral("123.456.789-00"));
    pessoa->SetCNAE(QStringLiteral("4930-2/02"));
    auto grupo = std::make_unique<GrupoPessoa2>();
    soap::MessageList<TipoOperacao2> tipos;
    tipos.AddNew()->SetDescricao(QStringLiteral("Entrega"));
    // Built from the inside out: the list goes into the group before the group goes into the
    // person, since each move empties the local it takes from.
    grupo->SetTiposOperacaoes(std::move(tipos));
    pessoa->SetGrupoPessoa(std::move(grupo));
    auto dados = std::make_unique<DadosBancarios2>();
    dados->SetPortadorConta(PessoaNomeada("Portador"));
    pessoa->SetDadosBancarios(std::move(dados));
    return pessoa;
}

// Only the active flag is set on the certificate, to false; its dates stay unset, and the block
// must still be written for the sake of the flag.
soap::RemotablePtr EmpresaComCertificadoSemDatas()
{
    auto certificado = std::make_unique<Certificado2>();
    certificado->SetCertificadoAtivo(false);
    auto empresa = std::make_unique<EmpresaPessoas>();
    empresa->SetCertificado(std::move(certificado));
    empresa->SetCNPJ(QStringLiteral("12345678000190"));
    return empresa;
}

// Text elements keep the form they are given: the postal code goes in once with and once without
// punctuation, the area code with its brackets, and the latitude with a decimal comma. None of
// them is parsed as a number here.
soap::RemotablePtr EnderecoComDadosComplementares()
{
    auto endereco = std::make_unique<Endereco2>();
    auto complemento = std::make_unique<EnderecoDadosComplementares2>();
    complemento->SetBairro(QStringLiteral("Centro"));
    endereco->SetDadosComplementares(std::move(complemento));
    endereco->SetDDDTelefone(QStringLiteral("(48)"));
    endereco->SetCEPSemFormato(QStringLiteral("88000000"));
    endereco->SetCEP(QStringLiteral("88.000-000"));
    endereco->SetLatitude(QStringLiteral("-27,5954"));
    auto cidade = std::make_unique<Localidade2>();
    // The city code is a number, unlike the postal codes above.
    cidade->SetIBGE(4205407);
    endereco->SetCidade(std::move(cidade));
    return endereco;
}

// A rate of zero that was set. Together with the next case it pins down the difference between a
// zero rate and no rate.
soap::RemotablePtr IcmsAliquotaZero()
{
    auto icms = std::make_unique<ICMS2>();
    icms->SetAliquota(Decimal("0"));
    icms->SetCST(QStringLiteral("00"));
    return icms;
}

// No rate at all: only the CST is set, so nothing may appear for the rate, not even a zero.
soap::RemotablePtr IcmsSemAliquota()
{
    auto icms = std::make_unique<ICMS2>();
    icms->SetCST(QStringLiteral("40"));
    return icms;
}

// Veiculo2 holds a list of Veiculo2, so the trailers are full vehicles of the same type as the
// tractor. Their order in the list is part of the golden: ABC1D23, then XYZ9W87.
soap::RemotablePtr CavaloComDoisReboques()
{
    auto cavalo = std::make_unique<Veiculo2>();
    cavalo->SetXTexto(QStringLiteral("texto"));
    cavalo->SetXCampo(QStringLiteral("campo"));
    // Kept as text; as a number it would lose its two leading zeros.
    cavalo->SetRenavam(QStringLiteral("00123456789"));
    soap::MessageList<Veiculo2> reboques;
    reboques.AddNew()->SetPlaca(QStringLiteral("ABC1D23"));
    reboques.AddNew()->SetPlaca(QStringLiteral("XYZ9W87"));
    cavalo->SetReboques(std::move(reboques));
    cavalo->SetRNTC(QStringLiteral("RNTC-7"));
    cavalo->SetPlaca(QStringLiteral("MNO4P56"));
    return cavalo;
}

// Tara is a decimal in this type and is given as text, so no binary floating-point value comes
// between "2200.50" and the message. TEU is text even though it looks like a number.
soap::RemotablePtr TipoContainerTaraDecimal()
{
    auto tipo = std::make_unique<TipoContainer2>();
    tipo->SetTara(Decimal("2200.50"));
    tipo->SetTEU(QStringLiteral("1"));
    return tipo;
}

// Here Tara is an integer, while the TipoContainer2 nested below has a decimal element of the same
// name. Code that copies one to the other has to convert.
soap::RemotablePtr ContainerTaraInteira()
{
    auto container = std::make_unique<Container2>();
    container->SetTara(2200);
    auto tipo = std::make_unique<TipoContainer2>();
    tipo->SetDescricao(QStringLiteral("Dry 20"));
    container->SetTipoContainer(std::move(tipo));
    return container;
}

// Three arrival dates for one text element: a real one, an impossible one and a plain word. All
// three have to come back as they went in, in the same order.
soap::RemotablePtr ViagemComTresSchedules()
{
    auto viagem = std::make_unique<Viagem2>();
    soap::MessageList<Schedule2> schedules;
    // The dates come as char pointers and one has an accent, so they need fromUtf8 at run time.
    for (const char *eta : {"01/03/2024", "31/02/2024", "amanhã"})
        schedules.AddNew()->SetDataPrevisaoChegadaNavio(QString::fromUtf8(eta));
    viagem->SetSchedules(std::move(schedules));
    viagem->SetNumeroViagem(12);
    return viagem;
}

// Both protocol numbers, both people and the two text elements are set. Sender and recipient are
// two separate persons, since neither parent slot can share one.
soap::RemotablePtr ProtocolosCompletos()
{
    auto protocolos = std::make_unique<Protocolos2>();
    protocolos->SetprotocoloIntegracaoPedido(22);
    protocolos->SetprotocoloIntegracaoCarga(11);
    protocolos->SetRemetente(PessoaNomeada("Remetente"));
    protocolos->SetRastreamentoPedido(QStringLiteral("R-1"));
    protocolos->SetParametroIdentificacaoCliente(QStringLiteral("P-1"));
    protocolos->SetDestinatario(PessoaNomeada("Destinatário"));
    return protocolos;
}

// The smallest useful form: the load number alone, with the order number and both people unset.
soap::RemotablePtr ProtocoloDeCargaSozinho()
{
    auto protocolos = std::make_unique<Protocolos2>();
    protocolos->SetprotocoloIntegracaoCarga(11);
    return protocolos;
}

// Here the total equals the number of items, unlike the page of ints. Every item gets a sender of
// its own, though all have the same name, because a person can have only one owner.
soap::RemotablePtr RetornoPaginaDeProtocolos()
{
    auto pagina = std::make_unique<PaginacaoOfProtocolosVQbIXuKl2>();
    soap::MessageList<Protocolos2> itens;
    for (int carga : {1, 2, 3}) {
        // The pointer is used only within this pass, before the list is moved into the page.
        Protocolos2 *item = itens.AddNew();
        item->SetprotocoloIntegracaoCarga(carga);
        item->SetRemetente(PessoaNomeada("Remetente"));
    }
    pagina->SetItens(std::move(itens));
    pagina->SetNumeroTotalDeRegistro(3);
    auto retorno = std::make_unique<RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2>();
    retorno->SetObjeto(std::move(pagina));
    return retorno;
}

// Decimals are given as text with different scales, "2" and "1.250". The CST is text, so "060"
// keeps its leading zero.
soap::RemotablePtr ProdutoComLote()
{
    auto produto = std::make_unique<Produto2>();
    produto->SetCamada(Decimal("2"));
    produto->SetCSTICMS(QStringLiteral("060"));
    produto->SetMetroCubito(Decimal("1.250"));
    soap::MessageList<Lote2> lotes;
    Lote2 *lote = lotes.AddNew();
    lote->SetNumeroLote(QStringLiteral("L-1"));
    lote->SetQuantidadeLote(Decimal("10"));
    produto->SetProdutoLotes(std::move(lotes));
    return produto;
}

// Mixes the kinds of content an order can hold: flags, a single company, a single person, a list
// of strings and a list of invoices. The company is the one from Dominio.ObjetosDeValor and the
// invoice the one from WebService.Carga; their namesakes are different types.
soap::RemotablePtr PedidoComNotasFiscais()
{
    auto pedido = std::make_unique<Pedido2>();
    pedido->SetPedidoCancelado(false);
    auto responsavel = std::make_unique<EmpresaValorObjeto>();
    responsavel->SetRazaoSocial(QStringLiteral("Responsável"));
    pedido->SetEmpresaResponsavel(std::move(responsavel));
    pedido->SetVuzoredudo(PessoaNomeada("Embarcador"));
    pedido->SetCargaRefrigeradaPrecisaEnergia(true);
    // "22" is far too short for a CNPJ; these are plain strings, and their content does not matter
    // to the writing.
    pedido->SetCNPJsDestinatariosNaoAutorizados({QStringLiteral("11111111000111"), QStringLiteral("22")});
    soap::MessageList<NotaFiscalCarga> notas;
    // The invoice is filled through the list's pointer before the list is moved into the order.
    NotaFiscalCarga *nota = notas.AddNew();
    nota->SetChave(QStringLiteral("4224"));
    nota->SetEmitente(PessoaNomeada("Emitente"));
    pedido->SetNotasFiscais(std::move(notas));
    pedido->SetNumeroPedido(QStringLiteral("P-77"));
    return pedido;
}

// The other NotaFiscal, from Vuzoredudo.NFe. Its receipt stub is a nested block, and the issue
// date is once more text that is no valid date.
soap::RemotablePtr NotaFiscalComCanhoto()
{
    auto nota = std::make_unique<NotaFiscalNFe>();
    auto canhoto = std::make_unique<Canhoto2>();
    canhoto->SetChaveAcesso(QStringLiteral("4224"));
    nota->SetCanhoto(std::move(canhoto));
    nota->SetCFOPPredominante(QStringLiteral("5102"));
    nota->SetDataEmissao(QStringLiteral("31/02/2024 25:61"));
    nota->SetMetroCubico(Decimal("3.5"));
    return nota;
}

// Replacement, complement and annulment blocks are all set in one message, each with a different
// key or issuer, so a block written in the wrong place would show in the bytes.
soap::RemotablePtr CTeComBlocosDeRelacao()
{
    auto cte = std::make_unique<CTeDetalhado>();
    cte->SetChave(QStringLiteral("4224"));
    auto substituicao = std::make_unique<CTeSubstituicao2>();
    // The issuer is a double. Fourteen digits lie below 2^53, about 9.007e15, so the value is held
    // exactly.
    substituicao->SetEmitente(12345678901234.0);
    cte->SetCTeSubstituicao(std::move(substituicao));
    auto complementar = std::make_unique<CTeComplementar2>();
    complementar->SetChaveCTeComplementado(QStringLiteral("4223"));
    cte->SetCTeComplementar(std::move(complementar));
    auto anulacao = std::make_unique<CTeAnulacao2>();
    anulacao->SetChaveCTeAnulado(QStringLiteral("4222"));
    cte->SetCTeAnulacao(std::move(anulacao));
    cte->SetCFOP(5353);
    soap::MessageList<QuantidadeCarga2> quantidades;
    QuantidadeCarga2 *completa = quantidades.AddNew();
    // SetUnidadeMedida takes an object, here one with nothing set, while SetUnidade takes a value
    // of the UnidadeMedida enumeration. The names are close, but the two elements are unrelated in
    // type.
    completa->SetUnidadeMedida(std::make_unique<UnidadeMedida2>());
    completa->SetUnidade(UnidadeMedida::KG);
    completa->SetQuantidade(Decimal("1500.000"));
    completa->SetMedida(QStringLiteral("PESO BRUTO"));
    // The second quantity has only its unit, so the list holds a full item and a sparse one side
    // by side.
    quantidades.AddNew()->SetUnidade(UnidadeMedida::KG);
    cte->SetQuantidadesCarga(std::move(quantidades));
    cte->SetXml(QStringLiteral("<cteProc/>"));
    return cte;
}

// Uses the CTe from WebService.CTe. Its document setter is SetXML, where the detailed CTe has
// SetXml, and it takes the order protocols as a plain list of ints.
soap::RemotablePtr CTeRegistroComProtocolos()
{
    auto cte = std::make_unique<CTeRegistro>();
    cte->SetProtocolosDePedidos({7, 8, 9});
    cte->SetDataEmbarque(QStringLiteral("02/03/2024"));
    cte->SetDataETA(QStringLiteral("01/03/2024"));
    cte->SetXML(QStringLiteral("<cteProc/>"));
    return cte;
}

// The case name and the builder's name may differ: RetornoBooleanFalsoEscrito runs
// RetornoBooleanFalso. Case names become test names, so each must be unique in this list.
INSTANTIATE_TEST_SUITE_P(
    Cases, TiposCompartilhadosGolden,
    testing::Values(
        GoldenCase{{"RetornoBooleanFalsoEscrito"}, "RetornoOfbooleanFalso.xml", RetornoBooleanFalso},
        GoldenCase{{"RetornoBooleanSemObjeto"}, "RetornoOfbooleanSemObjeto.xml", RetornoBooleanSemObjeto},
        GoldenCase{{"RetornoIntZeroEscrito"}, "RetornoOfintZero.xml", RetornoIntZero},
        GoldenCase{{"RetornoPaginaDeTresInts"}, "RetornoOfPaginacaoOfint.xml", RetornoPaginaDeInts},
        GoldenCase{{"EmpresaEmOrdemInversa"}, "EmpresaValorObjeto.xml", EmpresaEmOrdemInversa},
        GoldenCase{{"PessoaComGrupo"}, "Pessoa.xml", PessoaComGrupo},
        GoldenCase{{"CertificadoSemDatas"}, "EmpresaPessoas.xml", EmpresaComCertificadoSemDatas},
        GoldenCase{{"Endereco"}, "Endereco.xml", EnderecoComDadosComplementares},
        GoldenCase{{"IcmsAliquotaZero"}, "ICMSAliquotaZero.xml", IcmsAliquotaZero},
        GoldenCase{{"IcmsSemAliquota"}, "ICMSSemAliquota.xml", IcmsSemAliquota},
        GoldenCase{{"CavaloComDoisReboques"}, "Veiculo.xml", CavaloComDoisReboques},
        GoldenCase{{"TipoContainerTaraDecimal"}, "TipoContainer.xml", TipoContainerTaraDecimal},
        GoldenCase{{"ContainerTaraInteira"}, "Container.xml", ContainerTaraInteira},
        GoldenCase{{"ViagemComTresSchedules"}, "Viagem.xml", ViagemComTresSchedules},
        GoldenCase{{"ProtocolosCompletos"}, "ProtocolosCompletos.xml", ProtocolosCompletos},
        GoldenCase{{"ProtocoloDeCargaSozinho"}, "ProtocoloDeCarga.xml", ProtocoloDeCargaSozinho},
        GoldenCase{{"RetornoPaginaDeTresProtocolos"},
                   "RetornoOfPaginacaoOfProtocolos.xml",
                   RetornoPaginaDeProtocolos},
        GoldenCase{{"ProdutoComLote"}, "Produto.xml", ProdutoComLote},
        GoldenCase{{"PedidoComNotasFiscais"}, "Pedido.xml", PedidoComNotasFiscais},
        GoldenCase{{"NotaFiscalComCanhoto"}, "NotaFiscalNFe.xml", NotaFiscalComCanhoto},
        GoldenCase{{"CTeComBlocosDeRelacao"}, "CTeDetalhado.xml", CTeComBlocosDeRelacao},
        GoldenCase{{"CTeRegistroComProtocolos"}, "CTeRegistro.xml", CTeRegistroComProtocolos}),
    casetable::CaseName);

} // namespace
