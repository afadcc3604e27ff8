#pragma once

// A fresh database with "Data_Base" on its session, company 1 and the
// lookups every order of the list query needs: a customer with its entity,
// situation and one payment species, an agent, a price table, a payment
// condition, a category, a payment species and a region, and the user's
// staff row. Pedido() adds an order that the list query finds.

#include "PedidoCadastros.h"
#include "PedidoValidacaoCadastros.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <string>

// Columns of an order that the cases vary.
struct PedidoDados
{
    std::string situacao = "A";
    int fechado = 1;
    double equipe = 0; // 0: no sales team
    std::string usuario = "TESTE";
    std::string sintegra = "H";
    double romaneio = 0;
    double descontoEspecial = 0;
};

class PedidoFixture : public ::testing::Test
{
protected:
    PedidoFixture()
    {
        using testdb::num;
        using testdb::text;
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        db.setClock(2024, 5, 22, 10, 30); // a Wednesday
        db.insert("TELVO_FIS.EMPRESA", {{"CODIGO_EMPRESA", num(1)}, {"RAZAO_SOCIAL", text("Empresa 1")}});
        db.insert("TELVO_VEN.PARAMETROS", {{"CODIGO_EMPRESA", num(1)}});
        db.insert("TELVO.CONFIG_TELVO", {{"ID_CONFIG_TELVO", num(1)}, {"VERSAO_CONTROLE_ESTOQUE", num(2)}});
        db.insert("TELVO_RH.FUNCIONARIO", {{"USERNAME", text("TESTE")}, {"VISUALIZAR_PEDIDOS", num(1)}});
        InsereClienteERepresentante(db);
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(7)},
                                        {"CODIGO_PRODUTO", text("0501")},
                                        {"DESCRICAO", text("Picanha")},
                                        {"PESO_LIQUIDO", num(1.5)}});
        InsereCadastrosValidacao(db);
        db.setCompany(1);
    }

    void Pedido(double chave, const PedidoDados &d = {},
                const dbserver::Value &emissao = testdb::date(2024, 5, 22))
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO_VEN.PEDIDO",
                  {{"SEQUENCIAL_PEDIDO", num(chave)},
                   {"NUMERO_PEDIDO", num(chave)},
                   {"CODIGO_EMPRESA", num(1)},
                   {"CODIGO_CLIENTE", num(100)},
                   {"CODIGO_REPRESENTANTE", num(20)},
                   {"SEQUENCIAL_TABELA_PRECO", num(1)},
                   {"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)},
                   {"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)},
                   {"ID_ESPECIE_COBRANCA", num(1)},
                   {"SEQUENCIAL_REGIAO_VENDA", num(1)},
                   {"ID_EQUIPE_VENDA", d.equipe ? num(d.equipe) : dbserver::Value::null()},
                   {"SITUACAO", text(d.situacao)},
                   {"FECHADO", num(d.fechado)},
                   {"USUARIO_DIGITACAO", text(d.usuario)},
                   {"SITUACAO_SINTEGRA", text(d.sintegra)},
                   {"SEQUENCIAL_ROMANEIO", d.romaneio ? num(d.romaneio) : dbserver::Value::null()},
                   {"DESCONTO_ESPECIAL", num(d.descontoEspecial)},
                   {"DATA_EMISSAO", emissao}});
    }

    // An item of 10 units at 10.00 (value 100), shipped or not.
    void Item(double chave, double pedido, bool expedido = false, double valor = 10)
    {
        using testdb::num;
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(chave)},
                                            {"SEQUENCIAL_PEDIDO", num(pedido)},
                                            {"SEQUENCIAL_PRODUTO", num(7)},
                                            {"TIPO_UNIDADE_MEDIDA", testdb::text("U")},
                                            {"QUANTIDADE", num(10)},
                                            {"QUANTIDADE_EXPEDIDO", num(expedido ? 10 : 0)},
                                            {"EXPEDIDO", num(expedido ? 1 : 0)},
                                            {"VALOR_UNITARIO", num(valor)}});
    }

    void Nota(double chave, double pedido, double numero)
    {
        using testdb::num;
        db.insert("TELVO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", num(chave)},
                                           {"NOTA_SAIDA", num(numero)},
                                           {"CODIGO_EMPRESA", num(1)},
                                           {"SEQUENCIAL_PEDIDO", num(pedido)}});
    }

    // What the order list needs of the user and company: company 1 among
    // the user's, working by sales region.
    void PreparaLista()
    {
        db.insert("TELVO.EMPRESAS_PERMITIDAS",
                  {{"USERNAME", testdb::text("TESTE")}, {"CODIGO_EMPRESA", testdb::num(1)}});
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'R'");
    }

    testdb::TestDatabase db;
    TDatabase database;
};
