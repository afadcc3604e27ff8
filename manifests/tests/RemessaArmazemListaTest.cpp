// The shipment list as a window of its own: it opens empty, searches by
// company, state and period, lists each shipment once, paints each state in
// its box's colour, starts, saves and deletes shipments through its record
// window, and cancels a pending one.

#include "RemessaFixture.h"

#include "RemessaArmazem.h"
#include "RemessaArmazemRegras.h"
#include "U_RemessaArmazemCancelamento.h"

#include "CaseTable.h"
#include "FaultInjection.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "Exceptions.h"
#include "cxGrid.h"

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// Reads the ids in the query's own order, so comparing them with a literal list checks order as
// well as membership, and a duplicated row shows up as a repeated id. An empty query gives an
// empty list.
QStringList Listadas(TQuery &q)
{
    QStringList ids;
    for (q.First(); !q.Eof(); q.Next())
        ids << q.FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsString();
    // The loop ends past the last row. Going back to the first gives the field checks that follow
    // a call a real row to read.
    q.First();
    return ids;
}

class RemessaLista : public RemessaFixture
{
};

} // namespace

TEST_F(RemessaLista, OpensEmptyOnTheCurrentCompanyAndFillsOnLocaliza)
{
    Remessa(1, "P");
    Remessa(2, "L");
    // Shipment 3 is pending like shipment 1 but belongs to company 2, so the company filter has to
    // keep it out. Shipment 2 has the current company but state 'L', whose box is unticked. The
    // search must therefore list only "1".
    db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM", {{"ID_REMESSA_ARMAZENAGEM", num(3)},
                                                {"ID_ARMAZEM_EXPORTACAO", num(2)},
                                                {"CODIGO_EMPRESA_ARMAZENAGEM", num(2)},
                                                {"SITUACAO", text("P")}});
    lista.reset(CreateForm<TF_RemessaArmazem>());
    lista->Show();
    // Active and empty are checked together: the query is already open when the window shows, it
    // just holds no rows until the search button is clicked.
    EXPECT_TRUE(Lista().Active());
    EXPECT_TRUE(Lista().IsEmpty());
    EXPECT_EQ(lista->cmbEmpresa->KeyValue().ToDouble(), 1);
    EXPECT_EQ(lista->cmbEmpresa->Text(), QStringLiteral("( 01) Matriz"));
    for (TCheckBox *c : lista->CaixasSituacao())
        EXPECT_EQ(c->Checked(), c == lista->chkPendente) << c->Name().toStdString();
    EXPECT_FALSE(lista->chkPeriodo->Checked());
    EXPECT_TRUE(lista->edtDataInicial->ReadOnly());
    EXPECT_EQ(lista->edtDataInicial->Color(), clBtnFace);
    for (TSpeedButton *b : {lista->B_Filtro, lista->B_Print}) {
        EXPECT_FALSE(b->Visible());
        EXPECT_FALSE(b->Enabled());
    }
    EXPECT_FALSE(lista->B_Pesquisa_Principal->Enabled());

    lista->B_Localiza->Click();
    EXPECT_EQ(Listadas(Lista()), QStringList{QStringLiteral("1")});
    EXPECT_EQ(Campo("DESCRICAO_SITUACAO")->AsString(), QStringLiteral("Pendente"));
}

TEST_F(RemessaLista, APeriodNeedsBothDatesInOrderAndEqualDatesSearchTheirDay)
{
    Remessa(1, "P");
    // The time of 16:40 matters. A search from 20 May to 20 May has to cover the whole day; an
    // upper bound at midnight would lose this row.
    db.exec(
        "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET DATA_EXPEDICAO = TO_DATE('2024-05-20 16:40', 'YYYY-MM-DD "
        "HH24:MI') WHERE ID_REMESSA_ARMAZENAGEM = 1");
    Remessa(2, "P");
    // One day before the day the fixture gives a shipment, which is 20 May 2024, so this one falls
    // on 19 May and must stay out of the one-day search.
    db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET DATA_EXPEDICAO = DATA_EXPEDICAO - 1 WHERE "
            "ID_REMESSA_ARMAZENAGEM = 2");
    lista.reset(CreateForm<TF_RemessaArmazem>());
    lista->Show();
    lista->chkPeriodo->SetChecked(true);
    EXPECT_FALSE(lista->edtDataInicial->ReadOnly());
    EXPECT_EQ(lista->edtDataInicial->Color(), clWindow);
    const TDateTime dia = TDateTime::EncodeDate(2024, 5, 20);
    // Both dates are cleared first, so a nullopt really leaves its field empty instead of keeping
    // the date from the previous search.
    const auto procura = [&](std::optional<TDateTime> inicial, std::optional<TDateTime> final) {
        lista->edtDataInicial->Clear();
        lista->edtDataFinal->Clear();
        if (inicial)
            lista->edtDataInicial->SetDate(*inicial);
        if (final)
            lista->edtDataFinal->SetDate(*final);
        lista->B_Localiza->Click();
    };
    // One answer is queued for each of the three refused searches below. The fourth search is
    // valid and gets none.
    for (int recusa = 0; recusa < 3; ++recusa)
        dialogs.Answer(mrOk);
    procura(std::nullopt, dia);
    procura(dia, std::nullopt);
    // Subtracting 1 from a TDateTime goes back one day, so the period runs from 20 May to 19 May.
    procura(dia, dia - 1);
    EXPECT_EQ(
        dialogs.Texts(),
        (QStringList{QStringLiteral("ATENÇÃO! É necessário informar a Data Inicial. Por favor verifique."),
                     QStringLiteral("ATENÇÃO! É necessário informar a Data Final. Por favor verifique."),
                     QStringLiteral("ATENÇÃO! A Data Inicial deverá ser menor ou igual a Data Final. Por "
                                    "favor verifique.")}));
    // A refused search must not run the query, so the list is still as empty as when it opened.
    EXPECT_TRUE(Lista().IsEmpty());
    procura(dia, dia);
    EXPECT_EQ(Listadas(Lista()), QStringList{QStringLiteral("1")});
    // Unticking the period also drops the dates typed, so they cannot linger in the fields, and
    // makes the fields read-only again.
    lista->chkPeriodo->SetChecked(false);
    EXPECT_TRUE(lista->edtDataInicial->IsEmpty());
    EXPECT_TRUE(lista->edtDataFinal->ReadOnly());
}

// An order invoiced twice, named by two reports, lists its shipment once,
// with the latest invoice and report: a copy of the row would be a stale
// cached row whose save writes old values over the first.
TEST_F(RemessaLista, AShipmentIsListedOnceWithItsLatestInvoiceAndReport)
{
    // The 40 is the order number, matching the SEQUENCIAL_PEDIDO of the order and of both invoices
    // below.
    Remessa(1, "E", 2, 40);
    db.insert("TELVO_VEN.PEDIDO",
              {{"SEQUENCIAL_PEDIDO", num(40)}, {"CODIGO_EMPRESA", num(1)}, {"SITUACAO", text("F")}});
    // Invoice 401 gets number 5401 and state 'C', invoice 402 gets 5402 and 'A'. With the two
    // reports below, a plain join would give 2 x 2 = 4 rows for the one shipment.
    for (double nota : {401, 402})
        db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(nota)},
                                           {"NOTA_SAIDA", num(nota + 5000)},
                                           {"SEQUENCIAL_PEDIDO", num(40)},
                                           {"SITUACAO", text(nota == 401 ? "C" : "A")}});
    for (double boletim : {77, 78})
        db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV",
                  {{"ID_BOLETIM_OCORRENCIA_DEV", num(boletim)}, {"ID_REMESSA_ARMAZENAGEM", num(1)}});
    AbreLista();
    EXPECT_EQ(Listadas(Lista()), QStringList{QStringLiteral("1")});
    EXPECT_EQ(Campo("SEQUENCIAL_NOTA_SAIDA")->AsFloat(), 402);
    EXPECT_EQ(Campo("NOTA_SAIDA")->AsFloat(), 5402);
    EXPECT_EQ(Campo("ID_BOLETIM_OCORRENCIA_DEV")->AsFloat(), 78);
}

TEST_F(RemessaLista, EachStateIsListedByItsBoxAndPaintedInTheBoxsColour)
{
    // The order must follow remessa::EstadosRemessa(): the shipment for state i has id i + 1, so
    // 'P' is 1 and 'D' is 8. The last letter, 'X', belongs to shipment 9, which is expected under
    // the box of 'D'.
    const char *letras[] = {"P", "L", "E", "T", "R", "F", "C", "D", "X"};
    for (int i = 0; i < 9; ++i)
        Remessa(i + 1, letras[i]);
    AbreLista();
    EXPECT_EQ(Lista().RecordCount(), 9);
    const auto estados = remessa::EstadosRemessa();
    for (std::size_t i = 0; i < estados.size(); ++i) {
        // Ticks exactly the box at position i, which relies on CaixasSituacao() and
        // EstadosRemessa() sharing one order.
        for (TCheckBox *c : lista->CaixasSituacao())
            c->SetChecked(c == lista->CaixasSituacao()[i]);
        lista->B_Localiza->Click();
        const QStringList esperadas = estados[i].letra == 'D'
                                          ? QStringList{QStringLiteral("8"), QStringLiteral("9")}
                                          : QStringList{QString::number(i + 1)};
        EXPECT_EQ(Listadas(Lista()), esperadas) << estados[i].flag;
        EXPECT_EQ(Campo("DESCRICAO_SITUACAO")->AsString(), QString::fromUtf8(estados[i].rotulo));

        // The draw handler is called directly with hand-made arguments, so the colour is checked
        // without painting a grid. The Value callback answers for any column from the current row,
        // which Listadas has left on the first one.
        TcxGridDBTableView *v = lista->cxGridPrincipalDBTableView;
        TcxCustomDrawCellArgs celula;
        celula.Column = v->GetColumnByFieldName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"));
        celula.Value = [&](TcxGridDBColumn *c) {
            return Campo(c->FieldName().toLatin1().constData())->Value();
        };
        lista->cxGridPrincipalDBTableViewCustomDrawCell(v, celula);
        EXPECT_EQ(celula.Canvas.FontColor, estados[i].cor) << estados[i].flag;
        // Selection wins over the state's colour: the same cell, drawn again as selected, must
        // turn white on the highlight background whatever its state.
        celula.Selected = true;
        lista->cxGridPrincipalDBTableViewCustomDrawCell(v, celula);
        EXPECT_EQ(celula.Canvas.FontColor, clWhite);
        EXPECT_EQ(celula.Canvas.BrushColor, TColor(0x6A240A));
    }
}

TEST_F(RemessaLista, ANewShipmentTakesItsDefaultsAndIsRefusedWithoutAWarehouse)
{
    AbreLista();
    // Company 2 differs from the current company 1, so the later check on the new row shows that
    // the default comes from the box on the list.
    lista->cmbEmpresa->SetKeyValue(Variant(2.0));
    // Set only inside the script. Without it, a record window that never opened would skip the
    // expectations in the lambda unnoticed.
    bool aberta = false;
    ModalScript script;
    script.Then([&](TForm &f) {
        aberta = true;
        auto &d = dynamic_cast<TF_RemessaArmazemDetalhe &>(f);
        EXPECT_EQ(Campo("ID_REMESSA_ARMAZENAGEM")->AsFloat(), 1) << "the sequence's first key";
        EXPECT_EQ(Campo("TIPO_REMESSA")->AsFloat(), 0);
        EXPECT_EQ(Campo("VALOR_TAXA_CAMBIO")->AsFloat(), 0);
        EXPECT_EQ(Campo("SITUACAO")->AsString(), QStringLiteral("P"));
        EXPECT_EQ(Campo("DESCRICAO_SITUACAO")->AsString(), QStringLiteral("Pendente"));
        EXPECT_EQ(Campo("CODIGO_EMPRESA_ARMAZENAGEM")->AsFloat(), 2);
        EXPECT_EQ(d.B_LiberarExpedicao->Caption(), QStringLiteral("&Liberar Expedição"));
        EXPECT_TRUE(d.btnArmazem->Enabled());
        dialogs.Answer(mrOk);
        // The refusal is an EAbort and the window stays open, so the same window can be corrected
        // and saved below.
        EXPECT_THROW(d.B_Grava->Click(), EAbort);
        EXPECT_EQ(dialogs.Texts().last(),
                  QStringLiteral("ATENÇÃO! É obrigatório informar o Armazem. Por Favor verifique !"));
        EXPECT_TRUE(d.edtArmazem->Focused());
        TypeOver(d.edtArmazem, QStringLiteral("2"));
        EXPECT_EQ(Campo("DESCRICAO_ARMAZEM")->AsString(), QStringLiteral("Armazém Frio Norte"));
        d.B_Grava->Click();
    });
    lista->B_Novo->Click();
    EXPECT_TRUE(aberta);
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM",
                       "ID_REMESSA_ARMAZENAGEM = 1 AND ID_ARMAZEM_EXPORTACAO = 2 AND SITUACAO = 'P' AND "
                       "CODIGO_EMPRESA_ARMAZENAGEM = 2 AND TIPO_REMESSA = 0 AND VALOR_TAXA_CAMBIO = 0"),
              1);
}

// The save writes the header's own columns: the state another user's release
// gave the shipment meanwhile stays.
TEST_F(RemessaLista, ASaveWritesTheHeaderNotTheStateTheReleaseGave)
{
    Remessa(1, "P");
    Altera(1, [&](TF_RemessaArmazemDetalhe &d) {
        TypeOver(d.edtObservacaoExpedicao, QStringLiteral("Câmara 3"));
        // Runs after the record window has loaded state 'P'. A save that wrote back all the loaded
        // columns would undo both the 'L' and order 90.
        db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'L', SEQUENCIAL_PEDIDO = 90 "
                "WHERE ID_REMESSA_ARMAZENAGEM = 1");
        d.B_Grava->Click();
    });
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM",
                       "OBSERVACAO_EXPEDICAO = 'Câmara 3' AND SITUACAO = 'L' AND SEQUENCIAL_PEDIDO = 90"),
              1);
}

// The day is read truncated, so a new day is judged by the row's version:
// another user's new day meanwhile refuses the save and keeps the typing.
TEST_F(RemessaLista, ANewDayOverAnotherUsersChangeIsRefused)
{
    Remessa(1, "P");
    db.addUser("OUTRO", "outra");
    Altera(1, [&](TF_RemessaArmazemDetalhe &d) {
        TypeOver(d.edtDataExpedicao, QStringLiteral("22052024"));
        // The change goes through a second connection, under another user. It moves the day from
        // 20 to 21 May while 22 May is typed here, so the three values differ and each check shows
        // whose day survived.
        db.connect("OUTRO", "outra")
            ->prepare("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET DATA_EXPEDICAO = DATA_EXPEDICAO + 1 WHERE "
                      "ID_REMESSA_ARMAZENAGEM = 1")
            ->execute();
        dialogs.Answer(mrOk);
        EXPECT_THROW(d.B_Grava->Click(), EAbort);
        EXPECT_EQ(dialogs.Texts().last(),
                  QStringLiteral("O registro foi alterado por outro usuário. Reabra-o."));
        EXPECT_EQ(Campo("DATA_EXPEDICAO")->AsDateTime(), TDateTime::EncodeDate(2024, 5, 22));
        // The refused save leaves the window open with its edit pending, so the script has to
        // leave it itself.
        Sai(d);
    });
    EXPECT_EQ(
        db.count("TELVO_VEN.REMESSA_ARMAZENAGEM", "DATA_EXPEDICAO = TO_DATE('2024-05-21', 'YYYY-MM-DD')"), 1)
        << "the other user's day stays";
}

TEST_F(RemessaLista, DeletingAShipmentWithItemsFailsWithTheDatabasesErrorAndKeepsIt)
{
    Remessa(1, "P");
    // This item refers to shipment 1, and that reference is what makes the database reject the
    // delete.
    Item(11, 1, 1, 10, 20);
    AbreLista();
    dialogs.Answer(mrYes); // "Deseja excluir registro?"
    EXPECT_THROW(lista->B_Exclui->Click(), std::exception);
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM", "ID_REMESSA_ARMAZENAGEM = 1"), 1);
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM", "ID_REMESSA_ARMAZENAGEM = 1"), 1);
    // A shipment without items, deleted from the same window, shows that the failed delete left
    // the list usable. It is inserted after the list was filled, hence the new search before
    // Locate.
    Remessa(2, "P");
    lista->B_Localiza->Click();
    ASSERT_TRUE(Lista().Locate(QStringLiteral("ID_REMESSA_ARMAZENAGEM"), Variant(2.0)));
    dialogs.Answer(mrYes);
    lista->B_Exclui->Click();
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM", "ID_REMESSA_ARMAZENAGEM = 2"), 0);
}

// ---- cancelling

namespace {

class RemessaCancelamento : public RemessaFixture
{
public:
    // The cancel dialog with each reason typed in turn and OK'd.
    void Cancela(double id, const QStringList &motivos)
    {
        // A list that is already open is kept, so a test can open it, change the row behind its
        // back and then cancel from the stale row.
        if (!lista)
            AbreLista();
        ASSERT_TRUE(Lista().Locate(QStringLiteral("ID_REMESSA_ARMAZENAGEM"), Variant(id)));
        ModalScript script;
        script.Then([&](TForm &f) {
            auto &c = dynamic_cast<TF_RemessaArmazemCancelamento &>(f);
            for (const QString &motivo : motivos) {
                c.memMotivo->SetFocus();
                // A refused reason leaves the dialog open, so the memo is emptied before the next
                // one is typed.
                c.memMotivo->Clear();
                TypeText(motivo);
                c.SpeedButton2->Click();
                ProcessPending();
            }
            // Still visible means no reason was given or none was accepted. The dialog must then
            // be closed here, or the modal call would not return.
            if (c.isVisible())
                c.SpeedButton1->Click();
        });
        // An exception from the handler passes through to the caller, which the tests with a try
        // block rely on.
        lista->B_CancelarClick(lista->B_Cancelar);
    }
    // Google Test leaves TestBody pure virtual. This empty body lets the class be created
    // directly, as the fault test does; SetUp is not run for such an instance.
    void TestBody() override {}
};

} // namespace

TEST_F(RemessaCancelamento, IsRefusedOutsidePendingWithoutTheDialog)
{
    Remessa(1, "L");
    AbreLista();
    dialogs.Answer(mrOk);
    ModalScript nenhuma; // a dialog shown here would fail the test
    lista->B_Cancelar->Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral(
                                   "ATENÇÃO! O Cancelamento somente será possivel para uma Remessa \r\nde "
                                   "Armazenagem que esteja Pendente ou que sua nota esteja cancelada.")});
    EXPECT_EQ(Situacao(1), "L");
}

TEST_F(RemessaCancelamento, NeedsTenCharactersAndCancelsWithTheReasonAsTyped)
{
    Remessa(1, "P");
    dialogs.Answer(mrOk);
    // The first reason has 9 characters, one too few. The second has 12 as typed and 10 without
    // its outer spaces, so it passes either way, and the stored text must still carry those
    // spaces.
    Cancela(1, {QStringLiteral("123456789"), QStringLiteral(" Sem câmara ")});
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("ATENÇÃO! O Motivo Cancelamento deverá conter no mínimo "
                                         "10 caracteres. Por favor verifique.")});
    EXPECT_EQ(
        db.count("TELVO_VEN.REMESSA_ARMAZENAGEM",
                 "SITUACAO = 'C' AND MOTIVO_CANCELAMENTO = ' Sem câmara ' AND USUARIO_CANCELAMENTO = 'TESTE' "
                 "AND DATA_CANCELAMENTO = TO_DATE('2024-05-20 10:30', 'YYYY-MM-DD HH24:MI')"),
        1);
    EXPECT_EQ(Campo("DESCRICAO_SITUACAO")->AsString(), QStringLiteral("Cancelado")) << "the list reopened";
}

TEST_F(RemessaCancelamento, ClosingTheDialogCancelsNothing)
{
    Remessa(1, "P");
    // With no reasons the typing loop is skipped and Cancela goes straight to closing the dialog.
    Cancela(1, {});
    EXPECT_EQ(Situacao(1), "P");
}

// Another user released the listed shipment: the cancel finds it no longer
// pending inside its unit and writes nothing.
TEST_F(RemessaCancelamento, OfAShipmentAnotherUserReleasedIsRefused)
{
    Remessa(1, "P");
    // Opened before the other user's update, so the list still shows the shipment as pending when
    // Cancela starts from it.
    AbreLista();
    db.addUser("OUTRO", "outra");
    db.connect("OUTRO", "outra")
        ->prepare("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'L' WHERE ID_REMESSA_ARMAZENAGEM = 1")
        ->execute();
    try {
        Cancela(1, {QStringLiteral("Armazém lotado")});
        // Reached only if Cancela returned without throwing.
        ADD_FAILURE() << "the cancel went on";
    } catch (const remessa::RecusaRemessa &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("foi alterada por outro usuário"))) << e.what();
    }
    EXPECT_EQ(db.count("TELVO_VEN.REMESSA_ARMAZENAGEM", "SITUACAO = 'L' AND MOTIVO_CANCELAMENTO IS NULL"), 1);
}

// A plain TEST, because the walk needs a new fixture for each run and so builds them itself.
TEST(RemessaCancelamentoFalhas, TheCancelIsOneUnit)
{
    std::optional<RemessaCancelamento> mundo;
    std::optional<std::string> erro;
    testdb::FaultWalk walk;
    walk.setUp = [&]() -> testdb::TestDatabase & {
        mundo.reset();
        mundo.emplace();
        mundo->Remessa(1, "P");
        // Opening the list during set-up keeps its work out of the unit, and Cancela then reuses
        // it.
        mundo->AbreLista();
        // An error left from an earlier run would make afterSuccess fail.
        erro.reset();
        return mundo->db;
    };
    // The exception is kept as text instead of escaping, so the callbacks can judge the outcome
    // after the unit has ended.
    walk.unit = [&] {
        try {
            mundo->Cancela(1, {QStringLiteral("Armazém lotado")});
        } catch (const std::exception &e) {
            erro = e.what();
        }
    };
    walk.afterSuccess = [&] {
        EXPECT_FALSE(erro);
        EXPECT_EQ(mundo->Situacao(1), "C");
    };
    walk.afterFailure = [&](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        ASSERT_TRUE(erro) << "a failed cancel reported success";
        // The message must be the injected one; any other error would mean the cancel failed for a
        // different reason.
        EXPECT_NE(erro->find(testdb::injectedFaultMessage), std::string::npos) << *erro;
    };
    EXPECT_EQ(testdb::WalkWriteFaults(walk), 1);
}
