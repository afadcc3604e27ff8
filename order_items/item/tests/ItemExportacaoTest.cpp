// The item window's tabs "Exportação" and "Critério Faturamento": which
// orders show the export tab, the inbound invoices an indirect export
// references (the balance, the typed key, the reference's refusals), the
// exported quantities that must add up to the item before it is saved or
// closed, and the billing unit and total.

#include "ItemExportacaoSQL.h"
#include "ItemFixture.h"
#include "U_DigitacaoPedidoDetalheProdutoExportacao.h"

#include "CaseTable.h"
#include "U_PesquisaGlobal5.h"
#include "ComCtrls.h"
#include "StdCtrls.h"
#include "cxGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>

#include <map>
#include <optional>

namespace {

using testdb::num;
using testdb::text;
using DialogoExportacao = TF_DigitacaoPedidoDetalheProdutoExportacao;

// Opens items of an export order in the item window and checks how the references to inbound
// invoices limit saving and closing. The constructor turns order 10 into an indirect export and
// stores three invoices and item 60 with 100 kg. Nota, Referencia and OutroPedido write rows
// straight to the database, while IncluiReferencia goes through the dialog. An item whose
// references do not add up cannot be closed, so the tests usually store a covering reference
// before they leave the window. The billing tests share the fixture and need that reference for
// the same reason.
class ExportacaoItem : public ItemFixture
{
protected:
    ExportacaoItem()
    {
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(5)},
                                                 {"SUB_OPERACAO", text("EXP")},
                                                 {"VENDA_EXPORTACAO_INDIRETA", num(1)}});
        db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 5 WHERE SEQUENCIAL_PEDIDO = 10");
        db.insert("TELVO_MAT.FORNECEDOR",
                  {{"CODIGO_FORNECEDOR", num(300)}, {"RAZAO_SOCIAL", text("Parceiro")}});
        db.insert("TELVO_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", num(1)}});
        // Invoices 700 and 701 are offered for export, with 80 and 50 to give, while 702 is left
        // out because of its operation code. The code of 700 has a decimal part, so the selection
        // has to accept that form too.
        Nota(700, 80, 1501.001);
        Nota(701, 50, 2501);
        Nota(702, 50, 5102);
        Item(60, 7, "P", 100, 10);
    }

    // Stores an invoice with a single item of material M1, both under the key `chave`. The invoice
    // number is derived as chave * 10 + 1, so key 700 has the number 7001 and a test can tell
    // whether a field shows the key or the number.
    void Nota(double chave, double quantidade, double cfop)
    {
        db.insert("TELVO_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", num(chave)},
                                             {"NOTA_ENTRADA", num(chave * 10 + 1)},
                                             {"SERIE", text("1")},
                                             {"ESPECIE", text("NFE")},
                                             {"DATA_ENTRADA", testdb::date(2024, 5, 2)},
                                             {"CODIGO_FORNECEDOR", num(300)},
                                             {"ID_NOTA_FISCAL", num(1)}});
        db.insert("TELVO_MAT.ITEM_ENTRADA", {{"SEQUENCIAL_ITEM_ENTRADA", num(chave)},
                                             {"SEQUENCIAL_NOTA_ENTRADA", num(chave)},
                                             {"CODIGO_MATERIAL", text("M1")},
                                             {"QUANTIDADE", num(quantidade)},
                                             {"CODIGO_NATUREZA_OPERACAO", num(cfop)}});
    }

    // Written straight to the table, so no balance is checked: several tests reference 100 of
    // invoice 700, which holds only 80. An `id` may be used once per test.
    void Referencia(double id, double item, double nota, double quantidade)
    {
        db.insert("TELVO_VEN.ITEM_PEDIDO_EXPORTACAO", {{"ID_ITEM_PEDIDO_EXPORTACAO", num(id)},
                                                       {"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                                                       {"SEQUENCIAL_NOTA_ENTRADA", num(nota)},
                                                       {"CODIGO_MATERIAL", text("M1")},
                                                       {"QUANTIDADE_EXPORTADA", num(quantidade)},
                                                       {"NUMERO_RE", text("RE")}});
    }

    // Another open order whose item references `quantidade` of invoice `nota`.
    void OutroPedido(double quantidade, double nota, const char *situacao = "A")
    {
        // The keys 11 and 90 are fixed, so this can be called only once in a test. The balance
        // test relies on them later, when it changes reference 90 and cancels order 11.
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(11)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"SITUACAO", text(situacao)},
                                       {"FECHADO", num(0)}});
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(90)},
                                            {"SEQUENCIAL_PEDIDO", num(11)},
                                            {"SEQUENCIAL_PRODUTO", num(7)},
                                            {"QUANTIDADE", num(quantidade)}});
        Referencia(90, 90, nota, quantidade);
    }

    // Clicks the tab of `aba`, as the user does.
    static void Aba(TF_DigitacaoPedidoDetalheProduto &w, TTabSheet *aba)
    {
        QTabBar *abas = w.PageControl1->tabBar();
        // A real click on the tab's centre goes through the tab bar's own handling, which setting
        // the active page from code would bypass.
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(w.PageControl1->indexOf(aba)).center());
        ProcessPending();
        // A failed assertion leaves only this helper; the calling test goes on and may then report
        // follow-up failures of its own.
        ASSERT_EQ(w.PageControl1->ActivePage(), aba);
    }

    // Includes a reference through the dialog: R.E., typed invoice key and
    // quantity, then its save; a refusal leaves the dialog to close unsaved.
    void IncluiReferencia(TF_DigitacaoPedidoDetalheProduto &w, const char *re, const char *nota,
                          const char *quantidade, const std::function<void(DialogoExportacao &)> &antes = {})
    {
        // Queued before the click at the end, which opens the dialog and waits for it to close.
        // The pointers are copied and the texts they point to are literals.
        Script->Then([=, this](TForm &f) {
            auto &d = dynamic_cast<DialogoExportacao &>(f);
            // Runs with the dialog open and nothing typed yet, which is the moment to check what
            // the window stored before showing it.
            if (antes)
                antes(d);
            Digita(d.DBEditRE, QString::fromLatin1(re));
            // The key is checked when its field is left, inside Digita. Comparing the number of
            // messages before and after is how a refused key is noticed.
            const auto mostradas = dialogs.Texts().size();
            Digita(d.DBEditnota, QString::fromLatin1(nota));
            // A refused key keeps the focus: nothing more is typed.
            const bool chaveRecusada = dialogs.Texts().size() != mostradas;
            if (!chaveRecusada) {
                Digita(d.DBEditqtd, QString::fromLatin1(quantidade));
                Clica(d.B_Grava);
            }
            // Still visible means refused, by the key or by the save. Message and focus are read
            // now, because leaving the dialog would change both.
            if (d.isVisible()) {
                Recusa = dialogs.Texts().value(dialogs.Texts().size() - 1);
                const TWinControl *foco = WinControlOf(QApplication::focusWidget());
                // The focus may be on no known control, in which case the name is left empty and
                // does not crash the test.
                FocoNaRecusa = foco ? foco->Name() : QString();
                // Leaving would try the refused key again: the user empties it.
                if (chaveRecusada)
                    TypeOver(d.DBEditnota, QString());
                dialogs.Answer(mrNo);
                d.B_Sair->Click();
            }
        });
        Clica(w.btnincluiNEEXP);
    }

    // The last message of a dialog that did not save. It stays empty while the dialogs save, which
    // the test of a new item uses as its check.
    QString Recusa;
    // The control with the focus once the refusal's box has closed.
    QString FocoNaRecusa;
};

// Builds the window's message from "menor" or "maior" and the two quantities as they are printed.
// The arguments are read as Latin-1, so they must be plain ASCII; the accented words are in the
// literals.
QString MensagemExportada(const char *comparacao, const char *exportado, const char *item)
{
    return QStringLiteral("Atenção! Na aba exportação, a quantidade informada que será exportada está ") +
           QString::fromLatin1(comparacao) +
           QStringLiteral(" que a quantidade do item do Pedido! Quantidade exportada:") +
           QString::fromLatin1(exportado) + QStringLiteral(", Quantidade do pedido:") +
           QString::fromLatin1(item) + QStringLiteral(".  Por Favor verifique!");
}

// 100 kg exported as 60 alone blocks both the save and the close; once 40
// more are referenced the item saves.
TEST_F(ExportacaoItem, ExportedQuantitiesShortOfTheItemBlockSaveAndClose)
{
    // Invoice 700 covers 60 of the item's 100 kg, so 40 are still open when the window is shown.
    Referencia(1, 60, 700, 60);
    pedido.Abre();
    Altera(60, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_TRUE(w.TabSheetExport->TabVisible());
        EXPECT_TRUE(w.GroupBoxExp->Visible());
        EXPECT_FALSE(w.AdrockDBRadioGroup2->Enabled());
        EXPECT_EQ(w.MainTable->FieldByName("MODO_EMBARQUE")->AsString(), "B") << "shipped by hand";
        Aba(w, w.TabSheetExport);
        EXPECT_EQ(w.lblpesoexpr->Caption(), "Quilos");
        EXPECT_EQ(w.lblQuantExpt->Caption(), "100");
        dialogs.Answer(mrOk);
        Clica(w.B_Grava);
        EXPECT_EQ(dialogs.Texts().last(), MensagemExportada("menor", "60", "100"));
        EXPECT_TRUE(w.isVisible());
        // One answer is queued for each refusal. The total of two messages afterwards shows that
        // the save and the close complained once each.
        dialogs.Answer(mrOk);
        w.B_Sair->Click();
        ProcessPending();
        EXPECT_EQ(dialogs.Texts().size(), 2) << Mostrados();
        EXPECT_TRUE(w.isVisible()) << "the close is refused too";
        // The row is added behind the window's back and the next save accepts it, so the check
        // must read the references from the database again and not rely on what was loaded.
        Referencia(2, 60, 701, 40);
        Clica(w.B_Grava);
        EXPECT_FALSE(w.isVisible()) << Mostrados();
    });
    // The two refused attempts must not have led to a validation of the order; only the successful
    // save does.
    EXPECT_EQ(pedido.Validacoes, 1);
}

// A message box closing gives the activation back to the window: the
// references stay as they are, on the row the user chose.
TEST_F(ExportacaoItem, ComingBackToTheWindowKeepsTheReferenceTheUserIsOn)
{
    Referencia(1, 60, 700, 60);
    Referencia(2, 60, 701, 40);
    pedido.Abre();
    Altera(60, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w, w.TabSheetExport);
        ASSERT_EQ(w.Q_ItemPedidoExportacao->RecordCount(), 2);
        // Row 2 is chosen because a reload would put the cursor back on the first row, and the
        // check below would then find 1.
        w.Q_ItemPedidoExportacao->Last();
        QEvent ativa(QEvent::WindowActivate);
        // Sends the activation event directly, so the test does not depend on the desktop really
        // giving the window the focus.
        QApplication::sendEvent(&w, &ativa);
        EXPECT_EQ(w.Q_ItemPedidoExportacao->FieldByName("ID_ITEM_PEDIDO_EXPORTACAO")->AsInteger(), 2);
        // 60 + 40 = 100, so the references match and the window can save and close.
        Clica(w.B_Grava);
        EXPECT_FALSE(w.isVisible()) << Mostrados();
    });
}

// One item with its references and the expected outcome of closing it. Without a `mensagem` the
// window must close; with one it must stay open and show that text.
struct QuantidadeExportadaCase : casetable::NamedCase
{
    double produto;
    const char *tipo;
    double quantidade;
    std::vector<double> referencias;
    bool fechado;
    std::optional<QString> mensagem;
    // The item's quantity in kilos, which a refused item is given to close.
    double quilos = 0;
};

class QuantidadeExportada : public ExportacaoItem,
                            public ::testing::WithParamInterface<QuantidadeExportadaCase>
{
};

// Adds a second item, 61, so each case can choose its product, type and quantity while item 60
// stays untouched.
TEST_P(QuantidadeExportada, TheReferencesMustAddUpToTheItem)
{
    const QuantidadeExportadaCase &c = GetParam();
    Item(61, c.produto, c.tipo, c.quantidade, 10);
    // Counted up before use, so the references get 11, 12 and so on, clear of the 99 used further
    // down.
    double id = 10;
    for (double r : c.referencias)
        Referencia(++id, 61, 700, r);
    // The order is closed before it is opened in the window, so the window already loads it in
    // that state.
    if (c.fechado)
        db.exec("UPDATE TELVO_VEN.PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = 10");
    pedido.Abre();
    Altera(61, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        if (c.mensagem)
            dialogs.Answer(mrOk);
        else
            dialogs.Answer(mrNo);
        w.B_Sair->Click();
        ProcessPending();
        EXPECT_EQ(w.isVisible(), c.mensagem.has_value()) << Mostrados();
        if (c.mensagem) {
            EXPECT_EQ(dialogs.Texts().last(), *c.mensagem);
            // A refused item would refuse to close again. Its references are replaced by one that
            // covers it exactly, given in kilos: 12 for 10 units of 1.2 kg, not 10.
            db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO_EXPORTACAO WHERE SEQUENCIAL_ITEM_PEDIDO = 61");
            Referencia(99, 61, 701, c.quilos);
            Sai(w);
        }
    });
}

// By weight, 60 + 40 matches 100, while 60 + 50 = 110 is above it. In a closed order 60 of 100
// passes, since the check is skipped there. Units are compared by weight: 10 x 1.2 = 12 kg, so a
// reference of 12 matches and one of 10 is short.
INSTANTIATE_TEST_SUITE_P(
    Casos, QuantidadeExportada,
    ::testing::Values(
        QuantidadeExportadaCase{{"MatchingWeight"}, 7, "P", 100, {60, 40}, false, std::nullopt},
        QuantidadeExportadaCase{
            {"Above"}, 7, "P", 100, {60, 50}, false, MensagemExportada("maior", "110", "100"), 100},
        QuantidadeExportadaCase{{"ClosedOrderSkipped"}, 7, "P", 100, {60}, true, std::nullopt},
        // 10 units of 1.2 kg.
        QuantidadeExportadaCase{{"UnitsByTheirWeight"}, 8, "U", 10, {12}, false, std::nullopt},
        QuantidadeExportadaCase{
            {"UnitsShort"}, 8, "U", 10, {10}, false, MensagemExportada("menor", "10", "12"), 12}),
    casetable::CaseName);

struct AbaExportacaoCase : casetable::NamedCase
{
    // No value leaves the setting as the database has it, which is a case of its own beside 0 and
    // 1.
    std::optional<double> utiliza;
    const char *subOperacao;
    double indireta;
    // `aba` is the visibility of the export tab and `grupo` that of the group with the references.
    // They vary separately, so a case may expect one without the other.
    bool aba;
    bool grupo;
};

class AbaExportacao : public ExportacaoItem, public ::testing::WithParamInterface<AbaExportacaoCase>
{
};

// The setting and the category are changed before the order is opened, because the window takes
// its layout from them.
TEST_P(AbaExportacao, TheTabFollowsTheSettingAndTheCategory)
{
    const AbaExportacaoCase &c = GetParam();
    if (c.utiliza)
        db.exec("UPDATE TELVO.CONFIG_TELVO SET UTILIZA_EXPORTACAO = " + std::to_string(int(*c.utiliza)));
    db.exec(std::string("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = '") + c.subOperacao +
            "', VENDA_EXPORTACAO_INDIRETA = " + std::to_string(int(c.indireta)));
    // Covers the 100 kg of item 60 in full, so that the window can be left in the cases where the
    // quantities are checked.
    Referencia(1, 60, 700, 100);
    pedido.Abre();
    Altera(60, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        EXPECT_EQ(w.TabSheetExport->TabVisible(), c.aba);
        EXPECT_EQ(w.GroupBoxExp->Visible(), c.grupo);
        EXPECT_EQ(w.Q_ItemPedidoExportacao->Active(), c.grupo) << "references loaded for an indirect export";
        Sai(w);
    });
}

// With the setting unset or 0, the tab needs "EXP" and the group needs the indirect flag: a "VEN"
// order with the flag has the group but no tab. With the setting at 1 both are off, even for an
// indirect export.
INSTANTIATE_TEST_SUITE_P(
    Casos, AbaExportacao,
    ::testing::Values(AbaExportacaoCase{{"UnsetExportIndirect"}, {}, "EXP", 1, true, true},
                      AbaExportacaoCase{{"ZeroExportDirect"}, 0, "EXP", 0, true, false},
                      AbaExportacaoCase{{"ZeroSaleIndirect"}, 0, "VEN", 1, false, true},
                      AbaExportacaoCase{{"ZeroSale"}, 0, "VEN", 0, false, false},
                      AbaExportacaoCase{{"OneExportIndirect"}, 1, "EXP", 1, false, false},
                      AbaExportacaoCase{{"OneExportDirect"}, 1, "EXP", 0, false, false}),
    casetable::CaseName);

// A new item is stored before its first reference; the typed key copies the
// invoice, the reference takes the product's material, the footer sums.
TEST_F(ExportacaoItem, ANewItemIsSavedBeforeItsFirstReference)
{
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, "0501");
        EXPECT_EQ(w.MainTable->FieldByName("MODO_EMBARQUE")->AsString(), "B") << "not the product's reader";
        w.MainTable->FieldByName("QUANTIDADE")->SetAsFloat(100);
        w.MainTable->FieldByName("VALOR_UNITARIO")->SetAsFloat(10);
        Aba(w, w.TabSheetExport);
        // The callback finds two items, number 60 and the new one, which proves the item was
        // stored before the dialog opened and not when the reference was saved.
        IncluiReferencia(w, "RE-9", "700", "100", [&](DialogoExportacao &) {
            EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO"), 2) << "stored before the dialog shows";
        });
        EXPECT_TRUE(Recusa.isEmpty()) << Mostrados();
        ASSERT_EQ(w.Q_ItemPedidoExportacao->RecordCount(), 1);
        // Only the key 700 was typed. The number 7001 and the supplier "300-Parceiro", code and
        // name joined, had to be fetched from the invoice.
        EXPECT_EQ(w.Q_ItemPedidoExportacao->FieldByName("NOTA_ENTRADA")->AsString(), "7001");
        EXPECT_EQ(w.Q_ItemPedidoExportacao->FieldByName("FORNECEDOR")->AsString(), "300-Parceiro");
        // The footer shows three decimals with a comma, so the sum is compared as text, without
        // the blanks around it.
        EXPECT_EQ(w.cxGridExportacaoDBTableView1->FooterSummaryText(0).trimmed(), "100,000");
        // The reference of 100 equals the item's quantity, so the window must close without a
        // refusal.
        w.B_Sair->Click();
        ProcessPending();
        EXPECT_FALSE(w.isVisible()) << Mostrados();
    });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO_EXPORTACAO",
                       "CODIGO_MATERIAL = 'M1' AND NUMERO_RE = 'RE-9' AND QUANTIDADE_EXPORTADA = 100 AND "
                       "SEQUENCIAL_NOTA_ENTRADA = 700"),
              1);
}

// What is typed into the dialog and the refusal it must cause. The texts typed are plain ASCII;
// `mensagem` has accents and is therefore read as UTF-8.
struct RecusaReferenciaCase : casetable::NamedCase
{
    const char *re;
    const char *nota;
    const char *quantidade;
    const char *mensagem;
    const char *foco; // the field the refusal focuses, when it names one
};

class RecusaReferencia : public ExportacaoItem, public ::testing::WithParamInterface<RecusaReferenciaCase>
{
};

TEST_P(RecusaReferencia, TheReferenceIsRefused)
{
    const RecusaReferenciaCase &c = GetParam();
    // Order 11 references 80 of invoice 700, which is all it holds, so its balance is 0 before the
    // window opens.
    OutroPedido(80, 700);
    pedido.Abre();
    Altera(60, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w, w.TabSheetExport);
        dialogs.AnswerOnScreen();
        IncluiReferencia(w, c.re, c.nota, c.quantidade);
        EXPECT_EQ(Recusa, QString::fromUtf8(c.mensagem)) << Mostrados();
        // A refused key names no field, so in those cases the focus is not compared.
        if (c.foco) {
            EXPECT_EQ(FocoNaRecusa, c.foco);
        }
        EXPECT_TRUE(w.Q_ItemPedidoExportacao->IsEmpty());
        // The item closes once an invoice of its own covers it.
        Nota(703, 100, 1501);
        // Covers the 100 kg with a new invoice, since the refused dialog stored nothing and the
        // window could not be closed otherwise.
        Referencia(50, 60, 703, 100);
        w.B_Sair->Click();
    });
    // The one row is the covering reference stored above; the refused one must have left nothing
    // behind.
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_PEDIDO_EXPORTACAO", "SEQUENCIAL_ITEM_PEDIDO = 60"), 1);
}

// The first two cases use invoice 701, which has a balance, so the key is accepted and the save
// refuses the missing R.E. or the zero quantity. In the last two the key itself is refused, 700
// for lack of balance and 702 for its operation code, and the save is never reached.
INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaReferencia,
    ::testing::Values(
        RecusaReferenciaCase{
            {"WithoutRE"},
            "",
            "701",
            "10",
            "Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor "
            "verifique!",
            "DBEditRE"},
        RecusaReferenciaCase{{"QuantityZero"},
                             "RE-1",
                             "701",
                             "0",
                             "Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!",
                             "DBEditqtd"},
        // The other open order took the whole of invoice 700.
        RecusaReferenciaCase{
            {"ExhaustedInvoiceKey"},
            "RE-1",
            "700",
            "10",
            "Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste item! Por "
            "favor verifique!",
            nullptr},
        RecusaReferenciaCase{
            {"NotAnExportInvoice"},
            "RE-1",
            "702",
            "10",
            "Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste item! Por "
            "favor verifique!",
            nullptr}),
    casetable::CaseName);

// The search's balance: bought, less issued outbound exports and what open
// orders reference; a cancelled order frees its part, and what this item
// references already is not offered again.
TEST_F(ExportacaoItem, TheSearchOffersInvoicesWithABalance)
{
    // Runs the search's SQL afresh on each call, from the point of view of item 60. The result
    // goes into a map by invoice key, so the sorting of the query does not matter.
    auto saldos = [&] {
        auto q = ModuleQuery(itempedido::SqlNotaEntradaExportavel(false));
        q->ParamByName("CODIGO_PRODUTO")->SetAsString("0501");
        q->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(60);
        q->ParamByName("ID_ITEM_PEDIDO_EXPORTACAO")->SetAsFloat(0);
        q->Open();
        std::map<int, double> s;
        for (q->First(); !q->Eof(); q->Next())
            s[q->Fields(0)->AsInteger()] = q->FieldByName("Saldo")->AsFloat();
        return s;
    };
    EXPECT_EQ(saldos(), (std::map<int, double>{{700, 80}, {701, 50}})) << "CFOP 5102 is not an export entry";
    OutroPedido(30, 700);
    // Two outbound notes export 20 of invoice 700 each, one with status "I" and one with "C". Only
    // the first may count: 80 - 30 - 20 = 30, where counting both would give 10.
    db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(1)}, {"SITUACAO", text("I")}});
    db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(2)}, {"SITUACAO", text("C")}});
    for (double saida : {1, 2}) {
        db.insert("TELVO_MAT.ITEM_NOTA_SERVICO",
                  {{"SEQUENCIAL_ITEM_NOTA_SERVICO", num(saida)}, {"SEQUENCIAL_NOTA_SAIDA", num(saida)}});
        db.insert("TELVO_MAT.ITEM_NOTA_EXPORTACAO", {{"ID_ITEM_NOTA_EXPORTACAO", num(saida)},
                                                     {"SEQUENCIAL_ITEM_NOTA_SERVICO", num(saida)},
                                                     {"SEQUENCIAL_NOTA_ENTRADA", num(700)},
                                                     {"CODIGO_MATERIAL", text("M1")},
                                                     {"QUANTIDADE", num(20)}});
    }
    EXPECT_EQ(saldos(), (std::map<int, double>{{700, 30}, {701, 50}})) << "80 - 30 referenced - 20 issued";
    // 80 - 60 - 20 = 0: an invoice without a balance disappears from the list instead of showing
    // 0.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO_EXPORTACAO SET QUANTIDADE_EXPORTADA = 60 WHERE "
            "ID_ITEM_PEDIDO_EXPORTACAO = 90");
    EXPECT_EQ(saldos(), (std::map<int, double>{{701, 50}})) << "nothing left of 700";
    // Cancelling order 11 gives its 60 back, while the 20 already issued stay deducted: 80 - 20 =
    // 60.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 11");
    EXPECT_EQ(saldos(), (std::map<int, double>{{700, 60}, {701, 50}}))
        << "the cancelled order frees its part";
    // Only 10 of the 50 are taken, yet 701 is gone from the list. The item's own invoices are left
    // out as such, not for lack of balance.
    Referencia(5, 60, 701, 10);
    EXPECT_EQ(saldos(), (std::map<int, double>{{700, 60}})) << "701 is referenced by this item already";
}

// F3 in the dialog's invoice key lists the export entries with their
// balance; the choice fills the reference.
TEST_F(ExportacaoItem, TheInvoiceSearchFillsTheReference)
{
    OutroPedido(30, 700);
    pedido.Abre();
    Altera(60, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w, w.TabSheetExport);
        std::map<int, double> saldos;
        // Two forms open one inside the other, so their callbacks are nested: the outer one drives
        // the dialog, and queues the inner one for the search before pressing F3.
        Script->Then([&](TForm &f) {
            auto &d = dynamic_cast<DialogoExportacao &>(f);
            Script->Then([&](TForm &) {
                TQuery &q = F_PesquisaGlobal5->Query;
                for (q.First(); !q.Eof(); q.Next())
                    saldos[q.Fields(0)->AsInteger()] = q.FieldByName(QStringLiteral("Saldo"))->AsFloat();
                // The loop has moved past the last row. OK takes the current row, so the cursor is
                // set on 700 first.
                ASSERT_TRUE(q.Locate(QStringLiteral("Código"), Variant(700)));
                F_PesquisaGlobal5->B_OK->Click();
            });
            d.DBEditnota->SetFocus();
            ProcessPending();
            PressKey(VK_F3);
            ProcessPending();
            // Read from the dialog's record before anything is saved: the choice alone must fill
            // in the key, the number, the series and the supplier.
            EXPECT_EQ(d.MainTable->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat(), 700);
            EXPECT_EQ(d.MainTable->FieldByName("NOTA_ENTRADA")->AsString(), "7001");
            EXPECT_EQ(d.MainTable->FieldByName("SERIE")->AsString(), "1");
            EXPECT_EQ(d.MainTable->FieldByName("FORNECEDOR")->AsString(), "300-Parceiro");
            // The reference is dropped unsaved, since only the filling is tested here. That is why
            // a covering one is stored below before the window is closed.
            dialogs.Answer(mrNo);
            d.B_Sair->Click();
        });
        Clica(w.btnincluiNEEXP);
        // 80 less the 30 of the other order leaves 50 for invoice 700; 701 still has its full 50.
        EXPECT_EQ(saldos, (std::map<int, double>{{700, 50}, {701, 50}})) << Mostrados();
        Referencia(50, 60, 701, 100);
        w.B_Sair->Click();
    });
}

struct UnidadeFaturamentoCase : casetable::NamedCase
{
    const char *produto; // billing product, empty: the item's
    const char *digitada;
    // The unit expected in the record, in upper case whatever was typed. It is compared for
    // refused units too.
    const char *gravada;
    const char *descricao; // null: refused
};

class UnidadeFaturamento : public ExportacaoItem, public ::testing::WithParamInterface<UnidadeFaturamentoCase>
{
};

TEST_P(UnidadeFaturamento, TheBillingUnitMustBeAConversionOfTheProduct)
{
    const UnidadeFaturamentoCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET HABILITA_CRITERIO_FATURAMENTO = 1");
    // Each material gets one allowed unit, CX for M1 and KG for M2, so a unit that is right for
    // one product is wrong for the other.
    db.insert("TELVO_MAT.CONVERSAO_UNIDADE",
              {{"CODIGO_MATERIAL", text("M1")}, {"CODIGO_UNIDADE_FATURAMENTO", text("CX")}});
    db.insert("TELVO_MAT.CONVERSAO_UNIDADE",
              {{"CODIGO_MATERIAL", text("M2")}, {"CODIGO_UNIDADE_FATURAMENTO", text("KG")}});
    Referencia(1, 60, 700, 100);
    pedido.Abre();
    Altera(60, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        ASSERT_TRUE(w.TabSheet3->TabVisible());
        Aba(w, w.TabSheet3);
        if (*c.produto) {
            Digita(w.DBEdit4, QString::fromLatin1(c.produto));
            EXPECT_EQ(w.MainTable->FieldByName("NOME_PRODUTO_FATURAMENTO")->AsString(), "Linguiça toscana");
        }
        if (!c.descricao)
            dialogs.Answer(mrOk);
        Digita(w.DBEdit6, QString::fromLatin1(c.digitada));
        // A refused unit stays in its field as typed, in upper case. What tells it from an
        // accepted one is the message and the empty description.
        EXPECT_EQ(w.MainTable->FieldByName("UNIDADE_MEDIDA_FATURAMENTO")->AsString(), c.gravada);
        if (c.descricao) {
            EXPECT_EQ(w.MainTable->FieldByName("DESC_UNIDADE_MEDIDA_FAT")->AsString(), c.descricao);
            EXPECT_TRUE(dialogs.Texts().isEmpty()) << Mostrados();
        } else {
            EXPECT_TRUE(w.MainTable->FieldByName("DESC_UNIDADE_MEDIDA_FAT")->IsNull());
            EXPECT_EQ(Mostrados(),
                      "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas "
                      "conversões de unidade do cadastro de produto.");
        }
        // The unit is emptied before leaving, so that a refused one does not remain in the record
        // when the window closes.
        w.MainTable->FieldByName("UNIDADE_MEDIDA_FATURAMENTO")->Clear();
        Sai(w);
    });
}

// The same two units are tried with and without a billing product. Without one, CX is accepted and
// KG refused; with 0600 it is the other way round, so a billing product takes the place of the
// item's own in the check.
INSTANTIATE_TEST_SUITE_P(
    Casos, UnidadeFaturamento,
    ::testing::Values(UnidadeFaturamentoCase{{"LowerCaseOfTheItemsProduct"}, "", "cx", "CX", "CAIXA"},
                      UnidadeFaturamentoCase{{"NotAConversionOfTheItemsProduct"}, "", "kg", "KG", nullptr},
                      UnidadeFaturamentoCase{{"OfTheBillingProduct"}, "0600", "kg", "KG", "QUILO"},
                      UnidadeFaturamentoCase{
                          {"NotAConversionOfTheBillingProduct"}, "0600", "CX", "CX", nullptr}),
    casetable::CaseName);

// 3 x 0.125 = 0.375, which two decimals could not hold. The value is exact in binary, so it can be
// compared without a tolerance.
TEST_F(ExportacaoItem, TheBillingTotalIsTheUnitValueTimesTheQuantityUnrounded)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET HABILITA_CRITERIO_FATURAMENTO = 1");
    Referencia(1, 60, 700, 100);
    pedido.Abre();
    Altera(60, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        Aba(w, w.TabSheet3);
        Digita(w.DBEdit7, "3");
        // Typed with a comma, as the user enters decimals.
        Digita(w.DBEdit8, "0,125");
        EXPECT_EQ(w.MainTable->FieldByName("VALOR_TOTAL_FATURAMENTO")->AsFloat(), 0.375);
        Sai(w);
    });
}

} // namespace
