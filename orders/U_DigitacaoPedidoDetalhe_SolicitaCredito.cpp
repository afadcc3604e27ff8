// The order record window's hand-over to the credit-limit request windows.

#include "U_DigitacaoPedidoDetalhe.h"

#include "U_Solicita_Alteracao_Limite_Credito.h"
#include "U_Solicita_Alteracao_Limite_Credito_Detalhe.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "TApplication.h"

void TF_DigitacaoPedidoDetalhe::B_SolicitaCreditoClick(TObject *)
{
    if (Campo("CODIGO_ENTIDADE_CLIENTE").IsNull()) {
        MessageDlg(QStringLiteral("É Necessário Selecionar um Cliente Para Solicitar Crédito"), mtInformation,
                   mbOKOnly);
        DBEdit4->SetFocus();
        return;
    }
    // The list is only the record window's owner here: it is never shown,
    // and it goes also when the request fails.
    FormPtr<TF_Solicita_Alteracao_Limite_Credito> lista(
        CreateForm<TF_Solicita_Alteracao_Limite_Credito>(&Application));
    F_Solicita_Alteracao_Limite_Credito = lista.get();
    F_Solicita_Alteracao_Limite_Credito_Detalhe->DadosCliente(Campo("CODIGO_CLIENTE").ToDouble(),
                                                              QStringLiteral("PD"));
}
