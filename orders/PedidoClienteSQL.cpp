/*
 * Builds the Oracle statement texts behind the customer, category, price-table and payment fields
 * of an order. Shared fragments hold the joins and rules, and the public functions concatenate
 * them with a column list and an ordering. The fragments depend on each other's table aliases and
 * on an already open WHERE, since most conditions begin with AND. Nothing is executed here: the
 * caller binds the named parameters, and which ones a text contains depends on the arguments
 * given.
 */
#include "PedidoClienteSQL.h"

namespace pedido {

namespace {

// The active links of the agent, with the region rule.
QString VinculoAtivo(RegiaoDoVinculo regiao)
{
    // Starts with AND and uses the aliases CR and C, so it can only follow ClienteComAgente or a
    // text with the same aliases and an open WHERE.
    QString sql = QStringLiteral(R"(
   AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE
   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL)");
    // DoAgente reads its regions from the rows stored under key 2, so they must be in place before
    // the query runs; with none there, no customer matches. Qualquer adds no region condition.
    if (regiao == RegiaoDoVinculo::DoPedido)
        sql += QStringLiteral("\n   AND C.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA");
    else if (regiao == RegiaoDoVinculo::DoAgente)
        sql += QStringLiteral(
            "\n   AND C.SEQUENCIAL_REGIAO_VENDA IN (SELECT NUMERO FROM TELVO.CLAUSULA_IN WHERE CHAVE = 2)");
    return sql;
}

// The neutral 1 = 1 lets each later condition start with AND, and keeps the text valid when none
// follows.
const char *const ClienteComAgente = R"(
  FROM TELVO_FIN.CLIENTE C
  JOIN TELVO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE
  JOIN TELVO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE
 WHERE 1 = 1)";

// One side of a category list: the agent's links ("R") or the customer's ("C").
QString RamoCategorias(bool doAgente, UsoCategorias uso)
{
    // "DEFAULT" is quoted because it is a reserved word in Oracle. %3 is both the link's column
    // and its parameter name, so the agent's side reads L.CODIGO_REPRESENTANTE =
    // :CODIGO_REPRESENTANTE. Both sides return the same columns in the same order, which the UNION
    // in SqlCategoriasVenda requires.
    QString sql =
        QStringLiteral(R"(SELECT CP.SEQUENCIAL_CATEGORIA_PEDIDO "Código", CP.DESCRICAO "Descrição",
       NVL(L."DEFAULT", 0) "Padrão", NVL(CP.CATEGORIA_DEFAULT, 0) "Principal", '%1' "Tipo",
       NVL(CP.FATURAMENTO_PRODUTO_FALTA, 0) FATURAMENTO_PRODUTO_FALTA
  FROM TELVO_VEN.CATEGORIA_PEDIDO CP
  JOIN %2 L ON L.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO
 WHERE L.%3 = :%3 AND CP.ATIVA = 1)")
            .arg(doAgente ? QStringLiteral("R") : QStringLiteral("C"),
                 doAgente ? QStringLiteral("TELVO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE")
                          : QStringLiteral("TELVO_VEN.CATEGORIA_PEDIDO_CLIENTE"),
                 doAgente ? QStringLiteral("CODIGO_REPRESENTANTE") : QStringLiteral("CODIGO_CLIENTE"));
    // A category with PERMISSAO_EMPRESA null or 0 is open to every company; otherwise it needs a
    // row for :CODIGO_EMPRESA. Only the search names that parameter, and only the single lookup
    // names :PEDIDO.
    if (uso == UsoCategorias::Pesquisa)
        sql += QStringLiteral(R"(
   AND (NVL(CP.PERMISSAO_EMPRESA, 0) = 0
        OR EXISTS (SELECT 1 FROM TELVO_VEN.CATEGORIA_PEDIDO_EMPRESA CE
                    WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO
                      AND CE.CODIGO_EMPRESA = :CODIGO_EMPRESA)))");
    else if (uso == UsoCategorias::Uma)
        sql += QStringLiteral("\n   AND CP.SEQUENCIAL_CATEGORIA_PEDIDO = :PEDIDO");
    return sql;
}

// A condition `CP` is valid for the price table of that number by its kind.
const char *const CondicaoDaTabela = R"(
   AND EXISTS (SELECT 1 FROM TELVO_VEN.TABELA_PRECO T
                WHERE T.NUMERO_TABELA = :NUMERO_TABELA
                  AND (T.TIPO_PRECO = 'UN'
                       OR (T.TIPO_PRECO = 'CA'
                           AND EXISTS (SELECT 1 FROM TELVO_VEN.TABELA_PRECO_CONDICAO TC
                                        WHERE TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
                                          AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO))
                       OR (T.TIPO_PRECO = 'CO'
                           AND EXISTS (SELECT 1 FROM TELVO_VEN.ITEM_PRECO IP
                                        WHERE IP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
                                          AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO)))))";

// Needs the price table under the alias T. The NVL defaults give readers 'I' and 0 in place of
// nulls.
const char *const ColunasTabela = R"(T.NUMERO_TABELA, T.DESCRICAO, T.TIPO_PRECO,
       NVL(T.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA, NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA)";

// The species of a customer link EC or an agent link ECR, joined to E.
QString LinkEspecie(bool doCliente)
{
    // The alias EC exists only on the customer's side and ECR only on the agent's, so columns of
    // the link may be used only in the matching case. E is available in both.
    return doCliente ? QStringLiteral(R"(
  FROM TELVO_FIN.ESPECIE_COBRANCA_CLIENTE EC
  JOIN TELVO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA
 WHERE EC.CODIGO_CLIENTE = :CODIGO_CLIENTE)")
                     : QStringLiteral(R"(
  FROM TELVO_FIN.ESPECIE_COBRANCA_REPRES ECR
  JOIN TELVO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = ECR.ID_ESPECIE_COBRANCA
 WHERE ECR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE)");
}

// Continues an open WHERE and needs the species as E; it adds :SEQUENCIAL_CONDICAO_PAGAMENTO to
// the parameters to bind.
const char *const EspeciePermitida =
    "\n   AND TELVO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA, "
    ":SEQUENCIAL_CONDICAO_PAGAMENTO) = 1";

} // namespace

QString SqlPesquisaCliente(bool doAgente, RegiaoDoVinculo regiao)
{
    // DISTINCT is needed because a customer linked to several agents joins once per link. Oracle
    // then accepts only selected expressions in ORDER BY, so FANTASIA has to stay in the list.
    return QStringLiteral(R"(SELECT DISTINCT E.CODIGO_ENTIDADE "Código", E.FANTASIA "Fantasia",
       E.NOME "Razão Social", E.CPF_CNPJ "CNPJ")") +
           QString::fromUtf8(ClienteComAgente) + (doAgente ? VinculoAtivo(regiao) : QString()) +
           QStringLiteral("\n ORDER BY E.FANTASIA");
}

QString SqlClienteDoAgente(RegiaoDoVinculo regiao)
{
    // Selecting from DUAL gives one row holding 1 or 0, so the caller reads a value instead of
    // testing for an empty result.
    return QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1") + QString::fromUtf8(ClienteComAgente) +
           QStringLiteral("\n   AND E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE") + VinculoAtivo(regiao) +
           QStringLiteral(") THEN 1 ELSE 0 END EXISTE FROM DUAL");
}

QString SqlRegioesDoAgente()
{
    return QStringLiteral("SELECT DISTINCT SEQUENCIAL_REGIAO_VENDA FROM TELVO_FIN.REGIAO_REPRESENTANTE "
                          "WHERE CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
}

QString SqlCategoriasVenda(int filtro, UsoCategorias uso)
{
    // 2 and 3 combine both sides, 1 takes the customer's alone, and 0 or any other value takes the
    // agent's alone.
    const bool ambos = filtro == 2 || filtro == 3;
    QString ramos;
    // UNION removes equal rows, but "Tipo" differs between the sides, so a category linked to both
    // agent and customer appears twice.
    if (ambos)
        ramos = RamoCategorias(true, uso) + QStringLiteral("\nUNION\n") + RamoCategorias(false, uso);
    else
        ramos = RamoCategorias(filtro != 1, uso);
    QString colunas = QStringLiteral("X.*");
    if (uso == UsoCategorias::Pesquisa)
        colunas = ambos ? QStringLiteral(R"(X."Código", X."Descrição", X."Padrão", X."Principal", X."Tipo")")
                        : QStringLiteral(R"(X."Código", X."Descrição", X."Padrão")");
    QString ordem = QStringLiteral(R"(X."Padrão" DESC, X."Principal" DESC)");
    // The side outranks the default flag. With 2, "R" sorts before "C", so an agent's category
    // that is not a default still precedes the customer's default; 3 reverses the sides.
    if (ambos)
        ordem =
            (filtro == 2 ? QStringLiteral(R"(X."Tipo" DESC, )") : QStringLiteral(R"(X."Tipo", )")) + ordem;
    return QStringLiteral("SELECT /*PRG#270*/ %1 FROM (\n%2) X\n ORDER BY %3").arg(colunas, ramos, ordem);
}

QString SqlTabelasPadrao(bool doCliente)
{
    // A null CANCELADO counts as usable, and a null :DESCENTRALIZADA counts as 0. The text names
    // :CODIGO_EMPRESA in either case, although it only restricts when :DESCENTRALIZADA is 1.
    return QStringLiteral("SELECT /*PRG#270*/ ") + QString::fromUtf8(ColunasTabela) +
           (doCliente ? QStringLiteral(R"(
  FROM TELVO_FIN.CLIENTE_TABELA_PRECO C
  JOIN TELVO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO
 WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE)")
                      : QStringLiteral(R"(
  FROM TELVO_VEN.TABELA_PRECO_REPRESENTANTE TR
  JOIN TELVO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO
 WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE)")) +
           QStringLiteral(R"(
   AND NVL(T.CANCELADO, 0) <> 1
   AND (NVL(:DESCENTRALIZADA, 0) <> 1 OR T.CODIGO_EMPRESA = :CODIGO_EMPRESA)
 ORDER BY )") +
           (doCliente ? QStringLiteral("NVL(C.PADRAO, 0) DESC, T.NUMERO_TABELA")
                      : QStringLiteral("T.NUMERO_TABELA"));
}

QString SqlTabelasPrecoCliente()
{
    // Description and number come twice: under captions for display and under their plain names
    // beside the other fields.
    return QStringLiteral(
        R"(SELECT /*PRG#270*/ T.DESCRICAO "Descrição", T.NUMERO_TABELA "Número", T.DESCRICAO,
       T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.VARIACAO_UNIDADE_VENDIDA, T.TIPO_QTDE_NEGOCIADA
  FROM TELVO_VEN.TABELA_PRECO T
  JOIN TELVO_FIN.CLIENTE_TABELA_PRECO C ON C.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
 WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY T.NUMERO_TABELA)");
}

QString SqlTabelasPrecoAgente(bool lista, bool descentralizada)
{
    // The list form has only the two captioned columns; the other form also carries the table's
    // key and negotiation fields. Both share the same FROM and filter, so they offer the same
    // tables.
    QString sql =
        lista ? QStringLiteral(R"(SELECT /*PRG#270*/ T.descricao "Descrição", T.numero_tabela "Número")")
              : QStringLiteral("SELECT  T.descricao , T.numero_tabela, T.sequencial_tabela_preco, "
                               "T.variacao_unidade_vendida, T.tipo_qtde_negociada ");
    sql += QStringLiteral(R"(
  FROM TELVO_VEN.Tabela_Preco T
  JOIN TELVO_VEN.Tabela_Preco_Representante TR ON TR.Sequencial_Tabela_Preco = T.Sequencial_Tabela_Preco
   AND TR.Codigo_Representante = :CODIGO_REPRESENTANTE
 WHERE NVL(T.Cancelado, 0) <> 1)");
    // :CODIGO_EMPRESA is part of the text only in this case.
    if (descentralizada)
        sql += QStringLiteral(" AND T.Codigo_Empresa = :CODIGO_EMPRESA");
    return sql;
}

QString SqlTabelaPorNumero(bool daEmpresa)
{
    // Without the company condition several tables may share a number; the ordering puts the
    // lowest SEQUENCIAL_TABELA_PRECO first.
    return QStringLiteral("SELECT /*PRG#270*/ ") + QString::fromUtf8(ColunasTabela) +
           QStringLiteral("\n  FROM TELVO_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = :NUMERO_TABELA") +
           (daEmpresa ? QStringLiteral(" AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA") : QString()) +
           QStringLiteral("\n ORDER BY T.SEQUENCIAL_TABELA_PRECO");
}

QString SqlIndiceDaTabela()
{
    // The inner join means a table whose CODIGO_INDICE has no match in INDICE returns no row.
    return QStringLiteral("SELECT /*PRG#270*/ T.CODIGO_INDICE, I.DESCRICAO DESCRICAO_INDICE, ") +
           QString::fromUtf8(ColunasTabela) + QStringLiteral(R"(
  FROM TELVO_VEN.TABELA_PRECO T
  JOIN TELVO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE
 WHERE T.NUMERO_TABELA = :NUMERO_TABELA AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA)");
}

QString SqlCondicoesDoCliente(UsoCondicoes uso)
{
    QString sql =
        uso == UsoCondicoes::Pesquisa
            ? QStringLiteral(R"(SELECT /*PRG#270*/ DISTINCT CP.DESCRICAO "Descrição",
       CP.CODIGO_CONDICAO_PAGAMENTO "Código")")
            : QStringLiteral(R"(SELECT /*PRG#270*/ DISTINCT CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO,
       CP.SEQUENCIAL_CONDICAO_PAGAMENTO)");
    // CondicaoDaTabela refers to CP, so that alias must be kept here. A 'UN' table admits each
    // condition of the customer's situation, 'CA' only those linked to the table, and 'CO' only
    // those that have a price item in it.
    sql += QStringLiteral(R"(
  FROM TELVO_FIN.CONDICAO_SITUACAO S
  JOIN TELVO_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = S.SEQUENCIAL_SITUACAO_CLIENTE
  JOIN TELVO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO
 WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE)") +
           QString::fromUtf8(CondicaoDaTabela);
    if (uso == UsoCondicoes::Principal)
        sql += QStringLiteral("\n   AND S.PRINCIPAL = 1");
    // Closes with the ordering, so no condition can be appended after this block. ORDER BY 1 sorts
    // by the first column, the description.
    if (uso == UsoCondicoes::Pesquisa)
        sql += QStringLiteral(R"(
   AND (S.CODIGO_EMPRESA IS NULL OR S.CODIGO_EMPRESA = :CODIGO_EMPRESA)
   AND EXISTS (SELECT 1 FROM TELVO_VEN.PARCELA_CONDICAO PC
                WHERE PC.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO)
 ORDER BY 1)");
    return sql;
}

QString SqlEspeciesDe(bool doCliente)
{
    return QStringLiteral("SELECT /*PRG#270*/ DISTINCT E.ID_ESPECIE_COBRANCA") + LinkEspecie(doCliente);
}

QString SqlEspeciesPermitidas(bool doCliente)
{
    // The link's PADRAO can be read only for the customer, so the agent's rows carry a constant 0
    // in that column and keep the same shape.
    QString sql = QStringLiteral(R"(SELECT /*PRG#270*/ E.ID_ESPECIE_COBRANCA, E.DESCRICAO, E.TIPO,
       E.VALIDA_MINIMO_PARCELAS, E.VALOR_MINIMO_PARCELA, %1 PADRAO)")
                      .arg(doCliente ? QStringLiteral("NVL(EC.PADRAO, 0)") : QStringLiteral("0")) +
                  LinkEspecie(doCliente);
    // Only the customer's text tests the payment condition; the agent's returns all linked
    // species, unordered, and binds just :CODIGO_REPRESENTANTE.
    if (doCliente)
        return sql + QString::fromUtf8(EspeciePermitida) +
               QStringLiteral("\n ORDER BY NVL(EC.PADRAO,0) DESC");
    return sql;
}

QString SqlPesquisaEspecie(bool doCliente)
{
    // DECODE ends with E.TIPO, so a kind without a label shows its own code.
    return QStringLiteral(
               R"(SELECT /*PRG#270*/ DISTINCT E.DESCRICAO "Descrição", E.ID_ESPECIE_COBRANCA "Código",
       DECODE(E.TIPO, 'CO', 'Cobrança', 'CA', 'Carteira', 'CH', 'Cheque-Pré', 'AV', 'À Vista',
              'CT', 'Cartão de Crédito', E.TIPO) "Tipo")") +
           LinkEspecie(doCliente) + QString::fromUtf8(EspeciePermitida);
}

QString SqlEspeciePermitida()
{
    return QStringLiteral(
               R"(SELECT /*PRG#270*/ E.DESCRICAO, E.TIPO, E.VALIDA_MINIMO_PARCELAS, E.VALOR_MINIMO_PARCELA
  FROM TELVO_FIN.ESPECIE_COBRANCA E
 WHERE E.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA)") +
           QString::fromUtf8(EspeciePermitida);
}

QString SqlEspecieE(bool doCliente)
{
    // The space before AND matters: LinkEspecie ends in a parameter name, and without it the two
    // would run together.
    return QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1") + LinkEspecie(doCliente) +
           QStringLiteral(
               " AND E.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA) THEN 1 ELSE 0 END EXISTE FROM DUAL");
}

QString SqlAlteraPedidoCliente()
{
    // Changes this one column of the order and contains no COMMIT, so the caller's transaction
    // handling decides when it becomes permanent.
    return QStringLiteral("update telvo_ven.pedido  \n   set PEDIDO_CLIENTE = :PEDIDO_CLIENTE \n"
                          " where sequencial_pedido = :sequencial_pedido ");
}

} // namespace pedido
