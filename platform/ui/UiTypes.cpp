#include "UiTypes.h"

#include <QKeySequence>

#include <array>

namespace {

// The classic desktop's system colours, by system colour index.
constexpr std::array<QRgb, 25> SystemColours = {
    0xC8C8C8, // scroll bar
    0x000000, // background
    0x99B4D1, // active caption
    0xBFCDDB, // inactive caption
    0xF0F0F0, // menu
    0xFFFFFF, // window
    0x646464, // window frame
    0x000000, // menu text
    0x000000, // window text
    0x000000, // caption text
    0xB4B4B4, // active border
    0xF4F7FC, // inactive border
    0xABABAB, // app workspace
    0x0078D7, // highlight
    0xFFFFFF, // highlight text
    0xF0F0F0, // button face
    0xA0A0A0, // button shadow
    0x6D6D6D, // grey text
    0x000000, // button text
    0x434E54, // inactive caption text
    0xFFFFFF, // button highlight
    0x696969, // 3D dark shadow
    0xE3E3E3, // 3D light
    0x000000, // info text
    0xFFFFE1, // info background
};

int NormalisedKey(int key)
{
    return key == Qt::Key_Enter ? Qt::Key_Return : key;
}

} // namespace

QColor ToQColor(TColor color)
{
    if (color == clDefault || color == clNone)
        return {};
    if ((color & 0xFF000000u) == 0xFF000000u) {
        const auto index = color & 0xFFu;
        return index < SystemColours.size() ? QColor::fromRgb(SystemColours[index]) : QColor(Qt::black);
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TColor FromQColor(const QColor &color)
{
    return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}

TShortCut ShortCut(int key, TShiftState shift)
{
    return NormalisedKey(key) | int(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

TShortCut TextToShortCut(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QStringLiteral("Enter"), QStringLiteral("Return"), Qt::CaseInsensitive);
    const QKeySequence seq = QKeySequence::fromString(t, QKeySequence::PortableText);
    if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown)
        return 0;
    return ShortCut(seq[0].key(), seq[0].keyboardModifiers());
}

QString ShortCutToText(TShortCut shortCut)
{
    if (shortCut == 0)
        return {};
    QString text = QKeySequence(shortCut).toString(QKeySequence::PortableText);
    text.replace(QStringLiteral("Return"), QStringLiteral("Enter"));
    return text;
}
