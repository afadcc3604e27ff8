// The order record window's items: the item window for one add, change or
// delete, the item dataset's new-item defaults and the at-once write after
// it (its validation on post is _ItemValidacao.cpp), and the header saved around each action.

#include "U_DigitacaoPedidoDetalhe.h"

#include "ConsultaPedido.h"
#include "ItemCriterioSQL.h"
#include "ItemExportacaoSQL.h"
#include "ItemDoPedidoDetalhe.h"
#include "ItemReservaSQL.h"
#include "PedidoDetalheRegras.h"
#include "PedidoDetalheSQL.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"
#include "WhereChanged.h"
#include "cxGrid.h"

namespace {

TField *CampoItem(TQuery *itens, const char *nome)
{
    return itens->FieldByName(QString::fromLatin1(nome));
}

} // namespace

bool TF_DigitacaoPedidoDetalhe::alterarPedido()
{
    pedido::FatosAlteraPedido f;
    f.pedidoFilho = !Campo("SEQUENCIAL_PEDIDO_ORIGEM").IsNull();
    f.fechado = Campo("FECHADO").ToInt();
    f.situacaoPed = Campo("SITUACAO_PED").ToString();
    f.pedidoRefaturado = Campo("PEDIDO_REFATURADO").ToInt();
    f.condicaoPedido = Campo("CONDICAO_PEDIDO").ToString();
    f.origem = Lista()->origem;
    f.semLacre = Campo("NUMERO_LACRE").ToString().isEmpty();
    return pedido::PodeAlterarPedido(f);
}

void TF_DigitacaoPedidoDetalhe::GravaCabecalhoAntesDoItem(bool grava)
{
    if (!Editando() && !Inserindo())
        return;
    if (grava)
        Grava();
    else
        Cabecalho().Cancel();
    Cabecalho().Edit();
}

void TF_DigitacaoPedidoDetalhe::ReabreItens()
{
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
    Q_Item_Pedido->Open();
}

void TF_DigitacaoPedidoDetalhe::ReabreItensSeNaoRelidos()
{
    // Each read walks every item's minimum price: the item window's close
    // reads them already.
    if (ItensRelidos_ && Q_Item_Pedido->Active() && Q_Item_Pedido->State() == dsBrowse &&
        !Q_Item_Pedido->UpdatesPending())
        return;
    ReabreItens();
}

void TF_DigitacaoPedidoDetalhe::ComJanelaItem(
    TSpeedButton *botao, const std::function<void(TF_DigitacaoPedidoDetalheProduto &)> &acao)
{
    ItensRelidos_ = false;
    if (!ItemDoPedido_)
        ItemDoPedido_ = std::make_unique<ItemDoPedidoDetalhe>(*this);
    const TNotifyEvent clique = botao->OnClick;
    botao->OnClick = nullptr;
    // The grid under the item window paints once, after it: every key typed
    // there changes the item row it shows.
    cxGridItens->setUpdatesEnabled(false);
    FormPtr<TF_DigitacaoPedidoDetalheProduto> janela(
        CreateForm<TF_DigitacaoPedidoDetalheProduto>(this, *ItemDoPedido_));
    F_DigitacaoPedidoDetalheProduto = janela.get();
    auto encerra = [&] {
        Q_Peso->Close();
        Q_Peso->Open();
        botao->OnClick = clique;
        janela.reset();
        F_DigitacaoPedidoDetalheProduto = nullptr;
        cxGridItens->setUpdatesEnabled(true);
    };
    try {
        acao(*janela);
    } catch (...) {
        encerra();
        ReabreItens();
        throw;
    }
    encerra();
}

void TF_DigitacaoPedidoDetalhe::B_AdicionaClick(TObject *)
{
    const QString prevista = edtQuantidadePrevista->Text().trimmed();
    if (Lista()->vExibirQtdeNegociadaMixProduto && (prevista.isEmpty() || prevista == QLatin1String("0"))) {
        MessageDlg(QStringLiteral("Por favor Informe a Quantidade Prevista, não pode ser 0"), mtInformation,
                   mbOKOnly);
        return;
    }
    Visualiza_Descontos();
    ComJanelaItem(B_Adiciona, [this](TF_DigitacaoPedidoDetalheProduto &janela) {
        if (!B_Adiciona->Enabled())
            return;
        modifica_item = false;
        GravaCabecalhoAntesDoItem(true);
        Q_Item_Pedido->CancelUpdates();
        janela.NovoRegistro(Q_Item_Pedido);
    });
    ReabreItensSeNaoRelidos();
    // The parties of an order with items stay as they are.
    BloqueiaPartes(!Q_Item_Pedido->IsEmpty());
    if (!Q_Item_Pedido->IsEmpty())
        realiza_consulta = false;
}

void TF_DigitacaoPedidoDetalhe::B_AlteraClick(TObject *)
{
    if (Q_Item_Pedido->IsEmpty())
        return;
    ComJanelaItem(B_Altera, [this](TF_DigitacaoPedidoDetalheProduto &janela) {
        if (!B_Altera->Enabled())
            return;
        if (Editando())
            modifica_item = true;
        GravaCabecalhoAntesDoItem(alterarPedido());
        Q_Item_Pedido->CancelUpdates();
        janela.AlteraRegistro(Q_Item_Pedido);
        ReabreItensSeNaoRelidos();
    });
}

void TF_DigitacaoPedidoDetalhe::B_ExcluiClick(TObject *)
{
    if (Q_Item_Pedido->IsEmpty()) {
        realiza_consulta = true;
        return;
    }
    realiza_consulta = false;
    ComJanelaItem(B_Exclui, [this](TF_DigitacaoPedidoDetalheProduto &janela) {
        if (!B_Exclui->Enabled())
            return;
        // The header is saved by the delete itself, with it.
        janela.ExcluiRegistro(Q_Item_Pedido, true, 0);
        ReabreItens();
    });
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterInsert(TDataSet *)
{
    CampoItem(Q_Item_Pedido, "SEQUENCIAL_ITEM_PEDIDO")
        ->SetAsFloat(ProximoSequencial(QStringLiteral("telvo_ven.SQ_ITEM_PEDIDO")));
    CampoItem(Q_Item_Pedido, "SEQUENCIAL_PEDIDO")->SetValue(Campo("SEQUENCIAL_PEDIDO"));
    CampoItem(Q_Item_Pedido, "TIPO_UNIDADE_MEDIDA")->SetAsString(QStringLiteral("U"));
    CampoItem(Q_Item_Pedido, "DESCONTO")->SetAsFloat(0);
    CampoItem(Q_Item_Pedido, "PRODUTO_ENCOMENDA")->SetAsFloat(0);
    const bool manual = Lista()->ProcessoSimplificadoExpedicaoManual != 0 || pnlNotaDevolucao->Visible();
    CampoItem(Q_Item_Pedido, "MODO_EMBARQUE")
        ->SetAsString(manual ? QStringLiteral("B") : QStringLiteral("L"));
    CampoItem(Q_Item_Pedido, "PRECO_CUSTO")->SetAsFloat(0);
    CampoItem(Q_Item_Pedido, "DESATIVAR_CONTRATO")->SetAsFloat(0);
    const bool metodoJ =
        ValorConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).ToString() == QLatin1String("METODO_J");
    CampoItem(Q_Item_Pedido, "PERMITE_CARREGAR_PRODUCAO_DIA")->SetAsFloat(metodoJ ? 1 : 0);
    Q_Credito_Cliente->Close();
    Q_Credito_Cliente->Open();
}

void TF_DigitacaoPedidoDetalhe::GravaItensAgora()
{
    // Written now, inside the item window's transaction, whatever the header does later.
    if (Q_Item_Pedido->UpdatesPending()) {
        Q_Item_Pedido->ApplyUpdates();
        Q_Item_Pedido->CommitUpdates();
    }
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterPost(TDataSet *)
{
    ItensRelidos_ = false;
    GravaItensAgora();
    DistribuicaoDoItemGravado();
    Q_Peso->Close();
    Q_Peso->Open();
    vExecutouAtualizacaoLimiteCredCliente = false;
    HabilitaCondicaoPagamento();
    AtualizaCreditoCliente();
    AvisaEstoqueInsuficiente();
}

void TF_DigitacaoPedidoDetalhe::AvisaEstoqueInsuficiente()
{
    TF_DigitacaoPedidoDetalheProduto *janela = F_DigitacaoPedidoDetalheProduto;
    if (!janela || ParametroEmpresa("CORTE_AUTOMATICO_PEDIDO") != 1 ||
        CampoItem(Q_Item_Pedido, "MODO_EMBARQUE")->AsString() != QLatin1String("L"))
        return;
    const QString tipo = CampoItem(Q_Item_Pedido, "TIPO_UNIDADE_MEDIDA")->AsString();
    const bool porUnidade = tipo == QLatin1String("U") || tipo == QLatin1String("UN");
    TQuery *estoque = janela->Q_Estoque_venda;
    double disponivel = 0;
    if (estoque->Active() && !estoque->IsEmpty())
        disponivel = estoque
                         ->FieldByName(porUnidade ? QStringLiteral("DISPONIVEL_CAIXA")
                                                  : QStringLiteral("DISPONIVEL_PESO"))
                         ->AsFloat();
    // A changed item already holds its earlier quantity.
    if (modifica_item)
        disponivel += QuantidadeAnteriorItem_;
    if (CampoItem(Q_Item_Pedido, "QUANTIDADE")->AsFloat() > disponivel)
        MessageDlg(QStringLiteral(
                       "Estoque disponível insuficiente, a quantidade remanescente será incluída no corte "
                       "de pedidos!"),
                   mtInformation, mbOKOnly);
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeInsert(TDataSet *)
{
    if (Campo("SITUACAO_SINTEGRA").ToString() == QLatin1String("B"))
        throw Exception(
            QStringLiteral("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz"));
    if (Lista()->vExibirQtdeNegociadaMixProduto && Campo("QUANTIDADE_PREVISTA").ToDouble() <= 0)
        throw Exception(QStringLiteral("Operação não permitida, foi utilizado Tabela de Preço que possui "
                                       "Quantidade Negociada por Pedido "
                                       "(Mix de Produtos) e não foi informado a Quantidade Prevista!"));
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterDelete(TDataSet *)
{
    ItensRelidos_ = false;
    GravaExclusaoDoItem(ItemExcluido_);
    HabilitaCondicaoPagamento();
    // Cleared first, so the refresh runs again even right after another.
    vExecutouAtualizacaoLimiteCredCliente = false;
    AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVCustomDrawCell(TcxGridDBTableView *,
                                                              TcxCustomDrawCellArgs &args)
{
    pedido::FatosCelulaItem f;
    f.rotulo = args.Value(ColunasDaCor_.rotulo).ToString();
    f.quantidade = args.Value(ColunasDaCor_.quantidade).ToDouble();
    f.quantidadeCorte = args.Value(ColunasDaCor_.corte).ToDouble();
    f.selecionada = args.Selected;
    f.comparaMinimo = vPERMITE_LIBERAR_PRECO_VENDA && Q_Item_Pedido->State() != dsEdit &&
                      Q_Item_Pedido->State() != dsInsert;
    f.unitario = args.DisplayText(ColunasDaCor_.unitario);
    f.minimo = args.DisplayText(ColunasDaCor_.minimo);
    const pedido::AparenciaCelulaItem a = pedido::AparenciaItem(f);
    args.Canvas.FontColor = a.fonte;
    args.Canvas.BrushColor = a.fundo;
    if (a.abaixoDoMinimo)
        pnlMensagemGrid->SetVisible(true);
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeDelete(TDataSet *)
{
    old_sequencial_produto = CampoItem(Q_Item_Pedido, "SEQUENCIAL_PRODUTO")->AsFloat();
    ItemExcluido_ = {CampoItem(Q_Item_Pedido, "SEQUENCIAL_ITEM_PEDIDO")->Value(),
                     Q_Item_Pedido->FieldByName(wherechanged::RowVersionField)->Value(),
                     CampoItem(Q_Item_Pedido, "VALOR_TOTAL")->AsFloat()};
}

// The item's network distribution, expedition criteria, export references
// and the boxes and pallets reserved for it go with it, or the boxes stay
// reserved for nothing; the header's total loses its value. All of it is one
// unit with the item's own delete, checked against the item as read, so a
// failure anywhere leaves every row, the item in the dataset and the
// header's total as they were.
void TF_DigitacaoPedidoDetalhe::GravaExclusaoDoItem(const ItemExcluido &item)
{
    // An item never written has nothing in the database.
    if (!Q_Item_Pedido->UpdatesPending())
        return;
    TField *total =
        Editando() || Inserindo() ? Cabecalho().FindField(QStringLiteral("VALOR_TOTAL")) : nullptr;
    const double totalAntes = total ? total->AsFloat() : 0;
    try {
        // The header's save ends the unit as its last step, as the record
        // window's save ends the work its caller started.
        TTransaction unidade(Q_Item_Pedido->Database(), TransactionPolicy::CommitCallers);
        if (!pedido::validacao::Existe(pedido::SqlItemComoLido(),
                                       {{"SEQUENCIAL_ITEM_PEDIDO", item.chave}, {"ORA_ROWSCN", item.versao}}))
            throw ERecordChanged();
        ExcluiDistribuicaoDoItem(item.chave);
        for (const QString &sql :
             {itempedido::SqlExcluiCriteriosDoItem(), itempedido::SqlExcluiExportacaoDoItem(),
              itempedido::SqlExcluiReservasCaixaDoItem(), itempedido::SqlExcluiReservasPalletDoItem()})
            pedido::validacao::Executa(sql, {{"SEQUENCIAL_ITEM_PEDIDO", item.chave}});
        Q_Item_Pedido->ApplyUpdates();
        if (total)
            total->SetAsFloat(totalAntes - item.valor);
        GravaCabecalhoAntesDoItem(true);
        unidade.Commit();
    } catch (...) {
        Q_Item_Pedido->CancelUpdates();
        if (total && Cabecalho().State() != dsBrowse)
            total->SetAsFloat(totalAntes);
        throw;
    }
    Q_Item_Pedido->CommitUpdates();
}
