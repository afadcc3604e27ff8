-- Schemas TELVO_PEC (weighings) and TELVO_RH (staff).

CREATE TABLE TELVO_PEC.CATEGORIA_PESAGEM (
  ID_CATEGORIA_PESAGEM NUMBER(10),
  DESCRICAO            VARCHAR2(60),
  CONFERE_FATURAMENTO  NUMBER(1),
  CONSTRAINT PK_CATEGORIA_PESAGEM PRIMARY KEY (ID_CATEGORIA_PESAGEM)
);

CREATE TABLE TELVO_PEC.PESAGEM (
  ID_PESAGEM           NUMBER(10),
  TARA                 NUMBER(12,3),
  CANCELADO            NUMBER(1),
  PESO_BRUTO           NUMBER(12,3),
  ID_CATEGORIA_PESAGEM NUMBER(10),
  CODIGO_EMPRESA       NUMBER(5),
  DATA_CRIACAO         DATE,
  -- The truck's plate and when its tare was weighed.
  PLACA                VARCHAR2(10),
  DATA_TARA            DATE,
  -- The weighbridge: the truck's state, its gross weighing and the net weight.
  UF_PLACA             VARCHAR2(2),
  DATA_PESO_BRUTO      DATE,
  PESO_LIQUIDO         NUMBER(12,3),
  OBSERVACAO           VARCHAR2(400),
  CONSTRAINT PK_PESAGEM PRIMARY KEY (ID_PESAGEM),
  CONSTRAINT FK_PESAGEM_CATEGORIA FOREIGN KEY (ID_CATEGORIA_PESAGEM) REFERENCES TELVO_PEC.CATEGORIA_PESAGEM (ID_CATEGORIA_PESAGEM)
);

CREATE TABLE TELVO_RH.FUNCIONARIO (
  USERNAME                      VARCHAR2(30),
  NOME                          VARCHAR2(100),
  PERMITE_ALTERAR_ROM_INTEGRADO NUMBER(1) DEFAULT 0,
  PERMITE_CLIENTE_DEV_ROMANEIO  NUMBER(1) DEFAULT 0,
  -- 1 sees the orders of every region; 0 only those of its regions.
  VISUALIZAR_PEDIDOS            NUMBER(1) DEFAULT 1,
  -- 1 sees only the orders it typed or whose agent it is.
  VISUALIZA_PEDIDOS_USUARIO     NUMBER(1) DEFAULT 0,
  PERMITE_LIBERAR_PRECO_VENDA   NUMBER(1) DEFAULT 0,
  ALTERAR_PEDIDOS               NUMBER(1) DEFAULT 0,
  ALTERA_PEDIDO_APROVADO        NUMBER(1) DEFAULT 0,
  CANCELAR_PEDIDO               NUMBER(1) DEFAULT 0,
  VISUALIZAR_REGIOES            NUMBER(1) DEFAULT 0,
  -- The user's own entity: its orders as agent.
  ID_ENTIDADE                   NUMBER(10),
  VISUALIZA_FRETE_PEDIDO        NUMBER(1) DEFAULT 0,
  PERMITE_GERAR_ROM_TELA_PEDIDO NUMBER(1) DEFAULT 0,
  -- Staff rights: reopening a closed order, and enabling an order whose
  -- customer failed the taxpayer-registry query.
  PERMITE_REABRIR_PEDIDO        NUMBER(1) DEFAULT 0,
  LIBERA_PEDIDO_SEM_SINTEGRA    NUMBER(1) DEFAULT 0,
  VISUALIZA_CRITERIO_EXPEDICAO  NUMBER(1) DEFAULT 0,
  PERMITE_DESATIVAR_VALIDACAO   NUMBER(1) DEFAULT 0,
  -- 1 sees and may edit an item's commission.
  PERMITE_VISUALIZAR_COMISSAO   NUMBER(1) DEFAULT 0,
  -- 0 may not reduce the commission, 1 may not raise it, other values free.
  MODO_ALTERACAO_COMISSAO       NUMBER(1),
  -- Non-zero: the user may release a price outside his bands.
  PERMITE_PREC_FORA_FX_LIBERACAO NUMBER(1) DEFAULT 0,
  -- The staff code a manifest names its driver by.
  CODIGO_FUNCIONARIO            NUMBER(10),
  CONSTRAINT PK_FUNCIONARIO PRIMARY KEY (USERNAME)
);
