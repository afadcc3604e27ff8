#pragma once

// The shared routines business windows use on their controls and datasets:
// editable and read-only looks, focus through tab sheets, refreshing a
// query in place, whether the current record holds changes, the workstation
// name and temporary folder, the export of a grid to a spreadsheet file and
// the per-user check-box preferences.

#include "Variant.h"

#include <QByteArray>
#include <QString>

class TControl;
class TGroupBox;
class TQuery;
class TWinControl;
class TcxGrid;

// Switches the container's controls (and those of containers inside it) on
// or off: plain and data-aware edits become read-only instead of disabled;
// other edits, buttons, boxes, date edits, lookup combos and grids are
// disabled; anything else is left alone.
void HabilitaControles(TWinControl *container, bool enabled);
// Gives the controls directly in the container (and in containers of more
// than one control) the editable look (mode 1) or the read-only look.
void ModoEdicaoControles(TWinControl *container, int mode);
// The editable or read-only look of one edit-type control; acts only on the
// exact classes of the kit's edits, memos, date edits and combos.
void ModoEdicaoControle(TControl *control, bool editable);
// Makes the control visible and focused, activating the tab sheets on the
// way from its window.
void FocaControle(TWinControl *control);

// Reopens the query and goes back to the record at the same position when
// there still is one.
void AtualizaMantendoPosicao(TQuery *&query);
// Whether the current record differs from what is stored: a modified large
// object, in edit a field whose text changed, in insert a field not null.
bool RegistroAlterado(TQuery *query);

Variant IIfVariant(const Variant &condition, const Variant &valueIfTrue, const Variant &valueIfFalse);
// The amount without its fraction, plus 1 when the dropped fraction (in
// ten-thousandths) is 5000 or more: 2.5 -> 3, 2.4999 -> 2, -2.5 -> -2.
// The amount is taken as a currency value, to four decimals.
std::int64_t ArredondaMoeda(double amount);

// The terminal-server client's name (ClientName) when it is a real one,
// else the computer's name; in upper case.
QString NomeEstacao();
// The temporary folder, with its final separator.
QString PastaTemporaria();
// The text in the Windows ANSI code page (1252: Latin-1 apart from
// 0x80..0x9F) of the module's text files; "?" for what it cannot hold.
QByteArray ToAnsi(const QString &text);

// Asks for the spreadsheet file to write; empty = cancelled (also when the
// user refuses to replace an existing file).
QString EscolheArquivoExportacao();
// Exports every record of the grid's view to the chosen .xls or .xlsx file;
// raises "Extensão de arquivo não suportada!" for any other extension.
void ExportaGrid(TcxGrid *grid);

// Stores the ticked state of the group box's check boxes for the database
// user and the window; loading restores them (a box without a stored,
// readable value keeps its state) and leaves the preferences as
// <window>.INI in the temporary folder.
void SalvaPreferencias(const QString &form, TGroupBox *groupBox);
void CarregaPreferencias(const QString &form, TGroupBox *groupBox);

// The preferences text of the group box as it is stored.
QString TextoPreferencias(TGroupBox *groupBox);
