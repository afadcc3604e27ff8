// A new order's customer, category, price table and payment terms typed
// into the record window: the customer's link to the agent and region, the
// defaults its exit chooses, the address and active-entity refusals, the
// item entry of a complete header, and each field's own search and exit.

#include "PedidoDetalheFixture.h"

#include "PedidoDoItem.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "CaseTable.h"
#include "U_PesquisaGlobal5.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <functional>
#include <optional>

namespace {

using testdb::num;
using testdb::text;

// A new order of agent 20 (whose only table is 1, condition 1 of the
// customer's situation, category 1) for customer 100 of region 1, with its
// species 1 and a complete address, typed by a user of regions 1 and 2:
// typing the customer fills the header.
class ClientePedido : public PedidoDetalheFixture
{
protected:
    // The base fixture is already built when this body runs, so db can take rows here. Googletest
    // builds a new fixture object for each test, so these inserts and the counter below start over
    // with every test and with every parameter case.
    ClientePedido()
    {
        // The search form is reached through a global pointer that outlives the test. It is
        // created only while the pointer is null, and nothing here deletes it, so later tests in
        // the same process use the same form.
        if (!F_PesquisaGlobal5)
            F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
        // VinculoTest and PesquisaClienteTest place orders, agents and a customer in region 2, so
        // it has to exist beside region 1.
        db.insert("TELVO_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", num(2)}, {"NOME", text("Norte")}});
        // The user works in both regions: the agent's exit looks it up
        // through the user's regions even when every region is visible.
        for (double regiao : {1, 2})
            db.insert("TELVO_FIN.REGIAO_USUARIO",
                      {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(regiao)}});
    }

    // The agent as its own exit leaves the header, then `acao` on the new order.
    void NovoDoAgente(const Acao &acao)
    {
        // The agent's codes are written straight to the dataset fields, so the agent box's own
        // exit does not run here. That is why the result of that exit, Agente_OK, has to be set by
        // hand two lines further on; the customer checks then start from an accepted agent.
        Novo([&](TF_DigitacaoPedidoDetalhe &j) {
            Campo("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsFloat(20);
            Campo("CODIGO_REPRESENTANTE")->SetAsFloat(20);
            // Set before acao, because the customer's exit runs inside acao and must find the
            // agent already accepted.
            j.Agente_OK = true;
            // The item entry a complete header opens is counted, not opened.
            j.B_Adiciona->OnClick = [this](TObject *) { ++entradasItens; };
            // A failed ASSERT_ inside acao returns from that lambda only. The steps below still
            // run and the window is closed, so a failing check does not leave it open for the next
            // test.
            acao(j);
            // Leaving: the field the checks focused is not checked again.
            for (TDBEdit *campo : {j.DBEdit4, j.DBEdit3, j.DBEdit5, j.DBEdit6, j.DBEdit11})
                campo->OnExit = nullptr;
            // The answer is queued before the click, because the question comes up while Click is
            // still running. The tests read their messages inside acao, before this point, so a
            // question asked on leaving does not reach their comparisons.
            dialogs.Answer(mrNo);
            j.B_Sair->Click();
        });
    }

    // Types the customer code and leaves the field.
    static void DigitaCliente(TF_DigitacaoPedidoDetalhe &j, const char *codigo = "100")
    {
        // The exit has finished when this returns: callers read the header fields, the flags and
        // the messages on the next line without waiting for anything.
        TypeOver(j.DBEdit4, QString::fromLatin1(codigo));
    }

    // The rows of the search the next click opens (first column each), and
    // its statement; the row `escolhe` is confirmed, or the search cancelled.
    struct Pesquisa
    {
        // Each entry holds all columns of one row in statement order, joined by '|', such as
        // 100|Mercado Sul|Mercado Sul Ltda|12345678000195. A column without a value leaves an
        // empty part, which is why the row of customer 101 ends in '|'.
        QStringList linhas;
        // The statement text with its parameter names still in it, so a test can tell a bound
        // value (:CODIGO_CLIENTE) from a code written into the SQL.
        QString sql;
    };
    // An empty escolhe cancels the search, while 0 confirms its first row, so the two must not be
    // confused. The index counts from 0 and must be below the number of rows, since it is not
    // checked against them.
    static Pesquisa Pesquisa(TSpeedButton *botao, std::optional<int> escolhe = std::nullopt)
    {
        // Inside the class the function hides the struct of the same name, so the type has to be
        // named with the struct keyword here; callers take the result with auto.
        struct Pesquisa p;
        // The script must be filled before the click. The search is modal, so Click does not
        // return until the form closes, and the step below runs in the meantime. Holding p by
        // reference is sound because this frame stays alive throughout.
        ModalScript script;
        script.Then([&](TForm &) {
            TQuery &q = F_PesquisaGlobal5->Query;
            p.sql = q.SQL->Text();
            for (q.First(); !q.Eof(); q.Next()) {
                QStringList colunas;
                // Columns are read by position and not by name, so one helper serves the customer,
                // category, table, condition and species searches, whose statements have different
                // columns.
                for (int i = 0; i < q.FieldCount(); ++i)
                    colunas << q.Fields(i)->AsString();
                p.linhas << colunas.join(QLatin1Char('|'));
            }
            // The loop above leaves the cursor at the end. Without going back to the first row,
            // the steps below would count from there; with it, escolhe 1 makes one Next and
            // confirms the second row.
            q.First();
            if (!escolhe) {
                // One of the two buttons has to be pressed on each path, or the modal form stays
                // open and the outer Click never returns.
                F_PesquisaGlobal5->B_Cancela->Click();
                return;
            }
            for (int i = 0; i < *escolhe; ++i)
                q.Next();
            F_PesquisaGlobal5->B_OK->Click();
        });
        botao->Click();
        // A step still pending means that no form opened. Without this check, a button that did
        // nothing would give an empty p and look like a search without rows, which is exactly what
        // the case OutraRegiaoDoPedido expects.
        EXPECT_EQ(script.Pending(), 0) << "the search did not open";
        return p;
    }

    // Runs a case's ';'-separated statements before the window opens.
    void Prepara(const char *statements)
    {
        // The split is a plain one: a ';' inside a quoted SQL literal would cut the statement in
        // two. Empty parts are dropped, so a case with "" runs nothing.
        for (const QString &sql : QString::fromUtf8(statements).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            db.exec(sql.toStdString());
    }

    // Joins the messages shown so far, oldest first, into UTF-8 text; no message gives an empty
    // string. Tests use it both as the value compared and as the text printed on failure, where it
    // usually tells which refusal stopped the header. It covers the whole test, so where earlier
    // messages matter a test counts them first and skips them.
    std::string Mostrados() const { return dialogs.Texts().join(QLatin1Char('\n')).toStdString(); }

    // Raised by the handler NovoDoAgente puts on B_Adiciona. A complete header clicks that button,
    // so 0 means the header was never complete.
    int entradasItens = 0;
};

// The reference case: one customer, one table, one condition and one species, so each default has
// a single candidate. The other tests change one part of this data and check what moves.
TEST_F(ClientePedido, NovoPedidoDaListaChegaAoCabecalhoCompletoPeloCliente)
{
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        // The messages are attached to the first check, because a refused customer would make most
        // of the later ones fail as well.
        EXPECT_EQ(Campo("CODIGO_CLIENTE")->AsInteger(), 100) << Mostrados();
        EXPECT_EQ(Campo("NOME_CLIENTE")->AsString(), QStringLiteral("Mercado Sul"));
        // The customer has two keys: CODIGO_CLIENTE 100 is the code typed, ID_ENTIDADE_CLIENTE 1
        // is the row in ENTIDADE. The header must carry both.
        EXPECT_EQ(Campo("ID_ENTIDADE_CLIENTE")->AsInteger(), 1);
        EXPECT_EQ(Campo("SEQUENCIAL_REGIAO_VENDA")->AsInteger(), 1);
        EXPECT_EQ(Campo("REGIAO_VENDA")->AsString(), QStringLiteral("Sul"));
        EXPECT_EQ(Campo("SEQUENCIAL_CATEGORIA_PEDIDO")->AsInteger(), 1);
        EXPECT_EQ(Campo("DESCRICAO_CATEGORIA")->AsString(), QStringLiteral("Venda"));
        EXPECT_EQ(Campo("NUMERO_TABELA")->AsInteger(), 1);
        EXPECT_EQ(Campo("DESCRICAO_TABELA_PRECO")->AsString(), QStringLiteral("Tabela"));
        EXPECT_EQ(Campo("CODIGO_CONDICAO_PAGAMENTO")->AsInteger(), 1);
        EXPECT_EQ(Campo("DESCRICAO_CONDICAO_PAGAMENTO")->AsString(), QStringLiteral("A vista"));
        EXPECT_EQ(Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsInteger(), 1);
        EXPECT_EQ(Campo("ID_ESPECIE_COBRANCA")->AsInteger(), 1);
        EXPECT_EQ(Campo("DESCRICAO_ESPECIE_COBRANCA")->AsString(), QStringLiteral("Boleto"));
        EXPECT_EQ(Campo("DESCR_VALOR_MIN_PARCELA")->AsString(), QStringLiteral("Não há"));
        EXPECT_FALSE(j.DBEdit5->Enabled()) << "the agent's only table is locked";
        EXPECT_FALSE(j.DBEdit6->Enabled()) << "the only condition is locked";
        // An ordinary customer keeps this tab hidden; ClienteEstrangeiroMostraAExportacao checks
        // the opposite with UF 'EX'.
        EXPECT_FALSE(j.Tab_Exp->TabVisible());
        // The item entry depends on these flags and not on the fields alone: a value can be
        // written while its flag stays false, as with the main condition in CondicaoPadraoTest.
        EXPECT_TRUE(j.Cliente_OK && j.Secao_OK && j.Categoria_OK && j.TabelaPreco_OK &&
                    j.CondicaoPagamento_OK && j.EspeciePagamento_OK);
        // Each exit that completes the header asks; the real entry saves the
        // header first, which ends the insert the later asks depend on.
        EXPECT_GE(entradasItens, 1) << "the complete header opens the item entry";
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << Mostrados();
    });
}

// The customer's link to the agent: an unchanged customer against the
// order's region, one just typed against every region of the agent, and a
// team order's plain link.
struct VinculoCase : casetable::NamedCase
{
    // Value for FILTRO_DIGITACAO_PEDIDO: "R" checks the customer by region and agent, "E" by the
    // plain link to the agent.
    const char *filtro;
    double regiaoDoPedido; // 0: none
    bool inalterado;       // the field held this customer when entered
    // Written over the existing region rows of REGIAO_REPRESENTANTE. When it differs from a region
    // given for the order, the agent gets that one as a second row.
    double regiaoDoAgente; // the agent's region besides the order's
    // Empties CLIENTE_REPRESENTANTE, so that customer 100 belongs to no agent.
    bool semVinculo;
    const char *aviso; // "" accepted
    // The header's region after the exit. 0 stands for an empty field, which reads as 0 through
    // AsFloat.
    double regiaoFinal;
};

class VinculoTest : public ClientePedido, public ::testing::WithParamInterface<VinculoCase>
{
};

// Customer 100 is of region 1. With the order in region 2 and the agent in regions 1 and 2, a
// newly typed customer is accepted and the order moves to region 1. The same data with the
// customer unchanged is refused and the order stays in region 2, because then only the order's own
// region counts.
TEST_P(VinculoTest, ClienteConferidoContraAgenteERegiao)
{
    const VinculoCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = :F", {{"F", text(c.filtro)}});
    // This update has no WHERE and must run before the insert below. The other way round it would
    // also overwrite the order's region row, and the agent would lose the second region that the
    // case needs.
    db.exec("UPDATE TELVO_FIN.REGIAO_REPRESENTANTE SET SEQUENCIAL_REGIAO_VENDA = :R",
            {{"R", num(c.regiaoDoAgente)}});
    // The agent's own exit accepts it only in the order's region.
    if (c.regiaoDoPedido && c.regiaoDoPedido != c.regiaoDoAgente)
        db.insert("TELVO_FIN.REGIAO_REPRESENTANTE",
                  {{"SEQUENCIAL_REGIAO_VENDA", num(c.regiaoDoPedido)}, {"CODIGO_REPRESENTANTE", num(20)}});
    if (c.semVinculo)
        db.exec("DELETE FROM TELVO_FIN.CLIENTE_REPRESENTANTE");
    const bool recusa = *c.aviso != '\0';
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        // The region goes straight into the field before the customer is typed, so the exit finds
        // it as the order's region. A case without one clears the field, so the exit meets null
        // and not a region numbered 0.
        if (c.regiaoDoPedido)
            Campo("SEQUENCIAL_REGIAO_VENDA")->SetAsFloat(c.regiaoDoPedido);
        else
            Campo("SEQUENCIAL_REGIAO_VENDA")->Clear();
        // DigitaCliente then types the same 100 over it, so the exit sees a customer that has not
        // changed. Without this line the field starts empty and the customer counts as just typed.
        if (c.inalterado) // the field holds customer 100 when entered
            Campo("CODIGO_ENTIDADE_CLIENTE")->SetAsFloat(100);
        // An answer is queued only where the case expects a message; the accepted cases expect no
        // dialog at all.
        if (recusa)
            dialogs.Answer(mrOk);
        DigitaCliente(j);
        EXPECT_EQ(Mostrados(), recusa ? std::string(c.aviso) : std::string());
        // The customer is cleared only for a refusal under "R". In EquipeSemVinculo the refusal
        // leaves code 100 in the field, so the expected value depends on the filter as well as on
        // the refusal.
        EXPECT_EQ(Campo("CODIGO_ENTIDADE_CLIENTE")->IsNull(), recusa && std::string(c.filtro) == "R")
            << "a region order's refused customer is cleared";
        EXPECT_EQ(Campo("SEQUENCIAL_REGIAO_VENDA")->AsFloat(), c.regiaoFinal);
        // Independent of the field's content: after a team refusal the code is still there, yet
        // the customer does not count as accepted.
        EXPECT_EQ(j.Cliente_OK, !recusa);
    });
}

// The expected texts are compared byte by byte with UTF-8 messages, so accents and punctuation
// must match exactly and the file has to stay UTF-8. The two "E" cases differ in the link alone:
// with it the order takes the customer's region 1, without it the region stays empty.
INSTANTIATE_TEST_SUITE_P(
    Vinculos, VinculoTest,
    ::testing::Values(
        VinculoCase{{"InalteradoNaRegiaoDoPedido"}, "R", 1, true, 2, false, "", 1},
        VinculoCase{
            {"InalteradoForaDaRegiaoDoPedido"},
            "R",
            2,
            true,
            1,
            false,
            "Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda informada!",
            2},
        VinculoCase{{"NovoNasRegioesDoAgenteTomaASua"}, "R", 2, false, 1, false, "", 1},
        VinculoCase{
            {"NovoForaDasRegioesDoAgente"},
            "R",
            0,
            false,
            2,
            false,
            "Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda informada!",
            0},
        VinculoCase{{"EquipeComVinculo"}, "E", 0, false, 2, false, "", 1},
        VinculoCase{
            {"EquipeSemVinculo"}, "E", 0, false, 1, true, "Este Cliente não é deste Representante!", 0}),
    casetable::CaseName);

// The default category: one link taken even when not a default, two left
// empty unless one is; with both lists the agent's ("R") or the customer's
// ("C") default first.
struct CategoriaPadraoCase : casetable::NamedCase
{
    // Value for FILTRO_CATEGORIA_PEDIDO. In the cases below 0 takes the agent's links, 1 the
    // customer's, 2 both with the agent's default first, and 3 both with the customer's first.
    int filtro;
    std::vector<std::tuple<bool, double, int>> vinculos; // agent's?, category, "DEFAULT"
    double esperada;                                     // 0: left empty
};

class CategoriaPadraoTest : public ClientePedido, public ::testing::WithParamInterface<CategoriaPadraoCase>
{
};

// The exit chooses from the linked categories alone. With filter 0 and the links {agent, 3, not
// default} and {customer, 2, default} the result is 3: the customer's default is not considered,
// and the agent's single link needs no default mark.
TEST_P(CategoriaPadraoTest, CategoriaDoClienteOuDoAgente)
{
    const CategoriaPadraoCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = :F", {{"F", num(c.filtro)}});
    // Removes the links the fixture gave the agent, so that on the agent's side the case's own
    // list is complete. A link left over would turn "one link" into two and change the expected
    // choice.
    db.exec("DELETE FROM TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE");
    // The cases link categories 2 and 3, so both are added whichever of them a case uses.
    for (double categoria : {2, 3})
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO",
                  {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(categoria)}, {"DESCRICAO", text("Outra")}});
    // DEFAULT is a reserved word in SQL and has to be quoted as a column name, so these rows go in
    // through written statements. The flag chooses the table, and with it agent 20 or customer 100
    // as owner.
    for (const auto &[doAgente, categoria, padrao] : c.vinculos)
        db.exec(doAgente
                    ? "INSERT INTO TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
                      "CODIGO_REPRESENTANTE, \"DEFAULT\") VALUES (:C, 20, :P)"
                    : "INSERT INTO TELVO_VEN.CATEGORIA_PEDIDO_CLIENTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
                      "CODIGO_CLIENTE, \"DEFAULT\") VALUES (:C, 100, :P)",
                {{"C", num(categoria)}, {"P", num(padrao)}});
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        // An empty category reads as 0, so one comparison covers both the chosen and the undecided
        // cases.
        EXPECT_EQ(Campo("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat(), c.esperada) << Mostrados();
        EXPECT_EQ(j.Categoria_OK, c.esperada != 0);
        // Without a category the header is incomplete: the item entry must not open, and the user
        // is taken to the field that has to be filled.
        if (c.esperada == 0) {
            EXPECT_EQ(entradasItens, 0);
            EXPECT_EQ(QApplication::focusWidget(), j.DBEdit3) << "the missing category's own field";
        }
    });
}

// DuasDoClienteSemPadrao and DuasDoClienteUmaPadrao differ in one mark. With {2, 0} and {3, 0}
// nothing is chosen; with {3, 1} the result is 3. In the two "Ambas" cases the links are identical
// and only the filter changes, 2 giving category 2 and 3 giving category 3.
INSTANTIATE_TEST_SUITE_P(
    Categorias, CategoriaPadraoTest,
    ::testing::Values(CategoriaPadraoCase{{"UmaDoClienteSemPadrao"}, 1, {{false, 2, 0}}, 2},
                      CategoriaPadraoCase{{"DuasDoClienteSemPadrao"}, 1, {{false, 2, 0}, {false, 3, 0}}, 0},
                      CategoriaPadraoCase{{"DuasDoClienteUmaPadrao"}, 1, {{false, 2, 0}, {false, 3, 1}}, 3},
                      CategoriaPadraoCase{{"UmaDoAgente"}, 0, {{true, 3, 0}, {false, 2, 1}}, 3},
                      CategoriaPadraoCase{{"AmbasAgentePrimeiro"}, 2, {{true, 2, 1}, {false, 3, 1}}, 2},
                      CategoriaPadraoCase{{"AmbasClientePrimeiro"}, 3, {{true, 2, 1}, {false, 3, 1}}, 3}),
    casetable::CaseName);

TEST_F(ClientePedido, PesquisaDeCategoriaListaUmaVezPorTipoSoAsDaEmpresa)
{
    // Filter 2 makes the search read the agent's and the customer's lists together.
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = 2");
    // Category 1 is now linked to the customer as well as to the agent, so it should appear once
    // for each list.
    db.insert("TELVO_VEN.CATEGORIA_PEDIDO_CLIENTE",
              {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}, {"CODIGO_CLIENTE", num(100)}});
    // Restricted to companies that do not include this one.
    db.insert("TELVO_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(5)},
                                             {"DESCRICAO", text("Restrita")},
                                             {"PERMISSAO_EMPRESA", num(1)}});
    // The category is open to company 2 only, while the order belongs to company 1.
    db.insert("TELVO_VEN.CATEGORIA_PEDIDO_EMPRESA",
              {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(5)}, {"CODIGO_EMPRESA", num(2)}});
    // Linked to the agent, so that the company restriction is the only thing that can keep
    // category 5 out of the search.
    db.insert("TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE",
              {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(5)}, {"CODIGO_REPRESENTANTE", num(20)}});
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        // No row is given, so the search is cancelled and the header keeps its category for the
        // typing below.
        const auto p = Pesquisa(j.B_Categoria);
        // The last column tells which list a row comes from, R for the agent's and C for the
        // customer's. Category 1 comes twice for that reason, and category 5 is missing.
        EXPECT_EQ(p.linhas, (QStringList{QStringLiteral("1|Venda|0|0|R"), QStringLiteral("1|Venda|0|0|C")}));
        EXPECT_TRUE(p.sql.contains(QStringLiteral(":CODIGO_EMPRESA"))) << p.sql.toStdString();
        // Agent 20 is the code to look for: a statement put together from values would contain "=
        // 20".
        EXPECT_FALSE(p.sql.contains(QStringLiteral("= 20"))) << "codes are bound, not written in";
        // Typed, the restricted category is the agent's and is accepted.
        TypeOver(j.DBEdit3, QStringLiteral("5"));
        EXPECT_EQ(Campo("DESCRICAO_CATEGORIA")->AsString(), QStringLiteral("Restrita")) << Mostrados();
        EXPECT_TRUE(j.Categoria_OK);
    });
}

// The price table: the customer's own (one locked, two open with the
// default first), else the agent's only one locked.
struct TabelaPadraoCase : casetable::NamedCase
{
    std::vector<std::pair<double, int>> doCliente; // table, PADRAO
    // Gives the agent table 2 besides the seeded table 1, so there is no single table to fall back
    // on.
    bool duasDoAgente;
    double esperada; // 0: left empty
    // Whether the field and its search button stay enabled, that is, whether the user may change
    // the table.
    bool aberta;
};

class TabelaPadraoTest : public ClientePedido, public ::testing::WithParamInterface<TabelaPadraoCase>
{
};

// The customer's tables win over the agent's. With {2, 0} alone, table 2 is taken and locked
// although the agent has table 1. Without any of the customer's, the agent's table 1 is taken and
// locked, and with two of the agent's nothing is chosen and the field stays open.
TEST_P(TabelaPadraoTest, TabelaDoClienteOuDoAgente)
{
    const TabelaPadraoCase &c = GetParam();
    // Key and number are the same for these tables, so a case can use one value both for the link
    // and for the expected NUMERO_TABELA.
    for (double t : {2, 3})
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(t)},
                                             {"NUMERO_TABELA", num(t)},
                                             {"DESCRICAO", text("Tabela do cliente")},
                                             {"TIPO_PRECO", text("UN")}});
    for (const auto &[tabela, padrao] : c.doCliente)
        db.insert("TELVO_FIN.CLIENTE_TABELA_PRECO", {{"CODIGO_CLIENTE", num(100)},
                                                     {"SEQUENCIAL_TABELA_PRECO", num(tabela)},
                                                     {"PADRAO", num(padrao)}});
    if (c.duasDoAgente)
        db.insert("TELVO_VEN.TABELA_PRECO_REPRESENTANTE",
                  {{"SEQUENCIAL_TABELA_PRECO", num(2)}, {"CODIGO_REPRESENTANTE", num(20)}});
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        EXPECT_EQ(Campo("NUMERO_TABELA")->AsFloat(), c.esperada) << Mostrados();
        EXPECT_EQ(j.DBEdit5->Enabled(), c.aberta);
        EXPECT_EQ(j.B_TabelaPreco->Enabled(), c.aberta);
        // The flag follows the value and not the lock: table 3 in DuasDoClienteAPadraoAberta is
        // accepted although the field is still open.
        EXPECT_EQ(j.TabelaPreco_OK, c.esperada != 0);
    });
}

// In DuasDoClienteAPadraoAberta the default is the second entry, {3, 1}, so taking simply the
// first table would give 2 and fail.
INSTANTIATE_TEST_SUITE_P(
    Tabelas, TabelaPadraoTest,
    ::testing::Values(TabelaPadraoCase{{"UmaDoClienteTravada"}, {{2, 0}}, false, 2, false},
                      TabelaPadraoCase{{"DuasDoClienteAPadraoAberta"}, {{2, 0}, {3, 1}}, false, 3, true},
                      TabelaPadraoCase{{"AUnicaDoAgenteTravada"}, {}, false, 1, false},
                      TabelaPadraoCase{{"DuasDoAgenteNenhuma"}, {}, true, 0, true}),
    casetable::CaseName);

// The condition: the situation's only one locked, else its main one open.
struct CondicaoPadraoCase : casetable::NamedCase
{
    bool segunda;  // condition 2 also open to the situation
    // Has an effect only when segunda is true, because it is written to the row of condition 2.
    int principal; // its PRINCIPAL
    // The condition's code, not its key: condition 2 carries code 30, so 30 is expected where key
    // 2 is chosen.
    double esperada;
    bool travada;
};

class CondicaoPadraoTest : public ClientePedido, public ::testing::WithParamInterface<CondicaoPadraoCase>
{
};

// The situation's only condition is filled in and locked. With two, the one marked PRINCIPAL is
// filled in and left open, and without a mark the field stays empty.
TEST_P(CondicaoPadraoTest, CondicaoUnicaOuPrincipal)
{
    const CondicaoPadraoCase &c = GetParam();
    if (c.segunda) {
        db.insert("TELVO_VEN.CONDICAO_PAGAMENTO", {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(2)},
                                                   {"CODIGO_CONDICAO_PAGAMENTO", num(30)},
                                                   {"DESCRICAO", text("30 dias")}});
        db.insert("TELVO_FIN.CONDICAO_SITUACAO", {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(2)},
                                                  {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)},
                                                  {"PRINCIPAL", num(c.principal)}});
    }
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        EXPECT_EQ(Campo("CODIGO_CONDICAO_PAGAMENTO")->AsFloat(), c.esperada) << Mostrados();
        EXPECT_EQ(j.DBEdit6->Enabled(), !c.travada);
        EXPECT_EQ(j.B_CondicaoPagamento->Enabled(), !c.travada);
        // Only the locked condition counts as accepted. In PrincipalAberta code 30 is written to
        // the header while the flag stays false.
        EXPECT_EQ(j.CondicaoPagamento_OK, c.travada);
    });
}

INSTANTIATE_TEST_SUITE_P(Condicoes, CondicaoPadraoTest,
                         ::testing::Values(CondicaoPadraoCase{{"UnicaTravada"}, false, 0, 1, true},
                                           CondicaoPadraoCase{{"PrincipalAberta"}, true, 1, 30, false},
                                           CondicaoPadraoCase{{"SemPrincipalVazia"}, true, 0, 0, false}),
                         casetable::CaseName);

// The payment species: the customer's only one, its default among several,
// the agent's only one when the customer has several without a default or
// none, and the minimum instalment shown.
struct EspeciePadraoCase : casetable::NamedCase
{
    const char *prepara; // statements run before the window opens, ';'-separated
    double esperada;
    // The text shown, not a number: 1250 appears as 1.250,00, and a species that does not validate
    // a minimum shows Não há.
    const char *minimo;
    // State of the species search button; the field itself is not checked here.
    bool aberta;
};

class EspeciePadraoDoClienteTest : public ClientePedido,
                                   public ::testing::WithParamInterface<EspeciePadraoCase>
{
};

// The customer's species are tried first and the agent's only as a fallback. In
// AUnicaDoAgenteSemPadraoDoCliente the customer has 1 and 2 without a default and the agent's row
// is moved to 3. The result 3 can therefore come only from the agent.
TEST_P(EspeciePadraoDoClienteTest, EspecieDoClienteOuDoAgente)
{
    const EspeciePadraoCase &c = GetParam();
    // Added before the case's statements, which link species 2 and 3.
    for (double e : {2, 3})
        db.insert("TELVO_FIN.ESPECIE_COBRANCA",
                  {{"ID_ESPECIE_COBRANCA", num(e)}, {"DESCRICAO", text(e == 2 ? "Pix" : "Cheque")}});
    Prepara(c.prepara);
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        EXPECT_EQ(Campo("ID_ESPECIE_COBRANCA")->AsFloat(), c.esperada) << Mostrados();
        EXPECT_EQ(Campo("DESCR_VALOR_MIN_PARCELA")->AsString(), QString::fromUtf8(c.minimo));
        // The button closes only when the species is the customer's single one. One taken from the
        // agent, or picked as a default among several, can still be changed.
        EXPECT_EQ(j.B_EspeciePagamento->Enabled(), c.aberta);
    });
}

// MinimoDaParcela changes the species row itself and leaves the links alone, so the choice stays
// species 1 with the button closed and only the minimum shown is different.
INSTANTIATE_TEST_SUITE_P(
    Especies, EspeciePadraoDoClienteTest,
    ::testing::Values(
        EspeciePadraoCase{{"UnicaDoCliente"}, "", 1, "Não há", false},
        EspeciePadraoCase{{"MinimoDaParcela"},
                          "UPDATE TELVO_FIN.ESPECIE_COBRANCA SET VALIDA_MINIMO_PARCELAS = 1, "
                          "VALOR_MINIMO_PARCELA = 1250 WHERE ID_ESPECIE_COBRANCA = 1",
                          1,
                          "1.250,00",
                          false},
        EspeciePadraoCase{
            {"APadraoEntreAsDoCliente"},
            "INSERT INTO TELVO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, "
            "PADRAO) VALUES (100, 2, 1)",
            2,
            "Não há",
            true},
        EspeciePadraoCase{
            {"AUnicaDoAgenteSemPadraoDoCliente"},
            "INSERT INTO TELVO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) "
            "VALUES (100, 2);UPDATE TELVO_FIN.ESPECIE_COBRANCA_REPRES SET ID_ESPECIE_COBRANCA = 3",
            3,
            "Não há",
            true},
        EspeciePadraoCase{{"AUnicaDoAgenteSemAsDoCliente"},
                          "DELETE FROM TELVO_FIN.ESPECIE_COBRANCA_CLIENTE",
                          1,
                          "Não há",
                          true}),
    casetable::CaseName);

// The address checks name what is missing; the item entry is not reached.
struct EnderecoCase : casetable::NamedCase
{
    // One statement, handed whole to db.exec and not split at ';'.
    const char *prepara;
    // The lines inside a message are separated by '\r', which has to be part of the expected text.
    const char *aviso;
};

class EnderecoTest : public ClientePedido, public ::testing::WithParamInterface<EnderecoCase>
{
};

// The data is complete except for what the case takes away, so each message points at one missing
// piece: the postal code of the entity or of the customer, its city, or that city's IBGE code.
TEST_P(EnderecoTest, EnderecoIncompletoRecusaOCliente)
{
    // A postal code without a city. The two cases about a missing city point the entity or the
    // customer at it, which passes the check for an empty CEP and fails the next one.
    db.insert("TELVO_FIN.CEP", {{"CEP", text("91000-000")}});
    db.exec(GetParam().prepara);
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        // A single answer is queued and a single message expected, so the checks stop at the first
        // thing missing.
        dialogs.Answer(mrOk);
        DigitaCliente(j);
        EXPECT_EQ(Mostrados(), GetParam().aviso);
    });
}

// Entity 1 and customer 100 each have a CEP of their own, checked with a different message. The
// cases with the entity's CEP change ENTIDADE and those with the customer's change CLIENTE, so a
// check reading the wrong table would show the wrong text.
INSTANTIATE_TEST_SUITE_P(
    Enderecos, EnderecoTest,
    ::testing::Values(
        EnderecoCase{{"EntidadeSemCep"},
                     "UPDATE TELVO_VEN.ENTIDADE SET CEP = NULL WHERE ID_ENTIDADE = 1",
                     "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!"},
        EnderecoCase{
            {"CepDaEntidadeSemCidade"},
            "UPDATE TELVO_VEN.ENTIDADE SET CEP = '91000-000' WHERE ID_ENTIDADE = 1",
            "Verifique o cadastro de CEP!\rCidade não informada para o CEP da entidade do cliente!\rCEP: "
            "91000-000"},
        EnderecoCase{
            {"CidadeSemIbge"},
            "UPDATE TELVO_FIN.CIDADE SET CODIGO_MUNICIPIO_IBGE = NULL",
            "Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\rCidade: 1 - "
            "Porto Alegre"},
        EnderecoCase{
            {"ClienteSemCep"},
            "UPDATE TELVO_FIN.CLIENTE SET CEP = NULL",
            "Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente não informado!"},
        EnderecoCase{
            {"CepDoClienteSemCidade"},
            "UPDATE TELVO_FIN.CLIENTE SET CEP = '91000-000'",
            "Verifique o cadastro de CEP!\rCidade não informada para o CEP do cliente!\rCEP: 91000-000"}),
    casetable::CaseName);

TEST_F(ClientePedido, ClienteInativoRecusadoDepoisDosPadroes)
{
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 1");
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        dialogs.Answer(mrOk);
        DigitaCliente(j);
        // The blank at the end belongs to the message; dropping it here would make the comparison
        // fail.
        EXPECT_EQ(Mostrados(),
                  "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
                  "Entidades! ");
        // An ASSERT and not an EXPECT, since the next line reads the first message and must not do
        // so on an empty list.
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Error);
        EXPECT_EQ(Campo("NUMERO_TABELA")->AsInteger(), 1) << "the defaults were written first";
        EXPECT_EQ(Campo("ID_ESPECIE_COBRANCA")->AsInteger(), 1);
    });
}

TEST_F(ClientePedido, CabecalhoIncompletoFocaOCampoQueFalta)
{
    // Two species of the customer without a default and two of the agent.
    db.insert("TELVO_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", num(2)}, {"DESCRICAO", text("Pix")}});
    // Together with species 1, which is already linked, the customer has two and no default among
    // them.
    db.insert("TELVO_FIN.ESPECIE_COBRANCA_CLIENTE",
              {{"CODIGO_CLIENTE", num(100)}, {"ID_ESPECIE_COBRANCA", num(2)}});
    // The agent gets a second species as well. With only one, the fallback to the agent's single
    // species would fill the field and the header would be complete.
    db.insert("TELVO_FIN.ESPECIE_COBRANCA_REPRES",
              {{"CODIGO_REPRESENTANTE", num(20)}, {"ID_ESPECIE_COBRANCA", num(2)}});
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        EXPECT_FALSE(j.EspeciePagamento_OK) << Mostrados();
        EXPECT_EQ(entradasItens, 0);
        // Customer, category, table and condition are in place, so the focus goes to the species
        // box, the first field still missing.
        EXPECT_EQ(QApplication::focusWidget(), j.DBEdit11);
        // Choosing the species completes the header.
        TypeOver(j.DBEdit11, QStringLiteral("2"));
        EXPECT_EQ(Campo("DESCRICAO_ESPECIE_COBRANCA")->AsString(), QStringLiteral("Pix")) << Mostrados();
        EXPECT_GE(entradasItens, 1);
    });
}

TEST_F(ClientePedido, PedidoDoBoletimMostraOGrupoDeRefaturamento)
{
    // Runs before the order is opened; the checks below look at what the window shows in that
    // state once the header is complete.
    Cria(QStringLiteral("BO"));
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        EXPECT_GE(entradasItens, 1) << Mostrados();
        // Visibility is asked relative to the window, so the result does not depend on whether the
        // window itself is on screen.
        EXPECT_TRUE(j.gbAdicionaItensBO->isVisibleTo(&j));
        // The menu item is found by its position, so adding or moving entries in PopupMenu5 means
        // changing this index.
        EXPECT_TRUE(j.PopupMenu5->Items(7)->Visible());
        EXPECT_TRUE(j.B_AdicionaItens->Enabled());
    });
}

TEST_F(ClientePedido, EscNoClienteVoltaAoAgente)
{
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        // The focus has to be on the customer box first, or the check below could pass without the
        // key having moved anything.
        j.DBEdit4->SetFocus();
        int esc = Qt::Key_Escape;
        // The handler is called directly and no key event is sent, so the move of the focus comes
        // from the handler itself.
        j.DBEdit4->OnKeyDown(j.DBEdit4, esc, Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), j.DBEdit1);
    });
}

// The category exit: a category outside the lists refused, one billing
// missing goods opening the return-invoice panel.
TEST_F(ClientePedido, CategoriaNaoLocalizadaEFaturamentoDeFaltantes)
{
    db.insert("TELVO_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(4)},
                                             {"DESCRICAO", text("Falta")},
                                             {"FATURAMENTO_PRODUTO_FALTA", num(1)}});
    // Linked to the agent, so that typing 4 is accepted. Category 9, typed further on, is never
    // added and is the one refused.
    db.insert("TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE",
              {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(4)}, {"CODIGO_REPRESENTANTE", num(20)}});
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        TypeOver(j.DBEdit3, QStringLiteral("4"));
        EXPECT_TRUE(j.pnlNotaDevolucao->isVisibleTo(&j)) << Mostrados();
        EXPECT_FALSE(j.NotaDevolucao_Ok) << "the return invoice is now missing";
        // Queued only now: category 4 must be accepted without a message, and 9 brings up the
        // refusal that takes this answer.
        dialogs.Answer(mrOk);
        TypeOver(j.DBEdit3, QStringLiteral("9"));
        EXPECT_EQ(Mostrados(),
                  "Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou "
                  "Representante, ou se está ativa!");
        EXPECT_FALSE(j.Categoria_OK);
        EXPECT_FALSE(j.pnlNotaDevolucao->isVisibleTo(&j)) << "the panel is reset before the refusal";
        // A refusal brings the user back to the category box, so the wrong code can be corrected
        // at once.
        EXPECT_EQ(QApplication::focusWidget(), j.DBEdit3);
    });
}

// The price-table exit: a blocked table refused before its ownership, an
// agent's table refused to a customer with tables of its own, and the
// currency index in the description for country 5860.
struct TabelaDigitadaCase : casetable::NamedCase
{
    const char *prepara;
    // The table number as typed by the user.
    const char *tabela;
    const char *aviso;
    // The description the header shows afterwards. After a refusal it is what was there before:
    // empty if no table had been chosen, or that of the customer's default.
    const char *descricao;
};

class TabelaDigitadaTest : public ClientePedido, public ::testing::WithParamInterface<TabelaDigitadaCase>
{
};

// Table 4 belongs neither to the agent nor, in most cases, to the customer, yet when blocked it is
// refused for the block. Table 1 is the agent's, but it is refused once the customer has tables 4
// and 2. The header then keeps "Atacado", the description of the default table 2.
TEST_P(TabelaDigitadaTest, TabelaConferidaNaSaida)
{
    const TabelaDigitadaCase &c = GetParam();
    // Two tables of the agent leave the field open.
    for (double t : {2, 4})
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(t)},
                                             {"NUMERO_TABELA", num(t)},
                                             {"DESCRICAO", text(t == 2 ? "Atacado" : "Outra")},
                                             {"TIPO_PRECO", text("UN")},
                                             {"CODIGO_EMPRESA", num(1)}});
    // Tables 1 and 2 are now the agent's, while 4 is left without an owner.
    db.insert("TELVO_VEN.TABELA_PRECO_REPRESENTANTE",
              {{"SEQUENCIAL_TABELA_PRECO", num(2)}, {"CODIGO_REPRESENTANTE", num(20)}});
    // After the inserts, because the cases add occurrences and links to tables 2 and 4 or change
    // their rows.
    Prepara(c.prepara);
    const bool recusa = *c.aviso != '\0';
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        // Typing into a disabled box would check nothing. The ASSERT leaves only the lambda, so
        // the reset at the end of the test still runs.
        ASSERT_TRUE(j.DBEdit5->Enabled()) << Mostrados();
        if (recusa)
            dialogs.Answer(mrOk);
        TypeOver(j.DBEdit5, QString::fromLatin1(c.tabela));
        // Covers everything since the window opened, so the customer's exit must have been silent
        // too.
        EXPECT_EQ(Mostrados(), recusa ? std::string(c.aviso) : std::string());
        if (!recusa) {
            EXPECT_TRUE(j.TabelaPreco_OK);
        }
        EXPECT_EQ(Campo("DESCRICAO_TABELA_PRECO")->AsString(), QString::fromUtf8(c.descricao));
    });
    // This value lives outside the window and the currency case can change it, so it is put back
    // to 0 for the tests that follow.
    IndiceMoedaTabela = 0;
}

// In LiberadaDepoisDoBloqueio table 2 has a 'B' from two days ago and an 'L' from yesterday; it is
// accepted, so the later occurrence decides. ComIndiceDaMoeda links table 2 to index 7 and expects
// "Atacado - Dólar", the table's description followed by the index's.
INSTANTIATE_TEST_SUITE_P(
    TabelasDigitadas, TabelaDigitadaTest,
    ::testing::Values(
        TabelaDigitadaCase{{"DoAgente"}, "", "2", "", "Atacado"},
        TabelaDigitadaCase{{"BloqueadaAntesDoDono"},
                           "INSERT INTO TELVO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, "
                           "SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO) VALUES (1, 4, SYSDATE - 1, 'B')",
                           "4",
                           "Não é possível realizar esta operação com uma Tabela Bloqueada!",
                           ""},
        TabelaDigitadaCase{{"LiberadaDepoisDoBloqueio"},
                           "INSERT INTO TELVO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, "
                           "SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO) VALUES (1, 2, SYSDATE - 2, 'B');"
                           "INSERT INTO TELVO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, "
                           "SEQUENCIAL_TABELA_PRECO, DATA, SITUACAO) VALUES (2, 2, SYSDATE - 1, 'L')",
                           "2",
                           "",
                           "Atacado"},
        TabelaDigitadaCase{
            {"DoAgenteComTabelasDoCliente"},
            "INSERT INTO TELVO_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO) "
            "VALUES (100, 4);INSERT INTO TELVO_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, "
            "SEQUENCIAL_TABELA_PRECO, PADRAO) VALUES (100, 2, 1)",
            "1",
            "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!",
            "Atacado"},
        TabelaDigitadaCase{
            {"ComIndiceDaMoeda"},
            "UPDATE TELVO.CONFIG_TELVO SET CODIGO_PAIS_EMPRESA = 5860;"
            "INSERT INTO TELVO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (7, 'Dólar');"
            "UPDATE TELVO_VEN.TABELA_PRECO SET CODIGO_INDICE = 7 WHERE SEQUENCIAL_TABELA_PRECO = 2",
            "2",
            "",
            "Atacado - Dólar"}),
    casetable::CaseName);

// The condition exit: another company's situation row, no instalments, the
// three table kinds, and "0" that changes nothing.
struct CondicaoDigitadaCase : casetable::NamedCase
{
    // Written to the TIPO_PRECO of the seeded table. With "UN" the table does not limit the
    // conditions, "CA" needs a row in TABELA_PRECO_CONDICAO, and "CO" needs a price for the
    // condition in ITEM_PRECO.
    const char *tipoPreco;
    const char *prepara;
    // The condition's code: keys 2 and 3 have codes 20 and 30.
    const char *condicao;
    const char *aviso;
    // Expected after a refusal too: typing 30 without instalments is refused, yet key 3 stays in
    // the header.
    double sequencial; // written key; 0 none
};

class CondicaoDigitadaTest : public ClientePedido, public ::testing::WithParamInterface<CondicaoDigitadaCase>
{
};

// Three conditions are open to the situation and none is the main one, so the customer's exit
// leaves the field empty and open for the code the case types.
TEST_P(CondicaoDigitadaTest, CondicaoConferidaNaSaida)
{
    const CondicaoDigitadaCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET TIPO_PRECO = :T", {{"T", text(c.tipoPreco)}});
    for (double k : {2, 3}) {
        db.insert("TELVO_VEN.CONDICAO_PAGAMENTO", {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(k)},
                                                   {"CODIGO_CONDICAO_PAGAMENTO", num(k * 10)},
                                                   {"DESCRICAO", text(k == 2 ? "20 dias" : "30 dias")}});
        db.insert("TELVO_FIN.CONDICAO_SITUACAO",
                  {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(k)}, {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}});
    }
    // Only condition 2 gets an instalment. Condition 3 is equal in every other respect, so
    // SemParcelas fails for the missing instalments alone.
    db.insert("TELVO_VEN.PARCELA_CONDICAO",
              {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(2)}, {"NUMERO_PARCELA", num(1)}, {"DIAS", num(20)}});
    Prepara(c.prepara);
    const bool recusa = *c.aviso != '\0';
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        ASSERT_TRUE(j.DBEdit6->Enabled()) << Mostrados();
        // Messages shown before the typing are counted here and left out below, so the comparison
        // sees the condition's exit only.
        const int antes = static_cast<int>(dialogs.Messages().size());
        if (recusa)
            dialogs.Answer(mrOk);
        TypeOver(j.DBEdit6, QString::fromLatin1(c.condicao));
        const QStringList textos = dialogs.Texts().mid(antes);
        EXPECT_EQ(textos.join(QLatin1Char('\n')).toStdString(),
                  recusa ? std::string(c.aviso) : std::string());
        // Typing 0 is neither accepted nor refused: no message appears, no key is written and the
        // flag stays false.
        EXPECT_EQ(j.CondicaoPagamento_OK, !recusa && c.sequencial != 0);
        EXPECT_EQ(Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat(), c.sequencial);
    });
}

// The two CO cases differ in the price rows. With prices of table 1 for conditions 2 and 3, code
// 20 is accepted; with a single price for condition 9 it is refused, although the situation allows
// it. DeOutraEmpresa and DaEmpresa differ in the company of the situation's row, 2 or 1, and a row
// without a company serves any of them.
INSTANTIATE_TEST_SUITE_P(
    CondicoesDigitadas, CondicaoDigitadaTest,
    ::testing::Values(
        CondicaoDigitadaCase{{"UnicaAceitaQualquer"}, "UN", "", "20", "", 2},
        CondicaoDigitadaCase{{"DeOutraEmpresa"},
                             "UN",
                             "UPDATE TELVO_FIN.CONDICAO_SITUACAO SET CODIGO_EMPRESA = 2 "
                             "WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = 2",
                             "20",
                             "Esta Condição de Pagamento não é autorizada para este Cliente!",
                             2},
        CondicaoDigitadaCase{{"DaEmpresa"},
                             "UN",
                             "UPDATE TELVO_FIN.CONDICAO_SITUACAO SET CODIGO_EMPRESA = 1 "
                             "WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = 2",
                             "20",
                             "",
                             2},
        CondicaoDigitadaCase{{"SemParcelas"},
                             "UN",
                             "",
                             "30",
                             "Esta Condição de Pagamento não é autorizada para este Cliente!",
                             3},
        CondicaoDigitadaCase{
            {"ForaDaTabelaCA"},
            "CA",
            "",
            "20",
            "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !",
            2},
        CondicaoDigitadaCase{{"NaTabelaCA"},
                             "CA",
                             "INSERT INTO TELVO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, "
                             "SEQUENCIAL_CONDICAO_PAGAMENTO) SELECT 1, SEQUENCIAL_CONDICAO_PAGAMENTO FROM "
                             "TELVO_VEN.CONDICAO_PAGAMENTO WHERE SEQUENCIAL_CONDICAO_PAGAMENTO IN (2, 3)",
                             "20",
                             "",
                             2},
        CondicaoDigitadaCase{
            {"NosPrecosDaTabelaCO"},
            "CO",
            "INSERT INTO TELVO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
            "SEQUENCIAL_CONDICAO_PAGAMENTO, PRECO) SELECT 1, 7, SEQUENCIAL_CONDICAO_PAGAMENTO, 10 "
            "FROM TELVO_VEN.CONDICAO_PAGAMENTO WHERE SEQUENCIAL_CONDICAO_PAGAMENTO IN (2, 3)",
            "20",
            "",
            2},
        CondicaoDigitadaCase{
            {"ForaDosPrecosDaTabelaCO"},
            "CO",
            "INSERT INTO TELVO_VEN.ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
            "SEQUENCIAL_CONDICAO_PAGAMENTO, PRECO) VALUES (1, 7, 9, 10)",
            "20",
            "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !",
            2},
        CondicaoDigitadaCase{{"ZeroNaoMudaNada"}, "UN", "", "0", "", 0}),
    casetable::CaseName);

// The species: the search of the customer's allowed species with the kind's
// label, a card species waiting for its link, one that is not the customer's.
TEST_F(ClientePedido, EspecieDoClientePesquisadaEConferida)
{
    // TIPO 'CT' marks the card species; the search shows it as "Cartão de Crédito" and choosing it
    // brings up the payment situation.
    db.insert("TELVO_FIN.ESPECIE_COBRANCA",
              {{"ID_ESPECIE_COBRANCA", num(5)}, {"DESCRICAO", text("Cartão")}, {"TIPO", text("CT")}});
    // Species 6 exists but is not linked to the customer, which is one of the two ways of being
    // refused below.
    db.insert("TELVO_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", num(6)}, {"DESCRICAO", text("Pix")}});
    db.insert("TELVO_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", num(7)}, {"DESCRICAO", text("Vetada")}});
    db.exec("UPDATE TELVO_FIN.ESPECIE_COBRANCA SET TIPO = 'CO' WHERE ID_ESPECIE_COBRANCA = 1");
    // With the seeded species 1 the customer has three links: 1, 5 and 7.
    for (double e : {5, 7})
        db.insert("TELVO_FIN.ESPECIE_COBRANCA_CLIENTE",
                  {{"CODIGO_CLIENTE", num(100)}, {"ID_ESPECIE_COBRANCA", num(e)}});
    // Species 7 is kept for another condition.
    db.insert("TELVO_FIN.ESPECIE_COBRANCA_CONDICAO",
              {{"ID_ESPECIE_COBRANCA", num(7)}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(9)}});
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        // Three links, but 7 is tied to condition 9 while the header has condition 1, so two are
        // left. An ASSERT, because the search below picks its second row.
        ASSERT_EQ(j.especie_pagamento_cliente, 2) << Mostrados();
        Campo("DESCRICAO_CARTAO_SITUACAO")->Clear(); // an order without a card situation
        // Index 1 confirms the second row, the card species 5.
        const auto p = Pesquisa(j.B_EspeciePagamento, 1);
        EXPECT_EQ(p.linhas, (QStringList{QStringLiteral("Boleto|1|Cobrança"),
                                         QStringLiteral("Cartão|5|Cartão de Crédito")}));
        EXPECT_TRUE(p.sql.contains(QStringLiteral(":CODIGO_CLIENTE"))) << "the customer is bound";
        EXPECT_EQ(Campo("ID_ESPECIE_COBRANCA")->AsInteger(), 5);
        EXPECT_TRUE(j.pnlSituacaoPagamento->isVisibleTo(&j));
        EXPECT_EQ(Campo("DESCRICAO_CARTAO_SITUACAO")->AsString(),
                  QStringLiteral("Aguardando geração do link."));
        // The two codes fail for different reasons: 6 is not the customer's, while 7 is the
        // customer's but only for another condition. Each has its own message.
        for (const auto &[digitada, aviso] :
             {std::pair{"6", "Essa Espécie Cobrança não é autorizada para este Cliente!"},
              std::pair{
                  "7",
                  "Essa Espécie Cobrança não localizada ou não permitida para a Condição de Pagamento!"}}) {
            // Counted anew on each turn, so that the message about species 6 is not compared again
            // with the text for 7.
            const int antes = static_cast<int>(dialogs.Messages().size());
            dialogs.Answer(mrOk);
            TypeOver(j.DBEdit11, QString::fromLatin1(digitada));
            EXPECT_EQ(dialogs.Texts().mid(antes).join(QLatin1Char('\n')).toStdString(), aviso);
        }
        EXPECT_TRUE(Campo("DESCR_VALOR_MIN_PARCELA")->IsNull()) << "cleared by the refusal";
    });
}

TEST_F(ClientePedido, EspecieSemNenhumaPermitidaAvisaNaPesquisa)
{
    db.insert("TELVO_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", num(6)}, {"DESCRICAO", text("Pix")}});
    db.insert("TELVO_FIN.ESPECIE_COBRANCA_CLIENTE",
              {{"CODIGO_CLIENTE", num(100)}, {"ID_ESPECIE_COBRANCA", num(6)}});
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        // The customer is typed while its species are still free of conditions, so the header gets
        // condition 1. The rows added next tie every species to condition 9 and leave none for the
        // order.
        DigitaCliente(j);
        // Neither species of the customer fits the condition the header now has.
        db.exec(
            "INSERT INTO TELVO_FIN.ESPECIE_COBRANCA_CONDICAO (ID_ESPECIE_COBRANCA, "
            "SEQUENCIAL_CONDICAO_PAGAMENTO) SELECT ID_ESPECIE_COBRANCA, 9 FROM TELVO_FIN.ESPECIE_COBRANCA");
        dialogs.Answer(mrOk);
        // Clicked directly and not through Pesquisa: no search form opens, only a message, and
        // that helper would report the missing form as a failure.
        j.B_EspeciePagamento->click();
        EXPECT_EQ(Mostrados(), "As Espécies de Cobrança permitidas neste Cliente não estão cadastradas na "
                               "Condição, verifique!");
    });
}

// The customer search by the order's filter: every value bound, rows by
// the agent's links and regions; a chosen customer runs its exit.
struct PesquisaClienteCase : casetable::NamedCase
{
    const char *filtro;
    // Whether agent 20 is in the header when the customer search opens.
    bool comAgente;
    double regiaoDoPedido;
    // The expected rows in order. An empty list also makes the test cancel the search, since there
    // is no row to confirm.
    QStringList linhas;
};

class PesquisaClienteTest : public ClientePedido, public ::testing::WithParamInterface<PesquisaClienteCase>
{
};

// Customer 100 is of region 1 and linked to agent 20, customer 101 of region 2 and linked to agent
// 21. With agent 20 only customer 100 can appear, and with the order in region 2 not even that
// one; without an agent both appear, whatever the region.
TEST_P(PesquisaClienteTest, ListaOsClientesDoAgentePorValoresLigados)
{
    const PesquisaClienteCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = :F", {{"F", text(c.filtro)}});
    // Fills the last column of the search for customer 100. Customer 101 gets no number, so its
    // row ends with an empty column.
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET CPF_CNPJ = '12345678000195' WHERE ID_ENTIDADE = 1");
    // Customer 101 of region 2, linked to another agent only.
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(3)},
                                     {"CODIGO_ENTIDADE", num(101)},
                                     {"NOME", text("Casa Norte Ltda")},
                                     {"FANTASIA", text("Casa Norte")}});
    db.insert("TELVO_FIN.CLIENTE",
              {{"CODIGO_CLIENTE", num(101)}, {"ID_ENTIDADE", num(3)}, {"SEQUENCIAL_REGIAO_VENDA", num(2)}});
    db.insert("TELVO_FIN.CLIENTE_REPRESENTANTE",
              {{"CODIGO_CLIENTE", num(101)}, {"CODIGO_REPRESENTANTE", num(21)}});
    // That agent, of region 2, is the one a customer chosen without an agent finds.
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(4)},
                                     {"CODIGO_ENTIDADE", num(21)},
                                     {"NOME", text("Agente Norte")},
                                     {"FANTASIA", text("Norte")}});
    db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(21)}, {"ID_ENTIDADE", num(4)}});
    db.insert("TELVO_FIN.REGIAO_REPRESENTANTE",
              {{"SEQUENCIAL_REGIAO_VENDA", num(2)}, {"CODIGO_REPRESENTANTE", num(21)}});
    // The agent's own exit accepts agent 20 in the order's region and in a
    // team of the user.
    if (c.comAgente && c.regiaoDoPedido > 1)
        db.insert("TELVO_FIN.REGIAO_REPRESENTANTE",
                  {{"SEQUENCIAL_REGIAO_VENDA", num(c.regiaoDoPedido)}, {"CODIGO_REPRESENTANTE", num(20)}});
    // A team that holds both agent 20 and the user TESTE.
    db.insert("TELVO_VEN.EQUIPE_VENDA",
              {{"ID_EQUIPE_VENDA", num(3)}, {"CODIGO_EQUIPE_VENDA", num(77)}, {"DESCRICAO", text("Sul")}});
    db.insert("TELVO_VEN.EQUIPE_VENDA_MEMBRO", {{"ID_EQUIPE_VENDA", num(3)}, {"CODIGO_ENTIDADE", num(20)}});
    db.insert("TELVO_VEN.EQUIPE_VENDA_USUARIO", {{"ID_EQUIPE_VENDA", num(3)}, {"USERNAME", text("TESTE")}});
    // Opened with Novo and not with NovoDoAgente, because half of the point is the search without
    // an agent. The replaced click on B_Adiciona and the steps for leaving are therefore repeated
    // in this lambda.
    Novo([&](TF_DigitacaoPedidoDetalhe &j) {
        if (c.comAgente) {
            Campo("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsFloat(20);
            Campo("CODIGO_REPRESENTANTE")->SetAsFloat(20);
        }
        if (c.regiaoDoPedido)
            Campo("SEQUENCIAL_REGIAO_VENDA")->SetAsFloat(c.regiaoDoPedido);
        else
            Campo("SEQUENCIAL_REGIAO_VENDA")->Clear();
        // A chosen customer may complete the header; the empty handler keeps the real item entry
        // from opening, and nothing is counted here.
        j.B_Adiciona->OnClick = [](TObject *) {};
        const auto p = Pesquisa(j.B_Cliente, c.linhas.isEmpty() ? std::nullopt : std::optional<int>(0));
        EXPECT_EQ(p.linhas, c.linhas);
        EXPECT_FALSE(p.sql.contains(QStringLiteral("= 20"))) << p.sql.toStdString();
        if (!c.linhas.isEmpty()) {
            // The first column of the confirmed row is the customer's code, so the expected value
            // comes from the same text as the list.
            EXPECT_EQ(Campo("CODIGO_ENTIDADE_CLIENTE")->AsInteger(),
                      c.linhas[0].section(QLatin1Char('|'), 0, 0).toInt());
            // The chosen customer is read in either way: a region order's
            // search with an agent runs the exit at once, the others look
            // its agent up, which runs the exit only for the agent typed.
            EXPECT_EQ(Campo("CODIGO_CLIENTE")->AsInteger(), Campo("CODIGO_ENTIDADE_CLIENTE")->AsInteger())
                << Mostrados();
            EXPECT_EQ(j.Cliente_OK, c.comAgente);
        }
        // Choosing a customer may have moved the focus to a field still missing. Without its exit,
        // closing the window does not check that field.
        for (TDBEdit *campo : {j.DBEdit4, j.DBEdit3, j.DBEdit5, j.DBEdit6, j.DBEdit11})
            campo->OnExit = nullptr;
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
}

// The rows come by trade name and not by code: 101 "Casa Norte" stands before 100 "Mercado Sul".
// RegiaoSemAgente has the order in region 2 and still lists the customer of region 1, so without
// an agent the order's region does not filter.
INSTANTIATE_TEST_SUITE_P(
    PesquisasCliente, PesquisaClienteTest,
    ::testing::Values(
        PesquisaClienteCase{{"EquipeDoAgente"},
                            "E",
                            true,
                            0,
                            {QStringLiteral("100|Mercado Sul|Mercado Sul Ltda|12345678000195")}},
        PesquisaClienteCase{{"EquipeSemAgente"},
                            "E",
                            false,
                            0,
                            {QStringLiteral("101|Casa Norte|Casa Norte Ltda|"),
                             QStringLiteral("100|Mercado Sul|Mercado Sul Ltda|12345678000195")}},
        PesquisaClienteCase{{"RegiaoSemAgente"},
                            "R",
                            false,
                            2,
                            {QStringLiteral("101|Casa Norte|Casa Norte Ltda|"),
                             QStringLiteral("100|Mercado Sul|Mercado Sul Ltda|12345678000195")}},
        PesquisaClienteCase{{"RegiaoDoPedido"},
                            "R",
                            true,
                            1,
                            {QStringLiteral("100|Mercado Sul|Mercado Sul Ltda|12345678000195")}},
        PesquisaClienteCase{{"OutraRegiaoDoPedido"}, "R", true, 2, {}},
        PesquisaClienteCase{{"RegioesDoAgente"},
                            "R",
                            true,
                            0,
                            {QStringLiteral("100|Mercado Sul|Mercado Sul Ltda|12345678000195")}}),
    casetable::CaseName);

// The price tables open to the order come as a statement with named
// parameters and their values, for the item window ("P") and the search ("L").
struct TabelasDoPedidoCase : casetable::NamedCase
{
    const char *tipo;
    bool tabelaDoCliente;
    // Value for TABELA_PRECO_DESCENTRALIZADA; when set, the agent's tables are limited to the
    // order's company.
    bool descentralizada;
    // The parameter names in the order in which they are returned, since the lists are compared
    // position by position.
    QStringList parametros;
    std::vector<double> tabelas;
};

class TabelasDoPedidoTest : public ClientePedido, public ::testing::WithParamInterface<TabelasDoPedidoCase>
{
};

// The statement is checked twice: its text must not contain the codes, and it is then run with the
// returned values. A parameter that is missing or misnamed would pass the first check but not the
// second.
TEST_P(TabelasDoPedidoTest, TabelasAbertasAoPedidoComValoresLigados)
{
    const TabelasDoPedidoCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET TABELA_PRECO_DESCENTRALIZADA = :D",
            {{"D", num(c.descentralizada)}});
    // No WHERE, so it has to run before the inserts below; afterwards it would move table 3 to
    // company 1 as well.
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET CODIGO_EMPRESA = 1");
    // Agent 20 also has a cancelled table and one of company 2.
    for (const auto &[t, empresa, cancelado] :
         {std::tuple{2.0, 1.0, 1.0}, std::tuple{3.0, 2.0, 0.0}, std::tuple{4.0, 1.0, 0.0}}) {
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(t)},
                                             {"NUMERO_TABELA", num(t)},
                                             {"DESCRICAO", text("T")},
                                             {"TIPO_PRECO", text("UN")},
                                             {"CODIGO_EMPRESA", num(empresa)},
                                             {"CANCELADO", num(cancelado)}});
        // Table 4 is not given to the agent. It appears only in the cases that link it to the
        // customer.
        if (t != 4)
            db.insert("TELVO_VEN.TABELA_PRECO_REPRESENTANTE",
                      {{"SEQUENCIAL_TABELA_PRECO", num(t)}, {"CODIGO_REPRESENTANTE", num(20)}});
    }
    if (c.tabelaDoCliente)
        db.insert("TELVO_FIN.CLIENTE_TABELA_PRECO",
                  {{"CODIGO_CLIENTE", num(100)}, {"SEQUENCIAL_TABELA_PRECO", num(4)}});
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        // Set in the field without typing, so the customer's exit does not run and chooses no
        // table.
        Campo("CODIGO_CLIENTE")->SetAsFloat(100);
        const itempedido::SqlComParametros tabelas = j.alimentaSqlTabelaPreco(QString::fromLatin1(c.tipo));
        QStringList nomes;
        for (const auto &[nome, valor] : tabelas.parametros)
            nomes << nome;
        EXPECT_EQ(nomes, c.parametros);
        // These are the codes of the customer, the agent and the company as they would look if put
        // into the text.
        for (const char *codigo : {"100", "= 20", "= 1"})
            EXPECT_FALSE(tabelas.sql.contains(QString::fromLatin1(codigo)))
                << "no code written in: " << codigo;
        TQuery q;
        q.DatabaseName = QStringLiteral("Data_Base");
        // The text is set before the values, because the query knows its parameters only from the
        // statement.
        q.SQL->SetText(tabelas.sql);
        for (const auto &[nome, valor] : tabelas.parametros)
            q.ParamByName(nome)->SetValue(valor);
        q.Open();
        std::vector<double> numeros;
        // The search names its columns for the user and the item window by field, so the number
        // has a different column name in each statement.
        const QString coluna =
            std::string(c.tipo) == "L" ? QStringLiteral("Número") : QStringLiteral("NUMERO_TABELA");
        for (q.First(); !q.Eof(); q.Next())
            numeros.push_back(q.FieldByName(coluna)->AsFloat());
        EXPECT_EQ(numeros, c.tabelas);
    });
}

// The agent has tables 1, 2 and 3. The cancelled 2 drops out in both cases; 3, of company 2, stays
// while the tables are not limited by company and drops out when they are, which is also when
// CODIGO_EMPRESA joins the parameters. A table of the customer's own replaces the agent's
// altogether, leaving only 4.
INSTANTIATE_TEST_SUITE_P(
    TabelasDoPedido, TabelasDoPedidoTest,
    ::testing::Values(
        TabelasDoPedidoCase{{"AsDoClienteNoItem"}, "P", true, false, {QStringLiteral("CODIGO_CLIENTE")}, {4}},
        TabelasDoPedidoCase{
            {"AsDoClienteNaPesquisa"}, "L", true, true, {QStringLiteral("CODIGO_CLIENTE")}, {4}},
        TabelasDoPedidoCase{
            {"AsDoAgenteNaoCanceladas"}, "P", false, false, {QStringLiteral("CODIGO_REPRESENTANTE")}, {1, 3}},
        TabelasDoPedidoCase{{"AsDoAgenteDaEmpresa"},
                            "L",
                            false,
                            true,
                            {QStringLiteral("CODIGO_REPRESENTANTE"), QStringLiteral("CODIGO_EMPRESA")},
                            {1}}),
    casetable::CaseName);

TEST_F(ClientePedido, PesquisaDeTabelaEscolheEConfere)
{
    db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(2)},
                                         {"NUMERO_TABELA", num(2)},
                                         {"DESCRICAO", text("Atacado")},
                                         {"TIPO_PRECO", text("UN")}});
    // A second table of the agent; with only one the field and its search button would be locked.
    db.insert("TELVO_VEN.TABELA_PRECO_REPRESENTANTE",
              {{"SEQUENCIAL_TABELA_PRECO", num(2)}, {"CODIGO_REPRESENTANTE", num(20)}});
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        // Confirms the second row, table 2. The description and the flag checked below show that a
        // choice from the search is checked in the same way as a typed number.
        const auto p = Pesquisa(j.B_TabelaPreco, 1);
        EXPECT_EQ(p.linhas, (QStringList{QStringLiteral("Tabela|1"), QStringLiteral("Atacado|2")}));
        EXPECT_EQ(Campo("NUMERO_TABELA")->AsInteger(), 2);
        EXPECT_EQ(Campo("DESCRICAO_TABELA_PRECO")->AsString(), QStringLiteral("Atacado")) << Mostrados();
        EXPECT_TRUE(j.TabelaPreco_OK);
    });
}

TEST_F(ClientePedido, PesquisaDeCondicaoSoAsDaSituacaoComParcelasDaEmpresa)
{
    for (double k : {2, 3}) {
        db.insert("TELVO_VEN.CONDICAO_PAGAMENTO", {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(k)},
                                                   {"CODIGO_CONDICAO_PAGAMENTO", num(k * 10)},
                                                   {"DESCRICAO", text(k == 2 ? "20 dias" : "30 dias")}});
        // Condition 2 is for company 1 and condition 3 for company 2.
        db.insert("TELVO_FIN.CONDICAO_SITUACAO", {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(k)},
                                                  {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)},
                                                  {"CODIGO_EMPRESA", num(k == 2 ? 1 : 2)}});
        // Both get an instalment, so only the company can keep condition 3 out of the list.
        db.insert(
            "TELVO_VEN.PARCELA_CONDICAO",
            {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(k)}, {"NUMERO_PARCELA", num(1)}, {"DIAS", num(k * 10)}});
    }
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        // Confirms the first row, code 20. The header then receives its key, 2.
        const auto p = Pesquisa(j.B_CondicaoPagamento, 0);
        EXPECT_EQ(p.linhas, (QStringList{QStringLiteral("20 dias|20"), QStringLiteral("A vista|1")}));
        for (const char *nome : {":CODIGO_CLIENTE", ":CODIGO_EMPRESA", ":NUMERO_TABELA"})
            EXPECT_TRUE(p.sql.contains(QString::fromLatin1(nome))) << nome;
        EXPECT_EQ(Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsInteger(), 2) << Mostrados();
        EXPECT_TRUE(j.CondicaoPagamento_OK);
    });
}

// HabilitaCondicaoPagamento reads the items again on each call: the row is deleted behind the open
// window, and the next call already unlocks the field and its button.
TEST_F(ClientePedido, CondicaoFicaTravadaComItemGravado)
{
    Pedido(10, {.situacao = "A", .fechado = 0});
    Item(100, 10);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.HabilitaCondicaoPagamento();
        EXPECT_FALSE(j.DBEdit6->Enabled());
        EXPECT_FALSE(j.B_CondicaoPagamento->Enabled());
        db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO");
        j.HabilitaCondicaoPagamento();
        EXPECT_TRUE(j.DBEdit6->Enabled());
        EXPECT_TRUE(j.B_CondicaoPagamento->Enabled());
        j.B_Sair->Click();
    });
}

// The setting is read on each call as well. It goes from not set to 0 and then to 1 while the same
// window stays open, and only 1 gives true.
TEST_F(ClientePedido, TabelaDePrecoSoPelaConfiguracao)
{
    Pedido(10, {.situacao = "A", .fechado = 0});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_FALSE(j.ValidaTabelaPreco()) << "an empty key";
        db.exec("UPDATE TELVO.CONFIG_TELVO SET UTILIZA_TABELA_PRECO = 0");
        EXPECT_FALSE(j.ValidaTabelaPreco());
        db.exec("UPDATE TELVO.CONFIG_TELVO SET UTILIZA_TABELA_PRECO = 1");
        EXPECT_TRUE(j.ValidaTabelaPreco());
        j.B_Sair->Click();
    });
}

// A closed order's fields are read-only, box and data link (set by the
// interface routine): neither typing, a paste nor a text dropped from
// another application changes the customer's order number.
TEST_F(ClientePedido, PedidoFechadoRecusaColarESoltarNoPedidoDoCliente)
{
    Pedido(10, {.situacao = "A", .fechado = 1});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        TDBEdit *cliente = j.DBEdit12;
        // An ASSERT, because the keystrokes and the drop below prove nothing about a box that is
        // open for typing.
        ASSERT_TRUE(cliente->ReadOnly());
        EXPECT_TRUE(cliente->TDBLinked::ReadOnly()) << "the data link is read-only with the box";
        // The text in the box and the value in the record are kept separately, since one could
        // change without the other.
        const QString mostrado = cliente->Text();
        const QString gravado = Campo("PEDIDO_CLIENTE")->AsString();
        QApplication::clipboard()->setText(QStringLiteral("200"));
        cliente->SetFocus();
        // Lets the change of focus take effect first, so that the keys below reach this box.
        ProcessPending();
        // Selecting everything first means that a paste which got through would replace the text
        // and be seen. Ctrl+V and Shift+Insert are both tried, since they are two separate
        // shortcuts for pasting.
        PressKey(Qt::Key_A, Qt::ControlModifier);
        PressKey(Qt::Key_V, Qt::ControlModifier);
        PressKey(Qt::Key_Insert, Qt::ShiftModifier);
        TypeText(QStringLiteral("9"));
        // The values differ by route: 200 for a paste, 9 for typing and 300 for the drop. The
        // box's content on a failure therefore tells which one got through.
        DropText(cliente, QStringLiteral("300"));
        EXPECT_EQ(cliente->Text(), mostrado);
        EXPECT_EQ(Campo("PEDIDO_CLIENTE")->AsString(), gravado);
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << Mostrados();
        j.B_Sair->Click();
    });
}

// With the company choosing the species, a customer without species of its
// own gets the system's and the field is locked; a typed category asks again.
TEST_F(ClientePedido, EspecieEscolhidaPeloSistemaTravaOCampo)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = 1");
    // The system's choice is for customers without species of their own, so the seeded link is
    // removed.
    db.exec("DELETE FROM TELVO_FIN.ESPECIE_COBRANCA_CLIENTE");
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        EXPECT_TRUE(j.DBEdit11->TDBLinked::ReadOnly()) << Mostrados();
        EXPECT_FALSE(j.B_EspeciePagamento->Enabled());
        // The lock is undone by hand, because otherwise the checks after the category could pass
        // on the state left by the customer's exit.
        j.DBEdit11->SetReadOnly(false);
        j.B_EspeciePagamento->SetEnabled(true);
        // The same category the header already has: leaving the field is enough to choose the
        // species and lock it again.
        TypeOver(j.DBEdit3, QStringLiteral("1"));
        EXPECT_TRUE(j.DBEdit11->TDBLinked::ReadOnly());
        EXPECT_FALSE(j.B_EspeciePagamento->Enabled());
        // The species search is the system's then: it opens nothing.
        j.B_EspeciePagamento->SetEnabled(true);
        j.B_EspeciePagamento->click();
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << Mostrados();
    });
}

TEST_F(ClientePedido, ClienteEstrangeiroMostraAExportacao)
{
    // Both values are set together, but they show in different places: UF 'EX' reaches vUf_Cliente
    // and goes with the export tab, while TIPO_LIMITE_PEDIDO 'D' gives the caption "Limite p/
    // Dia".
    db.exec("UPDATE TELVO_FIN.CLIENTE SET UF = 'EX', TIPO_LIMITE_PEDIDO = 'D'");
    NovoDoAgente([&](TF_DigitacaoPedidoDetalhe &j) {
        DigitaCliente(j);
        EXPECT_EQ(j.vUf_Cliente, QStringLiteral("EX")) << Mostrados();
        EXPECT_TRUE(j.Tab_Exp->TabVisible());
        EXPECT_EQ(j.Label20->Caption(), QStringLiteral("Limite p/ Dia"));
    });
}

} // namespace
