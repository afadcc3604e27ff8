#pragma once

// The rules of a price release that need no window: whether the acting user
// may grant a release's discount (his authority bands, one by one for the
// record window or grouped by type for the release sheet), the table price a
// discount is measured against, and the payment conditions allowed for a
// client on a price table.

#include "Variant.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TQuery;

namespace liberacaopreco {

// One authority band of the user, or on the sheet one group of his bands of
// a type. TIPO_FAIXA "V" bounds the discount amount, any other type the
// discount percentage; both bounds inclusive.
struct FaixaLiberacao
{
    double minimo = 0;
    double maximo = 0;
    QString tipo;
};
using Faixas = std::vector<FaixaLiberacao>;

// Where a decision reads the bands and the user's permission to release
// outside them; each is asked only when the decision needs it (a release
// without discount reads neither).
struct FonteAlcada
{
    std::function<Faixas()> faixas;
    std::function<bool()> permiteForaDaFaixa;
};

enum class DecisaoAlcada {
    SemDesconto,      // the released price is not below the previous one
    DentroDaFaixa,    // a band contains the discount
    ForaComPermissao, // outside the bands, released through the permission
    Recusada          // outside the bands (or none) and no permission
};

// The record window checks on save (refusing) and on leaving the released
// price (only warning); the decision is the same.
enum class ModoAlcada { Gravacao, Aviso };

struct ResultadoAlcada
{
    DecisaoAlcada decisao = DecisaoAlcada::SemDesconto;
    double percentual = 0; // discount percentage, 2 decimals
    double valor = 0;      // discount amount, 2 decimals
    // The warning box's text when refused.
    QString aviso;

    bool Recusada() const { return decisao == DecisaoAlcada::Recusada; }
    // LIBERADO_PRECO_FORA_ALCADA of the release.
    int ForaDaAlcada() const { return decisao == DecisaoAlcada::ForaComPermissao ? 1 : 0; }
    // The record window writes the releasing user ("Usuário Liberação").
    bool RegistraUsuario() const
    {
        return decisao == DecisaoAlcada::DentroDaFaixa || decisao == DecisaoAlcada::ForaComPermissao;
    }
};

// "Usuário não tem permissão para liberação de preço." (no band at all).
QString TextoSemFaixa();
// The refusal of a band of the type: the percentage for a percentage band,
// the released price as "R$ ##,###,##0.0000" for a value band.
QString TextoForaDaFaixa(const QString &tipoFaixa, double percentual, double precoLiberado);

// The refusals the release windows share: an inactive client or agent, a
// condition the table does not allow, a negative released price.
QString TextoClienteInativo();
QString TextoAgenteInativo();
QString TextoCondicaoNaoPermitida();
QString TextoPrecoNegativo();

// The record window's rule: the first band (in order of minimum) that
// contains its measure accepts; otherwise the permission decides, and the
// refusal names the last band's type. Callers refuse a negative released
// price first (with a previous price of 0 the percentage is undefined).
ResultadoAlcada VerificaAlcadaLiberacao(double precoAnterior, double precoLiberado, const FonteAlcada &fonte);
// The sheet's rule over the groups of bands by type: only the last group (in
// order of minimum) decides.
ResultadoAlcada VerificaAlcadaPlanilha(double precoAnterior, double precoLiberado, const FonteAlcada &fonte);

// The bands of the connection's user, in order of minimum.
QString SqlFaixasUsuario();
// The same bands grouped per type, each group from its lowest minimum to its
// highest maximum.
QString SqlFaixasAgrupadas();
// Q_PermissaoUsuario: PERMITE_PREC_FORA_FX_LIBERACAO of the user's employee row.
QString SqlPermissaoUsuario();
// Reads the bands through one of the two statements.
Faixas LeFaixas(const QString &sql);
// Closes and opens the permission query again; no row reads as no permission.
bool PermiteForaDaFaixa(TQuery &qPermissaoUsuario);
// The database's bands (grouped for the sheet) and the permission through
// the window's query.
FonteAlcada FonteDoBanco(TQuery &qPermissaoUsuario, bool agrupada);

// The table price of a product.
struct PrecoTabela
{
    double preco = 0;
    double precoCusto = 0;
    Variant vendaLiberada;
};
// :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_PRODUTO,
// :SEQUENCIAL_CONDICAO_PAGAMENTO, :QUANTIDADE; rows PRECO, PRECO_CUSTO,
// VENDA_LIBERADA.
QString SqlPrecoTabelaProduto();
// The first row; nothing when the table has no price for the product.
std::optional<PrecoTabela> PrecoTabelaProduto(const Variant &tabela, const Variant &produto,
                                              const Variant &condicao, double quantidade);

// From FROM on: the conditions P of the client's situation S (client C,
// :CODIGO_CLIENTE) that the table :SEQUENCIAL_TABELA_PRECO allows ("CA"
// lists them, "CO" prices by them, "UN" takes any).
QString JuncaoCondicoesPermitidas();
// The conditions allowed for the client's situation on the table, as the
// searches and proposals list them (SEQUENCIAL_CONDICAO_PAGAMENTO,
// CODIGO_CONDICAO_PAGAMENTO, DESCRICAO by code): :CODIGO_CLIENTE,
// :SEQUENCIAL_TABELA_PRECO; only the principal ones when `principal` (the
// record window's proposal).
QString SqlCondicoesPermitidas(bool principal = false);
// "SELECT 1" of the same join for one condition, also
// :SEQUENCIAL_CONDICAO_PAGAMENTO.
QString SqlCondicaoPagamentoPermitida();
bool CondicaoPagamentoPermitida(const Variant &cliente, const Variant &tabela, const Variant &condicao);

} // namespace liberacaopreco
