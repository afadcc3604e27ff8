/*
 * Takes the number of an existing manifest, typed or picked from a search, and hands it to the
 * window set in destino. A pick only fills the field; B_SairClick is what checks the number
 * against the database and passes it on. vFiltroDigitacaoPedido selects the region or the team
 * queries for both steps, so it and destino have to be set before the user acts. After the dialog
 * closes, cancela tells how it ended.
 */
#include "U_DigitacaoPedidoSelecionaRomaneio.h"

#include "AdicionaPedidoRomaneioSQL.h"
#include "SelecaoRomaneio.h"

#include "ConsultaModulo.h"
#include "CriaControle.h"
#include "U_PesquisaGlobal5.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <QIntValidator>

TF_DigitacaoPedidoSelecionaRomaneio *F_DigitacaoPedidoSelecionaRomaneio = nullptr;

using namespace romaneio::atribuicao;

TF_DigitacaoPedidoSelecionaRomaneio::TF_DigitacaoPedidoSelecionaRomaneio(TComponent *owner)
    : TF_Single_Form5(owner)
{
    SetName(QStringLiteral("F_DigitacaoPedidoSelecionaRomaneio"));
    SetCaption(QStringLiteral("Selecione o Romaneio"));
    resize(320, 130);
    B_Sair->SetCaption(QStringLiteral("&Ok"));
    B_Sair->SetHint(QStringLiteral("Confirma o romaneio"));
    // The close entry confirms here, on Enter (Esc no longer closes).
    Sair1->SetCaption(QStringLiteral("C&onfirma"));
    Sair1->SetShortCut(ShortCut(VK_RETURN));
    B_Cancel = AddToolButton(*this, ToolBar1, "B_Cancel", QStringLiteral("&Cancel"),
                             QStringLiteral("Cancela a inclusão"));
    B_Cancel->OnClick = [this](TObject *s) { B_CancelClick(s); };
    lblRomaneio = CriaControle<TLabel>(this, this, "lblRomaneio", 16, 60, 80, 18);
    lblRomaneio->SetCaption(QStringLiteral("Romaneio"));
    edtRomaneio = CriaControle<TEdit>(this, this, "edtRomaneio", 16, 80, 160, 24);
    edtRomaneio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtRomaneio->setValidator(new QIntValidator(0, 999999999, edtRomaneio));
    btnPesquisa = CriaControle<TSpeedButton>(this, this, "btnPesquisa", 180, 80, 28, 24);
    btnPesquisa->SetCaption(QStringLiteral("..."));
    btnPesquisa->OnClick = [this](TObject *s) { btnPesquisaClick(s); };
}

TF_DigitacaoPedidoSelecionaRomaneio::~TF_DigitacaoPedidoSelecionaRomaneio()
{
    if (F_DigitacaoPedidoSelecionaRomaneio == this)
        F_DigitacaoPedidoSelecionaRomaneio = nullptr;
}

// A value other than "R" selects the team queries.
bool TF_DigitacaoPedidoSelecionaRomaneio::PorRegiao() const
{
    return vFiltroDigitacaoPedido == QStringLiteral("R");
}

void TF_DigitacaoPedidoSelecionaRomaneio::btnPesquisaClick(TObject *)
{
    edtRomaneio->setFocus();
    const Variant escolhido = F_PesquisaGlobal5->Open(
        PorRegiao() ? SqlRomaneiosRegiao() : SqlRomaneiosEquipe(), {}, 1, 1, 3, pgWordSearch, QString());
    // A null result leaves the typed number alone. The 'f' format with no decimals matters: by
    // default 1234567 would be written as 1.23457e+06.
    if (!escolhido.IsNull())
        edtRomaneio->SetText(QString::number(escolhido.ToDouble(), 'f', 0));
}

void TF_DigitacaoPedidoSelecionaRomaneio::B_SairClick(TObject *sender)
{
    const QString numero = edtRomaneio->Text().remove(QLatin1Char('.')).trimmed();
    bool valido = false;
    const double chave = numero.toDouble(&valido);
    // Empty or non-numeric text leaves valido false, and the query is then not run.
    const bool listado = valido && !consulta::ConsultaAberta(PorRegiao() ? SqlRomaneioRegiaoNumero()
                                                                         : SqlRomaneioEquipeNumero(),
                                                             {{"sequencial_romaneio", Variant(chave)}})
                                        ->IsEmpty();
    if (!listado) {
        MessageDlg(QStringLiteral("Atenção! Romaneio não encontrado."), mtInformation, mbOKOnly);
        return;
    }
    if (destino)
        destino->RomaneioConfirmado(QString::number(chave, 'f', 0));
    // Cleared only once the number was found, so leaving the dialog by another way still counts as
    // cancelled.
    cancela = false;
    TF_Single_Form5::B_SairClick(sender);
}

void TF_DigitacaoPedidoSelecionaRomaneio::B_CancelClick(TObject *sender)
{
    cancela = true;
    // Calls the base class directly, because this class's own B_SairClick would demand a listed
    // number before closing.
    TF_Single_Form5::B_SairClick(sender);
}
