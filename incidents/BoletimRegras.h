#pragma once

// Rules of the incident-report header that need no window: its derived
// state and pending-step texts, the defaults of a new report, the ordered
// checks before a save, the after-save refusal and the delete guard. The
// list window reads the header into a Cabecalho, runs a rule and shows the
// refusal it gets back.

#include "TDateTime.h"
#include "Variant.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TDataSet;
class TQuery;

namespace boletim {

// The four pending steps' flags (0/1).
struct Flags
{
    int Financeiro = 0;
    int GeraRecepcaoFisica = 1;
    int RecepcaoFisica = 0;
    int NotaEntrada = 0;
    int Refaturamento = 0;
    int PendenteRefaturamento = 0;
};

// Closed ("Fechados") when every step is done; pending otherwise.
bool Fechado(const Flags &f);

// The list's four pending columns: "SIM" while the step is still pending.
struct Pendencias
{
    QString Financeiro;
    QString NotaEntrada;
    QString Recepcao;
    QString Refaturamento;
};
Pendencias TextosPendencia(const Flags &f);

// "Parcial", "Integral" or "Reentrega" (anything else), as a save shows it.
QString DescricaoOperacao(const QString &operacao);

// The header as the rules see it.
struct Cabecalho
{
    Variant Id;
    TDateTime Data;
    Variant CodigoCliente;
    Variant SequencialPedido;
    Variant CodigoMotivo;
    Variant SequencialNotaSaida;
    Variant NotaSaida;
    Variant IdArmazem;
    QString Operacao = QStringLiteral("P");
    QString OpcaoDevolucao = QStringLiteral("P");
    QString TipoRefaturamento = QStringLiteral("V");
    double CodigoEmpresa = 0;
    Flags Passos;
};

Cabecalho LeCabecalho(const TDataSet &mainTable);
// Writes back what the rules may change: the flags and DESC_OPERACAO.
void GravaResultado(const Cabecalho &c, TDataSet &mainTable);

// The defaults of a new report of the company, dated by the server clock.
void PreencheNovo(TDataSet &mainTable, double id, TDateTime agoraServidor, double codigoEmpresa);

enum class TipoMensagem { Erro, Aviso, CaixaAtencao };
enum class Campo { Nenhum, Data, Cliente, Pedido, Motivo, Armazem };

struct Recusa
{
    QString Mensagem;
    TipoMensagem Tipo = TipoMensagem::Erro;
    Campo Foco = Campo::Nenhum;
};

// What the checks ask of the record window and the user.
struct ContextoValidacao
{
    bool Novo = false;
    int VersaoControleEstoque = 0;
    TDateTime HojeServidor;
    // Whether the record window's item list is empty.
    bool ItensVazios = true;
    // The invoice lookup (company, customer, NOTA_SAIDA); unset, the rules'
    // own lookup by number.
    std::function<bool(const Cabecalho &)> NotaSaidaEncontrada;
    // The record window's order check: the order is of the report's
    // company and customer and not emitted after the report date.
    std::function<bool(const Cabecalho &)> PedidoPertence;
    // A Yes/No question; true for Yes.
    std::function<bool(const QString &)> Pergunta;
};

struct ResultadoValidacao
{
    std::optional<Recusa> Recusado;
    // A question was answered No: abort without a message.
    bool Desistiu = false;
    // The user accepted a second partial report for the same document.
    bool ExisteOutroBO = false;
    bool Aceito() const { return !Recusado && !Desistiu; }
};

// The checks before a post, in order; the first refusal ends them. Changes
// c (FINANCEIRO for coupons and purchase returns, the done flags of a
// redelivery, RECEPCAO_FISICA when a reception batch exists).
ResultadoValidacao ValidaCabecalho(Cabecalho &c, const ContextoValidacao &ctx);

// After the post: an integral return by order needs an order.
std::optional<Recusa> ValidaAposGravar(const Cabecalho &c);

// A partial report with items cannot be deleted.
std::optional<Recusa> ValidaExclusao(const Cabecalho &c);

// A sales document looked up by its number for a report of that company,
// customer and date.
struct NotaProcurada
{
    Variant Empresa;
    Variant Cliente;
    Variant Numero;
    TDateTime Data;
};
// How many documents with that number the report may name. The record
// window counts on every exit of its document field: it keeps the query,
// prepared on its first count, as a window keeps its own queries.
class ContagemNotasSaida
{
public:
    ContagemNotasSaida();
    ~ContagemNotasSaida();
    int Conta(const NotaProcurada &n);

private:
    std::unique_ptr<TQuery> Query_;
};
// The key of one of them (the lowest); 0 when there is none.
double ChaveNotaSaida(const NotaProcurada &n);
// The document is an issued invoice or a coupon that may be returned.
bool NotaEmitidaOuCupomValido(const Variant &chave);
// The header's document as the lookups see it.
NotaProcurada NotaDoCabecalho(const Cabecalho &c);

// Whether a partial report exists for the order (opcao "P") or the invoice.
bool existeBoletimParcial(const QString &opcao, const Variant &chave);

} // namespace boletim
