// The order header's smaller fields on the record window: delivery place,
// commercial section, sales team, port, consignment customer, return
// invoice, delivery date and representative, each with its search and exit;
// the panels the category opens, the freight mode and the discount tab.

#include "U_DigitacaoPedidoDetalhe.h"

#include "PedidoCabecalhoSQL.h"
#include "PedidoDetalheRegras.h"
#include "PedidoRegras.h"
#include "PedidoValidacaoSQL.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "ModuleQuery.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "Exceptions.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"

namespace {

// A search of a header field: the chosen row's column `resultado`, Null when
// the user cancels (or no search window exists).
Variant PesquisaDoCabecalho(const QString &sql, const ParametrosPesquisa &parametros, int resultado,
                            int padrao, const QString &ordem = {})
{
    if (!F_PesquisaGlobal5)
        return {};
    return F_PesquisaGlobal5->Open(sql, parametros, resultado, padrao, 3, pgWordSearch, ordem);
}

// The CanFocus test comes first because in the VCL SetFocus on a hidden or disabled control raises
// an exception, which would cut the caller's remaining steps short.
void FocaCampoCabecalho(TWinControl *campo)
{
    if (campo->CanFocus())
        campo->SetFocus();
}

// A field's value as a number of the statement, 0 when it is empty.
std::unique_ptr<TQuery> AbreCabecalho(const QString &sql, const ParametrosPesquisa &parametros)
{
    // Binds each name and value pair before Open, so a pair whose name is missing from the
    // statement has nothing to bind to. The caller owns the returned query and must hold it while
    // reading fields; used as a temporary, it lives until the end of the full expression.
    auto q = ModuleQuery(sql);
    for (const auto &[nome, valor] : parametros)
        q->ParamByName(nome)->SetValue(valor);
    q->Open();
    return q;
}

const QString CodigoPaisReservado = QStringLiteral("5860");

// Gates three steps of the window: the panel of ExibeNumeroNotaReservado, the index loaded by
// ValidaIndiceDolar and the parameter bound in Q_Item_PedidoBeforeOpen. The code is compared as
// text.
bool PaisComNumeroReservado()
{
    return ValorConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).ToString() == CodigoPaisReservado;
}

} // namespace

// Creates the freight query and its data source, then ties the controls and datasets to their
// handlers. The dataset hooks have to be set before the queries are opened, since an AfterOpen or
// BeforeOpen assigned later misses that opening. The unique_ptr members own the objects, and
// Q_ModalidadePadrao is just a plain pointer to the same query.
void TF_DigitacaoPedidoDetalhe::LigaCabecalho()
{
    Q_ModalidadePadrao_ = ModuleQuery(pedido::SqlModalidadePadrao());
    Q_ModalidadePadrao_->Name = QStringLiteral("Q_ModalidadePadrao");
    Q_ModalidadePadrao = Q_ModalidadePadrao_.get();
    DS_ModalidadePadrao_ = std::make_unique<TDataSource>(Q_ModalidadePadrao);
    dblkModalidadeFrete->SetListSource(DS_ModalidadePadrao_.get());
    dblkModalidadeFrete->SetKeyField(QStringLiteral("CODIGO_MODALIDADE_FRETE"));
    dblkModalidadeFrete->SetListField(QStringLiteral("DESCRICAO"));
    dblkModalidadeFrete->OnCloseUp = [this](TObject *s) { dblkModalidadeFreteCloseUp(s); };
    // The box's click runs the same handler that dblkModalidadeFreteCloseUp calls directly, so the
    // freight value follows the tick whichever way it changes.
    chkCobrarFrete->OnClick = [this](TObject *s) { cxDBCheckBox1PropertiesChange(s); };
    DBLookupComboBox2->OnCloseUp = [this](TObject *s) { DBLookupComboBox2CloseUp(s); };
    DBLookupComboBox2->OnExit = [this](TObject *s) { DBLookupComboBox2Exit(s); };
    AdrockDBDateTimeEdit1->OnExit = [this](TObject *s) { AdrockDBDateTimeEdit1Exit(s); };
    AdrockDBDateTimeEdit1->OnChange = [this](TObject *s) { AdrockDBDateTimeEdit1PropertiesChange(s); };
    Q_Cliente->AfterOpen = [this](TDataSet *d) { Q_ClienteAfterOpen(d); };
    Q_Categoria->AfterOpen = [this](TDataSet *d) { Q_CategoriaAfterOpen(d); };
    Q_Item_Pedido->BeforeOpen = [this](TDataSet *d) { Q_Item_PedidoBeforeOpen(d); };
}

// Single gate for writing a header field. Outside edit or insert it silently does nothing, so a
// caller that must write has to put the header in edit first, as DefineDesconto does. A write of
// the same value is dropped too: both empty, or both with the same text, so 10 over a stored 10
// leaves the field untouched. Going from empty to a value, or back to empty, is written.
void TF_DigitacaoPedidoDetalhe::DefineCampo(const char *nome, const Variant &valor)
{
    TField *f = Cabecalho().FieldByName(QString::fromLatin1(nome));
    if (!(Editando() || Inserindo()) || (f->IsNull() && valor.IsNull()) ||
        (!f->IsNull() && !valor.IsNull() && f->Value().ToString() == valor.ToString()))
        return;
    f->SetValue(valor);
}

void TF_DigitacaoPedidoDetalhe::LimpaCampo(const char *nome)
{
    DefineCampo(nome, Variant());
}

// Shared path of the simple searches: focus, search, write the chosen value, then run the field's
// exit to load what depends on it. A cancelled search changes nothing and skips the exit. The exit
// receives a null sender, so a handler named in `saida` must not use its argument, and `saida`
// must be set because it is called unchecked. An Abort in the exit passes on to the caller.
void TF_DigitacaoPedidoDetalhe::PesquisaCampo(const PesquisaDoCampo &p)
{
    // `foca` is optional: the port and return invoice searches leave it out and keep the focus
    // where it is.
    if (p.foca)
        FocaCampoCabecalho(p.foca);
    const Variant escolhido = PesquisaDoCabecalho(p.sql, p.parametros, p.resultado, p.padrao, p.ordem);
    if (escolhido.IsNull())
        return;
    DefineCampo(p.coluna, escolhido);
    (this->*p.saida)(nullptr);
}

// ---- Delivery place

void TF_DigitacaoPedidoDetalhe::ReabreLocalEntrega(int localEntrega)
{
    // Reloads the places and refreshes the address lines. With localEntrega 0 the place number is
    // bound as 0 whatever the header holds; with 1 it is the header's own number, or 0 when that
    // is empty. The query is closed first so that the new parameters take effect on Open.
    Q_LocalEntrega->Close();
    Q_LocalEntrega->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Campo("CODIGO_CLIENTE"));
    Q_LocalEntrega->ParamByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"))
        ->SetValue(localEntrega ? Variant(pedido::NumeroOuZero(Campo("SEQUENCIAL_LOCAL_ENTREGA")))
                                : Variant(0));
    Q_LocalEntrega->ParamByName(QStringLiteral("LOCAL_ENTREGA"))->SetAsInteger(localEntrega);
    Q_LocalEntrega->Open();
    // Opening leaves the query on its first row, which may be another place, so Locate moves it to
    // the combo's key before the lines are read. The order of the tests keeps Locate from running
    // with no rows or no key; in those cases the lines are blanked.
    const Variant chave = DBLookupComboBox2->KeyValue();
    const bool mostra = !Q_LocalEntrega->IsEmpty() && !chave.IsNull() &&
                        Q_LocalEntrega->Locate(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), chave);
    MostraLinhasLocal(mostra);
}

// Fills the four address labels from the row Q_LocalEntrega stands on, so the caller must have
// positioned it. False, a closed query or an empty one blanks them.
void TF_DigitacaoPedidoDetalhe::MostraLinhasLocal(bool mostra)
{
    const std::pair<TLabel *, const char *> linhas[] = {{lb_bairro_local_entrega, "BAIRRO_LOCAL_ENTREGA"},
                                                        {lb_cidade_local_entrega, "CIDADE_LOCAL_ENTREGA"},
                                                        {lb_cep_local_entrega, "CEP_LOCAL_ENTREGA"},
                                                        {lb_uf_local_entrega, "UF_LOCAL_ENTREGA"}};
    mostra = mostra && Q_LocalEntrega->Active() && !Q_LocalEntrega->IsEmpty();
    for (const auto &[rotulo, coluna] : linhas)
        rotulo->SetCaption(mostra ? Q_LocalEntrega->FieldByName(QString::fromLatin1(coluna))->AsString()
                                  : QString());
}

void TF_DigitacaoPedidoDetalhe::check_enderecoprincipalClick(TObject *)
{
    // The two boxes mirror each other: ticking this one unticks and disables check_outro and the
    // search button, and unticking it does the reverse.
    const bool principal = check_enderecoprincipal->Checked();
    check_outro->SetEnabled(!principal);
    check_outro->SetChecked(!principal);
    B_Local_Entrega->SetEnabled(!principal);
    if (principal) {
        // Only "Outro" offers the customer's places.
        DBLookupComboBox2->SetEnabled(false);
        // The field and the combo's key are emptied before the reopening below, because
        // ReabreLocalEntrega reads both. A key left behind could be located again and bring the
        // old place's address back.
        MostraLinhasLocal(false);
        LimpaCampo("SEQUENCIAL_LOCAL_ENTREGA");
        DBLookupComboBox2->SetKeyValue({});
    }
    ReabreLocalEntrega(principal ? 0 : 1);
}

// Counterpart of the main address box. Ticked, it enables the combo and reloads with 1; unticked,
// it goes back to the main address, clears the chosen place and reloads with 0.
void TF_DigitacaoPedidoDetalhe::check_outroClick(TObject *)
{
    const bool outro = check_outro->Checked();
    DBLookupComboBox2->SetEnabled(outro);
    // Back on the main address the box is free again, so the user can leave it.
    check_enderecoprincipal->SetEnabled(!outro);
    check_enderecoprincipal->SetChecked(!outro);
    if (!outro) {
        MostraLinhasLocal(false);
        LimpaCampo("SEQUENCIAL_LOCAL_ENTREGA");
        DBLookupComboBox2->SetKeyValue({});
    }
    ReabreLocalEntrega(outro ? 1 : 0);
}

// Shows the lines of the query's current row without a Locate, so it relies on the row already
// being the one chosen. An empty key blanks them.
void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2CloseUp(TObject *)
{
    MostraLinhasLocal(!DBLookupComboBox2->KeyValue().IsNull());
}

void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2Exit(TObject *sender)
{
    DBLookupComboBox2CloseUp(sender);
}

void TF_DigitacaoPedidoDetalhe::B_Local_EntregaClick(TObject *)
{
    // The places are searched by customer, so an empty or zero customer code stops here, with the
    // focus sent to the customer's edit, or to its panel when the edit can't take it.
    if (pedido::NumeroOuZero(Campo("CODIGO_CLIENTE")) == 0) {
        MessageDlg(QStringLiteral("É necessário informar o Cliente!"), mtWarning, mbOKOnly);
        FocaCampoCabecalho(DBEdit4->CanFocus() ? static_cast<TWinControl *>(DBEdit4) : Panel_AgenteCliente);
        return;
    }
    const Variant local =
        PesquisaDoCabecalho(pedido::SqlPesquisaLocalEntrega(),
                            {{QStringLiteral("CODIGO_CLIENTE"), Campo("CODIGO_CLIENTE")}}, 1, 2);
    if (local.IsNull())
        return;
    // Field and combo key are both set before the reopening, which binds the first as a parameter
    // and locates the second.
    DefineCampo("SEQUENCIAL_LOCAL_ENTREGA", local);
    DBLookupComboBox2->SetKeyValue(local);
    // The field is read back instead of using `local`, since DefineCampo writes nothing outside
    // edit or insert. If it is still empty, the query reopens for the main address.
    ReabreLocalEntrega(Campo("SEQUENCIAL_LOCAL_ENTREGA").IsNull() ? 0 : 1);
    DBLookupComboBox2Exit(DBLookupComboBox2);
}

// ---- Section, sales team, port

void TF_DigitacaoPedidoDetalhe::b_secaoClick(TObject *)
{
    // The sections offered are those of the header's customer. DBEdit9Exit then loads the
    // description and price table of the chosen one.
    PesquisaCampo({.sql = pedido::SqlPesquisaSecao(),
                   .parametros = {{QStringLiteral("CODIGO_CLIENTE"), Campo("CODIGO_CLIENTE")}},
                   .resultado = 2,
                   .padrao = 1,
                   .coluna = "ID_SECAO_COMERCIAL",
                   .saida = &TF_DigitacaoPedidoDetalhe::DBEdit9Exit,
                   .foca = DBEdit9});
}

// A section brings its own price table, so finding it fills the description, table number and
// table description and marks both Secao_OK and TabelaPreco_OK. An empty section, an unaltered
// record or a section that isn't found for this customer leaves fields and flags as they were.
void TF_DigitacaoPedidoDetalhe::DBEdit9Exit(TObject *)
{
    if (Campo("ID_SECAO_COMERCIAL").IsNull() || !RegistroAlterado(&Cabecalho()))
        return;
    auto secao = AbreCabecalho(pedido::SqlSecaoCliente(),
                               {{QStringLiteral("CODIGO_CLIENTE"), Campo("CODIGO_CLIENTE")},
                                {QStringLiteral("ID_SECAO_COMERCIAL"), Campo("ID_SECAO_COMERCIAL")}});
    if (secao->IsEmpty())
        return;
    for (const char *coluna : {"DESCRICAO_SECAO_COMERCIAL", "NUMERO_TABELA", "DESCRICAO_TABELA_PRECO"})
        DefineCampo(coluna, secao->FieldByName(QString::fromLatin1(coluna))->Value());
    Secao_OK = TabelaPreco_OK = true;
}

void TF_DigitacaoPedidoDetalhe::b_EquipeVendaClick(TObject *)
{
    PesquisaCampo({.sql = pedido::SqlPesquisaEquipeVenda(),
                   .ordem = QStringLiteral("Descrição"),
                   .coluna = "CODIGO_EQUIPE_VENDA",
                   .saida = &TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit,
                   .foca = dbEquipeVenda});
}

// Fills the team's description and ID from its code. When the statement finds no team, both are
// cleared while the typed code stays, so an old description can't remain beside a new code.
void TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit(TObject *)
{
    if (Campo("CODIGO_EQUIPE_VENDA").IsNull() || !RegistroAlterado(&Cabecalho()))
        return;
    auto equipe = AbreCabecalho(pedido::SqlEquipeVendaUsuario(),
                                {{QStringLiteral("CODIGO_EQUIPE_VENDA"), Campo("CODIGO_EQUIPE_VENDA")}});
    DefineCampo("DESCRICAO_EQUIPE_VENDA",
                equipe->IsEmpty() ? Variant() : equipe->FieldByName(QStringLiteral("DESCRICAO"))->Value());
    DefineCampo("ID_EQUIPE_VENDA", equipe->IsEmpty()
                                       ? Variant()
                                       : equipe->FieldByName(QStringLiteral("ID_EQUIPE_VENDA"))->Value());
}

// Gives a team only when the representative has exactly one. With none, or with two or more, the
// choice is ambiguous and the result is an empty string, which PreencheRepresentante turns into an
// empty field.
QString TF_DigitacaoPedidoDetalhe::EquipeVendaRepresentante(double codigoRepresentante)
{
    auto equipes = AbreCabecalho(pedido::SqlEquipesDoRepresentante(),
                                 {{QStringLiteral("CODIGO_REPRESENTANTE"), Variant(codigoRepresentante)}});
    return equipes->RecordCount() == 1 ? equipes->Fields(0)->AsString() : QString();
}

void TF_DigitacaoPedidoDetalhe::b_portoClick(TObject *)
{
    PesquisaCampo({.sql = pedido::SqlPesquisaPorto(),
                   .ordem = QStringLiteral("Descrição"),
                   .coluna = "SEQUENCIAL_PORTO",
                   .saida = &TF_DigitacaoPedidoDetalhe::DBEdit14Exit});
}

void TF_DigitacaoPedidoDetalhe::DBEdit14Exit(TObject *)
{
    // The test is on the edit's text, while the lookup uses the field's value. An empty edit
    // leaves the description as it is.
    if (DBEdit14->Text().trimmed().isEmpty())
        return;
    DefineCampo("DESCRICAO_PORTO",
                BuscaValor(QStringLiteral("TELVO_VEN.PORTO"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("SEQUENCIAL_PORTO"), {}, Campo("SEQUENCIAL_PORTO")));
}

// ---- Consignment customer, return invoice

void TF_DigitacaoPedidoDetalhe::SpeedButton4Click(TObject *)
{
    // With no representative in the header the search is bound to 0 instead of an empty value.
    PesquisaCampo({.sql = pedido::SqlPesquisaClienteRemessa(),
                   .parametros = {{QStringLiteral("CODIGO_REPRESENTANTE"),
                                   Variant(pedido::NumeroOuZero(Campo("CODIGO_REPRESENTANTE")))}},
                   .ordem = QStringLiteral("Fantasia"),
                   .coluna = "CODIGO_CLIENTE_REMESSA",
                   .saida = &TF_DigitacaoPedidoDetalhe::DBEdit15Exit,
                   .foca = DBEdit15});
}

// Checks that the consignment customer is found for the header's representative. If so, its name
// is filled and the order list window takes over the SEFAZ status check. If not, code and name are
// both cleared and the status panel is hidden, so that no status of a former customer stays on
// view.
void TF_DigitacaoPedidoDetalhe::DBEdit15Exit(TObject *)
{
    if (Campo("CODIGO_CLIENTE_REMESSA").IsNull()) {
        tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
        return;
    }
    auto cliente = AbreCabecalho(pedido::SqlClienteRemessa(),
                                 {{QStringLiteral("CODIGO_CLIENTE"), Campo("CODIGO_CLIENTE_REMESSA")},
                                  {QStringLiteral("CODIGO_REPRESENTANTE"), Campo("CODIGO_REPRESENTANTE")}});
    if (!cliente->IsEmpty()) {
        DefineCampo("RAZAO_CLIENTE_REMESSA", cliente->FieldByName(QStringLiteral("NOME"))->Value());
        Lista()->ConsultaClienteNotaRemessaSituacaoSEFAZ();
        return;
    }
    MessageDlg(QStringLiteral("Cliente não Encontrado"), mtError, mbOKOnly);
    LimpaCampo("CODIGO_CLIENTE_REMESSA");
    LimpaCampo("RAZAO_CLIENTE_REMESSA");
    tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
}

void TF_DigitacaoPedidoDetalhe::b_nota_devClick(TObject *)
{
    PesquisaCampo({.sql = pedido::SqlPesquisaNotaDevolucao(),
                   .parametros = {{QStringLiteral("CODIGO_EMPRESA"), Campo("CODIGO_EMPRESA")}},
                   .padrao = 4,
                   .coluna = "NOTA_DEVOLUCAO",
                   .saida = &TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit});
}

// Accepts the return invoice only if the statement finds it for the company and customer of this
// order. It runs only in edit or insert, so leaving the field while browsing raises no message.
void TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit(TObject *)
{
    if (pedido::NumeroOuZero(Campo("NOTA_DEVOLUCAO")) == 0 || !(Editando() || Inserindo()))
        return;
    auto nota = AbreCabecalho(pedido::SqlNotaDevolucao(),
                              {{QStringLiteral("CODIGO_EMPRESA"), Campo("CODIGO_EMPRESA")},
                               {QStringLiteral("NOTA_DEVOLUCAO"), Campo("NOTA_DEVOLUCAO")},
                               {QStringLiteral("CODIGO_CLIENTE"), Campo("CODIGO_CLIENTE")}});
    if (nota->IsEmpty()) {
        // The flag is dropped before the message and the Abort, because Abort leaves the method by
        // exception and nothing after it would run. With the flag false, EntradaAutomaticaItens
        // won't open the item entry.
        NotaDevolucao_Ok = false;
        MessageDlg(QStringLiteral("Atenção! Nota de Devolução não está aberta ou não pertence ao cliente "
                                  "informado neste pedido! Por favor Verifique!"),
                   mtError, mbOKOnly);
        Abort();
    }
    const QString numero = nota->FieldByName(QStringLiteral("NOTA_ENTRADA"))->AsString();
    // Number and series are joined into one text for display, so number 123 of series 1 becomes
    // "Nota: 123 Série: 1". The number alone goes to NRO_NOTA_DEV.
    DefineCampo("DESC_ENTRADA_DEV", Variant(QStringLiteral("Nota: ") + numero + QStringLiteral(" Série: ") +
                                            nota->FieldByName(QStringLiteral("SERIE"))->AsString()));
    DefineCampo("NRO_NOTA_DEV", nota->FieldByName(QStringLiteral("NOTA_ENTRADA"))->Value());
    NotaDevolucao_Ok = true;
    // The invoice may be the last thing missing on a new order, so the item entry is tried here as
    // well as on leaving the delivery date.
    EntradaAutomaticaItens(DataEntrega_OK);
}

// ---- Delivery date, customer entry, the automatic item entry

void TF_DigitacaoPedidoDetalhe::EntradaAutomaticaItens(bool dataEntrega)
{
    // Presses the add button for the user once a new order has its required parts confirmed. One
    // false flag is enough to hold it back, and an existing order never gets here because
    // Inserindo() is required. The flags are set by the exits of the fields concerned, so an exit
    // that is skipped also delays the entry.
    if (Inserindo() && Agente_OK && Cliente_OK && Categoria_OK && dataEntrega && TabelaPreco_OK &&
        CondicaoPagamento_OK && EspeciePagamento_OK && NotaDevolucao_Ok && QuantidadePrevista_OK)
        B_Adiciona->Click();
}

void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Exit(TObject *)
{
    AtualizaCreditoCliente();
    // Recomputed from the field on each exit, so clearing the date turns the flag off again and
    // stops the automatic item entry.
    DataEntrega_OK = !Campo("DATA_ENTREGA").IsNull();
    EntradaAutomaticaItens(DataEntrega_OK);
}

void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1PropertiesChange(TObject *)
{
    // A child order's delivery date is saved on its own, with the date
    // just changed in the box.
    if (Campo("SEQUENCIAL_PEDIDO_ORIGEM").IsNull() || B_FecharPedido->Enabled())
        return;
    // The box's date is copied to the field here because the save below works on the record. An
    // empty box is stored as an empty field, not as a zero date.
    DefineCampo("DATA_ENTREGA",
                AdrockDBDateTimeEdit1->IsEmpty() ? Variant() : Variant(AdrockDBDateTimeEdit1->DateTime()));
    if (!RegistroAlterado(&Cabecalho()))
        return;
    Grava();
    // DefineCampo writes nothing outside edit or insert, so the header is put in edit after
    // saving; otherwise the next date change could be dropped.
    Cabecalho().Edit();
}

// Taken on entry, while the field still holds the customer from before the user types a new one.
void TF_DigitacaoPedidoDetalhe::DBEdit4Enter(TObject *)
{
    vcodClienteAntigo = Campo("CODIGO_ENTIDADE_CLIENTE").ToDouble();
}

// ---- Customer, region and representative

void TF_DigitacaoPedidoDetalhe::BuscaRepresentanteCliente()
{
    // Loads the customer, its sales region and, when there is exactly one, its representative. It
    // ends by running the exits of DBEdit1 and DBEdit4, so this flag makes a nested call return at
    // once and not start the search again.
    if (BuscandoRepresentante_)
        return;
    BuscandoRepresentante_ = true;
    // The destructor lowers the flag on each way out, including the early returns and the
    // exceptions raised by Abort. Without it one refused customer would leave the flag up, and
    // later calls would return without doing anything.
    struct Libera
    {
        bool &flag;
        ~Libera() { flag = false; }
    } libera{BuscandoRepresentante_};

    const Variant entidade = Campo("CODIGO_ENTIDADE_CLIENTE");
    // The customer is read again only for an altered record while the window isn't closing.
    // Opening Q_Cliente also fires Q_ClienteAfterOpen, which sets up the section panel.
    // CODIGO_CLIENTE has to be written here because the region lookup below reads it from the
    // header.
    if (!entidade.IsNull() && RegistroAlterado(&Cabecalho()) && !sair) {
        Q_Entidade->Close();
        Q_Entidade->ParamByName(QStringLiteral("CODIGO_ENTIDADE"))->SetValue(entidade);
        Q_Entidade->Open();
        Q_Cliente->Close();
        Q_Cliente->ParamByName(QStringLiteral("CODIGO_ENTIDADE"))->SetValue(entidade);
        Q_Cliente->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Campo("CODIGO_EMPRESA"));
        Q_Cliente->Open();
        if (!Q_Cliente->IsEmpty()) {
            DefineCampo("CODIGO_CLIENTE", Q_Cliente->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Value());
            DefineCampo("NOME_CLIENTE", Q_Cliente->FieldByName(QStringLiteral("NOME"))->Value());
        }
    }
    const Variant regiao =
        BuscaValor(QStringLiteral("TELVO_FIN.CLIENTE"), QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                   QStringLiteral("CODIGO_CLIENTE"), {}, Campo("CODIGO_CLIENTE"));
    // The region is a parameter of the representative statement, so a customer without one is
    // refused before going further.
    if (regiao.IsNull()) {
        MessageDlg(pedido::RecusaClienteSemRegiao(), mtInformation, mbOKOnly);
        Abort();
    }
    DefineCampo("SEQUENCIAL_REGIAO_VENDA", regiao);
    DefineCampo("REGIAO_VENDA", BuscaValor(QStringLiteral("TELVO_FIN.REGIAO_VENDA"), QStringLiteral("NOME"),
                                           QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), {}, regiao));
    auto representantes = AbreCabecalho(pedido::SqlRepresentantesClienteRegiao(),
                                        {{QStringLiteral("CODIGO_ENTIDADE_CLIENTE"), entidade},
                                         {QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), regiao}});
    if (representantes->IsEmpty()) {
        MessageDlg(QStringLiteral("Não existe Representante relacionado com este cliente!"), mtWarning,
                   mbOKOnly);
        FocaCampoCabecalho(DBEdit4->CanFocus() ? static_cast<TWinControl *>(DBEdit4) : Panel_AgenteCliente);
        Abort();
    }
    // The representative is replaced only when DBEdit1 already has text and QTDE_AGENTE is 1. With
    // QTDE_AGENTE at 2, for example, the header keeps what it has and the user chooses.
    if (DBEdit1->Text().isEmpty() ||
        representantes->FieldByName(QStringLiteral("QTDE_AGENTE"))->AsInteger() != 1)
        return;
    DefineCampo("CODIGO_ENTIDADE_REPRESENTANTE",
                representantes->FieldByName(QStringLiteral("CODIGO_ENTIDADE_REPRESENTANTE"))->Value());
    // The exits run in this order so that the representative is checked and filled before the
    // customer's exit. If the first aborts, the second isn't reached.
    DBEdit1Exit(DBEdit1);
    DBEdit4Exit(DBEdit4);
}

// Searches representatives in one of two ways. With the filter at "R" the search goes by region
// and customer; otherwise it goes by sales team. In both cases the choice then passes through
// DBEdit1Exit, which applies the same checks as a typed code.
void TF_DigitacaoPedidoDetalhe::b_representanteClick(TObject *)
{
    FocaCampoCabecalho(DBEdit1);
    const bool semCliente = pedido::NumeroOuZero(Campo("CODIGO_ENTIDADE_CLIENTE")) == 0;
    Variant escolhido;
    bool saiDoCliente = true;
    if (vFiltro_digitacao_pedido != QLatin1String("R")) {
        const QString equipe = Campo("CODIGO_EQUIPE_VENDA").ToString();
        // A team of "0" counts as no team, just like an empty one. The flag shapes the statement
        // and decides whether the parameter is added, so the two must stay in step.
        const bool porEquipe = !equipe.isEmpty() && equipe != QLatin1String("0");
        ParametrosPesquisa parametros;
        if (porEquipe)
            parametros.push_back({QStringLiteral("CODIGO_EQUIPE_VENDA"), Campo("CODIGO_EQUIPE_VENDA")});
        escolhido = PesquisaDoCabecalho(pedido::SqlPesquisaRepresentanteEquipe(porEquipe), parametros, 1, 2);
    } else {
        const Variant regiao = Campo("SEQUENCIAL_REGIAO_VENDA");
        const bool porRegiao = pedido::NumeroOuZero(regiao) != 0;
        ParametrosPesquisa parametros;
        if (porRegiao)
            parametros.push_back({QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), regiao});
        if (!semCliente)
            parametros.push_back(
                {QStringLiteral("CODIGO_ENTIDADE_CLIENTE"), Campo("CODIGO_ENTIDADE_CLIENTE")});
        // The two flags passed to the statement match the parameters pushed above: a region or
        // customer condition is asked for only when its value was added.
        escolhido = PesquisaDoCabecalho(
            pedido::SqlPesquisaRepresentanteRegiao(VisualizaTodasRegioes(), porRegiao, !semCliente),
            parametros, 1, 2);
        // In the region search without a customer there is nothing to recheck, so the customer's
        // exit is skipped. The team search runs it in either case.
        saiDoCliente = !semCliente;
    }
    if (escolhido.IsNull())
        return;
    DefineCampo("CODIGO_ENTIDADE_REPRESENTANTE", escolhido);
    DBEdit1Exit(DBEdit1);
    if (saiDoCliente)
        DBEdit4Exit(DBEdit4);
}

// Returns true when the representative is refused, after showing the message; the caller then
// aborts. With the filter at "R" the representative must be found by region, narrowed to the
// header's region if there is one. Otherwise it must be found by team, narrowed to the header's
// team unless that is empty or "0". One row is enough to accept.
bool TF_DigitacaoPedidoDetalhe::RecusaRepresentante()
{
    const Variant representante = Campo("CODIGO_ENTIDADE_REPRESENTANTE");
    if (vFiltro_digitacao_pedido == QLatin1String("R")) {
        const bool todas = VisualizaTodasRegioes();
        const Variant regiao = Campo("SEQUENCIAL_REGIAO_VENDA");
        const bool porRegiao = pedido::NumeroOuZero(regiao) != 0;
        ParametrosPesquisa parametros{{QStringLiteral("CODIGO_ENTIDADE_REPRESENTANTE"), representante}};
        if (porRegiao)
            parametros.push_back({QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), regiao});
        if (!AbreCabecalho(pedido::SqlRepresentanteRegiao(todas, porRegiao), parametros)->IsEmpty())
            return false;
        // The text follows the search that failed: no region in the header, a region with
        // permission to see them all, or a region limited by the user's permissions.
        const QString texto =
            !porRegiao
                ? QStringLiteral("Este representante não está relacionado com pelo menos uma região de "
                                 "venda ou \rnão há permissões nas regiões de venda para o usuário ! ")
            : todas ? QStringLiteral("Este representante não está relacionado com a região de venda ou "
                                     "\rnão há permissões na região de venda para o usuário ! ")
                    : QStringLiteral("Este representante não está relacionado com pelo a região de venda ou "
                                     "\rnão há permissões nas região de venda para o usuário ! ");
        MessageDlg(texto, mtWarning, mbOKOnly);
        if (porRegiao) {
            // A failure to move the focus must not replace the refusal, so it is swallowed and the
            // method still returns true.
            try {
                FocaCampoCabecalho(DBEdit1);
            } catch (...) {
            }
        }
        return true;
    }
    const QString equipe = Campo("CODIGO_EQUIPE_VENDA").ToString();
    const bool porEquipe = !equipe.isEmpty() && equipe != QLatin1String("0");
    ParametrosPesquisa parametros{{QStringLiteral("CODIGO_ENTIDADE_REPRESENTANTE"), representante}};
    if (porEquipe)
        parametros.push_back({QStringLiteral("CODIGO_EQUIPE_VENDA"), Campo("CODIGO_EQUIPE_VENDA")});
    if (!AbreCabecalho(pedido::SqlRepresentanteEquipe(porEquipe), parametros)->IsEmpty())
        return false;
    MessageDlg(QStringLiteral("Este representante não existe ou não está relacionado\rcom a Equipe de Venda "
                              "informada !"),
               mtWarning, mbOKOnly);
    // While vRepresentanteDigitando is set the message is shown but the focus isn't moved.
    if (!vRepresentanteDigitando)
        FocaCampoCabecalho(DBEdit1);
    return true;
}

// Fills the representative's code, trade name and order form from the entity code. With an empty
// or zero code it clears the three and leaves Q_Entidade closed, which DBEdit1Exit then reads as
// no agent.
void TF_DigitacaoPedidoDetalhe::PreencheRepresentante()
{
    const Variant representante = Campo("CODIGO_ENTIDADE_REPRESENTANTE");
    if (pedido::NumeroOuZero(representante) == 0) {
        Q_Entidade->Close();
        for (const char *coluna : {"CODIGO_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "FORMA_PEDIDO"})
            LimpaCampo(coluna);
        return;
    }
    // Q_Entidade is shared: BuscaRepresentanteCliente loads the customer's entity into it. It has
    // to be reopened here so that DBEdit1Exit tests the representative and not the customer.
    Q_Entidade->Close();
    Q_Entidade->ParamByName(QStringLiteral("CODIGO_ENTIDADE"))->SetValue(representante);
    Q_Entidade->Open();
    const Variant id =
        Q_Entidade->IsEmpty() ? Variant() : Q_Entidade->FieldByName(QStringLiteral("ID_ENTIDADE"))->Value();
    const QString tabela = QStringLiteral("TELVO_FIN.REPRESENTANTE");
    const QString chave = QStringLiteral("ID_ENTIDADE");
    const Variant codigo = BuscaValor(tabela, QStringLiteral("CODIGO_REPRESENTANTE"), chave, {}, id);
    DefineCampo("CODIGO_REPRESENTANTE", codigo);
    DefineCampo("NOME_FANTASIA_REPRESENTANTE",
                BuscaValor(QStringLiteral("TELVO_VEN.ENTIDADE"), QStringLiteral("FANTASIA"), chave, {}, id));
    DefineCampo("FORMA_PEDIDO", BuscaValor(tabela, QStringLiteral("VENDA_PADRAO"), chave, {}, id));
    // With the filter at "E" and no team yet, the representative's team is filled in when it is
    // the only one, and the team's exit adds description and ID. A team already chosen is kept.
    if (Campo("CODIGO_EQUIPE_VENDA").IsNull() && vFiltro_digitacao_pedido == QLatin1String("E")) {
        const QString equipe = EquipeVendaRepresentante(codigo.ToDouble());
        DefineCampo("CODIGO_EQUIPE_VENDA", equipe.isEmpty() ? Variant() : Variant(equipe));
        dbEquipeVendaExit(dbEquipeVenda);
    }
}

// Refuses, fills, recalculates discounts and then tests the entity, in that order. The refusal
// comes first so that a rejected code doesn't bring its name and order form into the header. It
// applies only to a non-zero code on an altered record while the window isn't closing.
void TF_DigitacaoPedidoDetalhe::DBEdit1Exit(TObject *)
{
    if (pedido::NumeroOuZero(Campo("CODIGO_ENTIDADE_REPRESENTANTE")) != 0 && RegistroAlterado(&Cabecalho()) &&
        !sair && RecusaRepresentante())
        Abort();
    PreencheRepresentante();
    // Has to follow PreencheRepresentante, since the discount statement is bound to the
    // CODIGO_REPRESENTANTE written there.
    Visualiza_Descontos();
    Agente_OK = Q_Entidade->Active() && !Q_Entidade->IsEmpty();
    // An inactive entity is stopped here by Abort, so steps that callers place after this exit,
    // such as the customer's exit, don't run.
    if (Agente_OK && EntidadeAtiva(Q_Entidade->FieldByName(QStringLiteral("ID_ENTIDADE"))->AsFloat()) == 0) {
        MessageDlg(
            QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro "
                           "de Entidades! "),
            mtError, mbOKOnly);
        Abort();
    }
}

// A permission query that is closed or has no rows counts as no permission, so the region searches
// stay limited to the user's regions.
bool TF_DigitacaoPedidoDetalhe::VisualizaTodasRegioes() const
{
    TQuery *permissao = Lista()->Q_VerificaPermissao;
    return permissao->Active() && !permissao->IsEmpty() &&
           permissao->FieldByName(QStringLiteral("VISUALIZAR_PEDIDOS"))->AsInteger() != 0;
}

// ---- Datasets' hooks

void TF_DigitacaoPedidoDetalhe::Q_ClienteAfterOpen(TDataSet *)
{
    // Runs at each opening of Q_Cliente. The section panel is touched only in edit or insert, so
    // browsing leaves it as it stands.
    const bool temCliente = !Q_Cliente->IsEmpty();
    if (Editando() || Inserindo()) {
        const bool temSecao =
            temCliente && Q_Cliente->FieldByName(QStringLiteral("TEM_SECAO"))->AsInteger() > 0;
        Panel_Secao->SetVisible(temSecao);
        // A customer with sections takes its table from the section; without
        // them the customer's exit decides, and the credit refresh that
        // reopens this query after it must not unlock a table it locked.
        if (Inserindo() && temSecao) {
            HabilitaComCor(DBEdit5, false);
            B_TabelaPreco->SetEnabled(false);
        }
    }
    // Set outside the edit test, so it also follows the customer while browsing, and it returns to
    // 0 when the query has no rows.
    vExigeInfPedidoCompraXML =
        temCliente ? Q_Cliente->FieldByName(QStringLiteral("EXIGE_INF_PEDIDO_COMPRA_XML"))->AsInteger() : 0;
}

void TF_DigitacaoPedidoDetalhe::Q_CondicaoDescontoBeforeOpen(TDataSet *dataSet)
{
    // Parameters are bound just before opening, so the statement works with the header's values of
    // that moment. ParamByName belongs to TQuery, hence the cast; a dataset of another type is
    // left alone. The company comes from the list window, the rest from the header.
    auto *condicao = dynamic_cast<TQuery *>(dataSet);
    if (!condicao)
        return;
    condicao->ParamByName(QStringLiteral("p_codigo_empresa"))
        ->SetValue(Lista()->Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value());
    const std::pair<const char *, const char *> campos[] = {
        {"p_codigo_cliente", "CODIGO_CLIENTE"},
        {"p_codigo_representante", "CODIGO_REPRESENTANTE"},
        {"p_seq_especie_cobranca", "ID_ESPECIE_COBRANCA"},
        {"p_seq_condicao_pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"},
        {"p_id_secao_comercial", "ID_SECAO_COMERCIAL"}};
    for (const auto &[parametro, campo] : campos)
        condicao->ParamByName(QString::fromLatin1(parametro))->SetValue(Campo(campo));
}

void TF_DigitacaoPedidoDetalhe::Q_CategoriaAfterOpen(TDataSet *)
{
    const bool temCategoria = !Q_Categoria->IsEmpty();
    // The column counts only under "METODO_M"; with another method or no category the value is 0.
    // Both variables are set at each opening, so nothing from the previous category survives.
    vExigeInfQtdeAuxiliar =
        temCategoria && Lista()->vCalculoFaturamento == QLatin1String("METODO_M")
            ? Q_Categoria->FieldByName(QStringLiteral("INFORMAR_QTDE_AUX_MOV_ESTOQUE"))->AsInteger()
            : 0;
    vValidarCotaEstoqueComercial =
        temCategoria && Q_Categoria->FieldByName(QStringLiteral("UTILIZA_COTA_ESTOQUE"))->AsInteger() == 1;
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeOpen(TDataSet *)
{
    // The parameter takes whatever IndiceMoedaTabela holds at this moment, so ValidaIndiceDolar
    // has to run before the items are opened. For other countries the index is reset to 0 and
    // nothing is bound.
    if (PaisComNumeroReservado())
        Q_Item_Pedido->ParamByName(QStringLiteral("V_INDICE_DOLAR"))->SetAsFloat(IndiceMoedaTabela);
    else
        IndiceMoedaTabela = 0;
}

// ---- Category panels and routines the opening calls

void TF_DigitacaoPedidoDetalhe::ConfiguraAbasCategoria()
{
    // Reopens the category, which also fires Q_CategoriaAfterOpen and refreshes its two variables,
    // then shows or hides the export and consignment tabs. Header fields that belong to a hidden
    // tab are cleared so they aren't saved unseen.
    Q_Categoria->Close();
    Q_Categoria->ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))
        ->SetValue(Campo("SEQUENCIAL_CATEGORIA_PEDIDO"));
    Q_Categoria->Open();
    const bool temCategoria = !Q_Categoria->IsEmpty();
    // Either condition makes it an export, the category's "EXP" or the customer's state "EX", but
    // without a category neither counts.
    const bool exportacao =
        temCategoria &&
        (Q_Categoria->FieldByName(QStringLiteral("SUB_OPERACAO"))->AsString() == QLatin1String("EXP") ||
         vUf_Cliente == QLatin1String("EX"));
    Tab_Exp->SetTabVisible(exportacao);
    if (!exportacao)
        LimpaCampo("SEQUENCIAL_PORTO");
    // Without a category the consignment tab and its fields are left as they were.
    if (!temCategoria)
        return;
    const bool remessa = Q_Categoria->FieldByName(QStringLiteral("GERAR_NOTA_REMESSA"))->AsInteger() == 1;
    tabRemessaContaOrdem->SetTabVisible(remessa);
    if (remessa) {
        // The status panel depends on the consignment customer already in the header and appears
        // only when the statement's first column is 1.
        auto negativado =
            AbreCabecalho(pedido::SqlClienteNegativadoSefaz(),
                          {{QStringLiteral("CODIGO_CLIENTE"), Campo("CODIGO_CLIENTE_REMESSA")}});
        tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(negativado->Fields(0)->AsInteger() == 1);
        return;
    }
    tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
    LimpaCampo("CODIGO_CLIENTE_REMESSA");
    TQuery *obs = Lista()->Q_Observacoes;
    // FindField gives null for a column that isn't there, where FieldByName would raise, so a
    // closed query or one without this column skips the cleanup.
    TField *nota = obs->Active() ? obs->FindField(QStringLiteral("OBSERVACAO_NOTA_REMESSA")) : nullptr;
    if (nota && !nota->AsString().trimmed().isEmpty()) {
        // The note must be in edit or insert before it can be cleared. Since this is reached only
        // when there is text, an empty note doesn't put the observations in edit.
        if (obs->State() != dsEdit && obs->State() != dsInsert)
            obs->Edit();
        nota->Clear();
    }
}

void TF_DigitacaoPedidoDetalhe::ExibeNumeroNotaReservado()
{
    // For other countries the panel keeps its present state.
    if (!PaisComNumeroReservado())
        return;
    pnlNumeroReservado->SetVisible(BuscaValor(QStringLiteral("TELVO_VEN.CATEGORIA_PEDIDO"),
                                              QStringLiteral("UTILIZA_NUMERACAO_NF_RESERVADA"),
                                              QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), {},
                                              Campo("SEQUENCIAL_CATEGORIA_PEDIDO"))
                                       .ToInt() == 1);
}

// Loads the index of the order's price table into IndiceMoedaTabela for Q_Item_PedidoBeforeOpen. A
// table without an index gives 0, so the value of an earlier table isn't kept.
void TF_DigitacaoPedidoDetalhe::ValidaIndiceDolar()
{
    if (!PaisComNumeroReservado())
        return;
    auto indice =
        AbreCabecalho(pedido::SqlIndiceTabela(),
                      {{QStringLiteral("NUMERO_TABELA"), Campo("NUMERO_TABELA")},
                       {QStringLiteral("CODIGO_EMPRESA"),
                        Lista()->Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value()}});
    IndiceMoedaTabela = indice->IsEmpty() ? 0 : indice->Fields(0)->AsFloat();
}

// True only for an order that has an origin order and for which the statement's first column is 0.
// An order without an origin is answered without going to the database.
bool TF_DigitacaoPedidoDetalhe::PermiteAlterarPedidoCliente()
{
    if (Campo("SEQUENCIAL_PEDIDO_ORIGEM").IsNull())
        return false;
    return AbreCabecalho(pedido::SqlNotaAutorizadaPedido(),
                         {{QStringLiteral("SEQUENCIAL_PEDIDO"), Campo("SEQUENCIAL_PEDIDO")}})
               ->Fields(0)
               ->AsInteger() == 0;
}

// Picks the default charge type in steps: the customer's own for this payment condition, else that
// of the last order found for customer, category and company, else the company's parameter.
double TF_DigitacaoPedidoDetalhe::buscaEspecieCobrancaPadrao(double sequencialCondicaoPagamento,
                                                             double codigoCategoria, double codigoCliente,
                                                             double codigoEmpresa)
{
    auto permitidas = AbreCabecalho(
        pedido::SqlEspeciePadraoCliente(),
        {{QStringLiteral("CODIGO_CLIENTE"), Variant(codigoCliente)},
         {QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"), Variant(sequencialCondicaoPagamento)}});
    double especie = 0;
    if (!permitidas->IsEmpty()) {
        especie = permitidas->FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA"))->AsFloat();
    } else {
        auto ultimo =
            AbreCabecalho(pedido::SqlEspecieUltimoPedido(),
                          {{QStringLiteral("CODIGO_CLIENTE"), Variant(codigoCliente)},
                           {QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), Variant(codigoCategoria)},
                           {QStringLiteral("CODIGO_EMPRESA"), Variant(codigoEmpresa)}});
        especie = ultimo->IsEmpty() ? 0 : ultimo->Fields(0)->AsFloat();
    }
    // A 0 from either source falls to the company's parameter. So 7 from the last order returns 7,
    // while a customer row holding 0 goes straight to the parameter without consulting the last
    // order.
    return especie != 0 ? especie : ParametroEmpresa("ID_ESPECIE_COBRANCA_PADRAO");
}

// ---- Freight

void TF_DigitacaoPedidoDetalhe::CarregaModalidadeFretePadrao()
{
    // The query also feeds the freight combo's list, so it is reopened for existing orders too.
    // The default itself is applied only to a new order, which keeps a saved order's mode from
    // being overwritten.
    Q_ModalidadePadrao->Close();
    Q_ModalidadePadrao->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Campo("CODIGO_EMPRESA"));
    Q_ModalidadePadrao->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Campo("CODIGO_CLIENTE"));
    Q_ModalidadePadrao->Open();
    if (Q_ModalidadePadrao->IsEmpty() || !Inserindo())
        return;
    Q_ModalidadePadrao->First();
    const Variant modo = Q_ModalidadePadrao->FieldByName(QStringLiteral("CODIGO_MODALIDADE_FRETE"))->Value();
    dblkModalidadeFrete->SetKeyValue(modo);
    DefineCampo("CODIGO_MODALIDADE_FRETE", modo);
    // Called after the field is written, because it reads the mode from the header to decide
    // whether the charge box is enabled. The test below depends on that result.
    dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
    if (!chkCobrarFrete->Enabled() && chkCobrarFrete->TDBLinked::ReadOnly())
        return;
    const bool cobra =
        Q_ModalidadePadrao->FieldByName(QStringLiteral("COBRAR_FRETE_VENDA"))->AsInteger() == 1;
    // Box and field are both set, and the field gets 1 or 0.
    chkCobrarFrete->SetChecked(cobra);
    DefineCampo("COBRAR_FRETE_VENDA", Variant(cobra ? 1 : 0));
}

void TF_DigitacaoPedidoDetalhe::dblkModalidadeFreteCloseUp(TObject *)
{
    const int modo = Campo("CODIGO_MODALIDADE_FRETE").ToInt();
    // Only modes 0 and 3 let freight be charged. Mode 1, for instance, unticks the box, stores 0
    // and disables it. Going back to 0 or 3 enables the box again unless the order is closed, but
    // doesn't restore the tick.
    if (modo != 0 && modo != 3) {
        chkCobrarFrete->SetChecked(false);
        DefineCampo("COBRAR_FRETE_VENDA", Variant(0));
        chkCobrarFrete->SetEnabled(false);
    } else {
        chkCobrarFrete->SetEnabled(Campo("FECHADO").ToInt() == 0);
    }
    // Run in both cases so that the freight value's edit and its content agree with the box.
    cxDBCheckBox1PropertiesChange(chkCobrarFrete);
}

void TF_DigitacaoPedidoDetalhe::cxDBCheckBox1PropertiesChange(TObject *)
{
    // The box's own state: the user's tick reaches the field only when the box is left.
    if (!chkCobrarFrete->Checked()) {
        // Without the charge the value is locked and a positive amount is zeroed: 150 becomes 0,
        // while an amount already at 0 isn't written again.
        edtValorFrete->SetReadOnly(true);
        edtValorFrete->SetColor(clBtnFace);
        if (Campo("VALOR_FRETE").ToDouble() > 0)
            DefineCampo("VALOR_FRETE", Variant(0));
    } else if (Campo("FECHADO").ToInt() == 0) {
        edtValorFrete->SetReadOnly(false);
        edtValorFrete->SetColor(clWhite);
    }
}

// ---- Discount tab

void TF_DigitacaoPedidoDetalhe::DefineDesconto(const char *nome, double valor)
{
    // Writes a discount only where it really changes, because this is called while the tab is
    // merely being shown. An order whose SITUACAO is "F" is left untouched.
    if (Campo("SITUACAO").ToString() == QLatin1String("F"))
        return;
    // An empty discount is stored as 0: writing 0 over it changes nothing.
    const Variant atual = Campo(nome);
    // Compared as numbers, so a stored 5 against 5 returns here without a write, whatever the text
    // form.
    if (!atual.IsNull() && pedido::NumeroOuZero(atual) == valor)
        return;
    if (atual.IsNull() && valor == 0)
        return;
    // Edit is called only past the tests above, so viewing an order whose discounts already match
    // doesn't put it in edit. It must come before DefineCampo, which ignores writes in browse
    // state.
    if (!Editando() && !Inserindo())
        Cabecalho().Edit();
    DefineCampo(nome, Variant(valor));
}

// Reads the discount terms for the header's present representative, customer, category, company,
// charge type and payment condition, then shows the discounts that apply and writes the fixed ones
// into the header. It has to run again when one of those fields changes.
void TF_DigitacaoPedidoDetalhe::Visualiza_Descontos()
{
    auto d = AbreCabecalho(
        pedido::SqlDescontosPedido(),
        {{QStringLiteral("CODIGO_REPRESENTANTE"), Campo("CODIGO_REPRESENTANTE")},
         {QStringLiteral("CODIGO_CLIENTE"), Campo("CODIGO_CLIENTE")},
         {QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), Campo("SEQUENCIAL_CATEGORIA_PEDIDO")},
         {QStringLiteral("CODIGO_EMPRESA"), Campo("CODIGO_EMPRESA")},
         {QStringLiteral("ID_ESPECIE_COBRANCA"), Campo("ID_ESPECIE_COBRANCA")},
         {QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"), Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")}});
    // An empty result reads as 0 throughout, so every mark is false, the limits become 0 and the
    // tab is hidden.
    auto numero = [&d](const char *coluna) {
        return d->IsEmpty() ? 0.0 : d->FieldByName(QString::fromLatin1(coluna))->AsFloat();
    };
    auto marca = [&](const char *coluna) { return numero(coluna) == 1; };
    promocional_ate = numero("DESCONTO_PROMOCIONAL_ATE");
    especial_ate = numero("DESCONTO_ESPECIAL_ATE");
    financeiro_ate = numero("DESCONTO_FINANCEIRO_ATE");
    const Variant validade =
        d->IsEmpty() ? Variant() : d->FieldByName(QStringLiteral("DATA_VALIDADE_SUFRAMA"))->Value();
    // SUFRAMA counts only with a registration and an expiry date, and is compared by whole days:
    // an order issued on the expiry day itself still qualifies, one issued the day after doesn't.
    const bool suframa =
        !d->IsEmpty() && !d->FieldByName(QStringLiteral("SUFRAMA"))->AsString().trimmed().isEmpty() &&
        !validade.IsNull() && Campo("DATA_EMISSAO").ToDateTime().Days() <= validade.ToDateTime().Days();
    // The special discount needs both marks, the customer's permission and the discount's own.
    const bool especial = marca("CLIENTE_PERMITE_ESPECIAL") && marca("DESCONTO_ESPECIAL");
    const double valorPromocional = numero("VALOR_DESCONTO_PROMOCIONAL");
    const double valorEspecial = numero("VALOR_DESCONTO_ESPECIAL");
    const double valorFinanceiro = numero("DESCONTO_FINANCEIRO");
    // With nothing to show the tab is hidden and the method ends, so the discounts stored in the
    // header aren't changed on this path.
    if (!marca("DESCONTO_PROMOCIONAL") && valorPromocional <= 0 && !marca("DESCONTO_CONCEDIDO") &&
        valorFinanceiro <= 0 && !suframa && !especial) {
        TabSheet1->SetTabVisible(false);
        return;
    }
    TabSheet1->SetTabVisible(true);
    auto mostra = [](std::initializer_list<TControl *> controles, bool visivel) {
        for (TControl *c : controles)
            c->SetVisible(visivel);
    };
    // Each discount: its label, edit and "%" shown or hidden, the edit
    // read-only when the terms or SUFRAMA fix the value.
    auto desconto = [&](TLabel *rotulo, TDBEdit *edit, TLabel *porcento, const char *campo, bool permitido,
                        double daCondicao) {
        // The permission is applied first and the value from the terms second, so the terms win.
        // With no permission and 3 from the terms, the discount is zeroed, then set to 3 and shown
        // read-only. With permission and 0 from the terms, the edit is open and keeps its value.
        // With neither, it is hidden and zeroed.
        mostra({rotulo, edit, porcento}, permitido);
        edit->SetReadOnly(false);
        if (!permitido)
            DefineDesconto(campo, 0);
        if (daCondicao > 0) {
            DefineDesconto(campo, daCondicao);
            mostra({rotulo, edit, porcento}, true);
            edit->SetReadOnly(true);
        }
    };
    Label34->SetVisible(suframa);
    // Under SUFRAMA the promotional discount is fixed by its rate and can't be edited. A
    // promotional value from the terms replaces the rate: with a rate of 7 and a value of 5, the
    // field ends at 5.
    if (suframa) {
        mostra({Label14, DBEdit2}, true);
        DBEdit2->SetReadOnly(true);
        DefineDesconto("DESCONTO_PROMOCIONAL", numero("ALIQUOTA_SUFRAMA"));
        if (valorPromocional > 0) {
            DefineDesconto("DESCONTO_PROMOCIONAL", valorPromocional);
            mostra({Label14, DBEdit2, Label19}, true);
        }
    } else {
        // The helper also lifts the read-only state that an earlier SUFRAMA pass may have left on
        // DBEdit2.
        desconto(Label14, DBEdit2, Label19, "DESCONTO_PROMOCIONAL", marca("DESCONTO_PROMOCIONAL"),
                 valorPromocional);
    }
    // The names differ here: DESCONTO_CONCEDIDO gives the permission and DESCONTO_FINANCEIRO the
    // fixed value, while the result is stored in the header's DESCONTO_DUPLICATA.
    desconto(Label16, DBEdit8, Label22, "DESCONTO_DUPLICATA", marca("DESCONTO_CONCEDIDO"), valorFinanceiro);
    desconto(Label15, DBEdit7, Label21, "DESCONTO_ESPECIAL", especial, valorEspecial);
}
