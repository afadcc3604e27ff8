#pragma once

// The two suites the loads port's own types share, each instantiated per
// group of types in its own file: the golden writings (GoldenCases.h) and
// the bad answers (BadAnswers.h), which end with an error that names the
// element, nothing half-built left alive.

#include "BadAnswers.h"
#include "GoldenCases.h"

#include <gtest/gtest.h>

class TiposCargasGoldenProprios : public testing::TestWithParam<goldencases::GoldenCase>
{
};

class TiposCargasRespostasInvalidasProprias : public testing::TestWithParam<badanswers::BadAnswerCase>
{
};
