#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TForm.h"

#include <gtest/gtest.h>

TEST(Component, ClassNameIsTheOwnClass)
{
    TForm form;
    auto *b = new TSpeedButton(&form);
    EXPECT_EQ(b->ClassName(), "TSpeedButton");
}
