// The order list shown as a window of its own, used as a user uses it: the
// show step, the search field and its name labels, the state and production
// boxes, the company and period, the grid with its items, colours and
// footers, the focus rules and the selection kept in the list.

#include "CaseTable.h"
#include "PedidoBusca.h"
#include "PedidoFixture.h"
#include "U_DigitacaoPedido.h"

#include "U_PesquisaGlobal5.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "DataSetModel.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TForm.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using testdb::num;
using testdb::text;

// Counts the change action instead of opening the record window.
class ListaQueContaAlteracoes : public TF_DigitacaoPedido
{
public:
    using TF_DigitacaoPedido::TF_DigitacaoPedido;
    void B_AlteraClick(TObject *) override { ++alteracoes; }
    // Starts at 0 with the window that Mostra builds, so a test reads just the openings its own
    // keys or clicks caused.
    int alteracoes = 0;
};

// The window is not built in the constructor: a test first writes its rows and settings, then
// calls Mostra, because the show step reads the settings. A setting changed after Mostra would not
// be seen by that window.
class JanelaPedidoFixture : public PedidoFixture
{
protected:
    JanelaPedidoFixture() { PreparaLista(); }

    // Builds a fresh window and runs its show step. A second call in one test replaces the first
    // window, which is how a saved preference is read back. The global is set before Show so that
    // it already points at the new window while the show step runs.
    void Mostra()
    {
        lista.reset(CreateForm<ListaQueContaAlteracoes>());
        F_DigitacaoPedido = lista.get();
        lista->Show();
    }

    // A pick in a drop-down, as the user makes it.
    static void Escolhe(QComboBox *combo, int index)
    {
        // Setting the index from code does not make Qt emit activated, which is reserved for a
        // user's choice, so the signal is emitted by hand. Without it the handlers tied to a pick
        // would not run.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // Collects the order keys in list order and gives an empty vector for an empty list. It moves
    // the list's cursor, so a test that cares about the current order must read it with that in
    // mind.
    std::vector<int> Listados()
    {
        std::vector<int> chaves;
        TQuery &t = *lista->MainTable;
        for (t.First(); !t.Eof(); t.Next())
            chaves.push_back(t.FieldByName("SEQUENCIAL_PEDIDO")->AsInteger());
        // The loop ends past the last row; going back leaves the first order current. The focus
        // test relies on this when it checks the buttons right after calling this method.
        t.First();
        return chaves;
    }

    // Declared before the window and therefore destroyed after it, so the scripted answers still
    // exist while the window is torn down.
    ScriptedDialogs dialogs;
    FormPtr<ListaQueContaAlteracoes> lista;
};

// Order 10 is stored before the window opens, so the empty list after Mostra shows that opening
// does not search: the query is active but without rows until the search button is clicked.
TEST_F(JanelaPedidoFixture, MostraVazioAteBuscarComOrigemCAENumeracaoLida)
{
    Pedido(10);
    // Must come before Mostra, since both values are expected in the window's fields straight
    // after the show step.
    db.exec("UPDATE TELVO.CONFIG_TELVO SET CONTROLA_NUMERACAO_PEDIDO = 1, CALCULO_FATURAMENTO = 'METODO_M'");
    Mostra();
    EXPECT_EQ(lista->origem, QStringLiteral("CA"));
    EXPECT_TRUE(lista->MainTable->Active());
    EXPECT_TRUE(lista->MainTable->IsEmpty());
    EXPECT_EQ(lista->v_controla_numeracao_pedido, 1);
    EXPECT_EQ(lista->vCalculoFaturamento, QStringLiteral("METODO_M"));
    EXPECT_EQ(lista->Data->DateTime().ToQDate(), QDate(2024, 5, 22));
    EXPECT_EQ(lista->DataFinal->DateTime().ToQDate(), QDate(2024, 5, 22));
    lista->B_Localiza->click();
    EXPECT_EQ(Listados(), std::vector<int>{10});
}

// An aggregate with a base class: a case starts with the braced name for NamedCase, then gives the
// fields in declared order. Swapping two fields of the same type here would change the meaning of
// the cases without a compile error. The other case structs work the same way.
struct LiberacaoCase : casetable::NamedCase
{
    int permite;
    bool painel;
};

// Joins the window fixture with GoogleTest's parameter interface, so the test body has both Mostra
// and GetParam. The other parameterised classes are built on the same pattern.
class LiberacaoJanelaTest : public JanelaPedidoFixture, public ::testing::WithParamInterface<LiberacaoCase>
{
};

TEST_P(LiberacaoJanelaTest, PainelDeLiberacaoSoParaQuemLiberaPrecos)
{
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = " +
            std::to_string(GetParam().permite));
    Mostra();
    // isVisibleTo asks whether the panel would show if the window did, so the answer depends on
    // the panel's own state and not on whether the window is on screen at that moment.
    EXPECT_EQ(lista->pnLiberacao->isVisibleTo(lista.get()), GetParam().painel);
    EXPECT_FALSE(lista->cb_somente_aguardando_liberacao->Checked());
}

INSTANTIATE_TEST_SUITE_P(Liberacao, LiberacaoJanelaTest,
                         ::testing::Values(LiberacaoCase{{"Libera"}, 1, true},
                                           LiberacaoCase{{"NaoLibera"}, 0, false}),
                         casetable::CaseName);

// Answering No must leave the table empty and answering Yes must write one row. The second window
// then opens with the billed box off, the pending box still on and the box for all states off,
// because one of the eight is missing.
TEST_F(JanelaPedidoFixture, PreferenciaDasSituacoesSalvaNoSimECarregadaAoMostrar)
{
    Mostra();
    lista->cbFaturados->click();
    // The answer is queued before the click because the question is asked, and answered, inside
    // the click.
    dialogs.Answer(mrNo);
    lista->cxButton1->Click();
    EXPECT_EQ(db.count("TELVO.PREFERENCIA_USUARIO"), 0);
    dialogs.Answer(mrYes);
    lista->cxButton1->Click();
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages().back().text,
              QStringLiteral("Deseja salvar as personalização de filtros da tela?"));
    EXPECT_EQ(db.count("TELVO.PREFERENCIA_USUARIO"), 1);

    // A new window, not the same one shown again, so the boxes checked below can only have got
    // their state from the stored preference.
    Mostra();
    EXPECT_FALSE(lista->cbFaturados->Checked());
    EXPECT_TRUE(lista->cbPendentes->Checked());
    EXPECT_FALSE(lista->cbSituacoes->Checked());
}

// With the table gone the preference cannot be read. The window must still open, with the boxes at
// their default of ticked.
TEST_F(JanelaPedidoFixture, PreferenciaIlegivelMantemOsPadroes)
{
    db.exec("DROP TABLE TELVO.PREFERENCIA_USUARIO");
    Mostra();
    EXPECT_TRUE(lista->isVisible());
    EXPECT_TRUE(lista->cbFaturados->Checked());
    EXPECT_TRUE(lista->cbSituacoes->Checked());
}

// Choosing a search field, then typing a text into it.
struct CampoCase : casetable::NamedCase
{
    // Used directly as the index of the drop-down, so the pedido constants have to keep the order
    // of the items in ComboCampo.
    int campo;
    const char *digitado;
    bool cliente, equipe, regiao; // panels shown
    bool filtrosAtivos;           // period and state controls while the text is there
};

class CampoJanelaTest : public JanelaPedidoFixture, public ::testing::WithParamInterface<CampoCase>
{
};

// Two steps: picking a field clears what the previous search left and shows that field's panel,
// then typing decides whether the period and state filters stay usable.
TEST_P(CampoJanelaTest, EscolherCampoLimpaMostraPainelEControlaOsFiltros)
{
    const CampoCase &c = GetParam();
    Mostra();
    // Typed keys go to the focused widget of the active window, so the window has to be activated
    // before the text field can take the focus and the keys.
    ShowAndActivate(*lista);
    // The text, the label and the operator are deliberately set to leftovers; otherwise the checks
    // after the pick would pass on a window that cleared nothing.
    lista->Word_Search->SetText(QStringLiteral("77"));
    lista->lbCliente->SetCaption(QStringLiteral("velho"));
    lista->ComboOperador->SetItemIndex(0);
    Escolhe(lista->ComboCampo, c.campo);
    EXPECT_TRUE(lista->Word_Search->Text().isEmpty());
    EXPECT_TRUE(lista->lbCliente->Caption().isEmpty());
    EXPECT_EQ(lista->ComboOperador->Text(), QStringLiteral("="));
    EXPECT_EQ(lista->pnPesqCliente->isVisibleTo(lista.get()), c.cliente);
    EXPECT_EQ(lista->pnPesqEquipeVendas->isVisibleTo(lista.get()), c.equipe);
    EXPECT_EQ(lista->pnPesqRegiaoVenda->isVisibleTo(lista.get()), c.regiao);
    // The text is empty at this point, so the period is enabled for every field, even for the
    // order number, which switches it off once something is typed.
    EXPECT_TRUE(lista->ComboPeriodo->isEnabled());

    lista->Word_Search->setFocus();
    TypeText(QString::fromLatin1(c.digitado));
    for (QWidget *w :
         std::initializer_list<QWidget *>{lista->ComboPeriodo, lista->ComboTipoData, lista->pnData,
                                          lista->cb_somente_aguardando_liberacao, lista->gbSituacoes})
        EXPECT_EQ(w->isEnabled(), c.filtrosAtivos) << w->objectName().toStdString();
    // Emptying the text has to give the filters back, or a user who erased an order number would
    // be left with state boxes that cannot be clicked.
    lista->Word_Search->SetText({});
    EXPECT_TRUE(lista->gbSituacoes->isEnabled());
}

// The order number and the manifest are the two fields whose text disables the filters: typing 123
// as a number greys out period and states, while 100 as a customer leaves them on. Customer, team
// and region have a panel of their own; the other fields show none.
INSTANTIATE_TEST_SUITE_P(
    Campos, CampoJanelaTest,
    ::testing::Values(CampoCase{{"NumeroPedido"}, pedido::NumeroPedido, "123", false, false, false, false},
                      CampoCase{{"Categoria"}, pedido::Categoria, "1", false, false, false, true},
                      CampoCase{{"Romaneio"}, pedido::Romaneio, "5", false, false, false, false},
                      CampoCase{{"Cliente"}, pedido::Cliente, "100", true, false, false, true},
                      CampoCase{{"Cnpj"}, pedido::CnpjCliente, "123", false, false, false, true},
                      CampoCase{{"Equipe"}, pedido::EquipeVenda, "3", false, true, false, true},
                      CampoCase{{"Regiao"}, pedido::RegiaoVenda, "1", false, false, true, true}),
    casetable::CaseName);

// The name shown beside the typed code when the text is left.
struct NomeCase : casetable::NamedCase
{
    int campo;
    const char *texto;
    const char *tipoNomeCliente; // the company's
    bool membroEquipe;
    // With 1 the name of a region is shown without any link to the user; with 0 the region must be
    // linked to the user in REGIAO_USUARIO.
    int visualizarPedidos;
    bool regiaoDoUsuario;
    // An empty string means that the label must stay blank, which covers an empty code, an unknown
    // code and a code the user may not see.
    const char *nome;
};

class NomeJanelaTest : public JanelaPedidoFixture, public ::testing::WithParamInterface<NomeCase>
{
};

// The permissions and the company's name type are written first, then the window is shown, a code
// is entered and the field is left; the label beside the field must hold the name or nothing.
TEST_P(NomeJanelaTest, SairDoTextoMostraONome)
{
    const NomeCase &c = GetParam();
    db.exec(std::string("UPDATE TELVO_VEN.PARAMETROS SET TIPO_NOME_CLIENTE = '") + c.tipoNomeCliente + "'");
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = " + std::to_string(c.visualizarPedidos));
    // Gives the teams already in the table their id as code, so that the code a user types and the
    // id are the same number.
    db.exec("UPDATE TELVO_VEN.EQUIPE_VENDA SET CODIGO_EQUIPE_VENDA = ID_EQUIPE_VENDA");
    // Team 3 is inserted for every case and only the membership varies. The blank name in
    // EquipeAlheia therefore comes from the user not belonging to the team, not from a team that
    // does not exist.
    db.insert(
        "TELVO_VEN.EQUIPE_VENDA",
        {{"ID_EQUIPE_VENDA", num(3)}, {"CODIGO_EQUIPE_VENDA", num(3)}, {"DESCRICAO", text("Equipe Norte")}});
    if (c.membroEquipe)
        db.insert("TELVO_VEN.EQUIPE_VENDA_USUARIO",
                  {{"ID_EQUIPE_VENDA", num(3)}, {"USERNAME", text("TESTE")}});
    if (c.regiaoDoUsuario)
        db.insert("TELVO_FIN.REGIAO_USUARIO",
                  {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
    Mostra();
    Escolhe(lista->ComboCampo, c.campo);
    lista->Word_Search->SetText(QString::fromLatin1(c.texto));
    // Setting the text from code does not move the focus, so the exit handler, which looks the
    // name up, is called directly.
    lista->Word_Search->OnExit(lista->Word_Search);
    // Any field other than customer and team falls through to the region label, so a case for a
    // further field needs its own branch here.
    TLabel *rotulo = c.campo == pedido::Cliente       ? lista->lbCliente
                     : c.campo == pedido::EquipeVenda ? lista->lbEquipeVendas
                                                      : lista->lbRegiaoVenda;
    EXPECT_EQ(rotulo->Caption(), QString::fromUtf8(c.nome));
    // The grid's customer column follows the same company setting as the label: R gives the legal
    // name, the other value used here the trade name. It is checked for team and region cases too,
    // as it does not depend on the chosen field.
    EXPECT_EQ(lista->view_Pedido->GetColumnByFieldName("NOME_CLIENTE")->Caption(),
              QString::fromLatin1(c.tipoNomeCliente) == "R" ? QStringLiteral("Razão Social")
                                                            : QStringLiteral("Nome Fantasia"));
}

INSTANTIATE_TEST_SUITE_P(
    Nomes, NomeJanelaTest,
    ::testing::Values(
        NomeCase{{"ClienteFantasia"}, pedido::Cliente, "100", "F", false, 1, false, "Mercado Sul"},
        NomeCase{{"ClienteRazao"}, pedido::Cliente, "100", "R", false, 1, false, "Mercado Sul Ltda"},
        NomeCase{{"ClienteVazio"}, pedido::Cliente, "", "F", false, 1, false, ""},
        NomeCase{{"ClienteInexistente"}, pedido::Cliente, "999", "F", false, 1, false, ""},
        NomeCase{{"EquipeDoUsuario"}, pedido::EquipeVenda, "3", "F", true, 1, false, "Equipe Norte"},
        NomeCase{{"EquipeAlheia"}, pedido::EquipeVenda, "3", "F", false, 1, false, ""},
        NomeCase{{"RegiaoVendoTodas"}, pedido::RegiaoVenda, "1", "F", false, 1, false, "Sul"},
        NomeCase{{"RegiaoAlheiaSemVerTodas"}, pedido::RegiaoVenda, "1", "F", false, 0, false, ""},
        NomeCase{{"RegiaoDoUsuarioSemVerTodas"}, pedido::RegiaoVenda, "1", "F", false, 0, true, "Sul"}),
    casetable::CaseName);

// The search buttons of the search panels: the search window lists what the
// user may choose, and the chosen code goes to the text with its name.
struct BotaoBuscaCase : casetable::NamedCase
{
    int campo;
    // A pointer to member, because the cases are built before any window exists; the test applies
    // it to the current window to get the real button. The label below is named in the same way.
    TSpeedButton *TF_DigitacaoPedido::*botao;
    // Counted from 0: the number of steps from the first row of the search window to the row that
    // is confirmed.
    int linhaEscolhida;
    std::vector<double> codigos; // the search window's first column
    const char *texto;
    TLabel *TF_DigitacaoPedido::*rotulo;
    const char *nome;
};

class BotaoBuscaJanelaTest : public JanelaPedidoFixture, public ::testing::WithParamInterface<BotaoBuscaCase>
{
};

// Besides the rows the user is linked to, the tables get region 2 and team 4, to which the user
// has no link. If the search window listed them, the collected codes would differ from the
// expected ones.
TEST_P(BotaoBuscaJanelaTest, BotaoDeBuscaPoeOCodigoEONome)
{
    const BotaoBuscaCase &c = GetParam();
    // The search window is a global shared by the cases: the first one that finds it missing
    // creates it, and later ones reuse it.
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    // Takes away the right to see everything, so that the links to region 1 and team 3 decide what
    // is listed.
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 0");
    db.insert("TELVO_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", num(2)}, {"NOME", text("Norte")}});
    db.insert("TELVO_FIN.REGIAO_USUARIO", {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
    db.insert(
        "TELVO_VEN.EQUIPE_VENDA",
        {{"ID_EQUIPE_VENDA", num(3)}, {"CODIGO_EQUIPE_VENDA", num(3)}, {"DESCRICAO", text("Equipe Norte")}});
    db.insert(
        "TELVO_VEN.EQUIPE_VENDA",
        {{"ID_EQUIPE_VENDA", num(4)}, {"CODIGO_EQUIPE_VENDA", num(4)}, {"DESCRICAO", text("Equipe Sul")}});
    db.insert("TELVO_VEN.EQUIPE_VENDA_USUARIO", {{"ID_EQUIPE_VENDA", num(3)}, {"USERNAME", text("TESTE")}});
    Mostra();
    Escolhe(lista->ComboCampo, c.campo);
    std::vector<double> codigos;
    // The script must be in place before the button is clicked: the click opens a modal window and
    // does not return until the script has closed it.
    ModalScript pesquisa;
    pesquisa.Then([&](TForm &) {
        TQuery &q = F_PesquisaGlobal5->Query;
        for (q.First(); !q.Eof(); q.Next())
            codigos.push_back(q.Fields(0)->AsFloat());
        // Reading the codes left the query past its last row. It goes back to the first before
        // stepping to the chosen one, since OK takes the current row.
        q.First();
        for (int i = 0; i < c.linhaEscolhida; ++i)
            q.Next();
        F_PesquisaGlobal5->B_OK->Click();
    });
    (lista.get()->*c.botao)->click();
    // Tells a search window that never opened from one that opened with the wrong rows; both would
    // otherwise show up as a mismatch in the codes.
    EXPECT_EQ(pesquisa.Pending(), 0);
    EXPECT_EQ(codigos, c.codigos);
    EXPECT_EQ(lista->Word_Search->Text(), QString::fromLatin1(c.texto));
    EXPECT_EQ((lista.get()->*c.rotulo)->Caption(), QString::fromUtf8(c.nome));
}

// The region list starts with an extra row of code 0 ahead of the user's own region, hence the
// codes 0 and 1. Row 1 is chosen there to reach code 1, Sul, while the other two cases take row 0.
INSTANTIATE_TEST_SUITE_P(Botoes, BotaoBuscaJanelaTest,
                         ::testing::Values(BotaoBuscaCase{{"Cliente"},
                                                          pedido::Cliente,
                                                          &TF_DigitacaoPedido::btnPesquisaCliente,
                                                          0,
                                                          {100},
                                                          "100",
                                                          &TF_DigitacaoPedido::lbCliente,
                                                          "Mercado Sul"},
                                           BotaoBuscaCase{{"SoAsEquipesDoUsuario"},
                                                          pedido::EquipeVenda,
                                                          &TF_DigitacaoPedido::btnPesqEquipeVendas,
                                                          0,
                                                          {3},
                                                          "3",
                                                          &TF_DigitacaoPedido::lbEquipeVendas,
                                                          "Equipe Norte"},
                                           BotaoBuscaCase{{"TodasESoAsRegioesDoUsuario"},
                                                          pedido::RegiaoVenda,
                                                          &TF_DigitacaoPedido::btnPesqRegiaoVenda,
                                                          1,
                                                          {0, 1},
                                                          "1",
                                                          &TF_DigitacaoPedido::lbRegiaoVenda,
                                                          "Sul"}),
                         casetable::CaseName);

// Enter or Tab in the search text searches; a search by number finding one
// order opens it for change.
struct TeclaCase : casetable::NamedCase
{
    int campo;
    // Index into ComboOperador. In the cases below a number search with 3 opens the order it
    // finds, and one with 0 lists it without opening.
    int operador;
    const char *texto;
    int tecla;
    int listados;
    int alteracoes;
};

class TeclaJanelaTest : public JanelaPedidoFixture, public ::testing::WithParamInterface<TeclaCase>
{
};

// With orders 10 and 11 stored, the number 10 lists one order and asks once to change it, while
// customer 100 lists both and opens neither. An empty text leaves the list as it was shown, with
// no rows.
TEST_P(TeclaJanelaTest, EnterOuTabBusca)
{
    const TeclaCase &c = GetParam();
    Pedido(10);
    Pedido(11);
    Mostra();
    ShowAndActivate(*lista);
    Escolhe(lista->ComboCampo, c.campo);
    // Picked after the field, because picking a field puts the operator back to "=" and would undo
    // an earlier choice.
    Escolhe(lista->ComboOperador, c.operador);
    lista->Word_Search->setFocus();
    TypeText(QString::fromLatin1(c.texto));
    PressKey(c.tecla);
    EXPECT_EQ(int(Listados().size()), c.listados);
    // Counted by the overridden handler, so the key press returns at once instead of waiting in a
    // record window.
    EXPECT_EQ(lista->alteracoes, c.alteracoes);
}

INSTANTIATE_TEST_SUITE_P(
    Teclas, TeclaJanelaTest,
    ::testing::Values(
        TeclaCase{{"NumeroIgualAbreParaAlterar"}, pedido::NumeroPedido, 3, "10", Qt::Key_Return, 1, 1},
        TeclaCase{{"TabTambem"}, pedido::NumeroPedido, 3, "11", Qt::Key_Tab, 1, 1},
        TeclaCase{{"NumeroContendoNaoAbre"}, pedido::NumeroPedido, 0, "10", Qt::Key_Return, 1, 0},
        TeclaCase{{"ClienteListaSemAbrir"}, pedido::Cliente, 3, "100", Qt::Key_Return, 2, 0},
        TeclaCase{{"TextoVazioNaoBusca"}, pedido::Cliente, 3, "", Qt::Key_Return, 0, 0}),
    casetable::CaseName);

// Clicks on the state boxes, one after another; none of them searches.
struct SituacaoCase : casetable::NamedCase
{
    std::vector<int> cliques;   // 0..7 the state boxes in label order, 8 " &Todas Situações "
    std::vector<bool> marcadas; // the eight boxes afterwards
    bool todas;
};

class SituacaoJanelaTest : public JanelaPedidoFixture, public ::testing::WithParamInterface<SituacaoCase>
{
};

// The boxes start ticked, and the clicks are made in the order given, so a box listed twice goes
// off and on again.
TEST_P(SituacaoJanelaTest, CaixasDeSituacao)
{
    const SituacaoCase &c = GetParam();
    Pedido(10);
    Mostra();
    // The positions here are the numbers used in the cases. The box for all states comes last, at
    // 8, and is checked on its own, as the expected vector covers just the first eight.
    TCheckBox *caixas[] = {lista->cbIncompletos, lista->cbPendentes,  lista->cbExpedidos,
                           lista->cbEmExpedicao, lista->cbAprovados,  lista->cbCancelados,
                           lista->cbFaturados,   lista->cbReprovados, lista->cbSituacoes};
    for (int i : c.cliques)
        caixas[i]->click();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(caixas[i]->Checked(), c.marcadas[i]) << i;
    EXPECT_EQ(lista->cbSituacoes->Checked(), c.todas);
    // A search would have listed order 10 in the cases that leave the pending box ticked, so an
    // empty list there shows that the clicks alone do not search.
    EXPECT_TRUE(lista->MainTable->IsEmpty());
}

// Parentheses give eight copies of the value; braces would be read as a list of two values.
const std::vector<bool> Todas(8, true);
const std::vector<bool> Nenhuma(8, false);

// Unticking box 1 also unticks the box for all states, and ticking it again completes the eight
// and brings that box back. A click on 8 clears the eight, a second one ticks them again, and
// after 8 then 3 only box 3 is on.
INSTANTIATE_TEST_SUITE_P(
    Situacoes, SituacaoJanelaTest,
    ::testing::Values(
        SituacaoCase{
            {"DesmarcarUmaDesmarcaTodas"}, {1}, {true, false, true, true, true, true, true, true}, false},
        SituacaoCase{{"MarcarAUltimaMarcaTodas"}, {1, 1}, Todas, true},
        SituacaoCase{{"TodasDesmarcaAsOito"}, {8}, Nenhuma, false},
        SituacaoCase{{"TodasMarcaAsOito"}, {8, 8}, Todas, true},
        SituacaoCase{
            {"MarcarUmaDeNenhuma"}, {8, 3}, {false, false, false, true, false, false, false, false}, false}),
    casetable::CaseName);

// The production boxes of a company that produces to order.
struct ProducaoCase : casetable::NamedCase
{
    // Applied in order to boxes that start ticked, so a first click on one of the four unticks it.
    std::vector<int> cliques; // 0..3 the four boxes, 4 "&Produção sob Encomenda"
    std::vector<bool> marcadas;
};

class ProducaoJanelaTest : public JanelaPedidoFixture, public ::testing::WithParamInterface<ProducaoCase>
{
};

// The four boxes may not all be cleared one by one: when the last one is unticked, another takes
// its place. The box for production to order acts on the four together and is not bound by this.
TEST_P(ProducaoJanelaTest, UmaCaixaDeProducaoFicaSempreMarcada)
{
    const ProducaoCase &c = GetParam();
    // Written before Mostra, because this row for company 1 is what makes the window show the
    // production boxes and the production column.
    db.insert("TELVO_PCP.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}, {"UTILIZA_PRODUCAO_ENCOMENDA", num(1)}});
    Mostra();
    ASSERT_TRUE(lista->gbProducaoEncomenda->isVisibleTo(lista.get()));
    ASSERT_TRUE(lista->view_Pedido->GetColumnByFieldName("DESCRICAO_SITUACAO_PRODUCAO")->Visible());
    TCheckBox *caixas[] = {lista->cbPlanejamento, lista->cbProduzindo, lista->cbFinalizado, lista->cbEstoque,
                           lista->ckbProducaoSobEncomenda};
    for (int i : c.cliques)
        caixas[i]->click();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(caixas[i]->Checked(), c.marcadas[i]) << i;
}

// Clicks 0, 1, 2 leave only box 3; unticking it would leave none, so box 0 comes on. In reverse,
// 3, 2, 1 leave only box 0, and unticking that brings on box 1. Clicking box 4 after 2 ticks the
// four again, and clicking 4 twice ends with none.
INSTANTIATE_TEST_SUITE_P(
    Producao, ProducaoJanelaTest,
    ::testing::Values(
        ProducaoCase{{"DepoisDeEstoqueVemPlanejamento"}, {0, 1, 2, 3}, {true, false, false, false}},
        ProducaoCase{{"DepoisDePlanejamentoVemProduzindo"}, {3, 2, 1, 0}, {false, true, false, false}},
        ProducaoCase{{"UmaDesmarcadaSoEla"}, {2}, {true, true, false, true}},
        ProducaoCase{{"EncomendaMarcaAsQuatro"}, {2, 4}, {true, true, true, true}},
        ProducaoCase{{"EncomendaDesmarcaAsQuatro"}, {4, 4}, {false, false, false, false}}),
    casetable::CaseName);

TEST_F(JanelaPedidoFixture, SemProducaoSobEncomendaPainelEColunaOcultos)
{
    Mostra();
    EXPECT_FALSE(lista->gbProducaoEncomenda->isVisibleTo(lista.get()));
    EXPECT_FALSE(lista->view_Pedido->GetColumnByFieldName("DESCRICAO_SITUACAO_PRODUCAO")->Visible());
}

// Company 2 differs from company 1 in its delivery days, its filter letter and its production to
// order, so the checks can tell which settings follow the company and which stay as they were at
// show.
TEST_F(JanelaPedidoFixture, EscolherEmpresaBuscaEReabreOsParametrosMantendoOFiltro)
{
    db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(2)}, {"RAZAO_SOCIAL", text("Empresa 2")}});
    db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(2)},
                                       {"FILTRO_DIGITACAO_PEDIDO", text("E")},
                                       {"DIAS_MAXIMO_ENTREGA", num(9)}});
    // Gives the user access to company 2, which is then expected as the second entry of the
    // drop-down.
    db.insert("TELVO.EMPRESAS_PERMITIDAS", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(2)}});
    db.insert("TELVO_PCP.PARAMETROS", {{"CODIGO_EMPRESA", num(2)}, {"UTILIZA_PRODUCAO_ENCOMENDA", num(1)}});
    Pedido(10);
    Mostra();
    EXPECT_FALSE(lista->gbProducaoEncomenda->isVisibleTo(lista.get()));
    Escolhe(lista->ComboEmpresa, 1);
    EXPECT_EQ(lista->ComboEmpresa->KeyValue().ToInt(), 2);
    EXPECT_TRUE(lista->gbProducaoEncomenda->isVisibleTo(lista.get()));
    EXPECT_TRUE(lista->MainTable->IsEmpty());
    EXPECT_EQ(lista->Q_Parametros->FieldByName("DIAS_MAXIMO_ENTREGA")->AsInteger(), 9);
    // Company 2 has E stored as its filter, yet the window keeps the R it had: picking a company
    // reopens the parameters without taking over the filter.
    EXPECT_EQ(lista->vFiltro_digitacao_pedido, QStringLiteral("R"));
    Escolhe(lista->ComboEmpresa, 0);
    // The search button is never clicked in this test, so order 10 can only be listed because
    // picking the company searched. The empty list for company 2 alone would not prove it, as the
    // list also opens empty.
    EXPECT_EQ(Listados(), std::vector<int>{10});
    EXPECT_FALSE(lista->gbProducaoEncomenda->isVisibleTo(lista.get()));
}

TEST_F(JanelaPedidoFixture, PeriodoPersonalizadoMostraAsDatas)
{
    Mostra();
    Escolhe(lista->ComboPeriodo, pedido::PeriodoPersonalizado);
    EXPECT_TRUE(lista->pnData->isVisibleTo(lista.get()));
    Escolhe(lista->ComboPeriodo, pedido::Ontem);
    EXPECT_FALSE(lista->pnData->isVisibleTo(lista.get()));
}

TEST_F(JanelaPedidoFixture, LiberacaoDePrecoBuscaAoMarcar)
{
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 1");
    Pedido(10);
    Mostra();
    lista->cb_somente_aguardando_liberacao->click();
    EXPECT_TRUE(lista->MainTable->IsEmpty()); // searched: no order waits for a price release
    lista->cb_somente_aguardando_liberacao->click();
    // Unticking the box searches as well, and it is this result that proves it: the empty list
    // after the first click would look the same if nothing had been searched.
    EXPECT_EQ(Listados(), std::vector<int>{10});
}

// ---- the grid

class GradeJanelaFixture : public JanelaPedidoFixture
{
protected:
    // Three orders with four items between them, listed with the highest number first: 12, 11, 10.
    // Tests that move through rows or compare selections depend on that order.
    void MostraComPedidos()
    {
        Pedido(10, {"E"}); // pending
        Pedido(11, {"C"}); // cancelled
        Pedido(12, {"E"});
        Item(100, 10);
        Item(101, 10);
        Item(110, 11);
        Item(120, 12);
        Mostra();
        lista->B_Localiza->click();
    }

    TcxGridDBBandedTableView *Grade() { return lista->view_Pedido; }

    // Finds the grid row of an order by reading each row's record, since rows and records stop
    // matching once items are expanded. Gives -1 if the order is not shown. The result holds only
    // until the next expand, collapse or filter, so callers ask again instead of keeping it.
    int LinhaDoPedido(int chave)
    {
        for (int row = 0; row < Grade()->RowCount(); ++row) {
            const int record = Grade()->RecordIndexOfRow(row);
            if (record < 0)
                continue; // an order's nested items
            bool achou = false;
            lista->MainTable->ReadRecord(record, [&] {
                achou = lista->MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger() == chave;
            });
            if (achou)
                return row;
        }
        return -1;
    }

    // Ticks "Imprime" in the order's row, as a click on the cell does.
    void Marca(int chave)
    {
        TcxGridDBColumn *imprime = Grade()->GetColumnByFieldName("SELECIONA");
        const QModelIndex celula =
            Grade()->Model()->index(LinhaDoPedido(chave), Grade()->ModelIndexOf(imprime));
        // In a helper method a failed ASSERT leaves only the helper, not the test, which goes on
        // with the order unticked.
        ASSERT_TRUE(Grade()->Model()->setData(celula, Qt::Checked, Qt::CheckStateRole));
    }

    // Reads the rows the list currently lets through, so a filter has to be removed first if
    // hidden orders are to count. Unlike Listados it leaves the cursor at the end.
    std::vector<int> Selecionados()
    {
        std::vector<int> chaves;
        TQuery &t = *lista->MainTable;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("SELECIONA")->AsInteger() == 1)
                chaves.push_back(t.FieldByName("SEQUENCIAL_PEDIDO")->AsInteger());
        return chaves;
    }
};

// The colour of an order's text is taken from the check box of its state, so the boxes serve as
// the legend of the grid. On a selected row the state no longer matters: white text on the
// selection's own background.
TEST_F(GradeJanelaFixture, CoresPelaSituacaoELinhaSelecionada)
{
    MostraComPedidos();
    const int coluna = Grade()->ModelIndexOf(Grade()->GetColumnByFieldName("NOME_CLIENTE"));
    const QModelIndex pendente = Grade()->Model()->index(LinhaDoPedido(10), coluna);
    const QModelIndex cancelado = Grade()->Model()->index(LinhaDoPedido(11), coluna);
    EXPECT_EQ(Grade()->CellLook(pendente, false).FontColor, lista->cbPendentes->Font()->Color());
    EXPECT_EQ(Grade()->CellLook(cancelado, false).FontColor, lista->cbCancelados->Font()->Color());
    // Guards the two checks above: if both boxes had the same colour, a grid painting all orders
    // alike would pass them.
    EXPECT_NE(lista->cbPendentes->Font()->Color(), lista->cbCancelados->Font()->Color());
    const TGridCellLook selecionada = Grade()->CellLook(pendente, true);
    EXPECT_EQ(selecionada.FontColor, clWhite);
    EXPECT_EQ(selecionada.BrushColor, TColor(0x6A240A));
}

struct RodapeCase : casetable::NamedCase
{
    int pedidos;
    const char *contagem;
};

class RodapeJanelaTest : public GradeJanelaFixture, public ::testing::WithParamInterface<RodapeCase>
{
};

TEST_P(RodapeJanelaTest, RodapeContaOsPedidos)
{
    // Numbers orders from 10 and items from 100, so three orders give 10 to 12 with items 100 to
    // 102, one item to an order.
    for (int i = 0; i < GetParam().pedidos; ++i) {
        Pedido(10 + i);
        Item(100 + i, 10 + i);
    }
    Mostra();
    lista->B_Localiza->click();
    EXPECT_EQ(Grade()->FooterSummaryText(0), QStringLiteral("Quantidade->"));
    EXPECT_EQ(Grade()->FooterSummaryText(1), QString::fromLatin1(GetParam().contagem));
}

// Without orders the count is blank and not a zero, and the word after the number is the same for
// one order as for three.
INSTANTIATE_TEST_SUITE_P(Rodape, RodapeJanelaTest,
                         ::testing::Values(RodapeCase{{"Nenhum"}, 0, ""}, RodapeCase{{"Um"}, 1, "1 Pedidos"},
                                           RodapeCase{{"Tres"}, 3, "3 Pedidos"}),
                         casetable::CaseName);

TEST_F(GradeJanelaFixture, RodapeSomaValorTotal)
{
    MostraComPedidos();
    // Items of 100.00: two on order 10, one on each of the others.
    EXPECT_EQ(Grade()->FooterSummaryText(4), QStringLiteral("400,00"));
    // The cells above the sum read in its format.
    const int valor = Grade()->ModelIndexOf(Grade()->GetColumnByFieldName("VALOR_TOTAL"));
    // Nothing is expanded here, so an order's record number is also its row in the model and can
    // be used as such on the next line.
    const int registro = Grade()->RecordIndexOfRow(LinhaDoPedido(10));
    EXPECT_EQ(Grade()->Model()->index(registro, valor).data().toString(), QStringLiteral("200,00"));
}

// The item view counts the items of expanded orders only: 0 at first, 4 with all three orders
// open, 0 after collapsing and 2 when just order 10 is open.
TEST_F(GradeJanelaFixture, ExpandirERetrairOsItens)
{
    MostraComPedidos();
    TcxGridDBTableView *itens = lista->view_ItemPedido;
    EXPECT_EQ(itens->RowCount(), 0);
    lista->b_Expandir->Click();
    EXPECT_EQ(itens->RowCount(), 4);
    EXPECT_EQ(Grade()->ExpandedCount(), 3);
    // Order 10's two items nested under its row between the item captions
    // and their total; a key down passes over an order's items to the next.
    const int linha = LinhaDoPedido(10);
    // The total stands in the item view's own column for it, so the nested total row is read at
    // that column and not at the first one.
    const int total = itens->ModelIndexOf(itens->GetColumnByFieldName("VALOR_TOTAL"));
    EXPECT_EQ(Grade()->NestedText(linha + 1, 0), QStringLiteral("Pedido"));
    EXPECT_EQ(Grade()->NestedText(linha + 2, 0), QStringLiteral("10"));
    EXPECT_EQ(Grade()->NestedText(linha + 3, 0), QStringLiteral("10"));
    EXPECT_EQ(Grade()->NestedText(linha + 4, total), QStringLiteral("200,00"));
    Grade()->setFocus();
    Grade()->SetFocusedRowIndex(LinhaDoPedido(11)); // the middle order, one item
    QTest::keyClick(Grade(), Qt::Key_Down);
    // Order 11 takes four rows: its own, the item captions, its one item and the total. With order
    // 12 above it taking four as well, 11 is at row 4 and the key moves to row 8, order 10.
    EXPECT_EQ(Grade()->FocusedRowIndex(), LinhaDoPedido(11) + 4);
    EXPECT_EQ(Grade()->FocusedRecordIndex(), Grade()->RecordIndexOfRow(LinhaDoPedido(11) + 4));
    lista->b_Retrair->Click();
    EXPECT_EQ(Grade()->RowCount(), 3);
    EXPECT_EQ(itens->RowCount(), 0);
    // The row header of one order expands only that order's items.
    emit Grade()->verticalHeader()->sectionClicked(LinhaDoPedido(10));
    EXPECT_EQ(itens->RowCount(), 2);
    // The row header doubles as the expand button: a minus on an open order, a plus on a closed
    // one.
    EXPECT_EQ(Grade()->Model()->headerData(LinhaDoPedido(10), Qt::Vertical, Qt::DisplayRole).toString(),
              QStringLiteral("-"));
    EXPECT_EQ(Grade()->Model()->headerData(LinhaDoPedido(12), Qt::Vertical, Qt::DisplayRole).toString(),
              QStringLiteral("+"));
}

// What the focus on an order enables.
struct FocoCase : casetable::NamedCase
{
    PedidoDados pedido;
    // With 0 or 1 the test creates manifest 7 and stores this value as its shipped flag.
    int romaneioExpedido; // -1: no manifest
    bool contrato;
    bool movidoNaEmpresa;
    bool cancela, carregamento, altera;
    const char *mover;
};

class FocoJanelaTest : public GradeJanelaFixture, public ::testing::WithParamInterface<FocoCase>
{
};

// The user's right to cancel and the manifest setting are switched on for all cases, so
// differences between the buttons come from the order itself.
TEST_P(FocoJanelaTest, FocoHabilitaOsBotoes)
{
    const FocoCase &c = GetParam();
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET CANCELAR_PEDIDO = 1");
    db.exec("UPDATE TELVO.CONFIG_TELVO SET GERAR_ROMANEIO_PEDIDO = 1");
    // A copy, as the parameter is constant and the manifest number has to be filled in for some
    // cases.
    PedidoDados d = c.pedido;
    if (c.romaneioExpedido >= 0) {
        d.romaneio = 7;
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(7)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"EXPEDIDO", num(c.romaneioExpedido)}});
    }
    Pedido(10, d);
    Item(100, 10);
    // The update has no condition and is meant for order 10 alone, so it must run before order 20
    // is added below.
    if (c.contrato)
        db.exec("UPDATE TELVO_VEN.PEDIDO SET ID_CONTRATO = 5");
    // Order 20 carries the same number 10 and is marked as moved to company 2, which is what turns
    // the button into an undo. Its issue date goes back 30 days to keep it out of the searched
    // period, so that the list still holds one order.
    if (c.movidoNaEmpresa) {
        Pedido(20);
        db.exec("UPDATE TELVO_VEN.PEDIDO SET NUMERO_PEDIDO = 10, CODIGO_EMPRESA_MOVIDO = 2, "
                "DATA_EMISSAO = DATA_EMISSAO - 30 WHERE SEQUENCIAL_PEDIDO = 20");
    }
    Mostra();
    lista->B_Localiza->click();
    // Stops the test if another order is listed, and leaves order 10 as the current one, on which
    // the buttons below depend.
    ASSERT_EQ(Listados(), std::vector<int>{10});
    EXPECT_EQ(lista->B_Cancela->isEnabled(), c.cancela);
    EXPECT_EQ(lista->B_Carregamento->isEnabled(), c.carregamento);
    EXPECT_EQ(lista->B_Altera->isEnabled(), c.altera);
    EXPECT_EQ(lista->B_MoverPedido->Caption(), QString::fromLatin1(c.mover));
}

// A shipped manifest blocks loading and an unshipped one does not; a contract blocks the change
// button alone. Cancelling blocks loading, and a cancelled order that has no moved counterpart
// keeps the plain move caption.
INSTANTIATE_TEST_SUITE_P(
    Foco, FocoJanelaTest,
    ::testing::Values(FocoCase{{"Aberto"}, {"E"}, -1, false, false, true, true, true, "&Mover"},
                      FocoCase{{"RomaneioExpedido"}, {"A"}, 1, false, false, true, false, true, "&Mover"},
                      FocoCase{{"RomaneioNaoExpedido"}, {"A"}, 0, false, false, true, true, true, "&Mover"},
                      FocoCase{{"Cancelado"}, {"C"}, -1, false, true, false, false, true, "&Mover"},
                      FocoCase{{"Contrato"}, {"E"}, -1, true, false, true, true, false, "&Mover"},
                      FocoCase{
                          {"MovidoNaEmpresa"}, {"E"}, -1, false, true, true, true, true, "Desfazer &Mover"},
                      FocoCase{{"CanceladoNaoDesfaz"}, {"C"}, -1, false, true, false, false, true, "&Mover"}),
    casetable::CaseName);

// The print column is shown by a second table laid beside the grid. The two divide the columns
// between them and must agree on the current row, in both directions.
TEST_F(GradeJanelaFixture, ImprimeFicaFixoADireita)
{
    MostraComPedidos();
    ShowAndActivate(*lista);
    QTableView *fixo = Grade()->FixedRightTable();
    ASSERT_NE(fixo, nullptr);
    EXPECT_TRUE(fixo->isVisible());
    const int imprime = Grade()->ModelIndexOf(Grade()->GetColumnByFieldName("SELECIONA"));
    // The fixed table has the same columns as the grid, so all but the print column must be hidden
    // there, while the grid hides that one.
    for (int c = 0; c < Grade()->Model()->columnCount(); ++c)
        EXPECT_EQ(fixo->isColumnHidden(c), c != imprime) << c;
    EXPECT_TRUE(Grade()->isColumnHidden(imprime));
    // It stays at the view's right edge however far the view scrolls.
    Grade()->horizontalScrollBar()->setValue(Grade()->horizontalScrollBar()->maximum());
    // Lets the pending layout and scroll events run before positions are read.
    ProcessPending();
    // A QRect's right edge is its last pixel inside, so the neighbouring table starts one further:
    // a viewport from 0 with a width of 500 ends at 499 and the table begins at 500.
    EXPECT_EQ(fixo->geometry().left(), Grade()->viewport()->geometry().right() + 1);
    // Its current row is the list's, and a press in it moves the list.
    lista->MainTable->First();
    lista->MainTable->Next();
    EXPECT_EQ(fixo->currentIndex().row(), Grade()->currentIndex().row());
    // The list stands on its second order, 11, at this point, so reading 10 afterwards shows that
    // the press moved it.
    emit fixo->pressed(Grade()->Model()->index(LinhaDoPedido(10), imprime));
    EXPECT_EQ(lista->MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), 10);
}

TEST_F(GradeJanelaFixture, DuploCliqueAbreParaAlterar)
{
    MostraComPedidos();
    emit Grade()->doubleClicked(Grade()->Model()->index(0, 0));
    Grade()->OnDblClick(Grade());
    // Both the Qt signal and the grid's own event were raised above, yet the change action must
    // run once, or a double click would open the order twice.
    EXPECT_EQ(lista->alteracoes, 1);
}

// The selection buttons act on the rows the grid shows and write nothing.
struct SelecaoCase : casetable::NamedCase
{
    std::vector<TButton * TF_DigitacaoPedido::*> botoes;
    // Ticked before the filter is applied, because Marca needs the order's row to be shown.
    int marcadoAntes; // an order ticked in the grid first; 0 none
    bool filtraPedido12;
    // In list order, highest number first, and including orders that the filter hides.
    std::vector<int> selecionados;
};

class SelecaoJanelaTest : public GradeJanelaFixture, public ::testing::WithParamInterface<SelecaoCase>
{
};

// The buttons walk over the rows to set the ticks. Afterwards the current order must be the one
// from before, the flag vSelecao must be off and nothing may wait to be written.
TEST_P(SelecaoJanelaTest, SelecaoFicaNaLista)
{
    const SelecaoCase &c = GetParam();
    MostraComPedidos();
    if (c.marcadoAntes)
        Marca(c.marcadoAntes);
    if (c.filtraPedido12) {
        lista->MainTable->SetFilter(QStringLiteral("SEQUENCIAL_PEDIDO <> 12"));
        lista->MainTable->SetFiltered(true);
    }
    // Moves away from the first row, so that a button which simply ended on the first order would
    // be noticed.
    lista->MainTable->Last();
    const int atual = lista->MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger();
    for (auto botao : c.botoes)
        (lista.get()->*botao)->Click();
    EXPECT_EQ(lista->MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), atual);
    EXPECT_FALSE(lista->vSelecao);
    EXPECT_FALSE(lista->MainTable->UpdatesPending());
    // Counted over the rows the grid shows.
    const auto mostrados = std::count_if(c.selecionados.begin(), c.selecionados.end(),
                                         [&](int k) { return k != 12 || !c.filtraPedido12; });
    EXPECT_EQ(lista->quantidadeSelecionados(), int(mostrados));
    // The grid shows the ticks it was given.
    const int imprime = Grade()->ModelIndexOf(Grade()->GetColumnByFieldName("SELECIONA"));
    for (int k : c.selecionados)
        if (k != 12 || !c.filtraPedido12) {
            EXPECT_EQ(Grade()->Model()->index(LinhaDoPedido(k), imprime).data(Qt::CheckStateRole).toInt(),
                      Qt::Checked)
                << k;
        }
    // The filter goes before the final comparison, as a tick on the hidden order 12 can only be
    // read once it is listed again.
    lista->MainTable->SetFiltered(false);
    EXPECT_EQ(Selecionados(), c.selecionados);
}

// Hidden orders keep the state they had. With 10 ticked and 12 hidden, inverting unticks 10, ticks
// 11 and leaves 12 unticked, so the result is 11 alone; unticking everything while 12 is hidden
// leaves 12 ticked.
INSTANTIATE_TEST_SUITE_P(
    Selecao, SelecaoJanelaTest,
    ::testing::Values(
        SelecaoCase{{"SelecionarTodos"}, {&TF_DigitacaoPedido::b_SelecionarTodos}, 0, false, {12, 11, 10}},
        SelecaoCase{{"SoOsMostrados"}, {&TF_DigitacaoPedido::b_SelecionarTodos}, 0, true, {11, 10}},
        SelecaoCase{{"Desmarcar"},
                    {&TF_DigitacaoPedido::b_SelecionarTodos, &TF_DigitacaoPedido::b_DesmarcarTodos},
                    0,
                    false,
                    {}},
        SelecaoCase{{"DesmarcarSoOsMostrados"}, {&TF_DigitacaoPedido::b_DesmarcarTodos}, 12, true, {12}},
        SelecaoCase{{"InverterDeNenhum"}, {&TF_DigitacaoPedido::b_InverterSelecao}, 0, false, {12, 11, 10}},
        SelecaoCase{{"InverterSoOsMostrados"}, {&TF_DigitacaoPedido::b_InverterSelecao}, 10, true, {11}}),
    casetable::CaseName);

// The tick lives in the list only: it must leave the query in browse state with no cached change,
// as otherwise a later save would send the order's old values back to the database.
TEST_F(GradeJanelaFixture, ImprimeMarcadoNaGradeNaoChegaAoBanco)
{
    MostraComPedidos();
    Marca(11);
    EXPECT_EQ(Selecionados(), std::vector<int>{11});
    EXPECT_EQ(lista->MainTable->State(), dsBrowse);
    EXPECT_FALSE(lista->MainTable->UpdatesPending());
    // A colleague changes the order; applying the list's cached updates
    // afterwards (as a record window's save does) writes nothing over it.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET PEDIDO_CLIENTE = 'do colega' WHERE SEQUENCIAL_PEDIDO = 11");
    lista->MainTable->ApplyUpdates();
    EXPECT_EQ(db.value("SELECT PEDIDO_CLIENTE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 11").bytes,
              "do colega");
}

TEST_F(GradeJanelaFixture, ExportaAGrade)
{
    MostraComPedidos();
    // The folder is deleted with its contents when the test ends, so the exported file does not
    // stay behind.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("pedidos.xlsx"));
    // Queued in the order they are used: the file name for the save dialog, then OK for the
    // closing message. Both happen inside the click below.
    dialogs.AnswerFile(arquivo).Answer(mrOk);
    lista->btnExportaExcel->Click();
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Exportação do grid concluída.")});
}

} // namespace
