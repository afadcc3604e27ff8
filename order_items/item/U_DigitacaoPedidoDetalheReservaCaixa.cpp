#include "U_DigitacaoPedidoDetalheReservaCaixa.h"

#include "ItemReservaRegras.h"
#include "ItemReservaSQL.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "ModuleQuery.h"

#include "Dialogs.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

TF_DigitacaoPedidoDetalheReservaCaixa *F_DigitacaoPedidoDetalheReservaCaixa = nullptr;

namespace {

TipoSelecaoReserva SelecaoDeCaixas()
{
    return {"F_DigitacaoPedidoDetalheReservaCaixa",
            "Detalhe - Seleção de Caixas",
            "&Pesquisar Caixa",
            itempedido::SqlSelecaoCaixa(),
            itempedido::SqlPesquisaCaixa(),
            {{"SELECIONADO", " ", 30},
             {"NUMERO_CAIXA", "Caixa", 110},
             {"ID_PALLET", "Pallet", 80},
             {"CAMARA_DESCRICAO", "Câmara", 160},
             {"ENDERECO_DESCRICAO", "Endereço", 160},
             {"DATA_PRODUCAO", "Data Produção", 110},
             {"DATA_VALIDADE", " Data Validade", 110}}};
}

} // namespace

TF_DigitacaoPedidoDetalheReservaCaixa::TF_DigitacaoPedidoDetalheReservaCaixa(
    TF_DigitacaoPedidoDetalheProduto *item)
    : TSelecaoReserva(item, SelecaoDeCaixas())
{}

TF_DigitacaoPedidoDetalheReservaCaixa::~TF_DigitacaoPedidoDetalheReservaCaixa()
{
    if (F_DigitacaoPedidoDetalheReservaCaixa == this)
        F_DigitacaoPedidoDetalheReservaCaixa = nullptr;
}

// Each box is its own statement: a failure stops here and what went before
// stays. The boxes go in one unit, committed once (also when a box fails, so
// that the boxes before it stay) rather than once per box. Whatever ends the
// loop, the item's counters are read again and the dialog closes; a box
// whose pallet was reserved meanwhile is left out and named.
void TF_DigitacaoPedidoDetalheReservaCaixa::B_GravaClick(TObject *)
{
    if (MessageDlg(QStringLiteral("Deseja incluir as Caixas selecionados na reserva?"), mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    QStringList deixadas;
    try {
        auto insere = ModuleQuery(itempedido::SqlInsereReservaCaixa());
        insere->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->SetValue(SequencialItemPedido());
        insere->Prepare();
        TParam *caixa = insere->ParamByName(QStringLiteral("ID_LOTE_ENTRADA"));
        TField *daLinha = Q_Selecao->FieldByName(QStringLiteral("ID_LOTE_ENTRADA"));
        TField *numero = Q_Selecao->FieldByName(QStringLiteral("NUMERO_CAIXA"));
        TTransaction unidade(insere->Database(), TransactionPolicy::OwnOrSavepoint);
        try {
            PercorreSelecao([&](bool selecionada) {
                if (!selecionada)
                    return;
                caixa->SetValue(daLinha->Value());
                insere->ExecSQL();
                if (insere->RowsAffected() == 0)
                    deixadas << numero->AsString();
            });
        } catch (...) {
            unidade.Commit();
            throw;
        }
        unidade.Commit();
    } catch (...) {
        Item_.AtualizaDadosReserva();
        Close();
        throw;
    }
    Item_.AtualizaDadosReserva();
    if (!deixadas.isEmpty())
        MessageDlg(itempedido::TextoCaixasDeixadas(deixadas), mtWarning, mbOKOnly);
    Close();
}
