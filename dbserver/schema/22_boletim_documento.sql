-- The sales documents a report names: the record window finds an invoice or
-- coupon by company and number, an order by the number of its invoice, and
-- lists a customer's documents of the company (its own, the supplier's of a
-- purchase return, which names no customer, and the default consumer's).
CREATE INDEX TELVO_MAT.IX_NOTA_SAIDA_NUMERO ON TELVO_MAT.NOTA_SAIDA (NOTA_SAIDA, CODIGO_EMPRESA);
CREATE INDEX TELVO_MAT.IX_NOTA_SAIDA_DONO ON TELVO_MAT.NOTA_SAIDA (CODIGO_EMPRESA, NVL(CODIGO_CLIENTE, CODIGO_FORNECEDOR));
CREATE INDEX TELVO_MAT.IX_NOTA_SAIDA_CUPOM ON TELVO_MAT.NOTA_SAIDA (ID_CUPOM);
