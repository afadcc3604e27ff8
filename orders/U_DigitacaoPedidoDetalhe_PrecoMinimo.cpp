// The order record window's price row and the minimum prices of a mix order:
// the price function opened for an item, the minimum price shown beside each
// item, the forecast quantity's exit and "&Calcular", which stores the
// minimum prices for the items' total quantity one item at a time.

#include "U_DigitacaoPedidoDetalhe.h"

#include "U_DigitacaoPedido.h"

#include "ItemPedidoSQL.h"
#include "ModuleQuery.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Formatting.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <cmath>
#include <map>

namespace {

// The item dataset's scroll events and controls stay off while the window
// writes a display value of its own into every row: the walk comes back to
// the row it started from, whose after-scroll rules hold.
class SemEventosDeRolagem
{
public:
    // The handler is copied by the initialiser before the body clears it; the other way round
    // there would be nothing to put back.
    explicit SemEventosDeRolagem(TDataSet &d) : D_(d), Rolagem_(d.AfterScroll)
    {
        d.AfterScroll = nullptr;
        d.DisableControls();
    }
    // Runs on an exception too, so a failed price lookup cannot leave the items without their
    // scroll rules or with frozen controls.
    ~SemEventosDeRolagem()
    {
        D_.AfterScroll = Rolagem_;
        D_.EnableControls();
    }
    // A copy would put the handler back and enable the controls a second time, breaking the
    // pairing with the single DisableControls.
    SemEventosDeRolagem(const SemEventosDeRolagem &) = delete;
    SemEventosDeRolagem &operator=(const SemEventosDeRolagem &) = delete;

private:
    // Only a reference is held: the dataset has to outlive the guard.
    TDataSet &D_;
    std::function<void(TDataSet *)> Rolagem_;
};

} // namespace

// Made at the first call and kept by the window, so callers must not free the pointer.
// AtualizaPrecoMinimoItens and btnCalcularClick share this one query, and each opening replaces
// the row the other may have been reading.
TQuery *TF_DigitacaoPedidoDetalhe::Q_PPL_TABELA_PRECO() const
{
    if (!Q_PPL_TABELA_PRECO_) {
        Q_PPL_TABELA_PRECO_ = ModuleQuery(itempedido::SqlPplTabelaPreco());
        // Opened for every item row an opening walks: prepared once.
        Q_PPL_TABELA_PRECO_->Prepare();
    }
    return Q_PPL_TABELA_PRECO_.get();
}

// Leaves the price query open on its result instead of returning it: the caller reads the row
// through Q_PPL_TABELA_PRECO() before the next call, and has to allow for an empty result.
void TF_DigitacaoPedidoDetalhe::AbrePrecoTabela(
    const Variant &SEQ_TABELA_PRECO, const Variant &SEQ_PRODUTO, const Variant &CODIGO_EMPRESA,
    const Variant &CODIGO_CLIENTE, const Variant &SEQ_CONDICAO_PAGAMENTO, const Variant &DATA,
    const Variant &SEQUENCIAL_LINHA, const Variant &SEQUENCIAL_REGIAO_VENDA,
    const Variant &CODIGO_REPRESENTANTE, const Variant &SEQ_ESPECIE_COBRANCA,
    const Variant &ID_SECAO_COMERCIAL, const Variant &PESO, const Variant &QUANTIDADE_PREVISTA,
    const Variant &SEQUENCIAL_ITEM_PEDIDO, const Variant &ID_CAMPANHA_FIFO)
{
    TQuery *q = Q_PPL_TABELA_PRECO();
    // Closed first, so that the new values take effect with the Open at the end and no row of the
    // previous item remains.
    q->Close();
    // Names as literals: the call runs once per item of every opening.
    const std::pair<QString, const Variant *> params[] = {
        {QStringLiteral("SEQ_TABELA_PRECO"), &SEQ_TABELA_PRECO},
        {QStringLiteral("SEQ_PRODUTO"), &SEQ_PRODUTO},
        {QStringLiteral("CODIGO_EMPRESA"), &CODIGO_EMPRESA},
        {QStringLiteral("CODIGO_CLIENTE"), &CODIGO_CLIENTE},
        {QStringLiteral("SEQ_CONDICAO_PAGAMENTO"), &SEQ_CONDICAO_PAGAMENTO},
        {QStringLiteral("DATA"), &DATA},
        {QStringLiteral("SEQUENCIAL_LINHA"), &SEQUENCIAL_LINHA},
        {QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), &SEQUENCIAL_REGIAO_VENDA},
        {QStringLiteral("CODIGO_REPRESENTANTE"), &CODIGO_REPRESENTANTE},
        {QStringLiteral("SEQ_ESPECIE_COBRANCA"), &SEQ_ESPECIE_COBRANCA},
        {QStringLiteral("ID_SECAO_COMERCIAL"), &ID_SECAO_COMERCIAL},
        {QStringLiteral("PESO"), &PESO},
        {QStringLiteral("QUANTIDADE_PREVISTA"), &QUANTIDADE_PREVISTA},
        {QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), &SEQUENCIAL_ITEM_PEDIDO},
        {QStringLiteral("ID_CAMPANHA_FIFO"), &ID_CAMPANHA_FIFO}};
    // DATA is bound here with the rest and then bound again below as a date-time, where a null
    // date becomes 0.0. That second binding has to stay after this loop, or the raw header value
    // would win.
    for (const auto &[nome, valor] : params)
        q->ParamByName(nome)->SetValue(*valor);
    // The issue date is a date, whatever the header's column holds.
    q->ParamByName(QStringLiteral("DATA"))->SetAsDateTime(TDateTime(DATA.IsNull() ? 0.0 : DATA.ToDouble()));
    q->Open();
}

// Gathers, in a fixed order, the header values, the mix setting and the item dataset's condition
// that steer AtualizaPrecoMinimoItens. A header column newly read there belongs in this list as
// well. The values of the single item rows are not part of it.
std::vector<Variant> TF_DigitacaoPedidoDetalhe::EntradasPrecoMinimo() const
{
    std::vector<Variant> entradas;
    for (const char *coluna :
         {"FECHADO", "VARIACAO_UNIDADE_VENDIDA", "CODIGO_EMPRESA", "CODIGO_CLIENTE",
          "SEQUENCIAL_CONDICAO_PAGAMENTO", "DATA_EMISSAO", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_REPRESENTANTE",
          "ID_ESPECIE_COBRANCA", "ID_SECAO_COMERCIAL", "SEQUENCIAL_TABELA_PRECO", "QUANTIDADE_PREVISTA"})
        entradas.push_back(Campo(coluna));
    const bool aberto = Q_Item_Pedido->Active();
    entradas.push_back(Variant(Lista()->vExibirQtdeNegociadaMixProduto));
    entradas.push_back(Variant(aberto));
    // Emptiness is asked only of an open dataset; a closed one gives false here and is told apart
    // by the entry before.
    entradas.push_back(Variant(aberto && Q_Item_Pedido->IsEmpty()));
    entradas.push_back(Variant(int(Q_Item_Pedido->State())));
    return entradas;
}

// Walks the items, prices each through AbrePrecoTabela and puts the formatted minimum in its
// PRECO_MINIMO. It stores nothing in the database; btnCalcularClick does that.
void TF_DigitacaoPedidoDetalhe::AtualizaPrecoMinimoItens()
{
    // A closed order keeps what it shows.
    if (Campo("FECHADO").ToDouble() > 0)
        return;
    // Stands before the check of the items, so the message is hidden even when there is nothing to
    // walk.
    if (Campo("VARIACAO_UNIDADE_VENDIDA").ToDouble() > 0)
        pnlMensagemGrid->SetVisible(false);
    // The walk moves the cursor, which must not happen while a row is being edited or inserted.
    if (!Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty() || Q_Item_Pedido->State() != dsBrowse)
        return;
    const bool mix = Lista()->vExibirQtdeNegociadaMixProduto;
    // The header does not change during the walk, so its values are read once and reused for each
    // item.
    const Variant empresa = Campo("CODIGO_EMPRESA"), cliente = Campo("CODIGO_CLIENTE"),
                  condicao = Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"), data = Campo("DATA_EMISSAO"),
                  regiao = Campo("SEQUENCIAL_REGIAO_VENDA"), representante = Campo("CODIGO_REPRESENTANTE"),
                  especie = Campo("ID_ESPECIE_COBRANCA"), secao = Campo("ID_SECAO_COMERCIAL"),
                  tabelaPedido = Campo("SEQUENCIAL_TABELA_PRECO");
    const double prevista = Campo("QUANTIDADE_PREVISTA").ToDouble();
    auto item = [this](const char *nome) { return Q_Item_Pedido->FieldByName(QString::fromLatin1(nome)); };
    // Looked up once: the walk runs over every item of every opening.
    TField *const quantidadeItem = item(mix ? "TOTAL_QUANTIDADE_ITEM" : "QUANTIDADE_ITEM_FATOR");
    TField *const tabelaDoItem = item("SEQUENCIAL_TABELA_PRECO_ITEM");
    TField *const produto = item("SEQUENCIAL_PRODUTO");
    TField *const linha = item("SEQUENCIAL_LINHA");
    TField *const chave = item("SEQUENCIAL_ITEM_PEDIDO");
    TField *const campanha = item("ID_CAMPANHA_FIFO");
    TField *const precoMinimo = item("PRECO_MINIMO");
    // The products repeat over the items: each minimum formatted once.
    std::map<double, QString> textos;
    // Taken before First() moves the cursor, since the user's row could not be found again
    // afterwards.
    const TBookmark atual = Q_Item_Pedido->GetBookmark();
    // Lives until the function returns, and so covers the jump back to the bookmark too: that move
    // raises no scroll event either.
    SemEventosDeRolagem semEventos(*Q_Item_Pedido);
    for (Q_Item_Pedido->First(); !Q_Item_Pedido->Eof(); Q_Item_Pedido->Next()) {
        // In a mix order the larger of forecast and item total counts: forecast 1000 with a total
        // of 800 prices at 1000, with a total of 1200 at 1200. Otherwise each item is priced by
        // its own quantity.
        const double quantidade =
            mix ? std::max(prevista, quantidadeItem->AsFloat()) : quantidadeItem->AsFloat();
        const Variant tabelaItem = tabelaDoItem->Value();
        // An item with a price table of its own is priced from it; a null one falls back to the
        // order's table.
        AbrePrecoTabela(tabelaItem.IsNull() ? tabelaPedido : tabelaItem, produto->Value(), empresa, cliente,
                        condicao, data, linha->Value(), regiao, representante, especie, secao, Variant(0.0),
                        Variant(quantidade), chave->Value(), campanha->Value());
        TQuery *preco = Q_PPL_TABELA_PRECO();
        // No price row counts as a minimum of zero, which is still formatted and shown, so the
        // item does not keep an outdated figure.
        const double minimo =
            preco->IsEmpty() ? 0 : preco->FieldByName(QStringLiteral("PRECO_MINIMO"))->AsFloat();
        auto texto = textos.find(minimo);
        if (texto == textos.end())
            texto = textos.emplace(minimo, FormatFloat(QStringLiteral("###,##0.0000"), minimo)).first;
        // A display value: kept in the record as its confirmed value, never
        // written (a pending change of the item stays pending).
        Q_Item_Pedido->SetCommittedValue(Q_Item_Pedido->CurrentRecord(), precoMinimo, Variant(texto->second));
    }
    Q_Item_Pedido->GotoBookmark(atual);
}

// The three steps depend on their order: the header must be in edit before CalculaRestanteMix
// writes to it, and the prices come last because they use the new forecast.
void TF_DigitacaoPedidoDetalhe::edtQuantidadePrevistaExit(TObject *)
{
    if (!Lista()->vExibirQtdeNegociadaMixProduto)
        return;
    if (!Editando() && !Inserindo())
        Cabecalho().Edit();
    CalculaRestanteMix();
    QuantidadePrevista_OK = Campo("QUANTIDADE_PREVISTA").ToDouble() > 0;
    AtualizaPrecoMinimoItens();
}

void TF_DigitacaoPedidoDetalhe::CalculaRestanteMix()
{
    const double total = Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty()
                             ? Q_Item_Pedido->FieldByName(QStringLiteral("TOTAL_QUANTIDADE_ITEM"))->AsFloat()
                             : 0;
    // The item total rounded half to even, as the run time's Round does.
    const double restante = std::max(0.0, Campo("QUANTIDADE_PREVISTA").ToDouble() - std::nearbyint(total));
    // Written only when it moved, so that opening the items changes no header.
    TField *campo = Cabecalho().FieldByName(QStringLiteral("RESTANTE_MIX_PRODUTO"));
    // A null field is written even when the remainder is 0, so that it ends up holding a number.
    if (campo->IsNull() || campo->AsFloat() != restante)
        campo->SetAsFloat(restante);
}

void TF_DigitacaoPedidoDetalhe::btnCalcularClick(TObject *)
{
    if (!btnCalcular->Enabled())
        return;
    // Read once, before the cursor moves and the items are reopened; every item below is priced
    // for this same total.
    const double total = Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty()
                             ? Q_Item_Pedido->FieldByName(QStringLiteral("TOTAL_QUANTIDADE_ITEM"))->AsFloat()
                             : 0;
    // With a quantity still missing the user has to agree first; any answer but yes leaves before
    // anything is saved or changed.
    if (Campo("RESTANTE_MIX_PRODUTO").ToDouble() > 0) {
        if (MessageDlg(
                QStringLiteral("ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja atualizar "
                               "a quantidade prevista e prosseguir?\r(Obs: O Valor Unitário Mínimo será "
                               "calculado com base na nova quantidade prevista)."),
                mtConfirmation, mbYesNo) != mrYes)
            return;
        if (Editando() || Inserindo()) {
            // The header is saved first and the two fields are set after it, so the new forecast
            // is carried by the save in the next block. A total of 800.4 makes the forecast 800
            // and the remainder 0.
            modifica_item = true;
            GravaCabecalhoAntesDoItem(alterarPedido());
            Cabecalho().FieldByName(QStringLiteral("QUANTIDADE_PREVISTA"))->SetAsFloat(std::nearbyint(total));
            Cabecalho().FieldByName(QStringLiteral("RESTANTE_MIX_PRODUTO"))->SetAsFloat(0);
        }
    }
    if (Editando() || Inserindo()) {
        // The flag was raised only for the save above and is lowered again before this one.
        modifica_item = false;
        GravaCabecalhoAntesDoItem(alterarPedido());
    }
    if (cxGridItens->CanFocus())
        cxGridItens->SetFocus();
    // Pending item changes are dropped: the prices go straight to the table through the statement
    // below, and the items are read again at the end.
    Q_Item_Pedido->CancelUpdates();
    // Every item's update commits by itself: a failure stops at that item
    // and leaves the earlier ones stored.
    auto grava = ModuleQuery(QStringLiteral(R"(UPDATE TELVO_VEN.ITEM_PEDIDO
   SET VALOR_UNITARIO = :PRECO_MINIMO, PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO,
       VALOR_UNITARIO_TABELA = :PRECO_MINIMO_TABELA, VALOR_UNITARIO_MINIMO = :PRECO_MINIMO
 WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO)"));
    // Reads the row the cursor is on, so it gives the right item only when called inside the walk.
    auto item = [this](const char *nome) {
        return Q_Item_Pedido->FieldByName(QString::fromLatin1(nome))->Value();
    };
    try {
        for (Q_Item_Pedido->First(); !Q_Item_Pedido->Eof(); Q_Item_Pedido->Next()) {
            // Unlike AtualizaPrecoMinimoItens, this prices each item from the order's own table,
            // with the company of the list's Q_Empresa, the window's sequencial_linha and the
            // total of all items as quantity.
            AbrePrecoTabela(Campo("SEQUENCIAL_TABELA_PRECO"), item("SEQUENCIAL_PRODUTO"),
                            Lista()->Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value(),
                            Campo("CODIGO_CLIENTE"), Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                            Campo("DATA_EMISSAO"), Variant(sequencial_linha),
                            Campo("SEQUENCIAL_REGIAO_VENDA"), Campo("CODIGO_REPRESENTANTE"),
                            Campo("ID_ESPECIE_COBRANCA"), Campo("ID_SECAO_COMERCIAL"), Variant(0.0),
                            Variant(total), item("SEQUENCIAL_ITEM_PEDIDO"), item("ID_CAMPANHA_FIFO"));
            TQuery *preco = Q_PPL_TABELA_PRECO();
            // An item without a positive minimum is passed over and keeps its stored price, rather
            // than being written as zero.
            if (preco->IsEmpty() || preco->FieldByName(QStringLiteral("PRECO_MINIMO"))->AsFloat() <= 0)
                continue;
            // PRECO_MINIMO is bound once but fills two columns, the unit price and its minimum.
            for (const char *coluna : {"PRECO_MINIMO", "PESO_MINIMO_NEGOCIADO", "PRECO_MINIMO_TABELA"})
                grava->ParamByName(QString::fromLatin1(coluna))
                    ->SetValue(preco->FieldByName(QString::fromLatin1(coluna))->Value());
            grava->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
                ->SetValue(item("SEQUENCIAL_ITEM_PEDIDO"));
            grava->ExecSQL();
        }
    } catch (...) {
        // Some items may already be stored when one fails, so the list is read again before the
        // error goes on.
        ReabreItens();
        throw;
    }
    ReabreItens();
}
