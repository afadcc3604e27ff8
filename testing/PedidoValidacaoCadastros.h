#pragma once

// What the order header's save checks need around the order fixture's
// customer 100 (entity 1), agent 20, price table 1, condition 1, category 1
// and region 1, so that its orders save: an address with its city, the
// customer-agent link, the condition's situation and instalment, the
// category's agent, the region's agent, a user who may use any region, and a unit price table.

#include "TestDatabase.h"

inline void InsereCadastrosValidacao(testdb::TestDatabase &db)
{
    using testdb::num;
    using testdb::text;
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'R'");
    db.insert("TELVO_FIN.CIDADE", {{"ID_CIDADE", num(1)},
                                   {"DESCRICAO", text("Porto Alegre")},
                                   {"CODIGO_MUNICIPIO_IBGE", num(4314902)}});
    db.insert("TELVO_FIN.CEP", {{"CEP", text("90000-000")}, {"CODIGO_CIDADE", num(1)}});
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET CEP = '90000-000' WHERE ID_ENTIDADE = 1");
    db.exec("UPDATE TELVO_FIN.CLIENTE SET CEP = '90000-000', UF = 'RS', SEQUENCIAL_REGIAO_VENDA = 1, "
            "TIPO_PESSOA = 'J', CGC = '12345678000195' WHERE CODIGO_CLIENTE = 100");
    db.insert("TELVO_MAT.ESTADO",
              {{"UF", text("RS")}, {"NOME", text("Rio Grande do Sul")}, {"CODIGO_REGIAO", num(5)}});
    db.exec("UPDATE TELVO_VEN.TABELA_PRECO SET TIPO_PRECO = 'UN'");
    db.insert("TELVO_FIN.CLIENTE_REPRESENTANTE",
              {{"CODIGO_CLIENTE", num(100)}, {"CODIGO_REPRESENTANTE", num(20)}});
    db.insert("TELVO_FIN.CONDICAO_SITUACAO",
              {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)}, {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}});
    db.insert("TELVO_VEN.PARCELA_CONDICAO",
              {{"SEQUENCIAL_CONDICAO_PAGAMENTO", num(1)}, {"NUMERO_PARCELA", num(1)}, {"DIAS", num(0)}});
    db.insert("TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE",
              {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}, {"CODIGO_REPRESENTANTE", num(20)}});
    db.insert("TELVO_FIN.REGIAO_REPRESENTANTE",
              {{"SEQUENCIAL_REGIAO_VENDA", num(1)}, {"CODIGO_REPRESENTANTE", num(20)}});
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET VISUALIZAR_REGIOES = 1");
}

// Customer 101 ("Filial Norte Ltda", entity 3), an active customer of agent
// 20 that the order's shipping note may name.
inline void InsereClienteRemessa(testdb::TestDatabase &db)
{
    using testdb::num;
    using testdb::text;
    db.insert("TELVO_VEN.ENTIDADE", {{"ID_ENTIDADE", num(3)}, {"CODIGO_ENTIDADE", num(101)}});
    db.insert(
        "TELVO_FIN.CLIENTE",
        {{"CODIGO_CLIENTE", num(101)}, {"ID_ENTIDADE", num(3)}, {"RAZAO_SOCIAL", text("Filial Norte Ltda")}});
    db.insert("TELVO_FIN.CLIENTE_REPRESENTANTE",
              {{"CODIGO_CLIENTE", num(101)}, {"CODIGO_REPRESENTANTE", num(20)}});
}

// Payment species 2 ("Depósito") of customer 100's own beside species 1, so
// that the customer has a species of its own for any condition.
inline void InsereSegundaEspecieDoCliente(testdb::TestDatabase &db)
{
    using testdb::num;
    using testdb::text;
    db.insert("TELVO_FIN.ESPECIE_COBRANCA",
              {{"ID_ESPECIE_COBRANCA", num(2)}, {"DESCRICAO", text("Depósito")}});
    db.insert("TELVO_FIN.ESPECIE_COBRANCA_CLIENTE",
              {{"CODIGO_CLIENTE", num(100)}, {"ID_ESPECIE_COBRANCA", num(2)}});
}
