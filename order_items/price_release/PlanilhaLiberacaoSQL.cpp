/*
 * Builds the Oracle statement texts of the release sheet: the choices in its header, the product
 * rows, saving and deleting a release, and the upkeep of the default products. The functions hold
 * no state and only return text for the caller to bind and run. A release is identified by
 * company, representative, client, table, condition and a date interval containing both chosen
 * dates; reading, saving and deleting each spell out that rule, so a change to one must be made in
 * the others. The table liberacao_preco_produto decides which products are listed even without a
 * release.
 */
#include "PlanilhaLiberacaoSQL.h"

#include "LiberacaoPrecoRegras.h"

namespace planilha {

namespace {

// A release of the chosen company, representative, client, table and
// condition (0 = none) valid on both chosen dates.
QString ConfereLiberacao()
{
    // The text starts with AND and expects the alias lp, so it only fits after an open WHERE on
    // liberacao_preco. A release from day 1 to day 10 matches the chosen days 3 to 8 but not 3 to
    // 12; without a final date it covers just its due date. For no condition the caller must bind
    // 0, as a null bind would match nothing.
    return QStringLiteral(R"(   AND lp.codigo_empresa = :empresa
   AND :data_vencimento                        BETWEEN lp.data_vencimento AND NVL(lp.data_vencimento_final, lp.data_vencimento)
   AND :data_vencimento_final                  BETWEEN lp.data_vencimento AND NVL(lp.data_vencimento_final, lp.data_vencimento)
   AND lp.codigo_representante = :representante
   AND lp.codigo_cliente = :cliente
   AND lp.sequencial_tabela_preco = :tabela_preco
   AND nvl(lp.sequencial_condicao_pagamento,0) = :condicao_pagamento
)");
}

// The matching releases of the default products (`padrao` 1) or of the
// others (0), one row per product, condition and forced sale.
QString LiberacoesAgrupadas(bool padrao)
{
    // When several releases fall into one row, the lowest prices and the highest commission are
    // taken separately: prices 10 and 9 with commissions 3 and 2 show 9 and 3. The numeric ordem
    // sorts 9 before 10, which text order would not. The arg calls bind to the first literal only,
    // filling the padrao value and the optional NOT.
    return QStringLiteral(R"(SELECT pr.sequencial_produto, pr.codigo_produto,
       to_number(substr(telvo.so_numero(pr.codigo_produto), 1, 50)) ordem,
       pr.descricao,
       MIN(lp.preco_anterior) preco_anterior,
       MIN(lp.preco_liberado) preco_liberado,
       MAX(lp.altera_comissao) altera_comissao,
       MAX(lp.comissao) comissao,
       MAX(lp.peso_minimo_liberacao) peso_minimo_liberacao,
       nvl(lp.sequencial_condicao_pagamento,0) sequencial_condicao_pagamento,
       nvl(lp.venda_liberada,0) venda_liberada,
       %1 padrao
  FROM telvo_ven.liberacao_preco lp
  JOIN telvo_ven.produto pr ON pr.sequencial_produto = lp.sequencial_produto
 WHERE %2 EXISTS (SELECT 1 FROM telvo_ven.liberacao_preco_produto pp
                   WHERE pp.sequencial_produto = pr.sequencial_produto)
)")
               .arg(padrao ? 1 : 0)
               .arg(padrao ? QString() : QStringLiteral("NOT")) +
           ConfereLiberacao() +
           QStringLiteral(R"( GROUP BY pr.sequencial_produto, pr.codigo_produto, pr.descricao,
          nvl(lp.sequencial_condicao_pagamento,0), nvl(lp.venda_liberada,0)
)");
}

// The default products without a matching release, at the table's minimum.
QString PadraoSemLiberacao()
{
    // The columns must keep the number and order of the grouped query, because UNION ALL pairs
    // them by position. A released price of 0 marks a row with no release yet, and the save skips
    // such a row. The literal after the shared conditions closes the NOT EXISTS parenthesis.
    return QStringLiteral(R"(SELECT pr.sequencial_produto, pr.codigo_produto,
       to_number(substr(telvo.so_numero(pr.codigo_produto), 1, 50)) ordem,
       pr.descricao,
       telvo_ven.pkg_tabela_preco.preco_minimo(:tabela_preco, pr.sequencial_produto, :empresa, :cliente,
           :condicao_pagamento, :data_vencimento, pr.sequencial_linha,
           (SELECT c.sequencial_regiao_venda FROM telvo_fin.cliente c WHERE c.codigo_cliente = :cliente),
           :representante) preco_anterior,
       0 preco_liberado, 0 altera_comissao, 0 comissao, 0 peso_minimo_liberacao,
       0 sequencial_condicao_pagamento, 0 venda_liberada, 1 padrao
  FROM telvo_ven.liberacao_preco_produto pp
  JOIN telvo_ven.produto pr ON pr.sequencial_produto = pp.sequencial_produto
 WHERE NOT EXISTS (SELECT 1 FROM telvo_ven.liberacao_preco lp
                    WHERE lp.sequencial_produto = pr.sequencial_produto
)") + ConfereLiberacao() +
           QStringLiteral("                  )\n");
}

} // namespace

// ORDER BY 2 sorts the whole UNION by label. The other statements compare the company by equality,
// so the 0 of "<Todas>" bound there would match only rows stored with company 0.
QString SqlEmpresas()
{
    return QStringLiteral(
        R"(SELECT E.CODIGO_EMPRESA, '(' || to_char(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL DESCRICAO
  FROM TELVO_FIS.EMPRESA E
 WHERE TELVO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1
UNION
SELECT 0 CODIGO_EMPRESA, '<Todas>' DESCRICAO FROM DUAL
 ORDER BY 2)");
}

// Joins three sets that cannot overlap: default products with a matching release, default products
// without one, and other products with one. UNION ALL is therefore enough. A product can still
// fill two rows when its releases differ in venda_liberada, as the grouping keeps those apart.
QString SqlProdutos()
{
    return QStringLiteral(
               R"(SELECT /*PRG #6575*/ sequencial_produto, codigo_produto, ordem, descricao, preco_anterior,
       preco_liberado, altera_comissao, comissao, peso_minimo_liberacao,
       sequencial_condicao_pagamento, venda_liberada, padrao
  FROM (
)") + LiberacoesAgrupadas(true) +
           QStringLiteral("UNION ALL\n") + PadraoSemLiberacao() + QStringLiteral("UNION ALL\n") +
           LiberacoesAgrupadas(false) + QStringLiteral(" )\n ORDER BY ordem, codigo_produto");
}

QString SqlParametros()
{
    return QStringLiteral(R"(SELECT /*PRG #6575*/ LIBERAR_PRECO_ACORDO_QTDE_NEG
  FROM TELVO_VEN.PARAMETROS
 WHERE CODIGO_EMPRESA = :codigo_empresa)");
}

// Turns the entity code into ID_ENTIDADE, the key by which client and representative rows refer to
// an entity.
QString SqlEntidade()
{
    return QStringLiteral(R"(SELECT ID_ENTIDADE, FANTASIA, NOME
  FROM TELVO_VEN.ENTIDADE
 WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE)");
}

// A link counts as current only while both its exclusion date and its exclusion user are null. The
// highest code comes first, so with 12 and 40 the first row is 40.
QString SqlRepresentantesCliente()
{
    return QStringLiteral(R"(SELECT E.CODIGO_ENTIDADE
  FROM TELVO_FIN.CLIENTE_REPRESENTANTE CR
  JOIN TELVO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE
  JOIN TELVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE
 WHERE CR.CODIGO_CLIENTE = :CODIGO_CLIENTE
    AND CR.DATA_EXCLUSAO IS NULL 
    AND CR.USUARIO_EXCLUSAO IS NULL 
  ORDER BY 1 DESC )");
}

// NVL keeps tables whose CANCELADO is null; without it the comparison would be unknown and drop
// them.
QString SqlTabelasRepresentante()
{
    return QStringLiteral(R"(SELECT T.NUMERO_TABELA
  FROM TELVO_VEN.TABELA_PRECO T
  JOIN TELVO_VEN.TABELA_PRECO_REPRESENTANTE TR ON TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
 WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE
   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND NVL(T.CANCELADO, 0) <> 1)");
}

// The number is looked up within one company, and CANCELADO is not tested, so a cancelled table is
// found as well.
QString SqlTabela()
{
    return QStringLiteral(
        R"(SELECT /*PRG #6575*/ SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO, NVL(VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA
  FROM TELVO_VEN.TABELA_PRECO
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND NUMERO_TABELA = :NUMERO_TABELA)");
}

// Reads the one table set on the client's own row. No row comes back when the client has none or
// when that table is cancelled.
QString SqlTabelaCliente()
{
    return QStringLiteral(R"(SELECT T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO
  FROM TELVO_FIN.CLIENTE C
  JOIN TELVO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO
 WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE
   AND NVL(T.CANCELADO, 0) <> 1)");
}

// The conditions depend only on the client's situation, not on a price table. A client without a
// situation gets no rows, because a null never joins.
QString SqlCondicoesCliente()
{
    return QStringLiteral(R"(SELECT P.CODIGO_CONDICAO_PAGAMENTO
  FROM TELVO_VEN.CONDICAO_PAGAMENTO P, TELVO_FIN.CONDICAO_SITUACAO S, TELVO_FIN.CLIENTE C
 WHERE P.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO
   AND S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE
   AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE)");
}

// Updates the matching releases and inserts one only when the update found none. The WHERE sees
// the stored dates, so the chosen dates must lie inside the old interval and then replace it: a
// release for days 1 to 10 saved with 3 to 8 ends as 3 to 8, while 3 to 12 finds no match and
// inserts a new row.
QString SqlAtualiza()
{
    // A released price of 0 or null writes nothing, yet the COMMIT still runs and ends the
    // session's whole transaction, earlier changes included. With rede 1 the minimum weight is
    // stored as null. Condition 0 is stored as NULL and matched again through NVL. The bound id is
    // used only by the insert; updated rows keep theirs.
    return QStringLiteral(R"(BEGIN
  IF :preco_liberado <> 0 THEN
    UPDATE telvo_ven.liberacao_preco SET
           preco_anterior             = :preco_anterior,
           preco_liberado             = :preco_liberado,
           peso_minimo_liberacao      = decode(:rede, 1, null, :peso_minimo_liberacao),
           data_vencimento            = :data_vencimento,
           data_vencimento_final      = :data_vencimento_final,
           comissao                   = :comissao,
           altera_comissao            = :altera_comissao,
           rede                       = :rede,
           venda_liberada             = :venda_liberada,
           liberado_preco_fora_alcada = :liberado_preco_fora_alcada
     WHERE sequencial_produto      = :sequencial_produto
       AND codigo_empresa          = :codigo_empresa
       AND codigo_representante    = :codigo_representante
       AND codigo_cliente          = :codigo_cliente
       AND sequencial_tabela_preco = :sequencial_tabela_preco
       AND :data_vencimento        BETWEEN data_vencimento AND NVL(data_vencimento_final, data_vencimento)
       AND :data_vencimento_final  BETWEEN data_vencimento AND NVL(data_vencimento_final, data_vencimento)
       AND NVL(sequencial_condicao_pagamento, 0) = :sequencial_condicao_pagamento;
    IF SQL%NOTFOUND THEN
      INSERT /*PRG #6575*/ INTO telvo_ven.liberacao_preco
             (id_liberacao_preco, codigo_cliente, codigo_empresa, codigo_representante,
              sequencial_tabela_preco, sequencial_condicao_pagamento, sequencial_produto,
              preco_anterior, preco_liberado, peso_minimo_liberacao, data_vencimento,
              data_vencimento_final, comissao, altera_comissao, rede, venda_liberada,
              liberado_preco_fora_alcada)
      VALUES (:id_liberacao_preco, :codigo_cliente, :codigo_empresa, :codigo_representante,
              :sequencial_tabela_preco,
              decode(:sequencial_condicao_pagamento,0,NULL, :sequencial_condicao_pagamento),
              :sequencial_produto, :preco_anterior, :preco_liberado,
              decode(:rede, 1, null, :peso_minimo_liberacao), :data_vencimento,
              :data_vencimento_final, :comissao, :altera_comissao, :rede, :venda_liberada,
              :liberado_preco_fora_alcada);
    END IF;
  END IF;
  COMMIT;
END;)");
}

// Finds releases by the same key as the save and removes them whole: choosing days 3 to 8 deletes
// a release that runs from 1 to 10. Forced sale is not part of the key, so rows with either value
// go. Unlike the save, the text has no COMMIT, so the caller's transaction decides.
QString SqlExclui()
{
    return QStringLiteral(R"( DELETE telvo_ven.liberacao_preco 
  WHERE codigo_empresa          = :codigo_empresa
    AND codigo_cliente          = :codigo_cliente
    AND codigo_representante    = :codigo_representante
    AND sequencial_tabela_preco = :sequencial_tabela_preco
    AND NVL(sequencial_condicao_pagamento, 0) = :sequencial_condicao_pagamento
    AND sequencial_produto      = :sequencial_produto
    AND :data_vencimento        BETWEEN data_vencimento AND NVL(data_vencimento_final, data_vencimento)
    AND :data_vencimento_final  BETWEEN data_vencimento AND NVL(data_vencimento_final, data_vencimento))");
}

// Prices the product with the same function as the default products without a release, so a
// product found by its code starts from a comparable previous price. Here the date is bound as
// :DATA. An unknown code gives no row.
QString SqlBuscaProduto()
{
    return QStringLiteral("SELECT sequencial_produto,\n"
                          "       descricao,\n"
                          "       telvo_ven.pkg_tabela_preco.preco_minimo( :tabela_preco,\n"
                          "           sequencial_produto, :empresa, :cliente, :condicao_pagamento, :DATA,\n"
                          "           sequencial_linha,\n"
                          "           (SELECT c.sequencial_regiao_venda FROM telvo_fin.cliente c\n"
                          "             WHERE c.codigo_cliente = :cliente)\n"
                          "       ) preco_anterior\n"
                          "  FROM telvo_ven.produto\n"
                          " WHERE codigo_produto = :codigo_produto");
}

// Applies the same test for current links as the proposal of the client's representatives, so the
// search offers the same set.
QString SqlPesquisaRepresentantes()
{
    return QStringLiteral(
        R"(SELECT DISTINCT E.CODIGO_ENTIDADE "Código", E.FANTASIA "Fantasia", E.NOME "Razão Social", E.CPF_CNPJ "CNPJ"
  FROM TELVO_FIN.CLIENTE_REPRESENTANTE CR
  JOIN TELVO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE
  JOIN TELVO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE
 WHERE CR.CODIGO_CLIENTE = :CODIGO_CLIENTE
   AND CR.DATA_EXCLUSAO IS NULL
   AND CR.USUARIO_EXCLUSAO IS NULL)");
}

// Needs no parameter: a client is offered if it has a current link to some representative.
// DISTINCT lists a client with three representatives once.
QString SqlPesquisaClientes()
{
    return QStringLiteral(
        R"(SELECT DISTINCT E.CODIGO_ENTIDADE "Código", E.FANTASIA "Fantasia", E.NOME "Razão Social", E.CPF_CNPJ "CNPJ"
  FROM TELVO_FIN.CLIENTE_REPRESENTANTE CR
  JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE
  JOIN TELVO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE
 WHERE CR.DATA_EXCLUSAO IS NULL
   AND CR.USUARIO_EXCLUSAO IS NULL
 ORDER BY E.FANTASIA)");
}

// The company is always required here, with no flag to leave it out. A table with a null CANCELADO
// is not offered.
QString SqlPesquisaTabelas()
{
    return QStringLiteral(R"(SELECT T.NUMERO_TABELA "Número Tabela", T.DESCRICAO "Descrição"
  FROM TELVO_VEN.TABELA_PRECO T
  JOIN TELVO_VEN.TABELA_PRECO_REPRESENTANTE TR ON TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
 WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE
   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND T.CANCELADO <> 1)");
}

// Wraps the shared statement as C and relies on its DESCRICAO and CODIGO_CONDICAO_PAGAMENTO
// columns. Called without an argument, it is not limited to the principal conditions. Its
// placeholders :CODIGO_CLIENTE and :SEQUENCIAL_TABELA_PRECO still have to be bound.
QString SqlPesquisaCondicoes()
{
    return QStringLiteral(
               "SELECT DISTINCT C.DESCRICAO \"Descrição\", C.CODIGO_CONDICAO_PAGAMENTO \"Código\"\n"
               "  FROM (") +
           liberacaopreco::SqlCondicoesPermitidas() + QStringLiteral(") C");
}

// Leaves out products that are already defaults. LP stands here for the default-product table, not
// for the releases as in the sheet's query.
QString SqlPesquisaProdutos()
{
    return QStringLiteral(R"(SELECT P.CODIGO_PRODUTO "Código", P.DESCRICAO "Descrição"
  FROM TELVO_VEN.PRODUTO P
 WHERE NOT EXISTS (SELECT 1 FROM TELVO_VEN.LIBERACAO_PRECO_PRODUTO LP
                    WHERE LP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO))");
}

// Uses the same ordem expression and tie-break as the sheet's product query, so default products
// appear in the same sequence in both.
QString SqlProdutosPadrao()
{
    return QStringLiteral(R"(SELECT p.sequencial_produto, p.codigo_produto, p.descricao,
       to_number(substr(telvo.so_numero(p.codigo_produto), 1, 50)) ordem
  FROM telvo_ven.produto p
  JOIN telvo_ven.liberacao_preco_produto lp ON lp.sequencial_produto = p.sequencial_produto
 ORDER BY ordem, p.codigo_produto)");
}

// Inserting from a SELECT means an unknown code adds zero rows without an error, so only the
// affected row count reveals it. The id comes from the sequence.
QString SqlIncluiProdutoPadrao()
{
    return QStringLiteral(
        "INSERT INTO telvo_ven.liberacao_preco_produto(id_liberacao_preco_produto, sequencial_produto)\n"
        "SELECT telvo_ven.sq_liberacao_preco_produto.nextval, sequencial_produto\n"
        "  FROM telvo_ven.produto\n"
        " WHERE codigo_produto = :codigo_produto");
}

// Removes only the default mark. The product's releases stay, and the sheet then lists them with
// padrao 0; without a matching release the product leaves the sheet.
QString SqlExcluiProdutoPadrao()
{
    return QStringLiteral("DELETE telvo_ven.liberacao_preco_produto\n"
                          " WHERE sequencial_produto = :sequencial_produto");
}

} // namespace planilha
