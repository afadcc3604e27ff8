/*
 * Shows the card transaction history of one order in a read-only grid. The constructor wires query
 * to data source to grid and lays out the columns, but loads nothing. The caller passes the order
 * number first and then shows the form; FormShow binds that number and opens the query, whose
 * after-open handler formats the amount. Query and data source belong to the form, and the grid
 * only refers to them.
 */
#include "U_HistoricoTransacaoPagamento.h"

#include "ModuleQuery.h"

#include "DBGrids.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

TF_HistoricoTransacaoPagamento *F_HistoricoTransacaoPagamento = nullptr;

namespace {

// OPERACAO codes outside the five listed give a null description, since the DECODE has no default.
// STATUS does have one: 2 reads 'Pago', while 8 or a null falls to 'Chargeback'. The left join
// keeps transactions whose MOTIVO has no matching reason; their reason column is just empty.
const char *const SqlHistoricoTransacao = R"(SELECT H.SEQUENCIAL_PEDIDO, H.OPERACAO,
       DECODE(H.OPERACAO, 'A', 'Pré-Autorização Crédito', 'C', 'Cancelamento', 'P', 'Consulta Pré-Autorização',
              'F', 'Consulta Faturamento', 'V', 'Captura de Valor') DESCRICAO_OPERACAO,
       H.DATA, H.DATA_EVENTO, H.VIGENCIA_AUTORIZACAO, H.VALOR, H.STATUS,
       CASE H.STATUS WHEN 1 THEN 'Pendente' WHEN 2 THEN 'Pago' WHEN 3 THEN 'Negado' WHEN 4 THEN 'Expirado'
                     WHEN 5 THEN 'Cancelado' WHEN 6 THEN 'Não Finalizado' WHEN 7 THEN 'Autorizado'
                     ELSE 'Chargeback' END DESCRICAO_STATUS,
       M.SIGNIFICADO MOTIVO
  FROM TELVO_VEN.HISTORICO_TRANSACAO_CARTAO H
  LEFT JOIN TELVO_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO M ON M.CODIGO_RESPOSTA = H.MOTIVO
 WHERE H.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
 ORDER BY H.DATA, H.DATA_EVENTO)";

} // namespace

TF_HistoricoTransacaoPagamento::TF_HistoricoTransacaoPagamento(TComponent *owner)
    : TF_Single_Form5(owner),
      Q_HistoricoTransacaoPagamento_(ModuleQuery(QString::fromUtf8(SqlHistoricoTransacao))),
      DS_HistoricoTransacaoPagamento_(std::make_unique<TDataSource>()),
      Q_HistoricoTransacaoPagamento(Q_HistoricoTransacaoPagamento_.get()),
      DS_HistoricoTransacaoPagamento(DS_HistoricoTransacaoPagamento_.get())
{
    SetName(QStringLiteral("F_HistoricoTransacaoPagamento"));
    SetCaption(QStringLiteral("Histórico Transação Pagamento"));
    resize(960, 300);
    Q_HistoricoTransacaoPagamento->Name = QStringLiteral("Q_HistoricoTransacaoPagamento");
    // Set before any Open, so the first load is formatted too.
    Q_HistoricoTransacaoPagamento->AfterOpen = [this](TDataSet *d) {
        Q_HistoricoTransacaoPagamentoAfterOpen(d);
    };
    DS_HistoricoTransacaoPagamento->SetDataSet(Q_HistoricoTransacaoPagamento);

    cxGridHistorico = new TDBGrid(this, this);
    cxGridHistorico->SetName(QStringLiteral("cxGridHistorico"));
    cxGridHistorico->SetAlign(alClient);
    cxGridHistorico->SetReadOnly(true);
    cxGridHistorico->SetDataSource(DS_HistoricoTransacaoPagamento);
    const struct
    {
        const char *titulo;
        const char *campo;
        int largura;
    } colunas[] = {{"Operação", "DESCRICAO_OPERACAO", 160},
                   {"Data", "DATA", 90},
                   {"Data Evento", "DATA_EVENTO", 90},
                   {"Vigência", "VIGENCIA_AUTORIZACAO", 80},
                   {"Valor", "VALOR", 90},
                   {"Status", "DESCRICAO_STATUS", 90},
                   {"Motivo", "MOTIVO", 340}};
    // Widths add up to 940, which fits the 960 form width set above. Titles carry accents and need
    // UTF-8 decoding; field names are plain ASCII and must match the query's column aliases.
    for (const auto &c : colunas) {
        TColumn *coluna = cxGridHistorico->Columns()->Add();
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetTitle(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
    }
}

TF_HistoricoTransacaoPagamento::~TF_HistoricoTransacaoPagamento()
{
    // Members are destroyed before the base class, so the grid must let go of the data source
    // before its unique_ptr frees it.
    cxGridHistorico->SetDataSource(nullptr);
}

// Only stores the number; the grid changes at the next FormShow.
void TF_HistoricoTransacaoPagamento::SetSequencialPedido(double ASequencialPedido)
{
    VSequencialPedido = ASequencialPedido;
}

void TF_HistoricoTransacaoPagamento::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    // Closing first makes each showing run the query again with the current order number.
    Q_HistoricoTransacaoPagamento->Close();
    Q_HistoricoTransacaoPagamento->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
        ->SetValue(Variant(VSequencialPedido));
    Q_HistoricoTransacaoPagamento->Open();
}

void TF_HistoricoTransacaoPagamento::Q_HistoricoTransacaoPagamentoAfterOpen(TDataSet *dataSet)
{
    // Forces two decimals and groups thousands, so 1234.5 gets a thousands separator and ends in
    // 50.
    dataSet->FieldByName(QStringLiteral("VALOR"))->DisplayFormat = QStringLiteral(",0.00");
}
