// The price-release list and record windows as the order record window
// drives them: a request taken field by field, the save validation in its
// order with each message, and the record window's field rules.

#include "LiberacaoFixture.h"

#include "CaseTable.h"
#include "FaultInjection.h"
#include "PlanilhaLiberacao.h"
#include "U_PesquisaGlobal5.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <QTest>

namespace {

using testdb::num;
using testdb::text;

const QString kForaDaFaixa = QStringLiteral("Usuário não tem permissão de liberação de preço de ");

// ---- The save, from a request of an order item -------------------------

struct GravacaoLiberacaoCase : casetable::NamedCase
{
    // The price asked for by the order item, judged against the table price of 10 unless preparo
    // changes what it is compared with.
    double preco;
    // Run in the open window before the save.
    void (*preparo)(testdb::TestDatabase &db, TF_LiberacaoPreco &l);
    QStringList avisos; // every box, the opening's warning first
    // Icon of the box that recusa points at, compared only when the case expects a box.
    DialogIcon icone = DialogIcon::None;
    bool gravada = false;
    // Expected LIBERADO_PRECO_FORA_ALCADA, read only when the release is stored: 1 marks a price
    // saved outside the user's bands.
    double foraDaAlcada = 0;
    int recusa = -1; // the save's refusal among the boxes; -1 the last
};

class LiberacaoGravacao : public LiberacaoFixture, public ::testing::WithParamInterface<GravacaoLiberacaoCase>
{
};

// Opens a new release from a request, upsets one thing in the open window and saves. The list of
// boxes proves the order of the checks as well as their texts, since an earlier check that fired
// would put its own box first.
TEST_P(LiberacaoGravacao, StepsInOrderEachWithItsBox)
{
    const auto &c = GetParam();
    // One OK per expected box is queued before the window opens, because a price outside the bands
    // already warns during the opening.
    for (int i = 0; i < c.avisos.size(); ++i)
        dialogs.Answer(mrOk);
    NovaDoPedido(Pedido(c.preco), [&](TF_LiberacaoPrecoDetalhe &w) {
        // Runs after the request has been taken, so what it changes is met by the save and not by
        // the opening.
        if (c.preparo)
            c.preparo(db, *lista);
        Grava(w, dialogs, !c.gravada);
    });
    // Only the first boxes are compared: a refused case goes on to the question about unsaved
    // changes, which is not in avisos.
    EXPECT_EQ(dialogs.Texts().mid(0, c.avisos.size()), c.avisos);
    if (!c.avisos.isEmpty()) {
        // With recusa at -1 the last expected box is taken, so two boxes give index 1. A case
        // whose refusal is followed by another box names the index itself.
        EXPECT_EQ(dialogs.Messages()[c.recusa < 0 ? c.avisos.size() - 1 : c.recusa].icon, c.icone);
    }
    // This stops the test on a wrong count, since Gravado below needs the one row to read.
    ASSERT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO"), c.gravada ? 1 : 0);
    if (c.gravada) {
        EXPECT_EQ(Gravado("LIBERADO_PRECO_FORA_ALCADA"), c.foraDaAlcada);
    }
}

// No WHERE: client and agent both become inactive, yet the case expects the client's box alone,
// which shows that the client is checked first.
void ClienteInativo(testdb::TestDatabase &db, TF_LiberacaoPreco &)
{
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0");
}
// Entity 501 is the agent's; the client stays active, so the check passes the client and stops
// here.
void AgenteInativo(testdb::TestDatabase &db, TF_LiberacaoPreco &)
{
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 501");
}
// Clears the key behind the product code directly in the record, without going through the edit
// and its exit checks.
void SemProduto(testdb::TestDatabase &, TF_LiberacaoPreco &l)
{
    l.MainTable->FieldByName("SEQUENCIAL_PRODUTO")->Clear();
}
void SemPreco(testdb::TestDatabase &, TF_LiberacaoPreco &l)
{
    l.MainTable->FieldByName("PRECO_LIBERADO")->Clear();
}
// The table price is set to zero in the database after the window has fetched 10, and the price is
// made negative in the record.
void PrecoNegativoTabelaZero(testdb::TestDatabase &db, TF_LiberacaoPreco &l)
{
    db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO = 0");
    l.MainTable->FieldByName("PRECO_LIBERADO")->SetAsFloat(-1);
}
// No table in the fixture has number 99, and writing the field directly leaves the lookup to the
// save.
void TabelaDesconhecida(testdb::TestDatabase &, TF_LiberacaoPreco &l)
{
    l.MainTable->FieldByName("Número Tabela")->SetAsString("99");
}
// Removes the link between the condition and the client's situation. The link between table and
// condition stays, so the refusal comes from the client's side.
void CondicaoNaoPermitida(testdb::TestDatabase &db, TF_LiberacaoPreco &)
{
    db.exec("DELETE FROM TELVO_FIN.CONDICAO_SITUACAO");
}
// The window opened on a "CA" table, so the save is the first step to meet the type "UN".
void TabelaUnica(testdb::TestDatabase &db, TF_LiberacaoPreco &)
{
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET TIPO_PRECO = 'UN'");
}
// Marks the record as priced by quantity while no quantity has been entered.
void ExigeQuantidade(testdb::TestDatabase &, TF_LiberacaoPreco &l)
{
    l.MainTable->FieldByName("VARIACAO_UNIDADE_VENDIDA")->SetAsFloat(1);
}
// The permission is given after the opening, so the opening still warns; the save then adds no box
// and stores the price as outside the bands.
void ComPermissao(testdb::TestDatabase &db, TF_LiberacaoPreco &)
{
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1");
}
// The condition's surcharge changed after the table price was fetched: the
// save stores 11 and judges 10.20 against it.
void AcrescimoDepois(testdb::TestDatabase &db, TF_LiberacaoPreco &)
{
    // 10 plus 10% gives 11.00, and 10.20 is 0.80 below that: 0.80 / 11 = 7.27%, in the gap between
    // the bands. Against the 10 fetched at opening there was nothing to warn about, so the save's
    // box is the only one.
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO_CONDICAO SET ACRESCIMO = 10, PRECISAO = 2");
}

// Most prices are 9.6, 4% below 10 and inside the 0-5 band, so the box seen comes from the change
// under test and not from the price. 9.3 is 7% below and falls between the bands. For the negative
// price, 110% is the distance from 10 down to -1, 11 over 10, and recusa 0 picks the box before
// it.
INSTANTIATE_TEST_SUITE_P(
    Casos, LiberacaoGravacao,
    ::testing::Values(
        GravacaoLiberacaoCase{{"InsideABandSaved"}, 9.6, nullptr, {}, DialogIcon::None, true, 0},
        GravacaoLiberacaoCase{{"OutsideTheBandsWarnedAtOpeningAndRefused"},
                              9.3,
                              nullptr,
                              {kForaDaFaixa + "7%", kForaDaFaixa + "7%"},
                              DialogIcon::Warning},
        GravacaoLiberacaoCase{{"OutsideWithThePermissionSavedAsSuch"},
                              9.3,
                              ComPermissao,
                              {kForaDaFaixa + "7%"},
                              DialogIcon::Warning,
                              true,
                              1},
        GravacaoLiberacaoCase{
            {"InactiveClientFirst"},
            9.6,
            ClienteInativo,
            {"Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
             "Entidades! "},
            DialogIcon::Error},
        GravacaoLiberacaoCase{
            {"InactiveAgent"},
            9.6,
            AgenteInativo,
            {"Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de "
             "Entidades! "},
            DialogIcon::Error},
        GravacaoLiberacaoCase{{"NoProduct"},
                              9.6,
                              SemProduto,
                              {"Não foi informado o produto. Por favor, verifique!"},
                              DialogIcon::Error},
        GravacaoLiberacaoCase{{"NoReleasedPrice"},
                              9.6,
                              SemPreco,
                              {"Não foi informado o Preço Liberado. Por favor, verifique!"},
                              DialogIcon::Error},
        GravacaoLiberacaoCase{
            {"NegativePriceOnAZeroTablePrice"},
            9.6,
            PrecoNegativoTabelaZero,
            {"O Preço Liberado não pode ser negativo. Por favor, verifique!", kForaDaFaixa + "110%"},
            DialogIcon::Error,
            false,
            0,
            0},
        GravacaoLiberacaoCase{{"UnknownTable"},
                              9.6,
                              TabelaDesconhecida,
                              {"Tabela de Preço não existente ou não permitida para a empresa selecionada! "},
                              DialogIcon::Error},
        GravacaoLiberacaoCase{
            {"ConditionNotAllowedAfterAnAcceptedBand"},
            9.6,
            CondicaoNaoPermitida,
            {"Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"},
            DialogIcon::Warning},
        GravacaoLiberacaoCase{
            {"UnitTableSavedWithoutCondition"}, 9.6, TabelaUnica, {}, DialogIcon::None, true, 0},
        GravacaoLiberacaoCase{
            {"QuantityRequiredByTheTable"},
            9.6,
            ExigeQuantidade,
            {"A Tabela de Preço informada exige que seja informado a Quantidade Prevista. Por "
             "favor verifique."},
            DialogIcon::Error},
        GravacaoLiberacaoCase{{"JudgedAgainstThePriceTheSaveStores"},
                              10.2,
                              AcrescimoDepois,
                              {kForaDaFaixa + "7,27%"},
                              DialogIcon::Warning}),
    casetable::CaseName);

using LiberacaoJanela = LiberacaoFixture;

// Follows a release from the request to the stored row and on to the pricing function, to show
// that the saved price is the one the order item then gets.
TEST_F(LiberacaoJanela, ARequestSavedFromAnItemPricesTheItemAgain)
{
    NovaDoPedido(Pedido(9.6), [&](TF_LiberacaoPrecoDetalhe &w) {
        EXPECT_EQ(Campo("Cliente")->AsString(), "Cliente Um");
        EXPECT_EQ(Campo("Representante")->AsString(), "Agente Um");
        // Pedido leaves the previous price unset, so 10 can only have come from the table lookup.
        EXPECT_DOUBLE_EQ(Campo("PRECO_ANTERIOR")->AsFloat(), 10)
            << "the table price replaces the request's 0";
        // Client, agent, table and product come from the order and must not drift from it; the
        // price and the release flag remain open to change.
        EXPECT_FALSE(w.DBEdit3->Enabled()) << "the order's identity is locked";
        EXPECT_FALSE(w.SpeedButton2->Enabled());
        EXPECT_TRUE(w.DBEdit4->Enabled());
        EXPECT_TRUE(w.DBChk_VendaLiberada->Enabled());
        EXPECT_FALSE(w.B_Novo->Enabled());
        w.B_Grava->Click();
    });
    EXPECT_EQ(db.value("SELECT USUARIO FROM TELVO_VEN.LIBERACAO_PRECO").bytes, "TESTE");
    EXPECT_EQ(Gravado("SEQUENCIAL_ITEM_PEDIDO"), 55);
    EXPECT_EQ(Gravado("SEQUENCIAL_CONDICAO_PAGAMENTO"), 1);
    // Asks the price package for product 7, client 100, agent 20 and item 55 on the request's
    // date. It must answer 9.6, the released price, and not the 10 of the table.
    const auto preco =
        db.value("SELECT S.PRECO_LIBERADO FROM TABLE(TELVO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO("
                 "1, 7, 1, 100, 1, :D, NULL, NULL, 20, NULL, NULL, 0, 0, 55, NULL)) S",
                 {{"D", testdb::date(2024, 5, 22)}});
    EXPECT_DOUBLE_EQ(preco.number, 9.6);
}

// A request is taken field by field, and a refused field ends the taking: what came before it is
// kept and what comes after is not filled.
TEST_F(LiberacaoJanela, TakingARequestStopsAtTheFirstRefusingCheck)
{
    TLiberacaoTelaPedido r = Pedido(9.6);
    r.CODIGO_PRODUTO = QStringLiteral("9999");
    // The OK is for the unknown product, the No for the question when the half-filled window is
    // closed.
    dialogs.Answer(mrOk).Answer(mrNo);
    NovaDoPedido(r, [&](TF_LiberacaoPrecoDetalhe &w) {
        EXPECT_EQ(Campo("Tabela Preço")->AsString(), "Tabela Dez") << "taken before the product";
        EXPECT_TRUE(Campo("PRECO_LIBERADO")->IsNull()) << "not taken after it";
        // The edits taken from an order are locked even when the taking stopped early, so the
        // product cannot be corrected by hand here.
        EXPECT_FALSE(w.DBEdit2->Enabled());
        w.Close();
    });
    EXPECT_EQ(dialogs.Texts().first(), "Produto não cadastrado!");
}

class LiberacaoGravada : public LiberacaoFixture
{
protected:
    // Release 41 of the fixture's client, stored with a commission.
    LiberacaoGravada()
    {
        // The previous price 12 differs from the table's 10, so a test can tell a kept value from
        // one fetched again. 11.5 is about 4.2% below 12, and the commission is there to be
        // removed.
        Liberacao({{"ID_LIBERACAO_PRECO", num(41)},
                   {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)},
                   {"PRECO_ANTERIOR", num(12)},
                   {"PRECO_LIBERADO", num(11.5)},
                   {"DATA_VENCIMENTO", testdb::date(2024, 5, 22)},
                   {"ALTERA_COMISSAO", num(1)},
                   {"COMISSAO", num(2.5)}});
    }

    void Altera(const std::vector<TLiberacaoTelaPedido> &pedido,
                const std::function<void(TF_LiberacaoPrecoDetalhe &)> &acao)
    {
        TF_LiberacaoPreco &l = Lista();
        // A missing release ends this method before the window opens, so acao would not run at
        // all.
        ASSERT_TRUE(l.MainTable->Locate("ID_LIBERACAO_PRECO", 41.0));
        l.Detalhe()->vLiberacaoTelaPedido = pedido;
        ModalScript script;
        script.Then([&](TForm &) { acao(*l.Detalhe()); });
        // New and change share one handler, which tells them apart by the button passed as sender.
        l.B_NovoClick(l.B_Altera);
        l.Detalhe()->vLiberacaoTelaPedido.clear();
    }
};

// A stored release keeps its identity: those edits are read-only and their search buttons off,
// while price and commission can still be changed and saved.
TEST_F(LiberacaoGravada, IdentityLockedPricesAndCommissionChange)
{
    Altera({}, [&](TF_LiberacaoPrecoDetalhe &w) {
        for (TDBEdit *e : {w.DBEdit3, w.DBEdit1, w.DBEdit5, w.DBEdit6, w.DBEdit2, w.DBEdit9})
            EXPECT_TRUE(e->TCustomEdit::ReadOnly()) << e->Name().toStdString();
        for (TSpeedButton *b :
             {w.SpeedButton2, w.SpeedButton8, w.SpeedButton3, w.SpeedButton4, w.SpeedButton1})
            EXPECT_FALSE(b->Enabled()) << b->Name().toStdString();
        // The key is pressed with the focus on a locked edit. No script is waiting for a search
        // window, so one that opened would not be served.
        w.DBEdit3->SetFocus();
        PressKey(Qt::Key_F3); // no search opens
        EXPECT_TRUE(w.DBEdit7->Enabled()) << "the commission is changed";
        // Unticking the box must both set the commission of 2.5 to zero and close its edit, so
        // that no commission is stored without the flag.
        w.AdrockDBCheckBox1->SetChecked(false);
        EXPECT_EQ(Campo("COMISSAO")->AsFloat(), 0);
        EXPECT_FALSE(w.DBEdit7->Enabled());
        // Prices are typed with a decimal comma; the field and the database hold 11.55.
        TypeOver(w.DBEdit4, "11,55");
        w.B_Grava->Click();
    });
    EXPECT_EQ(Gravado("PRECO_LIBERADO"), 11.55);
    EXPECT_EQ(Gravado("COMISSAO"), 0);
}

// The request carries just a price, its other members at their defaults. The client still being
// 100 afterwards proves those defaults were not written over the stored release.
TEST_F(LiberacaoGravada, ARequestOnAStoredReleaseChangesThePriceOnly)
{
    TLiberacaoTelaPedido r;
    r.PRECO_LIBERADO = 11.6;
    Altera({r}, [&](TF_LiberacaoPrecoDetalhe &w) {
        // Here the edit is disabled, not merely read-only as in a plain change, because the window
        // was opened from an order.
        EXPECT_FALSE(w.DBEdit3->Enabled());
        EXPECT_TRUE(w.DBEdit4->Enabled());
        w.B_Grava->Click();
    });
    EXPECT_EQ(Gravado("PRECO_LIBERADO"), 11.6);
    EXPECT_EQ(Gravado("PRECO_ANTERIOR"), 12) << "an edit without new product or table keeps it";
    EXPECT_EQ(Gravado("CODIGO_CLIENTE"), 100);
}

// With METODO_C a new release copies client, table and condition from the latest one. The first
// pass has no earlier release and expects blanks; the second adds release 41 and expects its
// values.
TEST_F(LiberacaoJanela, NewReleaseStartsFromTheLatestOneWithMetodoC)
{
    db.exec("UPDATE TELVO.CONFIG_TELVO SET CALCULO_FATURAMENTO = 'METODO_C'");
    for (bool anterior : {false, true}) {
        if (anterior)
            Liberacao({{"ID_LIBERACAO_PRECO", num(41)},
                       {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)},
                       {"PRECO_LIBERADO", num(9)},
                       {"DATA_VENCIMENTO", testdb::date(2024, 5, 20)}});
        lista.reset(); // a window of its own each time, as the order window makes it
        TF_LiberacaoPreco &l = Lista();
        // Answers the question raised when the script closes the window, so neither pass stores
        // anything and release 41 is the only one to copy from.
        dialogs.Answer(mrNo);
        ModalScript script;
        script.Then([&](TForm &form) {
            EXPECT_EQ(Campo("CODIGO_EMPRESA")->AsFloat(), 1);
            EXPECT_EQ(Campo("Usuário Liberação")->AsString(), "TESTE");
            // The date is the clock's 22 May, although the release copied from is dated 20 May.
            EXPECT_EQ(Campo("Data")->AsDateTime().Days(), TDateTime::EncodeDate(2024, 5, 22).Days());
            EXPECT_EQ(Campo("Cliente")->AsString(), anterior ? "Cliente Um" : "");
            EXPECT_EQ(Campo("Número Tabela")->AsString(), anterior ? "10" : "");
            EXPECT_EQ(Campo("CODIGO_CONDICAO_PAGAMENTO")->AsString(), anterior ? "30" : "");
            EXPECT_TRUE(Campo("SEQUENCIAL_PRODUTO")->IsNull()) << "the product is not copied";
            form.Close();
        });
        l.B_NovoClick(l.B_Novo);
    }
}

// Both calls use one window, so the second answer shows that the setting is read again when the
// company changes, not kept from company 1.
TEST_F(LiberacaoJanela, TheBoxsCompanyDecidesHowTablesAreFound)
{
    EXPECT_FALSE(Lista(1).TabelaPrecoDescentralizada());
    EXPECT_TRUE(Lista(2).TabelaPrecoDescentralizada()) << "read again for the company set by key";
    // The query builds this caption from the code and the stored name, which is plain "Beta".
    EXPECT_EQ(lista->Q_Empresa->FieldByName("RAZAO_SOCIAL")->AsString(), "( 02) Beta");
}

// ---- The record window's field rules on a new release -------------------

class LiberacaoCampos : public LiberacaoFixture
{
protected:
    // A new release typed by hand.
    void Nova(const std::function<void(TF_LiberacaoPrecoDetalhe &)> &acao)
    {
        lista.reset(); // a window of its own each time, as the order window makes it
        TF_LiberacaoPreco &l = Lista();
        ModalScript script;
        script.Then([&](TForm &form) {
            // The action's own boxes must take their answers first, so the No for the closing
            // question is queued after it. A failed assertion inside acao leaves only acao, and
            // the window is still closed.
            acao(*l.Detalhe());
            dialogs.Answer(mrNo);
            form.Close();
        });
        l.B_NovoClick(l.B_Novo);
    }
};

// Zero means "no agent" in one field and an unknown code in the other. One OK is queued, and the
// first box being the client's shows that the agent's zero raised none.
TEST_F(LiberacaoCampos, AgentCodeZeroIsLeftAloneAClientCodeZeroIsLookedUp)
{
    dialogs.Answer(mrOk);
    Nova([&](TF_LiberacaoPrecoDetalhe &w) {
        TypeOver(w.DBEdit3, "0");
        EXPECT_TRUE(Campo("CODIGO_REPRESENTANTE")->IsNull());
        TypeOver(w.DBEdit1, "0");
        EXPECT_TRUE(Campo("CODIGO_CLIENTE")->IsNull()) << "refused";
        // A valid code replaces the refused one, as the focus cannot leave the edit while it holds
        // a wrong code.
        TypeOver(w.DBEdit1, "900");
    });
    EXPECT_EQ(dialogs.Texts().first(), "Cliente não cadastrado!");
}

// The agent's and the client's codes go through the same entity lookup.
struct EntidadeCampoCase : casetable::NamedCase
{
    // Chooses the edit to type in, the key field to read and, for an inactive case, the entity to
    // switch off.
    bool agente;
    const char *codigo;
    // False stands for a code that no entity has; true for one that exists but is switched off
    // before the window opens.
    bool inativa;
    QString texto;
    DialogIcon icone;
};

class LiberacaoEntidade : public LiberacaoCampos, public ::testing::WithParamInterface<EntidadeCampoCase>
{
};

// The two refusals differ in what they leave behind: an unknown code leaves the key empty, while
// an inactive entity is filled in and then refused.
TEST_P(LiberacaoEntidade, AnUnknownOrInactiveEntityStopsTheFieldWithItsBox)
{
    const auto &c = GetParam();
    // Only the entity under test is switched off, so the other one cannot be the cause of the box.
    if (c.inativa)
        db.exec(c.agente ? "UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 501"
                         : "UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 500");
    dialogs.Answer(mrOk);
    Nova([&](TF_LiberacaoPrecoDetalhe &w) {
        TWinControl *campo = c.agente ? w.DBEdit3 : w.DBEdit1;
        TypeOver(campo, QString::fromLatin1(c.codigo));
        TField *chave = Campo(c.agente ? "CODIGO_REPRESENTANTE" : "CODIGO_CLIENTE");
        if (c.inativa) {
            // The typed entity codes 700 and 900 resolve to the keys 20 and 100.
            EXPECT_EQ(chave->AsFloat(), c.agente ? 20 : 100) << "the inactive entity is shown";
        } else {
            EXPECT_TRUE(chave->IsNull());
        }
        // The refused code keeps the focus: the user empties it to leave.
        TypeOver(campo, QString());
    });
    // Guards the first() and front() below, which need at least one box.
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Texts().first(), c.texto);
    EXPECT_EQ(dialogs.Messages().front().icon, c.icone);
}

// An unknown code warns, an inactive entity is an error. The inactive texts come from the windows'
// own functions, so rewording them there does not break these cases.
INSTANTIATE_TEST_SUITE_P(
    Casos, LiberacaoEntidade,
    ::testing::Values(
        EntidadeCampoCase{
            {"UnknownAgent"}, true, "999", false, "Representante não cadastrado!", DialogIcon::Warning},
        EntidadeCampoCase{
            {"InactiveAgent"}, true, "700", true, liberacaopreco::TextoAgenteInativo(), DialogIcon::Error},
        EntidadeCampoCase{
            {"UnknownClient"}, false, "999", false, "Cliente não cadastrado!", DialogIcon::Warning},
        EntidadeCampoCase{{"InactiveClient"},
                          false,
                          "900",
                          true,
                          liberacaopreco::TextoClienteInativo(),
                          DialogIcon::Error}),
    casetable::CaseName);

// Table 20 is typed first and is valid, so the change to 10 must come from the proposal made once
// agent and client are both known. Table 10 is the one linked to the client, and it has a single
// condition, which is proposed along with it.
TEST_F(LiberacaoCampos, BothEntitiesProposeTheClientsTableAndItsOnlyCondition)
{
    db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(2)},
                                         {"NUMERO_TABELA", num(20)},
                                         {"DESCRICAO", text("Outra")},
                                         {"TIPO_PRECO", text("CA")}});
    Nova([&](TF_LiberacaoPrecoDetalhe &w) {
        TypeOver(w.DBEdit5, "20");
        TypeOver(w.DBEdit3, "700");
        TypeOver(w.DBEdit1, "900");
        EXPECT_EQ(Campo("Número Tabela")->AsString(), "10") << "the client's table replaces the typed one";
        EXPECT_EQ(Campo("CODIGO_CONDICAO_PAGAMENTO")->AsString(), "30");
        EXPECT_EQ(Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat(), 1);
    });
}

// Condition 60 is linked to the client's situation and to table 10, just as condition 30 is. With
// two candidates the field stays empty until one is marked as principal.
TEST_F(LiberacaoCampos, SeveralConditionsProposeThePrincipalOneOrNone)
{
    db.insert("TELVO_VEN.CONDICAO_PAGAMENTO", {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(2)},
                                               {"CODIGO_CONDICAO_PAGAMENTO", num(60)},
                                               {"DESCRICAO", text("60 dias")}});
    db.insert("TELVO_FIN.CONDICAO_SITUACAO",
              {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(2)}, {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}});
    db.insert("TELVO_VEN.TABELA_PRECO_CONDICAO",
              {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(2)}});
    for (bool principal : {false, true}) {
        // The mark is added for the second pass only; Nova makes a new window each time, so
        // nothing is left over from the first.
        if (principal)
            db.exec("UPDATE TELVO_FIN.CONDICAO_SITUACAO SET PRINCIPAL = 1 WHERE "
                    "SEQUENCIAL_CONDICAO_PAGAMENTO = 2");
        Nova([&](TF_LiberacaoPrecoDetalhe &w) {
            TypeOver(w.DBEdit3, "700");
            TypeOver(w.DBEdit1, "900");
            EXPECT_EQ(Campo("CODIGO_CONDICAO_PAGAMENTO")->AsString(), principal ? "60" : "") << principal;
        });
    }
}

// Moves from table 30, of type "UN" and priced by quantity, back to the plain table 10, so each
// rule is seen switching on and off in one window.
TEST_F(LiberacaoCampos, AUnitTableLocksTheConditionATableWithoutTiersHidesTheQuantity)
{
    db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(3)},
                                         {"NUMERO_TABELA", num(30)},
                                         {"TIPO_PRECO", text("UN")},
                                         {"VARIACAO_UNIDADE_VENDIDA", num(1)}});
    Nova([&](TF_LiberacaoPrecoDetalhe &w) {
        // The condition is filled beforehand so that its being empty later proves that the unit
        // table cleared it.
        Campo("CODIGO_CONDICAO_PAGAMENTO")->SetAsString("30");
        TypeOver(w.DBEdit5, "30");
        EXPECT_TRUE(Campo("CODIGO_CONDICAO_PAGAMENTO")->IsNull());
        EXPECT_TRUE(w.DBEdit6->TCustomEdit::ReadOnly());
        EXPECT_FALSE(w.SpeedButton4->Enabled());
        // The panels are stacked strips: each starts where the shown one above ends.
        auto seguem = [](TPanel *acima, TPanel *abaixo) {
            // The panels move when pending events are handled; reading the geometry before that
            // would give the old positions.
            ProcessPending();
            // A rectangle's bottom is its last row inside: a panel at top 0 with height 50 has
            // bottom 49, and the next one starts at 50.
            return abaixo->geometry().top() == acima->geometry().bottom() + 1;
        };
        EXPECT_TRUE(w.Panel2->Visible()) << "priced by quantity";
        EXPECT_TRUE(seguem(w.Panel1, w.Panel2));
        EXPECT_TRUE(seguem(w.Panel2, w.Panel3));
        // A quantity is entered while its panel is shown. Hiding the panel must clear it, or a
        // value nobody can see would be saved.
        Campo("PESO_MINIMO_LIBERACAO")->SetAsFloat(100);
        TypeOver(w.DBEdit5, "10");
        EXPECT_FALSE(w.Panel2->Visible());
        EXPECT_TRUE(seguem(w.Panel1, w.Panel3)) << "the hidden panel leaves no gap";
        EXPECT_TRUE(Campo("PESO_MINIMO_LIBERACAO")->IsNull());
        EXPECT_FALSE(w.DBEdit6->TCustomEdit::ReadOnly());
    });
}

// The first pass runs without an agreement and the second with one for the client, so the box's
// visibility depends on that row alone.
TEST_F(LiberacaoCampos, TheAgreementBoxShowsOnlyWithAnAgreement)
{
    for (bool acordo : {false, true}) {
        if (acordo)
            db.insert("TELVO_VEN.CONDICAO_DESCONTO", {{"ID_CONDICAO_DESCONTO", num(1)},
                                                      {"CODIGO_CLIENTE", num(100)},
                                                      {"DESCONTO_INSTRUCAO", num(5)},
                                                      {"DESCONTO_INSTRUCAO_ACRESCIDO", num(1)}});
        Nova([&](TF_LiberacaoPrecoDetalhe &w) {
            TypeOver(w.DBEdit3, "700");
            TypeOver(w.DBEdit1, "900");
            TypeOver(w.DBEdit2, "0501");
            EXPECT_EQ(w.gbAcordoComercial->Visible(), acordo);
            if (acordo) {
                EXPECT_EQ(w.dblblDescontoFixo->Caption(), "5,00");
                // The table price of 10 less the agreed 5% is 9.50, shown with the four decimals
                // of a price; the discount itself has two.
                EXPECT_EQ(w.lblVlrValorTabela->Caption(), "9,5000");
                EXPECT_TRUE(w.chkDescontoAcrescido->Checked());
            }
        });
    }
}

} // namespace

namespace {

// The window is made and shown directly, not through Lista, so that its own opening must choose
// the company and read the list.
TEST_F(LiberacaoJanela, TheListShowsTheCompanysReleasesNewestFirst)
{
    // The later date goes with the higher id, and the rows are inserted oldest first, so the order
    // expected below is not that of insertion.
    for (auto [id, dia, preco] : {std::tuple{41.0, 20, 9.5}, std::tuple{42.0, 21, 9.25}})
        Liberacao({{"ID_LIBERACAO_PRECO", num(id)},
                   {"PRECO_ANTERIOR", num(10)},
                   {"PRECO_LIBERADO", num(preco)},
                   {"DATA_VENCIMENTO", testdb::date(2024, 5, dia)}});
    lista.reset(CreateForm<TF_LiberacaoPreco>(nullptr));
    ShowAndActivate(*lista);
    EXPECT_EQ(lista->DBLookupComboBox1->KeyValue().ToDouble(), 1) << "the session's company";
    ASSERT_EQ(lista->MainTable->RecordCount(), 2);
    EXPECT_EQ(lista->MainTable->FieldByName("ID_LIBERACAO_PRECO")->AsFloat(), 42);
    // The display text carries four decimals and a comma, whatever number of decimals was stored.
    EXPECT_EQ(lista->MainTable->FieldByName("PRECO_LIBERADO")->DisplayText(), "9,2500");
    EXPECT_TRUE(lista->SpeedButton1->Enabled()) << "the sheet opens by default";
}

// Registers an opener that notes its owner and writes a release, then checks that the list picks
// that release up after the button is pressed.
TEST_F(LiberacaoJanela, TheSheetButtonOpensTheRegisteredSheetAndReadsTheListAgain)
{
    // The registration is shared by the whole program, so the current one is kept here and put
    // back after the click. The replacement also refers to this test's local variables and must
    // not outlive them.
    const AbrePlanilhaLiberacao planilha = PlanilhaLiberacaoRegistrada();
    TComponent *dono = nullptr;
    RegistraPlanilhaLiberacao([&](TComponent *owner) {
        dono = owner;
        Liberacao({{"ID_LIBERACAO_PRECO", num(43)}, {"DATA_VENCIMENTO", testdb::date(2024, 5, 22)}});
    });
    lista.reset(CreateForm<TF_LiberacaoPreco>(nullptr));
    ShowAndActivate(*lista);
    ASSERT_TRUE(lista->SpeedButton1->Enabled());
    lista->SpeedButton1->Click();
    RegistraPlanilhaLiberacao(planilha);
    EXPECT_EQ(dono, lista.get());
    // The list was empty when shown, so a count of 1 means it was read again after the opener
    // returned.
    EXPECT_EQ(lista->MainTable->RecordCount(), 1) << "what the sheet wrote is listed";
}

} // namespace

namespace {

// Picks a client and then a product through the search window, checking both what the search
// offers and that the chosen code goes through the same rules as a typed one.
TEST_F(LiberacaoCampos, F3SearchesTheAgentsClientsAndTheTablesProducts)
{
    // The search window is a shared global that may already exist from earlier use, so it is made
    // only when absent.
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    // Product 8 exists but has no price row in table 10, so it must not turn up in the product
    // search.
    db.insert(
        "TELVO_VEN.PRODUTO",
        {{"SEQUENCIAL_PRODUTO", num(8)}, {"CODIGO_PRODUTO", text("0600")}, {"DESCRICAO", text("Fora")}});
    Nova([&](TF_LiberacaoPrecoDetalhe &w) {
        // The agent comes first because the client search is narrowed to the agent's clients.
        TypeOver(w.DBEdit3, "700");
        // Opens the search with F3, collects the codes it lists, picks the wanted one and returns
        // the whole list for comparison.
        const auto escolhe = [&](TDBEdit *campo, const char *codigo) {
            QStringList codigos;
            ModalScript pesquisa;
            pesquisa.Then([&](TForm &) {
                TQuery &q = F_PesquisaGlobal5->Query;
                for (q.First(); !q.Eof(); q.Next())
                    codigos << q.Fields(0)->AsString();
                // The code is the first column of the search. Locate also moves back from the end
                // of the list to the row that OK will take.
                ASSERT_TRUE(q.Locate(q.Fields(0)->FieldName(), Variant(QString::fromLatin1(codigo))));
                F_PesquisaGlobal5->B_OK->Click();
            });
            campo->SetFocus();
            ProcessPending();
            PressKey(Qt::Key_F3);
            ProcessPending();
            // Nothing pending means the search did open and the script ran; otherwise the returned
            // list would be empty for the wrong reason.
            EXPECT_EQ(pesquisa.Pending(), 0);
            return codigos;
        };
        EXPECT_EQ(escolhe(w.DBEdit1, "900"), QStringList{"900"}) << "the agent's clients";
        EXPECT_EQ(Campo("Cliente")->AsString(), "Cliente Um") << "the client's check ran";
        // Choosing the client has already proposed table 10, and that table limits the products
        // offered here.
        EXPECT_EQ(escolhe(w.DBEdit2, "0501"), QStringList{"0501"}) << "the table's products";
        EXPECT_EQ(Campo("Produto")->AsString(), "Picanha");
        EXPECT_DOUBLE_EQ(Campo("PRECO_ANTERIOR")->AsFloat(), 10) << "the table price of a new release";
    });
}

} // namespace

namespace {

// Uses the buttons of the shown list, as a user would. A release tied to an order item opens with
// its panels disabled, but it can still be deleted once the question is answered with Yes.
TEST_F(LiberacaoGravada, FromTheShownListAnItemsReleaseIsOnlyLookedAtAndDeletedAfterTheQuestion)
{
    db.exec("UPDATE TELVO_VEN.LIBERACAO_PRECO SET SEQUENCIAL_ITEM_PEDIDO = 55");
    lista.reset(CreateForm<TF_LiberacaoPreco>(nullptr));
    ShowAndActivate(*lista);
    ModalScript script;
    script.Then([&](TForm &form) {
        TF_LiberacaoPrecoDetalhe &w = *lista->Detalhe();
        for (TPanel *p : {w.Panel1, w.Panel2, w.Panel3})
            EXPECT_FALSE(p->Enabled()) << p->Name().toStdString();
        form.Close();
    });
    lista->B_Altera->Click();
    dialogs.Answer(mrYes);
    lista->B_Exclui->Click();
    EXPECT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO"), 0);
    EXPECT_FALSE(lista->B_Exclui->Enabled()) << "nothing left to delete";
    // Clicking the disabled button must do nothing: no answer is queued for another question.
    lista->B_Exclui->Click();
}

// ---- Two users and a failure half-way ----

// Another user changed release 41 while its record window was open: the
// save is refused with its message and the other user's price stays.
TEST_F(LiberacaoGravada, AStaleChangeIsRefused)
{
    db.addUser("OUTRO", "outra");
    // The order matters: the record is opened and edited first, the other user's update comes
    // next, and the save last, so the window holds values that are out of date when it saves.
    Altera({}, [&](TF_LiberacaoPrecoDetalhe &w) {
        TypeOver(w.DBEdit4, "11,55");
        // A connection of its own makes this a separate session, not another statement of the
        // window's.
        db.connect("OUTRO", "outra")
            ->prepare(
                "UPDATE TELVO_VEN.LIBERACAO_PRECO SET PRECO_LIBERADO = 11.7 WHERE ID_LIBERACAO_PRECO = 41")
            ->execute();
        // The OK answers the refusal message; Grava then queues the No that discards the edit on
        // closing.
        dialogs.Answer(mrOk);
        Grava(w, dialogs, true);
    });
    // The whole list is searched because the question on closing adds a box after the refusal.
    EXPECT_TRUE(
        dialogs.Texts().contains(QStringLiteral("O registro foi alterado por outro usuário. Reabra-o.")))
        << dialogs.Texts().join('\n').toStdString();
    EXPECT_EQ(Gravado("PRECO_LIBERADO"), 11.7);
}

// The set-up made afresh for each failing write of a walk.
class LiberacaoMundo : public LiberacaoGravada
{
public:
    // Gives the fixture an empty body so that the walk can create it as a plain object; the test
    // framework does not run it as a test.
    void TestBody() override {}
    using LiberacaoFixture::db;
    using LiberacaoFixture::dialogs;
    using LiberacaoFixture::NovaDoPedido;
    using LiberacaoFixture::Pedido;
    using LiberacaoGravada::Altera;
    // What the failing save raised; the window stayed open over it.
    std::optional<std::string> erro;

    // Hides the fixture's Grava of the same name. The exception is caught inside the modal script,
    // so the window can be checked and closed normally; a save that succeeds closes the window
    // itself and leaves erro empty.
    void Grava(TF_LiberacaoPrecoDetalhe &w)
    {
        try {
            w.B_Grava->Click();
        } catch (const std::exception &e) {
            erro = e.what();
            EXPECT_TRUE(w.isVisible());
            // Discards the edit, so that closing does not try the failed save a second time.
            dialogs.Answer(mrNo);
            w.Close();
        }
    }
};

// A release saved from its record window, new from an order item's request
// or a stored one changed: a failure at any write is raised with the window
// open, and every table is as before.
struct SalvaLiberacaoCase : casetable::NamedCase
{
    // True saves a new release from a request for 9.6; false changes stored release 41 to 11.55.
    bool nova;
};

using SalvaLiberacaoFalhas = testdb::FaultWalkTable<LiberacaoMundo, SalvaLiberacaoCase>;

// Repeats one save with a fault injected at its writes, to prove that the save is all or nothing.
TEST_P(SalvaLiberacaoFalhas, ASaveIsOneUnit)
{
    const bool nova = GetParam().nova;
    testdb::FaultWalk walk = Walk();
    // The unit looks up world when it runs, so each repetition works on the set-up made for it and
    // not on one already used.
    walk.unit = [this, nova] {
        LiberacaoMundo &m = *world;
        if (nova) {
            m.NovaDoPedido(LiberacaoMundo::Pedido(9.6), [&m](TF_LiberacaoPrecoDetalhe &w) { m.Grava(w); });
            return;
        }
        m.Altera({}, [&m](TF_LiberacaoPrecoDetalhe &w) {
            TypeOver(w.DBEdit4, "11,55");
            m.Grava(w);
        });
    };
    // A run without a fault must store exactly one release with the new price. The filter is
    // needed for a new release, since release 41 is already in the table.
    walk.afterSuccess = [this, nova] {
        EXPECT_FALSE(world->erro);
        EXPECT_EQ(world->db.count("TELVO_VEN.LIBERACAO_PRECO",
                                  nova ? "PRECO_LIBERADO = 9.6" : "PRECO_LIBERADO = 11.55"),
                  1);
    };
    // The failure must reach the caller and carry the injected message, so that another error in
    // the save cannot pass for the planned one.
    walk.afterFailure = [this](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        ASSERT_TRUE(world->erro) << "a failed save reported success";
        EXPECT_NE(world->erro->find(testdb::injectedFaultMessage), std::string::npos) << *world->erro;
    };
    // The walk must have failed at least one write; with none, the checks after a failure would
    // never have run and the test would prove nothing.
    EXPECT_GT(testdb::WalkWriteFaults(walk), 0);
}

// Both ways of saving are walked, since a new release inserts a row and a change updates one.
INSTANTIATE_TEST_SUITE_P(Gravacoes, SalvaLiberacaoFalhas,
                         testing::Values(SalvaLiberacaoCase{{"NewFromAnOrderItem"}, true},
                                         SalvaLiberacaoCase{{"StoredChanged"}, false}),
                         casetable::CaseName);

} // namespace
