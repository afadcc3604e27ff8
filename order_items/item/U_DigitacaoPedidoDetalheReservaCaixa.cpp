#include "U_DigitacaoPedidoDetalheReservaCaixa.h"

#include "ItemReservaSQL.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "ModuleQuery.h"

#include "Dialogs.h"
#include "TField.h"
#include "TQuery.h"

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

// Each box is its own statement: a failure stops here, what went before stays.
void TF_DigitacaoPedidoDetalheReservaCaixa::B_GravaClick(TObject *)
{
    if (MessageDlg(QStringLiteral("Deseja incluir as Caixas selecionados na reserva?"), mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    auto insere = ModuleQuery(itempedido::SqlInsereReservaCaixa());
    insere->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->SetValue(SequencialItemPedido());
    insere->Prepare();
    TParam *caixa = insere->ParamByName(QStringLiteral("ID_LOTE_ENTRADA"));
    TField *daLinha = Q_Selecao->FieldByName(QStringLiteral("ID_LOTE_ENTRADA"));
    PercorreSelecao([&](bool selecionada) {
        if (selecionada) {
            caixa->SetValue(daLinha->Value());
            insere->ExecSQL();
        }
    });
    Item_.AtualizaDadosReserva();
    Close();
}
