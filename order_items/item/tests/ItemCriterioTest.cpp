// The item window's tab "Critério Expedição": criteria added, changed and
// deleted through their dialog with the quantity rule over the item's units,
// the mode locking, lot mode, the refusals, the dialog's checks, the lock of
// an expedited item, the sales order and its switch, the destination.

#include "ItemCriterioSQL.h"
#include "ItemFixture.h"
#include "U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"

#include "CaseTable.h"
#include "ComCtrls.h"
#include "DBGrids.h"
#include "StdCtrls.h"
#include "TDateTime.h"
#include "U_PesquisaGlobal5.h"

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;
using Dialogo = TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao;

// Drives the item window against a test database and checks both what the window shows and what
// reaches CRITERIO_EXPEDICAO. The constructor stores two items, 50 sold in units and 51 by weight,
// and the tests add their own rows before opening the order. Inside the window a test shows the
// tab, queues what to do in the dialog and only then clicks the button, because the click does not
// return until the dialog has closed. Soma reads the stored total back from the database, apart
// from what the grid shows.
class CriterioExpedicaoItem : public ItemFixture
{
protected:
    // One box holds 3 x 2 = 6 units, so item 50 with its 10 boxes stands for 60 units. The
    // quantity tests work against that 60: changing QUANTIDADE or the number of components here
    // moves the figures and messages they expect.
    CriterioExpedicaoItem()
    {
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET VISUALIZA_CRITERIO_EXPEDICAO = 1, "
                "PERMITE_DESATIVAR_VALIDACAO = 1");
        // Product 0600 is a box of three components of 2 units each.
        for (double filho : {7, 9, 11})
            db.insert("TELVO_VEN.COMPOSICAO", {{"SEQUENCIAL_PRODUTO", num(8)},
                                               {"SEQUENCIAL_PRODUTO_FILHO", num(filho)},
                                               {"QUANTIDADE", num(2)}});
        Item(50, 8, "U", 10, 10);
        Item(51, 7, "P", 10, 10);
    }

    // Stores a criterion without the dialog, so none of the dialog's checks apply. The dates are
    // filled whatever `criterio` is, also for "L", and `automatico` = 1 makes a row that the
    // window refuses to change or delete.
    void Criterio(double id, double item, double quantidade, const char *criterio, int automatico = 0)
    {
        db.insert("TELVO_VEN.CRITERIO_EXPEDICAO", {{"ID_CRITERIO_EXPEDICAO", num(id)},
                                                   {"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                                                   {"DATA_INICIAL", testdb::date(2024, 5, 1)},
                                                   {"DATA_FINAL", testdb::date(2024, 5, 20)},
                                                   {"QUANTIDADE", num(quantidade)},
                                                   {"CRITERIO", text(criterio)},
                                                   {"AUTOMATICO", num(automatico)}});
    }

    // Queues the criterion dialog: `acao` on it, then its save, which
    // `recusa` (when given) refuses, leaving the dialog to close unsaved.
    void NoDialogo(TSpeedButton *botao, const std::function<void(Dialogo &)> &acao,
                   const char *recusa = nullptr)
    {
        // The lambda holds references to `acao` and `recusa`, which live only until this method
        // returns. That works because the click at the end opens the dialog and runs the lambda
        // before it returns. The lambda must be queued before that click, or nothing would drive
        // the open dialog.
        Script->Then([&](TForm &f) {
            auto &d = dynamic_cast<Dialogo &>(f);
            acao(d);
            // Only whether `recusa` is null counts here; its text is not compared. An empty string
            // thus means "refused", and a caller that cares about the wording compares Recusa
            // afterwards. The OK is queued before the save because the box opens during the click.
            if (recusa)
                dialogs.Answer(mrOk);
            Clica(d.B_Grava);
            EXPECT_EQ(d.isVisible(), recusa != nullptr) << Mostrados();
            if (d.isVisible()) {
                // Taken before leaving, since the question answered with No below would become the
                // last message. If no message was shown, value(-1) gives an empty string instead
                // of failing.
                Recusa = dialogs.Texts().value(dialogs.Texts().size() - 1);
                dialogs.Answer(mrNo);
                d.B_Sair->Click();
            }
        });
        Clica(botao);
    }

    // Types the quantity and leaves the dialog's other fields as they were proposed or stored, so
    // a save through here also depends on those being valid.
    void Quantidade(TSpeedButton *botao, const char *quantidade, const char *recusa = nullptr)
    {
        NoDialogo(
            botao, [&](Dialogo &d) { Digita(d.edtQuantidade, quantidade); }, recusa);
    }

    // Closes the item window, which a criterion's save left unchanged in edit.
    static void Fecha(TF_DigitacaoPedidoDetalheProduto &w) { w.B_Sair->Click(); }

    // The last message of a dialog that did not save.
    QString Recusa;

    // The pending events are run so that the controls have followed the page change before a test
    // reads or clicks them.
    static void Aba(TF_DigitacaoPedidoDetalheProduto &w)
    {
        w.PageControl1->SetActivePage(w.TabSheet2);
        ProcessPending();
    }

    // NVL turns the null sum of an item without criteria into 0, so the result can be compared
    // with a number in either case.
    double Soma(double item)
    {
        return db
            .value("SELECT NVL(SUM(QUANTIDADE), 0) FROM TELVO_VEN.CRITERIO_EXPEDICAO WHERE "
                   "SEQUENCIAL_ITEM_PEDIDO = :I",
                   {{"I", num(item)}})
            .number;
    }
};

// Item 50 stands for 60 units: 40 is taken, 20 more reaches the limit exactly and is still taken,
// and 1 more would make 61 and is refused. The limit itself is therefore allowed.
TEST_F(CriterioExpedicaoItem, ComposedUnitsCapTheCriteriaAndTheFirstLocksTheMode)
{
    pedido.Abre();
    Altera(50, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w);
        EXPECT_TRUE(w.TabSheet2->TabVisible());
        EXPECT_TRUE(w.RBDataProducao->Enabled());
        Quantidade(w.B_Adiciona, "40");
        EXPECT_FALSE(w.RBDataProducao->Enabled()) << "locked to the first criterion's mode";
        EXPECT_FALSE(w.RbDataValidade->Enabled());
        EXPECT_TRUE(w.RBDataProducao->Checked());
        Quantidade(w.B_Adiciona, "20");
        Quantidade(w.B_Adiciona, "1",
                   "Quantidade do critério(61) deve ser menor ou igual a quantidade do Pedido(60)!!\r\r"
                   "Obs: Aqui é considerado a quantidade da composição do produto.");
        EXPECT_EQ(w.Q_CriterioExpedicao->RecordCount(), 2);
        Fecha(w);
    });
    // 40 + 20: the refused 1 must not have reached the table.
    EXPECT_EQ(Soma(50), 60);
    // The test typed only quantities, so the mode "P", the user and the initial date on both rows
    // must come from the window and its dialog.
    EXPECT_EQ(db.count("TELVO_VEN.CRITERIO_EXPEDICAO",
                       "CRITERIO = 'P' AND USUARIO_CRIACAO = 'TESTE' AND NUMERO_LOTE IS NULL AND "
                       "DATA_INICIAL IS NOT NULL AND NVL(AUTOMATICO, 0) = 0"),
              2);
}

// With 40 + 20 of 60 covered, the criterion of 20 changes to 20 but not to 25.
TEST_F(CriterioExpedicaoItem, ChangingACriterionTakesItsOldQuantityOut)
{
    Criterio(1, 50, 40, "P");
    Criterio(2, 50, 20, "P");
    pedido.Abre();
    Altera(50, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w);
        // B_Altera works on the current row, so the cursor must stand on criterion 2. On criterion
        // 1 the same 25 would give 25 + 20 = 45 and be accepted.
        ASSERT_TRUE(w.Q_CriterioExpedicao->Locate("ID_CRITERIO_EXPEDICAO", Variant(2)));
        // The stored 20 is taken out before the new value is added, so the message must say 40 +
        // 25 = 65 and not 85.
        Quantidade(w.B_Altera, "25", "");
        EXPECT_TRUE(Recusa.startsWith("Quantidade do critério(65)")) << Mostrados();
        ASSERT_TRUE(w.Q_CriterioExpedicao->Locate("ID_CRITERIO_EXPEDICAO", Variant(2)));
        // Saving the same 20 again gives 40 + 20 = 60. Counting the stored row as well would give
        // 80 and refuse a change that alters nothing.
        Quantidade(w.B_Altera, "20");
        Fecha(w);
    });
    EXPECT_EQ(Soma(50), 60);
}

// Item 51 is of type "P" with a quantity of 10, and a criterion fifty times as large is still
// saved.
TEST_F(CriterioExpedicaoItem, WeightItemsSaveCriteriaWithoutTheQuantityRule)
{
    pedido.Abre();
    Altera(51, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w);
        Quantidade(w.B_Adiciona, "500");
        Fecha(w);
    });
    EXPECT_EQ(Soma(51), 500);
}

// A stored lot criterion puts the tab in lot mode: no radio checked, only the
// quantity column, the dialog asks for the lot and saves "L" without dates.
TEST_F(CriterioExpedicaoItem, LotModeSavesLotsWithoutDates)
{
    // This row has dates too, because Criterio fills them, yet the tab goes into lot mode: the
    // letter in CRITERIO decides. The count at the end asks for L-77 and so leaves this row out.
    Criterio(1, 51, 5, "L");
    pedido.Abre();
    Altera(51, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w);
        EXPECT_FALSE(w.RBDataProducao->Checked());
        EXPECT_FALSE(w.RbDataValidade->Checked());
        EXPECT_FALSE(w.DBGrid1->Columns()->Items(0)->Visible());
        EXPECT_FALSE(w.DBGrid1->Columns()->Items(1)->Visible());
        EXPECT_TRUE(w.DBGrid1->Columns()->Items(2)->Visible());
        // Only the quantity is typed, so the empty lot is what the save has to refuse. The second
        // dialog adds the lot to the same quantity and must save.
        NoDialogo(
            w.B_Adiciona,
            [&](Dialogo &d) {
                EXPECT_FALSE(d.pnlData->Visible());
                EXPECT_TRUE(d.pnlNumeroLote->Visible());
                Digita(d.edtQuantidade, "3");
            },
            "");
        EXPECT_EQ(Recusa, "Número do Lote dev ser Preenchido.");
        NoDialogo(w.B_Adiciona, [&](Dialogo &d) {
            Digita(d.edtNumeroLote, "L-77");
            Digita(d.edtQuantidade, "3");
        });
        Fecha(w);
    });
    EXPECT_EQ(
        db.count("TELVO_VEN.CRITERIO_EXPEDICAO",
                 "NUMERO_LOTE = 'L-77' AND CRITERIO = 'L' AND DATA_INICIAL IS NULL AND DATA_FINAL IS NULL"),
        1);
}

struct RecusaCriterioCase : casetable::NamedCase
{
    // A name and not a pointer, because the cases are built before a window exists. The test looks
    // the button up with findChild.
    const char *botao;
    bool campanha;
    const char *mensagem;
};

class RecusaCriterio : public CriterioExpedicaoItem, public ::testing::WithParamInterface<RecusaCriterioCase>
{
};

// The stored criterion is automatic in all three cases. The refusal must be the only message
// shown, and the row count must stay at 1, so nothing was added or deleted.
TEST_P(RecusaCriterio, AutomaticRowsAndFifoItemsAreRefused)
{
    const RecusaCriterioCase &c = GetParam();
    Criterio(1, 50, 10, "P", 1);
    if (c.campanha)
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET ID_CAMPANHA_FIFO = 4 WHERE SEQUENCIAL_ITEM_PEDIDO = 50");
    pedido.Abre();
    Altera(50, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w);
        auto *botao = w.findChild<TSpeedButton *>(QString::fromLatin1(c.botao));
        // A misspelt name in a case gives null here. The assertion then leaves the lambda before
        // the click could use the pointer.
        ASSERT_NE(botao, nullptr);
        // The queued answer is Yes on purpose: if the deletion asked for confirmation instead of
        // refusing, the row would go and the count at the end would fail.
        dialogs.Answer(mrYes);
        Clica(botao);
        EXPECT_EQ(Mostrados(), c.mensagem);
        Sai(w);
    });
    EXPECT_EQ(db.count("TELVO_VEN.CRITERIO_EXPEDICAO"), 1);
}

// The first two cases turn on the row's AUTOMATICO, the third on the item's ID_CAMPANHA_FIFO,
// which the test sets before the order is opened.
INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaCriterio,
    ::testing::Values(
        RecusaCriterioCase{{"ChangeAutomatic"},
                           "B_Altera",
                           false,
                           "Critério de Expedição incluido automaticamente, não será possível Alterar !"},
        RecusaCriterioCase{{"DeleteAutomatic"},
                           "B_Exclui",
                           false,
                           "Critério de Expedição incluido automaticamente, não será possível Excluir !"},
        RecusaCriterioCase{{"AddOnFifoCampaign"},
                           "B_Adiciona",
                           true,
                           "Para a campanha FIFO o critério de Expedição será incluido automaticamente!"}),
    casetable::CaseName);

// The stored "V" checks and locks the validity radio. Deleting the only row leaves no criterion to
// fix the mode, so the radio has to be usable again within the same window.
TEST_F(CriterioExpedicaoItem, DeletingAManualCriterionAsksAndFreesTheMode)
{
    Criterio(1, 51, 10, "V");
    pedido.Abre();
    Altera(51, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w);
        EXPECT_TRUE(w.RbDataValidade->Checked());
        EXPECT_FALSE(w.RbDataValidade->Enabled());
        dialogs.Answer(mrYes);
        Clica(w.B_Exclui);
        EXPECT_EQ(Mostrados(), "Deseja excluir registro?");
        EXPECT_TRUE(w.Q_CriterioExpedicao->IsEmpty());
        EXPECT_TRUE(w.RbDataValidade->Enabled());
        Sai(w);
    });
    EXPECT_EQ(db.count("TELVO_VEN.CRITERIO_EXPEDICAO"), 0);
}

// Dates are typed as eight digits, day, month and year without separators: "09052024" is 9 May
// 2024.
struct DatasCriterioCase : casetable::NamedCase
{
    const char *inicial; // empty: the date removed
    const char *final_;
    const char *mensagem; // null: saved
};

class DatasCriterio : public CriterioExpedicaoItem, public ::testing::WithParamInterface<DatasCriterioCase>
{
};

// Uses item 51, whose criteria are not capped, so the quantity of 4 cannot cause a refusal and the
// outcome depends on the two dates alone.
TEST_P(DatasCriterio, TheDialogChecksItsDates)
{
    const DatasCriterioCase &c = GetParam();
    pedido.Abre();
    Altera(51, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w);
        NoDialogo(
            w.B_Adiciona,
            [&](Dialogo &d) {
                EXPECT_TRUE(d.pnlData->Visible());
                EXPECT_FALSE(d.pnlNumeroLote->Visible());
                EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("DATA_INICIAL")->AsDateTime().Days(), Date().Days())
                    << "a new date criterion starts today";
                // Initial date first, then the final one. Tab leaves each field so that its text
                // is taken over before the next step.
                for (auto [edit, texto] :
                     {std::pair<TWinControl *, const char *>{d.edtDataInicial, c.inicial},
                      {d.edtDataFinal, c.final_}}) {
                    edit->SetFocus();
                    ProcessPending();
                    // A new criterion starts with today's date, so typing nothing would leave it
                    // there. An empty text is therefore entered with the Delete key.
                    if (*texto) {
                        TypeText(QString::fromLatin1(texto));
                    } else {
                        PressKey(Qt::Key_Delete);
                    }
                    PressKey(Qt::Key_Tab);
                }
                Digita(d.edtQuantidade, "4");
            },
            c.mensagem);
        if (c.mensagem) {
            EXPECT_EQ(Recusa, c.mensagem);
        }
        Fecha(w);
    });
}

// The last two cases mark the boundary: 10 May to 9 May is refused, 10 May to 10 May is saved, so
// the rule is initial <= final.
INSTANTIATE_TEST_SUITE_P(
    Casos, DatasCriterio,
    ::testing::Values(
        DatasCriterioCase{{"EmptyInitial"}, "", "10052024", "Data Inicial Deve Ser Preenchida."},
        DatasCriterioCase{{"EmptyFinal"}, "10052024", "", "Data Final Deve Ser Preenchida."},
        DatasCriterioCase{
            {"Inverted"}, "10052024", "09052024", "Data Inicial Deve Ser Menor Que a Data Final"},
        DatasCriterioCase{{"EqualDatesPass"}, "10052024", "10052024", nullptr}),
    casetable::CaseName);

TEST_F(CriterioExpedicaoItem, AnExpeditedItemShowsTheTabLocked)
{
    Item(52, 7, "P", 30, 10, 2, 20);
    pedido.Abre();
    Altera(52, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w);
        // The control's name goes into the failure text, because the line number alone would not
        // tell which one of the list stayed enabled.
        for (TControl *c : std::initializer_list<TControl *>{
                 w.DBCheckBox1, w.lbOrdemVenda, w.DBEdit9, w.b_OrdemVenda, w.DBTextOrdemVenda,
                 w.lbMercadoDestino, w.edtDestinoAbate, w.btnDestinoAbate, w.DBTextDestinoAbate, w.B_Adiciona,
                 w.B_Altera, w.B_Exclui})
            EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
        Sai(w);
    });
    // The counterpart in the same order: item 51 keeps its controls enabled, so the lock belongs
    // to the item and not to the order or the employee.
    Altera(51, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w);
        EXPECT_TRUE(w.B_Adiciona->Enabled());
        EXPECT_TRUE(w.DBEdit9->Enabled());
        Sai(w);
    });
}

// A new item is stored before its first criterion, which points at it.
TEST_F(CriterioExpedicaoItem, ANewItemIsSavedBeforeItsFirstCriterion)
{
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        w.MainTable->FieldByName("QUANTIDADE")->SetAsFloat(10);
        w.MainTable->FieldByName("VALOR_UNITARIO")->SetAsFloat(10);
        // The new record already has its key before it is stored. It is read now so that the
        // dialog's callback can look for the row in the table.
        const double item = w.MainTable->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsFloat();
        Aba(w);
        NoDialogo(w.B_Adiciona, [&](Dialogo &d) {
            // Runs while the dialog is open, so it proves the order of the two saves. The cast to
            // int avoids the decimals std::to_string prints for a double.
            EXPECT_EQ(
                db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO = " + std::to_string(int(item))), 1)
                << "stored before the dialog shows";
            Digita(d.edtQuantidade, "4");
        });
        EXPECT_EQ(w.MainTable->State(), dsEdit) << "back in edit";
        EXPECT_EQ(Soma(item), 4) << Mostrados();
        Fecha(w);
    });
    // Items 50 and 51 from the constructor plus the new one.
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 3) << "the item stays: its criteria need it";
}

TEST_F(CriterioExpedicaoItem, SwitchingOffTheSalesOrderValidationClearsAndLocksIt)
{
    db.insert("TELVO_VEN.ORDEM_VENDA", {{"ID_ORDEM_VENDA", num(3)}, {"DESCRICAO", text("Contrato Sul")}});
    pedido.Abre();
    Altera(51, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w);
        EXPECT_TRUE(w.ckbDesativarValidacao->Visible());
        // An order is chosen first so that switching the validation off has both a key and a
        // description to clear.
        Digita(w.DBEdit9, "3");
        EXPECT_EQ(w.MainTable->FieldByName("DESC_ORDEM_VENDA")->AsString(), "Contrato Sul");
        Clica(w.ckbDesativarValidacao);
        EXPECT_TRUE(w.ckbDesativarValidacao->Checked());
        EXPECT_FALSE(w.DBEdit9->Enabled());
        EXPECT_FALSE(w.b_OrdemVenda->Enabled());
        EXPECT_TRUE(w.MainTable->FieldByName("ID_ORDEM_VENDA")->IsNull());
        EXPECT_TRUE(w.MainTable->FieldByName("DESC_ORDEM_VENDA")->IsNull());
        // The second click has to undo the lock, so the state follows the check box in both
        // directions.
        Clica(w.ckbDesativarValidacao);
        EXPECT_TRUE(w.DBEdit9->Enabled());
        EXPECT_TRUE(w.b_OrdemVenda->Enabled());
        Sai(w);
    });
}

TEST_F(CriterioExpedicaoItem, OnlyActiveDestinationsAreTakenAndListed)
{
    // Destination 1 leaves ATIVO unset and still counts as active; destination 2 has it at 0 and
    // does not.
    db.insert("TELVO_PEC.DESTINO_ABATE", {{"ID_DESTINO_ABATE", num(1)}, {"DESCRICAO", text("China")}});
    db.insert("TELVO_PEC.DESTINO_ABATE",
              {{"ID_DESTINO_ABATE", num(2)}, {"DESCRICAO", text("Rússia")}, {"ATIVO", num(0)}});
    Item(53, 12, "P", 100, 10);
    pedido.Abre();
    Altera(53, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w);
        dialogs.Answer(mrOk);
        Digita(w.edtDestinoAbate, "2");
        EXPECT_EQ(Mostrados(), "Destino Abate não cadastrado ou inativo!");
        EXPECT_TRUE(w.MainTable->FieldByName("ID_DESTINO_ABATE")->IsNull());
        Digita(w.edtDestinoAbate, "1");
        EXPECT_EQ(w.MainTable->FieldByName("DESCRICAO_DESTINO_ABATE")->AsString(), "China");
        Sai(w);
    });
    // Runs the search's SQL directly, without the window: of the two stored destinations only the
    // active one may be listed.
    auto lista = ModuleQuery(itempedido::SqlPesquisaDestinoAbate());
    lista->Open();
    EXPECT_EQ(lista->RecordCount(), 1);
}

// F3 in the sales order lists the orders with an item of the product; the
// choice brings its description.
TEST_F(CriterioExpedicaoItem, TheSalesOrderSearchListsOrdersOfTheProduct)
{
    // Orders 3 and 5 hold product 7, the product of item 51, and order 4 holds product 8. The
    // search must leave out order 4.
    for (auto [ordem, produto] : {std::pair<double, double>{3, 7}, {4, 8}, {5, 7}}) {
        db.insert("TELVO_VEN.ORDEM_VENDA", {{"ID_ORDEM_VENDA", num(ordem)},
                                            {"DESCRICAO", text("Contrato " + std::to_string(int(ordem)))}});
        db.insert("TELVO_VEN.ORDEM_VENDA_ITEM", {{"ID_ORDEM_VENDA_ITEM", num(ordem)},
                                                 {"ID_ORDEM_VENDA", num(ordem)},
                                                 {"SEQUENCIAL_PRODUTO", num(produto)}});
    }
    pedido.Abre();
    Altera(51, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w);
        QStringList ordens;
        Script->Then([&](TForm &) {
            TQuery &q = F_PesquisaGlobal5->Query;
            for (q.First(); !q.Eof(); q.Next())
                ordens << q.FieldByName(QStringLiteral("Código"))->AsString();
            // The loop above ends past the last row, so the cursor has to be placed again before
            // OK takes the current one.
            ASSERT_TRUE(q.Locate(QStringLiteral("Código"), Variant(5)));
            F_PesquisaGlobal5->B_OK->Click();
        });
        // The key press goes to the focused control, so the focus must have settled on the sales
        // order before F3 is sent.
        w.DBEdit9->SetFocus();
        ProcessPending();
        PressKey(VK_F3);
        ProcessPending();
        // The lists are compared in sequence, so this also fixes the sorting of the search.
        EXPECT_EQ(ordens, QStringList({"3", "5"}));
        EXPECT_EQ(w.MainTable->FieldByName("ID_ORDEM_VENDA")->AsFloat(), 5);
        EXPECT_EQ(w.MainTable->FieldByName("DESC_ORDEM_VENDA")->AsString(), "Contrato 5");
        Sai(w);
    });
}

} // namespace
