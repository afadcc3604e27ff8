/*
 * Builds a text-mode print as a grid of characters and turns it into plain text or a paintable
 * report. Abrir starts a new document, Novapagina appends a page of blanks, and Imp, ImpD and
 * LinhaH all go through Write, which overwrites characters on the last page. Fechar ends the job.
 * The finished document then goes to WriteTextFile or TextPagesAsReport.
 */
#include "TextPrinter.h"

#include "ReportError.h"

#include <QSaveFile>

#include <algorithm>

namespace {

constexpr double MmPorColuna = 25.4 / 10; // 10 characters to the inch
constexpr double MmPorLinha = 25.4 / 6;   // 6 lines to the inch
// A monospaced type whose advance is one column: DejaVu Sans Mono advances
// 0.602 of its size.
constexpr double PontosFonte = 72.0 / 10 / 0.602;

QString SemBrancosAoFim(const QString &linha)
{
    // Only spaces at the end go; leading ones hold the text in its column.
    qsizetype fim = linha.size();
    while (fim > 0 && linha.at(fim - 1) == QLatin1Char(' '))
        --fim;
    return linha.left(fim);
}

} // namespace

// An index outside the pages throws std::out_of_range.
QString TextDocument::PageText(int pageIndex) const
{
    QStringList linhas;
    for (const QString &linha : Pages.at(pageIndex))
        linhas << SemBrancosAoFim(linha);
    return linhas.join(QLatin1Char('\n'));
}

QString TextDocument::Text() const
{
    QString texto;
    for (int i = 0; i < PageCount(); ++i)
        texto += PageText(i) + QStringLiteral("\n\f");
    return texto;
}

QString TransliteraTexto(const QString &texto)
{
    // Most texts are plain ASCII already; only the others need decomposing.
    if (std::all_of(texto.begin(), texto.end(),
                    [](QChar c) { return c.unicode() >= 32 && c.unicode() < 127; }))
        return texto;
    QString saida;
    saida.reserve(texto.size());
    // Decomposing splits a letter from its accent, and the accent is then skipped: "ação" becomes
    // "acao". The length can change if the text came in already decomposed, so measure the result,
    // not the input. Line breaks and tabs become "?".
    for (const QChar c : texto.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        saida += c.unicode() >= 32 && c.unicode() < 127 ? c : QLatin1Char('?');
    }
    return saida;
}

// Discards the pages of an earlier job. Columns and LinesPerPage should stay unchanged until
// Fechar, since Write checks against them.
void TextPrinter::Abrir()
{
    if (Columns < 1 || LinesPerPage < 1)
        throw ReportError(QStringLiteral("Formato de página inválido: %1 colunas, %2 linhas.")
                              .arg(Columns)
                              .arg(LinesPerPage));
    Doc = TextDocument{Title, Columns, LinesPerPage, {}};
    // Must come before Novapagina, which refuses to work on a closed job.
    Open = true;
    Novapagina();
}

void TextPrinter::Novapagina()
{
    if (!Open)
        throw ReportError(QStringLiteral("A impressão não foi aberta."));
    Doc.Pages.emplace_back(LinesPerPage, QString(Columns, QLatin1Char(' ')));
}

void TextPrinter::Write(int linha, int coluna, const QString &texto)
{
    if (!Open)
        throw ReportError(QStringLiteral("A impressão não foi aberta."));
    if (linha < 1 || linha > LinesPerPage)
        throw ReportError(
            QStringLiteral("Linha %1 fora da página de %2 linhas.").arg(linha).arg(LinesPerPage));
    QString &destino = Doc.Pages.back()[linha - 1];
    const QString limpo = TransliteraTexto(texto);
    for (qsizetype i = 0; i < limpo.size(); ++i) {
        // With 80 columns, "ABCD" at column 79 puts "AB" at positions 78 and 79 and drops the
        // rest. Characters left of column 1 are dropped likewise.
        const qsizetype posicao = coluna - 1 + i;
        if (posicao >= 0 && posicao < Columns)
            destino[posicao] = limpo.at(i);
    }
}

void TextPrinter::Imp(int linha, int coluna, const QString &texto)
{
    Write(linha, coluna, texto);
}

void TextPrinter::ImpD(int linha, int colunaFinal, const QString &texto)
{
    // Measured after transliteration, as it will print: "1,50" ending at column 40 starts at 37. A
    // text too long for the space loses its beginning.
    Write(linha, colunaFinal - int(TransliteraTexto(texto).size()) + 1, texto);
}

void TextPrinter::LinhaH(int linha, int colunaInicial, int colunaFinal)
{
    // Both ends are included, so 1 to 80 gives 80 dashes; reversed ends give none.
    Write(linha, colunaInicial, QString(std::max(0, colunaFinal - colunaInicial + 1), QLatin1Char('-')));
}

void TextPrinter::Fechar()
{
    if (!Open)
        return;
    Open = false;
    const QString vazia(Columns, QLatin1Char(' '));
    // Only the last page is looked at, so blank pages in the middle stay; a job with nothing
    // written ends with no pages.
    if (!Doc.Pages.empty() && std::all_of(Doc.Pages.back().begin(), Doc.Pages.back().end(),
                                          [&](const QString &linha) { return linha == vazia; }))
        Doc.Pages.pop_back();
}

ReportDocument TextPagesAsReport(const TextDocument &document)
{
    ReportDocument report;
    // Centres the columns on a width of 210 mm: 80 columns take 203.2 mm, leaving 3.4 mm at the
    // left.
    report.Setup.MarginsMm = {(210 - document.Columns * MmPorColuna) / 2, 8, 0, 0};
    QFont fonte(QStringLiteral("DejaVu Sans Mono"));
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setPointSizeF(PontosFonte);
    // The renderer clips text to its rectangle, so the extra millimetre keeps the last character
    // whole.
    const double largura = document.Columns * MmPorColuna + 1;
    for (const QStringList &linhas : document.Pages) {
        ReportPage &pagina = report.Pages.emplace_back();
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const QString texto = SemBrancosAoFim(linhas[i]);
            // A blank line needs no item; the others are placed by their index, so the gap
            // remains.
            if (texto.isEmpty())
                continue;
            TextItem item;
            item.Rect = QRectF(report.Setup.MarginsMm.left(), report.Setup.MarginsMm.top() + i * MmPorLinha,
                               largura, MmPorLinha);
            item.Text = texto;
            item.Font = fonte;
            pagina.Items.emplace_back(std::move(item));
        }
    }
    return report;
}

void WriteTextFile(const TextDocument &document, const QString &path)
{
    QSaveFile file(path);
    // If any step fails, the file is never committed and QSaveFile discards what was written.
    if (!file.open(QIODevice::WriteOnly) || file.write(document.Text().toLatin1()) < 0 || !file.commit())
        throw ReportError(
            QString("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
}
