// The physical reception of a report's returned tags, reached through the
// list's change button and the record window's reception button: the batch
// and its lines by source of the tag, the stock boxes the database makes of
// them, the gates of generating and undoing, the dialog's refusals and the
// re-invoicing order gate.

#include "RefaturamentoFixture.h"

#include "BoletimRecepcao.h"
#include "FalhaNaEscrita.h"

#include "CaseTable.h"
#include "U_PesquisaGlobal5.h"
#include "U_BoletimOcorrenciaDetalheRecepcao.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "U_RotinasInterface.h"
#include "UiExceptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using testdb::num;
using testdb::text;

// Base of every suite in this file, so its seed is part of their expected numbers: one picked tag
// gives one batch line, and one production box is the single LOTE_ENTRADA row left after an undo.
// A changed id, weight or box number here has to be followed through the case tables and the
// literal SQL below.
class RecepcaoDaJanela : public RefaturamentoFixture
{
public:
    // Company 1 traces tags; report 1 of order 10, re-invoiced, with item 1
    // returning tag 1 (product 7, box 4100007, 13 kg) whose production box
    // is box 1; a destination with its cold room, one inactive and one
    // without; a warehouse of company 1 and one of company 2.
    RecepcaoDaJanela()
    {
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(Substituto)},
                                        {"CODIGO_PRODUTO", text("0502")},
                                        {"DESCRICAO", text("Alcatra resfriada")},
                                        {"CODIGO_UNIDADE_MEDIDA", text("KG")}});
        // Destination 2 has a cold room but is switched off, and destination 3 is active but has
        // no cold room, so each fails for one reason alone. The dialog's refusals and the
        // destination search both depend on that separation.
        Destino(2, "Câmara desativada", 5, 0);
        Destino(3, "Sem câmara", std::nullopt, 1);
        Almoxarifado(20, "Almoxarifado da filial", 2);
        // The rows go in from the referred to the referring: the tag names report item 1, and the
        // production box names tag 1.
        ItemBoletim(1, 1, 1, 13);
        Etiqueta(1, Produto, 13, 1);
        CaixaProducao(1, Produto, 1);
    }

    // A tag shipped by order item 1 in box 4100007; `item` 0 leaves it
    // free, `capote` attaches it to another tag.
    void Etiqueta(double id, double produto, double peso, double item, double capote = 0)
    {
        // The order item and the box number are fixed, so a second call puts another tag into the
        // same box instead of opening a new one. Zero stands for NULL in the last two columns,
        // which means a real id of 0 cannot be expressed here.
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE",
                  {{"ID_ITEM_PEDIDO_LOTE", num(id)},
                   {"SEQUENCIAL_ITEM_PEDIDO", num(1)},
                   {"SEQUENCIAL_PRODUTO", num(produto)},
                   {"NUMERO_CAIXA", num(4100007)},
                   {"PESO", num(peso)},
                   {"QUANTIDADE", num(1)},
                   {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", item ? num(item) : dbserver::Value::null()},
                   {"ID_ITEM_PEDIDO_LOTE_CAPOTE", capote ? num(capote) : dbserver::Value::null()}});
    }

    // The production box of a tag, weighed at 12.9 kg, with its tares.
    void CaixaProducao(double id, double produto, double etiqueta)
    {
        // The box weighs 12.9 while its tag weighs 13, so an expected line of 13 shows that the
        // received weight is taken from the tag. The two partial tares add up to the total: 0.3 +
        // 0.5 = 0.8. ID_ITEM_LOTE_DEVOLUCAO is left out, which keeps this box out of
        // CaixasRecebidas().
        db.insert("TELVO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", num(id)},
                                             {"NUMERO_CAIXA", num(4100007)},
                                             {"CODIGO_SIF", num(1234)},
                                             {"DATA_PRODUCAO", testdb::date(2024, 5, 2)},
                                             {"PESO", num(12.9)},
                                             {"QUANTIDADE", num(1)},
                                             {"TARA_TOTAL", num(0.8)},
                                             {"TARA_EMBALAGEM", num(0.3)},
                                             {"TARA_CAIXA", num(0.5)},
                                             {"SEQUENCIAL_PRODUTO", num(produto)},
                                             {"ID_ITEM_PEDIDO_LOTE", num(etiqueta)}});
    }

    // Counts the batches of report 1 only, whereas Linhas() and CaixasRecebidas() count over all
    // reports. A test that seeds another report's batch must therefore expect that batch's line
    // and box in those two counts but not in this one.
    std::int64_t Lotes() { return db.count("TELVO_VEN.LOTE_DEVOLUCAO", "ID_BOLETIM_OCORRENCIA_DEV = 1"); }
    std::int64_t Linhas() { return db.count("TELVO_VEN.ITEM_LOTE_DEVOLUCAO"); }
    // A box made by a reception carries the id of its batch line, and this is what tells it from
    // the production box of the shipped tag in the same table.
    std::int64_t CaixasRecebidas()
    {
        return db.count("TELVO_PCP.LOTE_ENTRADA", "ID_ITEM_LOTE_DEVOLUCAO IS NOT NULL");
    }

    // The value is also written as a literal in the case table and in the UPDATE that changes the
    // box's product, so the three must change together.
    static constexpr double Substituto = 8;
};

// One pair is checked twice, against the batch line and against the stock box made from it,
// because both must carry the same product and weight.
struct LinhaEsperada
{
    double produto, peso;
};

struct FonteEtiquetaCase : casetable::NamedCase
{
    bool capote, substituto;
    // The size is an expectation too: it must equal the total number of batch lines, so an entry
    // cannot be left out just because it seems obvious.
    std::vector<LinhaEsperada> linhas; // by product
};

const FonteEtiquetaCase FonteEtiquetaCases[] = {
    {{"EtiquetaSimples"}, false, false, {{7, 13}}},
    // The attached tag of the same box is a line of its own, with its own product and weight.
    {{"EtiquetaComCapote"}, true, false, {{7, 13}, {8, 4.5}}},
    // A box holding a substitute is received under the box's product and the tag's weight.
    {{"CaixaDeProdutoSubstituto"}, false, true, {{8, 13}}},
};

class FonteEtiqueta : public RecepcaoDaJanela, public ::testing::WithParamInterface<FonteEtiquetaCase>
{
};

// The reception is driven through the window first, and the tables are read only after the window
// has been left. The checks then go from the batch header to its lines and on to the stock boxes.
TEST_P(FonteEtiqueta, ReceptionLinesAndStockBoxesFollowTheTagsSource)
{
    const FonteEtiquetaCase &c = GetParam();
    // Tag 2 is given no report item of its own and hangs from tag 1 through the capote column. Its
    // line is still expected under report item 1, so the reception has to reach it by way of the
    // tag it is attached to.
    if (c.capote)
        Etiqueta(2, Substituto, 4.5, 0, 1);
    // The group row pairs product 7 with product 8, and the box is then rewritten to product 8
    // while its tag stays on product 7. The expected line {8, 13} thus mixes two sources: the 8
    // comes from the box and the 13 from the tag, not the box's 12.9.
    if (c.substituto) {
        db.insert("TELVO_VEN.GRUPO_PRODUTO",
                  {{"SEQUENCIAL_PRODUTO", num(Produto)}, {"PRODUTO_SUBSTITUIDO", num(Substituto)}});
        db.exec("UPDATE TELVO_PCP.LOTE_ENTRADA SET SEQUENCIAL_PRODUTO = 8 WHERE ID_LOTE_ENTRADA = 1");
    }
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // A failing ASSERT returns from the lambda only, not from the test, and it would skip the
        // Sai() below.
        ASSERT_TRUE(j.b_RecepcaoFisica->isVisibleTo(&j));
        Recebe(j);
        // One button serves both directions, and its hint tells which one comes next: once the
        // reception exists, the next click undoes it.
        EXPECT_EQ(j.b_RecepcaoFisica->Hint(), "Desfaz Recepção Física");
        Sai(j);
    });
    EXPECT_EQ(Lotes(), 1);
    EXPECT_EQ(Gravado("RECEPCAO_FISICA", 1), 1);
    // The batch is born closed, by the user of the session and on its own date. Since a comparison
    // with NULL is not true in SQL, DATA_ENCERRAMENTO = DATA also proves that both dates are
    // filled. The invoice is NULL because the seeded report has none.
    EXPECT_EQ(db.count("TELVO_VEN.LOTE_DEVOLUCAO",
                       "CODIGO_CLIENTE = 100 AND GERADO_AUTOMATICAMENTE = 1 AND DATA_ENCERRAMENTO = DATA "
                       "AND USUARIO_ENCERRAMENTO = 'TESTE' AND SEQUENCIAL_NOTA_ENTRADA IS NULL"),
              1);
    // With the total fixed here, exactly one match for each expected entry in the loop leaves no
    // room for a surplus or doubled line.
    ASSERT_EQ(Linhas(), std::int64_t(c.linhas.size()));
    for (const LinhaEsperada &l : c.linhas) {
        // Only product and weight vary by case. In the capote case tag 2 has no production box row
        // of its own, yet its line is expected with SIF 1234 and tare 0.8, the values stored on
        // the box that shares its number.
        EXPECT_EQ(db.count("TELVO_VEN.ITEM_LOTE_DEVOLUCAO",
                           "SEQUENCIAL_PRODUTO = " + std::to_string(int(l.produto)) +
                               " AND PESO = " + std::to_string(l.peso) +
                               " AND ID_BOLETIM_OCORRENCIA_DEV_ITEM = 1 AND NUMERO_CAIXA = 4100007"
                               " AND CODIGO_SIF = 1234 AND TARA_TOTAL = 0.8 AND FORMA_ENTRADA = 'L'"
                               " AND ID_DESTINO_DEVOLUCAO = 1 AND CODIGO_ALMOXARIFADO = 10"
                               " AND CODIGO_MOTIVO_DEVOLUCAO_VENDA = 1"),
                  1)
            << "line of product " << l.produto;
        // The database enters each received box into stock in its warehouse.
        EXPECT_EQ(db.count("TELVO_PCP.LOTE_ENTRADA",
                           "ID_ITEM_LOTE_DEVOLUCAO IS NOT NULL AND ID_ITEM_PEDIDO_LOTE IS NULL"
                           " AND SEQUENCIAL_PRODUTO = " +
                               std::to_string(int(l.produto)) + " AND PESO = " + std::to_string(l.peso) +
                               " AND NUMERO_CAIXA = 4100007 AND CODIGO_ALMOXARIFADO = 10"),
                  1)
            << "stock box of product " << l.produto;
    }
}

INSTANTIATE_TEST_SUITE_P(Fontes, FonteEtiqueta, ::testing::ValuesIn(FonteEtiquetaCases), casetable::CaseName);

TEST_F(RecepcaoDaJanela, BatchKeepsTheReportsEntryInvoice)
{
    db.insert("TELVO_MAT.NOTA_ENTRADA",
              {{"SEQUENCIAL_NOTA_ENTRADA", num(77)}, {"NOTA_ENTRADA", num(7001)}, {"SITUACAO", text("A")}});
    // The link is stored before the window opens on the report. The UPDATE has no WHERE clause and
    // so reaches every stored report, which does no harm as long as the test needs no second one.
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = 77");
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        Recebe(j);
        Sai(j);
    });
    // Counterpart of the IS NULL check in the tag source test: the batch takes whatever entry
    // invoice the report holds at the time of the reception.
    EXPECT_EQ(db.count("TELVO_VEN.LOTE_DEVOLUCAO", "SEQUENCIAL_NOTA_ENTRADA = 77"), 1);
}

TEST_F(RecepcaoDaJanela, ReceivedReportLocksTheItemButtonsUntilUndone)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        EXPECT_TRUE(j.b_adiciona->Enabled());
        Recebe(j);
        // Receiving freezes the item list, since the batch lines were made from those items; the
        // buttons come back only with the undo further down.
        for (TButton *b : {j.b_adiciona, j.b_modifica, j.b_exclui})
            EXPECT_FALSE(b->Enabled()) << b->Name().toStdString();
        // The column tells whether the reception is still pending, not whether it was done, so it
        // reads "NÃO" on a received report and "SIM" again after the undo.
        EXPECT_EQ(j.MainTable->FieldByName(QStringLiteral("RECEPCAO"))->AsString(), "NÃO");
        // Answers are queued before the click because the question opens while the click is still
        // running, when the test has no other chance to reply.
        dialogs.Answer(mrYes);
        Clica(j.b_RecepcaoFisica);
        for (TButton *b : {j.b_adiciona, j.b_modifica, j.b_exclui})
            EXPECT_TRUE(b->Enabled()) << b->Name().toStdString();
        EXPECT_EQ(j.b_RecepcaoFisica->Hint(), "Gera Recepção Física");
        EXPECT_EQ(j.MainTable->FieldByName(QStringLiteral("RECEPCAO"))->AsString(), "SIM");
        Sai(j);
    });
    // The undo has to clear four places together: the batch, its lines, the stock boxes made from
    // them and the flag on the report.
    EXPECT_EQ(Lotes(), 0);
    EXPECT_EQ(Linhas(), 0);
    EXPECT_EQ(CaixasRecebidas(), 0);
    EXPECT_EQ(Gravado("RECEPCAO_FISICA", 1), 0);
    // The shipped tag's own production box stays.
    EXPECT_EQ(db.count("TELVO_PCP.LOTE_ENTRADA"), 1);
}

TEST_F(RecepcaoDaJanela, CancellingCreatesNothingAndRefreshesTheHeaderText)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // A text the column does not normally hold is planted first, so finding "SIM" afterwards
        // proves that the click refreshed it and did not just leave the old value there.
        j.MainTable->FieldByName(QStringLiteral("RECEPCAO"))->SetAsString(QStringLiteral("?"));
        dialogs.Answer(mrYes);
        ModalScript dialogo;
        // SpeedButton1 leaves the dialog without receiving, while SpeedButton2 is its OK. The step
        // must be queued before the click on the reception button, which does not return while the
        // dialog is open.
        dialogo.Then([](TForm &f) { Clica(dynamic_cast<TFilter5 &>(f).SpeedButton1); });
        Clica(j.b_RecepcaoFisica);
        EXPECT_EQ(j.MainTable->FieldByName(QStringLiteral("RECEPCAO"))->AsString(), "SIM");
        // Saying no to the question refreshes it too.
        j.MainTable->FieldByName(QStringLiteral("RECEPCAO"))->SetAsString(QStringLiteral("?"));
        // No dialog step is queued this time: a no to the question ends the click before the
        // dialog is reached.
        dialogs.Answer(mrNo);
        Clica(j.b_RecepcaoFisica);
        EXPECT_EQ(j.MainTable->FieldByName(QStringLiteral("RECEPCAO"))->AsString(), "SIM");
        Sai(j);
    });
    EXPECT_EQ(Lotes(), 0);
    EXPECT_EQ(Linhas(), 0);
    EXPECT_EQ(Gravado("RECEPCAO_FISICA", 1), 0);
}

TEST_F(RecepcaoDaJanela, IntegralReportWithAnUnpickedTagIsRefused)
{
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPERACAO = 'I'");
    // The tag belongs to the order but to no report item, so it counts as still to be picked. For
    // an integral report a single one of these is enough to block the reception.
    Etiqueta(2, Produto, 11, 0);
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // The second answer closes the refusal itself. No dialog step is queued, because the
        // refusal comes before the destination and warehouse are asked for.
        dialogs.Answer(mrYes).Answer(mrOk);
        Clica(j.b_RecepcaoFisica);
        Sai(j);
    });
    EXPECT_EQ(dialogs.Texts().back(),
              "Não é possível gerar a Recepção Física pois a devolução está marcada como \"Integral\" e "
              "ainda existem etiquetas a serem selecionadas!");
    EXPECT_EQ(Lotes(), 0);
}

struct RecusaDialogoCase : casetable::NamedCase
{
    // The first two are the texts typed into the dialog, where an empty string leaves the field
    // blank; the third is compared in full, including trailing spaces.
    const char *destino, *almoxarifado, *mensagem;
};

// Each row breaks one field and keeps the other valid. An inactive destination and one without a
// cold room share a message, so the user is not told which of the two it was. Warehouse 20 exists
// but belongs to company 2.
const RecusaDialogoCase RecusaDialogoCases[] = {
    {{"SemDestino"}, "", "10", "É necessário informar o Destino da Devolução!"},
    {{"DestinoInativo"}, "2", "10", "Atenção! Destino não cadastrado ou inativo no sistema"},
    {{"DestinoSemCamara"}, "3", "10", "Atenção! Destino não cadastrado ou inativo no sistema"},
    {{"SemAlmoxarifado"}, "1", "", "É necessário informar o Almoxarifado!"},
    {{"AlmoxarifadoDeOutraEmpresa"},
     "1",
     "20",
     "Atenção! Almoxarifado não cadastrado ou inativo no sistema! "},
};

class RecusaDialogo : public RecepcaoDaJanela, public ::testing::WithParamInterface<RecusaDialogoCase>
{
};

TEST_P(RecusaDialogo, OkRefusesAndKeepsTheDialogOpen)
{
    const RecusaDialogoCase &c = GetParam();
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrYes);
        ModalScript dialogo;
        dialogo.Then([&](TForm &f) {
            auto &d = dynamic_cast<TF_BoletimOcorrenciaDetalheRecepcao &>(f);
            // Typed without leaving the field: the OK runs the exits itself.
            d.EdtDestino->SetText(QString::fromUtf8(c.destino));
            d.edtAlmoxarifado->SetText(QString::fromUtf8(c.almoxarifado));
            // This answer is for the refusal shown during the OK click, so it is queued inside the
            // dialog step, after the yes that opened the dialog has been used up.
            dialogs.Answer(mrOk);
            Clica(d.SpeedButton2);
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
            EXPECT_EQ(dialogs.Texts().back().toStdString(), c.mensagem);
            // The refused dialog is still open and modal, so the step has to close it; otherwise
            // the click on the reception button would not return.
            Clica(d.SpeedButton1);
        });
        Clica(j.b_RecepcaoFisica);
        Sai(j);
    });
    EXPECT_EQ(Lotes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Recusas, RecusaDialogo, ::testing::ValuesIn(RecusaDialogoCases),
                         casetable::CaseName);

TEST_F(RecepcaoDaJanela, DialogExitsShowTheNames)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrYes);
        ModalScript dialogo;
        dialogo.Then([&](TForm &f) {
            auto &d = dynamic_cast<TF_BoletimOcorrenciaDetalheRecepcao &>(f);
            // Both names are read from the labels before any OK, so it is the fields themselves
            // that look them up.
            Digita(d.EdtDestino, QStringLiteral("1"));
            Digita(d.edtAlmoxarifado, QStringLiteral("10"));
            EXPECT_EQ(d.LblDestino->Caption(), "Câmara de devolução");
            EXPECT_EQ(d.lblAlmoxarifado->Caption(), "Almoxarifado Devolução");
            // Emptying the field must clear its label too, or the dialog would go on showing a
            // warehouse that is no longer chosen.
            Apaga(d.edtAlmoxarifado);
            EXPECT_EQ(d.lblAlmoxarifado->Caption(), "");
            Clica(d.SpeedButton1);
        });
        Clica(j.b_RecepcaoFisica);
        Sai(j);
    });
}

TEST_F(RecepcaoDaJanela, SearchesOfferActiveDestinationsAndTheCompanysWarehousesDefaultFirst)
{
    // By name this warehouse sorts before "Almoxarifado Devolução", so an order of 10, 11 in the
    // search cannot come from the names. It comes after the default set in the next statement.
    Almoxarifado(11, "Almoxarifado Auxiliar", 1);
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET ALMOXARIFADO_DEVOLUCAO = 10 WHERE CODIGO_EMPRESA = 1");
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrYes);
        ModalScript dialogo;
        dialogo.Then([&](TForm &f) {
            auto &d = dynamic_cast<TF_BoletimOcorrenciaDetalheRecepcao &>(f);
            // A second script is needed for the search window, which opens on top of the dialog
            // while the dialog's own step is still running.
            ModalScript pesquisa;
            pesquisa.Then([&](TForm &) {
                // Of the three seeded destinations only the first is offered: 2 is inactive and 3
                // has no cold room, the same two that the OK refuses when they are typed.
                EXPECT_EQ(ValoresDaPesquisa(QStringLiteral("Código")), (QStringList{"1"}));
                F_PesquisaGlobal5->B_OK->Click();
            });
            Clica(d.BtnDestino);
            EXPECT_EQ(d.EdtDestino->Text(), "1");
            EXPECT_EQ(d.LblDestino->Caption(), "Câmara de devolução");
            pesquisa.Then([&](TForm &) {
                // Warehouse 20 is missing because it belongs to company 2. Accepting without
                // moving the selection then brings back 10, the first row.
                EXPECT_EQ(ValoresDaPesquisa(QStringLiteral("Código")), (QStringList{"10", "11"}));
                EXPECT_EQ(ValoresDaPesquisa(QStringLiteral("Almoxarifado Padrão")),
                          (QStringList{"Sim", "Não"}));
                F_PesquisaGlobal5->B_OK->Click();
            });
            // The key goes to the field that has the focus, so the focus must be set before F3;
            // pending events are run before the result is read.
            d.edtAlmoxarifado->SetFocus();
            PressKey(Qt::Key_F3);
            ProcessPending();
            EXPECT_EQ(d.edtAlmoxarifado->Text(), "10");
            EXPECT_EQ(d.lblAlmoxarifado->Caption(), "Almoxarifado Devolução");
            Clica(d.SpeedButton1);
        });
        Clica(j.b_RecepcaoFisica);
        Sai(j);
    });
}

// An invoice and re-invoicing orders are the two things that can hold a reception in place, and
// each case sets up at most one of them.
struct DesfazCase : casetable::NamedCase
{
    const char *situacaoNota;   // of the batch's entry invoice; nullptr none
    std::vector<int> expedidos; // EXPEDIDO of each re-invoicing order
    const char *mensagem;       // nullptr: undone
};

// The number and the date in the text are those of the invoice row the test inserts: 7001 and the
// 18th of May 2024. The same wording is expected for situations F, C and R.
const char *const NotaFechada =
    "Não é possível desfazer a Recepção Física pois já existe a Nota Entrada Fechada: "
    "7001 na Data Entrada: 18/05/2024 relacionada a esta Recepção!";
const char *const PedidosDigitados = "Não é possível desfazer a Recepção Física pois os pedidos já estão "
                                     "digitados! Exclua os pedidos para continuar o processo!";

// Among the invoice cases only situation A lets the undo through. Orders block it only when each
// of them has EXPEDIDO 1: {1, 1} is refused and {1, 0} is undone. An empty list is undone as well,
// so the rule is not a bare "all released", which would also hold for no orders.
const DesfazCase DesfazCases[] = {
    {{"SemNotaNemPedido"}, nullptr, {}, nullptr},
    {{"NotaAberta"}, "A", {}, nullptr},
    {{"NotaFechada"}, "F", {}, NotaFechada},
    {{"NotaCancelada"}, "C", {}, NotaFechada},
    {{"NotaSituacaoR"}, "R", {}, NotaFechada},
    {{"TodosPedidosLiberados"}, nullptr, {1, 1}, PedidosDigitados},
    {{"UmPedidoNaoLiberado"}, nullptr, {1, 0}, nullptr},
};

class DesfazRecepcao : public RecepcaoDaJanela, public ::testing::WithParamInterface<DesfazCase>
{
};

TEST_P(DesfazRecepcao, UndoIsRefusedOnlyWhileSomethingDependsOnIt)
{
    const DesfazCase &c = GetParam();
    if (c.situacaoNota) {
        db.insert("TELVO_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", num(77)},
                                             {"NOTA_ENTRADA", num(7001)},
                                             {"DATA_ENTRADA", testdb::date(2024, 5, 18)},
                                             {"SITUACAO", text(c.situacaoNota)}});
        // The link must exist before the reception, because the batch takes its invoice from the
        // report at that moment.
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = 77");
    }
    // The orders are numbered from 900 and their links from 1, so {1, 0} gives order 900 with
    // EXPEDIDO 1 and order 901 with 0.
    for (std::size_t i = 0; i < c.expedidos.size(); ++i) {
        Pedido(900 + double(i), 1, 100, "F");
        db.exec("UPDATE TELVO_VEN.PEDIDO SET EXPEDIDO = :E WHERE SEQUENCIAL_PEDIDO = :P",
                {{"E", num(c.expedidos[i])}, {"P", num(900 + double(i))}});
        db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO",
                  {{"ID_BOLETIM_PEDIDO_REFATURADO", num(double(i) + 1)},
                   {"ID_BOLETIM_OCORRENCIA_DEV", num(1)},
                   {"SEQUENCIAL_PEDIDO", num(900 + double(i))}});
    }
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        Recebe(j);
        dialogs.Answer(mrYes);
        // A refusal shows one more message after the question, so its OK is queued only in the
        // cases that expect one.
        if (c.mensagem)
            dialogs.Answer(mrOk);
        Clica(j.b_RecepcaoFisica);
        Sai(j);
    });
    // A refused undo must leave the whole reception standing, and a granted one must remove the
    // whole of it; the same four values are read in both branches.
    if (c.mensagem) {
        EXPECT_TRUE(dialogs.Texts().contains(QString::fromUtf8(c.mensagem))) << Mostrados();
        EXPECT_EQ(Lotes(), 1);
        EXPECT_EQ(Linhas(), 1);
        EXPECT_EQ(CaixasRecebidas(), 1);
        EXPECT_EQ(Gravado("RECEPCAO_FISICA", 1), 1);
    } else {
        // The question being the last text shown proves that no refusal followed it.
        EXPECT_EQ(dialogs.Texts().back(), "Deseja desfazer a Recepção Física deste Boletim de Ocorrência?");
        EXPECT_EQ(Lotes(), 0);
        EXPECT_EQ(Linhas(), 0);
        EXPECT_EQ(CaixasRecebidas(), 0);
        EXPECT_EQ(Gravado("RECEPCAO_FISICA", 1), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Desfazer, DesfazRecepcao, ::testing::ValuesIn(DesfazCases), casetable::CaseName);

// A line whose key is taken (by another report's batch) makes the block
// fail after its batch insert.
TEST_F(RecepcaoDaJanela, FailingBlockLeavesNothing)
{
    // The batch seeded next has to name a stored report, and it must not be report 1, whose single
    // batch is what the block tries to create.
    Boletim(2, 100, 10, "P");
    // Batch id 500 stays clear of the id the block will use, so its batch insert goes through and
    // only the line insert collides.
    db.insert("TELVO_VEN.LOTE_DEVOLUCAO",
              {{"ID_LOTE_DEVOLUCAO", num(500)}, {"ID_BOLETIM_OCORRENCIA_DEV", num(2)}});
    db.insert("TELVO_VEN.ITEM_LOTE_DEVOLUCAO",
              {{"ID_ITEM_LOTE_DEVOLUCAO", num(1)}, {"ID_LOTE_DEVOLUCAO", num(500)}});
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrYes);
        ModalScript dialogo;
        dialogo.Then([](TForm &f) { PreencheDialogo(f, QStringLiteral("1"), QStringLiteral("10")); });
        // The handler is called directly so that the exception reaches the test. The fault tests
        // further down use Clica() and find the error among the shown texts instead.
        EXPECT_ANY_THROW(j.b_RecepcaoFisicaClick(j.b_RecepcaoFisica));
        Sai(j);
    });
    EXPECT_EQ(Lotes(), 0);
    // The one line and the one received box are those of the seeded batch 500, whose box the
    // database made when the line was inserted. The failed block has added nothing to either.
    EXPECT_EQ(Linhas(), 1);
    EXPECT_EQ(CaixasRecebidas(), 1);
    EXPECT_EQ(Gravado("RECEPCAO_FISICA", 1), 0);
}

// The block's COMMIT ends the connection's transaction: what the session had
// pending is committed with the reception.
TEST_F(RecepcaoDaJanela, ReceptionCommitsTheConnectionsPendingWork)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        database.StartTransaction();
        // The change is made inside the open transaction and is not committed by the test, so it
        // can outlive the rollback below only if the reception committed it.
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET CONTATO = 'pendente' WHERE "
                "ID_BOLETIM_OCORRENCIA_DEV = 1");
        Recebe(j);
        // The rollback is an attempt to lose the pending change. The connection may or may not
        // still report a transaction at this point, hence the check before it.
        if (database.InTransaction())
            database.Rollback();
        Sai(j);
    });
    EXPECT_EQ(
        db.value("SELECT CONTATO FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = 1")
            .bytes,
        "pendente");
    EXPECT_EQ(Lotes(), 1);
}

struct ValidaRecepcaoCase : casetable::NamedCase
{
    int rastreio;
    // semLeitor sets the order's items to loading mode B, recebido does the reception first, and
    // recusa is the outcome expected from the gate.
    bool semLeitor, recebido, recusa;
};

// Only one combination is refused: tracing switched on, items not in mode B and no reception yet.
// Each of the other rows changes one of those three conditions and passes.
const ValidaRecepcaoCase ValidaRecepcaoCases[] = {
    {{"SemRastreabilidade"}, 0, false, false, false},
    {{"PedidoSemLeitor"}, 1, true, false, false},
    {{"NaoRecebido"}, 1, false, false, true},
    {{"Recebido"}, 1, false, true, false},
};

class ValidaRecepcao : public RecepcaoDaJanela, public ::testing::WithParamInterface<ValidaRecepcaoCase>
{
};

TEST_P(ValidaRecepcao, OrderGateNeedsTheReceptionOnlyWithTraceableTags)
{
    const ValidaRecepcaoCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET RASTREABILIDADE_REFATURAMENTO = :R WHERE CODIGO_EMPRESA = 1",
            {{"R", num(c.rastreio)}});
    if (c.semLeitor)
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B'");
    bool recusou = false;
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        if (c.recebido)
            Recebe(j);
        // The refusal shows a message before it aborts, so an answer has to be waiting, but only
        // in the case that expects it.
        if (c.recusa)
            dialogs.Answer(mrOk);
        // The gate refuses by raising EAbort instead of returning a value. Catching it inside the
        // lambda lets Sai() still close the window, while an exception of another type passes on
        // and fails the test.
        try {
            j.validaRecepcao();
        } catch (const EAbort &) {
            recusou = true;
        }
        Sai(j);
    });
    EXPECT_EQ(recusou, c.recusa);
    if (c.recusa) {
        EXPECT_EQ(dialogs.Texts().back(),
                  "Atenção! Somente é permitido gerar o pedido após fazer a recepção dos "
                  "produtos. Por favor, verifique!");
    }
}

INSTANTIATE_TEST_SUITE_P(Gate, ValidaRecepcao, ::testing::ValuesIn(ValidaRecepcaoCases), casetable::CaseName);

// F3 opens a search only while its button is enabled, as in the header's
// fields; the test disables the button the dialog leaves enabled.
TEST_F(RecepcaoDaJanela, F3SearchesOnlyWhileTheButtonIsEnabled)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrYes);
        ModalScript dialogo;
        dialogo.Then([&](TForm &f) {
            auto &d = dynamic_cast<TF_BoletimOcorrenciaDetalheRecepcao &>(f);
            d.BtnDestino->SetEnabled(false);
            ModalScript pesquisa;
            // The step waits in the queue until a search window opens, so its pending count tells
            // whether F3 opened one: 1 means nothing opened and 0 means it ran.
            pesquisa.Then([](TForm &) { F_PesquisaGlobal5->B_OK->Click(); });
            d.EdtDestino->SetFocus();
            PressKey(Qt::Key_F3);
            ProcessPending();
            EXPECT_EQ(pesquisa.Pending(), 1) << "no search while the button is disabled";
            // The same key in the same field now has to open the search. Without this half, the
            // first check would also pass if the key press never reached the field.
            d.BtnDestino->SetEnabled(true);
            PressKey(Qt::Key_F3);
            ProcessPending();
            EXPECT_EQ(pesquisa.Pending(), 0);
            Clica(d.SpeedButton1);
        });
        Clica(j.b_RecepcaoFisica);
        Sai(j);
    });
    EXPECT_EQ(Lotes(), 0);
}

// ---- one unit each: a write failing anywhere leaves every table as before

constexpr int EscritasDaRecepcao = 5;
// These two counts set the range of the fault suites below. A write added to the reception or the
// undo needs its count raised, or no case would fail that write.
constexpr int EscritasDoDesfazerRecepcao = 4;

// Guards the two constants by counting the writes of a real reception and of its undo. If one of
// them changes, this test fails, although the fault suites could still pass with too few cases.
TEST_F(RecepcaoDaJanela, TheFaultWalksCoverEveryWriteOfTheReceptionAndItsUndo)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        EXPECT_EQ(EscritasDa(db, [&] { Recebe(j); }), EscritasDaRecepcao);
        dialogs.Answer(mrYes);
        EXPECT_EQ(EscritasDa(db, [&] { Clica(j.b_RecepcaoFisica); }), EscritasDoDesfazerRecepcao);
        Sai(j);
    });
    EXPECT_EQ(Lotes(), 0);
}

using FalhaNaRecepcao = FalhaEm<RecepcaoDaJanela>;

TEST_P(FalhaNaRecepcao, LeavesEveryTableAsBeforeAndShowsTheError)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // The yes is for the question and the OK for the error message, which appears only after
        // the dialog has been filled and the failing write reached.
        dialogs.Answer(mrYes).Answer(mrOk);
        ModalScript dialogo;
        dialogo.Then([](TForm &f) { PreencheDialogo(f, QStringLiteral("1"), QStringLiteral("10")); });
        // The parameter selects the write that fails, from the range given by EscritasDaRecepcao.
        // The window is checked afterwards as well: hint and pending text must still offer the
        // reception, in line with the untouched tables.
        ConfereUnidade(db, GetParam(), [&] { Clica(j.b_RecepcaoFisica); });
        EXPECT_EQ(j.b_RecepcaoFisica->Hint(), "Gera Recepção Física");
        EXPECT_EQ(j.MainTable->FieldByName(QStringLiteral("RECEPCAO"))->AsString(), "SIM");
        Sai(j);
    });
    EXPECT_TRUE(dialogs.Texts().last().contains(QStringLiteral("falha injetada")))
        << dialogs.Texts().last().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Escritas, FalhaNaRecepcao, ::testing::ValuesIn(FalhasAte(EscritasDaRecepcao)),
                         casetable::CaseName);

using FalhaNoDesfazerRecepcao = FalhaEm<RecepcaoDaJanela>;

TEST_P(FalhaNoDesfazerRecepcao, LeavesEveryTableAsBeforeAndShowsTheError)
{
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // The reception is finished before the fault is armed, so the state the tables must keep
        // is the received one and the failure falls within the undo.
        Recebe(j);
        dialogs.Answer(mrYes).Answer(mrOk);
        ConfereUnidade(db, GetParam(), [&] { Clica(j.b_RecepcaoFisica); });
        // After a failed undo the button must go on offering the undo, since the batch is still
        // there.
        EXPECT_EQ(j.b_RecepcaoFisica->Hint(), "Desfaz Recepção Física");
        Sai(j);
    });
    EXPECT_TRUE(dialogs.Texts().last().contains(QStringLiteral("falha injetada")))
        << dialogs.Texts().last().toStdString();
    EXPECT_EQ(Lotes(), 1);
}

INSTANTIATE_TEST_SUITE_P(Escritas, FalhaNoDesfazerRecepcao,
                         ::testing::ValuesIn(FalhasAte(EscritasDoDesfazerRecepcao)), casetable::CaseName);

// ---- two users at once

// The other user receives the report while this one fills the dialog: the
// report is claimed once, its box enters stock once, and this user is told.
TEST_F(RecepcaoDaJanela, AReceptionMeanwhileByAnotherUserLeavesOneAndSaysSo)
{
    // Stands for a second session on the same database; its own connection is what the competing
    // reception below runs on.
    OutroUsuario outro(db);
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrYes).Answer(mrOk);
        ModalScript dialogo;
        dialogo.Then([&](TForm &f) {
            LeAteOFim(j);
            // This runs after the first user has answered yes and got the dialog, but before the
            // fields are filled and accepted. Whatever the window checked when it opened the
            // dialog is out of date by the time of the OK, so the reception has to look at the
            // report again.
            boletim::GeraRecepcao({1, Variant(100.0), Variant(), Variant(1.0), Variant(10.0)},
                                  TransactionPolicy::CommitCallers, &outro.banco);
            PreencheDialogo(f, QStringLiteral("1"), QStringLiteral("10"));
        });
        Clica(j.b_RecepcaoFisica);
        // The window takes over the other user's result: its own attempt made nothing, yet the
        // button now offers to undo the reception that exists.
        EXPECT_EQ(j.b_RecepcaoFisica->Hint(), "Desfaz Recepção Física");
        Sai(j);
    });
    EXPECT_EQ(dialogs.Texts().last(), "Atenção! A Recepção Física deste Boletim de Ocorrência foi gerada por "
                                      "outro usuário enquanto esta tela estava aberta.");
    EXPECT_EQ(Lotes(), 1);
    EXPECT_EQ(Linhas(), 1);
    EXPECT_EQ(CaixasRecebidas(), 1);
}

// The database keeps a second batch of one report out whatever sends it.
TEST_F(RecepcaoDaJanela, TheDatabaseRefusesASecondBatchOfOneReport)
{
    db.insert("TELVO_VEN.LOTE_DEVOLUCAO",
              {{"ID_LOTE_DEVOLUCAO", num(1)}, {"ID_BOLETIM_OCORRENCIA_DEV", num(1)}});
    // The second batch has a fresh primary key, so the only value that can clash is the report's
    // id.
    EXPECT_THROW(db.insert("TELVO_VEN.LOTE_DEVOLUCAO",
                           {{"ID_LOTE_DEVOLUCAO", num(2)}, {"ID_BOLETIM_OCORRENCIA_DEV", num(1)}}),
                 dbserver::OracleError);
}

} // namespace
