/*
 * Asks for a protocol number in a small modal dialog and hands it back as an int. Confirming
 * checks the text in steps: present, numeric, then within the int range; a failed step shows a
 * message and leaves the dialog open. Only after all of them is the number stored and the dialog
 * closed with mrOk, so callers should read numeroProtocolo only after that result.
 */
#include "U_RomaneioDetalheMonitoramento.h"

#include "CriaControle.h"
#include "SingleWindow.h"
#include "U_RotinasInterface.h"

#include "Dialogs.h"
#include "StdCtrls.h"

#include <limits>

TF_RomaneioDetalheMonitoramento *F_RomaneioDetalheMonitoramento = nullptr;

TF_RomaneioDetalheMonitoramento::TF_RomaneioDetalheMonitoramento(TComponent *owner) : TF_Single_Form5(owner)
{
    SetName(QStringLiteral("F_RomaneioDetalheMonitoramento"));
    SetCaption(QStringLiteral("Informe o número do Protocolo Monitoramento "));
    SetBorderStyle(bsSingle);
    resize(360, 120);
    B_Confirmar = AddToolButton(*this, ToolBar1, "B_Confirmar", QStringLiteral("&Confirmar"),
                                QStringLiteral("Confirmar"));
    B_Sair->SetCaption(QStringLiteral("C&ancelar"));
    B_Sair->SetHint(QStringLiteral("Cancelar"));
    B_Confirmar->OnClick = [this](TObject *s) { B_ConfirmarClick(s); };
    // "C&ancelar" right after "&Confirmar".
    B_Sair->SetAlign(alLeft);
    CriaControle<TLabel>(this, this, "lblProtocolo", 12, 62, 120, 18)
        ->SetCaption(QStringLiteral("Número Protocolo"));
    edtProtocolo = CriaControle<TEdit>(this, this, "edtProtocolo", 136, 58, 200, 24);
    // Ten characters fit the largest int, 2147483647, but also larger numbers such as 9999999999,
    // so B_ConfirmarClick still has to check the range.
    edtProtocolo->SetMaxLength(10);
}

TF_RomaneioDetalheMonitoramento::~TF_RomaneioDetalheMonitoramento()
{
    if (F_RomaneioDetalheMonitoramento == this)
        F_RomaneioDetalheMonitoramento = nullptr;
}

void TF_RomaneioDetalheMonitoramento::FormShow(TObject *sender)
{
    // The base class runs first, then the text is cleared so each showing starts empty.
    // numeroProtocolo keeps its earlier value.
    TF_Single_Form5::FormShow(sender);
    edtProtocolo->SetText(QString());
}

void TF_RomaneioDetalheMonitoramento::B_ConfirmarClick(TObject *)
{
    const QString texto = edtProtocolo->Text();
    if (texto.isEmpty()) {
        MessageDlg(QStringLiteral("Atenção! É necessário informar o número do protocolo."), mtError,
                   mbOKOnly);
        FocaControle(edtProtocolo);
        return;
    }
    bool numero = false;
    // Parsed as 64 bits so that a ten-digit number too big for int still converts and gets its own
    // message; "12a4" fails the conversion as a whole.
    const qlonglong protocolo = texto.toLongLong(&numero);
    if (!numero) {
        MessageDlg(QStringLiteral("O número do protocolo deverá conter apenas caracteres numéricos."),
                   mtInformation, mbOKOnly);
        return;
    }
    if (protocolo > std::numeric_limits<int>::max()) {
        MessageDlg(QStringLiteral("O número do protocolo não poderá ser maior que o valor 2147483647."),
                   mtWarning, mbOKOnly);
        return;
    }
    numeroProtocolo = static_cast<int>(protocolo);
    SetModalResult(mrOk);
}

void TF_RomaneioDetalheMonitoramento::B_SairClick(TObject *)
{
    SetModalResult(mrCancel);
}
