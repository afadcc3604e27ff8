#pragma once

// The XML Schema values of the SOAP messages that no plain C++ type carries
// faithfully: a date-time kept as it was read or built (fraction and zone
// told apart from a zone-less one), a decimal kept as its validated text
// (never through a double, so "12.50" stays "12.50"), an anyType value with
// its XSD type, and a piece of raw XML.

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace soap {

class XsDateTime
{
public:
    // The lexical form of xs:dateTime ("2024-05-22T08:00:00", optionally a
    // fraction and "Z" or an offset); none when `text` is not one.
    static std::optional<XsDateTime> Parse(QStringView text);
    // A UTC date-time ends in "Z", one with an offset carries it; a local
    // one carries no zone. Milliseconds are written when not zero.
    static XsDateTime FromDateTime(const QDateTime &value);

    const QString &Text() const { return Text_; }
    bool HasZone() const { return HasZone_; }
    // The moment told: with its offset, or as local time without a zone.
    QDateTime ToDateTime() const;

    friend bool operator==(const XsDateTime &a, const XsDateTime &b) { return a.Text_ == b.Text_; }

private:
    XsDateTime(QString text, bool hasZone) : Text_(std::move(text)), HasZone_(hasZone) {}

    QString Text_;
    bool HasZone_ = false;
};

class XsDecimal
{
public:
    // An optional sign, digits and an optional fraction ("12.50", "-0.5",
    // ".5", "7."); none for anything else (exponents, spaces, commas).
    static std::optional<XsDecimal> Parse(QStringView text);
    // `value` with `decimals` digits after the point, rounded.
    static XsDecimal FromDouble(double value, int decimals);

    const QString &Text() const { return Text_; }
    double ToDouble() const { return Text_.toDouble(); }

    friend bool operator==(const XsDecimal &a, const XsDecimal &b) { return a.Text_ == b.Text_; }

private:
    explicit XsDecimal(QString text) : Text_(std::move(text)) {}

    QString Text_;
};

// An anyType value: its text and its XSD type's local name ("string",
// "int", "decimal"...), written as xsi:type="xsd:TYPE". Without a type the
// value is empty and written as nil.
struct AnyValue
{
    QString xsdType;
    QString text;

    bool IsEmpty() const { return xsdType.isEmpty(); }
    friend bool operator==(const AnyValue &, const AnyValue &) = default;
};

// A piece of XML carried as it stands: elements with their own namespace
// declarations, written into the holder's element and read back from it.
struct RawXml
{
    QString xml;

    friend bool operator==(const RawXml &, const RawXml &) = default;
};

} // namespace soap
