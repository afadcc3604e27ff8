/*
 * Checks how an edit mask turns stored text into shown text, first through FormatMaskText alone
 * and then through a dataset's fields. The table of cases gives a mask, the stored text and the
 * text expected on screen. The field test adds that the mask touches DisplayText only, while Text
 * and AsString keep the stored value.
 */
#include "CaseTable.h"
#include "EditMask.h"
#include "TClientDataSet.h"
#include "TField.h"

#include <gtest/gtest.h>

namespace {

struct MaskTextCase : casetable::NamedCase
{
    QString mask;
    QString stored;
    QString shown;
};

class MaskText : public ::testing::TestWithParam<MaskTextCase>
{
};

} // namespace

TEST_P(MaskText, ShowsTheStoredTextThroughTheMask)
{
    EXPECT_EQ(FormatMaskText(GetParam().mask, GetParam().stored), GetParam().shown);
}

// A mask has up to three parts between semicolons: the pattern, a flag that is 0 when the literals
// are not stored, and the character shown for a blank place. So 3456789 fills seven places of the
// fourteen and shows as 34.567.89_/____-__, its literals still in place. With a space as blank, 12
// under 000-000 gives 12, a space, the dash and three spaces.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskText,
    ::testing::Values(
        MaskTextCase{{"Cnpj"}, "99.999.999/9999-99;0;_", "34567890000113", "34.567.890/0001-13"},
        MaskTextCase{{"Cpf"}, "999.999.999-99;0;_", "12345678909", "123.456.789-09"},
        MaskTextCase{{"PostalCode"}, "00000-000;0;_", "88010100", "88010-100"},
        MaskTextCase{{"StoredWithLiterals"}, "00000-000;1;_", "88010-100", "88010-100"},
        MaskTextCase{{"NoLiteralFlagKeepsThem"}, "00000-000", "88010-100", "88010-100"},
        MaskTextCase{{"PlateInUpperCase"}, ">LLL-0000;0;_", "abc1234", "ABC-1234"},
        MaskTextCase{{"ShortTextShowsBlanks"}, "99.999.999/9999-99;0;_", "3456789", "34.567.89_/____-__"},
        MaskTextCase{{"OwnBlank"}, "000-000;0; ", "12", "12 -   "},
        MaskTextCase{{"EscapedPlaceIsALiteral"}, "\\0-00;0;_", "12", "0-12"},
        MaskTextCase{{"EmptyTextShowsEmpty"}, "99.999.999/9999-99;0;_", "", ""},
        MaskTextCase{{"NoMask"}, "", "34567890000113", "34567890000113"}),
    casetable::CaseName);

// A field shows through its mask and is edited as stored; numbers keep
// their own display format.
TEST(FieldEditMask, DisplayTextGoesThroughTheMaskAndTextStaysAsStored)
{
    TClientDataSet cds;
    cds.FieldDefs->Add(QStringLiteral("CGC"), ftString, 20);
    cds.FieldDefs->Add(QStringLiteral("VALOR"), ftFloat);
    cds.CreateDataSet();
    cds.Append();
    TField *cgc = cds.FieldByName(QStringLiteral("CGC"));
    cgc->SetAsString(QStringLiteral("34567890000113"));
    cds.FieldByName(QStringLiteral("VALOR"))->SetAsFloat(12);
    cds.Post();

    // The mask is set after the value is stored, so it must act when the text is shown and not
    // when it is assigned.
    cgc->EditMask = QStringLiteral("99.999.999/9999-99;0;_");
    EXPECT_EQ(cgc->DisplayText(), QStringLiteral("34.567.890/0001-13"));
    EXPECT_EQ(cgc->Text(), QStringLiteral("34567890000113"));
    EXPECT_EQ(cgc->AsString(), QStringLiteral("34567890000113"));

    TField *valor = cds.FieldByName(QStringLiteral("VALOR"));
    valor->EditMask = QStringLiteral("99;0;_");
    EXPECT_EQ(valor->DisplayText(), QStringLiteral("12"));

    // The record was posted above, so it goes back to edit state before the field is cleared. A
    // cleared field shows no literals or blanks of its mask.
    cds.Edit();
    cgc->Clear();
    EXPECT_EQ(cgc->DisplayText(), QString()) << "an empty document shows nothing";
}
