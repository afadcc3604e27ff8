/*
 * Runs a modal dialog that gets a cancellation reason and a final confirmation for the manifest
 * current in F_Romaneio. MotivoCancelamento shows it and turns the outcome into a key; FormShow
 * reloads the reasons, and B_OKClick decides whether the result is mrOk. F_Romaneio has to exist,
 * with Q_Romaneio on the intended row, since the question quotes its number. The dialog itself
 * writes nothing to the manifest.
 */
#include "U_InformaMotivoCancelamento.h"

#include "RomaneioCancelamento.h"
#include "U_Romaneio.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "SingleWindow.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

TF_InformaMotivoCancelamento *F_InformaMotivoCancelamento = nullptr;

TF_InformaMotivoCancelamento::TF_InformaMotivoCancelamento(TComponent *owner)
    : TF_Single_Form5(owner), Q_Motivo_(ModuleQuery(romaneio::SqlMotivosCancelamento())),
      DS_Motivo_(std::make_unique<TDataSource>(Q_Motivo_.get())), Q_Motivo(Q_Motivo_.get()),
      DS_Motivo(DS_Motivo_.get())
{
    SetName(QStringLiteral("F_InformaMotivoCancelamento"));
    SetCaption(QStringLiteral("Informe o Motivo do Cancelamento"));
    SetBorderStyle(bsSingle);
    resize(430, 130);
    Q_Motivo->Name = QStringLiteral("Q_Motivo");
    // B_Cancela stands in for the inherited close button and runs the same B_SairClick.
    B_Sair->SetVisible(false);
    B_Sair->SetEnabled(false);
    const QString dica = QStringLiteral("Cancelar Romaneio");
    B_OK = AddToolButton(*this, ToolBar1, "B_OK", QStringLiteral("&OK"), dica);
    B_Cancela = AddToolButton(*this, ToolBar1, "B_Cancela", QStringLiteral("&Cancela"), dica);
    B_OK->OnClick = [this](TObject *s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject *s) { B_SairClick(s); };
    CriaControle<TLabel>(this, this, "lblMotivo", 12, 62, 60, 18)->SetCaption(QStringLiteral("Motivo"));
    DBLKMotivo = CriaControle<TDBLookupComboBox>(this, this, "DBLKMotivo", 70, 58, 340, 24);
    DBLKMotivo->SetListSource(DS_Motivo);
    DBLKMotivo->SetKeyField(QStringLiteral("ID_MOTIVO_CANCELAMENTO"));
    DBLKMotivo->SetListField(QStringLiteral("DESCRICAO"));
}

TF_InformaMotivoCancelamento::~TF_InformaMotivoCancelamento()
{
    // Members are destroyed before the base class, so the lookup lets go of DS_Motivo_ while it
    // still exists.
    DBLKMotivo->SetListSource(nullptr);
    if (F_InformaMotivoCancelamento == this)
        F_InformaMotivoCancelamento = nullptr;
}

void TF_InformaMotivoCancelamento::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    // Reopening runs the query again, so each showing lists the current reasons.
    Q_Motivo->Close();
    Q_Motivo->Open();
}

double TF_InformaMotivoCancelamento::MotivoCancelamento()
{
    if (ShowModal() != mrOk)
        return 0;
    return DBLKMotivo->KeyValue().ToDouble();
}

void TF_InformaMotivoCancelamento::B_OKClick(TObject *)
{
    // Both the key and the shown text must be present; a key that matches no listed description is
    // refused too.
    if (DBLKMotivo->KeyValue().IsNull() || DBLKMotivo->Text().trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("Por favor, informe o Motivo do Cancelamento!"), mtError, mbOKOnly);
        return;
    }
    const QString romaneio =
        F_Romaneio->Q_Romaneio->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsString();
    const int resposta =
        Application.MessageBox(QStringLiteral("Confirma o Cancelamento do Romaneio %1?").arg(romaneio),
                               QStringLiteral("Cancelar Romaneio"), MB_ICONQUESTION | MB_YESNO);
    // Answering No ends the whole dialog as cancelled; it does not go back to the choice of
    // reason.
    SetModalResult(resposta == IDYES ? mrOk : mrCancel);
}

void TF_InformaMotivoCancelamento::B_SairClick(TObject *)
{
    SetModalResult(mrCancel);
}
