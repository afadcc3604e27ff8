// The message types only the loads port carries: the load record released
// whole, its places that share a type each owning its own object, and bad
// answers ending with an error that names the element, nothing half-built
// left alive.

#include "LoadsContract.h"
#include "VuzoredudoCarga.h"
#include "VuzoredudoEnumeradores.h"
#include "VuzoredudoFilial.h"
#include "VuzoredudoFrete.h"
#include "VuzoredudoFrota.h"
#include "VuzoredudoLocalidade.h"
#include "VuzoredudoLogistica.h"
#include "VuzoredudoPessoas.h"
#include "VuzoredudoUsuarios.h"
#include "WebServiceCarga.h"

#include "BadAnswers.h"
#include "GoldenCases.h"
#include "SoleOwnership.h"

#include "MessageFiller.h"

#include "Descriptors.h"
#include "Remotable.h"
#include "SoapExceptions.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

using namespace transporte;
using goldencases::Cargas;

namespace {

// Checks ownership first at compile time and then by counting live objects. The assertions go
// through setters of the load record, many of them in pairs that take the same type, such as
// sender and recipient or origin and destination. The release tests fill or build a record and
// expect the counter to return to its starting value. The remaining tests feed unreadable answers
// to badanswers::ExpectReadError, as a table of cases and as one deeply nested answer.
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetRemetente), CargaIntegracao2, Pessoa2>);
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetDestinatario), CargaIntegracao2, Pessoa2>);
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetVuzoredudo), CargaIntegracao2, Pessoa2>);
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetTomador), CargaIntegracao2, Pessoa2>);
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetFilial), CargaIntegracao2, Filial2>);
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetFilialVenda), CargaIntegracao2, Filial2>);
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetVeiculo), CargaIntegracao2, Veiculo2>);
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetVeiculoDaNota), CargaIntegracao2, Veiculo2>);
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetViagem), CargaIntegracao2, Viagem2>);
static_assert(
    TakesSoleOwnership<decltype(&CargaIntegracao2::SetViagemLongoCurso), CargaIntegracao2, Viagem2>);
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetOrigem), CargaIntegracao2, Endereco2>);
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetDestino), CargaIntegracao2, Endereco2>);
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetPortoOrigem), CargaIntegracao2, Porto2>);
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetPortoDestino), CargaIntegracao2, Porto2>);
static_assert(TakesSoleOwnership<decltype(&CargaIntegracao2::SetValorFrete), CargaIntegracao2, FreteValor2>);
static_assert(
    TakesSoleOwnership<decltype(&CargaIntegracao2::SetFuncionarioGerente), CargaIntegracao2, Funcionario2>);
static_assert(
    TakesSoleOwnership<decltype(&CargaIntegracao2::SetZonaTransporte), CargaIntegracao2, TipoDetalhe2>);
static_assert(
    TakesSoleOwnership<decltype(&CargaIntegracao2::SetDetalheEntrega), CargaIntegracao2, TipoDetalhe2>);
// Extends the rule one level down: the employee record held by a load is itself the sole owner of
// its access profile.
static_assert(TakesSoleOwnership<decltype(&Funcionario2::SetPerfilAcesso), Funcionario2, PerfilAcesso2>);
// A copied record would leave two owners for the objects it holds, so copying must be refused by
// the compiler. Adding a copy constructor to one of these types breaks the build here.
static_assert(!std::is_copy_constructible_v<CargaIntegracao2> &&
              !std::is_copy_constructible_v<Funcionario2> &&
              !std::is_copy_constructible_v<FreteNegociadoAprovador2>);

TEST(TiposCargasPosse, AFullLoadRecordIsReleasedWhole)
{
    const long before = soap::TRemotable::LiveCount();
    {
        CargaIntegracao carga;
        soaptest::Fill(carga, 3);
        // A lower bound, not an exact count, so that new fields do not break the test. It guards
        // the final check, which would also pass if the filling had created nothing.
        EXPECT_GT(soap::TRemotable::LiveCount(), before + 200);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

// Weekdays are plain values: the days hold no objects to free.
TEST(TiposCargasPosse, RestrictedWeekdaysHoldNoObjects)
{
    const long before = soap::TRemotable::LiveCount();
    auto carga = std::make_unique<CargaIntegracao>();
    // The setter takes the days as integers, hence the explicit conversions from the enumeration.
    carga->SetDiasRestricaoEntrega({int(DiaSemana::Segunda), int(DiaSemana::Terca), int(DiaSemana::Sexta)});
    // The one object is the load itself; three weekdays add nothing to the count.
    EXPECT_EQ(soap::TRemotable::LiveCount(), before + 1);
    carga.reset();
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

using badanswers::BadAnswerCase;

// A suite local to this file, so its cases can sit beside the types they concern; the parameter is
// the shared bad-answer case, and the check is delegated to the shared helper.
class RespostasInvalidas : public testing::TestWithParam<BadAnswerCase>
{
};

TEST_P(RespostasInvalidas, EndWithAnErrorNamingTheElementAndLeaveNothingAlive)
{
    badanswers::ExpectReadError(GetParam());
}

// Rows give the type to read, the body and a text expected in the error. 3000000000 is well formed
// but exceeds 2147483647, the largest signed 32-bit value, so it must be refused and not wrapped.
// The truncated record expects "elemento Remetente" rather than the bare name, because "Remetente"
// also occurs as text in the body.
INSTANTIATE_TEST_SUITE_P(Cases, RespostasInvalidas,
                         testing::Values(
                             BadAnswerCase{
                                 {"UnknownSituacaoCarga"},
                                 &CargaIntegracao2::Type,
                                 "<NumeroCarga>C1</NumeroCarga><SituacaoCarga>Extraviada</SituacaoCarga></m>",
                                 "SituacaoCarga"},
                             BadAnswerCase{{"ProtocoloNotANumber"},
                                           &PerfilAcesso2::Type,
                                           "<Descricao>P</Descricao><Protocolo>doze</Protocolo></m>",
                                           "Protocolo"},
                             BadAnswerCase{{"ProtocoloCargaPast32Bits"},
                                           &CargaIntegracao2::Type,
                                           "<ProtocoloCarga>3000000000</ProtocoloCarga></m>",
                                           "ProtocoloCarga"},
                             BadAnswerCase{{"UnknownSituacaoRetornoFreteRota"},
                                           &FreteRota2::Type,
                                           "<situacao>Valido</situacao></m>",
                                           "situacao"},
                             BadAnswerCase{{"TruncatedLoadRecord"},
                                           &CargaIntegracao2::Type,
                                           "<NumeroCarga>C1</NumeroCarga><Remetente><RazaoSocial>Remetente",
                                           "elemento Remetente"}),
                         casetable::CaseName);

// A hostile answer nesting borders without end stops at the reader's depth
// limit with an error naming the element, and what was read is released.
TEST(TiposCargasRecursivas, TenThousandOtherSidesEndWithTheDepthError)
{
    // Two texts are given: the element name alone could also appear in another read error, while
    // "níveis" ties the failure to the nesting depth. The type can nest without end because the
    // other side of a border is itself a border.
    badanswers::ExpectReadError(
        Fronteira2::Type,
        badanswers::Nested(Fronteira2::Type, "<FronteiraOutroLado>", "</FronteiraOutroLado>"),
        {"níveis", "FronteiraOutroLado"});
}

} // namespace
