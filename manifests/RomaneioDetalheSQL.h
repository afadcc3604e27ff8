#pragma once

// Statement texts of the manifest record window: its lists, the searches of
// its code fields (each with its values bound; the older search window
// binds the typed word as WordSearch) and what their exits read, the
// weighing, the transport-document order, the certificates and the load's
// transshipment manifests.

#include <QString>

namespace romaneio {

// Parameter CODIGO_EMPRESA: the company's default carrier and freight
// letter (SEQUENCIAL_TRANSPORTADORA, FRETE_PADRAO) and its switches
// UTILIZA_CONTROLE_CSN, OBRIGA_INF_HORARIO_RECEBIMENTO,
// HORA_SAIDA_FATURAMENTO and UTILIZA_SELO_FISCAL (0 when empty).
QString SqlParametrosRomaneio();

// The lists of the "G&eral" tab: operation types (ID_TIPO_OPERACAO_TRANSP,
// DESCRICAO "code - description"), states (UF, an empty first entry) and,
// with parameter TODAS (1: every row; else 0, 1, 2 and 9), freight
// modalities (CODIGO_MODALIDADE_FRETE, DESCRICAO).
QString SqlTiposOperacao();
QString SqlUFs();
QString SqlModalidadesFrete();

// Parameter SEQUENCIAL_TRANSPORTADORA: what the carrier's exit copies
// (RAZAO_SOCIAL, GERAR_CONHECIMENTO_TRANSPORTE, UTILIZA_SISTEMA_MONITORAMENTO,
// ID_ENTIDADE, PLACA_VEICULO, UF_PLACA).
QString SqlTransportadoraDoRomaneio();
// Parameter CODIGO_VEICULO: the vehicle's standing crew, CODIGO_MOTORISTA
// and CODIGO_ENTREGADOR (0 without one), when the driver and a given
// deliverer are staff; no row otherwise.
QString SqlTripulacaoDoVeiculo();
// Parameter CODIGO_SETOR_ENTREGA: the sector's DESCRICAO and ID_SETOR_ENTREGA.
QString SqlSetorEntrega();
// Parameter ID_ARMAZEM_EXPORTACAO: the warehouse's NOME and FORMA_INTEGRACAO.
QString SqlArmazem();

// The older search window's statements, on WordSearch.
QString SqlPesquisaTransportadora(); // "Nome Fantasia", "Razão Social", "Código"
QString SqlPesquisaFuncionario();    // "Nome", "Código"
QString SqlPesquisaRegiao();         // "Código Região", "Nome"
QString SqlPesquisaSetor();          // "Descrição", "Código"
// The newer search window's statements.
// "Descrição", "Código", "Placa", "Motorista", "Transporte"; the active
// vehicles only unless `todos`.
QString SqlPesquisaVeiculo(bool todos = false);
QString SqlPesquisaArmazem(); // "Nome", "Código"
// Parameters CODIGO_EMPRESA, and PLACA_VEICULO and UF_PLACA when asked:
// the company's weighings of the last seven days not cancelled, with a tare
// and a category, newest first.
QString SqlPesquisaPesagem(bool porPlaca, bool porUf);
// Parameters CODIGO_EMPRESA, SEQUENCIAL_TRANSPORTADORA: the carrier's open
// transport-document orders with a balance.
QString SqlPesquisaPedidoCTe();

// Parameter ID_PESAGEM: the weighing's PLACA, UF_PLACA, ID_PESAGEM,
// DATA_TARA and CANCELADO, when it has a category.
QString SqlPesagemDoRomaneio();
// Q_Pesagem. Parameters PLACA, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL:
// PESO_LIQUIDO of the newest weighing with a gross weight of the plate
// (compared without "-" and blanks) between the two days.
QString SqlPesagemDaSaida();

// Q_Certificado and its writes. Parameter SEQUENCIAL_ROMANEIO.
QString SqlCertificados();
QString SqlInsereCertificado();
QString SqlAlteraCertificado();
QString SqlExcluiCertificado();

// Q_RomaneioTransbordo. Parameter SEQUENCIAL_ROMANEIO: the load's
// transshipment manifests, newest first, with the names they refer to.
QString SqlRomaneiosTransbordo();

} // namespace romaneio
