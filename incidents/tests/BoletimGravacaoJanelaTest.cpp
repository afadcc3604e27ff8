// Saving and deleting a report as the user does it: in the record window
// opened from the list's buttons, the header checks running on the list's
// MainTable with what the record window holds (its items, its fields, the
// invoice named), the focus a refusal leaves, what a save locks, and the
// states a second opening must not inherit from the first.

#include "DetalheFixture.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Exceptions.h"
#include "StdCtrls.h"

#include "CaseTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace {

// Adds to the window fixture what saving and deleting need. The using declarations make inherited
// members public because the lambdas and free functions of the case tables are not members and
// receive the fixture as a plain reference.
class Gravacao : public DetalheFixture
{
public:
    // For the case tables.
    using BoletimFixture::db;
    using DetalheFixture::Apaga;

    // Leaves a report whose save was refused without saving it.
    void Desiste(TF_BoletimOcorrenciaDetalhe &j)
    {
        // The pending edit is dropped before the window is left, so that closing it finds nothing
        // to save or ask about. In the other order the exit would meet the refused record still in
        // edit.
        Cabecalho().Cancel();
        j.B_Sair->Click();
    }
    // Report 7 by coupon on invoice 600, which `dono` issued on 15/05/2024
    // in company `empresa`.
    void BoletimDeCupom(double dono, double empresa = 1)
    {
        using testdb::num;
        // The customer of the invoice is the parameter, while the report below belongs to customer
        // 100 in every case. Passing another owner is what creates the mismatch under test. The
        // issue date lies before the report's own date, 20/05/2024.
        db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(600)},
                                           {"NOTA_SAIDA", num(6001)},
                                           {"CODIGO_EMPRESA", num(empresa)},
                                           {"CODIGO_CLIENTE", num(dono)},
                                           {"SITUACAO", testdb::text("I")},
                                           {"DATA_EMISSAO", testdb::date(2024, 5, 15)}});
        Boletim(7, 100, 0, "P");
        // The builder writes return option P and no invoice, so the coupon option and the link to
        // invoice 600 are set afterwards.
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPCAO_DEVOLUCAO = 'C', "
                "SEQUENCIAL_NOTA_SAIDA = 600 WHERE ID_BOLETIM_OCORRENCIA_DEV = 7");
    }
};

// --- The field a refused save names takes the focus -------------------------

struct CasoFoco : casetable::NamedCase
{
    // What the user (or another user, behind the window) changes.
    void (*muda)(Gravacao &, TF_BoletimOcorrenciaDetalhe &);
    std::string mensagem;
    // A function rather than a pointer, because the control exists only once the window has been
    // opened, long after the case table is built.
    TWinControl *(*campo)(TF_BoletimOcorrenciaDetalhe &);
    // Puts back what the field's exit checks before the user leaves.
    void (*desfaz)(Gravacao &) = nullptr;
};
class FocoRecusa : public Gravacao, public ::testing::WithParamInterface<CasoFoco>
{
};

// Each case breaks one thing, then moves the focus to the contact. Since the focus starts the save
// somewhere else, finding it on the named field afterwards shows that the refusal put it there.
TEST_P(FocoRecusa, RefusedSaveFocusesTheFieldItNames)
{
    const CasoFoco &c = GetParam();
    Boletim(7, 100, 10, "P");
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        c.muda(*this, j);
        // The user was last in the contact.
        Digita(j.DBEdit4, "Sr. Paulo");
        // Queued before the click: the message is modal and is answered while the click is still
        // running.
        dialogs.Answer(mrOk);
        Clica(j.B_Grava);
        EXPECT_EQ(Mostrados(), c.mensagem);
        EXPECT_TRUE(c.campo(j)->Focused())
            << "focused: "
            << (j.ActiveControl() ? j.ActiveControl()->Name().toStdString() : std::string("none"));
        if (c.desfaz)
            c.desfaz(*this);
        Desiste(j);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Campos, FocoRecusa,
    ::testing::Values(
        CasoFoco{{"EmptyReason"},
                 [](Gravacao &, TF_BoletimOcorrenciaDetalhe &j) { Gravacao::Apaga(j.DBEdit3); },
                 "ATENÇÃO! É necessário informar o código do motivo da devolução!",
                 [](TF_BoletimOcorrenciaDetalhe &j) -> TWinControl * { return j.DBEdit3; }},
        CasoFoco{{"OrderInvoiceNoLongerAuthorised"},
                 [](Gravacao &g, TF_BoletimOcorrenciaDetalhe &) {
                     // No WHERE is needed, since invoice 500 is the only fiscal row in this test.
                     // The window is already open by now, so the save has to look at the status
                     // again and cannot rely on what was read at opening.
                     g.db.exec("UPDATE TELVO_NFE.NOTA_FISCAL SET SITUACAO = 'C'");
                 },
                 "Nota Fiscal do pedido não está Autorizada. Por favor, verifique.",
                 [](TF_BoletimOcorrenciaDetalhe &j) -> TWinControl * { return j.DBEdit2; },
                 [](Gravacao &g) { g.db.exec("UPDATE TELVO_NFE.NOTA_FISCAL SET SITUACAO = 'A'"); }},
        CasoFoco{{"DateAfterToday"},
                 [](Gravacao &, TF_BoletimOcorrenciaDetalhe &j) {
                     // The date is one day after the fixture's clock. Tab takes the focus out of
                     // the editor so that the date reaches the record before the save.
                     j.cxDBDateEdit1->SetFocus();
                     j.cxDBDateEdit1->setDate(QDate(2024, 5, 21));
                     PressKey(Qt::Key_Tab);
                     ProcessPending();
                 },
                 "Atenção! A Data do Boletim não pode ser superior a Data do Dia, verifique.",
                 [](TF_BoletimOcorrenciaDetalhe &j) -> TWinControl * { return j.cxDBDateEdit1; }}),
    casetable::CaseName);

// --- Another partial report of the same order -------------------------------

TEST_F(Gravacao, SecondPartialReportAsksOnlyWhileItHasNoItems)
{
    // All three reports are partial and name order 10, but only 7 has an item. Saving 7 therefore
    // asks nothing although 6 and 8 exist, while saving 8, which is empty, asks about report 6.
    Boletim(6, 100, 10, "P");
    Boletim(7, 100, 10, "P");
    Boletim(8, 100, 10, "P");
    ItemBoletim(1, 7, 1, 10);
    // Saved and closed before the next opening.
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit4, "Sr. Paulo");
        j.B_Grava->Click();
    });
    // The absence of a message alone would also fit a save that did nothing, so the stored contact
    // is checked too.
    EXPECT_EQ(Mostrados(), "");
    EXPECT_EQ(db.value("SELECT CONTATO FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV WHERE "
                       "ID_BOLETIM_OCORRENCIA_DEV = 7")
                  .bytes,
              "Sr. Paulo");

    Altera(8, [&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit4, "Sr. Paulo");
        // Answering No stops the save and leaves the record in edit, hence the Desiste that
        // follows.
        dialogs.Answer(mrNo);
        Clica(j.B_Grava);
        Desiste(j);
    });
    EXPECT_EQ(Mostrados(), "Já existe o boletim de Ocorrência: 6 com devolução Parcial para este pedido! "
                           "Deseja Continuar?");
}

// --- The invoice of a coupon report -----------------------------------------

struct CasoNota : casetable::NamedCase
{
    // Customer on invoice 600. The report's customer stays 100, so 100 means the customer's own
    // invoice.
    double dono;
    double empresa;
    bool padrao; // the owner is company 1's default consumer
    std::string mensagem;
};
class NotaDoCupom : public Gravacao, public ::testing::WithParamInterface<CasoNota>
{
};

// FINANCEIRO is the evidence of the outcome: the builder stores 0 and a successful save turns it
// into 1, so a refused save must still read 0.
TEST_P(NotaDoCupom, SaveNeedsTheCustomersOwnInvoice)
{
    const CasoNota &c = GetParam();
    BoletimDeCupom(c.dono, c.empresa);
    if (c.padrao)
        db.insert("TELVO_PDV.PARAMETRO_EMPRESA",
                  {{"CODIGO_EMPRESA", testdb::num(1)}, {"CODIGO_CLIENTE_PADRAO", testdb::num(c.dono)}});
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit4, "Sr. Paulo");
        // An answer is queued only where a refusal is expected. A save that succeeds closes the
        // window itself, so only the refused cases need Desiste.
        if (!c.mensagem.empty())
            dialogs.Answer(mrOk);
        Clica(j.B_Grava);
        if (!c.mensagem.empty())
            Desiste(j);
    });
    EXPECT_EQ(Mostrados(), c.mensagem);
    EXPECT_EQ(Gravado("FINANCEIRO", 7), c.mensagem.empty() ? 1 : 0);
}

// Customer 300 passes only because it is made the default consumer; 200, without that row, is
// refused. The last case has the right customer but an invoice of company 2, which shows that
// ownership alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Donos, NotaDoCupom,
    ::testing::Values(
        CasoNota{{"OwnInvoice"}, 100, 1, false, ""}, CasoNota{{"DefaultConsumersInvoice"}, 300, 1, true, ""},
        CasoNota{{"AnotherCustomersInvoice"},
                 200,
                 1,
                 false,
                 "Nota de Saída não encontrada, não pertence ao Cliente Padrão ou Cliente 100!"},
        CasoNota{{"InvoiceOfAnotherCompany"},
                 100,
                 2,
                 false,
                 "Nota de Saída não encontrada, não pertence ao Cliente Padrão ou Cliente 100!"}),
    casetable::CaseName);

// --- An integral report saved by itself --------------------------------------

TEST_F(Gravacao, AutomaticSaveOfAnIntegralReportLocksWhatASavedReportKeeps)
{
    // The order is typed last on purpose. Leaving that field triggers the save of an integral
    // report, so customer, reason and operation must already be filled in. B_Grava is never
    // clicked here.
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, "100");
        Digita(j.DBEdit3, "1");
        Escolhe(j.cxDBRadioGroup1, 0);
        Digita(j.DBEdit2, "10");
        EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV"), 1) << "saved on leaving the order";
        // Checked while the window is still open, because the automatic save keeps it open and
        // must lock these controls at once, not at the next opening.
        for (TControl *c : std::initializer_list<TControl *>{j.DBEdit1, j.SpeedButton1, j.cxDBRadioGroup1,
                                                             j.chk_devolucao_fisica, j.cxDBDateEdit1})
            EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
        EXPECT_EQ(j.DBEdit1->Color(), clMenu);
        Desiste(j);
    });
    EXPECT_EQ(Mostrados(), "");
}

TEST_F(Gravacao, IntegralReportWithAnotherCustomersOrderIsNeverSaved)
{
    // Order 20 gets its own authorised invoice and an item, so its customer, 200 instead of 100,
    // is the only thing wrong with it.
    Pedido(20, 1, 200);
    Nota(520, 20, 5201, "A");
    ItemPedido(2, 20, 50);
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, "100");
        Digita(j.DBEdit3, "1");
        Escolhe(j.cxDBRadioGroup1, 0);
        dialogs.Answer(mrOk);
        Digita(j.DBEdit2, "20");
        EXPECT_EQ(Mostrados(), NaoPertence);
        EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV"), 0);
        // The order keeps the focus; the save runs its exit once more.
        dialogs.Answer(mrOk).Answer(mrOk);
        Clica(j.B_Grava);
        // One message came from leaving the order field and two from the click on save, which
        // makes three. Both answers had to be queued before that click.
        EXPECT_EQ(dialogs.Texts().size(), 3);
        EXPECT_EQ(dialogs.Texts().back().toStdString(), NaoPertence);
        EXPECT_TRUE(j.DBEdit2->Focused());
        Desiste(j);
    });
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV"), 0);
}

TEST_F(Gravacao, RedeliveryIsSavedUnderStockVersionTwo)
{
    // Option 2 of the radio group is stored as operation R. The fixture sets
    // VERSAO_CONTROLE_ESTOQUE to 2, and that is the stock version this test relies on.
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, "100");
        Escolhe(j.cxDBRadioGroup1, 2);
        Digita(j.DBEdit2, "10");
        Digita(j.DBEdit3, "1");
        EXPECT_FALSE(j.chk_devolucao_fisica->isChecked());
        Clica(j.B_Grava);
    });
    EXPECT_EQ(Mostrados(), "");
    // An assertion that stops the test, because the queries below have no WHERE and mean something
    // only if there is exactly one row.
    ASSERT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV"), 1);
    EXPECT_EQ(db.value("SELECT OPERACAO FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV").bytes, "R");
    EXPECT_EQ(db.value("SELECT FINANCEIRO FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV").number, 1);
}

// --- Deleting a report with its items -----------------------------------------

struct CasoExclusao : casetable::NamedCase
{
    const char *operacao;
    // A row that keeps the report; nullptr: none.
    void (*dependente)(Gravacao &);
    // The refusal the user reads (never the database's text); nullptr: deleted.
    const char *recusa;
};
class Exclusao : public Gravacao, public ::testing::WithParamInterface<CasoExclusao>
{
};

// Two items are used so that a deletion stopped halfway would show as a count of 1. The expected
// counts are either 0 reports and 0 items, or 1 and 2.
TEST_P(Exclusao, ReportGoesWithItsItemsOrStaysWhole)
{
    const CasoExclusao &c = GetParam();
    Boletim(7, 100, 10, c.operacao);
    ItemBoletim(1, 7, 1, 10);
    ItemBoletim(2, 7, 1, 5);
    if (c.dependente)
        c.dependente(*this);
    AbreLista();
    // The delete button works on the current record of the list, so report 7 has to be the current
    // one before the click.
    ASSERT_TRUE(Cabecalho().Locate(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), Variant(7)));
    // The first answer confirms the deletion question. A refusal comes after it as a second
    // message, which is why it is read from index 1 below.
    dialogs.Answer(mrYes);
    if (c.recusa)
        dialogs.Answer(mrOk);
    Clica(lista->B_Exclui);
    const bool excluido = !c.recusa;
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV"), excluido ? 0 : 1);
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM"), excluido ? 0 : 2);
    if (c.recusa) {
        ASSERT_EQ(dialogs.Texts().size(), 2);
        EXPECT_EQ(dialogs.Texts()[1], QString::fromUtf8(c.recusa));
    }
}

// One row pointing at report 7 stands for a physical reception and is enough to block the
// deletion.
void Recebido(Gravacao &g)
{
    g.db.insert("TELVO_VEN.LOTE_DEVOLUCAO",
                {{"ID_LOTE_DEVOLUCAO", testdb::num(1)}, {"ID_BOLETIM_OCORRENCIA_DEV", testdb::num(7)}});
}
// The link carries order 10, the number that the expected refusal quotes.
void Refaturado(Gravacao &g)
{
    g.db.insert("TELVO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"ID_BOLETIM_PEDIDO_REFATURADO", testdb::num(1)},
                                                        {"ID_BOLETIM_OCORRENCIA_DEV", testdb::num(7)},
                                                        {"SEQUENCIAL_PEDIDO", testdb::num(10)}});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Exclusao,
    ::testing::Values(CasoExclusao{{"Integral"}, "I", nullptr, nullptr},
                      CasoExclusao{{"Redelivery"}, "R", nullptr, nullptr},
                      CasoExclusao{{"ReceivedIntegral"},
                                   "I",
                                   Recebido,
                                   "Não é possível excluir o Boletim de Ocorrência pois já "
                                   "existe a Recepção Física! Desfaça a recepção antes."},
                      CasoExclusao{{"ReinvoicedIntegral"},
                                   "I",
                                   Refaturado,
                                   "Não é possível excluir o Boletim de Ocorrência pois o "
                                   "Pedido de Refaturamento 10 está vinculado a ele! Exclua o "
                                   "pedido antes."}),
    casetable::CaseName);

// --- Two openings in a row -----------------------------------------------------

TEST_F(Gravacao, ReinvoicingSwitchOfAPartialReportAfterARedelivery)
{
    // The redelivery is opened first because it disables the switch. If that state survived into
    // the next opening, the partial report would show the switch disabled; in the opposite order
    // the test could not notice it.
    Boletim(6, 100, 10, "R");
    Boletim(7, 100, 10, "P");
    Altera(6, [](TF_BoletimOcorrenciaDetalhe &j) {
        EXPECT_FALSE(j.DBChkRefaturamento->Enabled());
        j.B_Sair->Click();
    });
    Altera(7, [](TF_BoletimOcorrenciaDetalhe &j) {
        EXPECT_TRUE(j.DBChkRefaturamento->Enabled());
        j.B_Sair->Click();
    });
}

TEST_F(Gravacao, NotificationCanBeTypedAtEveryOpening)
{
    // Each round stores another time, 9:15 and then 10:15, so the final 10:15 proves that the
    // second opening accepted typing and saved it, not just the first.
    Boletim(7, 100, 10, "P");
    for (int abertura = 1; abertura <= 2; ++abertura)
        Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
            EXPECT_TRUE(j.cxDBDateEdit2->Enabled()) << "opening " << abertura;
            EXPECT_FALSE(j.cxDBDateEdit2->isReadOnly()) << "opening " << abertura;
            j.cxDBDateEdit2->SetFocus();
            j.cxDBDateEdit2->setDateTime(QDateTime(QDate(2024, 5, 19), QTime(8 + abertura, 15)));
            PressKey(Qt::Key_Tab);
            ProcessPending();
            j.B_Grava->Click();
        });
    EXPECT_EQ(Mostrados(), "");
    EXPECT_EQ(TDateTime(Gravado("NOTIFICACAO", 7)).ToQDateTime(),
              QDateTime(QDate(2024, 5, 19), QTime(10, 15)));
}

} // namespace
