#pragma once

// The rules of the warehouse storage shipment windows that need no window:
// the states with their labels, colours and list flags, what each state
// lets the record window do, the release button's face, the list's period
// and the cancel reason, the item's prices (the suggestion, its rounding,
// the total) and the price checks of an item's save, and the criterion
// dialog's checks.

#include "TDateTime.h"
#include "UiTypes.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace remessa {

// One state of a shipment: its letter, the label the list derives, the
// list's flag parameter and its check box with the box's font colour (the
// colour of the state's rows). "D" stands for every letter not listed.
struct EstadoRemessa
{
    char letra;
    const char *rotulo;
    const char *flag;
    const char *caixa; // the check box's name
    const char *legenda;
    TColor cor;
};
std::span<const EstadoRemessa> EstadosRemessa();
// The state of a SITUACAO value: its first letter's, "Divergência" otherwise.
const EstadoRemessa &EstadoDaSituacao(const QString &situacao);

// What a state lets the record window do.
struct RegrasEstado
{
    bool liberar = false;
    bool exportar = false;
    bool fechar = false;
    bool pesquisaArmazem = false;
    bool itens = false;
    bool cabecalhoEditavel = false;
    bool baixarDivergencias = false;
};
// Nothing for a letter the rules do not name.
std::optional<RegrasEstado> RegrasDoEstado(QChar letra);

// An action after which the list is refreshed so that its shipment stays
// listed and current, and the state flags of the list it sets.
enum class AcaoRemessa : int { Liberacao, Exportacao, Fechamento, FechamentoDivergente, Baixa };
std::vector<const char *> FlagsDaAcao(AcaoRemessa acao);

// The release button: "&Liberar Expedição" while the shipment has no order,
// "&Desfazer Liberação" once it has one.
struct FaceLiberacao
{
    QString legenda;
    int largura = 0;
    QString dica;
};
FaceLiberacao FaceDaLiberacao(double sequencialPedido);

// The period's refusal (empty when the search may run); an empty date is
// std::nullopt.
QString RecusaPeriodo(bool periodo, std::optional<TDateTime> inicial, std::optional<TDateTime> final);
// A cancel reason holds at least 10 characters once trimmed.
bool MotivoCancelamentoAceito(const QString &motivo);

// Two decimals with halves up, as the suggestion rounds: 1.235 -> 1.24,
// 1.2349 -> 1.23.
double ArredondaPreco(double preco);
// Four decimals, halves to even: the figures the price checks compare.
double Arredonda4(double valor);
// The item's total: a weight item ("P") quantity x price, a unit item of a
// kilogram product quantity x price x net weight, another unit item
// quantity x price; to cents, halves to even.
double CalculaValorTotal(const QString &tipoUnidade, bool produtoEmKg, double quantidade, double preco,
                         double pesoLiquido);

// What the suggested price is made of: the table price, the winning price
// release, a line promotion's percentage, a product promotion's percentage
// and money discount.
struct FontesPrecoSugerido
{
    double precoTabela = 0;
    std::optional<double> precoLiberado;
    std::optional<double> descontoLinha;
    struct PromocaoProduto
    {
        double desconto = 0;
        double valorDesconto = 0;
    };
    std::optional<PromocaoProduto> promocaoProduto;
};
struct PrecoSugerido
{
    double preco = 0;
    QString nota; // the price note beside the price
};
PrecoSugerido SugerePreco(const FontesPrecoSugerido &fontes);

// The minimum-price step of an item's save, on the figures it read.
struct DadosPrecoMinimo
{
    double precoItem = 0;
    double precoMinimo = 0;     // PRECO_MINIMO of the price-table package
    bool comTabelaBase = false; // the warehouse's table names a base table
    bool tabelaBaseExiste = false;
    QString numeroTabelaBase;
    bool produtoNaBase = false;
    double precoBase = 0;
    QString codigoProduto;
    std::optional<double> precoLiberado;
    double precoTabela = 0;      // the product's price in the warehouse's table
    double descontoPromocao = 0; // p_valor_desconto of the promotion procedure
};
// Which field a refusal sends the user to.
enum class CampoItem { Produto, Quantidade, Preco };
struct RecusaItem
{
    QString texto;
    CampoItem campo = CampoItem::Preco;
};
std::optional<RecusaItem> RecusaPrecoMinimo(const DadosPrecoMinimo &d);

// The maximum-price step: the limit the representative's percentage (the
// table's maximum increase when negative or empty) puts above the table
// price, or the price release's ceiling.
struct DadosPrecoMaximo
{
    double precoItem = 0;
    double precoTabela = 0;
    std::optional<double> percentualRepresentante;
    double acrescimoMaximoPermitido = 0;
    std::optional<double> precoLiberado;
    bool necessitaAprovacao = false;
    bool metodoO = false; // CALCULO_FATURAMENTO is "METODO_O"
};
enum class PrecoMaximo { Livre, Aprovacao, Recusa };
struct ResultadoPrecoMaximo
{
    PrecoMaximo resultado = PrecoMaximo::Livre;
    QString texto;
};
ResultadoPrecoMaximo ValidaPrecoMaximo(const DadosPrecoMaximo &d);
// A category's NECESSITA_APROVACAO as stored ("S", or 1 in a number column).
bool NecessitaAprovacao(const QString &valor);

// The criterion dialog's save: the refusal, empty when it may save.
enum class CampoCriterio { Nenhum, DataInicial, DataFinal, Lote };
struct RecusaCriterio
{
    QString texto;
    CampoCriterio campo = CampoCriterio::Nenhum;
};
std::optional<RecusaCriterio> RecusaCriterioPorData(std::optional<TDateTime> inicial,
                                                    std::optional<TDateTime> final);
std::optional<RecusaCriterio> RecusaCriterioPorLote(const QString &lote);

} // namespace remessa
