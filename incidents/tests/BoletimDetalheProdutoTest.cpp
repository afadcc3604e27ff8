// The returned-item dialog as the user reaches it: the record window's add
// and change buttons of a report opened from the list, the dialog's state
// at each opening, and an item typed by its box tag and saved.

#include "DetalheFixture.h"

#include "U_BoletimOcorrenciaDetalheProduto.h"

#include "CaseTable.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "ReportEngine.h"
#include "ReportModel.h"
#include "StdCtrls.h"
#include "cxGrid.h"
#include "PngPath.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;

// Drives the returned-item dialog of an incident report through its real windows against a test
// database, then checks both the dialog's fields and the rows it saves. A test first inserts the
// report and the sales it needs, then opens report 1 and presses the add or change button. Modal
// windows block their caller, so the steps to run inside one are queued before the click that
// opens it, and so are the answers to expected messages. Inside the dialog the steps type, tick
// and check, then either save or cancel and leave, which lets control return outwards. The
// parameterised suites run one such path over a table of cases.
class DialogoItem : public DetalheFixture
{
public:
    using BoletimFixture::db;

    // Order 10's item 1 shipped box 4100007 of 12.5 kg, plant 1234.
    void CaixaExpedida()
    {
        // There is no WHERE, so this changes whatever order items exist at the call. A test that
        // needs an item without these values must insert it afterwards.
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 4, QUANTIDADE_PESO = 20.4, "
                "VALOR_UNITARIO = 18.9");
        // The box reaches its order through this row: NUMERO_CAIXA 4100007 belongs to order item
        // 1, and the item to its order. The stock entry below repeats the box number and points
        // back here through ID_ITEM_PEDIDO_LOTE.
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", num(1)},
                                                 {"SEQUENCIAL_ITEM_PEDIDO", num(1)},
                                                 {"SEQUENCIAL_PRODUTO", num(Produto)},
                                                 {"NUMERO_CAIXA", num(4100007)},
                                                 {"PESO", num(12.5)},
                                                 {"QUANTIDADE", num(1)}});
        db.insert("TELVO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", num(1)},
                                             {"NUMERO_CAIXA", num(4100007)},
                                             {"CODIGO_SIF", num(1234)},
                                             {"DATA_PRODUCAO", testdb::date(2024, 5, 2)},
                                             {"PESO", num(12.5)},
                                             {"QUANTIDADE", num(1)},
                                             {"SEQUENCIAL_PRODUTO", num(Produto)},
                                             {"ID_ITEM_PEDIDO_LOTE", num(1)}});
    }

    // Order `pedido` of customer 100, invoiced, with an order item of the
    // fixture's product that shipped box `caixa` of plant 1234 made on 2 May.
    void VendaComCaixa(double pedido, double itemPedido, double caixa, double unitario, double peso = 12.5)
    {
        // Order 10 and its invoice already come from the fixture, so inserting them again would
        // duplicate them. Other orders get derived numbers: order 11 gets invoice id 550 and
        // invoice number 5501.
        if (pedido != 10) {
            Pedido(pedido, 1, 100);
            Nota(pedido * 50, pedido, pedido * 500 + 1, "A");
        }
        // The caller picks itemPedido and must avoid 1, which the fixture's own item of order 10
        // holds.
        ItemPedido(itemPedido, pedido, 20.4);
        // Limited to the new item, unlike the update in CaixaExpedida, so the fixture's item 1
        // stays without a price and tests can tell which of the two was taken.
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 4, QUANTIDADE_PESO = 20.4, "
                "VALOR_UNITARIO = :V WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
                {{"V", num(unitario)}, {"I", num(itemPedido)}});
        // The box number doubles as the row id here and in the stock entry, so each call needs a
        // box number of its own.
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", num(caixa)},
                                                 {"SEQUENCIAL_ITEM_PEDIDO", num(itemPedido)},
                                                 {"SEQUENCIAL_PRODUTO", num(Produto)},
                                                 {"NUMERO_CAIXA", num(caixa)},
                                                 {"PESO", num(peso)},
                                                 {"QUANTIDADE", num(1)}});
        db.insert("TELVO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", num(caixa)},
                                             {"NUMERO_CAIXA", num(caixa)},
                                             {"CODIGO_SIF", num(1234)},
                                             {"DATA_PRODUCAO", testdb::date(2024, 5, 2)},
                                             {"PESO", num(peso)},
                                             {"QUANTIDADE", num(1)},
                                             {"SEQUENCIAL_PRODUTO", num(Produto)},
                                             {"ID_ITEM_PEDIDO_LOTE", num(caixa)}});
    }

    // The product typed, the production-date mode ticked, then the SIF and
    // the date typed and left, as the user does.
    static void DigitaSifEData(TF_BoletimOcorrenciaDetalheProduto &d, const QString &sif)
    {
        // The product goes first because the search by SIF and date is for boxes of that product.
        Digita(d.DBEdit1, "0501");
        Clica(d.CheckDataProducao);
        Digita(d.DBEdit4, sif);
        // setDate alone would not leave the field. Focus has to enter the date box here and move
        // on to the quantity below for the exit that starts the search.
        d.cxDBDateEdit2->SetFocus();
        d.cxDBDateEdit2->setDate(QDate(2024, 5, 2));
        // Tab moves between the date's sections; the user clicks the quantity.
        d.DBEdit3->SetFocus();
        // Focus changes and what they trigger may still be queued, so they are run here before the
        // caller checks anything.
        ProcessPending();
    }

    // Ticks (or unticks) row `linha` of "Últimas Vendas" with the space bar.
    static void MarcaVenda(TF_BoletimOcorrenciaDetalheProduto &d, int linha)
    {
        // linha counts from 0 in the order the grid shows the rows. The space bar acts on the
        // current cell, so the SELECIONA column of that row has to be current and the grid focused
        // before the key is sent.
        TcxGridDBTableView *v = d.cxGrid1DBTableView1;
        v->setFocus();
        v->setCurrentIndex(v->Model()->index(linha, d.cxGrid1DBTableView1SELECIONA->Index()));
        ProcessPending();
        PressKey(Qt::Key_Space);
        ProcessPending();
    }

    // The values of `coluna` the search window lists when `abre` opens it;
    // the row with `escolhido` is confirmed (the first when Null).
    static QStringList Pesquisados(const char *coluna, const Variant &escolhido,
                                   const std::function<void()> &abre)
    {
        QStringList listados;
        // Queued before abre runs, because abre does not return until the search window has
        // closed.
        ModalScript pesquisa;
        pesquisa.Then([&](TForm &) {
            TQuery &q = F_PesquisaGlobal5->Query;
            const QString nome = QString::fromUtf8(coluna);
            // The loop leaves the query past its last row, so a row must be chosen again, by First
            // or Locate, before OK confirms the current one.
            for (q.First(); !q.Eof(); q.Next())
                listados << q.FieldByName(nome)->AsString();
            if (escolhido.IsNull())
                q.First();
            else
                EXPECT_TRUE(q.Locate(nome, escolhido));
            F_PesquisaGlobal5->B_OK->Click();
        });
        abre();
        // A step still pending means the search window never opened, which would otherwise look
        // like an empty list.
        EXPECT_EQ(pesquisa.Pending(), 0);
        return listados;
    }

    // F3 in a code box, as the user presses it there.
    static void F3Em(TWinControl *campo)
    {
        // The key goes to whichever control has the focus, so the focus change must be complete
        // before F3 is pressed.
        campo->SetFocus();
        ProcessPending();
        PressKey(Qt::Key_F3);
        ProcessPending();
    }

    // Reads the record being edited in the dialog, so it sees values before they are saved. The
    // case tables write a price or order item that was not taken as 0 and compare it through here.
    static double Valor(TF_BoletimOcorrenciaDetalheProduto &d, const char *campo)
    {
        return d.MainTable->FieldByName(QString::fromLatin1(campo))->AsFloat();
    }

    // The record window's change button of report 1, then `acao` in the item
    // dialog that `botao` opens.
    void NoDialogo(TButton *TF_BoletimOcorrenciaDetalhe::*botao,
                   const std::function<void(TF_BoletimOcorrenciaDetalheProduto &)> &acao)
    {
        // Report 1 must already be in the database, as its window is opened from the list.
        Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
            ModalScript dialogo;
            // The cast is to a reference, so a different window opening here throws instead of
            // running acao on the wrong form. acao has to end by saving or leaving, or the click
            // below would not return.
            dialogo.Then([&](TForm &f) { acao(dynamic_cast<TF_BoletimOcorrenciaDetalheProduto &>(f)); });
            // botao is a pointer to member, so the same steps serve both the add and the change
            // button of whichever record window was opened.
            TButton *b = j.*botao;
            if (b->Enabled())
                Clica(b);
            else // the state rules may disable it; the handler still runs its steps
                (b == j.b_adiciona ? j.b_adicionaClick(b) : j.b_modificaClick(b));
            EXPECT_EQ(dialogo.Pending(), 0) << "the dialog opened";
            // Closes the record window too, so that Altera can return to the test.
            j.B_Sair->Click();
        });
    }
};

// One report state, and what the dialog must look like when an item is changed in it.
struct AberturaCase : casetable::NamedCase
{
    // Written to the report as it stands. Option "C" also links the report to note 600, and
    // operation "I" is the read-only case in the table.
    const char *operacao, *opcao;
    double pedido; // of the report; 0 none
    bool somenteLeitura, pedidoTravado, painelPedido;
    // Height of the header panel: 53 while the order panel is hidden and 78 while it shows, so 25
    // more for the extra row.
    int altura;
};

// The order panel is expected exactly in the two cases whose report has no order, since the item
// must then name one itself.
const AberturaCase AberturaCases[] = {
    {{"ParcialPorPedido"}, "P", "P", 10, false, false, false, 53},
    {{"ParcialSemPedido"}, "P", "P", 0, false, false, true, 78},
    {{"IntegralSoLeitura"}, "I", "P", 10, true, false, false, 53},
    {{"CupomSoPorPedido"}, "P", "C", 0, false, true, true, 78},
};

// DialogoItem is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class AberturaDoDialogo : public DialogoItem, public ::testing::WithParamInterface<AberturaCase>
{
};

// Puts the report in the case's state directly in the database, then opens an existing item, since
// the change button needs one.
TEST_P(AberturaDoDialogo, ChangingAnItemOpensTheDialogInTheReportsState)
{
    const AberturaCase &c = GetParam();
    Boletim(1, 100, c.pedido, c.operacao);
    // No WHERE is needed while report 1 is the only one. Note 600 is linked for the coupon case,
    // and the others get NULL.
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPCAO_DEVOLUCAO = :O, SEQUENCIAL_NOTA_SAIDA = :N",
            {{"O", text(c.opcao)}, {"N", std::string(c.opcao) == "C" ? num(600) : dbserver::Value::null()}});
    // Makes the order NULL in the table whatever Boletim stored for a 0.
    if (c.pedido == 0)
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_PEDIDO = NULL");
    // A coupon the customer was issued before the report.
    db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(600)},
                                       {"NOTA_SAIDA", num(6001)},
                                       {"CODIGO_EMPRESA", num(1)},
                                       {"CODIGO_CLIENTE", num(100)},
                                       {"SITUACAO", text("I")},
                                       {"DATA_EMISSAO", testdb::date(2024, 5, 15)}});
    ItemBoletim(1, 1, 1, 10, 2);
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_modifica, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        ProcessPending();
        // The product box counts as locked whether it is disabled or merely read-only. The cast
        // reads the ReadOnly of TCustomEdit itself, which a derived data edit may redeclare with
        // another meaning.
        EXPECT_EQ(d.DBEdit1->Enabled() && !static_cast<TCustomEdit *>(d.DBEdit1)->ReadOnly(),
                  !c.somenteLeitura);
        EXPECT_EQ(d.CheckEtiqueta->Enabled(), !c.somenteLeitura);
        // Leaving must stay possible even when the rest is locked.
        EXPECT_TRUE(d.B_Sair->Enabled());
        // By-order mode is checked just for the locked states; the other cases make no claim about
        // it.
        if (c.somenteLeitura || c.pedidoTravado) {
            EXPECT_TRUE(d.CheckPedido->Checked());
        }
        if (c.pedidoTravado) {
            EXPECT_FALSE(d.DBEdit7->Enabled()) << "a coupon's order box is locked";
            EXPECT_FALSE(d.GroupBox3->Enabled());
            EXPECT_FALSE(d.GroupBox2->Enabled());
        }
        EXPECT_EQ(d.Panel8->Visible(), c.painelPedido);
        EXPECT_EQ(d.pnlCabecalho->Height(), c.altura);
        d.grab().save(testsupport::PngPath(QString::fromStdString("boletim_item_" + c.name + ".png")));
        // Drops the open edit first, so that leaving does not meet unsaved changes.
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
}

// CaseName turns the case's name into the test's suffix, so names must be unique in the table and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Relatorios, AberturaDoDialogo, ::testing::ValuesIn(AberturaCases),
                         casetable::CaseName);

// Follows one item from typing through the tab's footer and the saved row to the printed list, so
// a value lost at any stage shows up there.
TEST_F(DialogoItem, ItemTypedByTagIsSavedSummedAndPrinted)
{
    Boletim(1, 100, 10, "P");
    CaixaExpedida();
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ModalScript dialogo;
        dialogo.Then([&](TForm &f) {
            auto &d = dynamic_cast<TF_BoletimOcorrenciaDetalheProduto &>(f);
            Digita(d.DBEdit1, "0501");
            EXPECT_EQ(d.DBText1->Caption(), "Picanha resfriada");
            // The modes exclude one another: ticking the tag must untick the by-order mode, which
            // is checked two lines on.
            Clica(d.CheckEtiqueta);
            EXPECT_TRUE(d.CheckEtiqueta->Checked());
            EXPECT_FALSE(d.CheckPedido->Checked());
            Digita(d.DBEdit2, "4100007");
            EXPECT_EQ(Mostrados(), "");
            // Nothing typed a weight or a price. Both come from the tag: 12.5 kg from the box and
            // 18.9 from its order item, which gives 12.5 x 18.9 = 236.25.
            EXPECT_DOUBLE_EQ(Valor(d, "PESO"), 12.5);
            EXPECT_DOUBLE_EQ(Valor(d, "VALOR_TOTAL"), 12.5 * 18.9);
            d.grab().save(testsupport::PngPath(QStringLiteral("boletim_item_etiqueta.png")));
            d.B_Grava->Click();
        });
        Clica(j.b_adiciona);
        EXPECT_EQ(dialogo.Pending(), 0);
        // The tab's footer sums the saved item.
        TcxGridDBTableView *v = j.cxGrid1DBTableView1;
        // Footer 0 sums the weight with six decimals and footer 1 the value with two, both with a
        // decimal comma.
        EXPECT_EQ(v->FooterSummaryText(0), "12,500000");
        EXPECT_EQ(v->FooterSummaryText(1), "236,25");
        j.B_Sair->Click();
    });
    // An assertion and not an expectation, because the queries below have no WHERE and mean
    // something just for a single row. A message that stopped the save is printed with the
    // failure.
    ASSERT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM"), 1) << Mostrados();
    auto item = [&](const char *coluna) {
        return db.value("SELECT " + std::string(coluna) + " FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM")
            .number;
    };
    EXPECT_EQ(item("NUMERO_CAIXA"), 4100007);
    // An item found by its tag is stored as type 2; the test by SIF and date below expects 3.
    EXPECT_EQ(item("TIPO_DEVOLUCAO"), 2);
    EXPECT_EQ(item("SEQUENCIAL_ITEM_PEDIDO"), 1);
    EXPECT_DOUBLE_EQ(item("PESO"), 12.5);
    // 12.5 x 4 / 20.4 is about 2.45 pieces. Adding 0.499 gives 2.95, which rounds to 3, so a part
    // of a piece counts as a whole one.
    EXPECT_EQ(item("QUANTIDADE"), 3) << "ROUND(12.5 x 4 / 20.4 + 0.499)";
    EXPECT_EQ(item("CODIGO_SIF"), 1234);
    // The list's print shows it with its total.
    QStringList impresso;
    // Replaces showing the report with generating its pages and collecting their texts. The list
    // is captured by reference, so the print has to run before the test ends.
    lista->MostraRelatorio = [&impresso](Report &r) {
        for (const ReportPage &pagina : GenerateReport(r).Pages)
            impresso += pagina.Texts();
    };
    lista->B_PrintClick(nullptr);
    // Each text must match a whole printed text, not part of one. The print shows the weight with
    // three decimals where the footer has six.
    for (const char *texto : {"0501", "Picanha resfriada", "12,500", "236,25"})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(texto)))
            << texto << ": " << impresso.join('|').toStdString();
}

struct EtiquetaRecusadaCase : casetable::NamedCase
{
    // 4100007 is the box CaixaExpedida ships; 4199999 is in no table, so the tag is unknown.
    double caixa;
    // When true, the item that shipped the box is moved to order 11 while the report stays on
    // order 10.
    bool outroPedido;
    std::string mensagem;
};

const EtiquetaRecusadaCase EtiquetaRecusadaCases[] = {
    {{"Desconhecida"}, 4199999, false, "Este número de Etiqueta não existe! "},
    {{"DeOutroPedido"},
     4100007,
     true,
     "Esta Etiqueta não foi expedida no Pedido informado no Bometim de Ocorrência! Pertence ao Pedido 11"},
};

class EtiquetaRecusada : public DialogoItem, public ::testing::WithParamInterface<EtiquetaRecusadaCase>
{
};

// A refusal must do three things: show the exact message, leave the user in the tag box, and save
// nothing.
TEST_P(EtiquetaRecusada, TagIsRefusedAndKeepsTheFocus)
{
    const EtiquetaRecusadaCase &c = GetParam();
    Boletim(1, 100, 10, "P");
    CaixaExpedida();
    if (c.outroPedido) {
        Pedido(11, 1, 100);
        Nota(501, 11, 5002, "A");
        // Runs while item 1 is the only order item, so the box moves to order 11 with it. The new
        // item 2 then keeps the product in order 10; inserted earlier, it would have been moved as
        // well.
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PEDIDO = 11");
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(2)},
                                            {"SEQUENCIAL_PEDIDO", num(10)},
                                            {"SEQUENCIAL_PRODUTO", num(Produto)}});
    }
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        Digita(d.DBEdit1, "0501");
        Clica(d.CheckEtiqueta);
        // Queued before the typing, because the message appears as the tag box is left.
        dialogs.Answer(mrOk);
        // The fixed format matters: by default a double is written with six significant digits,
        // and 4100007 would be typed as 4.10001e+06.
        Digita(d.DBEdit2, QString::number(c.caixa, 'f', 0));
        EXPECT_EQ(Mostrados(), c.mensagem);
        EXPECT_TRUE(d.DBEdit2->Focused());
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM"), 0);
}

INSTANTIATE_TEST_SUITE_P(Etiquetas, EtiquetaRecusada, ::testing::ValuesIn(EtiquetaRecusadaCases),
                         casetable::CaseName);

// The order item has both prices, 18.9 from CaixaExpedida and 21.5 set here as the billed one. The
// billed price must win in the dialog and still be there after saving.
TEST_F(DialogoItem, TagTakesTheBilledUnitPriceWhenTheOrderItemHasOne)
{
    Boletim(1, 100, 10, "P");
    CaixaExpedida();
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO_FATURAMENTO = 21.5");
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        Digita(d.DBEdit1, "0501");
        Clica(d.CheckEtiqueta);
        Digita(d.DBEdit2, "4100007");
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName("VALOR_UNITARIO")->AsFloat(), 21.5);
        d.B_Grava->Click();
    });
    EXPECT_DOUBLE_EQ(db.value("SELECT VALOR_UNITARIO FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM").number,
                     21.5);
}

struct MotivoInativoCase : casetable::NamedCase
{
    const char *digitado;
    // Empty when the reason is accepted.
    std::string mensagem;
};

// The item was read with reason 4, inactive since.
const MotivoInativoCase MotivoInativoCases[] = {
    {{"MantidoAceito"}, "4", ""},
    {{"TrocadoPorInativoRecusado"}, "5", "Motivo de devolução não cadastrado ou inativo!"},
    {{"TrocadoPorAtivoAceito"}, "1", ""},
};

class MotivoInativo : public DialogoItem, public ::testing::WithParamInterface<MotivoInativoCase>
{
};

// Typing the reason the item already has is accepted though it is inactive. Changing to inactive 5
// is refused and empties the field, while changing to active 1 from the fixture passes.
TEST_P(MotivoInativo, InactiveReasonIsRefusedOnlyWhenTyped)
{
    const MotivoInativoCase &c = GetParam();
    for (int m : {4, 5})
        db.insert("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA", {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(m)},
                                                       {"DESCRICAO", text("Antigo " + std::to_string(m))},
                                                       {"ATIVO", num(0)}});
    Boletim(1, 100, 10, "P");
    ItemBoletim(1, 1, 1, 10, 2);
    // Written straight to the table, because the dialog would refuse reason 4 if it were typed
    // into another item.
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET CODIGO_MOTIVO_DEVOLUCAO_VENDA = 4");
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_modifica, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        if (!c.mensagem.empty())
            dialogs.Answer(mrOk);
        ASSERT_TRUE(d.DBEdit5->Enabled());
        // Leaving the product at the opening's focus ticks the by-order mode
        // and moves on to its quantity; the user then goes to the reason.
        d.DBEdit5->SetFocus();
        ProcessPending();
        Digita(d.DBEdit5, QString::fromLatin1(c.digitado));
        EXPECT_EQ(Mostrados(), c.mensagem);
        EXPECT_EQ(d.MainTable->FieldByName("CODIGO_MOTIVO_DEVOLUCAO_VENDA")->IsNull(), !c.mensagem.empty());
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Motivos, MotivoInativo, ::testing::ValuesIn(MotivoInativoCases),
                         casetable::CaseName);

// One search by SIF and production date: who sold the boxes, what is typed, and what the dialog
// must show and take.
struct SifDataCase : casetable::NamedCase
{
    double pedidoBoletim;        // the report's order; 0 none
    std::vector<double> pedidos; // orders of customer 100 that shipped a box of SIF 1234 on 2 May
    const char *sif;
    std::string mensagem;
    int vendas;                  // rows of "Últimas Vendas"
    double unitario, itemPedido; // what the item took (0 none)
    double peso;                 // the boxes' weight it took
    bool marcavel;               // its ticks can be changed
};

// Order 10's item 3 shipped the box and sells at 18.90, order 11's item 2 at
// 19.50; order 10's first item 1 (no price) is what the by-order mode takes
// when the product is typed on a report of order 10.
const SifDataCase SifDataCases[] = {
    {{"UmaVendaDoPedidoPreencheDeUmaVez"}, 10, {10}, "1234", "", 1, 18.9, 3, 12.5, true},
    {{"VariasVendasSemPedidoEsperamAMarca"}, 0, {10, 11}, "1234", "", 2, 0, 0, 12.5, true},
    {{"UmaVendaSemPedidoTambemEsperaAMarca"}, 0, {11}, "1234", "", 1, 0, 0, 12.5, true},
    {{"SifDesconhecido"},
     10,
     {10},
     "9999",
     "Não foi encontrado produto expedido com o SIF e Data de Produção informados! ",
     0,
     0,
     1,
     0,
     false},
    {{"VendidoEmOutroPedido"},
     10,
     {11},
     "1234",
     "Não foi encontrado produto expedido no Pedido informado no Boletim de Ocorrência! ",
     1,
     0,
     1,
     0,
     false},
};

class PorSifEData : public DialogoItem, public ::testing::WithParamInterface<SifDataCase>
{
};

// Sales are inserted per case, then the product, SIF and date are typed as a user would, and the
// dialog is read without saving.
TEST_P(PorSifEData, SifAndDateFindTheBoxesAndTheSalesOfThem)
{
    const SifDataCase &c = GetParam();
    Boletim(1, 100, c.pedidoBoletim, "P");
    // Order 10 gets item 3 with box 4100007 at 18.90 and the other order item 2 with box 4100014
    // at 19.50, so the price and item taken show which sale was used.
    for (double pedido : c.pedidos)
        VendaComCaixa(pedido, pedido == 10 ? 3 : 2, pedido == 10 ? 4100007 : 4100014,
                      pedido == 10 ? 18.9 : 19.5);
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        if (!c.mensagem.empty())
            dialogs.Answer(mrOk);
        DigitaSifEData(d, QString::fromLatin1(c.sif));
        EXPECT_EQ(Mostrados(), c.mensagem);
        // With an unknown SIF the sales query may not be open at all; that counts as no rows.
        EXPECT_EQ(d.Q_UltimasVendas->Active() ? d.Q_UltimasVendas->RecordCount() : 0, c.vendas);
        EXPECT_DOUBLE_EQ(Valor(d, "VALOR_UNITARIO"), c.unitario);
        EXPECT_DOUBLE_EQ(Valor(d, "SEQUENCIAL_ITEM_PEDIDO"), c.itemPedido);
        // Whether the tick column accepts edits. A sale from another order is still listed, but
        // its tick must be locked.
        EXPECT_EQ(d.cxGrid1DBTableView1SELECIONA->Editing(), c.marcavel);
        EXPECT_DOUBLE_EQ(Valor(d, "PESO"), c.peso);
        // The original weight starts out equal to the weight taken.
        EXPECT_DOUBLE_EQ(Valor(d, "PESO_ORIGINAL"), c.peso);
        if (c.mensagem.empty())
            EXPECT_FALSE(d.DBEdit2->Enabled()) << "no tag once the boxes are found by SIF and date";
        else
            EXPECT_TRUE(d.DBEdit4->Focused());
        d.grab().save(testsupport::PngPath(QString::fromStdString("boletim_item_sif_" + c.name + ".png")));
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Vendas, PorSifEData, ::testing::ValuesIn(SifDataCases), casetable::CaseName);

// The sale ticked gives the item its price, order item and order; a second
// tick is refused and changes nothing (before, the item took the refused
// row's price and kept the order of whichever sale the boxes listed first).
TEST_F(DialogoItem, SeveralSalesNeedExactlyOneTickAndTheTickedOneIsSaved)
{
    // With no order on the report, neither sale can be filled in by itself, so the tick decides.
    Boletim(1, 100, 0, "P");
    VendaComCaixa(10, 3, 4100007, 18.9);
    VendaComCaixa(11, 2, 4100014, 19.5);
    // Dates the invoices by order: order 10 on 5 May and order 11 on 6 May. Order 11 is therefore
    // the newer and must come first in the grid.
    for (int pedido : {10, 11})
        db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET DATA_EMISSAO = :D WHERE SEQUENCIAL_PEDIDO = :P",
                {{"D", testdb::date(2024, 5, pedido - 5)}, {"P", num(pedido)}});
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        DigitaSifEData(d, "1234");
        // The ticks below go by row number, so the test stops here unless both sales are listed.
        ASSERT_EQ(d.Q_UltimasVendas->RecordCount(), 2);
        d.Q_UltimasVendas->First();
        EXPECT_EQ(d.Q_UltimasVendas->FieldByName("PEDIDO")->AsFloat(), 11) << "newest invoice first";
        // Row 0 is order 11, so its price 19.5, its item 2 and its order must all arrive together.
        MarcaVenda(d, 0);
        EXPECT_DOUBLE_EQ(Valor(d, "VALOR_UNITARIO"), 19.5);
        EXPECT_DOUBLE_EQ(Valor(d, "SEQUENCIAL_ITEM_PEDIDO"), 2);
        EXPECT_DOUBLE_EQ(Valor(d, "SEQUENCIAL_PEDIDO"), 11);
        // The second tick brings up a message, which needs its answer queued beforehand.
        dialogs.Answer(mrOk);
        MarcaVenda(d, 1);
        EXPECT_EQ(Mostrados(), "É necessário selecionar apenas um item!");
        EXPECT_DOUBLE_EQ(Valor(d, "VALOR_UNITARIO"), 19.5) << "a refused tick changes nothing";
        EXPECT_DOUBLE_EQ(Valor(d, "SEQUENCIAL_ITEM_PEDIDO"), 2);
        EXPECT_DOUBLE_EQ(Valor(d, "SEQUENCIAL_PEDIDO"), 11);
        // Drops any edit the refused tick left on the sales row before the item is saved.
        d.Q_UltimasVendas->Cancel();
        // The user returns 6 kg, less than the 12.5 kg box, and the saved weight must be what was
        // typed.
        Digita(d.DBEdit3, "6");
        d.B_Grava->Click();
    });
    ASSERT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM"), 1) << Mostrados();
    auto item = [&](const char *coluna) {
        return db.value("SELECT " + std::string(coluna) + " FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM")
            .number;
    };
    EXPECT_EQ(item("TIPO_DEVOLUCAO"), 3);
    EXPECT_EQ(item("SEQUENCIAL_ITEM_PEDIDO"), 2);
    EXPECT_EQ(item("SEQUENCIAL_PEDIDO"), 11);
    EXPECT_DOUBLE_EQ(item("VALOR_UNITARIO"), 19.5);
    EXPECT_EQ(item("CODIGO_SIF"), 1234);
    EXPECT_DOUBLE_EQ(item("PESO"), 6);
    // 6 x 4 / 20.4 is about 1.18; with 0.499 added it is 1.68 and rounds to 2.
    EXPECT_EQ(item("QUANTIDADE"), 2) << "ROUND(6 x 4 / 20.4 + 0.499) through order 11's item";
    // The ticks only chose the sale; the reopened item shows the sales again.
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_modifica, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        // The search has to run again from the saved item, as nothing is typed in this opening.
        EXPECT_EQ(d.Q_UltimasVendas->RecordCount(), 2);
        EXPECT_TRUE(d.cxGrid1DBTableView1SELECIONA->Editing());
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
}

struct PesquisaProdutoCase : casetable::NamedCase
{
    double pedidoBoletim;
    bool peloBotao; // else F3 in the box
    // Codes expected in the search window, in ascending order because the test sorts what it read.
    QStringList codigos;
};

// Product 8 ("0502") is in no order; product 9 ("0503") in order 10 but never shipped.
const PesquisaProdutoCase PesquisaProdutoCases[] = {
    {{"SoOsExpedidosNoPedido"}, 10, false, {"0501"}},
    {{"SoOsExpedidosPeloBotao"}, 10, true, {"0501"}},
    {{"TodosSemPedido"}, 0, false, {"0501", "0502", "0503"}},
};

class PesquisaDeProduto : public DialogoItem, public ::testing::WithParamInterface<PesquisaProdutoCase>
{
};

// Checks what the search offers and what it brings back, by the key and by the button. The
// report's order decides the list: shipped products of that order, or every product when there is
// none.
TEST_P(PesquisaDeProduto, F3InTheProductListsTheShippedProductsAndTheChosenOneIsTaken)
{
    const PesquisaProdutoCase &c = GetParam();
    Boletim(1, 100, c.pedidoBoletim, "P");
    // The code follows from the key: 8 gives "0502" and 9 gives "0503".
    for (int p : {8, 9})
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(p)},
                                        {"CODIGO_PRODUTO", text("050" + std::to_string(p - 6))},
                                        {"DESCRICAO", text("Produto " + std::to_string(p))},
                                        {"CODIGO_UNIDADE_MEDIDA", text("UN")}});
    // Puts product 9 in order 10 with nothing shipped, so being in the order is not enough to be
    // listed.
    db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(3)},
                                        {"SEQUENCIAL_PEDIDO", num(10)},
                                        {"SEQUENCIAL_PRODUTO", num(9)},
                                        {"QUANTIDADE_EXPEDIDO", num(0)},
                                        {"QUANTIDADE_PESO", num(0)}});
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        QStringList listados = Pesquisados("Código", Variant(QStringLiteral("0501")), [&] {
            if (c.peloBotao)
                Clica(d.SpeedButton1);
            else
                F3Em(d.DBEdit1);
        });
        // The window's own order is not under test here.
        listados.sort();
        EXPECT_EQ(listados, c.codigos);
        EXPECT_EQ(d.DBText1->Caption(), "Picanha resfriada");
        EXPECT_DOUBLE_EQ(Valor(d, "SEQUENCIAL_PRODUTO"), Produto);
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Produtos, PesquisaDeProduto, ::testing::ValuesIn(PesquisaProdutoCases),
                         casetable::CaseName);

// Opens the search twice in one dialog, first by the button and then by F3, so the second choice
// must also replace the first one's description. Reason 1 comes from the fixture. The lists are
// compared unsorted, so their order counts too.
TEST_F(DialogoItem, ReasonSearchListsActiveReasonsAndTheChosenOneIsDescribed)
{
    Boletim(1, 100, 10, "P");
    db.insert("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA",
              {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(2)}, {"DESCRICAO", text("Vencido")}, {"ATIVO", num(1)}});
    db.insert("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA",
              {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(3)}, {"DESCRICAO", text("Antigo")}, {"ATIVO", num(0)}});
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        EXPECT_EQ(Pesquisados("Código", Variant(2.0), [&] { Clica(d.SpeedButton3); }),
                  QStringList({"1", "2"}))
            << "reason 3 is inactive";
        EXPECT_EQ(d.DBText4->Caption(), "Vencido");
        EXPECT_EQ(Pesquisados("Código", Variant(1.0), [&] { F3Em(d.DBEdit5); }), QStringList({"1", "2"}));
        EXPECT_EQ(d.DBText4->Caption(), "Avaria");
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
}

struct PedidoDoItemCase : casetable::NamedCase
{
    double pedido; // typed in the order panel
    // The invoice line shown beside the order; empty when the order is refused.
    std::string mensagem, nota;
};

// Order 11 belongs to customer 200.
const PedidoDoItemCase PedidoDoItemCases[] = {
    {{"DoCliente"}, 10, "", "NF - 5001 - Emissão - 15/05/2024"},
    {{"DeOutroCliente"}, 11, "Pedido inexistente ou não pertence ao Cliente 100!", ""},
};

class PedidoDoItem : public DialogoItem, public ::testing::WithParamInterface<PedidoDoItemCase>
{
};

// The report has no order, so the item's own order panel is open. An order of the customer fills
// the invoice line, while a refused one leaves the field null and the user in the box.
TEST_P(PedidoDoItem, OrderTypedInTheOrderPanelIsTheCustomersOrIsRefused)
{
    const PedidoDoItemCase &c = GetParam();
    Boletim(1, 100, 0, "P");
    Pedido(11, 1, 200);
    Nota(501, 11, 5002, "A");
    // Gives both invoices the same known date, since the caption being checked includes it.
    db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET DATA_EMISSAO = :D", {{"D", testdb::date(2024, 5, 15)}});
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        ASSERT_TRUE(d.Panel8->Visible());
        if (!c.mensagem.empty())
            dialogs.Answer(mrOk);
        Digita(d.DBEdit7, QString::number(c.pedido));
        EXPECT_EQ(Mostrados(), c.mensagem);
        EXPECT_EQ(d.DBText15->Caption().toStdString(), c.nota);
        EXPECT_EQ(d.MainTable->FieldByName("SEQUENCIAL_PEDIDO")->IsNull(), !c.mensagem.empty());
        if (!c.mensagem.empty()) {
            EXPECT_TRUE(d.DBEdit7->Focused());
        }
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Pedidos, PedidoDoItem, ::testing::ValuesIn(PedidoDoItemCases), casetable::CaseName);

// Order 11 is invoiced too but belongs to customer 200, so the list must hold just order 10. The
// null choice confirms the first row.
TEST_F(DialogoItem, OrderSearchListsTheCustomersInvoicedOrdersAndTakesTheChosenOne)
{
    Boletim(1, 100, 0, "P");
    Pedido(11, 1, 200);
    Nota(501, 11, 5002, "A");
    db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET DATA_EMISSAO = :D", {{"D", testdb::date(2024, 5, 15)}});
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        EXPECT_EQ(Pesquisados("Pedido", Variant(), [&] { F3Em(d.DBEdit7); }), QStringList({"10"}));
        EXPECT_DOUBLE_EQ(Valor(d, "SEQUENCIAL_PEDIDO"), 10);
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
}

// Leaving the product box ticks the by-order mode and moves to its quantity without a click. The
// value is 10.25 x 18.9 = 193.725, and the quantity typed as "10,25" is shown again as "10,250".
TEST_F(DialogoItem, ByOrderQuantityGivesTheReturnedValueAndShowsThreeDecimals)
{
    Boletim(1, 100, 10, "P");
    // Gives order 10's item the price the value is worked out from.
    CaixaExpedida();
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        Digita(d.DBEdit1, "0501");
        ASSERT_TRUE(d.CheckPedido->Checked()) << "product and reason known: by order";
        EXPECT_TRUE(d.DBEdit6->Focused());
        Digita(d.DBEdit6, "10,25");
        EXPECT_DOUBLE_EQ(Valor(d, "VALOR_TOTAL"), 10.25 * 18.9);
        EXPECT_EQ(d.DBEdit6->Text(), "10,250");
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
}

// Going back into the product box may mean another product, so box number, SIF and production date
// must not carry over to it.
TEST_F(DialogoItem, EnteringTheProductOfANewItemForgetsTheBoxOfAnother)
{
    Boletim(1, 100, 10, "P");
    CaixaExpedida();
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](TF_BoletimOcorrenciaDetalheProduto &d) {
        Digita(d.DBEdit1, "0501");
        Clica(d.CheckEtiqueta);
        Digita(d.DBEdit2, "4100007");
        // Proves the tag filled the fields first; otherwise the null checks below would pass
        // without anything having been cleared.
        ASSERT_EQ(Valor(d, "CODIGO_SIF"), 1234);
        d.DBEdit1->SetFocus();
        ProcessPending();
        for (const char *campo : {"NUMERO_CAIXA", "CODIGO_SIF", "DATA_PRODUCAO"})
            EXPECT_TRUE(d.MainTable->FieldByName(campo)->IsNull()) << campo;
        d.MainTable->Cancel();
        d.B_Sair->Click();
    });
}

} // namespace
