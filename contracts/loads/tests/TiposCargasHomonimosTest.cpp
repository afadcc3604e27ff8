// What the loads module registers of the cancellation, summary, grouping,
// transport-document, complete-load and load messages: the names that recur
// in other namespaces found each by its own namespace, the lists with their
// item types; places of one type each owning its own object; bad answers
// ending with an error naming the element, nothing half-built left alive.

#include "DominioObjetosDeValor.h"
#include "LoadsContract.h"
#include "TransportNamespaces.h"
#include "VuzoredudoCarga.h"
#include "VuzoredudoCargaMontagemCarga.h"
#include "VuzoredudoDocumentos.h"
#include "VuzoredudoFrota.h"
#include "VuzoredudoPessoas.h"
#include "WebServiceCarga.h"
#include "WebServiceCargaAgrupamento.h"
#include "WebServiceCargaCancelamento.h"
#include "WebServiceCargaResumo.h"
#include "WebServiceGestaoPatio.h"
#include "WebServicePedido.h"
#include "WebServiceRest.h"
#include "WebServiceRestRotaSul.h"
#include "ZAZWebService.h"

#include "BadAnswers.h"
#include "GoldenCases.h"
#include "SoleOwnership.h"

#include "MessageFiller.h"

#include "Descriptors.h"
#include "Registry.h"
#include "Remotable.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace transporte;
using goldencases::Cargas;

namespace {

static_assert(TakesSoleOwnership<decltype(&DadosTransporte2::SetReboque1), DadosTransporte2, Veiculo2>);
static_assert(TakesSoleOwnership<decltype(&DadosTransporte2::SetReboque2), DadosTransporte2, Veiculo2>);
static_assert(TakesSoleOwnership<decltype(&DadosTransporte2::SetVeiculo), DadosTransporte2, Veiculo2>);
static_assert(TakesSoleOwnership<decltype(&AlteracaoPedido2::SetDestinatario), AlteracaoPedido2, Pessoa2>);
static_assert(TakesSoleOwnership<decltype(&AlteracaoPedido2::SetRecebedor), AlteracaoPedido2, Pessoa2>);
static_assert(TakesSoleOwnership<decltype(&AlteracaoPedido2::SetRemetente), AlteracaoPedido2, Pessoa2>);
static_assert(TakesSoleOwnership<decltype(&PedidoAgrupamento2::SetExpedidor), PedidoAgrupamento2, Pessoa2>);
static_assert(TakesSoleOwnership<decltype(&PedidoAgrupamento2::SetRecebedor), PedidoAgrupamento2, Pessoa2>);
static_assert(TakesSoleOwnership<decltype(&Stage2::SetExpedidor), Stage2, Cliente2>);
static_assert(TakesSoleOwnership<decltype(&Stage2::SetRecebedor), Stage2, Cliente2>);
static_assert(!std::is_copy_constructible_v<DocumentoTransporte2> &&
              !std::is_copy_constructible_v<Veiculo3> &&
              !std::is_copy_constructible_v<EnvioCancelamentoCarga2>);

struct LoadMessageHomonymCase : casetable::NamedCase
{
    const char *xmlName;
    const soap::TypeDescriptor *type; // the class its namespace reads into
    std::size_t members;
};

class TiposCargasHomonimos : public testing::TestWithParam<LoadMessageHomonymCase>
{
};

TEST_P(TiposCargasHomonimos, TheRegistryFindsEachByItsNamespace)
{
    const LoadMessageHomonymCase &homonym = GetParam();
    const soap::TypeDescriptor *found =
        Cargas().FindType(QString::fromLatin1(homonym.type->nameSpace), QString::fromLatin1(homonym.xmlName));
    ASSERT_EQ(found, homonym.type);
    EXPECT_EQ(found->members.size(), homonym.members);
    const QByteArray xml = "<m xmlns=\"" + QByteArray(found->nameSpace) + "\"/>";
    EXPECT_EQ(&soaptest::ReadWritten(Cargas(), *found, xml)->Descriptor(), found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiposCargasHomonimos,
    testing::Values(LoadMessageHomonymCase{{"CargaDaCarga"}, "Carga", &Carga4::Type, 13},
                    LoadMessageHomonymCase{{"CargaDoResumo"}, "Carga", &Carga3::Type, 4},
                    LoadMessageHomonymCase{
                        {"CargaCancelamentoDaCarga"}, "CargaCancelamento", &CargaCancelamento4::Type, 6},
                    LoadMessageHomonymCase{{"CargaCancelamentoDoCancelamento"},
                                           "CargaCancelamento",
                                           &CargaCancelamento3::Type,
                                           5},
                    LoadMessageHomonymCase{
                        {"BlocoCarregamentoDaCarga"}, "BlocoCarregamento", &BlocoCarregamento4::Type, 2},
                    LoadMessageHomonymCase{
                        {"BlocoCarregamentoDaMontagem"}, "BlocoCarregamento", &BlocoCarregamento3::Type, 2},
                    LoadMessageHomonymCase{{"PedidoDaCarga"}, "Pedido", &Pedido2::Type, 88},
                    LoadMessageHomonymCase{{"PedidoDoResumo"}, "Pedido", &Pedido3::Type, 4},
                    LoadMessageHomonymCase{{"PedidoDoCliente"}, "Pedido", &Pedido5::Type, 3},
                    LoadMessageHomonymCase{{"MotoristaDoDocumento"}, "Motorista", &Motorista5::Type, 2},
                    LoadMessageHomonymCase{{"MotoristaDaCarga"}, "Motorista", &Motorista3::Type, 30},
                    LoadMessageHomonymCase{{"VeiculoDoDocumento"}, "Veiculo", &Veiculo3::Type, 2},
                    LoadMessageHomonymCase{{"VeiculoDaFrota"}, "Veiculo", &Veiculo2::Type, 54},
                    LoadMessageHomonymCase{{"ProtocolosDosDocumentos"}, "Protocolos", &Protocolos3::Type, 1},
                    LoadMessageHomonymCase{{"ProtocolosDaCarga"}, "Protocolos", &Protocolos2::Type, 6}),
    casetable::CaseName);

struct ListCase : casetable::NamedCase
{
    const soap::ListDescriptor *list;
    const char *nameSpace; // the namespace's last segments
    const char *itemName;
    const soap::TypeDescriptor *itemType;
};

class TiposCargasListas : public testing::TestWithParam<ListCase>
{
};

// Registered in its own namespace, its items named by their type's XML name.
TEST_P(TiposCargasListas, TheLoadsModuleRegistersItWithItsItemType)
{
    const ListCase &list = GetParam();
    EXPECT_TRUE(QString::fromLatin1(list.list->nameSpace)
                    .endsWith(QLatin1String("Dominio.ObjetosDeValor.") + QLatin1String(list.nameSpace)))
        << list.list->nameSpace;
    EXPECT_EQ(
        Cargas().FindList(QString::fromLatin1(list.list->nameSpace), QString::fromLatin1(list.list->xmlName)),
        list.list);
    EXPECT_STREQ(list.list->itemName, list.itemName);
    EXPECT_EQ(list.list->itemType, list.itemType);
    EXPECT_STREQ(list.itemType->xmlName, list.itemName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiposCargasListas,
    testing::Values(
        ListCase{{"PedidosDaCarga"},
                 &List_WebService_Carga_ArrayOfPedido,
                 "WebService.Carga",
                 "Pedido",
                 &Pedido2::Type},
        ListCase{{"PedidosDoResumo"},
                 &List_WebService_Carga_Resumo_ArrayOfPedido,
                 "WebService.Carga.Resumo",
                 "Pedido",
                 &Pedido3::Type},
        ListCase{{"PedidosDoCliente"},
                 &List_WebService_Rest_RotaSul_ArrayOfPedido,
                 "WebService.Rest.RotaSul",
                 "Pedido",
                 &Pedido5::Type},
        ListCase{{"Stages"},
                 &List_WebService_Rest_RotaSul_ArrayOfStage,
                 "WebService.Rest.RotaSul",
                 "Stage",
                 &Stage2::Type},
        ListCase{{"MotoristasDoDocumento"},
                 &List_WebService_Rest_ArrayOfMotorista,
                 "WebService.Rest",
                 "Motorista",
                 &Motorista5::Type},
        ListCase{{"Reboques"},
                 &List_WebService_Rest_ArrayOfVeiculo,
                 "WebService.Rest",
                 "Veiculo",
                 &Veiculo3::Type},
        ListCase{{"Documentos"},
                 &List_WebService_Carga_Resumo_ArrayOfDocumento,
                 "WebService.Carga.Resumo",
                 "Documento",
                 &Documento2::Type},
        ListCase{{"PedidosAgrupamento"},
                 &List_WebService_Carga_Agrupamento_ArrayOfPedidoAgrupamento,
                 "WebService.Carga.Agrupamento",
                 "PedidoAgrupamento",
                 &PedidoAgrupamento2::Type},
        ListCase{{"Roteirizacoes"},
                 &List_WebService_Carga_Agrupamento_ArrayOfRoteirizacao,
                 "WebService.Carga.Agrupamento",
                 "Roteirizacao",
                 &Roteirizacao2::Type},
        ListCase{{"CargasCanceladas"},
                 &List_WebService_CargaCancelamento_ArrayOfCargaCancelamento,
                 "WebService.CargaCancelamento",
                 "CargaCancelamento",
                 &CargaCancelamento3::Type},
        ListCase{{"AverbacoesCanceladas"},
                 &List_WebService_CargaCancelamento_ArrayOfEnvioCancelamentoAverbacaoCTe,
                 "WebService.CargaCancelamento",
                 "EnvioCancelamentoAverbacaoCTe",
                 &EnvioCancelamentoAverbacaoCTe2::Type},
        ListCase{{"CTesCancelados"},
                 &List_WebService_CargaCancelamento_ArrayOfEnvioCancelamentoCTe,
                 "WebService.CargaCancelamento",
                 "EnvioCancelamentoCTe",
                 &EnvioCancelamentoCTe2::Type},
        ListCase{{"BlocosDaMontagem"},
                 &List_Vuzoredudo_Carga_MontagemCarga_ArrayOfBlocoCarregamento,
                 "Vuzoredudo.Carga.MontagemCarga",
                 "BlocoCarregamento",
                 &BlocoCarregamento3::Type},
        ListCase{{"BlocosPedidos"},
                 &List_Vuzoredudo_Pedido_ArrayOfBlocosPedidosCarregamento,
                 "Vuzoredudo.Pedido",
                 "BlocosPedidosCarregamento",
                 &BlocosPedidosCarregamento2::Type},
        ListCase{{"ProtocolosDosDocumentos"},
                 &List_Vuzoredudo_Documentos_ArrayOfProtocolos,
                 "Vuzoredudo.Documentos",
                 "Protocolos",
                 &Protocolos3::Type},
        ListCase{{"EtapasDoPatio"},
                 &List_WebService_GestaoPatio_ArrayOfAtualizacaoStatusEtapa,
                 "WebService.GestaoPatio",
                 "AtualizacaoStatusEtapa",
                 &AtualizacaoStatusEtapa2::Type},
        ListCase{{"AlteracoesDePedido"},
                 &List_WebService_Pedido_ArrayOfRetornoAlteracaoPedido,
                 "WebService.Pedido",
                 "RetornoAlteracaoPedido",
                 &RetornoAlteracaoPedido2::Type},
        ListCase{{"Cargas"}, &List_WebService_Carga_ArrayOfCarga, "WebService.Carga", "Carga", &Carga4::Type},
        ListCase{{"CargasAgrupadas"},
                 &List_WebService_Carga_ArrayOfCargaAgrupadaAguardandoIntegracao,
                 "WebService.Carga",
                 "CargaAgrupadaAguardandoIntegracao",
                 &CargaAgrupadaAguardandoIntegracao2::Type},
        ListCase{{"CargasFilhas"},
                 &List_WebService_Carga_ArrayOfCargaFilhaAguardandoIntegracao,
                 "WebService.Carga",
                 "CargaFilhaAguardandoIntegracao",
                 &CargaFilhaAguardandoIntegracao2::Type},
        ListCase{{"DadosPedidos"},
                 &List_WebService_Carga_ArrayOfCargaPreCalculoFreteDadosPedido,
                 "WebService.Carga",
                 "CargaPreCalculoFreteDadosPedido",
                 &CargaPreCalculoFreteDadosPedido2::Type},
        ListCase{{"SituacoesDeCarga"},
                 &List_WebService_Carga_ArrayOfCargaSituacao,
                 "WebService.Carga",
                 "CargaSituacao",
                 &CargaSituacao2::Type}),
    casetable::CaseName);

struct EnvelopeCase : casetable::NamedCase
{
    const soap::TypeDescriptor *envelope;
    const soap::TypeDescriptor *message; // the result or page it carries, or null
    const soap::ListDescriptor *list;    // the list it carries, or null
};

class TiposCargasEnvelopes : public testing::TestWithParam<EnvelopeCase>
{
};

// A result envelope: code, moment and text of the answer, the result owned
// and nillable, the outcome; a page: its items and the size of the whole
// list; every element optional.
TEST_P(TiposCargasEnvelopes, HasTheShapeOfItsKindAroundWhatItCarries)
{
    const EnvelopeCase &envelope = GetParam();
    const bool page =
        QString::fromLatin1(envelope.envelope->xmlName).startsWith(QLatin1String("PaginacaoOf"));
    const std::vector<const char *> names =
        page ? std::vector<const char *>{"Itens", "NumeroTotalDeRegistro"}
             : std::vector<const char *>{"CodigoMensagem", "DataRetorno", "Mensagem", "Objeto", "Status"};
    const std::vector<soap::Kind> kinds =
        page ? std::vector<soap::Kind>{soap::Kind::MessageList, soap::Kind::Int}
             : std::vector<soap::Kind>{soap::Kind::Int, soap::Kind::String, soap::Kind::String,
                                       envelope.list ? soap::Kind::MessageList : soap::Kind::Message,
                                       soap::Kind::Boolean};
    ASSERT_EQ(envelope.envelope->members.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const soap::MemberDescriptor &member = envelope.envelope->members[i];
        EXPECT_STREQ(member.name, names[i]);
        EXPECT_EQ(member.kind, kinds[i]) << member.name;
        EXPECT_NE(member.flag, nullptr) << member.name;
    }
    const soap::MemberDescriptor &carried = envelope.envelope->members[page ? 0 : 3];
    EXPECT_TRUE(carried.Has(soap::Nillable));
    EXPECT_EQ(carried.list, envelope.list);
    if (envelope.message) {
        EXPECT_EQ(carried.type, envelope.message);
    }
    EXPECT_EQ(Cargas().FindType(QString::fromLatin1(envelope.envelope->nameSpace),
                                QString::fromLatin1(envelope.envelope->xmlName)),
              envelope.envelope);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiposCargasEnvelopes,
    testing::Values(
        EnvelopeCase{{"CargasCanceladas"},
                     &RetornoOfArrayOfCargaCancelamentog6I2ue_Sm2::Type,
                     nullptr,
                     &List_WebService_CargaCancelamento_ArrayOfCargaCancelamento},
        EnvelopeCase{{"ResumoDaCarga"}, &RetornoOfCargapqvO6z3K2::Type, &Carga3::Type, nullptr},
        EnvelopeCase{{"DocumentacoesPendentes"},
                     &RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU2::Type,
                     &PaginacaoOfProtocolosoGuvdyq52::Type,
                     nullptr},
        EnvelopeCase{{"PaginaDeProtocolos"},
                     &PaginacaoOfProtocolosoGuvdyq52::Type,
                     nullptr,
                     &List_Vuzoredudo_Documentos_ArrayOfProtocolos},
        EnvelopeCase{{"Carga"}, &RetornoOfCargaVQbIXuKl2::Type, &Carga4::Type, nullptr},
        EnvelopeCase{
            {"Cargas"}, &RetornoOfArrayOfCargaVQbIXuKl2::Type, nullptr, &List_WebService_Carga_ArrayOfCarga},
        EnvelopeCase{{"SituacoesDeCarga"},
                     &RetornoOfArrayOfCargaSituacaoVQbIXuKl2::Type,
                     nullptr,
                     &List_WebService_Carga_ArrayOfCargaSituacao},
        EnvelopeCase{{"CargasAgrupadas"},
                     &RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl2::Type,
                     nullptr,
                     &List_WebService_Carga_ArrayOfCargaAgrupadaAguardandoIntegracao},
        EnvelopeCase{{"DetalhesDoCancelamento"},
                     &RetornoOfCargaCancelamentoVQbIXuKl2::Type,
                     &CargaCancelamento4::Type,
                     nullptr},
        EnvelopeCase{{"AlteracoesFinalizadas"},
                     &RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU2::Type,
                     &PaginacaoOfRetornoAlteracaoPedidoR2jBdO9H2::Type,
                     nullptr},
        EnvelopeCase{{"PaginaDeAlteracoes"},
                     &PaginacaoOfRetornoAlteracaoPedidoR2jBdO9H2::Type,
                     nullptr,
                     &List_WebService_Pedido_ArrayOfRetornoAlteracaoPedido},
        EnvelopeCase{
            {"ProtocolosDaCarga"}, &RetornoOfProtocolosVQbIXuKl2::Type, &Protocolos2::Type, nullptr}),
    casetable::CaseName);

// Only the loads module carries these: a fiscal module registers none.
TEST(TiposCargasRegistro, NoFiscalModuleRegistersTheLoadsPortsOwnMessages)
{
    for (void (*registerFor)(soap::Registry &) :
         {RegisterLoadsForWSNFe, RegisterLoadsForWSCTe, RegisterLoadsForWSMDFe}) {
        soap::Registry registry(QStringLiteral("fiscal"));
        registerFor(registry);
        for (const soap::TypeDescriptor *type : {&EnvioCancelamentoCarga2::Type, &DocumentoTransporte2::Type,
                                                 &Carga4::Type, &Protocolos3::Type, &AlteracaoPedido2::Type})
            EXPECT_EQ(
                registry.FindType(QString::fromLatin1(type->nameSpace), QString::fromLatin1(type->xmlName)),
                nullptr)
                << type->className;
    }
}

using badanswers::BadAnswerCase;

class TiposCargasRespostasInvalidas : public testing::TestWithParam<BadAnswerCase>
{
};

TEST_P(TiposCargasRespostasInvalidas, EndWithAnErrorNamingTheElementAndLeaveNothingAlive)
{
    badanswers::ExpectReadError(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiposCargasRespostasInvalidas,
    testing::Values(
        BadAnswerCase{{"UnknownSituacaoCarga"},
                      &CargaSituacao2::Type,
                      "<NumeroCarga>C1</NumeroCarga><SituacaoCarga>Extraviada</SituacaoCarga></m>",
                      "SituacaoCarga"},
        BadAnswerCase{{"UnknownSituacaoCancelamento"},
                      &EnvioCancelamentoCarga2::Type,
                      "<CTes><EnvioCancelamentoCTe/></CTes><Situacao>Cancelado</Situacao></m>",
                      "Situacao"},
        BadAnswerCase{{"LowerCaseLegDirection"},
                      &Stage2::Type,
                      "<NumeroStage>1</NumeroStage><TipoPercurso>ida</TipoPercurso></m>",
                      "TipoPercurso"},
        BadAnswerCase{{"ProtocoloNotANumber"},
                      &Carga4::Type,
                      "<Motoristas><Motorista/></Motoristas><Protocolo>doze</Protocolo></m>",
                      "Protocolo"},
        BadAnswerCase{{"DocumentProtocolPast64Bits"},
                      &Protocolos3::Type,
                      "<Protocolo>9223372036854775808</Protocolo></m>",
                      "Protocolo"},
        BadAnswerCase{
            {"ChildProtocolPast32Bits"},
            &CargaAgrupadaAguardandoIntegracao2::Type,
            "<CargasFilhas><CargaFilhaAguardandoIntegracao><ProtocoloCarga>3000000000</ProtocoloCarga>"
            "</CargaFilhaAguardandoIntegracao></CargasFilhas></m>",
            "ProtocoloCarga"},
        BadAnswerCase{{"WeightNotADecimal"},
                      &CargaPreCalculoFrete2::Type,
                      "<DadosPedidos><CargaPreCalculoFreteDadosPedido><PesoCargaPedido>12,5</PesoCargaPedido>"
                      "</CargaPreCalculoFreteDadosPedido></DadosPedidos></m>",
                      "PesoCargaPedido"},
        BadAnswerCase{
            {"TruncatedTransportDocument"},
            &DocumentoTransporte2::Type,
            "<Lacres><string xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">L1</string>"
            "</Lacres><Pedido><Pedido "
            "xmlns=\"http://schemas.datacontract.org/2004/07/"
            "Dominio.ObjetosDeValor.WebService.Rest.RotaSul\">"
            "<Stage><Stage><NumeroStage>1",
            "elemento NumeroStage"},
        BadAnswerCase{{"TruncatedSummary"},
                      &Carga3::Type,
                      "<Pedidos><Pedido><CTe><Documento><ChaveCTe>42",
                      "elemento ChaveCTe"}),
    casetable::CaseName);

} // namespace
