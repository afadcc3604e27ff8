#pragma once

// Rules of the incident record window that need no widget: whether an order
// may be named in a report, and which controls a report's state enables or
// shows. The window reads the facts, asks a rule and applies the answer.

#include "TDateTime.h"
#include "Variant.h"

#include <QString>

namespace boletim {

// What the database says about an order named in a report.
struct FatosPedido
{
    bool Existe = false;
    double Empresa = 0;
    // From the order's sales invoice when it has one, else from the order.
    double Cliente = 0;
    TDateTime Emissao;
    QString Situacao;    // PEDIDO.SITUACAO
    QString SituacaoNfe; // TELVO_NFE.NOTA_FISCAL.SITUACAO of its invoice
    // PERMITE_NFE_NAO_AUTORIZADA_DEV of the company's sales parameters.
    bool PermiteNaoAutorizada = false;
    // GERA_DOC_SEM_VALIDADE_FISCAL of the invoice's order category.
    bool CategoriaSemValidadeFiscal = false;
    // A row of CONTROLE_PEDIDO_ENTREGAS with SITUACAO "P".
    bool EntregaPendente = false;
};

// The report the order is checked against.
struct BoletimDoPedido
{
    double Empresa = 0;
    double Cliente = 0;
    TDateTime Data;
    QString Operacao;
};

// The order belongs to the report's company and customer and was emitted on
// or before the report's date.
bool PedidoPertenceAoBoletim(const FatosPedido &p, const BoletimDoPedido &b);

enum class FalhaPedido { Nenhuma, NaoPertence, NotaNaoAutorizada, ReentregaPendente };

// The whole eligibility: belonging first, then invoiced, an authorised
// invoice (or the exemption), and for a redelivery no pending delivery.
FalhaPedido VerificaPedido(const FatosPedido &p, const BoletimDoPedido &b);

// The message the record window shows for a failure; empty for none.
QString MensagemFalhaPedido(FalhaPedido falha, double codigoCliente);

// --- State rules ----------------------------------------------------------

// The report as the opening rules see it.
struct SituacaoBoletim
{
    bool Novo = false;
    QString Operacao = QStringLiteral("P");
    QString OpcaoDevolucao = QStringLiteral("P");
    bool TemItens = false;
    // The list shows "Pendentes".
    bool ListaPendentes = true;
    // A re-invoicing order linked to the report that is not cancelled.
    bool PedidoRefaturamentoVivo = false;
    // The report's order is above 0.
    bool TemPedido = false;
    // DATA_BOLETIM_OCORRENCIA_ATUAL of the company is 1.
    bool DataBloqueada = false;
};

// Which header fields the opening leaves editable.
struct CamposAbertura
{
    bool Cliente = false;         // DBEdit1 and its search
    bool OpcaoDevolucao = false;  // cxDBRadioGroup2
    bool Pedido = false;          // DBEdit2, its search, edt_notasaida and placeholders
    bool NotaSaida = false;       // DBENotaSaida and its button
    bool Operacao = false;        // cxDBRadioGroup1
    bool DevolucaoFisica = false; // chk_devolucao_fisica
    bool DataBoletim = false;     // cxDBDateEdit1
    bool Documento = false;       // edt_cpfcnpj
    bool DetalhesRomaneio = false;
};
CamposAbertura RegrasAbertura(const SituacaoBoletim &s);

// The returned-item buttons b_adiciona, b_modifica, b_exclui.
struct BotoesItem
{
    bool Adiciona = false;
    bool Modifica = false;
    bool Exclui = false;
};
// The item rule: nothing may change once a live re-invoicing order exists.
bool SemPedidoRefaturamentoVivo(const SituacaoBoletim &s);
// The item buttons an opening in edit sets; `Mudou` is false when the
// opening leaves them (a new report, an operation "R").
struct BotoesItemAbertura
{
    bool Mudou = false;
    BotoesItem Botoes;
};
BotoesItemAbertura RegrasItensAbertura(const SituacaoBoletim &s);

// The switches of the reason rules.
struct EstadoMotivo
{
    bool Refaturamento = false;         // enabled
    bool DevolucaoFisica = false;       // enabled
    bool DesmarcaRefaturamento = false; // untick "Refaturamento"
    bool MarcaDevolucaoFisica = false;  // tick (true) or untick (false) "Efetuar Devolução Física"
    int GeraRecepcaoFisica = -1;        // the value to store; -1 leaves it
};
// A coupon or purchase-return report is neither received nor re-invoiced
// here: both switches stay off whatever the reason.
EstadoMotivo RegrasMotivo(bool quebraPeso, const QString &operacao, const QString &opcaoDevolucao);

// Re-invoicing controls by the "Refaturamento" switch.
struct EntradaRefaturamento
{
    bool Marcado = false;
    bool Rastreabilidade = false;
    bool PedidoSemLeitor = false;
    QString Operacao;
    QString Tipo = QStringLiteral("V");
    // The list's header is in edit or insert.
    bool Editando = false;
};
struct EstadoRefaturamento
{
    bool BotoesPedido = false; // SpeedButton4, 5, 7 enabled
    bool TipoVisivel = false;  // DBRG_TipoRefaturamento shown and enabled
    bool OpcaoArmazemVisivel = false;
    QString Tipo;                 // the kind after the rule
    bool ColunasDestino = false;  // item-grid columns of the destination customer
    bool RecepcaoVisivel = false; // b_RecepcaoFisica
    bool LiberarVisivel = false;  // b_Liberar_Expedicao
    bool PainelArmazem = false;   // pnlArmazem (when the kind click does not run)
    bool RodaCliqueTipo = false;  // DBRG_TipoRefaturamentoClick runs
    // "Efetuar Devolução Física": -1 untouched, else 0/1 ticked.
    int MarcaDevolucaoFisica = -1;
    // Enabled state of "Efetuar Devolução Física": -1 untouched.
    int HabilitaDevolucaoFisica = -1;
    int GeraRecepcaoFisica = -1; // -1 leaves the column
};
EstadoRefaturamento RegrasRefaturamento(const EntradaRefaturamento &e);

// The re-invoicing layout by kind.
struct EstadoTipoRefaturamento
{
    QString Titulo;
    bool PainelArmazem = false;
    bool VisaoRemessa = false; // the warehouse-shipment view instead of the orders view
    bool BotoesItem = true;    // Panel2, SpeedButton4, SpeedButton7, b_Liberar_Expedicao
    bool LimpaArmazem = false; // clears ID_ARMAZEM_EXPORTACAO, DESCRICAO_ARMAZEM
    QString TextoRemessa;      // btnGerarRemessaArmazenagem
};
EstadoTipoRefaturamento RegrasTipoRefaturamento(const QString &tipo, bool editando,
                                                double idRemessaArmazenagem);

// A report with a reception batch or a closed entry invoice is locked.
struct EstadoVinculo
{
    bool Avalia = false;      // a row was read; false: nothing changes
    bool CamposAtivos = true; // habilitaCampos' argument
    bool DevolucaoFisica = true;
};
EstadoVinculo RegrasVinculo(bool linhaLida, bool notaEntradaFechada, bool loteDevolucao);

// What the record window's locks read: the report, its items, its orders
// and its shipment, read again after every change of them.
struct EstadoTravas
{
    QString Operacao;
    QString OpcaoDevolucao;
    bool TemPedido = false; // the report names an order
    bool TemItens = false;
    bool Rastreabilidade = false; // the company traces tags in re-invoicing
    bool Refaturamento = false;   // "Refaturamento" is ticked
    bool MotivoQuebraPeso = false;
    bool PedidoRefaturamentoVivo = false;
    bool TemRemessa = false; // a warehouse shipment was made
};

// "Refaturamento" may be ticked or unticked: a partial or integral return by
// order with its order, a reason that does not break weight, no live
// re-invoicing order, and no tags picked under traceability (the items,
// their reception and release hang on it).
bool RefaturamentoLivre(const EstadoTravas &e);
// The kind may be changed: offered (ticked with traceability), the switch
// free and no shipment made.
bool TipoRefaturamentoLivre(const EstadoTravas &e);

// A plate copied onto a re-invoicing manifest: seven characters written as
// "XYZ 9876", any other plate as it is, a blank one as NULL.
Variant PlacaRomaneio(const QString &placa);

} // namespace boletim
