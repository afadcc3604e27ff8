// The default products from the sheet: their window adds a product through
// the search and removes one after the question, each committed at once,
// and the sheet lists the change when the window closes. Also the grid's
// keys of the sheet (Ctrl+Ins, Ctrl+Del, the key after the commission) and
// the stand-ins the rows read.

#include "PlanilhaFixture.h"
#include "PngPath.h"
#include "U_LiberacaoPrecoProdutoPadrao.h"

namespace {

using testdb::num;
using testdb::text;

class PlanilhaProdutosPadrao : public PlanilhaFixture
{
protected:
    // Reads the codes in dataset order, moving the window's own cursor to the end. A caller that
    // then acts on a row must locate it first, as the removal of 0100 does.
    QStringList Padroes(TF_LiberacaoPrecoProdutoPadrao &w)
    {
        QStringList out;
        TQuery &q = *w.Q_ProdutosPadrao;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName(QStringLiteral("CODIGO_PRODUTO"))->AsString();
        return out;
    }
};

TEST_F(PlanilhaProdutosPadrao, AddedAndRemovedInTheirWindowAndListedByTheSheet)
{
    TF_LiberacaoPrecoProduto &w = AbreCliente();
    ModalScript janelas;
    QStringList oferecidos;
    janelas.Then([&](TForm &f) {
        auto &padrao = dynamic_cast<TF_LiberacaoPrecoProdutoPadrao &>(f);
        EXPECT_EQ(padrao.Caption(), "Produtos Padrão");
        EXPECT_EQ(Padroes(padrao), QStringList({"0100", "0200"}));
        // Queued from inside the running step, so it serves the search window that B_Adiciona
        // opens on top of this one. It has to be in place before that click, which waits for the
        // search to close.
        janelas.Then([&](TForm &) {
            TQuery &q = F_PesquisaGlobal5->Query;
            // The codes are collected in a variable outside both steps, so they can be compared
            // after all the windows have closed.
            for (q.First(); !q.Eof(); q.Next())
                oferecidos << q.FieldByName(QStringLiteral("Código"))->AsString();
            ASSERT_TRUE(q.Locate(QStringLiteral("Código"), Variant("0400")));
            F_PesquisaGlobal5->B_OK->Click();
        });
        padrao.B_Adiciona->Click();
        EXPECT_EQ(Padroes(padrao), QStringList({"0100", "0200", "0400"}));
        // Counted in the table while the window is still open, so the row cannot have come from a
        // save on closing.
        EXPECT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO_PRODUTO", "SEQUENCIAL_PRODUTO = 4"), 1) << "committed";
        EXPECT_TRUE(padrao.grab().save(testsupport::PngPath(QStringLiteral("produtos_padrao.png"))));
        ASSERT_TRUE(padrao.Q_ProdutosPadrao->Locate("CODIGO_PRODUTO", Variant("0100")));
        // The answers are used in order: the first B_Exclui click gets No and leaves three rows,
        // the second gets Yes and removes 0100.
        dialogs.Answer(mrNo).Answer(mrYes);
        padrao.B_Exclui->Click();
        EXPECT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO_PRODUTO"), 3) << "answered no";
        padrao.B_Exclui->Click();
        EXPECT_EQ(Padroes(padrao), QStringList({"0200", "0400"}));
        padrao.B_Sair->Click();
    });
    w.b_produtos->Click();
    ProcessPending();
    EXPECT_EQ(janelas.Pending(), 0);
    // Sorted because the order in which the search offers the products is not under test.
    oferecidos.sort();
    EXPECT_EQ(oferecidos, QStringList({"0300", "0400"})) << "only products that are not default products";
    EXPECT_EQ(dialogs.Texts(), QStringList({"Deseja excluir registro?", "Deseja excluir registro?"}));
    EXPECT_EQ(Linhas(), QStringList({"0200:0", "0400:0"})) << "the sheet reloaded";
    // The global pointer must be null again once the window has closed.
    EXPECT_EQ(F_LiberacaoPrecoProdutoPadrao, nullptr);
}

TEST_F(PlanilhaProdutosPadrao, KeysOfTheGridAddPostAndDelete)
{
    Libera({.produto = 3, .precoLiberado = 28, .condicao = num(1)});
    TF_LiberacaoPrecoProduto &w = AbreCliente();
    // The key presses go to the focused control, so the grid needs the focus before Ctrl+Ins.
    w.DTVProduto->setFocus();
    ProcessPending();
    PressKey(Qt::Key_Insert, Qt::ControlModifier);
    ProcessPending();
    ASSERT_EQ(w.Q_Produtos->State(), dsInsert);
    // F3 in the code column: the products that are not default products.
    ModalScript pesquisa;
    // The search opened by F3 is modal, so its step is queued before the key is pressed.
    pesquisa.Then([&](TForm &) {
        TQuery &q = F_PesquisaGlobal5->Query;
        ASSERT_TRUE(q.Locate(QStringLiteral("Código"), Variant("0400")));
        F_PesquisaGlobal5->B_OK->Click();
    });
    // What F3 searches for depends on the focused column, so the code column is chosen first.
    w.DTVProduto->SetFocusedColumn(w.DTVProdutoCODIGO_PRODUTO);
    PressKey(Qt::Key_F3);
    ProcessPending();
    EXPECT_EQ(pesquisa.Pending(), 0);
    EXPECT_EQ(w.Q_Produtos->FieldByName("DESCRICAO")->AsString(), "Costela");
    // Typed with a decimal comma, as a user enters it in the cell.
    DigitaNaCelula(w.DTVProdutoPRECO_LIBERADO, QStringLiteral("11,5"));
    DigitaNaCelula(w.DTVProdutoCOMISSAO, QStringLiteral("2"));
    // Enter in the commission of the new row: it is written and the next one begins.
    PressKey(Qt::Key_Return);
    ProcessPending();
    EXPECT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO", "SEQUENCIAL_PRODUTO = 4 AND COMISSAO = 2"), 1);
    // The count above shows that the row was written; dsInsert now belongs to a second, empty row,
    // with the focus back in the code column.
    EXPECT_EQ(w.Q_Produtos->State(), dsInsert);
    EXPECT_EQ(w.DTVProduto->FocusedColumn(), w.DTVProdutoCODIGO_PRODUTO);
    // Drops the empty row that Enter began, so that moving to 0300 does not try to post it.
    w.Q_Produtos->Cancel();

    ASSERT_TRUE(VaiPara("0300"));
    dialogs.Answer(mrYes);
    // Ctrl+Del has to reach the grid, and the answer is queued first because the question appears
    // during the key press.
    w.DTVProduto->setFocus();
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    ProcessPending();
    EXPECT_EQ(dialogs.Texts(), QStringList({"Deseja excluir registro?"}));
    EXPECT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO", "SEQUENCIAL_PRODUTO = 3"), 0);
}

TEST_F(PlanilhaProdutosPadrao, LeavingWritesTheRowBeingTyped)
{
    AbreCliente();
    janela->B_Adiciona->Click();
    ProcessPending();
    // Nothing posts this row explicitly: the button that leaves the window has to write it, and
    // the count at the end checks the stored price.
    DigitaNaCelula(janela->DTVProdutoCODIGO_PRODUTO, QStringLiteral("0300"));
    DigitaNaCelula(janela->DTVProdutoPRECO_LIBERADO, QStringLiteral("14"));
    janela->B_Sair->Click();
    ProcessPending();
    EXPECT_EQ(db.count("TELVO_VEN.LIBERACAO_PRECO", "SEQUENCIAL_PRODUTO = 3 AND PRECO_LIBERADO = 14"), 1);
}

// One call of PRECO_MINIMO: the table, product and condition bound to :T, :P and :C, and the price
// expected back. The other arguments are fixed in the query.
struct MinimoCase
{
    double tabela, produto, condicao;
    double esperado;
};

TEST_F(PlanilhaProdutosPadrao, StandInsMinimumPriceAndDigits)
{
    // Turns table 2 into a "CO" table and ties its prices to condition 2. The same product then
    // gives 0 under condition 1 and 28 under condition 2.
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CO' WHERE SEQUENCIAL_TABELA_PRECO = 2");
    db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET SEQUENCIAL_CONDICAO_PAGAMENTO = 2 WHERE SEQUENCIAL_TABELA_PRECO "
            "= 2");
    // Table 9 and the wrong condition on table 2 both expect 0, so a missing price reads as zero
    // through .number.
    const MinimoCase casos[] = {
        {1, 1, 1, 28}, // the minimum when positive
        {1, 2, 1, 20}, // else the price
        {9, 1, 1, 0},  // no price on the table
        {2, 1, 1, 0},  // a "CO" table: only the condition's row
        {2, 1, 2, 28},
    };
    for (const MinimoCase &c : casos)
        EXPECT_EQ(
            db.value(
                  "SELECT TELVO_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(:T, :P, 1, 100, :C, SYSDATE, NULL, NULL, "
                  "20) FROM DUAL",
                  {{"T", num(c.tabela)}, {"P", num(c.produto)}, {"C", num(c.condicao)}})
                .number,
            c.esperado)
            << c.tabela << "/" << c.produto << "/" << c.condicao;
    // Compared as text, so the leading zero counts: "AB-01.2" loses its letters, dash and point
    // and becomes "012", not 12.
    const std::pair<const char *, const char *> digitos[] = {{"AB-01.2", "012"}, {"123", "123"}};
    for (const auto &[entrada, saida] : digitos)
        EXPECT_EQ(db.value("SELECT TELVO.SO_NUMERO(:X) FROM DUAL", {{"X", text(entrada)}}).bytes, saida);
    // With no digit left the result is null, as Oracle treats an empty string as null.
    EXPECT_TRUE(db.value("SELECT TELVO.SO_NUMERO('ABC') FROM DUAL").isNull());
    EXPECT_TRUE(db.value("SELECT TELVO.SO_NUMERO(NULL) FROM DUAL").isNull());
}

} // namespace
