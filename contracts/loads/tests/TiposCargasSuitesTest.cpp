// The checks of the suites the loads port's own types share; their cases are
// instantiated beside the types they build.

#include "CargasSuites.h"
#include "GoldenCases.h"

#include <gtest/gtest.h>

TEST_P(TiposCargasGoldenProprios, BuiltWritesTheGoldenAndTheGoldenReadsBackByteForByte)
{
    goldencases::CheckGolden(GetParam());
}

TEST_P(TiposCargasRespostasInvalidasProprias, EndWithAnErrorNamingTheElementAndLeaveNothingAlive)
{
    badanswers::ExpectReadError(GetParam());
}
