/*
 * Builds the Oracle statement texts for listing, inserting, changing and deleting price releases,
 * and for the lookups, searches and proposals that fill a release's fields. The functions only
 * return text and share no state: the caller passes its flags, binds the named placeholders and
 * runs the statement. Where a function takes descentralizada, the flag adds a company condition,
 * so :CODIGO_EMPRESA exists in that text only when the flag is set. The condition search borrows
 * its joins from the release rules, so the conditions offered and the conditions accepted follow
 * the same text.
 */
#include "LiberacaoPrecoSQL.h"

#include "LiberacaoPrecoRegras.h"

namespace liberacaopreco {

namespace {

// Yields the company condition with its leading AND, so it must follow an open WHERE. For "T" the
// text is AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA; without the flag it is empty and there is no
// placeholder to bind.
QString EmpresaDescentralizada(bool descentralizada, const char *tabela)
{
    return descentralizada
               ? QStringLiteral(" AND %1.CODIGO_EMPRESA = :CODIGO_EMPRESA ").arg(QLatin1String(tabela))
               : QString();
}

} // namespace

// The whole query sits in an inline view, so conditions placed at the outer markers can use the
// output names, such as "Cliente". The payment condition is left-joined because a release may have
// none; the other joins drop a release whose partner row is absent. With recentes, a table whose
// CANCELADO is null is dropped too, since null <> 1 is not true in Oracle.
QString SqlListaLiberacoes(bool recentes)
{
    // The prices and the date keep their column names so that the update
    // statements can bind them.
    return QStringLiteral(R"(SELECT /*PRG#295*/ * FROM(
SELECT L.CODIGO_CLIENTE, EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, EC.CPF_CNPJ CGC_CLIENTE,
       EC.NOME RAZAO_SOCIAL_CLIENTE, EC.FANTASIA "Cliente",
       L.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO "Produto",
       L.CODIGO_REPRESENTANTE, ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE,
       ER.NOME RAZAO_SOCIAL_REPRESENTANTE, ER.FANTASIA "Representante",
       L.DATA_VENCIMENTO "Data", L.PRECO_ANTERIOR, L.PRECO_LIBERADO,
       L.ID_LIBERACAO_PRECO, L.CODIGO_EMPRESA, L.SEQUENCIAL_TABELA_PRECO, L.ALTERA_COMISSAO,
       L.SEQUENCIAL_CONDICAO_PAGAMENTO, L.COMISSAO,
       T.NUMERO_TABELA "Número Tabela", T.DESCRICAO "Tabela Preço",
       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO "Condição Pagamento",
       L.USUARIO "Usuário Liberação",
       L.PRECO_CUSTO_ANTERIOR, L.PRECO_CUSTO_LIBERADO, L.ALTERA_PRECO_CUSTO,
       NVL(L.VENDA_LIBERADA,1) VENDA_LIBERADA,
       L.LIBERADO_PRECO_FORA_ALCADA, L.PESO_MINIMO_LIBERACAO, L.REDE, L.SEQUENCIAL_ITEM_PEDIDO,
       NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA, L.ORA_ROWSCN
  FROM TELVO_VEN.LIBERACAO_PRECO L
  JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = L.CODIGO_CLIENTE
  JOIN TELVO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE
  JOIN TELVO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = L.CODIGO_REPRESENTANTE
  JOIN TELVO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE
  JOIN TELVO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = L.SEQUENCIAL_TABELA_PRECO
  JOIN TELVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
  LEFT JOIN TELVO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = L.SEQUENCIAL_CONDICAO_PAGAMENTO
 WHERE 1 = 1
   AND L.CODIGO_EMPRESA = :CODIGO_EMPRESA
)") + (recentes ? QStringLiteral("   AND T.CANCELADO <> 1\n") : QString()) +
           QStringLiteral(R"(   ORDER BY L.DATA_VENCIMENTO DESC, L.ID_LIBERACAO_PRECO DESC
)
/* Clausula WHERE */
/* Clausula ORDER BY */)");
}

// The caller supplies the new id, as no sequence is used here. The due date is bound as :Data, the
// alias the list gives DATA_VENCIMENTO, so renaming that alias means changing this placeholder as
// well.
QString SqlInsereLiberacao()
{
    return QStringLiteral(R"(insert into /*PRG#295*/ TELVO_VEN.LIBERACAO_PRECO
  (ID_LIBERACAO_PRECO, CODIGO_CLIENTE, CODIGO_EMPRESA, CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO,
   SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, PRECO_LIBERADO, DATA_VENCIMENTO,
   COMISSAO, ALTERA_COMISSAO, PRECO_CUSTO_ANTERIOR, PRECO_CUSTO_LIBERADO, ALTERA_PRECO_CUSTO,
   VENDA_LIBERADA, LIBERADO_PRECO_FORA_ALCADA, PESO_MINIMO_LIBERACAO, REDE, SEQUENCIAL_ITEM_PEDIDO)
values
  (:ID_LIBERACAO_PRECO, :CODIGO_CLIENTE, :CODIGO_EMPRESA, :CODIGO_REPRESENTANTE, :SEQUENCIAL_TABELA_PRECO,
   :SEQUENCIAL_CONDICAO_PAGAMENTO, :SEQUENCIAL_PRODUTO, :PRECO_ANTERIOR, :PRECO_LIBERADO, :Data,
   :COMISSAO, :ALTERA_COMISSAO, :PRECO_CUSTO_ANTERIOR, :PRECO_CUSTO_LIBERADO, :ALTERA_PRECO_CUSTO,
   :VENDA_LIBERADA, :LIBERADO_PRECO_FORA_ALCADA, :PESO_MINIMO_LIBERACAO, :REDE, :SEQUENCIAL_ITEM_PEDIDO))");
}

// Changes only the released terms. Client, representative, table, condition, product, due date,
// previous prices and order item stay as inserted. The row is found by :OLD_ID_LIBERACAO_PRECO
// alone, and an id that no longer exists updates zero rows without an Oracle error.
QString SqlAlteraLiberacao()
{
    return QStringLiteral(R"(update /*PRG#295*/ TELVO_VEN.LIBERACAO_PRECO
   set PRECO_LIBERADO = :PRECO_LIBERADO,
       PRECO_CUSTO_LIBERADO = :PRECO_CUSTO_LIBERADO,
       ALTERA_PRECO_CUSTO = :ALTERA_PRECO_CUSTO,
       ALTERA_COMISSAO = :ALTERA_COMISSAO,
       COMISSAO = :COMISSAO,
       VENDA_LIBERADA = :VENDA_LIBERADA,
       LIBERADO_PRECO_FORA_ALCADA = :LIBERADO_PRECO_FORA_ALCADA,
       PESO_MINIMO_LIBERACAO = :PESO_MINIMO_LIBERACAO,
       REDE = :REDE
 where ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO)");
}

// Uses the same :OLD_ key as the update, so both can be bound from the same record.
QString SqlExcluiLiberacao()
{
    return QStringLiteral(R"(delete from /*PRG#295*/ TELVO_VEN.LIBERACAO_PRECO
 where ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO)");
}

// The outer razao_social is the composed label, so the order follows the padded code before the
// name. The '09' format reserves a place for the sign: company 5 reads "( 05) " and 12 reads "(
// 12) ". A code of three digits overflows the format and shows as ###.
QString SqlEmpresasLiberacao()
{
    return QStringLiteral("select * from(\n"
                          "select codigo_empresa,\n"
                          "       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social\n"
                          "from telvo_fis.empresa empresa\n"
                          "where telvo.permissao_empresa(empresa.codigo_empresa) = 1\n"
                          ")order by razao_social");
}

// Both settings come back as stored, without NVL, so the caller has to cope with null.
QString SqlParametrosLiberacao()
{
    return QStringLiteral("select utiliza_ordem_carregamento,\n"
                          "       tabela_preco_descentralizada\n"
                          "  from telvo_ven.parametros\n"
                          " where codigo_empresa = :codigo_empresa");
}

// CANCELADO is not tested, so a cancelled table is still found by its number; the table search
// below leaves it out.
QString SqlTabelaGravacao(bool descentralizada)
{
    return QStringLiteral("SELECT /*PRG#295*/ SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO\n"
                          "  FROM TELVO_VEN.TABELA_PRECO\n"
                          " WHERE NUMERO_TABELA = :NUMERO_TABELA\n") +
           (descentralizada ? QStringLiteral(" AND CODIGO_EMPRESA = :CODIGO_EMPRESA ") : QString());
}

// A null quantity variation is read as 0, as in the list, so both give the record window the same
// value.
QString SqlTabelaCampo(bool descentralizada)
{
    return QStringLiteral(
               "SELECT SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO, NVL(VARIACAO_UNIDADE_VENDIDA, 0) "
               "VARIACAO_UNIDADE_VENDIDA\n"
               "  FROM TELVO_VEN.TABELA_PRECO\n"
               " WHERE NUMERO_TABELA  = :NUMERO_TABELA\n") +
           (descentralizada ? QStringLiteral(" AND CODIGO_EMPRESA = :CODIGO_EMPRESA ") : QString());
}

// The answer is whether a row exists: one row for a table of type UN, none for another type or an
// unknown table.
QString SqlTabelaUnica()
{
    return QStringLiteral("SELECT /*PRG#295*/ 1 FROM TELVO_VEN.TABELA_PRECO TP\n"
                          " WHERE TP.TIPO_PRECO = 'UN'\n"
                          "   AND TP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
}

QString SqlEntidadeLiberacao()
{
    return QStringLiteral("SELECT ID_ENTIDADE\n"
                          "  FROM TELVO_VEN.ENTIDADE\n"
                          " WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
}

// WHERE 1 = 1 keeps a WHERE open, so conditions placed at the marker can all start with AND. To
// Oracle the marker is a plain comment, so the text also runs unchanged.
QString SqlPesquisaRepresentanteLiberacao()
{
    return QStringLiteral(R"(SELECT E.CODIGO_ENTIDADE "Código", E.FANTASIA "Nome Fantasia"
  FROM TELVO_VEN.V_ENTIDADE E
  JOIN TELVO_FIN.REPRESENTANTE R ON R.ID_ENTIDADE = E.ID_ENTIDADE
 WHERE 1 = 1
/* Clausula WHERE */)");
}

// The marker stands before ORDER BY so that added conditions land inside the WHERE. With DISTINCT,
// Oracle accepts only selected expressions in ORDER BY, so E.FANTASIA must stay in the select
// list.
QString SqlPesquisaClienteLiberacao()
{
    return QStringLiteral(
        R"(SELECT DISTINCT E.CODIGO_ENTIDADE "Código", E.FANTASIA "Fantasia", E.NOME "Razão Social",
       E.CPF_CNPJ "CNPJ"
  FROM TELVO_VEN.V_ENTIDADE E
  JOIN TELVO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE
  JOIN TELVO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE
 WHERE CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE
/* Clausula WHERE */
 ORDER BY E.FANTASIA)");
}

// The company condition goes before the marker, which keeps all conditions in one WHERE. A table
// with a null CANCELADO is not offered.
QString SqlPesquisaTabelaLiberacao(bool descentralizada)
{
    return QStringLiteral(R"(SELECT T.NUMERO_TABELA "Número Tabela", T.DESCRICAO "Descrição"
  FROM TELVO_VEN.TABELA_PRECO T
  JOIN TELVO_VEN.TABELA_PRECO_REPRESENTANTE TR ON TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
 WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE
   AND T.CANCELADO <> 1
)") + EmpresaDescentralizada(descentralizada, "T") +
           QStringLiteral("\n/* Clausula WHERE */");
}

// The shared join starts at FROM and names the conditions P, so this select list depends on that
// alias. The marker comes right after it, so the join text must end in a WHERE that can take more
// conditions.
QString SqlPesquisaCondicaoLiberacao()
{
    return QStringLiteral(
               "SELECT DISTINCT P.DESCRICAO \"Descrição\", P.CODIGO_CONDICAO_PAGAMENTO \"Código\"\n") +
           JuncaoCondicoesPermitidas() + QStringLiteral("/* Clausula WHERE */");
}

// DISTINCT reduces a product with several price items on the table to one row.
QString SqlPesquisaProdutoLiberacao()
{
    return QStringLiteral(R"(SELECT DISTINCT P.CODIGO_PRODUTO "Código", P.DESCRICAO "Descrição"
  FROM TELVO_VEN.PRODUTO P
  JOIN TELVO_VEN.ITEM_PRECO I ON I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
 WHERE I.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO
/* Clausula WHERE */)");
}

// A null PADRAO counts as 0, so a table marked 1 comes before the unmarked ones; the order among
// equals is not fixed.
QString SqlTabelasCliente(bool descentralizada)
{
    return QStringLiteral(R"(SELECT T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO
  FROM TELVO_FIN.CLIENTE_TABELA_PRECO C
  JOIN TELVO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO
 WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE
   AND T.CANCELADO <> 1
)") + EmpresaDescentralizada(descentralizada, "T") +
           QStringLiteral("\n ORDER BY NVL(C.PADRAO,0) DESC                               ");
}

// The window count repeats the total on each row, so the first row already tells whether there is
// a single table. Three matching tables give three rows with qtde_tabela 3; no match gives no row
// rather than a count of 0.
QString SqlTabelasRepresentante(bool descentralizada)
{
    return QStringLiteral(R"(SELECT T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO,
       COUNT(1) over() qtde_tabela,                           
       1 UM
  FROM TELVO_VEN.TABELA_PRECO_REPRESENTANTE R
  JOIN TELVO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = R.SEQUENCIAL_TABELA_PRECO
 WHERE R.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE
   AND T.CANCELADO <> 1
)") + EmpresaDescentralizada(descentralizada, "T");
}

// A null column in an agreement acts as a wildcard, because DECODE treats null as equal to null
// and then compares the parameter with itself. For client 25, an agreement without a client tests
// 25 = 25 and stays, while one for client 30 tests 30 = 25 and drops out. A null parameter counts
// as 0.
QString SqlAcordoComercial()
{
    // The second branch reaches the client's network head office; with the
    // same four conditions it adds no row of its own.
    const QString condicoes = QStringLiteral(
        "   and decode(d.codigo_empresa,                 NULL,nvl(:p_codigo_empresa,0),        "
        "d.codigo_empresa)"
        "         = nvl(:p_codigo_empresa,0)\n"
        "   and decode(d.codigo_cliente,                 NULL,nvl(:p_codigo_cliente,0),        "
        "d.codigo_cliente)"
        "         = nvl(:p_codigo_cliente,0)\n"
        "   and decode(d.codigo_representante,           NULL,nvl(:p_codigo_representante,0),  "
        "d.codigo_representante)   = nvl(:p_codigo_representante,0)\n"
        "   and decode(d.sequencial_condicao_pagamento,  NULL,nvl(:p_condicao_pagamento,0),    "
        "d.sequencial_condicao_pagamento) = nvl(:p_condicao_pagamento,0)\n");
    // Both branches of the UNION ALL use this list, so their columns always line up. Beyond the
    // two discounts it carries the five key columns, which the outer ORDER BY needs.
    const QString colunas = QStringLiteral(
        "select d.desconto_instrucao desconto_fixo, d.desconto_instrucao_acrescido desconto_acrescido,\n"
        "       d.codigo_empresa, d.codigo_cliente, d.codigo_representante, d.id_especie_cobranca,\n"
        "       d.sequencial_condicao_pagamento\n"
        "  from telvo_ven.condicao_desconto d\n");
    // Descending order puts a filled key before an empty one, with the keys weighed from left to
    // right: an agreement for client 25 beats one that names only a representative of the same
    // company. ROWNUM is tested outside the sorted view because Oracle numbers rows before
    // sorting; inside, it would keep an arbitrary row.
    return QStringLiteral("select desconto_fixo, desconto_acrescido from (select * from (\n") + colunas +
           QStringLiteral(" where 1 = 1\n") + condicoes + QStringLiteral("union all\n") + colunas +
           QStringLiteral(" where nvl(d.incluir_rede,0) = 1\n"
                          "   and exists (select 1 from telvo_fin.cliente c, telvo_fin.cliente m\n"
                          "                where c.codigo_cliente = nvl(:p_codigo_cliente,0)\n"
                          "                  and m.cgc = c.cgc_matriz)\n") +
           condicoes +
           QStringLiteral(") order by nvl(codigo_empresa,0)DESC, nvl(codigo_cliente,0)DESC,\n"
                          "          nvl(codigo_representante,0)DESC, nvl(id_especie_cobranca,0)DESC,\n"
                          "          nvl(sequencial_condicao_pagamento,0)DESC\n"
                          ") where rownum = 1");
}

// Releases tied to another order item are excluded. For item 40, its own release sorts as 40 ahead
// of unattached ones, which sort as 0; among equals the highest id wins. Null and 0 quantities
// match each other, but the due date must be equal including any time part.
QString SqlLiberacaoDoItem()
{
    return QStringLiteral(R"(SELECT L.ID_LIBERACAO_PRECO
  FROM TELVO_VEN.LIBERACAO_PRECO L
 WHERE L.CODIGO_CLIENTE = :CODIGO_CLIENTE
   AND L.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE
   AND L.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO
   AND L.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND L.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
   AND L.DATA_VENCIMENTO = :DATA_VENCIMENTO
   AND NVL(L.PESO_MINIMO_LIBERACAO, 0) = NVL(:QUANTIDADE, 0)
   AND (L.SEQUENCIAL_ITEM_PEDIDO IS NULL OR L.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO)
 ORDER BY NVL(L.SEQUENCIAL_ITEM_PEDIDO, 0) DESC, L.ID_LIBERACAO_PRECO DESC)");
}

} // namespace liberacaopreco
