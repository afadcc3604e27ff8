// The order header's smaller fields on the record window, typed and clicked
// as a user does: delivery place, section, sales team, return invoice, the
// customer's region and representative, and the searches with the order's
// values bound.

#include "PedidoCabecalhoFixture.h"

#include "CaseTable.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TQuery.h"

namespace {

using testdb::num;
using testdb::text;

// ---- Delivery place

TEST_F(CabecalhoPedido, OutroMarcadoEDesmarcadoVoltaAoEnderecoPrincipal)
{
    // The place must exist before the window opens. Its address, district, city and state come
    // back below joined as "Rua A - Centro - Canoas/RS".
    db.insert("TELVO_FIN.LOCAL_ENTREGA", {{"SEQUENCIAL_LOCAL_ENTREGA", num(1)},
                                          {"CODIGO_CLIENTE", num(100)},
                                          {"ENDERECO", text("Rua A")},
                                          {"BAIRRO", text("Centro")},
                                          {"CIDADE", text("Canoas")},
                                          {"CEP", text("92000-000")},
                                          {"UF", text("RS")}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // The order has no delivery place yet, so the window opens on the main address with all
        // the controls for another place locked.
        EXPECT_TRUE(j.check_enderecoprincipal->Checked());
        EXPECT_FALSE(j.check_outro->Enabled());
        EXPECT_FALSE(j.B_Local_Entrega->Enabled());
        EXPECT_FALSE(j.DBLookupComboBox2->Enabled());
        // Unticking the main address ticks the other box by itself and unlocks the lookup and its
        // search button.
        j.check_enderecoprincipal->click();
        EXPECT_TRUE(j.check_outro->Checked());
        EXPECT_TRUE(j.DBLookupComboBox2->Enabled());
        EXPECT_TRUE(j.B_Local_Entrega->Enabled());
        // The choice is scripted before the click, because the search window runs inside the click
        // and returns only once it is answered.
        Escolhe(0);
        j.B_Local_Entrega->Click();
        EXPECT_EQ(Campo("SEQUENCIAL_LOCAL_ENTREGA")->AsInteger(), 1);
        EXPECT_EQ(j.lb_bairro_local_entrega->Caption(), QStringLiteral("Bairro: Centro"));
        EXPECT_EQ(j.lb_uf_local_entrega->Caption(), QStringLiteral("UF: RS"));
        EXPECT_EQ(j.Q_LocalEntrega->FieldByName("DESCRICAO_LOCAL_ENTREGA")->AsString(),
                  QStringLiteral("Rua A - Centro - Canoas/RS"));
        // Unticking the other box must undo the whole choice, not just the tick.
        j.check_outro->click();
        EXPECT_TRUE(j.check_enderecoprincipal->Checked());
        EXPECT_TRUE(j.check_enderecoprincipal->Enabled());
        EXPECT_FALSE(j.check_outro->Checked());
        EXPECT_FALSE(j.DBLookupComboBox2->Enabled());
        // The lookup and the field are checked apart: a key left in the field would still be saved
        // with the order, and one left in the lookup would still be shown.
        EXPECT_TRUE(j.DBLookupComboBox2->KeyValue().IsNull());
        EXPECT_TRUE(Campo("SEQUENCIAL_LOCAL_ENTREGA")->IsNull());
        EXPECT_TRUE(j.lb_bairro_local_entrega->Caption().isEmpty());
        EXPECT_TRUE(j.lb_cep_local_entrega->Caption().isEmpty());
        Sai(j);
    });
}

TEST_F(CabecalhoPedido, LocalSemClientePedeOCliente)
{
    // A new order has no customer yet, and the places on offer depend on the customer.
    Novo([&](TF_DigitacaoPedidoDetalhe &j) {
        // The search button is locked while the main address is ticked, so this click has to come
        // first.
        j.check_enderecoprincipal->click();
        dialogs.Answer(mrOk);
        j.B_Local_Entrega->Click();
        // value(0) gives an empty string when no box was shown, so a missing message fails the
        // comparison instead of reading past the list's end.
        EXPECT_EQ(dialogs.Texts().value(0), QStringLiteral("É necessário informar o Cliente!"));
        EXPECT_EQ(pesquisa, std::nullopt);
        Sai(j);
    });
}

// ---- Searches bind the order's values instead of writing them into the text

struct PesquisaCase : casetable::NamedCase
{
    // The value is set before the window opens; "E" rows also put the orders on sales team 3.
    const char *filtro; // FILTRO_DIGITACAO_PEDIDO
    // A pointer to member lets a row name its button before any window exists; the test applies it
    // to the window it is given.
    TSpeedButton *TF_DigitacaoPedidoDetalhe::*botao;
    // The first column of every row found, in the order listed, so an extra row or another sorting
    // fails too.
    QStringList listados;
    // With "= 100", for instance, the check fails if customer 100 was written into the statement
    // instead of being bound. An empty string skips the check.
    const char *proibido; // a value of the order that must not be in the text
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class PesquisaCabecalhoTest : public CabecalhoPedido, public ::testing::WithParamInterface<PesquisaCase>
{
protected:
    PesquisaCabecalhoTest()
    {
        // Customer 101 and agent 30 belong to nobody's order: the searches
        // must leave them out.
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(5)}, {"CODIGO_ENTIDADE", num(101)}});
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(101)}, {"ID_ENTIDADE", num(5)}});
        Representante(30, 3, "Outro Agente");
        // Agent 30 is linked to customer 101 and not to 100, so a search by the order's customer
        // must not list him.
        db.insert("TELVO_FIN.CLIENTE_REPRESENTANTE",
                  {{"CODIGO_CLIENTE", num(101)}, {"CODIGO_REPRESENTANTE", num(30)}});
        // Each customer has one delivery place, and only place 1 may appear for the order's
        // customer 100.
        db.insert("TELVO_FIN.LOCAL_ENTREGA",
                  {{"SEQUENCIAL_LOCAL_ENTREGA", num(1)}, {"CODIGO_CLIENTE", num(100)}});
        db.insert("TELVO_FIN.LOCAL_ENTREGA",
                  {{"SEQUENCIAL_LOCAL_ENTREGA", num(2)}, {"CODIGO_CLIENTE", num(101)}});
        db.insert("TELVO_VEN.SECAO_COMERCIAL",
                  {{"ID_SECAO_COMERCIAL", num(5)}, {"DESCRICAO", text("Varejo")}});
        db.insert("TELVO_VEN.SECAO_COMERCIAL",
                  {{"ID_SECAO_COMERCIAL", num(6)}, {"DESCRICAO", text("Atacado")}});
        // Customer 100 has section 5 and customer 101 has section 6, so "Atacado" in the list
        // would mean the customer was ignored.
        db.insert("TELVO_VEN.SECAO_COMERCIAL_CLIENTE",
                  {{"CODIGO_CLIENTE", num(100)}, {"ID_SECAO_COMERCIAL", num(5)}});
        db.insert("TELVO_VEN.SECAO_COMERCIAL_CLIENTE",
                  {{"CODIGO_CLIENTE", num(101)}, {"ID_SECAO_COMERCIAL", num(6)}});
        db.insert("TELVO_FIN.REGIAO_USUARIO",
                  {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
        // Agent 30 does serve the region of the order's customer. The region alone would let him
        // in; the missing link to customer 100 is what keeps him out.
        db.insert("TELVO_FIN.REGIAO_REPRESENTANTE",
                  {{"SEQUENCIAL_REGIAO_VENDA", num(1)}, {"CODIGO_REPRESENTANTE", num(30)}});
        // Key and code differ on purpose: team 3 has the code 77 and team 4 the code 78, so mixing
        // them up shows in the results.
        db.insert(
            "TELVO_VEN.EQUIPE_VENDA",
            {{"ID_EQUIPE_VENDA", num(3)}, {"CODIGO_EQUIPE_VENDA", num(77)}, {"DESCRICAO", text("Sul")}});
        db.insert(
            "TELVO_VEN.EQUIPE_VENDA",
            {{"ID_EQUIPE_VENDA", num(4)}, {"CODIGO_EQUIPE_VENDA", num(78)}, {"DESCRICAO", text("Norte")}});
        db.insert("TELVO_VEN.EQUIPE_VENDA_USUARIO",
                  {{"ID_EQUIPE_VENDA", num(3)}, {"USERNAME", text("TESTE")}});
        db.insert("TELVO_VEN.EQUIPE_VENDA_USUARIO",
                  {{"ID_EQUIPE_VENDA", num(4)}, {"USERNAME", text("TESTE")}});
        // Agent 20 is in the order's team and agent 30 in the other, though the user has both
        // teams. Filtering by the user's teams instead of the order's would list both agents.
        db.insert("TELVO_VEN.EQUIPE_VENDA_MEMBRO",
                  {{"ID_EQUIPE_VENDA", num(3)}, {"CODIGO_ENTIDADE", num(20)}});
        db.insert("TELVO_VEN.EQUIPE_VENDA_MEMBRO",
                  {{"ID_EQUIPE_VENDA", num(4)}, {"CODIGO_ENTIDADE", num(30)}});
        db.exec("UPDATE TELVO_VEN.PEDIDO SET ID_EQUIPE_VENDA = 3 WHERE SEQUENCIAL_PEDIDO = 10");
        // A second user on team 3. A search that joined the users without keeping to the current
        // one would list code 77 twice.
        db.insert("TELVO_VEN.EQUIPE_VENDA_USUARIO",
                  {{"ID_EQUIPE_VENDA", num(3)}, {"USERNAME", text("OUTRO")}});
    }
};

TEST_P(PesquisaCabecalhoTest, PesquisaListaSoOsDoPedidoComValoresLigados)
{
    const PesquisaCase &c = GetParam();
    db.exec(std::string("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = '") + c.filtro + "'");
    if (*c.filtro == 'E')
        db.exec("UPDATE TELVO_VEN.PEDIDO SET ID_EQUIPE_VENDA = 3");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        TSpeedButton *botao = j.*c.botao;
        // Some buttons are locked on an existing order, the section's among them, and a locked
        // button would never open its search.
        botao->SetEnabled(true);
        Escolhe(0);
        botao->Click();
        // Nothing pending means that the search window did open and used up its scripted answer.
        EXPECT_EQ(pesquisa->Pending(), 0);
        EXPECT_EQ(listados, c.listados);
        if (*c.proibido) {
            EXPECT_FALSE(sqlPesquisa.contains(QString::fromLatin1(c.proibido))) << sqlPesquisa.toStdString();
        }
        Sai(j);
    });
}

// The two agent rows press the same button, and the filter letter decides whether the order's team
// or the region and customer narrow the list. The team row forbids "77", the team's code, although
// the order stores key 3. The user's teams are listed by code, 78 before 77, with no order value
// to look for.
INSTANTIATE_TEST_SUITE_P(
    Pesquisas, PesquisaCabecalhoTest,
    ::testing::Values(
        PesquisaCase{{"SecoesDoCliente"}, "R", &TF_DigitacaoPedidoDetalhe::b_secao, {"Varejo"}, "= 100"},
        PesquisaCase{{"LocaisDoCliente"}, "R", &TF_DigitacaoPedidoDetalhe::B_Local_Entrega, {"1"}, "= 100"},
        PesquisaCase{{"ClientesDoAgente"}, "R", &TF_DigitacaoPedidoDetalhe::SpeedButton4, {"100"}, "= 20"},
        PesquisaCase{
            {"AgentesDaEquipeDoPedido"}, "E", &TF_DigitacaoPedidoDetalhe::b_representante, {"20"}, "77"},
        PesquisaCase{{"AgentesDaRegiaoLigadosAoCliente"},
                     "R",
                     &TF_DigitacaoPedidoDetalhe::b_representante,
                     {"20"},
                     "= 100"},
        PesquisaCase{{"EquipesDoUsuario"}, "E", &TF_DigitacaoPedidoDetalhe::b_EquipeVenda, {"78", "77"}, ""}),
    casetable::CaseName);

// ---- Section and sales team exits

TEST_F(CabecalhoPedido, SecaoSoBuscaComOCabecalhoAlterado)
{
    // Key 2 and number 22 differ, and the order starts on table number 1, so a change of table is
    // easy to tell.
    db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(2)},
                                         {"NUMERO_TABELA", num(22)},
                                         {"DESCRICAO", text("Tabela Varejo")}});
    db.insert("TELVO_VEN.SECAO_COMERCIAL", {{"ID_SECAO_COMERCIAL", num(5)}, {"DESCRICAO", text("Varejo")}});
    db.insert("TELVO_VEN.SECAO_COMERCIAL", {{"ID_SECAO_COMERCIAL", num(6)}, {"DESCRICAO", text("Atacado")}});
    // Both sections lead to the same price table, so what separates the two steps below is whether
    // the header changed, not which section was typed.
    for (double secao : {5.0, 6.0})
        db.insert("TELVO_VEN.SECAO_COMERCIAL_CLIENTE", {{"CODIGO_CLIENTE", num(100)},
                                                        {"ID_SECAO_COMERCIAL", num(secao)},
                                                        {"SEQUENCIAL_TABELA_PRECO", num(2)}});
    db.exec("UPDATE TELVO_VEN.PEDIDO SET ID_SECAO_COMERCIAL = 5");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_TRUE(j.Panel_Secao->isVisibleTo(&j));
        // The section is chosen on a new order only; enabled here so that
        // its exit's rule on an unchanged and a changed header shows.
        EXPECT_FALSE(j.DBEdit9->isEnabled());
        EXPECT_FALSE(j.b_secao->isEnabled());
        j.DBEdit9->SetEnabled(true);
        // Typing the 5 that is already there leaves the header unchanged, so the exit looks
        // nothing up. The table number stays 1, although section 5 would lead to 22.
        TypeOver(j.DBEdit9, QStringLiteral("5"));
        EXPECT_FALSE(j.Secao_OK);
        EXPECT_EQ(Campo("NUMERO_TABELA")->AsInteger(), 1) << "an unchanged header reads nothing";
        // A different section alters the header. The exit now reads the section, takes its name
        // and price table 22 into the order and sets both flags.
        TypeOver(j.DBEdit9, QStringLiteral("6"));
        EXPECT_TRUE(j.Secao_OK);
        EXPECT_TRUE(j.TabelaPreco_OK);
        EXPECT_EQ(Campo("DESCRICAO_SECAO_COMERCIAL")->AsString(), QStringLiteral("Atacado"));
        EXPECT_EQ(Campo("NUMERO_TABELA")->AsInteger(), 22);
        EXPECT_EQ(Campo("DESCRICAO_TABELA_PRECO")->AsString(), QStringLiteral("Tabela Varejo"));
        Sai(j);
    });
}

struct EquipeCase : casetable::NamedCase
{
    const char *codigo;
    const char *descricao; // "" when the team is emptied
    // 0 stands for an emptied key. A null field also reads as 0, so the test checks IsNull as
    // well.
    int id;
};

class EquipeDigitadaTest : public CabecalhoPedido, public ::testing::WithParamInterface<EquipeCase>
{
};

TEST_P(EquipeDigitadaTest, EquipeDeOutroUsuarioEsvaziaEquipeEChave)
{
    const EquipeCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E'");
    // The first entry names the tuple type and the others take it. Teams 77 and 78 belong to the
    // current user, 79 to someone else.
    for (const auto &[id, codigo, usuario] :
         {std::tuple{3, 77, "TESTE"}, {4, 78, "TESTE"}, {5, 79, "OUTRO"}}) {
        db.insert("TELVO_VEN.EQUIPE_VENDA", {{"ID_EQUIPE_VENDA", num(id)},
                                             {"CODIGO_EQUIPE_VENDA", num(codigo)},
                                             {"DESCRICAO", text("Equipe " + std::to_string(codigo))}});
        db.insert("TELVO_VEN.EQUIPE_VENDA_USUARIO",
                  {{"ID_EQUIPE_VENDA", num(id)}, {"USERNAME", text(usuario)}});
    }
    // The order starts on team 3, so a refused code has to clear a key that was there, not merely
    // fail to set one.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET ID_EQUIPE_VENDA = 3");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_TRUE(j.dbEquipeVenda->isVisibleTo(&j));
        TypeOver(j.dbEquipeVenda, QString::fromLatin1(c.codigo));
        // Name and key must agree. A cleared name over a key still holding 3 would save a team the
        // user can't see.
        EXPECT_EQ(Campo("DESCRICAO_EQUIPE_VENDA")->AsString(), QString::fromLatin1(c.descricao));
        EXPECT_EQ(Campo("ID_EQUIPE_VENDA")->AsInteger(), c.id);
        EXPECT_EQ(Campo("ID_EQUIPE_VENDA")->IsNull(), c.id == 0);
        Sai(j);
    });
}

// A team of another user and a code that doesn't exist end alike, with name and key empty. No
// dialog answer is queued for either.
INSTANTIATE_TEST_SUITE_P(Equipes, EquipeDigitadaTest,
                         ::testing::Values(EquipeCase{{"DoUsuario"}, "78", "Equipe 78", 4},
                                           EquipeCase{{"DeOutroUsuario"}, "79", "", 0},
                                           EquipeCase{{"Inexistente"}, "90", "", 0}),
                         casetable::CaseName);

// ---- Return invoice

struct NotaDevolucaoCase : casetable::NamedCase
{
    // "A" is the one state accepted; the rows also try "F" and "C".
    const char *situacao;
    double cliente;
    // The categories are created in the test with this flag as 1 and 0.
    double categoria; // 1 asks for an incident report, 2 does not
    bool aceita;
};

class NotaDevolucaoTest : public CabecalhoPedido, public ::testing::WithParamInterface<NotaDevolucaoCase>
{
};

TEST_P(NotaDevolucaoTest, NotaDevolucaoSoAbertaDoClienteComBoletim)
{
    const NotaDevolucaoCase &c = GetParam();
    for (const auto &[id, solicita] : {std::pair{1, 1}, {2, 0}})
        db.insert("TELVO_MAT.CATEGORIA_NOTA_ENTRADA",
                  {{"ID_CATEGORIA_NOTA_ENTRADA", num(id)}, {"SOLICITAR_BOLETIM_OCORRENCIA", num(solicita)}});
    // All invoices share number 4321 and series 1 and differ by key. The field takes the key, 500,
    // while the order shows the number.
    auto nota = [&](double chave, const char *situacao, double cliente, double categoria) {
        db.insert("TELVO_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", num(chave)},
                                             {"NOTA_ENTRADA", num(4321)},
                                             {"SERIE", text("1")},
                                             {"SITUACAO", text(situacao)},
                                             {"CODIGO_EMPRESA", num(1)},
                                             {"CODIGO_CLIENTE", num(cliente)},
                                             {"ID_CATEGORIA_NOTA_ENTRADA", num(categoria)}});
    };
    nota(499, "A", 100, 1); // the order's own, so the field shows
    nota(500, c.situacao, c.cliente, c.categoria);
    // The panel for the return invoice must be visible before anything can be typed, and the
    // invoice already on the order brings it up.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET NOTA_DEVOLUCAO = 499");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_TRUE(j.pnlNotaDevolucao->isVisibleTo(&j));
        // An answer is queued only where a refusal is expected, because the message box opens
        // while the field is being left.
        if (!c.aceita)
            dialogs.Answer(mrOk);
        TypeOver(j.DBNotaDevolucao, QStringLiteral("500"));
        EXPECT_EQ(j.NotaDevolucao_Ok, c.aceita);
        if (c.aceita) {
            EXPECT_EQ(Campo("DESC_ENTRADA_DEV")->AsString(), QStringLiteral("Nota: 4321 Série: 1"));
            EXPECT_EQ(Campo("NRO_NOTA_DEV")->AsInteger(), 4321);
        }
        // Joining all the texts checks their number too: an accepted invoice must show no box and
        // a refused one exactly this message.
        EXPECT_EQ(dialogs.Texts().join('|'),
                  c.aceita ? QString()
                           : QStringLiteral("Atenção! Nota de Devolução não está aberta ou não pertence ao "
                                            "cliente informado neste pedido! Por favor Verifique!"));
        // A refused invoice keeps the focus: the user empties it to leave.
        if (!c.aceita)
            TypeOver(j.DBNotaDevolucao, QString());
        Sai(j);
    });
}

// Each refused row breaks a single condition, the customer, the state or the category, and keeps
// the rest as in the accepted row. A failure therefore points at the condition that was not
// applied.
INSTANTIATE_TEST_SUITE_P(Notas, NotaDevolucaoTest,
                         ::testing::Values(NotaDevolucaoCase{{"AbertaDoCliente"}, "A", 100, 1, true},
                                           NotaDevolucaoCase{{"DeOutroCliente"}, "A", 101, 1, false},
                                           NotaDevolucaoCase{{"Fechada"}, "F", 100, 1, false},
                                           NotaDevolucaoCase{{"Cancelada"}, "C", 100, 1, false},
                                           NotaDevolucaoCase{{"CategoriaSemBoletim"}, "A", 100, 2, false}),
                         casetable::CaseName);

// ---- The customer's region and representative

struct RegiaoClienteCase : casetable::NamedCase
{
    bool regiao;              // the customer has a sales region
    std::vector<int> agentes; // agents linked to the customer in it
    // An empty message means that the lookup succeeds; any other text means that it must also
    // abort.
    const char *mensagem;
    double agenteFinal; // the header's agent afterwards (typed: 30)
};

class RegiaoClienteTest : public CabecalhoPedido, public ::testing::WithParamInterface<RegiaoClienteCase>
{
};

TEST_P(RegiaoClienteTest, RegiaoERepresentanteDoCliente)
{
    const RegiaoClienteCase &c = GetParam();
    // Removes the fixture's own link, so the rows alone decide how many agents customer 100 has.
    db.exec("DELETE FROM TELVO_FIN.CLIENTE_REPRESENTANTE");
    if (!c.regiao)
        db.exec("UPDATE TELVO_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = NULL");
    Representante(30, 3, "Digitado");
    Representante(40, 4, "Segundo");
    db.insert("TELVO_FIN.REGIAO_USUARIO", {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
    // Agent 40 joins the customer's region, so that the row with two agents has two valid ones.
    db.insert("TELVO_FIN.REGIAO_REPRESENTANTE",
              {{"SEQUENCIAL_REGIAO_VENDA", num(1)}, {"CODIGO_REPRESENTANTE", num(40)}});
    // The link of agent 30 added after this loop has an end date. If it counted, the row without
    // agents would find one and show no message, and the row with agent 20 would find two and keep
    // 30.
    for (int agente : c.agentes)
        db.insert("TELVO_FIN.CLIENTE_REPRESENTANTE",
                  {{"CODIGO_CLIENTE", num(100)}, {"CODIGO_REPRESENTANTE", num(agente)}});
    // An ended link does not count.
    db.insert("TELVO_FIN.CLIENTE_REPRESENTANTE", {{"CODIGO_CLIENTE", num(100)},
                                                  {"CODIGO_REPRESENTANTE", num(30)},
                                                  {"DATA_EXCLUSAO", testdb::date(2024, 1, 1)}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // Sets the agent straight on the field, standing for one typed earlier, so that a replaced
        // agent can be told from a kept one.
        Campo("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsFloat(30);
        if (*c.mensagem) {
            dialogs.Answer(mrOk);
            // A refusal shows its message and then throws EAbort, which stops the caller without a
            // second message. The agent typed before must still be 30.
            EXPECT_THROW(j.BuscaRepresentanteCliente(), EAbort);
        } else {
            j.BuscaRepresentanteCliente();
            EXPECT_EQ(Campo("REGIAO_VENDA")->AsString(), QStringLiteral("Sul"));
        }
        EXPECT_EQ(Campo("CODIGO_ENTIDADE_REPRESENTANTE")->AsFloat(), c.agenteFinal);
        EXPECT_EQ(dialogs.Texts().join('|'), QString::fromUtf8(c.mensagem));
        Sai(j);
    });
}

// One agent leaves no doubt, so 20 replaces the typed 30. With agents 20 and 40 there is no single
// answer and 30 stays. Without a region or without agents the lookup aborts, and 30 stays as well.
INSTANTIATE_TEST_SUITE_P(
    Clientes, RegiaoClienteTest,
    ::testing::Values(
        RegiaoClienteCase{{"SemRegiao"},
                          false,
                          {20},
                          " Este cliente não tem uma região de venda cadastrada.\r"
                          " Cadastre uma região para o cliente ou informe uma região \r"
                          " na tela de seleção de pedidos.",
                          30},
        RegiaoClienteCase{
            {"NenhumAgenteNaRegiao"}, true, {}, "Não existe Representante relacionado com este cliente!", 30},
        RegiaoClienteCase{{"UmAgenteSubstituiODigitado"}, true, {20}, "", 20},
        RegiaoClienteCase{{"DoisAgentesMantemODigitado"}, true, {20, 40}, "", 30}),
    casetable::CaseName);

// ---- Port, consignment customer, a child order's delivery date

TEST_F(CabecalhoPedido, PortoDigitadoMostraADescricao)
{
    // The category is made an export one before the window opens, since the port is typed on the
    // export page.
    db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = 'EXP'");
    db.insert("TELVO_VEN.PORTO", {{"SEQUENCIAL_PORTO", num(3)}, {"DESCRICAO", text("Rio Grande")}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // The page is brought forward first, because a field on a hidden page can't take the focus
        // that typing and leaving it need.
        j.PageControl1->SetActivePage(j.Tab_Exp);
        TypeOver(j.DBEdit14, QStringLiteral("3"));
        EXPECT_EQ(Campo("DESCRICAO_PORTO")->AsString(), QStringLiteral("Rio Grande"));
        Sai(j);
    });
}

struct RemessaCase : casetable::NamedCase
{
    const char *codigo;
    // An empty name marks a refused customer, and the test derives the expected message and the
    // null code from it.
    const char *razao; // "" refused
};

class ClienteRemessaTest : public CabecalhoPedido, public ::testing::WithParamInterface<RemessaCase>
{
};

TEST_P(ClienteRemessaTest, ClienteRemessaSoDosClientesAtivosDoAgente)
{
    const RemessaCase &c = GetParam();
    // The consignment page depends on this flag of the order's category, so it is set before the
    // window opens.
    db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = 1");
    for (const auto &[codigo, entidade, razao] :
         {std::tuple{101, 5, "Filial Norte"}, {102, 6, "Filial Sul"}}) {
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(entidade)}, {"CODIGO_ENTIDADE", num(codigo)}});
        db.insert(
            "TELVO_FIN.CLIENTE",
            {{"CODIGO_CLIENTE", num(codigo)}, {"ID_ENTIDADE", num(entidade)}, {"RAZAO_SOCIAL", text(razao)}});
    }
    // Both customers are linked to agent 20, the order's agent. The link of 102 carries a user who
    // removed it, and that alone must be enough to end it, with no end date set.
    db.insert("TELVO_FIN.CLIENTE_REPRESENTANTE",
              {{"CODIGO_CLIENTE", num(101)}, {"CODIGO_REPRESENTANTE", num(20)}});
    db.insert("TELVO_FIN.CLIENTE_REPRESENTANTE", {{"CODIGO_CLIENTE", num(102)},
                                                  {"CODIGO_REPRESENTANTE", num(20)},
                                                  {"USUARIO_EXCLUSAO", text("OUTRO")}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.PageControl1->SetActivePage(j.tabRemessaContaOrdem);
        const bool recusa = *c.razao == '\0';
        // Queued before typing, because the refusal appears as soon as the field is left.
        if (recusa)
            dialogs.Answer(mrOk);
        TypeOver(j.DBEdit15, QString::fromLatin1(c.codigo));
        EXPECT_EQ(dialogs.Texts().join('|'), recusa ? QStringLiteral("Cliente não Encontrado") : QString());
        EXPECT_EQ(Campo("RAZAO_CLIENTE_REMESSA")->AsString(), QString::fromLatin1(c.razao));
        // A refused code must not stay in the field: with 102 or 999 typed, the code ends up null
        // and the name empty.
        EXPECT_EQ(Campo("CODIGO_CLIENTE_REMESSA")->IsNull(), recusa);
        // isHidden looks at the panel itself, so the result doesn't depend on whether its page or
        // window is on screen.
        EXPECT_TRUE(j.tabRemessaContaOrdemPanelSituacaoSEFAZ->isHidden());
        Sai(j);
    });
}

// A customer whose link has ended and one that doesn't exist get the same message, so the user
// isn't told which it was.
INSTANTIATE_TEST_SUITE_P(Remessas, ClienteRemessaTest,
                         ::testing::Values(RemessaCase{{"LigadoAoAgente"}, "101", "Filial Norte"},
                                           RemessaCase{{"LigacaoEncerrada"}, "102", ""},
                                           RemessaCase{{"Inexistente"}, "999", ""}),
                         casetable::CaseName);

TEST_F(CabecalhoPedido, DataDeEntregaSoDoPedidoFilhoGravaSozinha)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET DIAS_MAXIMO_ENTREGA = 5, TIPO_DIAS_MAXIMO_ENTREGA = 'C'");
    // The same steps run for a child order and for an order of its own; the only difference
    // between the rounds is the order of origin.
    for (const bool filho : {true, false}) {
        // Both rounds share the assertions below, so the trace tells which of them failed.
        SCOPED_TRACE(filho ? "child" : "own");
        // The delivery date is cleared in both rounds. Otherwise the date saved by the child round
        // would still be there in the second and look like a save.
        db.exec(filho ? "UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_PEDIDO_ORIGEM = 9, DATA_ENTREGA = NULL"
                      : "UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_PEDIDO_ORIGEM = NULL, DATA_ENTREGA = NULL");
        Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
            j.B_FecharPedido->SetEnabled(false);
            j.CheckBox1->SetChecked(true);
            // The digits are day, month and year without separators: 24 May 2024.
            TypeOver(j.AdrockDBDateTimeEdit1, QStringLiteral("24052024"));
            // The header is still being edited in both rounds, so the date found in the database
            // later did not get there by posting the header.
            EXPECT_EQ(lista->MainTable->State(), dsEdit);
            Sai(j);
        });
        // Sai answers No to saving, so the typed header is dropped. A child order still has
        // 24/05/2024 in the database, because its date was written on its own; in the other round
        // the column is still null and reads as an empty string.
        EXPECT_EQ(db.value("SELECT TO_CHAR(DATA_ENTREGA, 'DD/MM/YYYY') FROM TELVO_VEN.PEDIDO "
                           "WHERE SEQUENCIAL_PEDIDO = 10")
                      .bytes,
                  filho ? "24/05/2024" : "");
    }
}

} // namespace
