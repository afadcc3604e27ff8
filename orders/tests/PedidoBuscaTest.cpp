// The order list's search: the period dates, the search conditions, the
// state filter, and the hidden list searched as a user would.

#include "CaseTable.h"
#include "PedidoBusca.h"
#include "PedidoFixture.h"
#include "U_DigitacaoPedido.h"

#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "ScriptedDialogs.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TForm.h"

#include <QDate>

namespace {

using testdb::num;
using testdb::text;

// Each row carries its own "today", so the expected dates don't depend on the day the test runs.
struct PeriodoCase : casetable::NamedCase
{
    int periodo;
    QDate hoje;
    QDate inicio;
    QDate fim;
};

class PeriodoBuscaTest : public ::testing::TestWithParam<PeriodoCase>
{
};

TEST_P(PeriodoBuscaTest, DatasDoPeriodo)
{
    const PeriodoCase &c = GetParam();
    // The last two arguments are the custom range, the same for every row and given with times of
    // 12:00 and 18:00. PersonalizadoSemHora alone expects these dates back; in another row, 2 or 9
    // January 2024 would mean the custom range had leaked into a fixed period.
    const pedido::Intervalo i = pedido::IntervaloDoPeriodo(c.periodo, TDateTime::FromQDate(c.hoje),
                                                           TDateTime::FromQDate(QDate(2024, 1, 2)) + 0.5,
                                                           TDateTime::FromQDate(QDate(2024, 1, 9)) + 0.75);
    EXPECT_EQ(i.inicio.ToQDate(), c.inicio);
    EXPECT_EQ(i.fim.ToQDate(), c.fim);
    // Both ends must fall at midnight. In the custom row this proves that the 0.5 and 0.75 passed
    // in were cut off; a time left on the start would shut out orders stored at midnight of that
    // day.
    EXPECT_EQ(i.inicio.TimePart().Days(), 0.0);
    EXPECT_EQ(i.fim.TimePart().Days(), 0.0);
}

// A Wednesday in the week that began on Monday 20 May, so today, the start of the week and the
// start of the month are three different dates.
const QDate Quarta(2024, 5, 22);

// Weeks run from Monday to Sunday. Sunday 26 May still belongs to the week of the 20th, so last
// week is 13 to 19 May, as it is for the Wednesday. The current week and month stop at today,
// while the previous ones are whole. Last month is checked on a leap February (29), a common one
// (28), and from January back into December of the year before.
INSTANTIATE_TEST_SUITE_P(
    Periodos, PeriodoBuscaTest,
    ::testing::Values(PeriodoCase{{"Hoje"}, pedido::Hoje, Quarta, Quarta, Quarta},
                      PeriodoCase{{"Ontem"}, pedido::Ontem, Quarta, QDate(2024, 5, 21), QDate(2024, 5, 21)},
                      PeriodoCase{{"EstaSemana"}, pedido::EstaSemana, Quarta, QDate(2024, 5, 20), Quarta},
                      PeriodoCase{{"SemanaPassadaNumaQuarta"},
                                  pedido::SemanaPassada,
                                  Quarta,
                                  QDate(2024, 5, 13),
                                  QDate(2024, 5, 19)},
                      PeriodoCase{{"SemanaPassadaNumDomingo"},
                                  pedido::SemanaPassada,
                                  QDate(2024, 5, 26),
                                  QDate(2024, 5, 13),
                                  QDate(2024, 5, 19)},
                      PeriodoCase{{"EsteMes"}, pedido::EsteMes, Quarta, QDate(2024, 5, 1), Quarta},
                      PeriodoCase{{"MesPassadoAnoBissexto"},
                                  pedido::MesPassado,
                                  QDate(2024, 3, 1),
                                  QDate(2024, 2, 1),
                                  QDate(2024, 2, 29)},
                      PeriodoCase{{"MesPassadoAnoComum"},
                                  pedido::MesPassado,
                                  QDate(2023, 3, 1),
                                  QDate(2023, 2, 1),
                                  QDate(2023, 2, 28)},
                      PeriodoCase{{"MesPassadoEmJaneiro"},
                                  pedido::MesPassado,
                                  QDate(2024, 1, 15),
                                  QDate(2023, 12, 1),
                                  QDate(2023, 12, 31)},
                      PeriodoCase{{"PersonalizadoSemHora"},
                                  pedido::PeriodoPersonalizado,
                                  Quarta,
                                  QDate(2024, 1, 2),
                                  QDate(2024, 1, 9)}),
    casetable::CaseName);

TEST(FiltroSituacaoTest, NenhumaOuTodasNaoFiltram)
{
    // No state ticked and every state ticked mean the same thing, no restriction, so both give an
    // empty clause instead of an empty or complete IN list.
    EXPECT_TRUE(pedido::FiltroSituacao({}).isEmpty());
    EXPECT_TRUE(pedido::FiltroSituacao(pedido::RotulosSituacao()).isEmpty());
    // The clause brings its own leading AND and outer spaces, so it can be appended to an existing
    // WHERE as it is. The labels keep the order they were given in.
    EXPECT_EQ(pedido::FiltroSituacao({QStringLiteral("Pendente"), QStringLiteral("Aprovado")}),
              QStringLiteral(" AND (SITUACAO_PED IN ( 'Pendente','Aprovado' ) ) "));
    EXPECT_TRUE(pedido::FiltroProducao(pedido::RotulosProducao()).isEmpty());
}

TEST(CondicaoBuscaTest, EquipeGuardaSoOsDigitosETextoVazioNaoFiltra)
{
    // Text made only of spaces counts as no search. "EQ-" is not blank, but a team search keeps
    // the digits alone and none are left, so it gives no condition either.
    EXPECT_FALSE(pedido::CondicaoDaBusca(pedido::Cliente, 3, QStringLiteral("   ")));
    EXPECT_FALSE(pedido::CondicaoDaBusca(pedido::EquipeVenda, 3, QStringLiteral("EQ-")));
    const auto equipe = pedido::CondicaoDaBusca(pedido::EquipeVenda, 3, QStringLiteral("EQ-12"));
    ASSERT_TRUE(equipe);
    // "EQ-12" loses its letters and dash and is left with "12", marked as a value that is not to
    // be bound as text.
    EXPECT_EQ(equipe->valor, QStringLiteral("12"));
    EXPECT_FALSE(equipe->comoTexto);
    // The value never enters the statement text.
    const auto aspas = pedido::CondicaoDaBusca(pedido::CnpjCliente, 0, QStringLiteral("12'3"));
    ASSERT_TRUE(aspas);
    EXPECT_FALSE(aspas->condicao.contains(QLatin1Char('\'')));
    // Operator 0 looks for the text anywhere, so the value gets a percent sign at each end. The
    // apostrophe stays single: doubling it belongs to SQL literals and would spoil a bound value.
    EXPECT_EQ(aspas->valor, QStringLiteral("%12'3%"));
}

// The list created hidden, as the incident and manifest windows create it.
class ListaPedidoFixture : public PedidoFixture
{
protected:
    // Runs ahead of each test body and doesn't create the form, so a test can still change
    // parameters and permissions that the form reads on creation.
    ListaPedidoFixture() { PreparaLista(); }

    // Call this after the database rows are in place and before Busca, which uses the form without
    // checking that it exists.
    void Cria()
    {
        lista.reset(CreateForm<TF_DigitacaoPedido>());
        // The global is a plain pointer to the form that lista holds, and it has to be set by hand
        // because the form is created here and not by the application.
        F_DigitacaoPedido = lista.get();
    }

    // Searches through the button's own click, so the handler under test builds the statement. The
    // period and the check boxes stay as the caller left them. The keys come back in list order,
    // which lets a test check the sorting too; no rows gives an empty vector.
    std::vector<int> Busca(int campo, int operador, const QString &textoBusca)
    {
        lista->ComboCampo->SetItemIndex(campo);
        lista->ComboOperador->SetItemIndex(operador);
        lista->Word_Search->SetText(textoBusca);
        lista->B_Localiza->click();
        std::vector<int> chaves;
        for (lista->MainTable->First(); !lista->MainTable->Eof(); lista->MainTable->Next())
            chaves.push_back(lista->MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger());
        return chaves;
    }

    FormPtr<TF_DigitacaoPedido> lista;
};

TEST_F(ListaPedidoFixture, CriadaEscondidaLeParametrosEPermissoes)
{
    // Both permissions are granted before Cria, because the form reads them while it is being
    // created. The enabled cancel button and the release panel below depend on them.
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET CANCELAR_PEDIDO = 1, PERMITE_LIBERAR_PRECO_VENDA = 1");
    Cria();
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(lista->vFiltro_digitacao_pedido, QStringLiteral("R"));
    // The kept statement must still hold both placeholders: other windows replace them with their
    // own conditions, and without them nothing would be narrowed.
    EXPECT_TRUE(lista->MainTableOriginal.contains(QStringLiteral("/*FILTRO_DATA*/")));
    EXPECT_TRUE(lista->MainTableOriginal.contains(QStringLiteral("/*FILTRO_PEDIDO*/")));
    EXPECT_TRUE(lista->validarGravacaoPedido);
    EXPECT_TRUE(lista->B_Cancela->isEnabled());
    // isVisibleTo asks whether the panel would show if the form did. isVisible would be false for
    // every control here, since the form itself is hidden.
    EXPECT_TRUE(lista->pnLiberacao->isVisibleTo(lista.get()));
    EXPECT_FALSE(lista->gbProducaoEncomenda->isVisibleTo(lista.get()));
    EXPECT_EQ(lista->ComboEmpresa->KeyValue().ToInt(), 1);
    // The caller can override the "R" read on creation, as the incident window does with its own
    // parameter.
    lista->setFiltroDigitacaoPedido(QStringLiteral("E"));
    EXPECT_EQ(lista->vFiltro_digitacao_pedido, QStringLiteral("E"));
}

TEST_F(ListaPedidoFixture, NumeroERomaneioIgnoramPeriodoESituacoes)
{
    // Order 10 is cancelled and dated 2023, so both the state filter and the period shut it out.
    // It can appear only where a search drops both.
    db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(70)}, {"CODIGO_EMPRESA", num(1)}});
    PedidoDados antigo;
    antigo.situacao = "C";
    antigo.romaneio = 70;
    Pedido(10, antigo, testdb::date(2023, 1, 5));
    Pedido(11);
    Cria();
    lista->cbCancelados->SetChecked(false);
    // A number search with no text has nothing to look for, so the period and the states apply
    // again.
    EXPECT_EQ(Busca(pedido::NumeroPedido, 3, QString()), std::vector<int>{11}); // today, not cancelled
    EXPECT_EQ(Busca(pedido::NumeroPedido, 3, QStringLiteral("10")), std::vector<int>{10});
    EXPECT_EQ(Busca(pedido::Romaneio, 3, QStringLiteral("70")), std::vector<int>{10});
    // Another field keeps the period.
    EXPECT_TRUE(Busca(pedido::Cliente, 3, QStringLiteral("100")) == std::vector<int>{11});
}

// The production boxes narrow every search, by number too; a hidden list
// keeps its panel for a company that produces to order.
TEST_F(ListaPedidoFixture, ProducaoFiltraTambemABuscaPorNumero)
{
    // Production to order is switched on for company 1 before Cria, so that the form finds the
    // parameter when it is created.
    db.insert("TELVO_PCP.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}, {"UTILIZA_PRODUCAO_ENCOMENDA", num(1)}});
    Pedido(10);
    Pedido(11);
    // Only order 10 is in the planning state; order 11 keeps what the fixture gave it and serves
    // as the one to be left out.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO_PRODUCAO = 'PL' WHERE SEQUENCIAL_PEDIDO = 10");
    Cria();
    EXPECT_EQ(Busca(pedido::NumeroPedido, 3, QStringLiteral("11")), std::vector<int>{11});
    lista->ckbProducaoSobEncomenda->SetChecked(true);
    lista->cbPlanejamento->SetChecked(true);
    // The other three boxes are cleared because a full set of production labels gives no filter at
    // all.
    for (TCheckBox *c : {lista->cbProduzindo, lista->cbFinalizado, lista->cbEstoque})
        c->SetChecked(false);
    // The same search found order 11 a moment ago. An exact number lifts the period and the
    // states, but not the production filter.
    EXPECT_TRUE(Busca(pedido::NumeroPedido, 3, QStringLiteral("11")).empty());
    EXPECT_EQ(Busca(pedido::NumeroPedido, 3, QStringLiteral("10")), std::vector<int>{10});
    EXPECT_EQ(Busca(pedido::NumeroPedido, 3, QString()), std::vector<int>{10});
}

// Export orders only when the manifest windows consult the list.
TEST_F(ListaPedidoFixture, ExportacaoSoNaConsulta)
{
    Pedido(10);
    // The container row is what makes order 10 an export order; the two orders are otherwise
    // alike.
    db.insert("TELVO_VEN.CONTAINER", {{"ID_CONTAINER", num(1)}, {"SEQUENCIAL_PEDIDO", num(10)}});
    Pedido(11);
    Cria();
    EXPECT_EQ(Busca(pedido::NumeroPedido, 3, QString()), std::vector<int>{11});
    // Coming from the incident window changes nothing. Only the origin "CO" lets export orders in,
    // and the list then shows the higher number first.
    lista->origem = QStringLiteral("BO");
    EXPECT_EQ(Busca(pedido::NumeroPedido, 3, QString()), std::vector<int>{11});
    lista->origem = QStringLiteral("CO");
    EXPECT_EQ(Busca(pedido::NumeroPedido, 3, QString()), (std::vector<int>{11, 10}));
}

TEST_F(ListaPedidoFixture, NenhumaOuTodasAsSituacoesListamTudo)
{
    PedidoDados cancelado;
    cancelado.situacao = "C";
    Pedido(10, cancelado);
    Pedido(11);
    Cria();
    EXPECT_EQ(Busca(pedido::NumeroPedido, 3, QString()), (std::vector<int>{11, 10}));
    // With all eight boxes cleared, the result must equal the one above, where the cancelled order
    // 10 was listed as well. An empty IN list would instead find nothing or fail.
    for (TCheckBox *c : {lista->cbIncompletos, lista->cbPendentes, lista->cbExpedidos, lista->cbEmExpedicao,
                         lista->cbAprovados, lista->cbCancelados, lista->cbFaturados, lista->cbReprovados})
        c->SetChecked(false);
    EXPECT_EQ(Busca(pedido::NumeroPedido, 3, QString()), (std::vector<int>{11, 10}));
    // A single ticked box brings the filter back: the cancelled order 10 drops out and 11, in the
    // fixture's default state, stays.
    lista->cbIncompletos->SetChecked(true);
    EXPECT_EQ(Busca(pedido::NumeroPedido, 3, QString()), std::vector<int>{11});
}

TEST_F(ListaPedidoFixture, ApostrofoContendoEVinculado)
{
    // The doubled quote is SQL's way of writing one, so the stored value is D'AVILA 123.
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET CPF_CNPJ = 'D''AVILA 123' WHERE ID_ENTIDADE = 1");
    Pedido(10);
    Cria();
    // Written into the statement, the apostrophe would end the literal and break the query. The
    // second search matches no row, yet it must still run and return an empty list.
    EXPECT_EQ(Busca(pedido::CnpjCliente, 0, QStringLiteral("D'AV")), std::vector<int>{10});
    EXPECT_TRUE(Busca(pedido::CnpjCliente, 0, QStringLiteral("X'Y")).empty());
}

// "1", NUL, "0" would be searched for as "1" (orders 10 and 11 would show
// as 11 alone): the search is refused, its error naming the parameter.
TEST_F(ListaPedidoFixture, BuscaComNulMostraOErroSemBuscarOTextoCortado)
{
    Pedido(10);
    Pedido(11);
    Cria();
    ScriptedDialogs dialogs;
    // The answer is queued before the click, because the error box opens and waits inside the
    // click handler.
    dialogs.Answer(mrOk);
    lista->ComboCampo->SetItemIndex(pedido::NumeroPedido);
    lista->ComboOperador->SetItemIndex(0); // "Contendo"
    // "Contendo" adds the percent signs, so the value is "%1", NUL, "0%". Cut at the NUL it
    // becomes "%1", which matches numbers ending in 1: order 11 but not 10.
    lista->Word_Search->SetText(QStringLiteral("1") + QChar(0) + QStringLiteral("0"));
    lista->B_Localiza->click();
    ASSERT_EQ(dialogs.Texts().size(), 1);
    const std::string erro = dialogs.Texts().front().toStdString();
    EXPECT_NE(erro.find("ORA-00911"), std::string::npos) << erro;
    EXPECT_NE(erro.find(":BUSCA"), std::string::npos) << erro;
    // One row is the mark of the cut search. A list that is closed, or open with another count,
    // passes.
    EXPECT_FALSE(lista->MainTable->Active() && lista->MainTable->RecordCount() == 1);
}

TEST_F(ListaPedidoFixture, PeriodoPassadoEItensRecarregados)
{
    Pedido(10, {}, testdb::date(2024, 5, 14)); // last week
    Pedido(11);
    // Both orders get an item, so the item query can be caught loading the wrong one.
    Item(100, 10);
    Item(101, 11);
    Cria();
    lista->ComboPeriodo->SetItemIndex(pedido::SemanaPassada);
    EXPECT_EQ(Busca(pedido::NumeroPedido, 3, QString()), std::vector<int>{10});
    // The one order found leaves one row under key 2; rows left there from an earlier search would
    // raise the count.
    EXPECT_EQ(db.count("TELVO.CLAUSULA_IN", "CHAVE = 2"), 1);
    ASSERT_TRUE(lista->Q_ItemPedido->Active());
    EXPECT_EQ(lista->Q_ItemPedido->RecordCount(), 1);
    EXPECT_EQ(lista->Q_ItemPedido->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), 10);
    // 10 units of 1.5 kg at 10.00, the same on the item as in the order's sums.
    EXPECT_DOUBLE_EQ(lista->Q_ItemPedido->FieldByName("PESO_LIQUIDO")->AsFloat(), 15.0);
    EXPECT_DOUBLE_EQ(lista->Q_ItemPedido->FieldByName("VALOR_TOTAL")->AsFloat(), 100.0);
    EXPECT_DOUBLE_EQ(lista->MainTable->FieldByName("PESO")->AsFloat(), 15.0);
    EXPECT_DOUBLE_EQ(lista->MainTable->FieldByName("VALOR_TOTAL")->AsFloat(), 100.0);
    // Neither order is from yesterday. The item query must be closed, or it would go on showing
    // the item of order 10 under an empty list, and with no order there is nothing to cancel.
    lista->ComboPeriodo->SetItemIndex(pedido::Ontem);
    EXPECT_TRUE(Busca(pedido::NumeroPedido, 3, QString()).empty());
    EXPECT_FALSE(lista->Q_ItemPedido->Active());
    EXPECT_FALSE(lista->B_Cancela->isEnabled());
}

TEST_F(ListaPedidoFixture, EquipeERegiaoDaBusca)
{
    Cria();
    lista->ComboCampo->SetItemIndex(pedido::EquipeVenda);
    lista->Word_Search->SetText(QStringLiteral(" 12 "));
    // Both methods read the same search box, and the chosen field decides which of them gets the
    // trimmed text. The other returns "0", the value that stands for no restriction when the
    // list's parameters are bound.
    EXPECT_EQ(lista->EqpVenda(), QStringLiteral("12"));
    EXPECT_EQ(lista->RegVenda(), QStringLiteral("0"));
    lista->ComboCampo->SetItemIndex(pedido::RegiaoVenda);
    EXPECT_EQ(lista->RegVenda(), QStringLiteral("12"));
    EXPECT_EQ(lista->EqpVenda(), QStringLiteral("0"));
}

// The incident record window's way in: the list created hidden, narrowed to
// the report's order by the two placeholders, its parameters bound.
TEST_F(ListaPedidoFixture, AbertaPeloBoletimNoPedidoDoBoletim)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E'");
    // The two orders share a date, so the date condition alone would return both and only the
    // order number can tell them apart.
    Pedido(10, {}, testdb::date(2024, 5, 20));
    Pedido(11, {}, testdb::date(2024, 5, 20));
    Cria();
    lista->origem = QStringLiteral("BO");
    lista->CODIGO_CLIENTE_REFATURAMENTO = 100;
    TQuery &cabecalho = *lista->MainTable;
    // The query is closed before its text changes. The new conditions name :DATA and
    // :SEQUENCIAL_PEDIDO, so they go in before the values are bound.
    cabecalho.Close();
    SubstituiNoSQL(cabecalho, QStringLiteral("/*FILTRO_DATA*/"),
                   QStringLiteral(" AND PEDIDO.DATA_EMISSAO = :DATA "));
    SubstituiNoSQL(cabecalho, QStringLiteral("/*FILTRO_PEDIDO*/"),
                   QStringLiteral(" AND PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "));
    // Zero switches each of these optional restrictions off; order 10 is still found with all four
    // at zero.
    for (const char *zero :
         {"SOMENTE_AGUARDANDO_LIBERACAO", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA", "CONSULTA"})
        cabecalho.ParamByName(QString::fromLatin1(zero))->SetValue(Variant(0));
    cabecalho.ParamByName("CODIGO_EMPRESA")->SetValue(Variant(1));
    cabecalho.ParamByName("SEQUENCIAL_PEDIDO")->SetValue(Variant(10));
    cabecalho.ParamByName("DATA")->SetValue(Variant(TDateTime::EncodeDate(2024, 5, 20)));
    cabecalho.ParamByName("DATA_FINAL")->SetValue(Variant(TDateTime::EncodeDate(2024, 5, 20)));
    cabecalho.Open();
    ASSERT_EQ(cabecalho.RecordCount(), 1);
    EXPECT_EQ(cabecalho.FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), 10);
    // The parameters are read again for company 1 and handed to the list through its setter, the
    // step that gives the list the "E" stored above.
    lista->Q_Parametros->Close();
    lista->Q_Parametros->ParamByName("codigo_empresa")->SetValue(Variant(1));
    lista->Q_Parametros->Open();
    lista->setFiltroDigitacaoPedido(lista->Q_Parametros->FieldByName("FILTRO_DIGITACAO_PEDIDO")->AsString());
    EXPECT_EQ(lista->vFiltro_digitacao_pedido, QStringLiteral("E"));
    EXPECT_EQ(lista->Boletim, nullptr); // the report sets it when it hands itself over
    // A new re-invoicing order through the same list.
    cabecalho.Append();
    // The new record takes its customer from CODIGO_CLIENTE_REFATURAMENTO, which was set to 100
    // before the append.
    EXPECT_EQ(cabecalho.FieldByName("ORIGEM")->AsString(), QStringLiteral("R"));
    EXPECT_EQ(cabecalho.FieldByName("CODIGO_ENTIDADE_CLIENTE")->AsInteger(), 100);
    // Drops the unsaved record, so the list isn't left in the middle of an insert when the test
    // ends.
    cabecalho.Cancel();
}

} // namespace
