#pragma once

#include <QGlyphRun>
#include <QRawFont>

#include <array>
#include <optional>

class QFont;
class QPaintDevice;
class QRectF;
class QString;

// Single lines of printable ASCII in a fixed-pitch font, placed as Qt's text
// layout places them (left-aligned, centred or at the top or bottom of their
// rectangle) but as one glyph run with the blanks left out. Text-mode pages
// are full of such lines: the layout would shape and break every one, and
// the PDF engine writes each glyph it is given, blanks too.
class FixedPitchText
{
public:
    // Nothing when the font is proportional on the device, lacks a printable
    // ASCII glyph or is decorated, spaced or cased by the layout.
    static std::optional<FixedPitchText> For(const QFont &font, QPaintDevice *device);

    // Whether `text` in `alignment` is a line this class paints like the layout.
    static bool Covers(const QString &text, Qt::Alignment alignment);

    QGlyphRun Line(const QRectF &rect, Qt::Alignment alignment, const QString &text) const;

private:
    static constexpr char16_t First = u' ';
    static constexpr char16_t Last = u'~';

    QRawFont Raw;
    std::array<quint32, Last - First + 1> Glyphs{};
    double Advance = 0;
    double Ascent = 0;
    double Height = 0;
};
