-- The order header's smaller fields: sections with the price table each
-- customer's section carries, ports, the entry invoices a return order
-- refers to and their categories, the electronic-invoice freight modes, the
-- customer's freight, discount and SUFRAMA data, the representative's
-- discount flags, the SUFRAMA rate per tax group, the category's switches of
-- the header panels, and the discount conditions the terms grant. Shared
-- tables are widened with ALTER TABLE ... ADD.

ALTER TABLE TELVO_VEN.SECAO_COMERCIAL_CLIENTE ADD (SEQUENCIAL_TABELA_PRECO NUMBER(10));

ALTER TABLE TELVO_VEN.PORTO ADD (UF VARCHAR2(2));

CREATE TABLE TELVO_MAT.CATEGORIA_NOTA_ENTRADA (
  ID_CATEGORIA_NOTA_ENTRADA    NUMBER(10),
  DESCRICAO                    VARCHAR2(60),
  -- 1: an invoice of this category is a return that asks for an incident report.
  SOLICITAR_BOLETIM_OCORRENCIA NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_CATEGORIA_NOTA_ENTRADA PRIMARY KEY (ID_CATEGORIA_NOTA_ENTRADA)
);

ALTER TABLE TELVO_MAT.NOTA_ENTRADA ADD (
  CODIGO_EMPRESA            NUMBER(5),
  CODIGO_CLIENTE            NUMBER(10),
  ESPECIE                   VARCHAR2(5),
  DATA_EMISSAO              DATE,
  ID_CATEGORIA_NOTA_ENTRADA NUMBER(10)
);

-- The freight modes of the electronic invoice (0 issuer, 1 receiver, 2
-- third party, 3 own by issuer, 4 own by receiver, 9 none).
CREATE TABLE TELVO_FIS.MODALIDADE_FRETE_NFE (
  CODIGO_MODALIDADE_FRETE NUMBER(3),
  DESCRICAO               VARCHAR2(200),
  CONSTRAINT PK_MODALIDADE_FRETE_NFE PRIMARY KEY (CODIGO_MODALIDADE_FRETE)
);

-- The company's electronic-invoice layout version ("4.00"); below 4 the
-- own-transport modes 3 and 4 do not exist.
ALTER TABLE TELVO_VEN.PARAMETROS ADD (VERSAO_XML_NFE VARCHAR2(10));

ALTER TABLE TELVO_FIN.CLIENTE ADD (
  CODIGO_MODALIDADE_FRETE    NUMBER(3),
  COBRAR_FRETE_VENDA         NUMBER(1) DEFAULT 0,
  PERMITIR_DESCONTO_ESPECIAL NUMBER(1) DEFAULT 0,
  CIDADE                     VARCHAR2(60)
);

ALTER TABLE TELVO_FIN.REPRESENTANTE ADD (
  NOME_FANTASIA        VARCHAR2(100),
  -- 1: the representative may grant the discount of that kind.
  DESCONTO_PROMOCIONAL NUMBER(1) DEFAULT 0,
  DESCONTO_CONCEDIDO   NUMBER(1) DEFAULT 0,
  DESCONTO_ESPECIAL    NUMBER(1) DEFAULT 0
);

ALTER TABLE TELVO_VEN.ITEM_GRUPO_ICMS ADD (DESCONTO_SUFRAMA NUMBER(9,6));

ALTER TABLE TELVO_VEN.CATEGORIA_PEDIDO ADD (UTILIZA_NUMERACAO_NF_RESERVADA NUMBER(1) DEFAULT 0);

-- The discounts and ceilings the payment terms grant, read by the stand-ins
-- of TELVO_VEN.PKG_CONDICAO_DESCONTO for a row naming exactly the company,
-- representative, customer, payment species and payment condition
-- (DESCONTO_FINANCEIRO is the agreements' own column).
ALTER TABLE TELVO_VEN.CONDICAO_DESCONTO ADD (
  DESCONTO_PROMOCIONAL     NUMBER(9,4),
  DESCONTO_PROMOCIONAL_ATE NUMBER(9,4),
  DESCONTO_ESPECIAL        NUMBER(9,4),
  DESCONTO_ESPECIAL_ATE    NUMBER(9,4),
  DESCONTO_FINANCEIRO_ATE  NUMBER(9,4)
);

-- A delivery place's number, listed by the place search.
ALTER TABLE TELVO_FIN.LOCAL_ENTREGA ADD (NUMERO VARCHAR2(10));

-- The customer's default payment species.
ALTER TABLE TELVO_FIN.ESPECIE_COBRANCA_CLIENTE ADD (PADRAO NUMBER(1) DEFAULT 0);

-- 1: a sales invoice (the one an order's customer-order number may no
-- longer change after, once authorised, SITUACAO 'A').
ALTER TABLE TELVO_NFE.NOTA_FISCAL ADD (TIPO_DOCUMENTO NUMBER(2));
