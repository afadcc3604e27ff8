#pragma once

// Statement texts of a report's attachments: the tab's list with its update
// object and the dialog's insert.

#include <QString>

namespace boletim {

// Parameter ID_BOLETIM_OCORRENCIA_DEV: the report's attachments with their
// contents, oldest first.
QString SqlDocumentosDoBoletim();
// The list's update object: the note changed and the row deleted by the
// attachment's key, a row inserted with the values it holds.
QString SqlAlteraDocumento();
QString SqlExcluiDocumento();
QString SqlInsereLinhaDocumento();
// Parameters ID_BOLETIM_OCORRENCIA_ANEXOS, ID_BOLETIM_OCORRENCIA_DEV,
// NOME_ARQUIVO, ANEXOS, OBSERVACAO: one attachment, dated now and by the
// session's user.
QString SqlInsereDocumento();

} // namespace boletim
