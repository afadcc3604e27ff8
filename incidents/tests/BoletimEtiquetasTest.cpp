// The tags picked for re-invoicing, through the list's change button and the
// record window's item buttons: the boxes the fill offers, the tag dialog's
// selection buttons and save, the items the database makes of the ticks,
// the private work table, and the add and change branches around them.

#include "RefaturamentoFixture.h"

#include "BoletimEtiquetas.h"
#include "BoletimRefaturamentoSQL.h"
#include "FalhaNaEscrita.h"
#include "CaseTable.h"
#include "ComandoBoletim.h"
#include "U_PesquisaGlobal5.h"
#include "U_BoletimOcorrenciaDetalheProduto.h"
#include "U_BoletimOcorrenciaDetalheProdutoRefaturamento.h"
#include "U_BoletimOcorrenciaDetalheRecepcao.h"

#include "DBCtrls.h"
#include "DataSetModel.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "U_RotinasInterface.h"
#include "cxGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <optional>

namespace {

using testdb::num;
using testdb::text;
using Etiquetas = TF_BoletimOcorrenciaDetalheProdutoRefaturamento;

// Sets up one report, one order and five boxes, and drives the tag dialog the way a user would: a
// test prepares rows, opens the dialog through NoDialogo, ticks with Marca or the selection
// buttons, and then reads the result back from the tables. Box k uses k as its key in both box
// tables and 4100000 + k as its number, so helpers and expectations can name a box by k alone.
// Lista shows what the dialog lists, MarcadasNaTabela what is written in the work table; the two
// differ while ticks are cached.
class EtiquetasDaJanela : public RefaturamentoFixture
{
public:
    // Company 1 traces tags; report 1 re-invoices order 10 (number 777),
    // whose order item 1 shipped five boxes 4100001..4100005 of 11 to 15 kg.
    EtiquetasDaJanela()
    {
        // The number 777 differs from the key 10, so a message that names the order shows which of
        // the two it used.
        db.exec("UPDATE TELVO_VEN.PEDIDO SET NUMERO_PEDIDO = 777 WHERE SEQUENCIAL_PEDIDO = 10");
        // The two prices differ on purpose: an item saved with 9.5 took the invoicing price, one
        // with 10 the plain price. There is no WHERE, so this reaches the order items present now;
        // those a test inserts later do not get these values.
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 5, VALOR_UNITARIO = 10, "
                "VALOR_UNITARIO_FATURAMENTO = 9.5, UNIDADE_MEDIDA_FATURAMENTO = 'KG'");
        // Unequal weights make a sum tell which boxes went into it: boxes 1 and 3 give 11 + 13 =
        // 24, boxes 3, 4 and 5 give 42, all five give 65.
        for (int k = 1; k <= 5; ++k)
            Caixa(k, 1, 10 + k);
    }

    // Shipped box k of an order item, free, with its production box k.
    void Caixa(int k, double itemPedido, double peso)
    {
        // The report item column is left out, which is what makes the box free; ItemComCaixas
        // fills it to give the box an owner.
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", num(k)},
                                                 {"SEQUENCIAL_ITEM_PEDIDO", num(itemPedido)},
                                                 {"SEQUENCIAL_PRODUTO", num(Produto)},
                                                 {"NUMERO_CAIXA", num(4100000 + k)},
                                                 {"PESO", num(peso)},
                                                 {"QUANTIDADE", num(1)}});
        // ID_ITEM_PEDIDO_LOTE ties the production row to the shipped one. Both keys are k, which
        // OutroPega relies on when it ticks by ID_LOTE_ENTRADA.
        db.insert("TELVO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", num(k)},
                                             {"NUMERO_CAIXA", num(4100000 + k)},
                                             {"CODIGO_SIF", num(1234)},
                                             {"PESO", num(peso)},
                                             {"QUANTIDADE", num(1)},
                                             {"SEQUENCIAL_PRODUTO", num(Produto)},
                                             {"ID_ITEM_PEDIDO_LOTE", num(k)}});
    }

    // Item `id` of report 1 for customer 200 holding boxes `caixas`.
    void ItemComCaixas(double id, std::initializer_list<int> caixas, double boletim = 1)
    {
        // The item row is made first, then given its customer, and only then do boxes point to it.
        ItemBoletim(id, boletim, 1, 0);
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET CLIENTE_DESTINO_REFATURAMENTO = 200 "
                "WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM = :I",
                {{"I", num(id)}});
        // An empty list leaves an item without boxes, which the empty work list test uses to have
        // something to change.
        for (int k : caixas)
            db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO_LOTE SET ID_BOLETIM_OCORRENCIA_DEV_ITEM = :I "
                    "WHERE ID_ITEM_PEDIDO_LOTE = :K",
                    {{"I", num(id)}, {"K", num(k)}});
    }

    // Box k came back through a reception of report `boletim`.
    void Recebida(int k, double boletim)
    {
        // Each call makes a reception of its own with key 100 + k, so one test can receive several
        // boxes, but the same k twice would repeat the key.
        db.insert("TELVO_VEN.LOTE_DEVOLUCAO",
                  {{"ID_LOTE_DEVOLUCAO", num(100 + k)}, {"ID_BOLETIM_OCORRENCIA_DEV", num(boletim)}});
        // The box is matched by its number here, not by its row key. Entry form L is the one a
        // test rewrites to M to get a return without tags.
        db.insert("TELVO_VEN.ITEM_LOTE_DEVOLUCAO", {{"ID_ITEM_LOTE_DEVOLUCAO", num(100 + k)},
                                                    {"ID_LOTE_DEVOLUCAO", num(100 + k)},
                                                    {"NUMERO_CAIXA", num(4100000 + k)},
                                                    {"FORMA_ENTRADA", text("L")}});
    }

    // Clicks `botao` of the record window on report 1 and runs `acao` in the
    // tag dialog it opens.
    void NoDialogo(TButton *TF_BoletimOcorrenciaDetalhe::*botao, const std::function<void(Etiquetas &)> &acao)
    {
        // The step is queued before the click because the dialog is modal: the click does not
        // return until the dialog has closed. The cast to a reference throws if another form
        // opens, so a wrong dialog cannot pass for the tag dialog.
        Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
            ModalScript dialogo;
            dialogo.Then([&](TForm &f) { acao(dynamic_cast<Etiquetas &>(f)); });
            Clica(j.*botao);
            // The script's step is used up when a modal form runs it; one still pending means that
            // the click opened nothing.
            EXPECT_EQ(dialogo.Pending(), 0) << "the tag dialog opened";
            Sai(j);
        });
    }

    // The work list's boxes by number, with their ticks as listed.
    static std::map<int, int> Lista(Etiquetas &d)
    {
        // Reads the dialog's dataset rather than the table, so ticks still in the cache are
        // included. The walk leaves the dataset's cursor at the end. Number 4100003 comes out as
        // key 3.
        std::map<int, int> out;
        TDataSet *lista = d.cxGrid1DBTableEtiqueta->DataSource()->DataSet();
        for (lista->First(); !lista->Eof(); lista->Next())
            out[int(lista->FieldByName(QStringLiteral("NUMERO_CAIXA"))->AsFloat()) - 4100000] =
                int(lista->FieldByName(QStringLiteral("SELECIONADO"))->AsFloat());
        return out;
    }

    // Ticks or unticks the box in display row `linha`, as a click on its tick does.
    static void Marca(Etiquetas &d, int linha, bool marcada)
    {
        // Rows are display rows, group headings included. With a single product, row 0 is the
        // heading and, while all five boxes are listed, row k is box k.
        TcxGridDBTableView *v = d.cxGrid1DBTableEtiqueta;
        const int coluna = v->ModelIndexOf(v->GetColumnByFieldName(QStringLiteral("SELECIONADO")));
        // A heading has no tick to set. A failed ASSERT leaves only this helper, so the test
        // itself would carry on.
        ASSERT_FALSE(v->IsGroupRow(linha));
        // Goes through the grid's model with the check state role, so the change takes the grid's
        // own path to the dataset instead of being written to the field directly.
        ASSERT_TRUE(v->Model()->setData(v->Model()->index(linha, coluna),
                                        marcada ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
        ProcessPending();
    }

    // Counts in the work table as this session sees it. Ticks that are only in the list's cache
    // are not counted, which is how tests tell a cached tick from a written one.
    std::int64_t MarcadasNaTabela()
    {
        return db.count("TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO", "SELECIONADO = 1");
    }
    // Limited to report 1, so items that a test gives to other reports do not disturb the count.
    std::int64_t Itens()
    {
        return db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM", "ID_BOLETIM_OCORRENCIA_DEV = 1");
    }
    // Returns the key of the report item that holds box k, with 0 standing for null, that is, a
    // free box.
    double ItemDaCaixa(int k)
    {
        const auto v = db.value("SELECT ID_BOLETIM_OCORRENCIA_DEV_ITEM FROM TELVO_VEN.ITEM_PEDIDO_LOTE "
                                "WHERE ID_ITEM_PEDIDO_LOTE = :K",
                                {{"K", num(k)}});
        return v.isNull() ? 0 : v.number;
    }
};

// The five boxes cover the cases of the fill: 1 and 2 are held by the item being changed, 3 by an
// item of another report, 4 was received on a report of this order, and 5 on a report of a
// different order.
TEST_F(EtiquetasDaJanela, FillOffersFreeBoxesAndTheItemsOwnTickedNeverAReceivedOne)
{
    ItemComCaixas(1, {1, 2});
    Boletim(2, 100, 10, "P");
    ItemComCaixas(2, {3}, 2);
    Recebida(4, 2);
    // A box of the same number received on another order's report still counts as free.
    Pedido(20, 1, 100);
    Boletim(3, 100, 20, "P");
    Recebida(5, 3);
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_modifica, [&](Etiquetas &d) {
        // Box 3 belongs to another report's item, box 4 came back through a report of the order.
        EXPECT_EQ(Lista(d), (std::map<int, int>{{1, 1}, {2, 1}, {5, 0}}));
        // On a change the customer belongs to the existing item and is locked.
        EXPECT_FALSE(d.Edt_Cliente->isEnabled());
        EXPECT_EQ(d.Edt_Cliente->Text(), "200");
        EXPECT_EQ(d.Lb_Cliente->Caption(), "Maria Ltda");
        EXPECT_EQ(d.Edt_motivo->Text(), "1");
        d.B_Sair->Click();
    });
    // Adding has no item of its own, so boxes 1 and 2 now count as taken by item 1 and drop out.
    // Only box 5 is left, unticked.
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](Etiquetas &d) {
        EXPECT_EQ(Lista(d), (std::map<int, int>{{5, 0}}));
        // For a new item the customer starts open and empty, while the reason already comes
        // filled.
        EXPECT_TRUE(d.Edt_Cliente->isEnabled());
        EXPECT_EQ(d.Edt_Cliente->Text(), "");
        EXPECT_EQ(d.Edt_motivo->Text(), "1");
        EXPECT_EQ(d.Lb_motivo->Caption(), "Avaria");
        d.B_Sair->Click();
    });
}

TEST_F(EtiquetasDaJanela, DialogGroupsByProductWithTheWeightSumExpanded)
{
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](Etiquetas &d) {
        TcxGridDBTableView *v = d.cxGrid1DBTableEtiqueta;
        // One product heading and its five boxes; a collapsed group would show only the heading.
        ASSERT_EQ(v->RowCount(), 6);
        EXPECT_TRUE(v->IsGroupRow(0));
        // The heading's weight is 11 + 12 + 13 + 14 + 15 = 65, shown with three decimals.
        EXPECT_EQ(v->Model()->index(0, 0).data().toString(), "Código Produto : 0501 (5)    Peso: 65,000");
        // The column the rows are grouped by is hidden, since the heading already shows its value.
        EXPECT_FALSE(v->GetColumnByFieldName(QStringLiteral("CODIGO_PRODUTO"))->Visible());
        EXPECT_FALSE(d.B_Novo->isVisible());
        d.B_Sair->Click();
    });
}

// Covers both ways into a search, the button for the reason and F3 for the customer, with the
// dialog expected to show the name that goes with the chosen code.
TEST_F(EtiquetasDaJanela, ReasonAndCustomerSearchesFillTheBoxesAndTheirNames)
{
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](Etiquetas &d) {
        ModalScript pesquisa;
        pesquisa.Then([&](TForm &) {
            EXPECT_EQ(ValoresDaPesquisa(QStringLiteral("Descrição")), (QStringList{"Avaria"}));
            F_PesquisaGlobal5->B_OK->Click();
        });
        // The dialog opens with the reason already filled, so it is cleared first; otherwise the 1
        // checked below could be the initial value and not the search's choice.
        d.Edt_motivo->SetText({});
        Clica(d.b_motivo);
        EXPECT_EQ(d.Edt_motivo->Text(), "1");
        EXPECT_EQ(d.Lb_motivo->Caption(), "Avaria");
        // Queued only after the first search has run its step, since both searches use the same
        // script.
        pesquisa.Then([&](TForm &) {
            TQuery &q = F_PesquisaGlobal5->Query;
            // Moves to the row of customer 200 before OK, because OK takes the search's current
            // row.
            ASSERT_TRUE(q.Locate(QStringLiteral("Código"), Variant(200.0)));
            F_PesquisaGlobal5->B_OK->Click();
        });
        // F3 acts on the focused field, so the focus must be on the customer before the key is
        // pressed.
        d.Edt_Cliente->SetFocus();
        PressKey(Qt::Key_F3);
        ProcessPending();
        EXPECT_EQ(d.Edt_Cliente->Text(), "200");
        EXPECT_EQ(d.Lb_Cliente->Caption(), "Maria Ltda");
        d.B_Sair->Click();
    });
}

// F3 opens a search only while its button is enabled, as in the header's
// fields; the test disables the button the dialog leaves enabled.
TEST_F(EtiquetasDaJanela, F3SearchesOnlyWhileTheButtonIsEnabled)
{
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](Etiquetas &d) {
        ModalScript pesquisa;
        // This one step serves as the detector: it stays pending as long as no search opens, and
        // is used up by the first one that does.
        pesquisa.Then([](TForm &) { F_PesquisaGlobal5->B_OK->Click(); });
        for (TSpeedButton *b : {d.b_motivo, d.b_cliente})
            b->SetEnabled(false);
        for (TEdit *campo : {d.Edt_motivo, d.Edt_Cliente}) {
            campo->SetFocus();
            PressKey(Qt::Key_F3);
            ProcessPending();
        }
        EXPECT_EQ(pesquisa.Pending(), 1) << "no search while the buttons are disabled";
        // The focus is still on the customer field, the last one in the loop, so the same key now
        // opens its search.
        d.b_cliente->SetEnabled(true);
        PressKey(Qt::Key_F3);
        ProcessPending();
        EXPECT_EQ(pesquisa.Pending(), 0);
        d.B_Sair->Click();
    });
}

// What is typed before a save that must be refused, and the message expected. An empty motivo or
// cliente means that the field is cleared, and itemDoCliente puts an item for customer 200 in the
// report beforehand.
struct RecusaEtiquetaCase : casetable::NamedCase
{
    const char *motivo, *cliente;
    bool itemDoCliente;
    const char *mensagem;
};

const RecusaEtiquetaCase RecusaEtiquetaCases[] = {
    {{"SemMotivo"}, "", "200", false, "É necessário informar o Motivo da Devolução!"},
    {{"SemCliente"}, "1", "", false, "É necessário informar o cliente para o Refaturamento!"},
    {{"ItemDoClienteComOMotivo"},
     "1",
     "200",
     true,
     "Atenção! Não foi possível incluir as etiquetas pois já existe um item cadastrado para este cliente com "
     "este mesmo motivo! Efetue a alteração do item para incluir as etiquetas!"},
};

class RecusaEtiqueta : public EtiquetasDaJanela, public ::testing::WithParamInterface<RecusaEtiquetaCase>
{
};

TEST_P(RecusaEtiqueta, SaveRefusesAndKeepsTheDialogWithItsTicks)
{
    const RecusaEtiquetaCase &c = GetParam();
    // With this item holding box 1, the add list starts at box 2. Row 1 is a box in either case,
    // so the tick below works for all the cases.
    if (c.itemDoCliente)
        ItemComCaixas(1, {1});
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](Etiquetas &d) {
        Marca(d, 1, true);
        // Clearing matters for the reason, which the dialog fills by itself; leaving it alone
        // would not test a missing reason.
        for (auto [campo, texto] :
             {std::pair<TEdit *, const char *>{d.Edt_motivo, c.motivo}, {d.Edt_Cliente, c.cliente}})
            *texto ? Digita(campo, QString::fromUtf8(texto)) : Apaga(campo);
        // The answer is queued before the click, as the message box is modal and would wait for
        // it.
        dialogs.Answer(mrOk);
        Clica(d.B_Grava);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(dialogs.Texts().back().toStdString(), c.mensagem);
        // Closing drops the ticks not saved.
        dialogs.Answer(mrNo);
        d.B_Sair->Click();
    });
    // The refused save wrote no tick, and closing with No did not write it either.
    EXPECT_EQ(MarcadasNaTabela(), 0);
    // Only the item the case set up may exist; in the other cases the report stays without items.
    EXPECT_EQ(Itens(), c.itemDoCliente ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Recusas, RecusaEtiqueta, ::testing::ValuesIn(RecusaEtiquetaCases),
                         casetable::CaseName);

// Follows the ticks through the whole chain: saved into an item, offered again by a change, and
// received by the reception.
TEST_F(EtiquetasDaJanela, SavingTicksMakesTheItemThatTheNextFillAndTheReceptionFind)
{
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](Etiquetas &d) {
        Marca(d, 1, true);
        Marca(d, 3, true);
        Digita(d.Edt_Cliente, QStringLiteral("200"));
        EXPECT_EQ(d.Lb_Cliente->Caption(), "Maria Ltda");
        Clica(d.B_Grava);
    });
    // An ASSERT, because the query below reads the item without a WHERE and needs exactly one row
    // to be meaningful.
    ASSERT_EQ(Itens(), 1);
    const double item =
        db.value("SELECT ID_BOLETIM_OCORRENCIA_DEV_ITEM FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM").number;
    // One count checks all the columns together. Boxes 1 and 3 give weight 11 + 13 = 24 and
    // quantity 1 + 1 = 2, and the price is the invoicing 9.5, not the plain 10.
    EXPECT_EQ(
        db.count(
            "TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
            "CLIENTE_DESTINO_REFATURAMENTO = 200 AND CODIGO_MOTIVO_DEVOLUCAO_VENDA = 1 AND PESO = 24 "
            "AND QUANTIDADE = 2 AND TIPO_DEVOLUCAO = 2 AND VALOR_UNITARIO = 9.5 AND SEQUENCIAL_PEDIDO = 10 "
            "AND SEQUENCIAL_ITEM_PEDIDO = 1 AND CODIGO_UNIDADE_MEDIDA = 'KG' AND SEQUENCIAL_PRODUTO = 7 "
            "AND DATA = TRUNC(SYSDATE)"),
        1);
    EXPECT_EQ(ItemDaCaixa(1), item);
    EXPECT_EQ(ItemDaCaixa(3), item);
    // Box 2 was listed but not ticked, so it must stay free.
    EXPECT_EQ(ItemDaCaixa(2), 0);
    // The change's fill offers them ticked; the reception receives them.
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        EXPECT_EQ(j.Q_boletim_ocorrencia_dev_item->RecordCount(), 1);
        {
            ModalScript dialogo;
            dialogo.Then([&](TForm &f) {
                EXPECT_EQ(Lista(dynamic_cast<Etiquetas &>(f)),
                          (std::map<int, int>{{1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 0}}));
                dynamic_cast<Etiquetas &>(f).B_Sair->Click();
            });
            Clica(j.b_modifica);
        }
        Recebe(j);
        Sai(j);
    });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_LOTE_DEVOLUCAO", "NUMERO_CAIXA IN (4100001, 4100003)"), 2);
    // The line above finds the two ticked boxes; the total of 2 shows that no other box came in
    // with them.
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_LOTE_DEVOLUCAO"), 2);
}

// Inverting changes the list in memory, unlike the buttons that select or clear all, which write
// to the table at once.
TEST_F(EtiquetasDaJanela, InvertingTwoOfFiveWritesNothingUntilSaved)
{
    ItemComCaixas(1, {1, 2});
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_modifica, [&](Etiquetas &d) {
        Clica(d.b_InverterSelecao);
        EXPECT_EQ(Lista(d), (std::map<int, int>{{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}}));
        // The table still holds the two ticks of the fill, while the list already shows three
        // other boxes ticked.
        EXPECT_EQ(MarcadasNaTabela(), 2) << "the ticks wait in the list's cache";
        EXPECT_EQ(ItemDaCaixa(1), 1);
        Clica(d.B_Grava);
    });
    // The item keeps its reason and customer and now holds the three others.
    ASSERT_EQ(Itens(), 1);
    for (int k : {3, 4, 5})
        EXPECT_EQ(ItemDaCaixa(k), 1) << "box " << k;
    // The save also frees the boxes that lost their tick, instead of just adding the new ones.
    for (int k : {1, 2})
        EXPECT_EQ(ItemDaCaixa(k), 0) << "box " << k;
    // The weight and quantity are worked out again from the new boxes: 13 + 14 + 15 = 42, and
    // three boxes.
    EXPECT_EQ(db.value("SELECT PESO FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM").number, 42);
    EXPECT_EQ(db.value("SELECT QUANTIDADE FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM").number, 3);
}

// An item left with no ticked box is removed on save rather than kept empty, and its boxes become
// free.
TEST_F(EtiquetasDaJanela, UntickingEveryBoxOfAnItemDeletesIt)
{
    ItemComCaixas(1, {1, 2});
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_modifica, [&](Etiquetas &d) {
        Clica(d.b_DesmarcarTodos);
        EXPECT_EQ(MarcadasNaTabela(), 0) << "written at once";
        Clica(d.B_Grava);
    });
    EXPECT_EQ(Itens(), 0);
    EXPECT_EQ(ItemDaCaixa(1), 0);
}

// Writing the ticks and making the item are separate steps: the button does the first, only the
// save does the second, so leaving without saving keeps five ticks and no item.
TEST_F(EtiquetasDaJanela, SelectingAllThenClosingKeepsTheTicksAndMakesNoItem)
{
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](Etiquetas &d) {
        Clica(d.b_SelecionarTodos);
        EXPECT_EQ(MarcadasNaTabela(), 5) << "written at once";
        EXPECT_EQ(Lista(d), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
        EXPECT_EQ(d.cxGrid1DBTableEtiqueta->RowCount(), 6) << "groups expanded";
        // Cancel drops just an edit pending in the list. The ticks are already in the table, so
        // the count after closing is still 5.
        d.cxGrid1DBTableEtiqueta->DataSource()->DataSet()->Cancel();
        d.B_Sair->Click();
    });
    EXPECT_EQ(MarcadasNaTabela(), 5);
    EXPECT_EQ(Itens(), 0);
}

// Each connection sees only its own work rows, which outlive its commits.
TEST_F(EtiquetasDaJanela, TwoConnectionsFillingAtOnceKeepTheirOwnLists)
{
    // Gives the other session an order with a single box, number 6, so the sizes 1 and 5 tell the
    // two lists apart.
    Pedido(20, 1, 100);
    db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(2)},
                                        {"SEQUENCIAL_PEDIDO", num(20)},
                                        {"SEQUENCIAL_PRODUTO", num(Produto)}});
    Caixa(6, 2, 20);
    Boletim(2, 100, 20, "P", Passos{.refat = 1});
    db.addUser("OUTRO", "Senha");
    auto outra = db.connect("OUTRO", "Senha");
    // Runs the same fill statement as the dialog on a connection of the caller's choice. The null
    // item and null customer make it the fill of a new item.
    auto preenche = [](dbserver::Connection &c, double boletim, double pedido) {
        auto s = c.prepare(boletim::SqlInsereTemp().toStdString());
        s->bind("SELECIONADO", num(0));
        s->bind("ID_BOLETIM_OCORRENCIA_DEV", num(boletim));
        s->bind("ID_BOLETIM_OCORRENCIA_DEV_ITEM", dbserver::Value::null());
        s->bind("SEQUENCIAL_PEDIDO", num(pedido));
        s->bind("CODIGO_MOTIVO_DEVOLUCAO", num(1));
        s->bind("CODIGO_CLIENTE_DESTINO", dbserver::Value::null());
        s->execute();
    };
    // Counts on the connection passed in, since the result depends on which session asks.
    auto linhas = [](dbserver::Connection &c) {
        auto s = c.prepare("SELECT COUNT(*) FROM TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO");
        s->execute();
        s->next();
        return s->value(0).number;
    };
    // The other session fills first, so the dialog's fill runs while foreign work rows exist; a
    // shared table would give six rows below instead of five.
    preenche(*outra, 2, 20);
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](Etiquetas &d) {
        EXPECT_EQ(Lista(d).size(), 5u);
        d.B_Sair->Click();
    });
    // The record window's order query keeps its read open while the list
    // lives; with it gone the other session's block writes at once.
    lista.reset();
    EXPECT_EQ(db.count("TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO"), 5);
    EXPECT_EQ(linhas(*outra), 1);
    // Filling again in the other session must replace or add rows only there; this session's five
    // are counted once more after it.
    preenche(*outra, 2, 20);
    EXPECT_EQ(db.count("TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO"), 5);
}

// The reason and destination given to the ticks go with the failing
// routine: they are one unit.
TEST_F(EtiquetasDaJanela, ItemCreationFailingKeepsTheTicksWritten)
{
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](Etiquetas &d) {
        Marca(d, 1, true);
        Digita(d.Edt_Cliente, QStringLiteral("200"));
        // The item's key is taken: the routine fails after the ticks were saved.
        db.exec("DROP SEQUENCE TELVO_VEN.SQ_BOLETIM_OCORRENCIA_DEV_ITEM");
        // The handler is called directly, not through a click, so that the exception reaches this
        // test.
        EXPECT_ANY_THROW(d.B_GravaClick(d.B_Grava));
    });
    // The tick was saved before the unit that makes the item began, so it survives the failure.
    EXPECT_EQ(MarcadasNaTabela(), 1);
    // The customer is written to the work rows inside the failing unit and goes back with it.
    EXPECT_EQ(db.count("TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO", "CODIGO_CLIENTE_DESTINO = 200"), 0);
    EXPECT_EQ(Itens(), 0);
}

// ---- the save's unit: a write failing anywhere leaves every table as before

constexpr int EscritasDasEtiquetas = 4;

TEST_F(EtiquetasDaJanela, TheFaultWalkCoversEveryWriteOfTheSave)
{
    // Counts the writes of a save that succeeds and compares them with the constant that sizes the
    // fault cases below. A save that gains or loses a write fails here, a reminder to change the
    // constant so that the new write is also made to fail.
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](Etiquetas &d) {
        Marca(d, 1, true);
        Marca(d, 3, true);
        Digita(d.Edt_Cliente, QStringLiteral("200"));
        EXPECT_EQ(EscritasDa(db, [&] { Clica(d.B_Grava); }), EscritasDasEtiquetas);
    });
    EXPECT_EQ(Itens(), 1);
}

using FalhaNasEtiquetas = FalhaEm<EtiquetasDaJanela>;

TEST_P(FalhaNasEtiquetas, LeavesEveryTableAsBeforeAndShowsTheError)
{
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](Etiquetas &d) {
        Marca(d, 1, true);
        Marca(d, 3, true);
        Digita(d.Edt_Cliente, QStringLiteral("200"));
        dialogs.Answer(mrOk);
        // The same ticks and customer as in the counted save, so the write numbers of the cases
        // match the writes counted there.
        ConfereUnidade(db, GetParam(), [&] { Clica(d.B_Grava); });
    });
    EXPECT_TRUE(dialogs.Texts().last().contains(QStringLiteral("falha injetada")))
        << dialogs.Texts().last().toStdString();
    // No item and no owned box: neither half of the save may remain without the other.
    EXPECT_EQ(Itens(), 0);
    for (int k : {1, 3})
        EXPECT_EQ(ItemDaCaixa(k), 0) << "box " << k;
}

INSTANTIATE_TEST_SUITE_P(Escritas, FalhaNasEtiquetas, ::testing::ValuesIn(FalhasAte(EscritasDasEtiquetas)),
                         casetable::CaseName);

// ---- two users picking on one order

class EtiquetasDeDoisUsuarios : public EtiquetasDaJanela
{
public:
    // The other user works on the same database but through a session of its own, and so with its
    // own work rows.
    EtiquetasDeDoisUsuarios() : outro(db) {}

    // The other user picks box k of order 10 for a new item of the report,
    // customer 300, through the same save, in its own session.
    void OutroPega(int k)
    {
        LeAteOFim(Janela());
        // Follows the dialog's own order: fill the work list, tick, then save. All three run on
        // the other user's connection, because the work rows are visible only to the session that
        // made them.
        boletim::ExecutaBoletim(&outro.banco, boletim::SqlInsereTemp(),
                                {{"SELECIONADO", Variant(0.0)},
                                 {"ID_BOLETIM_OCORRENCIA_DEV", Variant(1.0)},
                                 {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", Variant()},
                                 {"SEQUENCIAL_PEDIDO", Variant(10.0)},
                                 {"CODIGO_MOTIVO_DEVOLUCAO", Variant(1.0)},
                                 {"CODIGO_CLIENTE_DESTINO", Variant()}});
        // ID_LOTE_ENTRADA equals k only because Caixa gives both box rows the same key.
        boletim::ExecutaBoletim(
            &outro.banco,
            QStringLiteral("UPDATE TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO SET SELECIONADO = 1 "
                           "WHERE ID_LOTE_ENTRADA = :K"),
            {{"K", Variant(double(k))}});
        // An empty result means that no box was refused, so box k has to be free when this is
        // called.
        EXPECT_TRUE(
            boletim::IncluiEtiquetasMarcadas({1, Variant(), Variant(1.0), Variant(300.0)}, &outro.banco)
                .isEmpty());
    }

    // Customer 300 marks the other user's item; the items of the user in the window go to 200.
    double ItemDoOutro()
    {
        return db
            .value("SELECT ID_BOLETIM_OCORRENCIA_DEV_ITEM FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM "
                   "WHERE CLIENTE_DESTINO_REFATURAMENTO = 300")
            .number;
    }

    OutroUsuario outro;
};

// A box the other user took while this one ticked it stays theirs; the rest
// is saved and the user is told which box was not.
TEST_F(EtiquetasDeDoisUsuarios, ABoxTakenMeanwhileStaysTheOtherUsersAndIsNamed)
{
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_adiciona, [&](Etiquetas &d) {
        Marca(d, 1, true);
        Marca(d, 3, true);
        Digita(d.Edt_Cliente, QStringLiteral("200"));
        // The timing is the point: box 3 is taken after it was ticked here and before the save, so
        // the list on screen is already out of date.
        OutroPega(3);
        dialogs.Answer(mrOk);
        Clica(d.B_Grava);
    });
    EXPECT_EQ(dialogs.Texts().last(), boletim::MensagemEtiquetasTomadas({QStringLiteral("4100003")}));
    // One item for each user: the loss of box 3 does not stop the item for box 1.
    ASSERT_EQ(Itens(), 2);
    EXPECT_GT(ItemDaCaixa(1), 0);
    EXPECT_NE(ItemDaCaixa(1), ItemDoOutro());
    EXPECT_EQ(ItemDaCaixa(3), ItemDoOutro());
    // Only box 1 counts, 11 kg; a weight of 24 would mean that box 3 was still added in.
    EXPECT_EQ(db.value("SELECT PESO FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM WHERE "
                       "CLIENTE_DESTINO_REFATURAMENTO = 200")
                  .number,
              11);
}

// Unticking a box frees only the box of the item being changed: a box the
// other user took meanwhile is not this user's to free.
TEST_F(EtiquetasDeDoisUsuarios, UntickingFreesOnlyTheChangedItemsOwnBoxes)
{
    // Past the keys the other user's new item takes.
    ItemComCaixas(900, {1, 2});
    NoDialogo(&TF_BoletimOcorrenciaDetalhe::b_modifica, [&](Etiquetas &d) {
        EXPECT_EQ(Lista(d), (std::map<int, int>{{1, 1}, {2, 1}, {3, 0}, {4, 0}, {5, 0}}));
        Marca(d, 2, false);
        // Box 4 was free and unticked when the list was filled. At the save it is still unticked
        // here but now has an owner, so freeing all unticked boxes would take it from the other
        // user.
        OutroPega(4);
        Clica(d.B_Grava);
    });
    EXPECT_EQ(ItemDaCaixa(1), 900);
    EXPECT_EQ(ItemDaCaixa(2), 0);
    EXPECT_EQ(ItemDaCaixa(4), ItemDoOutro());
    // Keeps the comparison above from passing with 0 on both sides.
    EXPECT_GT(ItemDoOutro(), 0);
}

// The button that starts the fill, and the order as the message is expected to name it.
struct SemEtiquetaCase : casetable::NamedCase
{
    TButton *TF_BoletimOcorrenciaDetalhe::*botao;
    const char *pedido;
};

// Adding names the order by its key, changing by its number; the fixture sets them to 10 and 777
// so they cannot be confused.
const SemEtiquetaCase SemEtiquetaCases[] = {
    {{"IncluirMostraAChaveDoPedido"}, &TF_BoletimOcorrenciaDetalhe::b_adiciona, "10"},
    {{"AlterarMostraONumeroDoPedido"}, &TF_BoletimOcorrenciaDetalhe::b_modifica, "777"},
};

class SemEtiqueta : public EtiquetasDaJanela, public ::testing::WithParamInterface<SemEtiquetaCase>
{
};

TEST_P(SemEtiqueta, EmptyWorkListNamesTheOrder)
{
    const SemEtiquetaCase &c = GetParam();
    // The change button needs an item to act on; this one has no boxes, so it adds nothing to the
    // list.
    ItemComCaixas(1, {});
    // Without production rows the fill finds no box, although the shipped rows are still there.
    db.exec("DELETE FROM TELVO_PCP.LOTE_ENTRADA");
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrOk);
        // No script is queued, since the message is expected in place of the tag dialog.
        Clica(j.*(c.botao));
        Sai(j);
    });
    EXPECT_TRUE(
        dialogs.Texts().contains(QStringLiteral("Não encontrado nenhuma etiqueta expedida no pedido: ") +
                                 QString::fromLatin1(c.pedido) +
                                 QStringLiteral(" Ou etiquetas já devolvidas neste ou em outro Boletim de "
                                                "Ocorrência !")))
        << Mostrados();
}

INSTANTIATE_TEST_SUITE_P(Pedido, SemEtiqueta, ::testing::ValuesIn(SemEtiquetaCases), casetable::CaseName);

// Report 2 of the same order, partial, as an earlier return.
enum class Anterior {
    // Re-invoiced and received, but with no box tied to an item: the tags were not handled.
    RefaturadoSemCaixa,
    // Re-invoiced with box 5 held by an item of report 2, so the tags were handled.
    RefaturadoComCaixa,
    // Received with box 5 entered in form L, which counts as handled by tag.
    RecebidoPorEtiqueta,
    // The same reception with its entry changed to form M: goods came back, but not by tag.
    RecebidoSemEtiqueta,
    // Neither received nor re-invoiced, so there is no earlier return that could lack its tags.
    NaoRecebido
};

struct OutroBoletimCase : casetable::NamedCase
{
    Anterior anterior;
    bool dialogoDeItem; // else the tag dialog: the earlier return's tags were handled
};

// Only the two cases of a return without tags lead to the item dialog; one that was handled by
// tag, or not received yet, keeps the tag dialog.
const OutroBoletimCase OutroBoletimCases[] = {
    {{"RefaturadoSemCaixa"}, Anterior::RefaturadoSemCaixa, true},
    {{"RefaturadoComCaixa"}, Anterior::RefaturadoComCaixa, false},
    {{"RecebidoPorEtiqueta"}, Anterior::RecebidoPorEtiqueta, false},
    {{"RecebidoSemEtiqueta"}, Anterior::RecebidoSemEtiqueta, true},
    {{"NaoRecebido"}, Anterior::NaoRecebido, false},
};

class OutroBoletim : public EtiquetasDaJanela, public ::testing::WithParamInterface<OutroBoletimCase>
{
};

TEST_P(OutroBoletim, AcceptedSecondReportFallsBackToTypedItemsWithoutHandledReturns)
{
    const OutroBoletimCase &c = GetParam();
    const bool refaturado =
        c.anterior == Anterior::RefaturadoSemCaixa || c.anterior == Anterior::RefaturadoComCaixa;
    // Every case but NaoRecebido counts as received, including the two re-invoiced ones.
    Boletim(2, 100, 10, "P", Passos{.rec = c.anterior == Anterior::NaoRecebido ? 0 : 1, .refat = refaturado});
    if (c.anterior == Anterior::RefaturadoComCaixa)
        ItemComCaixas(2, {5}, 2);
    if (c.anterior == Anterior::RecebidoPorEtiqueta || c.anterior == Anterior::RecebidoSemEtiqueta)
        Recebida(5, 2);
    // No WHERE is needed: Recebida has just made the only returned box in this test.
    if (c.anterior == Anterior::RecebidoSemEtiqueta)
        db.exec("UPDATE TELVO_VEN.ITEM_LOTE_DEVOLUCAO SET FORMA_ENTRADA = 'M'");
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // Adding saves the report first; accepting the other partial report sets xExisteOutroBO.
        dialogs.Answer(mrYes);
        // A second answer is needed only where the warning about tracing being switched off comes
        // up.
        if (c.dialogoDeItem)
            dialogs.Answer(mrOk);
        ModalScript dialogo;
        dialogo.Then([&](TForm &f) {
            // The pointer cast gives null for another form, so this checks both directions: the
            // item dialog where it is expected, and not where it is not.
            EXPECT_EQ(dynamic_cast<TF_BoletimOcorrenciaDetalheProduto *>(&f) != nullptr, c.dialogoDeItem);
            // The item dialog's new item is dropped.
            if (c.dialogoDeItem)
                dialogs.Answer(mrNo);
            // Both dialogs are closed through their common base, so one step serves all cases.
            dynamic_cast<TDetailGridBase &>(f).B_Sair->Click();
        });
        Clica(j.b_adiciona);
        Sai(j);
    });
    const QString aviso = QStringLiteral(
        "Atenção! A Rastreabilidade de etiquetas devolvidas foi desativada para este pedido, pois já existem "
        "devoluções parciais anteriores das quais não foram selecionadas/recepcionadas as etiquetas!");
    // The warning and the item dialog go together: it must appear when the tags are given up and
    // be absent otherwise.
    EXPECT_EQ(dialogs.Texts().contains(aviso), c.dialogoDeItem) << Mostrados();
}

INSTANTIATE_TEST_SUITE_P(OutroBO, OutroBoletim, ::testing::ValuesIn(OutroBoletimCases), casetable::CaseName);

// A partial report of an order shipped partly without the reader types its
// items in the item dialog.
TEST_F(EtiquetasDaJanela, PartialReportOfAnOrderWithoutReaderOpensTheItemDialog)
{
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B'");
    // Kept outside the script because the form is gone by the time the result is checked.
    bool dialogoDeItem = false;
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ModalScript dialogo;
        dialogo.Then([&](TForm &f) {
            dialogoDeItem = dynamic_cast<TF_BoletimOcorrenciaDetalheProduto *>(&f) != nullptr;
            dialogs.Answer(mrNo);
            dynamic_cast<TDetailGridBase &>(f).B_Sair->Click();
        });
        Clica(j.b_adiciona);
        Sai(j);
    });
    EXPECT_TRUE(dialogoDeItem);
    EXPECT_EQ(MarcadasNaTabela() + db.count("TELVO_VEN.TEMP_BOLETIM_REFATURAMENTO"), 0) << "no fill";
}

// An integral report of an order shipped without the reader gets its items
// by order from the database; a change adds none.
TEST_F(EtiquetasDaJanela, OrderWithoutReaderMakesTheIntegralReportsItemsOnce)
{
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPERACAO = 'I', OPERACAO_FINANCEIRA = 'F', "
            "NOTIFICACAO = TRUNC(SYSDATE)");
    // Run before the other items are inserted, so only item 1 is marked; that one is enough for
    // the whole order to be treated this way.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B'");
    // This item has no invoicing price, which is what lets the check at the end see the plain
    // price 8 used instead.
    db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(2)},
                                        {"SEQUENCIAL_PEDIDO", num(10)},
                                        {"SEQUENCIAL_PRODUTO", num(Produto)},
                                        {"QUANTIDADE_PESO", num(30)},
                                        {"QUANTIDADE_EXPEDIDO", num(3)},
                                        {"VALOR_UNITARIO", num(8)}});
    // Not shipped: no item.
    db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(3)},
                                        {"SEQUENCIAL_PEDIDO", num(10)},
                                        {"SEQUENCIAL_PRODUTO", num(Produto)},
                                        {"QUANTIDADE_EXPEDIDO", num(0)}});
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // Leaving the physical-return box of a complete integral header
        // enables the add button.
        j.chk_devolucao_fisicaExit(j.chk_devolucao_fisica);
        ASSERT_TRUE(j.b_adiciona->Enabled());
        // Items 1 and 2 were shipped and give two report items; item 3 has shipped quantity 0 and
        // gives none.
        Clica(j.b_adiciona);
        EXPECT_EQ(j.Q_boletim_ocorrencia_dev_item->RecordCount(), 2);
        // A second run would double the items to 4, so the count staying at 2 shows that the
        // change makes none.
        Clica(j.b_modifica);
        EXPECT_EQ(j.Q_boletim_ocorrencia_dev_item->RecordCount(), 2);
        Sai(j);
    });
    EXPECT_EQ(Itens(), 2);
    // Item 1 has both prices, 10 and 9.5, and the invoicing price wins. The quantity is the five
    // shipped.
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
                       "TIPO_DEVOLUCAO = 1 AND SEQUENCIAL_ITEM_PEDIDO = 1 AND PESO = 100 AND QUANTIDADE = 5 "
                       "AND VALOR_UNITARIO = 9.5 AND CODIGO_MOTIVO_DEVOLUCAO_VENDA = 1 AND "
                       "SEQUENCIAL_NOTA_SAIDA IS NULL"),
              1);
    // With no invoicing price on item 2, its plain price 8 is taken; weight and quantity come
    // straight from the order item.
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM",
                       "TIPO_DEVOLUCAO = 1 AND SEQUENCIAL_ITEM_PEDIDO = 2 AND PESO = 30 AND QUANTIDADE = 3 "
                       "AND VALOR_UNITARIO = 8"),
              1);
}

} // namespace
