/*
 * Exercises a customer search window that can filter by active state and let the user tick several
 * rows. A test fills parametrosPesquisa, queues a script of user actions and calls Open(), which
 * runs the script while the window is modal. Open() gives a list of strings when confirmed and no
 * value when cancelled. The parameters are expected back at their defaults after a confirmed,
 * cancelled or failed opening, so they have to be filled again for each one.
 */
#include "SearchFixture.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "U_PesquisaGlobal5Report.h"
#include "cxGrid.h"

#include <memory>

namespace {

// ResultField counts these columns from 0, so SEL is 0, CODIGO 1 and NOME 2. DefaultField counts
// from 1 over the fields offered in the combo, where SEL is missing, so 2 is NOME there as well.
const QString MultiSql =
    QStringLiteral("SELECT 0 SEL, CODIGO, NOME, ATIVO FROM TELVO.TESTE_CLIENTE ORDER BY CODIGO");

class PesquisaGlobal5ReportTest : public SearchFixture
{
protected:
    // Five customers come out of this, with codes 1 to 5. Customers 1, 3 and 4 are active, 2 and 5
    // inactive.
    PesquisaGlobal5ReportTest() { AddCustomers(); }

    void Prepare(const QString &sql = MultiSql, bool multi = true)
    {
        window->parametrosPesquisa.Sql = sql;
        window->parametrosPesquisa.utilizaMultiplasSelecao = multi;
        window->parametrosPesquisa.DefaultField = 2; // NOME, once SEL and ATIVO left the list
    }
    // Reads SEL from each listed row in order and leaves the cursor at the end, so a check of the
    // current row has to come before it.
    QStringList Ticks()
    {
        QStringList ticks;
        for (window->Query.First(); !window->Query.Eof(); window->Query.Next())
            ticks << window->Query.FieldByName(QStringLiteral("SEL"))->AsString();
        return ticks;
    }
    // Takes the position in the rows listed now, counted from 1, and not a customer code. While
    // only active customers are listed, position 2 is customer 3.
    void Tick(int recNo)
    {
        window->Query.SetRecNo(recNo);
        window->Query.Edit();
        window->Query.FieldByName(QStringLiteral("SEL"))->SetAsInteger(1);
        window->Query.Post();
    }
    // Meant to be called after Open() has ended; the empty Sql shows that no statement is carried
    // into the next opening.
    void ExpectDefaults()
    {
        const TParametrosPesquisa &p = window->parametrosPesquisa;
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.ResultField.ToInt(), 1);
        EXPECT_EQ(p.DefaultField.ToInt(), 2);
        EXPECT_EQ(p.DefaultOperator.ToInt(), 3);
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(p.Style, pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }

    FormPtr<TF_PesquisaGlobal5Report> window{CreateForm<TF_PesquisaGlobal5Report>(nullptr)};
};

TEST_F(PesquisaGlobal5ReportTest, AtivoColumnShowsTheFilterAndTheFirstSearchListsActiveRows)
{
    Prepare();
    script.Then([this](TForm &) {
        EXPECT_TRUE(window->pnlAtivo->Visible());
        EXPECT_TRUE(window->pnlMultiplasSelecao->Visible());
        EXPECT_FALSE(window->ComboBox1->Items().contains(QStringLiteral("SEL")));
        EXPECT_FALSE(window->ComboBox1->Items().contains(QStringLiteral("ATIVO")));
        EXPECT_EQ(window->ComboBox1->Text(), QStringLiteral("NOME"));
        // The window starts with only the active box ticked. Each later change of a box searches
        // again at once, without a click on a search button.
        EXPECT_EQ(window->Query.RecordCount(), 3);
        window->chkInativos->SetChecked(true); // both: no filter
        EXPECT_EQ(window->Query.RecordCount(), 5);
        window->chkAtivos->SetChecked(false); // only the inactive
        EXPECT_EQ(window->Query.RecordCount(), 2);
        window->B_Cancela->Click();
    });
    EXPECT_FALSE(window->Open().has_value());
    ExpectDefaults();
}

TEST_F(PesquisaGlobal5ReportTest, UntickingBothBoxesAsksForOneAndKeepsTheRows)
{
    Prepare();
    dialogs.Answer(mrOk);
    script.Then([this](TForm &) {
        // This was the only ticked box. The message is answered by the queued mrOk, and the three
        // active rows stay listed although no box is ticked.
        window->chkAtivos->SetChecked(false);
        EXPECT_EQ(window->Query.RecordCount(), 3);
        window->B_Cancela->Click();
    });
    window->Open();
    EXPECT_EQ(dialogs.Texts(), QStringList{"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"});
}

// One case for the marking buttons. The name becomes the test's suffix and the button is looked up
// by its component name.
struct Marking
{
    const char *name;
    const char *button;
    QStringList before; // ticks of the three active rows
    QStringList after;
};

class PesquisaGlobal5ReportMarkTest : public PesquisaGlobal5ReportTest,
                                      public ::testing::WithParamInterface<Marking>
{
};

TEST_P(PesquisaGlobal5ReportMarkTest, WalksEveryRowAndReturnsToTheCurrentOne)
{
    const Marking &m = GetParam();
    Prepare();
    script.Then([&, this](TForm &) {
        for (int i = 0; i < m.before.size(); ++i)
            if (m.before[i] == QLatin1String("1"))
                Tick(i + 1);
        // The middle row is chosen on purpose: a walk that stopped at the first or last row would
        // not pass the check below.
        window->Query.SetRecNo(2);
        // The cast is unchecked, so the name in the table has to belong to a TButton on this
        // window.
        static_cast<TButton *>(window->FindComponent(QString::fromUtf8(m.button)))->Click();
        EXPECT_EQ(window->Query.RecNo(), 2);
        EXPECT_EQ(Ticks(), m.after);
        window->B_Cancela->Click();
    });
    window->Open();
}

// Each case starts with a mix of ticked and unticked rows, so the buttons can't be mistaken for
// one another: from 1, 0, 0 "all" gives 1, 1, 1 while "invert" gives 0, 1, 1.
INSTANTIATE_TEST_SUITE_P(
    Botoes, PesquisaGlobal5ReportMarkTest,
    ::testing::Values(Marking{"SelectAll", "b_SelecionarTodos", {"1", "0", "0"}, {"1", "1", "1"}},
                      Marking{"SelectNone", "b_DesmarcarTodos", {"1", "0", "1"}, {"0", "0", "0"}},
                      Marking{"Invert", "b_InverterSelecao", {"1", "0", "0"}, {"0", "1", "1"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobal5ReportTest, OkReturnsTheResultFieldOfEachTickedRowInOrder)
{
    Prepare();
    window->parametrosPesquisa.ResultField = 2; // NOME, counting SEL as 0
    script.Then([this](TForm &) {
        // Comes before the ticks, because the box searches again and the positions below count
        // over all five customers.
        window->chkInativos->SetChecked(true);
        // The rows are ticked as 5, 1, 4 but returned as 1, 4, 5: the result follows the order of
        // the list, not of the ticking.
        Tick(5);
        Tick(1);
        Tick(4);
        window->B_OK->Click();
    });
    const auto result = window->Open();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (QStringList{"JOÃO DA SILVA", "MARIA D'ÁGUA", "PEDRO 100% CARNES"}));
    ExpectDefaults();
}

TEST_F(PesquisaGlobal5ReportTest, OneHitInMultiSelectReturnsItsResultFieldLikeSeveralRows)
{
    Prepare();
    // Nothing is ticked here. The search finds customer 3 alone and confirms by itself, and the
    // result is still one CODIGO, not every column of the row.
    script.Then([](TForm &) {
        Type(QStringLiteral("souza"));
        PressKey(Qt::Key_Return);
    });
    const auto result = window->Open();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QStringList{"3"});
}

TEST_F(PesquisaGlobal5ReportTest, SingleSelectReturnsEveryColumnOfTheCurrentRow)
{
    // Without SEL and ATIVO in the statement, both panels and the tick column stay hidden and
    // inactive customers are listed too, which is why row 2 is customer 2.
    Prepare(QStringLiteral("SELECT CODIGO, NOME FROM TELVO.TESTE_CLIENTE ORDER BY CODIGO"), false);
    window->parametrosPesquisa.DefaultField = 1;
    script.Then([this](TForm &) {
        EXPECT_FALSE(window->pnlAtivo->Visible());
        EXPECT_FALSE(window->pnlMultiplasSelecao->Visible());
        EXPECT_FALSE(window->grdColunSelecionado->Visible());
        EXPECT_EQ(window->grdColunas[0]->FieldName(), QStringLiteral("CODIGO"));
        window->Query.SetRecNo(2);
        window->B_OK->Click();
    });
    const auto result = window->Open();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (QStringList{"2", "joão pereira"}));
}

TEST_F(PesquisaGlobal5ReportTest, ColumnsThatOnlyContainAtivoDoNotSwitchTheFilterOn)
{
    // INATIVO and NARRATIVO both contain the letters of ATIVO. Matching on part of a name would
    // show the panel and filter the rows, instead of listing all five.
    Prepare(QStringLiteral("SELECT CODIGO, NOME, ATIVO INATIVO, NOME NARRATIVO FROM TELVO.TESTE_CLIENTE"),
            false);
    script.Then([this](TForm &) {
        EXPECT_FALSE(window->pnlAtivo->Visible());
        EXPECT_EQ(window->Query.RecordCount(), 5);
        window->B_Cancela->Click();
    });
    window->Open();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PesquisaGlobal5ReportTest, ShowsAtMostNineDataColumns)
{
    QString sql = QStringLiteral("SELECT CODIGO C1");
    // Builds eleven columns, C1 to C11, two more than the grid shows.
    for (int i = 2; i <= 11; ++i)
        sql += QStringLiteral(", CODIGO C%1").arg(i);
    Prepare(sql + QStringLiteral(" FROM TELVO.TESTE_CLIENTE"), false);
    window->parametrosPesquisa.DefaultField = 1;
    script.Then([this](TForm &) {
        int shown = 0;
        for (TcxGridDBColumn *column : window->grdColunas)
            shown += column->Visible() ? 1 : 0;
        EXPECT_EQ(shown, 9);
        // Together with the count of nine, this shows that the first columns are kept and C10 and
        // C11 are left out.
        EXPECT_EQ(window->grdColunas[8]->FieldName(), QStringLiteral("C9"));
        window->B_Cancela->Click();
    });
    window->Open();
}

TEST_F(PesquisaGlobal5ReportTest, AnErrorInsideOpenRaisesAndResetsTheParameters)
{
    // The table does not exist, so the error has to leave Open() itself, after the parameters have
    // been reset.
    Prepare(QStringLiteral("SELECT * FROM TELVO.NAO_EXISTE"));
    EXPECT_ANY_THROW(window->Open());
    ExpectDefaults();
}

struct TypedText
{
    const char *name;
    const char *text;
    const char *code;
};

class PesquisaGlobal5ReportTypedTest : public PesquisaGlobal5ReportTest,
                                       public ::testing::WithParamInterface<TypedText>
{
};

TEST_P(PesquisaGlobal5ReportTypedTest, TypedTextIsBoundSoItCausesNoSqlError)
{
    Prepare();
    script.Then([this](TForm &) {
        // Customer 5, the hit of the percent case, is inactive and would not be found with the
        // starting filter.
        window->chkInativos->SetChecked(true);
        Type(QString::fromUtf8(GetParam().text));
        PressKey(Qt::Key_F3); // one hit confirms
    });
    // An opening that ended without a result becomes an empty list, which fails the comparison
    // instead of throwing.
    EXPECT_EQ(window->Open().value_or(QStringList{}), QStringList{GetParam().code});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The percent sign stays a wildcard: "o%d" needs an O with a D somewhere after it. JOÃO DA SILVA
// has that, while in PEDRO 100% CARNES the only D comes before the O.
INSTANTIATE_TEST_SUITE_P(Textos, PesquisaGlobal5ReportTypedTest,
                         ::testing::Values(TypedText{"Apostrophe", "d'á", "4"},
                                           TypedText{"Percent", "100%", "5"},
                                           TypedText{"PercentAsWildcard", "o%d", "1"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
