#pragma once

// Statement texts of the load-manifest windows.

#include <QString>

namespace romaneio {

// Q_Romaneio. Parameters CODIGO_EMPRESA, DATA_INICIAL and DATA_FINAL (days),
// SEQUENCIAL_ROMANEIO (0: every number), SITUACAO ("A", "C"): the company's
// manifests of the period, transshipment manifests never, newest first,
// with the names they refer to and the states the list colours by.
QString SqlRomaneio();
// Upd_Romaneio's statements. The insert leaves out the container and agency
// seal, which only a stored manifest's save copies; both store an empty
// LIBERADO or EXPEDIDO as 0.
QString SqlInsereRomaneio();
QString SqlAlteraRomaneio();
QString SqlExcluiRomaneio();
// The next manifest key, as column SEQUENCE.
QString SqlProximoRomaneio();
// Parameter CODIGO_EMPRESA: the company's default freight modality.
QString SqlFretePadrao();
// Q_Empresa: the companies the user may see with their sales parameters,
// by name.
QString SqlEmpresa();
// Parameters CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL: the search of a
// manifest number, "Código" and "Observação".
QString SqlPesquisaRomaneio();
// Parameter SEQUENCIAL_TRANSPORTADORA: the carrier's RAZAO_SOCIAL and
// GERAR_CONHECIMENTO_TRANSPORTE.
QString SqlTransportadora();
// Parameter SEQUENCIAL_ROMANEIO: CODIGO_EMPRESA, DATA and SITUACAO of a
// manifest the list can show (no transshipment manifest).
QString SqlRomaneioListavel();

} // namespace romaneio
