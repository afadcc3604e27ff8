-- Putting a manifest's load together: the cities' own holidays (national
-- ones are TELVO_FIN.FERIADO), the cities of each delivery sector in route
-- order, what the routing system made of an order, the category's exchange
-- and advance-billing flags, and the company's and installation's settings
-- the candidate lists read.

CREATE TABLE TELVO_VEN.FERIADO_CIDADE (
  ID_FERIADO_CIDADE NUMBER(10),
  ID_CIDADE         NUMBER(10) NOT NULL,
  DATA              DATE NOT NULL,
  DESCRICAO         VARCHAR2(60),
  CONSTRAINT PK_FERIADO_CIDADE PRIMARY KEY (ID_FERIADO_CIDADE)
);
CREATE INDEX TELVO_VEN.IX_FERIADO_CIDADE_CIDADE ON TELVO_VEN.FERIADO_CIDADE (ID_CIDADE);

-- ORDEM: the city's place in the sector's delivery route.
CREATE TABLE TELVO_VEN.SETOR_ENTREGA_CIDADE (
  ID_SETOR_ENTREGA NUMBER(10) NOT NULL,
  ID_CIDADE        NUMBER(10) NOT NULL,
  ORDEM            NUMBER(5),
  CONSTRAINT PK_SETOR_ENTREGA_CIDADE PRIMARY KEY (ID_SETOR_ENTREGA, ID_CIDADE)
);
