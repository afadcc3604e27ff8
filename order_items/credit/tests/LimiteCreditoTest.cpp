// The credit-limit request list and record window, driven as a user does:
// the permission gate, the period and customer filters, the states, the
// customer's figures and the saves and deletes against the database.

#include "U_Solicita_Alteracao_Limite_Credito.h"
#include "U_Solicita_Alteracao_Limite_Credito_Detalhe.h"

#include "NumEdit.h"
#include "U_PesquisaGlobal5.h"

#include "CaseTable.h"
#include "FaultInjection.h"
#include "ServerConnection.h"
#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "Menus.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"
#include "cxGrid.h"
#include "PngPath.h"
#include "StatementLog.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <optional>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// The gate test compares this text whole, so it has to change together with the window's message.
// It is expected when the parameter is 0 and also when either row, parameter or permission, does
// not exist.
const QString MensagemParametro = QStringLiteral(
    "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar Controle "
    "de Análise de Crédito\" estiver marcado. Por favor, verifique!");
// Expected in one combination only: both rows exist, the parameter is 1 and the permission is 0. A
// user without any permission row gets the parameter message instead.
const QString MensagemPermissao =
    QStringLiteral("Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por favor, "
                   "verifique em Parâmetros de Vendas, abas Crédito e Cobrança, Análise de Crédito.");

// Company 1 asking for credit analysis, the user allowed to request; a
// customer in a network (100, head office 101), a person (102); requests
// around 22/05/2024 in each state.
class LimiteCreditoFixture : public ::testing::Test
{
protected:
    // Every test starts from these rows, and many expected values are worked out from them: the
    // customer's balance, the order of the list, the count of four requests. Changing an amount, a
    // date or a state here means recomputing the tests that read it.
    LimiteCreditoFixture()
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        // The clock is fixed because a new request is stamped with it: the save test looks for
        // DATA equal to 22/05/2024 10:30 exactly.
        db.setClock(2024, 5, 22, 10, 30);
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa 1")}});
        db.insert("TELVO_VEN.PARAMETROS",
                  {{"CODIGO_EMPRESA", num(1)}, {"ATIVAR_CONTROLE_ANALI_CREDITO", num(1)}});
        db.insert("TELVO_VEN.PERMISSAO_ANALISE_CREDITO",
                  {{"CODIGO_EMPRESA", num(1)}, {"USUARIO", text("TESTE")}, {"SOLICITAR_CREDITO", num(1)}});
        db.insert("TELVO_FIN.SITUACAO_CLIENTE",
                  {{"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}, {"DESCRICAO", text("Normal")}});
        // Customer 100 carries 99888777000100 as its head office's number, which is the CGC of
        // customer 101 below. That match is what gives it the "Rede" column, with 101's order
        // limit of 50000. Customers 101 and 102 pass no head office.
        Cliente(100, "Frigorífico Sul Ltda", "J", "11222333000181", "99888777000100", 5000, 20000);
        Cliente(101, "Rede Sul S.A.", "J", "99888777000100", nullptr, 50000, 90000);
        Cliente(102, "Ana Souza", "F", "52998224725", nullptr, 800, 1000);
        // Only this open title counts as debt. The next one, for 1000, has a DATA_BAIXA and must
        // stay out, so customer 100 is expected to owe 3.000,00 and not 4.000,00.
        db.insert("TELVO_FIN.TITULO_RECEBER",
                  {{"ID_TITULO_RECEBER", num(1)}, {"CODIGO_CLIENTE", num(100)}, {"VALOR", num(3000)}});
        db.insert("TELVO_FIN.TITULO_RECEBER", {{"ID_TITULO_RECEBER", num(2)},
                                               {"CODIGO_CLIENTE", num(100)},
                                               {"VALOR", num(1000)},
                                               {"DATA_BAIXA", date(2024, 5, 1)}});
        // Order 10 gives the pending amount, 10 x 50 = 500. Order 11, in state "F", would add 99 x
        // 99 = 9801, so counting it by mistake shows up at once in the pending figure and the
        // balance.
        Pedido(10, 100, "A", 10, 50);
        Pedido(11, 100, "F", 99, 99);
        // The four dates sit on the edges of the period 22/05 to 22/05: 901 is inside the day, 902
        // falls exactly on the next midnight, 903 is one minute before the day starts and 904 one
        // second after the next midnight. The ids are not in date order, so a list sorted by id
        // would be noticed.
        Solicitacao(901, 100, date(2024, 5, 22, 9, 0), "P", "MA", 30000);
        Solicitacao(902, 102, date(2024, 5, 23, 0, 0), "A", "PD", 2000);
        Solicitacao(903, 100, date(2024, 5, 21, 23, 59), "C", "TE", 40000);
        Solicitacao(904, 101, date(2024, 5, 23, 0, 0, 1), "E", "PW", 60000);
        db.setCompany(1);
    }

    // A null matriz is stored as a database null, which makes a customer without a head office.
    // The trade name is the company name with a suffix, so a control bound to the wrong one of the
    // two fields shows a different text.
    void Cliente(double codigo, const char *razao, const char *tipo, const char *cgc, const char *matriz,
                 double limitePedido, double limiteCredito)
    {
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(codigo)},
                                        {"RAZAO_SOCIAL", text(razao)},
                                        {"NOME_FANTAZIA", text(std::string(razao) + " (fantasia)")},
                                        {"TIPO_PESSOA", text(tipo)},
                                        {"CGC", text(cgc)},
                                        {"CGC_MATRIZ", matriz ? text(matriz) : dbserver::Value::null()},
                                        {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)},
                                        {"LIMITE_PEDIDO", num(limitePedido)},
                                        {"LIMITE_CREDITO", num(limiteCredito)}});
    }

    // Writes an order with a single item and uses seq as the key of both rows, so each call needs
    // a number of its own. The order is worth quantidade x preco.
    void Pedido(double seq, double cliente, const char *situacao, double quantidade, double preco)
    {
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(seq)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"CODIGO_CLIENTE", num(cliente)},
                                       {"SITUACAO", text(situacao)}});
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(seq)},
                                            {"SEQUENCIAL_PEDIDO", num(seq)},
                                            {"QUANTIDADE", num(quantidade)},
                                            {"VALOR_UNITARIO", num(preco)}});
    }

    // The requesting user is fixed as VENDEDOR, while the windows run as TESTE. Tests rely on that
    // difference to find the row a save has just written by USUARIO = 'TESTE' alone.
    void Solicitacao(double id, double cliente, dbserver::Value quando, const char *situacao,
                     const char *origem, double valor)
    {
        db.insert("TELVO_FIN.LIMITE_SOLICITACAO", {{"ID_LIMITE_SOLICITACAO", num(id)},
                                                   {"CODIGO_CLIENTE", num(cliente)},
                                                   {"DATA", quando},
                                                   {"USUARIO", text("VENDEDOR")},
                                                   {"VALOR_SOLICITADO", num(valor)},
                                                   {"MOTIVO", text("Aumento de compras")},
                                                   {"SITUACAO", text(situacao)},
                                                   {"ORIGEM", text(origem)}});
    }

    // The list made and shown on a period from 22/05/2024, for a customer.
    TF_Solicita_Alteracao_Limite_Credito &Lista(int ultimoDia = 22, double cliente = 0)
    {
        // The reset destroys the window of an earlier call, so a reference or dataset pointer
        // taken from that window must not be used after calling this again.
        lista.reset(CreateForm<TF_Solicita_Alteracao_Limite_Credito>());
        F_Solicita_Alteracao_Limite_Credito = lista.get();
        // The filters are filled before the window is shown because the show itself runs the list
        // with them: tests read the rows straight after this call without pressing the search
        // button. A cliente of 0 means all customers.
        lista->edtDataInicial->SetDate(TDateTime::EncodeDate(2024, 5, 22));
        lista->edtDataFinal->SetDate(TDateTime::EncodeDate(2024, 5, ultimoDia));
        lista->edtCliente->SetValue(cliente);
        ShowAndActivate(*lista);
        ProcessPending();
        return *lista;
    }

    // Walks the list's own dataset and leaves it past the last row. A test that reads a field or
    // presses a button on a row afterwards has to call First or Locate again. An empty list gives
    // an empty result.
    QList<double> Listados()
    {
        QList<double> ids;
        TQuery *q = lista->MainTable;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->FieldByName(QStringLiteral("ID_LIMITE_SOLICITACAO"))->AsFloat();
        return ids;
    }

    using Acao = std::function<void(TF_Solicita_Alteracao_Limite_Credito_Detalhe &)>;

    // The record window the list's change button opens on request `id`.
    void Altera(double id, const Acao &acao)
    {
        // The change button works on the dataset's current row, so the request is located first. A
        // failed ASSERT returns from this helper only, not from the test: the action then never
        // runs and the test goes on with the failure recorded.
        ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("ID_LIMITE_SOLICITACAO"), Variant(id)));
        ModalScript script;
        // The step is queued before the click because the click does not return while the record
        // window is open. The action therefore runs inside B_Altera->Click(), and it must close
        // the window itself, by a successful save or by B_Sair. The form argument is ignored in
        // favour of the list's typed pointer.
        script.Then([&](TForm &) { acao(*lista->Detalhe()); });
        lista->B_Altera->Click();
        // Without this check, a button that opened nothing would skip all the expectations inside
        // the action and the test would pass.
        EXPECT_EQ(script.Pending(), 0) << "the record window did not open";
    }

    void Novo(const Acao &acao)
    {
        // Works as Altera does, with the same duty on the action to close the window, but needs no
        // current row since the request does not exist yet.
        ModalScript script;
        script.Then([&](TForm &) { acao(*lista->Detalhe()); });
        lista->B_Novo->Click();
        EXPECT_EQ(script.Pending(), 0) << "the record window did not open";
    }

    static QString Texto(TDBText *t) { return t->Caption(); }

    // Types the reason into its memo, as the user does.
    static void Motivo(TF_Solicita_Alteracao_Limite_Credito_Detalhe &w, const QString &texto)
    {
        // Focus goes to the memo first because the typed keys go to the focused control. Moving on
        // to the amount makes the memo lose focus, which is when a data-aware control hands its
        // text to the field. Callers are left with the amount focused, so a later check that the
        // memo has focus shows that the save moved it there.
        w.DBM_Motivo->SetFocus();
        ProcessPending();
        TypeText(texto);
        w.DBE_LimiteSolicitado->SetFocus();
        ProcessPending();
    }

    // Members are destroyed in reverse order: the list window goes first, while the scripted
    // dialogs, the connection and the test database it works with still exist. Keep lista last.
    testdb::TestDatabase db;
    TDatabase database;
    ScriptedDialogs dialogs;
    FormPtr<TF_Solicita_Alteracao_Limite_Credito> lista;
};

// The show's gate: the company's parameter (0, 1, no row) against the
// user's permission (0, 1, no row).
struct GateCase : casetable::NamedCase
{
    // An empty optional means that the row is not inserted at all, which the gate treats
    // differently from a stored 0 in the permission's case.
    std::optional<int> parametro;
    std::optional<int> permissao;
    // Points at one of the two constants above, so a case can be compared with nullptr to tell a
    // refusal from an open window.
    const QString *mensagem; // nullptr: the window stays open
};

class PortaoLimiteCredito : public LimiteCreditoFixture, public ::testing::WithParamInterface<GateCase>
{
};

// Replaces the fixture's two permitting rows with those of the case, then shows the list. One
// message at most may appear, even when both the parameter and the permission fail: with 0 and 0
// only the parameter is reported.
TEST_P(PortaoLimiteCredito, MessageAndCloseFollowParameterThenPermission)
{
    const GateCase &c = GetParam();
    db.exec("DELETE FROM TELVO_VEN.PARAMETROS");
    db.exec("DELETE FROM TELVO_VEN.PERMISSAO_ANALISE_CREDITO");
    if (c.parametro)
        db.insert("TELVO_VEN.PARAMETROS",
                  {{"CODIGO_EMPRESA", num(1)}, {"ATIVAR_CONTROLE_ANALI_CREDITO", num(*c.parametro)}});
    if (c.permissao)
        db.insert("TELVO_VEN.PERMISSAO_ANALISE_CREDITO", {{"CODIGO_EMPRESA", num(1)},
                                                          {"USUARIO", text("TESTE")},
                                                          {"SOLICITAR_CREDITO", num(*c.permissao)}});
    // The answer must be waiting before Lista() is called, because the message comes up during the
    // show. It is queued only for refusing cases.
    if (c.mensagem)
        dialogs.Answer(mrOk);
    Lista();
    if (c.mensagem) {
        // ASSERT rather than EXPECT, since the next lines index the first message and would read
        // past the end if none was shown.
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text, *c.mensagem);
        EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Error);
    } else {
        EXPECT_TRUE(dialogs.Messages().empty());
    }
    // A refusal must also close the list: the window is expected visible exactly when the case has
    // no message.
    EXPECT_EQ(lista->isVisible(), c.mensagem == nullptr);
}

// All nine combinations of 0, 1 and no row for the two settings. Only 1 with 1 opens the window,
// only 1 with 0 gives the permission message, and the other seven give the parameter message,
// including parameter 1 with no permission row.
INSTANTIATE_TEST_SUITE_P(
    Portao, PortaoLimiteCredito,
    ::testing::Values(GateCase{{"ParametroDesligadoPermissaoLigada"}, 0, 1, &MensagemParametro},
                      GateCase{{"ParametroDesligadoPermissaoDesligada"}, 0, 0, &MensagemParametro},
                      GateCase{{"ParametroDesligadoSemPermissao"}, 0, std::nullopt, &MensagemParametro},
                      GateCase{{"ParametroLigadoPermissaoLigada"}, 1, 1, nullptr},
                      GateCase{{"ParametroLigadoPermissaoDesligada"}, 1, 0, &MensagemPermissao},
                      GateCase{{"ParametroLigadoSemPermissao"}, 1, std::nullopt, &MensagemParametro},
                      GateCase{{"SemParametroPermissaoLigada"}, std::nullopt, 1, &MensagemParametro},
                      GateCase{{"SemParametroPermissaoDesligada"}, std::nullopt, 0, &MensagemParametro},
                      GateCase{{"SemParametroSemPermissao"}, std::nullopt, std::nullopt, &MensagemParametro}),
    casetable::CaseName);

using ListaLimiteCredito = LimiteCreditoFixture;

// The end of the period reaches to the following midnight and includes it: 22/05 to 22/05 lists
// 901 (09:00) and 902 (23/05 00:00:00) but not 904, one second later.
TEST_F(ListaLimiteCredito, SameDayPeriodListsTheDayAndTheNextMidnightInDateOrder)
{
    Lista(22);
    EXPECT_EQ(Listados(), QList<double>({901, 902}));
    EXPECT_EQ(lista->lblCliente->Caption(), QStringLiteral("< Todos >"));
    // Listados left the dataset at its end, so it goes back to the first row, 901, whose origin
    // "MA" is expected to read as "Manual".
    lista->MainTable->First();
    EXPECT_EQ(lista->MainTable->FieldByName("ORIGEM_SOLICITACAO")->AsString(), QStringLiteral("Manual"));
    // Widening the period to 21-23/05 brings in 903 at the front and 904 at the end. F9 is used
    // here to run the list again, as the search button does in other tests.
    lista->edtDataInicial->SetDate(TDateTime::EncodeDate(2024, 5, 21));
    lista->edtDataFinal->SetDate(TDateTime::EncodeDate(2024, 5, 23));
    PressKey(Qt::Key_F9);
    EXPECT_EQ(Listados(), QList<double>({903, 901, 902, 904}));
}

// Goes through the ways a customer reaches the filter: typed and known, picked in the search
// window, typed and unknown. The name label must follow the code in the first two cases, and the
// last one must fall back to 0, the value for all customers.
TEST_F(ListaLimiteCredito, CustomerFilterNamesTheCustomerAndRefusesAnUnknownCode)
{
    Lista(23);
    EXPECT_EQ(Listados(), QList<double>({901, 902, 904})) << "0 lists every customer";
    TypeOver(lista->edtCliente, QStringLiteral("100"));
    EXPECT_EQ(lista->lblCliente->Caption(), QStringLiteral("Frigorífico Sul Ltda"));
    lista->B_Localiza->Click();
    // Customer 100 also has request 903, but that one is from 21/05 and the period starts on
    // 22/05, so both filters have to apply together.
    EXPECT_EQ(Listados(), QList<double>({901}));

    // The search window is a global shared with other tests of this program, so it is created only
    // if none exists yet and is not destroyed here.
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    ModalScript pesquisa;
    // Queued before F3 is pressed because the search opens modally inside the key press. The step
    // picks customer 102 and confirms, which closes the search again.
    pesquisa.Then([&](TForm &) {
        ASSERT_TRUE(F_PesquisaGlobal5->Query.Locate(QStringLiteral("Código"), Variant(102.0)));
        F_PesquisaGlobal5->B_OK->Click();
    });
    lista->edtCliente->SetFocus();
    PressKey(Qt::Key_F3);
    EXPECT_EQ(pesquisa.Pending(), 0) << "F3 opens the customer search";
    EXPECT_EQ(lista->edtCliente->Value(), 102);
    EXPECT_EQ(lista->lblCliente->Caption(), QStringLiteral("Ana Souza"));

    // The refusal appears while the code is being entered, so its answer is queued first.
    // Afterwards the value is back to 0 and the focus is still in the field, ready for another
    // code.
    dialogs.Answer(mrOk);
    TypeOver(lista->edtCliente, QStringLiteral("999"));
    ASSERT_EQ(dialogs.Texts(), QStringList({QStringLiteral("Cliente não Cadastrado no Sistema!")}));
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Warning);
    EXPECT_EQ(lista->edtCliente->Value(), 0);
    EXPECT_TRUE(lista->edtCliente->hasFocus());
}

TEST_F(ListaLimiteCredito, PendingRowsAreRedAndTheSelectedRowWhiteOnBlue)
{
    Lista(23);
    TcxGridDBBandedTableView *v = lista->gridManutencaoCreditoDBBandedTableView1;
    // Stops the test if the row count differs, because the looks below are taken by row position:
    // row 0 is 901, pending, and row 1 is 902, approved.
    ASSERT_EQ(v->RecordCount(), 3);
    EXPECT_EQ(v->Bands(0)->Caption(), QStringLiteral("Solicitação"));
    EXPECT_EQ(v->Bands(1)->Caption(), QStringLiteral("Aprovação"));
    EXPECT_EQ(v->GetColumnByFieldName(QStringLiteral("DATA_APROVACAO"))->Width(), 153);
    const int coluna = v->ModelIndexOf(v->GetColumnByFieldName(QStringLiteral("RAZAO_SOCIAL")));
    // Asks the view for the look of a cell directly, with the selection passed as an argument, so
    // the colours can be checked without selecting rows or reading pixels.
    auto look = [&](int linha, bool selecionada) {
        return v->CellLook(v->model()->index(linha, coluna), selecionada);
    };
    EXPECT_EQ(look(0, false).FontColor, clRed) << "request 1 is pending";
    EXPECT_NE(look(1, false).FontColor, clRed) << "request 2 is approved";
    // Row 0 is pending and selected at once: the selection's white must win over the pending red.
    EXPECT_EQ(look(0, true).FontColor, clWhite);
    // A TColor holds its bytes as blue, green, red, so 0x6A240A is blue 0x6A, green 0x24 and red
    // 0x0A, a dark blue.
    EXPECT_EQ(look(0, true).BrushColor, TColor(0x6A240A));
    EXPECT_EQ(lista->MainTable->FieldByName("VALOR_SOLICITADO")->DisplayText(), QStringLiteral("30.000,00"));
}

// The record window on an existing request: locks by state, the state's
// colour, the person type's labels and mask, the network column.
struct EstadoCase : casetable::NamedCase
{
    double id;
    // Covers the amount, the reason and the save button together. The customer code, its search
    // button and the new button are locked for every existing request whatever this says.
    bool editavel;
    TColor corSituacao;
    // The label texts are compared exactly, including the trailing space.
    const char *rotuloDocumento;
    const char *rotuloNome;
    // An edit mask in three parts: the pattern, then 0 for separators that are not part of the
    // stored value, then the blank character. It turns the stored digits 52998224725 into
    // 529.982.247-25.
    const char *mascara;
    const char *documento; // the customer's CGC as the window shows it
    // True for the requests of customer 100, the one with a head office.
    bool rede;
};

class EstadoLimiteCredito : public LimiteCreditoFixture, public ::testing::WithParamInterface<EstadoCase>
{
};

TEST_P(EstadoLimiteCredito, StateLocksAndPersonTypeLabelsFollowTheRequest)
{
    const EstadoCase &c = GetParam();
    Lista(23, 0);
    // Lista can only start its period on 22/05, so the start is moved back a day and the list run
    // again. Otherwise request 903, from 21/05 23:59, would not be there for Altera to locate.
    lista->edtDataInicial->SetDate(TDateTime::EncodeDate(2024, 5, 21));
    lista->B_Localiza->Click();
    Altera(c.id, [&](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
        EXPECT_FALSE(w.DBE_Codigo->Enabled());
        EXPECT_FALSE(w.B_ProcuraCliente->Enabled());
        EXPECT_FALSE(w.B_Novo->Enabled());
        EXPECT_EQ(w.DBE_LimiteSolicitado->Enabled(), c.editavel);
        EXPECT_EQ(w.DBM_Motivo->Enabled(), c.editavel);
        EXPECT_EQ(w.B_Grava->Enabled(), c.editavel);
        EXPECT_EQ(w.DBT_InfoSituacao->Font()->Color(), c.corSituacao);
        EXPECT_EQ(w.lblCGC->Caption(), QString::fromUtf8(c.rotuloDocumento));
        EXPECT_EQ(w.lblRazaoSocial->Caption(), QString::fromUtf8(c.rotuloNome));
        EXPECT_EQ(w.MainTable->FieldByName("CGC")->EditMask, QString::fromLatin1(c.mascara));
        EXPECT_EQ(w.DBT_CGC->Caption(), QString::fromLatin1(c.documento));
        // isVisibleTo asks whether the panel would show if the window does, so the answer depends
        // on the panel's own state and not on the window being on screen.
        EXPECT_EQ(w.pnlRede->isVisibleTo(&w), c.rede);
        EXPECT_FALSE(w.Q_Situacao_Cliente->IsEmpty()) << "the figures are read when a request is opened";
        w.B_Sair->Click();
    });
}

// Colour and lock are separate rules, and the three states show it: "P" is red and editable, "A"
// is navy and locked, "C" is navy like the approved one but still editable. Request 902 also
// belongs to the only natural person, so it covers the CPF labels and mask.
INSTANTIATE_TEST_SUITE_P(Estados, EstadoLimiteCredito,
                         ::testing::Values(EstadoCase{{"PendenteEmVermelho"},
                                                      901,
                                                      true,
                                                      clRed,
                                                      "CNPJ ",
                                                      "Razão Social ",
                                                      "99.999.999/9999-99;0;_",
                                                      "11.222.333/0001-81",
                                                      true},
                                           EstadoCase{{"AprovadaTravada"},
                                                      902,
                                                      false,
                                                      clNavy,
                                                      "CPF ",
                                                      "Nome ",
                                                      "999.999.999-99;0;_",
                                                      "529.982.247-25",
                                                      false},
                                           EstadoCase{{"RecusadaEditavel"},
                                                      903,
                                                      true,
                                                      clNavy,
                                                      "CNPJ ",
                                                      "Razão Social ",
                                                      "99.999.999/9999-99;0;_",
                                                      "11.222.333/0001-81",
                                                      true}),
                         casetable::CaseName);

// Changes both editable fields of a pending request and reads them back from the table, not from
// the window, so the values are known to have been written.
TEST_F(ListaLimiteCredito, ChangeSavesReasonAndAmountOnly)
{
    Lista(22);
    Altera(901, [&](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
        EXPECT_EQ(w.DBE_LimiteSolicitado->Text(), QStringLiteral("30.000,00"));
        TypeOver(w.DBE_LimiteSolicitado, QStringLiteral("35000"));
        w.DBM_Motivo->SetFocus();
        ProcessPending();
        // Types two characters more than the field takes; the memo must stop at 128 on its own.
        TypeText(QString(130, QLatin1Char('x')));
        EXPECT_EQ(w.DBM_Motivo->Text().size(), 128) << "the reason holds 128 characters";
        // Replaces the run of x's through the field, so that the saved reason is a known short
        // text.
        w.MainTable->FieldByName("MOTIVO")->SetAsString(QStringLiteral("Nova filial"));
        w.B_Grava->Click();
    });
    EXPECT_EQ(
        db.value(
              "SELECT VALOR_SOLICITADO FROM TELVO_FIN.LIMITE_SOLICITACAO WHERE ID_LIMITE_SOLICITACAO = 901")
            .number,
        35000);
    EXPECT_EQ(
        db.value("SELECT MOTIVO FROM TELVO_FIN.LIMITE_SOLICITACAO WHERE ID_LIMITE_SOLICITACAO = 901").bytes,
        "Nova filial");
}

// A new request from the list: the defaults, empty figures also after the
// code is typed, listed afterwards only when it fits the filter.
struct NovoCase : casetable::NamedCase
{
    // The customer the list is filtered on while the new request is made; 0 for all.
    double filtro;
    bool listada;
};

class NovoLimiteCredito : public LimiteCreditoFixture, public ::testing::WithParamInterface<NovoCase>
{
};

// A request saved for customer 100 must reach the table in both cases, yet it appears in the list
// only if the list's filter admits it: with the filter on 102 the save succeeds and the row stays
// out of sight.
TEST_P(NovoLimiteCredito, NewRequestTakesTheDefaultsAndIsListedOnlyWhenItFits)
{
    Lista(22, GetParam().filtro);
    Novo([&](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
        EXPECT_TRUE(w.DBE_Codigo->Enabled());
        EXPECT_EQ(w.DBT_InfoSituacao->Caption(), QStringLiteral("Pendente"));
        EXPECT_EQ(w.DBT_Usuario->Caption(), QStringLiteral("TESTE"));
        // The figures belong to the show, and at that moment a new request has no customer. They
        // stay empty even after code 100 is typed, while the customer's name does follow the code.
        EXPECT_TRUE(w.Q_Situacao_Cliente->IsEmpty());
        TypeOver(w.DBE_Codigo, QStringLiteral("100"));
        EXPECT_EQ(Texto(w.DBT_RazaoSocial), QStringLiteral("Frigorífico Sul Ltda"));
        EXPECT_TRUE(w.Q_Situacao_Cliente->IsEmpty()) << "the figures are read once, at show";
        TypeOver(w.DBE_LimiteSolicitado, QStringLiteral("25000"));
        Motivo(w, QStringLiteral("Nova filial"));
        w.B_Grava->Click();
    });
    // Checks the typed values together with the defaults nobody typed: state "P", origin "MA", the
    // connected user and the fixed clock's time. The fixture's own requests cannot match, as their
    // user is VENDEDOR.
    EXPECT_EQ(db.count("TELVO_FIN.LIMITE_SOLICITACAO",
                       "(CODIGO_CLIENTE = 100 AND SITUACAO = 'P' AND ORIGEM = 'MA' "
                       "AND USUARIO = 'TESTE' AND VALOR_SOLICITADO = 25000 "
                       "AND DATA = TO_DATE('22/05/2024 10:30', 'DD/MM/YYYY HH24:MI'))"),
              1);
    // The id is given during the save, so it is looked up by the user, who has this one request
    // only.
    const double id =
        db.value("SELECT ID_LIMITE_SOLICITACAO FROM TELVO_FIN.LIMITE_SOLICITACAO WHERE USUARIO = 'TESTE'")
            .number;
    EXPECT_EQ(Listados().contains(id), GetParam().listada);
}

INSTANTIATE_TEST_SUITE_P(Novos, NovoLimiteCredito,
                         ::testing::Values(NovoCase{{"TodosOsClientes"}, 0, true},
                                           NovoCase{{"OutroCliente"}, 102, false}),
                         casetable::CaseName);

// A request must say how much is asked for and why: the save names the
// first missing field, focuses it, keeps the window open and writes nothing.
struct SolicitacaoVaziaCase : casetable::NamedCase
{
    const char *valor;  // typed into "Limite Solicitado"; nullptr: left empty
    const char *motivo; // typed into "Motivo"; nullptr: left empty
    const char *campo;  // the field the refusal names
};

class SolicitacaoVaziaLimiteCredito : public LimiteCreditoFixture,
                                      public ::testing::WithParamInterface<SolicitacaoVaziaCase>
{
};

// Each case leaves at least one field unfilled and tries to save. The customer is always entered,
// so the refusal can only be about the amount or the reason.
TEST_P(SolicitacaoVaziaLimiteCredito, SaveNamesTheMissingFieldAndWritesNothing)
{
    const SolicitacaoVaziaCase &c = GetParam();
    Lista(22);
    Novo([&](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
        TypeOver(w.DBE_Codigo, QStringLiteral("100"));
        if (c.valor)
            TypeOver(w.DBE_LimiteSolicitado, QString::fromLatin1(c.valor));
        if (c.motivo)
            Motivo(w, QString::fromLatin1(c.motivo));
        dialogs.Answer(mrOk);
        // The save shows its message and then throws out of the click, which is why the window is
        // still open for the checks that follow.
        EXPECT_ANY_THROW(w.B_Grava->Click());
        // Compares the whole list of messages, so exactly one may have appeared. With both fields
        // empty that one names the amount, which is checked before the reason.
        EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Atenção! Informe o campo \"%1\" da "
                                                              "solicitação. Por favor verifique!")
                                                   .arg(QString::fromUtf8(c.campo))});
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.MainTable->State(), dsInsert) << "the user's input stays";
        if (std::string(c.campo) == "Motivo")
            EXPECT_TRUE(w.DBM_Motivo->hasFocus());
        else
            EXPECT_TRUE(w.DBE_LimiteSolicitado->hasFocus());
        EXPECT_TRUE(w.grab().toImage().save(
            testsupport::PngPath(QStringLiteral("limite_credito_sem_%1.png").arg(QLatin1String(c.name)))));
        // Leaving with unsaved input raises a question. Answering No closes the window without
        // saving, as the count after the action confirms.
        dialogs.Answer(mrNo);
        w.B_Sair->Click();
    });
    EXPECT_EQ(db.count("TELVO_FIN.LIMITE_SOLICITACAO"), 4) << "the four requests of the fixture only";
}

// The last case types three spaces as the reason, which must count as missing just like an empty
// one.
INSTANTIATE_TEST_SUITE_P(
    Vazias, SolicitacaoVaziaLimiteCredito,
    ::testing::Values(SolicitacaoVaziaCase{{"Nada"}, nullptr, nullptr, "Limite Solicitado"},
                      SolicitacaoVaziaCase{{"SemValor"}, nullptr, "Nova filial", "Limite Solicitado"},
                      SolicitacaoVaziaCase{{"SemMotivo"}, "25000", nullptr, "Motivo"},
                      SolicitacaoVaziaCase{{"MotivoEmBranco"}, "25000", "   ", "Motivo"}),
    casetable::CaseName);

// The record window accepts a code that does not exist and only leaves the name blank, unlike the
// list's filter, which refuses it with a message. The refusal comes at the save, from the
// database, so amount and reason are filled in to get past the window's own checks.
TEST_F(ListaLimiteCredito, UnknownCustomerIsRefusedByTheDatabaseAndNothingIsWritten)
{
    Lista(22);
    Novo([&](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
        TypeOver(w.DBE_Codigo, QStringLiteral("999"));
        EXPECT_TRUE(dialogs.Messages().empty()) << "the window does not refuse the code itself";
        EXPECT_TRUE(Texto(w.DBT_RazaoSocial).isEmpty());
        TypeOver(w.DBE_LimiteSolicitado, QStringLiteral("25000"));
        Motivo(w, QStringLiteral("Nova filial"));
        EXPECT_ANY_THROW(w.B_Grava->Click()) << "the database refuses the customer";
        EXPECT_TRUE(w.isVisible());
        dialogs.Answer(mrNo);
        w.B_Sair->Click();
    });
    EXPECT_EQ(db.count("TELVO_FIN.LIMITE_SOLICITACAO"), 4);
}

// Every statement of the requests, the list, the gate, the customer and
// its figures, the insert, update and delete, carries the program tag of
// the credit requests.
TEST_F(ListaLimiteCredito, EveryRequestStatementCarriesTheProgramTag)
{
    // The log starts before the list is shown, so that the statements of the gate and of the first
    // listing are recorded too.
    testdb::StatementLog log(db, database);
    Lista(22);
    Novo([&](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
        TypeOver(w.DBE_Codigo, QStringLiteral("100"));
        TypeOver(w.DBE_LimiteSolicitado, QStringLiteral("25000"));
        Motivo(w, QStringLiteral("Nova filial"));
        w.B_Grava->Click();
    });
    Altera(901, [&](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
        TypeOver(w.DBE_LimiteSolicitado, QStringLiteral("35000"));
        w.B_Grava->Click();
    });
    // Deleting works on the current row, and the steps before may have left another one current.
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("ID_LIMITE_SOLICITACAO"), Variant(901.0)));
    dialogs.Answer(mrYes);
    lista->B_Exclui->Click();
    // The delete must really have happened, or its statement would be absent from the log and go
    // unchecked.
    ASSERT_EQ(db.count("TELVO_FIN.LIMITE_SOLICITACAO", "ID_LIMITE_SOLICITACAO = 901"), 0);
    for (const char *tabela : {"TELVO_FIN.LIMITE_SOLICITACAO", "TELVO_VEN.PERMISSAO_ANALISE_CREDITO",
                               "TELVO_FIN.PKG_CLIENTE", "TIPO_PESSOA"}) {
        const std::vector<std::string> enviados = log.naming(tabela);
        // Requires at least one logged statement for each name; without it the loop below would
        // pass on an empty list and prove nothing.
        EXPECT_FALSE(enviados.empty()) << tabela;
        for (const std::string &sql : enviados)
            EXPECT_TRUE(testdb::HasProgramTag(sql)) << sql;
    }
}

// An approved request cannot be edited in its window, yet the list deletes it. The second half
// makes the database refuse a delete and expects the row to remain both in the table and in the
// list.
TEST_F(ListaLimiteCredito, DeleteWorksInAnyStateAndRollsBackOnAFailure)
{
    Lista(22);
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("ID_LIMITE_SOLICITACAO"), Variant(902.0)));
    dialogs.Answer(mrYes);
    lista->B_Exclui->Click();
    EXPECT_EQ(db.count("TELVO_FIN.LIMITE_SOLICITACAO", "ID_LIMITE_SOLICITACAO = 902"), 0)
        << "approved, deleted";

    // Created only after the first delete, which has to succeed. From here on the trigger aborts
    // every delete on the table. The table name is quoted because its dot is part of the name in
    // this native statement.
    db.session().executeNative(
        "CREATE TRIGGER RECUSA_EXCLUSAO BEFORE DELETE ON \"TELVO_FIN.LIMITE_SOLICITACAO\" "
        "BEGIN SELECT RAISE(ABORT, 'exclusão recusada'); END");
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("ID_LIMITE_SOLICITACAO"), Variant(901.0)));
    dialogs.Answer(mrYes);
    EXPECT_ANY_THROW(lista->B_Exclui->Click());
    EXPECT_EQ(db.count("TELVO_FIN.LIMITE_SOLICITACAO", "ID_LIMITE_SOLICITACAO = 901"), 1);
    EXPECT_TRUE(lista->MainTable->Locate(QStringLiteral("ID_LIMITE_SOLICITACAO"), Variant(901.0)));
}

// Covers the second way into the record window: DadosCliente called from elsewhere, with customer
// and origin given and the list existing but never shown. A later ordinary use must not inherit
// the locks this one sets.
TEST_F(ListaLimiteCredito, RequestFromAnOrderFixesTheCustomerShowsItsFiguresAndNextUseStartsClean)
{
    // Made directly instead of through Lista(), which would show the window.
    lista.reset(CreateForm<TF_Solicita_Alteracao_Limite_Credito>());
    F_Solicita_Alteracao_Limite_Credito = lista.get();
    {
        ModalScript script;
        // Queued before DadosCliente, which opens the window modally and returns only after the
        // save in this step has closed it.
        script.Then([&](TForm &) {
            TF_Solicita_Alteracao_Limite_Credito_Detalhe &w = *lista->Detalhe();
            EXPECT_FALSE(w.DBE_Codigo->Enabled());
            EXPECT_FALSE(w.B_ProcuraCliente->Enabled());
            EXPECT_FALSE(w.B_Novo->Enabled());
            EXPECT_FALSE(w.Novo1->Enabled());
            EXPECT_EQ(w.MainTable->FieldByName("ORIGEM")->AsString(), QStringLiteral("PD"));
            EXPECT_EQ(Texto(w.DBT_RazaoSocial), QStringLiteral("Frigorífico Sul Ltda"));
            // Here the customer is known when the window is shown, so the figures are filled in,
            // unlike in a new request from the list. The balance follows from the others: limit
            // 20000, less debt 3000, less pending orders 500, with no tolerance, gives 16500.
            EXPECT_EQ(Texto(w.DBT_LimiteCreditoC), QStringLiteral("20.000,00"));
            EXPECT_EQ(Texto(w.DBT_DebitoC), QStringLiteral("3.000,00"));
            EXPECT_EQ(Texto(w.DBT_PendentesC), QStringLiteral("500,00"));
            EXPECT_EQ(Texto(w.DBT_ToleranciaC), QStringLiteral("0,00"));
            EXPECT_EQ(Texto(w.DBT_SaldoC), QStringLiteral("16.500,00"));
            EXPECT_EQ(Texto(w.DBT_LimitePedidoC), QStringLiteral("5.000,00"));
            // The R controls show the head office's figures: 50000 is the order limit of customer
            // 101, against 5000 for customer 100 itself.
            EXPECT_EQ(Texto(w.DBT_LimitePedidoR), QStringLiteral("50.000,00"));
            EXPECT_EQ(Texto(w.DBT_DescricaoSituacao), QStringLiteral("Normal"));
            EXPECT_EQ(w.DBT_DebitoC->Font()->Color(), clRed);
            EXPECT_TRUE(w.pnlRede->isVisibleTo(&w));
            TypeOver(w.DBE_LimiteSolicitado, QStringLiteral("25000"));
            Motivo(w, QStringLiteral("Pedido acima do limite"));
            w.B_Grava->Click();
        });
        lista->Detalhe()->DadosCliente(100, QStringLiteral("PD"));
        EXPECT_EQ(script.Pending(), 0);
    }
    EXPECT_FALSE(lista->isVisible()) << "the list is never shown in this use";
    // Origin "PD" must have been stored instead of the "MA" a request made from the list gets. The
    // fixture's own "PD" request belongs to customer 102, so it is not counted.
    EXPECT_EQ(
        db.count("TELVO_FIN.LIMITE_SOLICITACAO",
                 "CODIGO_CLIENTE = 100 AND ORIGEM = 'PD' AND SITUACAO = 'P' AND VALOR_SOLICITADO = 25000"),
        1);

    // The list, shown now, opens its record window with every control back.
    Lista(22);
    Novo([&](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
        EXPECT_TRUE(w.DBE_Codigo->Enabled());
        EXPECT_TRUE(w.B_ProcuraCliente->Enabled());
        EXPECT_TRUE(w.Novo1->Enabled());
        EXPECT_TRUE(w.B_Grava->Enabled());
        EXPECT_TRUE(w.Q_Situacao_Cliente->IsEmpty());
        dialogs.Answer(mrNo);
        w.B_Sair->Click();
    });
}

// Opens the locked request first and an editable one second from the same list, so controls
// disabled for 902 would still be disabled for 901 if the window did not set them again at each
// opening.
TEST_F(ListaLimiteCredito, ApprovedRequestLocksOnlyItsOwnOpening)
{
    Lista(22);
    Altera(902, [&](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
        EXPECT_FALSE(w.B_Grava->Enabled());
        w.B_Sair->Click();
    });
    Altera(901, [&](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
        EXPECT_TRUE(w.B_Grava->Enabled());
        EXPECT_TRUE(w.DBM_Motivo->Enabled());
        EXPECT_TRUE(w.DBE_LimiteSolicitado->Enabled());
        w.B_Sair->Click();
    });
}

TEST_F(ListaLimiteCredito, RecordWindowSearchEntersTheChosenCustomer)
{
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    Lista(22);
    Novo([&](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
        ModalScript pesquisa;
        // A modal window on top of a modal window: this second script is queued inside the action
        // of the first, and the search it answers opens and closes within the click on
        // B_ProcuraCliente.
        pesquisa.Then([&](TForm &) {
            TQuery &q = F_PesquisaGlobal5->Query;
            // Read before any Locate, so this is the first row of the search. "Ana Souza" has code
            // 102, the highest of the three, so an order by code would put another customer here.
            EXPECT_EQ(q.FieldByName(QStringLiteral("Razão Social"))->AsString(), QStringLiteral("Ana Souza"))
                << "ordered by name";
            ASSERT_TRUE(q.Locate(QStringLiteral("Código"), Variant(101.0)));
            F_PesquisaGlobal5->B_OK->Click();
        });
        w.B_ProcuraCliente->Click();
        EXPECT_EQ(pesquisa.Pending(), 0);
        // The chosen code must reach the request's own field and bring the customer's name with
        // it, as a typed code does.
        EXPECT_EQ(w.MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat(), 101);
        EXPECT_EQ(Texto(w.DBT_RazaoSocial), QStringLiteral("Rede Sul S.A."));
        dialogs.Answer(mrNo);
        w.B_Sair->Click();
    });
}

// The picture is kept beside the tests for a look at the layout.
TEST_F(ListaLimiteCredito, WindowsDraw)
{
    // The period up to 23/05 puts both a pending and approved requests in the picture, so the row
    // colours can be seen too.
    Lista(23);
    lista->grab().toImage().save(testsupport::PngPath(QStringLiteral("limite_credito_lista.png")));
    Altera(901, [&](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
        ProcessPending();
        w.grab().toImage().save(testsupport::PngPath(QStringLiteral("limite_credito_detalhe.png")));
        w.B_Sair->Click();
    });
}

// ---- Two users and a failure half-way ----

// Another user changed request 901 while its record window was open: the
// save is refused with its message, the window and the typing kept, and
// the other user's amount stays.
TEST_F(ListaLimiteCredito, StaleChangeIsRefusedAndKeepsTheWindow)
{
    db.addUser("OUTRO", "outra");
    Lista(22);
    Altera(901, [&](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
        TypeOver(w.DBE_LimiteSolicitado, QStringLiteral("35000"));
        // The other user's update runs on a connection of its own, after the window has read the
        // request and before it saves. That order is what makes the window's copy out of date.
        db.connect("OUTRO", "outra")
            ->prepare("UPDATE TELVO_FIN.LIMITE_SOLICITACAO SET VALOR_SOLICITADO = 31000 "
                      "WHERE ID_LIMITE_SOLICITACAO = 901")
            ->execute();
        dialogs.Answer(mrOk);
        // The user has already been told by the message, so the save ends in EAbort, the exception
        // that stops an action without reporting another error.
        EXPECT_THROW(w.B_Grava->Click(), EAbort);
        EXPECT_TRUE(w.isVisible());
        // The field still holds the typed 35000 while the table holds 31000: the refusal neither
        // reloads the record nor overwrites the other change.
        EXPECT_EQ(w.MainTable->FieldByName("VALOR_SOLICITADO")->AsFloat(), 35000);
        dialogs.Answer(mrNo);
        w.B_Sair->Click();
    });
    // Filtered by text because closing the window afterwards adds its own question to the list of
    // messages.
    EXPECT_EQ(
        dialogs.Texts().filter(QStringLiteral("O registro foi alterado por outro usuário. Reabra-o.")).size(),
        1);
    EXPECT_EQ(
        db.value(
              "SELECT VALOR_SOLICITADO FROM TELVO_FIN.LIMITE_SOLICITACAO WHERE ID_LIMITE_SOLICITACAO = 901")
            .number,
        31000);
}

// The set-up made afresh for each failing write of a walk.
class CreditoMundo : public LimiteCreditoFixture
{
public:
    // A test class is abstract until TestBody is defined. The empty body lets the walk create this
    // fixture as a plain object, and the using lines make its protected members reachable from
    // outside.
    void TestBody() override {}
    using LimiteCreditoFixture::Altera;
    using LimiteCreditoFixture::db;
    using LimiteCreditoFixture::dialogs;
    using LimiteCreditoFixture::Lista;
    using LimiteCreditoFixture::Novo;
    // What the failing save raised; the window stayed open over it.
    std::optional<std::string> erro;
};

// A request saved from its record window, new or changed: a failure at any
// write is raised with the window open, and every table is as before.
struct SalvaCreditoCase : casetable::NamedCase
{
    // A non-zero value is the id of an existing request, which is changed instead.
    double solicitacao; // 0: a new request for customer 100
};

using SalvaCreditoFalhas = testdb::FaultWalkTable<CreditoMundo, SalvaCreditoCase>;

// Walks the save with a fault put into its writes and checks both outcomes. The list is shown in
// the preparation, outside the unit, so that the unit holds just the opening of the record window
// and the save.
TEST_P(SalvaCreditoFalhas, ASaveIsOneUnit)
{
    const double id = GetParam().solicitacao;
    testdb::FaultWalk walk = Walk([](CreditoMundo &m) { m.Lista(22); });
    walk.unit = [this, id] {
        // world is read when the unit runs, not when it is defined, because the set-up is replaced
        // by a fresh one between steps and an earlier reference would be left dangling.
        CreditoMundo &m = *world;
        auto grava = [&m, id](TF_Solicita_Alteracao_Limite_Credito_Detalhe &w) {
            // The code can be typed only in a new request; in a changed one the control is
            // disabled and the customer stays.
            if (w.DBE_Codigo->Enabled())
                TypeOver(w.DBE_Codigo, QStringLiteral("100"));
            if (!id) { // a new request needs its reason; request 901 has one
                w.DBM_Motivo->SetFocus();
                ProcessPending();
                TypeText(QStringLiteral("Nova filial"));
            }
            TypeOver(w.DBE_LimiteSolicitado, QStringLiteral("25000"));
            // The exception is caught inside the modal step, because the window is still open and
            // has to be closed here for the click that opened it to return. The text is kept in
            // the world so that it can be judged after the unit has ended.
            try {
                w.B_Grava->Click();
            } catch (const std::exception &e) {
                m.erro = e.what();
                EXPECT_TRUE(w.isVisible());
                m.dialogs.Answer(mrNo);
                w.B_Sair->Click();
            }
        };
        if (id)
            m.Altera(id, grava);
        else
            m.Novo(grava);
    };
    // No fixture request asks for 25000, so exactly one match means that the new or changed
    // request was written, and written once.
    walk.afterSuccess = [this] {
        EXPECT_FALSE(world->erro);
        EXPECT_EQ(world->db.count("TELVO_FIN.LIMITE_SOLICITACAO", "VALOR_SOLICITADO = 25000"), 1);
    };
    // The save must have raised an error, and it must be the injected one; a failure for some
    // other reason would otherwise look like a correct refusal.
    walk.afterFailure = [this](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        ASSERT_TRUE(world->erro) << "a failed save reported success";
        EXPECT_NE(world->erro->find(testdb::injectedFaultMessage), std::string::npos) << *world->erro;
    };
    // A walk that found no write to fail would have tested nothing, so at least one is required.
    EXPECT_GT(testdb::WalkWriteFaults(walk), 0);
}

// The two cases differ in more than the id: the first inserts a row and types the customer and the
// reason, the second updates request 901 with the amount alone.
INSTANTIATE_TEST_SUITE_P(Gravacoes, SalvaCreditoFalhas,
                         testing::Values(SalvaCreditoCase{{"NewRequest"}, 0},
                                         SalvaCreditoCase{{"ChangedRequest"}, 901}),
                         casetable::CaseName);

} // namespace
