/*
 * Turns a report and its pipelines into pages of placed items, moving a single cursor Y down the
 * page. Run prints the main section row by row; groups, sub-reports and totals hang on that loop,
 * and PrintBand is the one way a band reaches a page. When a body band does not fit, it closes the
 * page with its footer and opens the next one with its headers. Texts that need the number of
 * pages are filled in once the last page is closed.
 */
#include "ReportEngine.h"

#include "ReportModel.h"
#include "ReportPipeline.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

// Slack in millimetres, so that rounding in summed heights does not push a band that just fits to
// the next page.
constexpr double Epsilon = 1e-6;

ReportTextElement *Stretching(ReportElement &element)
{
    auto *text = dynamic_cast<ReportTextElement *>(&element);
    return text && text->Stretch && text->Visible ? text : nullptr;
}

// What is left of a stretching text for the next page.
struct Remainder
{
    ReportTextElement *Text;
    QStringList Lines;
};

class Generator
{
public:
    explicit Generator(Report &report) : R(report) {}

    // The hook runs before Validate, so what it changes is checked too, and calcs are reset before
    // StartPage prints the first band. PrintTime is fixed once, so all pages show the same moment.
    ReportDocument Run()
    {
        if (R.BeforePrint)
            R.BeforePrint();
        R.Validate();
        PrintTime = R.PrintTime.value_or(QDateTime::currentDateTime());
        Doc.Setup = R.Page;
        CollectCalcs();

        StartPage();
        const std::optional<MemoryPipeline> lastRow = PrintSection(R.Main, false);
        PrintBand(R.Summary, lastRow ? &*lastRow : R.Main.Pipeline, true);
        FinishPage();
        ResolvePageCounts();
        return std::move(Doc);
    }

private:
    Report &R;
    ReportDocument Doc;
    // Keyed by the section whose rows a calc adds up, which need not be the one that prints it.
    // The pointers are borrowed, so hooks must not remove a calc during the run.
    std::map<const ReportSection *, std::vector<ReportCalc *>> CalcsBySource;
    QDateTime PrintTime;
    double Y = 0;
    double BodyTop = 0;
    double BodyBottom = 0;

    void CollectCalcs()
    {
        R.ForEachBand([this](ReportBand &band, ReportSection &) {
            for (const auto &element : band.Elements()) {
                if (auto *calc = dynamic_cast<ReportCalc *>(element.get())) {
                    calc->Reset();
                    CalcsBySource[calc->Source ? calc->Source : &R.Main].push_back(calc);
                }
            }
        });
    }

    static void ResetCalcs(const ReportBand &band)
    {
        for (const auto &element : band.Elements()) {
            if (auto *calc = dynamic_cast<ReportCalc *>(element.get()))
                calc->Reset();
        }
    }

    void StartPage()
    {
        Doc.Pages.emplace_back();
        const PageSetup &page = R.Page;
        Y = page.MarginsMm.top();
        // Footer room is reserved by height alone, even when the footer is hidden. With a 297 mm
        // page, a 10 mm margin and a 15 mm footer, the body ends at 272.
        BodyBottom =
            page.PageSizeMm().height() - page.MarginsMm.bottom() - std::max(0.0, R.PageFooter.HeightMm);
        // The page's own bands are printed without a break, since a break here would come back
        // into StartPage.
        PrintBand(R.PageHeader, R.Main.Pipeline, false);
        if (Doc.PageCount() == 1)
            PrintBand(R.Title, R.Main.Pipeline, false);
        PrintBand(R.ColumnHeader, R.Main.Pipeline, false);
        BodyTop = Y;
    }

    void FinishPage()
    {
        Y = BodyBottom;
        PrintBand(R.PageFooter, R.Main.Pipeline, false);
    }

    void NewPage()
    {
        FinishPage();
        StartPage();
    }

    // Prints a band at the current position; a body band that does not fit
    // starts a new page first, unless the page is still empty.
    void PrintBand(ReportBand &band, const ReportPipeline *row, bool mayBreak)
    {
        // Decided once, before any break: BeforePrint can still hide the band, but cannot bring
        // back a hidden one.
        const bool wanted = band.HeightMm > Epsilon && band.Visible && (!band.PrintWhen || band.PrintWhen());
        // With the body ending at 272, a 5 mm band at Y 267 stays and one at 268 moves on.
        if (wanted && mayBreak && Y + Height(band, row) > BodyBottom + Epsilon && Y > BodyTop + Epsilon)
            NewPage();
        if (wanted && band.BeforePrint)
            band.BeforePrint();
        if (wanted && band.Visible) {
            Place(band, row, mayBreak);
            if (band.AfterPrint)
                band.AfterPrint();
        }
        // Also after a skipped band, so a hidden group footer still resets its calcs for the next
        // group.
        ResetCalcs(band);
    }

    ProduceContext Context(const ReportPipeline *row) const { return {Doc.PageCount(), PrintTime, row}; }

    // The band's height with its stretching texts grown to their text.
    double Height(const ReportBand &band, const ReportPipeline *row) const
    {
        double height = band.HeightMm;
        for (const auto &element : band.Elements())
            if (const ReportTextElement *text = Stretching(*element))
                height = std::max(height,
                                  text->Rect.top() + text->LinesHeightMm(text->Lines(Context(row)).size()));
        return height;
    }

    // Places the band at Y and moves Y below it. A stretching text prints the
    // lines that fit on the page (all of them outside the body) and goes on
    // at the top of the next pages.
    void Place(ReportBand &band, const ReportPipeline *row, bool inBody)
    {
        const ProduceContext context = Context(row);
        const QPointF origin(R.Page.MarginsMm.left(), Y);
        double height = band.HeightMm;
        std::vector<Remainder> rest;
        for (const auto &element : band.Elements()) {
            // Also for a hidden element, so that code can show it again.
            if (element->BeforePrint)
                element->BeforePrint();
            ReportTextElement *text = Stretching(*element);
            if (!text) {
                if (element->Visible)
                    element->Produce(context, origin, Doc.Pages.back().Items);
                continue;
            }
            const QStringList lines = text->Lines(context);
            const qsizetype fit = inBody ? LinesThatFit(*text, Y + text->Rect.top()) : lines.size();
            text->ProduceLines(lines.mid(0, fit), text->Rect.top(), origin, Doc.Pages.back().Items);
            height = std::max(height, text->Rect.top() + text->LinesHeightMm(std::min(fit, lines.size())));
            if (fit < lines.size())
                rest.push_back({text, lines.mid(fit)});
        }
        Y += height;
        // Each pass puts the leftovers of all texts at the same top on a fresh page, so they go on
        // level with each other. The loop ends because LinesThatFit takes at least one line from
        // each.
        while (!rest.empty()) {
            NewPage();
            const QPointF top(R.Page.MarginsMm.left(), Y);
            double used = 0;
            for (Remainder &r : rest) {
                const qsizetype fit = LinesThatFit(*r.Text, Y);
                r.Text->ProduceLines(r.Lines.mid(0, fit), 0, top, Doc.Pages.back().Items);
                used = std::max(used, r.Text->LinesHeightMm(std::min(fit, r.Lines.size())));
                r.Lines = r.Lines.mid(fit);
            }
            Y += used;
            std::erase_if(rest, [](const Remainder &r) { return r.Lines.isEmpty(); });
        }
    }

    // How many lines of a text starting at `top` fit above the page footer;
    // at least one, so that a text always moves on.
    qsizetype LinesThatFit(const ReportTextElement &text, double top) const
    {
        // LinesHeightMm(0) is the height without any line. With 22 mm left, 2 mm of that and 5 mm
        // lines, (22 - 2) / 5 gives 4; a negative result becomes 1 below.
        const double room = (BodyBottom - top - text.LinesHeightMm(0) + Epsilon) / text.LineHeightMm();
        return std::max<qsizetype>(1, qsizetype(std::floor(room)));
    }

    // Field keys compare display text, so values that read the same share a group. A Key function
    // gets no row and must look up the current one itself.
    static QString KeyOf(const ReportGroup &group, const ReportPipeline &row)
    {
        return group.Key ? group.Key() : row.Value(group.FieldName).Text;
    }

    void PrintGroupFooters(ReportSection &section, std::size_t outermost, const ReportPipeline *row)
    {
        const auto &groups = section.Groups();
        // Innermost first. With 3 groups and outermost 1 it prints 2, then 1; testing before the
        // decrement keeps the unsigned index from wrapping at 0.
        for (std::size_t i = groups.size(); i-- > outermost;)
            PrintBand(groups[i]->Footer, row, true);
    }

    // Returns a copy of the last row, which the footers that close the
    // section print.
    std::optional<MemoryPipeline> PrintSection(ReportSection &section, bool isSubReport)
    {
        ReportPipeline *rows = section.Pipeline;
        if (isSubReport && section.BeforeRows)
            section.BeforeRows();
        if (rows)
            rows->First();
        const bool empty = !rows || rows->Eof();
        if (isSubReport && empty && !section.PrintWhenEmpty)
            return std::nullopt;

        PrintBand(section.Header, rows, true);
        const auto &groups = section.Groups();
        std::vector<QString> keys(groups.size());
        std::optional<MemoryPipeline> last;
        for (; rows && !rows->Eof(); rows->Next()) {
            // Index of the outermost group whose key differs; groups.size() means none. Going from
            // keys (A, 1) to (B, 1) gives 0, so the inner group closes and reopens although its
            // key is the same.
            std::size_t changed = groups.size();
            for (std::size_t i = 0; i < groups.size() && changed == groups.size(); ++i) {
                if (!last || KeyOf(*groups[i], *rows) != keys[i])
                    changed = i;
            }
            if (last && changed < groups.size())
                PrintGroupFooters(section, changed, &*last);
            for (std::size_t i = changed; i < groups.size(); ++i) {
                keys[i] = KeyOf(*groups[i], *rows);
                if (last && groups[i]->StartNewPage && Y > BodyTop + Epsilon)
                    NewPage();
                PrintBand(groups[i]->Header, rows, true);
            }
            // The detail prints before its row is added up. If it moves to a new page, the old
            // page's footer totals only the rows above it.
            PrintBand(section.Detail, rows, true);
            for (ReportCalc *calc : CalcsBySource[&section])
                calc->Accumulate(*rows);
            for (const auto &sub : section.SubReports())
                PrintSection(*sub, true);
            // Taken before Next, because the footers print once the pipeline has moved on.
            // Sub-reports must leave this pipeline on its row.
            last = MemoryPipeline::Snapshot(*rows);
        }
        if (last)
            PrintGroupFooters(section, 0, &*last);
        PrintBand(section.Footer, last ? &*last : rows, true);
        return last;
    }

    void ResolvePageCounts()
    {
        const int count = Doc.PageCount();
        for (auto &page : Doc.Pages) {
            for (auto &item : page.Items) {
                if (auto *text = std::get_if<TextItem>(&item); text && text->Deferred) {
                    text->Text = text->Deferred(count);
                    text->Deferred = nullptr;
                }
            }
        }
    }
};

} // namespace

QStringList ReportPage::Texts() const
{
    QStringList texts;
    for (const auto &item : Items) {
        if (const auto *text = std::get_if<TextItem>(&item))
            texts.append(text->Text);
    }
    return texts;
}

ReportDocument GenerateReport(Report &report)
{
    return Generator(report).Run();
}
