-- Postal-code lookup: every address confirmed at the postal-code service
-- adds its city (a new key from SQ_CIDADE, as ID_CIDADE and CODIGO) and its
-- postal code with street and district. Cities are found by state and name.

CREATE SEQUENCE TELVO_FIN.SQ_CIDADE START WITH 1000 INCREMENT BY 1;

CREATE INDEX TELVO_FIN.IX_CIDADE_UF_DESCRICAO ON TELVO_FIN.CIDADE (UF, DESCRICAO);
