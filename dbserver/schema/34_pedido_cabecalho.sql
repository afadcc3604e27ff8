-- The order header's smaller fields: sections with the price table each
-- customer's section carries, ports, the entry invoices a return order
-- refers to and their categories, the electronic-invoice freight modes, the
-- customer's freight, discount and SUFRAMA data, the representative's
-- discount flags, the SUFRAMA rate per tax group, the category's switches of
-- the header panels, and the discount conditions the terms grant. Columns
-- of shared tables are in their creation.

CREATE TABLE TELVO_MAT.CATEGORIA_NOTA_ENTRADA (
  ID_CATEGORIA_NOTA_ENTRADA    NUMBER(10),
  DESCRICAO                    VARCHAR2(60),
  -- 1: an invoice of this category is a return that asks for an incident report.
  SOLICITAR_BOLETIM_OCORRENCIA NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_CATEGORIA_NOTA_ENTRADA PRIMARY KEY (ID_CATEGORIA_NOTA_ENTRADA)
);

-- The freight modes of the electronic invoice (0 issuer, 1 receiver, 2
-- third party, 3 own by issuer, 4 own by receiver, 9 none).
CREATE TABLE TELVO_FIS.MODALIDADE_FRETE_NFE (
  CODIGO_MODALIDADE_FRETE NUMBER(3),
  DESCRICAO               VARCHAR2(200),
  CONSTRAINT PK_MODALIDADE_FRETE_NFE PRIMARY KEY (CODIGO_MODALIDADE_FRETE)
);
