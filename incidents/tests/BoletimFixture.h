/*
 * Seeds a test database with linked rows and gives derived fixtures the row builders to add more.
 * The constructor names and adopts the session, fixes the clock, writes the master rows and then
 * calls the same builders that tests call later. Rows are tied together by the numeric keys passed
 * in, so a caller picks keys that are still free and reuses the ones it wants to link to. Tests
 * write through db, drive the windows, then read the tables back through db to see what was really
 * stored.
 */
#pragma once

// A fresh database with "Data_Base" on its session, the current company 1
// and the master data every incident test needs: two companies, customers
// with CNPJ, CPF and none, an inactive customer, reasons, a product and a
// closed order of it with an authorized invoice.

#include "TDatabase.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

// A report's flags: FINANCEIRO, GERA_RECEPCAO_FISICA, RECEPCAO_FISICA,
// NOTA_ENTRADA, REFATURAMENTO, PENDENTE_REFATURAMENTO.
struct Passos
{
    // Built with no arguments, the flags are all 0 except GERA_RECEPCAO_FISICA. Values in braces
    // follow the declaration order, so Passos{1} sets FINANCEIRO as well.
    int fin = 0, gera = 1, rec = 0, nent = 0, refat = 0, pend = 0;
};

class BoletimFixture : public ::testing::Test
{
protected:
    // Runs before the constructors of derived fixtures, so those can add rows on top, as
    // GradeDeItens does with a second reason. GoogleTest builds a new object for each test, so the
    // members start afresh every time.
    BoletimFixture()
    {
        using testdb::num;
        using testdb::text;
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        // Today is 20/05/2024 for the tests: Boletim counts its dates back from that day, and the
        // case of a date after today enters 21/05/2024. If the clock moves, those dates must move
        // with it.
        db.setClock(2024, 5, 20, 10, 30);
        for (int e : {1, 2}) {
            db.insert("TELVO_FIS.EMPRESA",
                      {{"CODIGO_EMPRESA", num(e)}, {"RAZAO_SOCIAL", text("Empresa " + std::to_string(e))}});
            // The flag is 0 for company 1 and 1 for company 2, so a test that switches company
            // also switches this setting.
            db.insert("TELVO_VEN.PARAMETROS",
                      {{"CODIGO_EMPRESA", num(e)}, {"RASTREABILIDADE_REFATURAMENTO", num(e == 2)}});
        }
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}, {"VERSAO_CONTROLE_ESTOQUE", num(2)}});
        // A customer is inactive through the entity it points at: 400 uses entity 2, the other
        // three use entity 1.
        db.insert("TELVO_VEN.ENTIDADE",
                  {{"ID_ENTIDADE", num(1)}, {"NOME", text("ativa")}, {"ATIVA", num(1)}});
        db.insert("TELVO_VEN.ENTIDADE",
                  {{"ID_ENTIDADE", num(2)}, {"NOME", text("inativa")}, {"ATIVA", num(0)}});
        Cliente(100, "12345678000195", "J", 1, "Mercado Sul");
        Cliente(200, "52998224725", "F", 1, "Maria");
        Cliente(300, "", "F", 1, "Sem Documento");
        Cliente(400, "11144477735", "F", 2, "Inativo");
        // Boletim and ItemBoletim write this reason on their rows, so an item list shows "Avaria"
        // until a test changes the code.
        db.insert("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA", {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(1)},
                                                       {"DESCRICAO", text("Avaria")},
                                                       {"QUEBRA_PESO", num(0)}});
        // Its key differs from its code, so a join by code finds nothing.
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(Produto)},
                                        {"CODIGO_PRODUTO", text("0501")},
                                        {"DESCRICAO", text("Picanha resfriada")},
                                        {"CODIGO_UNIDADE_MEDIDA", text("KG")}});
        // The order comes first, then what refers to it: invoice 500 with fiscal status A, and
        // order item 1 with 100 kg, a weight that several tests overwrite.
        Pedido(10, 1, 100);
        Nota(500, 10, 5001, "A");
        ItemPedido(1, 10, 100.0);
        db.setCompany(1);
    }

    void Cliente(double codigo, const std::string &cgc, const std::string &tipo, double entidade,
                 const std::string &nome)
    {
        using testdb::num;
        using testdb::text;
        // An empty document is stored as NULL, not as empty text. The two names differ by the
        // "Ltda" suffix, so a test can tell which of them a screen shows.
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(codigo)},
                                        {"RAZAO_SOCIAL", text(nome + " Ltda")},
                                        {"NOME_FANTAZIA", text(nome)},
                                        {"CGC", cgc.empty() ? dbserver::Value::null() : text(cgc)},
                                        {"TIPO_PESSOA", text(tipo)},
                                        {"ID_ENTIDADE", num(entidade)}});
    }

    void Pedido(double seq, double empresa, double cliente, const std::string &situacao = "F")
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", num(seq)},
                                       {"CODIGO_EMPRESA", num(empresa)},
                                       {"NUMERO_PEDIDO", num(seq)},
                                       {"CODIGO_CLIENTE", num(cliente)},
                                       {"SITUACAO", text(situacao)}});
    }

    void Nota(double seq, double pedido, double numero, const std::string &situacaoNfe)
    {
        using testdb::num;
        using testdb::text;
        // One key serves both rows and links them. The status passed in goes to the fiscal row;
        // the outgoing invoice gets status A and company 1 whatever the caller passes, and no
        // customer or issue date, so tests that need others update the row or insert their own.
        db.insert("TELVO_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", num(seq)}, {"SITUACAO", text(situacaoNfe)}});
        db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(seq)},
                                           {"NOTA_SAIDA", num(numero)},
                                           {"CODIGO_EMPRESA", num(1)},
                                           {"SEQUENCIAL_PEDIDO", num(pedido)},
                                           {"ID_NOTA_FISCAL", num(seq)},
                                           {"SITUACAO", text("A")}});
    }

    void ItemPedido(double seq, double pedido, double peso)
    {
        using testdb::num;
        // Shipped and billed quantities are not set here. A test that depends on the conversion
        // between kilos and units has to update them.
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(seq)},
                                            {"SEQUENCIAL_PEDIDO", num(pedido)},
                                            {"SEQUENCIAL_PRODUTO", num(Produto)},
                                            {"QUANTIDADE_PESO", num(peso)}});
    }

    void Boletim(double id, double cliente, double pedido, const std::string &operacao, Passos p = {},
                 double empresa = 1, int diasAtras = 0)
    {
        using testdb::num;
        using testdb::text;
        // The day is a plain subtraction from 20, so diasAtras must stay between 0 and 19: 19
        // gives 1 May, and 20 would ask for day 0. An order of 0 becomes NULL, and the return
        // option is P, which coupon and invoice tests change by UPDATE.
        db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV",
                  {{"ID_BOLETIM_OCORRENCIA_DEV", num(id)},
                   {"DATA", testdb::date(2024, 5, 20 - diasAtras)},
                   {"CODIGO_CLIENTE", num(cliente)},
                   {"SEQUENCIAL_PEDIDO", pedido ? num(pedido) : dbserver::Value::null()},
                   {"OPERACAO", text(operacao)},
                   {"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(1)},
                   {"CODIGO_EMPRESA", num(empresa)},
                   {"OPCAO_DEVOLUCAO", text("P")},
                   {"FINANCEIRO", num(p.fin)},
                   {"GERA_RECEPCAO_FISICA", num(p.gera)},
                   {"RECEPCAO_FISICA", num(p.rec)},
                   {"NOTA_ENTRADA", num(p.nent)},
                   {"REFATURAMENTO", num(p.refat)},
                   {"PENDENTE_REFATURAMENTO", num(p.pend)}});
    }

    // A returned item of the fixture's product by weight, with the fixture's reason.
    void ItemBoletim(double id, double boletim, double itemPedido, double peso, double unitario = 0)
    {
        using testdb::num;
        // TIPO_DEVOLUCAO 2 is the return by tag; a test wanting the return by order updates it to
        // 1. Unlike in Boletim, an itemPedido of 0 is stored as 0, not as NULL.
        db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM", {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM", num(id)},
                                                            {"ID_BOLETIM_OCORRENCIA_DEV", num(boletim)},
                                                            {"SEQUENCIAL_ITEM_PEDIDO", num(itemPedido)},
                                                            {"SEQUENCIAL_PRODUTO", num(Produto)},
                                                            {"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(1)},
                                                            {"PESO", num(peso)},
                                                            {"VALOR_UNITARIO", num(unitario)},
                                                            {"TIPO_DEVOLUCAO", num(2)}});
    }

    // A box tag of the fixture's product shipped on order item `itemPedido`;
    // `item` names the returned item holding it (0: free).
    void EtiquetaExpedida(double id, double itemPedido, double caixa, double peso, double item = 0)
    {
        using testdb::num;
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE",
                  {{"ID_ITEM_PEDIDO_LOTE", num(id)},
                   {"SEQUENCIAL_ITEM_PEDIDO", num(itemPedido)},
                   {"SEQUENCIAL_PRODUTO", num(Produto)},
                   {"NUMERO_CAIXA", num(caixa)},
                   {"PESO", num(peso)},
                   {"QUANTIDADE", num(1)},
                   {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", item ? num(item) : dbserver::Value::null()}});
    }

    // The key of the fixture's product, code "0501".
    static constexpr double Produto = 7;

    // Declared before database so that it outlives it: members are destroyed in reverse order, and
    // the session adopted by db goes first.
    testdb::TestDatabase db;
    TDatabase database;
};
