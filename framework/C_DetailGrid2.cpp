/*
 * Adapts the shared record window by running the field exit check inside the virtual Grava. The
 * base's button handlers and its close question all save through Grava, so the check covers each
 * of them without further overrides. Questions are fixed Portuguese texts.
 */
#include "C_DetailGrid2.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "TQuery.h"

TF_DetailGrid2::TF_DetailGrid2(TComponent *owner) : TDetailGridBase(owner)
{
    B_Novo->SetHint(QStringLiteral("Grava e insere um novo registro"));
    B_Grava->SetHint(QStringLiteral("Grava e fecha a tela"));
    B_Sair->SetHint(QStringLiteral("Fechar a tela"));
    // Replaces the plain Enter set by the base constructor, which has already run here.
    Modifica1->SetShortCut(ShortCut(Qt::Key_Return, Qt::AltModifier));
}

void TF_DetailGrid2::ExcluiRegistro(TQuery *MTable)
{
    if (MessageDlg(QStringLiteral("Deseja excluir registro?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    ExcluiNaTransacao(MTable);
}

void TF_DetailGrid2::Grava()
{
    // An exception from the exit handler leaves here, before anything is posted.
    ExecutaOnExit();
    TDetailGridBase::Grava();
}

void TF_DetailGrid2::ExecutaOnExit()
{
    RodaSaidaDoCampo(false);
}

void TF_DetailGrid2::FormCreate(TObject *sender)
{
    TDetailGridBase::FormCreate(sender);
}

void TF_DetailGrid2::FormShow(TObject *)
{
    // Failing to focus the field is swallowed, so it cannot stop the window from showing.
    try {
        if (FirstTabField && FirstTabField->Enabled() && FirstTabField->CanFocus())
            FirstTabField->SetFocus();
    } catch (...) {
    }
}

void TF_DetailGrid2::FormClose(TObject *, TCloseAction &action)
{
    if (!MainTable || NO_Update)
        return;
    PerguntaAoFechar(QStringLiteral("Dados alterados. Deseja gravar o registro?"), action);
}
