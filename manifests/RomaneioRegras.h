#pragma once

// The rules of a manifest row that need no window: the checks before it is
// stored and the guard before it is deleted. They read the record through
// its dataset and the record window through DetalheRomaneio; a refusal
// shows its message, moves the focus where it says and aborts the post or
// delete silently (EAbort), the input kept.

#include "Dialogs.h"
#include "UiTypes.h"
#include "Variant.h"

#include <QString>

#include <cmath>
#include <optional>

class TComponent;
class TDataSet;

namespace romaneio {

class DetalheRomaneio;

// What the save checks take from the list besides the record.
struct ContextoGravacao
{
    double empresa = 0; // the company selected in the list
    // The company integrates its transport documents (ativar_integracao_multi_cte
    // 1 or layout_integracao "A"): the operation type is required.
    bool exigeTipoOperacao = false;
    // The release box before and after this edit.
    int liberadoOld = 0;
    int liberadoNew = 0;
    // The open record window; null: the checks that need it are skipped.
    DetalheRomaneio *detalhe = nullptr;
    // The owner of the registry-check window.
    TComponent *dono = nullptr;
};

// The state a manifest of the list is shown in, by its colour.
enum class EstadoRomaneio { EmMontagem, Faturado, Liberado, Cancelado };
inline constexpr EstadoRomaneio EstadosDaLegenda[] = {EstadoRomaneio::EmMontagem, EstadoRomaneio::Faturado,
                                                      EstadoRomaneio::Liberado, EstadoRomaneio::Cancelado};
// Cancelled whatever else; invoiced (SEQUENCIAL_NOTA_SAIDA 1); released
// for invoicing (LIBERADO 1); else being assembled.
EstadoRomaneio EstadoDoRomaneio(const QString &situacao, int notaSaida, int liberado);
// Blue, black, green, red.
TColor CorDoEstado(EstadoRomaneio estado);
// "Em Montagem", "Faturado", "Liberado para Faturamento", "Cancelado".
QString LegendaDoEstado(EstadoRomaneio estado);
// The selected row of the list: white on dark blue.
inline constexpr TColor CorLinhaSelecionada = 0x6A240A; // red 10, green 36, blue 106
// "&Altera" and "&Cancelar" are offered for a manifest neither invoiced nor
// cancelled; otherwise "&Detalhes" only.
bool RomaneioAlteravel(const QString &situacao, int notaSaida);

// Why a transport-document order cannot pay the carrier's freight, with the
// icon of its message: not found with a carrier as issuer, issued by
// another carrier than `transportadora`, closed, cancelled, or without
// balance. Nothing when it can.
struct RecusaPedidoCTe
{
    QString texto;
    TMsgDlgType tipo;
};
std::optional<RecusaPedidoCTe> VerificaPedidoCTe(const Variant &pedidoCTe, double transportadora);

// The entity of the code's row of `tabela` (its ID_ENTIDADE, the row keyed
// by `chave`) is active.
bool EntidadeDoCadastroAtiva(const char *tabela, const char *chave, const Variant &codigo);
// "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o
// Cadastro de Entidades! " ("Essa Transportadora", "inativada").
QString TextoInativado(const char *quem, const char *inativado = "inativado");
inline const QString MsgVeiculoNaoLocalizado = QStringLiteral("Atenção! Veículo não localizado. Verifique!");
inline const QString MsgVeiculoInativo =
    QStringLiteral("Atenção! Veículo encontra-se Inativo no sistema. Verifique!");

// The weighbridge's net weight is more than 40 kg off the load's gross
// weight, in either direction (exactly 40 is not); weights count to the gram.
inline bool PesagemDivergente(double pesoBalanca, double pesoCarga)
{
    return std::round(std::abs(pesoBalanca - pesoCarga) * 1000) > 40000;
}

// Before `romaneio` (inserting or editing) is posted: every check in order.
void ValidaGravacao(TDataSet &romaneio, const ContextoGravacao &contexto);
// Before the current manifest of `romaneio` is deleted: not while orders or
// sanitary certificates are linked to it.
void ValidaExclusao(TDataSet &romaneio);

} // namespace romaneio
