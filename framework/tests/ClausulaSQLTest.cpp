#include "ClausulaSQL.h"

#include <gtest/gtest.h>

TEST(ClausulaSQL, Placeholder) { EXPECT_EQ(NomeEntreAspas("A\"B"), "\"A\"\"B\""); }
