/*
 * Checks how a Variant converts to text, number and date, and when two of them are equal. A table
 * drives the plain conversions, one row for each kind of value; the other tests cover Null,
 * equality and the conversions that must raise EConvertError.
 */
#include "Exceptions.h"
#include "Variant.h"

#include <gtest/gtest.h>

namespace {

struct ConversionCase
{
    const char *name;
    Variant value;
    QString text;
    double number;
};

class VariantConversions : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(VariantConversions, ConvertToTextAndNumber)
{
    const auto &c = GetParam();
    EXPECT_EQ(c.value.ToString(), c.text);
    EXPECT_DOUBLE_EQ(c.value.ToDouble(), c.number);
}

// The texts expected here use a decimal comma and put the day first. A date's number is its day
// number, so 15 December 2026 reads as 46371.
INSTANTIATE_TEST_SUITE_P(
    Values, VariantConversions,
    ::testing::Values(ConversionCase{"Null", Variant(), QString(), 0.0},
                      ConversionCase{"Integer", Variant(42), QStringLiteral("42"), 42.0},
                      ConversionCase{"Double", Variant(1234.5), QStringLiteral("1234,5"), 1234.5},
                      ConversionCase{"TextWithComma", Variant(QStringLiteral("2,5")), QStringLiteral("2,5"),
                                     2.5},
                      ConversionCase{"Boolean", Variant(true), QStringLiteral("True"), 1.0},
                      ConversionCase{"Date", Variant(TDateTime::EncodeDate(2026, 12, 15)),
                                     QStringLiteral("15/12/2026"), 46371.0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Variant, NullIsNullAndEqualityCrossesNumberKinds)
{
    EXPECT_TRUE(VarIsNull(Variant()));
    EXPECT_TRUE(VarIsNull(Null));
    // An empty text is still a text, so it must not count as Null.
    EXPECT_FALSE(VarIsNull(Variant(QString())));
    EXPECT_EQ(Variant(2), Variant(2.0));
    // Integer and double compare by value, but a number never equals its text here, nor does Null
    // equal zero.
    EXPECT_FALSE(Variant(2) == Variant(QStringLiteral("2")));
    EXPECT_FALSE(Variant() == Variant(0));
}

TEST(Variant, BadTextRaisesConvertError)
{
    EXPECT_THROW(Variant(QStringLiteral("abc")).ToDouble(), EConvertError);
    EXPECT_THROW(Variant::FromBlob(QByteArray("\x01")).ToDouble(), EConvertError);
    EXPECT_EQ(Variant(QStringLiteral("15/12/2026 10:00")).ToDateTime(),
              TDateTime::EncodeDate(2026, 12, 15) + TDateTime::EncodeTime(10, 0, 0).Val);
}

} // namespace
