#pragma once

#include <QString>

class TQuery;

// Sorts a query by one field the way a click on a grid title does: the text
// from the last line holding "/* Clausula ORDER BY */" (the first line
// excepted) to the end goes away; when there was none, "/* Clausula WHERE */"
// is added first; then "/* Clausula ORDER BY */" and an ascending ORDER BY
// on the field name in double quotes (inner quotes doubled). The query is
// opened under the hourglass, which goes back in every case.
void OrdenaPorCampo(TQuery &query, const QString &fieldName);
