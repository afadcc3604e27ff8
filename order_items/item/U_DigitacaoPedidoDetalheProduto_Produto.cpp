// The order item window's product code: entering and leaving it, the
// product's defaults and refusals, and the product search.

#include "U_DigitacaoPedidoDetalheProduto.h"

#include "ItemPedidoRegras.h"
#include "ItemPedidoSQL.h"
#include "PedidoDoItem.h"

#include "ModuleQuery.h"
#include "Rotinas.h"
#include "U_PesquisaGlobal5.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"

// Old_produto holds the code as it stood on entry. Codigo_ProdutoExit compares against it to tell
// a newly chosen product from a mere pass through the field, so the defaults of an unchanged
// product are not written over the user's edits.
void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoEnter(TObject *)
{
    Old_produto = Item("CODIGO_PRODUTO")->AsString();
    DBEdit3->SetEnabled(true);
}

void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoKeyDown(TObject *, int &key, TShiftState)
{
    // F3 goes through the same handler as the button, and that handler tests Enabled itself, so
    // the key cannot open the search while the button is disabled.
    if (key == VK_F3) {
        B_ProdutoClick(B_Produto);
    } else if (key == VK_RETURN && Codigo_Produto->Text().trimmed().isEmpty()) {
        // Enter in an empty code ends the typing of items.
        SetKeyPreview(false);
        // A zeroed key counts as handled, so the Enter is not processed further once the window
        // has been told to close.
        key = 0;
        B_Sair->Click();
    }
}

void TF_DigitacaoPedidoDetalheProduto::B_ProdutoClick(TObject *)
{
    if (!B_Produto->Enabled())
        return;
    // The focus moves before the search writes a code, so an entry handler run by it records the
    // code from before the choice.
    if (Codigo_Produto->CanFocus())
        Codigo_Produto->SetFocus();
    const bool porCondicao = Pedido("TIPO_PRECO")->AsString() == QLatin1String("CO");
    const bool notaDevolucao = ZeroSeNulo(Pedido("NOTA_DEVOLUCAO")->Value()) > 0;
    ParametrosPesquisa parametros{
        {QStringLiteral("CODIGO_REPRESENTANTE"), Pedido("CODIGO_REPRESENTANTE")->Value()},
        {QStringLiteral("SEQUENCIAL_TABELA_PRECO"), Variant(vSequencialTabelaPreco)}};
    // The two optional parameters follow the same flags that choose the SQL text. A parameter
    // added without its flag, or left out with it, would no longer match the statement.
    if (porCondicao)
        parametros.emplace_back(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                                Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value());
    if (notaDevolucao)
        parametros.emplace_back(QStringLiteral("NOTA_DEVOLUCAO"), Pedido("NOTA_DEVOLUCAO")->Value());
    const Variant codigo =
        F_PesquisaGlobal5->Open(itempedido::SqlPesquisaProduto(porCondicao, notaDevolucao), parametros, 2, 1,
                                3, pgWordSearch, QStringLiteral("Descrição"));
    // Null means nothing was chosen. The item is not yet in edit mode here, so a cancelled search
    // leaves it untouched.
    if (codigo.IsNull())
        return;
    EditaItem();
    Item("CODIGO_PRODUTO")->SetValue(codigo);
    // Setting the field from code does not leave the control, so the exit handler is called
    // directly. A searched code thus passes the same checks and gets the same defaults as a typed
    // one.
    Codigo_ProdutoExit(Codigo_Produto);
}

// Looks the typed code up in the order's price table, narrowed by payment condition when
// TIPO_PRECO is "CO" and by return note when its number is above zero. One row is enough to pass.
// With none, the code and name are cleared and the method leaves by exception, not by return.
void TF_DigitacaoPedidoDetalheProduto::ValidaProdutoNaTabela()
{
    const bool porCondicao = Pedido("TIPO_PRECO")->AsString() == QLatin1String("CO");
    const bool notaDevolucao = ZeroSeNulo(Pedido("NOTA_DEVOLUCAO")->Value()) > 0;
    auto q = ModuleQuery(itempedido::SqlProdutoNaTabela(porCondicao, notaDevolucao));
    q->ParamByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->SetAsFloat(vSequencialTabelaPreco);
    q->ParamByName(QStringLiteral("CODIGO_PRODUTO"))->SetAsString(CodigoDigitado());
    if (porCondicao)
        q->ParamByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"))
            ->SetValue(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value());
    if (notaDevolucao)
        q->ParamByName(QStringLiteral("NOTA_DEVOLUCAO"))->SetValue(Pedido("NOTA_DEVOLUCAO")->Value());
    q->Open();
    if (!q->IsEmpty())
        return;
    EditaItem();
    Item("CODIGO_PRODUTO")->Clear();
    Item("NOME")->Clear();
    if (Codigo_Produto->CanFocus())
        Codigo_Produto->SetFocus();
    MessageDlg(QStringLiteral("Este produto não pertence à tabela de preço selecionada ! "), mtWarning,
               mbOKOnly);
    // Abort raises a silent exception that also ends Codigo_ProdutoExit, so no defaults, price or
    // stock are worked out for a refused product.
    Abort();
}

// The order matters here: the price table check comes first, then the defaults, the agent's line,
// the blocked material check and at last the price, which needs the unit already set. With an
// empty code only the steps after the large block run, and Estoque_Vendas is skipped.
void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoExit(TObject *)
{
    Q_Disponibilidade->Close();
    const bool comCodigo = !CodigoDigitado().isEmpty();
    if (comCodigo) {
        New_produto = Item("CODIGO_PRODUTO")->AsString();
        ValidaProdutoNaTabela();
        auto produto = ModuleQuery(itempedido::SqlDadosProduto());
        produto->ParamByName(QStringLiteral("CODIGO_PRODUTO"))->SetAsString(CodigoDigitado());
        produto->Open();
        auto de = [&produto](const char *coluna) {
            return produto->FieldByName(QString::fromLatin1(coluna))->Value();
        };
        // Defaults are written only for an item being inserted, with a changed code, on an order
        // whose NOTA_DEVOLUCAO is null. A changed item keeps what was stored. "L" needs both a
        // hidden GroupBoxExp and a product default of "L"; any other combination gives "B". For
        // material type "S" or the simplified process, "B" is fixed and the choice is disabled.
        if (Inserindo() && New_produto != Old_produto && Pedido("NOTA_DEVOLUCAO")->IsNull()) {
            // A new product brings its unit, shipping mode and sale type.
            if (de("TIPO_MATERIAL").ToString() == QLatin1String("S") ||
                Pedido_.ProcessoSimplificadoExpedicaoManual()) {
                AdrockDBRadioGroup2->SetEnabled(false);
                Item("MODO_EMBARQUE")->SetAsString(QStringLiteral("B"));
            } else {
                // An indirect export ships by hand.
                Item("MODO_EMBARQUE")
                    ->SetAsString(!GroupBoxExp->Visible() &&
                                          de("FORMA_EXPEDICAO_PADRAO").ToString() == QLatin1String("L")
                                      ? QStringLiteral("L")
                                      : QStringLiteral("B"));
            }
            Item("PRODUTO_ENCOMENDA")
                ->SetValue(Pedido_.vProducaoSobEncomenda() ? de("PERMITE_PRODUCAO_ENCOMENDA") : Variant(0));
            Item("DESC_UNIDADE_PRODUTO")->SetValue(de("DESCRICAO_UNIDADE"));
            Item("TIPO_UNIDADE_MEDIDA")->SetValue(de("TIPO_UNIDADE_EXPEDICAO"));
            Item("CODIGO_UNIDADE_MEDIDA")->SetValue(de("UNIDADE_PRODUTO"));
        }
        auto linha = ModuleQuery(itempedido::SqlLinhaRepresentante());
        linha->ParamByName(QStringLiteral("SEQUENCIAL_LINHA"))->SetValue(de("SEQUENCIAL_LINHA"));
        linha->ParamByName(QStringLiteral("CODIGO_REPRESENTANTE"))
            ->SetValue(Pedido("CODIGO_REPRESENTANTE")->Value());
        linha->Open();
        // No row means the product's line is not open to this agent. This refusal returns instead
        // of aborting, so the caller goes on normally, but the price, commission and stock steps
        // below are skipped.
        if (linha->IsEmpty()) {
            MessageDlg(
                QStringLiteral("Este produto pertence a uma linha que não está liberada para o agente.\r"
                               "Verifique as preferências do cadastro do agente."),
                mtWarning, mbOKOnly);
            EditaItem();
            Item("CODIGO_PRODUTO")->Clear();
            if (Codigo_Produto->CanFocus())
                Codigo_Produto->SetFocus();
            return;
        }
        // Unlike the defaults above, this also applies to an existing item whose product was
        // changed. Only "CCO" products keep a destination; for others the old one is cleared so it
        // does not stay behind from the previous product.
        if (Item("CODIGO_PRODUTO")->AsString() != Old_produto) {
            EditaItem();
            Item("PERMITE_CARREGAR_PRODUCAO_DIA")->SetValue(de("PERMITE_CARREGAR_PRODUCAO_DIA"));
            const bool cco = de("TIPO_CLASSIFICACAO").ToString() == QLatin1String("CCO");
            MostraDestino(cco);
            if (!cco) {
                Item("ID_DESTINO_ABATE")->Clear();
                Item("DESCRICAO_DESTINO_ABATE")->Clear();
            }
        }
        // The block above may have been skipped, so edit mode is asked for again before the name
        // is written.
        EditaItem();
        Item("NOME")->SetValue(de("DESCRICAO"));
        VerificaBloqueioMaterial(de("CODIGO_MATERIAL"));
        // A null discount counts as zero, which disables DBEdit5 and greys it.
        const bool desconto = ZeroSeNulo(linha->FieldByName(QStringLiteral("DESCONTO"))->Value()) != 0;
        DBEdit5->SetEnabled(desconto);
        DBEdit5->SetColor(desconto ? clWindow : clSilver);
        Pedido_.set_sequencial_linha(static_cast<int>(ZeroSeNulo(de("SEQUENCIAL_LINHA"))));
        if (!produto->IsEmpty()) {
            sequencial_produto = ZeroSeNulo(de("SEQUENCIAL_PRODUTO"));
            AbreDisponibilidade(de("SEQUENCIAL_PRODUTO"));
        }
        // The auxiliary quantity is counted in the product's unit, which the
        // price then reads.
        if (Inserindo() && Pedido_.vExigeInfQtdeAuxiliar() == 1)
            Item("CODIGO_UNIDADE_MEDIDA")->SetValue(de("UNIDADE_PRODUTO"));
        PrecoNaEntradaDoProduto();
    }
    ComissaoDoProduto();
    if (comCodigo)
        Estoque_Vendas(CodigoDigitado());
    ProdutoDoCliente();
    CampanhaFIFONaEntradaDoProduto();
    PermiteAlterarFormaExpedicao();
}

void TF_DigitacaoPedidoDetalheProduto::VerificaBloqueioMaterial(const Variant &material)
{
    auto q = ModuleQuery(itempedido::SqlBloqueioMaterial());
    q->ParamByName(QStringLiteral("CODIGO_MATERIAL"))->SetValue(material);
    q->Open();
    // Only a first column of "B" blocks. A missing row or another value lets the product through.
    if (q->IsEmpty() || q->Fields(0)->AsString() != QLatin1String("B"))
        return;
    Application.MessageBox(QStringLiteral("Não é possível realizar esta operação com um material bloqueado"),
                           QStringLiteral("Material bloqueado"), MB_OK | MB_ICONWARNING);
    if (Codigo_Produto->CanFocus())
        Codigo_Produto->SetFocus();
    Abort();
}

void TF_DigitacaoPedidoDetalheProduto::ProdutoDoCliente()
{
    // Fills the customer's own product code only when the order demands it and the field is still
    // blank, so a code already typed is kept. The empty product code is tested here because
    // Codigo_ProdutoExit calls this without a code too.
    if (Pedido_.vExigeInfPedidoCompraXML() != 1 || CodigoDigitado().isEmpty() ||
        !Item("CODIGO_PRODUTO_CLIENTE")->AsString().trimmed().isEmpty())
        return;
    auto q = ModuleQuery(itempedido::SqlProdutoCliente());
    q->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Pedido("CODIGO_CLIENTE")->Value());
    q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Pedido("CODIGO_EMPRESA")->Value());
    q->ParamByName(QStringLiteral("CODIGO_PRODUTO"))->SetAsString(CodigoDigitado());
    q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Pedido("SEQUENCIAL_PEDIDO")->Value());
    q->Open();
    if (q->IsEmpty())
        return;
    EditaItem();
    Item("CODIGO_PRODUTO_CLIENTE")->SetValue(q->Fields(0)->Value());
}
