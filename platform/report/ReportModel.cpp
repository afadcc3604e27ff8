/*
 * Builds and searches the tree of bands, elements, groups and sub-reports that makes up a report.
 * Sections own their groups and sub-reports, and bands own their elements, so the pointers and
 * references handed out here stay valid until the owner drops the part. ForEachBand walks the
 * whole tree, and both validation and lookup by name rest on it.
 */
#include "ReportModel.h"

#include "ReportError.h"
#include "ReportPipeline.h"

#include <algorithm>

QSizeF PageSetup::PageSizeMm() const
{
    const QSizeF portrait = QPageSize(Size).size(QPageSize::Millimeter);
    // A4 is 210 x 297 in portrait and 297 x 210 in landscape.
    return Orientation == QPageLayout::Portrait ? portrait : portrait.transposed();
}

QPageLayout PageSetup::Layout() const
{
    return QPageLayout(QPageSize(Size), Orientation, MarginsMm, QPageLayout::Millimeter);
}

ReportLabel *ReportBand::AddLabel(const QRectF &rectMm, const QString &text, const QString &name)
{
    auto *label = Add<ReportLabel>(rectMm, name);
    label->Text = text;
    return label;
}

ReportDataText *ReportBand::AddDataText(const QRectF &rectMm, const QString &field, const QString &format,
                                        const QString &name)
{
    // Without a name the element goes by its field, so Find works with the field name.
    auto *data = Add<ReportDataText>(rectMm, name.isEmpty() ? field : name);
    data->FieldName = field;
    data->DisplayFormat = format;
    return data;
}

ReportElement *ReportBand::Find(const QString &name) const
{
    for (const auto &element : Items) {
        if (element->Name.compare(name, Qt::CaseInsensitive) == 0)
            return element.get();
    }
    return nullptr;
}

// Matches by address and destroys the element, so no pointer to it may be used afterwards.
bool ReportBand::Remove(const ReportElement *element)
{
    const auto it =
        std::find_if(Items.begin(), Items.end(), [&](const auto &e) { return e.get() == element; });
    if (it == Items.end())
        return false;
    Items.erase(it);
    return true;
}

double ReportBand::RightmostEdge() const
{
    double edge = 0;
    for (const auto &element : Items)
        edge = std::max(edge, element->Rect.right());
    return edge;
}

// Groups nest in the order they are added, the first one outermost.
ReportGroup &ReportSection::AddGroup(const QString &fieldName)
{
    GroupList.push_back(std::make_unique<ReportGroup>(fieldName));
    return *GroupList.back();
}

ReportSection &ReportSection::AddSubReport(ReportPipeline *pipeline)
{
    SubList.push_back(std::make_unique<ReportSection>(pipeline));
    return *SubList.back();
}

void ReportSection::ForEachBand(const std::function<void(ReportBand &, ReportSection &)> &visit)
{
    visit(Header, *this);
    for (auto &group : GroupList)
        visit(group->Header, *this);
    visit(Detail, *this);
    for (auto &sub : SubList)
        sub->ForEachBand(visit);
    // Group footers come outermost first here, the reverse of their print order.
    for (auto &group : GroupList)
        visit(group->Footer, *this);
    visit(Footer, *this);
}

void Report::ForEachBand(const std::function<void(ReportBand &, ReportSection &)> &visit)
{
    visit(PageHeader, Main);
    visit(Title, Main);
    visit(ColumnHeader, Main);
    Main.ForEachBand(visit);
    visit(Summary, Main);
    visit(PageFooter, Main);
}

namespace {

void CheckGroups(const ReportSection &section)
{
    for (const auto &group : section.Groups()) {
        // A Key function replaces the field, so there is nothing to look up. During generation
        // this runs before any BeforeRows hook, so sub-report pipelines must know their fields by
        // then.
        if (group->Key || !section.Pipeline || section.Pipeline->FieldExists(group->FieldName))
            continue;
        throw ReportError(QString("Campo \"%1\" do grupo não encontrado em \"%2\".")
                              .arg(group->FieldName, section.Pipeline->Name()));
    }
    for (const auto &sub : section.SubReports())
        CheckGroups(*sub);
}

} // namespace

void Report::Validate()
{
    CheckGroups(Main);
    ForEachBand([](ReportBand &band, ReportSection &section) {
        for (const auto &element : band.Elements()) {
            // A calc with a Source reads that section's rows, so its field is looked up there and
            // not in the section that prints it.
            if (auto *calc = dynamic_cast<ReportCalc *>(element.get()); calc && calc->Source)
                calc->Check(calc->Source->Pipeline);
            else
                element->Check(section.Pipeline);
        }
    });
}

ReportElement *Report::FindElement(const QString &name)
{
    ReportElement *found = nullptr;
    ForEachBand([&](ReportBand &band, ReportSection &) {
        // The walk cannot stop early, so this test keeps the first match in visiting order.
        if (!found)
            found = band.Find(name);
    });
    return found;
}
