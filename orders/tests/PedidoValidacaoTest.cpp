// The order header's save checks: a table of single deviations from a valid
// order, each refused with its text and kind, nothing written, the input
// kept and the focus where the check sends it; then the columns the save
// derives, the duplicate question, the agreement, the distribution rows, the
// rollback of the checks' writes and the registry status.

#include "PedidoValidacaoFixture.h"
#include "PedidoValidacaoRecusas.h"

#include "CaseTable.h"
#include "Exceptions.h"
#include "PedidoValidacao.h"
#include "StdCtrls.h"
#include "TQuery.h"
#include "TTransaction.h"

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// Puts a value in a field of the row under edit, so the table below can state a deviation in one
// line. It writes to the list's dataset, not to the database: the value stays in the row until
// Post, which is where the checks refuse it. The row therefore has to be in edit already, and the
// edita functions run after AbreLista for that reason.
void Define(TF_DigitacaoPedido &l, const char *campo, const Variant &valor)
{
    l.MainTable->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
}

// PedidoValidacaoFixture is already a test fixture, so the parameter comes in through
// WithParamInterface. Deriving from TestWithParam as well would bring in a second ::testing::Test
// base and make the class ambiguous.
class RecusaValidacao : public PedidoValidacaoFixture,
                        public ::testing::WithParamInterface<RecusaValidacaoCase>
{
};

// Runs one row of the table from start to end: change the database, open the list, change the row
// or the window double, then Post and look at what the refusal left behind. The order matters. The
// database must differ before the list reads it, and the edit must exist before a field can be
// set. A case has to lead to one dialog only, so its deviation must not trip an earlier check than
// the one it is named for.
TEST_P(RecusaValidacao, RecusaComTextoTipoEFocoSemGravarNada)
{
    const RecusaValidacaoCase &c = GetParam();
    // A case that needs no database change leaves prepara as {}, an empty std::function. Calling
    // that would throw std::bad_function_call, hence the test before the call; the same holds for
    // edita.
    if (c.prepara)
        c.prepara(db);
    // Comes after prepara so that the row is loaded with the changed data. In
    // PedidoFaturadoComNotaTransmitida, for example, the stored SITUACAO is 'F' before the list
    // opens, and the edit then replaces it with "A".
    AbreLista();
    // Without an edita the Post below runs on a row the case itself did not touch. Cases such as
    // EntidadeSemCep depend on this: the order is as the fixture left it, and the refusal comes
    // from the surrounding data alone.
    if (c.edita)
        c.edita(*lista, detalhe);
    // Has to be queued before Post, because the dialog is shown and answered inside that call.
    dialogs.Answer(mrOk);
    // EAbort is the VCL's silent exception: the check has already told the user why, and the throw
    // only stops the save. An error of another type, from a failed statement for instance, fails
    // here instead of passing for a refusal.
    EXPECT_THROW(lista->MainTable->Post(), EAbort);
    // ASSERT rather than EXPECT, since front() on an empty list would be undefined behaviour. A
    // size of exactly one also shows that the checks stop at the first refusal and do not pile up
    // messages.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    const MessageRequest &m = dialogs.Messages().front();
    // Compared to the letter, including the \r line breaks and the double or trailing spaces that
    // several texts carry. Tidying a space in a message breaks its case.
    EXPECT_EQ(m.text, c.texto);
    EXPECT_EQ(m.kind, c.tipo);
    EXPECT_EQ(m.icon, c.icone);
    // A case without foco expects the double to hold no control name, so a check that starts to
    // move the focus fails here just as one that sends it to the wrong control does.
    EXPECT_EQ(detalhe.foco, c.foco);
    // A refused Post must leave the row in edit, so that the user can correct it and save again.
    EXPECT_EQ(lista->MainTable->State(), dsEdit);
    // No case changes PEDIDO_CLIENTE, so its value stands for the rest of the input: if the
    // refusal reloaded or cleared the row, this field would show it.
    EXPECT_EQ(Campo("PEDIDO_CLIENTE")->AsString(), QStringLiteral("OC-77"));
    EXPECT_TRUE(NadaGravado());
    // Counted apart from NadaGravado. No case inserts into this table, so a row found here could
    // only come from the save itself.
    EXPECT_EQ(db.count("TELVO_FIN.OCORRENCIA_CLIENTE"), 0);
    // The refused Post left the edit open, so it is dropped here before the fixture is torn down.
    lista->MainTable->Cancel();
}

// Turns one SQL statement into a prepara function. The text is captured by value because the
// returned function is stored in the table and runs long after this call has ended; a reference to
// the parameter would dangle by then. Cases that need several statements, or a fixture helper,
// write their own lambda.
const auto Sql = [](std::string sql) { return [sql](testdb::TestDatabase &d) { d.exec(sql); }; };

// The text expected when the order's one item, product 0501 of tax group 40, moves to category 2.
// Each product is preceded by \r, which is why a break follows "Produtos: " directly. The case
// after the one that uses this text spells out its own version, with two products and another
// group number.
const QString kGrupoIcms = QStringLiteral("Operação cancelada! Os seguintes itens não possuem grupo de icms "
                                          "informado para a categoria 2 e destino 5\r"
                                          "Grupo ICMS: 40\rProdutos: \r0501 Picanha");

} // namespace

// Hands out one shared table by reference, valid until the program ends, so callers in other test
// files can iterate over it without copying. To add a case, start from the valid order, change as
// little as possible, and supply whatever rows the earlier checks need; otherwise one of those
// refuses first and the text does not match.
const std::vector<RecusaValidacaoCase> &RecusasDeValidacao()
{
    // The entries are positional: name in its own braces for the NamedCase base, then prepara,
    // edita, text, dialog kind, icon and focus. An empty {} means no function in the second and
    // third places and no focus in the last. Prepara takes one argument and edita two, so swapping
    // the two lambdas does not compile; two swapped {} make no difference. Being a local static,
    // the table is built on the first call and only once.
    static const std::vector<RecusaValidacaoCase> recusas = {
        RecusaValidacaoCase{{"CategoriaInativa"},
                            {},
                            [](auto &l, auto &) { Define(l, "SEQUENCIAL_CATEGORIA_PEDIDO", Variant(3)); },
                            QStringLiteral("Atenção! Esta categoria está desativada!"),
                            DialogKind::MessageBox,
                            DialogIcon::Error,
                            QStringLiteral("DBEdit3")},
        RecusaValidacaoCase{{"ItemSemGrupoIcmsParaANovaCategoria"},
                            // Also a customer without postal code: the tax groups come first.
                            // Category 2 is open to the agent, as the category field asks.
                            [](testdb::TestDatabase &d) {
                                // ClienteSemCep runs this same statement alone and gets the postal
                                // code text. Here the tax group text must win, so the case fails
                                // if the two checks change places.
                                d.exec("UPDATE TELVO_FIN.CLIENTE SET CEP = NULL");
                                d.exec("INSERT INTO TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE "
                                       "(SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE) VALUES (2, 20)");
                            },
                            [](auto &l, auto &) { Define(l, "SEQUENCIAL_CATEGORIA_PEDIDO", Variant(2)); },
                            kGrupoIcms,
                            DialogKind::MessageBox,
                            DialogIcon::Warning,
                            {}},
        RecusaValidacaoCase{{"ItemsWithoutGroupNameTheLastItemsGroup"},
                            // A second item, of another group that lacks category 2 too.
                            [](testdb::TestDatabase &d) {
                                // The same grant as in the case before: agent 20 gets category 2,
                                // so that the tax group, and not the category, is what the save
                                // refuses.
                                d.exec("INSERT INTO TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE "
                                       "(SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE) VALUES (2, 20)");
                                // Product 0502 belongs to group 41, while 0501 belongs to group
                                // 40. No ITEM_GRUPO_ICMS row is added for either group under
                                // category 2, so both products end up in the message.
                                d.exec("INSERT INTO TELVO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, "
                                       "DESCRICAO, GRUPO_ICMS) VALUES (8, '0502', 'Alcatra', 41)");
                                // Puts product 8 on order 10 as a second item. The expected text
                                // has a single group line, "Grupo ICMS: 41", followed by 0501 and
                                // 0502, although 0501 is of group 40: the heading takes the group
                                // of the last item listed, and this case pins that behaviour.
                                d.exec("INSERT INTO TELVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, "
                                       "SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA, QUANTIDADE) "
                                       "VALUES (2, 10, 8, 'U', 1)");
                            },
                            [](auto &l, auto &) { Define(l, "SEQUENCIAL_CATEGORIA_PEDIDO", Variant(2)); },
                            QStringLiteral("Operação cancelada! Os seguintes itens não possuem grupo de icms "
                                           "informado para a categoria 2 e destino 5\r"
                                           "Grupo ICMS: 41\rProdutos: \r0501 Picanha\r0502 Alcatra"),
                            DialogKind::MessageBox,
                            DialogIcon::Warning,
                            {}},
        RecusaValidacaoCase{{"EntidadeSemCep"},
                            Sql("UPDATE TELVO_VEN.ENTIDADE SET CEP = NULL WHERE ID_ENTIDADE = 1"),
                            {},
                            QStringLiteral("Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Warning,
                            {}},
        RecusaValidacaoCase{
            {"CepDaEntidadeSemCidade"},
            Sql("UPDATE TELVO_VEN.ENTIDADE SET CEP = '91000-000' WHERE ID_ENTIDADE = 1"),
            {},
            QStringLiteral(
                "Verifique o cadastro de CEP!\rCidade não informada para o CEP da entidade do cliente!\rCEP: 91000-000"),
            DialogKind::MessageDlg,
            DialogIcon::Warning,
            {}},
        RecusaValidacaoCase{{"CidadeSemCodigoIbge"},
                            Sql("UPDATE TELVO_FIN.CIDADE SET CODIGO_MUNICIPIO_IBGE = NULL"),
                            {},
                            QStringLiteral("Verifique o cadastro de cidade!\rCódigo do município no IBGE não "
                                           "informado!\rCidade: 1 - Porto Alegre"),
                            DialogKind::MessageDlg,
                            DialogIcon::Warning,
                            {}},
        RecusaValidacaoCase{{"ClienteSemCep"},
                            Sql("UPDATE TELVO_FIN.CLIENTE SET CEP = NULL"),
                            {},
                            QStringLiteral("Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente "
                                           "não informado!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Warning,
                            {}},
        RecusaValidacaoCase{
            {"CepDoClienteSemCidade"},
            Sql("UPDATE TELVO_FIN.CLIENTE SET CEP = '92000-000'"),
            {},
            QStringLiteral("Verifique o cadastro de CEP!\rCidade não informada para o CEP do cliente!\rCEP: 92000-000"),
            DialogKind::MessageDlg,
            DialogIcon::Warning,
            {}},
        RecusaValidacaoCase{{"ClienteSemRegiao"},
                            Sql("UPDATE TELVO_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = NULL"),
                            [](auto &l, auto &) { Define(l, "SEQUENCIAL_REGIAO_VENDA", Variant(0)); },
                            QStringLiteral(" Este cliente não tem uma região de venda cadastrada.\r Cadastre uma "
                                           "região para o cliente ou informe uma região \r na tela de seleção de "
                                           "pedidos."),
                            DialogKind::MessageDlg,
                            DialogIcon::Information,
                            {}},
        RecusaValidacaoCase{{"NumeroReservadoSemSerie"},
                            {},
                            [](auto &l, auto &d) {
                                // Adds the panel to the names the window double reports as
                                // visible, so the reserved number is checked as it would be with
                                // its panel on screen.
                                d.visiveis.insert(QStringLiteral("pnlNumeroReservado"));
                                // Only the number is filled in. The series stays empty, and that
                                // pair is what the message complains about.
                                Define(l, "NUMERO_RESERVADO_NOTA", Variant(55));
                            },
                            QStringLiteral("O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está "
                                           "vazio! Por Favor Verifique!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Warning,
                            {}},
        RecusaValidacaoCase{{"RegiaoInexistente"},
                            {},
                            [](auto &l, auto &) { Define(l, "SEQUENCIAL_REGIAO_VENDA", Variant(99)); },
                            QStringLiteral("Região de Venda não permitida para o usuário! "),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"RegiaoQueNaoEDoUsuario"},
                            [](auto &d) {
                                // Takes from the employee the right to see all orders, so that the
                                // region has to be one of the user's own. RegiaoInexistente gets
                                // the same text without this change, because region 99 does not
                                // exist for anyone.
                                d.exec("UPDATE TELVO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 0");
                                // Region 2 must exist. Without this row the case would be refused
                                // as an unknown region, with the very same text, and would pass
                                // without testing the user's link. No REGIAO_USUARIO row is added
                                // for it, which is the actual deviation.
                                d.exec("INSERT INTO TELVO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) "
                                       "VALUES (2, 'Norte')");
                            },
                            [](auto &l, auto &) { Define(l, "SEQUENCIAL_REGIAO_VENDA", Variant(2)); },
                            QStringLiteral("Região de Venda não permitida para o usuário! "),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"EquipeVazia"},
                            {},
                            [](auto &l, auto &) { l.vFiltro_digitacao_pedido = QStringLiteral("E"); },
                            QStringLiteral("Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique."),
                            DialogKind::MessageDlg,
                            DialogIcon::Information,
                            {}},
        RecusaValidacaoCase{{"EquipeDeQueOUsuarioNaoE"},
                            Sql("INSERT INTO TELVO_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, DESCRICAO, CODIGO_EQUIPE_VENDA) "
                                "VALUES (5, 'Varejo', 50)"),
                            [](auto &l, auto &) {
                                // The filter "E" is what brings the sales team into the checks.
                                // EquipeVazia sets nothing else and is refused for the blank team;
                                // this case goes one step further and names a team.
                                l.vFiltro_digitacao_pedido = QStringLiteral("E");
                                // Team 50 exists, but no EQUIPE_VENDA_USUARIO row ties the user
                                // TESTE to it. The message covers both an unknown team and a
                                // missing permission, so the text alone does not tell the two
                                // apart; the inserted team makes it the second.
                                Define(l, "CODIGO_EQUIPE_VENDA", Variant(50));
                            },
                            QStringLiteral("O usuário \"TESTE\" não possui permissão de cadastro de pedidos\rna Equipe "
                                           "de Venda informada ou a equipe de venda não existe.\r\rInforme uma Equipe "
                                           "de Venda válida!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Information,
                            QStringLiteral("dbEquipeVenda")},
        RecusaValidacaoCase{{"AgenteForaDaEquipe"},
                            [](auto &d) {
                                // The same team as in EquipeDeQueOUsuarioNaoE. With the user's
                                // link added below, the check that refused there lets the order
                                // through, and the next one, on the agent, is reached.
                                d.exec("INSERT INTO TELVO_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, DESCRICAO, "
                                       "CODIGO_EQUIPE_VENDA) VALUES (5, 'Varejo', 50)");
                                // The link uses the team's ID, 5, while the order's field holds
                                // its code, 50. Mixing them up would leave the user outside the
                                // team and bring back the previous case's refusal.
                                d.exec("INSERT INTO TELVO_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME) "
                                       "VALUES (5, 'TESTE')");
                            },
                            [](auto &l, auto &) {
                                l.vFiltro_digitacao_pedido = QStringLiteral("E");
                                // The order keeps the agent it had. Nothing ties that agent to
                                // team 50, so the focus is expected on DBEdit1 and not on the team
                                // field.
                                Define(l, "CODIGO_EQUIPE_VENDA", Variant(50));
                            },
                            QStringLiteral("Este representante não existe ou não está relacionado\rcom a Equipe de "
                                           "Venda informada !"),
                            DialogKind::MessageDlg,
                            DialogIcon::Warning,
                            QStringLiteral("DBEdit1")},
        RecusaValidacaoCase{{"ClienteBloqueado"},
                            Sql("INSERT INTO TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, "
                                "CODIGO_CLIENTE, DATA, TIPO) VALUES (1, 100, SYSDATE - 1, 'B')"),
                            {},
                            QStringLiteral("Não é possível realizar esta operação com um Cliente Bloqueado!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"ClienteDaRemessaNegativadoNaSefaz"},
                            [](testdb::TestDatabase &d) {
                                // Creates the second customer, 101, first, because the block row
                                // and the edited field below both refer to it.
                                InsereClienteRemessa(d);
                                // Without a WHERE this reaches every category, so the order's own
                                // is among them whichever number it has.
                                d.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = 1");
                                // The block is on customer 101, so the order's own customer, 100,
                                // stays free and the check behind ClienteBloqueado has nothing to
                                // refuse. This row also carries a TIPO_MOTIVO, which the row in
                                // ClienteBloqueado leaves out.
                                d.exec("INSERT INTO TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, "
                                       "CODIGO_CLIENTE, DATA, TIPO, TIPO_MOTIVO) VALUES (1, 101, SYSDATE, 'B', 7)");
                            },
                            [](auto &l, auto &) { Define(l, "CODIGO_CLIENTE_REMESSA", Variant(101)); },
                            QStringLiteral("Não é possível gravar o Pedido porque o Cliente da Nota de Remessa está "
                                           "\"NEGATIVADO - INATIVO NA SEFAZ\"!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"ClienteDeOutroRepresentante"},
                            Sql("DELETE FROM TELVO_FIN.CLIENTE_REPRESENTANTE"),
                            {},
                            QStringLiteral("Esse Cliente não é deste Representante!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"TabelaBloqueada"},
                            Sql("INSERT INTO TELVO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, "
                                "SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO) VALUES (1, 1, SYSDATE, 'B')"),
                            {},
                            QStringLiteral("Não é possível realizar esta operação com uma Tabela Bloqueada!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"TabelaDeOutroRepresentante"},
                            Sql("DELETE FROM TELVO_VEN.TABELA_PRECO_REPRESENTANTE"),
                            [](auto &, auto &d) { d.tabelaPrecoHabilitada = true; },
                            QStringLiteral("Essa Tabela de Preço não pertence a este Representante!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Warning,
                            {}},
        RecusaValidacaoCase{{"CondicaoNaoAutorizadaAoCliente"},
                            Sql("DELETE FROM TELVO_FIN.CONDICAO_SITUACAO"),
                            {},
                            QStringLiteral("Esta Condição de Pagamento não é autorizada para este Cliente!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"CondicaoForaDaTabelaCA"},
                            Sql("UPDATE TELVO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CA'"),
                            {},
                            QStringLiteral("Esta Condição de Pagamento não está cadastrada para a tabela de preço "
                                           "informada !"),
                            DialogKind::MessageDlg,
                            DialogIcon::Warning,
                            {}},
        RecusaValidacaoCase{{"CondicaoSemPrecoNaTabelaCO"},
                            Sql("UPDATE TELVO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CO'"),
                            {},
                            QStringLiteral("Esta Condição de Pagamento não está cadastrada para a tabela de preço "
                                           "informada !"),
                            DialogKind::MessageDlg,
                            DialogIcon::Warning,
                            {}},
        // The customer's species 1 is kept to condition 2; species 2 is its own for every condition.
        RecusaValidacaoCase{{"EspecieQueNaoEDoCliente"},
                            [](testdb::TestDatabase &d) {
                                // Gives the customer a species that is still allowed, so the order
                                // is refused for using the wrong one and not because the customer
                                // has none left.
                                InsereSegundaEspecieDoCliente(d);
                                // One row in this table is enough to restrict species 1 to the
                                // conditions listed for it. EspecieNaoPermitidaNaCondicao inserts
                                // the same row but leaves especieCliente off, and is refused with
                                // the agent's text and no focus. With the flag on, the text speaks
                                // of the customer and the focus goes to DBEdit11.
                                d.exec("INSERT INTO TELVO_FIN.ESPECIE_COBRANCA_CONDICAO (ID_ESPECIE_COBRANCA, "
                                       "SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (1, 2)");
                            },
                            [](auto &, auto &d) { d.especieCliente = true; },
                            QStringLiteral("Essa Espécie Cobrança não é autorizada para este Cliente ou não permitida "
                                           "para a Condição de Pagamento!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            QStringLiteral("DBEdit11")},
        RecusaValidacaoCase{{"EspecieNaoPermitidaNaCondicao"},
                            Sql("INSERT INTO TELVO_FIN.ESPECIE_COBRANCA_CONDICAO (ID_ESPECIE_COBRANCA, "
                                "SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (1, 2)"),
                            {},
                            QStringLiteral("Essa Espécie Cobrança não é desse Representante ou não permitida para a "
                                           "Condição de Pagamento!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"EspecieForaDaRegiao"},
                            Sql("INSERT INTO TELVO_FIN.REGIAO_ESPECIE_COBRANCA (SEQUENCIAL_REGIAO_VENDA, "
                                "ID_ESPECIE_COBRANCA) VALUES (1, 2)"),
                            {},
                            QStringLiteral("Espécie de Cobrança não permitida para esta Região de Venda! "),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"AgenteForaDaRegiao"},
                            Sql("DELETE FROM TELVO_FIN.REGIAO_REPRESENTANTE"),
                            {},
                            QStringLiteral("Este agente não é permitido para a região do cliente!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Information,
                            {}},
        RecusaValidacaoCase{{"RegiaoForaDasDoUsuarioSemVisualizarRegioes"},
                            Sql("DELETE FROM TELVO_FIN.REGIAO_USUARIO"),
                            {},
                            QStringLiteral("Região de Venda não permitida para o usuário!\rUsuário sem permissão de "
                                           "visualizar todas as regiões de venda"),
                            DialogKind::MessageDlg,
                            DialogIcon::Information,
                            {}},
        RecusaValidacaoCase{{"AgenteForaDaRegiaoSemVisualizarPedidos"},
                            [](auto &d) {
                                // This flag decides which text appears. AgenteForaDaRegiao
                                // performs only the delete below and is told that the agent is not
                                // allowed in the customer's region; with the flag at 0 the message
                                // covers agent and region together.
                                d.exec("UPDATE TELVO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 0");
                                d.exec("DELETE FROM TELVO_FIN.REGIAO_REPRESENTANTE");
                            },
                            {},
                            QStringLiteral("Este não é um agente válido ou \rRegião de Venda não permitida para o "
                                           "usuário! "),
                            DialogKind::MessageDlg,
                            DialogIcon::Information,
                            {}},
        RecusaValidacaoCase{{"CategoriaQueNaoEDoAgente"},
                            Sql("DELETE FROM TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE"),
                            {},
                            QStringLiteral("Categoria de Pedido inválida para o Agente ou não permitida para a empresa "
                                           "do  Pedido!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Information,
                            {}},
        RecusaValidacaoCase{{"CategoriaQueNaoEDoCliente"},
                            Sql("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = 1"),
                            {},
                            QStringLiteral("Categoria de Pedido inválida para o Cliente ou não permitida para a "
                                           "empresa do  Pedido!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Information,
                            {}},
        RecusaValidacaoCase{{"CategoriaDeNenhumDosDois"},
                            [](auto &d) {
                                // The parameter selects whose categories count. With the fixture's
                                // value the refusal names the agent, with 1 the customer, as in
                                // CategoriaQueNaoEDoCliente, and with 2 it names both.
                                d.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = 2");
                                // CategoriaQueNaoEDoCliente is refused without deleting anything,
                                // so the customer has no claim to the category to begin with.
                                // Removing the agent's rows leaves neither of the two with one.
                                d.exec("DELETE FROM TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE");
                            },
                            {},
                            QStringLiteral("Categoria de Pedido inválida para o Agente/Cliente! ou não permitida para "
                                           "a empresa do  Pedido!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Information,
                            {}},
        RecusaValidacaoCase{{"CategoriaFechadaAEmpresa"},
                            Sql("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET PERMISSAO_EMPRESA = 1"),
                            {},
                            QStringLiteral("Categoria de Pedido inválida para o Agente ou não permitida para a empresa "
                                           "do  Pedido!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Information,
                            {}},
        RecusaValidacaoCase{{"VinculoDoClienteExcluido"},
                            Sql("UPDATE TELVO_FIN.CLIENTE_REPRESENTANTE SET DATA_EXCLUSAO = SYSDATE"),
                            {},
                            QStringLiteral("Este Cliente não pertence ao Agente informado! "),
                            DialogKind::MessageDlg,
                            DialogIcon::Information,
                            {}},
        RecusaValidacaoCase{{"RetornoDeTerceiroSemAlmoxarifado"},
                            Sql("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET RETORNO_BENEF_TERCEIRO = 1"),
                            {},
                            QStringLiteral("Não existe almoxarifado cadastrado com o tipo 'Estoque de Terceiro' para o "
                                           "terceiro 100 - Mercado Sul Ltda"),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{
            {"CategoriaDePedidoExpedidoComOutraConsistencia"},
            [](auto &d) {
                // The WHERE is essential: the refusal needs category 1 and category 2 to differ in
                // this parameter. Set on both, they would agree and the change would not be
                // refused on this ground.
                d.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET GERA_CONSISTENCIA_ENTRADA = 1 "
                       "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 2");
                // Supplies the very row whose absence ItemSemGrupoIcmsParaANovaCategoria is about:
                // group 40, destination 5, category 2. Without it the tax group check would refuse
                // the new category first.
                d.exec("INSERT INTO TELVO_VEN.ITEM_GRUPO_ICMS (GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO) "
                       "VALUES (40, 5, 2)");
                // Opens category 2 to agent 20, so that the category is not turned down as foreign
                // to the agent.
                d.exec("INSERT INTO TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
                       "CODIGO_REPRESENTANTE) VALUES (2, 20)");
            },
            [](auto &l, auto &) {
                // Makes the row count as shipped. It is set in the edited row only; the stored
                // order is left alone.
                Define(l, "SITUACAO_PED", Variant(QStringLiteral("Expedido")));
                // The message quotes both numbers, "Categoria Pedido 1 para categoria 2", so the
                // check compares the value the row had before the edit with the new one.
                Define(l, "SEQUENCIAL_CATEGORIA_PEDIDO", Variant(2));
            },
            QStringLiteral("Não é permitido alterar a Categoria Pedido 1 para categoria 2, pois divergem no parâmetro "
                           "Gera Consistência Entrada.\rInforme uma categoria com o parâmetro Gera Consistência "
                           "Entrada, parametrizado conforme a categoria anterior, ou caso \rseja necessário gere um "
                           "novo pedido com a categoria desejada, e transfira as caixas expedidas pelo programa de "
                           "\"Exportação Produtos Expedidos\"."),
            DialogKind::MessageDlg,
            DialogIcon::Information,
            {}},
        RecusaValidacaoCase{{"LimiteDeCredito"},
                            [](testdb::TestDatabase &d) {
                                // Sets the limit and also turns on the customer's own blocking
                                // flag. The case switches on three things in all: this flag, the
                                // one on the category and the one on the window double.
                                d.exec("UPDATE TELVO_FIN.CLIENTE SET LIMITE_CREDITO = 1000, BLOQUEIO_LIMITE = 1");
                                d.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1");
                            },
                            [](auto &l, auto &d) {
                                // The double's flag for the credit limit. LimitePorPedido has a
                                // separate one, limitePedido, and is refused with a different text
                                // over the customer's LIMITE_PEDIDO of 50.
                                d.limiteCredito = true;
                                // 5000 against a limit of 1000, far enough above it for the
                                // refusal not to depend on rounding.
                                Define(l, "VALOR_TOTAL", Variant(5000.0));
                            },
                            QStringLiteral("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !"),
                            DialogKind::MessageBox,
                            DialogIcon::Warning,
                            {}},
        RecusaValidacaoCase{{"LimitePorPedido"},
                            Sql("UPDATE TELVO_FIN.CLIENTE SET LIMITE_PEDIDO = 50"),
                            [](auto &, auto &d) { d.limitePedido = true; },
                            QStringLiteral("Valor do Pedido Ultrapassou o limite por pedido do Cliente !"),
                            DialogKind::MessageBox,
                            DialogIcon::Warning,
                            {}},
        RecusaValidacaoCase{{"DescontoPromocionalAcimaDoMaximo"},
                            {},
                            [](auto &l, auto &d) {
                                // The maximum comes from the window double and not from a table,
                                // which is why this case and the two after it need no prepara.
                                d.promocional = 5;
                                // Half a point over the maximum of 5. The fraction matters: read
                                // as a whole number, 5.5 would become 5 and be let through.
                                Define(l, "DESCONTO_PROMOCIONAL", Variant(5.5));
                            },
                            QStringLiteral("O desconto promocional informado é maior que o desconto promocional máximo "
                                           "permitido."),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"DescontoEspecialAcimaDoMaximo"},
                            {},
                            [](auto &l, auto &d) {
                                d.especial = 2;
                                // 3 against a maximum of 2. The three discounts have separate
                                // maxima and texts, so each case sets only its own pair.
                                Define(l, "DESCONTO_ESPECIAL", Variant(3));
                            },
                            QStringLiteral("O desconto especial informado é maior que o desconto especial máximo "
                                           "permitido."),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"DescontoFinanceiroAcimaDoMaximo"},
                            {},
                            [](auto &l, auto &d) {
                                d.financeiro = 1;
                                // The discount the message calls "financeiro" is held in
                                // DESCONTO_DUPLICATA. As with the promotional one, 1.5 against 1
                                // would pass if the decimals were dropped.
                                Define(l, "DESCONTO_DUPLICATA", Variant(1.5));
                            },
                            QStringLiteral("O desconto financeiro informado é maior que o desconto financeiro máximo "
                                           "permitido."),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"SecaoQueNaoEDoCliente"},
                            [](auto &d) {
                                // The customer is given section 1 while the edit asks for section
                                // 2, so the refusal comes from a mismatch with an existing link
                                // and not from a customer without sections.
                                d.exec("INSERT INTO TELVO_VEN.SECAO_COMERCIAL_CLIENTE (CODIGO_CLIENTE, "
                                       "ID_SECAO_COMERCIAL) VALUES (100, 1)");
                            },
                            [](auto &l, auto &) { Define(l, "ID_SECAO_COMERCIAL", Variant(2)); },
                            QStringLiteral("Seção inválida para o cliente informado !"),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"SuframaVencido"},
                            [](auto &d) {
                                // The expiry date is looked at only for a category that asks for
                                // it, and the message accordingly offers choosing another category
                                // as a way out.
                                d.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET VALIDA_SUFRAMA = 1");
                                // The date has to lie before the day the checks take as today. The
                                // expected text repeats it in the same day/month/year form, so the
                                // two must be changed together.
                                d.exec("UPDATE TELVO_FIN.CLIENTE SET SUFRAMA = '200100300', "
                                       "DATA_VALIDADE_SUFRAMA = TO_DATE('21/05/2024', 'DD/MM/YYYY')");
                            },
                            {},
                            QStringLiteral("A data de validade SUFRAMA deste cliente venceu dia 21/05/2024!\rAtualize o "
                                           "cadastro do Cliente ou escolha outra Categoria de Pedido que não valide "
                                           "clientes suframa."),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"PedidoDePlataformaJaAgrupado"},
                            [](auto &d) {
                                // The configuration column holds text, hence '1' in quotes, while
                                // PEDIDO_PLATAFORMA in the edited row is set as a number.
                                d.exec("UPDATE TELVO.CONFIG_TELVO SET UTILIZA_PEDIDO_PLATAFORMA = '1'");
                                // The distribution belongs to another order, 500, and has to exist
                                // before the item that refers to it.
                                d.exec("INSERT INTO TELVO_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, "
                                       "SEQUENCIAL_PEDIDO) VALUES (1, 500)");
                                // Makes order 10 a part of distribution 1. It is the item row, not
                                // the distribution's own order number, that marks the edited order
                                // as already grouped.
                                d.exec("INSERT INTO TELVO_VEN.ITEM_DISTRIBUICAO_PEDIDO (ID_ITEM_DISTRIBUICAO_PEDIDO, "
                                       "SEQUENCIAL_PEDIDO, ID_DISTRIBUICAO_PEDIDO) VALUES (1, 10, 1)");
                            },
                            [](auto &l, auto &) { Define(l, "PEDIDO_PLATAFORMA", Variant(1)); },
                            QStringLiteral("Alteração não permitida! O Pedido já foi agrupado pelo programa de "
                                           "Agrupamento de Pedidos!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"PedidoFaturadoComNotaTransmitida"},
                            [](auto &d) {
                                // The stored order is invoiced before the list opens, while the
                                // edit then sets SITUACAO to "A". The refusal therefore cannot
                                // rest on the new value in the row, which no longer says that the
                                // order was invoiced.
                                d.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'F'");
                                // The invoice on the NFE side. Its ID, 9, is what the outgoing
                                // note below points to.
                                d.exec("INSERT INTO TELVO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO) VALUES (9, 'I')");
                                // Joins the two ends: order 10 leads to outgoing note 1, and that
                                // note leads through ID_NOTA_FISCAL to invoice 9. Leave out either
                                // row and nothing connects the order with a transmitted invoice.
                                d.exec("INSERT INTO TELVO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, "
                                       "CODIGO_EMPRESA, SEQUENCIAL_PEDIDO, ID_NOTA_FISCAL) VALUES (1, 700, 1, 10, 9)");
                            },
                            [](auto &l, auto &) { Define(l, "SITUACAO", Variant(QStringLiteral("A"))); },
                            QStringLiteral("Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal "
                                           "transmitida!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"PortoDeExportacaoInvalido"},
                            Sql("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET VENDA_EXPORTACAO_INDIRETA = 1, "
                                "SUB_OPERACAO = 'EXP'"),
                            [](auto &l, auto &d) {
                                // The export tab counts as visible, as it would be for the
                                // indirect export category that prepara sets up. The refusal sends
                                // the focus to a control, DBEdit14.
                                d.visiveis.insert(QStringLiteral("Tab_Exp"));
                                // No port 99 is inserted, so the field is filled but matches
                                // nothing. The check has to look the port up and not merely see
                                // whether the field is empty.
                                Define(l, "SEQUENCIAL_PORTO", Variant(99));
                            },
                            QStringLiteral("ATENÇÃO: O campo Porto de Origem na aba Exportação precisa ser preenchido "
                                           "com um valor válido! Por favor verifique."),
                            DialogKind::MessageDlg,
                            DialogIcon::Warning,
                            QStringLiteral("DBEdit14")},
        RecusaValidacaoCase{{"NotaDeDevolucaoExigida"},
                            Sql("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET FATURAMENTO_PRODUTO_FALTA = 1"),
                            [](auto &, auto &d) { d.visiveis.insert(QStringLiteral("pnlNotaDevolucao")); },
                            QStringLiteral("Atenção! Categoria utilizada exige que a nota de devolução seja informada! "
                                           "Por Favor verifique!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            QStringLiteral("DBNotaDevolucao")},
        RecusaValidacaoCase{{"DataDeEntregaExigidaPeloLayout"},
                            Sql("UPDATE TELVO_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 3"),
                            {},
                            QStringLiteral("É necessário informar a data de entrega!"),
                            DialogKind::MessageDlg,
                            DialogIcon::Information,
                            QStringLiteral("AdrockDBDateTimeEdit1")},
        RecusaValidacaoCase{{"ClienteInativo"},
                            Sql("UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 1"),
                            {},
                            QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o "
                                           "Cadastro de Entidades! "),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"AgenteInativo"},
                            Sql("UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 2"),
                            {},
                            QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o "
                                           "Cadastro de Entidades! "),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
        RecusaValidacaoCase{{"FreteCobradoComModalidadeUm"},
                            {},
                            [](auto &l, auto &) {
                                // Both fields are set so that the case does not depend on the
                                // fixture's freight values. Modality 1 alone is no ground for
                                // refusal, as the NaoCobrado case further down shows; it is the
                                // charge under it that is refused.
                                Define(l, "CODIGO_MODALIDADE_FRETE", Variant(1));
                                Define(l, "COBRAR_FRETE_VENDA", Variant(1));
                            },
                            QStringLiteral("Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO "
                                           "ou TRÊS! "),
                            DialogKind::MessageDlg,
                            DialogIcon::Error,
                            {}},
    };
    return recusas;
}

namespace {

// CaseName supplies the last part of each test's name. GoogleTest demands that these be unique
// within the suite and made of letters, digits or underscores, so a new case needs a name of that
// form that no other row uses.
INSTANTIATE_TEST_SUITE_P(Passos, RecusaValidacao, ::testing::ValuesIn(RecusasDeValidacao()),
                         casetable::CaseName);

// Who pays the freight by modality: the customer may be charged under 0 and 3 only.
struct FreteCobradoCase : casetable::NamedCase
{
    // None of these members has a default of its own, and one left out of the braces becomes 0 or
    // false. As 0 is a permitted modality, a forgotten value would look like a valid case.
    int modalidade;
    // cobrado is the input, whether the customer is charged; recusado is the expected outcome.
    bool cobrado, recusado;
};

// Needs neither database nor dialogs, because the rule is a free function that takes the two
// values. That makes it cheap to try every modality here, while the table above sends only
// modality 1 through a real save.
class FreteCobrado : public ::testing::TestWithParam<FreteCobradoCase>
{
};

TEST_P(FreteCobrado, SoModalidadeZeroOuTres)
{
    const FreteCobradoCase &c = GetParam();
    // The function returns a value when it refuses and none when the combination is allowed, so
    // has_value() is the refusal itself. For modality 1, a charge yields a value and no charge
    // yields none. The content of that value is not compared here; FreteCobradoComModalidadeUm
    // pins the text.
    EXPECT_EQ(pedido::RecusaFreteCobrado(c.modalidade, c.cobrado).has_value(), c.recusado);
}

// 0 and 3 are not neighbours, so 1, 2 and 4 are all tried with a charge: a rule written as a
// range, such as 3 and above, would let 4 through and fail. The last case repeats modality 1
// without a charge, to show that the modality by itself is not refused.
INSTANTIATE_TEST_SUITE_P(Modalidades, FreteCobrado,
                         ::testing::Values(FreteCobradoCase{{"Zero"}, 0, true, false},
                                           FreteCobradoCase{{"Tres"}, 3, true, false},
                                           FreteCobradoCase{{"Um"}, 1, true, true},
                                           FreteCobradoCase{{"Dois"}, 2, true, true},
                                           FreteCobradoCase{{"Quatro"}, 4, true, true},
                                           FreteCobradoCase{{"NaoCobrado"}, 1, false, false}),
                         casetable::CaseName);

} // namespace
