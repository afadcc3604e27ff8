// The order list's way into the order record window: a fresh window for
// every new, changed or consulted order, the change rights, and the list
// searched again and positioned on the order afterwards.

#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"
#include "DetalheValidacao.h"

#include "U_RotinasBanco.h"

#include "Dialogs.h"
#include "Formatting.h"
#include "TField.h"
#include "TQuery.h"

namespace {

// Owns the record window for one hand-over and releases it in every case.
class JanelaDoPedido
{
public:
    // Validacao_ is built from *Janela_, so Janela_ must stay declared before it: members are
    // initialised in declaration order, whatever the order of this list. The body then publishes
    // the window and its validation to the global pointer and to the list.
    explicit JanelaDoPedido(TF_DigitacaoPedido &lista)
        : Lista_(lista), Janela_(CreateForm<TF_DigitacaoPedidoDetalhe>(&lista)),
          Validacao_(ValidacaoDoCabecalho(*Janela_))
    {
        Janela_->SetLista(&lista);
        F_DigitacaoPedidoDetalhe = Janela_;
        Lista_.DetalheValidacao = Validacao_.get();
    }
    // Each shared pointer is cleared only if it still points to this object's window or
    // validation, so one that has since been replaced by another window's is left alone.
    // Validacao_ is a member and is destroyed after this body, hence after the window has been
    // freed.
    ~JanelaDoPedido()
    {
        if (Lista_.DetalheValidacao == Validacao_.get())
            Lista_.DetalheValidacao = nullptr;
        if (F_DigitacaoPedidoDetalhe == Janela_)
            F_DigitacaoPedidoDetalhe = nullptr;
        Janela_->Free();
    }
    // A copy would free the same window a second time.
    JanelaDoPedido(const JanelaDoPedido &) = delete;
    JanelaDoPedido &operator=(const JanelaDoPedido &) = delete;
    TF_DigitacaoPedidoDetalhe &operator*() const { return *Janela_; }
    TF_DigitacaoPedidoDetalhe *operator->() const { return Janela_; }

private:
    TF_DigitacaoPedido &Lista_;
    TF_DigitacaoPedidoDetalhe *Janela_;
    std::unique_ptr<pedido::DetalheValidacao> Validacao_;
};

// FindField gives null for a column the query doesn't have, and that becomes an empty text. The
// log line and the status tests can therefore name a column without requiring it.
QString TextoCampo(const TQuery &q, const char *nome)
{
    TField *f = q.FindField(QString::fromLatin1(nome));
    return f ? f->AsString() : QString();
}

} // namespace

void TF_DigitacaoPedido::visualizaPedido(bool ativa)
{
    vVisualizaPedido = ativa;
}

// Repeats the list's search and returns to the order that was focused. The key has to be read
// first, because the search replaces the rows; a closed or empty list gives a null key and no
// repositioning.
void TF_DigitacaoPedido::ProcuraDeNovo()
{
    const Variant chave = MainTable->Active() && !MainTable->IsEmpty()
                              ? MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value()
                              : Variant();
    // Marks the search as coming from here for exactly the length of B_LocalizaClick. It is reset
    // on the exception path too, or later searches would run with it still set.
    ChamadaTelaDetalhe = true;
    try {
        B_LocalizaClick(this);
    } catch (...) {
        ChamadaTelaDetalhe = false;
        throw;
    }
    ChamadaTelaDetalhe = false;
    // The result of Locate is ignored: an order that no longer matches the search leaves the
    // cursor where the search put it.
    if (!chave.IsNull() && MainTable->Active())
        MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), chave);
}

// The mode flags and window settings are in place before NovoRegistro starts the work. janela
// lives until the method returns, so F_DigitacaoPedidoDetalhe is still set during the search that
// follows.
void TF_DigitacaoPedido::B_NovoClick(TObject *)
{
    JanelaDoPedido janela(*this);
    janela->SetCaption(QStringLiteral("Detalhe Pedido"));
    novo = true;
    altera = false;
    janela->realiza_consulta = true;
    janela->btnHabilitaPedido->SetEnabled(false);
    janela->NovoRegistro(MainTable);
    ProcuraDeNovo();
}

// Only fills Log; MainTableAfterPost writes it once the change is saved. It must run before the
// window opens, so that the text holds the values as they stood before the change.
void TF_DigitacaoPedido::ComporLogAlteracao()
{
    const TQuery &q = *MainTable;
    Log = QStringLiteral("(Alteração): Pedido: ") + TextoCampo(q, "NUMERO_PEDIDO") +
          QStringLiteral(" - Usuário: ") + UsuarioBanco() + QStringLiteral("; Data: ") +
          FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), DataHoraServidor()) +
          QStringLiteral("; Cliente: ") + TextoCampo(q, "CODIGO_ENTIDADE_CLIENTE") + QStringLiteral("-") +
          TextoCampo(q, "NOME_FANTASIA_CLIENTE") + QStringLiteral("; Agente: ") +
          TextoCampo(q, "CODIGO_ENTIDADE_REPRESENTANTE") + QStringLiteral("-") +
          TextoCampo(q, "NOME_FANTASIA_REPRESENTANTE") + QStringLiteral("; Valor: ") +
          TextoCampo(q, "VALOR_TOTAL") + QStringLiteral("; Cond Pagto: ") +
          TextoCampo(q, "CODIGO_CONDICAO_PAGAMENTO") + QStringLiteral("-") +
          TextoCampo(q, "DESCRICAO_CONDICAO_PAGAMENTO") + QStringLiteral("; Peso: ") + TextoCampo(q, "PESO") +
          QStringLiteral("; Qtde Itens: ") + TextoCampo(q, "QUANTIA_ITENS") +
          QStringLiteral("; Categoria Pedido: ") + TextoCampo(q, "SEQUENCIAL_CATEGORIA_PEDIDO");
}

// The base handler runs first, and the row is checked after it. The order's old values and the
// user's rights are then collected before the window exists. Rights restrict the change only when
// origem is "CA"; every other origin opens the record directly.
void TF_DigitacaoPedido::B_AlteraClick(TObject *sender)
{
    TF_EntryGrid5::B_AlteraClick(sender);
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    ComporLogAlteracao();
    BuscaPermissaoUsuario();
    JanelaDoPedido janela(*this);
    novo = false;
    altera = true;
    janela->realiza_consulta = true;
    janela->btnHabilitaPedido->SetEnabled(false);
    // A right counts as granted only when its column is 1; a closed or empty permission query
    // denies it.
    auto permissao = [this](const char *coluna) {
        return Q_VerificaPermissao->Active() && !Q_VerificaPermissao->IsEmpty() &&
               Q_VerificaPermissao->FieldByName(QString::fromLatin1(coluna))->AsInteger() == 1;
    };
    bool recusado = false;
    if (origem != QLatin1String("CA")) {
        janela->AlteraRegistro(MainTable);
    } else {
        // Either sign is enough: the status EXPEDIDO, or a MODO_EMBARQUE above 0 even when the
        // status says something else.
        const bool expedido = TextoCampo(*MainTable, "CONDICAO_PEDIDO") == QLatin1String("EXPEDIDO") ||
                              MainTable->FieldByName(QStringLiteral("MODO_EMBARQUE"))->AsInteger() > 0;
        // The category's flag is "S" in the original's data and 1 in this schema's number column.
        const QString necessita = TextoCampo(*MainTable, "CATG_NECESSITA_APROVACAO");
        // All three conditions must hold. A flag of "1" with SITUACAO "A" and SITUACAO_PED
        // "Aprovado" is approved; the same order with the flag "0" is not, and needs no special
        // right.
        const bool aprovado = (necessita == QLatin1String("S") || necessita == QLatin1String("1")) &&
                              TextoCampo(*MainTable, "SITUACAO") == QLatin1String("A") &&
                              TextoCampo(*MainTable, "SITUACAO_PED") == QLatin1String("Aprovado");
        // Dispatch takes precedence: an order both dispatched and approved is tested for
        // ALTERAR_PEDIDOS alone, and ALTERA_PEDIDO_APROVADO matters only while it hasn't been
        // dispatched.
        if (expedido && !permissao("ALTERAR_PEDIDOS")) {
            MessageDlg(
                QStringLiteral("ATENÇÃO! Usuário sem permissão para alterar pedido Expedido! Verifique as "
                               "permissões do funcionário!"),
                mtWarning, mbOKOnly);
            recusado = true;
        } else if (!expedido && aprovado && !permissao("ALTERA_PEDIDO_APROVADO")) {
            MessageDlg(
                QStringLiteral("ATENÇÃO! Usuário sem permissão para alterar pedido Aprovado! Verifique as "
                               "permissões do funcionário!"),
                mtWarning, mbOKOnly);
            recusado = true;
        } else {
            janela->AlteraRegistro(MainTable);
        }
    }
    ProcuraDeNovo();
    // A refused change keeps the button off until another row is focused.
    if (recusado)
        B_Altera->SetEnabled(false);
}

// Shows the record window over the list's own MainTable instead of a separate query, so the list's
// current row is the order displayed. The table is opened if needed and put into edit state for as
// long as the window is up.
void ConsultaPedidoDoRomaneio(TComponent *owner, TF_DigitacaoPedido &lista)
{
    FormPtr<TF_DigitacaoPedidoDetalhe> janela(CreateForm<TF_DigitacaoPedidoDetalhe>(owner));
    janela->SetLista(&lista);
    F_DigitacaoPedidoDetalhe = janela.get();
    janela->MainTable = lista.MainTable;
    if (!lista.MainTable->Active())
        lista.MainTable->Open();
    lista.MainTable->Edit();
    try {
        janela->ShowModal();
    } catch (...) {
        // The state is tested because the window may already have posted or cancelled the row
        // itself. Only an edit still pending is discarded, here and on the normal path below.
        if (lista.MainTable->State() == dsEdit)
            lista.MainTable->Cancel();
        throw;
    }
    if (lista.MainTable->State() == dsEdit)
        lista.MainTable->Cancel();
}
