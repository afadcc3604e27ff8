#pragma once

// An item's figures as the load's statements take them, written for SQLite
// once for every floor that sums them.

// An item's gross and net weight and its volume as the load's statements
// take them, written for SQLite: the columns BRUTO, LIQUIDO and VOLUME of a
// select over I (the item) and PR (its product). `pesoExpedido` is the
// weight an expedited item's volume starts from (the load's summary takes
// the gross one, the day planning the net one, as their statements do).
#define PESOS_DO_ITEM_BARE(pesoExpedido)                                                                     \
    " CASE WHEN I.QUANTIDADE_PESO <> 0 THEN I.QUANTIDADE_PESO"                                               \
    " WHEN I.QUANTIDADE_PESO IS NULL THEN NULL"                                                              \
    " WHEN IFNULL(I.EXPEDIDO, 0) = 1 AND I.MODO_EMBARQUE = 'L' THEN 0"                                       \
    " WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.QUANTIDADE"                                                    \
    " ELSE I.QUANTIDADE * PR.PESO_LIQUIDO END BRUTO,"                                                        \
    " CASE WHEN IFNULL(I.EXPEDIDO, 0) = 1 THEN"                                                              \
    " CASE WHEN I.QUANTIDADE_PESO > 0 THEN I.QUANTIDADE_PESO"                                                \
    " WHEN I.TIPO_UNIDADE_MEDIDA = 'U'"                                                                      \
    " THEN I.QUANTIDADE * IFNULL(I.PESO_MEDIO_ESTOQUE, IFNULL(PR.PESO_LIQUIDO, 0))"                          \
    " ELSE I.QUANTIDADE END"                                                                                 \
    " WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.QUANTIDADE"                                                    \
    " WHEN IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'"                                  \
    " THEN I.QUANTIDADE * PR.PESO_LIQUIDO"                                                                   \
    " ELSE I.QUANTIDADE * PR.PESO_LIQUIDO / PR.QUANTIDADE_EMBALAGEM END LIQUIDO,"                            \
    " CASE WHEN IFNULL(I.EXPEDIDO, 0) = 1 THEN " pesoExpedido                                                \
    " WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.QUANTIDADE"                                                    \
    " WHEN IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'"                                  \
    " THEN I.QUANTIDADE * PR.PESO_BRUTO"                                                                     \
    " ELSE I.QUANTIDADE * PR.PESO_BRUTO / PR.QUANTIDADE_EMBALAGEM END * PR.VOLUME VOLUME "

// An item's value (an expression over I and PR, to be summed): an expedited
// item's weighed or expedited quantity, else what was ordered, at its price.
#define VALOR_DO_ITEM_BARE                                                                                   \
    " CASE WHEN IFNULL(I.EXPEDIDO, 0) = 1 THEN"                                                              \
    " CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND IFNULL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = " \
    "'KG'"                                                                                                   \
    " THEN CASE WHEN IFNULL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO"                               \
    " ELSE I.QUANTIDADE * PR.PESO_BRUTO END * I.VALOR_UNITARIO"                                              \
    " WHEN I.TIPO_UNIDADE_MEDIDA = 'U'"                                                                      \
    " THEN CASE WHEN IFNULL(I.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN I.QUANTIDADE_EXPEDIDO"                       \
    " ELSE I.QUANTIDADE END * I.VALOR_UNITARIO"                                                              \
    " ELSE CASE WHEN IFNULL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO"                               \
    " ELSE I.QUANTIDADE END * I.VALOR_UNITARIO END"                                                          \
    " ELSE CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND IFNULL(PR.CODIGO_UNIDADE_PESO, "                        \
    "PR.CODIGO_UNIDADE_MEDIDA) = 'KG'"                                                                       \
    " THEN I.QUANTIDADE * PR.PESO_BRUTO * I.VALOR_UNITARIO"                                                  \
    " ELSE I.QUANTIDADE * I.VALOR_UNITARIO END END "
