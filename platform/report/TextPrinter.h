#pragma once

#include "ReportDocument.h"

#include <QString>
#include <QStringList>

#include <vector>

// Pages of a text-mode print: fixed columns and lines, as a dot-matrix
// printer takes them (10 characters and 6 lines to the inch). Each page is
// its lines, padded to the width, so the print reads as plain text.
struct TextDocument
{
    QString Title;
    int Columns = 80;
    int LinesPerPage = 33;
    std::vector<QStringList> Pages;

    int PageCount() const { return int(Pages.size()); }
    // One page's lines with their trailing blanks removed, joined by "\n".
    QString PageText(int pageIndex) const;
    // Every page, each ended by a form feed, for a text file.
    QString Text() const;
};

// A text-mode print job: Abrir starts it on an empty page, the writes place
// text at a line and column (both from 1) of the current page, Novapagina
// starts the next page and Fechar ends the job. A text that runs past the
// last column is cut there; accented letters print without their accents,
// and characters a dot-matrix printer lacks as "?". A line outside the page
// throws ReportError, since it would print on another page.
class TextPrinter
{
public:
    int Columns = 80;
    int LinesPerPage = 33;
    QString Title;

    void Abrir();
    // Left-aligned from `coluna`.
    void Imp(int linha, int coluna, const QString &texto);
    // Right-aligned, ending at `colunaFinal`.
    void ImpD(int linha, int colunaFinal, const QString &texto);
    // A rule of "-" from `colunaInicial` to `colunaFinal`.
    void LinhaH(int linha, int colunaInicial, int colunaFinal);
    void Novapagina();
    // Ends the job; a last page left empty is dropped.
    void Fechar();

    bool Aberto() const { return Open; }
    const TextDocument &Document() const { return Doc; }

private:
    void Write(int linha, int coluna, const QString &texto);

    TextDocument Doc;
    bool Open = false;
};

// The text as a dot-matrix printer's character set has it: accents and
// cedillas dropped, what is left outside printable ASCII as "?".
QString TransliteraTexto(const QString &texto);

// The pages laid out for painting: monospaced, 10 characters and 6 lines to
// the inch on paper of the job's size, so the report renderer prints, shows
// and writes them as PDF like any report.
ReportDocument TextPagesAsReport(const TextDocument &document);

// Writes Text() to a file (Latin-1, as the printer takes it). The file
// appears only when complete; throws ReportError when it cannot be written.
void WriteTextFile(const TextDocument &document, const QString &path);
