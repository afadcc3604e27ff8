#pragma once

// Statement texts of the checkout API connection: the integration
// catalogue and its call log.

#include <QString>

namespace checkoutapi {

// The API row of :id_integracao_api, its URL without one trailing "/" and
// its credentials and token trimmed.
QString SqlDadosApi();
// The first resource of :id_integracao_api whose name is :nome_recurso, in
// any case.
QString SqlIntegracaoRecurso();
// Its update after a logged call: the time of the call and its outcome.
QString SqlAtualizaRecurso();
// Log rows needing attention of one call (opened only to add a row), and
// the insert of a new one.
QString SqlIntegracaoLog();
QString SqlInsereLog();
// The log row's three large texts.
QString SqlAtualizaTextosLog();
// The REST path (STORED_PROCEDURE) of the resource :nome_recurso of
// :id_integracao_api, in any case, when the API has an address: no row when
// the resource is not enabled.
QString SqlRecursoHabilitado();

// The sequence of the log rows' keys.
inline const QString SequenciaLog = QStringLiteral("telvo_mat.sq_integracao_log");

} // namespace checkoutapi
