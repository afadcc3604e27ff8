// The header of the incident record window as the user fills it from the
// list's buttons: the order check on leaving the order, the financial flag
// the order's category sets, the customer by code and by document, the
// reason, the searches and the placeholders over empty field pairs.

#include "DetalheFixture.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "UiTypes.h"

#include "CaseTable.h"

#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

// These texts are compared in full with what Mostrados() returns, so a changed accent, capital or
// punctuation mark in the window breaks the tests. The space that ends this first one is part of
// the message too.
const std::string Inativo =
    "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
const std::string NaoAutorizada = "Nota Fiscal do pedido não está Autorizada. Por favor, verifique.";
const std::string ReentregaPendente =
    "Nota Fiscal referente ao pedido de reentrega está com a situação pendente. Por favor, verifique.";
const std::string MotivoInvalido = "Motivo de devolução não cadastrado ou inativo!";

// Operation items: "Devolução Integral", "Devolução Parcial", "Reentrega".
int IndiceOperacao(const std::string &operacao)
{
    // Codes other than "I" and "R" fall through to index 1, which is how "P", the default of the
    // order cases, selects the partial return.
    return operacao == "I" ? 0 : operacao == "R" ? 2 : 1;
}

// An order as the database holds it: by default an invoiced order of
// customer 100 and company 1, emitted on 10/05/2024, with an authorised
// invoice that names neither customer nor date.
struct Documento
{
    double empresa = 1;
    double clientePedido = 100;
    int diaPedido = 10;
    std::string situacao = "F";
    // When false, PedidoDe creates no invoice row, and clienteNota, diaNota and situacaoNfe have
    // no effect.
    bool temNota = true;
    double clienteNota = 0; // 0: the invoice names no customer
    int diaNota = 0;        // 0: the invoice has no date
    std::string situacaoNfe = "A";
    bool empresaPermite = false;    // PERMITE_NFE_NAO_AUTORIZADA_DEV of the company
    bool semValidadeFiscal = false; // GERA_DOC_SEM_VALIDADE_FISCAL of the order's category
    std::string entrega;            // SITUACAO of a delivery control; empty: none
};

// The default order with what a case changes.
Documento Com(void (*muda)(Documento &))
{
    // Starting from a fresh default keeps each case down to the fields it is about. The parameter
    // is a plain function pointer, so the lambdas passed in must not capture anything.
    Documento d;
    muda(d);
    return d;
}

// Shared ground for the header tests. The constructor seeds reasons and a sector, PedidoDe adds
// orders in a chosen state, and a test then drives the window inside the callback given to Novo or
// Altera. That callback also has to close the window, either with Abandona, with Grava, or by
// queuing "No" and clicking B_Sair.
class CabecalhoDetalhe : public DetalheFixture
{
protected:
    // Reason 2 is inactive, 3 has a null ATIVO, 4 points to sector 5, which gets a row here, and 6
    // points to sector 9, which gets none. SaidaDoMotivo depends on exactly these combinations.
    // Order 10 is dated 10 May so that it lies before the report date of 20 May and comes last in
    // the order search.
    CabecalhoDetalhe()
    {
        using testdb::num;
        using testdb::text;
        db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_EMISSAO = :D WHERE SEQUENCIAL_PEDIDO = 10",
                {{"D", testdb::date(2024, 5, 10)}});
        Motivo(2, "Vencido", num(0));
        Motivo(3, "Troca", dbserver::Value::null());
        Motivo(4, "Atraso", num(1), 5);
        Motivo(6, "Falta", num(1), 9);
        db.insert("TELVO_VEN.SETOR_OCORRENCIA_DEVOLUCAO",
                  {{"ID_SETOR_OCORRENCIA_DEVOLUCAO", num(5)}, {"DESCRICAO", text("Logística")}});
    }

    // A setor of 0 is stored as null, meaning a reason without a sector. ativo is passed as a
    // database value rather than a bool because a null flag is one of the cases under test.
    void Motivo(double codigo, const std::string &descricao, dbserver::Value ativo, double setor = 0)
    {
        using testdb::num;
        db.insert("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA",
                  {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(codigo)},
                   {"DESCRICAO", testdb::text(descricao)},
                   {"ATIVO", ativo},
                   {"ID_SETOR_OCORRENCIA_DEVOLUCAO", setor ? num(setor) : dbserver::Value::null()}});
    }

    // Order `seq` with its own category; its invoice, when it has one, is
    // numbered seq * 100 + 1.
    void PedidoDe(double seq, const Documento &d)
    {
        using testdb::num;
        using testdb::text;
        // The category takes the order's own number as its key, so changing the flags of one
        // order's category cannot affect another order.
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(seq)},
                                                 {"GERA_DOC_SEM_VALIDADE_FISCAL", num(d.semValidadeFiscal)}});
        Pedido(seq, d.empresa, d.clientePedido, d.situacao);
        // :P serves both as the category and as the order number, which works because PedidoDe
        // gives the two the same value. The day is always in May 2024, so cases are placed before
        // or after the report date by day alone.
        db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_EMISSAO = :D, SEQUENCIAL_CATEGORIA_PEDIDO = :P "
                "WHERE SEQUENCIAL_PEDIDO = :P",
                {{"D", testdb::date(2024, 5, d.diaPedido)}, {"P", num(seq)}});
        if (d.temNota) {
            // Order 20 gets invoice key 20 and invoice number 20 * 100 + 1 = 2001, the number the
            // tests later expect in edt_notasaida.
            Nota(seq, seq, seq * 100 + 1, d.situacaoNfe);
            // Customer and date are written even when they are 0, as null, so that the invoice
            // really names neither and the order's own values have to decide.
            db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = :C, DATA_EMISSAO = :D "
                    "WHERE SEQUENCIAL_NOTA_SAIDA = :N",
                    {{"C", d.clienteNota ? num(d.clienteNota) : dbserver::Value::null()},
                     {"D", d.diaNota ? testdb::date(2024, 5, d.diaNota) : dbserver::Value::null()},
                     {"N", num(seq)}});
        }
        // This switch belongs to the company, not to the order: once one order turns it on, it
        // holds for the other orders of that company in the same test. It is never turned off
        // here, so a case that needs it off must not create such an order.
        if (d.empresaPermite)
            db.exec("UPDATE TELVO_VEN.PARAMETROS SET PERMITE_NFE_NAO_AUTORIZADA_DEV = 1 WHERE CODIGO_EMPRESA "
                    "= :E",
                    {{"E", num(d.empresa)}});
        if (!d.entrega.empty())
            db.insert("TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS",
                      {{"SEQUENCIAL_PEDIDO", num(seq)}, {"SITUACAO", text(d.entrega)}});
    }

    // Leaves the report unsaved: the order emptied first, so that its check
    // does not run again on the way out, and "No" to the save question.
    void Abandona(TF_BoletimOcorrenciaDetalhe &j)
    {
        // The order goes first because a refused order may still be in the field, and moving the
        // focus to the exit button would check it again and raise a message that no queued answer
        // is meant for.
        Apaga(j.DBEdit2);
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    }

    // Saves and closes with Ctrl+S's button.
    static void Grava(TF_BoletimOcorrenciaDetalhe &j) { Clica(j.B_Grava); }
};

// --- Order exit ----------------------------------------------------------------

struct CasoPedidoCabecalho : casetable::NamedCase
{
    // State of order 20 in the database before the window opens.
    Documento documento;
    std::string operacao = "P";
    std::string mensagem; // empty: the order is accepted
    // Whether the number stays in the field after the check. In the cases below, a "does not
    // belong" refusal leaves it there for correction, while the unauthorised and pending refusals
    // empty it.
    bool pedidoFica = true;
};

class SaidaDoPedido : public CabecalhoDetalhe, public ::testing::WithParamInterface<CasoPedidoCabecalho>
{
};

TEST_P(SaidaDoPedido, ChecksTheTypedOrderAgainstTheReport)
{
    // The window is filled in the order the check needs: the operation first, since it selects the
    // rules, then customer 100, and last the order, whose exit runs the check against both.
    const CasoPedidoCabecalho &c = GetParam();
    PedidoDe(20, c.documento);
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Escolhe(j.cxDBRadioGroup1, IndiceOperacao(c.operacao));
        Digita(j.DBEdit1, "100");
        // The answer is queued before the order is typed, because the message opens while Digita
        // is still leaving the field. An accepted order gets no answer queued, as no dialog is
        // expected.
        if (!c.mensagem.empty())
            dialogs.Answer(mrOk);
        Digita(j.DBEdit2, "20");
        EXPECT_EQ(Mostrados(), c.mensagem);
        // A refusal has to be an error dialog and must return the user to the order, whether or
        // not the number was cleared.
        if (!c.mensagem.empty()) {
            EXPECT_EQ(dialogs.Messages().back().icon, DialogIcon::Error);
            EXPECT_TRUE(j.DBEdit2->Focused()) << "the order field takes the focus back";
        }
        if (c.pedidoFica) {
            EXPECT_EQ(Campo("SEQUENCIAL_PEDIDO")->AsFloat(), 20);
        } else {
            EXPECT_TRUE(Campo("SEQUENCIAL_PEDIDO")->IsNull());
        }
        // Acceptance shows in two side effects of the exit: the invoice number is looked up, 2001
        // for order 20, and the b_detalhesRomaneio button becomes usable.
        if (c.mensagem.empty()) {
            EXPECT_EQ(j.edt_notasaida->Text(), "2001");
            EXPECT_TRUE(j.b_detalhesRomaneio->Enabled());
        }
        Abandona(j);
    });
}

// The report date is 20 May and the limit is inclusive: day 20 passes and day 21 is refused. The
// typed customer is 100, so an order of customer 200 fails unless its invoice names 100. For a
// redelivery, an unauthorised invoice gives the pending message instead of the unauthorised one.
INSTANTIATE_TEST_SUITE_P(
    Casos, SaidaDoPedido,
    ::testing::Values(
        CasoPedidoCabecalho{{"EligibleOrder"}, {}, "P", {}, true},
        CasoPedidoCabecalho{{"OrderOfAnotherCustomer"},
                            Com([](Documento &d) { d.clientePedido = 200; }),
                            "P",
                            NaoPertence,
                            true},
        CasoPedidoCabecalho{
            {"OrderOfAnotherCompany"}, Com([](Documento &d) { d.empresa = 2; }), "P", NaoPertence, true},
        CasoPedidoCabecalho{{"OrderEmittedAfterTheReportDate"},
                            Com([](Documento &d) { d.diaPedido = 21; }),
                            "P",
                            NaoPertence,
                            true},
        CasoPedidoCabecalho{
            {"OrderEmittedOnTheReportDate"}, Com([](Documento &d) { d.diaPedido = 20; }), "P", {}, true},
        CasoPedidoCabecalho{{"InvoiceCustomerOverTheOrders"},
                            Com([](Documento &d) {
                                // The order says 200 and the invoice says 100. The typed customer
                                // is 100, so acceptance proves that the invoice's customer is the
                                // one compared when it has one.
                                d.clientePedido = 200;
                                d.clienteNota = 100;
                            }),
                            "P",
                            {},
                            true},
        CasoPedidoCabecalho{{"InvoiceOfAnotherCustomer"},
                            Com([](Documento &d) { d.clienteNota = 200; }),
                            "P",
                            NaoPertence,
                            true},
        CasoPedidoCabecalho{{"InvoiceDateOverTheOrders"},
                            Com([](Documento &d) {
                                // Order day 25 alone would be refused against a report of day 20;
                                // the invoice's day 19 replaces it and the order passes.
                                d.diaPedido = 25;
                                d.diaNota = 19;
                            }),
                            "P",
                            {},
                            true},
        CasoPedidoCabecalho{{"InvoiceEmittedAfterTheReportDate"},
                            Com([](Documento &d) { d.diaNota = 21; }),
                            "P",
                            NaoPertence,
                            true},
        CasoPedidoCabecalho{
            {"NotInvoiced"}, Com([](Documento &d) { d.situacao = "A"; }), "P", NaoAutorizada, false},
        CasoPedidoCabecalho{{"UnauthorisedInvoice"},
                            Com([](Documento &d) { d.situacaoNfe = "P"; }),
                            "P",
                            NaoAutorizada,
                            false},
        CasoPedidoCabecalho{
            {"NoInvoiceAtAll"}, Com([](Documento &d) { d.temNota = false; }), "P", NaoAutorizada, false},
        CasoPedidoCabecalho{{"UnauthorisedWithTheExemption"},
                            Com([](Documento &d) {
                                // The exemption needs the company switch and the category flag
                                // together. The next two cases set one of them each and are
                                // refused, which keeps the condition from turning into an "or".
                                d.situacaoNfe = "P";
                                d.empresaPermite = true;
                                d.semValidadeFiscal = true;
                            }),
                            "P",
                            {},
                            true},
        CasoPedidoCabecalho{{"UnauthorisedWithTheCompanySwitchOnly"},
                            Com([](Documento &d) {
                                d.situacaoNfe = "P";
                                d.empresaPermite = true;
                            }),
                            "P",
                            NaoAutorizada,
                            false},
        CasoPedidoCabecalho{{"UnauthorisedWithTheCategoryOnly"},
                            Com(
                                [](Documento &d) {
                                    d.situacaoNfe = "P";
                                    d.semValidadeFiscal = true;
                                }),
                            "P",
                            NaoAutorizada,
                            false},
        CasoPedidoCabecalho{{"RedeliveryWithPendingDelivery"},
                            Com([](Documento &d) { d.entrega = "P"; }),
                            "R",
                            ReentregaPendente,
                            false},
        CasoPedidoCabecalho{
            {"RedeliveryWithSettledDelivery"}, Com([](Documento &d) { d.entrega = "E"; }), "R", {}, true},
        CasoPedidoCabecalho{
            {"PartialIgnoresPendingDelivery"}, Com([](Documento &d) { d.entrega = "P"; }), "P", {}, true},
        CasoPedidoCabecalho{{"RedeliveryOfUnauthorisedInvoice"},
                            Com([](Documento &d) { d.situacaoNfe = "P"; }),
                            "R",
                            ReentregaPendente,
                            false},
        CasoPedidoCabecalho{{"RedeliveryOfAnotherCustomer"},
                            Com(
                                [](Documento &d) {
                                    // Two refusals apply here, the wrong customer and the pending
                                    // delivery. The expected message and the number left in the
                                    // field show that ownership is checked first.
                                    d.clientePedido = 200;
                                    d.entrega = "P";
                                }),
                            "R",
                            NaoPertence,
                            true}),
    casetable::CaseName);

// --- Financial flag --------------------------------------------------------------

struct CasoFinanceiro : casetable::NamedCase
{
    // OBRIGATORIO_TITULO_RECEBER of the order's category; -1: the order has
    // no category row.
    int obrigatorio;
    // The value expected twice: in the open record right after the order is typed, and in the
    // stored row after saving.
    int esperado;
};

class Financeiro : public CabecalhoDetalhe, public ::testing::WithParamInterface<CasoFinanceiro>
{
};

// The report starts with the other value, so that the order has to set it.
TEST_P(Financeiro, FollowsTheOrderCategoryAndIsSaved)
{
    const CasoFinanceiro &c = GetParam();
    // The order is otherwise eligible, so its check passes silently and the flag is the one thing
    // the case varies.
    PedidoDe(20, {});
    // The update has no WHERE because the value may apply to every category. Deleting the row
    // leaves the order pointing to a category that does not exist, which must be handled like a
    // category that requires a receivable.
    if (c.obrigatorio < 0)
        db.exec("DELETE FROM TELVO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 20");
    else
        db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET OBRIGATORIO_TITULO_RECEBER = :O",
                {{"O", testdb::num(c.obrigatorio)}});
    Passos passos;
    // With an expected 1 the report is stored with 0, and the other way round; otherwise a window
    // that ignored the category would still pass.
    passos.fin = 1 - c.esperado;
    Boletim(1, 100, 0, "P", passos);
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit2, "20");
        EXPECT_EQ(Campo("FINANCEIRO")->AsFloat(), c.esperado);
        Grava(j);
    });
    // The dialogs are checked once the window has closed, so a message raised by the save would be
    // caught here as well.
    EXPECT_EQ(Mostrados(), "");
    EXPECT_EQ(Gravado("FINANCEIRO", 1), c.esperado);
}

// A category value of exactly 0 sets the flag. A 1, an unexpected 2 and a missing category all
// clear it, so the rule is a test for 0 and not a plain negation of a yes/no value.
INSTANTIATE_TEST_SUITE_P(Casos, Financeiro,
                         ::testing::Values(CasoFinanceiro{{"NoReceivableRequiredSetsIt"}, 0, 1},
                                           CasoFinanceiro{{"ReceivableRequiredClearsIt"}, 1, 0},
                                           CasoFinanceiro{{"OtherValueClearsIt"}, 2, 0},
                                           CasoFinanceiro{{"NoCategoryClearsIt"}, -1, 0}),
                         casetable::CaseName);

// The 0 in the category makes order 20 set the flag to 1 first. Without that step the final 0
// could simply be the starting value, and the test would prove nothing about clearing.
TEST_F(CabecalhoDetalhe, ClearingTheOrderClearsTheFinancialFlag)
{
    PedidoDe(20, {});
    db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET OBRIGATORIO_TITULO_RECEBER = 0");
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, "100");
        Digita(j.DBEdit2, "20");
        EXPECT_EQ(Campo("FINANCEIRO")->AsFloat(), 1);
        Apaga(j.DBEdit2);
        EXPECT_EQ(Campo("FINANCEIRO")->AsFloat(), 0);
        EXPECT_EQ(j.edt_notasaida->Text(), "");
        // Abandona is not needed, as the order field is already empty at this point.
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
}

// --- Report date and the order ----------------------------------------------------

class DataDoBoletim : public CabecalhoDetalhe, public ::testing::WithParamInterface<bool>
{
};

// The date is part of the order check, so it must not change while an order is in place. Emptying
// the order has to restore the company's setting rather than simply enable the date: with the lock
// on, the field is disabled before, during and after.
TEST_P(DataDoBoletim, TypedOrderLocksTheDateAndEmptyingItFollowsTheCompanyLock)
{
    const bool bloqueada = GetParam();
    // Set before Novo, because the first expectation reads the lock as soon as the window opens.
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET DATA_BOLETIM_OCORRENCIA_ATUAL = :B WHERE CODIGO_EMPRESA = 1",
            {{"B", testdb::num(bloqueada)}});
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        EXPECT_EQ(j.cxDBDateEdit1->Enabled(), !bloqueada);
        Digita(j.DBEdit1, "100");
        Digita(j.DBEdit2, "10");
        EXPECT_FALSE(j.cxDBDateEdit1->Enabled());
        Apaga(j.DBEdit2);
        EXPECT_EQ(j.cxDBDateEdit1->Enabled(), !bloqueada);
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
}

// The generator turns the bool into a readable test name; true is the company that locks the date.
INSTANTIATE_TEST_SUITE_P(Empresa, DataDoBoletim, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Locked" : "Free"; });

// --- Customer ------------------------------------------------------------------------

struct CasoCliente : casetable::NamedCase
{
    bool porDocumento; // typed in the document box, else in the code field
    QString texto;
    std::string mensagem;
    // 0 stands for a null CODIGO_CLIENTE and not for a stored zero.
    double codigo; // 0: empty
    QString nome;
    QString documento;
};

class SaidaDoCliente : public CabecalhoDetalhe, public ::testing::WithParamInterface<CasoCliente>
{
};

// Both ways of finding a customer share this body. The outcome is read from the code, the name and
// the document box together, since typing in either box has to fill in the other one.
TEST_P(SaidaDoCliente, FindsTheCustomerAndRefusesAnInactiveOne)
{
    const CasoCliente &c = GetParam();
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        if (!c.mensagem.empty())
            dialogs.Answer(mrOk);
        // The two boxes are of different classes, so the cast to their common base is needed for
        // the conditional expression to compile.
        Digita(c.porDocumento ? static_cast<TWinControl *>(j.edt_cpfcnpj) : j.DBEdit1, c.texto);
        EXPECT_EQ(Mostrados(), c.mensagem);
        if (c.codigo)
            EXPECT_EQ(Campo("CODIGO_CLIENTE")->AsFloat(), c.codigo);
        else
            EXPECT_TRUE(Campo("CODIGO_CLIENTE")->IsNull());
        EXPECT_EQ(Campo("NOME_FANTASIA_CLIENTE")->AsString(), c.nome);
        EXPECT_EQ(j.edt_cpfcnpj->Text(), c.documento);
        // A refused customer keeps the focus on the box that refused: the
        // user empties it to leave.
        if (!c.mensagem.empty()) {
            // Which box holds the focus depends on the case, so it is taken from the window. The
            // assertion stops the callback before a null control would be passed to Apaga.
            ASSERT_NE(j.ActiveControl(), nullptr);
            Apaga(j.ActiveControl());
        }
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
}

// A code without a customer stays in the field silently with an empty name, whereas a document
// without a customer is refused and leaves the code null. An inactive customer is refused, yet its
// code and name remain. A document found is shown punctuated: 12345678000195 becomes
// 12.345.678/0001-95. In the refused document cases the digits stay as typed.
INSTANTIATE_TEST_SUITE_P(
    Casos, SaidaDoCliente,
    ::testing::Values(
        CasoCliente{{"ActiveByCode"}, false, "200", {}, 200, "Maria", "529.982.247-25"},
        CasoCliente{
            {"ActiveByDocument"}, true, "12345678000195", {}, 100, "Mercado Sul", "12.345.678/0001-95"},
        CasoCliente{{"CodeOfNoCustomer"}, false, "999", {}, 999, "", ""},
        CasoCliente{{"InactiveByCode"}, false, "400", Inativo, 400, "Inativo", ""},
        CasoCliente{{"InactiveByDocument"}, true, "11144477735", Inativo, 400, "Inativo", "11144477735"},
        CasoCliente{{"DocumentOfNoCustomer"},
                    true,
                    "99999999999",
                    "CPF/CNPJ Inválido, ou não cadastrado, verifique!",
                    0,
                    "",
                    "99999999999"}),
    casetable::CaseName);

// Customer 300 has no document, so the document box is empty although a customer is chosen.
// Leaving that box untouched must not be taken for the user erasing the customer.
TEST_F(CabecalhoDetalhe, CustomerTypedByCodeSurvivesTabbingThroughItsEmptyDocument)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, "300");
        // Digita ends by leaving the code field, and the focus must have landed on the document
        // box; otherwise the Tab below would leave some other control and test nothing.
        ASSERT_TRUE(j.edt_cpfcnpj->Focused());
        PressKey(Qt::Key_Tab);
        ProcessPending();
        EXPECT_EQ(Campo("CODIGO_CLIENTE")->AsFloat(), 300);
        EXPECT_EQ(Campo("NOME_FANTASIA_CLIENTE")->AsString(), "Sem Documento");
        // Emptying a document the user sees still clears its customer.
        Digita(j.DBEdit1, "100");
        Apaga(j.edt_cpfcnpj);
        EXPECT_TRUE(Campo("CODIGO_CLIENTE")->IsNull());
        EXPECT_EQ(Mostrados(), "");
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
}

// The list window behind has a document box of the same name. After the refusal the focus must
// return to the record window's box and not end up in the list's.
TEST_F(CabecalhoDetalhe, DocumentOfNoCustomerKeepsTheFocusInTheRecordWindow)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrOk);
        Digita(j.edt_cpfcnpj, "99999999999");
        EXPECT_TRUE(j.edt_cpfcnpj->Focused());
        EXPECT_NE(lista->focusWidget(), lista->edt_cpfcnpj);
        Apaga(j.edt_cpfcnpj);
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
}

struct CasoTeclas : casetable::NamedCase
{
    bool notaSaida; // the invoice-number box, else the document box
    QString digitado;
    // Proves that the filter lets an editing key through as well as digits.
    bool apagaUm; // Backspace after typing
    QString esperado;
};

class FiltroDeTeclas : public CabecalhoDetalhe, public ::testing::WithParamInterface<CasoTeclas>
{
};

// Keys are sent to the box one at a time, because the filter acts on typing. The text is read
// before the focus leaves, so no lookup or formatting has touched it yet.
TEST_P(FiltroDeTeclas, KeepsOnlyDigitsBackspaceAndTheClipboardKeys)
{
    const CasoTeclas &c = GetParam();
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        TEdit *caixa = c.notaSaida ? j.edt_notasaida : j.edt_cpfcnpj;
        caixa->SetFocus();
        ProcessPending();
        TypeText(c.digitado);
        if (c.apagaUm)
            PressKey(Qt::Key_Backspace);
        EXPECT_EQ(caixa->Text(), c.esperado);
        // Select all, copy and paste go through.
        PressKey(Qt::Key_A, Qt::ControlModifier);
        PressKey(Qt::Key_C, Qt::ControlModifier);
        // End drops the selection and puts the cursor after the text, so the paste appends: "123"
        // becomes "123123". Pasting over the selection would leave "123" and look the same as a
        // paste that was blocked.
        PressKey(Qt::Key_End);
        PressKey(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(caixa->Text(), c.esperado + c.esperado);
        caixa->Clear(); // by the program: leaving the box looks nothing up
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
}

// The punctuated document shrinks to its 11 digits, with the space, the letter and the slash
// dropped as well, and "NF 50-01" becomes "5001".
INSTANTIATE_TEST_SUITE_P(
    Casos, FiltroDeTeclas,
    ::testing::Values(
        CasoTeclas{{"DocumentDigits"}, false, "52998224725", false, "52998224725"},
        CasoTeclas{
            {"DocumentPunctuationAndLettersDropped"}, false, "529.982.247-25 x/", false, "52998224725"},
        CasoTeclas{{"DocumentBackspace"}, false, "1234", true, "123"},
        CasoTeclas{{"InvoiceNumberLettersDropped"}, true, "NF 50-01", false, "5001"},
        CasoTeclas{{"InvoiceNumberBackspace"}, true, "5001", true, "500"}),
    casetable::CaseName);

// --- Reason --------------------------------------------------------------------------

struct CasoMotivo : casetable::NamedCase
{
    // Reason 4 is used for this, as it fills both the description and the sector and so leaves
    // something behind that the second code must replace.
    QString antes; // typed first, to see what the exit replaces; empty: nothing
    QString codigo;
    bool recusado;
    QString descricao;
    QString setor;
};

class SaidaDoMotivo : public CabecalhoDetalhe, public ::testing::WithParamInterface<CasoMotivo>
{
};

// The code, the description and the sector must change together. A refused reason empties all
// three, so no text of the earlier reason stays next to an empty code.
TEST_P(SaidaDoMotivo, TakesAnActiveReasonWithItsSector)
{
    const CasoMotivo &c = GetParam();
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        if (!c.antes.isEmpty())
            Digita(j.DBEdit3, c.antes);
        // Queued after the first reason has been typed, so that the answer goes to the refusal of
        // the second one.
        if (c.recusado)
            dialogs.Answer(mrOk);
        if (c.codigo.isEmpty())
            Apaga(j.DBEdit3);
        else
            Digita(j.DBEdit3, c.codigo);
        EXPECT_EQ(Mostrados(), c.recusado ? MotivoInvalido : "");
        if (c.recusado) {
            EXPECT_EQ(dialogs.Messages().back().icon, DialogIcon::Warning);
            EXPECT_TRUE(Campo("CODIGO_MOTIVO_DEVOLUCAO_VENDA")->IsNull());
        } else {
            EXPECT_EQ(Campo("CODIGO_MOTIVO_DEVOLUCAO_VENDA")->AsString(), c.codigo);
        }
        EXPECT_EQ(Campo("DESCRICAO_MOTIVO")->AsString(), c.descricao);
        EXPECT_EQ(Campo("DESC_SETOR_OCORRENCIA")->AsString(), c.setor);
        // The label has to follow the dataset field, since it is what the user sees.
        EXPECT_EQ(j.DBText4->Caption(), c.descricao);
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
}

// A null active flag counts as active; a stored 0 does not. Reason 6 names sector 9, which has no
// row, so the sector shown for reason 4 must be cleared and not kept. An empty code raises no
// message here, but it still clears the description and the sector.
INSTANTIATE_TEST_SUITE_P(
    Casos, SaidaDoMotivo,
    ::testing::Values(CasoMotivo{{"ActiveReasonWithItsSector"}, {}, "4", false, "Atraso", "Logística"},
                      CasoMotivo{{"ReasonWithoutSectorClearsTheSector"}, "4", "1", false, "Avaria", ""},
                      CasoMotivo{{"SectorWithoutRowIsCleared"}, "4", "6", false, "Falta", ""},
                      CasoMotivo{{"NoActiveFlagCountsAsActive"}, {}, "3", false, "Troca", ""},
                      CasoMotivo{{"InactiveReasonRefused"}, "4", "2", true, "", ""},
                      CasoMotivo{{"UnknownReasonRefused"}, {}, "99", true, "", ""},
                      CasoMotivo{{"EmptyReasonIsLeftToTheSave"}, "4", "", false, "", ""}),
    casetable::CaseName);

// A report saved while its reason was active must stay editable after the reason is switched off,
// but it may not move to another inactive reason.
TEST_F(CabecalhoDetalhe, ExistingReportKeepsItsInactiveReasonUntilTheCodeChanges)
{
    Boletim(1, 100, 10, "P");
    // Switched off after the report is stored and before it is opened, so the window meets an
    // inactive reason that the report already has.
    db.exec("UPDATE TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA SET ATIVO = 0 WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = 1");
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit3, "1");
        EXPECT_EQ(Mostrados(), "");
        EXPECT_EQ(Campo("DESCRICAO_MOTIVO")->AsString(), "Avaria");
        dialogs.Answer(mrOk);
        Digita(j.DBEdit3, "2");
        EXPECT_EQ(Mostrados(), MotivoInvalido);
        // The refusal of 2 emptied the field, yet 1 is accepted again. The exemption therefore has
        // to rest on the reason the report was opened with and not on the field's current content.
        Digita(j.DBEdit3, "1");
        EXPECT_EQ(Campo("DESCRICAO_MOTIVO")->AsString(), "Avaria");
        Digita(j.DBEdit4, "Sr. Paulo");
        Grava(j);
    });
    // One refusal in total, the one for reason 2: saving with the inactive reason 1 added no
    // message.
    EXPECT_EQ(Mostrados(), MotivoInvalido);
    EXPECT_EQ(Gravado("CODIGO_MOTIVO_DEVOLUCAO_VENDA", 1), 1);
}

// A new report with an order but no reason yet can be left: an empty reason
// is the save's to refuse, not the field's.
TEST_F(CabecalhoDetalhe, NewReportWithoutReasonCanBeAbandonedAndIsRefusedOnSave)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, "100");
        Digita(j.DBEdit2, "10");
        Apaga(j.DBEdit3);
        EXPECT_EQ(Mostrados(), "");
        // Queued just before the save, whose message it answers. Had leaving the empty reason
        // raised a dialog, the check above would already have failed.
        dialogs.Answer(mrOk);
        Grava(j);
        EXPECT_EQ(Mostrados(), "ATENÇÃO! É necessário informar o código do motivo da devolução!");
        // A refused save leaves the window open, so the user can still complete the report or give
        // it up.
        EXPECT_TRUE(j.Modal());
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
    EXPECT_EQ(db.count("TELVO_VEN.BOLETIM_OCORRENCIA_DEV"), 0);
}

// --- Searches ------------------------------------------------------------------------

// The rows the search window lists, by the value of one column.
QStringList Coluna(TQuery &q, const QString &coluna)
{
    QStringList valores;
    // Reads the query in its own order, so a comparison with the result checks the sorting as well
    // as the rows.
    for (q.First(); !q.Eof(); q.Next())
        valores << q.FieldByName(coluna)->AsString();
    // Back to the first row, because the search test clicks B_OK straight after this and expects
    // the first order to be the one chosen.
    q.First();
    return valores;
}

// Two refusals are expected in turn: typing order 10 without a customer, then clicking the search.
// Each needs its own queued answer.
TEST_F(CabecalhoDetalhe, OrderSearchWithoutCustomerAsksForTheCustomerFirst)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrOk);
        Digita(j.DBEdit2, "10");
        dialogs.Answer(mrOk);
        Clica(j.SpeedButton2);
        // Stops the callback before index 1 is read if one of the two messages did not come.
        ASSERT_EQ(dialogs.Texts().size(), 2) << Mostrados();
        EXPECT_EQ(dialogs.Texts()[1].toStdString(),
                  "É necessário informar o cliente antes de selecionar o pedido!");
        EXPECT_EQ(dialogs.Messages().back().icon, DialogIcon::Error);
        EXPECT_TRUE(Campo("SEQUENCIAL_PEDIDO")->IsNull());
        EXPECT_TRUE(j.DBEdit1->Focused());
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
}

struct CasoPesquisa : casetable::NamedCase
{
    std::string operacao;
    int dia; // day of May 2024 picked as the report date; 0: today's
    // Expected rows in the order shown, newest first; the first one is also the order the test
    // goes on to choose.
    QStringList pedidos;
};

class PesquisaDePedidos : public CabecalhoDetalhe, public ::testing::WithParamInterface<CasoPesquisa>
{
protected:
    // Orders 21 to 25 each break one rule for customer 100, company 1 and a report of 20 May:
    // other customer, other company, later date, not invoiced, invoice not authorised. Orders 26
    // to 29 cover the exemption, the pending delivery and the invoice's values over the order's.
    PesquisaDePedidos()
    {
        PedidoDe(21, Com([](Documento &d) { d.clientePedido = 200; }));
        PedidoDe(22, Com([](Documento &d) { d.empresa = 2; }));
        PedidoDe(23, Com([](Documento &d) { d.diaPedido = 21; }));
        PedidoDe(24, Com([](Documento &d) { d.situacao = "A"; }));
        PedidoDe(25, Com([](Documento &d) { d.situacaoNfe = "P"; }));
        // This also turns on the switch for the whole of company 1, so order 25, whose category
        // lacks the flag, must still be left out with the company's permission in force.
        PedidoDe(26, Com([](Documento &d) {
                     d.diaPedido = 14;
                     d.situacaoNfe = "P";
                     d.empresaPermite = true;
                     d.semValidadeFiscal = true;
                 }));
        // Eligible for a partial return but not for a redelivery, which makes it the one row that
        // differs between the first two cases.
        PedidoDe(27, Com([](Documento &d) {
                     d.diaPedido = 16;
                     d.entrega = "P";
                 }));
        // On its own values the order would be left out twice, by customer 200 and by day 25. The
        // invoice's customer 100 and day 15 bring it in and sort it between order 27, day 16, and
        // order 26, day 14.
        PedidoDe(28, Com([](Documento &d) {
                     d.clientePedido = 200;
                     d.diaPedido = 25;
                     d.clienteNota = 100;
                     d.diaNota = 15;
                 }));
        // The reverse of order 28: the order belongs to customer 100, but its invoice names 200,
        // so it must not be listed.
        PedidoDe(29, Com([](Documento &d) {
                     d.diaPedido = 12;
                     d.clienteNota = 200;
                 }));
    }
};

TEST_P(PesquisaDePedidos, ListsTheEligibleOrdersNewestFirstAndTheChosenOneRunsTheExit)
{
    const CasoPesquisa &c = GetParam();
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Escolhe(j.cxDBRadioGroup1, IndiceOperacao(c.operacao));
        if (c.dia) {
            // Picked in the date's calendar.
            j.cxDBDateEdit1->SetFocus();
            j.cxDBDateEdit1->setDate(QDate(2024, 5, c.dia));
            PressKey(Qt::Key_Tab);
        }
        Digita(j.DBEdit1, "100");
        // The search window is modal, so what happens inside it has to be scripted before the
        // click that opens it. The script copies the query's text and parameters to these
        // variables, and they are checked once the window has closed.
        ModalScript pesquisa;
        QString texto;
        double cliente = 0, empresa = 0, data = 0;
        pesquisa.Then([&](TForm &) {
            TQuery &q = F_PesquisaGlobal5->Query;
            EXPECT_EQ(Coluna(q, QStringLiteral("Pedido")), c.pedidos);
            texto = q.SQL->Text();
            cliente = q.ParamByName(QStringLiteral("CODIGO_CLIENTE"))->Value().ToDouble();
            empresa = q.ParamByName(QStringLiteral("CODIGO_EMPRESA"))->Value().ToDouble();
            data = q.ParamByName(QStringLiteral("DATA"))->Value().ToDateTime().Days();
            F_PesquisaGlobal5->B_OK->Click();
        });
        Clica(j.SpeedButton2);
        EXPECT_EQ(cliente, 100);
        EXPECT_EQ(empresa, 1);
        // Without a picked date the search must use the report's own, 20 May 2024.
        EXPECT_EQ(data, TDateTime::FromQDate(QDate(2024, 5, c.dia ? c.dia : 20)).Days());
        // Customer and date must reach the query as parameters. Their digits appearing in the SQL
        // text would mean that a value had been built into the statement.
        for (const char *colado : {"100", "2024"})
            EXPECT_FALSE(texto.contains(QString::fromLatin1(colado))) << colado << " pasted into\n"
                                                                      << texto.toStdString();
        // Guards the calls to first() below, which need a non-empty list.
        ASSERT_FALSE(c.pedidos.isEmpty());
        EXPECT_EQ(Campo("SEQUENCIAL_PEDIDO")->AsString(), c.pedidos.first());
        // Order 10 comes with invoice 5001; the others follow PedidoDe, so order 27 shows "27" +
        // "01" = 2701.
        EXPECT_EQ(j.edt_notasaida->Text(), c.pedidos.first() == "10" ? "5001" : c.pedidos.first() + "01");
        EXPECT_FALSE(j.cxDBDateEdit1->Enabled()) << "the order exit ran";
        EXPECT_EQ(Mostrados(), "");
        Abandona(j);
    });
}

// By effective date the rows are 27 on day 16, 28 on day 15, 26 on day 14 and 10 on day 10. A
// redelivery drops 27 for its pending delivery. A report of day 14 drops 27 and 28 but keeps 26,
// as the limit is inclusive.
INSTANTIATE_TEST_SUITE_P(
    Casos, PesquisaDePedidos,
    ::testing::Values(CasoPesquisa{{"Partial"}, "P", 0, {"27", "28", "26", "10"}},
                      CasoPesquisa{{"RedeliveryLeavesOutPendingDeliveries"}, "R", 0, {"28", "26", "10"}},
                      CasoPesquisa{{"EarlierReportDateLeavesOutLaterOrders"}, "P", 14, {"26", "10"}}),
    casetable::CaseName);

struct CasoF3 : casetable::NamedCase
{
    // A pointer to member, because the window does not exist yet when the cases are built; the
    // test applies it to the open window.
    TDBEdit *TF_BoletimOcorrenciaDetalhe::*campo;
    QStringList colunas;
};

class TeclaF3 : public CabecalhoDetalhe, public ::testing::WithParamInterface<CasoF3>
{
};

TEST_P(TeclaF3, OpensTheSearchOfItsField)
{
    const CasoF3 &c = GetParam();
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        // Typed for every case, since the order search refuses to open without a customer.
        Digita(j.DBEdit1, "100");
        (j.*c.campo)->SetFocus();
        ProcessPending();
        ModalScript pesquisa;
        QStringList colunas;
        // The column names identify which search was opened. Cancelling closes it without choosing
        // a row.
        pesquisa.Then([&](TForm &) {
            TQuery &q = F_PesquisaGlobal5->Query;
            for (int i = 0; i < q.FieldCount(); ++i)
                colunas << q.Fields(i)->FieldName();
            F_PesquisaGlobal5->B_Cancela->Click();
        });
        PressKey(VK_F3);
        ProcessPending();
        EXPECT_EQ(colunas, c.colunas);
        // Nothing left in the script means that F3 did open a search window.
        EXPECT_EQ(pesquisa.Pending(), 0);
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
}

// The columns differ between the three searches, so a key wired to the wrong field's search would
// be noticed.
INSTANTIATE_TEST_SUITE_P(
    Campos, TeclaF3,
    ::testing::Values(
        CasoF3{{"Customer"},
               &TF_BoletimOcorrenciaDetalhe::DBEdit1,
               {"Código", "Razão Social", "Fantasia", "CNPJ"}},
        CasoF3{{"Order"}, &TF_BoletimOcorrenciaDetalhe::DBEdit2, {"Pedido", "Cliente", "Emissão", "NF"}},
        CasoF3{{"Reason"}, &TF_BoletimOcorrenciaDetalhe::DBEdit3, {"Código", "Descrição"}}),
    casetable::CaseName);

// --- Placeholders ------------------------------------------------------------------

struct CasoMarcas : casetable::NamedCase
{
    TDBEdit *TF_BoletimOcorrenciaDetalhe::*campo;
    TEdit *TF_BoletimOcorrenciaDetalhe::*segundo;
    TEdit *TF_BoletimOcorrenciaDetalhe::*marca1;
    TEdit *TF_BoletimOcorrenciaDetalhe::*marca2;
    // Needed for the order pair, whose order would otherwise be refused on leaving the field.
    bool comCliente;  // the customer typed first
    QString valor;    // typed into the field
    QString mostrado; // what the second field then shows
};

class Marcas : public CabecalhoDetalhe, public ::testing::WithParamInterface<CasoMarcas>
{
};

// One pair is taken through its states: untouched, first field focused, second field focused, both
// left empty, filled, and emptied again. After each move ProcessPending lets the focus change take
// effect before the placeholders are read.
TEST_P(Marcas, ShowOverTheEmptyUnfocusedPairOnly)
{
    const CasoMarcas &c = GetParam();
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        if (c.comCliente)
            Digita(j.DBEdit1, "100");
        TDBEdit *campo = j.*c.campo;
        TEdit *segundo = j.*c.segundo;
        // Reads both placeholders anew at every call, so the same check can be repeated after each
        // step.
        auto marcas = [&] { return std::pair{(j.*c.marca1)->Visible(), (j.*c.marca2)->Visible()}; };
        EXPECT_EQ(marcas(), std::pair(true, true)) << "empty and unfocused";
        // The placeholder lies over the field and receives the click, so it has to hand the focus
        // on and hide itself.
        Clica(j.*c.marca1);
        EXPECT_TRUE(campo->Focused());
        EXPECT_FALSE((j.*c.marca1)->Visible());
        segundo->SetFocus();
        ProcessPending();
        EXPECT_FALSE((j.*c.marca2)->Visible()) << "the second field has the focus";
        // DBEdit4 belongs to neither pair, so focusing it leaves both fields of the pair without
        // focus.
        j.DBEdit4->SetFocus();
        ProcessPending();
        EXPECT_EQ(marcas(), std::pair(true, true)) << "both empty and unfocused";
        Clica(j.*c.marca1);
        Digita(campo, c.valor);
        j.DBEdit4->SetFocus();
        ProcessPending();
        // The second field is filled by the lookup on leaving the first, which is why both
        // placeholders must go although the user typed in one field.
        EXPECT_EQ(segundo->Text(), c.mostrado);
        EXPECT_EQ(marcas(), std::pair(false, false)) << "filled";
        // Emptying the first field must clear the second as well; a document or invoice number
        // left there would keep the pair from counting as empty.
        Apaga(campo);
        j.DBEdit4->SetFocus();
        ProcessPending();
        EXPECT_EQ(segundo->Text(), "");
        EXPECT_EQ(marcas(), std::pair(true, true)) << "emptied";
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
}

// Customer 100 brings its punctuated document, and order 10 brings invoice 5001. The customer pair
// starts without a customer, because it types one itself and must first be seen empty.
INSTANTIATE_TEST_SUITE_P(Pares, Marcas,
                         ::testing::Values(CasoMarcas{{"CustomerAndDocument"},
                                                      &TF_BoletimOcorrenciaDetalhe::DBEdit1,
                                                      &TF_BoletimOcorrenciaDetalhe::edt_cpfcnpj,
                                                      &TF_BoletimOcorrenciaDetalhe::edtCodTransparente,
                                                      &TF_BoletimOcorrenciaDetalhe::edtCPFCNPJTransparente,
                                                      false,
                                                      "100",
                                                      "12.345.678/0001-95"},
                                           CasoMarcas{{"OrderAndInvoiceNumber"},
                                                      &TF_BoletimOcorrenciaDetalhe::DBEdit2,
                                                      &TF_BoletimOcorrenciaDetalhe::edt_notasaida,
                                                      &TF_BoletimOcorrenciaDetalhe::edtPedidoTransparente,
                                                      &TF_BoletimOcorrenciaDetalhe::edtNotaTransparente,
                                                      true,
                                                      "10",
                                                      "5001"}),
                         casetable::CaseName);

} // namespace
