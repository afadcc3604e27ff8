/*
 * Drives the modal dialog that asks for a reason and checks that ok is set only when a reason was
 * typed and confirmed. Each case queues its steps before ShowModal, and the results are read from
 * the global after the dialog has closed. If the dialog stays open after a warning, the step
 * closes it through SpeedButton1 so that the modal loop can end.
 */
#include "U_MotivoSintegra.h"

#include "CaseTable.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

enum class Confirmation { OkButton, Esc, CancelButton };

struct ReasonCase : casetable::NamedCase
{
    QString reason;
    Confirmation how;
    // Stands for both the message and the dialog staying open, since the two go together.
    bool warns;
    bool ok;
};

class MotivoSintegra : public ::testing::TestWithParam<ReasonCase>
{
protected:
    ~MotivoSintegra() override
    {
        if (F_MotivoSintegra)
            F_MotivoSintegra->Free();
        EXPECT_EQ(F_MotivoSintegra, nullptr);
    }

    ScriptedDialogs dialogs;
    ModalScript script;
    TForm caller;
};

void Confirm(TF_MotivoSintegra &dialog, Confirmation how)
{
    switch (how) {
    case Confirmation::OkButton:
        dialog.B_Sair->Click();
        break;
    case Confirmation::Esc:
        // Esc confirms here just as B_Sair does, so with an empty reason it warns instead of
        // closing.
        PressKey(Qt::Key_Escape);
        break;
    case Confirmation::CancelButton:
        dialog.SpeedButton1->Click();
        break;
    }
}

TEST_P(MotivoSintegra, ConfirmsOnlyWithAReason)
{
    const ReasonCase &c = GetParam();
    if (c.warns)
        dialogs.Answer(mrOk);
    bool stayedOpen = false;
    F_MotivoSintegra = CreateForm<TF_MotivoSintegra>(&caller);
    script.Then([&](TForm &form) {
        auto &d = static_cast<TF_MotivoSintegra &>(form);
        EXPECT_EQ(d.Caption(), "Motivo para Liberação do Pedido");
        EXPECT_FALSE(d.ok);
        d.Memo1->SetFocus();
        TypeText(c.reason);
        Confirm(d, c.how);
        // Lets queued events finish, so that the visibility read next reflects the confirmation.
        ProcessPending();
        stayedOpen = d.isVisible();
        if (stayedOpen) {
            EXPECT_FALSE(d.ok);
            d.SpeedButton1->Click();
        }
    });
    F_MotivoSintegra->ShowModal();

    EXPECT_EQ(F_MotivoSintegra->ok, c.ok);
    EXPECT_EQ(stayedOpen, c.warns);
    EXPECT_EQ(dialogs.Texts(), c.warns ? QStringList({MsgInformeMotivo}) : QStringList());
    if (c.ok) {
        // The reason stays readable after closing, which is when a caller needs it.
        EXPECT_EQ(F_MotivoSintegra->Memo1->Text(), c.reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MotivoSintegra,
    ::testing::Values(
        ReasonCase{"OkWithReason", "Cliente regularizado", Confirmation::OkButton, false, true},
        ReasonCase{"EscWithReasonConfirmsLikeOk", "Liberado pelo gerente", Confirmation::Esc, false, true},
        ReasonCase{"OkWithoutReasonWarnsAndStays", "", Confirmation::OkButton, true, false},
        ReasonCase{"EscWithoutReasonWarnsAndStays", "", Confirmation::Esc, true, false},
        ReasonCase{"CancelWithReasonGivesNone", "Cliente regularizado", Confirmation::CancelButton, false,
                   false},
        ReasonCase{"CancelWithoutReasonClosesSilently", "", Confirmation::CancelButton, false, false}),
    casetable::CaseName);

} // namespace
