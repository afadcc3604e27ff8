/*
 * Supplies the Oracle statements that the checks on an order item run, one function per statement
 * and no state between them. Each text carries named parameters that the caller binds before
 * opening it, and the caller reads the result by column alias. The statements differ in what an
 * absent record looks like: the plain counts still return a row holding 0, while the lookups
 * return no row.
 */
#include "ItemPedidoValidacaoSQL.h"

namespace itempedido {

QString SqlVerificaExpedicao()
{
    return QStringLiteral(R"(SELECT /*PRG#270*/ COUNT(*) ETIQUETAS FROM TELVO_VEN.ITEM_PEDIDO_LOTE
 WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO)");
}

// The inner join makes an empty result the answer for both an unknown product code and a line the
// agent does not have.
QString SqlProdutoNaLinhaDoAgente()
{
    return QStringLiteral(R"(SELECT /*PRG#270*/ P.SEQUENCIAL_PRODUTO
  FROM TELVO_VEN.PRODUTO P
  JOIN TELVO_VEN.LINHA_REPRESENTANTE L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA
 WHERE L.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE
   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO)");
}

// The left join keeps a product whose material is missing; TIPO_MATERIAL is then null, so the
// caller must accept null there.
QString SqlProdutoMaterial()
{
    return QStringLiteral(R"(SELECT /*PRG#270*/ P.SEQUENCIAL_PRODUTO, P.PESO_LIQUIDO, M.TIPO_MATERIAL
  FROM TELVO_VEN.PRODUTO P
  LEFT JOIN TELVO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
 WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO)");
}

QString SqlCalculaFator()
{
    return QStringLiteral(
        R"(SELECT /*PRG#270*/ TELVO_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(:SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_PRODUTO, :QUANTIDADE) FATOR
  FROM DUAL)");
}

QString SqlTipoComissao()
{
    return QStringLiteral(R"(select /*PRG#270*/ t.composicao
  from TELVO_FIN.TIPO_COMISSAO t
  join TELVO_FIN.REPRESENTANTE r on r.id_tipo_comissao = t.id_tipo_comissao
 where r.codigo_representante = :codigo_representante)");
}

QString SqlValorUnitarioTabela()
{
    return QStringLiteral(
        R"(select /*PRG#270*/ TELVO_VEN.PKG_TABELA_PRECO.valor_unitario_tabela(:sequencial_tabela_preco, :sequencial_produto,
       :sequencial_linha, :sequencial_condicao_pagamento, :codigo_cliente, :sequencial_regiao_venda) valor_tabela
  from dual)");
}

QString SqlItemNaTabela()
{
    return QStringLiteral(R"(select /*PRG#270*/ * from telvo_ven.item_preco
 where sequencial_produto = :sequencial_produto
   and sequencial_tabela_preco = :sequencial_tabela_preco)");
}

// An item without tags still gives one row, with etiquetas 0, because count over the joined column
// skips the null of the left join; count(*) would give 1. An item that is not stored gives no row
// at all.
QString SqlExpedicaoItem()
{
    return QStringLiteral(
        R"(select /*PRG#270*/ i.expedido, i.quantidade_expedido, i.quantidade_peso, count(l.sequencial_item_pedido) etiquetas
  from telvo_ven.item_pedido i
  left join telvo_ven.item_pedido_lote l on l.sequencial_item_pedido = i.sequencial_item_pedido
 where i.sequencial_item_pedido = :sequencial_item_pedido
 group by i.expedido, i.quantidade_expedido, i.quantidade_peso)");
}

QString SqlUnidadeFaturamento()
{
    return QStringLiteral(R"(SELECT /*PRG #271 */ U.CODIGO_UNIDADE_MEDIDA
  FROM TELVO_MAT.UNIDADE_MEDIDA U
  JOIN TELVO_MAT.CONVERSAO_UNIDADE C ON C.CODIGO_UNIDADE_FATURAMENTO = U.CODIGO_UNIDADE_MEDIDA
  JOIN TELVO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = C.CODIGO_MATERIAL
 WHERE C.CODIGO_UNIDADE_FATURAMENTO = :CODIGO_UNIDADE_FATURAMENTO
   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO)");
}

// A distribution order without an invoice has a null SITUACAO, which NVL turns into a value other
// than 'C' so that it counts as active; a bare comparison with null would drop it. With three
// rows, one invoice cancelled, one open and one absent, LINHAS is 3 and ATIVAS 2.
QString SqlAgrupamentoPlataforma()
{
    return QStringLiteral(R"(SELECT /*PRG#270*/
       (SELECT COUNT(*) FROM TELVO_VEN.DISTRIBUICAO_PEDIDO D
          JOIN TELVO_VEN.ITEM_DISTRIBUICAO_PEDIDO I ON I.ID_DISTRIBUICAO_PEDIDO = D.ID_DISTRIBUICAO_PEDIDO
         WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) LINHAS,
       (SELECT COUNT(*) FROM TELVO_VEN.DISTRIBUICAO_PEDIDO D
          JOIN TELVO_VEN.ITEM_DISTRIBUICAO_PEDIDO I ON I.ID_DISTRIBUICAO_PEDIDO = D.ID_DISTRIBUICAO_PEDIDO
          LEFT JOIN TELVO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO
         WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
           AND NVL(N.SITUACAO, 'X') <> 'C') ATIVAS
  FROM DUAL)");
}

// Matches the order that heads the distribution, whereas SqlAgrupamentoPlataforma starts from the
// orders listed as its items.
QString SqlAgrupamentoGerado()
{
    return QStringLiteral(R"(SELECT /*PRG#270*/ COUNT(*) LINHAS FROM TELVO_VEN.DISTRIBUICAO_PEDIDO D
 WHERE D.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)");
}

QString SqlSituacaoPedido()
{
    return QStringLiteral(
        "SELECT /*PRG#270*/ SITUACAO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

QString SqlPesoBrutoProduto()
{
    return QStringLiteral(" SELECT telvo_ven.peso_bruto_produto(:p_sequencial_produto,:p_peso_refaturar,0,"
                          ":p_quantidade_refaturar) qtde_peso_bruto FROM DUAL");
}

// The item itself is left out and then added as 1, so the figure is the same before and after it
// is stored: three others give 4. The item key must not be null, since the comparison would then
// match no row and the result would be 1.
QString SqlQuantidadeItensNota()
{
    return QStringLiteral(R"( select count(1) + 1 quantidade_itens
  from telvo_ven.item_pedido
 where sequencial_pedido = :sequencial_pedido
   and sequencial_item_pedido <> :sequencial_item_pedido)");
}

} // namespace itempedido
