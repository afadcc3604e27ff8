// The order list's checks before every post of the order header: refusals
// with their message and focus, and the columns the save derives. Also the
// customer's taxpayer-registry status, asked by the checks and the record
// window.

#include "U_DigitacaoPedido.h"

#include "ConsultaPedido.h"
#include "DetalheValidacao.h"
#include "PedidoValidacao.h"
#include "PedidoRegras.h"
#include "PedidoValidacaoSQL.h"
#include "RegistroSefaz.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "Formatting.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"

#include <utility>

namespace pedido::validacao {

// Empty or 0.
bool Vazio(const Variant &valor)
{
    return valor.IsNull() || valor.ToString().isEmpty() || (valor.IsNumeric() && valor.ToDouble() == 0);
}

} // namespace pedido::validacao

using namespace pedido::validacao;

// Does not return to its caller: after the message and the optional focus, Abort raises the silent
// exception that stops the post. The focus target is a control name, and it is skipped when no
// record window is attached.
void TF_DigitacaoPedido::RecusaGravacao(const QString &texto, TMsgDlgType tipo, const QString &foco)
{
    MessageDlg(texto, tipo, mbOKOnly);
    if (!foco.isEmpty() && DetalheValidacao)
        DetalheValidacao->FocaCampo(foco);
    Abort();
}

namespace pedido::validacao {

// The header's checks before a post of one order row, as an ordered list of
// named steps. A step refuses through the window, which aborts the post; the
// columns a step derives are read by the steps after it. The steps stay
// beside the list because they refuse through it (the message, the record
// window's focus, the abort) and read its session, settings and the record
// window's side; the rules they apply that need neither are PedidoValidacao's.
class GravacaoCabecalho
{
public:
    GravacaoCabecalho(TF_DigitacaoPedido &janela, TDataSet *dados);
    void Verifica();

private:
    using Passo = void (GravacaoCabecalho::*)();

    // Columns are looked up in the row at each call, so a value written by one step is what the
    // following steps read.
    TField *Campo(const char *nome) const { return dados_->FieldByName(QString::fromLatin1(nome)); }
    Variant Valor(const char *nome) const { return Campo(nome)->AsVariant(); }
    // Writes into the row being posted; the value is stored by that same post, so no step posts by
    // itself.
    void Atribui(const char *nome, const Variant &valor) const { Campo(nome)->SetValue(valor); }
    // Changed since it was read; a new row has no stored values.
    bool Mudou(const char *nome) const { return !novo_ && !(Campo(nome)->OldValue() == Valor(nome)); }
    // The steps rely on this never returning: code after a refusal, such as the assignment in
    // RegiaoDoCliente, may assume that the refused condition is false.
    [[noreturn]] void Recusa(const QString &texto, TMsgDlgType tipo, const QString &foco = {})
    {
        janela_.RecusaGravacao(texto, tipo, foco);
    }
    int Permissao(const char *coluna) const;
    // A flag of the order's category, read once for the steps that ask.
    int FlagCategoria(const char *coluna);

    void CategoriaAtiva();
    void TipoFretePelaModalidade();
    void GrupoIcmsDosItens();
    void EnderecoDoCliente();
    void RegiaoDoCliente();
    void NumeroNotaReservado();
    void RegiaoDoUsuario();
    void EquipeDeVenda();
    void AgenteDoPedido();
    void PedidoDuplicado();
    void ClienteBloqueado();
    void ClienteDoRepresentante();
    void ChaveTabelaPreco();
    void TabelaBloqueada();
    void TabelaDoRepresentante();
    void ChaveCondicaoPagamento();
    void CondicaoPagamento();
    void EspecieCobranca();
    void RegrasDaRegiao();
    void CategoriaPermitida();
    void ClienteAtivoDoAgente();
    void ConsistenciaEntradaDaCategoria();
    void LimitesDeCredito();
    void TetoDosDescontos();
    void LocalEntrega();
    void SecaoComercial();
    void SuframaVencida();
    void PedidoPlataformaAgrupado();
    void NotaTransmitida();
    void PortoDeExportacao();
    void SituacaoSefazCliente();
    void SituacaoSefazRemessa();
    void OrigemRefaturamento();
    void DescontosDoAcordo();
    void NotaDevolucao();
    void SetorDaRegiao();
    void DistribuicaoRede();
    void DataEntregaDoLayout();
    void ClienteEAgenteAtivos();
    void FreteDoCliente();

    // The order of the checks is the order of their refusals.
    static constexpr Passo kPassos[] = {
        &GravacaoCabecalho::CategoriaAtiva,        &GravacaoCabecalho::TipoFretePelaModalidade,
        &GravacaoCabecalho::GrupoIcmsDosItens,     &GravacaoCabecalho::EnderecoDoCliente,
        &GravacaoCabecalho::RegiaoDoCliente,       &GravacaoCabecalho::NumeroNotaReservado,
        &GravacaoCabecalho::RegiaoDoUsuario,       &GravacaoCabecalho::EquipeDeVenda,
        &GravacaoCabecalho::AgenteDoPedido,        &GravacaoCabecalho::PedidoDuplicado,
        &GravacaoCabecalho::ClienteBloqueado,      &GravacaoCabecalho::ClienteDoRepresentante,
        &GravacaoCabecalho::ChaveTabelaPreco,      &GravacaoCabecalho::TabelaBloqueada,
        &GravacaoCabecalho::TabelaDoRepresentante, &GravacaoCabecalho::ChaveCondicaoPagamento,
        &GravacaoCabecalho::CondicaoPagamento,     &GravacaoCabecalho::EspecieCobranca,
        &GravacaoCabecalho::RegrasDaRegiao,        &GravacaoCabecalho::CategoriaPermitida,
        &GravacaoCabecalho::ClienteAtivoDoAgente,  &GravacaoCabecalho::ConsistenciaEntradaDaCategoria,
        &GravacaoCabecalho::LimitesDeCredito,      &GravacaoCabecalho::TetoDosDescontos,
        &GravacaoCabecalho::LocalEntrega,          &GravacaoCabecalho::SecaoComercial,
        &GravacaoCabecalho::SuframaVencida,        &GravacaoCabecalho::PedidoPlataformaAgrupado,
        &GravacaoCabecalho::NotaTransmitida,       &GravacaoCabecalho::PortoDeExportacao,
        &GravacaoCabecalho::SituacaoSefazCliente,  &GravacaoCabecalho::SituacaoSefazRemessa,
        &GravacaoCabecalho::OrigemRefaturamento,   &GravacaoCabecalho::DescontosDoAcordo,
        &GravacaoCabecalho::NotaDevolucao,         &GravacaoCabecalho::SetorDaRegiao,
        &GravacaoCabecalho::DistribuicaoRede,      &GravacaoCabecalho::DataEntregaDoLayout,
        &GravacaoCabecalho::ClienteEAgenteAtivos,  &GravacaoCabecalho::FreteDoCliente,
    };

    // The window whose post is being checked; it is held by reference and must outlive this
    // object, which lasts for one post.
    TF_DigitacaoPedido &janela_;
    TDataSet *const dados_;
    // Null when no record window is attached, so the steps test it before use; several checks are
    // skipped in that case.
    DetalheValidacao *const detalhe_;
    // Fixed at construction from the dataset's state. It must stay declared after dados_ and
    // before categoriaMudou_, because members are initialised in declaration order and Mudou()
    // reads both dados_ and novo_.
    const bool novo_;
    const bool categoriaMudou_;
    // The company chosen in the list's combo box. It is separate from the order's own
    // CODIGO_EMPRESA, which other steps pass to their queries, so the two must not be swapped.
    const Variant empresaLista_;
    const bool porRegiao_;
    const bool porEquipe_;
    // Filled by the first FlagCategoria call and kept for the rest of the post. That holds because
    // no step here assigns the category; one that did would have to reset it.
    std::unique_ptr<TQuery> flagsCategoria_;
};

// The region and team modes come from one filter value, "R" or "E", so they cannot both be on, and
// another value turns both off.
GravacaoCabecalho::GravacaoCabecalho(TF_DigitacaoPedido &janela, TDataSet *dados)
    : janela_(janela), dados_(dados), detalhe_(janela.DetalheValidacao), novo_(dados->State() == dsInsert),
      categoriaMudou_(Mudou("SEQUENCIAL_CATEGORIA_PEDIDO")), empresaLista_(janela.ComboEmpresa->KeyValue()),
      porRegiao_(janela.vFiltro_digitacao_pedido == QStringLiteral("R")),
      porEquipe_(janela.vFiltro_digitacao_pedido == QStringLiteral("E"))
{}

// Runs the steps in table order and ends at the first refusal, because a refusal leaves by
// exception. The order also carries data: ChaveTabelaPreco must precede the checks of the table's
// key, ChaveCondicaoPagamento must precede CondicaoPagamento and EspecieCobranca, and
// SecaoComercial must precede DescontosDoAcordo. When a step is added, place it after those whose
// columns it reads.
void GravacaoCabecalho::Verifica()
{
    for (const Passo passo : kPassos)
        (this->*passo)();
}

// A permission query that is closed or has no row reads as 0, so an unknown permission counts as
// not granted.
int GravacaoCabecalho::Permissao(const char *coluna) const
{
    TQuery *permissoes = janela_.Q_VerificaPermissao;
    return permissoes->Active() && !permissoes->IsEmpty()
               ? permissoes->FieldByName(QString::fromLatin1(coluna))->AsInteger()
               : 0;
}

// A category without a row gives 0 for its flags. Only the current category is answered here; the
// former one needs its own query, as in ConsistenciaEntradaDaCategoria.
int GravacaoCabecalho::FlagCategoria(const char *coluna)
{
    if (!flagsCategoria_)
        flagsCategoria_ = ConsultaAberta(pedido::SqlFlagsCategoria(),
                                         {{"CATEGORIA", Valor("SEQUENCIAL_CATEGORIA_PEDIDO")}});
    return flagsCategoria_->IsEmpty()
               ? 0
               : flagsCategoria_->FieldByName(QString::fromLatin1(coluna))->AsInteger();
}

void GravacaoCabecalho::CategoriaAtiva()
{
    // An order already stored under a category can still be saved after that category is
    // deactivated, as long as the category itself does not change.
    if ((novo_ || categoriaMudou_) &&
        !CategoriaPedidoAtiva(Valor("SEQUENCIAL_CATEGORIA_PEDIDO").ToDouble())) {
        if (detalhe_)
            detalhe_->FocaCampo(QStringLiteral("DBEdit3"));
        // This step shows no text of its own; it only moves the focus and stops the post.
        Abort();
    }
}

void GravacaoCabecalho::TipoFretePelaModalidade()
{
    // Derived again on every post, so TIPO_FRETE follows the modality and a value set elsewhere is
    // overwritten.
    Atribui("TIPO_FRETE", Variant(pedido::TipoFrete(Valor("CODIGO_MODALIDADE_FRETE").ToInt())));
}

// Every item's tax group must go to the customer's region under the new category.
void GravacaoCabecalho::GrupoIcmsDosItens()
{
    // Only a stored order moved to another, non-null category is examined; the items then have to
    // fit the new category and the order's region.
    if (novo_ || Valor("SEQUENCIAL_CATEGORIA_PEDIDO").IsNull() || !categoriaMudou_)
        return;
    const auto itens =
        ConsultaAberta(pedido::SqlItensGrupoIcms(), {{"SEQUENCIAL_PEDIDO", Valor("SEQUENCIAL_PEDIDO")},
                                                     {"DESTINO", Valor("CODIGO_REGIAO_UF")},
                                                     {"CATEGORIA", Valor("SEQUENCIAL_CATEGORIA_PEDIDO")}});
    const TField *temGrupo = itens->FieldByName(QStringLiteral("TEM_GRUPO"));
    const TField *codigo = itens->FieldByName(QStringLiteral("CODIGO_PRODUTO"));
    const TField *descricao = itens->FieldByName(QStringLiteral("DESCRICAO"));
    QStringList produtos;
    // The walk does not stop at the first failure, so one message names every item without a
    // group.
    for (itens->First(); !itens->Eof(); itens->Next())
        if (temGrupo->AsInteger() == 0)
            produtos << pedido::LinhaProdutoSemGrupoIcms(codigo->AsString(), descricao->AsString());
    if (produtos.isEmpty())
        return;
    // The message names the group of the last item read, where the walk ended.
    const QString grupo = itens->FieldByName(QStringLiteral("GRUPO_ICMS"))->AsString();
    Application.MessageBox(pedido::MensagemItensSemGrupoIcms(Valor("SEQUENCIAL_CATEGORIA_PEDIDO").ToString(),
                                                             Valor("CODIGO_REGIAO_UF").ToString(), grupo,
                                                             produtos),
                           janela_.Caption(), MB_OK | MB_ICONWARNING);
    Abort();
}

// Postal code, city and IBGE code of the customer's entity, then of the customer.
void GravacaoCabecalho::EnderecoDoCliente()
{
    const Variant cliente = Valor("CODIGO_CLIENTE");
    if (cliente.IsNull())
        return;
    // The entity's address is judged first, so when both addresses are incomplete the refusal
    // speaks of the entity.
    for (const bool daEntidade : {true, false}) {
        const auto endereco =
            ConsultaAberta(daEntidade ? pedido::SqlEnderecoEntidadeCliente() : pedido::SqlEnderecoCliente(),
                           {{"CODIGO_CLIENTE", cliente}});
        // A missing row is not a refusal by itself; the loop goes on to the other address.
        if (endereco->IsEmpty())
            continue;
        // When the query gives several rows, the last one is the address that is judged.
        endereco->Last();
        const auto lido = [&endereco](const char *nome) {
            return endereco->FieldByName(QString::fromLatin1(nome))->AsVariant();
        };
        // The four values are passed by position: postal code, city key, city name and IBGE code.
        if (const auto recusa = pedido::RecusaEndereco(
                {lido("CEP"), lido("ID_CIDADE"), lido("CIDADE"), lido("CODIGO_MUNICIPIO_IBGE")}, daEntidade))
            Recusa(*recusa, mtWarning);
    }
}

// The customer's sales region when the order has none.
void GravacaoCabecalho::RegiaoDoCliente()
{
    // A region already on the order is kept, even if the customer's own region differs.
    if (!Vazio(Valor("SEQUENCIAL_REGIAO_VENDA")))
        return;
    const Variant regiao =
        PrimeiroValor(pedido::SqlRegiaoCliente(), {{"CODIGO_CLIENTE", Valor("CODIGO_CLIENTE")}});
    // The refusal does not return, so the assignment below always has a region to write.
    if (Vazio(regiao))
        Recusa(pedido::RecusaClienteSemRegiao(), mtInformation);
    Atribui("SEQUENCIAL_REGIAO_VENDA", regiao);
}

void GravacaoCabecalho::NumeroNotaReservado()
{
    // The panel's visibility decides whether a reserved number applies; without the record window
    // the step does nothing.
    if (!detalhe_ || !detalhe_->Visivel(QStringLiteral("pnlNumeroReservado")))
        return;
    if (Valor("NUMERO_RESERVADO_NOTA").ToDouble() > 0 && Vazio(Valor("SERIE_RESERVADO_NOTA")))
        Recusa(QStringLiteral("O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série "
                              "está vazio! Por Favor Verifique!"),
               mtWarning);
    // Reached on each accepted post with the panel visible, including one without a reserved
    // number.
    janela_.geraRegistroNumeroReservado();
}

void GravacaoCabecalho::RegiaoDoUsuario()
{
    if (!porRegiao_)
        return;
    const Variant regiao = Valor("SEQUENCIAL_REGIAO_VENDA");
    // A user who may see all orders needs only a region that exists; another user needs a region
    // of their own.
    const bool permitida = Permissao("VISUALIZAR_PEDIDOS") != 0
                               ? Existe(pedido::SqlRegiaoExiste(), {{"REGIAO", regiao}})
                               : Existe(pedido::SqlRegiaoDoUsuario(), {{"REGIAO", regiao}});
    if (!permitida)
        Recusa(QStringLiteral("Região de Venda não permitida para o usuário! "), mtError);
}

// Only when the list works by team.
void GravacaoCabecalho::EquipeDeVenda()
{
    // Outside team mode the team's key is cleared, so an order saved from such a list loses a key
    // it had.
    if (!porEquipe_) {
        Atribui("ID_EQUIPE_VENDA", Variant());
        return;
    }
    const Variant codigoEquipe = Valor("CODIGO_EQUIPE_VENDA");
    if (codigoEquipe.IsNull() || codigoEquipe.ToString().isEmpty())
        Recusa(QStringLiteral("Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique."),
               mtInformation);
    // The query ties the code to the user, so an empty result covers both a team that does not
    // exist and one the user may not use, as the message says.
    const auto equipe = ConsultaAberta(pedido::SqlEquipeDoUsuario(), {{"CODIGO_EQUIPE_VENDA", codigoEquipe}});
    if (equipe->IsEmpty())
        Recusa(QStringLiteral("O usuário \"") + UsuarioBanco() +
                   QStringLiteral("\" não possui permissão de cadastro de pedidos\rna Equipe de Venda "
                                  "informada ou a equipe de venda não existe.\r\rInforme uma Equipe "
                                  "de Venda válida!"),
               mtInformation, QStringLiteral("dbEquipeVenda"));
    // The key and the description come from the same row, so they stay in step with the typed
    // code.
    const Variant idEquipe = equipe->FieldByName(QStringLiteral("ID_EQUIPE_VENDA"))->AsVariant();
    Atribui("ID_EQUIPE_VENDA", idEquipe);
    Atribui("DESCRICAO_EQUIPE_VENDA", equipe->FieldByName(QStringLiteral("DESCRICAO"))->AsVariant());
    // The agent is looked up by entity code, not by agent code, in the team just found.
    if (!Existe(pedido::SqlMembroEquipe(),
                {{"ID_EQUIPE_VENDA", idEquipe}, {"CODIGO_ENTIDADE", Valor("CODIGO_ENTIDADE_REPRESENTANTE")}}))
        Recusa(QStringLiteral("Este representante não existe ou não está relacionado\rcom a Equipe de "
                              "Venda informada !"),
               mtWarning, QStringLiteral("DBEdit1"));
}

void GravacaoCabecalho::AgenteDoPedido()
{
    // Not a check: the agent's code is copied to the window, where it remains after this object is
    // gone.
    janela_.codigo_agente = Valor("CODIGO_REPRESENTANTE").ToDouble();
}

// Another open order of the customer for the same delivery day.
void GravacaoCabecalho::PedidoDuplicado()
{
    // Only the value 1 turns the question on; other values skip it.
    if (janela_.ParametroVenda(QStringLiteral("VALIDAR_DUPLICIDADE_PEDIDO")) != 1)
        return;
    const auto duplicado =
        ConsultaAberta(pedido::SqlPedidoDuplicado(), {{"CODIGO_EMPRESA", empresaLista_},
                                                      {"CODIGO_CLIENTE", Valor("CODIGO_CLIENTE")},
                                                      {"SEQUENCIAL_PEDIDO", Valor("SEQUENCIAL_PEDIDO")},
                                                      {"DATA_ENTREGA", Valor("DATA_ENTREGA")}});
    if (duplicado->IsEmpty())
        return;
    // The flag means the user has already answered no. The first no sets it and aborts; the next
    // post that still finds a duplicate is stopped here without a question, and the record window,
    // if it is saving, is cancelled and closed.
    if (janela_.vValidouDuplicidadePedido) {
        if (detalhe_ && detalhe_->GravandoPedido())
            detalhe_->CancelaEFecha();
        Abort();
    }
    const QString texto = QStringLiteral("Esse cliente já possui pedido para a entrega no dia ") +
                          DateToStr(duplicado->FieldByName(QStringLiteral("DATA_ENTREGA"))->AsDateTime()) +
                          QStringLiteral(". Este pedido foi digitado em ") +
                          DateToStr(duplicado->FieldByName(QStringLiteral("DATA_DIGITACAO"))->AsDateTime()) +
                          QStringLiteral("! Deseja continuar?");
    // A yes leaves the flag down, so a later post of the same duplicate asks again.
    if (MessageDlg(texto, mtConfirmation, mbYesNo) != mrYes) {
        janela_.vValidouDuplicidadePedido = true;
        Abort();
    }
}

// The customer and the shipping-note customer, unless the species is "CT".
void GravacaoCabecalho::ClienteBloqueado()
{
    // Species "CT" skips both customers, not just the first.
    if (Valor("TIPO_ESPECIE_COBRANCA").ToString() == QStringLiteral("CT"))
        return;
    const auto bloqueio =
        ConsultaAberta(pedido::SqlUltimoBloqueio(), {{"CODIGO_CLIENTE", Valor("CODIGO_CLIENTE")}});
    // The history row alone decides: no row, or a TIPO other than "B", lets the order through.
    if (!bloqueio->IsEmpty() &&
        bloqueio->FieldByName(QStringLiteral("TIPO"))->AsString() == QStringLiteral("B"))
        Recusa(QStringLiteral("Não é possível realizar esta operação com um Cliente Bloqueado!"), mtError);
    // Without a shipping-note customer there is no history to read.
    const Variant clienteRemessa = Valor("CODIGO_CLIENTE_REMESSA");
    if (clienteRemessa.IsNull())
        return;
    const auto remessa = ConsultaAberta(pedido::SqlUltimoBloqueio(), {{"CODIGO_CLIENTE", clienteRemessa}});
    // This customer is refused only for a block with TIPO_MOTIVO 7; a block for another reason
    // passes here, while it would stop the order's main customer above.
    if (!remessa->IsEmpty() &&
        remessa->FieldByName(QStringLiteral("TIPO"))->AsString() == QStringLiteral("B") &&
        remessa->FieldByName(QStringLiteral("TIPO_MOTIVO"))->AsInteger() == 7)
        Recusa(QStringLiteral("Não é possível gravar o Pedido porque o Cliente da Nota de Remessa está "
                              "\"NEGATIVADO - INATIVO NA SEFAZ\"!"),
               mtError);
}

void GravacaoCabecalho::ClienteDoRepresentante()
{
    // Asked on each post, so a stored order is refused once its customer no longer belongs to the
    // agent, even if neither column changed.
    if (!Existe(pedido::SqlClienteDoRepresentante(),
                {{"CODIGO_CLIENTE", Valor("CODIGO_CLIENTE")},
                 {"CODIGO_REPRESENTANTE", Valor("CODIGO_REPRESENTANTE")}}))
        Recusa(QStringLiteral("Esse Cliente não é deste Representante!"), mtError);
}

// The price table's key from its number.
void GravacaoCabecalho::ChaveTabelaPreco()
{
    // The setting and the list's company are passed along with the number, because the same table
    // number may have to be resolved within a company.
    const Variant tabela = PrimeiroValor(
        pedido::SqlChaveTabelaPreco(),
        {{"NUMERO_TABELA", Valor("NUMERO_TABELA")},
         {"DESCENTRALIZADA", Variant(janela_.ParametroVenda(QStringLiteral("TABELA_PRECO_DESCENTRALIZADA")))},
         {"CODIGO_EMPRESA", empresaLista_}});
    // A number without a table gives key 0 rather than null, and the two steps that follow then
    // look for key 0.
    Atribui("SEQUENCIAL_TABELA_PRECO", tabela.IsNull() ? Variant(0) : tabela);
}

void GravacaoCabecalho::TabelaBloqueada()
{
    // Only "B" refuses; an empty status passes.
    if (PrimeiroValor(pedido::SqlSituacaoTabelaPreco(),
                      {{"SEQUENCIAL_TABELA_PRECO", Valor("SEQUENCIAL_TABELA_PRECO")}})
            .ToString() == QStringLiteral("B"))
        Recusa(QStringLiteral("Não é possível realizar esta operação com uma Tabela Bloqueada!"), mtError);
}

// The table must be the agent's or the customer's.
void GravacaoCabecalho::TabelaDoRepresentante()
{
    // The ownership rule applies only while the record window has the table field enabled;
    // otherwise the table is accepted as it stands.
    if (detalhe_ && detalhe_->TabelaPrecoHabilitada() &&
        !Existe(pedido::SqlTabelaDoRepresentanteOuCliente(),
                {{"SEQUENCIAL_TABELA_PRECO", Valor("SEQUENCIAL_TABELA_PRECO")},
                 {"CODIGO_REPRESENTANTE", Valor("CODIGO_REPRESENTANTE")},
                 {"CODIGO_CLIENTE", Valor("CODIGO_CLIENTE")}}))
        Recusa(QStringLiteral("Essa Tabela de Preço não pertence a este Representante!"), mtWarning);
}

// The payment condition's key from its code.
void GravacaoCabecalho::ChaveCondicaoPagamento()
{
    // Worked out again on every post, so the key cannot lag behind a changed code. The steps for
    // the condition, the species and the agreement read it.
    Atribui("SEQUENCIAL_CONDICAO_PAGAMENTO",
            PrimeiroValor(pedido::SqlChaveCondicaoPagamento(),
                          {{"CODIGO_CONDICAO_PAGAMENTO", Valor("CODIGO_CONDICAO_PAGAMENTO")}}));
}

// Allowed to the customer, with instalments, of the price table.
void GravacaoCabecalho::CondicaoPagamento()
{
    const Variant condicao = Valor("SEQUENCIAL_CONDICAO_PAGAMENTO");
    // The three questions go from the customer to the instalments to the price table, and the
    // first that fails gives the message.
    if (!Existe(pedido::SqlCondicaoDaSituacao(), {{"CONDICAO", condicao},
                                                  {"CODIGO_CLIENTE", Valor("CODIGO_CLIENTE")},
                                                  {"CODIGO_EMPRESA", Valor("CODIGO_EMPRESA")}}))
        Recusa(QStringLiteral("Esta Condição de Pagamento não é autorizada para este Cliente!"), mtError);
    if (!Existe(pedido::SqlCondicaoTemParcelas(), {{"CONDICAO", condicao}}))
        Recusa(QStringLiteral("Esta Condição de Pagamento não possui parcelas cadastradas !"), mtError);
    // The table is matched by its number here, not by the key derived earlier.
    if (!Existe(pedido::SqlCondicaoDaTabela(),
                {{"NUMERO_TABELA", Valor("NUMERO_TABELA")}, {"CONDICAO", condicao}}))
        Recusa(QStringLiteral(
                   "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"),
               mtWarning);
}

// The customer's or the agent's, permitted for the condition.
void GravacaoCabecalho::EspecieCobranca()
{
    // A setting other than 0 skips the whole check, for the agent's species and the customer's
    // alike.
    if (janela_.ParametroVenda(QStringLiteral("BUSCA_ESPECIE_COBRANCA_VENDA")) != 0)
        return;
    const Variant especie = Valor("ID_ESPECIE_COBRANCA");
    const Variant condicao = Valor("SEQUENCIAL_CONDICAO_PAGAMENTO");
    // The agent's species are the default; the customer's are used only when the record window
    // says so.
    if (!detalhe_ || !detalhe_->EspeciePagamentoCliente()) {
        if (!Existe(pedido::SqlEspecieDoRepresentante(),
                    {{"CODIGO_REPRESENTANTE", Valor("CODIGO_REPRESENTANTE")},
                     {"ESPECIE", especie},
                     {"CONDICAO", condicao}}))
            Recusa(QStringLiteral("Essa Espécie Cobrança não é desse Representante ou não permitida para a "
                                  "Condição de Pagamento!"),
                   mtError);
        return;
    }
    if (Existe(pedido::SqlEspecieDoCliente(),
               {{"CODIGO_CLIENTE", Valor("CODIGO_CLIENTE")}, {"ESPECIE", especie}, {"CONDICAO", condicao}}))
        return;
    // Not sent through Recusa because the species field has to be released between the message and
    // the focus. The record window is known to exist here, since the branch above returned without
    // it.
    MessageDlg(QStringLiteral("Essa Espécie Cobrança não é autorizada para este Cliente ou não "
                              "permitida para a Condição de Pagamento!"),
               mtError, mbOKOnly);
    detalhe_->LiberaEspeciePagamento();
    detalhe_->FocaCampo(QStringLiteral("DBEdit11"));
    Abort();
}

void GravacaoCabecalho::RegrasDaRegiao()
{
    if (!porRegiao_)
        return;
    const Variant regiao = Valor("SEQUENCIAL_REGIAO_VENDA");
    const auto especies = ConsultaAberta(pedido::SqlEspeciesDaRegiao(),
                                         {{"REGIAO", regiao}, {"ESPECIE", Valor("ID_ESPECIE_COBRANCA")}});
    // A region with no species of its own accepts any: a TOTAL of 0 passes, while a TOTAL of 3
    // with DA_ESPECIE 0 is refused.
    if (especies->FieldByName(QStringLiteral("TOTAL"))->AsInteger() > 0 &&
        especies->FieldByName(QStringLiteral("DA_ESPECIE"))->AsInteger() == 0)
        Recusa(QStringLiteral("Espécie de Cobrança não permitida para esta Região de Venda! "), mtError);
    const bool agenteDaRegiao =
        Existe(pedido::SqlRepresentanteDaRegiao(),
               {{"REGIAO", regiao}, {"CODIGO_ENTIDADE", Valor("CODIGO_ENTIDADE_REPRESENTANTE")}});
    // Without this permission both the agent and the user must belong to the region, and one
    // message covers either failure.
    if (Permissao("VISUALIZAR_PEDIDOS") == 0) {
        if (!agenteDaRegiao || !Existe(pedido::SqlRegiaoDoUsuario(), {{"REGIAO", regiao}}))
            Recusa(QStringLiteral(
                       "Este não é um agente válido ou \rRegião de Venda não permitida para o usuário! "),
                   mtInformation);
        return;
    }
    // With the permission the agent is still tested, but the user's own region matters only when
    // VISUALIZAR_REGIOES is 0.
    if (!agenteDaRegiao)
        Recusa(QStringLiteral("Este agente não é permitido para a região do cliente!"), mtInformation);
    if (Permissao("VISUALIZAR_REGIOES") == 0 &&
        !Existe(pedido::SqlRegiaoDoUsuarioSemBrancos(), {{"REGIAO", regiao}}))
        Recusa(QStringLiteral("Região de Venda não permitida para o usuário!\rUsuário sem permissão "
                              "de visualizar todas as regiões de venda"),
               mtInformation);
}

// Open to the agent or the customer, and to the company.
void GravacaoCabecalho::CategoriaPermitida()
{
    // The filter mode is read for the list's company, while the category is then tested against
    // the order's company. The same mode also selects the refusal's text.
    const int filtro =
        BuscaValor(QStringLiteral("TELVO_VEN.PARAMETROS"), QStringLiteral("FILTRO_CATEGORIA_PEDIDO"),
                   QStringLiteral("CODIGO_EMPRESA"), QString(), empresaLista_)
            .ToInt();
    if (Existe(pedido::SqlCategoriaPermitida(), {{"CATEGORIA", Valor("SEQUENCIAL_CATEGORIA_PEDIDO")},
                                                 {"FILTRO", Variant(filtro)},
                                                 {"CODIGO_REPRESENTANTE", Valor("CODIGO_REPRESENTANTE")},
                                                 {"CODIGO_CLIENTE", Valor("CODIGO_CLIENTE")},
                                                 {"CODIGO_EMPRESA", Valor("CODIGO_EMPRESA")}}))
        return;
    Recusa(pedido::RecusaCategoriaNaoPermitida(filtro), mtInformation);
}

// The customer, by its entity, must be an active customer of the agent; a
// return of third-party goods needs the third party's warehouse.
void GravacaoCabecalho::ClienteAtivoDoAgente()
{
    const Variant entidadeCliente = Valor("CODIGO_ENTIDADE_CLIENTE");
    // The customer is matched by entity code here, where ClienteDoRepresentante matched it by
    // customer code.
    if (!Existe(
            pedido::SqlClienteAtivoDoRepresentante(),
            {{"CODIGO_ENTIDADE", entidadeCliente}, {"CODIGO_REPRESENTANTE", Valor("CODIGO_REPRESENTANTE")}}))
        Recusa(QStringLiteral("Este Cliente não pertence ao Agente informado! "), mtInformation);
    // The warehouse is looked up only for a category with this flag, and the entity's name is read
    // only when the refusal needs it.
    if (FlagCategoria("RETORNO_BENEF_TERCEIRO") == 1 &&
        !Existe(pedido::SqlAlmoxarifadoDeTerceiro(), {{"CODIGO_ENTIDADE", entidadeCliente}}))
        Recusa(
            QStringLiteral(
                "Não existe almoxarifado cadastrado com o tipo 'Estoque de Terceiro' para o terceiro ") +
                entidadeCliente.ToString() + QStringLiteral(" - ") +
                PrimeiroValor(pedido::SqlNomeEntidade(), {{"CODIGO_ENTIDADE", entidadeCliente}}).ToString(),
            mtError);
}

// A shipped order keeps its category's entry-consistency setting.
void GravacaoCabecalho::ConsistenciaEntradaDaCategoria()
{
    // The state is compared with its displayed text, so these two strings must match the column's
    // wording exactly, accents included.
    const QString situacao = Valor("SITUACAO_PED").ToString();
    if (novo_ || !categoriaMudou_ ||
        (situacao != QStringLiteral("Expedido") && situacao != QStringLiteral("Em Expedição")))
        return;
    const Variant antiga = Campo("SEQUENCIAL_CATEGORIA_PEDIDO")->OldValue();
    // FlagCategoria keeps the new category's row, so the former category is read by a query of its
    // own.
    const auto anterior = ConsultaAberta(pedido::SqlFlagsCategoria(), {{"CATEGORIA", antiga}});
    const int consistenciaAnterior =
        anterior->IsEmpty() ? 0
                            : anterior->FieldByName(QStringLiteral("GERA_CONSISTENCIA_ENTRADA"))->AsInteger();
    // Equal settings allow the change: 1 to 1 passes, 1 to 0 is refused, and a former category
    // without a row counts as 0.
    if (consistenciaAnterior == FlagCategoria("GERA_CONSISTENCIA_ENTRADA"))
        return;
    Recusa(
        pedido::RecusaConsistenciaEntrada(antiga.ToString(), Valor("SEQUENCIAL_CATEGORIA_PEDIDO").ToString()),
        mtInformation);
}

// Credit limit and limit per order, as the record window computes them.
void GravacaoCabecalho::LimitesDeCredito()
{
    if (!detalhe_)
        return;
    // A new order is asked about credit only with a total other than 0; a stored one only when its
    // total, customer or category changed. Editing just the delivery date therefore skips the
    // credit question.
    const bool perguntaCredito = novo_ ? Valor("VALOR_TOTAL").ToDouble() != 0
                                       : Mudou("VALOR_TOTAL") || Mudou("CODIGO_CLIENTE") || categoriaMudou_;
    // Like Recusa, the lambda leaves by Abort, so the second limit is not examined after the first
    // has failed.
    const auto advertencia = [](const QString &texto) {
        Application.MessageBox(texto, QStringLiteral(".:: Advertência ::."), MB_OK | MB_ICONWARNING);
        Abort();
    };
    if (perguntaCredito && detalhe_->UltrapassouLimiteCredito())
        advertencia(QStringLiteral("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !"));
    // The limit per order is asked on each post, whatever changed.
    if (detalhe_->UltrapassouLimitePedido())
        advertencia(QStringLiteral("Valor do Pedido Ultrapassou o limite por pedido do Cliente !"));
}

void GravacaoCabecalho::TetoDosDescontos()
{
    if (!detalhe_)
        return;
    // Discounts and ceilings pair by position: promotional, special, then DESCONTO_DUPLICATA
    // against the financial ceiling. Reordering one list without the other would compare the wrong
    // pairs.
    if (const auto recusa = pedido::RecusaDescontos(
            {Valor("DESCONTO_PROMOCIONAL").ToDouble(), Valor("DESCONTO_ESPECIAL").ToDouble(),
             Valor("DESCONTO_DUPLICATA").ToDouble()},
            {detalhe_->PromocionalAte(), detalhe_->EspecialAte(), detalhe_->FinanceiroAte()}))
        Recusa(*recusa, mtError);
}

void GravacaoCabecalho::LocalEntrega()
{
    if (!detalhe_)
        return;
    // The place is held by the record window, and 0 or less is stored as null.
    const double local = detalhe_->LocalEntrega();
    Atribui("SEQUENCIAL_LOCAL_ENTREGA", local > 0 ? Variant(local) : Variant());
}

// The customer's commercial section, or none.
void GravacaoCabecalho::SecaoComercial()
{
    const auto secoes =
        ConsultaAberta(pedido::SqlSecoesDoCliente(), {{"CODIGO_CLIENTE", Valor("CODIGO_CLIENTE")},
                                                      {"ID_SECAO_COMERCIAL", Valor("ID_SECAO_COMERCIAL")}});
    // The section is cleared when the customer has none or the order names none. Otherwise it must
    // be one of the customer's: with TOTAL 2 and DA_SECAO 0 the post is refused.
    if (secoes->FieldByName(QStringLiteral("TOTAL"))->AsInteger() == 0 || Vazio(Valor("ID_SECAO_COMERCIAL")))
        Atribui("ID_SECAO_COMERCIAL", Variant());
    else if (secoes->FieldByName(QStringLiteral("DA_SECAO"))->AsInteger() == 0)
        Recusa(QStringLiteral("Seção inválida para o cliente informado !"), mtError);
}

// An expired SUFRAMA registration under a category that checks it.
void GravacaoCabecalho::SuframaVencida()
{
    if (FlagCategoria("VALIDA_SUFRAMA") != 1)
        return;
    const auto suframa =
        ConsultaAberta(pedido::SqlSuframaCliente(), {{"CODIGO_CLIENTE", Valor("CODIGO_CLIENTE")}});
    // A customer without a row, without a registration number or with one not marked as expired
    // passes.
    if (suframa->IsEmpty() || suframa->FieldByName(QStringLiteral("SUFRAMA"))->AsString().isEmpty() ||
        suframa->FieldByName(QStringLiteral("VENCIDA"))->AsInteger() != 1)
        return;
    // Must come before the refusal, which does not return.
    if (detalhe_)
        detalhe_->LimpaCategoriaOK();
    Recusa(pedido::RecusaSuframaVencida(
               DateToStr(suframa->FieldByName(QStringLiteral("DATA_VALIDADE_SUFRAMA"))->AsDateTime())),
           mtError);
}

void GravacaoCabecalho::PedidoPlataformaAgrupado()
{
    // The in-memory tests come first, so the setting and the grouping are queried only for a
    // stored platform order whose items are not being changed.
    if (!novo_ && !(detalhe_ && detalhe_->ModificaItem()) && Valor("PEDIDO_PLATAFORMA").ToInt() == 1 &&
        ValorConfiguracao(QStringLiteral("UTILIZA_PEDIDO_PLATAFORMA")).ToString() == QStringLiteral("1") &&
        PrimeiroValor(pedido::SqlDistribuicaoAgrupada(), {{"SEQUENCIAL_PEDIDO", Valor("SEQUENCIAL_PEDIDO")}})
                .ToInt() == 1)
        Recusa(QStringLiteral(
                   "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de "
                   "Pedidos!"),
               mtError);
}

// An invoiced order whose e-invoice was transmitted.
void GravacaoCabecalho::NotaTransmitida()
{
    // Applies when SITUACAO itself moves away from "F"; a change to other columns of an invoiced
    // order is not stopped by this step.
    if (!novo_ && Mudou("SITUACAO") && Campo("SITUACAO")->OldValue().ToString() == QStringLiteral("F") &&
        Existe(pedido::SqlNotaTransmitida(), {{"SEQUENCIAL_PEDIDO", Valor("SEQUENCIAL_PEDIDO")}}))
        Recusa(
            QStringLiteral("Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal transmitida!"),
            mtError);
}

// The origin port of an indirect export.
void GravacaoCabecalho::PortoDeExportacao()
{
    if (detalhe_ && detalhe_->Visivel(QStringLiteral("Tab_Exp")) && detalhe_->TemItens() &&
        FlagCategoria("VENDA_EXPORTACAO_INDIRETA") > 0 && !Vazio(Valor("SEQUENCIAL_PORTO")) &&
        !Existe(pedido::SqlPortoExiste(), {{"PORTO", Valor("SEQUENCIAL_PORTO")}}))
        Recusa(QStringLiteral("ATENÇÃO: O campo Porto de Origem na aba Exportação precisa ser preenchido "
                              "com um valor válido! Por favor verifique."),
               mtWarning, QStringLiteral("DBEdit14"));
}

void GravacaoCabecalho::SituacaoSefazCliente()
{
    // The registry is asked for a new order or a changed customer or category, and only if the
    // record window says the category calls for it.
    if ((!novo_ && !Mudou("CODIGO_CLIENTE") && !categoriaMudou_) || !detalhe_ ||
        !detalhe_->ativaConsultaSEFAZ(Valor("SEQUENCIAL_CATEGORIA_PEDIDO").ToDouble()))
        return;
    // The call does more than read: it records the answer and may insert a block for the customer.
    const QString situacao =
        janela_.consultaSituacaoSefazCliente(Valor("CODIGO_CLIENTE").ToDouble(), empresaLista_.ToDouble());
    Atribui("SITUACAO_SINTEGRA", Variant(situacao));
    // The status does not refuse the post; it is written to the row and shown, with "N" passed on
    // as a separate condition.
    detalhe_->MostraSituacaoSefaz(pedido::TextoSituacaoSefaz(situacao), situacao == QStringLiteral("N"));
}

void GravacaoCabecalho::SituacaoSefazRemessa()
{
    // Unlike the other steps, the called method reads and writes the window's MainTable rather
    // than the row handed to this object.
    if (novo_ || Mudou("CODIGO_CLIENTE_REMESSA") || categoriaMudou_)
        janela_.ConsultaClienteNotaRemessaSituacaoSEFAZ();
}

// The origin, and the team a re-invoicing order needs.
void GravacaoCabecalho::OrigemRefaturamento()
{
    // Marking comes first because the test below reads ORIGEM.
    janela_.marcaOrigemRefaturamento(dados_);
    if (porEquipe_ && Valor("ORIGEM").ToString() == QStringLiteral("R") &&
        Valor("CODIGO_EQUIPE_VENDA").ToString().isEmpty())
        Recusa(QStringLiteral("Atenção! Informe a Equipe de Venda!"), mtWarning);
}

// The commercial agreement's discounts, read again when a column it is found by changed.
void GravacaoCabecalho::DescontosDoAcordo()
{
    // These are the six columns the agreement is searched by. A parameter added to the query needs
    // its column here as well, or a change to it would leave old discounts on the order.
    if (!novo_ && !Mudou("CODIGO_EMPRESA") && !Mudou("CODIGO_CLIENTE") && !Mudou("CODIGO_REPRESENTANTE") &&
        !Mudou("ID_ESPECIE_COBRANCA") && !Mudou("SEQUENCIAL_CONDICAO_PAGAMENTO") &&
        !Mudou("ID_SECAO_COMERCIAL"))
        return;
    TQuery *acordo = janela_.Q_AcordoComercial();
    // The query belongs to the window and is used again on each post, so it is closed before its
    // parameters change.
    acordo->Close();
    for (const char *coluna : {"CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE",
                               "ID_ESPECIE_COBRANCA", "SEQUENCIAL_CONDICAO_PAGAMENTO"})
        acordo->ParamByName(QString::fromLatin1(coluna))->SetValue(Valor(coluna));
    // The section is the one parameter converted to a number; the other five go as they are in the
    // row.
    acordo->ParamByName(QStringLiteral("ID_SECAO_COMERCIAL"))
        ->SetValue(Variant(Valor("ID_SECAO_COMERCIAL").ToDouble()));
    acordo->Open();
    // With no agreement both columns are cleared, so discounts from an earlier customer or
    // condition do not stay on the order.
    if (acordo->IsEmpty()) {
        Atribui("CONDICAO_DESCONTO_VALOR", Variant());
        Atribui("CONDICAO_DESCONTO_ACRESCER", Variant());
        return;
    }
    const auto lido = [acordo](const char *nome) {
        return acordo->FieldByName(QString::fromLatin1(nome))->AsVariant();
    };
    const pedido::DescontoAcordo desconto =
        pedido::DescontoDoAcordo(lido("DESCONTO_FINANCEIRO"), lido("DESCONTO_FINANCEIRO_ACRESCIDO"),
                                 lido("DESCONTO_INSTRUCAO"), lido("DESCONTO_INSTRUCAO_ACRESCIDO"));
    // The value and its surcharge marker come from one result and must be written together.
    Atribui("CONDICAO_DESCONTO_VALOR", Variant(desconto.valor));
    Atribui("CONDICAO_DESCONTO_ACRESCER", Variant(desconto.acrescer));
}

// A category that asks for the return invoice.
void GravacaoCabecalho::NotaDevolucao()
{
    // The panel's visibility stands for the category's demand, so without the record window the
    // return invoice is not required.
    if (Valor("NOTA_DEVOLUCAO").IsNull() && detalhe_ && detalhe_->Visivel(QStringLiteral("pnlNotaDevolucao")))
        Recusa(QStringLiteral("Atenção! Categoria utilizada exige que a nota de devolução seja informada! "
                              "Por Favor verifique!"),
               mtError, QStringLiteral("DBNotaDevolucao"));
}

void GravacaoCabecalho::SetorDaRegiao()
{
    const Variant regiao = Valor("SEQUENCIAL_REGIAO_VENDA");
    // The sector is taken from the region on each post and overwrites the stored one.
    // RegiaoDoCliente ran earlier, so a region it filled in counts here too.
    if (!Vazio(regiao))
        Atribui("SEQUENCIAL_SETOR_VENDA", PrimeiroValor(pedido::SqlSetorDaRegiao(), {{"REGIAO", regiao}}));
}

// Switched off: the order's network distribution goes.
void GravacaoCabecalho::DistribuicaoRede()
{
    // A new order counts as having had no distribution. Only a change from 1 to 0 deletes; 0 to 0
    // and 1 to 1 leave the rows alone.
    const int antes = novo_ ? 0 : Campo("DISTRIBUICAO_REDE")->OldValue().ToInt();
    if (Valor("DISTRIBUICAO_REDE").ToInt() == 0 && antes == 1)
        Executa(pedido::SqlExcluiDistribuicaoRede(), {{"SEQUENCIAL_PEDIDO", Valor("SEQUENCIAL_PEDIDO")}});
}

// The export layouts that need a delivery date.
void GravacaoCabecalho::DataEntregaDoLayout()
{
    const int layout = janela_.ParametroVenda(QStringLiteral("LAYOUT_EXPORTACAO_DADOS"));
    // Only layouts 3 and 5 demand the date, and a date of any value satisfies them.
    if ((layout != 3 && layout != 5) || !Valor("DATA_ENTREGA").IsNull())
        return;
    // Written out instead of using Recusa because the date has to be marked in the record window
    // before it gets the focus.
    MessageDlg(QStringLiteral("É necessário informar a data de entrega!"), mtInformation, mbOKOnly);
    if (detalhe_) {
        detalhe_->MarcaDataEntrega();
        detalhe_->FocaCampo(QStringLiteral("AdrockDBDateTimeEdit1"));
    }
    Abort();
}

void GravacaoCabecalho::ClienteEAgenteAtivos()
{
    const Variant cliente = Valor("CODIGO_CLIENTE");
    // An empty customer is skipped, whereas the agent below is tested without such a guard.
    if (!Vazio(cliente) &&
        EntidadeAtiva(
            PrimeiroValor(pedido::SqlEntidadeCliente(), {{"CODIGO_CLIENTE", cliente}}).ToDouble()) != 1)
        Recusa(QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro "
                              "de Entidades! "),
               mtError);
    // The activity belongs to the entity, so the agent's code is first turned into its entity
    // code.
    if (EntidadeAtiva(PrimeiroValor(pedido::SqlEntidadeRepresentante(),
                                    {{"CODIGO_REPRESENTANTE", Valor("CODIGO_REPRESENTANTE")}})
                          .ToDouble()) != 1)
        Recusa(QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro "
                              "de Entidades! "),
               mtError);
}

// Freight charged to the customer only under modality 0 or 3.
void GravacaoCabecalho::FreteDoCliente()
{
    // The rule returns a text only when it refuses, so an empty result ends the list and lets the
    // post go on.
    if (const auto recusa = pedido::RecusaFreteCobrado(Valor("CODIGO_MODALIDADE_FRETE").ToInt(),
                                                       Valor("COBRAR_FRETE_VENDA").ToInt() == 1))
        Recusa(*recusa, mtError);
}

} // namespace pedido::validacao

void TF_DigitacaoPedido::MainTableBeforePost(TDataSet *dataSet)
{
    // Either flag skips the whole list, which includes the derived columns: such a post stores the
    // price table key, freight type and discounts exactly as they are in the row.
    if (vSelecao || !validarGravacaoPedido)
        return;
    // A fresh object for each post keeps the row's state, the changed-category test and the cached
    // flags from carrying over to the next one.
    pedido::validacao::GravacaoCabecalho(*this, dataSet).Verifica();
}

// Returns a one-letter status and also records it. A customer without a document row, or whose
// TIPO_PESSOA is not "J", gets "H" at once: the registry is not asked and nothing is stored.
QString TF_DigitacaoPedido::consultaSituacaoSefazCliente(double codigoCliente, double codigoEmpresa)
{
    const auto documento =
        ConsultaAberta(pedido::SqlDocumentoCliente(), {{"CODIGO_CLIENTE", Variant(codigoCliente)}});
    if (documento->IsEmpty() ||
        documento->FieldByName(QStringLiteral("TIPO_PESSOA"))->AsString() != QStringLiteral("J"))
        return QStringLiteral("H");
    const QString cnpj = documento->FieldByName(QStringLiteral("CGC"))->AsString();
    int resultado = 9;
    QString xml;
    try {
        // Both calls stand inside the try, so a failure while fetching the XML also ends as "N",
        // even though the query itself had answered.
        resultado = F_SEFAZ->ConsultaCNPJ(codigoEmpresa, cnpj,
                                          documento->FieldByName(QStringLiteral("UF"))->AsString());
        xml = F_SEFAZ->XMLCadastro();
    } catch (const std::exception &) {
        // A registry that fails counts as no answer.
        return QStringLiteral("N");
    }
    const QString situacao = pedido::SituacaoSefazPorResultado(resultado);
    // Leaving here keeps an unanswered query out of the history: neither an occurrence nor a block
    // is inserted for "N".
    if (situacao == QStringLiteral("N"))
        return situacao;
    // The file name is the taxpayer number followed by day, month and year, so two queries for one
    // customer on the same day share a name.
    Executa(pedido::SqlInsereOcorrenciaSefaz(),
            {{"CODIGO_CLIENTE", Variant(codigoCliente)},
             {"NOME_ARQUIVO", Variant(cnpj + FormatDateTime(QStringLiteral("ddmmyyyy"), TDateTime::Now()) +
                                      QStringLiteral(".xml"))},
             {"ARQUIVO", Variant(xml)}});
    // A block is inserted in addition to the occurrence, and only for "B".
    if (situacao == QStringLiteral("B"))
        Executa(pedido::SqlInsereBloqueioSefaz(), {{"CODIGO_CLIENTE", Variant(codigoCliente)}});
    return situacao;
}

// Sets the shipping-note customer's status and the record window's warning together. Each path
// either writes the field or clears it, so a status from a previous customer or category does not
// remain.
void TF_DigitacaoPedido::ConsultaClienteNotaRemessaSituacaoSEFAZ()
{
    TField *situacao = MainTable->FieldByName(QStringLiteral("SITUACAO_SEFAZ_REMESSA"));
    const Variant remessa = MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE_REMESSA"))->AsVariant();
    const Variant categoria =
        MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))->AsVariant();
    // Both keys must be above 0; with just one of them the order is treated as having no
    // shipping-note customer.
    if (remessa.ToDouble() > 0 && categoria.ToDouble() > 0) {
        // This method belongs to the window and can run outside a post, so it reads the category's
        // flags itself instead of using the cached ones.
        const auto flags = ConsultaAberta(pedido::SqlFlagsCategoria(), {{"CATEGORIA", categoria}});
        const bool geraRemessa =
            !flags->IsEmpty() && flags->FieldByName(QStringLiteral("GERAR_NOTA_REMESSA"))->AsInteger() == 1;
        // The registry is asked only when the category issues a shipping note and the record
        // window calls for the query; without that window the field is cleared.
        if (geraRemessa && DetalheValidacao && DetalheValidacao->ativaConsultaSEFAZ(categoria.ToDouble()))
            situacao->SetValue(Variant(
                consultaSituacaoSefazCliente(remessa.ToDouble(), ComboEmpresa->KeyValue().ToDouble())));
        else
            situacao->Clear();
        // Asked after the registry query, which may just have inserted a block, and also when that
        // query was skipped, so the warning does not depend on the category's flag.
        if (DetalheValidacao)
            DetalheValidacao->MostraRemessaNegativada(
                Existe(pedido::SqlClienteNegativadoSefaz(), {{"CODIGO_CLIENTE", remessa}}));
        return;
    }
    // With no customer or category to judge, the status is emptied and the warning is taken down.
    situacao->Clear();
    if (DetalheValidacao)
        DetalheValidacao->MostraRemessaNegativada(false);
}
