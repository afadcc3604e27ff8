/*
 * Decides whether a user may release a price below the previous one, and looks up table prices and
 * allowed payment conditions. Both authority checks measure the discount, compare it with the
 * user's bands and, outside them, fall back on a personal permission or a refusal text. Bands and
 * permission arrive as callbacks in FonteAlcada, so the decision itself needs no database;
 * FonteDoBanco supplies callbacks that query it. The payment condition list and the single
 * condition check share one join, so they follow the same rules.
 */
#include "LiberacaoPrecoRegras.h"

#include "ModuleQuery.h"
#include "Rotinas.h"

#include "Formatting.h"
#include "TField.h"
#include "TParams.h"
#include "TQuery.h"

namespace liberacaopreco {

namespace {

// An equal or higher price is no discount: 10 to 10 and 10 to 12 both return true. Being a negated
// comparison, it is also true when either price is not a number.
bool SemDesconto(double anterior, double liberado)
{
    return !(anterior > liberado);
}

// Callers have already ruled out a release without a discount. From 10 to 9.25 gives 7.5 percent
// and a value of 0.75. Both are rounded to two decimals before they meet the bands, so 3 to 2
// counts as 33.33 and fits a band ending there.
ResultadoAlcada MedeDesconto(double anterior, double liberado)
{
    ResultadoAlcada r;
    r.percentual = ArredondaDecimais((anterior - liberado) / anterior * 100, 2);
    r.valor = ArredondaDecimais(anterior - liberado, 2);
    return r;
}

// Only "V" measures by value; any other type, blank included, measures by percentage.
double MedidaDaFaixa(const FaixaLiberacao &f, const ResultadoAlcada &r)
{
    return f.tipo == QLatin1String("V") ? r.valor : r.percentual;
}

// Both ends belong to the band. As measures have two decimals, bands of 0 to 5 and 5.01 to 10
// leave no gap between them.
bool FaixaContem(const FaixaLiberacao &f, const ResultadoAlcada &r)
{
    const double medida = MedidaDaFaixa(f, r);
    return f.minimo <= medida && medida <= f.maximo;
}

// Outside every band (or without one): the permission releases it, else the
// refusal with the text of the band that decided, when there is one.
void DecideForaDaFaixa(ResultadoAlcada &r, const FaixaLiberacao *ultima, double liberado,
                       const FonteAlcada &fonte)
{
    // An unset callback counts as no permission; calling it without this test would throw.
    if (fonte.permiteForaDaFaixa && fonte.permiteForaDaFaixa()) {
        r.decisao = DecisaoAlcada::ForaComPermissao;
        return;
    }
    r.decisao = DecisaoAlcada::Recusada;
    // A null pointer means the user has no band at all, which gets its own text.
    r.aviso = ultima ? TextoForaDaFaixa(ultima->tipo, r.percentual, liberado) : TextoSemFaixa();
}

} // namespace

QString TextoSemFaixa()
{
    return QStringLiteral("Usuário não tem permissão para liberação de preço.");
}

// For a "V" band the text quotes the released price with four decimals, not the discount;
// otherwise it quotes the discount percentage. Going from 10 to 9.25 thus mentions 9.25 in the
// first case and 7.5 in the second.
QString TextoForaDaFaixa(const QString &tipoFaixa, double percentual, double precoLiberado)
{
    const QString inicio = QStringLiteral("Usuário não tem permissão de liberação de preço de ");
    if (tipoFaixa == QLatin1String("V"))
        return inicio + FormatFloat(QStringLiteral("R$ ##,###,##0.0000"), precoLiberado);
    return inicio + FloatToStr(percentual) + QLatin1Char('%');
}

QString TextoClienteInativo()
{
    return QStringLiteral(
        "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
}

QString TextoAgenteInativo()
{
    return QStringLiteral(
        "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
}

QString TextoCondicaoNaoPermitida()
{
    return QStringLiteral(
        "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !");
}

QString TextoPrecoNegativo()
{
    return QStringLiteral("O Preço Liberado não pode ser negativo. Por favor, verifique!");
}

// Accepts the discount if any single band contains it, each band measuring in its own type. With
// percentage bands 0 to 5 and 8 to 10, a drop from 10 to 9.25 is 7.5 percent, fits neither and
// goes on to the permission check.
ResultadoAlcada VerificaAlcadaLiberacao(double precoAnterior, double precoLiberado, const FonteAlcada &fonte)
{
    // Without a discount the default result goes back at once, and neither bands nor permission
    // are read.
    if (SemDesconto(precoAnterior, precoLiberado))
        return {};
    ResultadoAlcada r = MedeDesconto(precoAnterior, precoLiberado);
    const Faixas faixas = fonte.faixas ? fonte.faixas() : Faixas{};
    for (const FaixaLiberacao &f : faixas) {
        if (FaixaContem(f, r)) {
            r.decisao = DecisaoAlcada::DentroDaFaixa;
            return r;
        }
    }
    // The last band in the source's order supplies the refusal text, which is why the order of the
    // band query matters.
    DecideForaDaFaixa(r, faixas.empty() ? nullptr : &faixas.back(), precoLiberado, fonte);
    return r;
}

// Works like VerificaAlcadaLiberacao but compares the discount with the last row only, so its
// outcome depends on the order of the rows the source returns.
ResultadoAlcada VerificaAlcadaPlanilha(double precoAnterior, double precoLiberado, const FonteAlcada &fonte)
{
    if (SemDesconto(precoAnterior, precoLiberado))
        return {};
    ResultadoAlcada r = MedeDesconto(precoAnterior, precoLiberado);
    const Faixas grupos = fonte.faixas ? fonte.faixas() : Faixas{};
    // The empty test must come first, because back() on an empty list is undefined.
    if (!grupos.empty() && FaixaContem(grupos.back(), r)) {
        r.decisao = DecisaoAlcada::DentroDaFaixa;
        return r;
    }
    DecideForaDaFaixa(r, grupos.empty() ? nullptr : &grupos.back(), precoLiberado, fonte);
    return r;
}

// USER is the Oracle session's user, so the bands are those of whoever is connected. Sorting by
// the minimum makes the highest starting band the last, the one quoted in a refusal.
QString SqlFaixasUsuario()
{
    return QStringLiteral("SELECT L.PERCENTUAL_MINIMO, L.PERCENTUAL_MAXIMO, L.TIPO_FAIXA   \n"
                          "  FROM TELVO_VEN.FAIXA_LIBERACAO_PRECO L, TELVO_VEN.FAIXA_LIBERACAO_PRECO_USER U\n"
                          " WHERE L.ID_FAIXA_LIBERACAO_PRECO = U.ID_FAIXA_LIBERACAO_PRECO\n"
                          "   AND TRIM(U.USUARIO)            =  TRIM(USER)                 \n"
                          " ORDER BY L.PERCENTUAL_MINIMO");
}

// Merges the bands of each type into one span from lowest minimum to highest maximum, so gaps
// disappear: 0 to 5 and 8 to 10 become 0 to 10, and 7.5 then falls inside. The column names equal
// those of SqlFaixasUsuario so that LeFaixas can read both.
QString SqlFaixasAgrupadas()
{
    return QStringLiteral("SELECT MIN(L.PERCENTUAL_MINIMO) PERCENTUAL_MINIMO,              \n"
                          "       MAX(L.PERCENTUAL_MAXIMO) PERCENTUAL_MAXIMO, L.TIPO_FAIXA \n"
                          "  FROM TELVO_VEN.FAIXA_LIBERACAO_PRECO L, TELVO_VEN.FAIXA_LIBERACAO_PRECO_USER U\n"
                          " WHERE L.ID_FAIXA_LIBERACAO_PRECO = U.ID_FAIXA_LIBERACAO_PRECO\n"
                          "   AND TRIM(U.USUARIO)            =  TRIM(USER)                 \n"
                          " GROUP BY L.TIPO_FAIXA                                          \n"
                          " ORDER BY PERCENTUAL_MINIMO                                     ");
}

QString SqlPermissaoUsuario()
{
    return QStringLiteral("SELECT F.PERMITE_PREC_FORA_FX_LIBERACAO\n"
                          "  FROM TELVO_RH.FUNCIONARIO F\n"
                          " WHERE F.USERNAME = TRIM(USER)");
}

// Keeps the query's order, which the callers rely on for the last band. A user without bands
// yields an empty list.
Faixas LeFaixas(const QString &sql)
{
    auto q = ModuleQuery(sql);
    q->Open();
    Faixas faixas;
    for (; !q->Eof(); q->Next())
        faixas.push_back({q->FieldByName(QStringLiteral("PERCENTUAL_MINIMO"))->AsFloat(),
                          q->FieldByName(QStringLiteral("PERCENTUAL_MAXIMO"))->AsFloat(),
                          q->FieldByName(QStringLiteral("TIPO_FAIXA"))->AsString()});
    return faixas;
}

bool PermiteForaDaFaixa(TQuery &qPermissaoUsuario)
{
    // Closing first makes Open run the query again, so a permission changed since the last check
    // is seen.
    qPermissaoUsuario.Close();
    qPermissaoUsuario.Open();
    // Without an employee row for the user there is no permission; otherwise a nonzero first
    // column grants it.
    return !qPermissaoUsuario.Eof() && qPermissaoUsuario.Fields(0)->AsFloat() != 0;
}

// Nothing is queried here: bands are read only once there is a discount, and the permission only
// when it falls outside them. The permission query is captured by reference and must outlive the
// returned source, while agrupada is copied.
FonteAlcada FonteDoBanco(TQuery &qPermissaoUsuario, bool agrupada)
{
    return {[agrupada] { return LeFaixas(agrupada ? SqlFaixasAgrupadas() : SqlFaixasUsuario()); },
            [&qPermissaoUsuario] { return PermiteForaDaFaixa(qPermissaoUsuario); }};
}

// When VARIACAO_UNIDADE_VENDIDA is 1, the value of the quantity's tier is added to the discounted
// price; otherwise the list price is used as it is. With FAIXA1 100 and FAIXA2 200, a quantity of
// 150 takes VLR_DESCONTO_FAIXA2. A null next limit ends the ladder, so the tier before it serves
// all larger quantities.
QString SqlPrecoTabelaProduto()
{
    // Surcharge and discount limit are both taken from the same base price, not one on top of the
    // other. A base of 88 with ACRESCIMO 5, LIMITE_DESCONTO 3 and PRECISAO 2 gives 88 + 4.40 -
    // 2.64 = 89.76. The outer join turns a condition not listed for the table into zero for both,
    // leaving the base price.
    return QStringLiteral(
        "SELECT Y.PRECO + DECODE(Y.ACRESCIMO, 0, 0, ROUND(Y.PRECO * Y.ACRESCIMO / 100, Y.PRECISAO)) - "
        "DECODE(Y.LIMITE_DESCONTO, 0, 0, ROUND(Y.PRECO * Y.LIMITE_DESCONTO / 100, Y.PRECISAO)) PRECO, \n"
        "       Y.PRECO_CUSTO, Y.VENDA_LIBERADA\n"
        "  FROM (SELECT DECODE(X.VARIACAO_UNIDADE_VENDIDA, 1,\n"
        "                      X.PRECO_DESCONTO +\n"
        "                      CASE WHEN :QUANTIDADE <= X.FAIXA1 OR X.FAIXA2 IS NULL THEN "
        "X.VLR_DESCONTO_FAIXA\n"
        "                           WHEN :QUANTIDADE <= X.FAIXA2 OR X.FAIXA3 IS NULL THEN "
        "X.VLR_DESCONTO_FAIXA2\n"
        "                           WHEN :QUANTIDADE <= X.FAIXA3 OR X.FAIXA4 IS NULL THEN "
        "X.VLR_DESCONTO_FAIXA3\n"
        "                           WHEN :QUANTIDADE <= X.FAIXA4 OR X.FAIXA5 IS NULL THEN "
        "X.VLR_DESCONTO_FAIXA4\n"
        "                           WHEN :QUANTIDADE <= X.FAIXA5 OR X.FAIXA6 IS NULL THEN "
        "X.VLR_DESCONTO_FAIXA5\n"
        "                           ELSE X.VLR_DESCONTO_FAIXA6 END,\n"
        "                      X.PRECO_LISTA) PRECO,\n"
        "               X.PRECO_CUSTO, X.VENDA_LIBERADA, X.ACRESCIMO, X.PRECISAO, X.LIMITE_DESCONTO\n"
        "          FROM (SELECT "
        "DECODE(NVL(V.PERMITE_DESCONTO,0),1,V.PRECO-(V.PRECO*(V.DESCONTO/100)),V.PRECO) "
        "PRECO_DESCONTO,\n"
        "                       NVL(V.PRECO,0) PRECO_LISTA, NVL(V.PRECO_CUSTO,0) PRECO_CUSTO,\n"
        "                       V.FAIXA1, V.FAIXA2, V.FAIXA3, V.FAIXA4, V.FAIXA5, V.FAIXA6,\n"
        "                       V.VLR_DESCONTO_FAIXA, V.VLR_DESCONTO_FAIXA2, V.VLR_DESCONTO_FAIXA3,\n"
        "                       V.VLR_DESCONTO_FAIXA4, V.VLR_DESCONTO_FAIXA5, V.VLR_DESCONTO_FAIXA6,\n"
        "                       V.VENDA_LIBERADA, NVL(V.VARIACAO_UNIDADE_VENDIDA, 0) "
        "VARIACAO_UNIDADE_VENDIDA,\n"
        "                       NVL(TC.ACRESCIMO, 0) ACRESCIMO, NVL(TC.PRECISAO, 0) PRECISAO,\n"
        "                       NVL(TC.LIMITE_DESCONTO, 0) LIMITE_DESCONTO\n"
        "                  FROM TELVO_VEN.V_TABELA_PRECO_VARIACAO V\n"
        "                  LEFT JOIN TELVO_VEN.TABELA_PRECO_CONDICAO TC\n"
        "                    ON TC.SEQUENCIAL_TABELA_PRECO = V.SEQUENCIAL_TABELA_PRECO\n"
        "                   AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO\n"
        "                 WHERE V.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO\n"
        "                   AND V.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) X) Y");
}

// An empty result means the product has no row in that price table, which a caller can tell from a
// price of 0. Only the first row is read. VENDA_LIBERADA stays a Variant, so it is passed on
// without conversion to a number.
std::optional<PrecoTabela> PrecoTabelaProduto(const Variant &tabela, const Variant &produto,
                                              const Variant &condicao, double quantidade)
{
    auto q = ModuleQuery(SqlPrecoTabelaProduto());
    q->ParamByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->SetValue(tabela);
    q->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->SetValue(produto);
    q->ParamByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"))->SetValue(condicao);
    q->ParamByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(quantidade);
    q->Open();
    if (q->Eof())
        return std::nullopt;
    return PrecoTabela{q->FieldByName(QStringLiteral("PRECO"))->AsFloat(),
                       q->FieldByName(QStringLiteral("PRECO_CUSTO"))->AsFloat(),
                       q->FieldByName(QStringLiteral("VENDA_LIBERADA"))->Value()};
}

// The join of the allowed conditions: the client's situation and the table's
// kind ("CA" lists them, "CO" prices by them, "UN" takes any).
QString JuncaoCondicoesPermitidas()
{
    // Starts at FROM and ends inside the WHERE clause with a line break, so callers put their own
    // SELECT before it and may append further AND conditions. A table whose TIPO_PRECO is none of
    // the three kinds allows no condition.
    return QStringLiteral(
        "  FROM TELVO_VEN.Condicao_Pagamento P , TELVO_FIN.Condicao_Situacao S, TELVO_FIN.Cliente C \n"
        " WHERE S.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
        "   AND S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE\n"
        "   AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
        "   AND EXISTS (SELECT 1 FROM TELVO_VEN.TABELA_PRECO T\n"
        "                WHERE T.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO\n"
        "                  AND (T.TIPO_PRECO = 'UN'\n"
        "                       OR (T.TIPO_PRECO = 'CA'\n"
        "                           AND EXISTS (SELECT 1 FROM TELVO_VEN.TABELA_PRECO_CONDICAO TC\n"
        "                                        WHERE TC.SEQUENCIAL_TABELA_PRECO = "
        "T.SEQUENCIAL_TABELA_PRECO\n"
        "                                          AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = "
        "P.SEQUENCIAL_CONDICAO_PAGAMENTO))\n"
        "                       OR (T.TIPO_PRECO = 'CO'\n"
        "                           AND EXISTS (SELECT 1 FROM TELVO_VEN.ITEM_PRECO I\n"
        "                                        WHERE I.SEQUENCIAL_TABELA_PRECO = "
        "T.SEQUENCIAL_TABELA_PRECO\n"
        "                                          AND I.SEQUENCIAL_CONDICAO_PAGAMENTO = "
        "P.SEQUENCIAL_CONDICAO_PAGAMENTO))))\n");
}

// DISTINCT keeps a condition from appearing twice when the join reaches it by several rows. The
// principal filter has to stand between the join and ORDER BY to remain part of the WHERE clause.
QString SqlCondicoesPermitidas(bool principal)
{
    return QStringLiteral("SELECT DISTINCT P.SEQUENCIAL_CONDICAO_PAGAMENTO, P.CODIGO_CONDICAO_PAGAMENTO, "
                          "P.DESCRICAO\n") +
           JuncaoCondicoesPermitidas() +
           (principal ? QStringLiteral("   AND S.PRINCIPAL = 1                                               "
                                       "                       \n")
                      : QString()) +
           QStringLiteral(" ORDER BY P.CODIGO_CONDICAO_PAGAMENTO");
}

// Narrows the shared join to one condition, so what SqlCondicoesPermitidas(false) lists for a
// client and table is what passes here.
QString SqlCondicaoPagamentoPermitida()
{
    return QStringLiteral("SELECT 1\n") + JuncaoCondicoesPermitidas() +
           QStringLiteral("   AND P.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO");
}

bool CondicaoPagamentoPermitida(const Variant &cliente, const Variant &tabela, const Variant &condicao)
{
    auto q = ModuleQuery(SqlCondicaoPagamentoPermitida());
    q->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(cliente);
    q->ParamByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->SetValue(tabela);
    q->ParamByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"))->SetValue(condicao);
    q->Open();
    // Only the existence of a row counts. The three values are compared with "=", so one bound as
    // null matches nothing and the condition is reported as not allowed.
    return !q->Eof();
}

} // namespace liberacaopreco
