// The order record window's representative exit, discount tab, category
// panels, freight mode, payment-species fallback, the automatic item entry
// and the routines the opening calls, driven as a user drives the window.

#include "PedidoCabecalhoFixture.h"

#include "CaseTable.h"
#include "ModuleQuery.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TQuery.h"

#include <vector>

namespace {

using testdb::num;
using testdb::text;

// Runs several statements held in one string, cut at every semicolon. Empty parts are skipped, so
// "" runs nothing and a trailing semicolon is harmless, but a semicolon inside a quoted SQL value
// would split the statement in two.
void ExecutaVarios(testdb::TestDatabase &db, const char *sql)
{
    for (const QString &s : QString::fromUtf8(sql).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        db.exec(s.toStdString());
}

// The terms' discounts of agent 20, customer 100, species 1 and condition 1
// of company 1: `descontos` are the discount columns.
void CondicaoDoAgente(testdb::TestDatabase &db, const std::vector<std::pair<std::string, double>> &descontos)
{
    // The key columns must match the order's own company, agent, customer, species and condition,
    // or the window finds no terms. The discount columns stay unset here, so a test names just
    // those it needs.
    db.insert("TELVO_VEN.CONDICAO_DESCONTO", {{"ID_CONDICAO_DESCONTO", num(1)},
                                              {"CODIGO_EMPRESA", num(1)},
                                              {"CODIGO_REPRESENTANTE", num(20)},
                                              {"CODIGO_CLIENTE", num(100)},
                                              {"ID_ESPECIE_COBRANCA", num(1)},
                                              {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)}});
    // The update has no WHERE and touches every row of the table, which works because the insert
    // above makes the one row the tests use. The column name is joined into the SQL, as a name
    // cannot be bound; the value is bound.
    for (const auto &[coluna, valor] : descontos)
        db.exec("UPDATE TELVO_VEN.CONDICAO_DESCONTO SET " + coluna + " = :V", {{"V", num(valor)}});
}

// ---- Representative exit

struct AgenteCase : casetable::NamedCase
{
    // Goes into FILTRO_DIGITACAO_PEDIDO. With "R" the cases judge the agent by sales region, with
    // "E" by sales team.
    const char *filtro;
    double regiao; // the order's region, 0 none
    // Written to the employee's VISUALIZAR_PEDIDOS. With 1, an agent of the order's region is
    // accepted even if the user has no right to that region; with 0, the user needs the right as
    // well.
    int visualizar;
    double equipe; // the order's team code, 0 none
    const char *agente;
    const char *mensagem; // "" accepted
    // Differs from `equipe` when the window fills in the team itself: an order without a team that
    // takes agent 30 ends with 78.
    double equipeFinal;   // team code afterwards
};

// One row per typed agent code. The constructor lays out regions and teams so that agents 20, 30
// and 40 each pass or fail for a different reason, and the test then sets the filter and the
// employee's flag before the window opens.
class AgenteDigitadoTest : public CabecalhoPedido, public ::testing::WithParamInterface<AgenteCase>
{
protected:
    // Agent 30 gets region 2 and agent 40 gets neither region nor team, so 40 is the agent that
    // fails whichever filter is on.
    AgenteDigitadoTest()
    {
        Representante(30, 3, "Trinta");
        Representante(40, 4, "Quarenta");
        db.insert("TELVO_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", num(2)}, {"NOME", text("Norte")}});
        db.insert("TELVO_FIN.REGIAO_REPRESENTANTE",
                  {{"SEQUENCIAL_REGIAO_VENDA", num(2)}, {"CODIGO_REPRESENTANTE", num(30)}});
        // The user TESTE has a right to region 2 alone; region 1 belongs to OUTRO. Agent 20 in
        // region 1 therefore passes or fails on VISUALIZAR_PEDIDOS and nothing else.
        db.insert("TELVO_FIN.REGIAO_USUARIO",
                  {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(2)}});
        db.insert("TELVO_FIN.REGIAO_USUARIO",
                  {{"USUARIO", text("OUTRO")}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
        // Team 3 has code 77 and member agent 20; team 4 has code 78 and member agent 30. TESTE
        // belongs to both, so a team refusal comes from the agent's membership and not from the
        // user's.
        for (const auto &[id, codigo, membro] : {std::tuple{3, 77, 20}, {4, 78, 30}}) {
            db.insert("TELVO_VEN.EQUIPE_VENDA", {{"ID_EQUIPE_VENDA", num(id)},
                                                 {"CODIGO_EQUIPE_VENDA", num(codigo)},
                                                 {"DESCRICAO", text("Equipe " + std::to_string(codigo))}});
            db.insert("TELVO_VEN.EQUIPE_VENDA_USUARIO",
                      {{"ID_EQUIPE_VENDA", num(id)}, {"USERNAME", text("TESTE")}});
            db.insert("TELVO_VEN.EQUIPE_VENDA_MEMBRO",
                      {{"ID_EQUIPE_VENDA", num(id)}, {"CODIGO_ENTIDADE", num(membro)}});
        }
    }
};

TEST_P(AgenteDigitadoTest, AgenteRecusadoOuPreenchido)
{
    const AgenteCase &c = GetParam();
    // The parameters must be in place before Novo opens the window, since the opening may read
    // them.
    db.exec(std::string("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = '") + c.filtro + "'");
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = :V", {{"V", num(c.visualizar)}});
    Novo([&](TF_DigitacaoPedidoDetalhe &j) {
        // Region 0 stands for no region and is written as null, so the case does not depend on
        // what the new order was given at opening.
        if (c.regiao)
            Campo("SEQUENCIAL_REGIAO_VENDA")->SetAsFloat(c.regiao);
        else
            Campo("SEQUENCIAL_REGIAO_VENDA")->Clear();
        if (c.equipe)
            Campo("CODIGO_EQUIPE_VENDA")->SetAsFloat(c.equipe);
        const bool recusa = *c.mensagem != '\0';
        // The answer is queued before typing, because leaving the field raises the message and
        // waits there for a reply. It is queued for refusals alone, as an accepted agent shows no
        // message.
        if (recusa)
            dialogs.Answer(mrOk);
        TypeOver(j.DBEdit1, QString::fromLatin1(c.agente));
        EXPECT_EQ(dialogs.Texts().join('|'), QString::fromUtf8(c.mensagem));
        // Two fields hold the agent. CODIGO_ENTIDADE_REPRESENTANTE is what the user typed and
        // survives a refusal; CODIGO_REPRESENTANTE is filled on acceptance and is null after a
        // refusal.
        EXPECT_EQ(Campo("CODIGO_ENTIDADE_REPRESENTANTE")->AsString(), QString::fromLatin1(c.agente))
            << "the typed code stays";
        EXPECT_EQ(Campo("CODIGO_REPRESENTANTE")->IsNull(), recusa);
        EXPECT_EQ(j.Agente_OK, !recusa);
        if (!recusa) {
            EXPECT_EQ(Campo("CODIGO_REPRESENTANTE")->AsString(), QString::fromLatin1(c.agente));
        }
        // A refusal leaves the order's team alone: agent 30 refused for team 77 still leaves 77 in
        // the field.
        EXPECT_EQ(Campo("CODIGO_EQUIPE_VENDA")->AsFloat(), c.equipeFinal);
        Sai(j);
    });
}

// The texts are compared in full, so the carriage returns, the trailing spaces and the small
// differences in wording between the two region messages are part of what is checked.
const char *const ForaDaRegiaoComVisualizar =
    "Este representante não está relacionado com a região de venda ou "
    "\rnão há permissões na região de venda para o usuário ! ";
const char *const ForaDaRegiaoSemVisualizar =
    "Este representante não está relacionado com pelo a região de venda ou \rnão há permissões nas região de "
    "venda para o usuário ! ";
const char *const SemRegiaoNenhuma =
    "Este representante não está relacionado com pelo menos uma região de venda "
    "ou \rnão há permissões nas regiões de venda para o usuário ! ";
const char *const ForaDaEquipe =
    "Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !";

// Reading two rows together shows each rule. Agent 20 in region 1 passes with the view flag at 1
// and fails at 0. Agent 30 fails in region 1 but passes when the order has no region, because
// region 2 is shared by the agent and TESTE.
INSTANTIATE_TEST_SUITE_P(
    Agentes, AgenteDigitadoTest,
    ::testing::Values(
        AgenteCase{{"ForaDaRegiaoComVisualizar"}, "R", 1, 1, 0, "30", ForaDaRegiaoComVisualizar, 0},
        AgenteCase{{"ForaDaRegiaoSemVisualizar"}, "R", 1, 0, 0, "30", ForaDaRegiaoSemVisualizar, 0},
        AgenteCase{{"SemRegiaoNenhuma"}, "R", 0, 1, 0, "40", SemRegiaoNenhuma, 0},
        AgenteCase{{"VisualizarDispensaODireitoNaRegiao"}, "R", 1, 1, 0, "20", "", 0},
        AgenteCase{{"SemVisualizarExigeODireitoNaRegiao"}, "R", 1, 0, 0, "20", ForaDaRegiaoSemVisualizar, 0},
        AgenteCase{{"SemRegiaoNoPedidoBastaUmaDoUsuario"}, "R", 0, 0, 0, "30", "", 0},
        AgenteCase{{"EquipeDeNinguem"}, "E", 0, 1, 0, "40", ForaDaEquipe, 0},
        AgenteCase{{"DeOutraEquipeQueADoPedido"}, "E", 0, 1, 77, "30", ForaDaEquipe, 77},
        AgenteCase{{"DaEquipeDoPedido"}, "E", 0, 1, 77, "20", "", 77},
        AgenteCase{{"EquipeVemDoAgente"}, "E", 0, 1, 0, "30", "", 78}),
    casetable::CaseName);

TEST_F(CabecalhoPedido, AgenteApagadoLimpaOsDerivadosSemMensagem)
{
    // Gives TESTE the right to region 1, so that agent 20 is first accepted whatever the view flag
    // says and there are derived values to clear.
    db.insert("TELVO_FIN.REGIAO_USUARIO", {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
    // The agent's default sale type is what reaches FORMA_PEDIDO; without it the field would be
    // empty before the erasure and the later null check would prove nothing.
    db.exec("UPDATE TELVO_FIN.REPRESENTANTE SET VENDA_PADRAO = 'V'");
    Novo([&](TF_DigitacaoPedidoDetalhe &j) {
        Campo("SEQUENCIAL_REGIAO_VENDA")->SetAsFloat(1);
        TypeOver(j.DBEdit1, QStringLiteral("20"));
        EXPECT_EQ(Campo("NOME_FANTASIA_REPRESENTANTE")->AsString(), QStringLiteral("Agente"));
        EXPECT_EQ(Campo("FORMA_PEDIDO")->AsString(), QStringLiteral("V"));
        // The field is emptied with real keys: select all, delete, then Tab, whose loss of focus
        // runs the exit routine. The pending events must be processed before the fields are read.
        j.DBEdit1->SetFocus();
        PressKey(Qt::Key_A, Qt::ControlModifier);
        PressKey(Qt::Key_Delete);
        PressKey(Qt::Key_Tab);
        ProcessPending();
        // An empty agent is not an error: the code, the name and the sale type go back to null and
        // Agent_OK drops without any message, so the user can leave the field empty.
        for (const char *coluna : {"CODIGO_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "FORMA_PEDIDO"})
            EXPECT_TRUE(Campo(coluna)->IsNull()) << coluna;
        EXPECT_FALSE(j.Agente_OK);
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();
        Sai(j);
    });
}

// This refusal comes later than those for region and team. The code and the name are already
// filled when the message appears and they stay filled, whereas the earlier refusals leave
// CODIGO_REPRESENTANTE null.
TEST_F(CabecalhoPedido, AgenteInativoRecusadoDepoisDosDerivados)
{
    db.insert("TELVO_FIN.REGIAO_USUARIO", {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
    // The inactive mark sits on the agent's entity record and not on the representative, hence the
    // entity's own id in the condition.
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 2");
    Novo([&](TF_DigitacaoPedidoDetalhe &j) {
        Campo("SEQUENCIAL_REGIAO_VENDA")->SetAsFloat(1);
        dialogs.Answer(mrOk);
        TypeOver(j.DBEdit1, QStringLiteral("20"));
        EXPECT_EQ(
            dialogs.Texts().join('|'),
            QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de "
                           "Entidades! "));
        EXPECT_EQ(Campo("CODIGO_REPRESENTANTE")->AsInteger(), 20);
        EXPECT_EQ(Campo("NOME_FANTASIA_REPRESENTANTE")->AsString(), QStringLiteral("Agente"));
        // The refusal keeps the focus on the agent: the user empties it to leave.
        TypeOver(j.DBEdit1, QString());
        Sai(j);
    });
}

// ---- Discount tab

struct DescontoCase : casetable::NamedCase
{
    // Statements separated by semicolons that ExecutaVarios runs before the window opens; ""
    // leaves the fixture's agent and customer unchanged.
    const char *sql;
    bool aba;
    double promocional;
    // These two, like the other visibility flags, are compared just when the tab itself is
    // expected to show.
    bool promocionalSoLeitura, notaSuframa;
    bool financeiroVisivel;
    double duplicata;
    bool especialVisivel;
    double especial;
    // Upper limit the window keeps for the promotional discount. It comes from the terms'
    // DESCONTO_PROMOCIONAL_ATE and is 0 where no terms apply.
    double promocionalAte;
};

// Opens a stored order under different rights of agent and customer and checks which discounts
// show and what values they end with. The order starts with three different non-zero discounts, so
// a kept, cleared or replaced value can be told apart.
class DescontoTest : public CabecalhoPedido, public ::testing::WithParamInterface<DescontoCase>
{
protected:
    DescontoTest()
    {
        db.exec("UPDATE TELVO_VEN.PEDIDO SET DESCONTO_PROMOCIONAL = 1, DESCONTO_DUPLICATA = 3, "
                "DESCONTO_ESPECIAL = 2");
        // Two tax groups carry different Suframa discounts for the same destination and category.
        // The expected 7 can therefore be told from group 2's 4.
        db.insert("TELVO_VEN.ITEM_GRUPO_ICMS", {{"GRUPO_ICMS", num(1)},
                                                {"DESTINO", num(5)},
                                                {"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)},
                                                {"DESCONTO_SUFRAMA", num(7)}});
        db.insert("TELVO_VEN.ITEM_GRUPO_ICMS", {{"GRUPO_ICMS", num(2)},
                                                {"DESTINO", num(5)},
                                                {"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)},
                                                {"DESCONTO_SUFRAMA", num(4)}});
    }

    // Each discount has a value and a different limit, 4 up to 6, 5 up to 8 and 2.5 up to 3, so a
    // test notices if the window mixes the two columns. None of them equals the order's own value
    // for the same discount.
    void CondicaoDaCondicao()
    {
        CondicaoDoAgente(db, {{"DESCONTO_PROMOCIONAL", 4},
                              {"DESCONTO_PROMOCIONAL_ATE", 6},
                              {"DESCONTO_ESPECIAL", 5},
                              {"DESCONTO_ESPECIAL_ATE", 8},
                              {"DESCONTO_FINANCEIRO", 2.5},
                              {"DESCONTO_FINANCEIRO_ATE", 3}});
    }
};

TEST_P(DescontoTest, AbaDeDescontosSegueAgenteClienteECondicao)
{
    const DescontoCase &c = GetParam();
    ExecutaVarios(db, c.sql);
    // The terms need several bound values, so this case is picked by its name and not through
    // `sql`. Renaming the case without changing this line would leave it with no terms, and its
    // expected values would fail.
    if (QString::fromLatin1(c.name.c_str()) == QLatin1String("ValoresDaCondicaoSoLeitura"))
        CondicaoDaCondicao();
    // Opening the order is enough to apply the rules: the test calls no discount routine itself
    // and reads the fields straight after.
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_EQ(j.TabSheet1->TabVisible(), c.aba);
        EXPECT_DOUBLE_EQ(Campo("DESCONTO_PROMOCIONAL")->AsFloat(), c.promocional);
        EXPECT_DOUBLE_EQ(Campo("DESCONTO_DUPLICATA")->AsFloat(), c.duplicata);
        EXPECT_DOUBLE_EQ(Campo("DESCONTO_ESPECIAL")->AsFloat(), c.especial);
        EXPECT_DOUBLE_EQ(j.promocional_ate, c.promocionalAte);
        // With the tab hidden the state of its boxes has no meaning for the user, so they are left
        // out. isHidden asks about the control's own state, so a box on a tab page that is not in
        // front still counts as shown.
        if (c.aba) {
            EXPECT_EQ(j.DBEdit2->isReadOnly(), c.promocionalSoLeitura);
            EXPECT_EQ(!j.Label34->isHidden(), c.notaSuframa);
            EXPECT_EQ(!j.DBEdit8->isHidden(), c.financeiroVisivel);
            EXPECT_EQ(!j.DBEdit7->isHidden(), c.especialVisivel);
        }
        Sai(j);
    });
}

// With no discount allowed the tab hides and the stored 1, 3 and 2 stay. Once one is allowed the
// tab shows and those not allowed become 0: a promotional right alone gives 1, 0, 0. The two
// Suframa rows fix the date limit, as a validity of 22/05/2024 still counts and one of 21/05/2024
// does not.
INSTANTIATE_TEST_SUITE_P(
    Descontos, DescontoTest,
    ::testing::Values(
        DescontoCase{{"NenhumDescontoEscondeAAba"}, "", false, 1, false, false, false, 3, false, 2, 0},
        DescontoCase{{"SuframaValidaNaEmissao"},
                     "UPDATE TELVO_FIN.CLIENTE SET SUFRAMA = '1234', DATA_VALIDADE_SUFRAMA = "
                     "TO_DATE('22/05/2024', 'DD/MM/YYYY')",
                     true,
                     7,
                     true,
                     true,
                     false,
                     0,
                     false,
                     0,
                     0},
        DescontoCase{{"SuframaVencidaNaVesperaSegueOAgente"},
                     "UPDATE TELVO_FIN.CLIENTE SET SUFRAMA = '1234', DATA_VALIDADE_SUFRAMA = "
                     "TO_DATE('21/05/2024', 'DD/MM/YYYY');"
                     "UPDATE TELVO_FIN.REPRESENTANTE SET DESCONTO_PROMOCIONAL = 1",
                     true,
                     1,
                     false,
                     false,
                     false,
                     0,
                     false,
                     0,
                     0},
        DescontoCase{{"CadaMarcaDoAgenteEDoCliente"},
                     "UPDATE TELVO_FIN.REPRESENTANTE SET DESCONTO_PROMOCIONAL = 1, DESCONTO_CONCEDIDO = 1, "
                     "DESCONTO_ESPECIAL = 1;"
                     "UPDATE TELVO_FIN.CLIENTE SET PERMITIR_DESCONTO_ESPECIAL = 1",
                     true,
                     1,
                     false,
                     false,
                     true,
                     3,
                     true,
                     2,
                     0},
        DescontoCase{{"EspecialSemPermissaoDoCliente"},
                     "UPDATE TELVO_FIN.REPRESENTANTE SET DESCONTO_CONCEDIDO = 1, DESCONTO_ESPECIAL = 1",
                     true,
                     0,
                     false,
                     false,
                     true,
                     3,
                     false,
                     0,
                     0},
        DescontoCase{{"ValoresDaCondicaoSoLeitura"}, "", true, 4, true, false, true, 2.5, true, 5, 6}),
    casetable::CaseName);

// A plain test on a parameterised fixture: it may use the fixture's data and helpers but must not
// call GetParam, which has no value here.
TEST_F(DescontoTest, PedidoFaturadoMostraMasNaoMudaDescontos)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_FALSE(j.TabSheet1->TabVisible());
        // The terms are added after the window opened without any, and the order is marked
        // invoiced in the open edit. Calling Visualiza_Descontos again then shows what it does to
        // an invoiced order with terms it has not applied before.
        CondicaoDaCondicao();
        Campo("SITUACAO")->SetAsString(QStringLiteral("F"));
        j.Visualiza_Descontos();
        EXPECT_TRUE(j.TabSheet1->TabVisible());
        EXPECT_TRUE(j.DBEdit2->isReadOnly());
        EXPECT_FALSE(j.DBEdit8->isHidden());
        // The order keeps 1, 3 and 2 although the terms say 4, 2.5 and 5. The limit below is still
        // loaded from the terms, so the tab can show but the stored discounts are not overwritten.
        EXPECT_DOUBLE_EQ(Campo("DESCONTO_PROMOCIONAL")->AsFloat(), 1);
        EXPECT_DOUBLE_EQ(Campo("DESCONTO_DUPLICATA")->AsFloat(), 3);
        EXPECT_DOUBLE_EQ(Campo("DESCONTO_ESPECIAL")->AsFloat(), 2);
        EXPECT_DOUBLE_EQ(j.financeiro_ate, 3);
        Sai(j);
    });
}

TEST_F(CabecalhoPedido, CondicaoDeDescontoLigadaAoPedido)
{
    // Gives the last parameter a value of its own; the other five come from the fixture's order.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET ID_SECAO_COMERCIAL = 5");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // The query merely returns its own parameters, so opening it shows exactly what the
        // BeforeOpen handler filled in, without depending on any discount rows.
        auto condicao = ModuleQuery(QStringLiteral(
            "SELECT :p_codigo_empresa E, :p_codigo_cliente C, :p_codigo_representante R, "
            ":p_seq_especie_cobranca S, :p_seq_condicao_pagamento P, :p_id_secao_comercial X FROM DUAL"));
        // The handler receives the dataset being opened, so it can be attached to a query other
        // than the window's own. It must be set before Open, which is when it runs.
        condicao->BeforeOpen = [&j](TDataSet *d) { j.Q_CondicaoDescontoBeforeOpen(d); };
        condicao->Open();
        QStringList valores;
        for (int i = 0; i < 6; ++i)
            valores << condicao->Fields(i)->AsString();
        // In the order of the SELECT: company 1, customer 100, agent 20, species 1, condition 1
        // and commercial section 5.
        EXPECT_EQ(valores.join(','), QStringLiteral("1,100,20,1,1,5"));
        Sai(j);
    });
}

// ---- Freight

void EscolheModalidade(TF_DigitacaoPedidoDetalhe &j, int modo)
{
    // The list fills as the user opens it.
    QComboBox *combo = j.dblkModalidadeFrete;
    // Opening and closing the popup is what loads the items; the search below would otherwise run
    // over a list not yet filled.
    combo->showPopup();
    combo->hidePopup();
    // The match takes in the separator after the number, so mode 1 looks for "1 - " and could not
    // be mistaken for a longer code that begins with 1.
    for (int i = 0; i < j.dblkModalidadeFrete->count(); ++i)
        if (j.dblkModalidadeFrete->itemText(i).startsWith(QString::number(modo) + QStringLiteral(" - "))) {
            // Qt sends activated when the user picks an item and not when code changes the index,
            // so the signal is raised by hand to run the window's handler.
            emit j.dblkModalidadeFrete->activated(i);
            return;
        }
    // Marks the test as failed but lets it go on, so the caller's own checks still run with the
    // mode unchanged.
    ADD_FAILURE() << "mode " << modo << " not offered";
}

// Starts from an order that charges 50 of freight under mode 0, so both clearing and keeping the
// value can be seen. Layout 4.00 is needed for the window to offer modes 3 and 4.
class FreteTest : public CabecalhoPedido
{
protected:
    FreteTest()
    {
        const std::pair<int, const char *> modos[] = {
            {0, "Emitente"},          {1, "Destinatário"},         {2, "Terceiros"},
            {3, "Próprio Remetente"}, {4, "Próprio Destinatário"}, {9, "Sem Frete"}};
        for (const auto &[codigo, descricao] : modos)
            db.insert("TELVO_FIS.MODALIDADE_FRETE_NFE",
                      {{"CODIGO_MODALIDADE_FRETE", num(codigo)}, {"DESCRICAO", text(descricao)}});
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET VERSAO_XML_NFE = '4.00'");
        db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_MODALIDADE_FRETE = 0, COBRAR_FRETE_VENDA = 1, "
                "VALOR_FRETE = 50");
    }
};

struct ModoFreteCase
{
    int modo;
    // True for modes 0 and 3 here; for the others the box is unchecked and disabled, the value
    // becomes 0 and the charge flag 0.
    bool livre; // the box stays enabled and the value editable
};

TEST_F(FreteTest, ModoQueNaoEEmitenteNemProprioZeraETravaOFrete)
{
    // Each pass opens the order again and expects the starting state, 50 of freight with the box
    // enabled. This holds because the change made in the previous pass does not reach the stored
    // order.
    for (const ModoFreteCase &c : {ModoFreteCase{0, true}, {1, false}, {2, false}, {3, true}, {9, false}}) {
        SCOPED_TRACE(c.modo);
        Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
            EXPECT_TRUE(j.chkCobrarFrete->Enabled());
            EXPECT_FALSE(j.edtValorFrete->isReadOnly());
            EscolheModalidade(j, c.modo);
            EXPECT_EQ(Campo("CODIGO_MODALIDADE_FRETE")->AsInteger(), c.modo);
            EXPECT_EQ(j.chkCobrarFrete->Enabled(), c.livre);
            EXPECT_EQ(j.chkCobrarFrete->Checked(), c.livre);
            EXPECT_EQ(j.edtValorFrete->isReadOnly(), !c.livre);
            // Following mode 1: the box goes off and is disabled, the value goes from 50 to 0 and
            // the charge flag from 1 to 0. With mode 3 all of them stay as they were.
            EXPECT_DOUBLE_EQ(Campo("VALOR_FRETE")->AsFloat(), c.livre ? 50 : 0);
            EXPECT_EQ(Campo("COBRAR_FRETE_VENDA")->AsInteger(), c.livre ? 1 : 0);
            Sai(j);
        });
    }
}

// The mode stays at 0 here, so the lock comes from the box alone. Checking it again makes the
// value editable; the test does not ask for the old 50 to return.
TEST_F(FreteTest, CaixaDesmarcadaZeraETravaOValor)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.chkCobrarFrete->click();
        EXPECT_TRUE(j.edtValorFrete->isReadOnly());
        EXPECT_DOUBLE_EQ(Campo("VALOR_FRETE")->AsFloat(), 0);
        j.chkCobrarFrete->click();
        EXPECT_FALSE(j.edtValorFrete->isReadOnly());
        Sai(j);
    });
}

struct LeiauteCase : casetable::NamedCase
{
    const char *versao; // nullptr: none
    // This and the customer's mode go into the SQL as they are written, so "NULL" means no default
    // and a number is used unquoted.
    const char *freteEmpresa;
    const char *modoCliente;
    std::vector<int> modos;
};

class LeiauteFreteTest : public FreteTest, public ::testing::WithParamInterface<LeiauteCase>
{
};

TEST_P(LeiauteFreteTest, ModosOferecidosEmOrdem)
{
    const LeiauteCase &c = GetParam();
    // A missing version must be stored as a real null, so the quotes are added only when there is
    // a version; quoting "NULL" would store the word.
    db.exec(std::string("UPDATE TELVO_VEN.PARAMETROS SET VERSAO_XML_NFE = ") +
            (c.versao ? std::string("'") + c.versao + "'" : "NULL") + ", FRETE_PADRAO = " + c.freteEmpresa);
    db.exec(std::string("UPDATE TELVO_FIN.CLIENTE SET CODIGO_MODALIDADE_FRETE = ") + c.modoCliente);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        std::vector<int> modos;
        // Walks the window's own query from first to last and keeps the order of the rows, because
        // the order is part of what is compared.
        TQuery *q = j.Q_ModalidadePadrao;
        for (q->First(); !q->Eof(); q->Next())
            modos.push_back(q->FieldByName(QStringLiteral("CODIGO_MODALIDADE_FRETE"))->AsInteger());
        EXPECT_EQ(modos, c.modos);
        Sai(j);
    });
}

// The layout decides which modes are offered and the defaults decide the order. With customer mode
// 4 and company mode 1 the list is 4, 1, then 0, 2, 3, 9 by code. Below layout 4.00, or with no
// layout, 3 and 4 are left out.
INSTANTIATE_TEST_SUITE_P(
    Leiautes, LeiauteFreteTest,
    ::testing::Values(LeiauteCase{{"Versao4OfereceTodos"}, "4.00", "NULL", "NULL", {0, 1, 2, 3, 4, 9}},
                      LeiauteCase{{"Versao3SemProprios"}, "3.10", "NULL", "NULL", {0, 1, 2, 9}},
                      LeiauteCase{{"SemVersaoSemProprios"}, nullptr, "NULL", "NULL", {0, 1, 2, 9}},
                      LeiauteCase{{"PadraoDaEmpresaPrimeiro"}, "4.00", "2", "NULL", {2, 0, 1, 3, 4, 9}},
                      LeiauteCase{
                          {"OProprioDoClienteAntesDoDaEmpresa"}, "4.00", "1", "4", {4, 1, 0, 2, 3, 9}}),
    casetable::CaseName);

// Mode 1 is neither the sender's nor an own transport, so taking it as the default must also lock
// the freight box. A default that filled the field without running the freight rule would fail the
// last two checks.
TEST_F(FreteTest, PedidoNovoTomaOModoPadrao)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET FRETE_PADRAO = 1");
    Novo([&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_EQ(Campo("CODIGO_MODALIDADE_FRETE")->AsInteger(), 1);
        EXPECT_EQ(j.dblkModalidadeFrete->KeyValue().ToInt(), 1);
        EXPECT_FALSE(j.chkCobrarFrete->Enabled());
        EXPECT_EQ(Campo("COBRAR_FRETE_VENDA")->AsInteger(), 0);
        Sai(j);
    });
}

// ---- Payment species of a customer

struct EspecieCase : casetable::NamedCase
{
    // Changes one source of the fallback per case, so the search moves on to the next source.
    const char *sql;
    double esperada;
};

// Fills every step of the search for a customer's payment species with a different species, so the
// number returned tells which step answered.
class EspeciePadraoTest : public CabecalhoPedido, public ::testing::WithParamInterface<EspecieCase>
{
protected:
    EspeciePadraoTest()
    {
        for (int id : {2, 3, 4, 5})
            db.insert("TELVO_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", num(id)},
                                                     {"DESCRICAO", text("Especie " + std::to_string(id))}});
        // Invoiced orders of the customer: the latest of category 1 has species 4.
        const std::tuple<double, const char *, int, int, double> pedidos[] = {
            {20, "F", 1, 3, 10}, {21, "F", 1, 4, 12}, {22, "A", 1, 5, 15}, {23, "F", 2, 2, 20}};
        for (const auto &[chave, situacao, categoria, especie, dia] : pedidos) {
            Pedido(chave, {.situacao = situacao});
            // The helper creates the order with its status; the columns the search looks at are
            // set afterwards, by the order's own key.
            db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = :C, ID_ESPECIE_COBRANCA = :E, "
                    "DATA_CRIACAO = :D WHERE SEQUENCIAL_PEDIDO = :P",
                    {{"C", num(categoria)},
                     {"E", num(especie)},
                     {"D", testdb::date(2024, 5, int(dia))},
                     {"P", num(chave)}});
        }
    }
};

TEST_P(EspeciePadraoTest, EspecieDoClienteDoUltimoPedidoOuDaEmpresa)
{
    ExecutaVarios(db, GetParam().sql);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // Called directly with the keys of customer 100 and not through the customer field, so the
        // opening of the window does not decide the result.
        EXPECT_EQ(j.buscaEspecieCobrancaPadrao(1, 1, 100, 1), GetParam().esperada);
        Sai(j);
    });
}

// The rows follow the search down: the customer's default species 2, then the single allowed
// species 1, then species 4 of the last invoiced order, then the company's 5, then 0. Limiting
// species 1 to condition 2 rules it out for condition 1, which moves the search to the last order.
INSTANTIATE_TEST_SUITE_P(
    Especies, EspeciePadraoTest,
    ::testing::Values(
        EspecieCase{
            {"APadraoDoClienteAntes"},
            "INSERT INTO TELVO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, PADRAO) "
            "VALUES (100, 2, 1)",
            2},
        EspecieCase{{"AUnicaPermitida"}, "", 1},
        EspecieCase{{"NaoPermitidaNaCondicaoUsaOUltimoFaturado"},
                    "INSERT INTO TELVO_FIN.ESPECIE_COBRANCA_CONDICAO (ID_ESPECIE_COBRANCA, "
                    "SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (1, 2)",
                    4},
        EspecieCase{{"SemNadaDoClienteUsaAEmpresa"},
                    "DELETE FROM TELVO_FIN.ESPECIE_COBRANCA_CLIENTE;"
                    "DELETE FROM TELVO_VEN.PEDIDO WHERE SITUACAO = 'F';"
                    "UPDATE TELVO_VEN.PARAMETROS SET ID_ESPECIE_COBRANCA_PADRAO = 5",
                    5},
        EspecieCase{{"NadaEmLugarNenhumDaZero"},
                    "DELETE FROM TELVO_FIN.ESPECIE_COBRANCA_CLIENTE;"
                    "DELETE FROM TELVO_VEN.PEDIDO WHERE SITUACAO = 'F'",
                    0}),
    casetable::CaseName);

// ---- Category panels

struct AbaCategoriaCase : casetable::NamedCase
{
    const char *sql;
    bool exportacao, remessa, sefaz;
};

// Checks that a category or customer opens the export and remittance tabs, and that a closed tab
// does not leave its data behind in the order.
class AbaCategoriaTest : public CabecalhoPedido, public ::testing::WithParamInterface<AbaCategoriaCase>
{
protected:
    // The order starts with a port, a remittance customer and a remittance note filled in. Without
    // them, the null checks for closed tabs would pass even if nothing were cleared.
    AbaCategoriaTest()
    {
        db.insert("TELVO_VEN.PORTO", {{"SEQUENCIAL_PORTO", num(3)}, {"DESCRICAO", text("Rio Grande")}});
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_PORTO = 3, CODIGO_CLIENTE_REMESSA = 100, "
                "OBSERVACAO_NOTA_REMESSA = 'Por conta e ordem'");
    }
};

TEST_P(AbaCategoriaTest, CategoriaAbreAsAbas)
{
    const AbaCategoriaCase &c = GetParam();
    ExecutaVarios(db, c.sql);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_EQ(j.Tab_Exp->TabVisible(), c.exportacao);
        // Visibility and content go together: the port stays while the export tab is open and is
        // cleared when it is not. The remittance customer and note follow their own tab in the
        // same way.
        EXPECT_EQ(Campo("SEQUENCIAL_PORTO")->IsNull(), !c.exportacao);
        EXPECT_EQ(j.tabRemessaContaOrdem->TabVisible(), c.remessa);
        EXPECT_EQ(!j.tabRemessaContaOrdemPanelSituacaoSEFAZ->isHidden(), c.sefaz);
        EXPECT_EQ(Campo("CODIGO_CLIENTE_REMESSA")->IsNull(), !c.remessa);
        // The note is read from the list window's observation query and not from the order's
        // fields, so clearing the remittance has to reach that dataset too.
        EXPECT_EQ(lista->Q_Observacoes->FieldByName("OBSERVACAO_NOTA_REMESSA")->AsString().isEmpty(),
                  !c.remessa);
        Sai(j);
    });
}

// Export opens by either of two routes, the category's suboperation or a customer whose state is
// EX. The Sefaz panel appears when the remittance tab is open and the customer has the block
// history row; the remittance alone does not show it.
INSTANTIATE_TEST_SUITE_P(
    Categorias, AbaCategoriaTest,
    ::testing::Values(
        AbaCategoriaCase{
            {"Exportacao"}, "UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = 'EXP'", true, false, false},
        AbaCategoriaCase{{"ClienteDoEstadoEX"}, "UPDATE TELVO_FIN.CLIENTE SET UF = 'EX'", true, false, false},
        AbaCategoriaCase{{"VendaNacional"}, "", false, false, false},
        AbaCategoriaCase{{"RemessaHabilitada"},
                         "UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = 1",
                         false,
                         true,
                         false},
        AbaCategoriaCase{
            {"RemessaNegativadaNaSefaz"},
            "UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = 1;"
            "INSERT INTO TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, "
            "TIPO_MOTIVO) VALUES (1, 100, 7)",
            false,
            true,
            true}),
    casetable::CaseName);

struct PaisCase
{
    int pais, reservada;
    bool painel;
    // Price table's currency index expected after opening: 2 for country 5860 whatever the
    // reservation flag, 0 for the other country.
    double indice;
};

// The panel needs both the country and the category's flag, while the index needs the country
// alone. The three pairs separate the two conditions.
TEST_F(CabecalhoPedido, NumeroReservadoEIndiceSoNoPais5860)
{
    db.insert("TELVO_FIN.INDICE", {{"CODIGO_INDICE", num(2)}, {"DESCRICAO", text("Dólar")}});
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET CODIGO_INDICE = 2, CODIGO_EMPRESA = 1");
    for (const PaisCase &c : {PaisCase{5860, 1, true, 2}, {5860, 0, false, 2}, {1058, 1, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.pais) + "/" + std::to_string(c.reservada));
        db.exec("UPDATE TELVO.CONFIG_TELVO SET CODIGO_PAIS_EMPRESA = :P", {{"P", num(c.pais)}});
        db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET UTILIZA_NUMERACAO_NF_RESERVADA = :R",
                {{"R", num(c.reservada)}});
        // The index is a global that outlives the window, so it is set to a value no case expects.
        // For country 1058 the opening must then write 0 itself, and a value left by the pass
        // before cannot hide a missing write.
        IndiceMoedaTabela = 99;
        Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
            EXPECT_EQ(!j.pnlNumeroReservado->isHidden(), c.painel);
            EXPECT_DOUBLE_EQ(IndiceMoedaTabela, c.indice);
            Sai(j);
        });
    }
}

// ---- Routines over the order's inputs

struct PedidoClienteCase : casetable::NamedCase
{
    bool filho; // the order has an origin
    int tipoDocumento;
    // "A" for type 1 is the combination that blocks the change; "G" does not, nor does "A" on a
    // document of type 2.
    const char *situacao; // the invoice's; "" no invoice
    bool permite;
};

class PedidoClienteTest : public CabecalhoPedido, public ::testing::WithParamInterface<PedidoClienteCase>
{
};

TEST_P(PedidoClienteTest, NumeroDoClienteSoEmFilhoSemNotaAutorizada)
{
    const PedidoClienteCase &c = GetParam();
    // An origin number is enough to make the order a child; the test does not create the order it
    // points to.
    if (c.filho)
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_PEDIDO_ORIGEM = 9");
    if (*c.situacao) {
        // The invoice takes two linked rows: the document carries type and status, and the
        // outgoing note ties it to order 10. With an empty status neither row exists.
        db.insert("TELVO_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", num(1)},
                                            {"TIPO_DOCUMENTO", num(c.tipoDocumento)},
                                            {"SITUACAO", text(c.situacao)}});
        db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(1)},
                                           {"NOTA_SAIDA", num(77)},
                                           {"CODIGO_EMPRESA", num(1)},
                                           {"SEQUENCIAL_PEDIDO", num(10)},
                                           {"ID_NOTA_FISCAL", num(1)}});
    }
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // Asks the rule first and then types, so the answer of the routine and what the field
        // really does are checked against the same expectation.
        EXPECT_EQ(j.PermiteAlterarPedidoCliente(), c.permite);
        // Typed and left: written at once only where the number may change,
        // whatever becomes of the header's edit.
        TypeOver(j.DBEdit12, QStringLiteral("OC-900"));
        Sai(j);
    });
    // Counted in the table after the window has closed, so a number that lived just in the edit
    // would not be found. Where the change is refused the count must be 0.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 10 AND PEDIDO_CLIENTE = 'OC-900'"),
              c.permite ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(PedidosCliente, PedidoClienteTest,
                         ::testing::Values(PedidoClienteCase{{"PedidoSemOrigem"}, false, 1, "", false},
                                           PedidoClienteCase{{"FilhoSemNota"}, true, 1, "", true},
                                           PedidoClienteCase{{"FilhoComNotaAutorizada"}, true, 1, "A", false},
                                           PedidoClienteCase{{"FilhoComNotaGerada"}, true, 1, "G", true},
                                           PedidoClienteCase{{"FilhoComOutroDocumento"}, true, 2, "A", true}),
                         casetable::CaseName);

// The flag is SQL text, which lets a case store a real null beside "0" and "1".
struct SefazCase
{
    int consultaPedido;
    double categoria;
    const char *flag; // the category's CONSULTA_SIT_CLIENTE_SEFAZ
    bool ativa;
};

TEST_F(CabecalhoPedido, ConsultaSefazPeloParametroECategoria)
{
    // The company parameter at 0 turns the query off even when the category asks for it. With the
    // parameter on, just an explicit 0 of category 1 turns it off: a null flag counts as on, and
    // so does category 0, which is no category of the order.
    for (const SefazCase &c : {SefazCase{0, 1, "1", false},
                               {1, 0, "0", true},
                               {1, 1, "0", false},
                               {1, 1, "NULL", true},
                               {1, 1, "1", true}}) {
        SCOPED_TRACE(std::to_string(c.consultaPedido) + "/" + std::to_string(c.categoria) + "/" + c.flag);
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = :C",
                {{"C", num(c.consultaPedido)}});
        db.exec(std::string("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = ") + c.flag);
        Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
            EXPECT_EQ(j.ativaConsultaSEFAZ(c.categoria), c.ativa);
            Sai(j);
        });
    }
}

// ---- Automatic item entry

TEST_F(CabecalhoPedido, ItensAbremSozinhosSoComOCabecalhoCompleto)
{
    // Pointers to members let the loop below switch off one flag at a time by its index. The loops
    // use the count of 8, and case 8 stands for the date, so a new flag means changing those
    // numbers too.
    bool TF_DigitacaoPedidoDetalhe::*const marcas[] = {&TF_DigitacaoPedidoDetalhe::Agente_OK,
                                                       &TF_DigitacaoPedidoDetalhe::Cliente_OK,
                                                       &TF_DigitacaoPedidoDetalhe::Categoria_OK,
                                                       &TF_DigitacaoPedidoDetalhe::TabelaPreco_OK,
                                                       &TF_DigitacaoPedidoDetalhe::CondicaoPagamento_OK,
                                                       &TF_DigitacaoPedidoDetalhe::EspeciePagamento_OK,
                                                       &TF_DigitacaoPedidoDetalhe::NotaDevolucao_Ok,
                                                       &TF_DigitacaoPedidoDetalhe::QuantidadePrevista_OK};
    // Into the date first, so the flags are set after the agent's exit.
    auto saiDaData = [](TF_DigitacaoPedidoDetalhe &j) {
        // Moves the focus out of the date, which runs its exit routine, and then back in, so the
        // next call again has an exit to trigger. Events are processed after each move so that the
        // routine has finished.
        j.DBEdit12->SetFocus();
        ProcessPending();
        j.AdrockDBDateTimeEdit1->SetFocus();
        ProcessPending();
    };
    Novo([&](TF_DigitacaoPedidoDetalhe &j) {
        int abertas = 0;
        // Replaces the button's handler with a counter, so the automatic entry can be counted
        // without the item window opening.
        j.B_Adiciona->OnClick = [&abertas](TObject *) { ++abertas; };
        j.CheckBox1->click();
        j.AdrockDBDateTimeEdit1->SetFocus();
        ProcessPending();
        // Case -1: every flag and the date; case 8: no date; the others: one flag off.
        for (int falta = -1; falta <= 8; ++falta) {
            SCOPED_TRACE(falta);
            // Every flag is set again on each pass, as the moves between fields may have changed
            // them. With falta at 2, for example, all are true but Categoria_OK.
            for (int i = 0; i < 8; ++i)
                j.*marcas[i] = i != falta;
            // The date is emptied just in case 8, with all eight flags on, so there it is the
            // missing date that stops the items.
            if (falta == 8)
                Campo("DATA_ENTREGA")->Clear();
            else
                Campo("DATA_ENTREGA")->SetAsDateTime(TDateTime::EncodeDate(2024, 5, 24));
            // Set back to zero right before the exit, so openings caused by the preparation are
            // not counted.
            abertas = 0;
            saiDaData(j);
            EXPECT_EQ(abertas, falta == -1 ? 1 : 0);
            // This mark is not in the list because the date's exit works it out itself: true with
            // a date, false without.
            EXPECT_EQ(j.DataEntrega_OK, falta != 8);
        }
        Sai(j);
    });
    // The same complete header on a stored order. Everything that opened the items in case -1 is
    // repeated, so the one difference is that the order is being changed and not entered.
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        int abertas = 0;
        j.B_Adiciona->OnClick = [&abertas](TObject *) { ++abertas; };
        j.CheckBox1->SetChecked(true);
        j.AdrockDBDateTimeEdit1->SetFocus();
        ProcessPending();
        for (auto marca : marcas)
            j.*marca = true;
        Campo("DATA_ENTREGA")->SetAsDateTime(TDateTime::EncodeDate(2024, 5, 24));
        saiDaData(j);
        EXPECT_EQ(abertas, 0) << "an order being changed does not open its items by itself";
        Sai(j);
    });
}

// ---- Stand-ins

TEST_F(PedidoFixture, LocalDeEntregaEDescontosDaCondicao)
{
    // Fills the customer's own address, which is what the function returns when no delivery place
    // is given.
    db.exec("UPDATE TELVO_FIN.CLIENTE SET ENDERECO = 'Av. Brasil', NUMERO = '10', BAIRRO = 'Centro'");
    db.insert("TELVO_FIN.LOCAL_ENTREGA", {{"SEQUENCIAL_LOCAL_ENTREGA", num(1)},
                                          {"CODIGO_CLIENTE", num(100)},
                                          {"ENDERECO", text("Rua A")},
                                          {"CIDADE", text("Canoas")},
                                          {"UF", text("RS")}});
    // Only the special limit is set, so the promotional discount of the same row is empty and can
    // be checked for the 0 it must give.
    CondicaoDoAgente(db, {{"DESCONTO_ESPECIAL_ATE", 8}});
    // A null place falls back to the customer's address, but an unknown place 9 gives an empty
    // text and not the fallback. The discount functions give 8 for condition 1, and 0 both for
    // condition 2, which has no row, and for a column left empty.
    const std::pair<const char *, const char *> casos[] = {
        {"TELVO_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA(100, 1)", "Rua A - Canoas/RS"},
        {"TELVO_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA(100, NULL)", "Av. Brasil, 10 - Centro/RS"},
        {"TELVO_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA(100, 9)", ""},
        {"TELVO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_ESPECIAL_ATE(1, 20, 100, 1, 1)", "8"},
        {"TELVO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_ESPECIAL_ATE(1, 20, 100, 1, 2)", "0"},
        {"TELVO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_PROMOCIONAL(1, 20, 100, 1, 1)", "0"}};
    // TO_CHAR brings texts and numbers to the same form, so one comparison serves both kinds of
    // function.
    for (const auto &[chamada, esperado] : casos)
        EXPECT_EQ(db.value(std::string("SELECT TO_CHAR(") + chamada + ") FROM DUAL").bytes, esperado)
            << chamada;
}

} // namespace
