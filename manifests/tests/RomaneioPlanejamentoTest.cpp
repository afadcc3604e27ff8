// The list's day planning: the delivery sectors with their closed orders on
// no manifest, under the delivery-date and delivery-window filters, and the
// selection buttons under the grid.

#include "RomaneioFixture.h"

#include "CaseTable.h"
#include "ConsultaModulo.h"
#include "FaultInjection.h"
#include "NumEdit.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "cxGrid.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"

#include <string>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// Sectors Centro (C1), Norte (N1), an inactive one and Sul (active, no
// orders). Customers 500 and 501 in Centro (500 in delivery window 7), 502
// in Norte, 503 without a sector, 504 in a sector that does not exist.
// Closed orders of company 1 on no manifest, delivered on the server's day
// but 200 the day after: 200 (500) weighs 10 units x 2 kg + 5 kg = 25, 201
// (501) an expedited 12.5 kg, 202 (502) 3 units x the product's 4 kg, 203
// (503) an expedited item weighed 0 with a gross weight of 9, 205 (504).
// Manifest 10 is of the server's day.
class RomaneioPlanejamento : public RomaneioFixture
{
protected:
    // Seeds the data every test below starts from, with 20 May 2024 as the server's day. The
    // weights and totals the tests expect are sums over these rows, so a changed quantity here
    // moves several expected strings at once.
    RomaneioPlanejamento()
    {
        const char *setores[][3] = {
            {"1", "C1", "Centro"}, {"2", "N1", "Norte"}, {"3", "I1", "Inativo"}, {"4", "S1", "Sul"}};
        // The third sector is told apart by its id and gets ATIVO 0. It must never show up in an
        // expected list, not even when all sectors are asked for, while Sul, active but without
        // orders, appears only then.
        for (auto &s : setores)
            db.insert("TELVO_VEN.SETOR_ENTREGA", {{"ID_SETOR_ENTREGA", num(std::stod(s[0]))},
                                                  {"CODIGO_SETOR_ENTREGA", text(s[1])},
                                                  {"DESCRICAO", text(s[2])},
                                                  {"ATIVO", num(s[0][0] == '3' ? 0 : 1)}});
        // Position i is the sector of customer 500 + i. A 0 leaves the column unset, which puts
        // customer 503 under "Sem Setor Definido". The 99 matches no sector row, so order 205 is
        // counted neither there nor in a named sector.
        const int setorDoCliente[] = {1, 1, 2, 0, 99};
        for (int i = 0; i < 5; ++i) {
            db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(500 + i)},
                                            {"RAZAO_SOCIAL", text("Cliente " + std::to_string(500 + i))}});
            if (setorDoCliente[i])
                db.exec(
                    "UPDATE TELVO_FIN.CLIENTE SET ID_SETOR_ENTREGA = " + std::to_string(setorDoCliente[i]) +
                    " WHERE CODIGO_CLIENTE = " + std::to_string(500 + i));
        }
        db.exec("UPDATE TELVO_FIN.CLIENTE SET ID_JANELA_ENTREGA = 7 WHERE CODIGO_CLIENTE = 500");
        Romaneio(10, 1, date(2024, 5, 20, 8));
        // Category 9 carries operation T. No order has it at first; the exchange cases move order
        // 202 to it.
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO",
                  {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(9)}, {"OPERACAO", text("T")}});
        db.insert("TELVO_VEN.PRODUTO",
                  {{"SEQUENCIAL_PRODUTO", num(1)}, {"CODIGO_PRODUTO", text("P1")}, {"PESO_LIQUIDO", num(4)}});
        // Customer numbers follow the order number plus 300, so 200 belongs to 500 and 203 to 503.
        // Order 205 would give 505, which does not exist, hence its own branch to 504.
        for (int p : {200, 201, 202, 203, 205})
            db.insert("TELVO_VEN.PEDIDO",
                      {{"SEQUENCIAL_PEDIDO", num(p)},
                       {"CODIGO_EMPRESA", num(1)},
                       {"CODIGO_CLIENTE", num(p == 205 ? 504 : p + 300)},
                       {"SITUACAO", text("A")},
                       {"FECHADO", num(1)},
                       {"DATA_ENTREGA", p == 200 ? date(2024, 5, 21) : date(2024, 5, 20)}});
        // Items 1 and 2 give order 200 its weight of 25: 10 units at an average of 2 kg, plus 5
        // already in weight. With order 201 this makes Centro's 37.5.
        Item(1, 200, "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 10, PESO_MEDIO_ESTOQUE = 2");
        Item(2, 200, "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 5");
        // The expedited weight differs from the ordered 12 on purpose: a weight of 12 in a result
        // would mean that the quantity was read instead of QUANTIDADE_PESO.
        Item(3, 201, "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 12, EXPEDIDO = 1, QUANTIDADE_PESO = 12.5");
        // No average stock weight here, so the product's net weight of 4 has to step in, giving 3
        // x 4 = 12 for Norte.
        Item(4, 202, "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 3");
        // The quantity of 100 is a decoy. The item is expedited with a weight of 0, so the
        // expected 9 can only come from the gross weight.
        Item(
            5, 203,
            "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 100, EXPEDIDO = 1, QUANTIDADE_PESO = 0, PESO_BRUTO = 9");
        Item(6, 205, "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 1");
    }
    // Inserts the bare keys first, then sets the rest through Altera. `colunas` is a list of SQL
    // assignments, so each item names just the columns its case depends on and leaves the others
    // as the insert left them.
    void Item(double id, double pedido, const std::string &colunas)
    {
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(id)},
                                            {"SEQUENCIAL_PEDIDO", num(pedido)},
                                            {"SEQUENCIAL_PRODUTO", num(1)}});
        Altera("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", id, colunas);
    }
    // "description/code/orders/deliveries/weight" per sector row.
    static QStringList Setores(TQuery &q)
    {
        QStringList linhas;
        // Walks the live dataset of the list, so the cursor moves while reading. The two texts go
        // into one arg call, which keeps a percent sign in a name from being taken for a later
        // placeholder.
        for (q.First(); !q.Eof(); q.Next())
            linhas << QStringLiteral("%1/%2/%3/%4/%5")
                          .arg(Valor(q, "DESCRICAO_SETOR").ToString(),
                               Valor(q, "CODIGO_SETOR_ENTREGA").ToString())
                          .arg(Valor(q, "QTDE_PEDIDO").ToInt())
                          .arg(Valor(q, "TOTAL_ENTREGAS").ToInt())
                          .arg(Valor(q, "PESO_BRUTO").ToDouble());
        // Back to the first sector, because the available orders follow the current sector row. A
        // test that reads the orders next then finds those of the first sector and not of the
        // last.
        q.First();
        return linhas;
    }
};

struct SetorCase : casetable::NamedCase
{
    const char *antes; // statements run first, "; " between them
    bool todos, porData;
    // 0 leaves the delivery-window filter off; another value ticks its box and is typed into the
    // field.
    double janela;
    // Rows in the order the query returns them, in the format of Setores. The comparison is on the
    // whole list, so a missing, extra or misplaced sector fails the case.
    QStringList esperados;
};

class RomaneioPlanejamentoSetor : public RomaneioPlanejamento, public ::testing::WithParamInterface<SetorCase>
{
};

// Orders 200 and 201 from two customers: two orders, two deliveries, and 25 + 12.5 kg. The cases
// that drop one of them spell out their own Centro row.
const QString Centro = QStringLiteral("Centro/C1/2/2/37.5");
const QString Norte = QStringLiteral("Norte/N1/1/1/12");
// The double slash is an empty sector code: these orders have no sector to take one from.
const QString SemSetor = QStringLiteral("Sem Setor Definido//1/1/9");

} // namespace

TEST_P(RomaneioPlanejamentoSetor, CountsTheClosedOrdersOnNoManifestPerSector)
{
    const SetorCase &c = GetParam();
    // An empty `antes` splits into nothing and runs no statement. As "; " is the separator, a
    // statement must not hold that pair of characters inside a literal.
    for (const QString &sql : QString::fromUtf8(c.antes).split(QStringLiteral("; "), Qt::SkipEmptyParts))
        db.exec(sql.toStdString());
    auto lista = Planejamento();
    // The form opens on the server's day. The date filter cases rest on this, since the test never
    // sets a date itself.
    EXPECT_EQ(lista->edtDataBase->Date(), TDateTime::EncodeDate(2024, 5, 20));
    // The box is ticked before the value is set, as the field is disabled until then. With 0 the
    // block is skipped and the filter keeps the state the form opened with.
    if (c.janela) {
        lista->chkJanelaEntrega->SetChecked(true);
        lista->edtJanelaEntrega->SetValue(c.janela);
    }
    lista->chkDataEntrega->SetChecked(c.porData);
    (c.todos ? lista->rbSetorTodos : lista->rbSetorComPedidos)->SetChecked(true);
    // The list's refresh reloads the tab too.
    lista->B_Localiza->Click();
    // Read only after the refresh, so the filters set above are in the query that filled these
    // rows.
    EXPECT_EQ(Setores(*lista->Q_SetorEntrega), c.esperados);
}

// The changed rows follow from the seed. By date, order 200 of the 21st drops out and Centro falls
// from 37.5 to 12.5. By window 7, only customer 500 stays in Centro, with 25, and 503 is given the
// window to show that customers without a sector are filtered too. With 201 on the platform, 202
// cancelled and 203 on manifest 10, just order 200 is left. The exchange pair differs in one
// company parameter, which brings Norte back.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioPlanejamentoSetor,
    ::testing::Values(
        SetorCase{
            {"EachSectorWithItsOrdersCustomersAndWeight"}, "", false, false, 0, {Centro, Norte, SemSetor}},
        SetorCase{{"TodosAddsTheActiveSectorsAtZero"},
                  "",
                  true,
                  false,
                  0,
                  {Centro, Norte, SemSetor, QStringLiteral("Sul/S1/0/0/0")}},
        SetorCase{{"AnExchangeOrderIsLeftOut"},
                  "UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 9 WHERE SEQUENCIAL_PEDIDO = 202",
                  false,
                  false,
                  0,
                  {Centro, SemSetor}},
        SetorCase{
            {"UnlessTheCompanyPutsExchangesOnManifests"},
            "UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 9 WHERE SEQUENCIAL_PEDIDO = 202; "
            "UPDATE TELVO_VEN.PARAMETROS SET PEDIDO_TROCA_ROMANEIO = 1 WHERE CODIGO_EMPRESA = 1",
            false,
            false,
            0,
            {Centro, Norte, SemSetor}},
        SetorCase{{"PlatformManifestOrCancelledOrdersAreLeftOut"},
                  "UPDATE TELVO_VEN.PEDIDO SET PEDIDO_PLATAFORMA = 1 WHERE SEQUENCIAL_PEDIDO = 201; "
                  "UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'E' WHERE SEQUENCIAL_PEDIDO = 202; "
                  "UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 10 WHERE SEQUENCIAL_PEDIDO = 203",
                  false,
                  false,
                  0,
                  {QStringLiteral("Centro/C1/1/1/25")}},
        SetorCase{{"AnOpenOrderIsLeftOut"},
                  "UPDATE TELVO_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 203",
                  false,
                  false,
                  0,
                  {Centro, Norte}},
        SetorCase{{"DataEntregaKeepsTheBaseDaysDeliveries"},
                  "",
                  false,
                  true,
                  0,
                  {QStringLiteral("Centro/C1/1/1/12.5"), Norte, SemSetor}},
        SetorCase{{"TheDeliveryWindowKeepsItsCustomersAlsoWithoutSector"},
                  "UPDATE TELVO_FIN.CLIENTE SET ID_JANELA_ENTREGA = 7 WHERE CODIGO_CLIENTE = 503",
                  false,
                  false,
                  7,
                  {QStringLiteral("Centro/C1/1/1/25"), SemSetor}}),
    casetable::CaseName);

// Follows both filters through a full cycle of off, on and off again. Switching off must also
// empty the fields, so that a value from before does not linger behind a disabled field.
TEST_F(RomaneioPlanejamento, DataEntregaAndJanelaEntregaEnableTheirFields)
{
    // The label shows the window's description, so this test needs the window row itself; the
    // filter cases get by with the id on the customer.
    db.insert("TELVO_VEN.JANELA_ENTREGA",
              {{"ID_JANELA_ENTREGA", num(7)}, {"DESCRICAO", text("Manhã")}, {"ATIVO", num(1)}});
    auto lista = Planejamento();
    EXPECT_FALSE(lista->edtDataEntregaInicial->Enabled());
    EXPECT_TRUE(lista->edtDataEntregaFinal->IsEmpty());
    lista->chkDataEntrega->SetChecked(true);
    EXPECT_TRUE(lista->edtDataEntregaInicial->Enabled());
    // Ticking the box fills the final date with the base day, which is why the user can filter by
    // today without typing.
    EXPECT_EQ(lista->edtDataEntregaFinal->Date(), TDateTime::EncodeDate(2024, 5, 20));
    lista->chkDataEntrega->SetChecked(false);
    EXPECT_TRUE(lista->edtDataEntregaInicial->IsEmpty());

    EXPECT_FALSE(lista->edtJanelaEntrega->Enabled());
    EXPECT_EQ(lista->lblJanelaEntrega->Caption(), QStringLiteral("<Todas>"));
    lista->chkJanelaEntrega->SetChecked(true);
    ASSERT_TRUE(lista->btnPesquisaJanela->Enabled());
    lista->edtJanelaEntrega->SetValue(7);
    // The test calls the exit handler itself after setting the value, in place of the user leaving
    // the field; the description is checked after it.
    lista->edtJanelaEntrega->OnExit(lista->edtJanelaEntrega);
    EXPECT_EQ(lista->lblJanelaEntrega->Caption(), QStringLiteral("Manhã"));
    lista->chkJanelaEntrega->SetChecked(false);
    // 0 is the value for no window, and the label returns to its text for all of them.
    EXPECT_EQ(lista->edtJanelaEntrega->Value(), 0);
    EXPECT_EQ(lista->lblJanelaEntrega->Caption(), QStringLiteral("<Todas>"));
}

TEST_F(RomaneioPlanejamento, TheSelectionButtonsTickUntickAndInvertEverySectorKeepingTheRow)
{
    auto lista = Planejamento();
    // The user ticks the box; the sector's own cells stay read-only.
    TcxGridDBTableView &grade = *lista->grdSetorEntregaDBTableView;
    EXPECT_TRUE(grade.Editing());
    EXPECT_TRUE(grade.GetColumnByFieldName(QStringLiteral("SELECIONADO"))->Editing());
    EXPECT_FALSE(grade.GetColumnByFieldName(QStringLiteral("DESCRICAO_SETOR"))->Editing());
    TQuery &q = *lista->Q_SetorEntrega;
    // Puts the cursor on Norte, a row that is neither first nor last, so a button that loses the
    // position is noticed whichever end it stops at.
    q.SetRecNo(2);
    // Returns one digit per sector, top to bottom. It saves and restores the row number, since
    // otherwise reading the marks would itself move the cursor that the test checks.
    auto marcas = [&] {
        QString m;
        const int linha = q.RecNo();
        for (q.First(); !q.Eof(); q.Next())
            m += Valor(q, "SELECIONADO").ToString();
        q.SetRecNo(linha);
        return m;
    };
    lista->btnSetorEntregaSelecionarTodos->Click();
    EXPECT_EQ(marcas(), QStringLiteral("111"));
    EXPECT_EQ(q.RecNo(), 2);
    // Unticks only the current row, the second, turning 111 into 101. Inverting a mixed state
    // gives 010 and tells inverting apart from ticking or clearing everything.
    q.Edit();
    q.FieldByName(QStringLiteral("SELECIONADO"))->SetAsInteger(0);
    q.Post();
    lista->btnSetorEntregaInverterSelecao->Click();
    EXPECT_EQ(marcas(), QStringLiteral("010"));
    lista->btnSetorEntregaDesmarcarTodos->Click();
    EXPECT_EQ(marcas(), QStringLiteral("000"));
    EXPECT_EQ(q.RecNo(), 2);
}

namespace {

// Every order with a representative, price table, payment condition,
// category and charge kind; values: 200 = 10 units x 3 + 5 kg x 2 = 40,
// 201 = 12 kg x 1, 202 = 3 units x 5.
class RomaneioPlanejamentoPedidos : public RomaneioPlanejamento
{
protected:
    // Adds what an order needs to be offered for a manifest. The base class leaves these columns
    // out, because its sector counts do not depend on them. Category 1 has no operation, so it
    // does not make the orders exchanges.
    RomaneioPlanejamentoPedidos()
    {
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}});
        db.insert("TELVO_FIN.ESPECIE_COBRANCA",
                  {{"ID_ESPECIE_COBRANCA", num(1)}, {"DESCRICAO", text("Boleto")}});
        // Without a WHERE this covers all five seeded orders. The order number is set equal to the
        // key, so the tests can use 200 both in the grid and in SQL.
        db.exec(
            "UPDATE TELVO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 21, SEQUENCIAL_TABELA_PRECO = 1, "
            "SEQUENCIAL_CONDICAO_PAGAMENTO = 1, SEQUENCIAL_CATEGORIA_PEDIDO = 1, ID_ESPECIE_COBRANCA = 1, "
            "NUMERO_PEDIDO = SEQUENCIAL_PEDIDO");
        // The CASE goes by item: item 1 costs 3, item 2 costs 2, item 4 costs 5 and the rest 1.
        // Order 201 thus totals 12 from its ordered quantity, not 12.5 from its expedited weight.
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = CASE SEQUENCIAL_ITEM_PEDIDO WHEN 1 THEN 3 "
                "WHEN 2 THEN 2 WHEN 4 THEN 5 ELSE 1 END");
    }
    // "order/total" per available order.
    static QStringList Pedidos(TQuery &q)
    {
        QStringList linhas;
        // As in Setores, the cursor ends on the first row. An empty dataset gives an empty list.
        for (q.First(); !q.Eof(); q.Next())
            linhas << QStringLiteral("%1/%2")
                          .arg(Valor(q, "NUMERO_PEDIDO").ToInt())
                          .arg(Valor(q, "VALOR_TOTAL").ToDouble());
        q.First();
        return linhas;
    }
};

struct DisponivelCase : casetable::NamedCase
{
    const char *antes;
    QStringList esperados;
};

class RomaneioPlanejamentoDisponivel : public RomaneioPlanejamentoPedidos,
                                       public ::testing::WithParamInterface<DisponivelCase>
{
};

} // namespace

TEST_P(RomaneioPlanejamentoDisponivel, ListsTheSectorsOrdersThatCanGoOnAManifest)
{
    const DisponivelCase &c = GetParam();
    for (const QString &sql : QString::fromUtf8(c.antes).split(QStringLiteral("; "), Qt::SkipEmptyParts))
        db.exec(sql.toStdString());
    auto lista = Planejamento();
    // The orders listed are those of the current sector, so the expected lists hold only while
    // Centro is the first row. The assertion stops the test here if the sector order changes,
    // before a misleading comparison.
    ASSERT_EQ(Valor(*lista->Q_SetorEntrega, "DESCRICAO_SETOR").ToString(), QStringLiteral("Centro"));
    EXPECT_EQ(Pedidos(*lista->Q_PedidoDisponivel), c.esperados);
}

// Most cases spoil order 201 alone and keep 200 as the control. The minimum of 20 lies between the
// totals 12 and 40, so it drops just 201; a single charge kind for customer 501 lifts that limit.
// In the last case item 1 is sold by weight, 10 units x 1.5 kg x 3 = 45, plus the 10 of item 2
// gives 55. Items already in weight keep their price, so 201 stays at 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioPlanejamentoDisponivel,
    ::testing::Values(
        DisponivelCase{{"EveryClosedOrderOfTheSectorWithItsTotal"}, "", {"200/40", "201/12"}},
        DisponivelCase{
            {"AMissingRepresentativeLeavesItOut"},
            "UPDATE TELVO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = NULL WHERE SEQUENCIAL_PEDIDO = 201",
            {"200/40"}},
        DisponivelCase{{"AMissingChargeKindLeavesItOut"},
                       "UPDATE TELVO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = NULL WHERE SEQUENCIAL_PEDIDO = 201",
                       {"200/40"}},
        DisponivelCase{{"ARefusedRegistryStateLeavesItOut"},
                       "UPDATE TELVO_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'B' WHERE SEQUENCIAL_PEDIDO = 201",
                       {"200/40"}},
        DisponivelCase{{"AnOrderWithoutItemsIsLeftOut"},
                       "DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 201",
                       {"200/40"}},
        DisponivelCase{
            {"AUserSeeingHisOwnOrdersOnly"},
            "UPDATE TELVO_RH.FUNCIONARIO SET VISUALIZA_PEDIDOS_USUARIO = 1 WHERE USERNAME = 'TESTE'; "
            "UPDATE TELVO_VEN.PEDIDO SET USUARIO_DIGITACAO = 'TESTE' WHERE SEQUENCIAL_PEDIDO = 201",
            {"201/12"}},
        DisponivelCase{
            {"ATotalBelowTheRepresentativesMinimumIsLeftOut"},
            "INSERT INTO TELVO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, "
            "PEDIDO_MINIMO) VALUES (21, 1, 20)",
            {"200/40"}},
        DisponivelCase{
            {"UnlessTheCustomerHasASingleChargeKind"},
            "INSERT INTO TELVO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, "
            "PEDIDO_MINIMO) VALUES (21, 1, 20); INSERT INTO TELVO_FIN.ESPECIE_COBRANCA_CLIENTE "
            "(CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (501, 1)",
            {"200/40", "201/12"}},
        DisponivelCase{{"AUnitItemOfAProductWeighedInKilogramsIsSoldByItsGrossWeight"},
                       "UPDATE TELVO_VEN.PRODUTO SET CODIGO_UNIDADE_PESO = 'KG', PESO_BRUTO = 1.5",
                       {"200/55", "201/12"}}),
    casetable::CaseName);

TEST_F(RomaneioPlanejamentoPedidos, MovingToAnotherSectorListsItsOrdersAndTheNameRadioSwapsTheColumns)
{
    auto lista = Planejamento();
    // Moving the sector cursor is enough to reload the orders; no button is pressed. Order 202
    // then shows 3 units x 5 = 15.
    ASSERT_TRUE(
        lista->Q_SetorEntrega->Locate(QStringLiteral("DESCRICAO_SETOR"), Variant(QStringLiteral("Norte"))));
    EXPECT_EQ(Pedidos(*lista->Q_PedidoDisponivel), QStringList{QStringLiteral("202/15")});
    auto coluna = [&](const char *campo) {
        return lista->grdPedidoDisponivelDBTableView->GetColumnByFieldName(QString::fromLatin1(campo));
    };
    // Trade name and company name share one place in the grid: one is visible at a time, and the
    // radio button swaps them.
    EXPECT_TRUE(coluna("NOME_FANTAZIA")->Visible());
    EXPECT_FALSE(coluna("RAZAO_SOCIAL")->Visible());
    lista->rbClienteRazaoSocial->SetChecked(true);
    EXPECT_FALSE(coluna("NOME_FANTAZIA")->Visible());
    EXPECT_TRUE(coluna("RAZAO_SOCIAL")->Visible());
    // The order grid's buttons tick its rows.
    lista->btnPedidoDisponivelSelecionarTodos->Click();
    EXPECT_EQ(Valor(*lista->Q_PedidoDisponivel, "SELECIONADO").ToInt(), 1);
}

// ---- the writes: "+" per ticked sector, ">" and "<" per ticked order

namespace {

// The trailing space belongs to the text, as the tests compare the whole message.
const QString PerguntaGeracao =
    QStringLiteral("Confirma a geração do(s) romaneio(s) para o(s) Setor(es) Selecionado(s)? ");
const QString Indisponivel200 =
    QStringLiteral("Atenção! O pedido 200 não está mais disponível para romaneio. Verifique!");

class RomaneioPlanejamentoEscrita : public RomaneioPlanejamentoPedidos
{
protected:
    RomaneioPlanejamentoEscrita()
    {
        // Plain notices are answered with OK so that they do not need scripting. Questions whose
        // answer matters get theirs through Answer before the click.
        dialogs.AnswerUnscripted([](const MessageRequest &) { return mrOk; });
    }
    // Ticks the rows of `q` whose `campo` is among `valores`.
    static void Marca(TQuery &q, const char *campo, std::initializer_list<QString> valores)
    {
        // Compares as text, so order numbers are passed as strings. A value that no row has is
        // skipped without an error. The walk ends on the first row, which keeps Centro's orders on
        // display after sectors are ticked.
        for (q.First(); !q.Eof(); q.Next())
            for (const QString &v : valores)
                if (Valor(q, campo).ToString() == v) {
                    q.Edit();
                    q.FieldByName(QStringLiteral("SELECIONADO"))->SetAsInteger(1);
                    q.Post();
                }
        q.First();
    }
    // The first column of each row of `sql`, as the module reads it.
    static QStringList Linhas(const std::string &sql)
    {
        QStringList linhas;
        // Only the first column is kept, so callers join what they need into one expression in the
        // SQL.
        auto q = consulta::ConsultaAberta(QString::fromStdString(sql), {});
        for (q->First(); !q->Eof(); q->Next())
            linhas << q->Fields(0)->AsString();
        return linhas;
    }
    // "order:manifest:number:user:added" of the orders.
    static QString NoRomaneio(const std::string &chaves)
    {
        // Null columns come out as "-" and a missing loading number as 0, so an order on no
        // manifest reads "200:-:0:-:-". A null and a stored 0 loading number look the same here.
        // `chaves` goes into the IN list as it is, separated by commas.
        return Linhas("SELECT SEQUENCIAL_PEDIDO || ':' || NVL(TO_CHAR(SEQUENCIAL_ROMANEIO), '-') "
                      "|| ':' || NVL(ORDEM_CARREGAMENTO, 0) || ':' || NVL(USUARIO_INCLUSAO_ROMANEIO, '-') "
                      "|| ':' || NVL(TO_CHAR(DATA_INCLUSAO_ROMANEIO, 'DD/MM HH24:MI'), '-') "
                      "FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN (" +
                      chaves + ") ORDER BY SEQUENCIAL_PEDIDO")
            .join(QLatin1Char(' '));
    }
    // ">" with Centro's orders `pedidos` ticked.
    void Adiciona(TF_Romaneio &lista, std::initializer_list<QString> pedidos)
    {
        // Centro must be the current sector, or the numbers match no row. A failed assertion in
        // this helper ends only the helper: the calling test goes on and fails at its own checks.
        Marca(*lista.Q_PedidoDisponivel, "NUMERO_PEDIDO", pedidos);
        ASSERT_TRUE(lista.btnAdicionaPedido->Enabled());
        lista.btnAdicionaPedido->Click();
    }
};

} // namespace

TEST_F(RomaneioPlanejamentoEscrita, PlusCreatesOneReleasedManifestPerTickedSectorDatedToday)
{
    auto lista = Planejamento();
    ASSERT_TRUE(lista->btnNovoRomaneio->Enabled());
    Marca(*lista->Q_SetorEntrega, "DESCRICAO_SETOR",
          {QStringLiteral("Centro"), QStringLiteral("Sem Setor Definido")});
    // Answering no must leave manifest 10 as the only one. The ticks survive the refusal, so the
    // second click needs no new marking.
    dialogs.Answer(IDNO);
    lista->btnNovoRomaneio->Click();
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), 1);

    dialogs.Answer(IDYES);
    lista->btnNovoRomaneio->Click();
    EXPECT_EQ(dialogs.Texts().last(), PerguntaGeracao);
    // Manifest 10 is left out by key. The entry without a sector has a null sector id, shown as
    // "-", and its remark starts with " - " because the code before it is empty. Date and exit
    // time are both the server's moment, 10:30.
    EXPECT_EQ(
        Linhas(
            "SELECT NVL(TO_CHAR(ID_SETOR_ENTREGA), '-') || '/' || OBSERVACOES || '/' || LIBERADO || '/' || "
            "USUARIO_VISTO || '/' || CODIGO_MODALIDADE_FRETE || '/' || TO_CHAR(DATA, 'DD/MM/YYYY') || '/' "
            "|| TO_CHAR(DATA_SAIDA, 'HH24:MI') FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO <> 10 "
            "ORDER BY SEQUENCIAL_ROMANEIO"),
        (QStringList{QStringLiteral("1/C1 - Centro/1/TESTE/0/20/05/2024/10:30"),
                     QStringLiteral("-/ - Sem Setor Definido/1/TESTE/0/20/05/2024/10:30")}));
    // The two new manifests plus manifest 10, all of the base day.
    EXPECT_EQ(Numeros(*lista->Q_RomaneioPlanejado).size(), 3);
    QString marcas;
    // Starts without First and still expects three digits, so it also checks that the reload left
    // the cursor on the first sector.
    for (TQuery &q = *lista->Q_SetorEntrega; !q.Eof(); q.Next())
        marcas += Valor(q, "SELECIONADO").ToString();
    EXPECT_EQ(marcas, QStringLiteral("000"));
}

TEST_F(RomaneioPlanejamentoEscrita, PlusStopsAtTheFirstFailingSectorKeepingTheManifestsBefore)
{
    auto lista = Planejamento();
    Marca(*lista->Q_SetorEntrega, "DESCRICAO_SETOR",
          {QStringLiteral("Centro"), QStringLiteral("Norte"), QStringLiteral("Sem Setor Definido")});
    dialogs.Answer(IDYES);
    {
        // The fault hits the second write. Centro's manifest is the first and stays, Norte's
        // fails, and the ticked third sector is not reached. The braces end the fault before the
        // checks read the database.
        testdb::WriteFault falha(db, 2);
        // The error leaves the click for the application's error window.
        EXPECT_FALSE(Application.Guard(lista->btnNovoRomaneio, [&] { lista->btnNovoRomaneio->Click(); }));
        EXPECT_TRUE(falha.fired());
    }
    EXPECT_TRUE(dialogs.Texts().last().contains(QString::fromLatin1(testdb::injectedFaultMessage)));
    EXPECT_EQ(Linhas("SELECT OBSERVACOES FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO <> 10"),
              QStringList{QStringLiteral("C1 - Centro")});
    // The planned manifests reloaded after the error.
    EXPECT_EQ(Numeros(*lista->Q_RomaneioPlanejado).size(), 2);
}

TEST_F(RomaneioPlanejamentoEscrita, AddPutsTheTickedOrdersOnTheChosenManifestNumberedOn)
{
    // An order already loaded as number 4 makes the numbering start in the middle, so the new
    // orders must become 5 and 6 rather than 1 and 2.
    Pedido(300, 10, "SITUACAO = 'A', ORDEM_CARREGAMENTO = 4");
    auto lista = Planejamento();
    ASSERT_EQ(Valor(*lista->Q_RomaneioPlanejado, "ORDEM_CARREGAMENTO").ToInt(), 4);
    Adiciona(*lista, {QStringLiteral("200"), QStringLiteral("201")});
    EXPECT_EQ(NoRomaneio("200, 201"),
              QStringLiteral("200:10:5:TESTE:20/05 10:30 201:10:6:TESTE:20/05 10:30"));
    // Everything reloaded: Centro has no order left, so Norte's are listed;
    // the manifest has three.
    EXPECT_EQ(Pedidos(*lista->Q_PedidoDisponivel), QStringList{QStringLiteral("202/15")});
    // Order 300 from the setup plus the two just added.
    EXPECT_EQ(Valor(*lista->Q_RomaneioPlanejado, "QUANTIDADE_TOTAL").ToInt(), 3);
    EXPECT_EQ(Setores(*lista->Q_SetorEntrega), (QStringList{Norte, SemSetor}));
}

TEST_F(RomaneioPlanejamentoEscrita, AddWithoutAPlannedManifestIsRefused)
{
    auto lista = Planejamento();
    // No manifest is dated the 22nd, so moving the base day empties the planned list. Order 200
    // stays available because the delivery-date filter is off.
    lista->edtDataBase->SetDate(TDateTime::EncodeDate(2024, 5, 22));
    lista->edtDataBase->OnExit(lista->edtDataBase);
    Adiciona(*lista, {QStringLiteral("200")});
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral("Selecione um romaneio para antes de adicionar o pedido!"));
    // The refusal comes from the click itself, since Adiciona found the button enabled, and it
    // must leave the order untouched.
    EXPECT_EQ(NoRomaneio("200"), QStringLiteral("200:-:0:-:-"));
}

TEST_F(RomaneioPlanejamentoEscrita, AnOrderInProductionIsSkippedAndLeavesAGap)
{
    // Turns on production to order for company 1; order 200 is then in production and the others
    // are finished.
    db.exec("INSERT INTO TELVO_PCP.PARAMETROS (CODIGO_EMPRESA, UTILIZA_PRODUCAO_ENCOMENDA) VALUES (1, 1)");
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO_PRODUCAO = CASE SEQUENCIAL_PEDIDO WHEN 200 THEN 'EP' ELSE "
            "'FI' END");
    auto lista = Planejamento();
    Adiciona(*lista, {QStringLiteral("200"), QStringLiteral("201")});
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral("Atenção! Pedido 200 está em produção! É necessário fazer a "
                             "Liberação para Expedição antes de incluir no Romaneio."));
    // Manifest 10 was empty, so numbering starts at 1. The skipped order 200 uses up that number
    // and 201 gets 2.
    EXPECT_EQ(NoRomaneio("200, 201"), QStringLiteral("200:-:0:-:- 201:10:2:TESTE:20/05 10:30"));
}

TEST_F(RomaneioPlanejamentoEscrita, AFailingOrderIsReportedAndTheOthersGoOn)
{
    auto lista = Planejamento();
    for (const testdb::FaultStep &passo : testdb::FaultSteps(1)) {
        SCOPED_TRACE(passo.Describe());
        // Each pass needs the same start, but an earlier pass may have put 201 on the manifest.
        // The columns are cleared by SQL and the refresh below brings both orders back into the
        // grid.
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = 0, "
                "USUARIO_INCLUSAO_ROMANEIO = NULL, DATA_INCLUSAO_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO IN "
                "(200, 201)");
        lista->B_Localiza->Click();
        {
            // The fault covers the click and is gone before the result is read back.
            testdb::WriteFault falha(db, passo.n, passo.repeat, passo.effect);
            Adiciona(*lista, {QStringLiteral("200"), QStringLiteral("201")});
        }
        EXPECT_EQ(dialogs.Texts().last(), QString::fromLatin1(testdb::injectedFaultMessage));
        // A fault that strikes once loses only order 200, and 201 still gets number 2, with the
        // gap. One that keeps striking leaves both orders off.
        EXPECT_EQ(NoRomaneio("200, 201"), QString::fromLatin1(passo.repeat == testdb::FaultRepeat::Once
                                                                  ? "200:-:0:-:- 201:10:2:TESTE:20/05 10:30"
                                                                  : "200:-:0:-:- 201:-:0:-:-"));
    }
}

TEST_F(RomaneioPlanejamentoEscrita, WhatAnotherSessionChangedMeanwhileIsRefusedInsideEachOrder)
{
    db.addUser("OUTRO", "outra");
    Romaneio(11, 1, date(2024, 5, 20, 9));
    auto lista = Planejamento();
    // With two manifests on the day, the target is chosen explicitly; manifest 11 is the one the
    // other session uses.
    ASSERT_TRUE(lista->Q_RomaneioPlanejado->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(10.0)));
    auto outro = db.connect("OUTRO", "outra");
    // Order 200 went on manifest 11 after the tab was read.
    outro->prepare("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 11 WHERE SEQUENCIAL_PEDIDO = 200")
        ->execute();
    // The grid still offers order 200, as it was read before the other session's change. The
    // refusal therefore has to come from a check against the database at the moment of writing.
    Adiciona(*lista, {QStringLiteral("200"), QStringLiteral("201")});
    EXPECT_TRUE(dialogs.Texts().contains(Indisponivel200));
    // Order 200 keeps exactly what the other session wrote, a manifest without number or user, and
    // 201 again follows with 2.
    EXPECT_EQ(NoRomaneio("200, 201"), QStringLiteral("200:11:0:-:- 201:10:2:TESTE:20/05 10:30"));

    // Manifest 11 cancelled meanwhile: its order does not come off it.
    ASSERT_TRUE(lista->Q_RomaneioPlanejado->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(11.0)));
    // The double-click opens the orders of manifest 11, and the caption confirms it before
    // anything is ticked.
    lista->grdRomaneioPlanejadoDBTableView->OnDblClick(lista->grdRomaneioPlanejado);
    ASSERT_EQ(lista->lblRomaneioPlanejado->Caption(), QStringLiteral("11"));
    lista->btnPedidoRomaneioSelecionarTodos->Click();
    // Cancelled after the rows were ticked, so the screen still shows a manifest in planning when
    // the remove button is clicked.
    outro->prepare("UPDATE TELVO_VEN.ROMANEIO SET SITUACAO = 'C' WHERE SEQUENCIAL_ROMANEIO = 11")->execute();
    lista->btnRemovePedido->Click();
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral("Atenção! O romaneio 11 não está mais em planejamento. Verifique!"));
    EXPECT_EQ(NoRomaneio("200"), QStringLiteral("200:11:0:-:-"));
}

TEST_F(RomaneioPlanejamentoEscrita, RemoveTakesTheTickedOrdersOffClearingTheirManifestColumns)
{
    db.addUser("OUTRO", "outra");
    auto lista = Planejamento();
    Adiciona(*lista, {QStringLiteral("200"), QStringLiteral("201")});
    // Goes on to the page with the chosen manifest's orders, where the remove button works.
    lista->btnRomaneioProximo->Click();
    ASSERT_EQ(lista->pgcPlanejamento->ActivePage(), lista->tbsPedidoRomaneio);
    ASSERT_TRUE(lista->btnRemovePedido->Enabled());
    lista->btnPedidoRomaneioSelecionarTodos->Click();
    // Another session took 201 off meanwhile: it is reported, 200 comes off.
    db.connect("OUTRO", "outra")
        ->prepare("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO = 201")
        ->execute();
    // Both rows are ticked, but only 200 is still on manifest 10. One order that cannot be removed
    // must not hold back the other.
    lista->btnRemovePedido->Click();
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral("Atenção! O pedido 201 não está mais no romaneio 10. Verifique!"));
    EXPECT_EQ(NoRomaneio("200"), QStringLiteral("200:-:0:-:-"));
    EXPECT_TRUE(lista->Q_PedidoRomaneioPlanejado->IsEmpty());
    // With no order left on the manifest the button goes off by itself, and the planned row's
    // count drops to 0, so the reload reached both datasets.
    EXPECT_FALSE(lista->btnRemovePedido->Enabled());
    EXPECT_EQ(Valor(*lista->Q_RomaneioPlanejado, "QUANTIDADE_TOTAL").ToInt(), 0);
}

TEST_F(RomaneioPlanejamentoPedidos, AnAvailableOrderShowsItsPlaceFreightAddressAndCommissionKind)
{
    db.insert("TELVO_FIN.LOCAL_ENTREGA", {{"SEQUENCIAL_LOCAL_ENTREGA", num(7)},
                                          {"CODIGO_CLIENTE", num(500)},
                                          {"ENDERECO", text("Rua das Flores, 10")},
                                          {"BAIRRO", text("Jardim")},
                                          {"CIDADE", text("Lajeado")},
                                          {"UF", text("RS")},
                                          {"CEP", text("95900-000")}});
    db.insert("TELVO_FIS.MODALIDADE_FRETE_NFE",
              {{"CODIGO_MODALIDADE_FRETE", num(1)}, {"DESCRICAO", text("Por conta do destinatário")}});
    // Composition O is what the grid shows as "Sobre Preço". It reaches the orders through
    // representative 21, whom the constructor put on every order, so both rows show it.
    db.insert("TELVO_FIN.TIPO_COMISSAO", {{"ID_TIPO_COMISSAO", num(3)}, {"COMPOSICAO", text("O")}});
    db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(21)}, {"ID_TIPO_COMISSAO", num(3)}});
    // Only order 200 gets a delivery place and a freight kind; 201 stays without them to show the
    // fallback.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_LOCAL_ENTREGA = 7, CODIGO_MODALIDADE_FRETE = 1 "
            "WHERE SEQUENCIAL_PEDIDO = 200");
    // The customers' postal code, city and district all differ from those of the delivery place,
    // so each value in the row tells which of the two it came from.
    db.exec("UPDATE TELVO_FIN.CLIENTE SET CEP = '95800-000', CIDADE = 'Venâncio Aires', BAIRRO = 'Centro' "
            "WHERE CODIGO_CLIENTE IN (500, 501)");
    auto lista = Planejamento();
    TQuery &q = *lista->Q_PedidoDisponivel;
    auto linha = [&] {
        QStringList v;
        for (const char *campo : {"LOCAL_ENTREGA", "FRETE", "CEP", "CIDADE", "BAIRRO", "TIPO_COMISSAO"})
            v << Valor(q, campo).ToString();
        return v.join(QLatin1Char('|'));
    };
    // The delivery place's address; without one, the customer's.
    ASSERT_TRUE(q.Locate(QStringLiteral("NUMERO_PEDIDO"), Variant(200.0)));
    EXPECT_EQ(linha(),
              QStringLiteral("Rua das Flores, 10 - Jardim - Lajeado/RS|Por conta do destinatário|95900-000|"
                             "Lajeado|Jardim|Sobre Preço"));
    ASSERT_TRUE(q.Locate(QStringLiteral("NUMERO_PEDIDO"), Variant(201.0)));
    // The first field is taken from the row itself, so the comparison bears on the rest: an empty
    // freight text and the customer's own postal code, city and district.
    EXPECT_EQ(linha(), QStringLiteral("%1||95800-000|Venâncio Aires|Centro|Sobre Preço")
                           .arg(Valor(q, "LOCAL_ENTREGA").ToString()));
    EXPECT_TRUE(lista->grdPedidoDisponivelDBTableView->GetColumnByFieldName(QStringLiteral("TIPO_COMISSAO"))
                    ->Visible());
}
