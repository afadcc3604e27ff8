/*
 * Decides which orders a report accepts and which fields, buttons and captions its screens offer.
 * The functions work on the facts passed in and return a result, without reading the database or
 * touching a control, so the caller must gather the facts beforehand and apply the outcome. Some
 * build on others: VerificaPedido starts from PedidoPertenceAoBoletim, and its result is what
 * MensagemFalhaPedido puts into words. Result fields that a rule does not set keep the defaults of
 * their struct.
 */
#include "BoletimDetalheRegras.h"

namespace boletim {

namespace {
// Reentrega and Integral are values of Operacao, while Armazenagem is a kind of re-invoicing. The
// "A" tested in SituacaoNfe is a separate code and must not be replaced by Armazenagem.
const QString Reentrega = QStringLiteral("R");
const QString Integral = QStringLiteral("I");
const QString Armazenagem = QStringLiteral("A");
} // namespace

// Dates are compared by whole days: an order issued at 16:00 still belongs to a report dated 09:00
// the same day.
bool PedidoPertenceAoBoletim(const FatosPedido &p, const BoletimDoPedido &b)
{
    return p.Existe && p.Empresa == b.Empresa && p.Cliente == b.Cliente && p.Emissao.Days() <= b.Data.Days();
}

// Returns the first reason to refuse the order, with ownership judged before its invoice.
FalhaPedido VerificaPedido(const FatosPedido &p, const BoletimDoPedido &b)
{
    if (!PedidoPertenceAoBoletim(p, b))
        return FalhaPedido::NaoPertence;
    // An invoice that is not authorised passes only when both the permission and the category
    // without fiscal validity apply.
    const bool autorizada =
        p.SituacaoNfe == QStringLiteral("A") || (p.PermiteNaoAutorizada && p.CategoriaSemValidadeFiscal);
    const bool faturavel = p.Situacao == QStringLiteral("F") && autorizada;
    const bool reentregaLivre = b.Operacao != Reentrega || !p.EntregaPendente;
    if (faturavel && reentregaLivre)
        return FalhaPedido::Nenhuma;
    // The operation alone picks the reason here. For "R", an order whose Situacao is not "F" is
    // also reported as ReentregaPendente, even with no delivery pending.
    return b.Operacao == Reentrega ? FalhaPedido::ReentregaPendente : FalhaPedido::NotaNaoAutorizada;
}

QString MensagemFalhaPedido(FalhaPedido falha, double codigoCliente)
{
    // Without a default branch the compiler can warn when a new FalhaPedido value has no message;
    // the return after the switch covers values outside the enum.
    switch (falha) {
    case FalhaPedido::Nenhuma:
        return {};
    case FalhaPedido::NaoPertence:
        return QStringLiteral(
                   "Pedido inexistente, com data superior à data informada no boletim ou não pertence ao "
                   "Cliente ") +
               QString::number(codigoCliente, 'f', 0) + QStringLiteral("!");
    case FalhaPedido::NotaNaoAutorizada:
        return QStringLiteral("Nota Fiscal do pedido não está Autorizada. Por favor, verifique.");
    case FalhaPedido::ReentregaPendente:
        return QStringLiteral("Nota Fiscal referente ao pedido de reentrega está com a situação pendente. "
                              "Por favor, verifique.");
    }
    return {};
}

// Sets the fields for a new or an existing report first, then applies the rules that override both
// cases.
CamposAbertura RegrasAbertura(const SituacaoBoletim &s)
{
    CamposAbertura c;
    const bool porPedido = s.OpcaoDevolucao == QStringLiteral("P");
    if (s.Novo) {
        c.Cliente = true;
        c.OpcaoDevolucao = !s.TemItens;
        c.Pedido = porPedido;
        c.NotaSaida = !porPedido;
        c.Operacao = true;
        c.DevolucaoFisica = true;
        c.DataBoletim = true;
        c.Documento = true;
    } else {
        // An existing report can change its return option only with operation "P" and no items.
        // The option then opens one of the two fields: "P" the order, anything else the outgoing
        // invoice.
        const bool livre = !s.TemItens && s.Operacao == QStringLiteral("P");
        c.OpcaoDevolucao = livre;
        c.Pedido = livre && porPedido;
        c.NotaSaida = livre && !porPedido;
    }
    // This must follow the branch for new reports, which switches the field on.
    if (s.Operacao == Reentrega)
        c.DevolucaoFisica = false;
    // The date follows the sales parameter, for new and existing reports.
    c.DataBoletim = !s.DataBloqueada;
    c.DetalhesRomaneio = s.TemPedido;
    return c;
}

bool SemPedidoRefaturamentoVivo(const SituacaoBoletim &s)
{
    return !s.PedidoRefaturamentoVivo;
}

// A new report gets the default result, as does an operation other than "I" or "P"; Mudou is set
// just for those two.
BotoesItemAbertura RegrasItensAbertura(const SituacaoBoletim &s)
{
    BotoesItemAbertura r;
    if (s.Novo)
        return r;
    // The buttons need both conditions: no live re-invoicing order and the pending list on
    // display. With "I" only the second of the three can be on.
    const bool livres = SemPedidoRefaturamentoVivo(s) && s.ListaPendentes;
    if (s.Operacao == Integral) {
        r.Mudou = true;
        r.Botoes = {false, livres, false};
    } else if (s.Operacao == QStringLiteral("P")) {
        r.Mudou = true;
        r.Botoes = {livres, livres, livres};
    }
    return r;
}

EstadoMotivo RegrasMotivo(bool quebraPeso, const QString &operacao, const QString &opcaoDevolucao)
{
    EstadoMotivo m;
    // Any one of these conditions rules out re-invoicing and physical return, whatever the
    // operation. A weight loss with option "P" still gives GeraRecepcaoFisica 0.
    if (quebraPeso || opcaoDevolucao == QStringLiteral("C") || opcaoDevolucao == QStringLiteral("N")) {
        m.DesmarcaRefaturamento = true;
        m.MarcaDevolucaoFisica = false;
        m.GeraRecepcaoFisica = 0;
        return m;
    }
    m.GeraRecepcaoFisica = 1;
    // A redelivery keeps GeraRecepcaoFisica at 1 but has no physical return marked, and it leaves
    // before the two fields are enabled.
    if (operacao == Reentrega) {
        m.MarcaDevolucaoFisica = false;
        return m;
    }
    m.MarcaDevolucaoFisica = true;
    m.Refaturamento = true;
    m.DevolucaoFisica = true;
    return m;
}

// Works out the layout after the re-invoicing mark or kind changes. The early returns are in order
// of precedence: an order without reader wins over the warehouse kind, which wins over the normal
// reception layout.
EstadoRefaturamento RegrasRefaturamento(const EntradaRefaturamento &e)
{
    EstadoRefaturamento r;
    r.BotoesPedido = e.Marcado;
    r.Tipo = e.Tipo;
    if (e.Marcado && e.Rastreabilidade) {
        r.TipoVisivel = true;
        r.OpcaoArmazemVisivel = e.Operacao == Integral;
        // The warehouse kind is offered for "I" only. Operacao "P" with Tipo "A" becomes "V" here,
        // so the later test no longer matches and the reception layout applies.
        if (!r.OpcaoArmazemVisivel && r.Tipo == Armazenagem)
            r.Tipo = QStringLiteral("V");
        r.RodaCliqueTipo = true;
        r.ColunasDestino = true;
        if (e.PedidoSemLeitor) {
            r.MarcaDevolucaoFisica = 0;
            r.HabilitaDevolucaoFisica = 0;
            // GeraRecepcaoFisica is set only while editing, so merely showing a report does not
            // change it.
            if (e.Editando)
                r.GeraRecepcaoFisica = 0;
            return r;
        }
        if (r.Tipo == Armazenagem) {
            // The kind click decides the rest of the warehouse layout: the
            // shipment takes the place of reception and release.
            return r;
        }
        r.RecepcaoVisivel = true;
        r.LiberarVisivel = true;
        r.MarcaDevolucaoFisica = 1;
        r.HabilitaDevolucaoFisica = 0;
        if (e.Editando)
            r.GeraRecepcaoFisica = 1;
        return r;
    }
    // Taking the mark off gives back the physical return field, which the marked layouts disable.
    // Without traceability just the order buttons and the kind are set.
    if (!e.Marcado && e.Rastreabilidade)
        r.HabilitaDevolucaoFisica = 1;
    return r;
}

EstadoTipoRefaturamento RegrasTipoRefaturamento(const QString &tipo, bool editando,
                                                double idRemessaArmazenagem)
{
    EstadoTipoRefaturamento t;
    if (tipo == Armazenagem) {
        t.Titulo = QStringLiteral("Refaturamento - Remessa Armazenagem");
        t.PainelArmazem = true;
        t.VisaoRemessa = true;
        t.BotoesItem = false;
        // A number above 0 means the shipment exists, so the button offers the undo; 0 offers the
        // generation.
        t.TextoRemessa = idRemessaArmazenagem > 0 ? QStringLiteral("Desfazer Remessa Armazenagem")
                                                  : QStringLiteral("Gerar Remessa Armazenagem");
        return t;
    }
    // Any kind other than "A" and "T" gets the sales title, an empty one included.
    t.Titulo = tipo == QStringLiteral("T") ? QStringLiteral("Refaturamento - Transferência")
                                           : QStringLiteral("Refaturamento - Vendas");
    t.LimpaArmazem = editando;
    return t;
}

// With no row read the defaults return and Avalia is not set. A closed entry note locks the fields
// but leaves physical return on; a return lot turns off both.
EstadoVinculo RegrasVinculo(bool linhaLida, bool notaEntradaFechada, bool loteDevolucao)
{
    EstadoVinculo v;
    if (!linhaLida)
        return v;
    v.Avalia = true;
    v.CamposAtivos = !(notaEntradaFechada || loteDevolucao);
    v.DevolucaoFisica = !loteDevolucao;
    return v;
}

// Items block re-invoicing only together with traceability; a report without traceability may have
// items and still be free.
bool RefaturamentoLivre(const EstadoTravas &e)
{
    return e.Operacao != Reentrega && e.OpcaoDevolucao == QStringLiteral("P") && e.TemPedido &&
           !e.MotivoQuebraPeso && !e.PedidoRefaturamentoVivo && !(e.TemItens && e.Rastreabilidade);
}

// Re-invoicing must already be marked. Since traceability is required here, a single item is
// enough to lock the kind through RefaturamentoLivre.
bool TipoRefaturamentoLivre(const EstadoTravas &e)
{
    return e.Refaturamento && e.Rastreabilidade && RefaturamentoLivre(e) && !e.TemRemessa;
}

// A blank plate gives a null Variant. Seven characters after trimming get a space after the third,
// so "ABC1234" becomes "ABC 1234". Any other length, such as "ABC-1234", is returned as received,
// with its outer spaces.
Variant PlacaRomaneio(const QString &placa)
{
    const QString texto = placa.trimmed();
    if (texto.isEmpty())
        return {};
    if (texto.size() == 7)
        return Variant(texto.left(3) + QLatin1Char(' ') + texto.mid(3));
    return Variant(placa);
}

} // namespace boletim
