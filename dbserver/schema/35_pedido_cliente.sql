-- Choosing an order's customer, category, price table and payment terms:
-- the default flags of the category, price-table and species links, the
-- categories that bill missing goods, the situation's main condition,
-- cancelled price tables and the partner columns the customer search lists.
-- Columns of shared tables are in their creation.

-- The partners with the code, trade name and document the searches list.
DROP VIEW TELVO_VEN.V_ENTIDADE;
CREATE VIEW TELVO_VEN.V_ENTIDADE AS
SELECT ID_ENTIDADE, NOME, ATIVA, CODIGO_ENTIDADE, FANTASIA, CPF_CNPJ FROM TELVO_VEN.ENTIDADE;
