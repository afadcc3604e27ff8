/*
 * Exercises an older list window over a three-row test table, together with the filter window it
 * opens. The tests show the list through the fixture, click its buttons or call its methods, and
 * compare the resulting rows, SQL text and dialog texts. Answers for input boxes and messages, and
 * the script that acts inside the filter window, have to be queued before B_Filtro is clicked,
 * because the click does not come back until that window closes. Ids() moves the query's cursor,
 * so a test that depends on the current row reads it first.
 */
#include "WindowFixture.h"

#include "C_EntryGrid2.h"
#include "C_FiltroGlobal.h"

#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"

namespace {

// An older list over the test table; its query carries one parameter of
// its own.
class TF_TesteListaAntiga : public TF_EntryGrid2
{
public:
    // MainTable and Grid hand the query and the grid to the base class. MainTableFiltro is left
    // alone here, and ShowFollowsRights expects it to equal MainTable once the form is shown.
    explicit TF_TesteListaAntiga(TComponent *owner = nullptr) : TF_EntryGrid2(owner)
    {
        Query.DatabaseName = "Data_Base";
        // With cached updates and an update object, an edited row waits in the cache until it is
        // applied. That lets the refresh test tell a changed display from a statement sent to the
        // database.
        Query.CachedUpdates = true;
        Query.SetUpdateObject(&Update);
        Query.SQL->SetText("SELECT ID, NOME, VALOR, DATA FROM TELVO.TESTE_ITEM WHERE VALOR >= :pMinimo");
        // The parameter needs a value before the query opens. Zero lets all three fixture rows
        // through, since their values are 10, 20 and 30.
        Query.ParamByName("pMinimo")->SetAsFloat(0);
        // Any statement the refresh sent would leave this mark in the table.
        Update.ModifySQL->SetText("UPDATE TELVO.TESTE_ITEM SET NOME = 'ENVIADO' WHERE ID = :OLD_ID");
        MainTable = &Query;
        G_Lista = new TDBGrid(this, this);
        G_Lista->SetDataSource(&Source);
        G_Lista->SetAlign(alClient);
        Grid = G_Lista;
    }
    // Query comes before Source because Source's initialiser takes its address. Members are
    // destroyed in reverse order, so Source goes first.
    TQuery Query;
    TUpdateSQL Update;
    TDataSource Source{&Query};
    TDBGrid *G_Lista = nullptr;
};

class OlderList : public WindowFixture
{
protected:
    // ID and VALOR rise together, so sorting by VALOR upwards gives 1, 2, 3 and downwards 3, 2, 1.
    // The apostrophe in the second name exercises the quoting of text values.
    OlderList()
    {
        AddItem(1, "ABC", 10);
        AddItem(2, "D'AVILA", 20);
        AddItem(3, "XYZ", 30);
    }
    // The pointer is still null if a test never calls Show, and deleting null does nothing.
    ~OlderList() override { delete antiga; }
    // Call it once per test: a second call would overwrite the pointer, and the destructor would
    // then delete only the newer form.
    TF_TesteListaAntiga &Show()
    {
        antiga = CreateForm<TF_TesteListaAntiga>();
        ShowAndActivate(*antiga);
        return *antiga;
    }
    // Walks the whole result in query order and leaves the cursor past the last row, so the row
    // that was current before is lost.
    static std::vector<int> Ids(TQuery &q)
    {
        std::vector<int> ids;
        for (q.First(); !q.Eof(); q.Next())
            ids.push_back(q.FieldByName("ID")->AsInteger());
        return ids;
    }
    TF_TesteListaAntiga *antiga = nullptr;
};

TEST_F(OlderList, ShowFollowsRights)
{
    // The rights are set before the form is shown, because the buttons are checked as they stand
    // right after showing.
    Rights(1, 1, 1);
    TF_TesteListaAntiga &l = Show();
    EXPECT_FALSE(l.B_Novo->Enabled());
    EXPECT_FALSE(l.Novo1->Enabled());
    // The change button is relabelled, while the new, delete and print buttons are disabled. The
    // popup items are expected to follow their buttons.
    EXPECT_EQ(l.B_Altera->Caption(), "&Visualiza");
    EXPECT_FALSE(l.B_Exclui->Enabled());
    EXPECT_FALSE(l.Exclui1->Enabled());
    EXPECT_FALSE(l.B_Print->Enabled());
    EXPECT_EQ(l.MainTableFiltro, l.MainTable);
    EXPECT_EQ(l.GetSQLPrincipal(), l.Query.SQL->Text());
}

TEST_F(OlderList, RefreshShowsStoredValuesWithoutSendingAnyStatement)
{
    TF_TesteListaAntiga &l = Show();
    // Raising the minimum to 15 leaves rows 2 and 3. The final Ids check depends on it: a refresh
    // that fell back to 0 would bring row 1 back.
    l.Query.ParamByName("pMinimo")->SetAsFloat(15);
    l.Query.Close();
    l.Query.Open();
    ASSERT_TRUE(l.Query.Locate("ID", Variant(2.0)));
    // The row changes behind the open query, which goes on showing the old values until the
    // refresh. The new VALOR of 25 is still above 15, so the row stays in the list.
    db.exec("UPDATE TELVO.TESTE_ITEM SET NOME = 'NOVO NOME', VALOR = 25 WHERE ID = 2");
    // Kept for comparison, so that a refresh which altered the update statement and did not put it
    // back would be noticed.
    const QString modify = l.Update.ModifySQL->Text();
    l.AtualizaValueFields("ID");
    EXPECT_EQ(l.Query.FieldByName("NOME")->AsString(), "NOVO NOME");
    EXPECT_EQ(l.Query.FieldByName("VALOR")->AsFloat(), 25);
    EXPECT_EQ(l.Query.State(), dsBrowse);
    // Refreshed values must not count as user edits, or a later apply would write them back to the
    // table.
    EXPECT_FALSE(l.Query.UpdatesPending());
    EXPECT_EQ(Nome(2), "NOVO NOME");
    EXPECT_EQ(l.Update.ModifySQL->Text(), modify);
    EXPECT_EQ(Ids(l.Query), (std::vector<int>{2, 3}));
}

TEST_F(OlderList, TitleClickReversesOnSecondClickAndFilterKeepsIt)
{
    TF_TesteListaAntiga &l = Show();
    TColumn *valor = l.G_Lista->Columns()->Add();
    valor->SetFieldName("VALOR");
    // Ascending by VALOR is also the order in which the rows were added, so the wrapped SELECT
    // checked below is what shows that the click took effect.
    l.OnCliqueTitulo(valor);
    EXPECT_EQ(Ids(l.Query), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(l.Query.SQL->Text().contains("SELECT * FROM (")); // no marker: wrapped
    l.OnCliqueTitulo(valor);
    EXPECT_EQ(Ids(l.Query), (std::vector<int>{3, 2, 1}));
    // The second click has to replace the ORDER BY line of the first instead of adding another
    // one.
    EXPECT_EQ(l.Query.SQL->Text().count("\nORDER BY "), 1);
    EXPECT_EQ(l.Query.SQL->Lines().last(), "ORDER BY \"VALOR\" DESC /* ORDER DESC */");

    // The condition drops row 3, whose value is exactly 30. The remaining rows come as 2, 1, so
    // the descending order outlives the filter.
    l.AplicaFiltro("VALOR < 30");
    EXPECT_EQ(Ids(l.Query), (std::vector<int>{2, 1}));
    EXPECT_EQ(l.ULTIMA_CONDICAO_EXTRA, "VALOR < 30");
}

TEST_F(OlderList, HiddenFilterBindsTheListParameters)
{
    TF_TesteListaAntiga &l = Show();
    l.Query.ParamByName("pMinimo")->SetAsFloat(15);
    l.Query.Close();
    l.Query.Open();
    // The minimum of 15 removes row 1 and the filter removes row 3, which leaves row 2. Had the
    // filter lost the list's parameter value, row 1 would be back.
    l.AplicaFiltro("NOME <> 'XYZ'");
    EXPECT_EQ(Ids(l.Query), (std::vector<int>{2}));
    // The same filter again changes nothing.
    const QString sql = l.Query.SQL->Text();
    l.AplicaFiltro("NOME <> 'XYZ'");
    EXPECT_EQ(l.Query.SQL->Text(), sql);
}

// The older filter window as the user composes a condition with its
// buttons: the memo shows the values, the statement binds them.
TEST_F(OlderList, ConditionShowsTheValuesAndTheStatementBindsThem)
{
    TF_TesteListaAntiga &l = Show();
    // The answers are used in this order: the name for B_Igual, the number for B_Maior. The number
    // is typed in Brazilian form, with a point for thousands and a comma for decimals, and becomes
    // 1234.5 in the memo.
    dialogs.AnswerInput(QString("D'AVILA")).AnswerInput(QString("1.234,5"));
    ModalScript script;
    script.Then([&](TForm &form) {
        auto &f = static_cast<TF_FiltroGlobal &>(form);
        f.ListFieldWhere->SetItemIndex(f.ListFieldWhere->Items().indexOf("NOME"));
        f.B_Igual->Click();
        EXPECT_EQ(f.MemoWhere->Text(), " \"NOME\" = 'D''AVILA'");
        f.B_OU->Click();
        f.ListFieldWhere->SetItemIndex(f.ListFieldWhere->Items().indexOf("VALOR"));
        f.B_Maior->Click();
        EXPECT_EQ(f.MemoWhere->Text(), " \"NOME\" = 'D''AVILA' OR  \"VALOR\" > 1234.5");
        // A condition typed by hand goes through the same binding as one made with the buttons:
        // its 30 becomes :pFiltro3.
        f.MemoWhere->SetText(f.MemoWhere->Text() + " OR VALOR = 30"); // typed by hand
        f.B_OK->Click();
    });
    l.B_Filtro->Click();
    // Row 2 matches by name and row 3 by VALOR = 30. No row is above 1234.5.
    EXPECT_EQ(Ids(l.Query), (std::vector<int>{2, 3}));
    const QString sql = l.Query.SQL->Text();
    EXPECT_FALSE(sql.contains("AVILA"));
    EXPECT_FALSE(sql.contains("1234"));
    EXPECT_FALSE(sql.contains("30"));
    EXPECT_TRUE(sql.contains("\"NOME\" = :pFiltro1 OR  \"VALOR\" > :pFiltro2 OR VALOR = :pFiltro3"))
        << sql.toStdString();
    EXPECT_EQ(l.GetCriterioFiltro(), " \"NOME\" = 'D''AVILA' OR  \"VALOR\" > 1234.5 OR VALOR = 30");
}

// The next filter shows the last criteria with their values; "Restaurar"
// gives them back after a change, and the list runs them bound again.
TEST_F(OlderList, NextFilterShowsAndRestoresTheValuesAndRunsThemBound)
{
    // Row 1 is brought into the period by its date, while row 3 matches by its name. Row 2 has to
    // match neither.
    db.exec("UPDATE TELVO.TESTE_ITEM SET DATA = TO_DATE('15/01/2024', 'DD/MM/YYYY') WHERE ID = 1");
    TF_TesteListaAntiga &l = Show();
    dialogs.AnswerInput(QString("01/01/2024")).AnswerInput(QString("31/01/2024"));
    ModalScript first;
    first.Then([&](TForm &form) {
        auto &f = static_cast<TF_FiltroGlobal &>(form);
        // The text ends in an open OR, which the period condition completes when the button adds
        // it at the end.
        f.MemoWhere->SetText("NOME LIKE 'X%' OR ");
        f.ListFieldWhere->SetItemIndex(f.ListFieldWhere->Items().indexOf("DATA"));
        f.B_Periodo->Click();
        f.B_OK->Click();
    });
    l.B_Filtro->Click();
    // The slashes in the values differ from the hyphens in the mask, which Oracle accepts when it
    // reads a date.
    const QString criterio = "NOME LIKE 'X%' OR  \"DATA\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND "
                             "TO_DATE('31/01/2024', 'DD-MM-YYYY')";
    EXPECT_EQ(l.GetCriterioFiltro(), criterio);
    EXPECT_EQ(Ids(l.Query), (std::vector<int>{1, 3}));

    ModalScript second;
    second.Then([&](TForm &form) {
        auto &f = static_cast<TF_FiltroGlobal &>(form);
        EXPECT_EQ(f.MemoWhere->Text(), criterio);
        // Clearing first makes the restore do real work; otherwise the memo would already hold the
        // expected text.
        f.B_Limpar->Click();
        f.B_Restaurar->Click();
        EXPECT_EQ(f.MemoWhere->Text(), criterio);
        f.B_OK->Click();
    });
    l.B_Filtro->Click();
    EXPECT_EQ(Ids(l.Query), (std::vector<int>{1, 3}));
    EXPECT_FALSE(l.Query.SQL->Text().contains("2024"));
    EXPECT_FALSE(l.Query.SQL->Text().contains("'X%'"));
}

TEST_F(OlderList, PeriodWithUnreadableDateKeepsTheMemo)
{
    TF_TesteListaAntiga &l = Show();
    // The two dates are asked for one after the other, and the last answer closes the error
    // message about the second.
    dialogs.AnswerInput(QString("01/01/2024")).AnswerInput(QString("32/01/2024")).Answer(mrOk);
    ModalScript script;
    script.Then([&](TForm &form) {
        auto &f = static_cast<TF_FiltroGlobal &>(form);
        f.ListFieldWhere->SetItemIndex(f.ListFieldWhere->Items().indexOf("DATA"));
        f.MemoWhere->SetText("VALOR > 0");
        f.B_Periodo->Click();
        // The first date was valid, yet nothing of it reaches the memo: the condition is written
        // only when both dates can be read.
        EXPECT_EQ(f.MemoWhere->Text(), "VALOR > 0");
        EXPECT_EQ(f.ParametersCount, 1); // only the list's own parameter
        f.B_Cancela->Click();
    });
    l.B_Filtro->Click();
    // Stops the test here if no message appeared, since last() must not be called on an empty
    // list.
    ASSERT_FALSE(dialogs.Texts().isEmpty());
    EXPECT_EQ(dialogs.Texts().last(), "Data Inválida!\nEstilo válido : DD/MM/AAAA");
}

TEST_F(OlderList, DescendingOrderAndFailedTestKeepDialogOpen)
{
    TF_TesteListaAntiga &l = Show();
    dialogs.Answer(mrOk);
    ModalScript script;
    script.Then([&](TForm &form) {
        auto &f = static_cast<TF_FiltroGlobal &>(form);
        f.MemoWhere->SetText("NO_SUCH_COLUMN = 1");
        f.B_OK->Click();
        // Lets pending events run, so that a close already under way would take effect before the
        // window is checked as still visible.
        ProcessPending();
        EXPECT_TRUE(form.isVisible());
        // The failing condition has to go, or the second OK would fail in the same way.
        f.MemoWhere->Clear();
        f.ListFieldOrder->SetItemIndex(f.ListFieldOrder->Items().indexOf("NOME"));
        // The box is ticked before B_Adiciona, because the order entry is built with its direction
        // at that click.
        f.ckDesc->SetChecked(true);
        f.B_Adiciona->Click();
        f.B_OK->Click();
    });
    l.B_Filtro->Click();
    ASSERT_FALSE(dialogs.Texts().isEmpty());
    EXPECT_TRUE(dialogs.Texts().first().startsWith(
        "Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\n"));
    EXPECT_EQ(l.Query.SQL->Lines().last(), "/* Clausula ORDER BY */ order by \"NOME\" desc");
    EXPECT_EQ(Ids(l.Query), (std::vector<int>{3, 2, 1}));
}

} // namespace
