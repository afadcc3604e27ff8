// The order item window's unit price: the price-change permission of the
// table in force, the price-table function's candidates, when a product
// entry or a quantity change reprices the item, and the checks of an
// item's own price table.

#include "U_DigitacaoPedidoDetalheProduto.h"

#include "ItemPedidoRegras.h"
#include "ItemPedidoSQL.h"
#include "ItemPrecoRegras.h"
#include "PedidoDoItem.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "ModuleQuery.h"
#include "Rotinas.h"
#include "U_PesquisaGlobal5.h"
#include "StdCtrls.h"
#include "U_RotinasBanco.h"
#include "TField.h"
#include "TQuery.h"

// A table for which the query returns no row allows the change. Where a row exists, its first
// column must be 1; null counts as 0 and denies it.
bool TF_DigitacaoPedidoDetalheProduto::PermiteAlterarPreco(double tabela)
{
    auto q = ModuleQuery(itempedido::SqlPermiteAlterarPreco());
    q->ParamByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->SetAsFloat(tabela);
    q->Open();
    return q->IsEmpty() || ZeroSeNulo(q->Fields(0)->Value()) == 1;
}

// Prices the product in sequencial_produto under the table in vSequencialTabelaPreco, so both
// members must be current before the call. Besides returning the chosen price, it leaves the table
// price in v_preco_tabela and the price's description in the label. It does not write the item;
// GravaPrecoItem does.
double TF_DigitacaoPedidoDetalheProduto::CalculaPrecoItem(const QString &, double)
{
    lb_descricao_preco->SetCaption({});
    // The weight factor is taken from the text of lbMedia. If that holds no positive number,
    // CalculaPesoMedio runs and the label is read once more.
    auto fator = itempedido::NumeroDoRotulo(lbMedia->Caption());
    if (!fator || *fator <= 0) {
        CalculaPesoMedio();
        fator = itempedido::NumeroDoRotulo(lbMedia->Caption());
    }
    itempedido::EntradaQuantidadesPreco e;
    e.mix = Pedido_.vExibirQtdeNegociadaMixProduto();
    e.totalQuantidadeItem = ZeroSeNulo(Item("TOTAL_QUANTIDADE_ITEM")->Value());
    e.quantidadePrevistaPedido = ZeroSeNulo(Pedido("QUANTIDADE_PREVISTA")->Value());
    e.tipoUnidade = itempedido::NormalizaUnidade(Item("TIPO_UNIDADE_MEDIDA")->AsString());
    e.quantidade = ZeroSeNulo(Item("QUANTIDADE")->Value());
    // If the second reading gives nothing usable either, the factor is 1, which leaves a quantity
    // multiplied or divided by it unchanged.
    e.fatorPeso = fator && *fator > 0 ? *fator : 1;
    const itempedido::QuantidadesPreco quantidades = itempedido::QuantidadesDoPreco(e);

    // The query belongs to the order object, not to this window, so it may still be open from an
    // earlier calculation and is closed before its parameters change.
    TQuery *q = Pedido_.Q_PPL_TABELA_PRECO();
    q->Close();
    auto liga = [q](const char *nome, const Variant &valor) {
        q->ParamByName(QString::fromLatin1(nome))->SetValue(valor);
    };
    liga("SEQ_TABELA_PRECO", Variant(vSequencialTabelaPreco));
    liga("SEQ_PRODUTO", Variant(sequencial_produto));
    liga("CODIGO_EMPRESA", Pedido_.Q_Empresa()->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value());
    liga("CODIGO_CLIENTE", Pedido("CODIGO_CLIENTE")->Value());
    liga("SEQ_CONDICAO_PAGAMENTO", Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value());
    // The order's issue date is passed, not today's, so repricing an older order still asks for
    // prices by its own date.
    q->ParamByName(QStringLiteral("DATA"))->SetAsDateTime(Pedido("DATA_EMISSAO")->AsDateTime());
    liga("SEQUENCIAL_LINHA", Variant(Pedido_.sequencial_linha()));
    liga("SEQUENCIAL_REGIAO_VENDA", Pedido("SEQUENCIAL_REGIAO_VENDA")->Value());
    liga("CODIGO_REPRESENTANTE", Pedido("CODIGO_REPRESENTANTE")->Value());
    liga("SEQ_ESPECIE_COBRANCA", Pedido("ID_ESPECIE_COBRANCA")->Value());
    liga("ID_SECAO_COMERCIAL", Pedido("ID_SECAO_COMERCIAL")->Value());
    liga("PESO", Variant(quantidades.peso));
    liga("QUANTIDADE_PREVISTA", Variant(quantidades.quantidadePrevista));
    liga("SEQUENCIAL_ITEM_PEDIDO", Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    // The campaign is an input to the price, which is why the item must already hold its
    // ID_CAMPANHA_FIFO when a price is calculated for it.
    liga("ID_CAMPANHA_FIFO", Item("ID_CAMPANHA_FIFO")->Value());
    q->Open();

    itempedido::CandidatosPreco c;
    // Without a row the candidates keep their default values and EscolhePreco still runs, so the
    // label and v_preco_tabela are renewed in that case too. Null columns count as 0.
    if (!q->IsEmpty()) {
        auto coluna = [q](const char *nome) {
            return ZeroSeNulo(q->FieldByName(QString::fromLatin1(nome))->Value());
        };
        c.tabela = coluna("PRECO_TABELA");
        c.minimo = coluna("PRECO_MINIMO");
        c.promocao = coluna("PRECO_PROMOCAO");
        c.liberado = coluna("PRECO_LIBERADO");
        c.acordo = coluna("PRECO_ACORDO");
    }
    const itempedido::PrecoEscolhido p = itempedido::EscolhePreco(c);
    v_preco_tabela = p.precoTabela;
    lb_descricao_preco->SetCaption(p.descricao);
    return p.preco;
}

// Replaces whatever unit price the item holds, including one typed by hand. The decision whether
// that is allowed lies with the callers, which consult the recalculation rules first.
void TF_DigitacaoPedidoDetalheProduto::GravaPrecoItem()
{
    const double preco = CalculaPrecoItem(CodigoDigitado(), vSequencialTabelaPreco);
    EditaItem();
    Item("VALOR_UNITARIO")->SetAsFloat(preco);
}

// Collects the facts both recalculation rules decide on, so that the rules themselves need neither
// the window nor the datasets. It reads the item as it is at that moment and changes nothing.
itempedido::EntradaRecalculo TF_DigitacaoPedidoDetalheProduto::EntradaDoRecalculo() const
{
    itempedido::EntradaRecalculo e;
    e.qtdeNegociadaPorItem = Pedido_.vQtdeNegociadaPorItem();
    e.inserindo = Inserindo();
    e.alteraPreco = AlteraPreco;
    e.condicaoDescontoAcrescer = ZeroSeNulo(Pedido("CONDICAO_DESCONTO_ACRESCER")->Value()) == 1;
    // OldValue is the code the row had before the current edit, so typing the original code again
    // counts as no change.
    e.produtoMudou = Item("CODIGO_PRODUTO")->OldValue().ToString() != Item("CODIGO_PRODUTO")->AsString();
    e.valorUnitarioNulo = Item("VALOR_UNITARIO")->IsNull();
    e.exigeQtdeAuxiliar = Pedido_.vExigeInfQtdeAuxiliar() == 1;
    return e;
}

// Called for a product entry; the rule decides from the collected facts whether the current price
// may be replaced.
void TF_DigitacaoPedidoDetalheProduto::PrecoNaEntradaDoProduto()
{
    if (itempedido::RecalculaNaEntradaDoProduto(EntradaDoRecalculo()))
        GravaPrecoItem();
}

void TF_DigitacaoPedidoDetalheProduto::PrecoNaQuantidade()
{
    // For an item without a campaign this rule alone decides whether a new quantity changes the
    // price.
    if (itempedido::RecalculaNaQuantidade(EntradaDoRecalculo()))
        GravaPrecoItem();
    // A campaign item's price follows its quantity in every case.
    if (ZeroSeNulo(Item("ID_CAMPANHA_FIFO")->Value()) != 0)
        GravaPrecoItem();
}

// Runs three checks in a fixed order: payment condition, blocked table, ownership. The first that
// fails shows its message and ends the method with false, so the user sees one reason at a time.
// It checks the table stored in the item, not vSequencialTabelaPreco.
bool TF_DigitacaoPedidoDetalheProduto::validaTabelaPrecoItem()
{
    // The item stores the table's sequential key, but the three queries search by its number, so
    // the number is looked up once and shared.
    const Variant numero =
        BuscaValor(QStringLiteral("TELVO_VEN.TABELA_PRECO"), QStringLiteral("NUMERO_TABELA"),
                   QStringLiteral("SEQUENCIAL_TABELA_PRECO"), {}, Item("SEQUENCIAL_TABELA_PRECO")->Value());
    // Returns the query with the table number bound but not yet opened, because two of the checks
    // still have to add parameters of their own.
    auto abre = [&numero](const QString &sql) {
        auto q = ModuleQuery(sql);
        q->ParamByName(QStringLiteral("NUMERO_TABELA"))->SetValue(numero);
        return q;
    };
    auto recusa = [](const char *mensagem) {
        MessageDlg(QString::fromUtf8(mensagem), mtWarning, mbOKOnly);
        return false;
    };

    auto condicao = abre(itempedido::SqlTabelaAceitaCondicao());
    condicao->ParamByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"))
        ->SetValue(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value());
    condicao->Open();
    if (ZeroSeNulo(condicao->Fields(0)->Value()) == 0)
        return recusa("Esta Condição de Pagamento informada no Pedido não está cadastrada para a tabela de "
                      "preço informada neste Item !");

    auto situacao = abre(itempedido::SqlSituacaoTabela());
    situacao->Open();
    // Only status B refuses. A table for which the query finds no status passes this check.
    if (!situacao->IsEmpty() && situacao->Fields(0)->AsString() == QLatin1String("B"))
        return recusa("Não é possível realizar esta operação com uma Tabela Bloqueada!");

    auto dono = abre(itempedido::SqlTabelaDoClienteOuRepresentante());
    // The setting is handed to the query as a parameter, so the SQL itself takes it into account
    // when it decides whether the table belongs to the client or the representative.
    dono->ParamByName(QStringLiteral("DESCENTRALIZADA"))
        ->SetValue(
            Pedido_.Q_Parametros()->FieldByName(QStringLiteral("tabela_preco_descentralizada"))->Value());
    dono->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Pedido("CODIGO_EMPRESA")->Value());
    dono->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Pedido("CODIGO_CLIENTE")->Value());
    dono->ParamByName(QStringLiteral("CODIGO_REPRESENTANTE"))
        ->SetValue(Pedido("CODIGO_REPRESENTANTE")->Value());
    dono->Open();
    if (ZeroSeNulo(dono->Fields(0)->Value()) == 0)
        return recusa("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
    return true;
}

// Settles which price table the item uses and leaves it in vSequencialTabelaPreco, on which
// CalculaPrecoItem and TrocaTabela rely. With the multi-table setting off, this is the order's
// table and the selection panel stays hidden.
void TF_DigitacaoPedidoDetalheProduto::TabelaEmVigor()
{
    vMultiTabelaAppPedido = ZeroSeNulo(ValorConfiguracao(QStringLiteral("MULTI_TABELA_APP_PEDIDO"))) == 1;
    pnlTabelaPreco->SetVisible(vMultiTabelaAppPedido);
    const Variant tabelaDoPedido = Pedido("SEQUENCIAL_TABELA_PRECO")->Value();
    Q_TabelaPreco->Close();
    if (!vMultiTabelaAppPedido) {
        vSequencialTabelaPreco = ZeroSeNulo(tabelaDoPedido);
        return;
    }
    const Variant variacao = Pedido("VARIACAO_UNIDADE_VENDIDA")->Value();
    const itempedido::SqlComParametros tabelas = Pedido_.alimentaSqlTabelaPreco(QStringLiteral("P"));
    // The order's own table query becomes a subquery here, so it must return
    // VARIACAO_UNIDADE_VENDIDA, TIPO_QTDE_NEGOCIADA and SEQUENCIAL_TABELA_PRECO for the filters
    // and the lookup to work.
    QString sql = QStringLiteral("SELECT TMP.* FROM (") + tabelas.sql +
                  QStringLiteral(") TMP WHERE TMP.VARIACAO_UNIDADE_VENDIDA = :VARIACAO_UNIDADE_VENDIDA");
    const bool porTipo = ZeroSeNulo(variacao) == 1;
    if (porTipo)
        sql += QStringLiteral(" AND TMP.TIPO_QTDE_NEGOCIADA = :TIPO_QTDE_NEGOCIADA");
    // The text is set before any value is bound because the query's parameters come from its SQL.
    Q_TabelaPreco->SQL->SetText(sql);
    for (const auto &[nome, valor] : tabelas.parametros)
        Q_TabelaPreco->ParamByName(nome)->SetValue(valor);
    Q_TabelaPreco->ParamByName(QStringLiteral("VARIACAO_UNIDADE_VENDIDA"))->SetValue(variacao);
    // Bound under the same condition that added the filter; otherwise the parameter would not
    // exist in the text.
    if (porTipo)
        Q_TabelaPreco->ParamByName(QStringLiteral("TIPO_QTDE_NEGOCIADA"))
            ->SetValue(Pedido("TIPO_QTDE_NEGOCIADA")->Value());
    Q_TabelaPreco->Open();
    const bool novo = Inserindo();
    // The table can be chosen only while the item is being inserted; an existing item keeps the
    // one it has.
    cmbTabelaPreco->SetEnabled(novo);
    // A changed item shows its own table; one without keeps the order's.
    const Variant doItem = Item("SEQUENCIAL_TABELA_PRECO")->Value();
    // If the order uses table 5 and the item was saved with 8, changing the item looks for 8,
    // while a new item starts at 5.
    Q_TabelaPreco->Locate(QStringLiteral("SEQUENCIAL_TABELA_PRECO"),
                          novo || doItem.IsNull() ? tabelaDoPedido : doItem);
    const Variant atual =
        Q_TabelaPreco->IsEmpty()
            ? Variant()
            : Q_TabelaPreco->FieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->Value();
    // Only a new item receives the table here, so merely opening an existing one does not alter
    // it. An empty list stores null, and the line below then falls back to the order's table.
    if (novo)
        Item("SEQUENCIAL_TABELA_PRECO")->SetValue(atual);
    vSequencialTabelaPreco = ZeroSeNulo(atual.IsNull() ? tabelaDoPedido : atual);
}

// Reports true only when the selected table differs from the one in force, and makes it the one in
// force. A second call for the same choice therefore returns false, so closing the list and then
// leaving the control handles one change once.
bool TF_DigitacaoPedidoDetalheProduto::TrocaTabela()
{
    if (!Q_TabelaPreco->Active() || Q_TabelaPreco->IsEmpty())
        return false;
    const double tabela =
        ZeroSeNulo(Q_TabelaPreco->FieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->Value());
    if (tabela == vSequencialTabelaPreco)
        return false;
    vSequencialTabelaPreco = tabela;
    EditaItem();
    // The product was entered under the previous table, so code and name are emptied and the user
    // has to enter it again under the new one.
    Item("CODIGO_PRODUTO")->Clear();
    Item("NOME")->Clear();
    return true;
}

void TF_DigitacaoPedidoDetalheProduto::cmbTabelaPrecoCloseUp(TObject *sender)
{
    if (!TrocaTabela())
        return;
    // With the code cleared the product exit only refreshes commission, stock and panels.
    Codigo_ProdutoExit(sender);
    // The result is not used: the user sees the message, but the selected table stays.
    validaTabelaPrecoItem();
}

// Catches a table changed without closing the list, for example with the arrow keys. After
// cmbTabelaPrecoCloseUp has handled the change, TrocaTabela returns false and nothing is checked
// twice.
void TF_DigitacaoPedidoDetalheProduto::cmbTabelaPrecoExit(TObject *)
{
    if (TrocaTabela())
        validaTabelaPrecoItem();
}

// Offers the campaign field when the query finds a campaign for the product, company, issue date,
// representative and table. Without a product code it only hides the panel and leaves the item's
// campaign as it is.
void TF_DigitacaoPedidoDetalheProduto::CampanhaFIFONaEntradaDoProduto()
{
    if (CodigoDigitado().isEmpty()) {
        PnlItemPedidoCampanhaFIFO->SetVisible(false);
        return;
    }
    auto q = ModuleQuery(itempedido::SqlCampanhaFIFODisponivel());
    q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Pedido("CODIGO_EMPRESA")->Value());
    q->ParamByName(QStringLiteral("DATA_EMISSAO"))->SetValue(Pedido("DATA_EMISSAO")->Value());
    q->ParamByName(QStringLiteral("CODIGO_ENTIDADE_REPRESENTANTE"))
        ->SetValue(Pedido("CODIGO_ENTIDADE_REPRESENTANTE")->Value());
    q->ParamByName(QStringLiteral("NUMERO_TABELA"))->SetValue(Pedido("NUMERO_TABELA")->Value());
    q->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
        ->SetAsFloat(RetornaSequencialProduto(CodigoDigitado()));
    q->Open();
    const bool aberta = ZeroSeNulo(q->Fields(0)->Value()) > 0;
    PnlItemPedidoCampanhaFIFO->SetVisible(aberta);
    // Leaves before the clearing below, so a campaign already chosen for the item is kept while
    // one is available.
    if (aberta) {
        if (edtI_CamanhaFIFO->CanFocus())
            edtI_CamanhaFIFO->SetFocus();
        return;
    }
    EditaItem();
    // With none available the old campaign is removed; otherwise CalculaPrecoItem would still pass
    // it on and PrecoNaQuantidade would keep repricing the item because of it.
    Item("ID_CAMPANHA_FIFO")->Clear();
}

// Tests the campaign already stored in the item, not one passed in, against the given product, the
// company and the order's issue date. The field must be set before the call.
bool TF_DigitacaoPedidoDetalheProduto::CampanhaFIFOVigente(const QString &codigoProduto)
{
    auto q = ModuleQuery(itempedido::SqlCampanhaFIFOVigente());
    q->ParamByName(QStringLiteral("ID_CAMPANHA_FIFO"))->SetValue(Item("ID_CAMPANHA_FIFO")->Value());
    q->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->SetAsFloat(RetornaSequencialProduto(codigoProduto));
    q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Pedido("CODIGO_EMPRESA")->Value());
    q->ParamByName(QStringLiteral("DATA_EMISSAO"))->SetValue(Pedido("DATA_EMISSAO")->Value());
    q->Open();
    return ZeroSeNulo(q->Fields(0)->Value()) > 0;
}

void TF_DigitacaoPedidoDetalheProduto::edtI_CamanhaFIFOKeyDown(TObject *, int &key, TShiftState)
{
    if (key == VK_F3)
        B_CampanhaClick(B_Campanha);
}

void TF_DigitacaoPedidoDetalheProduto::B_CampanhaClick(TObject *)
{
    if (edtI_CamanhaFIFO->CanFocus())
        edtI_CamanhaFIFO->SetFocus();
    ParametrosPesquisa parametros{
        {QStringLiteral("CODIGO_EMPRESA"), Pedido("CODIGO_EMPRESA")->Value()},
        {QStringLiteral("DATA_EMISSAO"), Pedido("DATA_EMISSAO")->Value()},
        {QStringLiteral("SEQUENCIAL_PRODUTO"), Variant(RetornaSequencialProduto(CodigoDigitado()))}};
    F_PesquisaGlobal5->SetCaption(QStringLiteral("Pesquisa Campanha FIFO"));
    // The search window is shared with other searches, so its title has to be put back. The
    // destructor does this on every way out: a choice, no choice or an exception from Open.
    struct VoltaTitulo
    {
        ~VoltaTitulo() { F_PesquisaGlobal5->SetCaption(QStringLiteral("Pesquisa")); }
    } voltaTitulo;
    const Variant campanha =
        F_PesquisaGlobal5->Open(itempedido::SqlPesquisaCampanhaFIFO(), parametros, 1, 2, 3, pgWordSearch, {});
    if (campanha.IsNull())
        return;
    EditaItem();
    Item("ID_CAMPANHA_FIFO")->SetValue(campanha);
    // Runs the exit check at once for the chosen campaign, which validates it, fills the
    // description and reprices the item.
    edtI_CamanhaFIFOExit(edtI_CamanhaFIFO);
}

// Validates the campaign, fills its description, reprices the item and finally shows the
// availability of the product. A refusal ends in Abort, so none of the later steps run after it.
void TF_DigitacaoPedidoDetalheProduto::edtI_CamanhaFIFOExit(TObject *)
{
    const double campanha = ZeroSeNulo(Item("ID_CAMPANHA_FIFO")->Value());
    auto recusa = [this](const QString &mensagem) {
        MessageDlg(mensagem, mtWarning, mbOKOnly);
        if (edtI_CamanhaFIFO->CanFocus())
            edtI_CamanhaFIFO->SetFocus();
        Abort();
    };
    if (campanha != 0) {
        const Variant descricao =
            BuscaValor(QStringLiteral("TELVO_VEN.CAMPANHA_FIFO"), QStringLiteral("DESCRICAO"),
                       QStringLiteral("ID_CAMPANHA_FIFO"), {}, Variant(campanha));
        if (!descricao.IsNull()) {
            // The campaign exists, but must also be valid for this product and issue date. Because
            // recusa aborts, the description and the price below are written only for a valid one.
            if (!CampanhaFIFOVigente(CodigoDigitado()))
                recusa(QStringLiteral("Data de vigência da campanha ") + QString::number(campanha) +
                       QStringLiteral(" está fora da data de emissão deste pedido!"));
            EditaItem();
            Item("DESCRICAO_CAMPANHA")->SetValue(descricao);
            // The price comes last because the calculation reads the campaign from the item.
            GravaPrecoItem();
        } else if (edtI_CamanhaFIFO->CanFocus()) {
            // Reached only when the field can take the focus. The description is cleared before
            // the refusal, since Abort would skip anything placed after it.
            EditaItem();
            Item("DESCRICAO_CAMPANHA")->Clear();
            recusa(QStringLiteral("Não foi localizado Campanha. Por favor verifique."));
        }
    } else {
        EditaItem();
        Item("DESCRICAO_CAMPANHA")->SetAsString({});
    }
    const double produto = RetornaSequencialProduto(CodigoDigitado());
    // Availability is opened only for a code that was entered and resolved to a product; a
    // sequential of 0 is treated as none.
    if (!CodigoDigitado().isEmpty() && produto != 0)
        AbreDisponibilidade(Variant(produto));
}
