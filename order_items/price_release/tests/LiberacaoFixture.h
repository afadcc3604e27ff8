/*
 * Seeds a small price database and drives the price-release list and record windows against it
 * without a user. The constructor fills the tables first, so a derived fixture or a test body can
 * add rows before a window reads them. A test then opens a window through Lista or NovaDoPedido,
 * whose script runs inside the modal record window, and checks the result through Campo while the
 * window is open or through Gravado once the row is stored. Questions raised on the way are
 * answered from the shared dialogs queue, so answers must be queued before the step that asks.
 */
#pragma once

// The price-release windows on a small database: companies 1 (tables by
// number alone) and 2 (tables per company), client 100 (entity code 900) of
// agent 20 (entity code 700), table 10 ("CA", listing condition 30) pricing
// product "0501" at 10, and the user's percentage bands 0-5 and 10-15.

#include "U_LiberacaoPreco.h"
#include "U_LiberacaoPrecoDetalhe.h"

#include "ModuleQuery.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

class LiberacaoFixture : public ::testing::Test
{
protected:
    LiberacaoFixture()
    {
        using testdb::num;
        using testdb::text;
        // The name must be the one the module's own queries look up, since the windows find their
        // connection by it and not through this object.
        database.SetDatabaseName(ModuleDatabaseName());
        db.adopt(database);
        // The clock is fixed on the day that Pedido uses, so date defaults and validity checks
        // give the same result on each run.
        db.setClock(2024, 5, 22, 10, 30);
        db.setCompany(1);
        for (int e = 1; e <= 2; ++e) {
            db.insert("TELVO_FIS.EMPRESA",
                      {{"CODIGO_EMPRESA", num(e)}, {"RAZAO_SOCIAL", text(e == 1 ? "Alfa" : "Beta")}});
            db.insert("TELVO.PERMISSAO_EMPRESA", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(e)}});
            // The flag is e - 1, so company 1 gets 0 (tables found by number alone) and company 2
            // gets 1 (tables kept per company).
            db.insert("TELVO_VEN.PARAMETROS",
                      {{"CODIGO_EMPRESA", num(e)}, {"TABELA_PRECO_DESCENTRALIZADA", num(e - 1)}});
        }
        db.insert("TELVO.CONFIG_TELVO",
                  {{"ID_CONFIG_TELVO", num(1)}, {"CALCULO_FATURAMENTO", text("METODO_P")}});
        db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")}});
        Entidade(500, 900, "Cliente Um");
        Entidade(501, 700, "Agente Um");
        // The situation 1 given here is what CONDICAO_SITUACAO below joins to condition 1; without
        // that pair the client may not use the condition.
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(100)},
                                        {"ID_ENTIDADE", num(500)},
                                        {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}});
        db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(20)}, {"ID_ENTIDADE", num(501)}});
        db.insert("TELVO_FIN.CLIENTE_REPRESENTANTE",
                  {{"CODIGO_CLIENTE", num(100)}, {"CODIGO_REPRESENTANTE", num(20)}});
        // Key 1 and number 10 differ on purpose: fields that hold the key expect 1, while the
        // number typed or shown is 10. The same goes for condition key 1 and code 30.
        db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                             {"NUMERO_TABELA", num(10)},
                                             {"DESCRICAO", text("Tabela Dez")},
                                             {"TIPO_PRECO", text("CA")},
                                             {"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO_FIN.CLIENTE_TABELA_PRECO",
                  {{"CODIGO_CLIENTE", num(100)}, {"SEQUENCIAL_TABELA_PRECO", num(1)}});
        db.insert("TELVO_VEN.CONDICAO_PAGAMENTO", {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)},
                                                   {"CODIGO_CONDICAO_PAGAMENTO", num(30)},
                                                   {"DESCRICAO", text("30 dias")}});
        db.insert("TELVO_FIN.CONDICAO_SITUACAO",
                  {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)}, {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}});
        db.insert("TELVO_VEN.TABELA_PRECO_CONDICAO",
                  {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)}});
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(7)},
                                        {"CODIGO_PRODUTO", text("0501")},
                                        {"DESCRICAO", text("Picanha")}});
        db.insert("TELVO_VEN.ITEM_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                           {"SEQUENCIAL_PRODUTO", num(7)},
                                           {"PRECO", num(10)},
                                           {"PRECO_CUSTO", num(6)},
                                           {"VENDA_LIBERADA", num(1)}});
        // The gap between the two bands is what the refusal tests use: 9.6 against 10 is 4% off
        // and falls in 0-5, while 9.3 is 7% off and falls in neither.
        Faixa(1, 0, 5, "P");
        Faixa(2, 10, 15, "P");
    }

    // Writes the same text to NOME and FANTASIA, so a test reads one expected name whichever
    // column the window shows. The entity starts active.
    void Entidade(double id, double codigo, const char *fantasia)
    {
        db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", testdb::num(id)},
                                         {"CODIGO_ENTIDADE", testdb::num(codigo)},
                                         {"NOME", testdb::text(fantasia)},
                                         {"FANTASIA", testdb::text(fantasia)},
                                         {"ATIVA", testdb::num(1)}});
    }

    // A band takes two rows under one id, the range itself and the user it is granted to. Another
    // usuario stores a band that TESTE does not hold.
    void Faixa(double id, double minimo, double maximo, const char *tipo, const char *usuario = "TESTE")
    {
        db.insert("TELVO_VEN.FAIXA_LIBERACAO_PRECO", {{"ID_FAIXA_LIBERACAO_PRECO", testdb::num(id)},
                                                      {"PERCENTUAL_MINIMO", testdb::num(minimo)},
                                                      {"PERCENTUAL_MAXIMO", testdb::num(maximo)},
                                                      {"TIPO_FAIXA", testdb::text(tipo)}});
        db.insert("TELVO_VEN.FAIXA_LIBERACAO_PRECO_USER",
                  {{"ID_FAIXA_LIBERACAO_PRECO", testdb::num(id)}, {"USUARIO", testdb::text(usuario)}});
    }

    // The hidden list as the order record window drives it, on company 1.
    TF_LiberacaoPreco &Lista(double empresa = 1)
    {
        // The window is made on first use and kept, so later calls reuse it with its state. A test
        // that needs a fresh one resets lista first.
        if (!lista)
            lista.reset(CreateForm<TF_LiberacaoPreco>(nullptr));
        // The key is set by code, so the search handler is called by hand to read the releases of
        // that company.
        lista->DBLookupComboBox1->SetKeyValue(empresa);
        lista->B_LocalizaClick(lista->B_Localiza);
        return *lista;
    }

    // The request of an order item of client 900, agent 700, table 10,
    // condition 30, product "0501" at `preco`.
    static TLiberacaoTelaPedido Pedido(double preco)
    {
        // Client and agent are given by entity code (900 and 700), not by the keys 100 and 20 that
        // end up in the stored release. Item 55 has no row of its own in this database.
        TLiberacaoTelaPedido r;
        r.CODIGO_CLIENTE = 900;
        r.CODIGO_EMPRESA = 1;
        r.CODIGO_REPRESENTANTE = 700;
        r.SEQUENCIAL_TABELA_PRECO = 1;
        r.NUMERO_TABELA = QStringLiteral("10");
        r.CODIGO_PRODUTO = QStringLiteral("0501");
        r.PRECO_LIBERADO = preco;
        r.DATA = TDateTime::EncodeDate(2024, 5, 22);
        r.SEQUENCIAL_CONDICAO_PAGAMENTO = 1;
        r.CODIGO_CONDICAO_PAGAMENTO = QStringLiteral("30");
        r.SEQUENCIAL_ITEM_PEDIDO = 55;
        return r;
    }

    // Opens the record window on a new release taken from the request and
    // runs `acao` in it.
    void NovaDoPedido(const TLiberacaoTelaPedido &r,
                      const std::function<void(TF_LiberacaoPrecoDetalhe &)> &acao)
    {
        TF_LiberacaoPreco &l = Lista();
        // The request must be in place before the click, because the record window reads it while
        // opening. It is cleared afterwards so that a later opening is not taken from it.
        l.Detalhe()->vLiberacaoTelaPedido = {r};
        ModalScript script;
        // The script is queued ahead of the click, which does not return until the modal window
        // has closed. That is also why capturing acao by reference holds.
        script.Then([&](TForm &) { acao(*l.Detalhe()); });
        l.B_NovoClick(l.B_Novo);
        l.Detalhe()->vLiberacaoTelaPedido.clear();
    }

    // Saves and expects the window to close, or (with a refusal) stay open,
    // then leaves it discarding the changes.
    static void Grava(TF_LiberacaoPrecoDetalhe &w, ScriptedDialogs &dialogs, bool recusada)
    {
        if (!recusada) {
            w.B_Grava->Click();
            return;
        }
        // A refused save raises EAbort and leaves the window open. The No for the question about
        // unsaved changes is queued only now, after the answers the save itself used up.
        EXPECT_THROW(w.B_Grava->Click(), EAbort);
        dialogs.Answer(mrNo);
        w.Close();
    }

    // A release of client 100, agent 20, table 1 and product 7 in company 1,
    // with the columns given (the key among them).
    void Liberacao(std::initializer_list<testdb::Column> colunas)
    {
        // Names and values are two parallel lists and must grow together. The caller's columns are
        // appended, so passing one of these five again would name it twice.
        std::vector<std::string> nomes{"CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE",
                                       "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_PRODUTO"};
        testdb::Row linha{testdb::num(1), testdb::num(100), testdb::num(20), testdb::num(1), testdb::num(7)};
        for (const auto &[nome, valor] : colunas) {
            nomes.push_back(nome);
            linha.push_back(valor);
        }
        db.insertRows("TELVO_VEN.LIBERACAO_PRECO", nomes, 1, [&](int) { return linha; });
    }

    // Reads the list window's current record, which the record window edits as well. It needs
    // lista to exist, so call it after Lista or inside a script.
    TField *Campo(const char *nome) { return lista->MainTable->FieldByName(QString::fromUtf8(nome)); }
    // The query has no condition, so it is meant for a table holding a single release.
    double Gravado(const char *coluna)
    {
        return db.value(std::string("SELECT ") + coluna + " FROM TELVO_VEN.LIBERACAO_PRECO").number;
    }

    // Members are destroyed in reverse order, so lista goes first, while the dialogs and both
    // database objects it may still use are alive. Keep it last.
    testdb::TestDatabase db;
    TDatabase database;
    ScriptedDialogs dialogs;
    FormPtr<TF_LiberacaoPreco> lista;
};
