/*
 * Builds glyph runs for plain fixed-pitch lines without going through text layout. For checks once
 * that a font on a device qualifies and keeps its glyph indexes, advance and metrics. Line then
 * places glyphs by arithmetic alone, in the units of that device. It does no checking itself, so a
 * text must pass Covers first.
 */
#include "FixedPitchText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QRectF>
#include <QString>

#include <algorithm>

namespace {

// What the layout adds to a font's glyphs: decorations, spacing, case.
bool DrawsOnlyItsGlyphs(const QFont &font)
{
    // An untouched font reports 0; 100 percent is the same spacing set explicitly.
    const bool spacedAsDesigned =
        font.letterSpacing() == 0 ||
        (font.letterSpacingType() == QFont::PercentageSpacing && font.letterSpacing() == 100);
    return !font.underline() && !font.overline() && !font.strikeOut() && spacedAsDesigned &&
           font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase;
}

} // namespace

std::optional<FixedPitchText> FixedPitchText::For(const QFont &font, QPaintDevice *device)
{
    if (!DrawsOnlyItsGlyphs(font))
        return std::nullopt;
    FixedPitchText text;
    // Advances and metrics depend on the device's resolution, so the result serves only devices
    // like this one.
    const QFont onDevice(font, device);
    text.Raw = QRawFont::fromFont(onDevice);
    if (!text.Raw.isValid())
        return std::nullopt;
    // Most fonts a report meets are proportional: two glyphs tell.
    const QList<QPointF> narrowAndWide =
        text.Raw.advancesForGlyphIndexes(text.Raw.glyphIndexesForString(QStringLiteral("iW")));
    if (narrowAndWide.size() != 2 || narrowAndWide[0] != narrowAndWide[1])
        return std::nullopt;
    QString printable;
    for (char16_t c = First; c <= Last; ++c)
        printable += QChar(c);
    const QList<quint32> glyphs = text.Raw.glyphIndexesForString(printable);
    // One glyph is needed for each of the 95 characters from space to tilde, and index 0 marks a
    // character the font lacks.
    if (glyphs.size() != qsizetype(text.Glyphs.size()) ||
        std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end())
        return std::nullopt;
    std::copy(glyphs.begin(), glyphs.end(), text.Glyphs.begin());
    const QList<QPointF> advances = text.Raw.advancesForGlyphIndexes(glyphs);
    // Line multiplies a single advance by the character's position, so one differing glyph rules
    // the font out.
    if (std::any_of(advances.begin(), advances.end(), [&](QPointF a) { return a != advances.front(); }))
        return std::nullopt;
    text.Advance = advances.front().x();
    const QFontMetricsF metrics(onDevice, device);
    text.Ascent = metrics.ascent();
    text.Height = metrics.height();
    return text;
}

// Tabs, line breaks and accented letters fall outside the range and would index past Glyphs in
// Line. An alignment without a horizontal flag is refused too, while an empty text passes.
bool FixedPitchText::Covers(const QString &text, Qt::Alignment alignment)
{
    return (alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft &&
           std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= First && c.unicode() <= Last; });
}

QGlyphRun FixedPitchText::Line(const QRectF &rect, Qt::Alignment alignment, const QString &text) const
{
    // As the layout aligns a single line: its ascent plus descent against
    // the rectangle's height.
    double offset = 0;
    if (alignment & Qt::AlignBottom)
        offset = rect.height() - Height;
    else if (alignment & Qt::AlignVCenter)
        offset = (rect.height() - Height) / 2;
    // Centred in a rectangle with top 100 and height 20, a font of height 14 and ascent 11 gets
    // offset 3 and baseline 114.
    const double baseline = rect.top() + offset + Ascent;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The skipped blank still counts in i, so in "a b" the b lands two advances from the left.
        if (text.at(i) == QLatin1Char(' '))
            continue;
        glyphs << Glyphs[text.at(i).unicode() - First];
        positions << QPointF(rect.left() + i * Advance, baseline);
    }
    QGlyphRun run;
    run.setRawFont(Raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}
