/*
 * Edits one price release on the list's dataset, which it shares and does not own. Leaving a field
 * runs its check, which turns a typed code into key and text and may then propose a price table
 * and condition, refresh the table price or reload the commercial agreement; a failed check
 * aborts. The searches write the chosen code into the same field and run the same exit handler.
 * When an order item has left a request, showing the window fills the release through those checks
 * and locks its identity. Company, parameters and the authority rule come from the list, so the
 * list has to exist as long as this window is used.
 */
#include "U_LiberacaoPrecoDetalhe.h"

#include "LiberacaoPrecoRegras.h"
#include "LiberacaoPrecoSQL.h"
#include "U_LiberacaoPreco.h"

#include "ModuleQuery.h"
#include "Rotinas.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Formatting.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

TF_LiberacaoPrecoDetalhe *F_LiberacaoPrecoDetalhe = nullptr;

namespace {

// The edit and its data link together.
void SomenteLeitura(TDBEdit *e, bool somenteLeitura)
{
    // The control inherits a read-only flag from each of two bases, so both calls are qualified.
    // Setting one alone would leave the edit and its data link disagreeing.
    e->TCustomEdit::SetReadOnly(somenteLeitura);
    e->TDBLinked::SetReadOnly(somenteLeitura);
}

// An integer parameter of the agreement; empty reads as 0.
Variant InteiroOuZero(const TField *f)
{
    return Variant(static_cast<int>(ZeroSeNulo(f->Value())));
}

} // namespace

TF_LiberacaoPrecoDetalhe::TF_LiberacaoPrecoDetalhe(TComponent *owner, TF_LiberacaoPreco *lista)
    : TCF_LiberacaoPrecoDetalhe(owner), Q_Entidade_(ModuleQuery(liberacaopreco::SqlEntidadeLiberacao())),
      qryAcordoComercial_(ModuleQuery(liberacaopreco::SqlAcordoComercial())),
      dsAcordoComercial_(std::make_unique<TDataSource>(qryAcordoComercial_.get())),
      Q_Entidade(Q_Entidade_.get()), qryAcordoComercial(qryAcordoComercial_.get()), Lista_(lista)
{
    Q_Entidade->Name = QStringLiteral("Q_Entidade");
    qryAcordoComercial->Name = QStringLiteral("qryAcordoComercial");
    // The window shows the current row of the list's data source. Only the agreement's check box,
    // set next, reads from this window's own query.
    LigaAoRegistro(lista->DS_MainTable);
    chkDescontoAcrescido->SetDataSource(dsAcordoComercial_.get());
    chkDescontoAcrescido->SetDataField(QStringLiteral("DESCONTO_ACRESCIDO"));
    LigaEventos();
}

TF_LiberacaoPrecoDetalhe::~TF_LiberacaoPrecoDetalhe()
{
    // The data source is a member and is destroyed before the base class that holds the check box,
    // so the box lets go of it first.
    chkDescontoAcrescido->SetDataSource(nullptr);
    if (F_LiberacaoPrecoDetalhe == this)
        F_LiberacaoPrecoDetalhe = nullptr;
}

void TF_LiberacaoPrecoDetalhe::LigaEventos()
{
    // Wraps a member function as an exit handler; control and method are captured by value, since
    // the wrapper outlives this call.
    auto saida = [this](TWinControl *c, void (TF_LiberacaoPrecoDetalhe::*h)(TObject *)) {
        c->OnExit = [this, h](TObject *s) { (this->*h)(s); };
    };
    saida(DBEdit3, &TF_LiberacaoPrecoDetalhe::DBEdit3Exit);
    saida(DBEdit1, &TF_LiberacaoPrecoDetalhe::DBEdit1Exit);
    saida(DBEdit5, &TF_LiberacaoPrecoDetalhe::DBEdit5Exit);
    saida(DBEdit6, &TF_LiberacaoPrecoDetalhe::DBEdit6Exit);
    saida(DBEdit2, &TF_LiberacaoPrecoDetalhe::DBEdit2Exit);
    saida(AdrockDBDateTimeEdit1, &TF_LiberacaoPrecoDetalhe::AdrockDBDateTimeEdit1Exit);
    saida(DBEdit9, &TF_LiberacaoPrecoDetalhe::DBEdit9Exit);
    saida(DBEdit4, &TF_LiberacaoPrecoDetalhe::DBEdit4Exit);
    // F3 opens the field's search while its button is enabled.
    for (auto [edit, botao] : {std::pair<TDBEdit *, TSpeedButton *>{DBEdit3, SpeedButton2},
                               {DBEdit1, SpeedButton8},
                               {DBEdit5, SpeedButton3},
                               {DBEdit6, SpeedButton4},
                               {DBEdit2, SpeedButton1}}) {
        // The button is copied by an init capture because a structured binding cannot be captured
        // by name before C++20. The enabled test makes F3 follow TravaIdentificacao, which
        // disables the buttons along with the edits.
        edit->OnKeyDown = [botao = botao](TObject *, int &key, TShiftState) {
            if (key == Qt::Key_F3 && botao->Enabled())
                botao->Click();
        };
    }
    SpeedButton2->OnClick = [this](TObject *s) { SpeedButton2Click(s); };
    SpeedButton8->OnClick = [this](TObject *s) { SpeedButton8Click(s); };
    SpeedButton3->OnClick = [this](TObject *s) { SpeedButton3Click(s); };
    SpeedButton4->OnClick = [this](TObject *s) { SpeedButton4Click(s); };
    SpeedButton1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };
    AdrockDBCheckBox1->OnClick = [this](TObject *s) { AdrockDBCheckBox1Click(s); };
    cxDBCheckBox1->OnClick = [this](TObject *s) { cxDBCheckBox1Click(s); };
}

// Looks the field up in the list's current row at each call. Names are read as UTF-8 because some
// have accents.
TField *TF_LiberacaoPrecoDetalhe::Campo(const char *nome) const
{
    return Lista_->MainTable->FieldByName(QString::fromUtf8(nome));
}

bool TF_LiberacaoPrecoDetalhe::Inserindo() const
{
    return Lista_->MainTable->State() == dsInsert;
}

bool TF_LiberacaoPrecoDetalhe::EmEdicao() const
{
    const auto estado = Lista_->MainTable->State();
    return estado == dsInsert || estado == dsEdit;
}

// A row already in insert or edit is left in that state, so callers may use this before a write
// without checking.
void TF_LiberacaoPrecoDetalhe::Edita()
{
    if (!EmEdicao())
        Lista_->MainTable->Edit();
}

// --- Show and close -----------------------------------------------------------

void TF_LiberacaoPrecoDetalhe::TravaIdentificacao(bool travada, bool cinza)
{
    // Read-only follows `travada` both ways, but `cinza` only ever disables and greys. FormShow is
    // what brings the fields back to enabled and white, so a grey lock lasts for one showing.
    for (TDBEdit *e : {DBEdit3, DBEdit1, DBEdit5, DBEdit6, DBEdit2, DBEdit9}) {
        SomenteLeitura(e, travada);
        if (cinza) {
            e->SetEnabled(false);
            e->SetColor(clBtnFace);
        }
    }
    AdrockDBDateTimeEdit1->SetReadOnly(travada);
    if (cinza) {
        AdrockDBDateTimeEdit1->SetEnabled(false);
        AdrockDBDateTimeEdit1->SetColor(clBtnFace);
    }
    // Disabling the buttons also closes the F3 way into the searches.
    for (TSpeedButton *b : {SpeedButton2, SpeedButton8, SpeedButton3, SpeedButton4, SpeedButton1})
        b->SetEnabled(!travada);
}

void TF_LiberacaoPrecoDetalhe::FormShow(TObject *sender)
{
    TCF_LiberacaoPrecoDetalhe::FormShow(sender);
    // Each showing starts from the editable identity.
    for (TDBEdit *e : {DBEdit3, DBEdit1, DBEdit5, DBEdit6, DBEdit2, DBEdit9}) {
        e->SetEnabled(true);
        e->SetColor(clWindow);
    }
    AdrockDBDateTimeEdit1->SetEnabled(true);
    AdrockDBDateTimeEdit1->SetColor(clWindow);
    B_Novo->SetEnabled(true);
    // Only a new release may have its identity typed; on a stored one these fields are shown
    // read-only.
    TravaIdentificacao(!Inserindo(), false);
    // From here on, clicks on the two check boxes count. While the window is closed, a box that
    // changes with the list's row must not move the focus or clear a value.
    Ativo = true;
    AplicaAlteraValor(AdrockDBCheckBox1, DBEdit7, "COMISSAO");
    AplicaAlteraValor(cxDBCheckBox1, DBEdit8, "PRECO_CUSTO_LIBERADO");
    ExibeQuantidadePrevista(Campo("VARIACAO_UNIDADE_VENDIDA")->AsFloat() == 1);
    // Comes after the normal setup because the request ends by locking the identity, which the
    // steps above have just opened.
    if (!vLiberacaoTelaPedido.empty())
        CopiaLiberacaoTelaPedido();
    // A release tied to an order item is view-only when opened from the visible list. When the
    // order window drives the list hidden, the panels stay usable.
    const bool doItem = Lista_->isVisible() && !Campo("SEQUENCIAL_ITEM_PEDIDO")->IsNull();
    for (TPanel *p : {Panel1, Panel2, Panel3})
        p->SetEnabled(!doItem);
    if (DBEdit3->CanFocus())
        DBEdit3->SetFocus();
    // Last, so that the agreement is read with the client, representative and condition a request
    // may have filled in.
    AtualizaAcordoComercial();
}

void TF_LiberacaoPrecoDetalhe::FormClose(TObject *sender, TCloseAction &action)
{
    TCF_LiberacaoPrecoDetalhe::FormClose(sender, action);
    Ativo = false;
}

// Ticked, the box opens the edit and moves the focus there. Unticked, it closes the edit and, only
// while the row is being edited, sets the value to 0: a commission of 2.5 becomes 0 in edit state
// and stays 2.5 when merely viewed.
void TF_LiberacaoPrecoDetalhe::AplicaAlteraValor(TDBCheckBox *caixa, TDBEdit *edit, const char *campo)
{
    if (caixa->Checked()) {
        edit->SetEnabled(true);
        edit->SetColor(clWindow);
        if (edit->CanFocus())
            edit->SetFocus();
        return;
    }
    edit->SetEnabled(false);
    edit->SetColor(clBtnFace);
    // An empty value already reads as 0: only a value is cleared, so that
    // looking at a release changes nothing.
    if (EmEdicao() && Campo(campo)->AsFloat() != 0)
        Campo(campo)->SetAsFloat(0);
}

void TF_LiberacaoPrecoDetalhe::AdrockDBCheckBox1Click(TObject *)
{
    if (Ativo)
        AplicaAlteraValor(AdrockDBCheckBox1, DBEdit7, "COMISSAO");
}

void TF_LiberacaoPrecoDetalhe::cxDBCheckBox1Click(TObject *)
{
    if (Ativo)
        AplicaAlteraValor(cxDBCheckBox1, DBEdit8, "PRECO_CUSTO_LIBERADO");
}

// --- The request from an order item ---------------------------------------

void TF_LiberacaoPrecoDetalhe::CopiaLiberacaoTelaPedido()
{
    // Only the first request is used, held by reference and not removed here. FormShow has tested
    // that there is one, and the list must not change while the checks below run.
    const TLiberacaoTelaPedido &r = vLiberacaoTelaPedido.front();
    // The identity stays as the order gave it, whatever a check said.
    struct TravaAoFim
    {
        TF_LiberacaoPrecoDetalhe *janela;
        ~TravaAoFim()
        {
            // Runs at each return of this method, so a check that fails halfway leaves the
            // identity locked too, while the released price and the sale box stay open to the
            // user.
            janela->TravaIdentificacao(true, true);
            janela->DBEdit4->SetEnabled(true);
            janela->DBChk_VendaLiberada->SetEnabled(true);
        }
    } trava{this};
    // An existing release takes only the new released price from the request; everything else
    // stays as stored.
    if (!Inserindo()) {
        Edita();
        Campo("PRECO_LIBERADO")->SetAsFloat(r.PRECO_LIBERADO);
        return;
    }
    // The company goes first, as the table lookups further down bind it from the row.
    Campo("CODIGO_EMPRESA")->SetAsFloat(r.CODIGO_EMPRESA);
    // The request's CODIGO_REPRESENTANTE fills the entity code here. The row's own
    // CODIGO_REPRESENTANTE is the key that the check looks up from it; the client works the same
    // way.
    Campo("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsFloat(r.CODIGO_REPRESENTANTE);
    if (!VerificaRepresentante())
        return;
    Campo("CODIGO_ENTIDADE_CLIENTE")->SetAsFloat(r.CODIGO_CLIENTE);
    if (!VerificaCliente())
        return;
    // Written after the client check, which may already have proposed a table and condition; the
    // order's own table has to replace the proposal.
    Campo("Número Tabela")->SetAsString(r.NUMERO_TABELA);
    if (!VerificaTabela())
        return;
    Campo("CODIGO_PRODUTO")->SetAsString(r.CODIGO_PRODUTO);
    if (!VerificaProduto())
        return;
    // The product check has just written the table's prices and sale flag, so the request's values
    // come after it to take effect.
    Campo("PRECO_ANTERIOR")->SetAsFloat(r.PRECO_ANTERIOR);
    Campo("PRECO_LIBERADO")->SetAsFloat(r.PRECO_LIBERADO);
    Campo("Data")->SetAsDateTime(r.DATA);
    const std::pair<const char *, double> valores[] = {
        {"COMISSAO", r.COMISSAO},
        {"ALTERA_COMISSAO", r.ALTERA_COMISSAO},
        {"PRECO_CUSTO_ANTERIOR", r.PRECO_CUSTO_ANTERIOR},
        {"PRECO_CUSTO_LIBERADO", r.PRECO_CUSTO_LIBERADO},
        {"ALTERA_PRECO_CUSTO", r.ALTERA_PRECO_CUSTO},
        {"VENDA_LIBERADA", r.VENDA_LIBERADA},
        {"LIBERADO_PRECO_FORA_ALCADA", r.LIBERADO_PRECO_FORA_ALCADA},
    };
    for (const auto &[nome, valor] : valores)
        Campo(nome)->SetAsFloat(valor);
    // A 0 means no order item. The field then stays empty, which is what FormShow tests to tell
    // whether a release belongs to an item.
    if (r.SEQUENCIAL_ITEM_PEDIDO != 0)
        Campo("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(r.SEQUENCIAL_ITEM_PEDIDO);
    // VerificaTabela locks this edit for a table of type "UN"; the condition in the request is
    // then ignored.
    if (!DBEdit6->TCustomEdit::ReadOnly()) {
        if (r.SEQUENCIAL_CONDICAO_PAGAMENTO != 0)
            Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->SetAsFloat(r.SEQUENCIAL_CONDICAO_PAGAMENTO);
        Campo("CODIGO_CONDICAO_PAGAMENTO")->SetAsString(r.CODIGO_CONDICAO_PAGAMENTO);
        if (!VerificaCondicao())
            return;
    }
    // Replaces the previous prices and the sale flag of the request wherever the table has a
    // price: 10.00 from the order becomes 10.50 if the table says so. The request's figures remain
    // only when no table price is found.
    AtualizaPrecoTabela();
    // The table check decides whether the quantity panel shows. The price is computed again
    // because the quantity is counted only while that panel is visible.
    if (Panel2->Visible()) {
        Campo("PESO_MINIMO_LIBERACAO")->SetAsFloat(r.PESO_MINIMO_LIBERACAO);
        AtualizaPrecoTabela();
    }
    Lista_->VerificaAlcadaLiberacao(liberacaopreco::ModoAlcada::Aviso);
    // Holds for this showing only, as FormShow enables the button again.
    B_Novo->SetEnabled(false);
}

// --- Field checks ---------------------------------------------------------

bool TF_LiberacaoPrecoDetalhe::TomaEntidade(const TField *codigo, const char *tabela, const char *chave,
                                            const char *nome, const QString &naoCadastrado,
                                            const QString &inativo)
{
    // Works in two steps: the typed code gives the entity id, then the id gives the key in
    // `tabela`. An entity that exists but has no row there, such as a representative typed as
    // client, gets the same "not registered" message as an unknown code.
    Q_Entidade->Close();
    Q_Entidade->ParamByName(QStringLiteral("CODIGO_ENTIDADE"))->SetValue(codigo->Value());
    Q_Entidade->Open();
    const Variant id = Q_Entidade->Eof() ? Variant() : Q_Entidade->Fields(0)->Value();
    const Variant valor = id.IsNull() ? Variant()
                                      : BuscaValor(QString::fromLatin1(tabela), QString::fromLatin1(chave),
                                                   QStringLiteral("ID_ENTIDADE"), {}, id);
    if (valor.IsNull()) {
        MessageDlg(naoCadastrado, mtWarning, mbOKOnly);
        return false;
    }
    // Key and name are written before the active test, so the user sees whom the message is about.
    // The check returns false all the same, and MainTableBeforePost tests the entity again on
    // saving.
    Campo(chave)->SetValue(valor);
    Campo(nome)->SetValue(BuscaValor(QStringLiteral("TELVO_VEN.ENTIDADE"), QStringLiteral("FANTASIA"),
                                     QStringLiteral("ID_ENTIDADE"), {}, id));
    if (EntidadeAtiva(id.ToDouble()) == 0) {
        MessageDlg(inativo, mtError, mbOKOnly);
        return false;
    }
    return true;
}

// A blank code is valid and clears key and name. A code of 0, or a row that RegistroAlterado does
// not report as changed, passes without a lookup.
bool TF_LiberacaoPrecoDetalhe::VerificaRepresentante()
{
    TField *codigo = Campo("CODIGO_ENTIDADE_REPRESENTANTE");
    if (NuloOuVazio(codigo->Value())) {
        Campo("CODIGO_REPRESENTANTE")->Clear();
        Campo("Representante")->Clear();
    } else if (codigo->AsFloat() != 0 && RegistroAlterado(Lista_->MainTable) &&
               !TomaEntidade(codigo, "TELVO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", "Representante",
                             QStringLiteral("Representante não cadastrado!"),
                             liberacaopreco::TextoAgenteInativo())) {
        return false;
    }
    // Needs the key set above, because the proposals are searched by CODIGO_REPRESENTANTE and
    // CODIGO_CLIENTE and not by the typed codes.
    SugereTabelaCondicao();
    AtualizaAcordoComercial();
    return true;
}

// Accepts a blank like the representative check, but looks a code of 0 up like any other.
bool TF_LiberacaoPrecoDetalhe::VerificaCliente()
{
    TField *codigo = Campo("CODIGO_ENTIDADE_CLIENTE");
    if (NuloOuVazio(codigo->Value())) {
        Campo("CODIGO_CLIENTE")->Clear();
        Campo("Cliente")->Clear();
    } else if (RegistroAlterado(Lista_->MainTable) &&
               !TomaEntidade(codigo, "TELVO_FIN.CLIENTE", "CODIGO_CLIENTE", "Cliente",
                             QStringLiteral("Cliente não cadastrado!"),
                             liberacaopreco::TextoClienteInativo())) {
        return false;
    }
    SugereTabelaCondicao();
    AtualizaAcordoComercial();
    return true;
}

// The number is compared and searched trimmed, so " 12 " finds table 12. A "0" or an unchanged row
// skips the lookup and keeps the current key.
bool TF_LiberacaoPrecoDetalhe::VerificaTabela()
{
    TField *numero = Campo("Número Tabela");
    if (NuloOuVazio(numero->Value())) {
        Campo("SEQUENCIAL_TABELA_PRECO")->Clear();
        Campo("Tabela Preço")->Clear();
    } else if (numero->AsString().trimmed() != QLatin1String("0") && RegistroAlterado(Lista_->MainTable)) {
        const bool descentralizada = Lista_->TabelaPrecoDescentralizada();
        auto q = ModuleQuery(liberacaopreco::SqlTabelaCampo(descentralizada));
        q->ParamByName(QStringLiteral("NUMERO_TABELA"))->SetAsString(numero->AsString().trimmed());
        if (descentralizada)
            q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Campo("CODIGO_EMPRESA")->Value());
        q->Open();
        if (q->Eof()) {
            MessageDlg(QStringLiteral("Tabela de preço não cadastrada!"), mtWarning, mbOKOnly);
            return false;
        }
        Campo("SEQUENCIAL_TABELA_PRECO")
            ->SetValue(q->FieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->Value());
        Campo("Tabela Preço")->SetValue(q->FieldByName(QStringLiteral("DESCRICAO"))->Value());
        // A table of type "UN" takes no payment condition, so its fields are cleared and locked;
        // with any other type they are opened again.
        AtivaCondicaoPagamento(q->FieldByName(QStringLiteral("TIPO_PRECO"))->AsString() !=
                               QLatin1String("UN"));
        // Also stores the flag in the row, where MainTableBeforePost reads it to require a
        // quantity.
        ExibeQuantidadePrevista(q->FieldByName(QStringLiteral("VARIACAO_UNIDADE_VENDIDA"))->AsFloat() == 1);
    }
    AtualizaAcordoComercial();
    return true;
}

bool TF_LiberacaoPrecoDetalhe::VerificaCondicao()
{
    TField *codigo = Campo("CODIGO_CONDICAO_PAGAMENTO");
    if (NuloOuVazio(codigo->Value())) {
        LimpaCondicao();
    } else {
        if (codigo->AsString().trimmed() != QLatin1String("0") && RegistroAlterado(Lista_->MainTable)) {
            const auto chave = [&](const char *coluna) {
                return BuscaValor(QStringLiteral("TELVO_VEN.CONDICAO_PAGAMENTO"), QString::fromLatin1(coluna),
                                  QStringLiteral("CODIGO_CONDICAO_PAGAMENTO"), {}, codigo->Value());
            };
            Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->SetValue(chave("SEQUENCIAL_CONDICAO_PAGAMENTO"));
            Campo("Condição Pagamento")->SetValue(chave("DESCRICAO"));
        }
        // Asked even when the code was not looked up again, since the client or the table may have
        // changed since the condition was accepted.
        if (!liberacaopreco::CondicaoPagamentoPermitida(Campo("CODIGO_CLIENTE")->Value(),
                                                        Campo("SEQUENCIAL_TABELA_PRECO")->Value(),
                                                        Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value())) {
            MessageDlg(liberacaopreco::TextoCondicaoNaoPermitida(), mtWarning, mbOKOnly);
            // The refused condition is removed whole. The exit still fails this once, but the
            // field is now blank, and a blank passes the next time.
            LimpaCondicao();
            return false;
        }
    }
    AtualizaAcordoComercial();
    return true;
}

bool TF_LiberacaoPrecoDetalhe::VerificaProduto()
{
    TField *codigo = Campo("CODIGO_PRODUTO");
    if (NuloOuVazio(codigo->Value())) {
        Campo("SEQUENCIAL_PRODUTO")->Clear();
        Campo("Produto")->Clear();
    } else {
        // Looked up at every call, without the changed-row test that the other checks make.
        const Variant produto =
            BuscaValor(QStringLiteral("TELVO_VEN.PRODUTO"), QStringLiteral("SEQUENCIAL_PRODUTO"),
                       QStringLiteral("CODIGO_PRODUTO"), {}, codigo->Value());
        if (produto.IsNull()) {
            MessageDlg(QStringLiteral("Produto não cadastrado!"), mtWarning, mbOKOnly);
            return false;
        }
        Campo("SEQUENCIAL_PRODUTO")->SetValue(produto);
        Campo("Produto")->SetValue(BuscaValor(QStringLiteral("TELVO_VEN.PRODUTO"),
                                              QStringLiteral("DESCRICAO"),
                                              QStringLiteral("SEQUENCIAL_PRODUTO"), {}, produto));
    }
    // Must precede the display below, which shows the PRECO_ANTERIOR this call may have refreshed.
    AtualizaPrecoTabela();
    // Without an agreement both discounts are 0 and the plain table price is shown.
    const bool comAcordo = qryAcordoComercial->Active() && !qryAcordoComercial->IsEmpty();
    ExibeValorTabela(
        comAcordo ? qryAcordoComercial->FieldByName(QStringLiteral("DESCONTO_ACRESCIDO"))->AsFloat() : 0,
        comAcordo ? qryAcordoComercial->FieldByName(QStringLiteral("DESCONTO_FIXO"))->AsFloat() : 0,
        Campo("PRECO_ANTERIOR")->AsFloat());
    return true;
}

// Prices only a new release; for a stored one MainTableBeforePost fetches the price when product
// or table changed. Where a price is found, the sale flag is overwritten along with both previous
// prices, so a box ticked earlier can change here.
void TF_LiberacaoPrecoDetalhe::AtualizaPrecoTabela()
{
    if (!Inserindo())
        return;
    const double quantidade = Panel2->Visible() ? Campo("PESO_MINIMO_LIBERACAO")->AsFloat() : 0;
    const auto preco = liberacaopreco::PrecoTabelaProduto(
        Campo("SEQUENCIAL_TABELA_PRECO")->Value(), Campo("SEQUENCIAL_PRODUTO")->Value(),
        Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value(), quantidade);
    // With no price for this table, product and condition, the row keeps what it has.
    if (!preco)
        return;
    Campo("PRECO_ANTERIOR")->SetAsFloat(preco->preco);
    Campo("PRECO_CUSTO_ANTERIOR")->SetAsFloat(preco->precoCusto);
    Campo("VENDA_LIBERADA")->SetValue(preco->vendaLiberada);
}

// Abort raises out of the handler, so whatever called it stops as well, be it the change of focus
// or a search. The other code fields follow the same pattern.
void TF_LiberacaoPrecoDetalhe::DBEdit3Exit(TObject *)
{
    if (!VerificaRepresentante())
        Abort();
}

void TF_LiberacaoPrecoDetalhe::DBEdit1Exit(TObject *)
{
    if (!VerificaCliente())
        Abort();
}

void TF_LiberacaoPrecoDetalhe::DBEdit5Exit(TObject *)
{
    if (!VerificaTabela())
        Abort();
}

void TF_LiberacaoPrecoDetalhe::DBEdit6Exit(TObject *)
{
    if (!VerificaCondicao())
        Abort();
}

void TF_LiberacaoPrecoDetalhe::DBEdit2Exit(TObject *)
{
    if (!VerificaProduto())
        Abort();
}

void TF_LiberacaoPrecoDetalhe::AdrockDBDateTimeEdit1Exit(TObject *)
{
    AtualizaPrecoTabela();
}

void TF_LiberacaoPrecoDetalhe::DBEdit9Exit(TObject *)
{
    AtualizaPrecoTabela();
}

// The result can be ignored: in warning mode the check shows its message but answers true in every
// case.
void TF_LiberacaoPrecoDetalhe::DBEdit4Exit(TObject *)
{
    Lista_->VerificaAlcadaLiberacao(liberacaopreco::ModoAlcada::Aviso);
}

// --- Searches -------------------------------------------------------------

void TF_LiberacaoPrecoDetalhe::Pesquisa(TDBEdit *edit, const QString &sql,
                                        const std::vector<std::pair<QString, Variant>> &parametros,
                                        int coluna, int campo, int operador,
                                        void (TF_LiberacaoPrecoDetalhe::*saida)(TObject *))
{
    if (edit->CanFocus())
        edit->SetFocus();
    const Variant valor = F_PesquisaGlobal5->Open(sql, parametros, coluna, campo, operador, pgWordSearch, {});
    // An empty result means nothing was chosen, and the row is not even put in edit state.
    if (valor.IsNull())
        return;
    Edita();
    // The value goes to whichever field the edit is bound to. The exit handler is then called by
    // hand, because the focus is still in the edit and its check would not run until the user left
    // it; `saida` must therefore be the handler of that same edit.
    Lista_->MainTable->FieldByName(edit->DataField())->SetValue(valor);
    (this->*saida)(edit);
}

namespace {
// Operator codes passed on to the search window: the product search uses the first, the other four
// the second.
constexpr int OperadorIniciado = 1;
constexpr int OperadorContendo = 3;
} // namespace

void TF_LiberacaoPrecoDetalhe::SpeedButton2Click(TObject *)
{
    Pesquisa(DBEdit3, liberacaopreco::SqlPesquisaRepresentanteLiberacao(), {}, 1, 2, OperadorContendo,
             &TF_LiberacaoPrecoDetalhe::DBEdit3Exit);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton8Click(TObject *)
{
    // Narrowed by the representative's key in the row, so the representative field should have
    // been checked before.
    Pesquisa(DBEdit1, liberacaopreco::SqlPesquisaClienteLiberacao(),
             {{QStringLiteral("CODIGO_REPRESENTANTE"), Campo("CODIGO_REPRESENTANTE")->Value()}}, 1, 2,
             OperadorContendo, &TF_LiberacaoPrecoDetalhe::DBEdit1Exit);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton3Click(TObject *)
{
    const bool descentralizada = Lista_->TabelaPrecoDescentralizada();
    std::vector<std::pair<QString, Variant>> parametros{
        {QStringLiteral("CODIGO_REPRESENTANTE"), Campo("CODIGO_REPRESENTANTE")->Value()}};
    // The company parameter is added only for the statement that has it, chosen by the same flag
    // below.
    if (descentralizada)
        parametros.emplace_back(QStringLiteral("CODIGO_EMPRESA"), Lista_->EmpresaEscolhida());
    Pesquisa(DBEdit5, liberacaopreco::SqlPesquisaTabelaLiberacao(descentralizada), parametros, 1, 1,
             OperadorContendo, &TF_LiberacaoPrecoDetalhe::DBEdit5Exit);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton4Click(TObject *)
{
    // Both keys come from the row, so the search follows the client and table chosen so far.
    Pesquisa(DBEdit6, liberacaopreco::SqlPesquisaCondicaoLiberacao(),
             {{QStringLiteral("CODIGO_CLIENTE"), Campo("CODIGO_CLIENTE")->Value()},
              {QStringLiteral("SEQUENCIAL_TABELA_PRECO"), Campo("SEQUENCIAL_TABELA_PRECO")->Value()}},
             2, 1, OperadorContendo, &TF_LiberacaoPrecoDetalhe::DBEdit6Exit);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton1Click(TObject *)
{
    Pesquisa(DBEdit2, liberacaopreco::SqlPesquisaProdutoLiberacao(),
             {{QStringLiteral("SEQUENCIAL_TABELA_PRECO"), Campo("SEQUENCIAL_TABELA_PRECO")->Value()}}, 1, 2,
             OperadorIniciado, &TF_LiberacaoPrecoDetalhe::DBEdit2Exit);
}

// --- Proposals and the parts that follow the table ------------------------

void TF_LiberacaoPrecoDetalhe::SugereTabelaCondicao()
{
    // Nothing is proposed until both codes are filled, so the first of the two checks passes here
    // without effect and the second makes the proposal.
    if (NuloOuVazio(Campo("CODIGO_ENTIDADE_REPRESENTANTE")->Value()) ||
        NuloOuVazio(Campo("CODIGO_ENTIDADE_CLIENTE")->Value()))
        return;
    // The table comes first because the condition query binds the table key this call may set.
    SugereTabelaPreco();
    SugereCondicaoPagamento();
}

void TF_LiberacaoPrecoDetalhe::SugereTabelaPreco()
{
    const bool descentralizada = Lista_->TabelaPrecoDescentralizada();
    // Key, number and description are taken together, so the row never shows one table and stores
    // another.
    auto toma = [this](TQuery &q) {
        Campo("SEQUENCIAL_TABELA_PRECO")
            ->SetValue(q.FieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->Value());
        Campo("Número Tabela")->SetValue(q.FieldByName(QStringLiteral("NUMERO_TABELA"))->Value());
        Campo("Tabela Preço")->SetValue(q.FieldByName(QStringLiteral("DESCRICAO"))->Value());
    };
    auto cliente = ModuleQuery(liberacaopreco::SqlTabelasCliente(descentralizada));
    cliente->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Campo("CODIGO_CLIENTE")->Value());
    if (descentralizada)
        cliente->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Campo("CODIGO_EMPRESA")->Value());
    cliente->Open();
    // A table found for the client replaces the one in the row, even one already typed.
    if (!cliente->Eof())
        toma(*cliente);
    // Reached with a number when the client has a table or one was there before; the
    // representative's tables are a fallback for a blank number only.
    if (!NuloOuVazio(Campo("Número Tabela")->Value()) || NuloOuVazio(Campo("CODIGO_REPRESENTANTE")->Value()))
        return;
    auto representante = ModuleQuery(liberacaopreco::SqlTabelasRepresentante(descentralizada));
    representante->ParamByName(QStringLiteral("CODIGO_REPRESENTANTE"))
        ->SetValue(Campo("CODIGO_REPRESENTANTE")->Value());
    if (descentralizada)
        representante->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
            ->SetValue(Campo("CODIGO_EMPRESA")->Value());
    representante->Open();
    // Proposed only when there is no choice to make: with qtde_tabela 1 the table is taken, with 3
    // the field stays blank for the user.
    if (!representante->Eof() && representante->FieldByName(QStringLiteral("qtde_tabela"))->AsFloat() == 1)
        toma(*representante);
}

void TF_LiberacaoPrecoDetalhe::SugereCondicaoPagamento()
{
    auto abre = [this](bool principal) {
        auto q = ModuleQuery(liberacaopreco::SqlCondicoesPermitidas(principal));
        q->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Campo("CODIGO_CLIENTE")->Value());
        q->ParamByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))
            ->SetValue(Campo("SEQUENCIAL_TABELA_PRECO")->Value());
        q->Open();
        return q;
    };
    auto condicoes = abre(false);
    int linhas = 0;
    // Counting stops at two, which is enough to tell none, one and several apart: five allowed
    // conditions also end with linhas at 2.
    for (; !condicoes->Eof() && linhas < 2; condicoes->Next())
        ++linhas;
    if (linhas == 0)
        return;
    // A single allowed condition is taken as it is; among several, the
    // principal one.
    if (linhas == 1)
        condicoes->First();
    else
        condicoes = abre(true);
    // Several are allowed but none is principal: the condition in the row stays as it is.
    if (condicoes->Eof())
        return;
    for (const char *nome : {"CODIGO_CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO"})
        Campo(nome)->SetValue(condicoes->FieldByName(QString::fromLatin1(nome))->Value());
    Campo("Condição Pagamento")->SetValue(condicoes->FieldByName(QStringLiteral("DESCRICAO"))->Value());
}

void TF_LiberacaoPrecoDetalhe::LimpaCondicao()
{
    for (const char *nome :
         {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"})
        Campo(nome)->Clear();
}

void TF_LiberacaoPrecoDetalhe::AtivaCondicaoPagamento(bool ativa)
{
    // Locking alone would leave an old condition in the row and save it, so it is cleared too;
    // that write needs the edit state.
    if (!ativa) {
        Edita();
        LimpaCondicao();
    }
    SomenteLeitura(DBEdit6, !ativa);
    DBEdit6->SetColor(ativa ? clWindow : clMenu);
    SpeedButton4->SetEnabled(ativa);
}

void TF_LiberacaoPrecoDetalhe::ExibeQuantidadePrevista(bool exibe)
{
    // The panel follows the table in any state, but the row is written only during an edit, so
    // viewing a release does not alter it. Hiding the panel drops the quantity, which would
    // otherwise be stored without being seen.
    Panel2->SetVisible(exibe);
    if (!EmEdicao())
        return;
    if (!exibe)
        Campo("PESO_MINIMO_LIBERACAO")->Clear();
    Campo("VARIACAO_UNIDADE_VENDIDA")->SetAsFloat(exibe ? 1 : 0);
}

void TF_LiberacaoPrecoDetalhe::AtualizaAcordoComercial()
{
    // Closed and hidden before the new search, so the early return below leaves no agreement of
    // the previous client on screen.
    qryAcordoComercial->Close();
    gbAcordoComercial->SetVisible(false);
    // Keys not filled yet are bound as 0 instead of null, so the query can run at any stage of the
    // typing.
    qryAcordoComercial->ParamByName(QStringLiteral("p_codigo_cliente"))
        ->SetValue(InteiroOuZero(Campo("CODIGO_CLIENTE")));
    qryAcordoComercial->ParamByName(QStringLiteral("p_codigo_representante"))
        ->SetValue(InteiroOuZero(Campo("CODIGO_REPRESENTANTE")));
    qryAcordoComercial->ParamByName(QStringLiteral("p_condicao_pagamento"))
        ->SetValue(InteiroOuZero(Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")));
    // The company is the one chosen in the list, not the field of the release.
    qryAcordoComercial->ParamByName(QStringLiteral("p_codigo_empresa"))->SetValue(Lista_->EmpresaEscolhida());
    qryAcordoComercial->Open();
    if (qryAcordoComercial->Eof())
        return;
    gbAcordoComercial->SetVisible(true);
    const double fixo = qryAcordoComercial->FieldByName(QStringLiteral("DESCONTO_FIXO"))->AsFloat();
    const int acrescido =
        static_cast<int>(qryAcordoComercial->FieldByName(QStringLiteral("DESCONTO_ACRESCIDO"))->AsFloat());
    dblblDescontoFixo->SetCaption(FormatFloat(QStringLiteral("##0.00"), fixo));
    ExibeValorTabela(acrescido, fixo, Campo("PRECO_ANTERIOR")->AsFloat());
}

void TF_LiberacaoPrecoDetalhe::ExibeValorTabela(int descontoAcrescido, double descontoFixo,
                                                double precoAnterior)
{
    const double valor = descontoAcrescido == 1
                             ? ArredondaDecimais(precoAnterior - precoAnterior * descontoFixo / 100, 2)
                             : precoAnterior;
    lblVlrValorTabela->SetCaption(FormatFloat(QStringLiteral("##,###,##0.0000"), valor));
}
