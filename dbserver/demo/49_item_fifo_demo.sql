-- Demo of the FIFO campaign's price: the week's campaign 901 (agent 21, the
-- retail table, company 1) sells the alcatra (504, 20.00 on the table) at
-- 17.90. A new item of 504 on the new-item order 49001
-- (49_item_digitacao_demo.sql), or on any order of that agent and table
-- emitted this week, joins the campaign and is priced at 17.90.
INSERT INTO TELVO_VEN.CAMPANHA_FIFO_ITEM (ID_CAMPANHA_FIFO, SEQUENCIAL_PRODUTO) VALUES (901, 4);
UPDATE TELVO_VEN.CAMPANHA_FIFO_ITEM SET PRECO_FIFO = 17.9 WHERE ID_CAMPANHA_FIFO = 901 AND SEQUENCIAL_PRODUTO = 4;
