// The list's "&Cancelar": an empty manifest is cancelled with a reason by a
// user with the company's cancel permission.

#include "U_Romaneio.h"

#include "RomaneioCancelamento.h"
#include "U_InformaMotivoCancelamento.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "TField.h"
#include "TQuery.h"

#include <exception>

// LocalizaRomaneioPlanejado comes first because it may change the list's current row, which is the
// manifest that gets cancelled. The permission is checked for the company in the selector, and the
// list is searched again even if the reason dialog was dismissed.
void TF_Romaneio::B_ExcluiClick(TObject *)
{
    if (!LocalizaRomaneioPlanejado())
        return;
    if (!Q_Romaneio->Active() || Q_Romaneio->IsEmpty()) {
        MessageDlg(QStringLiteral("Selecione um registro para Cancelar!"), mtError, mbOKOnly);
        return;
    }
    if (!romaneio::PodeCancelarRomaneio(combo_empresas->KeyValue().ToDouble())) {
        MessageDlg(QStringLiteral("Usuário sem premissão para Cancelar Romaneios! Por favor, verifique as "
                                  "Permissões nos Parametros Comerciais!"),
                   mtError, mbOKOnly);
        return;
    }
    CancelaRomaneioAtual();
    B_LocalizaClick(B_Localiza);
}

void TF_Romaneio::CancelaRomaneioAtual()
{
    // The key is read before the dialog opens, so the later steps do not depend on the dataset's
    // position.
    const double romaneio = Q_Romaneio->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsFloat();
    double motivo = 0;
    {
        // The inner block destroys the dialog before the update and its messages.
        FormPtr<TF_InformaMotivoCancelamento> dialogo(CreateForm<TF_InformaMotivoCancelamento>(this));
        F_InformaMotivoCancelamento = dialogo.get();
        motivo = dialogo->MotivoCancelamento();
        if (dialogo->ModalResult() != mrOk)
            return;
    }
    // When the manifest has orders, the first test is true and the update is not attempted.
    // Without orders, a reason of 0 changes nothing and shows no message.
    try {
        // The reason check comes first; the update itself refuses an order
        // added meanwhile by another user.
        if (romaneio::RomaneioPossuiPedidos(romaneio) ||
            (motivo != 0 && !romaneio::CancelaRomaneio(romaneio, motivo))) {
            MessageDlg(romaneio::MsgRomaneioComPedidos(romaneio), mtError, mbOKOnly);
        }
    } catch (const std::exception &e) {
        MessageDlg(QStringLiteral("Houve um problema ao cancelar o Romaneio! Erro: ") +
                       QString::fromUtf8(e.what()),
                   mtError, mbOKOnly);
    }
}
