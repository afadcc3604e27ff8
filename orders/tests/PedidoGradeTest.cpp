// The order record window around its item grid: the item buttons as the
// user moves through the items, the hint over "Nº Itens", the pages the
// user turns to, the item figures' formats and a mix order's remainder.

#include "PedidoItensFixture.h"
#include "PedidoItensRegras.h"

#include "CaseTable.h"

#include "DataSetModel.h"
#include "TDataSource.h"
#include "cxGrid.h"
#include "PngPath.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

namespace {

using testdb::num;
using testdb::text;

// ---- the after-scroll rules, case by case

struct RolagemCase : casetable::NamedCase
{
    pedido::FatosRolagemItens f;
    // "+" enabled, "-" disabled, "." unchanged, for add, change, delete,
    // cuts, grid and calculate; then whether the whole panel is enabled.
    const char *estados;
    bool painel;
};

// Turns the six optional states into one character each, so that a whole outcome compares as a
// single string. An empty optional gives ".", which is not the same as "-": the rule then leaves
// that control as it stands. With adiciona, exclui, cortes and gradeEditavel false, altera true
// and calcular empty, the result is "-+---.".
std::string Estados(const pedido::EstadoRolagemItens &e)
{
    std::string s;
    // The order of this list is the order in which the expected strings of the case table are
    // written. Moving an entry changes the meaning of every one of those strings without any
    // compile error.
    for (const std::optional<bool> &o :
         {e.adiciona, e.altera, e.exclui, e.cortes, e.gradeEditavel, e.calcular})
        s += o ? (*o ? '+' : '-') : '.';
    return s;
}

// The starting point of the cases: a pending, open order with items. Fields not set here keep the
// defaults of the struct, so a change of those defaults can change what the cases below test.
pedido::FatosRolagemItens Rolagem(const char *forma, const char *origem)
{
    pedido::FatosRolagemItens f;
    f.formaFaturamento = QString::fromLatin1(forma);
    f.origem = QString::fromLatin1(origem);
    f.situacaoPed = QStringLiteral("Pendente");
    f.condicaoPedido = QStringLiteral("ABERTO");
    f.temItens = true;
    return f;
}

// Builds the same starting facts, lets `muda` alter the local copy and returns it by value. Each
// case thus states just the facts it is about, and no case can disturb another.
template <class F> pedido::FatosRolagemItens Rolagem(const char *forma, const char *origem, F muda)
{
    pedido::FatosRolagemItens f = Rolagem(forma, origem);
    muda(f);
    return f;
}

class RegraRolagemTest : public ::testing::TestWithParam<RolagemCase>
{
};

TEST_P(RegraRolagemTest, EstadosDosBotoes)
{
    // The rule is called directly on the facts, without a window or a database; the tests of
    // GradeItens further down check that the window applies it while the user scrolls.
    const pedido::EstadoRolagemItens e = pedido::RegraRolagemItens(GetParam().f);
    EXPECT_EQ(Estados(e), GetParam().estados);
    EXPECT_EQ(e.painel, GetParam().painel);
}

using R = pedido::FatosRolagemItens;
// Many of the cases differ from a neighbour in one fact, which shows the fact that decides.
// RefaturadoNaLista and RefaturadoNoBoletim differ only in the origin, "CA" against "BO", and the
// result goes from "-.---." to "-++-+.". When a rule gains a new fact, add a case beside the one
// it departs from.
INSTANTIATE_TEST_SUITE_P(
    Regras, RegraRolagemTest,
    ::testing::Values(
        RolagemCase{
            {"Fechado"}, Rolagem("", "CA", [](R &f) { f.fechadoOuDerivado = true; }), "-+---.", false},
        RolagemCase{{"FechadoNoMetodoC"},
                    Rolagem("", "CA",
                            [](R &f) {
                                // A closed order comes before METODO_C: the result is the "-+---."
                                // of the plain closed case, although METODO_C on an open order
                                // leaves everything unchanged.
                                f.fechadoOuDerivado = true;
                                f.calculoFaturamento = QStringLiteral("METODO_C");
                            }),
                    "-+---.",
                    false},
        RolagemCase{{"MetodoCNadaMuda"},
                    Rolagem("", "CA",
                            [](R &f) {
                                // Mix is set as well to show which fact comes first. Mix alone
                                // gives "....++" with the panel enabled, as in MixComItens;
                                // together with METODO_C nothing changes and the panel is not
                                // enabled.
                                f.calculoFaturamento = QStringLiteral("METODO_C");
                                f.mix = true;
                            }),
                    "......",
                    false},
        RolagemCase{{"Livre"}, Rolagem("", "CA"), "....+.", true},
        RolagemCase{{"ConsultaNadaMuda"}, Rolagem("", "CO", [](R &f) { f.mix = true; }), "......", false},
        RolagemCase{{"ConsultaFechadaSoAltera"},
                    Rolagem("", "CO", [](R &f) { f.fechadoOuDerivado = true; }),
                    "-+---.",
                    false},
        RolagemCase{{"Faturado"},
                    Rolagem("", "CA", [](R &f) { f.condicaoPedido = QStringLiteral("FATURADO"); }),
                    "-.---.",
                    false},
        RolagemCase{
            {"RefaturadoNaLista"}, Rolagem("", "CA", [](R &f) { f.pedidoRefaturado = 1; }), "-.---.", false},
        RolagemCase{{"RefaturadoNoBoletim"},
                    Rolagem("", "BO", [](R &f) { f.pedidoRefaturado = 1; }),
                    "-++-+.",
                    false},
        RolagemCase{
            {"ItemEtiquetado"}, Rolagem("", "CA", [](R &f) { f.expedidoItemAtual = 2; }), ".+--..", false},
        RolagemCase{{"RomaneioSemLacre"}, Rolagem("R", "CA"), "+...+.", true},
        RolagemCase{{"RomaneioSemLacreEtiquetado"},
                    Rolagem("R", "CA", [](R &f) { f.expedidoItemAtual = 1; }),
                    "++---.",
                    false},
        RolagemCase{{"LacradoComModoEmbarque"},
                    Rolagem("R", "CA",
                            [](R &f) {
                                // A sealed order with modoEmbarque 1 gets the same "+...+." and
                                // enabled panel as the unsealed one in RomaneioSemLacre.
                                f.semLacre = false;
                                f.modoEmbarque = 1;
                            }),
                    "+...+.",
                    true},
        RolagemCase{{"LacradoModoEmbarqueFaturado"},
                    Rolagem("R", "CA",
                            [](R &f) {
                                // The same facts as the case before, plus the situation
                                // "Faturado". That one fact takes away the effect of modoEmbarque,
                                // and the result falls back to the ".+.+.." of LacradoNaLista.
                                f.semLacre = false;
                                f.modoEmbarque = 1;
                                f.situacaoPed = QStringLiteral("Faturado");
                            }),
                    ".+.+..",
                    false},
        RolagemCase{
            {"LacradoNoBoletim"}, Rolagem("R", "BO", [](R &f) { f.semLacre = false; }), "-++-+.", false},
        RolagemCase{
            {"LacradoNaLista"}, Rolagem("R", "CA", [](R &f) { f.semLacre = false; }), ".+.+..", false},
        RolagemCase{{"MixComItens"}, Rolagem("", "CA", [](R &f) { f.mix = true; }), "....++", true},
        RolagemCase{{"MixSemItens"},
                    Rolagem("", "CA",
                            [](R &f) {
                                // Without items only the last character differs from MixComItens:
                                // calculate goes from "+" to "-", while the grid stays editable
                                // and the panel enabled.
                                f.mix = true;
                                f.temItens = false;
                            }),
                    "....+-",
                    true}),
    casetable::CaseName);

// ---- through the window

class GradeItens : public ItensPedido
{
protected:
    // Gives order 10 a second item, 101, with a tag. The tests below count on exactly two rows:
    // row 0 without a tag and row 1 being item 101. Another item added here would break their
    // totals, such as the 20 units of the mix test.
    GradeItens()
    {
        Item(101, 10);
        // Item 101 has a tag already: it is being shipped.
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", num(1)},
                                                 {"SEQUENCIAL_ITEM_PEDIDO", num(101)},
                                                 {"SEQUENCIAL_PRODUTO", num(7)},
                                                 {"NUMERO_CAIXA", num(123)}});
    }

    // Reads the real buttons as add, change, delete, list of cuts and cut. Unlike the strings of
    // the rule cases this one has five characters and no ".", because a button is either enabled
    // or not. The casts give the list a single element type, so that one loop can walk all the
    // buttons.
    static std::string Botoes(TF_DigitacaoPedidoDetalhe &j)
    {
        std::string s;
        for (TControl *b :
             {static_cast<TControl *>(j.B_Adiciona), static_cast<TControl *>(j.B_Altera),
              static_cast<TControl *>(j.B_Exclui), static_cast<TControl *>(j.btnListaCortesProdutos),
              static_cast<TControl *>(j.btnCortarProdutoPedido)})
            s += b->Enabled() ? '+' : '-';
        return s;
    }

    // Clicks the first column of a row as a user would, so that the grid itself moves the dataset.
    // visualRect answers in viewport coordinates, hence the click goes to the viewport and not to
    // the view. The row must already be laid out and on screen, which is why the test resizes the
    // window first.
    static void Clica(TcxGridDBTableView *g, int linha)
    {
        const QRect celula = g->visualRect(g->Model()->index(linha, g->ModelIndexOf(g->Columns(0))));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula.center());
        ProcessPending();
    }
};

TEST_F(GradeItens, BotoesSeguemOItemEscolhido)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.resize(1280, 720);
        ProcessPending();
        Clica(j.cxGridItensDBTV, 1);
        EXPECT_EQ(j.Q_Item_Pedido->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsFloat(), 101);
        EXPECT_EQ(Botoes(j), "++---") << "an item with tags is changed, not deleted nor cut";
        // Going back to the untagged item must enable delete and both cut buttons again: the
        // states follow the current item and do not stick after a tagged one was visited.
        Clica(j.cxGridItensDBTV, 0);
        EXPECT_EQ(Botoes(j), "+++++");
        j.B_Sair->Click();
    });
}

TEST_F(GradeItens, PedidoFechadoSoAltera)
{
    // The order is closed before the window opens on it. Last and First then visit both the tagged
    // and the untagged item, which differ in an open order ("++---" against "+++++") but must look
    // the same here.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET FECHADO = 1");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.Q_Item_Pedido->Last();
        EXPECT_EQ(Botoes(j), "-+---");
        j.Q_Item_Pedido->First();
        EXPECT_EQ(Botoes(j), "-+---");
        j.B_Sair->Click();
    });
}

// A consultation stays read-only however the user moves through its items.
TEST_F(GradeItens, ConsultaNaoLiberaBotoesAoRolar)
{
    // The window is opened with the origin "CO", for which the rule answers "......" on an order
    // that is not closed. The buttons therefore keep what the opening gave them, and the check
    // before the scroll proves that they were disabled from the start.
    Altera(
        10,
        [&](TF_DigitacaoPedidoDetalhe &j) {
            EXPECT_EQ(Botoes(j), "-----");
            j.Q_Item_Pedido->Last();
            j.Q_Item_Pedido->First();
            EXPECT_EQ(Botoes(j), "-----");
            j.B_Sair->Click();
        },
        QStringLiteral("CO"));
}

// The hint over "Nº Itens": shown once for each row the mouse enters,
// hidden over another column and when the mouse leaves the grid.
TEST_F(GradeItens, DicaDoNumeroDeItensUmaVezPorLinha)
{
    // Set before the window opens, because the test needs the "Nº Itens" column on screen; the
    // ASSERT on its visibility stops the test early if this setting no longer brings it up.
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET VARIACAO_UNIDADE_VENDIDA = 1");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        std::vector<std::string> dicas;
        // Replaces the display of the hint with a recorder. An empty text is the request to hide
        // the hint and is kept as "-", so the list holds both shows and hides in their order.
        j.MostraDica = [&](const QString &texto, const QPoint &) {
            dicas.push_back(texto.isEmpty() ? "-" : texto.toStdString());
        };
        j.resize(1280, 720);
        ProcessPending();
        TcxGridDBTableView *g = j.cxGridItensDBTV;
        ASSERT_TRUE(j.cxGridItensDBTV->GetColumnByFieldName("QUANTIDADE_ITEM_FATOR")->Visible());
        auto celula = [&](int linha, const char *campo) {
            return g->visualRect(
                g->Model()->index(linha, g->ModelIndexOf(j.cxGridItensDBTV->GetColumnByFieldName(campo))));
        };
        auto move = [&](const QPoint &p) {
            // The event is built by hand and sent straight to the viewport, so it is handled
            // before sendEvent returns and the result does not depend on where the real pointer
            // is.
            QMouseEvent e(QEvent::MouseMove, p, g->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
            QApplication::sendEvent(g->viewport(), &e);
        };
        const std::string dica = "Base de calculo para variação de preços por unidade vendida";
        move(celula(0, "QUANTIDADE_ITEM_FATOR").center());
        move(celula(0, "QUANTIDADE_ITEM_FATOR").center() + QPoint(1, 1));
        EXPECT_EQ(dicas, std::vector<std::string>{dica}) << "once for the row";
        move(celula(1, "QUANTIDADE_ITEM_FATOR").center());
        move(celula(1, "NOME").center());
        move(celula(1, "QUANTIDADE_ITEM_FATOR").center());
        QEvent sai(QEvent::Leave);
        QApplication::sendEvent(g->viewport(), &sai);
        // One entry for row 0, one for row 1, "-" on moving to NOME, the hint again on coming back
        // to row 1, and "-" on leaving the grid. Going straight from row 0 to row 1 records no
        // hide between the two hints.
        EXPECT_EQ(dicas, (std::vector<std::string>{dica, dica, "-", dica, "-"}));
        j.B_Sair->Click();
    });
}

TEST_F(GradeItens, ComissoesDoPedidoNaPagina)
{
    db.insert("TELVO_FIN.ESPECIE_COMISSAO", {{"ID_ESPECIE_COMISSAO", num(1)}, {"DESCRICAO", text("Venda")}});
    // Two credits and one debit for order 10. Their dates rise with the id, 21 to 23 May, and the
    // field checks below read the current record, which they expect to be entry 1.
    const struct
    {
        double id;
        const char *operacao;
        double base, aliquota, valor;
    } lancamentos[] = {{1, "C", 1234.5, 2, 24.69}, {2, "D", 100, 2, 2}, {3, "C", 50, 3, 1.5}};
    for (const auto &l : lancamentos)
        db.insert("TELVO_FIN.CONTA_CORRENTE_AGENTE", {{"ID_CONTA_CORRENTE_AGENTE", num(l.id)},
                                                      {"SEQUENCIAL_PEDIDO", num(10)},
                                                      {"ID_ESPECIE_COMISSAO", num(1)},
                                                      {"DATA_CRIACAO", testdb::date(2024, 5, 20 + int(l.id))},
                                                      {"OPERACAO", text(l.operacao)},
                                                      {"VALOR_BASE", num(l.base)},
                                                      {"ALIQUOTA_COMISSAO", num(l.aliquota)},
                                                      {"VALOR_COMISSAO", num(l.valor)}});
    // An entry of order 11 that must stay out. If it were read, the count would be 4 instead of 3
    // and the total would grow by 99.
    db.insert("TELVO_FIN.CONTA_CORRENTE_AGENTE", {{"ID_CONTA_CORRENTE_AGENTE", num(9)},
                                                  {"SEQUENCIAL_PEDIDO", num(11)},
                                                  {"ID_ESPECIE_COMISSAO", num(1)},
                                                  {"OPERACAO", text("C")},
                                                  {"VALOR_COMISSAO", num(99)}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.resize(1280, 720);
        ProcessPending();
        // The tab is clicked instead of setting the active page in code, so the page is turned by
        // the same route as a user's. The query must be open afterwards.
        QTest::mouseClick(j.PageControl1->tabBar(), Qt::LeftButton, {},
                          j.PageControl1->tabBar()->tabRect(j.PageControl1->indexOf(j.tabComissao)).center());
        ProcessPending();
        ASSERT_EQ(j.PageControl1->ActivePage(), j.tabComissao);
        TQuery *c = j.Q_ItemComissao;
        ASSERT_TRUE(c->Active());
        EXPECT_EQ(c->RecordCount(), 3) << "only this order's entries";
        EXPECT_EQ(c->FieldByName("NOME_ESPECIE")->AsString(), "Venda");
        EXPECT_EQ(c->FieldByName("VALOR_BASE")->DisplayText(), "1.234,50");
        EXPECT_EQ(c->FieldByName("ALIQUOTA_COMISSAO")->DisplayText(), "2,00");
        EXPECT_EQ(c->FieldByName("VALOR_COMISSAO")->DisplayText(), "24,69");
        // 24.69 - 2 + 1.50 = 24.19: the entry with operation "D" is subtracted, although its
        // VALOR_COMISSAO is stored as a positive 2.
        EXPECT_DOUBLE_EQ(c->FieldByName("VALOR_COMISSAO_TOTAL")->AsFloat(), 24.69 - 2 + 1.5)
            << "debits count against the credits";
        EXPECT_EQ(j.cxGridComissaoDBTV->RowCount(), 3);
        EXPECT_TRUE(j.grab().toImage().save(testsupport::PngPath(QStringLiteral("pedido_comissao.png"))));
        j.B_Sair->Click();
    });
}

// An item priced below its minimum: red, with the grid's message, for a
// user who releases prices; plain for anyone else.
struct MinimoCase : casetable::NamedCase
{
    int liberaPreco;
    bool mensagem;
};

// GradeItens is already a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring a second testing::Test base and make the class ambiguous.
class AbaixoDoMinimoTest : public GradeItens, public ::testing::WithParamInterface<MinimoCase>
{
};

TEST_P(AbaixoDoMinimoTest, MensagemDaGrade)
{
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = :L",
            {{"L", num(GetParam().liberaPreco)}});
    db.exec("UPDATE TELVO_VEN.ITEM_PRECO SET PRECO_MINIMO = 12 WHERE SEQUENCIAL_PRODUTO = 7");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.resize(1280, 720);
        ProcessPending();
        TcxGridDBTableView *g = j.cxGridItensDBTV;
        ASSERT_EQ(j.Q_Item_Pedido->FieldByName("PRECO_MINIMO")->AsString(), "12,0000");
        // The minimum is put into the item records for display. If that marked a record as
        // changed, merely opening the window would leave something to be written.
        EXPECT_FALSE(j.Q_Item_Pedido->UpdatesPending()) << "the minimum shown is no change to write";
        const QModelIndex celula = g->Model()->index(1, g->ModelIndexOf(g->GetColumnByFieldName("NOME")));
        EXPECT_EQ(g->CellLook(celula, false).FontColor, GetParam().mensagem ? clRed : clBlack);
        EXPECT_EQ(j.pnlMensagemGrid->Visible(), GetParam().mensagem);
        j.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Minimo, AbaixoDoMinimoTest,
                         ::testing::Values(MinimoCase{{"LiberaPreco"}, 1, true},
                                           MinimoCase{{"SemDireito"}, 0, false}),
                         casetable::CaseName);

// A delete refreshes the customer's replicated credit even when the window
// refreshed it already.
TEST_F(GradeItens, ExclusaoAtualizaOCreditoDeNovo)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_LIMITE_CREDITO_RPL = 1");
    // A tagged item has its delete button disabled, so the tag goes first. After this either item
    // can be deleted, whichever is current when the window opens.
    db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO_LOTE");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        ASSERT_TRUE(j.vExecutouAtualizacaoLimiteCredCliente) << "the opening refreshed it";
        // The opening has already added to the history, so the delete is measured as a difference
        // from this count and not as an absolute number.
        const auto antes = db.count("TELVO_VEN.HISTORICO_LIMITE_CREDITO_RPL");
        // The answer is queued before the click, because the question comes up while Click is
        // still running.
        dialogs.Answer(mrYes);
        j.B_Exclui->Click();
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_PEDIDO = 10"), 1) << Mostrados();
        EXPECT_EQ(db.count("TELVO_VEN.HISTORICO_LIMITE_CREDITO_RPL") - antes, 1);
        EXPECT_TRUE(j.vExecutouAtualizacaoLimiteCredCliente);
        j.B_Sair->Click();
    });
}

// The order's and the invoice body's observations stay open until the
// order is invoiced, whichever page the user turns to.
struct MemosCase : casetable::NamedCase
{
    bool faturado;
};

class MemosPaginaTest : public GradeItens, public ::testing::WithParamInterface<MemosCase>
{
};

TEST_P(MemosPaginaTest, ObservacoesPeloFaturamento)
{
    if (GetParam().faturado)
        db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_FATURAMENTO = :D", {{"D", testdb::date(2024, 5, 22)}});
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.resize(1280, 720);
        ProcessPending();
        QTabBar *abas = j.PageControl1->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {},
                          abas->tabRect(j.PageControl1->indexOf(j.TabFretes)).center());
        ProcessPending();
        ASSERT_EQ(j.PageControl1->ActivePage(), j.TabFretes);
        // DBMemo5 and DBMemo2 follow the invoice date, while DBMemo1 must stay enabled in both
        // cases. The three are checked together so that a change which treats all memos alike
        // fails.
        EXPECT_EQ(j.DBMemo5->Enabled(), !GetParam().faturado);
        EXPECT_EQ(j.DBMemo2->Enabled(), !GetParam().faturado);
        EXPECT_TRUE(j.DBMemo1->Enabled()) << "the expedition's stays as it was";
        EXPECT_FALSE(j.Q_ItemComissao->Active()) << "commissions are read on their own page only";
        j.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Memos, MemosPaginaTest,
                         ::testing::Values(MemosCase{{"Aberto"}, false}, MemosCase{{"Faturado"}, true}),
                         casetable::CaseName);

// Item totals with three decimals for a company of country 5860 in its own
// currency, two otherwise.
struct FormatoCase : casetable::NamedCase
{
    double pais, moeda;
    const char *total, *geral;
};

class FormatoTotalTest : public GradeItens, public ::testing::WithParamInterface<FormatoCase>
{
};

TEST_P(FormatoTotalTest, CasasDoTotal)
{
    const FormatoCase &c = GetParam();
    // Both settings count. Only country 5860 with currency 0 gives three decimals; the second case
    // breaks the currency condition and the third breaks the country condition, and both go back
    // to two.
    db.exec("UPDATE TELVO.CONFIG_TELVO SET CODIGO_PAIS_EMPRESA = :P, MOEDA_ESTRANGEIRA1 = :M",
            {{"P", num(c.pais)}, {"M", num(c.moeda)}});
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 1000.1234");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // One item is 10 x 1.5 x 1000.1234 = 15001.851. The general total adds both items of the
        // order: 30003.702. With two decimals these show as 15.001,85 and 30.003,70.
        EXPECT_EQ(j.Q_Item_Pedido->FieldByName("VALOR_TOTAL")->DisplayText().toStdString(), c.total);
        EXPECT_EQ(j.Q_Item_Pedido->FieldByName("VALOR_TOTAL_GERAL_PEDIDO")->DisplayText().toStdString(),
                  c.geral);
        j.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Formatos, FormatoTotalTest,
    // 10 units of 1.5 kg at 1.000,1234 a kilo; the value is unrounded where the
    // table's index (none, 0) is the configured foreign currency (0), as the
    // item window takes it.
    ::testing::Values(FormatoCase{{"Pais5860MoedaLocal"}, 5860, 0, "15.001,851", "30.003,702"},
                      FormatoCase{{"Pais5860MoedaEstrangeira"}, 5860, 2, "15.001,85", "30.003,70"},
                      FormatoCase{{"OutroPais"}, 1058, 0, "15.001,85", "30.003,70"}),
    casetable::CaseName);

// A mix order's remainder follows its items: the forecast less the items'
// total, never below zero, again once the items reopen after a delete.
struct RestanteCase : casetable::NamedCase
{
    double prevista, antes, depois;
};

class RestanteMixTest : public GradeItens, public ::testing::WithParamInterface<RestanteCase>
{
};

TEST_P(RestanteMixTest, RestanteSegueOsItens)
{
    const RestanteCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1");
    db.exec("UPDATE TELVO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = :Q", {{"Q", num(c.prevista)}});
    db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO_LOTE");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // The starting total is asserted because every expected remainder rests on it: 50 - 20 =
        // 30 at first and 50 - 10 = 40 after one item of 10 goes. With a forecast of 15 the first
        // result would be -5 and is held at 0; after the delete it is 15 - 10 = 5.
        ASSERT_DOUBLE_EQ(j.Q_Item_Pedido->FieldByName("TOTAL_QUANTIDADE_ITEM")->AsFloat(), 20);
        EXPECT_DOUBLE_EQ(Campo("RESTANTE_MIX_PRODUTO")->AsFloat(), c.antes);
        EXPECT_TRUE(j.btnCalcular->Enabled()) << "a mix order with items is recalculated";
        dialogs.Answer(mrYes);
        j.B_Exclui->Click();
        ASSERT_EQ(j.Q_Item_Pedido->RecordCount(), 1) << Mostrados();
        EXPECT_DOUBLE_EQ(Campo("RESTANTE_MIX_PRODUTO")->AsFloat(), c.depois);
        // Drops any edit still held on the header before the window is left, so that the exit does
        // not have to deal with it.
        j.Lista()->MainTable->Cancel();
        j.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Restante, RestanteMixTest,
                         ::testing::Values(RestanteCase{{"FaltaQuantidade"}, 50, 30, 40},
                                           RestanteCase{{"PrevistaAtingida"}, 15, 0, 5}),
                         casetable::CaseName);

} // namespace
