/*
 * Builds the Oracle statements with which orders are listed for, put into, ordered within and
 * taken out of a shipping manifest. Nothing is executed here: each function returns a text, and
 * the caller binds its :NAME parameters. The two large grids come from shared builders, Candidatos
 * and PedidosDoRomaneio, which fill text templates according to organisation, window and delivery
 * filter; the remaining functions are mostly fixed texts. The `carregamento` namespace reuses
 * those builders for the window with a loading sequence. Several statements take their orders from
 * rows in TELVO.CLAUSULA_IN, which must be there beforehand under the right CHAVE.
 */
#include "AdicionaPedidoRomaneioSQL.h"

namespace romaneio::atribuicao {

namespace {

// An item's value rounded to the cent: a unit item of a product weighed in
// kilograms is worth its weight, another unit item its shipped quantity
// (`%1` says what a quantity of 0 or none ships), any other its quantity.
const char *const ValorItens =
    R"((SELECT %2SUM(ROUND(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U'
                                 AND %4 = 'KG'
                                THEN I.QUANTIDADE * I.PESO_BRUTO * I.VALOR_UNITARIO
                                WHEN I.TIPO_UNIDADE_MEDIDA = 'U'
                                THEN %1 * I.VALOR_UNITARIO
                                ELSE I.QUANTIDADE * I.VALOR_UNITARIO END, 2))%3
          FROM TELVO_VEN.ITEM_PEDIDO I
          JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
         WHERE I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO))";

// The weight unit comes first, and the unit of measure stands in when the product has none.
const QString UnidadePesoOuMedida = QStringLiteral("NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)");
// A shipped quantity of 0 falls back to the ordered one. A null one does not equal 0, so it takes
// the ELSE branch and stays null, and SUM skips that item.
const QString QuantidadeExpedida =
    QStringLiteral("CASE WHEN I.QUANTIDADE_EXPEDIDO = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_EXPEDIDO END");

// For a manifest's order the sum is wrapped in NVL, so an order whose items all come out null is
// worth 0. For a candidate the sum stays bare, but a missing shipped quantity counts as the
// ordered one. Example: a unit item in KG with quantity 2, gross weight 1.5 and price 10 is worth
// 2 x 1.5 x 10 = 30.00 in both cases.
QString ValorDosItens(bool pedidoDoRomaneio)
{
    // The four values go in through one arg call, which fills all the markers at once. %2 and %3
    // are the two halves of the NVL around the sum and must be given together or both left empty.
    if (pedidoDoRomaneio)
        return QString::fromUtf8(ValorItens)
            .arg(QuantidadeExpedida, QStringLiteral("NVL("), QStringLiteral(", 0)"), UnidadePesoOuMedida);
    return QString::fromUtf8(ValorItens)
        .arg(QStringLiteral("CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) = 0 THEN I.QUANTIDADE ELSE "
                            "I.QUANTIDADE_EXPEDIDO END"),
             QString(), QString(), UnidadePesoOuMedida);
}

// With a loading sequence the weighed test reads the product's unit alone
// and an item without a shipped quantity adds nothing.
QString ValorDosItensCarregamento()
{
    // Unlike ValorDosItens, this ignores CODIGO_UNIDADE_PESO: a product with weight unit KG but
    // another unit of measure is valued by its quantity and not by its weight.
    return QString::fromUtf8(ValorItens)
        .arg(QuantidadeExpedida, QString(), QString(), QStringLiteral("PR.CODIGO_UNIDADE_MEDIDA"));
}

// Columns both grids show.
const char *const ColunasDescritivas =
    R"(PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.NUMERO_PEDIDO, PEDIDO.CODIGO_EMPRESA,
       PEDIDO.DATA_EMISSAO, PEDIDO.DATA_ENTREGA, PEDIDO.CODIGO_CLIENTE, PEDIDO.CODIGO_MODALIDADE_FRETE,
       PEDIDO.SEQUENCIAL_REGIAO_VENDA, PEDIDO.SITUACAO, PEDIDO.SITUACAO_PRODUCAO, PEDIDO.SEQUENCIAL_ROMANEIO,
       PEDIDO.ORDEM_CARREGAMENTO, PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO,
       CASE PEDIDO.TIPO_FRETE WHEN 'C' THEN 'CIF' WHEN 'F' THEN 'FOB' END FRETE,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL
            THEN LE.ENDERECO || ' - ' || LE.NUMERO || ' ,' || LE.CIDADE
            ELSE C.ENDERECO || ' - ' || C.NUMERO || ' ,' || C.CIDADE END LOCAL_ENTREGA,
       TELVO_VEN.CALCULA_PESO_ITENS_PEDIDO(PEDIDO.SEQUENCIAL_PEDIDO) PESO_TOTAL_PEDIDO,
       EN.CPF_CNPJ CGC_CLIENTE, EN.NOME RAZAO_SOCIAL_CLIENTE, EN.FANTASIA, CP.CEP, CI.DESCRICAO CIDADE, CI.UF,
       C.BAIRRO, C.ID_ENTIDADE ID_ENTIDADE_CLIENTE, TP.DESCRICAO DESCRICAO_TABELA_PRECO,
       CPG.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO, R.RAZAO_SOCIAL DESCRICAO_REPRESENTANTE,
       EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, CAT.DESCRICAO DESCRICAO_CATEGORIA)";

// The joins of both grids; `%1` is the join of what is optional for the
// manifest's list, `%2` that of the customer's situation.
const char *const JuncoesDescritivas = R"(  FROM TELVO_VEN.PEDIDO PEDIDO
  JOIN TELVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE
  JOIN TELVO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = C.ID_ENTIDADE
  JOIN TELVO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA
  %1 TELVO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE
  %1 TELVO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = PEDIDO.SEQUENCIAL_TABELA_PRECO
  %1 TELVO_VEN.CONDICAO_PAGAMENTO CPG ON CPG.SEQUENCIAL_CONDICAO_PAGAMENTO = PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO
  %1 TELVO_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO
  %2 TELVO_FIN.SITUACAO_CLIENTE SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE
  LEFT JOIN TELVO_FIN.CEP CP ON CP.CEP = EN.CEP
  LEFT JOIN TELVO_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE
  LEFT JOIN TELVO_FIN.TIPO_COMISSAO TC ON TC.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO
  LEFT JOIN TELVO_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = PEDIDO.SEQUENCIAL_LOCAL_ENTREGA)";

// An order whose representative passes its goods on ("R") and is its own
// customer; `%1` is the order's alias.
const char *const PedidoMarchant = R"(EXISTS (SELECT 1
                 FROM TELVO_FIN.REPRESENTANTE MR
                 JOIN TELVO_FIN.TIPO_COMISSAO MT ON MT.ID_TIPO_COMISSAO = MR.ID_TIPO_COMISSAO
                 JOIN TELVO_FIN.CLIENTE MC ON MC.ID_ENTIDADE = MR.ID_ENTIDADE
                WHERE MR.CODIGO_REPRESENTANTE = %1.CODIGO_REPRESENTANTE
                  AND MC.CODIGO_CLIENTE = %1.CODIGO_CLIENTE
                  AND MT.COMPOSICAO = 'R'))";

QString Marchant(const char *alias)
{
    // The template names %1 twice and a single arg call replaces both. The alias must be that of a
    // PEDIDO table in the surrounding query, such as M in the candidates' count or P in
    // SqlMarchant.
    return QString::fromUtf8(PedidoMarchant).arg(QString::fromLatin1(alias));
}

// Whether orders are grouped and filtered by sales team or by sales region; this also decides
// which joins and bind names a text has.
enum class Organizacao { Equipe, Regiao };
// Which window the text is for. Carregamento is the one with a loading sequence; it has its own
// tag, item value and filters.
enum class Janela { Atribuicao, Carregamento };

// The candidates' text; each {NAME} is filled by Candidatos.
const char *const TextoCandidatos = R"(SELECT {TAG} X.*
  FROM (SELECT {COLUNAS},
       {VALOR} VALOR_TOTAL,
       NVL((SELECT ECR.PEDIDO_MINIMO FROM TELVO_FIN.ESPECIE_COBRANCA_REPRES ECR
             WHERE ECR.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE
               AND ECR.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,
       TC.COMPOSICAO,{DESCRICAO_COMPOSICAO}
       (SELECT COUNT(*) FROM TELVO_VEN.PEDIDO M
         WHERE M.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA
           AND {MESMO_GRUPO}
           AND M.DATA_EMISSAO = PEDIDO.DATA_EMISSAO
           AND M.SITUACAO <> 'C'
           AND M.SEQUENCIAL_ROMANEIO IS NULL
           AND {MARCHANT}) QTDE_MARCHANT
{JUNCOES}{EQUIPE}
 WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0
   AND PEDIDO.SEQUENCIAL_ROMANEIO IS NULL
   AND {SITUACAO}
   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND {ORGANIZACAO}
   AND {PERIODO}{USUARIO}
   AND NVL(PEDIDO.SITUACAO_SINTEGRA, 'X') NOT IN ('N', 'B')
   AND EXISTS (SELECT 1 FROM TELVO_VEN.ITEM_PEDIDO IP WHERE IP.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO){MARCADOR}{ORDEM_INTERNA}) X
 WHERE NVL(X.VALOR_TOTAL, X.PEDIDO_MINIMO) >= X.PEDIDO_MINIMO
    OR (SELECT COUNT(*) FROM TELVO_FIN.ESPECIE_COBRANCA_CLIENTE E WHERE E.CODIGO_CLIENTE = X.CODIGO_CLIENTE) = 1
 ORDER BY X.SEQUENCIAL_PEDIDO, X.DATA_EMISSAO, X.VALOR_TOTAL, X.CODIGO_CLIENTE, X.FANTASIA, X.LOCAL_ENTREGA)";

// Orders of one company that are in no manifest yet. The inner query computes total and minimum
// for each order; the outer one drops those below the minimum unless the customer has exactly one
// row in ESPECIE_COBRANCA_CLIENTE. With a minimum of 500, a total of 480 is dropped, 500 stays,
// and a null total stays because NVL replaces it with the minimum itself.
QString Candidatos(Organizacao org, bool filtroEntrega, Janela janela = Janela::Atribuicao)
{
    const bool equipe = org == Organizacao::Equipe;
    const bool carregamento = janela == Janela::Carregamento;
    // Condition for the QTDE_MARCHANT count: which other free orders of the same company and issue
    // date belong together with this one.
    QString mesmoGrupo = equipe
                             ? QStringLiteral("M.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA")
                             : QStringLiteral("M.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA");
    // The delivery date narrows the group by region whenever the window is Atribuicao, and by team
    // when the delivery filter is on. By region in the loading window it plays no part, filter or
    // not.
    if ((!equipe && !carregamento) || (equipe && filtroEntrega))
        mesmoGrupo += QStringLiteral(" AND M.DATA_ENTREGA = PEDIDO.DATA_ENTREGA");
    // A value of 0 lifts the restriction: the text '0' for a team code, the number 0 for a region.
    // The bind name occurs twice in the condition and takes the same value in both places.
    const QString organizacao =
        equipe
            ? QStringLiteral("(:CODIGO_EQUIPE_VENDA = '0' OR EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA)")
            : QStringLiteral("(:SEQUENCIAL_REGIAO_VENDA = 0 OR PEDIDO.SEQUENCIAL_REGIAO_VENDA = "
                             ":SEQUENCIAL_REGIAO_VENDA)");
    // Three forms result. With the delivery filter both date ranges apply. In the loading window
    // without it the issue range always applies. In the assignment window without it :FILTRAR_DATA
    // = 0 switches the range off, and the brackets keep that OR from swallowing the neighbouring
    // AND conditions.
    QString periodo = QStringLiteral("PEDIDO.DATA_EMISSAO BETWEEN :DATA AND :DATA_FINAL");
    if (filtroEntrega)
        periodo += QStringLiteral(
            "\n   AND PEDIDO.DATA_ENTREGA BETWEEN :DATA_INICIAL_FILTRO AND :DATA_FINAL_FILTRO");
    else if (!carregamento)
        periodo = QStringLiteral("(:FILTRAR_DATA = 0 OR ") + periodo + QStringLiteral(")");
    // The marker is a plain SQL comment after the last inner condition, so the text is valid with
    // it left in. It appears in the unfiltered assignment texts alone.
    const bool marcador = !filtroEntrega && !carregamento;
    // Each placeholder is replaced by its full {NAME}, and none of the inserted texts contains
    // another, so the order of the calls is free. A new placeholder in the template needs its own
    // replace here, or the braces would reach Oracle. The joins get their %1 and %2 before they
    // are inserted. With %1 as an inner JOIN, an order without representative, price table,
    // payment condition or category is not a candidate.
    return QString::fromUtf8(TextoCandidatos)
        .replace(QStringLiteral("{TAG}"),
                 carregamento ? QStringLiteral("/*PRG# 6544*/") : QStringLiteral("/*PRG# 0231*/"))
        .replace(QStringLiteral("{DESCRICAO_COMPOSICAO}"),
                 carregamento
                     ? QString()
                     : QStringLiteral("\n       CASE TC.COMPOSICAO WHEN 'S' THEN 'Padrão' WHEN 'O' THEN "
                                      "'Sobre Preço' WHEN 'R' THEN 'Repasse'\n"
                                      "                          WHEN 'M' THEN 'Margem' END "
                                      "DESCRICAO_COMPOSICAO,"))
        .replace(QStringLiteral("{SITUACAO}"),
                 carregamento
                     ? QStringLiteral("PEDIDO.SITUACAO <> 'C'")
                     : QStringLiteral("PEDIDO.SITUACAO NOT IN ('C', 'R', 'E')\n   AND PEDIDO.FECHADO = 1"))
        .replace(QStringLiteral("{USUARIO}"),
                 carregamento ? QString()
                              : QStringLiteral("\n   AND (:VISUALIZA_PEDIDOS_USUARIO = 0 OR "
                                               "PEDIDO.USUARIO_DIGITACAO = USER)"))
        .replace(QStringLiteral("{ORDEM_INTERNA}"),
                 carregamento ? QStringLiteral("\n ORDER BY PEDIDO.NUMERO_PEDIDO") : QString())
        .replace(QStringLiteral("{COLUNAS}"), QString::fromUtf8(ColunasDescritivas))
        .replace(QStringLiteral("{VALOR}"), carregamento ? ValorDosItensCarregamento() : ValorDosItens(false))
        .replace(QStringLiteral("{MESMO_GRUPO}"), mesmoGrupo)
        .replace(QStringLiteral("{MARCHANT}"), Marchant("M"))
        .replace(QStringLiteral("{JUNCOES}"),
                 QString::fromUtf8(JuncoesDescritivas)
                     .arg(QStringLiteral("JOIN"),
                          equipe || carregamento ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN")))
        .replace(QStringLiteral("{EQUIPE}"),
                 equipe ? QStringLiteral("\n  JOIN TELVO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = "
                                         "PEDIDO.ID_EQUIPE_VENDA")
                        : QString())
        .replace(QStringLiteral("{ORGANIZACAO}"), organizacao)
        .replace(QStringLiteral("{PERIODO}"), periodo)
        .replace(QStringLiteral("{MARCADOR}"),
                 marcador ? QStringLiteral("\n   /*FILTRO_PEDIDOS*/") : QString());
}

} // namespace

// Binds :CODIGO_EMPRESA, :CODIGO_EQUIPE_VENDA, :FILTRAR_DATA, :DATA, :DATA_FINAL and
// :VISUALIZA_PEDIDOS_USUARIO. A value other than 0 in the last restricts the list to orders
// entered by the session's own database user.
QString SqlPedidosEquipe()
{
    return Candidatos(Organizacao::Equipe, false);
}

// As by team, but bound with :SEQUENCIAL_REGIAO_VENDA. The customer's situation is left-joined
// here, so a customer without one keeps his orders in the list, whereas the team's inner join
// drops them.
QString SqlPedidosRegiao()
{
    return Candidatos(Organizacao::Regiao, false);
}

// The delivery range adds :DATA_INICIAL_FILTRO and :DATA_FINAL_FILTRO, and :FILTRAR_DATA is gone,
// so the issue range can no longer be switched off.
QString SqlPedidoEquipeFiltroData()
{
    return Candidatos(Organizacao::Equipe, true);
}

// Same date binds as the team's filtered text. Region and customer's situation are treated as in
// SqlPedidosRegiao.
QString SqlPedidoRegiaoFiltroData()
{
    return Candidatos(Organizacao::Regiao, true);
}

namespace {

// The manifest's orders; with a loading sequence in the stored order, each
// order counting its own shipped boxes.
QString PedidosDoRomaneio(Janela janela)
{
    const bool carregamento = janela == Janela::Carregamento;
    QString colunas = QString::fromUtf8(ColunasDescritivas);
    // Removes one column by its exact wording, leading space and trailing comma included. If that
    // piece of ColunasDescritivas is reworded, the replace finds nothing and the column silently
    // stays.
    if (carregamento)
        colunas.replace(QStringLiteral(" C.ID_ENTIDADE ID_ENTIDADE_CLIENTE,"), QString());
    // The inner query gives one row per order, and the window functions add totals and a position
    // without merging rows. With orders of 3 and 5 lot rows, QDTE_EXPEDIDO shows 8 on both for
    // assignment but 3 and 5 for loading. Loading orders 2, 0 and 1 get positions 2, 3 and 1 for
    // assignment, where 0 or null counts as 9999; with the stored order, 0 comes first. All
    // optional joins are left joins, so an order already in the manifest is not lost for want of a
    // category or representative.
    return QStringLiteral("SELECT ") +
           (carregamento ? QStringLiteral("/*PRG# 6544*/ X.*,\n       X.ITEM_EXPEDIDO QDTE_EXPEDIDO,\n")
                         : QStringLiteral("/*PRG# 0231*/ X.*,\n"
                                          "       SUM(X.ITEM_EXPEDIDO) OVER () QDTE_EXPEDIDO,\n")) +
           QStringLiteral("       COUNT(*) OVER () QUANTIDADE_REGISTROS,\n"
                          "       SUM(X.E_MARCHANT) OVER () MARCHANT,\n"
                          "       ROW_NUMBER() OVER (ORDER BY ") +
           (carregamento ? QStringLiteral("X.ORDEM_CARREGAMENTO,\n")
                         : QStringLiteral("CASE WHEN NVL(X.ORDEM_CARREGAMENTO, 0) = 0 THEN "
                                          "9999 ELSE X.ORDEM_CARREGAMENTO END,\n")) +
           QStringLiteral("                          X.NUMERO_PEDIDO, X.DATA_EMISSAO, X.VALOR_TOTAL, "
                          "X.CODIGO_CLIENTE, ") +
           (carregamento ? QStringLiteral("X.FANTASIA, ") : QString()) +
           QStringLiteral("X.LOCAL_ENTREGA) POSICAO\n"
                          "  FROM (SELECT ") +
           colunas + QStringLiteral(",\n       ") +
           (carregamento ? ValorDosItensCarregamento() : ValorDosItens(true)) +
           QStringLiteral(" VALOR_TOTAL,\n"
                          "       (SELECT COUNT(*) FROM TELVO_VEN.ITEM_PEDIDO_LOTE L\n"
                          "          JOIN TELVO_VEN.ITEM_PEDIDO IL ON IL.SEQUENCIAL_ITEM_PEDIDO = "
                          "L.SEQUENCIAL_ITEM_PEDIDO\n"
                          "         WHERE IL.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) ITEM_EXPEDIDO,\n"
                          "       CASE WHEN ") +
           Marchant("PEDIDO") + QStringLiteral(" THEN 1 ELSE 0 END E_MARCHANT\n") +
           QString::fromUtf8(JuncoesDescritivas)
               .arg(QStringLiteral("LEFT JOIN"), QStringLiteral("LEFT JOIN")) +
           QStringLiteral("\n WHERE PEDIDO.SEQUENCIAL_ROMANEIO = :ROMANEIO\n"
                          "   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA) X\n"
                          " ORDER BY POSICAO");
}

} // namespace

// Binds :ROMANEIO and :CODIGO_EMPRESA; an order of another company is not shown even if it carries
// the manifest's number.
QString SqlPedidoRomaneio()
{
    return PedidosDoRomaneio(Janela::Atribuicao);
}

// Gives one row in any case: 1 when CLAUSULA_IN has rows under key 2, null when it has none.
QString SqlFiltrarPorPedido()
{
    return QStringLiteral("select max(1) filtrar_por_pedido from telvo.clausula_in where chave = 2 ");
}

// A manifest without orders, or with none numbered, gives 0, so the next position can be reckoned
// without a null test.
QString SqlOrdemCarregamento()
{
    return QStringLiteral("SELECT /*PRG# 0231*/ NVL(MAX(ORDEM_CARREGAMENTO), 0) ORDEM FROM TELVO_VEN.PEDIDO "
                          "WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO");
}

// The same maximum without NVL: a manifest without orders gives null here, where
// SqlOrdemCarregamento gives 0.
QString SqlUltimaOrdem()
{
    return QStringLiteral("select /*PRG# 0231*/ max(ordem_carregamento) ordem from telvo_ven.pedido "
                          "where sequencial_romaneio = :romaneio");
}

// Counts the manifest's orders whose customer is the representative himself and whose commission
// type is "R", by the same test as the MARCHANT column of the grid.
QString SqlMarchant()
{
    return QStringLiteral("SELECT /*PRG# 0231*/ COUNT(*) QUANTIDADE FROM TELVO_VEN.PEDIDO P "
                          "WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO AND ") +
           Marchant("P");
}

// Selecting from DUAL gives one row even for an unknown manifest. The flag is 1 as soon as one
// order has integration state 'E' or 'R'; a null state counts as 'P' and does not set it. The name
// is null for a layout other than 1, 2 or 3. :ROMANEIO occurs twice.
QString SqlVerificaRoteirizacao()
{
    return QStringLiteral(
        R"(SELECT /*PRG# 0231*/
       CASE WHEN EXISTS (SELECT 1 FROM TELVO_VEN.PEDIDO P
                           JOIN TELVO_VEN.PEDIDO_INTEGRACAO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
                          WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO
                            AND NVL(I.SITUACAO_INTEGRACAO, 'P') IN ('E', 'R'))
            THEN 1 ELSE 0 END POSSUI_ROTEIRIZACAO,
       (SELECT CASE PA.LAYOUT_EXPORTACAO_DADOS WHEN 1 THEN 'Roteirizador' WHEN 2 THEN 'Roteirizador Visilog'
                    WHEN 3 THEN 'Pathfind' END
          FROM TELVO_VEN.PARAMETROS PA
         WHERE PA.CODIGO_EMPRESA = (SELECT R.CODIGO_EMPRESA FROM TELVO_VEN.ROMANEIO R
                                     WHERE R.SEQUENCIAL_ROMANEIO = :ROMANEIO)) ROTEIRIZADOR
  FROM DUAL)");
}

// USER is the database user of the session, so the answer depends on the connection; a user
// without an employee record gets no row.
QString SqlPermiteAlterarIntegrado()
{
    return QStringLiteral("SELECT PERMITE_ALTERAR_ROM_INTEGRADO   "
                          "  FROM TELVO_RH.FUNCIONARIO  "
                          " WHERE USERNAME = USER ");
}

// One row with 1 for every unreleased manifest of the session's user, and no row when there is
// none; what counts is whether a row comes back.
QString SqlRomaneioDoUsuario()
{
    return QStringLiteral("SELECT /*PRG# 0231*/ 1 FROM telvo_ven.romaneio WHERE usuario_visto = USER AND "
                          "expedido = 0");
}

QString SqlFretePadrao()
{
    return QStringLiteral("SELECT /*PRG# 0231*/ P.FRETE_PADRAO FROM TELVO_VEN.PARAMETROS P WHERE "
                          "P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

// The caller supplies the manifest's number and user name, while DATA is the server's clock.
// :Usuario_visto should be the session's database user, since SqlRomaneioDoUsuario and
// SqlExcluiRomaneioVazio look the manifest up by USER. EXPEDIDO is not among the columns and is
// left to the table.
QString SqlInsereRomaneio()
{
    return QStringLiteral(
        "Insert /*PRG# 0231*/ Into Telvo_Ven.Romaneio"
        "(Sequencial_Romaneio, Codigo_Empresa, Data, Data_Saida, Sequencial_Regiao_Venda, Usuario_visto, "
        "codigo_objeto_custo, codigo_modalidade_frete)"
        "values(:Sequencial_Romaneio, :Codigo_Empresa, SYSDATE, :Data_Saida, :Sequencial_Regiao_Venda, "
        ":Usuario_visto, :codigo_objeto_custo, :frete)");
}

// No row comes back when the order has no category or its category has no cost object, so the
// caller must be ready for an empty result.
QString SqlObjetoCusto()
{
    return QStringLiteral("SELECT /*PRG# 0231*/ CODIGO_OBJETO_CUSTO"
                          "  FROM TELVO_VEN.CATEGORIA_PEDIDO C,"
                          "       TELVO_VEN.PEDIDO P"
                          " WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"
                          "   AND C.CODIGO_OBJETO_CUSTO         IS NOT NULL"
                          "   AND P.SEQUENCIAL_PEDIDO           = :SEQUENCIAL_PEDIDO");
}

// Records who included the order and when, but leaves ORDEM_CARREGAMENTO alone; the position is
// written separately with SqlGravaOrdem.
QString SqlIncluiPedido()
{
    return QStringLiteral("update /*PRG# 0231*/ telvo_ven.pedido set "
                          "     sequencial_romaneio = :sequencial_romaneio, "
                          "     usuario_inclusao_romaneio = :usuario_inclusao_romaneio,"
                          "     data_inclusao_romaneio = :data_inclusao_romaneio "
                          "where sequencial_pedido = :sequencial_pedido");
}

QString SqlGravaOrdem()
{
    return QStringLiteral(
        "update /*PRG# 0231*/ telvo_ven.pedido set ordem_carregamento = :ordem_carregamento "
        "where sequencial_pedido = :sequencial_pedido ");
}

// Writes the same column as SqlGravaOrdem under other bind names, :ordem and :pedido, so the two
// texts cannot be swapped without changing the caller's binds.
QString SqlRenumera()
{
    return QStringLiteral("update /*PRG# 0231*/ telvo_ven.pedido set ordem_carregamento = :ordem "
                          "where sequencial_pedido = :pedido");
}

// Manifest and position in one statement; unlike SqlIncluiPedido it does not write the user and
// date of inclusion.
QString SqlAdicionaDireto()
{
    return QStringLiteral(
        "update /*PRG# 0231*/ telvo_ven.pedido set ordem_carregamento = :ordem_carregamento, "
        "sequencial_romaneio = :sequencial_romaneio "
        "where sequencial_pedido = :sequencial_pedido ");
}

// The orders are the rows of CLAUSULA_IN under the fixed key 0. The manifest is a bind: with null
// the orders can become candidates again, since Candidatos looks for a null manifest. The position
// goes back to 0, which the assignment grid sorts last.
QString SqlRemovePedidosChave0()
{
    return QStringLiteral(
        "update /*PRG# 0231*/ telvo_ven.pedido set sequencial_romaneio = :sequencial_romaneio,"
        "ordem_carregamento = 0 "
        "where sequencial_pedido in (select numero from telvo.clausula_in where chave = 0)");
}

// Deletes the manifest if no order points to it any more and the session's user is its
// USUARIO_VISTO; otherwise it touches no row and raises no error. Orders therefore have to be
// taken out before this runs.
QString SqlExcluiRomaneioVazio()
{
    return QStringLiteral("delete /*PRG# 0231*/ from telvo_ven.romaneio r"
                          " where not exists (select 1 from telvo_ven.pedido where sequencial_romaneio = "
                          "r.sequencial_romaneio)"
                          "   and usuario_visto = user"
                          "   and r.sequencial_romaneio = :sequencial_romaneio");
}

// Total weight of the orders listed under :CHAVE, reckoned by the same database function as the
// grids' PESO_TOTAL_PEDIDO. An empty list gives one row with null, not 0.
QString SqlPesoRomaneio()
{
    return QStringLiteral(
        "SELECT SUM(PESO_TOTAL_PEDIDO) PESO_TOTAL_PEDIDO "
        "FROM ( "
        "SELECT "
        " (SELECT TELVO_VEN.CALCULA_PESO_ITENS_PEDIDO(PEDIDO.SEQUENCIAL_PEDIDO) FROM DUAL) "
        "PESO_TOTAL_PEDIDO "
        "FROM TELVO_VEN.PEDIDO PEDIDO "
        "WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0 "
        "AND PEDIDO.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM TELVO.CLAUSULA_IN WHERE CHAVE = "
        ":CHAVE))");
}

// The block commits by itself, and a COMMIT covers the session's whole transaction, so changes
// still pending on the connection become permanent with it and can no longer be rolled back.
QString SqlAdiantaOrdem()
{
    return QStringLiteral("BEGIN "
                          "TELVO_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, "
                          ":SEQUENCIAL_PEDIDO);"
                          "COMMIT;"
                          "END;");
}

// Counterpart of SqlAdiantaOrdem with the same binds and the same COMMIT inside the block.
QString SqlRetardaOrdem()
{
    return QStringLiteral("BEGIN "
                          "TELVO_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, "
                          ":SEQUENCIAL_PEDIDO);"
                          "COMMIT;"
                          "END;");
}

// The quoted aliases keep their upper and lower case, so the columns arrive as "Romaneio" and
// "Data" and not in capitals.
QString SqlRomaneiosDoUsuario()
{
    return QStringLiteral("SELECT /*PRG# 0231*/ SEQUENCIAL_ROMANEIO \"Romaneio\", DATA \"Data\" "
                          "FROM TELVO_VEN.ROMANEIO WHERE USUARIO_VISTO = USER AND EXPEDIDO = 0");
}

QString SqlUtilizaOrdemEntrega()
{
    return QStringLiteral(" select /*PRG# 0231*/ utiliza_ordem_entrega "
                          "   from telvo_ven.parametros  "
                          "  where codigo_empresa = :codigo_empresa ");
}

// Highest position first, equal positions by rising order key. Oracle puts nulls first in a
// descending sort, so positions 1, 2 and null come out as null, 2, 1.
QString SqlOrdensDescendo()
{
    return QStringLiteral("select /*PRG# 0231*/ sequencial_pedido from telvo_ven.pedido "
                          "where sequencial_romaneio = :p_sequencial_romaneio "
                          "order by ordem_carregamento desc, sequencial_pedido");
}

// Setting EXPEDIDO to 1 is what releasing means to the other texts: the manifest then drops out of
// SqlRomaneiosDoUsuario and SqlRomaneioDoUsuario, which ask for 0. The notes are overwritten with
// whatever is bound.
QString SqlLiberaRomaneio()
{
    return QStringLiteral(" update /*PRG# 0231*/ telvo_ven.romaneio set expedido = 1, "
                          "   observacoes = :observacoes "
                          " where sequencial_romaneio = :romaneio");
}

// Reads the flag that SqlLiberaRomaneio sets; no row means that the manifest does not exist.
QString SqlRomaneioLiberado()
{
    return QStringLiteral("select /*PRG# 0231*/ expedido from telvo_ven.romaneio "
                          "where sequencial_romaneio = :romaneio");
}

QString SqlObservacoesRomaneio()
{
    return QStringLiteral("select /*PRG# 0231*/ observacoes from telvo_ven.romaneio "
                          "where sequencial_romaneio = :romaneio");
}

namespace {

// The creator's manifests without a seal of the last 90 days; `%1` joins
// the organisation, `%2` names its column, `%3` is the restriction.
const char *const RomaneiosRecentes = R"(SELECT /*PRG# 0274*/ DISTINCT R.SEQUENCIAL_ROMANEIO "Romaneio",
       R.DATA "Data", %2
  FROM TELVO_VEN.ROMANEIO R
%1
 WHERE R.NUMERO_LACRE IS NULL
   AND TRUNC(R.DATA) >= TRUNC(SYSDATE) - 90%3)";

// Manifests of the last 90 days whose NUMERO_LACRE is null, limited to teams or regions assigned
// to the user stored in USUARIO_VISTO. Both dates are cut to whole days, so on 31 March of a
// common year everything from 31 December on qualifies, whatever the hour.
QString Romaneios(Organizacao org, bool porNumero)
{
    // Goes straight after the 90 in the template, so it must start with white space and its own
    // AND.
    const QString numero =
        porNumero ? QStringLiteral("\n   AND r.sequencial_romaneio = :sequencial_romaneio") : QString();
    // The team is known through the orders alone. A manifest without orders is thus not listed,
    // and DISTINCT folds the repeats from several orders of one team; orders of two of the user's
    // teams give two rows, one for each team.
    if (org == Organizacao::Equipe)
        return QString::fromUtf8(RomaneiosRecentes)
            .arg(QStringLiteral(
                     "  JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\n"
                     "  JOIN TELVO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = P.ID_EQUIPE_VENDA AND "
                     "EU.USERNAME = R.USUARIO_VISTO\n"
                     "  JOIN TELVO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = EU.ID_EQUIPE_VENDA"),
                 QStringLiteral("EV.DESCRICAO \"Equipe de Venda\""), numero);
    // The region stands on the manifest itself, so a manifest without orders is listed here too.
    return QString::fromUtf8(RomaneiosRecentes)
        .arg(QStringLiteral("  JOIN TELVO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = "
                            "R.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = R.USUARIO_VISTO\n"
                            "  JOIN TELVO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = "
                            "R.SEQUENCIAL_REGIAO_VENDA"),
             QStringLiteral("RV.NOME \"Região de Venda\""), numero);
}

} // namespace

QString SqlRomaneiosEquipe()
{
    return Romaneios(Organizacao::Equipe, false);
}

QString SqlRomaneiosRegiao()
{
    return Romaneios(Organizacao::Regiao, false);
}

// The number is a further condition, not a replacement for the others: a sealed manifest or one
// older than 90 days gives no row even when its number is right.
QString SqlRomaneioEquipeNumero()
{
    return Romaneios(Organizacao::Equipe, true);
}

QString SqlRomaneioRegiaoNumero()
{
    return Romaneios(Organizacao::Regiao, true);
}

} // namespace romaneio::atribuicao

namespace romaneio::carregamento {

using atribuicao::Candidatos;
using atribuicao::Janela;
using atribuicao::Organizacao;

// Candidatos and its enums sit in an unnamed namespace of `atribuicao`, so these functions can
// reach them only from within the same source file. This variant has neither :FILTRAR_DATA nor
// :VISUALIZA_PEDIDOS_USUARIO; :DATA and :DATA_FINAL always apply, and every order not in situation
// 'C' qualifies, closed or not.
QString SqlPedidosEquipe()
{
    return Candidatos(Organizacao::Equipe, false, Janela::Carregamento);
}

// Here, unlike in the assignment window, the customer's situation is an inner join, so a customer
// without one has no candidates.
QString SqlPedidosRegiao()
{
    return Candidatos(Organizacao::Regiao, false, Janela::Carregamento);
}

// Adds the delivery range. The MARCHANT count then also asks for the same delivery date.
QString SqlPedidoEquipeFiltroData()
{
    return Candidatos(Organizacao::Equipe, true, Janela::Carregamento);
}

// Adds the delivery range to the candidates, but the MARCHANT count by region still ignores the
// delivery date.
QString SqlPedidoRegiaoFiltroData()
{
    return Candidatos(Organizacao::Regiao, true, Janela::Carregamento);
}

// Same binds as the assignment grid, but sorted by the stored position, without
// ID_ENTIDADE_CLIENTE, and with each order's own lot count.
QString SqlPedidoRomaneio()
{
    return atribuicao::PedidosDoRomaneio(Janela::Carregamento);
}

// Works on its own copy of the text and looks for the exact tag, so a text without it, such as
// SqlFiltrarPorPedido, comes back unchanged.
QString ComTagCarregamento(QString texto)
{
    return texto.replace(QStringLiteral("/*PRG# 0231*/"), QStringLiteral("/*PRG# 6544*/"));
}

namespace {

// Shared by the statements below that work on a list under a key of the caller's choice. It has no
// space at either end, so the texts around it must bring their own.
const char *const NaListaDeChaves = "(SELECT NUMERO FROM TELVO.CLAUSULA_IN WHERE CHAVE = :CHAVE)";

} // namespace

// Reckons the weight from the items instead of calling the database function: an item of type 'P'
// counts its quantity as weight, any other its quantity times the product's gross weight. 12.5 of
// type 'P' and 4 units of 2.5 give 12.5 + 10 = 22.5. A null product counts as 0, and the result
// column is called PESO_BRUTO.
QString SqlPesoRomaneio()
{
    return QStringLiteral(
               "SELECT /*PRG# 6544*/ SUM(NVL(DECODE(ITEM_PEDIDO.TIPO_UNIDADE_MEDIDA, 'P',"
               "       ITEM_PEDIDO.QUANTIDADE, PRODUTO.PESO_BRUTO * ITEM_PEDIDO.QUANTIDADE),0)) PESO_BRUTO"
               " FROM TELVO_VEN.PEDIDO PEDIDO, TELVO_VEN.ITEM_PEDIDO ITEM_PEDIDO, TELVO_VEN.PRODUTO PRODUTO"
               " WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0"
               " AND  PEDIDO.SEQUENCIAL_PEDIDO    = ITEM_PEDIDO.SEQUENCIAL_PEDIDO"
               " AND  PRODUTO.SEQUENCIAL_PRODUTO  = ITEM_PEDIDO.SEQUENCIAL_PRODUTO"
               " AND  PEDIDO.SEQUENCIAL_PEDIDO IN ") +
           QString::fromLatin1(NaListaDeChaves);
}

// Lists the orders whose category has a different cost object from the manifest's, so no row means
// that none conflicts. NVL makes two missing cost objects equal. An order without a category falls
// out of the join and is not reported.
QString SqlValidaObjetoCusto()
{
    return QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO"
                          "  FROM TELVO_VEN.CATEGORIA_PEDIDO C,"
                          "       TELVO_VEN.PEDIDO P"
                          " WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"
                          "   AND P.SEQUENCIAL_PEDIDO IN ") +
           QString::fromLatin1(NaListaDeChaves) +
           QStringLiteral("   AND NVL(C.CODIGO_OBJETO_CUSTO,0)  <> (SELECT NVL(CODIGO_OBJETO_CUSTO,0)"
                          "                                           FROM TELVO_VEN.ROMANEIO"
                          "                                          WHERE SEQUENCIAL_ROMANEIO = "
                          ":SEQUENCIAL_ROMANEIO)");
}

// MIN always gives one row: the lowest conflicting order, or null when there is none. Orders in
// situation 'C' conflict, as do those in a different manifest; free orders and those already in
// this manifest do not. The brackets hold the OR together against the list condition.
QString SqlPedidosEmOutroRomaneio()
{
    return QStringLiteral("SELECT /*PRG# 6544*/ MIN(P.SEQUENCIAL_PEDIDO) FROM TELVO_VEN.PEDIDO P"
                          " WHERE P.SEQUENCIAL_PEDIDO IN ") +
           QString::fromLatin1(NaListaDeChaves) +
           QStringLiteral("   AND (P.SITUACAO = 'C' OR (P.SEQUENCIAL_ROMANEIO IS NOT NULL"
                          "        AND P.SEQUENCIAL_ROMANEIO <> :SEQUENCIAL_ROMANEIO))");
}

// Unlike its namesake in `atribuicao`, this also writes the position, so manifest and loading
// order are set by one update and :ordem_carregamento must be bound as well.
QString SqlIncluiPedido()
{
    return QStringLiteral("update /*PRG# 0231*/ telvo_ven.pedido set "
                          "     sequencial_romaneio = :sequencial_romaneio, "
                          "     usuario_inclusao_romaneio = :usuario_inclusao_romaneio, "
                          "     data_inclusao_romaneio = :data_inclusao_romaneio, "
                          "     ordem_carregamento = :ordem_carregamento "
                          "where sequencial_pedido = :sequencial_pedido");
}

// Gives all orders of the list the same position. The grid then separates them by order number,
// the next key in its sort.
QString SqlOrdemDaAdicao()
{
    return QStringLiteral("update /*PRG# 6544*/ telvo_ven.pedido set ordem_carregamento = :ordem"
                          " where sequencial_pedido in ") +
           QString::fromLatin1(NaListaDeChaves);
}

// The key is fixed at 0 here, not bound as :CHAVE, so the list has to be stored under 0 before
// this runs.
QString SqlRemovePedidos()
{
    return QStringLiteral(
        "update /*PRG# 6544*/ telvo_ven.pedido set sequencial_romaneio = :sequencial_romaneio,"
        "ordem_carregamento = 0"
        " where sequencial_pedido in (select numero from telvo.clausula_in where chave = 0)");
}

// Stricter than the assignment window's version: rows in ITEM_ROMANEIO also keep the manifest from
// being deleted, even when no order is left in it.
QString SqlExcluiRomaneioVazio()
{
    return QStringLiteral(
        "delete /*PRG# 6544*/ from telvo_ven.romaneio r"
        " where not exists (select 1 from telvo_ven.pedido where sequencial_romaneio = "
        "r.sequencial_romaneio)"
        "   and not exists (select 1 from telvo_ven.item_romaneio where sequencial_romaneio = "
        "r.sequencial_romaneio)"
        "   and usuario_visto = user"
        "   and r.sequencial_romaneio = :sequencial_romaneio");
}

QString SqlLiberaRomaneio()
{
    return QStringLiteral("update /*PRG# 6544*/ telvo_ven.romaneio set expedido = 1, "
                          "  observacoes = :observacoes "
                          "where sequencial_romaneio = :romaneio");
}

} // namespace romaneio::carregamento
