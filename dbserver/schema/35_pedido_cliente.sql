-- Choosing an order's customer, category, price table and payment terms:
-- the default flags of the category, price-table and species links, the
-- categories that bill missing goods, the situation's main condition,
-- cancelled price tables and the partner columns the customer search lists.
-- Shared tables are widened with ALTER TABLE ... ADD.

ALTER TABLE TELVO_VEN.CATEGORIA_PEDIDO ADD (
  -- 1: the category comes first among those open to a customer or agent.
  CATEGORIA_DEFAULT         NUMBER(1) DEFAULT 0,
  -- 1: the order bills missing goods and needs a return invoice.
  FATURAMENTO_PRODUTO_FALTA NUMBER(1) DEFAULT 0
);
ALTER TABLE TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE ADD ("DEFAULT" NUMBER(1) DEFAULT 0);
ALTER TABLE TELVO_VEN.CATEGORIA_PEDIDO_CLIENTE ADD ("DEFAULT" NUMBER(1) DEFAULT 0);

-- The main condition of a customer situation, offered when several apply.
ALTER TABLE TELVO_FIN.CONDICAO_SITUACAO ADD (PRINCIPAL NUMBER(1) DEFAULT 0);

ALTER TABLE TELVO_VEN.TABELA_PRECO ADD (CANCELADO NUMBER(1) DEFAULT 0);
-- The customer's default price table and payment species.
ALTER TABLE TELVO_FIN.CLIENTE_TABELA_PRECO ADD (PADRAO NUMBER(1) DEFAULT 0);

-- 1: item prices come from the order's price table.
ALTER TABLE TELVO.CONFIG_TELVO ADD (UTILIZA_TABELA_PRECO NUMBER(1));

-- The partners with the code, trade name and document the searches list.
DROP VIEW TELVO_VEN.V_ENTIDADE;
CREATE VIEW TELVO_VEN.V_ENTIDADE AS
SELECT ID_ENTIDADE, NOME, ATIVA, CODIGO_ENTIDADE, FANTASIA, CPF_CNPJ FROM TELVO_VEN.ENTIDADE;
