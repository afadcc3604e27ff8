// The order prints, used as a user uses them: the order list's print button
// opens the print window over the ticked rows (or the current order); the
// window's choices, the three reports previewed page by page, the
// text-mode print and its pages, printing to a file and the printed flag.

#include "CaseTable.h"
#include "PedidoDemoFixture.h"
#include "PedidoFixture.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoParametroRelatorio.h"

#include "U_Preview.h"

#include "Server.h"
#include "ServerConnection.h"
#include "TDatabase.h"

#include "DataSetModel.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ReportModel.h"
#include "ReportRenderer.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"
#include "PngPath.h"

#include <QBuffer>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using testdb::num;
using testdb::text;

using JanelaImpressao = TF_DigitacaoPedidoParametroRelatorio;

// Common ground of the print tests: data with names long enough to be cut, helpers that add
// orders, and helpers that drive the windows. The order of use is fixed: first the settings and
// orders, then MostraLista or MostraListaMarcada, then any Marca, then Imprime, inside which
// Visualiza may be called several times.
class ImpressaoPedidoFixture : public PedidoFixture
{
protected:
    ImpressaoPedidoFixture()
    {
        PreparaLista();
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET TIPO_NOME_CLIENTE = 'R'");
        db.exec("UPDATE TELVO_FIN.CLIENTE SET RAZAO_SOCIAL = 'Supermercado Mercado Sul Comercio de Alimentos "
                "Ltda', "
                "ENDERECO = 'Av. Ipiranga', NUMERO = '1200', BAIRRO = 'Partenon', FONE = '(51) 3333-4444'");
        db.exec("UPDATE TELVO_VEN.ENTIDADE SET CIDADE = 'Porto Alegre', UF = 'RS' WHERE ID_ENTIDADE = 1");
        db.exec("UPDATE TELVO_VEN.ENTIDADE SET FANTASIA = 'Representacoes Comerciais Gaucha do Sul Ltda' "
                "WHERE ID_ENTIDADE = 2");
        // Product 7 has a tax group for the customer's region; 8 has none.
        db.exec("UPDATE TELVO_VEN.PRODUTO SET GRUPO_ICMS = 40, CODIGO_UNIDADE_PESO = 'KG'");
        db.insert("TELVO_VEN.ITEM_GRUPO_ICMS",
                  {{"GRUPO_ICMS", num(40)}, {"DESTINO", num(5)}, {"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}});
        // Inserted after the UPDATE that gives GRUPO_ICMS 40 to all products, so product 8 stays
        // without a tax group. In the other order it would get the group too, and the tests of the
        // divergence note would have nothing to find.
        db.insert("TELVO_VEN.PRODUTO",
                  {{"SEQUENCIAL_PRODUTO", num(8)},
                   {"CODIGO_PRODUTO", text("0777")},
                   {"DESCRICAO", text("Costela Bovina Congelada em Tiras Embalada a Vacuo")},
                   {"CODIGO_UNIDADE_PESO", text("KG")},
                   {"PESO_LIQUIDO", num(1)}});
    }

    // An item of `produto` sold by weight.
    void ItemDe(double chave, double pedido, double produto, double quantidade, double preco)
    {
        // Percentages, unit and shipped quantities are the same for every item; the tests vary
        // only key, order, product, quantity and price. The keys must be unique across orders.
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(chave)},
                                            {"SEQUENCIAL_PEDIDO", num(pedido)},
                                            {"SEQUENCIAL_PRODUTO", num(produto)},
                                            {"TIPO_UNIDADE_MEDIDA", text("P")},
                                            {"QUANTIDADE", num(quantidade)},
                                            {"QUANTIDADE_EXPEDIDO", num(0)},
                                            {"EXPEDIDO", num(0)},
                                            {"VALOR_UNITARIO", num(preco)},
                                            {"PERCENTUAL_ICMS", num(12)},
                                            {"PERCENTUAL_IPI", num(5)}});
    }

    // Orders 10, 11 and 12 of one item each at 10.00.
    void TresPedidos()
    {
        // The item keys are the order number times ten: 100, 110 and 120. Tests that add items to
        // these orders use other keys, such as 101 or 999.
        for (int chave : {10, 11, 12}) {
            Pedido(chave);
            ItemDe(chave * 10, chave, 7, 10, 10);
        }
    }

    void MostraLista()
    {
        lista.reset(CreateForm<TF_DigitacaoPedido>());
        // The global pointer is set to this list before it is shown, so code that reaches the list
        // through the global finds this instance and not an earlier one.
        F_DigitacaoPedido = lista.get();
        lista->Show();
        lista->B_Localiza->click();
    }

    // The list's orders, all of them ticked.
    void MostraListaMarcada()
    {
        MostraLista();
        QTest::mouseClick(lista->b_SelecionarTodos, Qt::LeftButton);
    }

    // Ticks the selection column of the listed order `chave`.
    void Marca(int chave)
    {
        // Ticks the row through the dataset and leaves the cursor on it. Nothing stays in edit
        // afterwards, because the record is posted and committed here.
        TQuery &t = *lista->MainTable;
        ASSERT_TRUE(t.Locate("SEQUENCIAL_PEDIDO", Variant(chave)));
        t.Edit();
        t.FieldByName("SELECIONA")->SetAsInteger(1);
        t.Post();
        t.CommitRecord();
    }

    // Clicks the list's print button: closes the listing it previews first,
    // then runs `acao` in the print window.
    void Imprime(const std::function<void(JanelaImpressao &)> &acao)
    {
        // The handlers are queued in the order in which the windows come up, before the click that
        // opens them: the listing first, then the print window. The click returns only when both
        // are closed, so `acao` may safely use the caller's local variables by reference.
        script.Then([](TForm &listagem) {
            EXPECT_TRUE(listagem.inherits("TQRStandardPreview"));
            listagem.Close();
        });
        script.Then([&](TForm &form) {
            auto *janela = qobject_cast<JanelaImpressao *>(&form);
            ASSERT_NE(janela, nullptr);
            acao(*janela);
            janela->Close();
        });
        QTest::mouseClick(lista->B_Print, Qt::LeftButton);
        // Nothing may be left in the queue. A leftover handler means that a window did not open,
        // and without this check `acao` and its expectations could be skipped unnoticed.
        EXPECT_EQ(script.Pending(), 0);
    }

    // Clicks the radio button itself, so that the window reacts as it does to a user; the rules
    // between layout and page format depend on that reaction. It relies on the buttons being found
    // in the order of the group's items.
    static void Escolhe(TRadioGroup *grupo, int indice)
    {
        grupo->findChildren<QRadioButton *>().at(indice)->click();
    }

    // Clicks "Visualiza" and returns the pages the preview shows.
    ReportDocument Visualiza(JanelaImpressao &janela)
    {
        // Called from inside `acao`, so the preview's handler is queued while the print window's
        // own is still running. The pages are copied out before the preview closes, because its
        // viewer must not be used afterwards.
        ReportDocument paginas;
        script.Then([&](TForm &form) {
            auto &preview = static_cast<TF_Preview &>(form);
            paginas = preview.ppViewer1->Document();
            preview.Close();
        });
        QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
        return paginas;
    }

    // The order numbers printed on each page, as the order header shows them.
    static std::vector<QStringList> PedidosPorPagina(const ReportDocument &paginas)
    {
        // Takes the text that directly follows each "Número Pedido:". The loop stops one short of
        // the end, so there is always a next text to read. A page without an order still adds an
        // empty list, which keeps one entry for each page: {"10", "11"}, {"12"} means two orders
        // on page one and one on page two.
        std::vector<QStringList> pedidos;
        for (const ReportPage &pagina : paginas.Pages) {
            const QStringList textos = pagina.Texts();
            QStringList numeros;
            for (qsizetype i = 0; i + 1 < textos.size(); ++i)
                if (textos[i] == QStringLiteral("Número Pedido:"))
                    numeros << textos[i + 1];
            pedidos.push_back(numeros);
        }
        return pedidos;
    }

    // Compares whole texts, not parts of them: "12,50" is not found inside "112,50", and a label
    // only counts when the page prints it exactly so.
    static int Contagem(const ReportDocument &paginas, const QString &texto)
    {
        int n = 0;
        for (const ReportPage &pagina : paginas.Pages)
            n += int(pagina.Texts().count(texto));
        return n;
    }

    // Asks the database and not the list, so it sees the flag that was really written, whatever
    // the list's own record still shows.
    int Impresso(int chave)
    {
        return int(db.value("SELECT IMPRESSO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                            {{"P", num(chave)}})
                       .number);
    }

    // Both scripts are declared before the list and so outlive it: a dialog that comes up while
    // the list is destroyed still finds them.
    ScriptedDialogs dialogs;
    ModalScript script;
    FormPtr<TF_DigitacaoPedido> lista;
};

// Must equal the printed note character by character, since Contagem looks for the complete text.
const QString NotaDivergenciaTexto =
    QStringLiteral("* Divergência: Favor Verificar ! Produto com problemas cadastrais (Ex: Grupo de ICMS)");

} // namespace

TEST_F(ImpressaoPedidoFixture, JanelaAbreComAEmpresaEAsEscolhasIniciais)
{
    TresPedidos();
    MostraLista();
    Imprime([&](JanelaImpressao &janela) {
        EXPECT_EQ(janela.windowTitle(), "Impressão de Pedidos");
        EXPECT_EQ(janela.Label2->Caption(), lista->Q_Empresa->FieldByName("razao_social")->AsString());
        EXPECT_FALSE(janela.Label2->Caption().isEmpty());
        EXPECT_EQ(janela.RadioGroup1->ItemIndex(), JanelaImpressao::LayoutVenda);
        EXPECT_EQ(janela.RadioGroup2->ItemIndex(), JanelaImpressao::PaginaContinuo);
        EXPECT_TRUE(janela.RadioGroup1->Enabled());
        EXPECT_FALSE(janela.CheckBox2->Enabled());
        EXPECT_TRUE(janela.Sql_Relatorio.contains("CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO"));
        EXPECT_EQ(janela.Sql_Relatorio.count("CLAUSULA_IN"), 2);
        janela.grab().toImage().save(testsupport::PngPath(QStringLiteral("pedido_impressao.png")));
    });
}

TEST_F(ImpressaoPedidoFixture, EscolhasSeMantemCoerentes)
{
    TresPedidos();
    MostraLista();
    // A single answer is queued, for the one choice that is refused below. The final check on the
    // texts proves that no other change of layout or format brought up a message.
    dialogs.Answer(mrOk);
    Imprime([&](JanelaImpressao &janela) {
        Escolhe(janela.RadioGroup1, JanelaImpressao::LayoutDistribuicao);
        EXPECT_TRUE(janela.CheckBox2->Enabled());
        Escolhe(janela.RadioGroup1, JanelaImpressao::LayoutMatricial);
        EXPECT_FALSE(janela.CheckBox2->Enabled());
        EXPECT_EQ(janela.RadioGroup2->ItemIndex(), JanelaImpressao::PaginaDoisPorPagina);
        // In the text-mode layout the continuous format is refused: the message appears and the
        // group returns to two per page. The same click is accepted a few lines later, once the
        // layout is the sale again.
        Escolhe(janela.RadioGroup2, JanelaImpressao::PaginaContinuo);
        EXPECT_EQ(janela.RadioGroup2->ItemIndex(), JanelaImpressao::PaginaDoisPorPagina);
        Escolhe(janela.RadioGroup1, JanelaImpressao::LayoutVenda);
        Escolhe(janela.RadioGroup2, JanelaImpressao::PaginaContinuo);
        EXPECT_EQ(janela.RadioGroup2->ItemIndex(), JanelaImpressao::PaginaContinuo);
    });
    EXPECT_EQ(dialogs.Texts(), QStringList{"Opção não permitida para \"Venda (Matricial)\""});
}

struct FormatoImpressaoCase : casetable::NamedCase
{
    // The page format to pick, followed by the order numbers expected on each page. In `paginas`
    // the outer list is the pages and the inner one the orders on that page.
    int formato;
    std::vector<QStringList> paginas;
};

class FormatoPaginaTest : public ImpressaoPedidoFixture,
                          public ::testing::WithParamInterface<FormatoImpressaoCase>
{
};

TEST_P(FormatoPaginaTest, VendaArrumaOsPedidosNasPaginas)
{
    TresPedidos();
    MostraListaMarcada();
    Imprime([&](JanelaImpressao &janela) {
        Escolhe(janela.RadioGroup2, GetParam().formato);
        const ReportDocument paginas = Visualiza(janela);
        EXPECT_EQ(PedidosPorPagina(paginas), GetParam().paginas);
        // The picture is saved in one of the cases only, since all three would write to the same
        // file name.
        if (GetParam().formato == JanelaImpressao::PaginaDoisPorPagina)
            RenderPageImage(paginas, 0, 96)
                .save(testsupport::PngPath(QStringLiteral("pedido_impressao_venda.png")));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Formatos, FormatoPaginaTest,
    ::testing::Values(
        FormatoImpressaoCase{{"Continuo"}, JanelaImpressao::PaginaContinuo, {{"10", "11", "12"}}},
        FormatoImpressaoCase{{"UmPorPagina"}, JanelaImpressao::PaginaUmPorPagina, {{"10"}, {"11"}, {"12"}}},
        FormatoImpressaoCase{
            {"DoisPorPagina"}, JanelaImpressao::PaginaDoisPorPagina, {{"10", "11"}, {"12"}}}),
    casetable::CaseName);

TEST_F(ImpressaoPedidoFixture, ModeloBImprimeSempreUmPedidoPorPaginaSemEscolhas)
{
    TresPedidos();
    // Has to be set before the list and the print window are opened, as the window's groups are
    // expected to be disabled from the start.
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET MODELO_IMPRESSAO_PEDIDO = 'B'");
    MostraListaMarcada();
    Imprime([&](JanelaImpressao &janela) {
        EXPECT_FALSE(janela.RadioGroup1->Enabled());
        EXPECT_FALSE(janela.RadioGroup2->Enabled());
        EXPECT_EQ(janela.RadioGroup1->ItemIndex(), JanelaImpressao::LayoutVenda);
        EXPECT_EQ(janela.RadioGroup2->ItemIndex(), JanelaImpressao::PaginaUmPorPagina);
        // Even a layout set by code does not leave model "B".
        janela.RadioGroup1->SetItemIndex(JanelaImpressao::LayoutDistribuicao);
        const ReportDocument paginas = Visualiza(janela);
        EXPECT_EQ(PedidosPorPagina(paginas), (std::vector<QStringList>{{"10"}, {"11"}, {"12"}}));
        // The "IPI (%)" heading is printed once for each of the three orders.
        EXPECT_EQ(Contagem(paginas, "IPI (%)"), 3);
        EXPECT_TRUE(paginas.Pages[0].Texts().contains("Usuário: TESTE"));
        RenderPageImage(paginas, 0, 96)
            .save(testsupport::PngPath(QStringLiteral("pedido_impressao_modelo_b.png")));
    });
}

struct DivergenciaImpressaoCase : casetable::NamedCase
{
    int pedidoComProblema;
    int notas;
};

class DivergenciaTest : public ImpressaoPedidoFixture,
                        public ::testing::WithParamInterface<DivergenciaImpressaoCase>
{
};

// The note is decided on the first order's items and then prints with
// every order.
TEST_P(DivergenciaTest, NotaDecididaPeloPrimeiroPedido)
{
    TresPedidos();
    // The extra item of product 8 goes to order 10 or to order 11. In order 10, the first, it
    // brings the note on all three orders; in order 11 it brings none, not even on order 11
    // itself.
    ItemDe(999, GetParam().pedidoComProblema, 8, 1, 5);
    MostraListaMarcada();
    Imprime([&](JanelaImpressao &janela) {
        EXPECT_EQ(Contagem(Visualiza(janela), NotaDivergenciaTexto), GetParam().notas);
    });
}

INSTANTIATE_TEST_SUITE_P(Divergencias, DivergenciaTest,
                         ::testing::Values(DivergenciaImpressaoCase{{"NoPrimeiro"}, 10, 3},
                                           DivergenciaImpressaoCase{{"SoNoSegundo"}, 11, 0}),
                         casetable::CaseName);

TEST_F(ImpressaoPedidoFixture, PrecoComQuatroCasasNoRelatorioENoTexto)
{
    Pedido(10);
    // The price 18.9375 needs four decimals, and the whole order then uses them: its other item,
    // at 10, prints as "10,0000". Order 11 has no such price and keeps "12,50", so the choice is
    // made for each order and not for the whole print.
    ItemDe(100, 10, 7, 10, 18.9375);
    ItemDe(101, 10, 7, 2, 10);
    Pedido(11);
    ItemDe(110, 11, 7, 3, 12.5);
    MostraListaMarcada();
    Imprime([&](JanelaImpressao &janela) {
        const ReportDocument venda = Visualiza(janela);
        EXPECT_EQ(Contagem(venda, "18,9375"), 1);
        EXPECT_EQ(Contagem(venda, "10,0000"), 1);
        EXPECT_EQ(Contagem(venda, "12,50"), 1);
        Escolhe(janela.RadioGroup1, JanelaImpressao::LayoutMatricial);
        // The pages returned here are not used; the text is read from RDprint1, which still holds
        // it after the preview is closed. Both orders are on text page 0, because the text-mode
        // layout moves to two per page.
        Visualiza(janela);
        const QString texto = janela.RDprint1.Document().PageText(0);
        EXPECT_TRUE(texto.contains(QRegularExpression("  18,9375\n")));
        EXPECT_TRUE(texto.contains(QRegularExpression(" 10,0000\n")));
        EXPECT_TRUE(texto.contains(QRegularExpression(" 12,50\n")));
    });
}

TEST_F(ImpressaoPedidoFixture, SomenteNaoImpressosNaDistribuicao)
{
    TresPedidos();
    // Order 11 is left out by its printed flag and order 12 by the filter set below, so only order
    // 10 remains. This shows that both conditions apply at the same time.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET IMPRESSO = 1 WHERE SEQUENCIAL_PEDIDO = 11");
    MostraListaMarcada();
    Imprime([&](JanelaImpressao &janela) {
        Escolhe(janela.RadioGroup1, JanelaImpressao::LayoutDistribuicao);
        QTest::mouseClick(janela.CheckBox2, Qt::LeftButton);
        ASSERT_TRUE(janela.CheckBox2->Checked());
        // A filter already set is kept, the new one appended to it.
        janela.Q_Pedidos->SetFilter(" SEQUENCIAL_PEDIDO <> 12 ");
        const ReportDocument paginas = Visualiza(janela);
        // The two blanks before AND come from joining the existing filter, which ends in a blank,
        // to the new part, which starts with one. The comparison is exact, so a change in either
        // spacing fails here.
        EXPECT_EQ(janela.Q_Pedidos->Filter(), " SEQUENCIAL_PEDIDO <> 12  AND IMPRESSO = 0 ");
        EXPECT_EQ(PedidosPorPagina(paginas), std::vector<QStringList>{{"10"}});
        EXPECT_EQ(Contagem(paginas, "Qtde. Solicitada"), 1);
        RenderPageImage(paginas, 0, 96)
            .save(testsupport::PngPath(QStringLiteral("pedido_impressao_distribuicao.png")));
        // Nothing left to print: an empty report.
        db.exec("UPDATE TELVO_VEN.PEDIDO SET IMPRESSO = 1");
        const ReportDocument vazio = Visualiza(janela);
        EXPECT_EQ(vazio.PageCount(), 1);
        // The empty report still has one page, but no order header on it, hence one empty list and
        // not an empty vector.
        EXPECT_EQ(PedidosPorPagina(vazio), std::vector<QStringList>{{}});
    });
}

// A print to a printer or a file flags its orders as printed, in a committed
// statement; a preview or a cancelled print dialog leaves them as they were.
TEST_F(ImpressaoPedidoFixture, PedidosImpressosMarcadosSoAoImprimir)
{
    TresPedidos();
    MostraLista();
    Marca(10);
    Marca(12);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("pedidos.pdf");
    // Two print dialogs are answered in turn: the first is cancelled, the second accepted with the
    // output sent to a PDF file. The two clicks on B_Imprime below use them in this order.
    dialogs.AnswerPrint(false).AnswerPrint(true, [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(arquivo);
    });
    Imprime([&](JanelaImpressao &janela) {
        Visualiza(janela);
        // The flag is read after each step: 0 after the preview, 0 after the cancelled dialog and
        // 1 only after the accepted print. Order 11 was not ticked and stays at 0.
        EXPECT_EQ(Impresso(10), 0);
        QTest::mouseClick(janela.B_Imprime, Qt::LeftButton);
        EXPECT_EQ(Impresso(10), 0);
        QTest::mouseClick(janela.B_Imprime, Qt::LeftButton);
    });
    EXPECT_GT(QFile(arquivo).size(), 0);
    EXPECT_EQ(Impresso(10), 1);
    EXPECT_EQ(Impresso(11), 0);
    EXPECT_EQ(Impresso(12), 1);
    // Committed: another session sees it.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "IMPRESSO = 1"), 2);
}

TEST_F(ImpressaoPedidoFixture, TextoImpressoMarcaOsPedidos)
{
    TresPedidos();
    MostraLista();
    // No row is ticked, so the print takes the order the list is standing on. The move to 11 must
    // come after MostraLista, which loads the list anew.
    ASSERT_TRUE(lista->MainTable->Locate("SEQUENCIAL_PEDIDO", Variant(11)));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("matricial.pdf");
    dialogs.AnswerPrint(true, [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(arquivo);
    });
    Imprime([&](JanelaImpressao &janela) {
        Escolhe(janela.RadioGroup1, JanelaImpressao::LayoutMatricial);
        QTest::mouseClick(janela.B_Imprime, Qt::LeftButton);
        EXPECT_EQ(janela.RDprint1.Document().PageCount(), 1);
    });
    EXPECT_GT(QFile(arquivo).size(), 0);
    EXPECT_EQ(Impresso(11), 1);
    EXPECT_EQ(Impresso(10) + Impresso(12), 0);
}

TEST_F(ImpressaoPedidoFixture, ChaveDosMarcadosOuDoPedidoAtualEFiltroDaGradeSoEnquantoAberta)
{
    TresPedidos();
    ItemDe(101, 10, 7, 1, 1);
    MostraLista();
    // The groups are expanded first, so that the count of 0 seen inside the print window shows
    // that printing collapsed them.
    lista->view_Pedido->FullExpand();
    // Counts the keys stored for the print. Order 10 has two items, yet the two ticked orders give
    // 2: there is one key for each order, not for each item.
    auto chaves = [&] { return db.count("TELVO.CLAUSULA_IN", "CHAVE = 2"); };
    ASSERT_TRUE(lista->MainTable->Locate("SEQUENCIAL_PEDIDO", Variant(11)));
    Imprime([&](JanelaImpressao &janela) {
        EXPECT_TRUE(lista->MainTable->Filtered());
        EXPECT_EQ(lista->view_Pedido->ExpandedCount(), 0);
        janela.Q_Pedidos->Open();
        EXPECT_EQ(janela.Q_Pedidos->RecordCount(), 1);
        EXPECT_EQ(janela.Q_Pedidos->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), 11);
    });
    // Once the print window is closed, the filter and its handler are gone, all three orders are
    // listed again and the cursor is back on order 11. A filter left behind would hide orders from
    // the user.
    EXPECT_FALSE(lista->MainTable->Filtered());
    EXPECT_FALSE(lista->MainTable->OnFilterRecord);
    EXPECT_EQ(lista->MainTable->RecordCount(), 3);
    EXPECT_EQ(lista->MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), 11);

    // With ticked rows the current order no longer decides: the list stands on 12 after the second
    // call, but both 10 and 12 are printed.
    Marca(10);
    Marca(12);
    Imprime([&](JanelaImpressao &janela) {
        EXPECT_EQ(chaves(), 2);
        janela.Q_Pedidos->Open();
        QStringList impressos;
        for (; !janela.Q_Pedidos->Eof(); janela.Q_Pedidos->Next())
            impressos << janela.Q_Pedidos->FieldByName("SEQUENCIAL_PEDIDO")->AsString();
        EXPECT_EQ(impressos, QStringList({"10", "12"}));
    });
}

TEST_F(ImpressaoPedidoFixture, QRDestroiFechaAsListagensAbertas)
{
    TresPedidos();
    MostraLista();
    Imprime([&](JanelaImpressao &janela) {
        Report vazio;
        bool fechou = false;
        // Queued for a listing opened from inside the print window. QRDestroi is called while that
        // listing is on screen, and the pending events are processed before looking, so that the
        // close has taken effect when visibility is read.
        script.Then([&](TForm &listagem) {
            janela.QRDestroi();
            ProcessPending();
            fechou = !listagem.isVisible();
        });
        VisualizaListagem(&vazio, [](TF_Preview &) {});
        EXPECT_TRUE(fechou);
        // A report preview is no listing and stays.
        script.Then([&](TForm &preview) {
            janela.QRDestroi();
            ProcessPending();
            EXPECT_TRUE(preview.isVisible());
            preview.Close();
        });
        // The same empty report shown as a report preview instead. Here the handler has to close
        // the window itself, because QRDestroi is expected to leave it open.
        VisualizaRelatorio(&vazio);
    });
}

namespace {

// The text-mode print of the ticked orders, "Dois por Página" unless said.
class MatricialFixture : public ImpressaoPedidoFixture
{
protected:
    // Opens the list itself, so the orders and items must be inserted before the call. It returns
    // a copy of the text pages, which stays usable after the print window is gone.
    TextDocument ImprimeTexto(int formato = JanelaImpressao::PaginaDoisPorPagina)
    {
        TextDocument texto;
        MostraListaMarcada();
        Imprime([&](JanelaImpressao &janela) {
            // The layout is chosen before the format, because choosing the text-mode layout moves
            // the format to two per page. In the other order a choice of one per page would be
            // lost.
            Escolhe(janela.RadioGroup1, JanelaImpressao::LayoutMatricial);
            Escolhe(janela.RadioGroup2, formato);
            script.Then([&](TForm &form) {
                auto &preview = static_cast<TF_Preview &>(form);
                EXPECT_EQ(preview.windowTitle(), "Impressão de Pedidos");
                EXPECT_TRUE(preview.B_SalvaTexto->isVisibleTo(&preview));
                preview.grab().toImage().save(
                    testsupport::PngPath(QStringLiteral("pedido_impressao_matricial.png")));
                preview.Close();
            });
            QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
            texto = janela.RDprint1.Document();
        });
        return texto;
    }

    // Pages count from 0 but lines from 1, as the layout comments count them. The line comes back
    // trimmed, so checks on columns or alignment have to read Pages directly.
    static QString Linha(const TextDocument &texto, int pagina, int linha)
    {
        return texto.Pages.at(pagina).at(linha - 1).trimmed();
    }
};

} // namespace

const QString ReguaMatricial(80, QLatin1Char('-'));

// One order's block from line 1: columns and right alignment, the customer
// text cut to 49 characters (its last one under "VENDEDOR", which starts at
// column 50), the agent's cut to 40 and then by the page's 80 columns, the
// product name cut to 40, accents dropped, and the two closing lines.
TEST_F(MatricialFixture, BlocoDeUmPedidoLinhaALinha)
{
    Pedido(10);
    ItemDe(100, 10, 7, 12.5, 18.9);
    ItemDe(101, 10, 8, 3, 7.25);
    const TextDocument texto = ImprimeTexto();
    ASSERT_EQ(texto.PageCount(), 1);
    ASSERT_EQ(texto.LinesPerPage, 66);
    QStringList esperado = {
        "",
        " PEDIDO 10                                                       DATA 22/05/2024",
        ReguaMatricial,
        " CLIENTE    100 - Supermercado Mercado Sul ComercVENDEDOR Representacoes Comerci",
        " ENDERECO   Av. Ipiranga, 1200                   BAIRRO   Partenon",
        " CIDADE     Porto Alegre-RS                      FONE     (51) 3333-4444",
        " COND PAGTO A vista - Boleto",
        ReguaMatricial,
        " PRODUTO DESCRICAO                                 UNID.   QTDE         UNITARIO",
        ReguaMatricial,
        " 0501    Picanha                                   KG      12,50           18,90",
        " 0777    Costela Bovina Congelada em Tiras Embala  KG      3,00             7,25",
    };
    while (esperado.size() < 28)
        esperado << "";
    esperado << "  FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA"
             << "  NAO ACEITAREMOS RECLAMACOES POSTERIORES";
    while (esperado.size() < 66)
        esperado << "";
    EXPECT_EQ(texto.PageText(0), esperado.join('\n'));
}

struct BlocoMatricialCase : casetable::NamedCase
{
    int formato;
    int linhasPagina;
    // Orders 10 and 11 are printed; the one that overflows and where its
    // block starts.
    int pedidoLongo;
    int inicio;
};

class ContinuacaoTest : public MatricialFixture, public ::testing::WithParamInterface<BlocoMatricialCase>
{
};

// An order whose items overflow its block writes "**Continua**" on its own
// block's line L + 27 and goes on at L + 11 of a new page, where its
// closing lines follow.
TEST_P(ContinuacaoTest, ContinuaNaLinhaDoProprioBloco)
{
    const BlocoMatricialCase &c = GetParam();
    for (int pedido : {10, 11}) {
        Pedido(pedido);
        const int itens = pedido == c.pedidoLongo ? 20 : 1;
        // The quantity is the item's number, 1 to 20, so a printed line tells which item it is.
        // The check for "18,00" below finds exactly the first item carried over.
        for (int i = 0; i < itens; ++i)
            ItemDe(pedido * 100 + i, pedido, 7, i + 1, 10);
    }
    const TextDocument texto = ImprimeTexto(c.formato);
    ASSERT_EQ(texto.LinesPerPage, c.linhasPagina);
    const int L = c.inicio;
    // The page on which the long order begins: the first for order 10; for order 11 the second
    // with one order per page, and still the first with two.
    const int pagina = c.pedidoLongo == 10 ? 0 : (c.formato == JanelaImpressao::PaginaUmPorPagina ? 1 : 0);
    EXPECT_EQ(Linha(texto, pagina, L + 1).left(9), QString("PEDIDO %1").arg(c.pedidoLongo));
    // Read straight from the page, because Linha would trim the blanks that put the mark at the
    // right edge of the 80 columns. The -1 turns the line number into an index.
    EXPECT_EQ(texto.Pages[pagina][L + 27 - 1], QString("**Continua**").rightJustified(80));
    EXPECT_EQ(Linha(texto, pagina, L + 26).right(5), "10,00");
    EXPECT_EQ(texto.PageText(pagina).count("**Continua**"), 1);
    // 17 items on the first page, the other 3 from L + 11.
    EXPECT_TRUE(Linha(texto, pagina + 1, L + 10).isEmpty());
    EXPECT_EQ(Linha(texto, pagina + 1, L + 11),
              "0501    Picanha                                   KG      18,00           10,00");
    // Items 18, 19 and 20 take lines L + 11 to L + 13, and L + 14 is empty again. The closing
    // lines keep their usual distance of L + 28 and L + 29, now on the new page.
    EXPECT_EQ(Linha(texto, pagina + 1, L + 13).left(4), "0501");
    EXPECT_TRUE(Linha(texto, pagina + 1, L + 14).isEmpty());
    EXPECT_EQ(Linha(texto, pagina + 1, L + 28), "FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA");
    EXPECT_EQ(Linha(texto, pagina + 1, L + 29), "NAO ACEITAREMOS RECLAMACOES POSTERIORES");
}

INSTANTIATE_TEST_SUITE_P(
    Blocos, ContinuacaoTest,
    ::testing::Values(
        BlocoMatricialCase{{"UmPorPaginaPrimeiroBloco"}, JanelaImpressao::PaginaUmPorPagina, 33, 10, 1},
        BlocoMatricialCase{{"DoisPorPaginaPrimeiroBloco"}, JanelaImpressao::PaginaDoisPorPagina, 66, 10, 1},
        BlocoMatricialCase{{"DoisPorPaginaSegundoBloco"}, JanelaImpressao::PaginaDoisPorPagina, 66, 11, 35}),
    casetable::CaseName);

// "Dois por Página": the second order from line 35 of a 66-line page, the
// third on the next page from line 1; "Um por Página": 33 lines, one each.
TEST_F(MatricialFixture, PedidosArrumadosNasPaginasDeTexto)
{
    for (int pedido : {10, 11, 12}) {
        Pedido(pedido);
        ItemDe(pedido * 10, pedido, 7, 1, 10);
    }
    const TextDocument dois = ImprimeTexto(JanelaImpressao::PaginaDoisPorPagina);
    ASSERT_EQ(dois.PageCount(), 2);
    EXPECT_EQ(Linha(dois, 0, 2).left(9), "PEDIDO 10");
    EXPECT_EQ(Linha(dois, 0, 36).left(9), "PEDIDO 11");
    EXPECT_EQ(Linha(dois, 1, 2).left(9), "PEDIDO 12");
    // The last page is filled to its full 66 lines, although it holds a single order.
    EXPECT_EQ(dois.Pages[1].size(), 66);
}

TEST_F(MatricialFixture, UmPorPaginaEmPaginasDeTrintaETresLinhas)
{
    for (int pedido : {10, 11}) {
        Pedido(pedido);
        ItemDe(pedido * 10, pedido, 7, 1, 10);
    }
    const TextDocument um = ImprimeTexto(JanelaImpressao::PaginaUmPorPagina);
    ASSERT_EQ(um.PageCount(), 2);
    EXPECT_EQ(um.Pages[0].size(), 33);
    EXPECT_EQ(Linha(um, 0, 2).left(9), "PEDIDO 10");
    EXPECT_EQ(Linha(um, 1, 2).left(9), "PEDIDO 11");
}

// The text preview saves its pages as a text file and as PDF, and prints
// them; none of that flags the orders, which a preview never does.
TEST_F(MatricialFixture, PreviewDoTextoSalvaTextoEPdf)
{
    Pedido(10);
    ItemDe(100, 10, 7, 1, 10);
    MostraListaMarcada();
    QTemporaryDir pasta;
    // The file answers are used in the order given: the text file for B_SalvaTexto, then the PDF
    // for B_Salva. Swapping the clicks below would swap the contents of the two files.
    dialogs.AnswerFile(pasta.filePath("pedidos.txt")).AnswerFile(pasta.filePath("pedidos.pdf"));
    TextDocument texto;
    Imprime([&](JanelaImpressao &janela) {
        Escolhe(janela.RadioGroup1, JanelaImpressao::LayoutMatricial);
        script.Then([&](TForm &form) {
            auto &preview = static_cast<TF_Preview &>(form);
            EXPECT_EQ(preview.ppViewer1->PageCount(), 1);
            QTest::mouseClick(preview.B_SalvaTexto, Qt::LeftButton);
            QTest::mouseClick(preview.B_Salva, Qt::LeftButton);
            preview.Close();
        });
        QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
        texto = janela.RDprint1.Document();
    });
    QFile arquivo(pasta.filePath("pedidos.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The file is read as one byte per character and must equal the document's text. It starts
    // with a line break because the first line of a block is blank.
    const QString salvo = QString::fromLatin1(arquivo.readAll());
    EXPECT_EQ(salvo, texto.Text());
    EXPECT_TRUE(salvo.startsWith("\n PEDIDO 10"));
    EXPECT_GT(QFile(pasta.filePath("pedidos.pdf")).size(), 0);
    EXPECT_EQ(Impresso(10), 0);
}

// The text preview's printer set-up asks for the printer and prints nothing;
// its e-mail button says mail is not configured rather than pretending.
TEST_F(MatricialFixture, PreviewDoTextoConfiguraAImpressoraEAvisaSobreEmail)
{
    Pedido(10);
    ItemDe(100, 10, 7, 1, 10);
    MostraListaMarcada();
    dialogs.AnswerPrint(true);
    dialogs.Answer(mrOk);
    Imprime([&](JanelaImpressao &janela) {
        Escolhe(janela.RadioGroup1, JanelaImpressao::LayoutMatricial);
        script.Then([&](TForm &form) {
            auto &preview = static_cast<TF_Preview &>(form);
            EXPECT_TRUE(preview.B_Configura->Visible());
            EXPECT_TRUE(preview.B_Email->Visible());
            QTest::mouseClick(preview.B_Configura, Qt::LeftButton);
            QTest::mouseClick(preview.B_Email, Qt::LeftButton);
            preview.Close();
        });
        QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
    });
    // Only the last text is compared: the e-mail button is clicked after the printer set-up, so
    // its message is the latest one.
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral("Atenção! O envio de e-mail não está configurado neste módulo."));
    EXPECT_EQ(Impresso(10), 0);
}

namespace {

// The demo day of orders: the print of the two orders made for it, one
// holding a product without a tax group, the other priced with four
// decimals.
class ImpressaoDemoTest : public PedidoDemoFixture
{
protected:
    // This fixture works on the demo data and does not derive from ImpressaoPedidoFixture, so it
    // has its own scripts and repeats the steps of opening, ticking and printing.
    ScriptedDialogs dialogs;
    ModalScript script;
};

} // namespace

TEST_F(ImpressaoDemoTest, PedidosDaDemonstracaoNaVenda)
{
    FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>());
    F_DigitacaoPedido = lista.get();
    lista->Show();
    lista->B_Localiza->click();
    TQuery &t = *lista->MainTable;
    for (int chave : {93801, 93802}) {
        ASSERT_TRUE(t.Locate("SEQUENCIAL_PEDIDO", Variant(chave)));
        t.Edit();
        t.FieldByName("SELECIONA")->SetAsInteger(1);
        t.Post();
        t.CommitRecord();
    }
    ReportDocument paginas;
    script.Then([](TForm &listagem) { listagem.Close(); });
    // The preview's handler is queued from inside the print window's one, just before the click
    // that opens it. Both run within the click on B_Print below, so `paginas` is filled when that
    // click returns.
    script.Then([&](TForm &form) {
        auto &janela = static_cast<JanelaImpressao &>(form);
        EXPECT_EQ(janela.Label2->Caption().isEmpty(), false);
        script.Then([&](TForm &preview) {
            paginas = static_cast<TF_Preview &>(preview).ppViewer1->Document();
            preview.Close();
        });
        QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
        janela.Close();
    });
    QTest::mouseClick(lista->B_Print, Qt::LeftButton);
    ASSERT_GE(paginas.PageCount(), 1);
    int notas = 0, quatroCasas = 0;
    for (const ReportPage &pagina : paginas.Pages) {
        notas += int(pagina.Texts().count(NotaDivergenciaTexto));
        quatroCasas += int(pagina.Texts().count("18,9375"));
    }
    // Two orders are printed and the note appears with each of them, although only one holds the
    // product without a tax group.
    EXPECT_EQ(notas, 2);
    EXPECT_EQ(quatroCasas, 1);
    RenderPageImage(paginas, 0, 96).save(testsupport::PngPath(QStringLiteral("pedido_impressao_demo.png")));
}

namespace {

// Makes a small PNG of a single colour for the logo column. PNG keeps colours exactly, so the
// colour read back from the report can be compared for equality. The bytes are copied with their
// length, so zeros among them do no harm.
std::string ImagemPng(const QColor &cor)
{
    QImage imagem(4, 4, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Takes the first image with content on the first page; one pixel is enough, as the test logos
// have a single colour. If there is no image the result is an invalid colour, which equals neither
// red nor blue, so a missing logo fails the test.
QColor CorDoLogotipo(const ReportDocument &paginas)
{
    for (const PageItem &item : paginas.Pages.at(0).Items)
        if (const auto *imagem = std::get_if<ImageItem>(&item); imagem && !imagem->Image.isNull())
            return imagem->Image.pixelColor(0, 0);
    return {};
}

} // namespace

// The company's logo is read for the window's first print only.
TEST_F(ImpressaoPedidoFixture, LogotipoCarregadoUmaVez)
{
    TresPedidos();
    db.exec("UPDATE TELVO_FIS.EMPRESA SET LOGOTIPO = :L",
            {{"L", dbserver::Value::fromBlob(ImagemPng(Qt::red))}});
    MostraLista();
    Imprime([&](JanelaImpressao &janela) {
        EXPECT_EQ(CorDoLogotipo(Visualiza(janela)), QColor(Qt::red));
        db.exec("UPDATE TELVO_FIS.EMPRESA SET LOGOTIPO = :L",
                {{"L", dbserver::Value::fromBlob(ImagemPng(Qt::blue))}});
        // The stored logo is blue by now, but the second preview of the same window still prints
        // the red one read for the first.
        EXPECT_EQ(CorDoLogotipo(Visualiza(janela)), QColor(Qt::red));
    });
}

// The observations of an order as the reports print them: each kind with
// its heading, blank ones left out, two line breaks before the second and
// third kinds.
TEST_F(ImpressaoPedidoFixture, ObservacoesConcatenadasPorTipo)
{
    TresPedidos();
    db.exec("UPDATE TELVO_VEN.PEDIDO SET OBSERVACAO_PEDIDO = 'Cedo', OBSERVACAO = 'Doca 3', "
            "OBSERVACAO_NOTA = 'Lote' WHERE SEQUENCIAL_PEDIDO = 10");
    db.exec("UPDATE TELVO_VEN.PEDIDO SET OBSERVACAO_PEDIDO = '  ', OBSERVACAO_NOTA = 'Lote' "
            "WHERE SEQUENCIAL_PEDIDO = 11");
    MostraListaMarcada();
    Imprime([&](JanelaImpressao &janela) {
        TQuery &pedidos = *janela.Q_Pedidos;
        pedidos.Open();
        QStringList textos;
        for (; !pedidos.Eof(); pedidos.Next())
            textos << pedidos.FieldByName("observacoes_concatenadas")->AsString();
        // For order 10 all three kinds appear. In order 11 the first kind holds only blanks and is
        // left out, yet the text still starts with two line breaks, because they belong to the
        // later kind and not to the gap between two kinds. Order 12 has no observations and gives
        // an empty text.
        EXPECT_EQ(textos, QStringList({"PEDIDO: Cedo\n\nEXPEDIÇÃO: Doca 3\n\nFATURAMENTO: Lote",
                                       "\n\nFATURAMENTO: Lote", ""}));
    });
}
