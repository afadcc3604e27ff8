// The shipment's items: the buttons that open the item window on the item
// dataset, the dataset's handlers and the checks every item save runs.

#include "U_RemessaArmazemDetalhe.h"

#include "RemessaArmazem.h"
#include "RemessaArmazemPrecos.h"
#include "RemessaArmazemRegras.h"
#include "RemessaArmazemSQL.h"
#include "U_RemessaArmazemDetalheProduto.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "TField.h"
#include "TQuery.h"

namespace {

TField *CampoDoItem(TDataSet &item, const char *nome)
{
    return item.FieldByName(QString::fromLatin1(nome));
}

// The product row the save reads, by the item's code.
std::unique_ptr<TQuery> ProdutoDoItem(TDataSet &item)
{
    return remessa::LeProduto(CampoDoItem(item, "CODIGO_PRODUTO")->Value());
}

} // namespace

bool TF_RemessaArmazemDetalhe::ArmazemComTabela(ModoItem modo)
{
    // Reloads the warehouse's data first, so that the price table tested below is the current one.
    buscaDadosArmazem();
    if (!Termos().tabela.IsNull())
        return true;
    // The mode changes only the wording: a new item points the user to the warehouse's record, a
    // change to the parameters' shipment tab.
    MessageDlg(
        modo == ModoItem::Novo
            ? QStringLiteral("ATENÇÃO! É necessário informar a Tabela de Preço, cadastro de Armazém. Por "
                             "favor verifiquei.")
            : QStringLiteral("ATENÇÃO! É necessário informar a Tabela de Preço, cadastro de Parâmetros aba "
                             "Remessa Armazenagem. Por favor verifiquei."),
        mtWarning, mbOKOnly);
    return false;
}

void TF_RemessaArmazemDetalhe::AbreJanelaItem(ModoItem modo)
{
    // The header is saved before an item is touched, since every item row carries the shipment's
    // id.
    GravaCabecalho();
    FormPtr<TF_RemessaArmazemDetalheProduto> janela(CreateForm<TF_RemessaArmazemDetalheProduto>(this));
    // The global lets RecusaGravacaoItem reach this window's edits when a check refuses the post.
    F_RemessaArmazemDetalheProduto = janela.get();
    janela->SetRemessa(this);
    try {
        switch (modo) {
        case ModoItem::Novo:
            janela->NovoRegistro(Q_RemessaArmazenagemItem);
            break;
        case ModoItem::Altera:
            janela->AlteraRegistro(Q_RemessaArmazenagemItem);
            break;
        case ModoItem::Exclui: {
            // Inside the delete's transaction: the shipment still takes item
            // changes and the item is gone.
            const double item =
                CampoDoItem(*Q_RemessaArmazenagemItem, "ID_REMESSA_ARMAZENAGEM_ITEM")->AsFloat();
            // The id was read beforehand and is captured by value: once the row is deleted, the
            // dataset stands on another record or on none.
            janela->OnCommit = [this, item](bool) {
                remessa::ConfereItemExcluido(vIdRemessaArmazenagem, item);
            };
            janela->ExcluiRegistro(Q_RemessaArmazenagemItem, true, mrNone);
            break;
        }
        }
    } catch (...) {
        // The window goes before the items are reopened, on failure as on success, so the dataset
        // isn't reopened under controls still bound to it. The exception then goes on to the
        // caller.
        janela.reset();
        ReabreItens();
        throw;
    }
    janela.reset();
    ReabreItens();
}

void TF_RemessaArmazemDetalhe::btnAdicionaProdutoClick(TObject *)
{
    if (ArmazemComTabela(ModoItem::Novo))
        AbreJanelaItem(ModoItem::Novo);
}

void TF_RemessaArmazemDetalhe::btnAlteraProdutoClick(TObject *)
{
    // The dataset is tested first, so an empty grid does nothing instead of complaining about the
    // price table.
    if (Q_RemessaArmazenagemItem->Active() && !Q_RemessaArmazenagemItem->IsEmpty() &&
        ArmazemComTabela(ModoItem::Altera))
        AbreJanelaItem(ModoItem::Altera);
}

void TF_RemessaArmazemDetalhe::btnExcluirProdutoClick(TObject *)
{
    if (!Q_RemessaArmazenagemItem->Active() || Q_RemessaArmazenagemItem->IsEmpty())
        return;
    // Boxes or weight alone are enough to refuse: 0 boxes with 12.5 of weight still blocks the
    // delete. Null columns read as 0 and don't.
    if (CampoDoItem(*Q_RemessaArmazenagemItem, "QUANTIDADE_EXPEDIDO")->AsFloat() > 0 ||
        CampoDoItem(*Q_RemessaArmazenagemItem, "PESO_EXPEDIDO")->AsFloat() > 0) {
        MessageDlg(
            QStringLiteral("ATENÇÃO! Não será possível excluir o item pois existem caixas expedidas. Faça o "
                           "estorno das mesmas antes de excluir o item."),
            mtWarning, mbOKOnly);
        return;
    }
    AbreJanelaItem(ModoItem::Exclui);
}

void TF_RemessaArmazemDetalhe::cxGridProdutoDBBandedTableViewCellDblClick(TObject *sender)
{
    // Goes through the change button's handler, so the same tests for an empty grid and a missing
    // price table apply.
    btnAlteraProdutoClick(sender);
}

void TF_RemessaArmazemDetalhe::Q_RemessaArmazenagemItemAfterInsert(TDataSet *dataSet)
{
    // The key is drawn from the sequence when the insert starts, not when it is saved, so a
    // cancelled insert leaves a gap in the numbering.
    CampoDoItem(*dataSet, "ID_REMESSA_ARMAZENAGEM_ITEM")
        ->SetAsFloat(ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_REMESSA_ARMAZENAGEM_ITEM")));
    CampoDoItem(*dataSet, "ID_REMESSA_ARMAZENAGEM")->SetAsFloat(vIdRemessaArmazenagem);
    // Gives these columns 0 instead of null. For PERMITE_CARREGAR_PRODUCAO_DIA it is just a
    // starting value, as CopiaDoProduto replaces it from the product at each save.
    for (const char *nome :
         {"VALOR_UNITARIO_FOB", "VALOR_FRETE", "DESATIVAR_CONTRATO", "PERMITE_CARREGAR_PRODUCAO_DIA"})
        CampoDoItem(*dataSet, nome)->SetAsFloat(0);
}

void TF_RemessaArmazemDetalhe::Q_RemessaArmazenagemItemAfterOpen(TDataSet *dataSet)
{
    // Quantities and weights show three decimals, money two and box counts none: 1234.5 in
    // QUANTIDADE appears with a thousands separator and as many as three decimals, ending in 500.
    // The stored values don't change.
    const struct
    {
        const char *campo, *mascara;
    } formatos[] = {{"QUANTIDADE", "###,###,##0.000"},
                    {"PESO_EXPEDIDO", "###,###,##0.000"},
                    {"PESO_BRUTO_EXPEDIDO", "###,###,##0.000"},
                    {"PESO_CONFERIDO", "###,###,##0.000"},
                    {"VALOR", "###,###,##0.00"},
                    {"VALOR_TOTAL", "###,###,##0.00"},
                    {"QUANTIDADE_EXPEDIDO", "###,###,##0"},
                    {"CAIXA_CONFERIDO", "###,###,##0"}};
    for (const auto &f : formatos)
        CampoDoItem(*dataSet, f.campo)->DisplayFormat = QString::fromLatin1(f.mascara);
}

void TF_RemessaArmazemDetalhe::Q_RemessaArmazenagemItemBeforePost(TDataSet *dataSet)
{
    TDataSet &item = *dataSet;
    // The order matters. The warehouse's terms are reloaded first because the representative and
    // price checks read them, and CopiaDoProduto must precede the price checks, which look the
    // product up by the SEQUENCIAL_PRODUTO it fills in. A check that refuses raises an exception,
    // so the later ones don't run and the row isn't posted.
    buscaDadosArmazem();
    ConfereQuantidade(item);
    ConfereLinhaDoRepresentante(item);
    CopiaDoProduto(item);
    if (remessa::UtilizaTabelaPreco()) {
        ConferePrecoMinimo(item);
        ConferePrecoMaximo(item);
    }
}

// Does not return: Abort raises the silent exception that cancels the post. The checks count on
// this and have no return of their own after calling it.
void TF_RemessaArmazemDetalhe::RecusaGravacaoItem(const QString &texto, remessa::CampoItem campo)
{
    MessageDlg(texto, mtWarning, mbOKOnly);
    if (TF_RemessaArmazemDetalheProduto *janela = F_RemessaArmazemDetalheProduto) {
        // Any field other than product or quantity leads to the unit price edit.
        TDBEdit *foco = campo == remessa::CampoItem::Produto      ? janela->edtProduto
                        : campo == remessa::CampoItem::Quantidade ? janela->edtQuantidade
                                                                  : janela->edtValorUnitario;
        FocaControle(foco);
    }
    Abort();
}

void TF_RemessaArmazemDetalhe::ConfereQuantidade(TDataSet &item)
{
    // A null quantity reads as 0 and is refused too; 0.001 is enough to pass.
    if (CampoDoItem(item, "QUANTIDADE")->AsFloat() <= 0)
        RecusaGravacaoItem(
            QStringLiteral("ATENÇÃO! A quantidade do item deverá ser maior que ZERO. Por favor verifique."),
            remessa::CampoItem::Quantidade);
}

void TF_RemessaArmazemDetalhe::ConfereLinhaDoRepresentante(TDataSet &item)
{
    // The temporary query lives until the end of the whole condition, so the row it holds stays
    // valid while the line is read from it.
    if (!remessa::RepresentanteVendeLinha(remessa::ValorOuNulo(*ProdutoDoItem(item), "SEQUENCIAL_LINHA"),
                                          Termos().representante))
        RecusaGravacaoItem(
            QStringLiteral("ATENÇÃO! Este produto não pode ser vendido pelo Representante informado "
                           "no Armazem! "),
            remessa::CampoItem::Produto);
}

void TF_RemessaArmazemDetalhe::CopiaDoProduto(TDataSet &item)
{
    auto produto = ProdutoDoItem(item);
    // Both columns are written before the weight test. If that test refuses, they stay only in the
    // row being edited, since the post is cancelled.
    CampoDoItem(item, "SEQUENCIAL_PRODUTO")->SetValue(remessa::ValorOuNulo(*produto, "SEQUENCIAL_PRODUTO"));
    CampoDoItem(item, "PERMITE_CARREGAR_PRODUCAO_DIA")
        ->SetValue(remessa::ValorOuNulo(*produto, "PERMITE_CARREGAR_PRODUCAO_DIA"));
    if (remessa::ValorOuNulo(*produto, "PESO_LIQUIDO").ToDouble() <= 0)
        RecusaGravacaoItem(
            QStringLiteral("ATENÇÃO! Produto sem Peso Líquido Cadastrado. Por favor verifique."),
            remessa::CampoItem::Produto);
}

remessa::ItemParaPreco TF_RemessaArmazemDetalhe::DadosDoItem(TDataSet &item) const
{
    // The line comes from the window's vSequencialLinha, not from the row; the other three values
    // are the item's own.
    return {CampoDoItem(item, "SEQUENCIAL_PRODUTO")->Value(), CampoDoItem(item, "CODIGO_PRODUTO")->AsString(),
            vSequencialLinha, CampoDoItem(item, "VALOR")->AsFloat()};
}

void TF_RemessaArmazemDetalhe::ConferePrecoMinimo(TDataSet &item)
{
    // An empty result means the price is acceptable; otherwise it carries both the message and the
    // field to focus.
    if (const auto recusa =
            remessa::RecusaPrecoMinimo(remessa::LeDadosPrecoMinimo(Termos(), DadosDoItem(item))))
        RecusaGravacaoItem(recusa->texto, recusa->campo);
}

void TF_RemessaArmazemDetalhe::ConferePrecoMaximo(TDataSet &item)
{
    const remessa::DadosPrecoMaximo dados = remessa::LeDadosPrecoMaximo(Termos(), DadosDoItem(item));
    // Kept in the window's members before the verdict is known, so they describe the last price
    // checked even if it is then refused.
    acrescimoMaximoPermitido = dados.acrescimoMaximoPermitido;
    necessitaAprovacao = dados.necessitaAprovacao;
    const remessa::ResultadoPrecoMaximo r = remessa::ValidaPrecoMaximo(dados);
    // Three outcomes: a price that needs approval only warns and the save goes on, a refused one
    // stops it, and any other passes without a message.
    if (r.resultado == remessa::PrecoMaximo::Aprovacao)
        MessageDlg(r.texto, mtWarning, mbOKOnly);
    else if (r.resultado == remessa::PrecoMaximo::Recusa)
        RecusaGravacaoItem(r.texto, remessa::CampoItem::Preco);
}
