-- Re-invoicing orders of an incident report: the manifest each order was
-- put on, and the load-manifest columns the re-invoicing manifest fills,
-- both in their tables' creation (20_boletim.sql, 03_telvo_ven.sql).

CREATE INDEX TELVO_VEN.IX_BOLETIM_PEDIDO_REFAT_PEDIDO ON TELVO_VEN.BOLETIM_PEDIDO_REFATURADO (SEQUENCIAL_PEDIDO);
