// Load cancellations: the cancelled load with the outcome of each transport
// document and endorsement, its justifications, and the platform's list of
// cancelled loads, against golden writings; the two cancellation types of one
// name each read into its own class, and a cancellation released whole.

#include "LoadsContract.h"
#include "VuzoredudoEnumeradores.h"
#include "VuzoredudoFinanceiro.h"
#include "WebServiceCarga.h"
#include "WebServiceCargaCancelamento.h"
#include "ZAZWebService.h"

#include "GoldenCases.h"

#include "MessageFiller.h"

#include "Descriptors.h"
#include "Remotable.h"
#include "SoapValues.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <memory>

using namespace transporte;
using goldencases::Cargas;
using goldencases::GoldenCase;
using goldencases::MensagensCargasGolden;

namespace {

soap::XsDateTime Momento(const char *text)
{
    return *soap::XsDateTime::Parse(QString::fromLatin1(text));
}

// Set out of order: the lists come first on the wire ("CTes" before
// "CancelarDocumentos...": upper case sorts first), a false is written,
// the enumerations never set are left out.
soap::RemotablePtr EnvioComDoisCTesEUmaAverbacao()
{
    auto envio = std::make_unique<EnvioCancelamentoCarga>();
    envio->SetProtocoloCarga(81234);
    envio->SetDuplicarCarga(false);
    envio->SetCancelarDocumentosEmitidosNoVuzoredudo(true);
    envio->SetMotivoCancelamento(QStringLiteral("Pedido desistido"));
    soap::MessageList<EnvioCancelamentoCTe2> ctes;
    for (const char *chave :
         {"42240112345678000195570010000001231000001230", "42240112345678000195570010000001241000001241"}) {
        EnvioCancelamentoCTe2 *cte = ctes.AddNew();
        cte->SetChaveCTe(QString::fromLatin1(chave));
        cte->SetDataCancelamento(Momento("2024-01-15T10:30:00"));
    }
    envio->SetCTes(std::move(ctes));
    soap::MessageList<EnvioCancelamentoAverbacaoCTe2> averbacoes;
    EnvioCancelamentoAverbacaoCTe2 *averbacao = averbacoes.AddNew();
    averbacao->SetCodigoIntegracao(0);
    averbacao->SetStatus(StatusAverbacaoCTe::Pendente);
    envio->SetAverbacaoCTes(std::move(averbacoes));
    return envio;
}

// Both justifications, the integration code spelt as the platform spells it,
// and the three enumerations at values past their first.
soap::RemotablePtr EnvioComJustificativas()
{
    auto envio = std::make_unique<EnvioCancelamentoCarga>();
    auto justificativa = std::make_unique<Justificativa2>();
    justificativa->SetCodigoIntegradao(QStringLiteral("J-9"));
    envio->SetJustificativa(std::move(justificativa));
    auto cancelamento = std::make_unique<JustificativaCancelamento2>();
    cancelamento->SetCodigo(3);
    cancelamento->SetDescricao(QString::fromUtf8("Erro de digita\xc3\xa7\xc3\xa3o"));
    envio->SetJustificativaCancelamento(std::move(cancelamento));
    envio->SetSituacao(SituacaoCancelamentoCarga::AgCancelamentoAverbacaoCTe);
    envio->SetSituacaoCargaNoCancelamento(SituacaoCarga::PendeciaDocumentos);
    envio->SetTipo(TipoCancelamentoCarga::Anulacao);
    envio->SetDataCancelamento(std::nullopt);
    return envio;
}

soap::RemotablePtr CargasCanceladasDoTransportador()
{
    auto retorno = std::make_unique<RetornoOfArrayOfCargaCancelamentog6I2ue_Sm>();
    soap::MessageList<CargaCancelamento3> canceladas;
    CargaCancelamento3 *primeira = canceladas.AddNew();
    primeira->SetProtocoloCarga(11);
    primeira->SetPossuiDocumentoCancelado(true);
    canceladas.AddNew()->SetProtocoloCancelamento(0);
    retorno->SetObjeto(std::move(canceladas));
    retorno->SetStatus(true);
    return retorno;
}

// The check of every case that instantiates the suite.
TEST_P(MensagensCargasGolden, BuiltWritesTheGoldenAndTheGoldenReadsBackByteForByte)
{
    goldencases::CheckGolden(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cancelamento, MensagensCargasGolden,
                         testing::Values(GoldenCase{{"EnvioComDoisCTesEUmaAverbacao"},
                                                    "Cancelamento-EnvioComCTes.xml",
                                                    EnvioComDoisCTesEUmaAverbacao},
                                         GoldenCase{{"EnvioComJustificativas"},
                                                    "Cancelamento-EnvioComJustificativas.xml",
                                                    EnvioComJustificativas},
                                         GoldenCase{{"CargasCanceladasDoTransportador"},
                                                    "Cancelamento-RetornoOfArrayOfCargaCancelamento.xml",
                                                    CargasCanceladasDoTransportador}),
                         casetable::CaseName);

// The answer's own namespace decides which of the two cancellation types an
// element is read into.
TEST(TiposCargasCancelamento, EachNamespaceReadsItsOwnCancellationType)
{
    const soap::TypeDescriptor *carga = Cargas().FindType(
        QString::fromLatin1(CargaCancelamento4::Type.nameSpace), QStringLiteral("CargaCancelamento"));
    const soap::TypeDescriptor *cancelamento = Cargas().FindType(
        QString::fromLatin1(CargaCancelamento3::Type.nameSpace), QStringLiteral("CargaCancelamento"));
    ASSERT_EQ(carga, &CargaCancelamento4::Type);
    ASSERT_EQ(cancelamento, &CargaCancelamento3::Type);
    EXPECT_EQ(carga->members.size(), 6u);
    EXPECT_EQ(cancelamento->members.size(), 5u);
    EXPECT_EQ(goldencases::ReadAnswer<CargaCancelamento4>(
                  "<SituacaoCancelamento>CancelamentoRejeitado</SituacaoCancelamento>")
                  ->SituacaoCancelamento(),
              RetornoSolicitacaoCancelamento::CancelamentoRejeitado);
    EXPECT_EQ(
        goldencases::ReadAnswer<CargaCancelamento3>("<ProtocoloCarga>7</ProtocoloCarga>")->ProtocoloCarga(),
        7);
}

TEST(TiposCargasCancelamento, AFullCancellationIsReleasedWhole)
{
    const long before = soap::TRemotable::LiveCount();
    {
        auto envio = EnvioComDoisCTesEUmaAverbacao();
        static_cast<EnvioCancelamentoCarga &>(*envio).SetJustificativa(std::make_unique<Justificativa2>());
        static_cast<EnvioCancelamentoCarga &>(*envio).SetJustificativaCancelamento(
            std::make_unique<JustificativaCancelamento2>());
        EXPECT_EQ(soap::TRemotable::LiveCount(), before + 6);
        EnvioCancelamentoCarga lida;
        soaptest::Fill(lida, 3);
        EXPECT_GT(soap::TRemotable::LiveCount(), before + 6);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

} // namespace
