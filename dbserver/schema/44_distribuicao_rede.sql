-- An order distributed over a customer network's stores. The distribution
-- table and its sequence, the order's flag and origin, the customers'
-- head-office tax number and block history come from earlier files; here
-- what finding a network and a store's latest block entry needs.

-- The stores of a network: every customer whose head office is one tax number.
CREATE INDEX TELVO_FIN.IX_CLIENTE_CGC_MATRIZ ON TELVO_FIN.CLIENTE (CGC_MATRIZ);
