// The customer's credit beside the order: the limit rules, the stand-ins
// behind the figures, the live and replicated figures in the window, the
// history refresh and its retries, the day limit and the minimum value.

#include "PedidoDetalheFixture.h"
#include "PedidoDetalheRegras.h"

#include "CaseTable.h"

#include "Exceptions.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TStrings.h"

namespace {

using testdb::num;
using testdb::text;

// --- Rules without a window ---

struct TruncarCase : casetable::NamedCase
{
    // The field order matters: the cases below fill this struct by position, with the inherited
    // name in its own inner braces first.
    double valor, esperado;
};

class TruncarTest : public ::testing::TestWithParam<TruncarCase>
{
};

TEST_P(TruncarTest, ArredondaPelaTerceiraCasa)
{
    EXPECT_NEAR(pedido::Truncar(GetParam().valor), GetParam().esperado, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Exemplos, TruncarTest,
                         ::testing::Values(TruncarCase{{"Sobe"}, 2.345, 2.35},
                                           TruncarCase{{"Desce"}, 2.344, 2.34},
                                           TruncarCase{{"VaiAoInteiro"}, 1.999, 2},
                                           TruncarCase{{"NegativoCorta"}, -2.345, -2.34}),
                         casetable::CaseName);

// The per-order limit over the customer's and the network's limits.
struct LimitePedidoCase : casetable::NamedCase
{
    // The limit in force is both the expected result of the first rule and the input of the
    // second, so a failure in LimiteEmVigor does not carry over into the check of the excess.
    double cliente, rede, emVigor;
    bool ultrapassa; // with an order of 800 and 300 pending
};

class LimitePedidoTest : public ::testing::TestWithParam<LimitePedidoCase>
{
};

TEST_P(LimitePedidoTest, LimiteEmVigorEExcesso)
{
    const LimitePedidoCase &c = GetParam();
    EXPECT_EQ(pedido::LimiteEmVigor(c.cliente, c.rede), c.emVigor);
    EXPECT_EQ(pedido::UltrapassaLimitePedido(c.emVigor, 800, 300), c.ultrapassa);
}

// A negative customer limit gives 0 and shuts out the network's limit as well; a customer limit of
// 0 falls back to the network's; a positive one wins even when the network's is higher, as with
// 1000 against 5000. A limit in force of 0 means no limit. The order counts as 800 + 300 = 1100,
// which exceeds 1000 but not 1200.
INSTANTIATE_TEST_SUITE_P(
    Limites, LimitePedidoTest,
    ::testing::Values(LimitePedidoCase{{"ClienteNegativoRedeZero"}, -1, 0, 0, false},
                      LimitePedidoCase{{"ClienteNegativoRedeComLimite"}, -1, 1000, 0, false},
                      LimitePedidoCase{{"ClienteZeroRedeZero"}, 0, 0, 0, false},
                      LimitePedidoCase{{"ClienteZeroRedeComLimite"}, 0, 1000, 1000, true},
                      LimitePedidoCase{{"ClienteComLimiteRedeZero"}, 1200, 0, 1200, false},
                      LimitePedidoCase{{"ClienteComLimiteRedeComLimite"}, 1000, 5000, 1000, true}),
    casetable::CaseName);

struct LimiteDiaCase : casetable::NamedCase
{
    double limite, dia, pedido, pendente;
    bool ultrapassa;
};

class LimiteDiaTest : public ::testing::TestWithParam<LimiteDiaCase>
{
};

// The three amounts are added and compared with the limit: 900 + 50 + 60 = 1010 exceeds 1000,
// while 900 + 50 + 40 = 990 does not. A day already at 1000 refuses even 0.01 more. A limit of 0
// switches the rule off, so a total of 5200 passes.
TEST_P(LimiteDiaTest, DiaMaisPedidoMaisPendente)
{
    const LimiteDiaCase &c = GetParam();
    EXPECT_EQ(pedido::UltrapassaLimiteDia(c.limite, c.dia, c.pedido, c.pendente), c.ultrapassa);
}

INSTANTIATE_TEST_SUITE_P(
    Dias, LimiteDiaTest,
    ::testing::Values(LimiteDiaCase{{"NovecentosMaisCinquentaMaisSessenta"}, 1000, 900, 50, 60, true},
                      LimiteDiaCase{{"NovecentosMaisCinquentaMaisQuarenta"}, 1000, 900, 50, 40, false},
                      LimiteDiaCase{{"DiaNoLimiteRecusaQualquerAcrescimo"}, 1000, 1000, 0, 0.01, true},
                      LimiteDiaCase{{"DiaAcimaDoLimite"}, 1000, 1200, 0, 10, true},
                      LimiteDiaCase{{"SemLimite"}, 0, 5000, 100, 100, false}),
    casetable::CaseName);

struct BloqueioCase : casetable::NamedCase
{
    // Both are flags, 1 for blocking and 0 for not blocking: one from the order's category, the
    // other from the customer.
    int categoria, cliente;
    double pendente;
    bool bloqueia; // available 100
};

class BloqueioTest : public ::testing::TestWithParam<BloqueioCase>
{
};

// Blocking needs both flags at 1 and a pending value strictly above what is available. With 100
// available, 150 blocks, 100 still passes, and clearing either flag lets the 150 through.
TEST_P(BloqueioTest, PrecisaDasDuasMarcasEDoExcesso)
{
    const BloqueioCase &c = GetParam();
    EXPECT_EQ(pedido::BloqueiaPorCredito(c.categoria, c.cliente, c.pendente, 100), c.bloqueia);
}

INSTANTIATE_TEST_SUITE_P(Bloqueios, BloqueioTest,
                         ::testing::Values(BloqueioCase{{"TudoBloqueia"}, 1, 1, 150, true},
                                           BloqueioCase{{"CategoriaNaoBloqueia"}, 0, 1, 150, false},
                                           BloqueioCase{{"ClienteNaoBloqueia"}, 1, 0, 150, false},
                                           BloqueioCase{{"SemExcesso"}, 1, 1, 100, false}),
                         casetable::CaseName);

// Which item buttons an opening enables (add, change, delete; '-' unchanged).
struct BotoesCase : casetable::NamedCase
{
    pedido::FatosBotoesItens fatos;
    const char *esperado;
};

class BotoesTest : public ::testing::TestWithParam<BotoesCase>
{
};

// Turns the three optional answers into a short text, so that a failed case prints the whole state
// at once: S for enable, N for disable, and a dash when the rule gives no answer and the button
// stays as it was.
std::string Estados(const pedido::BotoesItens &b)
{
    auto um = [](const std::optional<bool> &e) { return e ? (*e ? 'S' : 'N') : '-'; };
    // The braces build the string from its three characters, in the order add, change, delete,
    // which the expected texts in the cases follow.
    return {um(b.adiciona), um(b.altera), um(b.exclui)};
}

TEST_P(BotoesTest, RegraDosBotoesDeItens)
{
    EXPECT_EQ(Estados(pedido::RegraBotoesItens(GetParam().fatos)), GetParam().esperado);
}

// The parameters are ordered by how often the cases vary them, not as in the braces below, where
// the calculation comes first. The defaults describe an approved, open order with no seal, not
// reinvoiced and with nothing shipped, so each case spells out just what differs.
pedido::FatosBotoesItens Fatos(const char *forma, const char *origem, bool semLacre = true, int modo = 0,
                               int refaturado = 0, double expedido = 0, const char *situacao = "Aprovado",
                               const char *condicao = "ABERTO", const char *calculo = "")
{
    // The values are matched by position. Several neighbours share a type, so swapping two of them
    // would still compile and quietly test another situation.
    return {QString::fromLatin1(calculo),
            QString::fromLatin1(forma),
            QString::fromLatin1(origem),
            QString::fromLatin1(situacao),
            QString::fromLatin1(condicao),
            semLacre,
            modo,
            refaturado,
            expedido};
}

// Cases are best read in pairs that differ in one fact. A shipped quantity of 2 turns SSS into
// SSN, taking away only the delete button. Reinvoicing a sealed order in manual mode turns SSS
// into N-N, where the change button is left alone. METODO_C turns the same facts that give SSS
// into three dashes.
INSTANTIATE_TEST_SUITE_P(
    Regras, BotoesTest,
    ::testing::Values(
        BotoesCase{{"R_BoletimNaoFaturado"}, Fatos("R", "BO"), "NSS"},
        BotoesCase{{"R_ListaSemLacre"}, Fatos("R", "CA"), "SSS"},
        BotoesCase{{"R_ListaSemLacreItemExpedido"}, Fatos("R", "CA", true, 0, 0, 2), "SSN"},
        BotoesCase{{"R_ComLacreModoManual"}, Fatos("R", "CA", false, 1), "SSS"},
        BotoesCase{{"R_ComLacreModoManualRefaturado"}, Fatos("R", "CA", false, 1, 1), "N-N"},
        BotoesCase{{"R_BoletimFaturado"}, Fatos("R", "BO", true, 0, 0, 0, "Faturado"), "N-N"},
        BotoesCase{{"R_Romaneio"}, Fatos("R", "CO"), "N-N"},
        BotoesCase{{"OutraFaturado"}, Fatos("", "CA", true, 0, 0, 0, "Faturado", "FATURADO"), "N-N"},
        BotoesCase{{"OutraRefaturadoNaLista"}, Fatos("", "CA", true, 0, 1), "N-N"},
        BotoesCase{{"OutraRefaturadoNoBoletim"}, Fatos("", "BO", true, 0, 1), "NSS"},
        BotoesCase{{"OutraListaItemExpedido"}, Fatos("", "CA", true, 0, 0, 1), "SSN"},
        BotoesCase{{"OutraRomaneio"}, Fatos("", "CO"), "N-N"},
        BotoesCase{
            {"MetodoCNaoMuda"}, Fatos("R", "CA", true, 0, 0, 0, "Aprovado", "ABERTO", "METODO_C"), "---"}),
    casetable::CaseName);

// --- Stand-ins ---

class CreditoStandIn : public PedidoFixture
{
};

// A species without any link accepts every condition asked for here. Its first link turns the
// table into a list of what is allowed: after linking condition 2, condition 1 is refused. The
// first query therefore has to run before the insert.
TEST_F(CreditoStandIn, EspeciePermitidaPelaCondicaoOuSemVinculo)
{
    const char *sql = "SELECT TELVO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(:E, :C) FROM DUAL";
    EXPECT_EQ(db.value(sql, {{"E", num(1)}, {"C", num(1)}}).number, 1); // no link at all
    db.insert("TELVO_FIN.ESPECIE_COBRANCA_CONDICAO",
              {{"ID_ESPECIE_COBRANCA", num(1)}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(2)}});
    EXPECT_EQ(db.value(sql, {{"E", num(1)}, {"C", num(2)}}).number, 1);
    EXPECT_EQ(db.value(sql, {{"E", num(1)}, {"C", num(1)}}).number, 0);
}

TEST_F(CreditoStandIn, VencimentosDaEntregaPelasParcelas)
{
    // The instalments go in with the longer term first, so the expected text also proves that the
    // dates come out in ascending order: 1 June plus 28 days is 29 June, plus 35 days is 6 July.
    for (int dias : {35, 28})
        db.insert("TELVO_VEN.CONDICAO_PAGAMENTO_PARCELA",
                  {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)}, {"DIAS", num(dias)}});
    const auto v = db.value("SELECT TELVO_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS(:D, 1, 1) FROM DUAL",
                            {{"D", testdb::date(2024, 6, 1)}});
    EXPECT_EQ(v.bytes, "29/06/2024 - 06/07/2024");
}

// Each figure has a row that must count and, for debt and pending orders, one that must not. The
// title of 300 has a settlement date, so the debt stays at 700 rather than 1000. Order 11 is in
// situation F, so only the 100 of order 10 is pending.
TEST_F(CreditoStandIn, FigurasDoCliente)
{
    db.exec("UPDATE TELVO_FIN.CLIENTE SET LIMITE_CREDITO = 5000");
    db.insert("TELVO_FIN.TITULO_RECEBER",
              {{"ID_TITULO_RECEBER", num(1)}, {"CODIGO_CLIENTE", num(100)}, {"VALOR", num(700)}});
    db.insert("TELVO_FIN.TITULO_RECEBER", {{"ID_TITULO_RECEBER", num(2)},
                                           {"CODIGO_CLIENTE", num(100)},
                                           {"VALOR", num(300)},
                                           {"DATA_BAIXA", testdb::date(2024, 5, 1)}});
    Pedido(10, {.situacao = "A"});
    Item(100, 10);
    Pedido(11, {.situacao = "F"});
    Item(110, 11);
    EXPECT_EQ(db.value("SELECT TELVO_FIN.PKG_CLIENTE.LIMITE_CREDITO(100) FROM DUAL").number, 5000);
    EXPECT_EQ(db.value("SELECT TELVO_FIN.PKG_CLIENTE.VALOR_DEBITO(100) FROM DUAL").number, 700);
    EXPECT_EQ(db.value("SELECT TELVO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(100, 0, 0) FROM DUAL").number, 100);
}

// --- The credit in the window ---

class CreditoJanela : public PedidoDetalheFixture
{
protected:
    // Sets up the figures that the window tests rely on: a limit of 5000, less 700 of open debt
    // and 100 for order 10, leaves 4200 available. The customer's own blocking flag is set here;
    // tests that expect a credit block add the category's flag themselves.
    CreditoJanela()
    {
        db.exec("UPDATE TELVO_FIN.CLIENTE SET LIMITE_CREDITO = 5000, BLOQUEIO_LIMITE = 1, CGC = '222'");
        db.insert("TELVO_FIN.TITULO_RECEBER",
                  {{"ID_TITULO_RECEBER", num(1)}, {"CODIGO_CLIENTE", num(100)}, {"VALOR", num(700)}});
        Pedido(10, {.situacao = "A", .fechado = 0});
        Item(100, 10);
    }

    // Turns on the replicated credit. The tests call it before Altera, because the opening already
    // runs a refresh. A failure code makes the history refresh go wrong: E raises an exception and
    // Z makes it answer 0. Without a code the refresh succeeds and writes one history row.
    void Replicado(const char *falha = nullptr)
    {
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_LIMITE_CREDITO_RPL = 1");
        if (falha)
            db.exec("UPDATE TELVO_FIN.CLIENTE SET FALHA_HISTORICO_CREDITO = :F", {{"F", text(falha)}});
    }

    TField *Credito(TF_DigitacaoPedidoDetalhe &j, const char *coluna)
    {
        return j.Q_Credito_Cliente->FieldByName(QString::fromLatin1(coluna));
    }
};

TEST_F(CreditoJanela, FigurasVivas)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // A failed ASSERT returns from the lambda only, but that is enough to skip the field reads
        // below, which need an open query.
        ASSERT_TRUE(j.Q_Credito_Cliente->Active());
        EXPECT_EQ(Credito(j, "VALOR_CREDITO_TOTAL")->AsFloat(), 5000);
        EXPECT_EQ(Credito(j, "VALOR_DEBITO_FINANCEIRO")->AsFloat(), 700);
        EXPECT_EQ(Credito(j, "VALOR_DEBITO_PEDIDOS_PENDENTES")->AsFloat(), 100);
        // 5000 - 700 - 100 = 4200. The order being edited is itself part of the pending 100.
        EXPECT_EQ(Credito(j, "VALOR_DISPONIVEL")->AsFloat(), 4200);
        EXPECT_EQ(Credito(j, "OBSERVACAO_ATUALIZACAO")->AsString(), QStringLiteral(" "));
        EXPECT_EQ(j.dbSaldoC->Caption(), QStringLiteral("4.200,00"));
        EXPECT_FALSE(j.btnAtualizaLimiteCredito->isVisibleTo(&j));
        j.B_Sair->Click();
    });
}

// The refreshes of the item posts keep the query's text, and so its prepared
// statement, until the window turns to the other source; the shown pending
// figure is the one the balance counts.
TEST_F(CreditoJanela, RefreshesSetTheCreditTextOnlyWhenTheSourceChanges)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        int textos = 0;
        // Counts every change notice of the SQL text, not just the refreshes that caused one.
        // Building the text in several steps would raise the count and fail the test, even with
        // the right final text.
        j.Q_Credito_Cliente->SQL->OnChange = [&textos](TStrings *) { ++textos; };
        j.AtualizaCreditoCliente();
        j.AtualizaCreditoCliente();
        EXPECT_EQ(textos, 0);
        EXPECT_EQ(Credito(j, "VALOR_DEBITO_PED_EXIBICAO")->AsFloat(), 100);
        EXPECT_EQ(Credito(j, "VALOR_DISPONIVEL_EXIBICAO")->AsFloat(), 4200);
        // Changing the window's own flag, not the parameter table, switches the source while the
        // window is open. The first refresh after it sets the new text and the second finds it in
        // place, so the count rises by one; turning back adds one more.
        j.vUtilizaLimiteCreditoRpl = Variant(1);
        j.AtualizaCreditoCliente();
        j.AtualizaCreditoCliente();
        EXPECT_EQ(textos, 1);
        j.vUtilizaLimiteCreditoRpl = Variant(0);
        j.AtualizaCreditoCliente();
        EXPECT_EQ(textos, 2);
        EXPECT_EQ(Credito(j, "VALOR_DISPONIVEL")->AsFloat(), 4200);
        // The handler holds a reference to a local of this lambda, while the window lives on after
        // it, so it has to be detached before the lambda ends.
        j.Q_Credito_Cliente->SQL->OnChange = nullptr;
        j.B_Sair->Click();
    });
}

// The refresh answers 0 on each try, so no history row exists. The window still counts the refresh
// as done, shows a balance of 0 instead of the live 4200, and marks both the note and the balance
// in red.
TEST_F(CreditoJanela, ReplicadoSemHistoricoDizDesatualizado)
{
    Replicado("Z");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_TRUE(j.vExecutouAtualizacaoLimiteCredCliente);
        EXPECT_EQ(Credito(j, "OBSERVACAO_ATUALIZACAO")->AsString(),
                  QStringLiteral("LIMITE DESATUALIZADO!!!"));
        EXPECT_EQ(Credito(j, "SITUACAO_ATUALIZACAO")->AsInteger(), 0);
        EXPECT_EQ(Credito(j, "VALOR_DISPONIVEL")->AsFloat(), 0);
        EXPECT_EQ(j.dbObsAtualizacaoLimiteCredito->Font()->Color(), clRed);
        EXPECT_EQ(j.dbSaldoC->Font()->Color(), clRed);
        EXPECT_TRUE(j.btnAtualizaLimiteCredito->isVisibleTo(&j));
        j.B_Sair->Click();
    });
    EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_LIMITE_CREDITO_RPL"), 0);
}

TEST_F(CreditoJanela, ReplicadoComHistoricoAtualizado)
{
    Replicado();
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_TRUE(
            Credito(j, "OBSERVACAO_ATUALIZACAO")->AsString().startsWith(QStringLiteral("Atualizado em ")));
        EXPECT_EQ(Credito(j, "VALOR_CREDITO_TOTAL")->AsFloat(), 5000);
        // The history's debit less the order on screen.
        EXPECT_EQ(Credito(j, "VALOR_DEBITO_TOTAL")->AsFloat(), 700);
        // The balance still takes off the 100 of the order on screen, although the debit shown
        // above leaves it out: 5000 - 700 - 100 = 4200.
        EXPECT_EQ(Credito(j, "VALOR_DISPONIVEL")->AsFloat(), 4200);
        EXPECT_EQ(j.dbObsAtualizacaoLimiteCredito->Font()->Color(), clBlack);
        EXPECT_EQ(j.dbSaldoC->Font()->Color(), clNavy);
        j.B_Sair->Click();
    });
    EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_LIMITE_CREDITO_RPL"), 1);
}

// The credit button: its first question, and on a customer refreshed already
// in this window the second one, which alone decides whether it runs again.
struct BotaoCreditoCase : casetable::NamedCase
{
    // Answers in the order the questions appear. They are queued before the click, because the
    // dialogs run inside it.
    std::vector<int> respostas;
    int historicos; // history rows afterwards (one from the opening)
    int perguntas;
};

class BotaoCreditoTest : public CreditoJanela, public ::testing::WithParamInterface<BotaoCreditoCase>
{
};

TEST_P(BotaoCreditoTest, PerguntasDoBotao)
{
    const BotaoCreditoCase &c = GetParam();
    Replicado();
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // The opening must already have written its one row. That earlier refresh is what brings
        // up the second question, and it is the base for the row counts in the cases.
        ASSERT_EQ(db.count("TELVO_VEN.HISTORICO_LIMITE_CREDITO_RPL"), 1);
        for (int r : c.respostas)
            dialogs.Answer(r);
        j.btnAtualizaLimiteCredito->Click();
        EXPECT_EQ(dialogs.Texts().size(), c.perguntas);
        EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_LIMITE_CREDITO_RPL"), c.historicos);
        EXPECT_TRUE(j.Q_Credito_Cliente->Active());
        j.B_Sair->Click();
    });
}

// A No to the first question ends it after one question. Yes then No asks twice and leaves the
// single row of the opening; only Yes twice adds a second row.
INSTANTIATE_TEST_SUITE_P(Botao, BotaoCreditoTest,
                         ::testing::Values(BotaoCreditoCase{{"NaoSincroniza"}, {mrNo}, 1, 1},
                                           BotaoCreditoCase{{"NaoDeNovo"}, {mrYes, mrNo}, 1, 2},
                                           BotaoCreditoCase{{"SimDeNovo"}, {mrYes, mrYes}, 2, 2}),
                         casetable::CaseName);

// Even after a Yes, a blank customer stops the refresh: a message takes the second queued answer,
// and the history keeps just the row from the opening.
TEST_F(CreditoJanela, BotaoSemClientePedeOCliente)
{
    Replicado();
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.DBEdit4->SetEnabled(true);
        j.DBEdit4->SetText(QString());
        dialogs.Answer(mrYes).Answer(mrOk);
        j.btnAtualizaLimiteCredito->Click();
        EXPECT_EQ(dialogs.Texts().last(),
                  "É necessário informar o cliente para poder atualizar a Situação !!");
        EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_LIMITE_CREDITO_RPL"), 1);
        // Drops the edit with the emptied customer before leaving, so that the order is not saved
        // without one.
        j.Lista()->MainTable->Cancel();
        j.B_Sair->Click();
    });
}

// The refresh's tries: an exception pauses and tries again, an answer of 0
// tries again at once, three tries at most.
struct TentativaCase : casetable::NamedCase
{
    const char *falha;
    bool corrigeNaPausa; // the failure goes away during the first pause
    int pausas, historicos;
};

class TentativaTest : public CreditoJanela, public ::testing::WithParamInterface<TentativaCase>
{
};

TEST_P(TentativaTest, TentaAteTresVezes)
{
    const TentativaCase &c = GetParam();
    Replicado();
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // Taken after the opening, whose refresh succeeded because the failure is set only on the
        // next line. The cases count rows from here on.
        const auto antes = db.count("TELVO_VEN.HISTORICO_LIMITE_CREDITO_RPL");
        db.exec("UPDATE TELVO_FIN.CLIENTE SET FALHA_HISTORICO_CREDITO = :F", {{"F", text(c.falha)}});
        int pausas = 0;
        // Takes the place of the real wait, so the test does not sleep, and gives it a moment
        // between two tries at which to repair the failure.
        j.Pausa = [&](int ms) {
            EXPECT_EQ(ms, 1000);
            if (++pausas == 1 && c.corrigeNaPausa)
                db.exec("UPDATE TELVO_FIN.CLIENTE SET FALHA_HISTORICO_CREDITO = NULL");
        };
        // The opening has already marked the refresh as done; clearing the mark makes the next
        // call try again.
        j.vExecutouAtualizacaoLimiteCredCliente = false;
        j.AtualizaCreditoCliente();
        EXPECT_EQ(pausas, c.pausas);
        EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_LIMITE_CREDITO_RPL") - antes, c.historicos);
        // The mark is set whatever the outcome, even after three failed tries, and the credit
        // query is open again in each case.
        EXPECT_TRUE(j.vExecutouAtualizacaoLimiteCredCliente);
        EXPECT_TRUE(j.Q_Credito_Cliente->Active());
        j.B_Sair->Click();
    });
}

// With a lasting exception there are three pauses, so the last try is followed by one too. When
// the failure goes away in the first pause, the second try writes the row: one pause, one row.
// Answers of 0 use up the tries without any pause.
INSTANTIATE_TEST_SUITE_P(Tentativas, TentativaTest,
                         ::testing::Values(TentativaCase{{"ExcecaoSempre"}, "E", false, 3, 0},
                                           TentativaCase{{"ExcecaoDepoisAtualiza"}, "E", true, 1, 1},
                                           TentativaCase{{"ZeroTresVezesSemPausa"}, "Z", false, 0, 0}),
                         casetable::CaseName);

// The refresh has to join a transaction that is already open. Its row is visible inside it, and
// the rollback must remove both that row and the caller's own change to the order; a commit within
// the refresh would make them permanent.
TEST_F(CreditoJanela, AtualizacaoDentroDaTransacaoDeQuemChamaNaoAComete)
{
    Replicado();
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        const auto antes = db.count("TELVO_VEN.HISTORICO_LIMITE_CREDITO_RPL");
        database.StartTransaction();
        db.exec("UPDATE TELVO_VEN.PEDIDO SET PEDIDO_CLIENTE = 'METADE' WHERE SEQUENCIAL_PEDIDO = 10");
        j.vExecutouAtualizacaoLimiteCredCliente = false;
        j.AtualizaCreditoCliente();
        EXPECT_TRUE(database.InTransaction()) << "the refresh committed its caller's transaction";
        EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_LIMITE_CREDITO_RPL") - antes, 1);
        database.Rollback();
        EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_LIMITE_CREDITO_RPL"), antes);
        EXPECT_TRUE(
            db.value("SELECT PEDIDO_CLIENTE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10").isNull());
        j.B_Sair->Click();
    });
}

// Everything else speaks for a refusal: both blocking flags are set, the order limit is 10 and the
// pending value is far above the 4200 available. The card species alone makes both checks answer
// false.
TEST_F(CreditoJanela, CartaoNuncaBloqueado)
{
    db.exec("UPDATE TELVO_FIN.ESPECIE_COBRANCA SET TIPO = 'CT'");
    db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1");
    db.exec("UPDATE TELVO_FIN.CLIENTE SET LIMITE_PEDIDO = 10");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_FALSE(j.UltrapassouLimiteCredito(false, 1e9));
        EXPECT_FALSE(j.UltrapassouLimitePedido(1e9));
        j.B_Sair->Click();
    });
}

// Only an excess refuses: 4200.01 is over the available 4200, while exactly 4200 passes. The
// checks also leave the available balance in the item's LIMITE_CREDITO_CLIENTE, and that unsaved
// item edit is cancelled before leaving.
TEST_F(CreditoJanela, BloqueioDeCreditoNaJanela)
{
    db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_TRUE(j.UltrapassouLimiteCredito(false, 4200.01));
        EXPECT_FALSE(j.UltrapassouLimiteCredito(false, 4200));
        EXPECT_TRUE(j.UltrapassouLimiteCredito(true, 4300));
        EXPECT_EQ(j.Q_Item_Pedido->FieldByName("LIMITE_CREDITO_CLIENTE")->AsFloat(), 4200);
        j.Q_Item_Pedido->Cancel();
        j.B_Sair->Click();
    });
}

// The order's own 100 counts with the pending value: 100 + 60 = 160 exceeds 150, while 100 + 50 =
// 150 just reaches it and passes.
TEST_F(CreditoJanela, LimitePorPedidoNaJanela)
{
    db.exec("UPDATE TELVO_FIN.CLIENTE SET LIMITE_PEDIDO = 150");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_TRUE(j.UltrapassouLimitePedido(60)); // 100 on the order
        EXPECT_FALSE(j.UltrapassouLimitePedido(50));
        j.B_Sair->Click();
    });
}

// The day limit of 1000: this order holds 50, other orders of the day add up.
class LimiteDiaJanela : public CreditoJanela
{
protected:
    // Runs after the base constructor, which created order 10. Its ten units at 5 bring the order
    // down to 50, and type D turns the customer's order limit of 1000 into a limit for the day.
    LimiteDiaJanela()
    {
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 5 WHERE SEQUENCIAL_PEDIDO = 10");
        db.exec("UPDATE TELVO_FIN.CLIENTE SET LIMITE_PEDIDO = 1000, TIPO_LIMITE_PEDIDO = 'D'");
    }

    // Another order of the day by `cliente` worth `valor`.
    void OutroPedido(double chave, double cliente, double valor, const char *situacao = "A")
    {
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(chave)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"CODIGO_CLIENTE", num(cliente)},
                                       {"SITUACAO", text(situacao)},
                                       {"DATA_EMISSAO", testdb::date(2024, 5, 22, 15)}});
        // Ten units at a tenth of the value give the order its full worth, for example 10 x 90 =
        // 900. The item key is ten times the order key, so order 11 gets item 110; each call needs
        // a new order key, other than 10.
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(chave * 10)},
                                            {"SEQUENCIAL_PEDIDO", num(chave)},
                                            {"SEQUENCIAL_PRODUTO", num(7)},
                                            {"TIPO_UNIDADE_MEDIDA", text("U")},
                                            {"QUANTIDADE", num(10)},
                                            {"VALOR_UNITARIO", num(valor / 10)}});
    }

    // Opens the order afresh for each question, so one test can ask with several pending values.
    // The answer leaves the lambda through the captured variable.
    bool Ultrapassa(double pendente)
    {
        bool resultado = false;
        Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
            resultado = j.UltrapassouLimiteDia(pendente);
            j.B_Sair->Click();
        });
        // Lets go of the list window, so that the next call starts from a new one.
        lista.reset();
        return resultado;
    }
};

// 900 + 50 + 60 = 1010 is over the limit and 900 + 50 + 40 = 990 is not. Were the cancelled 5000
// counted, the second check would fail.
TEST_F(LimiteDiaJanela, NovecentosDoDiaMaisPedidoMaisPendente)
{
    OutroPedido(11, 100, 900);
    OutroPedido(12, 100, 5000, "C"); // cancelled orders do not count
    EXPECT_TRUE(Ultrapassa(60));
    EXPECT_FALSE(Ultrapassa(40));
}

TEST_F(LimiteDiaJanela, DiaJaNoLimiteRecusaQualquerAcrescimo)
{
    OutroPedido(11, 100, 1000);
    EXPECT_TRUE(Ultrapassa(0.01));
}

TEST_F(LimiteDiaJanela, LimiteDaRedeContaPedidosDaRede)
{
    // With a limit of 0 the customer falls back to the network's, found through the head office
    // number 111, which is customer 300 with 1000. This update has no WHERE, so it must come
    // before the inserts; after them it would clear that limit and pull customer 400 into the
    // network.
    db.exec("UPDATE TELVO_FIN.CLIENTE SET LIMITE_PEDIDO = 0, CGC_MATRIZ = '111'");
    db.insert("TELVO_FIN.CLIENTE",
              {{"CODIGO_CLIENTE", num(200)}, {"CGC_MATRIZ", text("111")}, {"CGC", text("333")}});
    db.insert("TELVO_FIN.CLIENTE",
              {{"CODIGO_CLIENTE", num(300)}, {"CGC", text("111")}, {"LIMITE_PEDIDO", num(1000)}});
    db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(400)}, {"CGC", text("444")}});
    OutroPedido(11, 200, 500); // a branch
    OutroPedido(12, 300, 400); // the head office
    OutroPedido(13, 400, 900); // outside the network
    // Branch, head office and this order make 500 + 400 + 50 = 950, so 60 more goes over 1000 and
    // 40 more does not. Counting the 900 of customer 400 would make both answers true.
    EXPECT_TRUE(Ultrapassa(60));
    EXPECT_FALSE(Ultrapassa(40));
}

// The minimum value of the payment species for the representative (50).
class MinimoJanela : public PedidoDetalheFixture
{
protected:
    // The customer's own species rows are removed so that the representative's minimum is the one
    // that applies. One unit at 10.00 puts the order below 50.
    MinimoJanela()
    {
        db.exec("DELETE FROM TELVO_FIN.ESPECIE_COBRANCA_CLIENTE");
        Pedido(10, {.situacao = "A", .fechado = 0});
        Item(100, 10, false, 1); // 10.00
    }
};

// While saving, the message offers no way on: the check aborts by exception, clears the saving
// flag and keeps the window from closing. The item stays in the database.
TEST_F(MinimoJanela, AbaixoDoMinimoAoGravarRecusa)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.GravandoPedido = true;
        dialogs.Answer(mrOk);
        EXPECT_THROW(j.ValidaPedidoMinimo(), EAbort);
        EXPECT_FALSE(j.GravandoPedido);
        EXPECT_FALSE(j.permiteFechar);
        EXPECT_TRUE(j.exibeMensagem);
        // Leaving checks the minimum again; this case is about the check above.
        db.exec("DELETE FROM TELVO_FIN.ESPECIE_COBRANCA_REPRES");
        j.B_Sair->Click();
    });
    EXPECT_EQ(dialogs.Texts().join('|'),
              QStringLiteral(
                  "O Valor do pedido está abaixo do valor mínimo ( 50,00 ) para a Espécie Pagamento ( 1 )!"));
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1);
}

// With sair set, the same message also asks whether to go on typing. OK means yes, so the check
// aborts the exit, clears sair and keeps the item.
TEST_F(MinimoJanela, AoSairOkContinuaDigitando)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.GravandoPedido = true;
        j.sair = true;
        dialogs.Answer(mrOk);
        EXPECT_THROW(j.ValidaPedidoMinimo(), EAbort);
        EXPECT_FALSE(j.sair);
        EXPECT_FALSE(j.permiteFechar);
        // Leaving checks the minimum again; this case is about the check above.
        db.exec("DELETE FROM TELVO_FIN.ESPECIE_COBRANCA_REPRES");
        j.B_Sair->Click();
    });
    EXPECT_TRUE(dialogs.Texts().first().endsWith(QStringLiteral("\rDeseja continuar digitando o pedido?")));
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 1);
}

// Cancel means not going on with the order: the check returns without an exception, allows the
// closing and deletes the items. The order row itself remains, now without items.
TEST_F(MinimoJanela, AoSairCancelaExcluiOsItens)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.FechandoPedido = true;
        j.sair = true;
        dialogs.Answer(mrCancel);
        j.ValidaPedidoMinimo();
        EXPECT_TRUE(j.permiteFechar);
        EXPECT_FALSE(j.FechandoPedido);
        EXPECT_FALSE(j.exibeMensagem);
        // Leaving checks the minimum again; this case is about the check above.
        db.exec("DELETE FROM TELVO_FIN.ESPECIE_COBRANCA_REPRES");
        j.B_Sair->Click();
    });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 0);
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO"), 1);
}

TEST_F(MinimoJanela, ItemExpedidoSemPesoPassaEGrava)
{
    // Marks the item as shipped but with a shipped quantity of 0. The order is still worth 10,
    // below the minimum of 50, so it is this mark that lets it pass.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = 0");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.GravandoPedido = true;
        Campo("PEDIDO_CLIENTE")->SetAsString(QStringLiteral("PC-1"));
        j.ValidaPedidoMinimo();
        EXPECT_EQ(j.qtd_item_expedido, 1);
        EXPECT_TRUE(j.permiteFechar);
        // The order is in edit state after the check, and the typed PC-1 must be in the database
        // once the window has closed. The minimum stays in force here, unlike in the other tests
        // of this group, so leaving has to pass it too without a message.
        EXPECT_EQ(lista->MainTable->State(), dsEdit);
        j.B_Sair->Click();
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(db.value("SELECT PEDIDO_CLIENTE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10").bytes,
              "PC-1");
}

TEST_F(MinimoJanela, QuantidadeDeItens)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_EQ(j.QuantidadeItensPedido(10), 1);
        // An order key that does not exist counts as 0 items, not as an error.
        EXPECT_EQ(j.QuantidadeItensPedido(99), 0);
        // Leaving checks the minimum again; this case is about the check above.
        db.exec("DELETE FROM TELVO_FIN.ESPECIE_COBRANCA_REPRES");
        j.B_Sair->Click();
    });
}

} // namespace
