// The order record window's checks of an item before it is written: the
// product and its line, the quantity, the price table and the price row with
// its rules and cap, the credit limits, the billing criterion, grouping and
// invoicing state, the expedition figures and the stored price and unit. The
// item window's fields are read, and its checks called, while it is open;
// without it its values count as 0 and its checks are skipped. The header's
// total takes the item's value only once every check passed.

#include "U_DigitacaoPedidoDetalhe.h"

#include "ConsultaPedido.h"
#include "ItemPedidoRegras.h"
#include "ItemPedidoValidacao.h"
#include "ItemPedidoValidacaoSQL.h"
#include "PedidoDetalheRegras.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "ItemPrecoRegras.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"

#include <cmath>

using pedido::validacao::ConsultaAberta;

namespace {

TField *CampoDoItem(TQuery *itens, const char *nome)
{
    return itens->FieldByName(QString::fromLatin1(nome));
}

// Null becomes 0, so callers cannot tell an empty field from a stored zero. The checks written as
// "<= 0" rely on this to refuse both.
double NumeroDe(const Variant &v)
{
    return v.IsNull() ? 0.0 : v.ToDouble();
}

// Copies the price row into a plain structure the rules can use without a query. An empty result
// gives back the structure with its default values, and LiberadoNaTabela is the first step to
// judge it.
itempedido::LinhaPrecoItem LinhaDoPreco(TQuery &q)
{
    itempedido::LinhaPrecoItem l;
    if (q.IsEmpty())
        return l;
    auto col = [&q](const char *nome) { return NumeroDe(q.FieldByName(QString::fromLatin1(nome))->Value()); };
    l.vendaLiberada = col("VENDA_LIBERADA");
    l.precoFifo = col("PRECO_FIFO");
    l.precoTabela = col("PRECO_TABELA");
    l.precoLiberado = col("PRECO_LIBERADO");
    l.precoAcordo = col("PRECO_ACORDO");
    l.precoMaximo = col("PRECO_MAXIMO");
    l.pesoMinimoNegociado = col("PESO_MINIMO_NEGOCIADO");
    l.tabelaPrecoBase = col("TABELA_PRECO_BASE");
    // Kept as a separate flag because col() would turn a missing base product into 0 and lose the
    // difference.
    l.temProdutoBase = !q.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO_BASE"))->IsNull();
    l.numeroTabelaBase = col("NUMERO_TABELA_BASE");
    l.precoBase = col("PRECO_BASE");
    l.precoPromocao = col("PRECO_PROMOCAO");
    l.precoMinimo = col("PRECO_MINIMO");
    l.precoMinimoTabela = col("PRECO_MINIMO_TABELA");
    return l;
}

QString TextoConfiguracao(const char *chave)
{
    return ValorConfiguracao(QString::fromLatin1(chave)).ToString();
}

} // namespace

double TF_DigitacaoPedidoDetalhe::ArredondaCasasDecimais(int casas, double valor)
{
    return itempedido::ArredondaCasasDecimais(casas, valor);
}

double TF_DigitacaoPedidoDetalhe::TruncaCasasDecimais(int casas, double valor)
{
    return itempedido::TruncaCasasDecimais(casas, valor);
}

// Shows the message, moves the focus and leaves by exception; it does not return to its caller.
// Abort raises the silent exception, so the user sees this one message and the pending post stops.
void TF_DigitacaoPedidoDetalhe::RecusaItem(const QString &texto, bool erro, TWinControl *foco)
{
    MessageDlg(texto, erro ? mtError : mtWarning, mbOKOnly);
    TF_DigitacaoPedidoDetalheProduto *janela = F_DigitacaoPedidoDetalheProduto;
    if (janela && janela->Visible()) {
        // A given field that cannot take the focus leaves it where it is. Just a call with no
        // field hands the choice to the item window.
        if (foco) {
            if (foco->CanFocus())
                foco->SetFocus();
        } else {
            janela->FocaEditAposMensagem();
        }
    }
    Abort();
}

// The second figure, the table price, is received but takes no part in the result. There are three
// outcomes: the price is free, it passes with a warning that approval is needed, or it is refused
// and the post aborts.
void TF_DigitacaoPedidoDetalhe::ValidaPrecoMaximo(double ValorUnitario, double, double PrecoLiberado,
                                                  double PrecoMaximo)
{
    // Reopened on each call, because the order's category may have changed since the last item was
    // checked.
    Q_Categoria->Close();
    Q_Categoria->ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))
        ->SetValue(Campo("SEQUENCIAL_CATEGORIA_PEDIDO"));
    Q_Categoria->Open();
    // The flag is "S" in the original's data and 1 in this schema's number column.
    const QString necessita =
        Q_Categoria->IsEmpty() ? QString()
                               : Q_Categoria->FieldByName(QStringLiteral("NECESSITA_APROVACAO"))->AsString();
    // Stored in a window member, so the answer outlives this call. An order whose category is not
    // found needs no approval.
    necessitaAprovacao = necessita == QLatin1String("S") || necessita == QLatin1String("1");

    itempedido::EntradaTeto e;
    e.valorUnitario = ValorUnitario;
    e.precoLiberado = PrecoLiberado;
    e.precoMaximo = PrecoMaximo;
    e.comFifo = NumeroDe(CampoDoItem(Q_Item_Pedido, "ID_CAMPANHA_FIFO")->Value()) != 0;
    e.necessitaAprovacao = necessitaAprovacao;
    // The configuration is read just when approval is needed, as the && stops before it otherwise.
    e.metodoO = e.necessitaAprovacao && TextoConfiguracao("CALCULO_FATURAMENTO") == QLatin1String("METODO_O");
    const itempedido::ResultadoTeto r = itempedido::AvaliaTeto(e);
    if (r.teto == itempedido::Teto::Livre)
        return;
    // This outcome warns and returns, so the remaining steps still run and the item can be
    // written.
    if (r.teto == itempedido::Teto::Aprovacao) {
        MessageDlg(itempedido::TextoTeto(r), mtWarning, mbOKOnly);
        return;
    }
    RecusaItem(itempedido::TextoTeto(r));
}

namespace pedido::validacao {

// The item's checks before a post of one item row, as an ordered list of
// named steps. A step refuses through the record window, which aborts the
// post; what a step reads or derives (the table in force, the price row, the
// rounded price, the credit the post adds) is kept for the steps after it.
// The steps stay beside the record window: they read its header, the
// settings it read at opening and the item window, and refuse through its
// dialogs and focus; the rules they apply without a window (price rules,
// cap, campaign floor, rounding, re-invoiced quantities) are order_items'.
class GravacaoItem
{
public:
    explicit GravacaoItem(TF_DigitacaoPedidoDetalhe &janela);
    void Verifica();

private:
    using Passo = void (GravacaoItem::*)();

    // Reads through to the live row of the dataset, so a field written by one step is seen at once
    // by the steps after it.
    TField *Item(const char *nome) const { return CampoDoItem(janela_.Q_Item_Pedido, nome); }
    double Valor(const char *nome) const { return NumeroDe(Item(nome)->Value()); }
    // Compares with the value the row had before editing: a quantity changed from 10 to 12 and
    // back to 10 counts as unchanged.
    bool Mudou(const char *nome) const { return Item(nome)->OldValue() != Item(nome)->Value(); }
    Variant Cabecalho(const char *nome) const { return janela_.Campo(nome); }
    // Stricter than testing the pointer. A window that exists but is hidden still supplies values,
    // yet gets no focus through this test.
    bool JanelaItemVisivel() const { return janelaItem_ && janelaItem_->Visible(); }
    // The unit letter as stored: "UN" is "U", "KG" is "P".
    QString Unidade() const { return itempedido::NormalizaUnidade(Item("TIPO_UNIDADE_MEDIDA")->AsString()); }
    // Compares the normalised letter, so a row still holding "KG" is treated as sold by weight
    // before FigurasEUnidadeGravadas rewrites it.
    bool PorPeso() const { return Unidade() == QLatin1String("P"); }
    // Takes a pointer to member so that a step can name a field without testing for the window
    // first. The null it returns without one makes RecusaItem choose the focus itself.
    TWinControl *NaJanelaItem(TDBEdit *TF_DigitacaoPedidoDetalheProduto::*campo) const
    {
        return janelaItem_ ? janelaItem_->*campo : nullptr;
    }
    // Steps carry on without a return after calling this, which holds because RecusaItem ends in
    // Abort. If that ever returned, a refused item would go on to the next check.
    [[noreturn]] void Recusa(const QString &texto, bool erro = false, TWinControl *foco = nullptr)
    {
        janela_.RecusaItem(texto, erro, foco);
    }
    // A warning shown once the item window's focus went back to its field.
    [[noreturn]] void RecusaFocandoItem(const QString &texto);

    void QuantidadeAnterior();
    void TabelaDoItem();
    void MediaSemMilhar();
    void RenovaHistoricoCredito();
    void LimiteDeItens();
    void ProdutoAnterior();
    void FormaDeExpedicao();
    void QuantidadePositiva();
    void ProdutoNaLinhaDoAgente();
    void FigurasDaGrade();
    void PesoLiquidoDoProduto();
    void QuantidadeDoPreco();
    void LinhaDePreco();
    void LiberadoNaTabela();
    void PrecoDaCampanha();
    void RegrasDoPreco();
    void TetoDoPreco();
    void PrecoDaComissaoComposta();
    void LimitesDeCredito();
    void ItemDaTabela();
    void ExpedicaoGravada();
    void ItemAumentado();
    void ExpedidoPeloModo();
    void PrecoGravado();
    void PrecoNaoZerado();
    void ProdutoDeFaturamento();
    void UnidadeDeFaturamento();
    void CriterioDeFaturamento();
    void ChecagensDaJanelaDoItem();
    void AgrupamentoDePedidos();
    void PedidoFaturado();
    void QuantidadesRefaturadas();
    void ItensPorNota();
    void PedidoDeCompraDoXml();
    void QuantidadeAuxiliar();
    void FigurasEUnidadeGravadas();
    void TotalDoCabecalho();

    // The order of the checks is the order of their refusals; the header's
    // total comes last, so that a refused item does not raise it.
    static constexpr Passo kPassos[] = {
        &GravacaoItem::QuantidadeAnterior,
        &GravacaoItem::TabelaDoItem,
        &GravacaoItem::MediaSemMilhar,
        &GravacaoItem::RenovaHistoricoCredito,
        &GravacaoItem::LimiteDeItens,
        &GravacaoItem::ProdutoAnterior,
        &GravacaoItem::FormaDeExpedicao,
        &GravacaoItem::QuantidadePositiva,
        &GravacaoItem::ProdutoNaLinhaDoAgente,
        &GravacaoItem::FigurasDaGrade,
        &GravacaoItem::PesoLiquidoDoProduto,
        &GravacaoItem::QuantidadeDoPreco,
        &GravacaoItem::LinhaDePreco,
        &GravacaoItem::LiberadoNaTabela,
        &GravacaoItem::PrecoDaCampanha,
        &GravacaoItem::RegrasDoPreco,
        &GravacaoItem::TetoDoPreco,
        &GravacaoItem::PrecoDaComissaoComposta,
        &GravacaoItem::LimitesDeCredito,
        &GravacaoItem::ItemDaTabela,
        &GravacaoItem::ExpedicaoGravada,
        &GravacaoItem::ItemAumentado,
        &GravacaoItem::ExpedidoPeloModo,
        &GravacaoItem::PrecoGravado,
        &GravacaoItem::PrecoNaoZerado,
        &GravacaoItem::ProdutoDeFaturamento,
        &GravacaoItem::UnidadeDeFaturamento,
        &GravacaoItem::CriterioDeFaturamento,
        &GravacaoItem::ChecagensDaJanelaDoItem,
        &GravacaoItem::AgrupamentoDePedidos,
        &GravacaoItem::PedidoFaturado,
        &GravacaoItem::QuantidadesRefaturadas,
        &GravacaoItem::ItensPorNota,
        &GravacaoItem::PedidoDeCompraDoXml,
        &GravacaoItem::QuantidadeAuxiliar,
        &GravacaoItem::FigurasEUnidadeGravadas,
        &GravacaoItem::TotalDoCabecalho,
    };

    // Must stay the first member: the initialiser of codigoProduto_ calls Item(), which goes
    // through this reference, and members are initialised in the order of their declaration.
    TF_DigitacaoPedidoDetalhe &janela_;
    // Taken once from the global pointer, so all steps of one post agree on whether there is an
    // item window. Null means there is none.
    TF_DigitacaoPedidoDetalheProduto *const janelaItem_;
    const bool novo_;
    const bool alterado_;
    const bool refaturamento_;
    const Variant pedido_;
    const QString codigoProduto_;
    // The price table in force, set by TabelaDoItem: the item's own table when it differs,
    // otherwise the header's.
    double tabela_ = 0;
    // Filled by PesoLiquidoDoProduto from the product code. The steps on factor, price row, table
    // membership and gross weight use it as a parameter, so they have to follow that step.
    Variant sequencialProduto_;
    // Worked out early by FigurasDaGrade and written to the row near the end by
    // FigurasEUnidadeGravadas.
    double unidades_ = 0, peso_ = 0;
    double quantidadePreco_ = 0;
    itempedido::LinhaPrecoItem linha_;
    bool comFifo_ = false;
    // Stays 0 for an item outside a campaign.
    double fifo_ = 0;
    // The typed price after rounding. The rules, the cap and the stored value all start from this
    // one figure.
    double precoArredondado_ = 0;
    itempedido::RegraPreco regra_;
    double acrescimo_ = 0; // what the post adds to the order's total
};

// One object serves one post. The row's state, the order key and the product code are captured
// here, so an instance kept for a second post would judge it by old values.
GravacaoItem::GravacaoItem(TF_DigitacaoPedidoDetalhe &janela)
    : janela_(janela), janelaItem_(F_DigitacaoPedidoDetalheProduto),
      novo_(janela.Q_Item_Pedido->State() == dsInsert), alterado_(janela.Q_Item_Pedido->State() == dsEdit),
      refaturamento_(janela.Lista()->origem == QLatin1String("BO")),
      pedido_(janela.Campo("SEQUENCIAL_PEDIDO")), codigoProduto_(Item("CODIGO_PRODUTO")->AsString())
{}

// The steps pass results through the members, so their order carries data too: table and product
// key before the factor, factor before the price row, price row before the rules, rules before the
// stored price. A refusal leaves the loop as an exception and no later step runs.
void GravacaoItem::Verifica()
{
    for (const Passo passo : kPassos)
        (this->*passo)();
}

void GravacaoItem::RecusaFocandoItem(const QString &texto)
{
    if (JanelaItemVisivel())
        janelaItem_->FocaEditAposMensagem();
    MessageDlg(texto, mtWarning, mbOKOnly);
    Abort();
}

void GravacaoItem::QuantidadeAnterior()
{
    // Has to be read before the post, while OldValue still holds the quantity as it was stored.
    janela_.QuantidadeAnteriorItem_ = Item("QUANTIDADE")->OldValue().ToDouble();
}

// The table in force; an item stores its own table only when it differs.
void GravacaoItem::TabelaDoItem()
{
    TField *tabelaItem = Item("SEQUENCIAL_TABELA_PRECO_ITEM");
    tabela_ = Cabecalho("SEQUENCIAL_TABELA_PRECO").ToDouble();
    if (tabelaItem->IsNull())
        return;
    // With header table 12, an item that also names 12 is cleared and follows the header from then
    // on. An item that names 15 keeps it, and 15 is used for its prices.
    if (tabelaItem->AsFloat() == tabela_)
        tabelaItem->Clear();
    else
        tabela_ = tabelaItem->AsFloat();
    // Asked just for a table that remains on the item after the comparison above. A false answer
    // stops the post with no message from here.
    if (janelaItem_ && !tabelaItem->IsNull() && !janelaItem_->validaTabelaPrecoItem())
        Abort();
}

// The average label is read as a number later on.
void GravacaoItem::MediaSemMilhar()
{
    // QuantidadeDoPreco is the step that turns this caption back into a number, for an item sold
    // by weight.
    if (janelaItem_)
        janelaItem_->lbMedia->SetCaption(
            itempedido::SemSeparadorDeMilhar(janelaItem_->lbMedia->Caption(), QChar(',')));
}

// The next credit check refreshes the customer's history.
void GravacaoItem::RenovaHistoricoCredito()
{
    // An edit that leaves the item's total alone keeps the flag, as it adds nothing to the
    // customer's debt. This precedes LimitesDeCredito, so the check in this same pass already sees
    // the reset.
    if (novo_ || (alterado_ && Mudou("VALOR_TOTAL")))
        janela_.vExecutouAtualizacaoLimiteCredCliente = false;
}

void GravacaoItem::LimiteDeItens()
{
    const int limite = janela_.limite_itens_pedido;
    // Applies to new items, and a limit of 0 means no limit. With a limit of 10, a count of 9 lets
    // the item in as the tenth, and a count of 10 refuses it.
    if (novo_ && limite > 0 && janela_.QuantidadeItensPedido(pedido_.ToDouble()) >= limite)
        Recusa(QStringLiteral("Quantidade de itens maior que a quantidade permitida."));
}

void GravacaoItem::ProdutoAnterior()
{
    // Zero stands for "not noted yet", so the first key noted is kept. It is taken before
    // PesoLiquidoDoProduto replaces the key with that of the typed code.
    if (janela_.old_sequencial_produto == 0)
        janela_.old_sequencial_produto = Valor("SEQUENCIAL_PRODUTO");
}

// A tagged item keeps its form of expedition.
void GravacaoItem::FormaDeExpedicao()
{
    // The query is spared for new rows and for edits that leave the form of expedition as it was.
    if (!alterado_ || !Mudou("MODO_EMBARQUE"))
        return;
    const auto tags = ConsultaAberta(itempedido::SqlVerificaExpedicao(),
                                     {{"SEQUENCIAL_ITEM_PEDIDO", Item("SEQUENCIAL_ITEM_PEDIDO")->Value()}});
    if (tags->Fields(0)->AsFloat() <= 0)
        return;
    if (JanelaItemVisivel())
        janelaItem_->FocaEditAposMensagem();
    // Unlike the other refusals, this exception carries its own text and is shown by whoever
    // handles it. That is why the focus is moved before the throw.
    throw Exception(QStringLiteral("Existe Expedição efetuada para este item!\rFaça o estorno para poder "
                                   "alterar a \"Forma de Expedição\"!"));
}

void GravacaoItem::QuantidadePositiva()
{
    // An empty quantity counts as 0 and is refused as well.
    if (Valor("QUANTIDADE") <= 0)
        Recusa(QStringLiteral("Valor inválido para o campo quantidade.\rValor informado: ") +
               Item("QUANTIDADE")->AsString());
}

void GravacaoItem::ProdutoNaLinhaDoAgente()
{
    // An empty result is the refusal: the query finds a row when the agent's lines include the
    // product.
    if (ConsultaAberta(itempedido::SqlProdutoNaLinhaDoAgente(),
                       {{"CODIGO_REPRESENTANTE", Cabecalho("CODIGO_REPRESENTANTE")},
                        {"CODIGO_PRODUTO", Variant(codigoProduto_)}})
            ->IsEmpty())
        Recusa(QStringLiteral("Este produto pertence a uma linha que não está liberada para o agente.\r"
                              "Verifique as preferências do cadastro do agente."));
}

// The grid's figures, set once the post passed.
void GravacaoItem::FigurasDaGrade()
{
    // The typed quantity is one of the two figures and the item window supplies the other. For 10
    // units, unidades_ is 10 and peso_ is MediaPeso; for 250 by weight, peso_ is 250 and unidades_
    // is MediaQuantidade.
    const bool porUnidade = Unidade() == QLatin1String("U");
    unidades_ = porUnidade ? Valor("QUANTIDADE") : (janelaItem_ ? janelaItem_->MediaQuantidade : 0);
    peso_ = porUnidade ? (janelaItem_ ? janelaItem_->MediaPeso : 0) : Valor("QUANTIDADE");
}

// The product's key, and a net weight for every product but a service.
void GravacaoItem::PesoLiquidoDoProduto()
{
    const auto produto =
        ConsultaAberta(itempedido::SqlProdutoMaterial(), {{"CODIGO_PRODUTO", Variant(codigoProduto_)}});
    const auto coluna = [&produto](const char *nome) {
        return produto->FieldByName(QString::fromLatin1(nome));
    };
    // The key is derived again from the typed code on each post, so the two cannot drift apart. An
    // unknown code stores 0 here for the moment.
    Item("SEQUENCIAL_PRODUTO")
        ->SetAsFloat(produto->IsEmpty() ? 0 : NumeroDe(coluna("SEQUENCIAL_PRODUTO")->Value()));
    sequencialProduto_ = Item("SEQUENCIAL_PRODUTO")->Value();
    const double pesoLiquido = produto->IsEmpty() ? 0 : NumeroDe(coluna("PESO_LIQUIDO")->Value());
    const QString tipoMaterial = produto->IsEmpty() ? QString() : coluna("TIPO_MATERIAL")->AsString();
    // An unknown code is refused here too: its weight counts as 0 and its material type is empty,
    // which is not "S".
    if (pesoLiquido <= 0 && tipoMaterial != QLatin1String("S"))
        Recusa(QStringLiteral("Produto sem Peso Líquido Cadastrado!"));
}

// The quantity the price row is read for.
void GravacaoItem::QuantidadeDoPreco()
{
    if (janela_.Lista()->vExibirQtdeNegociadaMixProduto) {
        // With a mix, the larger figure counts: an item of 300 in an order that foresees 500 is
        // priced as 500.
        quantidadePreco_ = std::max(Valor("QUANTIDADE"), Cabecalho("QUANTIDADE_PREVISTA").ToDouble());
        return;
    }
    // An edit that leaves the quantity alone reuses the factor quantity already on the row, so no
    // new factor is calculated.
    if (!novo_ && !Mudou("QUANTIDADE")) {
        quantidadePreco_ = Valor("QUANTIDADE_ITEM_FATOR");
        return;
    }
    double base = Valor("QUANTIDADE");
    // By weight, the base is the average shown in the item window and not the typed weight. A
    // caption that holds no number, or a missing window, gives 0.
    if (PorPeso())
        base = janelaItem_ ? itempedido::NumeroDoRotulo(janelaItem_->lbMedia->Caption()).value_or(0) : 0;
    const auto fator =
        ConsultaAberta(itempedido::SqlCalculaFator(), {{"SEQUENCIAL_TABELA_PRECO", Variant(tabela_)},
                                                       {"SEQUENCIAL_PRODUTO", sequencialProduto_},
                                                       {"QUANTIDADE", Variant(base)}});
    quantidadePreco_ = NumeroDe(fator->Fields(0)->Value());
}

void GravacaoItem::LinhaDePreco()
{
    // The arguments are positional and many are plain Variants, so the compiler will not notice
    // two that are swapped. The table, product key and quantity come from earlier steps.
    janela_.AbrePrecoTabela(Variant(tabela_), sequencialProduto_,
                            janela_.Lista()->Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value(),
                            Cabecalho("CODIGO_CLIENTE"), Cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                            Cabecalho("DATA_EMISSAO"), Variant(janela_.sequencial_linha),
                            Cabecalho("SEQUENCIAL_REGIAO_VENDA"), Cabecalho("CODIGO_REPRESENTANTE"),
                            Cabecalho("ID_ESPECIE_COBRANCA"), Cabecalho("ID_SECAO_COMERCIAL"), Variant(0.0),
                            Variant(quantidadePreco_), Item("SEQUENCIAL_ITEM_PEDIDO")->Value(),
                            Item("ID_CAMPANHA_FIFO")->Value());
    // A copy, so the later steps do not depend on the query staying open or on the same row.
    linha_ = LinhaDoPreco(*janela_.Q_PPL_TABELA_PRECO());
}

void GravacaoItem::LiberadoNaTabela()
{
    // Any value other than 1 refuses, so a null flag does too.
    if (linha_.vendaLiberada != 1)
        RecusaFocandoItem(QStringLiteral("Este produto não está liberado na tabela de preço ! "));
}

// The FIFO campaign's price is the floor of a campaign item.
void GravacaoItem::PrecoDaCampanha()
{
    comFifo_ = Valor("ID_CAMPANHA_FIFO") > 0;
    // The product code must read as a number above 0 for the floor to apply: "00123" gives 123 and
    // takes the campaign price, while "AB12" does not convert, gives 0 and has no floor.
    fifo_ = codigoProduto_.trimmed().toDouble() > 0 && comFifo_ ? linha_.precoFifo : 0;
    if (!itempedido::RecusaPrecoFifo(Valor("VALOR_UNITARIO"), fifo_))
        return;
    MessageDlg(itempedido::TextoPrecoMenorFifo(fifo_), mtWarning, mbOKOnly);
    // Quantity and price are both emptied, so the user has to enter the pair again before the next
    // attempt.
    Item("QUANTIDADE")->Clear();
    Item("VALOR_UNITARIO")->Clear();
    if (JanelaItemVisivel())
        janelaItem_->FocaEditAposMensagem();
    Abort();
}

// The price rules of the row, on the price as it will be stored.
void GravacaoItem::RegrasDoPreco()
{
    // Rounded before any comparison. Rules applied to the raw price could accept a value that
    // falls under the limit once PrecoGravado stores it rounded.
    precoArredondado_ = itempedido::ArredondaPreco(Valor("VALOR_UNITARIO"));
    itempedido::EntradaRegraPreco entrada;
    entrada.valorUnitario = precoArredondado_;
    entrada.comFifo = comFifo_;
    entrada.abaixoTabela = janela_.Lista()
                               ->Q_Parametros->FieldByName(QStringLiteral("ITEM_PEDIDO_ABAIXO_TABELA"))
                               ->AsInteger() != 0;
    entrada.condicaoDescontoAcrescer = Cabecalho("CONDICAO_DESCONTO_ACRESCER").ToInt() == 1;
    // ValidaTabelaPreco is called just when neither the company parameter nor the payment
    // condition lifts the table price.
    entrada.usaTabelaPreco =
        !entrada.abaixoTabela && !entrada.condicaoDescontoAcrescer && janela_.ValidaTabelaPreco();
    regra_ = itempedido::AplicaRegraPreco(entrada, linha_);
    // The cast prints the table number as a whole number; QString::number on a large double would
    // switch to an exponent, such as 1.23457e+06 for 1234567.
    if (regra_.foraDaTabelaBase)
        Recusa(QStringLiteral("O Produto ") + codigoProduto_ +
                   QStringLiteral(" não está informado na Tabela Base ") +
                   QString::number(static_cast<qint64>(linha_.numeroTabelaBase)) +
                   QStringLiteral(" .Verifique!"),
               false, NaJanelaItem(&TF_DigitacaoPedidoDetalheProduto::Codigo_Produto));
    if (regra_.limite)
        Recusa(itempedido::TextoPrecoMenor(*regra_.limite), false,
               NaJanelaItem(&TF_DigitacaoPedidoDetalheProduto::DBEdit3));
    // Both refusals are behind us, so figures are written for an accepted price. An empty optional
    // leaves the field with the value it had.
    if (regra_.pesoMinimoNegociado)
        Item("PESO_MINIMO_NEGOCIADO")->SetAsFloat(*regra_.pesoMinimoNegociado);
    if (regra_.valorUnitarioTabela)
        Item("VALOR_UNITARIO_TABELA")->SetAsFloat(*regra_.valorUnitarioTabela);
    if (regra_.valorUnitarioMinimo)
        Item("VALOR_UNITARIO_MINIMO")->SetAsFloat(*regra_.valorUnitarioMinimo);
}

void GravacaoItem::TetoDoPreco()
{
    using itempedido::ArredondaCasasDecimais;
    // The rule decides whether a cap applies at all. The figures are brought to four decimals
    // first, so a difference in the fifth, such as 10.00004 against 10, does not trigger a
    // refusal.
    if (regra_.aplicaTeto)
        janela_.ValidaPrecoMaximo(
            ArredondaCasasDecimais(4, precoArredondado_), ArredondaCasasDecimais(4, linha_.precoTabela),
            ArredondaCasasDecimais(4, linha_.precoLiberado), ArredondaCasasDecimais(4, linha_.precoMaximo));
}

// An agent paid on a composed commission stores the table price.
void GravacaoItem::PrecoDaComissaoComposta()
{
    const auto tipo = ConsultaAberta(itempedido::SqlTipoComissao(),
                                     {{"codigo_representante", Cabecalho("CODIGO_REPRESENTANTE")}});
    // Other agents keep the table price RegrasDoPreco wrote. For type "O" this step comes later
    // and replaces it.
    if (tipo->IsEmpty() || tipo->Fields(0)->AsString() != QLatin1String("O"))
        return;
    // Any setting other than "T" takes the minimum table price from the row already read, with no
    // further query.
    if (TextoConfiguracao("VALOR_UNITARIO_TABELA_PRECO") != QLatin1String("T")) {
        Item("VALOR_UNITARIO_TABELA")->SetAsFloat(linha_.precoMinimoTabela);
        return;
    }
    const auto tabela =
        ConsultaAberta(itempedido::SqlValorUnitarioTabela(),
                       {{"sequencial_tabela_preco", Variant(tabela_)},
                        {"sequencial_produto", sequencialProduto_},
                        {"sequencial_linha", Variant(janela_.sequencial_linha)},
                        {"sequencial_condicao_pagamento", Cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO")},
                        {"codigo_cliente", Cabecalho("CODIGO_CLIENTE")},
                        {"sequencial_regiao_venda", Cabecalho("SEQUENCIAL_REGIAO_VENDA")}});
    // SetValue passes a null result on as null, where a number would have stored 0.
    Item("VALOR_UNITARIO_TABELA")->SetValue(tabela->Fields(0)->Value());
}

// Credit limits, for what the post adds to the order.
void GravacaoItem::LimitesDeCredito()
{
    const double antes = novo_ ? 0 : NumeroDe(Item("VALOR_TOTAL")->OldValue());
    // A total going from 100.00 to 130.50 adds 30.50, and one going down to 80.00 gives -20.00. It
    // is calculated before the early return because TotalDoCabecalho needs it in both cases.
    acrescimo_ = itempedido::ArredondaCasasDecimais(2, Valor("VALOR_TOTAL") - antes);
    // An edit that does not raise the total skips the limits, so an item can be reduced even for a
    // customer already over them.
    if (!novo_ && !(alterado_ && acrescimo_ > 0))
        return;
    TQuery *cliente = janela_.Q_Cliente;
    janela_.Q_Credito_Cliente->Close();
    cliente->Close();
    // The customer is read again from the header's current keys, since the type of limit tested
    // below comes from this query.
    cliente->ParamByName(QStringLiteral("CODIGO_ENTIDADE"))->SetValue(Cabecalho("CODIGO_ENTIDADE_CLIENTE"));
    cliente->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Cabecalho("CODIGO_EMPRESA"));
    cliente->Open();
    // Ends in Abort, so the first limit exceeded is the one the user hears about and the following
    // tests do not run.
    const auto excede = [this](const char *texto) {
        Application.MessageBox(QString::fromUtf8(texto), QStringLiteral(".:: Advertência ::."),
                               MB_ICONWARNING | MB_OK);
        if (JanelaItemVisivel())
            janelaItem_->FocaEditAposMensagem();
        Abort();
    };
    if (janela_.UltrapassouLimiteCredito(true, acrescimo_))
        excede("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
    // "D" selects the limit per day. Any other value, or a customer not found, falls to the limit
    // per order.
    const bool porDia =
        !cliente->IsEmpty() &&
        cliente->FieldByName(QStringLiteral("TIPO_LIMITE_PEDIDO"))->AsString() == QLatin1String("D");
    if (porDia ? janela_.UltrapassouLimiteDia(acrescimo_) : janela_.UltrapassouLimitePedido(acrescimo_))
        excede(porDia ? "Valor do Pedido Ultrapassou o limite por Dia do Cliente !"
                      : "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
}

void GravacaoItem::ItemDaTabela()
{
    // Uses the table in force, so an item with its own table is looked up there and not in the
    // header's.
    if (ConsultaAberta(itempedido::SqlItemNaTabela(), {{"sequencial_produto", sequencialProduto_},
                                                       {"sequencial_tabela_preco", Variant(tabela_)}})
            ->IsEmpty())
        Recusa(QStringLiteral("Este produto não pertence à esta tabela! "));
}

// What the stored item already expedited.
void GravacaoItem::ExpedicaoGravada()
{
    // A re-invoiced item gets its expedited figures from QuantidadesRefaturadas instead, and zeros
    // written here would replace those on its row.
    if (refaturamento_)
        return;
    const auto expedicao =
        ConsultaAberta(itempedido::SqlExpedicaoItem(),
                       {{"sequencial_item_pedido", Item("SEQUENCIAL_ITEM_PEDIDO")->Value()}});
    // Without labels all three figures are set to 0, whatever the query returned in the other
    // columns. ExpedidoPeloModo reads two of them, so it has to come later.
    const bool etiquetado = !expedicao->IsEmpty() && expedicao->FieldByName("ETIQUETAS")->AsFloat() > 0;
    const auto expedido = [&](const char *coluna) {
        return etiquetado ? NumeroDe(expedicao->FieldByName(QString::fromLatin1(coluna))->Value()) : 0;
    };
    Item("QUANTIDADE_EXPEDIDO")->SetAsFloat(expedido("QUANTIDADE_EXPEDIDO"));
    Item("QUANTIDADE_PESO")->SetAsFloat(expedido("QUANTIDADE_PESO"));
    Item("EXPEDIDO_ITEM")->SetAsFloat(expedido("EXPEDIDO"));
}

// A grown item is no longer expedited.
void GravacaoItem::ItemAumentado()
{
    // With 10 in the item window, a quantity of 12 clears the mark, while 8 or 10 leaves it.
    // Without that window the comparison is with 0, so any quantity accepted so far clears it.
    if (Valor("QUANTIDADE") > (janelaItem_ ? janelaItem_->Quantidade : 0))
        Item("EXPEDIDO_ITEM")->SetAsFloat(0);
}

void GravacaoItem::ExpedidoPeloModo()
{
    if (janela_.Lista()->ProcessoSimplificadoExpedicaoManual)
        return;
    const QString modo = Item("MODO_EMBARQUE")->AsString();
    // Comes after ItemAumentado, so an item of mode "B" ends up marked as expedited even when it
    // grew. Mode "L" loses the mark if nothing was expedited, and other modes keep what they have.
    if (modo == QLatin1String("B"))
        Item("EXPEDIDO_ITEM")->SetAsFloat(1);
    else if (modo == QLatin1String("L") && Valor("QUANTIDADE_EXPEDIDO") == 0 && Valor("QUANTIDADE_PESO") == 0)
        Item("EXPEDIDO_ITEM")->SetAsFloat(0);
}

// The stored price: the campaign's, or the typed one rounded as the rules compared it.
void GravacaoItem::PrecoGravado()
{
    // Here the rounded price is compared, while PrecoDaCampanha compared the typed one. If
    // rounding gives 9.99 under a campaign price of 10.00, then 10.00 is stored.
    Item("VALOR_UNITARIO")->SetAsFloat(precoArredondado_ < fifo_ && comFifo_ ? fifo_ : precoArredondado_);
}

void GravacaoItem::PrecoNaoZerado()
{
    // Tested on the stored field after PrecoGravado, so a tiny price that rounds to 0 is refused
    // along with an empty one.
    if (Valor("VALOR_UNITARIO") == 0)
        Recusa(QStringLiteral("O item está com o valor unitário zerado. Verifique!"), true,
               NaJanelaItem(&TF_DigitacaoPedidoDetalheProduto::DBEdit3));
}

void GravacaoItem::ProdutoDeFaturamento()
{
    // The key goes together with the code; otherwise a billing product that was removed would stay
    // linked through its old key.
    if (Item("CODIGO_PRODUTO_FATURAMENTO")->IsNull()) {
        Item("SEQUENCIAL_PRODUTO_FATURAMENTO")->Clear();
        return;
    }
    Item("SEQUENCIAL_PRODUTO_FATURAMENTO")
        ->SetValue(BuscaValor(QStringLiteral("telvo_ven.produto"), QStringLiteral("sequencial_produto"),
                              QStringLiteral("codigo_produto"), {},
                              Variant(Item("CODIGO_PRODUTO_FATURAMENTO")->AsString())));
}

// A billing unit must be one of the billed product's conversions.
void GravacaoItem::UnidadeDeFaturamento()
{
    const QString unidade = Item("UNIDADE_MEDIDA_FATURAMENTO")->AsString().trimmed();
    if (unidade.isEmpty())
        return;
    const QString faturado = Item("CODIGO_PRODUTO_FATURAMENTO")->AsString().trimmed();
    // Without a separate billing product, the conversions of the item's own product are the ones
    // searched.
    if (ConsultaAberta(
            itempedido::SqlUnidadeFaturamento(),
            {{"CODIGO_UNIDADE_FATURAMENTO", Variant(unidade)},
             {"CODIGO_PRODUTO", Variant(faturado.isEmpty() ? codigoProduto_.trimmed() : faturado)}})
            ->IsEmpty())
        Recusa(QStringLiteral("Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida "
                              "nas conversões de unidade do cadastro de produto."));
}

void GravacaoItem::CriterioDeFaturamento()
{
    // Matters just while the item window shows the billing criterion. There, a billing unit equal
    // to the window's unit of measure is the error, and a different one passes.
    if (!janelaItem_ || janelaItem_->vVisualizaCriterioFat != 1 ||
        Item("UNIDADE_MEDIDA_FATURAMENTO")->AsString() != janelaItem_->vUnidadeMedida)
        return;
    MessageDlg(
        QStringLiteral("A unidade de medida do critério de faturamento tem que ser diferente da unidade "
                       "de medida informada no folder geral opção \"Tipo de Medida\"."),
        mtError, mbOKOnly);
    if (janelaItem_->DBEdit6->CanFocus())
        janelaItem_->DBEdit6->SetFocus();
    Abort();
}

// The item window's own checks: its expedition and the user's right to the commission.
void GravacaoItem::ChecagensDaJanelaDoItem()
{
    if (!janelaItem_)
        return;
    janelaItem_->VerificaExpedicao();
    // New items and re-invoicing are not asked for the permission. A false answer ends the post
    // with no message from this step.
    if (alterado_ && !refaturamento_ && !janelaItem_->ValidaPermissaoUsuario(Valor("COMISSAO")))
        Abort();
}

// A grouped order keeps its billing figures.
void GravacaoItem::AgrupamentoDePedidos()
{
    // A changed unit price counts as a billing change just while the criterion is shown; the other
    // fields count in any case.
    const bool criterio = janelaItem_ && janelaItem_->vVisualizaCriterioFat == 1;
    // The configuration stands last in the condition, so it is read once a relevant change was
    // found.
    if (!alterado_ ||
        !(Mudou("SEQUENCIAL_PRODUTO_FATURAMENTO") || Mudou("UNIDADE_MEDIDA_FATURAMENTO") ||
          Mudou("QUANTIDADE_FATURAMENTO") || Mudou("VALOR_UNITARIO_FATURAMENTO") ||
          Mudou("SEQUENCIAL_PRODUTO") || Mudou("QUANTIDADE") || (Mudou("VALOR_UNITARIO") && criterio)) ||
        TextoConfiguracao("UTILIZA_PEDIDO_PLATAFORMA") != QLatin1String("1"))
        return;
    // The two sides of a grouping: a platform order is locked once an active grouping took it in,
    // and any other order is locked when it was itself generated by one.
    if (Cabecalho("PEDIDO_PLATAFORMA").ToInt() == 1) {
        const auto d =
            ConsultaAberta(itempedido::SqlAgrupamentoPlataforma(), {{"SEQUENCIAL_PEDIDO", pedido_}});
        // Both figures must agree: at least one grouping row, and ATIVAS equal to 1. Without rows
        // the change is allowed.
        if (d->FieldByName("LINHAS")->AsFloat() > 0 && d->FieldByName("ATIVAS")->AsFloat() == 1)
            Recusa(QStringLiteral("Alteração não permitida! O Pedido já foi agrupado pelo programa de "
                                  "Agrupamento de Pedidos!"),
                   true);
    } else if (ConsultaAberta(itempedido::SqlAgrupamentoGerado(), {{"SEQUENCIAL_PEDIDO", pedido_}})
                   ->Fields(0)
                   ->AsFloat() > 0) {
        Recusa(QStringLiteral("Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. "
                              "É necessário Desfazer o Agrupamento para efetuar a alteração!"),
               true);
    }
}

void GravacaoItem::PedidoFaturado()
{
    // Asked of the database and not of the open header, which may have been loaded before the
    // order was invoiced. New items are checked too.
    const auto situacao = ConsultaAberta(itempedido::SqlSituacaoPedido(), {{"SEQUENCIAL_PEDIDO", pedido_}});
    if (!situacao->IsEmpty() && situacao->Fields(0)->AsString() == QLatin1String("F"))
        Recusa(QStringLiteral("Alteração não permitida! O Pedido já foi faturado!"), true);
}

// A re-invoiced item ships what it re-invoices.
void GravacaoItem::QuantidadesRefaturadas()
{
    if (!refaturamento_ || !Mudou("QUANTIDADE"))
        return;
    const auto r = itempedido::QuantidadesRefaturadas(PorPeso(), Valor("QUANTIDADE"), Valor("PESO_BRUTO"));
    Item("QUANTIDADE_PESO")->SetAsFloat(r.quantidadePeso);
    Item("QUANTIDADE_EXPEDIDO")->SetAsFloat(r.quantidadeExpedido);
    // The last parameter is the expedited quantity written just above, so the query has to come
    // after those two assignments.
    const auto bruto = ConsultaAberta(itempedido::SqlPesoBrutoProduto(),
                                      {{"p_sequencial_produto", sequencialProduto_},
                                       {"p_peso_refaturar", Item("QUANTIDADE")->Value()},
                                       {"p_quantidade_refaturar", Item("QUANTIDADE_EXPEDIDO")->Value()}});
    // A null or zero result leaves the gross weight on the row untouched.
    if (NumeroDe(bruto->Fields(0)->Value()) > 0)
        Item("QUANTIDADE_PESO_BRUTO")->SetValue(bruto->Fields(0)->Value());
}

// Items per invoice of a Paraguayan company.
void GravacaoItem::ItensPorNota()
{
    const double limite = janela_.v_total_itens_nota;
    if (janela_.v_codigo_pais_empresa != 5860 || limite <= 0)
        return;
    const auto itens = ConsultaAberta(itempedido::SqlQuantidadeItensNota(),
                                      {{"sequencial_pedido", pedido_},
                                       {"sequencial_item_pedido", Item("SEQUENCIAL_ITEM_PEDIDO")->Value()}});
    // Exactly the limit is still accepted: with a limit of 12, a count of 12 passes and 13 is
    // refused.
    if (itens->Fields(0)->AsFloat() > limite)
        Recusa(QStringLiteral("Este pedido excedeu o total de ") +
                   QString::number(static_cast<qint64>(limite)) +
                   QStringLiteral(" itens! Por favor, gere um novo pedido! "),
               true);
}

void GravacaoItem::PedidoDeCompraDoXml()
{
    if (janela_.vExigeInfPedidoCompraXML != 1)
        return;
    // A field left empty counts as 0, so it is refused in the same way as a typed 0.
    if (Valor("CODIGO_ITEM_PEDIDO_CLIENTE") <= 0)
        Recusa(QStringLiteral("ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!"),
               false, NaJanelaItem(&TF_DigitacaoPedidoDetalheProduto::edtItemPedidoCliente));
    if (Item("CODIGO_PRODUTO_CLIENTE")->AsString().isEmpty())
        Recusa(
            QStringLiteral("ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!"),
            false, NaJanelaItem(&TF_DigitacaoPedidoDetalheProduto::edtCodigoProdutoCliente));
}

void GravacaoItem::QuantidadeAuxiliar()
{
    // Required for mode "B" alone, and just when the window's setting asks for it; an empty field
    // counts as 0 and is refused.
    if (janela_.vExigeInfQtdeAuxiliar == 1 && Item("MODO_EMBARQUE")->AsString() == QLatin1String("B") &&
        Valor("QUANTIDADE_AUXILIAR") <= 0)
        Recusa(QStringLiteral("ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!"),
               false, NaJanelaItem(&TF_DigitacaoPedidoDetalheProduto::DBEdit10));
}

// The grid's figures and the stored unit letter.
void GravacaoItem::FigurasEUnidadeGravadas()
{
    if (PorPeso())
        Item("PESO_MEDIO_ESTOQUE")->SetAsFloat(janelaItem_ ? janelaItem_->xPeso : 0);
    // These are the figures FigurasDaGrade took from the item window; without that window, the one
    // it would have supplied is stored as 0.
    Item("QUANTIDADE_ITEM")->SetAsFloat(unidades_);
    Item("PESO_ITEM")->SetAsFloat(peso_);
    // Written just when the stored text differs, as with "KG" becoming "P", so a row already
    // holding the letter is not touched.
    if (Unidade() != Item("TIPO_UNIDADE_MEDIDA")->AsString())
        Item("TIPO_UNIDADE_MEDIDA")->SetAsString(Unidade());
}

// The header's total takes the item now that every check passed.
void GravacaoItem::TotalDoCabecalho()
{
    // The header may be in browse state while its items are edited, and its field takes a value in
    // edit or insert state.
    if (!janela_.Editando() && !janela_.Inserindo())
        janela_.Cabecalho().Edit();
    TField *total = janela_.Cabecalho().FieldByName(QStringLiteral("VALOR_TOTAL"));
    // Adds the difference and not the item's total. A header of 500.00 becomes 530.50 when the
    // item grew by 30.50, and 480.00 when it shrank by 20.00.
    total->SetAsFloat(total->AsFloat() + acrescimo_);
}

} // namespace pedido::validacao

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforePost(TDataSet *)
{
    // Works through exceptions: one that leaves BeforePost cancels the post, and a normal return
    // lets the row be written. The temporary object ends with this statement, so nothing carries
    // over to the next item.
    pedido::validacao::GravacaoItem(*this).Verifica();
}
