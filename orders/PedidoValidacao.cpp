/*
 * Turns values the save checks have already read into refusal texts, status letters and discount
 * pairs, without touching the database or keeping state. A function that returns an optional makes
 * the decision itself: an empty result lets the save go on, a text is the reason to stop. A
 * refusal returned as a plain QString is only worded here, so the caller must have found the
 * violation first. Line breaks within the messages are a lone carriage return.
 */
#include "PedidoValidacao.h"

namespace pedido {

QString TipoFrete(int codigoModalidadeFrete)
{
    // Any other code gives "C", 9 included, while RecusaFreteCobrado accepts a charge only under 0
    // and 3, so neither rule can be derived from the other.
    const bool doCliente =
        codigoModalidadeFrete == 1 || codigoModalidadeFrete == 2 || codigoModalidadeFrete == 4;
    return doCliente ? QStringLiteral("F") : QStringLiteral("C");
}

QString LinhaProdutoSemGrupoIcms(const QString &codigoProduto, const QString &descricao)
{
    return codigoProduto + QLatin1Char(' ') + descricao.left(20);
}

// Expects at least one line built by LinhaProdutoSemGrupoIcms; an empty list still gives the whole
// cancellation text, with nothing under its last heading.
QString MensagemItensSemGrupoIcms(const QString &categoria, const QString &destino, const QString &grupoIcms,
                                  const QStringList &produtos)
{
    return QStringLiteral("Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a "
                          "categoria ") +
           categoria + QStringLiteral(" e destino ") + destino + QStringLiteral("\rGrupo ICMS: ") +
           grupoIcms + QStringLiteral("\rProdutos: \r") + produtos.join(QLatin1Char('\r'));
}

std::optional<QString> RecusaEndereco(const EnderecoLido &endereco, bool daEntidade)
{
    // The order of the tests matters, because each refusal quotes what the earlier ones found
    // present: the city refusal names the postal code, the IBGE refusal the city's id.
    const QString cep = endereco.cep.ToString();
    if (endereco.cep.IsNull() || cep.isEmpty())
        return daEntidade
                   ? QStringLiteral("Verifique o cadastro de entidade!\rCEP da entidade do cliente não "
                                    "informado!")
                   : QStringLiteral("Verifique o detalhe do cliente no cadastro de entidade!\rCEP do "
                                    "cliente não informado!");
    if (endereco.idCidade.IsNull())
        return QStringLiteral("Verifique o cadastro de CEP!\rCidade não informada para o CEP ") +
               (daEntidade ? QStringLiteral("da entidade do cliente!") : QStringLiteral("do cliente!")) +
               QStringLiteral("\rCEP: ") + cep;
    if (endereco.ibge.IsNull() || endereco.ibge.ToString().isEmpty())
        return QStringLiteral("Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\r"
                              "Cidade: ") +
               endereco.idCidade.ToString() + QStringLiteral(" - ") + endereco.cidade.ToString();
    return std::nullopt;
}

QString SituacaoSefazPorResultado(int resultado)
{
    switch (resultado) {
    case 0:
    case 2:
    // The fallback registry also answers -1, so with no real lookup registered a customer comes
    // out as "H", not "N".
    case -1:
        return QStringLiteral("H");
    case 1:
        return QStringLiteral("B");
    default:
        return QStringLiteral("N");
    }
}

QString TextoSituacaoSefaz(const QString &situacao)
{
    // SituacaoSefazPorResultado never yields "F"; that status has to be set by other means.
    if (situacao == QStringLiteral("F"))
        return QStringLiteral("HABILITADO PELO USUÁRIO");
    if (situacao == QStringLiteral("H"))
        return QStringLiteral("HABILITADO");
    if (situacao == QStringLiteral("B"))
        return QStringLiteral("NÃO HABILITADO - VENDA BLOQUEADA!");
    return QStringLiteral("Não foi possível consultar...");
}

DescontoAcordo DescontoDoAcordo(const Variant &financeiro, const Variant &financeiroAcrescido,
                                const Variant &instrucao, const Variant &instrucaoAcrescido)
{
    // The pair is taken whole, never mixed. With a financial discount of 0 and addition of 3, and
    // an instruction discount of 2 and addition of 1, the result is 2 and 1; the 3 is dropped.
    if (financeiro.ToDouble() > 0)
        return {financeiro.ToDouble(), financeiroAcrescido.ToDouble()};
    return {instrucao.ToDouble(), instrucaoAcrescido.ToDouble()};
}

std::optional<QString> RecusaDescontos(const DescontosPedido &descontos, const DescontosPedido &limites)
{
    // A value equal to its cap passes: with a cap of 5, 5 is accepted and 5.01 refused. With a cap
    // of 0, even 50 passes.
    const auto acima = [](double valor, double limite) { return limite != 0 && valor > limite; };
    if (acima(descontos.promocional, limites.promocional))
        return QStringLiteral("O desconto promocional informado é maior que o desconto promocional máximo "
                              "permitido.");
    if (acima(descontos.especial, limites.especial))
        return QStringLiteral(
            "O desconto especial informado é maior que o desconto especial máximo permitido.");
    if (acima(descontos.financeiro, limites.financeiro))
        return QStringLiteral("O desconto financeiro informado é maior que o desconto financeiro máximo "
                              "permitido.");
    return std::nullopt;
}

std::optional<QString> RecusaFreteCobrado(int codigoModalidadeFrete, bool cobraFrete)
{
    // An order that charges no freight passes under every modality.
    if (!cobraFrete || codigoModalidadeFrete == 0 || codigoModalidadeFrete == 3)
        return std::nullopt;
    return QStringLiteral(
        "Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ");
}

QString RecusaCategoriaNaoPermitida(int filtroCategoria)
{
    const QString quem = filtroCategoria == 0   ? QStringLiteral("Agente ou")
                         : filtroCategoria == 1 ? QStringLiteral("Cliente ou")
                                                : QStringLiteral("Agente/Cliente! ou");
    return QStringLiteral("Categoria de Pedido inválida para o ") + quem +
           QStringLiteral(" não permitida para a empresa do  Pedido!");
}

QString RecusaConsistenciaEntrada(const QString &categoriaAnterior, const QString &categoriaNova)
{
    return QStringLiteral("Não é permitido alterar a Categoria Pedido ") + categoriaAnterior +
           QStringLiteral(" para categoria ") + categoriaNova +
           QStringLiteral(
               ", pois divergem no parâmetro Gera Consistência Entrada.\rInforme uma categoria com o "
               "parâmetro Gera Consistência Entrada, parametrizado conforme a categoria anterior, ou "
               "caso \rseja necessário gere um novo pedido com a categoria desejada, e transfira as "
               "caixas expedidas pelo programa de \"Exportação Produtos Expedidos\".");
}

QString RecusaSuframaVencida(const QString &validade)
{
    // The date goes into the text as given, so the caller formats it.
    return QStringLiteral("A data de validade SUFRAMA deste cliente venceu dia ") + validade +
           QStringLiteral(
               "!\rAtualize o cadastro do Cliente ou escolha outra Categoria de Pedido que não valide "
               "clientes suframa.");
}

} // namespace pedido
