// The re-invoicing orders of a report: the order grid's sources and labels,
// the order buttons through a double of the order windows, the removal and
// the manifest the order windows call back for.

#include "RefaturamentoFixture.h"

#include "BoletimDetalheRegras.h"
#include "BoletimPedidosSQL.h"
#include "CaseTable.h"
#include "FalhaNaEscrita.h"
#include "JanelasPedidoBoletim.h"
#include "ModuleQuery.h"
#include "PedidoRegras.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "Exceptions.h"
#include "cxGrid.h"

#include <QPointer>

namespace {

using testdb::num;
using testdb::text;

// Stands in for the order windows: records what the record window asked
// and, like the order window's "Inclui Produto do Boletim de Ocorrência",
// may save an order and put it on the manifest.
class JanelasPedidoDupla : public boletim::JanelasPedido
{
public:
    // Records the customer as plain text: a double 300 becomes "novo 300", and a call without a
    // customer shows up as "novo 0". The entry is added before the callback runs, so the order of
    // calls stays readable even if the callback fails.
    void NovoPedido(TF_BoletimOcorrenciaDetalhe &boletim, double clienteDestino) override
    {
        chamadas << QStringLiteral("novo %1").arg(clienteDestino);
        // An empty std::function tests false here, and calling it would throw
        // std::bad_function_call. Tests that just need the record of calls leave it unset.
        if (aoAbrir)
            aoAbrir(boletim);
    }
    // Joins order, company, issue date and entry filter in that sequence, for example "altera 40 1
    // 2024-05-18 R". The date is written in ISO form so that the expected text does not depend on
    // the locale.
    void AlteraPedido(TF_BoletimOcorrenciaDetalhe &boletim, const boletim::PedidoParaAlterar &p) override
    {
        chamadas << QStringLiteral("altera %1 %2 %3 %4")
                        .arg(p.SequencialPedido)
                        .arg(p.CodigoEmpresa)
                        .arg(p.DataEmissao.ToQDate().toString(Qt::ISODate))
                        .arg(p.FiltroDigitacaoPedido);
        if (aoAbrir)
            aoAbrir(boletim);
    }
    QStringList chamadas;
    // Runs synchronously inside the button's click handler. Whatever it saves is therefore in the
    // database before the click goes on and the record window shows its grid again.
    std::function<void(TF_BoletimOcorrenciaDetalhe &)> aoAbrir;
};

} // namespace

// Company 1 traces tags and lists orders by region; report 1 of order 10
// re-invoices to customers 200 and 300.
class PedidosDoBoletim : public RefaturamentoFixture
{
public:
    using BoletimFixture::Nota;

    // Two report items with different destination customers give the grid two customers to wait
    // for. The product's net weight of 2 is a factor in the expected values: 3 units are 6 kg.
    PedidosDoBoletim()
    {
        // There is no WHERE, so the filter holds for whatever parameter rows the base fixture
        // made. A test that needs the team listing overwrites it with 'E' before it reads the
        // grid.
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'R'");
        db.exec("UPDATE TELVO_VEN.PRODUTO SET PESO_LIQUIDO = 2, QUANTIDADE_EMBALAGEM = 4");
        Destino(1, 200);
        Destino(2, 300);
    }

    // Adds a report item and then gives it its re-invoicing customer. The casts to int keep the
    // literals whole, since std::to_string on a double would write "200.000000".
    void Destino(double item, double cliente)
    {
        ItemBoletim(item, 1, 1, 10);
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET CLIENTE_DESTINO_REFATURAMENTO = " +
                std::to_string(int(cliente)) +
                " WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM = " + std::to_string(int(item)));
    }

    // A re-invoicing order of report 1 for `cliente`, issued on 2024-05-18.
    void PedidoRefat(double seq, double cliente, const std::string &situacao = "E", double empresa = 1)
    {
        // The order row has to exist first, because the date and region are set by an UPDATE that
        // would otherwise match nothing and raise no error.
        Pedido(seq, empresa, cliente, situacao);
        // The date and region are fixed because later expectations rely on them: the double
        // records 2024-05-18, the real order list is narrowed to that day, and the list's lookup
        // rows include region 3.
        db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_EMISSAO = TO_DATE('2024-05-18', 'YYYY-MM-DD'), "
                "SEQUENCIAL_REGIAO_VENDA = 3 "
                "WHERE SEQUENCIAL_PEDIDO = " +
                std::to_string(int(seq)));
        // The link row takes the order number as its own key as well, so different orders in one
        // test give different link keys.
        db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", num(seq)},
                                                          {"ID_BOLETIM_OCORRENCIA_DEV", num(1)},
                                                          {"SEQUENCIAL_PEDIDO", num(seq)}});
    }

    // An item of the fixture's product: unit ("U") or weight ("P").
    void Item(double seq, double pedido, const char *tipo, double qtde, double unitario, int expedido = 0,
              double qtdePeso = 0)
    {
        // `qtdePeso` is the shipped weight. The region listing values a shipped item by it instead
        // of by `qtde`, while the team listing ignores it. With the defaults the item is not
        // shipped and has no shipped weight.
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(seq)},
                                            {"SEQUENCIAL_PEDIDO", num(pedido)},
                                            {"SEQUENCIAL_PRODUTO", num(Produto)},
                                            {"TIPO_UNIDADE_MEDIDA", text(tipo)},
                                            {"QUANTIDADE", num(qtde)},
                                            {"QUANTIDADE_PESO", num(qtdePeso)},
                                            {"VALOR_UNITARIO", num(unitario)},
                                            {"EXPEDIDO", num(expedido)}});
    }

    void Romaneio(double seq, int expedido, const char *placa = nullptr)
    {
        // A missing plate is stored as SQL NULL, not as empty text, so a manifest without a
        // vehicle can be told apart by IS NULL.
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(seq)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"EXPEDIDO", num(expedido)},
                                         {"PLACA_VEICULO", placa ? text(placa) : dbserver::Value::null()}});
    }

    // Gives report 1 a return lot holding its item 1, which is what lets the order buttons get
    // past the reception check. The ids are fixed, so call it once per test; fixtures that call it
    // in their constructor must not be followed by a second call.
    void Recebido()
    {
        db.insert("TELVO_VEN.LOTE_DEVOLUCAO",
                  {{"ID_LOTE_DEVOLUCAO", num(1)}, {"ID_BOLETIM_OCORRENCIA_DEV", num(1)}});
        db.insert("TELVO_VEN.ITEM_LOTE_DEVOLUCAO", {{"ID_ITEM_LOTE_DEVOLUCAO", num(1)},
                                                    {"ID_LOTE_DEVOLUCAO", num(1)},
                                                    {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", num(1)}});
    }

    // The grid's rows as "order|customer|label|value", in its order.
    QStringList Linhas()
    {
        // Runs the grid's own SQL without opening the record window, so these rows test the
        // statement alone. A null order number reads as empty text, which is why a placeholder row
        // starts with "|".
        auto q = ModuleQuery(boletim::SqlPedidosRefaturamento());
        q->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(1);
        q->Open();
        QStringList linhas;
        for (; !q->Eof(); q->Next())
            linhas << QStringLiteral("%1|%2|%3|%4")
                          .arg(q->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsString(),
                               q->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsString(),
                               q->FieldByName(QStringLiteral("CONDICAO_PEDIDO"))->AsString(),
                               q->FieldByName(QStringLiteral("VALOR_TOTAL"))->AsString());
        return linhas;
    }

    // Opens report 1 with the double in place of the order windows.
    void NaJanela(const Acao &acao)
    {
        // The double must be in place before `acao` runs, because the buttons reach the order
        // windows through this member. An ASSERT inside `acao` returns from that lambda alone, so
        // the window is still left through Sai; an exception that escapes `acao` would skip it.
        Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
            auto dupla = std::make_unique<JanelasPedidoDupla>();
            // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
            // The window owns the double; `janelas` just observes it.
            janelas = dupla.get();
            j.JanelasPedido = std::move(dupla);
            acao(j);
            Sai(j);
        });
    }

    // Searches by customer and order and leaves the query on the row it finds, which is the row
    // the buttons then act on. On a miss the query stands at its end, so callers assert the result
    // before clicking. Orders are compared as text, which lets an empty Variant match a
    // placeholder's null order number.
    static bool VaiPara(TF_BoletimOcorrenciaDetalhe &j, const Variant &pedido, double cliente)
    {
        TQuery *q = j.Q_Pedido;
        // Starting from the first row makes the result independent of where an earlier search or
        // click left the cursor.
        for (q->First(); !q->Eof(); q->Next())
            if (q->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->AsFloat() == cliente &&
                q->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value().ToString() == pedido.ToString())
                return true;
        return false;
    }

    // Null until NaJanela has installed a double, so tests read it after that call or inside its
    // action.
    JanelasPedidoDupla *janelas = nullptr;
};

// ---- the grid's rows

struct GradePedidosCase : casetable::NamedCase
{
    // Runs after the fixture's constructor, so a case can override the parameters set there as
    // well as add orders.
    std::function<void(PedidosDoBoletim &)> prepara;
    // Compared as a list, so the order of the rows counts as much as their content.
    QStringList linhas;
};

class GradePedidos : public PedidosDoBoletim, public ::testing::WithParamInterface<GradePedidosCase>
{
};

TEST_P(GradePedidos, ListsTheRowsWithTheirLabelsAndValues)
{
    GetParam().prepara(*this);
    EXPECT_EQ(Linhas(), GetParam().linhas);
}

// The values are written with a decimal comma and without trailing zeros, and an order or
// placeholder without items shows 0.
INSTANTIATE_TEST_SUITE_P(
    Fontes, GradePedidos,
    ::testing::Values(
        GradePedidosCase{{"EachCustomerWithoutOrderGetsOnePlaceholder"},
                         [](PedidosDoBoletim &) {},
                         {"|200|Pendente|0", "|300|Pendente|0"}},
        GradePedidosCase{{"NoPlaceholderWithoutTraceability"},
                         [](PedidosDoBoletim &f) {
                             // With traceability off, customers without an order get no row:
                             // customer 300 is missing from the expected list although the report
                             // still names it.
                             f.db.exec("UPDATE TELVO_VEN.PARAMETROS SET RASTREABILIDADE_REFATURAMENTO = 0");
                             f.PedidoRefat(40, 200);
                         },
                         {"40|200|Pendente|0"}},
        GradePedidosCase{{"ACancelledOrderLeavesThePlaceholder"},
                         [](PedidosDoBoletim &f) {
                             // A cancelled order does not serve its customer, so 200 keeps a
                             // placeholder right after the cancelled row. Order 40 also has an
                             // invoice, which shows that the cancelled label wins over the
                             // invoiced one.
                             f.PedidoRefat(40, 200, "C");
                             f.Nota(600, 40, 6001, "A");
                             f.PedidoRefat(41, 300);
                         },
                         {"40|200|Cancelado|0", "|200|Pendente|0", "41|300|Pendente|0"}},
        GradePedidosCase{
            {"LabelsFollowInvoiceAndManifest"},
            [](PedidosDoBoletim &f) {
                // Three states side by side: order 40 on manifest 7, which is not shipped; order
                // 41 shipped on the shipped manifest 8; order 42 with situation F and an invoice.
                // Customer 300 has two orders and gets a row for each.
                f.Romaneio(7, 0);
                f.Romaneio(8, 1);
                f.PedidoRefat(40, 200);
                f.PedidoRefat(41, 300);
                f.db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 7 WHERE SEQUENCIAL_PEDIDO = 40");
                f.db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 8, EXPEDIDO = 1 "
                          "WHERE SEQUENCIAL_PEDIDO = 41");
                f.PedidoRefat(42, 300, "F");
                f.Nota(600, 42, 6001, "A");
            },
            {"40|200|Em Expedição|0", "41|300|Expedido|0", "42|300|Faturado|0"}},
        // 3 units of 2 kg at 1.115 make 6.69; shipped 7.005 kg make 7.81 rounded.
        GradePedidosCase{{"RegionRowsRoundTheShippedValue"},
                         [](PedidosDoBoletim &f) {
                             // The sum is 6.69 + 7.81 = 14.50, shown as "14,5". Without the
                             // rounding the second item would be 7.005 x 1.115 = 7.810575 and the
                             // total would no longer match.
                             f.PedidoRefat(40, 200);
                             f.Item(1001, 40, "U", 3, 1.115);
                             f.Item(1002, 40, "U", 3, 1.115, 1, 7.005);
                         },
                         {"40|200|Pendente|14,5", "|300|Pendente|0"}},
        GradePedidosCase{
            {"TeamRowsIgnoreTheShippedQuantityUnrounded"},
            [](PedidosDoBoletim &f) {
                // Under the team filter just order 40 is given a team, and it is the one row
                // expected. Its item is marked as shipped with 7.005 kg, yet the value stays 3 x 2
                // x 1.115 = 6.69.
                f.db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E'");
                f.PedidoRefat(40, 200);
                f.PedidoRefat(41, 300);
                f.db.exec("UPDATE TELVO_VEN.PEDIDO SET ID_EQUIPE_VENDA = 1 WHERE SEQUENCIAL_PEDIDO = 40");
                f.Item(1001, 40, "U", 3, 1.115, 1, 7.005);
            },
            {"40|200|Pendente|6,69"}}),
    casetable::CaseName);

// Seven characters are split after the third. A plate that already has a separator is left alone,
// and one made of blanks becomes null instead of being stored as spaces.
TEST(PlacaRomaneio, SevenCharactersGetTheBlank)
{
    EXPECT_EQ(boletim::PlacaRomaneio(QStringLiteral("XYZ9876")).ToString(), QStringLiteral("XYZ 9876"));
    EXPECT_EQ(boletim::PlacaRomaneio(QStringLiteral("XYZ-9876")).ToString(), QStringLiteral("XYZ-9876"));
    EXPECT_TRUE(boletim::PlacaRomaneio(QStringLiteral("  ")).IsNull());
}

// ---- the order buttons

TEST_F(PedidosDoBoletim, OrderButtonsRefuseBeforeTheReception)
{
    // The fixture has no return lot at this point, so the three buttons meet the reception check.
    // They are called through OnClick, which also proves that the handlers are wired to the
    // buttons.
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        for (TSpeedButton *b : {j.SpeedButton4, j.SpeedButton5, j.SpeedButton7}) {
            // The answer has to be queued before the click, because the message is shown and
            // answered while the handler runs.
            dialogs.Answer(mrOk);
            EXPECT_THROW(b->OnClick(b), EAbort);
        }
    });
    EXPECT_TRUE(janelas->chamadas.isEmpty());
    // Exactly one message per button: the refusal ends the click with EAbort, so no second dialog
    // can follow.
    EXPECT_EQ(dialogs.Texts().size(), 3);
    EXPECT_NE(Mostrados().find("Somente é permitido gerar o pedido após fazer a recepção"),
              std::string::npos);
}

TEST_F(PedidosDoBoletim, WithoutTraceabilityANewOrderNeedsTheClosedEntryInvoice)
{
    // With traceability off the reception is not what blocks a new order. No entry invoice has
    // been linked to the report here, so the refusal names the entry invoice instead.
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET RASTREABILIDADE_REFATURAMENTO = 0");
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        // The handlers do nothing on a disabled button, so without this the test would see no
        // refusal at all. The same holds for the other SetEnabled calls before a click.
        j.SpeedButton4->SetEnabled(true);
        dialogs.Answer(mrOk);
        EXPECT_THROW(j.SpeedButton4Click(nullptr), EAbort);
    });
    EXPECT_TRUE(janelas->chamadas.isEmpty());
    EXPECT_NE(Mostrados().find("após Lançar e Fechar a Nota de Entrada"), std::string::npos);
}

TEST_F(PedidosDoBoletim, APlaceholderRowPresetsItsCustomerAndTheChangeAndDeleteRefuseIt)
{
    Recebido();
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        // Customer 300 is the second destination, so a handler that simply took the first row
        // would record "novo 200" and fail.
        ASSERT_TRUE(VaiPara(j, Variant(), 300));
        j.SpeedButton4->SetEnabled(true);
        j.SpeedButton5->SetEnabled(true);
        j.SpeedButton7->SetEnabled(true);
        j.SpeedButton4Click(nullptr);
        // New reloads the grid and may leave the cursor elsewhere, so the placeholder is looked up
        // again before the other two buttons are tried.
        ASSERT_TRUE(VaiPara(j, Variant(), 300));
        // One answer for each refusal. Unlike the reception check, these refusals show their
        // message and return without raising EAbort.
        dialogs.Answer(mrOk).Answer(mrOk);
        j.SpeedButton5Click(nullptr);
        j.SpeedButton7Click(nullptr);
    });
    EXPECT_EQ(janelas->chamadas, QStringList{QStringLiteral("novo 300")});
    EXPECT_NE(Mostrados().find("Não é possível alterar, pois o pedido ainda não foi cadastrado!"),
              std::string::npos);
    EXPECT_NE(Mostrados().find("Não é possível excluir, pois o pedido ainda não foi cadastrado!"),
              std::string::npos);
}

// With traceability a customer's order is not duplicated: New on a row that already has one asks
// for the change of that order. The recorded text carries order 40, company 1, the issue date and
// the 'R' filter from the parameters.
TEST_F(PedidosDoBoletim, WithTraceabilityNewOnAnOrderRowOpensThatOrder)
{
    Recebido();
    PedidoRefat(40, 200);
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        ASSERT_TRUE(VaiPara(j, Variant(40.0), 200));
        j.SpeedButton4->SetEnabled(true);
        // New on this row ends in the change of the order, so the change button is enabled along
        // with it.
        j.SpeedButton5->SetEnabled(true);
        j.SpeedButton4Click(nullptr);
    });
    EXPECT_EQ(janelas->chamadas, QStringList{QStringLiteral("altera 40 1 2024-05-18 R")});
}

TEST_F(PedidosDoBoletim, WithoutTraceabilityNewOnAnOrderRowStartsOneWithoutCustomer)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET RASTREABILIDADE_REFATURAMENTO = 0");
    // An entry invoice in situation 'F', linked to the report by the next statement, meets the
    // condition that refuses a new order when traceability is off.
    db.insert("TELVO_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", num(9)}, {"SITUACAO", text("F")}});
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = 9");
    PedidoRefat(40, 200);
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        ASSERT_TRUE(VaiPara(j, Variant(40.0), 200));
        j.SpeedButton4->SetEnabled(true);
        j.SpeedButton4Click(nullptr);
    });
    // Zero stands for no preset customer: the row's customer 200 is deliberately not carried over,
    // unlike on a placeholder row.
    EXPECT_EQ(janelas->chamadas, QStringList{QStringLiteral("novo 0")});
}

// No answer is queued, because a disabled button must stop before it shows any dialog. The report
// is received and has an order, so nothing else would hold the buttons back.
TEST_F(PedidosDoBoletim, DisabledButtonsDoNothing)
{
    Recebido();
    PedidoRefat(40, 200);
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        for (TSpeedButton *b : {j.SpeedButton4, j.SpeedButton5, j.SpeedButton7}) {
            b->SetEnabled(false);
            b->OnClick(b);
        }
    });
    EXPECT_TRUE(janelas->chamadas.isEmpty());
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// ---- removal

class ExclusaoPedido : public PedidosDoBoletim
{
public:
    // Builds one row in each table the removal has to clear: the order, its item, the item's tag
    // and the link to the report. The pending flag starts at 1 so that a reset to 0 can be seen.
    ExclusaoPedido()
    {
        Recebido();
        PedidoRefat(40, 200);
        Item(1001, 40, "U", 3, 1, 1);
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", num(900)},
                                                 {"SEQUENCIAL_ITEM_PEDIDO", num(1001)},
                                                 {"NUMERO_CAIXA", num(4100009)}});
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 1");
    }

    // Answers the removal's question with `resposta`. `liberacaoVisivel` decides whether the
    // shipping release button is visible, and that visibility is what settles if the removal
    // resets the pending flag.
    void Exclui(int resposta, bool liberacaoVisivel = false)
    {
        NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
            ASSERT_TRUE(VaiPara(j, Variant(40.0), 200));
            j.SpeedButton7->SetEnabled(true);
            j.b_Liberar_Expedicao->SetVisible(liberacaoVisivel);
            dialogs.Answer(resposta);
            j.SpeedButton7Click(nullptr);
        });
    }

    // Gives 4 while nothing has been removed and 0 once everything is gone; a number in between
    // means a partial removal. The tag is counted by its own key, so it would still be found if
    // its item had been deleted and the tag left behind.
    std::int64_t Restantes()
    {
        return db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 40") +
               db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 40") +
               db.count("TELVO_VEN.ITEM_PEDIDO_LOTE", "ID_ITEM_PEDIDO_LOTE = 900") +
               db.count("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", "SEQUENCIAL_PEDIDO = 40");
    }
};

TEST_F(ExclusaoPedido, YesRemovesLinkTagsItemsAndOrderAndTheReportIsPendingAgain)
{
    Exclui(mrYes);
    EXPECT_EQ(Restantes(), 0);
    // The flag was 1 before the removal, so 0 here proves that the removal wrote it.
    EXPECT_EQ(Gravado("PENDENTE_REFATURAMENTO", 1), 0);
}

TEST_F(ExclusaoPedido, WithTheTagReleaseTheFlagStaysWithTheRelease)
{
    Exclui(mrYes, true);
    EXPECT_EQ(Restantes(), 0);
    // With the release button visible the order is removed just the same, but the flag keeps the 1
    // it had.
    EXPECT_EQ(Gravado("PENDENTE_REFATURAMENTO", 1), 1);
}

TEST_F(ExclusaoPedido, NoKeepsEverything)
{
    Exclui(mrNo);
    EXPECT_EQ(Restantes(), 4);
}

TEST_F(ExclusaoPedido, AnInvoicedOrderIsRefused)
{
    // The situation is changed before the window opens, so the grid already loads the order as
    // invoiced.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 40");
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        ASSERT_TRUE(VaiPara(j, Variant(40.0), 200));
        j.SpeedButton7->SetEnabled(true);
        dialogs.Answer(mrOk);
        j.SpeedButton7Click(nullptr);
    });
    EXPECT_EQ(Restantes(), 4);
    // Comparing the whole list shows that the refusal comes instead of the confirmation question,
    // not after it.
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Alteração não permitida! O Pedido já foi faturado!")});
}

// ---- the grid's look

TEST_F(PedidosDoBoletim, TheGridIsReadOnlyAndColoursItsRowsByTheirLabel)
{
    Recebido();
    Romaneio(7, 0);
    PedidoRefat(40, 200);
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 7 WHERE SEQUENCIAL_PEDIDO = 40");
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        TcxGridDBTableView *v = j.cxGridDBTableView1;
        EXPECT_FALSE(v->Editing());
        QStringList titulos;
        // The captions are compared with their position, so moving, adding or renaming a column
        // breaks this expectation.
        for (int i = 0; i < v->ColumnCount(); ++i)
            titulos << v->Columns(i)->Caption();
        EXPECT_EQ(titulos, (QStringList{"Situação", "Pedido", "Cliente", "Razão Social", "Valor Total",
                                        "Situação Sefaz"}));
        // Calls the grid's draw handler with made-up arguments and gives back the font and brush
        // colours it set. The value callback returns the label for whatever column is asked, so
        // labels can be tested without a row that has them.
        auto cor = [&](const QString &rotulo, bool selecionado) {
            TcxCustomDrawCellArgs a;
            a.Selected = selecionado;
            a.Value = [&](TcxGridDBColumn *) { return Variant(rotulo); };
            v->OnCustomDrawCell(v, a);
            return std::pair{a.Canvas.FontColor, a.Canvas.BrushColor};
        };
        EXPECT_EQ(cor(QStringLiteral("Pendente"), false).first, TColor(0xFF901E));
        EXPECT_EQ(cor(QStringLiteral("Em Expedição"), false).first, TColor(0x71B33C));
        EXPECT_EQ(cor(QStringLiteral("Cancelado"), false).first, TColor(0x8C008C));
        EXPECT_EQ(cor(QStringLiteral("Reprovado"), false).first, TColor(0x286FFF));
        // A label the handler does not know falls back to the normal window text colour.
        EXPECT_EQ(cor(QStringLiteral("Outro"), false).first, clWindowText);
        // Selection overrides the label's own colour: the same "Pendente" turns white on the
        // selection background. The brush is compared here and not for the unselected rows.
        EXPECT_EQ(cor(QStringLiteral("Pendente"), true), (std::pair{clWhite, TColor(0x6A240A)}));
        EXPECT_EQ(j.Q_Pedido->FieldByName(QStringLiteral("VALOR_TOTAL"))->DisplayFormat,
                  QStringLiteral(",0.00"));
        EXPECT_EQ(j.Q_Pedido->FieldByName(QStringLiteral("TOTAL_PESO"))->DisplayFormat,
                  QStringLiteral(",0.000"));
    });
}

// ---- the manifest the order windows call back for

class RomaneioDoPedido : public PedidosDoBoletim
{
public:
    RomaneioDoPedido()
    {
        Recebido();
        // The report's sales order 10 is on manifest 7 with plates and seal.
        Romaneio(7, 1, "XYZ9876");
        // The two plates are the same number in different spelling, so the tests can see that the
        // vehicle plate gains a blank while the trailer plate with its hyphen is copied unchanged.
        db.exec(
            "UPDATE TELVO_VEN.ROMANEIO SET PLACA_CARRETA = 'XYZ-9876', NUMERO_LACRE = 'L55', UF_PLACA = 'SP' "
            "WHERE SEQUENCIAL_ROMANEIO = 7");
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 7 WHERE SEQUENCIAL_PEDIDO = 10");
    }

    // Order `seq` for `cliente`, saved by the order window and put on the manifest.
    void Gera(TF_BoletimOcorrenciaDetalhe &j, double seq, double cliente)
    {
        // The order must be saved and its header handed over before the manifest is asked for. The
        // header is held in a local because the window receives a raw pointer, so the query has to
        // live until the manifest step returns. A failure is passed on to the caller.
        Pedido(seq, 1, cliente, "E");
        auto cabecalho = CabecalhoDoPedido(j, seq);
        j.romaneioRefaturamentoGerarRomaneio(seq, 1);
    }

    // The saved order's header as the order window hands it over.
    static std::unique_ptr<TQuery> CabecalhoDoPedido(TF_BoletimOcorrenciaDetalhe &j, double seq)
    {
        // The company comes from the saved order, while date and region are constants in the
        // SELECT. The query therefore returns a row only if the order exists.
        auto cabecalho = ModuleQuery(QStringLiteral("SELECT CODIGO_EMPRESA, TO_DATE('2024-05-21', "
                                                    "'YYYY-MM-DD') DATA_EMISSAO, 3 SEQUENCIAL_REGIAO_VENDA "
                                                    "FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"));
        cabecalho->ParamByName(QStringLiteral("P"))->SetAsFloat(seq);
        cabecalho->Open();
        // The window gets the query's address and not its ownership. Returning the unique_ptr
        // keeps that address valid, but the caller must hold on to the result during the manifest
        // step.
        j.ApontaPedido(cabecalho.get());
        return cabecalho;
    }

    // The order window's "Inclui Produto do Boletim de Ocorrência" for the
    // saved order `seq`: the manifest step, its failure shown.
    static void IncluiNoRomaneio(TF_BoletimOcorrenciaDetalhe &j, double seq)
    {
        // Differs from Gera in two ways: the order has to be saved beforehand, and a failure is
        // caught and shown as a message. A test that expects a failure must queue an answer for
        // that message.
        auto cabecalho = CabecalhoDoPedido(j, seq);
        try {
            j.romaneioRefaturamentoGerarRomaneio(seq, 1);
        } catch (const Exception &e) {
            MessageDlg(QStringLiteral("Não foi possível incluir o pedido. \r") + e.Message(), mtError,
                       mbOKOnly);
        }
    }

    // An order without a manifest reads as 0, which the failure tests rely on.
    double RomaneioDe(double pedido)
    {
        return db
            .value("SELECT SEQUENCIAL_ROMANEIO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                   {{"P", num(pedido)}})
            .number;
    }
    // The column name is joined into the SQL because a name cannot be bound as a parameter; the
    // manifest number is bound.
    std::string DoRomaneio(const std::string &coluna, double romaneio)
    {
        return db
            .value("SELECT " + coluna + " FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
                   {{"R", num(romaneio)}})
            .bytes;
    }
};

TEST_F(RomaneioDoPedido, TwoOrdersShareOneManifestWithTheSalesOrdersVehicle)
{
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        Gera(j, 40, 200);
        Gera(j, 41, 300);
    });
    // The manifest must be new, not the sales order's 7, and the second order must join it instead
    // of getting its own.
    const double romaneio = RomaneioDe(40);
    EXPECT_GT(romaneio, 0);
    EXPECT_NE(romaneio, 7);
    EXPECT_EQ(RomaneioDe(41), romaneio);
    // "XYZ9876" has seven characters and gets its blank; the trailer plate already has eight and
    // stays as it was.
    EXPECT_EQ(DoRomaneio("PLACA_VEICULO", romaneio), "XYZ 9876");
    EXPECT_EQ(DoRomaneio("PLACA_CARRETA", romaneio), "XYZ-9876");
    EXPECT_EQ(DoRomaneio("NUMERO_LACRE", romaneio), "L55");
    // The new manifest is written as released and shipped at once. The second trailer's plate
    // stays null because manifest 7 has none to copy.
    EXPECT_EQ(
        db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = " + std::to_string(int(romaneio)) +
                                           " AND LIBERADO = 1 AND EXPEDIDO = 1 AND PLACA_CARRETA2 IS NULL"),
        1);
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO",
                       "SEQUENCIAL_PEDIDO IN (40, 41) AND FECHADO = 1 AND ORDEM_CARREGAMENTO = 0"),
              2);
    // Gera writes no link rows itself, so both rows found here were made by the manifest step,
    // already carrying the manifest's number.
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO",
                       "SEQUENCIAL_ROMANEIO = " + std::to_string(int(romaneio))),
              2);
}

TEST_F(RomaneioDoPedido, AfterAnInvoicedOrTheCancelledInvoiceTheNextOrderGetsANewManifest)
{
    // Two ways in which a manifest stops being open for the next order: its order is invoiced, or
    // the order's invoice is cancelled. Both passes share one database, hence the separate order
    // numbers 40/41 and 50/51.
    for (const char *caso : {"faturado", "nota cancelada"}) {
        SCOPED_TRACE(caso);
        // Removes the links left by the first pass; otherwise the second could start from that
        // pass's manifest instead of from none.
        db.exec("DELETE FROM TELVO_VEN.BOLETIM_PEDIDO_REFATURADO");
        const bool faturado = std::string(caso) == "faturado";
        const double primeiro = faturado ? 40 : 50, segundo = faturado ? 41 : 51;
        NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
            Gera(j, primeiro, 200);
            if (faturado) {
                db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 40");
            } else {
                // The order's own situation stays 'E' in this pass, so the cancelled invoice alone
                // has to be enough for a new manifest.
                Nota(700, primeiro, 7001, "A");
                db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = 700");
            }
            Gera(j, segundo, 300);
        });
        EXPECT_NE(RomaneioDe(segundo), RomaneioDe(primeiro));
    }
}

TEST_F(RomaneioDoPedido, WithoutTheSalesOrdersManifestTheNewOneHasNoVehicle)
{
    // Takes the sales order off manifest 7, which leaves nothing to copy a vehicle from. The order
    // still gets a manifest, with plate, seal and state null.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO = 10");
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) { Gera(j, 40, 200); });
    const double romaneio = RomaneioDe(40);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = " + std::to_string(int(romaneio)) +
                                                 " AND PLACA_VEICULO IS NULL AND NUMERO_LACRE IS NULL"
                                                 " AND UF_PLACA IS NULL"),
              1);
}

TEST_F(RomaneioDoPedido, AFailedOrderUpdateRaisesItsPrefixAndRemovesTheNewManifest)
{
    // A NUMBER(10) order key past its precision cannot take the manifest.
    db.exec("CREATE TRIGGER TELVO_VEN.TR_RECUSA_FECHADO BEFORE UPDATE ON TELVO_VEN.PEDIDO FOR EACH ROW "
            "BEGIN UPDATE TELVO_VEN.PEDIDO SET NUMERO_PEDIDO = 123456789012 WHERE SEQUENCIAL_PEDIDO = "
            ":NEW.SEQUENCIAL_PEDIDO; END");
    // Counted after the constructor has added manifest 7, so an equal count later means the
    // manifest created by the failed step is gone.
    const auto antes = db.count("TELVO_VEN.ROMANEIO");
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        // The exception is caught inside the action so that the window is still closed normally.
        try {
            Gera(j, 40, 200);
            // Reached when nothing was thrown; without it a step that wrongly succeeds would pass
            // this block unnoticed.
            ADD_FAILURE() << "no failure raised";
        } catch (const Exception &e) {
            EXPECT_TRUE(
                e.Message().startsWith(QStringLiteral("Problemas ao Relacionar o Pedido com o Romaneio! \r")))
                << e.Message().toStdString();
        }
    });
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), antes);
}

// The order window saves the order and calls back as its "Inclui Produto do
// Boletim de Ocorrência" does; afterwards the grid shows the order on its
// manifest and the handed header is dropped.
TEST_F(RomaneioDoPedido, ANewOrderSavedByTheOrderWindowShowsOnItsManifest)
{
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        // The double plays the order window here: saving the order and calling for the manifest
        // both happen while SpeedButton4Click is still running.
        janelas->aoAbrir = [&](TF_BoletimOcorrenciaDetalhe &b) { Gera(b, 40, 300); };
        ASSERT_TRUE(VaiPara(j, Variant(), 300));
        j.SpeedButton4->SetEnabled(true);
        j.SpeedButton4Click(nullptr);
        // The order is found without reopening the window, so the click itself must have reloaded
        // the grid. VaiPara also leaves the cursor on the row whose label is checked next.
        EXPECT_TRUE(VaiPara(j, Variant(40.0), 300));
        EXPECT_EQ(j.Q_Pedido->FieldByName(QStringLiteral("CONDICAO_PEDIDO"))->AsString(),
                  QStringLiteral("Em Expedição"));
        // The customer's placeholder has to vanish once an order exists, or the grid would ask for
        // a second one.
        EXPECT_FALSE(VaiPara(j, Variant(), 300));
        // Without a handed header a new manifest cannot be made.
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 40");
        // Order 40 was just set to invoiced, so its manifest cannot be shared and order 41 needs a
        // new one. That needs the header, which no one has handed over for this order.
        Pedido(41, 1, 200, "E");
        try {
            j.romaneioRefaturamentoGerarRomaneio(41, 1);
            ADD_FAILURE() << "no failure raised";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Problemas ao Gerar o Romaneio! \r")));
        }
    });
    EXPECT_EQ(janelas->chamadas, QStringList{QStringLiteral("novo 300")});
}

// ---- the manifest step as one unit: a write failing anywhere leaves every table as before

constexpr int EscritasDoRomaneio = 4;

using FalhaNoRomaneio = FalhaEm<RomaneioDoPedido>;

// Guards the constant the failure cases are generated from. If the manifest step gains or loses a
// write, this test fails and the constant must follow, or the new write would have no failure
// case.
TEST_F(RomaneioDoPedido, TheFaultWalkCoversEveryWriteOfTheManifestStep)
{
    // Saved outside the counted block, so the insert of the order is not taken for a write of the
    // manifest step.
    Pedido(40, 1, 300, "E");
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        EXPECT_EQ(EscritasDa(db, [&] { IncluiNoRomaneio(j, 40); }), EscritasDoRomaneio);
    });
    EXPECT_GT(RomaneioDe(40), 0);
}

TEST_P(FalhaNoRomaneio, LeavesEveryTableAsBeforeAndShowsTheError)
{
    // The order is saved before the fault is armed, so it is part of the state that must survive
    // the failure.
    Pedido(40, 1, 300, "E");
    NaJanela([&](TF_BoletimOcorrenciaDetalhe &j) {
        janelas->aoAbrir = [&](TF_BoletimOcorrenciaDetalhe &b) {
            // Answers the error message IncluiNoRomaneio shows when it catches the injected
            // failure.
            dialogs.Answer(mrOk);
            ConfereUnidade(db, GetParam(), [&] { IncluiNoRomaneio(b, 40); });
        };
        ASSERT_TRUE(VaiPara(j, Variant(), 300));
        j.SpeedButton4->SetEnabled(true);
        j.SpeedButton4Click(nullptr);
        // The order exists but was not linked to the report, so the grid must go on showing the
        // placeholder.
        EXPECT_TRUE(VaiPara(j, Variant(), 300)) << "the customer still waits for an order";
    });
    // Stops the test before `last()` is called on an empty list.
    ASSERT_FALSE(dialogs.Texts().isEmpty());
    EXPECT_TRUE(dialogs.Texts().last().startsWith(QStringLiteral("Não foi possível incluir o pedido. \r")));
    // The injected text proves that the message comes from the planned fault and not from some
    // other error on the way.
    EXPECT_TRUE(dialogs.Texts().last().contains(QStringLiteral("falha injetada")))
        << dialogs.Texts().last().toStdString();
    EXPECT_EQ(RomaneioDe(40), 0);
}

// One case per write position up to the constant, so a fault is tried at each of the counted
// writes.
INSTANTIATE_TEST_SUITE_P(Escritas, FalhaNoRomaneio, ::testing::ValuesIn(FalhasAte(EscritasDoRomaneio)),
                         casetable::CaseName);

// ---- the default order windows: the hidden order list as the record window
// sets it up, and both order windows released afterwards

class JanelasPedidoReais : public PedidosDoBoletim
{
public:
    // Lets the user TESTE work with company 1 and view orders; the real windows are used here, so
    // their own access data has to exist too.
    JanelasPedidoReais()
    {
        Recebido();
        db.insert("TELVO.EMPRESAS_PERMITIDAS", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")}, {"VISUALIZAR_PEDIDOS", num(1)}});
    }

    // Order `seq` for customer 200 with the agent and lookups the order list joins.
    void PedidoListado(double seq)
    {
        // Starts from the re-invoicing order for customer 200 and adds the rows its keys will
        // point to. The ids are fixed, so one listed order per test is what this supports.
        PedidoRefat(seq, 200);
        db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(20)}, {"ID_ENTIDADE", num(1)}});
        db.insert("TELVO_FIN.SITUACAO_CLIENTE", {{"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}});
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)}});
        db.insert("TELVO_VEN.CONDICAO_PAGAMENTO", {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)}});
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}});
        db.insert("TELVO_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", num(1)}});
        // The record window checks the order's species on activation; the
        // customer's entity has no code, so against the agent's species.
        db.insert("TELVO_FIN.ESPECIE_COBRANCA_REPRES",
                  {{"CODIGO_REPRESENTANTE", num(20)}, {"ID_ESPECIE_COBRANCA", num(1)}});
        // Region 3 is the one PedidoRefat gives the order, so the two numbers must change
        // together.
        db.insert("TELVO_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", num(3)}});
        db.exec("UPDATE TELVO_FIN.CLIENTE SET SEQUENCIAL_SITUACAO_CLIENTE = 1");
        // Done last, when the agent, price table, payment condition, category and charge species
        // it refers to are in place.
        db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 20, SEQUENCIAL_TABELA_PRECO = 1, "
                "SEQUENCIAL_CONDICAO_PAGAMENTO = 1, SEQUENCIAL_CATEGORIA_PEDIDO = 1, ID_ESPECIE_COBRANCA = 1 "
                "WHERE SEQUENCIAL_PEDIDO = " +
                std::to_string(int(seq)));
    }

    // Runs `botao` on the grid row of `pedido` and `cliente` with the real
    // order windows; `confere` looks at the list inside the modal record
    // window, which is then closed as the user does. Both windows must be
    // gone afterwards.
    void NaJanelaDoPedido(void (TF_BoletimOcorrenciaDetalhe::*botao)(TObject *), const Variant &pedido,
                          double cliente, const std::function<void(TF_DigitacaoPedido &)> &confere)
    {
        // A QPointer turns null when its object is destroyed, which is how the end of this method
        // can tell that the windows were really deleted and not just hidden.
        QPointer<TF_DigitacaoPedido> lista;
        QPointer<TForm> detalhe;
        // Uses Altera directly, because NaJanela would replace the real order windows with the
        // double.
        Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
            ASSERT_TRUE(VaiPara(j, pedido, cliente));
            for (TSpeedButton *b : {j.SpeedButton4, j.SpeedButton5})
                b->SetEnabled(true);
            // The script is set up before the click, since the click does not return until the
            // modal window has been closed from inside.
            ModalScript script;
            script.Then([&](TForm &f) {
                detalhe = &f;
                ASSERT_NE(F_DigitacaoPedido, nullptr);
                lista = F_DigitacaoPedido;
                EXPECT_EQ(F_DigitacaoPedidoDetalhe, &f);
                EXPECT_EQ(lista->origem, QStringLiteral("BO"));
                EXPECT_EQ(lista->Boletim, &j);
                EXPECT_TRUE(lista->Q_Parametros->Active());
                EXPECT_EQ(lista->Q_Parametros->ParamByName(QStringLiteral("codigo_empresa"))->AsFloat(), 1);
                EXPECT_EQ(lista->vFiltro_digitacao_pedido, QStringLiteral("R"));
                confere(*lista);
                // A new order asks whether to save what was started.
                if (lista->MainTable->State() == dsInsert || RegistroAlterado(lista->MainTable))
                    dialogs.Answer(mrNo);
                // Closing the window ends the modal loop and lets the button's handler return.
                F_DigitacaoPedidoDetalhe->B_Sair->Click();
            });
            (j.*botao)(nullptr);
            // A step still pending means the modal window never appeared, in which case none of
            // the checks inside the script ran.
            EXPECT_EQ(script.Pending(), 0) << "the order record window did not open";
            Sai(j);
        });
        // Handles what is still queued, deferred deletions included, before the pointers are
        // checked.
        ProcessPending();
        EXPECT_TRUE(lista.isNull());
        EXPECT_TRUE(detalhe.isNull());
        // The global pointers must be cleared as well, or later code would take a destroyed window
        // for an open one.
        EXPECT_EQ(F_DigitacaoPedido, nullptr);
        EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
    }
};

// The record window resolves the report's customer at once; customer 300
// of this report has no sales region, which it says once.
TEST_F(JanelasPedidoReais, ANewOrderStartsInTheHiddenListWithThePlaceholdersCustomer)
{
    // Queued ahead of the click because the message about the missing region appears while the
    // record window opens, before the script's checks run.
    dialogs.Answer(mrOk);
    NaJanelaDoPedido(&TF_BoletimOcorrenciaDetalhe::SpeedButton4Click, Variant(), 300,
                     [&](TF_DigitacaoPedido &lista) {
                         // The placeholder's customer reaches the hidden list itself, which is
                         // already inserting when the modal window shows.
                         EXPECT_EQ(lista.CODIGO_CLIENTE_REFATURAMENTO, 300);
                         EXPECT_EQ(lista.MainTable->State(), dsInsert);
                         EXPECT_EQ(dialogs.Texts().count(pedido::RecusaClienteSemRegiao()), 1);
                     });
}

TEST_F(JanelasPedidoReais, AChangeNarrowsTheHiddenListToTheRowsOrderAndDay)
{
    PedidoListado(40);
    NaJanelaDoPedido(
        &TF_BoletimOcorrenciaDetalhe::SpeedButton5Click, Variant(40.0), 200, [](TF_DigitacaoPedido &lista) {
            TQuery *q = lista.MainTable;
            // The date and order conditions take the place of two comment markers in the list's
            // SQL, so the text must contain the conditions and no longer the markers.
            const QString texto = q->SQL->Text();
            EXPECT_TRUE(texto.contains(QStringLiteral(" AND PEDIDO.DATA_EMISSAO = :DATA ")))
                << texto.toStdString();
            EXPECT_TRUE(
                texto.contains(QStringLiteral(" AND PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ")));
            EXPECT_FALSE(texto.contains(QStringLiteral("/*FILTRO_DATA*/")));
            EXPECT_FALSE(texto.contains(QStringLiteral("/*FILTRO_PEDIDO*/")));
            // These filters are set to zero so that they do not narrow the list further; a
            // leftover filter could hide the order that is to be changed.
            for (const char *zero :
                 {"SOMENTE_AGUARDANDO_LIBERACAO", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA", "CONSULTA"})
                EXPECT_EQ(q->ParamByName(QString::fromLatin1(zero))->AsFloat(), 0) << zero;
            EXPECT_EQ(q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->AsFloat(), 1);
            EXPECT_EQ(q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat(), 40);
            // Both ends of the date range are the order's own issue date, 2024-05-18, so the list
            // covers that single day.
            for (const char *dia : {"DATA", "DATA_FINAL"})
                EXPECT_EQ(q->ParamByName(QString::fromLatin1(dia))->AsDateTime().ToQDate(),
                          QDate(2024, 5, 18));
            // The list is already in edit mode on order 40, so the record window opens on the
            // order itself and not on a new record.
            EXPECT_EQ(q->State(), dsEdit);
            EXPECT_EQ(q->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat(), 40);
        });
}
