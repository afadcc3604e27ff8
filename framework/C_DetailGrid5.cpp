/*
 * Adds translated questions, title sorting and first-field focus to the shared record window.
 * Grava is final here and does not run the field exit check, so the button handlers and FormClose
 * run it themselves before the base saves. FormCreate remembers the control that FormShow focuses
 * again on each showing.
 */
#include "C_DetailGrid5.h"

#include "OrdenacaoSQL.h"

#include "DBGrids.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "TQuery.h"
#include "Translation.h"

TF_DetailGrid5::TF_DetailGrid5(TComponent *owner) : TDetailGridBase(owner)
{
    B_Novo->SetHint(QStringLiteral("Gravar e inserir um registro"));
    B_Grava->SetHint(QStringLiteral("Gravar e fechar a tela"));
    B_Sair->SetHint(QStringLiteral("Fechar a janela"));
    siLang_F_DetailGrid5 = new TsiLang(this);
    siLang_F_DetailGrid5->SetName(QStringLiteral("siLang_F_DetailGrid5"));
    // Both entries list their texts as Portuguese, Spanish, English; a new entry must keep that
    // order.
    siLang_F_DetailGrid5->AddString(QStringLiteral("IDS_0"), {QStringLiteral("Deseja excluir registro?"),
                                                              QStringLiteral("Desea borrar el registro?"),
                                                              QStringLiteral("Do you delete record?")});
    siLang_F_DetailGrid5->AddString(QStringLiteral("IDS_1"),
                                    {QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                     QStringLiteral("Desea gravar el registro?"),
                                     QStringLiteral("Do you save record?")});
}

void TF_DetailGrid5::ExcluiRegistro(TQuery *MTable, bool Pergunta, int Retorno)
{
    // The answer overwrites the caller's Retorno, so with Pergunta true the value passed in does
    // not matter.
    if (Pergunta)
        Retorno = MessageDlg(siLang_F_DetailGrid5->GetText(QStringLiteral("IDS_0")), mtConfirmation, mbYesNo);
    if (Retorno != mrYes)
        return;
    ExcluiNaTransacao(MTable);
}

void TF_DetailGrid5::ExecutaOnExit()
{
    RodaSaidaDoCampo(true);
}

void TF_DetailGrid5::CliqueTitulo(TColumn *Column)
{
    // The column must belong to a grid with a data source; a data set of another class is left
    // unsorted without an error.
    if (auto *query = dynamic_cast<TQuery *>(Column->Grid()->DataSource()->DataSet()))
        OrdenaPorCampo(*query, Column->FieldName());
}

void TF_DetailGrid5::B_NovoClick(TObject *sender)
{
    // Must come before the save: an exception here keeps the record unsaved and no new one is
    // started.
    ExecutaOnExit();
    TDetailGridBase::B_NovoClick(sender);
}

void TF_DetailGrid5::B_GravaClick(TObject *sender)
{
    ExecutaOnExit();
    TDetailGridBase::B_GravaClick(sender);
}

void TF_DetailGrid5::FormCreate(TObject *sender)
{
    TDetailGridBase::FormCreate(sender);
    // Taken after the base's FormCreate; it stays null when no control is active, and FormShow
    // then leaves the focus alone.
    FirstTabField = ActiveControl();
}

void TF_DetailGrid5::FormShow(TObject *)
{
    if (FirstTabField && FirstTabField->CanFocus())
        FirstTabField->SetFocus();
}

void TF_DetailGrid5::FormClose(TObject *, TCloseAction &action)
{
    if (!MainTable || NO_Update)
        return;
    if (MainTable->State() == dsInsert || MainTable->State() == dsEdit) {
        try {
            ExecutaOnExit();
        } catch (...) {
            // Set before raising again, so the window stays open with the rejected field.
            action = caNone;
            throw;
        }
    }
    // Asked after the exit check, because an exit handler may change the record and so decide
    // whether anything is pending.
    PerguntaAoFechar(siLang_F_DetailGrid5->GetText(QStringLiteral("IDS_1")), action);
}
