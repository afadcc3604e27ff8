// The order header's customer, category, price table and payment terms: the
// searches (every value bound by name), the customer's exit with the
// defaults it chooses, and the exits that check what the user chose.

#include "U_DigitacaoPedidoDetalhe.h"

#include "ConsultaPedido.h"
#include "PedidoClienteSQL.h"
#include "PedidoDetalheRegras.h"
#include "PedidoRegras.h"
#include "PedidoDoItem.h"
#include "PedidoValidacao.h"
#include "PedidoValidacaoSQL.h"
#include "U_DigitacaoPedido.h"

#include "ItemPedidoSQL.h"
#include "ModuleQuery.h"
#include "U_DigitacaoPedidoDetalheProduto.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Formatting.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <QRegularExpression>

#include <set>

using pedido::NumeroOuZero;
using pedido::validacao::ConsultaAberta;
using pedido::validacao::Existe;
using pedido::validacao::PrimeiroValor;

namespace {

// The values whose parameter the statement names; a search binds only those.
ParametrosPesquisa ParametrosDoTexto(const QString &sql, const ParametrosPesquisa &valores)
{
    // The match ends on a word boundary and ignores case, so :CODIGO_CLIENTE is not found inside
    // :CODIGO_CLIENTE_X. The name goes into the pattern unescaped, which means it may hold only
    // letters, digits and underscores. The kept pairs stay in the order they were given.
    ParametrosPesquisa usados;
    for (const auto &[nome, valor] : valores)
        if (sql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(nome),
                                            QRegularExpression::CaseInsensitiveOption)))
            usados.emplace_back(nome, valor);
    return usados;
}

// The category lists name the agent, the customer or both by the company's
// filter: a query opened with the values its text names.
std::unique_ptr<TQuery> AbreCategorias(const QString &sql, const ParametrosPesquisa &valores)
{
    auto consulta = ModuleQuery(sql);
    for (const auto &[nome, valor] : ParametrosDoTexto(sql, valores))
        consulta->ParamByName(nome)->SetValue(valor);
    // The values are bound before this call, since the statement runs with whatever its parameters
    // hold at that moment. The caller receives an open query and owns it.
    consulta->Open();
    return consulta;
}

// Key 2 of TELVO.CLAUSULA_IN holds the agent's sales regions, 0 when it has none.
void CarregaRegioesDoAgente(const Variant &agente)
{
    // The key is cleared before the new list goes in, so regions loaded for an earlier agent do
    // not stay mixed with this one's.
    LimpaClausulaIn(2);
    auto regioes = ConsultaAberta(pedido::SqlRegioesDoAgente(), {{"CODIGO_REPRESENTANTE", agente}});
    QList<Variant> numeros;
    for (regioes->First(); !regioes->Eof(); regioes->Next())
        numeros << regioes->Fields(0)->Value();
    // An agent with regions 4 and 9 stores both numbers; an agent with no rows stores the single
    // number 0, so the list handed over is not empty.
    InsereClausulaIn(2, numeros.isEmpty() ? QList<Variant>{Variant(0)} : numeros);
}

// The species' minimum instalment as the header shows it.
QString MinimoParcela(const Variant &valida, const Variant &minimo)
{
    // With the flag at 1, a minimum of 1234.5 is shown with a thousands separator and two
    // decimals. Any other flag value shows the text for no minimum, whatever amount is stored.
    return valida.ToInt() == 1 ? FormatFloat(QStringLiteral(",0.00"), minimo.ToDouble())
                               : QStringLiteral("Não há");
}

} // namespace

// ---- shared steps ---------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::Escreve(const char *campo, const Variant &valor)
{
    // This sets the field in the header's record and does not call the exit of the control bound
    // to it. A caller that also needs the description or the checks runs that exit itself
    // afterwards, as EscolheNaPesquisa does.
    Cabecalho().FieldByName(QString::fromLatin1(campo))->SetValue(valor);
}

// The field exits ask this before they check or rewrite anything, so merely passing through the
// fields of an order that counts as unaltered neither replaces its values nor refuses them.
bool TF_DigitacaoPedidoDetalhe::Alterado() const
{
    return RegistroAlterado(&Cabecalho());
}

// This does not return: Abort raises EAbort, so the statements after a call run only when the
// check passed. Anything that must be written or cleared along with a refusal has to come before
// the call. A null control leaves the focus where it is.
void TF_DigitacaoPedidoDetalhe::RecusaCampo(TWinControl *campo, const QString &mensagem, int tipo)
{
    MessageDlg(mensagem, static_cast<TMsgDlgType>(tipo), mbOKOnly);
    // A hidden or disabled control cannot take the focus and SetFocus would raise its own error,
    // which would replace the quiet abort below.
    if (campo && campo->CanFocus())
        campo->SetFocus();
    Abort();
}

// The field and its search button change together; otherwise a locked field could still be changed
// through the search. Passing false opens both again, which matters when a new customer follows
// one whose value was locked.
void TF_DigitacaoPedidoDetalhe::TravaCampo(TWinControl *campo, TSpeedButton *botao, bool trava)
{
    HabilitaComCor(campo, !trava);
    botao->SetEnabled(!trava);
}

// This is the common path of the search buttons for category, price table, payment terms and
// species. The chosen key is written to the order and then the field's exit is called by hand, so
// a searched value gets the same checks and description as a typed one.
void TF_DigitacaoPedidoDetalhe::EscolheNaPesquisa(const itempedido::SqlComParametros &pesquisa, int resultado,
                                                  int padrao, const char *coluna, TDBEdit *campo)
{
    const Variant escolhido =
        F_PesquisaGlobal5->Open(pesquisa.sql, pesquisa.parametros, resultado, padrao, 3, pgWordSearch, {});
    // Null means nothing was chosen: the order keeps its value and the exit is not run.
    if (escolhido.IsNull())
        return;
    Escreve(coluna, escolhido);
    if (campo->OnExit)
        campo->OnExit(campo);
}

// The exits call this after accepting a value, so whichever field is completed last starts the
// item entry. It returns true only while the order is being inserted and all ten flags are set; an
// order being edited gets false even when complete.
bool TF_DigitacaoPedidoDetalhe::AbreEntradaItens()
{
    const bool completo = Agente_OK && Cliente_OK && Secao_OK && Categoria_OK && TabelaPreco_OK &&
                          CondicaoPagamento_OK && EspeciePagamento_OK && NotaDevolucao_Ok && DataEntrega_OK &&
                          QuantidadePrevista_OK;
    if (!Inserindo() || !completo)
        return false;
    B_Adiciona->Click();
    if (Lista()->origem == QLatin1String("BO"))
        MostraGrupoRefaturamento();
    return true;
}

// This walks the same ten flags as AbreEntradaItens, in the order the focus should follow. With
// every flag set it does nothing, which happens when the order is complete but is not being
// inserted.
void TF_DigitacaoPedidoDetalhe::FocaPrimeiroFaltante()
{
    // The user lands on the field whose value is missing.
    const std::pair<bool, TWinControl *> campos[] = {
        {Agente_OK, DBEdit1},
        {Cliente_OK, DBEdit4},
        {Secao_OK, DBEdit9},
        {Categoria_OK, DBEdit3},
        {TabelaPreco_OK, DBEdit5},
        {CondicaoPagamento_OK, DBEdit6},
        {EspeciePagamento_OK, DBEdit11},
        {NotaDevolucao_Ok, DBNotaDevolucao},
        {DataEntrega_OK, AdrockDBDateTimeEdit1},
        {QuantidadePrevista_OK, edtQuantidadePrevista},
    };
    for (const auto &[ok, campo] : campos)
        if (!ok) {
            // The search ends at the first missing value even if its control cannot take the
            // focus; later fields are not tried.
            if (campo->CanFocus())
                campo->SetFocus();
            return;
        }
}

// The query must be open and standing on the table's row. Both values are copied into the order,
// and the item grid is then set up from them, so each place that picks a table has to pass through
// here to keep the order and the grid in step.
void TF_DigitacaoPedidoDetalhe::AplicaTabela(TQuery &tabela)
{
    const QString tipo = tabela.FieldByName(QStringLiteral("TIPO_QTDE_NEGOCIADA"))->AsString();
    const double variacao = tabela.FieldByName(QStringLiteral("VARIACAO_UNIDADE_VENDIDA"))->AsFloat();
    Escreve("TIPO_QTDE_NEGOCIADA", tipo);
    Escreve("VARIACAO_UNIDADE_VENDIDA", variacao);
    // The two modes exclude each other and need a variation of exactly 1, while the columns below
    // need only more than 0. Type "P" with 1 turns on the first mode and shows the columns; type
    // "P" with 0.5 shows the columns with both modes off.
    Lista()->vExibirQtdeNegociadaMixProduto = tipo == QLatin1String("P") && variacao == 1;
    Lista()->vQtdeNegociadaPorItem = tipo == QLatin1String("I") && variacao == 1;
    ColunaItens("QUANTIDADE_ITEM_FATOR")->SetVisible(variacao > 0);
    ColunaItens("PRECO_MINIMO")->SetVisible(variacao > 0);
}

// The row the query stands on is the one written, so a caller that has looped through the rows
// must reposition it first. Neither the permission checks of DBEdit11Exit nor the
// EspeciePagamento_OK flag are touched here.
void TF_DigitacaoPedidoDetalhe::EscreveEspecie(TQuery &especie)
{
    const auto valor = [&especie](const char *c) {
        return especie.FieldByName(QString::fromLatin1(c))->Value();
    };
    Escreve("ID_ESPECIE_COBRANCA", valor("ID_ESPECIE_COBRANCA"));
    Escreve("DESCRICAO_ESPECIE_COBRANCA", valor("DESCRICAO"));
    Escreve("TIPO_ESPECIE_COBRANCA", valor("TIPO"));
    Escreve("DESCR_VALOR_MIN_PARCELA",
            MinimoParcela(valor("VALIDA_MINIMO_PARCELAS"), valor("VALOR_MINIMO_PARCELA")));
}

void TF_DigitacaoPedidoDetalhe::EscolheEspecieDoSistema()
{
    // The species is worked out from the payment terms, category, customer and company now on the
    // header. A change in one of these calls for running this again, as the category's exit does.
    const double especie = buscaEspecieCobrancaPadrao(
        NumeroOuZero(Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")), NumeroOuZero(DBEdit3->Text()),
        NumeroOuZero(DBEdit4->Text()), NumeroOuZero(Campo("CODIGO_EMPRESA")));
    Escreve("ID_ESPECIE_COBRANCA", especie);
    auto linha = ConsultaAberta(
        QStringLiteral("SELECT DESCRICAO, VALIDA_MINIMO_PARCELAS, VALOR_MINIMO_PARCELA FROM "
                       "TELVO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA"),
        {{"ID_ESPECIE_COBRANCA", Variant(especie)}});
    // With no row for the species, each column reads as null, so the description is blanked and
    // does not keep the text of the species before it.
    const auto valor = [&linha](const char *c) {
        return linha->IsEmpty() ? Variant() : linha->FieldByName(QString::fromLatin1(c))->Value();
    };
    Escreve("DESCRICAO_ESPECIE_COBRANCA", valor("DESCRICAO"));
    Escreve("DESCR_VALOR_MIN_PARCELA",
            MinimoParcela(valor("VALIDA_MINIMO_PARCELAS"), valor("VALOR_MINIMO_PARCELA")));
    // The value came from the system, so both ways of changing it are closed: typing through
    // read-only, and the search through its button.
    DBEdit11->SetReadOnly(true);
    B_EspeciePagamento->SetEnabled(false);
}

// ---- customer -------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::B_ClienteClick(TObject *)
{
    // The focus moves to the customer field before the order is read, so a field being left can
    // run its own exit first and the search sees what that exit wrote.
    if (DBEdit4->CanFocus())
        DBEdit4->SetFocus();
    if (!F_PesquisaGlobal5)
        return;
    // The search has several shapes. Without the region filter it follows the agent if there is
    // one. With the filter and an agent, an order region such as 12 limits it to that region, and
    // a region of 0 limits it to the agent's own regions. With the filter and no agent it stays
    // open to any link.
    const bool porRegiao = vFiltro_digitacao_pedido == QLatin1String("R");
    const double regiao = NumeroOuZero(Campo("SEQUENCIAL_REGIAO_VENDA"));
    // The cast drops any fraction, and a null agent goes in as 0. Whether there is an agent at all
    // is therefore decided from the field's null state and not from this number.
    const double agente = static_cast<qint64>(NumeroOuZero(Campo("CODIGO_REPRESENTANTE")));
    bool doAgente = !Campo("CODIGO_REPRESENTANTE").IsNull();
    auto vinculo = pedido::RegiaoDoVinculo::Qualquer;
    if (porRegiao) {
        doAgente = !Campo("CODIGO_ENTIDADE_REPRESENTANTE").IsNull();
        if (doAgente && regiao != 0) {
            vinculo = pedido::RegiaoDoVinculo::DoPedido;
        } else if (doAgente) {
            vinculo = pedido::RegiaoDoVinculo::DoAgente;
            // The agent's regions are stored before the search opens, because this kind of link
            // takes them from that list and not from a parameter.
            CarregaRegioesDoAgente(Variant(agente));
        }
    }
    const QString sql = pedido::SqlPesquisaCliente(doAgente, vinculo);
    const Variant escolhido = F_PesquisaGlobal5->Open(
        sql,
        ParametrosDoTexto(sql, {{QStringLiteral("CODIGO_REPRESENTANTE"), Variant(agente)},
                                {QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), Variant(regiao)}}),
        1, 2, 3, pgWordSearch, {});
    if (escolhido.IsNull())
        return;
    Escreve("CODIGO_ENTIDADE_CLIENTE", escolhido);
    // With the region filter and a known agent, the customer's exit can check the link at once. In
    // the other cases BuscaRepresentanteCliente takes over from the chosen customer.
    if (porRegiao && doAgente)
        DBEdit4Exit(DBEdit4);
    else
        BuscaRepresentanteCliente();
}

void TF_DigitacaoPedidoDetalhe::DBEdit4KeyDown(TObject *, int &key, TShiftState)
{
    // F3 respects the lock: with the button disabled the key does nothing. Escape goes back to the
    // agent field, or to the panel when that field cannot take the focus.
    if (key == Qt::Key_F3 && B_Cliente->Enabled()) {
        B_Cliente->Click();
    } else if (key == Qt::Key_Escape) {
        if (DBEdit1->CanFocus())
            DBEdit1->SetFocus();
        else if (Panel_AgenteCliente->CanFocus())
            Panel_AgenteCliente->SetFocus();
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Exit(TObject *)
{
    if (DBEdit4->Text().trimmed().isEmpty()) {
        // Clearing the customer blanks what was derived from it, but only while the record can be
        // written. The entity id becomes 0 and not null, unlike the other two fields.
        if (Editando() || Inserindo()) {
            Escreve("CODIGO_CLIENTE", Variant());
            Escreve("NOME_CLIENTE", Variant());
            Escreve("ID_ENTIDADE_CLIENTE", Variant(0));
            vUf_Cliente.clear();
        }
        return;
    }
    // Without an agent the customer's link cannot be checked, so the agent is looked up first. The
    // test below reads the agent's box again because this call may have filled it.
    if (DBEdit1->Text().trimmed().isEmpty() && Alterado())
        BuscaRepresentanteCliente();
    // The new code is recorded before the checks, since ConfereVinculoCliente and
    // DefineRegiaoCliente compare it with vcodClienteAntigo to tell whether the order's region
    // still belongs to this customer.
    vcodClienteNovo = NumeroOuZero(Campo("CODIGO_ENTIDADE_CLIENTE"));
    if (!DBEdit1->Text().trimmed().isEmpty() && Alterado()) {
        // An unlinked customer ends the exit here through the abort, before any of its data or
        // defaults reach the order.
        ConfereVinculoCliente();
        if (!sair) {
            // The order of these steps matters. Loading the customer supplies the CODIGO_CLIENTE
            // that the later queries bind; the price table comes before the payment terms, which
            // are searched by table number; and the terms come before EscolheEspeciePadrao, which
            // searches by them. Swapping two of them would choose defaults from the previous
            // customer's values.
            CarregaClienteDigitado();
            DefineRegiaoCliente();
            EscolheCategoriaPadrao();
            EscolheTabelaPadrao();
            EscolheCondicaoPadrao();
            if (Editando() || Inserindo())
                EscolheEspecieDoCadastro();
            EscolheEspeciePadrao();
            ConfereEnderecoCliente();
            MostraSituacaoPagamento();
            AjustaAlturaSituacaoCliente();
            // If every value is already settled the item entry opens; otherwise the focus goes to
            // the first gap.
            if (!AbreEntradaItens())
                FocaPrimeiroFaltante();
            ConfiguraQuantidadeNegociada();
        }
    }
    Visualiza_Descontos();
    // These steps belong to a change of customer. The flag is lowered so that the credit limit
    // counts as not yet updated for the new one, and the default freight is loaded again.
    if (vcodClienteAntigo != vcodClienteNovo) {
        vExecutouAtualizacaoLimiteCredCliente = false;
        CarregaModalidadeFretePadrao();
    }
    if (!Campo("CODIGO_ENTIDADE_CLIENTE").ToString().trimmed().isEmpty())
        AtualizaCreditoCliente();
    // This comes last because it may abort, and a step placed after it would be skipped for an
    // inactive customer.
    ConfereClienteAtivo();
}

// A new re-invoicing order arrives with the report's destination customer
// typed in: the window resolves it as the customer's exit does, so its
// name, region and defaults are there before the user goes on. A refusal
// has shown its message; the window stays open on the customer.
void TF_DigitacaoPedidoDetalhe::ResolveClienteDoBoletim()
{
    if (!Inserindo() || Lista()->origem != QLatin1String("BO") || DBEdit4->Text().trimmed().isEmpty())
        return;
    // Only the abort of a refusal is absorbed. Any other exception, such as a database error,
    // still reaches the caller.
    try {
        DBEdit4Exit(DBEdit4);
    } catch (const EAbort &) {
    }
}

// This returns normally only when the customer is linked to the agent. Without the region filter
// the link alone is enough; with it, the customer must also fit the order's region or one of the
// agent's regions.
void TF_DigitacaoPedidoDetalhe::ConfereVinculoCliente()
{
    const Variant agente = Campo("CODIGO_REPRESENTANTE");
    const Variant entidade = Campo("CODIGO_ENTIDADE_CLIENTE");
    // In this mode a refused code stays in the field for the user to correct, whereas the refusal
    // at the end of the method empties it.
    if (vFiltro_digitacao_pedido != QLatin1String("R")) {
        if (!Existe(pedido::SqlClienteDoAgente(pedido::RegiaoDoVinculo::Qualquer),
                    {{"CODIGO_REPRESENTANTE", agente}, {"CODIGO_ENTIDADE", entidade}}))
            RecusaCampo(DBEdit4, QStringLiteral("Este Cliente não é deste Representante!"), mtWarning);
        return;
    }
    const double regiao = NumeroOuZero(Campo("SEQUENCIAL_REGIAO_VENDA"));
    bool vinculado = false;
    // The order's region counts only while the customer is the same. With region 12 and customer
    // 100 unchanged, the link is tested in region 12. After changing 100 to 200, region 12 may
    // belong to the former customer, so the agent's regions are used.
    if (regiao != 0 && vcodClienteAntigo == vcodClienteNovo) {
        vinculado = Existe(pedido::SqlClienteDoAgente(pedido::RegiaoDoVinculo::DoPedido),
                           {{"CODIGO_REPRESENTANTE", agente},
                            {"CODIGO_ENTIDADE", entidade},
                            {"SEQUENCIAL_REGIAO_VENDA", Variant(regiao)}});
    } else {
        // The stored list has to hold this agent's regions before the query below runs, as that
        // form of the link depends on it.
        CarregaRegioesDoAgente(agente);
        vinculado = Existe(pedido::SqlClienteDoAgente(pedido::RegiaoDoVinculo::DoAgente),
                           {{"CODIGO_REPRESENTANTE", agente}, {"CODIGO_ENTIDADE", entidade}});
    }
    if (vinculado)
        return;
    // The code is emptied before the refusal because RecusaCampo aborts and nothing after it would
    // run.
    Escreve("CODIGO_ENTIDADE_CLIENTE", Variant());
    RecusaCampo(DBEdit4,
                QStringLiteral("Este Cliente não é deste Representante ou o Cliente não pertence a Região de "
                               "Venda informada!"),
                mtWarning);
}

void TF_DigitacaoPedidoDetalhe::CarregaClienteDigitado()
{
    // The species of the previous customer is dropped, so the steps that choose a species later
    // start from an empty value.
    Escreve("ID_ESPECIE_COBRANCA", Variant());
    // Both queries are closed, given the new keys and reopened, since an open query would keep
    // showing the previous customer. Q_Cliente also depends on the company and stays open
    // afterwards: EscolheTabelaPadrao reads it.
    Q_Entidade->Close();
    Q_Entidade->ParamByName(QStringLiteral("CODIGO_ENTIDADE"))->SetValue(Campo("CODIGO_ENTIDADE_CLIENTE"));
    Q_Entidade->Open();
    Q_Cliente->Close();
    Q_Cliente->ParamByName(QStringLiteral("CODIGO_ENTIDADE"))->SetValue(Campo("CODIGO_ENTIDADE_CLIENTE"));
    Q_Cliente->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Campo("CODIGO_EMPRESA"));
    Q_Cliente->Open();
    const bool temCliente = !Q_Cliente->IsEmpty();
    // When the customer has no row, each column comes back as null, so the writes below blank the
    // previous customer's name, code and entity.
    const auto doCliente = [this, temCliente](const char *c) {
        return temCliente ? Q_Cliente->FieldByName(QString::fromLatin1(c))->Value() : Variant();
    };
    Escreve("CODIGO_CLIENTE", doCliente("CODIGO_CLIENTE"));
    Escreve("NOME_CLIENTE", doCliente("NOME"));
    vUf_Cliente = doCliente("UF").ToString();
    Escreve("ID_ENTIDADE_CLIENTE", doCliente("ID_ENTIDADE"));
    // The tab is tied to the state just read, so it hides again when a customer with another
    // state, or with none, follows.
    Tab_Exp->SetTabVisible(vUf_Cliente == QLatin1String("EX"));
    if (temCliente) {
        ExibeLimitesRede();
        Label20->SetCaption(doCliente("TIPO_LIMITE_PEDIDO").ToString() == QLatin1String("D")
                                ? QStringLiteral("Limite p/ Dia")
                                : QStringLiteral("Limite p/ Pedido"));
    }
    Visualiza_Descontos();
    Cliente_OK = true;
    CarregaLocalEntrega();
}

void TF_DigitacaoPedidoDetalhe::DefineRegiaoCliente()
{
    // A region already on the order is kept while the customer is unchanged. For a new customer it
    // is replaced even when it is not zero, because it came with the former one.
    if (NumeroOuZero(Campo("SEQUENCIAL_REGIAO_VENDA")) != 0 && vcodClienteAntigo == vcodClienteNovo)
        return;
    const Variant regiao =
        BuscaValor(QStringLiteral("TELVO_FIN.CLIENTE"), QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                   QStringLiteral("CODIGO_CLIENTE"), {}, Campo("CODIGO_CLIENTE"));
    Escreve("SEQUENCIAL_REGIAO_VENDA", regiao);
    // A null or zero region stops the whole customer exit, so no category, table, terms or species
    // is chosen for a customer without a region.
    if (NumeroOuZero(regiao) == 0) {
        MessageDlg(pedido::RecusaClienteSemRegiao(), mtInformation, mbOKOnly);
        Abort();
    }
    Escreve("REGIAO_VENDA", BuscaValor(QStringLiteral("TELVO_FIN.REGIAO_VENDA"), QStringLiteral("NOME"),
                                       QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), {}, regiao));
}

void TF_DigitacaoPedidoDetalhe::EscolheCategoriaPadrao()
{
    auto categorias =
        AbreCategorias(pedido::SqlCategoriasVenda(vFiltroCategoriaVenda, pedido::UsoCategorias::Padrao),
                       {{QStringLiteral("CODIGO_REPRESENTANTE"), Campo("CODIGO_REPRESENTANTE")},
                        {QStringLiteral("CODIGO_CLIENTE"), Campo("CODIGO_CLIENTE")}});
    // The same category may come in more than one row, so codes are counted and not rows. Rows 7
    // and 7 leave one choice and 7 is taken; rows 7 and 9 leave two, and then the first row is
    // taken only if it is marked as default.
    std::set<double> distintas;
    for (categorias->First(); !categorias->Eof(); categorias->Next())
        distintas.insert(categorias->Fields(0)->AsFloat());
    // The count left the cursor at the end. The default mark and the values written below are read
    // from the first row.
    categorias->First();
    const bool padrao =
        !categorias->IsEmpty() && categorias->FieldByName(QStringLiteral("Padrão"))->AsInteger() == 1;
    // On an order being edited, a category already chosen is kept; the default fills it only when
    // it is missing.
    if ((distintas.size() == 1 || padrao) &&
        (Inserindo() || NumeroOuZero(Campo("SEQUENCIAL_CATEGORIA_PEDIDO")) == 0)) {
        Escreve("SEQUENCIAL_CATEGORIA_PEDIDO", categorias->FieldByName(QStringLiteral("Código"))->Value());
        Escreve("DESCRICAO_CATEGORIA", categorias->FieldByName(QStringLiteral("Descrição"))->Value());
        // The exit checks the written category, sets up what depends on it and may refuse it,
        // which aborts the rest of the customer's exit too.
        DBEdit3Exit(DBEdit3);
    }
    // The flag is taken from the order itself, so it is also right when nothing was chosen here
    // and the order already had a category.
    Categoria_OK = NumeroOuZero(Campo("SEQUENCIAL_CATEGORIA_PEDIDO")) != 0;
}

void TF_DigitacaoPedidoDetalhe::EscolheTabelaPadrao()
{
    // For a customer with sections no table is chosen here and Secao_OK is left as it stands, so
    // the user still has to settle the section.
    if (!Q_Cliente->IsEmpty() && Q_Cliente->FieldByName(QStringLiteral("TEM_SECAO"))->AsInteger() != 0)
        return;
    Secao_OK = true;
    const Variant descentralizada(ParametroEmpresa("TABELA_PRECO_DESCENTRALIZADA"));
    // Takes the first row; the field stays open only when there is a choice.
    const auto toma = [this](TQuery &tabelas, int linhas) {
        Escreve("NUMERO_TABELA", tabelas.FieldByName(QStringLiteral("NUMERO_TABELA"))->Value());
        Escreve("DESCRICAO_TABELA_PRECO", tabelas.FieldByName(QStringLiteral("DESCRICAO"))->Value());
        AplicaTabela(tabelas);
        // One row locks the field on that table. Two or more rows fill it with the first and leave
        // it open for another choice.
        TravaCampo(DBEdit5, B_TabelaPreco, linhas < 2);
        TabelaPreco_OK = true;
    };
    auto doCliente =
        ConsultaAberta(pedido::SqlTabelasPadrao(true), {{"CODIGO_CLIENTE", Campo("CODIGO_CLIENTE")},
                                                        {"DESCENTRALIZADA", descentralizada},
                                                        {"CODIGO_EMPRESA", Campo("CODIGO_EMPRESA")}});
    if (!doCliente->IsEmpty())
        toma(*doCliente, doCliente->RecordCount());
    else
        TravaCampo(DBEdit5, B_TabelaPreco, false);
    // The agent's tables are consulted only if the order still has no table, whether the number
    // came from the customer's rows just now or was there before.
    if (!Campo("NUMERO_TABELA").IsNull())
        return;
    auto doAgente = ConsultaAberta(pedido::SqlTabelasPadrao(false),
                                   {{"CODIGO_REPRESENTANTE", Campo("CODIGO_REPRESENTANTE")},
                                    {"DESCENTRALIZADA", descentralizada},
                                    {"CODIGO_EMPRESA", Campo("CODIGO_EMPRESA")}});
    // The agent's table is taken only when it is the sole one; with several, none is suggested.
    // This differs from the customer's tables, where the first of several is filled in.
    if (doAgente->RecordCount() == 1)
        toma(*doAgente, 1);
    else
        TravaCampo(DBEdit5, B_TabelaPreco, false);
}

void TF_DigitacaoPedidoDetalhe::EscolheCondicaoPadrao()
{
    // The terms depend on the table as well as the customer, so NUMERO_TABELA must be settled
    // before this runs. It is read again at each call.
    const auto condicoes = [this](pedido::UsoCondicoes uso) {
        return ConsultaAberta(
            pedido::SqlCondicoesDoCliente(uso),
            {{"CODIGO_CLIENTE", Campo("CODIGO_CLIENTE")}, {"NUMERO_TABELA", Campo("NUMERO_TABELA")}});
    };
    const auto escreve = [this](TQuery &condicao) {
        Escreve("CODIGO_CONDICAO_PAGAMENTO",
                condicao.FieldByName(QStringLiteral("CODIGO_CONDICAO_PAGAMENTO"))->Value());
        Escreve("DESCRICAO_CONDICAO_PAGAMENTO", condicao.FieldByName(QStringLiteral("DESCRICAO"))->Value());
        Escreve("SEQUENCIAL_CONDICAO_PAGAMENTO",
                condicao.FieldByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"))->Value());
    };
    auto todas = condicoes(pedido::UsoCondicoes::Padrao);
    // A single possible condition is written, locked and marked as settled, with no need for the
    // user to visit the field.
    if (todas->RecordCount() == 1) {
        escreve(*todas);
        TravaCampo(DBEdit6, B_CondicaoPagamento, true);
        CondicaoPagamento_OK = true;
        return;
    }
    // With none or several, the principal condition is only a suggestion: it is written and the
    // field stays open, but the flag is not set here. DBEdit6Exit sets it once its checks pass.
    auto principal = condicoes(pedido::UsoCondicoes::Principal);
    if (!principal->IsEmpty())
        escreve(*principal);
    TravaCampo(DBEdit6, B_CondicaoPagamento, false);
}

void TF_DigitacaoPedidoDetalhe::EscolheEspecieDoCadastro()
{
    // The exit fills in the description and may refuse the species by aborting. The locking comes
    // after it, so a refused species does not leave the field closed to the user.
    const auto travaComSaida = [this](const Variant &especie) {
        Escreve("ID_ESPECIE_COBRANCA", especie);
        DBEdit11Exit(DBEdit11);
        DBEdit11->SetReadOnly(true);
        B_EspeciePagamento->SetEnabled(false);
    };
    auto doCliente = ConsultaAberta(pedido::SqlEspeciesDe(true),
                                    {{"CODIGO_CLIENTE", Variant(NumeroOuZero(DBEdit4->Text()))}});
    // The customer's single species wins. With no species registered, the system chooses if the
    // company is set so; failing that, the agent's single species is used. A customer with several
    // falls through all branches and is left to EscolheEspeciePadrao.
    if (doCliente->RecordCount() == 1) {
        travaComSaida(doCliente->Fields(0)->Value());
    } else if (doCliente->IsEmpty() && ParametroEmpresa("BUSCA_ESPECIE_COBRANCA_VENDA") != 0) {
        EscolheEspecieDoSistema();
    } else if (doCliente->IsEmpty()) {
        auto doAgente = ConsultaAberta(pedido::SqlEspeciesDe(false),
                                       {{"CODIGO_REPRESENTANTE", Variant(NumeroOuZero(DBEdit1->Text()))}});
        if (doAgente->RecordCount() == 1)
            travaComSaida(doAgente->Fields(0)->Value());
    }
}

void TF_DigitacaoPedidoDetalhe::EscolheEspeciePadrao()
{
    // The total is a member and is added up row by row below, so it must start from 0 for each
    // customer.
    especie_pagamento_cliente_padrao = 0;
    auto doCliente =
        ConsultaAberta(pedido::SqlEspeciesPermitidas(true),
                       {{"CODIGO_CLIENTE", Campo("CODIGO_CLIENTE")},
                        {"SEQUENCIAL_CONDICAO_PAGAMENTO", Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")}});
    // Repeated species count once: rows 3, 3 and 5 give two species, while rows 3 and 3 give one,
    // which is then locked in the field.
    std::set<double> distintas;
    for (doCliente->First(); !doCliente->Eof(); doCliente->Next()) {
        distintas.insert(doCliente->Fields(0)->AsFloat());
        especie_pagamento_cliente_padrao += doCliente->FieldByName(QStringLiteral("PADRAO"))->AsInteger();
    }
    doCliente->First();
    // The count outlives this method. The species search and DBEdit11Exit both use it to decide
    // whether to test against the customer's species or, when it is 0, the agent's.
    especie_pagamento_cliente = static_cast<int>(distintas.size());
    if (especie_pagamento_cliente == 1) {
        EscreveEspecie(*doCliente);
        TravaCampo(DBEdit11, B_EspeciePagamento, true);
        EspeciePagamento_OK = true;
        return;
    }
    if (especie_pagamento_cliente_padrao == 1)
        EscreveEspecie(*doCliente);
    // With more than one species or none, the field is open unless the company lets the system
    // choose the species.
    TravaCampo(DBEdit11, B_EspeciePagamento, ParametroEmpresa("BUSCA_ESPECIE_COBRANCA_VENDA") != 0);
    // The agent is asked only when the customer has at least two species and none marked as
    // default. The agent's species is then written if it is the only one.
    if (especie_pagamento_cliente <= 1 || especie_pagamento_cliente_padrao != 0)
        return;
    auto doAgente = ConsultaAberta(pedido::SqlEspeciesPermitidas(false),
                                   {{"CODIGO_REPRESENTANTE", Campo("CODIGO_REPRESENTANTE")}});
    if (doAgente->RecordCount() == 1)
        EscreveEspecie(*doAgente);
}

void TF_DigitacaoPedidoDetalhe::ConfereEnderecoCliente()
{
    const Variant cliente = Campo("CODIGO_CLIENTE");
    if (cliente.IsNull())
        return;
    // Both addresses are checked, the entity's first and then the customer's. An address with no
    // row is passed over, while the first one that is refused shows its message and aborts, so the
    // second is not read.
    for (const bool daEntidade : {true, false}) {
        auto endereco =
            ConsultaAberta(daEntidade ? pedido::SqlEnderecoEntidadeCliente() : pedido::SqlEnderecoCliente(),
                           {{"CODIGO_CLIENTE", cliente}});
        if (endereco->IsEmpty())
            continue;
        const auto lido = [&endereco](const char *c) {
            return endereco->FieldByName(QString::fromLatin1(c))->Value();
        };
        if (const auto recusa = pedido::RecusaEndereco(
                {lido("CEP"), lido("ID_CIDADE"), lido("CIDADE"), lido("CODIGO_MUNICIPIO_IBGE")},
                daEntidade)) {
            MessageDlg(*recusa, mtWarning, mbOKOnly);
            Abort();
        }
    }
}

void TF_DigitacaoPedidoDetalhe::ConfereClienteAtivo()
{
    // Without an accepted customer there is no code to look up, as when the exit ran on an order
    // still lacking one.
    if (!Cliente_OK)
        return;
    const Variant entidade = BuscaValor(QStringLiteral("TELVO_FIN.CLIENTE"), QStringLiteral("id_entidade"),
                                        QStringLiteral("codigo_cliente"), {}, Campo("CODIGO_CLIENTE"));
    // Only the answer 1 lets the exit go on; any other shows the message and aborts.
    if (EntidadeAtiva(NumeroOuZero(entidade)) == 1)
        return;
    MessageDlg(
        QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
                       "Entidades! "),
        mtError, mbOKOnly);
    Abort();
}

// ---- category -------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::B_CategoriaClick(TObject *)
{
    if (DBEdit3->CanFocus())
        DBEdit3->SetFocus();
    if (!F_PesquisaGlobal5)
        return;
    const QString sql = pedido::SqlCategoriasVenda(vFiltroCategoriaVenda, pedido::UsoCategorias::Pesquisa);
    // A null code is bound as 0 and a fraction is cut off, so the search gets a whole number for
    // both the agent and the customer.
    const auto inteiro = [this](const char *c) {
        return Variant(static_cast<double>(static_cast<qint64>(NumeroOuZero(Campo(c)))));
    };
    EscolheNaPesquisa(
        {sql,
         ParametrosDoTexto(sql, {{QStringLiteral("CODIGO_REPRESENTANTE"), inteiro("CODIGO_REPRESENTANTE")},
                                 {QStringLiteral("CODIGO_CLIENTE"), inteiro("CODIGO_CLIENTE")},
                                 {QStringLiteral("CODIGO_EMPRESA"), Campo("CODIGO_EMPRESA")}})},
        1, 2, "SEQUENCIAL_CATEGORIA_PEDIDO", DBEdit3);
}

void TF_DigitacaoPedidoDetalhe::DBEdit3Exit(TObject *)
{
    if (DBEdit3->Text().trimmed().isEmpty()) {
        if (Editando() || Inserindo())
            Escreve("DESCRICAO_CATEGORIA", Variant());
        return;
    }
    // Blank text has already left the method; a code that reads as 0 skips the checks but still
    // passes through the display updates at the end.
    const double categoria = NumeroOuZero(DBEdit3->Text());
    if (categoria != 0 && Alterado()) {
        ConfiguraAbasCategoria();
        Escreve("DESCRICAO_CATEGORIA",
                BuscaValor(QStringLiteral("TELVO_VEN.CATEGORIA_PEDIDO"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), QStringLiteral("ativa = 1"),
                           Variant(categoria)));
        // Active categories open to the agent or the customer; a restricted
        // one is accepted typed even where the search hides it.
        auto encontrada =
            AbreCategorias(pedido::SqlCategoriasVenda(vFiltroCategoriaVenda, pedido::UsoCategorias::Uma),
                           {{QStringLiteral("CODIGO_REPRESENTANTE"), Campo("CODIGO_REPRESENTANTE")},
                            {QStringLiteral("CODIGO_CLIENTE"), Campo("CODIGO_CLIENTE")},
                            {QStringLiteral("PEDIDO"), Variant(categoria)}});
        Categoria_OK = !encontrada->IsEmpty();
        AtualizaCreditoCliente();
        // The first test guards the second: with no category found there is no row to read.
        const bool faltantes =
            Categoria_OK &&
            encontrada->FieldByName(QStringLiteral("FATURAMENTO_PRODUTO_FALTA"))->AsInteger() == 1;
        // The return note makes sense only for a category that bills missing products, so moving
        // to another one removes the note already given.
        if (!faltantes)
            Escreve("NOTA_DEVOLUCAO", Variant());
        pnlNotaDevolucao->SetVisible(faltantes);
        // Showing the panel makes the note a pending value: AbreEntradaItens will not open the
        // items until this flag is raised again. Hiding it raises the flag at once.
        NotaDevolucao_Ok = !faltantes;
        // The refusal comes after the panel, the note and the flags are set, because it aborts and
        // the screen would otherwise still show the previous category's state.
        if (!Categoria_OK)
            RecusaCampo(
                DBEdit3,
                QStringLiteral("Categoria não localizada! Verifique se a Categoria pertence a este Cliente "
                               "ou Representante, ou se está ativa!"),
                mtWarning);
        gbConsultaSefaz->SetVisible(ativaConsultaSEFAZ(categoria));
        AbreEntradaItens();
    }
    ExibeNumeroNotaReservado();
    AjustaAlturaPaineis();
    // The category is one of the values the system's choice of species depends on, so a change
    // here calls for choosing again.
    if (ParametroEmpresa("BUSCA_ESPECIE_COBRANCA_VENDA") == 1 && Alterado())
        EscolheEspecieDoSistema();
}

// ---- price table ----------------------------------------------------------

itempedido::SqlComParametros TF_DigitacaoPedidoDetalhe::alimentaSqlTabelaPreco(const QString &pTipo)
{
    const Variant cliente = Campo("CODIGO_CLIENTE");
    // This query is opened only to learn whether the customer has tables of its own. If so, the
    // same statement is returned for the search and the agent's tables are not offered at all.
    auto proprias = ConsultaAberta(pedido::SqlTabelasPrecoCliente(), {{"CODIGO_CLIENTE", cliente}});
    if (!proprias->IsEmpty())
        return {pedido::SqlTabelasPrecoCliente(), {{QStringLiteral("CODIGO_CLIENTE"), cliente}}};
    const bool descentralizada = ParametroEmpresa("TABELA_PRECO_DESCENTRALIZADA") == 1;
    itempedido::SqlComParametros tabelas{
        pedido::SqlTabelasPrecoAgente(pTipo == QLatin1String("L"), descentralizada),
        {{QStringLiteral("CODIGO_REPRESENTANTE"), Campo("CODIGO_REPRESENTANTE")}}};
    // The company is bound only when tables are decentralised, matching the form of the statement
    // chosen above with the same flag.
    if (descentralizada)
        tabelas.parametros.emplace_back(QStringLiteral("CODIGO_EMPRESA"), Campo("CODIGO_EMPRESA"));
    return tabelas;
}

void TF_DigitacaoPedidoDetalhe::B_TabelaPrecoClick(TObject *)
{
    // The search below is built from the order's customer, agent and company, so the focus moves
    // first and a pending exit can finish writing them.
    if (DBEdit5->CanFocus())
        DBEdit5->SetFocus();
    if (!F_PesquisaGlobal5)
        return;
    EscolheNaPesquisa(alimentaSqlTabelaPreco(QStringLiteral("L")), 2, 1, "NUMERO_TABELA", DBEdit5);
}

void TF_DigitacaoPedidoDetalhe::DBEdit5Exit(TObject *)
{
    if (DBEdit5->Text().trimmed().isEmpty()) {
        if (Editando() || Inserindo())
            Escreve("DESCRICAO_TABELA_PRECO", Variant());
        return;
    }
    const Variant numero(NumeroOuZero(DBEdit5->Text()));
    // A code that reads as 0, or an order with no changes, leaves the table, its flag and the item
    // columns as they are.
    if (numero.ToDouble() == 0 || !Alterado())
        return;
    // The blocked state is tested before ownership, so a blocked table is reported as blocked even
    // when it also belongs to neither the customer nor the agent. A table with no state row passes
    // on to the next test.
    auto situacao = ConsultaAberta(itempedido::SqlSituacaoTabela(), {{"NUMERO_TABELA", numero}});
    if (!situacao->IsEmpty() && situacao->Fields(0)->AsString() == QLatin1String("B"))
        RecusaCampo(DBEdit5,
                    QStringLiteral("Não é possível realizar esta operação com uma Tabela Bloqueada!"),
                    mtWarning);
    const bool descentralizada = ParametroEmpresa("TABELA_PRECO_DESCENTRALIZADA") == 1;
    if (PrimeiroValor(itempedido::SqlTabelaDoClienteOuRepresentante(),
                      {{"NUMERO_TABELA", numero},
                       {"DESCENTRALIZADA", Variant(descentralizada ? 1 : 0)},
                       {"CODIGO_EMPRESA", Campo("CODIGO_EMPRESA")},
                       {"CODIGO_CLIENTE", Campo("CODIGO_CLIENTE")},
                       {"CODIGO_REPRESENTANTE", Campo("CODIGO_REPRESENTANTE")}})
            .ToDouble() == 0)
        RecusaCampo(DBEdit5,
                    QStringLiteral("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!"),
                    mtWarning);
    const bool comIndice = v_codigo_pais_empresa == 5860;
    // The company enters the lookup for either reason: decentralised tables, or a company whose
    // tables carry an index.
    const bool daEmpresa = descentralizada || comIndice;
    auto tabela =
        daEmpresa ? ConsultaAberta(pedido::SqlTabelaPorNumero(true),
                                   {{"NUMERO_TABELA", numero}, {"CODIGO_EMPRESA", Campo("CODIGO_EMPRESA")}})
                  : ConsultaAberta(pedido::SqlTabelaPorNumero(false), {{"NUMERO_TABELA", numero}});
    if (!tabela->IsEmpty()) {
        AplicaTabela(*tabela);
        Escreve("TIPO_PRECO", tabela->FieldByName(QStringLiteral("TIPO_PRECO"))->Value());
    }
    // With no row the description is blanked, while the price type and quantity settings keep
    // their earlier values.
    Escreve("DESCRICAO_TABELA_PRECO",
            tabela->IsEmpty() ? Variant() : tabela->FieldByName(QStringLiteral("DESCRICAO"))->Value());
    if (comIndice) {
        auto indice = ConsultaAberta(
            pedido::SqlIndiceDaTabela(),
            {{"NUMERO_TABELA", numero}, {"CODIGO_EMPRESA", Variant(Campo("CODIGO_EMPRESA").ToString())}});
        // The index is set to 0 when the table has none, so the index of a table chosen before
        // does not linger.
        IndiceMoedaTabela =
            indice->IsEmpty() ? 0 : indice->FieldByName(QStringLiteral("CODIGO_INDICE"))->AsFloat();
        // The index row has the last word: a description "Varejo" with index "Dólar" becomes
        // "Varejo - Dólar", and the quantity settings are applied again from this row over those
        // of the table.
        if (!indice->IsEmpty()) {
            Escreve("DESCRICAO_TABELA_PRECO",
                    indice->FieldByName(QStringLiteral("DESCRICAO"))->AsString() + QStringLiteral(" - ") +
                        indice->FieldByName(QStringLiteral("DESCRICAO_INDICE"))->AsString());
            AplicaTabela(*indice);
        }
    }
    // Both refusals abort, so reaching this line means the table is neither blocked nor foreign to
    // the customer and agent.
    TabelaPreco_OK = true;
    ConfiguraQuantidadeNegociada();
    AbreEntradaItens();
}

bool TF_DigitacaoPedidoDetalhe::ValidaTabelaPreco()
{
    // A setting that is absent, empty or unreadable counts as not in use. Null and empty are
    // tested before the conversion, and any exception along the way gives false as well.
    try {
        const Variant usa = ValorConfiguracao(QStringLiteral("UTILIZA_TABELA_PRECO"));
        return !usa.IsNull() && !usa.ToString().isEmpty() && usa.ToInt() == 1;
    } catch (...) {
        return false;
    }
}

// ---- payment terms --------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::B_CondicaoPagamentoClick(TObject *)
{
    if (DBEdit6->CanFocus())
        DBEdit6->SetFocus();
    if (!F_PesquisaGlobal5)
        return;
    // The price table narrows the list along with the customer and company, so the search offers
    // terms in line with what DBEdit6Exit checks afterwards.
    EscolheNaPesquisa({pedido::SqlCondicoesDoCliente(pedido::UsoCondicoes::Pesquisa),
                       {{QStringLiteral("CODIGO_CLIENTE"), Campo("CODIGO_CLIENTE")},
                        {QStringLiteral("NUMERO_TABELA"), Campo("NUMERO_TABELA")},
                        {QStringLiteral("CODIGO_EMPRESA"), Campo("CODIGO_EMPRESA")}}},
                      2, 1, "CODIGO_CONDICAO_PAGAMENTO", DBEdit6);
}

void TF_DigitacaoPedidoDetalhe::DBEdit6Exit(TObject *)
{
    // The code is handled as text throughout and not turned into a number, so a code with letters
    // or leading zeros is looked up exactly as typed, apart from outer spaces.
    const QString texto = DBEdit6->Text().trimmed();
    if (texto.isEmpty()) {
        if (Editando() || Inserindo()) {
            Escreve("DESCRICAO_CONDICAO_PAGAMENTO", Variant());
            Escreve("SEQUENCIAL_CONDICAO_PAGAMENTO", Variant());
        }
        return;
    }
    const QString tabela = QStringLiteral("TELVO_VEN.CONDICAO_PAGAMENTO");
    const QString chave = QStringLiteral("CODIGO_CONDICAO_PAGAMENTO");
    // The user types the code, but the sequential found here is what the order stores and what the
    // three checks below use.
    const Variant sequencial =
        BuscaValor(tabela, QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"), chave, {}, Variant(texto));
    // "0" of no condition is the empty code.
    if ((sequencial.IsNull() && texto == QLatin1String("0")) || !Alterado())
        return;
    Escreve("DESCRICAO_CONDICAO_PAGAMENTO",
            BuscaValor(tabela, QStringLiteral("DESCRICAO"), chave, {}, Variant(texto)));
    Escreve("SEQUENCIAL_CONDICAO_PAGAMENTO", sequencial);
    // The terms must be allowed for the customer, have instalments and belong to the order's price
    // table, tested in that order; the first failure shows its own message and aborts. The null
    // control leaves the focus alone.
    if (!Existe(pedido::SqlCondicaoDaSituacao(), {{"CONDICAO", sequencial},
                                                  {"CODIGO_CLIENTE", Campo("CODIGO_CLIENTE")},
                                                  {"CODIGO_EMPRESA", Campo("CODIGO_EMPRESA")}}))
        RecusaCampo(nullptr, QStringLiteral("Esta Condição de Pagamento não é autorizada para este Cliente!"),
                    mtError);
    if (!Existe(pedido::SqlCondicaoTemParcelas(), {{"CONDICAO", sequencial}}))
        RecusaCampo(nullptr, QStringLiteral("Esta Condição de Pagamento não possui parcelas cadastradas !"),
                    mtWarning);
    if (!Existe(pedido::SqlCondicaoDaTabela(),
                {{"NUMERO_TABELA", Campo("NUMERO_TABELA")}, {"CONDICAO", sequencial}}))
        RecusaCampo(nullptr,
                    QStringLiteral("Esta Condição de Pagamento não está cadastrada para a tabela de preço "
                                   "informada !"),
                    mtWarning);
    // The flag is raised only after all three checks, and before AbreEntradaItens, which reads it.
    CondicaoPagamento_OK = true;
    AbreEntradaItens();
    Visualiza_Descontos();
    AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::HabilitaCondicaoPagamento()
{
    // The terms are open at 0 items and locked from the first one on. Calling this again after the
    // last item is removed opens them.
    TravaCampo(DBEdit6, B_CondicaoPagamento,
               QuantidadeItensPedido(Campo("SEQUENCIAL_PEDIDO").ToDouble()) > 0);
}

void TF_DigitacaoPedidoDetalhe::B_EspeciePagamentoClick(TObject *)
{
    if (DBEdit11->CanFocus())
        DBEdit11->SetFocus();
    // When the system chooses the species there is nothing to search for, so the button ends here.
    if (ParametroEmpresa("BUSCA_ESPECIE_COBRANCA_VENDA") != 0 || !F_PesquisaGlobal5)
        return;
    const bool doCliente = especie_pagamento_cliente != 0;
    const QString sql = pedido::SqlPesquisaEspecie(doCliente);
    // The list belongs to the customer or to the agent, never both, so one of the two codes is
    // bound next to the payment terms. Terms not yet chosen go in as 0.
    const ParametrosPesquisa parametros{
        doCliente ? ParametrosPesquisa::value_type{QStringLiteral("CODIGO_CLIENTE"), Campo("CODIGO_CLIENTE")}
                  : ParametrosPesquisa::value_type{QStringLiteral("CODIGO_REPRESENTANTE"),
                                                   Campo("CODIGO_REPRESENTANTE")},
        {QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"),
         Variant(NumeroOuZero(Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")))}};
    auto especies = ModuleQuery(sql);
    for (const auto &[nome, valor] : parametros)
        especies->ParamByName(nome)->SetValue(valor);
    especies->Open();
    // The query is run once beforehand so that an empty list gives a message naming whose species
    // are missing, and not a blank search window. The same statement and values then go to the
    // search.
    if (especies->IsEmpty())
        RecusaCampo(nullptr,
                    doCliente
                        ? QStringLiteral("As Espécies de Cobrança permitidas neste Cliente não estão "
                                         "cadastradas na Condição, verifique!")
                        : QStringLiteral("As Espécies de Cobrança permitidas neste Representante não estão "
                                         "cadastradas na Condição, verifique!"),
                    mtWarning);
    EscolheNaPesquisa({sql, parametros}, 2, 1, "ID_ESPECIE_COBRANCA", DBEdit11);
}

void TF_DigitacaoPedidoDetalhe::DBEdit11Exit(TObject *)
{
    if (DBEdit11->Text().trimmed().isEmpty()) {
        if (Editando() || Inserindo())
            for (const char *c :
                 {"DESCRICAO_ESPECIE_COBRANCA", "TIPO_ESPECIE_COBRANCA", "DESCR_VALOR_MIN_PARCELA"})
                Escreve(c, Variant());
        return;
    }
    const Variant especie(NumeroOuZero(DBEdit11->Text()));
    if (especie.ToDouble() == 0 || !Alterado())
        return;
    // The species is looked up through the payment terms, so without terms this step is skipped,
    // description included, and just the test against the customer or agent below remains.
    if (NumeroOuZero(Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")) > 0) {
        auto linha =
            ConsultaAberta(pedido::SqlEspeciePermitida(),
                           {{"ID_ESPECIE_COBRANCA", especie},
                            {"SEQUENCIAL_CONDICAO_PAGAMENTO", Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")}});
        if (linha->IsEmpty()) {
            // The texts of the earlier species are erased first, because the refusal aborts and
            // they would stay beside a code they do not describe.
            Escreve("DESCRICAO_ESPECIE_COBRANCA", Variant());
            Escreve("DESCR_VALOR_MIN_PARCELA", Variant());
            RecusaCampo(
                nullptr,
                QStringLiteral("Essa Espécie Cobrança não localizada ou não permitida para a Condição de "
                               "Pagamento!"),
                mtWarning);
        }
        const auto valor = [&linha](const char *c) {
            return linha->FieldByName(QString::fromLatin1(c))->Value();
        };
        Escreve("DESCRICAO_ESPECIE_COBRANCA", valor("DESCRICAO"));
        Escreve("TIPO_ESPECIE_COBRANCA", valor("TIPO"));
        Escreve("DESCR_VALOR_MIN_PARCELA",
                MinimoParcela(valor("VALIDA_MINIMO_PARCELAS"), valor("VALOR_MINIMO_PARCELA")));
    }
    // A species chosen by the system is not tested against the customer's or agent's list.
    // Otherwise the list is picked by the same count the search button uses, so typed and searched
    // values follow one rule.
    if (ParametroEmpresa("BUSCA_ESPECIE_COBRANCA_VENDA") == 0) {
        const bool doCliente = especie_pagamento_cliente != 0;
        const bool permitida =
            doCliente ? Existe(pedido::SqlEspecieE(true), {{"ID_ESPECIE_COBRANCA", especie},
                                                           {"CODIGO_CLIENTE", Campo("CODIGO_CLIENTE")}})
                      : Existe(pedido::SqlEspecieE(false),
                               {{"ID_ESPECIE_COBRANCA", especie},
                                {"CODIGO_REPRESENTANTE", Campo("CODIGO_REPRESENTANTE")}});
        if (!permitida)
            RecusaCampo(nullptr,
                        doCliente
                            ? QStringLiteral("Essa Espécie Cobrança não é autorizada para este Cliente!")
                            : QStringLiteral("Essa Espécie Cobrança não é deste Representante!"),
                        mtWarning);
    }
    EspeciePagamento_OK = true;
    // This needs the type written further up for the new species. The waiting text goes in only
    // when the order has no card status, so a status recorded earlier is not overwritten.
    if (Campo("TIPO_ESPECIE_COBRANCA").ToString() == QLatin1String("CT") && (Editando() || Inserindo()) &&
        Campo("DESCRICAO_CARTAO_SITUACAO").IsNull())
        Escreve("DESCRICAO_CARTAO_SITUACAO", Variant(QStringLiteral("Aguardando geração do link.")));
    // The panel is refreshed after the status is written, so it shows the text of the species just
    // accepted.
    MostraSituacaoPagamento();
    AjustaAlturaSituacaoCliente();
    AbreEntradaItens();
    if (CheckBox1->CanFocus())
        CheckBox1->SetFocus();
}

void TF_DigitacaoPedidoDetalhe::MostraSituacaoPagamento()
{
    // The panel follows the species type both ways: changing from "CT" to another type hides it
    // again.
    pnlSituacaoPagamento->SetVisible(Campo("TIPO_ESPECIE_COBRANCA").ToString() == QLatin1String("CT"));
    // An order whose card link was never made shows so from its opening,
    // without the opening writing it into the order.
    const QString situacao = Campo("DESCRICAO_CARTAO_SITUACAO").ToString();
    txtSituacaoPagamento->SetCaption(situacao.isEmpty() ? QStringLiteral("Aguardando geração do link.")
                                                        : situacao);
}

void TF_DigitacaoPedidoDetalhe::DBEdit12Exit(TObject *)
{
    // The null test looks at the order's field, so clearing the customer's order number does not
    // send an update.
    if (!PermiteAlterarPedidoCliente() || Campo("PEDIDO_CLIENTE").IsNull())
        return;
    // The number goes to the database at once by its own update, without waiting for the order to
    // be saved. That lets it be corrected where PermiteAlterarPedidoCliente agrees, and only the
    // order with this sequential is addressed.
    pedido::validacao::Executa(
        pedido::SqlAlteraPedidoCliente(),
        {{"PEDIDO_CLIENTE", Variant(DBEdit12->Text())}, {"sequencial_pedido", Campo("SEQUENCIAL_PEDIDO")}});
}
