// The values no plain C++ type carries faithfully: date-times and decimals
// kept as their text, ownership of messages and lists.

#include "ContratoTeste.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

using namespace contratoteste;

namespace {

// Runs tables of texts through the date-time and decimal parsers, then builds the same values from
// QDateTime and double, and last follows messages through holder, slot and list. Each table row
// derives from casetable::NamedCase, so its first braces hold the name and the rest the input and
// the expected outcome. The parameterised tests check acceptance first and look at the value only
// when there is one. The ownership test works on counts of live objects, taken before its inner
// scope and again after it.
struct DateTimeTextCase : casetable::NamedCase
{
    // Given to Parse as it stands, with the spaces of the SpacesAround row still on it.
    QString text;
    bool valid;
    // Compared only for accepted texts; the refused rows carry false just to fill the place.
    bool hasZone;
};

class DateTimeText : public testing::TestWithParam<DateTimeTextCase>
{
};

TEST_P(DateTimeText, IsKeptAsReadOrRefused)
{
    const auto value = soap::XsDateTime::Parse(GetParam().text);
    // An assertion rather than an expectation: a text accepted against its row ends the case here,
    // before its value is examined.
    ASSERT_EQ(value.has_value(), GetParam().valid);
    if (value) {
        // Only outer spaces may go. The seven fraction digits of .1234567 must come back whole,
        // though a QDateTime counts no finer than milliseconds, so the text cannot be rebuilt from
        // one.
        EXPECT_EQ(value->Text(), GetParam().text.trimmed());
        EXPECT_EQ(value->HasZone(), GetParam().hasZone);
        EXPECT_TRUE(value->ToDateTime().isValid());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, DateTimeText,
    testing::Values(DateTimeTextCase{{"WithoutZone"}, "2024-05-22T08:00:00", true, false},
                    DateTimeTextCase{{"Utc"}, "2024-05-22T08:00:00Z", true, true},
                    DateTimeTextCase{
                        {"WithOffsetAndFraction"}, "2024-05-22T08:00:00.1234567-03:00", true, true},
                    DateTimeTextCase{{"SpacesAround"}, " 2024-05-22T08:00:00 ", true, false},
                    DateTimeTextCase{{"DateOnly"}, "2024-05-22", false, false},
                    DateTimeTextCase{{"BrazilianText"}, "22/05/2024 08:00", false, false},
                    DateTimeTextCase{{"MonthThirteen"}, "2024-13-22T08:00:00", false, false},
                    DateTimeTextCase{{"BadZone"}, "2024-05-22T08:00:00+3", false, false},
                    DateTimeTextCase{{"EmptyFraction"}, "2024-05-22T08:00:00.", false, false}),
    casetable::CaseName);

TEST(Values, DateTimesBuiltTellTheirZone)
{
    const QDate dia(2024, 5, 22);
    EXPECT_EQ(soap::XsDateTime::FromDateTime(QDateTime(dia, QTime(8, 0))).Text(), "2024-05-22T08:00:00");
    // Five milliseconds are padded to .005, while the whole second above gets no fraction at all.
    // A local QDateTime gets no zone suffix, a UTC one gets Z.
    EXPECT_EQ(soap::XsDateTime::FromDateTime(QDateTime(dia, QTime(8, 0, 0, 5), Qt::UTC)).Text(),
              "2024-05-22T08:00:00.005Z");
    // The offset is in seconds: -3 * 3600 is -10800, written as -03:00.
    EXPECT_EQ(
        soap::XsDateTime::FromDateTime(QDateTime(dia, QTime(8, 0), Qt::OffsetFromUTC, -3 * 3600)).Text(),
        "2024-05-22T08:00:00-03:00");
}

struct DecimalTextCase : casetable::NamedCase
{
    QString text;
    bool valid;
};

class DecimalText : public testing::TestWithParam<DecimalTextCase>
{
};

TEST_P(DecimalText, IsKeptAsItsTextOrRefused)
{
    const auto value = soap::XsDecimal::Parse(GetParam().text);
    ASSERT_EQ(value.has_value(), GetParam().valid);
    if (value) {
        // Compared without trimming or normalising: 12.50 keeps its zero, and the 24 digits before
        // the point in ManyDigits are more than a double could hold.
        EXPECT_EQ(value->Text(), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, DecimalText,
    testing::Values(DecimalTextCase{{"TrailingZeroKept"}, "12.50", true},
                    DecimalTextCase{{"Negative"}, "-0.005", true},
                    DecimalTextCase{{"LeadingPoint"}, ".5", true},
                    DecimalTextCase{{"TrailingPoint"}, "7.", true},
                    DecimalTextCase{{"ManyDigits"}, "123456789012345678901234.5678", true},
                    DecimalTextCase{{"Comma"}, "1,5", false}, DecimalTextCase{{"Exponent"}, "1e3", false},
                    DecimalTextCase{{"TwoPoints"}, "1.2.3", false}, DecimalTextCase{{"SignOnly"}, "-", false},
                    DecimalTextCase{{"Empty"}, "", false}),
    casetable::CaseName);

TEST(Values, DecimalsFromNumbersAreRounded)
{
    // The second argument is the number of decimals: 12.5 with 2 is padded to 12.50, and 2/3 with
    // 3 is rounded up to 0.667.
    EXPECT_EQ(soap::XsDecimal::FromDouble(12.5, 2).Text(), "12.50");
    EXPECT_EQ(soap::XsDecimal::FromDouble(2.0 / 3, 3).Text(), "0.667");
    EXPECT_THROW(soap::XsDecimal::FromDouble(std::nan(""), 2), soap::ESOAPException);
}

// A holder owns alone: a replaced object comes back to the caller, a list
// replaced comes back whole, and freeing the holder frees the rest.
TEST(Values, HoldersOwnAloneAndHandBackWhatTheyReplace)
{
    // Taken as a base, so that objects alive outside this test do not disturb the sums below.
    const long before = soap::TRemotable::LiveCount();
    {
        Opcional holder;
        soap::RemotablePtr slot;
        // The slot was empty, so nothing comes back, yet the flag passed along is raised.
        EXPECT_FALSE(soap::Exchange(slot, holder.FPedidoA_Specified, std::make_unique<Pedido>()));
        EXPECT_TRUE(holder.FPedidoA_Specified);
        std::unique_ptr<Pedido> first = soap::Exchange(slot, std::make_unique<Pedido>());
        ASSERT_TRUE(first);
        // The three are the holder, the Pedido now in the slot and the one just handed back in
        // first.
        EXPECT_EQ(soap::TRemotable::LiveCount(), before + 3);
        first.reset();

        soap::MessageList<Pedido> pedidos;
        pedidos.AddNew()->FNumero = 1;
        // A null item counts as an item: the list has size 2 and must still have it when it comes
        // back.
        pedidos.Add(nullptr);
        bool flag = false;
        EXPECT_EQ(soap::ExchangeList(holder.FPedidos, flag, std::move(pedidos)).size(), 0u);
        EXPECT_TRUE(flag);
        soap::MessageList<Pedido> back =
            soap::ExchangeList(holder.FPedidos, flag, soap::MessageList<Pedido>());
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0]->FNumero, 1);
        EXPECT_EQ(back.Items()[1], nullptr);
        // The list and the slot's Pedido both move into the holder, so the end of the scope must
        // bring the count back to its base.
        holder.FPedidos = std::move(back).Take();
        holder.FFilho = std::move(slot);
    }
    EXPECT_EQ(soap::TRemotable::LiveCount(), before);
}

} // namespace
