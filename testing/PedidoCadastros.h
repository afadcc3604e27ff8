#pragma once

// The commercial lookups every listed order joins, one row each, all with
// key 1: the customers' situation, a price table without unit variation, a
// payment condition, a category, a payment species and a sales region. The
// order tests and the order bench share them.

#include "TestDatabase.h"

inline void InsereCadastrosComerciais(testdb::TestDatabase &db)
{
    using testdb::num;
    using testdb::text;
    db.insert("TELVO_FIN.SITUACAO_CLIENTE",
              {{"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}, {"DESCRICAO", text("Normal")}});
    db.insert("TELVO_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", num(1)},
                                         {"NUMERO_TABELA", num(1)},
                                         {"DESCRICAO", text("Tabela")},
                                         {"VARIACAO_UNIDADE_VENDIDA", num(0)}});
    db.insert("TELVO_VEN.CONDICAO_PAGAMENTO", {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)},
                                               {"CODIGO_CONDICAO_PAGAMENTO", num(1)},
                                               {"DESCRICAO", text("A vista")}});
    db.insert("TELVO_VEN.CATEGORIA_PEDIDO",
              {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}, {"DESCRICAO", text("Venda")}});
    db.insert("TELVO_FIN.ESPECIE_COBRANCA", {{"ID_ESPECIE_COBRANCA", num(1)}, {"DESCRICAO", text("Boleto")}});
    db.insert("TELVO_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", num(1)}, {"NOME", text("Sul")}});
}

// Customer 100 (entity 1, "Mercado Sul") and agent 20 (entity 2), with the
// commercial lookups; the order's price table is the agent's own, and the
// customer and agent share payment species 1 (agent minimum 50).
inline void InsereClienteERepresentante(testdb::TestDatabase &db)
{
    using testdb::num;
    using testdb::text;
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(1)},
                                     {"CODIGO_ENTIDADE", num(100)},
                                     {"NOME", text("Mercado Sul Ltda")},
                                     {"FANTASIA", text("Mercado Sul")}});
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(2)},
                                     {"CODIGO_ENTIDADE", num(20)},
                                     {"NOME", text("Agente Vendas")},
                                     {"FANTASIA", text("Agente")}});
    InsereCadastrosComerciais(db);
    db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(100)},
                                    {"RAZAO_SOCIAL", text("Mercado Sul Ltda")},
                                    {"NOME_FANTAZIA", text("Mercado Sul")},
                                    {"ID_ENTIDADE", num(1)},
                                    {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}});
    db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(20)}, {"ID_ENTIDADE", num(2)}});
    db.insert("TELVO_VEN.TABELA_PRECO_REPRESENTANTE",
              {{"SEQUENCIAL_TABELA_PRECO", num(1)}, {"CODIGO_REPRESENTANTE", num(20)}});
    db.insert("TELVO_FIN.ESPECIE_COBRANCA_CLIENTE",
              {{"CODIGO_CLIENTE", num(100)}, {"ID_ESPECIE_COBRANCA", num(1)}});
    db.insert(
        "TELVO_FIN.ESPECIE_COBRANCA_REPRES",
        {{"CODIGO_REPRESENTANTE", num(20)}, {"ID_ESPECIE_COBRANCA", num(1)}, {"PEDIDO_MINIMO", num(50)}});
}
