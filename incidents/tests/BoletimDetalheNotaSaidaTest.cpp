// The sales documents of a report as the user names them in the record
// window opened from the list's buttons: the return option and what it
// locks, the order found from its invoice number, the invoice or coupon of a
// coupon or purchase-return report typed or searched, and the save of such a
// report.

#include "DetalheFixture.h"

#include "CaseTable.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "UiTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace notasaida_test {

using casetable::CaseName;
using casetable::NamedCase;

// The text names customer 100, so it fits only the tests whose report belongs to that customer.
const std::string NaoEncontrada =
    "Nota de Saída não encontrada, não pertence ao Cliente Padrão ou Cliente 100!";
// The refusal of the order's invoice-number box; the document field of a coupon report answers
// with NaoEncontrada instead.
const std::string NotaInvalida = "Nota de Saída inválida ou não Cadastrada, verifique!";

// Return options: "Pedido de Venda", "Cupom de Venda", "Nota Devolução de Compra".
int IndiceOpcao(const std::string &opcao)
{
    // "P" and any other text fall through to 0, the sales order, so a mistyped option in a case
    // table selects that one without an error.
    return opcao == "C" ? 1 : opcao == "N" ? 2 : 0;
}

// The rows a search window lists, by the value of one column.
QStringList ColunaDaPesquisa(const QString &coluna)
{
    // Reads the global search window, so it may be called only from a ModalScript step, while that
    // window is open.
    TQuery &q = F_PesquisaGlobal5->Query;
    QStringList valores;
    for (q.First(); !q.Eof(); q.Next())
        valores << q.FieldByName(coluna)->AsString();
    // Back to the first row, because the loop leaves the query at its end: callers then pick with
    // OK, Last or MoveBy counted from the top.
    q.First();
    return valores;
}

// A sales document as the database holds it: by default an issued invoice
// of customer 100 in company 1, emitted on 15/05/2024, numbered 7001.
struct NotaDeSaida
{
    // Also the key of the coupon and of the item that Insere adds, so each document inserted in
    // one test needs its own value.
    double chave = 601;
    double numero = 7001;
    double empresa = 1;
    double cliente = 100; // 0: none
    // As with the customer, 0 is stored as null.
    double fornecedor = 0;
    // Day of May 2024. The validity cases put the limit at the report's date: day 20 is accepted
    // and day 21 refused.
    int dia = 15;
    // Situation of the invoice row only; the coupon has its own in `cupom`. The accepted coupon
    // cases combine "A" here with "D" there, while a plain invoice needs "I".
    std::string situacao = "I";
    // The coupon it comes from; empty: none.
    std::string cupom;
    // TIPO_EMISSAO_NFCE of the coupon; -1: empty.
    int tipoEmissao = 0;
};

// Returns the default document with a few members changed, which keeps each case down to what sets
// it apart. The parameter is a plain function pointer, so the lambdas passed in cannot capture
// anything.
NotaDeSaida Com(void (*muda)(NotaDeSaida &))
{
    NotaDeSaida d;
    muda(d);
    return d;
}

// Adds sales documents, coupon reports and orders with invoices to the record window's fixture,
// along with two ways of leaving the window. The using declarations make two inherited helpers
// public because the lambdas in the case tables are written outside the class and could not call
// them otherwise.
class NotaSaidaDetalhe : public DetalheFixture
{
public:
    // For the case tables.
    using DetalheFixture::Clica;
    using DetalheFixture::Digita;

protected:
    NotaSaidaDetalhe()
    {
        using testdb::num;
        // Company 1 sells to the walk-in consumer 300 at its point of sale.
        db.insert("TELVO_PDV.PARAMETRO_EMPRESA",
                  {{"CODIGO_EMPRESA", num(1)}, {"CODIGO_CLIENTE_PADRAO", num(300)}});
        // An UPDATE, so it counts on the base fixture having created order 10 already.
        db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_EMISSAO = :D WHERE SEQUENCIAL_PEDIDO = 10",
                {{"D", testdb::date(2024, 5, 10)}});
    }

    // Writes up to three rows under the one key d.chave: the coupon when there is one, the invoice
    // and its single item. An empty `cupom` gives an NFE with a null ID_CUPOM; any other value
    // gives an NFCE pointing at the coupon row.
    void Insere(const NotaDeSaida &d)
    {
        using testdb::num;
        using testdb::text;
        // Stored for a missing customer, supplier, coupon or emission type, so that the window's
        // queries meet a real null and not a zero.
        const auto nulo = dbserver::Value::null();
        if (!d.cupom.empty())
            db.insert("TELVO_PDV.CUPOM",
                      {{"ID_CUPOM", num(d.chave)},
                       {"SITUACAO", text(d.cupom)},
                       {"TIPO_EMISSAO_NFCE", d.tipoEmissao < 0 ? nulo : num(d.tipoEmissao)}});
        db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(d.chave)},
                                           {"NOTA_SAIDA", num(d.numero)},
                                           {"ESPECIE", text(d.cupom.empty() ? "NFE" : "NFCE")},
                                           {"SERIE", text("1")},
                                           {"CODIGO_EMPRESA", num(d.empresa)},
                                           {"CODIGO_CLIENTE", d.cliente ? num(d.cliente) : nulo},
                                           {"CODIGO_FORNECEDOR", d.fornecedor ? num(d.fornecedor) : nulo},
                                           {"ID_CUPOM", d.cupom.empty() ? nulo : num(d.chave)},
                                           {"SITUACAO", text(d.situacao)},
                                           {"DATA_EMISSAO", testdb::date(2024, 5, d.dia)}});
        // One product sold by weight, so that a new report finds something to return.
        db.insert("TELVO_MAT.ITEM_NOTA_SERVICO", {{"SEQUENCIAL_ITEM_NOTA_SERVICO", num(d.chave)},
                                                  {"SEQUENCIAL_NOTA_SAIDA", num(d.chave)},
                                                  {"SEQUENCIAL_PRODUTO", num(Produto)},
                                                  {"PESO", num(10)}});
    }

    // Report 7 of customer 100 by coupon, without items, naming `chave` (0: nothing).
    void BoletimDeCupom(double chave = 0, const char *opcao = "C")
    {
        // Created as an ordinary order report and turned into a coupon report by the UPDATE below.
        // That statement has no WHERE and changes every report in the table, so a test that needs
        // a second report must add it afterwards.
        Boletim(7, 100, 0, "P");
        db.exec(
            "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPCAO_DEVOLUCAO = :O, SEQUENCIAL_NOTA_SAIDA = :S",
            {{"O", testdb::text(opcao)}, {"S", chave ? testdb::num(chave) : dbserver::Value::null()}});
    }

    // Order `seq` of customer 100, closed, emitted on day `dia`, with an
    // authorised invoice numbered `numero`.
    void PedidoComNota(double seq, double numero, int dia)
    {
        // The order and its invoice both take `seq` as their key, while `numero` is what the user
        // types; several orders may share it, as in NumeroDaNota.
        Pedido(seq, 1, 100);
        Nota(seq, seq, numero, "A");
        db.exec("UPDATE TELVO_VEN.PEDIDO SET DATA_EMISSAO = :D WHERE SEQUENCIAL_PEDIDO = :P",
                {{"D", testdb::date(2024, 5, dia)}, {"P", testdb::num(seq)}});
    }

    // Leaves the window without saving.
    void Sai(TF_BoletimOcorrenciaDetalhe &j)
    {
        // The answer has to be waiting before the click, since the exit asks whether to save while
        // Click is still running.
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    }
    // Drops what was typed and leaves: from the contact, so that no
    // document or invoice box is left with the focus.
    void Abandona(TF_BoletimOcorrenciaDetalhe &j)
    {
        // Moving the focus first lets the box being left run its exit now. The Cancel that follows
        // then drops whatever that exit wrote, and with nothing pending no answer is queued for
        // the exit button, unlike in Sai.
        j.DBEdit4->SetFocus();
        ProcessPending();
        Cabecalho().Cancel();
        j.B_Sair->Click();
    }

    // The keys the document search lists; cancelled.
    QStringList ChavesDaPesquisa(TF_BoletimOcorrenciaDetalhe &j)
    {
        // The script is set up before the click because the search is modal: Clica returns only
        // once the step below has closed it.
        ModalScript pesquisa;
        QStringList chaves;
        pesquisa.Then([&](TForm &) {
            chaves = ColunaDaPesquisa(QStringLiteral("ID"));
            // Cancelled so that listing the documents does not name one in the report.
            F_PesquisaGlobal5->B_Cancela->Click();
        });
        Clica(j.bNotaSaida);
        // A step still pending means the button opened nothing; without this check an empty list
        // could pass for a search without rows.
        EXPECT_EQ(pesquisa.Pending(), 0) << "the search opened";
        return chaves;
    }
};

// --- Which documents a report may name ---------------------------------------------

struct CasoValidade : NamedCase
{
    // Inserted as the only sales document of the test, so the search must list either key 601 or
    // nothing.
    NotaDeSaida documento;
    bool valido;
};

// Runs each document through both ways of naming it, so that a rule changed in the search but not
// in the typed lookup, or the other way round, fails here.
class ValidadeDoDocumento : public NotaSaidaDetalhe, public ::testing::WithParamInterface<CasoValidade>
{
};

TEST_P(ValidadeDoDocumento, TypedAndSearchedUnderTheSameRules)
{
    const CasoValidade &c = GetParam();
    Insere(c.documento);
    BoletimDeCupom();
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // The search comes first and is cancelled, so the typed lookup below starts from a report
        // that still names no document.
        EXPECT_EQ(ChavesDaPesquisa(j), c.valido ? QStringList{QStringLiteral("601")} : QStringList{});
        // Queued only where a refusal is expected; an accepted document must show no message,
        // which is checked below.
        if (!c.valido)
            dialogs.Answer(mrOk);
        Digita(j.DBENotaSaida, "7001");
        if (c.valido) {
            EXPECT_EQ(Mostrados(), "");
            EXPECT_EQ(Campo("SEQUENCIAL_NOTA_SAIDA")->AsFloat(), 601);
            EXPECT_EQ(Campo("NOTA_SAIDA")->AsFloat(), 7001);
        } else {
            EXPECT_EQ(Mostrados(), NaoEncontrada);
            EXPECT_EQ(dialogs.Messages().back().icon, DialogIcon::Error);
            EXPECT_TRUE(Campo("NOTA_SAIDA")->IsNull());
            // A refused number leaves neither the number nor the key behind, and the focus returns
            // to the field so that it can be corrected.
            EXPECT_TRUE(Campo("SEQUENCIAL_NOTA_SAIDA")->IsNull());
            EXPECT_TRUE(j.DBENotaSaida->Focused());
        }
        Abandona(j);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Regras, ValidadeDoDocumento,
    ::testing::Values(
        CasoValidade{{"IssuedInvoiceOfTheReportsCustomer"}, {}, true},
        CasoValidade{{"DocumentOfAnotherCompany"}, Com([](NotaDeSaida &d) { d.empresa = 2; }), false},
        CasoValidade{{"DefaultConsumersCoupon"},
                     Com([](NotaDeSaida &d) {
                         // Customer 300 is company 1's default consumer, set in the fixture's
                         // constructor. The document is accepted although the report belongs to
                         // customer 100.
                         d.cliente = 300;
                         d.situacao = "A";
                         d.cupom = "D";
                     }),
                     true},
        CasoValidade{{"SupplierOnlyDocument"},
                     Com([](NotaDeSaida &d) {
                         // Without a customer the supplier's code is compared with the report's
                         // customer code: 100 matches here, while 200 in the next case does not.
                         d.cliente = 0;
                         d.fornecedor = 100;
                     }),
                     true},
        CasoValidade{{"SupplierOnlyDocumentOfAnotherSupplier"},
                     Com([](NotaDeSaida &d) {
                         d.cliente = 0;
                         d.fornecedor = 200;
                     }),
                     false},
        CasoValidade{{"CustomerBeforeSupplier"},
                     Com([](NotaDeSaida &d) {
                         // The supplier alone would match, but a document that has a customer is
                         // judged by that customer, and 200 is not the report's.
                         d.cliente = 200;
                         d.fornecedor = 100;
                     }),
                     false},
        CasoValidade{{"AnotherCustomersDocument"}, Com([](NotaDeSaida &d) { d.cliente = 200; }), false},
        CasoValidade{{"EmittedOnTheReportDate"}, Com([](NotaDeSaida &d) { d.dia = 20; }), true},
        CasoValidade{{"EmittedAfterTheReportDate"}, Com([](NotaDeSaida &d) { d.dia = 21; }), false},
        CasoValidade{{"InvoiceOfAnotherSituation"}, Com([](NotaDeSaida &d) { d.situacao = "A"; }), false},
        CasoValidade{{"SoldCouponIssuedNormally"},
                     Com([](NotaDeSaida &d) {
                         d.situacao = "A";
                         d.cupom = "D";
                     }),
                     true},
        CasoValidade{{"SoldCouponInContingency"},
                     Com([](NotaDeSaida &d) {
                         d.situacao = "A";
                         d.cupom = "D";
                         // The only difference from the accepted coupon above, whose emission type
                         // is 0.
                         d.tipoEmissao = 1;
                     }),
                     false},
        CasoValidade{{"SoldCouponWithoutEmissionType"},
                     Com([](NotaDeSaida &d) {
                         d.situacao = "A";
                         d.cupom = "D";
                         // Stored as null, which must count as normal emission; a plain comparison
                         // with 0 in SQL would drop this row.
                         d.tipoEmissao = -1;
                     }),
                     true},
        CasoValidade{{"CancelledCoupon"},
                     Com([](NotaDeSaida &d) {
                         d.situacao = "A";
                         // The invoice row is the same as in the accepted coupon, so the refusal
                         // can come only from the coupon's own situation.
                         d.cupom = "C";
                     }),
                     false}),
    CaseName);

// --- A number shared by several documents ---------------------------------------

TEST_F(NotaSaidaDetalhe, SharedNumberOpensTheSearchLimitedToItAndThePickEndsTheDuplicate)
{
    Insere({});
    // Same number 7001 as the default invoice but two days newer and with a valid coupon, so both
    // documents pass the rules and the number alone cannot decide between them.
    Insere(Com([](NotaDeSaida &d) {
        d.chave = 602;
        d.dia = 17;
        d.situacao = "A";
        d.cupom = "D";
    }));
    // Valid for the report but numbered 7002: it must be missing from the limited search and come
    // back once the limit is lifted.
    Insere(Com([](NotaDeSaida &d) {
        d.chave = 603;
        d.numero = 7002;
    }));
    BoletimDeCupom();
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ModalScript pesquisa;
        QStringList chaves;
        QString texto;
        // Filled while the search is open and checked after it closes, because they are read from
        // that window's query.
        double cliente = 0, numero = 0;
        pesquisa.Then([&](TForm &) {
            chaves = ColunaDaPesquisa(QStringLiteral("ID"));
            texto = F_PesquisaGlobal5->Query.SQL->Text();
            cliente = F_PesquisaGlobal5->Query.ParamByName(QStringLiteral("CODIGO_CLIENTE"))->AsFloat();
            numero = F_PesquisaGlobal5->Query.ParamByName(QStringLiteral("NOTA_SAIDA"))->AsFloat();
            // The flag is raised while the limited search is open; the checks after the pick
            // expect it back at 0.
            EXPECT_EQ(j.v_nota_duplicada, 1);
            // The older one, the invoice.
            F_PesquisaGlobal5->Query.Last();
            F_PesquisaGlobal5->B_OK->Click();
        });
        Digita(j.DBENotaSaida, "7001");
        EXPECT_EQ(pesquisa.Pending(), 0) << "the search opened";
        EXPECT_EQ(chaves, (QStringList{QStringLiteral("602"), QStringLiteral("601")})) << "newest first";
        EXPECT_EQ(cliente, 100);
        EXPECT_EQ(numero, 7001);
        // Both values must reach the query as parameters, so neither may appear as a literal in
        // its SQL text.
        for (const char *colado : {"7001", "100"})
            EXPECT_FALSE(texto.contains(QString::fromLatin1(colado))) << colado << " pasted into\n"
                                                                      << texto.toStdString();
        EXPECT_EQ(Mostrados(), "");
        EXPECT_EQ(Campo("SEQUENCIAL_NOTA_SAIDA")->AsFloat(), 601);
        EXPECT_EQ(Campo("NOTA_SAIDA")->AsFloat(), 7001);
        EXPECT_EQ(j.v_nota_duplicada, 0);
        EXPECT_FALSE(j.PesquisarNota);
        // Day 17 puts 602 first; 603 and 601 share day 15, and the higher key comes before the
        // lower.
        EXPECT_EQ(ChavesDaPesquisa(j),
                  (QStringList{QStringLiteral("602"), QStringLiteral("603"), QStringLiteral("601")}))
            << "no longer limited to the number";
        Abandona(j);
    });
}

TEST_F(NotaSaidaDetalhe, SearchPickWritesTheDocumentsKeyAndNumber)
{
    Insere({});
    // Emitted on day 18 against day 15 for 601, so it is the first row and OK takes it without
    // moving the cursor.
    Insere(Com([](NotaDeSaida &d) {
        d.chave = 603;
        d.numero = 7002;
        d.dia = 18;
    }));
    BoletimDeCupom();
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ModalScript pesquisa;
        QStringList colunas;
        pesquisa.Then([&](TForm &) {
            TQuery &q = F_PesquisaGlobal5->Query;
            for (int i = 0; i < q.FieldCount(); ++i)
                colunas << q.Fields(i)->FieldName();
            F_PesquisaGlobal5->B_OK->Click();
        });
        // F3 goes to the control that has the focus, so the document field must hold it before the
        // key is pressed.
        j.DBENotaSaida->SetFocus();
        ProcessPending();
        PressKey(VK_F3);
        ProcessPending();
        // The headings the user sees are the query's own column names, so renaming one in the SQL
        // changes the window.
        EXPECT_EQ(colunas, (QStringList{"Espécie", "Série", "Documento", "ID", "Cliente", "Razão Social"}));
        EXPECT_EQ(Campo("SEQUENCIAL_NOTA_SAIDA")->AsFloat(), 603);
        EXPECT_EQ(Campo("NOTA_SAIDA")->AsFloat(), 7002);
        EXPECT_EQ(Mostrados(), "");
        Abandona(j);
    });
}

TEST_F(NotaSaidaDetalhe, F3OpensNothingWhileTheButtonIsDisabled)
{
    BoletimDeCupom();
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // Disabled by hand, since the coupon option itself leaves the button enabled. Both the key
        // and the click must respect that state.
        j.bNotaSaida->SetEnabled(false);
        j.DBENotaSaida->SetFocus();
        ProcessPending();
        // Any search opening fails the test.
        ModalScript nenhuma;
        PressKey(VK_F3);
        ProcessPending();
        Clica(j.bNotaSaida);
        Abandona(j);
    });
}

// --- Leaving the field ------------------------------------------------------------

TEST_F(NotaSaidaDetalhe, LeavingTheFieldUnchangedRunsNoLookup)
{
    Insere({});
    BoletimDeCupom(601);
    // The invoice went to another customer since the report was made.
    db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 200");
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // The stored key 601 is shown as its number 7001, so the field starts filled and leaving
        // it is not a change.
        EXPECT_EQ(j.DBENotaSaida->Text(), "7001");
        j.DBENotaSaida->SetFocus();
        ProcessPending();

        PressKey(Qt::Key_Tab);
        ProcessPending();
        EXPECT_EQ(Mostrados(), "");
        EXPECT_EQ(Campo("SEQUENCIAL_NOTA_SAIDA")->AsFloat(), 601);
        // Queued only now: the first exit had to show nothing and so needed no answer.
        dialogs.Answer(mrOk);
        // The same digits as before, but typing them counts as a change. The lookup runs and meets
        // the invoice that now belongs to customer 200.
        Digita(j.DBENotaSaida, "7001");
        EXPECT_EQ(Mostrados(), NaoEncontrada) << "typed again, it is looked up";
        Abandona(j);
    });
}

TEST_F(NotaSaidaDetalhe, EmptiedFieldNamesNoDocument)
{
    Insere({});
    BoletimDeCupom(601);
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // An empty field is no error: no answer is queued, and both the number and the key must
        // end up null.
        Apaga(j.DBENotaSaida);
        EXPECT_EQ(Mostrados(), "");
        EXPECT_TRUE(Campo("NOTA_SAIDA")->IsNull());
        EXPECT_TRUE(Campo("SEQUENCIAL_NOTA_SAIDA")->IsNull());
        Abandona(j);
    });
}

// As the lookup has always done: a failure of the database while looking a
// document up leaves none named and shows nothing.
TEST_F(NotaSaidaDetalhe, DatabaseErrorDuringTheLookupOnlyClearsTheDocument)
{
    Insere({});
    Insere(Com([](NotaDeSaida &d) {
        d.chave = 603;
        d.numero = 7002;
    }));
    // The report starts with 603 named, so the nulls checked below show that the failed lookup
    // cleared it, not that nothing was ever there.
    BoletimDeCupom(603);
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // Dropped only after the window has opened, so that opening works and just the lookup
        // fails.
        db.exec("DROP TABLE TELVO_PDV.CUPOM");
        Digita(j.DBENotaSaida, "7001");
        EXPECT_EQ(Mostrados(), "");
        EXPECT_TRUE(Campo("NOTA_SAIDA")->IsNull());
        EXPECT_TRUE(Campo("SEQUENCIAL_NOTA_SAIDA")->IsNull());
        Abandona(j);
    });
}

// The window counts on the query it keeps: each exit counts its own number,
// and a count whose table went away since the last one fails as a first
// one would.
TEST_F(NotaSaidaDetalhe, EachExitCountsItsOwnNumberOnTheKeptQuery)
{
    Insere({});
    BoletimDeCupom();
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        dialogs.Answer(mrOk);
        // No document has this number, so the first count finds nothing and the refusal uses up
        // the single queued answer.
        Digita(j.DBENotaSaida, "7009");
        EXPECT_EQ(Mostrados(), NaoEncontrada);
        EXPECT_TRUE(Campo("SEQUENCIAL_NOTA_SAIDA")->IsNull());
        // Found only if the kept query takes the new number; with 7009 still in its parameter it
        // would be refused again.
        Digita(j.DBENotaSaida, "7001");
        EXPECT_EQ(Campo("SEQUENCIAL_NOTA_SAIDA")->AsFloat(), 601);
        EXPECT_EQ(Campo("NOTA_SAIDA")->AsFloat(), 7001);
        db.exec("DROP TABLE TELVO_PDV.CUPOM");
        Digita(j.DBENotaSaida, "7002");
        // Still the one message from 7009. The failed count adds none, as in the test above, and
        // so no second answer was queued.
        EXPECT_EQ(Mostrados(), NaoEncontrada);
        EXPECT_TRUE(Campo("NOTA_SAIDA")->IsNull());
        EXPECT_TRUE(Campo("SEQUENCIAL_NOTA_SAIDA")->IsNull());
        Abandona(j);
    });
}

// --- Without a customer -------------------------------------------------------------

struct CasoSemCliente : NamedCase
{
    std::string opcao;
    // Provokes the refusal; it runs after the option was chosen and the answer queued.
    std::function<void(TF_BoletimOcorrenciaDetalhe &)> acao;
    std::string mensagem;
    // The box the refusal empties.
    std::function<QString(TF_BoletimOcorrenciaDetalhe &)> caixa;
};

// The document search and the order's invoice number both depend on the customer, and both must
// refuse in the same way when there is none.
class SemCliente : public NotaSaidaDetalhe, public ::testing::WithParamInterface<CasoSemCliente>
{
};

TEST_P(SemCliente, RefusalClearsItsBoxAndFocusesTheCustomer)
{
    const CasoSemCliente &c = GetParam();
    Insere({});
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        // Chosen first because the option decides which box is enabled: the document field under
        // "C", the invoice number under "P".
        Escolhe(j.cxDBRadioGroup2, IndiceOpcao(c.opcao));
        dialogs.Answer(mrOk);
        c.acao(j);
        EXPECT_EQ(Mostrados(), c.mensagem);
        EXPECT_EQ(dialogs.Messages().back().icon, DialogIcon::Error);
        EXPECT_EQ(c.caixa(j), "");
        // DBEdit1 takes the customer's code, the value the message asks for.
        EXPECT_TRUE(j.DBEdit1->Focused());
        Sai(j);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SemCliente,
    ::testing::Values(CasoSemCliente{{"DocumentSearch"},
                                     "C",
                                     [](TF_BoletimOcorrenciaDetalhe &j) {
                                         j.DBENotaSaida->SetFocus();
                                         ProcessPending();
                                         // Typed without Digita, so the box holds 7001 when the
                                         // search button is pressed and the check for an empty box
                                         // proves that the refusal cleared it.
                                         TypeText(QStringLiteral("7001"));
                                         NotaSaidaDetalhe::Clica(j.bNotaSaida);
                                     },
                                     "É necessário informar o cliente antes de selecionar a Nota de Saída!",
                                     [](TF_BoletimOcorrenciaDetalhe &j) { return j.DBENotaSaida->Text(); }},
                      CasoSemCliente{{"InvoiceNumberOfTheOrder"},
                                     "P",
                                     [](TF_BoletimOcorrenciaDetalhe &j) {
                                         // Here no button is involved: the refusal comes from
                                         // leaving the box after typing.
                                         NotaSaidaDetalhe::Digita(j.edt_notasaida, "5001");
                                     },
                                     "É necessário informar o cliente antes de informar a Nota de Saída !",
                                     [](TF_BoletimOcorrenciaDetalhe &j) { return j.edt_notasaida->Text(); }}),
    CaseName);

// --- The order from its invoice number ---------------------------------------------

TEST_F(NotaSaidaDetalhe, InvoiceNumberWithOneOrderFillsItAndRunsTheOrderExit)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, "100");
        // 5001 is the invoice number of order 10, and no other order of customer 100 has it, so no
        // search is needed.
        Digita(j.edt_notasaida, "5001");
        EXPECT_EQ(Mostrados(), "");
        EXPECT_EQ(Campo("SEQUENCIAL_PEDIDO")->AsFloat(), 10);
        // The date box is locked by the order field's own exit, so it shows that filling the order
        // from the invoice runs the same steps as typing it.
        EXPECT_FALSE(j.cxDBDateEdit1->Enabled()) << "the order exit ran";
        EXPECT_TRUE(j.b_detalhesRomaneio->Enabled());
        EXPECT_EQ(j.edt_notasaida->Text(), "5001");
        EXPECT_FALSE(j.edtPedidoTransparente->Visible());
        Abandona(j);
    });
}

TEST_F(NotaSaidaDetalhe, PassingThroughTheShownInvoiceNumberLooksNothingUp)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, "100");
        Digita(j.DBEdit2, "10");
        EXPECT_EQ(j.edt_notasaida->Text(), "5001");
        // The invoice stops being the order's: a lookup would refuse it.
        db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET NOTA_SAIDA = 5002");
        // Entered and left without typing. The database now holds 5002, so a lookup of the shown
        // 5001 would find nothing and give a message.
        j.edt_notasaida->SetFocus();
        ProcessPending();
        PressKey(Qt::Key_Tab);
        ProcessPending();
        EXPECT_EQ(Mostrados(), "");
        EXPECT_EQ(Campo("SEQUENCIAL_PEDIDO")->AsFloat(), 10);
        Abandona(j);
    });
}

struct CasoNumeroPedido : NamedCase
{
    QString numero;
    // The search over the orders of that number: pick the row (from 0), -1 cancels.
    int escolha = -2;  // -2: no search expected
    // The order expected in the report. With 0 the test also queues an answer for the refusal.
    double pedido = 0; // 0: refused
};

// Two orders of customer 100 share invoice number 7777, dated 12 and 14 May, so the search lists
// 21 before 20.
class NumeroDaNota : public NotaSaidaDetalhe, public ::testing::WithParamInterface<CasoNumeroPedido>
{
protected:
    NumeroDaNota()
    {
        PedidoComNota(20, 7777, 12);
        PedidoComNota(21, 7777, 14);
        // An order of another customer with the same number is not offered.
        Pedido(22, 1, 200);
        Nota(22, 22, 7777, "A");
    }
};

TEST_P(NumeroDaNota, FindsTheOrderOrAsksAmongSeveral)
{
    const CasoNumeroPedido &c = GetParam();
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, "100");
        ModalScript pesquisa;
        QStringList pedidos, colunas;
        // With no step added, any search that opens fails the test, which is what the unknown
        // number needs.
        if (c.escolha > -2)
            pesquisa.Then([&](TForm &) {
                TQuery &q = F_PesquisaGlobal5->Query;
                pedidos = ColunaDaPesquisa(QStringLiteral("Pedido"));
                for (int i = 0; i < q.FieldCount(); ++i)
                    colunas << q.Fields(i)->FieldName();
                if (c.escolha < 0) {
                    F_PesquisaGlobal5->B_Cancela->Click();
                    return;
                }
                // ColunaDaPesquisa left the query on its first row, so 1 moves from order 21 to
                // order 20.
                q.MoveBy(c.escolha);
                F_PesquisaGlobal5->B_OK->Click();
            });
        if (!c.pedido)
            dialogs.Answer(mrOk);
        Digita(j.edt_notasaida, c.numero);
        if (c.escolha > -2) {
            EXPECT_EQ(pesquisa.Pending(), 0) << "the order search opened";
            EXPECT_EQ(pedidos, (QStringList{QStringLiteral("21"), QStringLiteral("20")})) << "newest first";
            EXPECT_EQ(colunas, (QStringList{"Pedido", "Cliente", "Emissão", "NF"}));
        }
        if (c.pedido) {
            EXPECT_EQ(Mostrados(), "");
            EXPECT_EQ(Campo("SEQUENCIAL_PEDIDO")->AsFloat(), c.pedido);
            EXPECT_FALSE(j.cxDBDateEdit1->Enabled()) << "the order exit ran";
        } else {
            // Cancelling the search ends like an unknown number: same message, no order, and an
            // empty box that keeps the focus.
            EXPECT_EQ(Mostrados(), NotaInvalida);
            EXPECT_EQ(dialogs.Messages().back().icon, DialogIcon::Error);
            EXPECT_TRUE(Campo("SEQUENCIAL_PEDIDO")->IsNull());
            EXPECT_EQ(j.edt_notasaida->Text(), "");
            EXPECT_TRUE(j.edt_notasaida->Focused());
        }
        Abandona(j);
    });
}

INSTANTIATE_TEST_SUITE_P(Casos, NumeroDaNota,
                         ::testing::Values(CasoNumeroPedido{{"TwoOrdersPickTheOlder"}, "7777", 1, 20},
                                           CasoNumeroPedido{{"TwoOrdersSearchCancelled"}, "7777", -1, 0},
                                           CasoNumeroPedido{{"UnknownNumber"}, "4242", -2, 0}),
                         CaseName);

// --- The return option ----------------------------------------------------------

// What the switch leaves: enabled controls, the operation, and the two flags.
struct Trava
{
    bool pedido;    // order field, its search, the invoice-number box and both placeholders
    bool documento; // document field and its button
    // Locked only by the purchase return, which imposes the operation itself.
    bool operacao;  // the operation group
    bool refaturamento;
    bool devolucaoFisica;
};

struct CasoOpcao : NamedCase
{
    // A coupon report (7) that stored an order, or a new report with order 10 typed.
    bool cupomComPedido;
    // The option switched to, as the letter IndiceOpcao takes.
    std::string opcao;
    Trava trava;
    // Value of OPERACAO after the switch: "I" is forced by the purchase return, while the other
    // two cases keep "P".
    std::string operacao;
    int geraRecepcao;
    int refaturamento;
};

class TrocaDeOpcao : public NotaSaidaDetalhe, public ::testing::WithParamInterface<CasoOpcao>
{
};

TEST_P(TrocaDeOpcao, LocksAndClearsByTheOption)
{
    const CasoOpcao &c = GetParam();
    Insere({});
    // Shared by both starting points: it makes the switch in a window that is already open and
    // then checks everything the switch should leave.
    auto verifica = [&](TF_BoletimOcorrenciaDetalhe &j) {
        Escolhe(j.cxDBRadioGroup2, IndiceOpcao(c.opcao));
        EXPECT_EQ(Mostrados(), "");
        for (TWinControl *w : std::initializer_list<TWinControl *>{
                 j.DBEdit2, j.edt_notasaida, j.edtPedidoTransparente, j.edtNotaTransparente}) {
            EXPECT_EQ(w->Enabled(), c.trava.pedido) << w->Name().toStdString();
            // The colour must follow the enabled state, so a locked box also looks locked.
            EXPECT_EQ(w->Color(), c.trava.pedido ? clWindow : clMenu) << w->Name().toStdString();
        }
        EXPECT_EQ(j.SpeedButton2->Enabled(), c.trava.pedido);
        EXPECT_EQ(j.DBENotaSaida->Enabled(), c.trava.documento);
        EXPECT_EQ(j.bNotaSaida->Enabled(), c.trava.documento);
        EXPECT_EQ(j.cxDBRadioGroup1->Enabled(), c.trava.operacao);
        EXPECT_EQ(j.DBChkRefaturamento->Enabled(), c.trava.refaturamento);
        EXPECT_EQ(j.chk_devolucao_fisica->Enabled(), c.trava.devolucaoFisica);
        // All three are emptied whichever way the switch goes, so a report never keeps the order
        // or document of the option it left.
        for (const char *coluna : {"SEQUENCIAL_PEDIDO", "NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA"})
            EXPECT_TRUE(Campo(coluna)->IsNull()) << coluna;
        EXPECT_EQ(Campo("OPERACAO")->AsString().toStdString(), c.operacao);
        EXPECT_EQ(Campo("GERA_RECEPCAO_FISICA")->AsInteger(), c.geraRecepcao);
        // In the case that goes back to an order the value stays 1 although its check box is
        // locked: the switch disables the box without changing what was stored.
        EXPECT_EQ(Campo("REFATURAMENTO")->AsInteger(), c.refaturamento);
        Abandona(j);
    };
    if (c.cupomComPedido) {
        BoletimDeCupom(601);
        // Stores an order on a coupon report, so that the switch to "P" has one to clear. Like the
        // fixture's own update it has no WHERE and relies on report 7 being alone in the table.
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_PEDIDO = 10, REFATURAMENTO = 1");
        Altera(7, verifica);
    } else {
        Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
            Digita(j.DBEdit1, "100");
            Digita(j.DBEdit2, "10");
            ASSERT_EQ(Mostrados(), "");
            verifica(j);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(
    Opcoes, TrocaDeOpcao,
    ::testing::Values(
        CasoOpcao{{"CouponFromAnOrder"}, false, "C", {false, true, true, false, false}, "P", 0, 0},
        CasoOpcao{{"PurchaseReturnForcesTheIntegralOperation"},
                  false,
                  "N",
                  {false, true, false, false, false},
                  "I",
                  0,
                  0},
        // The switch clears the stored order of a coupon report: re-invoicing
        // stays locked until an order is named again.
        CasoOpcao{{"OrderFromACouponReportThatHadAnOrder"},
                  true,
                  "P",
                  {true, false, true, false, true},
                  "P",
                  1,
                  1}),
    CaseName);

// Goes to the coupon and back with no order ever typed. The order controls open again, but
// re-invoicing needs an order and stays locked.
TEST_F(NotaSaidaDetalhe, OrderAfterACouponWithoutOrderLeavesReinvoicingLocked)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, "100");
        Escolhe(j.cxDBRadioGroup2, IndiceOpcao("C"));
        Escolhe(j.cxDBRadioGroup2, IndiceOpcao("P"));
        EXPECT_TRUE(j.DBEdit2->Enabled());
        EXPECT_FALSE(j.DBENotaSaida->Enabled());
        EXPECT_FALSE(j.DBChkRefaturamento->Enabled());
        EXPECT_TRUE(j.chk_devolucao_fisica->Enabled());
        EXPECT_TRUE(j.cxDBRadioGroup1->Enabled());
        Sai(j);
    });
}

TEST_F(NotaSaidaDetalhe, RedeliveryTurnsANewCouponReportBackToAnOrder)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Escolhe(j.cxDBRadioGroup2, IndiceOpcao("C"));
        ASSERT_TRUE(j.DBENotaSaida->Enabled());
        // Index 2 of the operation group is the redelivery. Choosing it must set the return option
        // back to "P" and run that option's switch, as the enabled controls below show.
        Escolhe(j.cxDBRadioGroup1, 2);
        EXPECT_EQ(Campo("OPCAO_DEVOLUCAO")->AsString(), "P");
        EXPECT_TRUE(j.DBEdit2->Enabled()) << "the option's switch ran";
        EXPECT_FALSE(j.DBENotaSaida->Enabled());
        // The option group is locked as well, so the user cannot return to the coupon while the
        // redelivery is chosen.
        EXPECT_FALSE(j.cxDBRadioGroup2->Enabled());
        Sai(j);
    });
}

// --- A coupon report from start to list -----------------------------------------------

TEST_F(NotaSaidaDetalhe, CouponReportTypedSavedAndFoundInTheList)
{
    // A coupon of the default consumer 300, used in a report of customer 100: the point-of-sale
    // situation the validity cases allow.
    Insere(Com([](NotaDeSaida &d) {
        d.cliente = 300;
        d.situacao = "A";
        d.cupom = "D";
    }));
    double id = 0;
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        // The new record already has its key while still unsaved. It is kept for finding the row
        // after the window has closed.
        id = Campo("ID_BOLETIM_OCORRENCIA_DEV")->AsFloat();
        Digita(j.DBEdit1, "100");
        Digita(j.DBEdit3, "1");
        // Must come before the document is typed, because a new report starts on the order option
        // with the document field disabled.
        Escolhe(j.cxDBRadioGroup2, IndiceOpcao("C"));
        Digita(j.DBENotaSaida, "7001");
        Digita(j.DBEdit4, "Sr. Paulo");
        ASSERT_EQ(Mostrados(), "");
        Clica(j.B_Grava);
        EXPECT_EQ(Mostrados(), "");
        // Lets the test go on to its checks when the save did not close the window, instead of
        // staying in the modal loop.
        if (j.isVisible())
            Sai(j);
    });
    // Reads the saved row by its key: the typed number 7001 must have been stored as the
    // document's key 601.
    EXPECT_EQ(Gravado("SEQUENCIAL_NOTA_SAIDA", id), 601);
    EXPECT_EQ(Gravado("FINANCEIRO", id), 1);
    ASSERT_TRUE(Cabecalho().Locate(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), Variant(id)));
    EXPECT_EQ(Campo("OPCAO_DEVOLUCAO")->AsString(), "C");
    EXPECT_EQ(Campo("NOTA_SAIDA")->AsFloat(), 7001);
}

TEST_F(NotaSaidaDetalhe, SaveLooksTheDocumentUpByItsNumber)
{
    Insere({});
    BoletimDeCupom(601);
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        // Gives the record a change to save without touching the document field, so no exit lookup
        // runs there.
        Digita(j.DBEdit4, "Sr. Paulo");
        // Another user gives the invoice to another customer meanwhile.
        db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 200");
        dialogs.Answer(mrOk);
        Clica(j.B_Grava);
        // The report still holds key 601, which exists, so the refusal shows that the save
        // searches again by number and customer and does not rely on the stored key.
        EXPECT_EQ(Mostrados(), NaoEncontrada);
        Abandona(j);
    });
    // The contact typed above never reached the table, so the refusal came before anything was
    // written.
    EXPECT_TRUE(db.value("SELECT CONTATO FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV").isNull());
}

} // namespace notasaida_test
