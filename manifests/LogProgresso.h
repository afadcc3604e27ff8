#pragma once

// The progress log of the record window's trip-monitoring and traceability
// tabs: one line per step, black for progress, green for success, red for
// failure, coloured lines in bold.

#include "UiTypes.h"

#include <QString>

#include <exception>

class TRichEdit;

namespace romaneio {

// Appends `texto` as a new line in `cor` (bold unless black), scrolls to it,
// focuses the log when it can take the focus, and lets pending events run,
// which paint it and let the progress timer's lines show while an action
// blocks the window.
void AdicionaLinhaLog(TRichEdit &log, const QString &texto, TColor cor = clBlack);

// What an error caught by an action says, as its log line shows it.
QString TextoDoErro(const std::exception &erro);

// Empties the log; the next line is its first.
void LimpaLog(TRichEdit &log);

} // namespace romaneio
