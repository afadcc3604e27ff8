// The order item window's commission with the user's right to change it,
// the commercial stock and sales-quota figures, and the expedition check.

#include "U_DigitacaoPedidoDetalheProduto.h"

#include "ItemPedidoRegras.h"
#include "ItemPedidoSQL.h"
#include "PedidoDoItem.h"

#include "ModuleQuery.h"
#include "Rotinas.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

namespace {

// The figures' controls show their fields as they were when the query
// opened; switching the source off and on shows them with the new formats.
void MostraComFormatos(TDataSource *fonte)
{
    fonte->SetEnabled(false);
    fonte->SetEnabled(true);
}

} // namespace

// --- Commission -----------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::ComissaoAoMostrar()
{
    // The commission controls start hidden, so every early return below leaves them that way;
    // MostraComissao is what shows them.
    for (TControl *c : std::initializer_list<TControl *>{DBEdit1, lbComissao, lbPercentual})
        c->SetVisible(false);
    Q_Parametro_Funcionario->Close();
    Q_Parametro_Funcionario->Open();
    // OldComissao is the reference ValidaPermissaoUsuario compares with, so a value from the
    // previous item must not remain. For a new item it stays 0 until ComissaoDoProduto sets it.
    OldComissao = 0;
    if (!Alterando())
        return;
    Q_Comissao->Close();
    Q_Comissao->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
        ->SetValue(Pedido("SEQUENCIAL_PEDIDO")->Value());
    Q_Comissao->Open();
    // A changed item keeps its product, so its reference commission is
    // computed here as the product entry would: the function's value, the
    // stored commission when the function has none.
    const Variant calculada = ComissaoCalculada();
    // If the function gives 3 and the item stores 2.5, the reference is 3; if the function gives
    // null, it is 2.5.
    OldComissao = ZeroSeNulo(calculada.IsNull() ? Item("COMISSAO")->Value() : calculada);
    // Two separate rights are needed: the order's commission setup must allow a change, and the
    // user must be allowed to see commissions. A missing row in either query counts as a refusal.
    const bool edita =
        !Q_Comissao->IsEmpty() &&
        ZeroSeNulo(Q_Comissao->FieldByName(QStringLiteral("ALTERA_COMISSAO_ITEM_PEDIDO"))->Value()) == 1;
    const bool ve =
        !Q_Parametro_Funcionario->IsEmpty() &&
        ZeroSeNulo(
            Q_Parametro_Funcionario->FieldByName(QStringLiteral("PERMITE_VISUALIZAR_COMISSAO"))->Value()) ==
            1;
    if (edita && ve)
        MostraComissao();
}

// Asks the database for the commission of the typed product under this order and the item's price
// table. No row and a null value both come back as a null Variant, so callers need only one test.
Variant TF_DigitacaoPedidoDetalheProduto::ComissaoCalculada()
{
    auto q = ModuleQuery(itempedido::SqlComissaoProduto());
    q->ParamByName(QStringLiteral("sequencial_pedido"))->SetValue(Pedido("SEQUENCIAL_PEDIDO")->Value());
    q->ParamByName(QStringLiteral("CODIGO_PRODUTO"))->SetAsString(CodigoDigitado());
    q->ParamByName(QStringLiteral("sequencial_tabela_preco"))
        ->SetValue(Item("SEQUENCIAL_TABELA_PRECO")->Value());
    q->Open();
    return q->IsEmpty() ? Variant() : q->Fields(0)->Value();
}

// Places the label, edit and percent sign as a group. With DBEdit5 at 200 and 80 wide, the group
// starts at 200 + 80 + 8 = 288 while that edit shows, and at 200 when it is hidden.
void TF_DigitacaoPedidoDetalheProduto::MostraComissao()
{
    // Below the discount when that shows, else in its place.
    const int esquerda = DBEdit5->Visible() ? DBEdit5->Left() + DBEdit5->Width() + 8 : DBEdit5->Left();
    lbComissao->SetLeft(esquerda);
    DBEdit1->SetLeft(esquerda);
    lbPercentual->SetLeft(esquerda + DBEdit1->Width() + 4);
    for (TControl *c : std::initializer_list<TControl *>{DBEdit1, lbComissao, lbPercentual})
        c->SetVisible(true);
}

// Sets the commission after a product was entered. It reads the order's setup again but reuses the
// user's parameters if they are already open. Without both rights it returns before touching the
// item or OldComissao.
void TF_DigitacaoPedidoDetalheProduto::ComissaoDoProduto()
{
    Q_Comissao->Close();
    Q_Comissao->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
        ->SetValue(Pedido("SEQUENCIAL_PEDIDO")->Value());
    Q_Comissao->Open();
    if (!Q_Parametro_Funcionario->Active())
        Q_Parametro_Funcionario->Open();
    auto comissao = [this](const char *c) {
        return Q_Comissao->FieldByName(QString::fromLatin1(c))->Value();
    };
    const bool edita = !Q_Comissao->IsEmpty() && ZeroSeNulo(comissao("ALTERA_COMISSAO_ITEM_PEDIDO")) == 1;
    const bool ve =
        !Q_Parametro_Funcionario->IsEmpty() &&
        ZeroSeNulo(
            Q_Parametro_Funcionario->FieldByName(QStringLiteral("PERMITE_VISUALIZAR_COMISSAO"))->Value()) ==
            1;
    if (!edita || !ve)
        return;
    const Variant calculada = ComissaoCalculada();
    // All four conditions must hold for the refusal: the order's own commission is not used, a
    // commission type is set, its composition is not "R", and the function returned nothing. With
    // composition "R", for instance, a null result is let through.
    if (ZeroSeNulo(comissao("UTILIZA_COMISSAO_PEDIDO")) == 0 && !comissao("ID_TIPO_COMISSAO").IsNull() &&
        comissao("COMPOSICAO").ToString() != QLatin1String("R") && calculada.IsNull()) {
        MessageDlg(QStringLiteral("Verifique a configuração do Tipo de Comissão do Agente: !"), mtWarning,
                   mbOKOnly);
        Abort();
    }
    EditaItem();
    // A changed item that already has a commission keeps it; a new item, or one with none, takes
    // the computed value.
    if (Inserindo() || Item("COMISSAO")->IsNull())
        Item("COMISSAO")->SetValue(calculada);
    // The reference takes the computed value even when the item kept its own, so later changes are
    // judged against the calculation.
    OldComissao = ZeroSeNulo(calculada);
    MostraComissao();
}

// Tells whether the user may enter this commission. It relies on OldComissao, so ComissaoAoMostrar
// or ComissaoDoProduto must have run for the current item.
bool TF_DigitacaoPedidoDetalheProduto::ValidaPermissaoUsuario(double Value)
{
    if (!Q_Parametro_Funcionario->Active())
        Q_Parametro_Funcionario->Open();
    // A user without a parameter row has no restriction to apply, so the value is accepted.
    if (Q_Parametro_Funcionario->IsEmpty())
        return true;
    const auto recusa = itempedido::RecusaComissao(
        static_cast<int>(ZeroSeNulo(
            Q_Parametro_Funcionario->FieldByName(QStringLiteral("PERMITE_VISUALIZAR_COMISSAO"))->Value())),
        Q_Parametro_Funcionario->FieldByName(QStringLiteral("MODO_ALTERACAO_COMISSAO"))->Value(), Value,
        OldComissao);
    if (!recusa)
        return true;
    // The reason is shown here, but the method returns false instead of aborting, so stopping the
    // entry is up to the caller.
    MessageDlg(*recusa, mtInformation, mbOKOnly);
    return false;
}

// --- Stock figures ----------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::MostraPaineisEstoque()
{
    const auto painel = itempedido::EscolhePainel(Inserindo(), Item("MODO_EMBARQUE")->AsString(),
                                                  Pedido_.vValidarCotaEstoqueComercial());
    // Visibility must be settled before the figures are loaded, because Estoque_Vendas does
    // nothing while gbEstoqueVirtual is hidden.
    gbEstoqueVirtual->SetVisible(painel == itempedido::PainelEstoque::Comercial);
    gbEstoqueDisponibilidade->SetVisible(painel == itempedido::PainelEstoque::Cota);
    // For a new item the query is closed, so figures of an earlier product are not shown.
    if (Inserindo())
        Q_Estoque_venda->Close();
    else
        Estoque_Vendas(CodigoDigitado());
}

void TF_DigitacaoPedidoDetalheProduto::Estoque_Vendas(const QString &Codigo_Produto)
{
    // With the panel hidden the stock query is skipped, which saves a database call whose result
    // would not be seen.
    if (!gbEstoqueVirtual->Visible())
        return;
    Q_Estoque_venda->Close();
    Q_Estoque_venda->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        ->SetValue(Pedido("CODIGO_EMPRESA")->Value());
    Q_Estoque_venda->ParamByName(QStringLiteral("CODIGO_ALMOXARIFADO"))->SetAsFloat(Codigo_Almoxarifado);
    Q_Estoque_venda->ParamByName(QStringLiteral("CODIGO_PRODUTO"))->SetAsString(Codigo_Produto);
    // DataEstoque picks the reference date from the shipping date, the delivery date and the
    // server's clock.
    Q_Estoque_venda->ParamByName(QStringLiteral("DATA_EMBARQUE"))
        ->SetAsDateTime(itempedido::DataEstoque(Pedido("DATA_EMBARQUE")->Value(),
                                                Pedido("DATA_ENTREGA")->Value(), DataHoraServidor()));
    Q_Estoque_venda->Open();
}

void TF_DigitacaoPedidoDetalheProduto::Q_Estoque_vendaAfterOpen(TDataSet *)
{
    // The fields are looked up on the open query. With this format 1234.5 shows with a thousands
    // separator and three decimals, as 1,234.500 where the comma groups thousands.
    for (const char *c : {"DISPONIVEL_PESO", "DISPONIVEL_CAIXA"})
        Q_Estoque_venda->FieldByName(QString::fromLatin1(c))->DisplayFormat = QStringLiteral(",0.000");
    MostraComFormatos(DSQ_Estoque_venda);
}

void TF_DigitacaoPedidoDetalheProduto::btnAtualizaEstoqueClick(TObject *)
{
    // The query is closed even when no code is typed, so the old figures disappear instead of
    // staying beside an empty product.
    Q_Estoque_venda->Close();
    if (!CodigoDigitado().isEmpty())
        Estoque_Vendas(CodigoDigitado());
}

// Opens the sales-quota figures for the product given by the caller; company, region, sector and
// date come from the order, the campaign from the item. The date is the order's issue date, unlike
// the stock query, which goes by shipping or delivery.
void TF_DigitacaoPedidoDetalheProduto::AbreDisponibilidade(const Variant &sequencialProduto)
{
    Q_Disponibilidade->Close();
    auto liga = [this](const char *nome, const Variant &valor) {
        Q_Disponibilidade->ParamByName(QString::fromLatin1(nome))->SetValue(valor);
    };
    liga("p_codigo_empresa", Pedido("CODIGO_EMPRESA")->Value());
    liga("p_sequencial_produto", sequencialProduto);
    liga("p_sequencial_regiao_venda", Pedido("SEQUENCIAL_REGIAO_VENDA")->Value());
    liga("p_sequencial_setor_venda", Pedido("SEQUENCIAL_SETOR_VENDA")->Value());
    liga("p_data", Pedido("DATA_EMISSAO")->Value());
    liga("p_id_campanha_fifo", Item("ID_CAMPANHA_FIFO")->Value());
    Q_Disponibilidade->Open();
}

void TF_DigitacaoPedidoDetalheProduto::Q_DisponibilidadeAfterOpen(TDataSet *)
{
    for (const char *c : {"DISPONIVEL", "DISPONIVEL_PESO"})
        Q_Disponibilidade->FieldByName(QString::fromLatin1(c))->DisplayFormat = QStringLiteral(",0.000");
    MostraComFormatos(DS_Disponibilidade);
}

void TF_DigitacaoPedidoDetalheProduto::SpeedButton1Click(TObject *)
{
    // Uses the window's sequencial_produto member, so that must already match the product on
    // screen.
    AbreDisponibilidade(Variant(sequencial_produto));
}

// --- Expedition check --------------------------------------------------------------

double TF_DigitacaoPedidoDetalheProduto::QuantidadeExpedida()
{
    // The unit is normalised before the comparison, and the result selects which form of the query
    // counts the shipped quantity.
    const bool porUnidade =
        itempedido::NormalizaUnidade(Item("TIPO_UNIDADE_MEDIDA")->AsString()) == QLatin1String("U");
    auto q = ModuleQuery(itempedido::SqlQuantidadeExpedida(porUnidade));
    q->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
        ->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    q->Open();
    // An item with no shipment row counts as 0 shipped.
    return q->IsEmpty() ? 0.0 : ZeroSeNulo(q->Fields(0)->Value());
}

void TF_DigitacaoPedidoDetalheProduto::VerificaExpedicao()
{
    // The rule receives the shipped quantity, whether the order's origin is "BO", and the item's
    // quantity as it now stands in the row, including an unsaved change.
    const auto recusa =
        itempedido::RecusaExpedicao(QuantidadeExpedida(), Pedido_.origem() == QLatin1String("BO"),
                                    ZeroSeNulo(Item("QUANTIDADE")->Value()));
    // A refusal is thrown as an exception carrying its text, so the caller's remaining steps are
    // skipped unless it catches it.
    if (recusa)
        throw Exception(*recusa);
}
