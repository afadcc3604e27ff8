/*
 * Turns the elements of a band into page items in millimetres, reading values from the pipeline's
 * current row. Produce shifts an element's Rect by the band's origin and appends the result to the
 * page. A stretching text goes another way: Lines breaks it, LinesHeightMm tells the room it
 * takes, and ProduceLines prints the lines chosen for one page. Check reports missing fields by
 * exception. ReportCalc also keeps state between rows, through Accumulate and Reset.
 */
#include "ReportElements.h"

#include "Formatting.h"
#include "ReportError.h"
#include "ReportPipeline.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QTextLayout>

#include <algorithm>

namespace {

// Texts are measured at a fine resolution, a little narrower than they are,
// so that lines that fit here fit on the screen and on paper too.
constexpr double MeasureDpi = 1200;
constexpr double MeasureDotsPerMm = MeasureDpi / 25.4;
constexpr double WidthRoom = 0.97;

// The single pixel is never drawn on; the image exists only to give fonts a resolution of 1200
// dots per inch. It is built on first use and shared by all measuring, so line breaks and line
// heights agree.
const QPaintDevice *MeasureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(MeasureDotsPerMm * 1000);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// A laid-out line includes the blanks and the separator that ended it. A blank line becomes an
// empty string but keeps its place in the list.
QString WithoutTrailingSpace(QString line)
{
    while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator))
        line.chop(1);
    return line;
}

// An element's own pipeline wins over that of the band.
const ReportPipeline *Choose(const ReportPipeline *own, const ReportPipeline *fallback)
{
    return own ? own : fallback;
}

void CheckField(const ReportPipeline *pipeline, const QString &field, const QString &element)
{
    // An element without a field needs no pipeline, such as an image with a fixed picture.
    if (field.isEmpty())
        return;
    if (!pipeline)
        throw ReportError(
            QString("O elemento \"%1\" usa o campo \"%2\" sem uma fonte de dados.").arg(element, field));
    if (!pipeline->FieldExists(field))
        throw ReportError(QString("Campo \"%1\" não encontrado em \"%2\" (elemento \"%3\").")
                              .arg(field, pipeline->Name(), element));
}

// A mask applies to numbers and dates only; other kinds print their ready text even when a mask is
// set.
QString FormatValue(const ReportValue &value, const QString &format)
{
    if (format.isEmpty())
        return value.Text;
    switch (value.Type) {
    case ReportValue::Kind::Number:
        return FormatFloat(format, value.Number);
    case ReportValue::Kind::Date:
        return FormatDateTime(format, value.Date);
    default:
        return value.Text;
    }
}

} // namespace

void ReportElement::Check(const ReportPipeline *) const {}

void ReportTextElement::Produce(const ProduceContext &context, QPointF origin, std::vector<PageItem> &out)
{
    out.push_back(MakeItem(origin, TextFor(context)));
}

TextItem ReportTextElement::MakeItem(QPointF origin, const QString &text) const
{
    TextItem item;
    item.Rect = Rect.translated(origin);
    item.Text = text;
    item.Font = Font;
    item.Alignment = Alignment;
    item.WordWrap = WordWrap;
    item.Color = Color;
    return item;
}

QStringList ReportTextElement::Lines(const ProduceContext &context) const
{
    QString text = TextFor(context);
    // The pair goes first, or each "\r\n" would become two breaks. QTextLayout starts a new line
    // at a line separator, not at "\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, Font, MeasureDevice());
    QTextOption option;
    // A word wider than the element is cut instead of running past its edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // A text 50 mm wide is broken at about 2291 dots instead of 2362.
    const double width = Rect.width() * MeasureDotsPerMm * WidthRoom;
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line's start and length are read, since it decides
        // where the line ends.
        line.setLineWidth(width);
        lines << WithoutTrailingSpace(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

double ReportTextElement::LineHeightMm() const
{
    return QFontMetricsF(Font, MeasureDevice()).lineSpacing() / MeasureDotsPerMm;
}

double ReportTextElement::LinesHeightMm(qsizetype count) const
{
    const double line = LineHeightMm();
    // The first term centres one line in Rect, and never goes below zero. With a height of 6 and
    // lines of 4, three lines take 1 + 12 = 13 mm; a count of 0 gives just the offset.
    return std::max(0.0, (Rect.height() - line) / 2) + count * line;
}

void ReportTextElement::ProduceLines(const QStringList &lines, double topMm, QPointF origin,
                                     std::vector<PageItem> &out) const
{
    TextItem item = MakeItem(origin, lines.join(QLatin1Char('\n')));
    const double line = LineHeightMm();
    // Only the horizontal place comes from Rect; topMm sets the vertical one, so the rest of a
    // text can start at the top of another page.
    item.Rect =
        QRectF(Rect.left(), topMm + LinesHeightMm(0), Rect.width(), lines.size() * line).translated(origin);
    item.Alignment = (Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    // The lines are already broken, and wrapping again on the device could change their number.
    item.WordWrap = false;
    item.LineHeightMm = line;
    out.push_back(std::move(item));
}

void ReportDataText::Check(const ReportPipeline *defaultPipeline) const
{
    CheckField(Choose(Pipeline, defaultPipeline), FieldName, Name);
}

QString ReportDataText::TextFor(const ProduceContext &context) const
{
    const ReportPipeline *source = Choose(Pipeline, context.Pipeline);
    // Without a pipeline the text prints empty.
    return source ? FormatValue(source->Value(FieldName), DisplayFormat) : QString();
}

void ReportSystemText::Produce(const ProduceContext &context, QPointF origin, std::vector<PageItem> &out)
{
    TextItem item = MakeItem(origin, TextFor(context));
    if (Kind == SystemVariable::PageCount || Kind == SystemVariable::PageNumberOfCount) {
        const int page = context.PageNumber;
        const SystemVariable kind = Kind;
        const QString pattern = DisplayFormat.isEmpty() ? QString("%1/%2") : DisplayFormat;
        // Captures copies, because it runs once all pages exist, when this context is gone. Page 3
        // of 12 gives "3/12" by default.
        item.Deferred = [page, kind, pattern](int count) {
            return kind == SystemVariable::PageCount ? QString::number(count) : pattern.arg(page).arg(count);
        };
    }
    out.push_back(std::move(item));
}

QString ReportSystemText::TextFor(const ProduceContext &context) const
{
    const TDateTime moment = TDateTime::FromQDateTime(context.PrintTime);
    auto dated = [&](const char *fallback) {
        return FormatDateTime(DisplayFormat.isEmpty() ? QString(fallback) : DisplayFormat, moment);
    };
    switch (Kind) {
    case SystemVariable::PageNumber:
        return QString::number(context.PageNumber);
    case SystemVariable::PrintDate:
        return dated("dd/mm/yyyy");
    case SystemVariable::PrintTime:
        return dated("hh:nn:ss");
    case SystemVariable::PrintDateTime:
        return dated("dd/mm/yyyy hh:nn:ss");
    // The count is not known yet, so the text stays empty until Deferred fills it.
    case SystemVariable::PageCount:
    case SystemVariable::PageNumberOfCount:
        break;
    }
    return {};
}

void ReportCalc::Check(const ReportPipeline *defaultPipeline) const
{
    // A count may go without a field, as it then counts rows.
    if (Kind == CalcKind::Sum && FieldName.isEmpty())
        throw ReportError(QString("A soma \"%1\" não tem campo.").arg(Name));
    CheckField(defaultPipeline, FieldName, Name);
}

// Over the values 10, null and 5 a sum gives 15, a count with the field 2 and a count without one
// 3. The null test comes before the type test, so an empty value never raises the error.
void ReportCalc::Accumulate(const ReportPipeline &row)
{
    if (Kind == CalcKind::Count) {
        if (FieldName.isEmpty() || !row.Value(FieldName).IsNull())
            ++Count;
        return;
    }
    const ReportValue value = row.Value(FieldName);
    if (value.IsNull())
        return;
    if (value.Type != ReportValue::Kind::Number)
        throw ReportError(QString("O campo \"%1\" da soma \"%2\" não é numérico.").arg(FieldName, Name));
    Total += value.Number;
}

void ReportCalc::Reset()
{
    Total = 0.0;
    Count = 0;
}

// Printing leaves the total as it is; only Reset starts a new one.
QString ReportCalc::TextFor(const ProduceContext &) const
{
    return FormatFloat(DisplayFormat, Result());
}

void ReportImage::Produce(const ProduceContext &context, QPointF origin, std::vector<PageItem> &out)
{
    QImage image = Picture;
    // A set field replaces Picture altogether, with no return to it when the field is empty. Bytes
    // that cannot be decoded give a null image, which prints nothing.
    if (!FieldName.isEmpty()) {
        const ReportPipeline *source = Choose(Pipeline, context.Pipeline);
        image = source ? QImage::fromData(source->Value(FieldName).Bytes) : QImage();
    }
    if (image.isNull())
        return;
    out.push_back(ImageItem{Rect.translated(origin), image, KeepAspect});
}

void ReportImage::Check(const ReportPipeline *defaultPipeline) const
{
    CheckField(Choose(Pipeline, defaultPipeline), FieldName, Name);
}

void ReportImage::LoadPicture(const QString &path)
{
    QImageReader reader(path);
    // Read into a local first, so a failure leaves the earlier Picture in place.
    QImage image = reader.read();
    if (image.isNull())
        throw ReportError(
            QString("Não foi possível ler a imagem \"%1\": %2").arg(path, reader.errorString()));
    Picture = image;
}

void ReportLine::Produce(const ProduceContext &, QPointF origin, std::vector<PageItem> &out)
{
    const QRectF r = Rect.translated(origin);
    // A horizontal line ignores Rect's height and a vertical one its width. Rect (0, 2, 50, 0) at
    // origin (10, 20) runs from (10, 22) to (60, 22).
    const QPointF to = Orientation == Qt::Horizontal ? r.topRight() : r.bottomLeft();
    out.push_back(LineItem{r.topLeft(), to, WidthMm, Color});
}

void ReportShape::Produce(const ProduceContext &, QPointF origin, std::vector<PageItem> &out)
{
    out.push_back(ShapeItem{Rect.translated(origin), Kind, PenWidthMm, PenColor, Fill});
}
