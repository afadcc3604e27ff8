#include "Dialogs.h"
#include "FileDialogs.h"
#include "ScriptedDialogs.h"
#include "TApplication.h"
#include "TForm.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

TEST(ScriptedDialogs, RecordsEveryDialogAndAnswersFromTheQueue)
{
    ScriptedDialogs dialogs;
    // Answers are used in the order they are queued: yes for the confirmation, no for the message
    // box, OK for the plain message, and "12" for the input box.
    dialogs.Answer(mrYes).Answer(mrNo).Answer(mrOk).AnswerInput(QString("12"));

    EXPECT_EQ(MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo), mrYes);
    // The queued mrNo comes back as IDNO, the value that callers of MessageBox compare with.
    EXPECT_EQ(Application.MessageBox("Confirma?\rSim ou não.", ".:: Atenção ::.", MB_YESNO | MB_ICONWARNING),
              IDNO);
    ShowMessage("Exportação do grid concluída.");
    EXPECT_EQ(InputBox("Quantidade", "Informe a quantidade", "1"), "12");

    ASSERT_EQ(dialogs.Messages().size(), 4u);
    const auto &dlg = dialogs.Messages()[0];
    EXPECT_EQ(dlg.kind, DialogKind::MessageDlg);
    // The call gave no caption; this one and the question icon both follow from mtConfirmation.
    EXPECT_EQ(dlg.caption, "Confirmação");
    EXPECT_EQ(dlg.icon, DialogIcon::Question);
    EXPECT_EQ(dlg.buttons, (std::vector<int>{mrYes, mrNo}));
    const auto &box = dialogs.Messages()[1];
    EXPECT_EQ(box.kind, DialogKind::MessageBox);
    EXPECT_EQ(box.caption, ".:: Atenção ::.");
    // The record keeps the text as the caller wrote it, with its carriage return not yet turned
    // into a line break.
    EXPECT_EQ(box.text, "Confirma?\rSim ou não.");
    EXPECT_EQ(box.icon, DialogIcon::Warning);
    EXPECT_EQ(dialogs.Messages()[2].buttons, (std::vector<int>{mrOk}));
    EXPECT_EQ(dialogs.Messages()[3].kind, DialogKind::InputBox);
    EXPECT_EQ(dialogs.PendingAnswers(), 0);
}

TEST(ScriptedDialogs, CancelledInputBoxGivesTheDefault)
{
    ScriptedDialogs dialogs;
    // An input answer without a value stands for Cancel, which is not the same as an empty text.
    dialogs.AnswerInput(std::nullopt);
    EXPECT_EQ(InputBox("Quantidade", "Informe", "1"), "1");
}

TEST(ScriptedDialogs, UnexpectedDialogFailsTheTestAndAnswersCancel)
{
    ScriptedDialogs dialogs;
    int answer = 0;
    // The statement runs inside the macro, which expects exactly one non-fatal failure with this
    // text. The call still returns, with Cancel, so the code under test can carry on.
    EXPECT_NONFATAL_FAILURE(answer = MessageDlg("Atenção! Sem resposta.", mtWarning, mbOKCancel),
                            "Unexpected message box: Atenção! Sem resposta.");
    EXPECT_EQ(answer, mrCancel);
}

// Queued answers come first; the unscripted answer takes the boxes after
// them, each still recorded.
TEST(ScriptedDialogs, UnscriptedAnswerTakesTheBoxesNoAnswerIsQueuedFor)
{
    ScriptedDialogs dialogs;
    // The fallback answers with the first button of whichever box it is given: mrYes for the
    // second question and OK for the plain message. It does not touch the first question, which
    // uses up the queued mrNo.
    dialogs.Answer(mrNo).AnswerUnscripted([](const MessageRequest &box) { return box.buttons.front(); });
    EXPECT_EQ(MessageDlg("Gravar?", mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(MessageDlg("Gravar de novo?", mtConfirmation, mbYesNo), mrYes);
    ShowMessage("Falhou.");
    EXPECT_EQ(dialogs.Texts(), (QStringList{"Gravar?", "Gravar de novo?", "Falhou."}));
}

TEST(ScriptedDialogs, AnswerThatIsNoButtonOfTheDialogFailsTheTest)
{
    ScriptedDialogs dialogs;
    dialogs.Answer(mrYes);
    EXPECT_NONFATAL_FAILURE(MessageDlg("Só OK", mtInformation, mbOKOnly), "not a button");
}

TEST(ScriptedDialogs, UnusedAnswersFailTheTest)
{
    // The inner block ends the object's life inside the macro, because the leftover answer is only
    // reported when the object is destroyed.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.Answer(mrOk);
        },
        "never used");
}

TEST(ScriptedDialogs, FileDialogsTakeScriptedFilesAndRecordTheirRequest)
{
    ScriptedDialogs dialogs;
    // The three answers serve the save dialog's two calls and the print dialog: a file, then a
    // cancel, then an accepted print.
    dialogs.AnswerFile(QString("/tmp/grid.xlsx")).AnswerFile(std::nullopt).AnswerPrint(true);
    TForm form;
    auto *save = new TSaveDialog(&form);
    save->SetTitle("Exportar dados do grid");
    save->SetFilter("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
    save->SetDefaultExt("Null");
    ASSERT_TRUE(save->Execute());
    EXPECT_EQ(save->FileName(), "/tmp/grid.xlsx");
    EXPECT_FALSE(save->Execute());
    EXPECT_EQ(save->FileName(), "/tmp/grid.xlsx") << "a cancelled dialog keeps the last name";
    // Only the two calls of the save dialog count as file requests, the cancelled one among them.
    // The print dialog runs after this check.
    ASSERT_EQ(dialogs.FileRequests().size(), 2u);
    EXPECT_TRUE(dialogs.FileRequests()[0].save);
    EXPECT_EQ(dialogs.FileRequests()[0].title, "Exportar dados do grid");
    EXPECT_TRUE((new TPrintDialog(&form))->Execute());
}

namespace {

// One combination of flags with the buttons, in order, and the icon and default button it must
// give.
struct BoxCase
{
    const char *name;
    int flags;
    std::vector<int> buttons;
    DialogIcon icon;
    int defaultButton;
};

class MessageBoxFlags : public ::testing::TestWithParam<BoxCase>
{
};

} // namespace

TEST_P(MessageBoxFlags, GiveButtonsIconAndDefault)
{
    const MessageRequest r = MessageBoxRequest("x", "c", GetParam().flags);
    EXPECT_EQ(r.buttons, GetParam().buttons);
    EXPECT_EQ(r.icon, GetParam().icon);
    EXPECT_EQ(r.defaultButton, GetParam().defaultButton);
}

// MB_DEFBUTTON2 and MB_DEFBUTTON3 pick the default by position, so the second of yes and no is
// mrNo and the third of yes, no and cancel is mrCancel. Without such a flag the first button is
// the default, and without an icon flag there is no icon.
INSTANTIATE_TEST_SUITE_P(
    Windows, MessageBoxFlags,
    ::testing::Values(
        BoxCase{"OkPlain", MB_OK, {mrOk}, DialogIcon::None, mrOk},
        BoxCase{"YesNoWarning", MB_YESNO | MB_ICONWARNING, {mrYes, mrNo}, DialogIcon::Warning, mrYes},
        BoxCase{"YesNoQuestionSecond",
                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                {mrYes, mrNo},
                DialogIcon::Question,
                mrNo},
        BoxCase{"YesNoCancelThird",
                MB_YESNOCANCEL | MB_DEFBUTTON3,
                {mrYes, mrNo, mrCancel},
                DialogIcon::None,
                mrCancel},
        BoxCase{"OkCancelError", MB_OKCANCEL | MB_ICONERROR, {mrOk, mrCancel}, DialogIcon::Error, mrOk},
        BoxCase{"RetryCancelInfo",
                MB_RETRYCANCEL | MB_ICONINFORMATION,
                {mrRetry, mrCancel},
                DialogIcon::Information,
                mrRetry}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DialogText, CarriageReturnsBecomeLineBreaks)
{
    EXPECT_EQ(DialogText("Não foi possível incluir o pedido. \rMotivo"),
              "Não foi possível incluir o pedido. \nMotivo");
    // A carriage return followed by a line feed counts as one break, not two, and a lone carriage
    // return gives one as well.
    EXPECT_EQ(DialogText("a\r\nb\rc"), "a\nb\nc");
}

TEST(DialogText, FileFiltersBecomeQtFilters)
{
    // The filter alternates description and pattern. Each pattern goes in brackets after its
    // description, even when the description already names one, and the pairs are joined with two
    // semicolons.
    EXPECT_EQ(QtFileFilter("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"),
              "Excel XLSX (*.xlsx) (*.XLSX);;Excel XLS (*.xls) (*.XLS)");
    // Several patterns for one description are split by semicolons on the way in and by spaces in
    // Qt's form.
    EXPECT_EQ(QtFileFilter("Imagens|*.png;*.jpg"), "Imagens (*.png *.jpg)");
    EXPECT_EQ(QtFileFilter(""), "");
}
