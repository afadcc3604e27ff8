// The click path's parser: each kind of step as written, and the paths it
// refuses with their reason.

#include "ClickStep.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

namespace {

// Checks ParseClickPath from text alone, with no window involved. Each row of the first table must
// parse to exactly one step whose kind, control, text, cell, key and modifiers all match; each row
// of the second must be refused with a message that holds the expected fragment. Parsed and
// ParsedKey build the first table's rows and leave whatever a row does not mention at its default,
// and the test compares those defaults too.
struct ClickStepCase : casetable::NamedCase
{
    QString written;
    ClickStep::Kind kind = ClickStep::Click;
    QString control;
    QString text;
    // Empty when the step acts on a whole control. In a cell, row 0 goes with a key field and
    // value, while a row given by number leaves both of those empty.
    std::optional<GridCell> cell;
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Leaves key at 0 and modifiers at NoModifier, so each row built here also requires that its step
// carries no key.
ClickStepCase Parsed(std::string name, QString written, ClickStep::Kind kind, QString control,
                     QString text = {}, std::optional<GridCell> cell = std::nullopt)
{
    ClickStepCase c;
    c.name = std::move(name);
    c.written = std::move(written);
    c.kind = kind;
    c.control = std::move(control);
    c.text = std::move(text);
    c.cell = std::move(cell);
    return c;
}

// Passes an empty control and keeps Parsed's empty text and cell: a key step must name no control.
ClickStepCase ParsedKey(std::string name, QString written, int key,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ClickStepCase c = Parsed(std::move(name), std::move(written), ClickStep::Key, {});
    c.key = key;
    c.modifiers = modifiers;
    return c;
}

class ClickStepParse : public ::testing::TestWithParam<ClickStepCase>
{
};

TEST_P(ClickStepParse, ReadsTheStepAsWritten)
{
    const ClickStepCase &c = GetParam();
    QString error;
    const std::optional<std::vector<ClickStep>> steps = ParseClickPath(c.written, error);
    // An assertion that stops the test, because the lines below dereference the result.
    ASSERT_TRUE(steps) << error.toStdString();
    // Also catches a wrong split: if the escaped slashes in the date case were taken as
    // separators, it would give three steps.
    ASSERT_EQ(steps->size(), 1u);
    const ClickStep &step = steps->front();
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.control, c.control);
    // Qt compares a null and an empty QString as equal, so a row may write {} or "" for no text.
    EXPECT_EQ(step.text, c.text);
    // Once both sides agree on having a cell, testing c.cell alone is enough before reading
    // step.cell.
    ASSERT_EQ(step.cell.has_value(), c.cell.has_value());
    if (c.cell) {
        EXPECT_EQ(step.cell->row, c.cell->row);
        EXPECT_EQ(step.cell->keyField, c.cell->keyField);
        EXPECT_EQ(step.cell->keyValue, c.cell->keyValue);
        EXPECT_EQ(step.cell->field, c.cell->field);
    }
    EXPECT_EQ(step.key, c.key);
    EXPECT_EQ(step.modifiers, c.modifiers);
}

// C++ doubles each backslash: the date row is written 16\/12\/2025 and must read 16/12/2025. An
// equals inside the brackets belongs to the key, so [NUMERO_PEDIDO=9101].OBS=x=1 gives the value
// 9101 and the text x=1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickStepParse,
    ::testing::Values(
        Parsed("AControlIsClicked", "B_Altera", ClickStep::Click, "B_Altera"),
        Parsed("ACellIsClicked", "cxGrid1DBTableView1[ID=73].CODIGO_PRODUTO", ClickStep::Click,
               "cxGrid1DBTableView1", "", GridCell{0, "ID", "73", "CODIGO_PRODUTO"}),
        Parsed("TypeTakesTheTextAfterTheFirstEquals", "type:DBMemo2=a=b c", ClickStep::Type, "DBMemo2",
               "a=b c"),
        Parsed("TypeMayTypeNothing", "type:DBEdit1=", ClickStep::Type, "DBEdit1", ""),
        Parsed("AnEscapedSlashIsPartOfTheText", "type:Data=16\\/12\\/2025", ClickStep::Type, "Data",
               "16/12/2025"),
        Parsed("AnEscapedBackslashIsOne", "type:DBMemo2=a\\\\b", ClickStep::Type, "DBMemo2", "a\\b"),
        Parsed("PickTakesACaptionWithSpaces", "pick:cxDBRadioGroup2=Cupom de Venda", ClickStep::Pick,
               "cxDBRadioGroup2", "Cupom de Venda"),
        Parsed("AGridRowByItsNumber", "type:DBGrid1[2].QUANTIDADE=12", ClickStep::Type, "DBGrid1", "12",
               GridCell{2, {}, {}, "QUANTIDADE"}),
        Parsed("AGridRowByAKeyHoldingAnEquals", "type:view_Pedido[NUMERO_PEDIDO=9101].OBS=x=1",
               ClickStep::Type, "view_Pedido", "x=1", GridCell{0, "NUMERO_PEDIDO", "9101", "OBS"}),
        Parsed("TickACheckBox", "tick:chkAtivos", ClickStep::Tick, "chkAtivos"),
        Parsed("UntickACell", "untick:view_Pedido[3].SELECIONA", ClickStep::Untick, "view_Pedido", "",
               GridCell{3, {}, {}, "SELECIONA"}),
        ParsedKey("APlainKey", "key:Enter", Qt::Key_Return),
        ParsedKey("AKeyWithTwoModifiers", "key:Ctrl+Shift+Del", Qt::Key_Delete,
                  Qt::ControlModifier | Qt::ShiftModifier),
        ParsedKey("AFunctionKey", "key:F3", Qt::Key_F3),
        ParsedKey("ALetterKeyInAnyCase", "key:alt+p", Qt::Key_P, Qt::AltModifier)),
    casetable::CaseName);

// The reason is a fragment of the message, so a row can pin the step number or just the
// explanation.
struct ClickPathRefusal : casetable::NamedCase
{
    QString path;
    QString reason;
};

class ClickPathRefused : public ::testing::TestWithParam<ClickPathRefusal>
{
};

TEST_P(ClickPathRefused, NamesTheStepAndTheReason)
{
    const ClickPathRefusal &c = GetParam();
    QString error;
    // Refusal is an empty optional; a path parsed to an empty list of steps would count as
    // accepted and fail here.
    EXPECT_FALSE(ParseClickPath(c.path, error));
    EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
}

// Steps count from 1, and one bad step refuses the whole path: B_Altera//tbsItem splits into
// B_Altera, nothing and tbsItem, so step 2 is named although step 1 is valid. Grid rows count from
// 1 too, hence the refusal of [0].
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickPathRefused,
    ::testing::Values(
        ClickPathRefusal{
            {"AnEmptyStep"}, "B_Altera//tbsItem", "o passo 2 de --click \"B_Altera//tbsItem\" está vazio"},
        ClickPathRefusal{{"AnUnknownKind"},
                         "B_Novo/digite:DBEdit1=1",
                         "o passo 2 de --click (\"digite:DBEdit1=1\"): "
                         "\"digite:\" não é um passo"},
        ClickPathRefusal{{"TypeWithoutText"}, "type:DBEdit1", "escreva type:NOME=TEXTO"},
        ClickPathRefusal{{"PickWithoutItem"}, "pick:cxDBRadioGroup2", "escreva pick:NOME=ITEM"},
        ClickPathRefusal{{"PickInACell"}, "pick:DBGrid1[1].TIPO=A", "pick: escolhe num controle"},
        ClickPathRefusal{{"AnUnknownKey"}, "key:Ctrl+Banana", "tecla desconhecida \"Ctrl+Banana\""},
        ClickPathRefusal{{"AnUnknownModifier"}, "key:Meta+A", "tecla desconhecida"},
        ClickPathRefusal{
            {"ARowNumberBelowOne"}, "tick:DBGrid1[0].ATIVO", "célula inválida \"DBGrid1[0].ATIVO\""},
        ClickPathRefusal{{"ACellWithoutItsField"}, "tick:DBGrid1[1]", "célula inválida"},
        ClickPathRefusal{{"AKeyRowWithoutItsValue"}, "tick:DBGrid1[ID=].ATIVO", "célula inválida"},
        ClickPathRefusal{{"ATickWithoutAName"}, "tick:", "falta o nome do controle"}),
    casetable::CaseName);

} // namespace
