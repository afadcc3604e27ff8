// The shipment record window's exchange of files with the warehouse:
// "&Exportar" sends the boxes shipped (or prints their list), "&Fechar"
// reads the warehouse's return (or closes by hand) and "&Baixar
// Divergências" writes off what the return left divergent. Each dialog
// lives for one use; the list is refreshed after it so the shipment stays
// current, and the state rules run again whatever happened.

#include "U_RemessaArmazemDetalhe.h"

#include "RemessaArmazem.h"
#include "RemessaArmazemRegras.h"
#include "U_RemessaArmazem.h"
#include "U_RemessaArmazemDetalheBaixaDivergencia.h"
#include "U_RemessaArmazemDetalheExportar.h"
#include "U_RemessaArmazemDetalheImportar.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <functional>

namespace {

// Runs `acao`, then `depois`, also when `acao` fails.
void AoFinal(const std::function<void()> &acao, const std::function<void()> &depois)
{
    try {
        acao();
    } catch (...) {
        // The first exception goes on to the caller after the closing step; if that step throws as
        // well, its exception takes the first one's place.
        depois();
        throw;
    }
    // Kept outside the try block, so a failure in the closing step itself doesn't run it a second
    // time.
    depois();
}

// The divergence rows' colours: a divergent item, a line's divergence.
const TColor CorDivergente = clRed;

} // namespace

// A closed or empty warehouse query counts as "no files", which sends the callers down the printed
// list or the manual closing.
bool TF_RemessaArmazemDetalhe::ArmazemTrocaArquivos() const
{
    return Q_Armazem->Active() && !Q_Armazem->IsEmpty() &&
           Q_Armazem->FieldByName(QStringLiteral("FORMA_INTEGRACAO"))->AsString() == QLatin1String("A");
}

void TF_RemessaArmazemDetalhe::AtualizaLista(remessa::AcaoRemessa acao)
{
    // The window may have been opened without a list; then there is nothing to refresh.
    if (Lista_)
        Lista_->AtualizaAposAcao(acao);
}

void TF_RemessaArmazemDetalhe::B_ExportarClick(TObject *)
{
    // Tested ahead of Enabled(), so a call on a shipment not yet invoiced gets the reason even
    // while the button is off.
    if (CampoCabecalho("SITUACAO_PEDIDO") != QLatin1String("F")) {
        MessageDlg(
            QStringLiteral("ATENÇÃO! É necessário Faturar a Remessa Armazenagem antes de gerar o Arquivo "
                           "de Remessa."),
            mtWarning, mbOKOnly);
        return;
    }
    if (!B_Exportar->Enabled())
        return;
    GravaCabecalho(true);
    FormPtr<TF_RemessaArmazemDetalheExportar> dialogo(CreateForm<TF_RemessaArmazemDetalheExportar>(this));
    AoFinal(
        [&] {
            if (ArmazemTrocaArquivos())
                dialogo->ShowModal();
            else
                dialogo->visualizaRelatorioRemessa();
            // Runs whatever way the dialog was closed, as its result isn't looked at, but is
            // skipped when the dialog throws.
            AtualizaLista(remessa::AcaoRemessa::Exportacao);
        },
        [&] {
            // The dialog is destroyed before the state rules run again, on success and on failure
            // alike.
            dialogo.reset();
            AplicaRegrasDoEstado();
        });
}

void TF_RemessaArmazemDetalhe::B_ImportarClick(TObject *)
{
    if (!B_Importar->Enabled())
        return;
    GravaCabecalho(true);
    // Read after the header was saved. An entry invoice left null reads as 0, so for type 1 it is
    // refused just like a zero.
    if (MainTable->FieldByName(QStringLiteral("TIPO_REMESSA"))->AsFloat() == 1 &&
        MainTable->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))->AsFloat() == 0) {
        MessageDlg(
            QStringLiteral("ATENÇÃO! É necessário informar a nota de entrada antes de fazer a importação "
                           "do arquivo. Por favor verifique."),
            mtWarning, mbOKOnly);
        return;
    }
    FormPtr<TF_RemessaArmazemDetalheImportar> dialogo(CreateForm<TF_RemessaArmazemDetalheImportar>(this));
    AoFinal(
        [&] {
            if (ArmazemTrocaArquivos())
                dialogo->ShowModal();
            else
                dialogo->ImportarManual();
            // An empty vSituacao means that nothing was closed, and the list is left as it is. "D"
            // reports a divergent closing, while any other text reports a plain one.
            if (!dialogo->vSituacao.isEmpty())
                AtualizaLista(dialogo->vSituacao == QLatin1String("D")
                                  ? remessa::AcaoRemessa::FechamentoDivergente
                                  : remessa::AcaoRemessa::Fechamento);
        },
        [&] {
            dialogo.reset();
            AplicaRegrasDoEstado();
            // Only the first letter counts: a status beginning with F shows the closing panel, "D"
            // hides it.
            pnlFechamento->SetVisible(CampoCabecalho("SITUACAO").startsWith(QLatin1Char('F')));
            ReabreItens();
        });
}

void TF_RemessaArmazemDetalhe::B_BaixarDivergenciaClick(TObject *)
{
    if (!B_BaixarDivergencia->Visible() || !B_BaixarDivergencia->Enabled())
        return;
    GravaCabecalho(true);
    // The list owns the dialog when there is one, otherwise this window does; the cast gives both
    // branches one type.
    TComponent *dono = Lista_ ? static_cast<TComponent *>(Lista_) : this;
    FormPtr<TF_RemessaArmazemDetalheBaixaDivergencia> dialogo(
        CreateForm<TF_RemessaArmazemDetalheBaixaDivergencia>(dono));
    AoFinal(
        [&] {
            // The reason is read from the dialog's own controls, so the write-off must happen
            // while the dialog still exists. Closing it with anything but OK writes nothing off.
            if (dialogo->ShowModal() == mrOk)
                remessa::BaixaDivergencia(vIdRemessaArmazenagem, dialogo->Motivo());
        },
        [&] {
            // Unlike in the export, the refresh is part of the closing step, so it also runs after
            // a cancel or a failed write-off.
            AtualizaLista(remessa::AcaoRemessa::Baixa);
            dialogo.reset();
            AplicaRegrasDoEstado();
        });
}

void TF_RemessaArmazemDetalhe::PintaDivergencia(const Variant &valor, const char *divergente,
                                                TcxCustomDrawCellArgs &args) const
{
    // The font colour is touched only while the shipment is divergent; then rows that don't match
    // get black explicitly. PintaSelecao comes last, in every state, so what it sets prevails.
    if (CampoCabecalho("SITUACAO") == QLatin1String("D"))
        args.Canvas.FontColor = valor.ToString() == QLatin1String(divergente) ? CorDivergente : clBlack;
    TF_RemessaArmazem::PintaSelecao(args);
}

void TF_RemessaArmazemDetalhe::LigaCoresDivergencia()
{
    TcxGridDBBandedTableView *itens = cxGridProdutoDBBandedTableView;
    // The flag needs a column of its own because the draw handler reads cell values by column; it
    // stays hidden since only the colour matters.
    TcxGridDBBandedColumn *divergente = itens->CreateBandedColumn();
    divergente->SetFieldName(QStringLiteral("ITEM_DIVERGENTE"));
    divergente->SetVisible(false);
    itens->OnCustomDrawCell = [this, divergente](TcxGridDBTableView *, TcxCustomDrawCellArgs &a) {
        PintaDivergencia(a.Value(divergente), "S", a);
    };
    // Looked up once and captured, rather than searched by name for each cell drawn. Here the
    // divergent code is "O", where the items use "S".
    TcxGridDBColumn *tipo = cxGridDivergenciaDBTableView->GetColumnByFieldName(QStringLiteral("TIPO"));
    cxGridDivergenciaDBTableView->OnCustomDrawCell = [this, tipo](TcxGridDBTableView *,
                                                                  TcxCustomDrawCellArgs &a) {
        PintaDivergencia(a.Value(tipo), "O", a);
    };
}
