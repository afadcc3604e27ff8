/*
 * Asks why orders are leaving a manifest and, for a manifest that was routed automatically,
 * whether the user accepts removing all of them. The answer comes in two parts: the key returned
 * by MotivoRemocao and the flag FRoteirizado, which has to be read after it. B_OKClick settles
 * both, using the manifest number of the current row in F_Romaneio_Detalhe->Q_Pedido, so that
 * window must exist and stand on an order. No order is removed here.
 */
#include "U_InformarMotivoRemocaoPedido.h"

#include "RomaneioCarga.h"
#include "RomaneioCargaSQL.h"
#include "U_Romaneio_Detalhe.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "SingleWindow.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

TF_InformarMotivoRemocaoPedido *F_InformarMotivoRemocaoPedido = nullptr;

TF_InformarMotivoRemocaoPedido::TF_InformarMotivoRemocaoPedido(TComponent *owner)
    : TF_Single_Form5(owner), Q_MotivoRemocaoPedido_(ModuleQuery(romaneio::SqlMotivosRemocao())),
      DS_MotivoRemocaoPedido_(std::make_unique<TDataSource>(Q_MotivoRemocaoPedido_.get())),
      Q_MotivoRemocaoPedido(Q_MotivoRemocaoPedido_.get()),
      DS_MotivoRemocaoPedido(DS_MotivoRemocaoPedido_.get())
{
    SetName(QStringLiteral("F_InformarMotivoRemocaoPedido"));
    SetCaption(QStringLiteral("Informe o Motivo da Remoção de Pedidos Romaneio"));
    SetBorderStyle(bsSingle);
    resize(430, 130);
    Q_MotivoRemocaoPedido->Name = QStringLiteral("Q_MotivoRemocaoPedido");
    B_Sair->SetVisible(false);
    B_Sair->SetEnabled(false);
    B_OK =
        AddToolButton(*this, ToolBar1, "B_OK", QStringLiteral("&OK"), QStringLiteral("Confirmar o motivo"));
    B_Cancela = AddToolButton(*this, ToolBar1, "B_Cancela", QStringLiteral("&Cancela"),
                              QStringLiteral("Fechar a tela"));
    B_OK->OnClick = [this](TObject *s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject *s) { B_SairClick(s); };
    CriaControle<TLabel>(this, this, "lblMotivo", 12, 62, 60, 18)->SetCaption(QStringLiteral("Motivo"));
    DBLKMotivo = CriaControle<TDBLookupComboBox>(this, this, "DBLKMotivo", 70, 58, 340, 24);
    DBLKMotivo->SetListSource(DS_MotivoRemocaoPedido);
    DBLKMotivo->SetKeyField(QStringLiteral("ID_MOTIVO_REMOCAO_ROM_PEDIDO"));
    DBLKMotivo->SetListField(QStringLiteral("DESCRICAO"));
}

TF_InformarMotivoRemocaoPedido::~TF_InformarMotivoRemocaoPedido()
{
    // The data source is a member and goes before the base class does, so the lookup is detached
    // from it first.
    DBLKMotivo->SetListSource(nullptr);
    if (F_InformarMotivoRemocaoPedido == this)
        F_InformarMotivoRemocaoPedido = nullptr;
}

void TF_InformarMotivoRemocaoPedido::FormCreate(TObject *sender)
{
    TF_Single_Form5::FormCreate(sender);
    // Starts from single removal; only an accepted question in B_OKClick raises the flag.
    FRoteirizado = false;
}

void TF_InformarMotivoRemocaoPedido::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    // Close comes first because opening an already open query would not fetch the reasons again.
    Q_MotivoRemocaoPedido->Close();
    Q_MotivoRemocaoPedido->Open();
}

double TF_InformarMotivoRemocaoPedido::MotivoRemocao()
{
    if (ShowModal() != mrOk)
        return 0;
    return DBLKMotivo->KeyValue().ToDouble();
}

void TF_InformarMotivoRemocaoPedido::B_OKClick(TObject *)
{
    // Checked before the manifest is looked up, so the routing question is not put to a user who
    // has not chosen a reason.
    if (DBLKMotivo->KeyValue().IsNull() || DBLKMotivo->Text().trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("Por favor, informe o Motivo do Cancelamento!"), mtError, mbOKOnly);
        return;
    }
    // The manifest of the order row current in the record window's load.
    const double romaneio =
        F_Romaneio_Detalhe->Q_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsFloat();
    // An unrouted manifest needs no question: the reason alone is enough, and the flag is lowered
    // in case an earlier OK on this dialog had raised it.
    if (!romaneio::RomaneioRoteirizado(romaneio)) {
        FRoteirizado = false;
        SetModalResult(mrOk);
        return;
    }
    if (MessageDlg(
            QStringLiteral("Não é permitido remover individualmente os pedidos desse Romaneio porque ele "
                           "foi roteirizado automaticamente. Será necessário remover TODOS os pedidos de "
                           "uma só vez. Confirma a operação?"),
            mtConfirmation, mbYesNo) == mrYes) {
        // The flag goes up together with mrOk, so a returned key with FRoteirizado true means the
        // whole manifest, not just the chosen orders.
        FRoteirizado = true;
        SetModalResult(mrOk);
        return;
    }
    // Declining closes the dialog, and MotivoRemocao then returns 0 even though a reason was
    // selected.
    SetModalResult(mrCancel);
}

void TF_InformarMotivoRemocaoPedido::B_SairClick(TObject *)
{
    SetModalResult(mrCancel);
}
