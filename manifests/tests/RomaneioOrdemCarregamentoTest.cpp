// The loading-order window of a manifest, opened as the load assembly opens
// it: the numbers it stores on opening, a typed number and the
// reorganisation, the meat plant's closing check, the routed manifest, the
// order of the grid and of the checklist, its preview and its PDF.

#include "RomaneioCargaFixture.h"

#include "RomaneioCarga.h"
#include "U_Romaneio_Detalhe_Ordem_Carregamento.h"

#include "CaseTable.h"
#include "FaultInjection.h"
#include "PngPath.h"

#include "DataSetModel.h"
#include "ReportEngine.h"
#include "ReportModel.h"
#include "ReportRenderer.h"
#include "U_Preview.h"
#include "cxGrid.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using testdb::num;
using testdb::text;

// Tests seed rows with Pedidos first, since opening the window already writes loading numbers.
// They then act inside the step given to Abre, and read the result through Lista (the window's
// dataset) or Ordens (the table itself).
class RomaneioOrdem : public RomaneioCargaFixture
{
protected:
    using Janela = TF_Romaneio_Detalhe_Ordem_Carregamento;

    // Orders 100.. of the manifest at the numbers given (0: none), each for
    // a customer of delivery sequence 10 + i.
    void Pedidos(double romaneio, const std::vector<int> &ordens)
    {
        // The counter ties the rows together: the third entry becomes order 102 of customer 502,
        // with delivery sequence 12 and the name 'Loja 2'. It restarts on each call, so a second
        // call in one test would reuse the same order and customer numbers.
        int i = 0;
        for (int ordem : ordens) {
            const double cliente = 500 + i;
            PedidoDaCarga(100 + i, romaneio, cliente, "ORDEM_CARREGAMENTO = " + std::to_string(ordem));
            Altera("TELVO_FIN.CLIENTE", "CODIGO_CLIENTE", cliente,
                   "SEQUENCIA_ENTREGA = " + std::to_string(10 + i) + ", NOME_FANTAZIA = 'Loja " +
                       std::to_string(i) + "'");
            ++i;
        }
    }
    // Opens manifest `romaneio`'s record window, and in it the loading-order
    // window as the load assembly does (through its hook with
    // `pelaMontagem`), running `passo` there; the window is then closed with
    // "&Sair".
    void Abre(double romaneio, const std::function<void(Janela &)> &passo, double empresa = 1,
              bool pelaMontagem = false)
    {
        Altera(
            romaneio,
            [&](TF_Romaneio_Detalhe &d) {
                // Stands in for the load assembly's hook: it sets the global manifest number
                // before showing the window.
                d.MontagemCarga = [&](bool) {
                    d.numero_romaneio = romaneio;
                    MostraOrdemCarregamento();
                };
                // Without this flag a window that never opened would skip every expectation in
                // `passo` and the test would still pass.
                bool aberta = false;
                // The step is queued before the window is triggered, because the trigger below
                // returns only once the window has been closed and released.
                script.Then([&](TForm &f) {
                    aberta = true;
                    auto &j = dynamic_cast<Janela &>(f);
                    passo(j);
                    // A step may already have closed the window itself, as the closing-check test
                    // does, so the button is clicked only while the window still shows.
                    if (j.isVisible())
                        j.B_Sair->Click();
                });
                if (pelaMontagem)
                    d.B_MontagemCarga->Click();
                else
                    d.MontagemCarga(true);
                EXPECT_TRUE(aberta);
                EXPECT_EQ(F_Romaneio_Detalhe_Ordem_Carregamento, nullptr) << "released";
                // The hook captures this call's `romaneio` by reference, so it is cleared before
                // that parameter goes out of scope.
                d.MontagemCarga = nullptr;
            },
            empresa);
    }
    QStringList Ordens()
    {
        QStringList o;
        // Reads what is stored, not what the window shows, and sorts by order number so the
        // expected lists don't depend on the loading order. There is no filter by manifest.
        auto q = db.connection()->prepare(
            "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM TELVO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
        q->execute();
        while (q->next())
            o << QStringLiteral("%1:%2").arg(q->value(0).number).arg(q->value(1).number);
        return o;
    }
    // Keeps the dataset's own row order, so comparing the result also checks the sort. The cursor
    // moves during the walk and ends on the first row.
    static QStringList Lista(TQuery &q, const char *campo = "SEQUENCIAL_PEDIDO")
    {
        QStringList l;
        for (q.First(); !q.Eof(); q.Next())
            l << q.FieldByName(QString::fromLatin1(campo))->AsString();
        q.First();
        return l;
    }
    // Types the number into the current row's loading-order cell.
    static void Digita(Janela &j, double pedido, const QString &ordem)
    {
        // Edits through the grid's model, as a user's typing would, then posts the row. Answers to
        // the questions this can raise must be queued before the call. A failed ASSERT here leaves
        // only this helper, not the calling test.
        TQuery &q = *j.Q_Pedido_Romaneio;
        ASSERT_TRUE(q.Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(pedido)));
        TcxGridDBTableView *v = j.grdOrdemDBTableView;
        // Taken before the edit, because renumbering can move the rows. It relies on the grid
        // listing its rows in the dataset's record order.
        const int linha = q.CurrentRecord();
        v->Model()->setData(
            v->Model()->index(linha, v->ModelIndexOf(j.grdOrdemDBTableViewORDEM_CARREGAMENTO)), ordem,
            Qt::EditRole);
        q.Post();
    }
};

// ---- opening

TEST_F(RomaneioOrdem, OpeningStoresTheShownNumbersButThoseOfOrdersFromAnotherManifest)
{
    Romaneio(9, 1, testdb::date(2024, 5, 19, 8));
    // Orders 100 and 101 have no number and are offered their customers' delivery sequences, 10
    // and 11; order 102 keeps its 5.
    Pedidos(10, {0, 0, 5});
    Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 101, "SEQUENCIAL_ROMANEIO_ANTERIOR = 9");
    Abre(
        10,
        [&](Janela &j) {
            EXPECT_EQ(Lista(*j.Q_Pedido_Romaneio, "ORDEM_CARREGAMENTO"), (QStringList{"5", "10", "11"}));
            EXPECT_EQ(j.Caption(), QStringLiteral("Detalhes Ordem Carregamento"));
            EXPECT_EQ(j.grdOrdemDBTableViewORDEM_CARREGAMENTO->Caption(), QStringLiteral("Ordem Embarque"));
        },
        1, true);
    // Order 101 was shown as 11 but stays at 0 in the table, because it came from manifest 9;
    // order 100 was stored with its 10.
    EXPECT_EQ(Ordens(), (QStringList{"100:10", "101:0", "102:5"}));
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << "no duplicate question while opening";
}

// ---- a typed number

TEST_F(RomaneioOrdem, ADuplicateAnsweredYesRenumbersTheOthersOnFromIt)
{
    Pedidos(10, {1, 2, 3, 4, 5});
    Abre(10, [&](Janela &j) {
        // Two dialogs follow one another: the question about the duplicate, then the notice that
        // the orders were reorganised.
        dialogs.Answer(mrYes).Answer(mrOk);
        // Order 104 goes from 5 to 3 and keeps it; 102 moves from 3 to 4 and 103 from 4 to 5.
        // Orders 100 and 101 lie below 3 and stay put.
        Digita(j, 104, QStringLiteral("3"));
        EXPECT_EQ(
            dialogs.Texts(),
            (QStringList{QStringLiteral("Existe outro pedido com esta mesma ordem (Pedido: 102), deseja "
                                        "reorganizar o mesmo e o(s) demais subsequente(s) ?"),
                         QStringLiteral("Pedidos reorganizados !")}));
        // Checked while the window is still open: the list has to be re-sorted at once, not only
        // on the next opening.
        EXPECT_EQ(Lista(*j.Q_Pedido_Romaneio), (QStringList{"100", "101", "104", "102", "103"}));
    });
    EXPECT_EQ(Ordens(), (QStringList{"100:1", "101:2", "102:4", "103:5", "104:3"}));
}

struct FechamentoOrdemCase : casetable::NamedCase
{
    double empresa;
    // The first entry belongs to order 100 and has to be 1, which the final count relies on. A
    // case with `digitaRepetida` needs a second entry to copy.
    std::vector<int> ordens;
    bool digitaRepetida; // order 100 typed at the number of order 101, the reorganisation declined
    // Whether the first click on "&Sair" is expected to close the window.
    bool fecha;
};

class RomaneioFechamentoOrdem : public RomaneioOrdem,
                                public ::testing::WithParamInterface<FechamentoOrdemCase>
{
};

// Declining keeps the duplicate; a meat plant (company 2) cannot leave with
// it; zeros never block.
TEST_P(RomaneioFechamentoOrdem, AMeatPlantCannotLeaveWithANumberHeldTwice)
{
    const FechamentoOrdemCase &c = GetParam();
    Romaneio(20, c.empresa, testdb::date(2024, 5, 20, 8));
    Pedidos(20, c.ordens);
    db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_EMPRESA = " + Num(c.empresa));
    Abre(
        20,
        [&](Janela &j) {
            if (c.digitaRepetida) {
                // Answering No leaves both orders on the same number: with {1, 3, 4}, orders 100
                // and 101 both hold 3.
                dialogs.Answer(mrNo);
                Digita(j, 100, QString::number(c.ordens[1]));
            }
            // A refused close shows a message, which needs its own answer queued.
            if (!c.fecha)
                dialogs.Answer(mrOk);
            j.B_Sair->Click();
            ProcessPending(); // the close asks its check once the click is over
            EXPECT_EQ(j.isVisible(), !c.fecha);
            if (c.fecha)
                return;
            // The last text is taken because the declined question came before it. The position
            // "3" is written out, so another blocking case would have to repeat that same number.
            EXPECT_EQ(dialogs.Texts().last(),
                      QStringLiteral("Existem várias Ordens de Carregamento na Posição "
                                     "\"3\" !\r\n\r\nCorrija as ordens antes de "
                                     "Confirmar ou sair da Tela."));
            // Giving order 100 its 1 back removes the duplicate, so the second close goes through.
            Digita(j, 100, QStringLiteral("1"));
            j.B_Sair->Click();
        },
        c.empresa);
    // Order 100 ends at the repeated 3 only where the duplicate was allowed to stay; otherwise it
    // ends at 1, either corrected or never changed.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 100 AND ORDEM_CARREGAMENTO = " +
                                               std::to_string(c.fecha && c.digitaRepetida ? c.ordens[1] : 1)),
              1);
}

// The two duplicate cases share the same numbers, so only the company accounts for their different
// outcomes.
INSTANTIATE_TEST_SUITE_P(
    Empresas, RomaneioFechamentoOrdem,
    ::testing::Values(FechamentoOrdemCase{{"MeatPlantWithADuplicate"}, 2, {1, 3, 4}, true, false},
                      FechamentoOrdemCase{{"MeatPlantWithZeros"}, 2, {1, 0, 0}, false, true},
                      FechamentoOrdemCase{{"OtherPlantWithADuplicate"}, 1, {1, 3, 4}, true, true}),
    casetable::CaseName);

TEST_F(RomaneioOrdem, ARoutedManifestShowsTheNumbersInTheWindowColourAndReadOnly)
{
    Pedidos(10, {1, 2});
    // Only order 100 gets a routing row, yet the cell examined below is in the second row, order
    // 101: one routed order is enough to affect the whole manifest.
    db.insert("TELVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO", {{"SEQUENCIAL_PEDIDO", num(100)}});
    for (int permite : {0, 1}) {
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_ALTERAR_ROM_INTEGRADO = " + std::to_string(permite) +
                " WHERE USERNAME = 'TESTE'");
        Abre(10, [&](Janela &j) {
            TcxGridDBTableView *v = j.grdOrdemDBTableView;
            const QModelIndex celula =
                v->Model()->index(1, v->ModelIndexOf(j.grdOrdemDBTableViewORDEM_CARREGAMENTO));
            EXPECT_EQ(v->CellLook(celula, false).BrushColor, permite ? clInfoBk : clWindow);
            EXPECT_EQ(bool(v->Model()->flags(celula) & Qt::ItemIsEditable), bool(permite));
        });
    }
}

// ---- the order of the grid and of the checklist

TEST_F(RomaneioOrdem, NumberedPerManifestTheGridRunsDownAndTheChecklistUp)
{
    // This setting changes both the grid's direction and the column title; the other tests run
    // without it and see ascending numbers under "Ordem Embarque".
    db.exec("UPDATE TELVO.CONFIG_TELVO SET ORDEM_CARREGAMENTO_ROMANEIO = 1");
    Pedidos(10, {2, 3, 1});
    Abre(10, [&](Janela &j) {
        EXPECT_EQ(Lista(*j.Q_Pedido_Romaneio), (QStringList{"101", "100", "102"}));
        EXPECT_EQ(j.grdOrdemDBTableViewORDEM_CARREGAMENTO->Caption(), QStringLiteral("Ordem Carregamento"));
        // Q_Relatorio is read only after this call, which prepares the checklist's data.
        j.PreparaRelatorio();
        EXPECT_EQ(Lista(*j.Q_Relatorio), (QStringList{"102", "100", "101"}));
    });
}

// Without any number the checklist follows the last clicked title.
struct SecaoOrdemCase : casetable::NamedCase
{
    bool algumNumero;
    const char *campo;
    const char *secao;
};

// Needs no database fixture, since the function under test depends on its two arguments alone.
class RomaneioSecaoOrdem : public ::testing::TestWithParam<SecaoOrdemCase>
{
};

TEST_P(RomaneioSecaoOrdem, TheChecklistSortsByTheNumberOrTheLastClickedTitle)
{
    const SecaoOrdemCase &c = GetParam();
    EXPECT_EQ(romaneio::SecaoDeOrdenacao(c.algumNumero, QString::fromLatin1(c.campo)),
              QString::fromLatin1(c.secao));
}

// The first case passes a title that has a section of its own, to show that the number takes
// precedence. The lower-case title shows that letter case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Secoes, RomaneioSecaoOrdem,
    ::testing::Values(SecaoOrdemCase{{"ANumberWins"}, true, "RAZAO_SOCIAL", "P_ORDER_CARREGAMENTO"},
                      SecaoOrdemCase{{"AClickedTitle"}, false, "razao_social", "P_ORDER_RAZAO"},
                      SecaoOrdemCase{
                          {"TheValueToInvoice"}, false, "VALOR_TOTAL_FATURAR", "P_ORDER_VALOR_FATURAR"},
                      SecaoOrdemCase{{"AnotherTitle"}, false, "HORARIO_RECEBIMENTO", ""},
                      SecaoOrdemCase{{"NoTitle"}, false, "", ""}),
    casetable::CaseName);

TEST_F(RomaneioOrdem, WithoutNumbersTheChecklistFollowsTheClickedTitle)
{
    Pedidos(10, {0, 0, 0});
    // With a delivery sequence present, opening would fill in numbers, and those would take
    // precedence over the clicked title.
    db.exec("UPDATE TELVO_FIN.CLIENTE SET SEQUENCIA_ENTREGA = NULL");
    // Moves order 100 behind 'Loja 1' and 'Loja 2', so the expected list differs from plain
    // order-number sequence.
    db.exec("UPDATE TELVO_FIN.CLIENTE SET NOME_FANTAZIA = 'Z' WHERE CODIGO_CLIENTE = 500");
    Abre(10, [&](Janela &j) {
        TcxGridDBTableView *v = j.grdOrdemDBTableView;
        v->OnColumnHeaderClick(v, v->GetColumnByFieldName(QStringLiteral("NOME_FANTAZIA")));
        j.PreparaRelatorio();
        EXPECT_EQ(Lista(*j.Q_Relatorio), (QStringList{"101", "102", "100"}));
    });
}

// Each order's values, as ordered and to invoice, less its three discounts,
// in the list and in the checklist alike; an order without items is worth 0.
TEST_F(RomaneioOrdem, TheValuesAreTheOrdersLessItsDiscounts)
{
    Pedidos(10, {1, 2});
    // The three percentages are added, 10 + 5 + 2.5 = 17.5, and not applied one after another:
    // 30.40 x 0.825 = 25.08, where compounding would give 25.34.
    Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 100,
           "DESCONTO_PROMOCIONAL = 10, DESCONTO_CONCEDIDO = 5, DESCONTO_ESPECIAL = 2.5");
    Produto(1);
    Item(1, 100, 1, "QUANTIDADE = 10, QUANTIDADE_FATURAR = 8, VALOR_UNITARIO = 3");
    // The item's own 20 % comes off first: 0.50 becomes 0.40, which brings the totals to 30 + 0.40
    // as ordered and 24 + 0.40 to invoice.
    Item(2, 100, 1, "QUANTIDADE = 1, QUANTIDADE_FATURAR = 1, VALOR_UNITARIO = 0.5, DESCONTO = 20");
    const auto valores = [](TDataSet &d) {
        QStringList linhas;
        for (d.First(); !d.Eof(); d.Next())
            linhas << d.FieldByName(QStringLiteral("VALOR_TOTAL"))->AsString() + QLatin1Char('/') +
                          d.FieldByName(QStringLiteral("VALOR_TOTAL_FATURAR"))->AsString();
        return linhas;
    };
    Abre(10, [&](Janela &j) {
        // 30.40 and 24.40 less 17.5 %.
        const QStringList esperados{"25,08/20,13", "0/0"};
        EXPECT_EQ(valores(*j.Q_Pedido_Romaneio), esperados);
        j.PreparaRelatorio();
        EXPECT_EQ(valores(*j.Q_Relatorio), esperados);
    });
}

TEST_F(RomaneioOrdem, TheChecklistPreviewsAndWritesItsPdf)
{
    Pedidos(10, {1, 2, 3});
    db.exec("UPDATE TELVO_FIN.CLIENTE SET ENDERECO = 'Rua A', NUMERO = '10', BAIRRO = 'Centro'");
    Produto(1, "CODIGO_UNIDADE_MEDIDA = 'CX', CODIGO_UNIDADE_PESO = 'KG', PESO_BRUTO = 1.5");
    Item(1, 100, 1,
         "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 10, QUANTIDADE_FATURAR = 10, VALOR_UNITARIO = 3");
    // Quantity of type 'P' counts as weight itself, while type 'U' is multiplied by the product's
    // gross weight: 10 x 1.5 + 7 = 22.00, the total expected in the footer and on paper.
    Item(2, 101, 1, "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 7, QUANTIDADE_FATURAR = 7");
    QTemporaryDir pasta;
    Abre(10, [&](Janela &j) {
        EXPECT_EQ(j.grdOrdemDBTableView->FooterSummaryText(0), QStringLiteral("22,00"));
        bool previa = false;
        // Queued before the click so that the preview is closed from within; a different form
        // would make the reference cast throw.
        script.Then([&](TForm &f) {
            previa = dynamic_cast<TF_Preview *>(&f) != nullptr;
            dynamic_cast<TF_Preview &>(f).B_Sair->Click();
        });
        j.B_Visualiza->Click();
        EXPECT_TRUE(previa);
        j.PreparaRelatorio();
        const ReportDocument paginas = GenerateReport(*j.RB_OrdemCarregamento);
        QStringList textos;
        for (const ReportPage &p : paginas.Pages)
            textos << p.Texts();
        // Each string must match a whole printed text, not part of one, so "Rua A 10" also proves
        // that street and number are joined.
        for (const char *esperado : {"Romaneio:", "10", "Ordem Embarque", "Razão Social", "TOTAL", "22,00",
                                     "Emissão:", "Pag.:", "Rua A 10"})
            EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
        const QString pdf = pasta.filePath(QStringLiteral("ordem.pdf"));
        WritePdf(paginas, pdf);
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
        // The pictures are saved for viewing; no expectation depends on them.
        RenderPageImage(paginas, 0, 60)
            .save(testsupport::PngPath(QStringLiteral("romaneio-ordem-carregamento-relatorio.png")));
        j.grab().save(testsupport::PngPath(QStringLiteral("romaneio-ordem-carregamento.png")));
    });
}

// ---- the reorganisation as one unit

class MundoOrdem : public RomaneioOrdem
{
public:
    // An empty body makes the fixture concrete, so it can be created as an ordinary object outside
    // TEST_F. The using declarations open the protected members to the free-standing test.
    void TestBody() override {}
    using RomaneioOrdem::db;
    using RomaneioOrdem::Pedidos;
};

TEST(RomaneioOrdemFalhas, TheReorganisationLeavesEveryNumberAsItWasWhenAWriteFails)
{
    // Declared before the walk, whose callbacks refer to it, and held as an optional so that the
    // world can be replaced between runs.
    std::optional<MundoOrdem> mundo;
    testdb::FaultWalk walk = testdb::WalkOnFreshWorlds<MundoOrdem>(mundo, [](MundoOrdem &m) {
        m.Pedidos(10, {1, 2, 3, 4});
    });
    // Order 103 claims number 2, so 101 has to move from 2 to 3 and 102 from 3 to 4, while 100
    // stays at 1.
    walk.unit = [&] { romaneio::ReorganizaOrdem(10, 103, Variant(2)); };
    walk.afterSuccess = [&] {
        EXPECT_EQ(mundo->db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 101 AND ORDEM_CARREGAMENTO = 3"),
                  1);
        EXPECT_EQ(mundo->db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 102 AND ORDEM_CARREGAMENTO = 4"),
                  1);
    };
    // A failed write has to reach the caller as an exception and must not be swallowed.
    walk.afterFailure = [](const testdb::FaultStep &, const testdb::FaultOutcome &o) {
        ASSERT_TRUE(o.thrown);
    };
    // The exact count keeps the walk from passing without having injected a failure; changing how
    // the reorganisation writes may change this number.
    EXPECT_EQ(testdb::WalkWriteFaults(walk), 2);
}

} // namespace
