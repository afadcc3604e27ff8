/*
 * Tests the rules for saving, closing and deleting a return report, calling them directly without
 * a window but with a database behind them. Most tests store rows first, then take a valid header
 * from NovoPorPedido(), spoil one part of it and pass it with a Contexto() to ValidaCabecalho. The
 * result tells a refusal with its message from a user who gave up at a question and from
 * acceptance. The check also writes to the header it is given, so some tests read its steps
 * afterwards. The rest compare the rules with what the database itself computes, and follow how
 * much of an order, coupon or invoice is left to return.
 */
#include "BoletimFixture.h"

#include "BoletimRegras.h"
#include "BoletimSQL.h"
#include "Rotinas.h"

#include "TField.h"
#include "TQuery.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using boletim::Cabecalho;
using boletim::ContextoValidacao;
using boletim::Flags;

namespace {

// --- Derived state and the four pending texts ---------------------------

struct EstadoCase : casetable::NamedCase
{
    // The cases give the values in this order: financial, physical reception required, goods
    // received, entry invoice, re-invoicing, and PendenteRefaturamento. A 1 in the last one
    // settles the re-invoicing in spite of its name: {1, 1, 1, 1, 1, 0} is open and {1, 1, 1, 1,
    // 1, 1} is closed.
    Flags flags;
    bool fechado;
    // "SIM" means the step is still pending and "NÃO" that nothing is left to do for it, be it
    // done or not required.
    const char *financeiro, *notaEntrada, *recepcao, *refaturamento;
};

class EstadoTest : public BoletimFixture, public ::testing::WithParamInterface<EstadoCase>
{
};

// The rule and the list query must agree: the texts the grid shows and the
// state filter both come from the query.
TEST_P(EstadoTest, RuleAndListQueryAgreeOnStateAndTexts)
{
    const EstadoCase &c = GetParam();
    const auto textos = boletim::TextosPendencia(c.flags);
    EXPECT_EQ(boletim::Fechado(c.flags), c.fechado);
    EXPECT_EQ(textos.Financeiro, QString::fromUtf8(c.financeiro));
    EXPECT_EQ(textos.NotaEntrada, QString::fromUtf8(c.notaEntrada));
    EXPECT_EQ(textos.Recepcao, QString::fromUtf8(c.recepcao));
    EXPECT_EQ(textos.Refaturamento, QString::fromUtf8(c.refaturamento));

    const Flags &f = c.flags;
    // The same flags are now stored as a report, so the query derives its state and texts from the
    // columns while the rule above derived them from the struct.
    Boletim(1, 100, 10, "P",
            {f.Financeiro, f.GeraRecepcaoFisica, f.RecepcaoFisica, f.NotaEntrada, f.Refaturamento,
             f.PendenteRefaturamento});
    // Situation 0 must list closed reports and 1 open ones, so the report has to appear in exactly
    // one of the two rounds. An open report is expected absent for 0 and present for 1. The texts
    // are compared in the round that lists it.
    for (int situacao : {0, 1}) {
        TQuery q;
        q.DatabaseName = QStringLiteral("Data_Base");
        q.SQL->SetText(boletim::SqlListaBoletins());
        q.ParamByName("CODIGO_EMPRESA")->SetValue(Variant(1));
        // Zero does not narrow the list: the stored report belongs to customer 100 and must still
        // be found.
        q.ParamByName("CODIGO_CLIENTE")->SetValue(Variant(0));
        q.ParamByName("SITUACAO")->SetValue(Variant(situacao));
        q.ParamByName("PERIODO")->SetValue(Variant(0));
        q.Open();
        const bool listado = !q.IsEmpty();
        EXPECT_EQ(listado, (situacao == 0) == c.fechado) << "situacao " << situacao;
        if (listado) {
            EXPECT_EQ(q.FieldByName("DESC_FINANCEIRO")->AsString(), textos.Financeiro);
            EXPECT_EQ(q.FieldByName("DESC_NOTA_ENTRADA")->AsString(), textos.NotaEntrada);
            EXPECT_EQ(q.FieldByName("RECEPCAO")->AsString(), textos.Recepcao);
            EXPECT_EQ(q.FieldByName("DESC_RAFATURAMENTO")->AsString(), textos.Refaturamento);
        }
    }
}

// A report is closed when none of its four texts is "SIM". With reception not required, {1, 0, 0,
// 1, 0, 0} is closed although the goods were not received. {0, 0, 0, 1, 1, 1} is open for the
// financial step alone, as its re-invoicing is already settled.
INSTANTIATE_TEST_SUITE_P(
    Flags, EstadoTest,
    ::testing::Values(
        EstadoCase{{"NovoTudoPendente"}, {0, 1, 0, 0, 0, 0}, false, "SIM", "SIM", "SIM", "NÃO"},
        EstadoCase{{"TudoFeito"}, {1, 1, 1, 1, 0, 0}, true, "NÃO", "NÃO", "NÃO", "NÃO"},
        EstadoCase{{"SemRecepcaoFisicaIgnoraRecebido"}, {1, 0, 0, 1, 0, 0}, true, "NÃO", "NÃO", "NÃO", "NÃO"},
        EstadoCase{{"RefaturamentoPendente"}, {1, 1, 1, 1, 1, 0}, false, "NÃO", "NÃO", "NÃO", "SIM"},
        EstadoCase{{"RefaturamentoLiberado"}, {1, 1, 1, 1, 1, 1}, true, "NÃO", "NÃO", "NÃO", "NÃO"},
        EstadoCase{{"FaltaNotaEntrada"}, {1, 1, 1, 0, 0, 0}, false, "NÃO", "SIM", "NÃO", "NÃO"},
        EstadoCase{{"FaltaFinanceiro"}, {0, 0, 0, 1, 1, 1}, false, "SIM", "NÃO", "NÃO", "NÃO"},
        EstadoCase{{"FaltaRecepcao"}, {1, 1, 0, 1, 0, 0}, false, "NÃO", "NÃO", "SIM", "NÃO"}),
    casetable::CaseName);

// --- Header checks before a save ------------------------------------------

Cabecalho NovoPorPedido()
{
    // A header that passes the checks on the fixture's data, so that a refusal in a test comes
    // from the one thing the test changed. Id 50 is not stored beforehand, which makes the reports
    // 1 and 7 that tests add count as other reports of the same order.
    Cabecalho c;
    c.Id = Variant(50);
    c.Data = TDateTime(45432); // 2024-05-20
    c.CodigoCliente = Variant(100);
    c.SequencialPedido = Variant(10);
    c.CodigoMotivo = Variant(1);
    c.CodigoEmpresa = 1;
    return c;
}

ContextoValidacao Contexto(bool novo = true)
{
    ContextoValidacao ctx;
    ctx.Novo = novo;
    // Version 2 of stock control makes the physical return compulsory; a case that clears
    // GeraRecepcaoFisica is refused on this ground.
    ctx.VersaoControleEstoque = 2;
    // The server's clock carries a time of day, .4 being 09:36, while the header's date is a whole
    // number. A report dated 45432 must pass as today and one dated 45433 must be refused.
    ctx.HojeServidor = TDateTime(45432.4);
    // Questions are answered yes by default so that they do not stop a check on its way to a later
    // step; a test about the question itself puts its own function here.
    ctx.Pergunta = [](const QString &) { return true; };
    return ctx;
}

// One case per step of the checks, in their order.
struct RecusaCase : casetable::NamedCase
{
    // Stores the rows the case needs and may be left null; it runs before the header is built.
    std::function<void(BoletimFixture &)> dados;
    // Called without a null check, so a case that leaves the header as it is must pass `nada` and
    // not nullptr.
    std::function<void(Cabecalho &)> muda;
    const char *mensagem;
    // What the record window answers, when the step asks it.
    std::function<void(ContextoValidacao &)> janela = {};
};

// The case functions are not members of the fixture, so the helpers they seed with are made public
// here. They receive the base type and cast it down, which holds because this suite's test passes
// itself.
class RecusaTest : public BoletimFixture, public ::testing::WithParamInterface<RecusaCase>
{
public:
    using BoletimFixture::Boletim;
    using BoletimFixture::ItemBoletim;
    using BoletimFixture::Nota;
    using BoletimFixture::Pedido;
    testdb::TestDatabase &Db() { return db; }
};

// The order is rows, header, header change, context change and then the check. The context change
// comes last because it replaces answers that Contexto() has just set.
TEST_P(RecusaTest, SaveIsRefusedWithItsMessage)
{
    const RecusaCase &c = GetParam();
    if (c.dados)
        c.dados(*this);
    Cabecalho cab = NovoPorPedido();
    c.muda(cab);
    ContextoValidacao ctx = Contexto();
    if (c.janela)
        c.janela(ctx);
    const auto r = boletim::ValidaCabecalho(cab, ctx);
    // An ASSERT, because the next line reads through the optional and must not run when the header
    // was accepted.
    ASSERT_TRUE(r.Recusado.has_value());
    EXPECT_EQ(r.Recusado->Mensagem, QString::fromUtf8(c.mensagem));
}

auto nada = [](Cabecalho &) {};

// Texts are compared in full, with their double and trailing spaces. Since the first step that
// fails decides the message, a case also shows that its header got through the steps before it; a
// step inserted or moved in the rule can therefore change the message of several cases.
INSTANTIATE_TEST_SUITE_P(
    EmOrdem, RecusaTest,
    ::testing::Values(
        RecusaCase{{"PedidoDeOutraEmpresa"},
                   nullptr,
                   [](Cabecalho &c) { c.CodigoEmpresa = 2; },
                   "Operação não permitida! O Pedido informado no B.O. não está cadastrado ou não pertence a "
                   "empresa do B.O."},
        RecusaCase{{"NotaDoPedidoNaoAutorizada"},
                   [](BoletimFixture &f) {
                       // Without a WHERE clause the state reaches every stored invoice, including
                       // the one of order 10.
                       static_cast<RecusaTest &>(f).Db().exec(
                           "UPDATE TELVO_NFE.NOTA_FISCAL SET SITUACAO = 'C'");
                   },
                   nada,
                   "Nota Fiscal do pedido não está Autorizada. Por favor, verifique."},
        RecusaCase{{"PedidoDevolvidoExatamentePorInteiro"},
                   [](BoletimFixture &f) {
                       auto &t = static_cast<RecusaTest &>(f);
                       t.Boletim(1, 100, 10, "P");
                       // The full 100 kg of order item 1 are returned, so nothing is left;
                       // PartlyReturnedOrderStillPassesAndTodayPasses has the other side of this
                       // limit with 99.999.
                       t.ItemBoletim(1, 1, 1, 100.0);
                   },
                   nada,
                   "Operação não permitida! Pedido de Venda informado no B.O. já foi totalmente devolvido!"},
        RecusaCase{{"NovoSemPedido"},
                   nullptr,
                   [](Cabecalho &c) { c.SequencialPedido = Variant(); },
                   "Operação não permitida! Pedido de Venda informado no B.O. já foi totalmente devolvido!"},
        RecusaCase{{"CupomSemNota"},
                   nullptr,
                   [](Cabecalho &c) { c.OpcaoDevolucao = "C"; },
                   "Operação não permitida! Cupom de Venda informado no B.O. já foi totalmente devolvido!"},
        RecusaCase{{"IntegralComParcialNoPedido"},
                   [](BoletimFixture &f) { static_cast<RecusaTest &>(f).Boletim(1, 100, 10, "P"); },
                   [](Cabecalho &c) { c.Operacao = "I"; },
                   "O Boletim não pode ser devolvido \"Integralmente\" já existe Boletim Criado Parcialmente "
                   "para o  Pedido: 10"},
        RecusaCase{{"ReentregaComEntregaPendente"},
                   [](BoletimFixture &f) {
                       // A redelivery is held back by a delivery of the same order in situation P,
                       // so this row is what turns an otherwise valid R report into a refusal.
                       static_cast<RecusaTest &>(f).Db().insert(
                           "TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS",
                           {{"SEQUENCIAL_PEDIDO", testdb::num(10)}, {"SITUACAO", testdb::text("P")}});
                   },
                   [](Cabecalho &c) { c.Operacao = "R"; },
                   "O Pedido 10 de reentrega está com a situação pendente. Por favor, verifique."},
        RecusaCase{{"JaExisteIntegral"},
                   [](BoletimFixture &f) { static_cast<RecusaTest &>(f).Boletim(1, 100, 10, "I"); },
                   nada,
                   "Operação não permitida! Já existe um boletim de Ocorrência Integral para este pedido! "},
        RecusaCase{{"VersaoDoisSemDevolucaoFisica"},
                   nullptr,
                   [](Cabecalho &c) { c.Passos.GeraRecepcaoFisica = 0; },
                   "ATENÇÃO! Para a Versão 2 de Controle de Estoque é obrigatório marcar o campo \"Efetuar "
                   "Devolução Física\"!"},
        RecusaCase{{"SemCliente"},
                   nullptr,
                   [](Cabecalho &c) { c.CodigoCliente = Variant(); },
                   "ATENÇÃO! É necessário informar o código do cliente!"},
        RecusaCase{{"SemMotivo"},
                   nullptr,
                   [](Cabecalho &c) { c.CodigoMotivo = Variant(); },
                   "ATENÇÃO! É necessário informar o código do motivo da devolução!"},
        RecusaCase{
            {"PedidoDeOutroCliente"},
            nullptr,
            nada,
            "Pedido inexistente, com data superior à data informada no boletim ou não pertence ao "
            "Cliente 100!",
            [](ContextoValidacao &ctx) { ctx.PedidoPertence = [](const Cabecalho &) { return false; }; }},
        RecusaCase{{"IntegralSobreParcialDoCupom"},
                   [](BoletimFixture &f) {
                       auto &t = static_cast<RecusaTest &>(f);
                       // The report is stored without an order and then tied to coupon invoice
                       // 500, because a coupon's partial return is found by its invoice. The
                       // header below names the same invoice.
                       t.Boletim(1, 100, 0, "P");
                       t.Db().exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPCAO_DEVOLUCAO = 'C', "
                                   "SEQUENCIAL_NOTA_SAIDA = 500");
                   },
                   [](Cabecalho &c) {
                       c.OpcaoDevolucao = "C";
                       c.Operacao = "I";
                       c.SequencialNotaSaida = Variant(500);
                   },
                   "Não é permitido fazer Devolução Integral para uma Nota de Saída que já possui Devolução "
                   "Parcial! Utilize a Operação Parcial! ",
                   [](ContextoValidacao &ctx) { ctx.Novo = false; }},
        RecusaCase{
            {"CupomSemNotaAoAlterar"},
            nullptr,
            [](Cabecalho &c) { c.OpcaoDevolucao = "C"; },
            "Para Boletins de Opção Devolução de Cupom é necessário informar o Número da Nota de Saída! "
            "Por favor, verifique! ",
            [](ContextoValidacao &ctx) { ctx.Novo = false; }},
        RecusaCase{{"NotaDoCupomNaoEncontrada"},
                   nullptr,
                   [](Cabecalho &c) {
                       c.OpcaoDevolucao = "C";
                       c.SequencialNotaSaida = Variant(500);
                   },
                   "Nota de Saída não encontrada, não pertence ao Cliente Padrão ou Cliente 100!",
                   [](ContextoValidacao &ctx) {
                       // As an edit, the coupon skips the refusal that a new one without a balance
                       // gets, as in the case CupomSemNota, and so reaches the steps about its
                       // invoice.
                       ctx.Novo = false;
                       ctx.NotaSaidaEncontrada = [](const Cabecalho &) { return false; };
                   }},
        RecusaCase{{"NotaDoCupomAutorizada"},
                   nullptr,
                   [](Cabecalho &c) {
                       c.OpcaoDevolucao = "C";
                       c.SequencialNotaSaida = Variant(500);
                   },
                   "Nota Fiscal está Autorizada ou em Contingência. Por favor, verifique.",
                   [](ContextoValidacao &ctx) {
                       ctx.Novo = false;
                       // Answering that the invoice was found carries the check past the refusal
                       // of the case before, on to the state of the invoice.
                       ctx.NotaSaidaEncontrada = [](const Cabecalho &) { return true; };
                   }},
        RecusaCase{
            {"ClienteInativo"},
            nullptr,
            [](Cabecalho &c) { c.CodigoCliente = Variant(400); },
            "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        RecusaCase{{"ArmazemObrigatorio"},
                   nullptr,
                   [](Cabecalho &c) {
                       // Re-invoicing of type A is what makes the warehouse id compulsory. This
                       // case leaves it empty and the next one gives an id that is not found, to
                       // tell the two messages apart.
                       c.Passos.Refaturamento = 1;
                       c.TipoRefaturamento = "A";
                   },
                   "Atenção! É obrigatório informar o Armazem. Por favor verifique."},
        RecusaCase{{"ArmazemInexistente"},
                   nullptr,
                   [](Cabecalho &c) {
                       c.Passos.Refaturamento = 1;
                       c.TipoRefaturamento = "A";
                       c.IdArmazem = Variant(9);
                   },
                   "Atenção! Armazem não localizado. Por favor verifique."},
        RecusaCase{{"DataFutura"},
                   nullptr,
                   [](Cabecalho &c) { c.Data = TDateTime(45433); },
                   "Atenção! A Data do Boletim não pode ser superior a Data do Dia, verifique."}),
    casetable::CaseName);

TEST_F(BoletimFixture, PartlyReturnedOrderStillPassesAndTodayPasses)
{
    Boletim(1, 100, 10, "R");
    // Of the 100 kg sold, 0.001 kg is left, and that is enough to accept another report.
    ItemBoletim(1, 1, 1, 99.999);
    Cabecalho c = NovoPorPedido();
    const auto r = boletim::ValidaCabecalho(c, Contexto());
    // The message is read only when there is a refusal, so that a failure prints its reason
    // without touching an empty optional.
    EXPECT_TRUE(r.Aceito()) << (r.Recusado ? r.Recusado->Mensagem.toStdString() : "");
}

TEST_F(BoletimFixture, IntegralOverPartialPassesWhenEditingAnExistingReport)
{
    Boletim(1, 100, 10, "P");
    ItemBoletim(1, 1, 1, 10);
    Cabecalho c = NovoPorPedido();
    c.Operacao = "I";
    // The partial report is found as another report of the order and asks
    // only with an empty item list; this report is being edited, with items.
    ContextoValidacao ctx = Contexto(false);
    // The stored partial report would count against an integral one, but this report already has
    // items and is being edited, so it is accepted without a question.
    ctx.ItensVazios = false;
    EXPECT_TRUE(boletim::ValidaCabecalho(c, ctx).Aceito());
}

TEST_F(BoletimFixture, SecondPartialReportAsksAndYesSetsTheFlag)
{
    Boletim(7, 100, 10, "P");
    // Header and context are built anew in each round, because the check may write to the header
    // and the second answer must start from the same state.
    for (bool sim : {true, false}) {
        Cabecalho c = NovoPorPedido();
        ContextoValidacao ctx = Contexto(false);
        QString perguntado;
        // The function captures the loop's variables by reference, which is sound because the
        // check calls it within the same round.
        ctx.Pergunta = [&](const QString &p) {
            perguntado = p;
            return sim;
        };
        const auto r = boletim::ValidaCabecalho(c, ctx);
        // The 7 is the number of the report found in the database, not the id 50 of the header
        // being saved.
        EXPECT_EQ(
            perguntado,
            "Já existe o boletim de Ocorrência: 7 com devolução Parcial para este pedido! Deseja Continuar?");
        // The answer sets one of two outcomes: yes marks that another report exists and no marks
        // that the user gave up. Neither is a refusal, so a caller that looked only at Recusado
        // would take a no for consent.
        EXPECT_EQ(r.ExisteOutroBO, sim);
        EXPECT_EQ(r.Desistiu, !sim);
        EXPECT_FALSE(r.Recusado);
    }
}

TEST_F(BoletimFixture, RedeliveryIsClosedOnItsFirstSave)
{
    Cabecalho c = NovoPorPedido();
    c.Operacao = "R";
    const auto r = boletim::ValidaCabecalho(c, Contexto());
    ASSERT_TRUE(r.Aceito());
    // The check itself fills the steps of a redelivery so that none is pending; the test sets only
    // the operation and reads the header back after the call.
    EXPECT_TRUE(boletim::Fechado(c.Passos));
    EXPECT_EQ(boletim::TextosPendencia(c.Passos).Recepcao, "NÃO");
}

TEST_F(BoletimFixture, ReceptionBatchMarksTheGoodsReceived)
{
    // A batch names a stored report.
    Boletim(50, 100, 10, "P");
    // The batch is tied to report 50, the id that the header carries, because the rule looks it up
    // by that id.
    db.insert("TELVO_VEN.LOTE_DEVOLUCAO",
              {{"ID_LOTE_DEVOLUCAO", testdb::num(1)}, {"ID_BOLETIM_OCORRENCIA_DEV", testdb::num(50)}});
    Cabecalho c = NovoPorPedido();
    ASSERT_TRUE(boletim::ValidaCabecalho(c, Contexto()).Aceito());
    // The header came in without this flag, so the 1 was derived from the stored batch during the
    // check.
    EXPECT_EQ(c.Passos.RecepcaoFisica, 1);
}

TEST_F(BoletimFixture, IntegralByOrderWithoutOrderIsRefusedAfterPost)
{
    Cabecalho c = NovoPorPedido();
    c.Operacao = "I";
    c.SequencialPedido = Variant();
    // Runs on the header alone after it was posted: an integral return by order needs an order
    // number, and putting the order back below makes the refusal go away.
    ASSERT_TRUE(boletim::ValidaAposGravar(c));
    EXPECT_EQ(boletim::ValidaAposGravar(c)->Mensagem,
              "A Operação selecionada \"Devolução Integral\" necessita de um pedido! Informe os dados "
              "corretamente ! ");
    c.SequencialPedido = Variant(10);
    EXPECT_FALSE(boletim::ValidaAposGravar(c));
}

struct ExclusaoCase : casetable::NamedCase
{
    const char *operacao;
    bool comItens;
    bool recusada;
};

class ExclusaoTest : public BoletimFixture, public ::testing::WithParamInterface<ExclusaoCase>
{
};

// Items hold back the deletion of a partial report only. Integral and redelivery reports with
// items may be deleted, and so may a partial one without any.
TEST_P(ExclusaoTest, OnlyPartialReportsWithItemsAreKept)
{
    const ExclusaoCase &e = GetParam();
    Boletim(1, 100, 10, e.operacao);
    if (e.comItens)
        ItemBoletim(1, 1, 1, 5);
    Cabecalho c = NovoPorPedido();
    // The id has to be that of the stored report, since the items are looked up by it and the
    // ready-made header carries 50.
    c.Id = Variant(1);
    c.Operacao = e.operacao;
    const auto r = boletim::ValidaExclusao(c);
    EXPECT_EQ(r.has_value(), e.recusada);
    if (r) {
        EXPECT_EQ(r->Mensagem, "Não é possível excluir o Boletim de Ocorrência pois ainda existem itens!");
    }
}

INSTANTIATE_TEST_SUITE_P(Guarda, ExclusaoTest,
                         ::testing::Values(ExclusaoCase{{"ParcialComItens"}, "P", true, true},
                                           ExclusaoCase{{"ParcialSemItens"}, "P", false, false},
                                           ExclusaoCase{{"IntegralComItens"}, "I", true, false},
                                           ExclusaoCase{{"ReentregaComItens"}, "R", true, false}),
                         casetable::CaseName);

TEST_F(BoletimFixture, PartialReportIsFoundByOrderOrByInvoice)
{
    Boletim(1, 100, 10, "I");
    // An integral report of the same order does not count as partial.
    EXPECT_FALSE(boletim::existeBoletimParcial("P", Variant(10)));
    // The one report now has both an order and an invoice, so the same row can be looked for
    // either way.
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPERACAO = 'P', SEQUENCIAL_NOTA_SAIDA = 500");
    EXPECT_TRUE(boletim::existeBoletimParcial("P", Variant(10)));
    // For a coupon the number is an invoice, whereas for an order it is the order. With "N" the
    // number 10 finds nothing, although the report's order is 10.
    EXPECT_TRUE(boletim::existeBoletimParcial("C", Variant(500)));
    EXPECT_FALSE(boletim::existeBoletimParcial("N", Variant(10)));
}

// --- What is left to return of a document ---------------------------------

// What was returned so far of a document, by product: the fixture's
// product 7 (material M7) and product 8 (M8).
struct Devolvido
{
    // Kilograms for an order or a coupon and units for a purchase-return invoice. Zero means that
    // no item row is stored for that product.
    double produto7 = 0, produto8 = 0;
};

struct SaldoCase : casetable::NamedCase
{
    const char *opcao;
    Devolvido devolvido;
    // True only for the refusal that says everything was returned; a refusal for another reason
    // does not count.
    bool recusado;
};
// Order 10 sold 100 kg of product 7. Coupon 600 sold 60 kg of product 7
// and 40 kg of product 8; purchase-return invoice 700 two lines of 10 units
// each, one of each material. Report 1 holds what was returned.
class SaldoTest : public BoletimFixture, public ::testing::WithParamInterface<SaldoCase>
{
protected:
    SaldoTest()
    {
        using testdb::num;
        using testdb::text;
        // Must run before product 8 is inserted: it has no WHERE clause and would give that
        // product the material M7 as well.
        db.exec("UPDATE TELVO_VEN.PRODUTO SET CODIGO_MATERIAL = 'M7'");
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(8)},
                                        {"CODIGO_PRODUTO", text("0502")},
                                        {"DESCRICAO", text("Alcatra")},
                                        {"CODIGO_MATERIAL", text("M8")}});
        for (double nota : {600, 700})
            db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(nota)},
                                               {"NOTA_SAIDA", num(nota * 10)},
                                               {"CODIGO_EMPRESA", num(1)},
                                               {"SITUACAO", text("I")}});
        int linha = 1;
        for (const auto &[produto, peso] : {std::pair{7.0, 60.0}, std::pair{8.0, 40.0}})
            db.insert("TELVO_MAT.ITEM_NOTA_SERVICO", {{"SEQUENCIAL_ITEM_NOTA_SERVICO", num(linha++)},
                                                      {"SEQUENCIAL_NOTA_SAIDA", num(600)},
                                                      {"SEQUENCIAL_PRODUTO", num(produto)},
                                                      {"CODIGO_UNIDADE_MEDIDA", text("KG")},
                                                      {"PESO", num(peso)}});
        // Invoice lines name a material and not a product, so the codes set on the products above
        // are what links a returned product to its line.
        for (const char *material : {"M7", "M8"})
            db.insert("TELVO_MAT.ITEM_SAIDA", {{"SEQUENCIAL_ITEM_SAIDA", num(linha++)},
                                               {"SEQUENCIAL_NOTA_SAIDA", num(700)},
                                               {"CODIGO_MATERIAL", text(material)},
                                               {"CODIGO_UNIDADE_DIGITADA", text("UN")},
                                               {"QUANTIDADE", num(10)}});
    }

    Cabecalho Documento(const QString &opcao)
    {
        Cabecalho c = NovoPorPedido();
        c.OpcaoDevolucao = opcao;
        // A coupon and a purchase-return invoice are identified by their outgoing invoice, 600 or
        // 700, so the order is cleared to leave one document on the header.
        if (opcao != "P") {
            c.SequencialPedido = Variant();
            c.SequencialNotaSaida = Variant(opcao == "C" ? 600 : 700);
        }
        return c;
    }

    // Report 1 on the document with the returned amounts: weights by
    // order item or coupon, quantities on the purchase-return invoice.
    void Devolve(const QString &opcao, const Devolvido &d)
    {
        using testdb::num;
        const double nota = opcao == "C" ? 600 : 700;
        Boletim(1, 100, opcao == "P" ? 10 : 0, "P");
        db.exec(
            "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPCAO_DEVOLUCAO = :O, SEQUENCIAL_NOTA_SAIDA = :N",
            {{"O", testdb::text(opcao.toStdString())},
             {"N", opcao == "P" ? dbserver::Value::null() : num(nota)}});
        int id = 1;
        for (const auto &[produto, valor] : {std::pair{7.0, d.produto7}, std::pair{8.0, d.produto8}}) {
            // Nothing returned means no row at all rather than a row of zero, and the id moves on
            // only for rows that are written.
            if (valor == 0)
                continue;
            // Each kind of document fills its own columns: an order names the order item and a
            // weight, a coupon a weight alone, and a purchase-return invoice repeats its number on
            // the item and gives a quantity. The unused ones stay NULL.
            db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
                      {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM", num(id++)},
                       {"ID_BOLETIM_OCORRENCIA_DEV", num(1)},
                       {"SEQUENCIAL_ITEM_PEDIDO", opcao == "P" ? num(1) : dbserver::Value::null()},
                       {"SEQUENCIAL_NOTA_SAIDA", opcao == "N" ? num(nota) : dbserver::Value::null()},
                       {"SEQUENCIAL_PRODUTO", num(produto)},
                       {"PESO", opcao == "N" ? dbserver::Value::null() : num(valor)},
                       {"QUANTIDADE", opcao == "N" ? num(valor) : dbserver::Value::null()}});
        }
    }
};

TEST_P(SaldoTest, NewReportIsRefusedOnlyWhenNothingIsLeftOfAnyProduct)
{
    const SaldoCase &s = GetParam();
    const QString opcao = QString::fromLatin1(s.opcao);
    Devolve(opcao, s.devolvido);
    Cabecalho c = Documento(opcao);
    const auto r = boletim::ValidaCabecalho(c, Contexto());
    // The wording differs by kind of document in the middle part only, so the expected text is put
    // together from the option.
    const QString devolvido = QStringLiteral("Operação não permitida! ") +
                              (opcao == "P"   ? QStringLiteral("Pedido de Venda")
                               : opcao == "C" ? QStringLiteral("Cupom de Venda")
                                              : QStringLiteral("Nota Devolução de Compra")) +
                              QStringLiteral(" informado no B.O. já foi totalmente devolvido!");
    // Compares with this one message instead of asking for acceptance, because a document with a
    // balance left could still be stopped by another step. The text printed on failure shows what
    // really happened.
    EXPECT_EQ(r.Recusado && r.Recusado->Mensagem == devolvido, s.recusado)
        << (r.Recusado ? r.Recusado->Mensagem.toStdString() : std::string("accepted"));
}

// The balance is kept per product. The coupon with {60, 30} returned has nothing left of product 7
// but 10 kg of product 8, so it passes, and {60, 40} is refused. The invoice with {6, 0} has 4
// units of one material and all 10 of the other left.
INSTANTIATE_TEST_SUITE_P(
    Documentos, SaldoTest,
    ::testing::Values(SaldoCase{{"OrderWithWeightLeft"}, "P", {90, 0}, false},
                      SaldoCase{{"OrderAllReturned"}, "P", {100, 0}, true},
                      SaldoCase{{"CouponWithWeightLeftOfOneProduct"}, "C", {60, 30}, false},
                      SaldoCase{{"CouponNothingReturnedYet"}, "C", {0, 0}, false},
                      SaldoCase{{"CouponAllReturned"}, "C", {60, 40}, true},
                      SaldoCase{{"InvoiceOfTwoEqualLinesWithUnitsLeft"}, "N", {6, 0}, false},
                      SaldoCase{{"InvoiceAllReturned"}, "N", {10, 10}, true}),
    casetable::CaseName);

// --- The customer's document in the boxes -------------------------------

class DocumentoClienteTest : public BoletimFixture
{
};

// The boxes read a document as the list's column does (the database's
// formatting), and give back the digits the customer is stored with.
TEST_F(DocumentoClienteTest, BoxesReadTheDocumentAsTheListColumnDoes)
{
    for (int cliente : {100, 200}) {
        const std::string onde = " FROM TELVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = " + std::to_string(cliente);
        const QString cgc = QString::fromStdString(db.value("SELECT CGC" + onde).bytes);
        // The query picks the CPF format for person type F and the CNPJ format for any other,
        // while DocumentoFormatado gets the digits only and has to arrive at the same text without
        // the type.
        const QString coluna = QString::fromStdString(
            db.value("SELECT DECODE(TIPO_PESSOA, 'F', TELVO.FORMATA_CPF(CGC), TELVO.FORMATA_CNPJ(CGC))" +
                     onde)
                .bytes);
        EXPECT_EQ(DocumentoFormatado(cgc), coluna) << cliente;
        // The way back matters as much: the digits taken from the formatted text must equal the
        // stored ones, or a lookup by the box's content would miss the customer.
        EXPECT_EQ(SomenteNumeros(coluna), cgc) << cliente;
    }
    // Digits of another length come back unchanged instead of being forced into one of the two
    // masks.
    EXPECT_EQ(DocumentoFormatado(QStringLiteral("1234")), "1234") << "neither a CPF nor a CNPJ";
    // A null string must come back without content; QString compares null and empty as equal, so
    // either would pass.
    EXPECT_EQ(DocumentoFormatado(QString()), QString());
}

} // namespace
