// SPDX-License-Identifier: Apache-2.0
#include "valuetext.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>

const QString valuePattern = QStringLiteral(
    "(\\-?\\d+(?:[\\.\\,]\\d+)?(?:[Ee][+-]?\\d+)?)([kKMgGtTpPeEZmuUnNpfazy\u00B5])?");

double prefixFactor(QChar prefix)
{
    switch (prefix.unicode()) {
    case 'k': case 'K': return 1e3;
    case 'M': return 1e6;
    case 'g': case 'G': return 1e9;
    case 't': case 'T': return 1e12;
    case 'P': return 1e15;
    case 'e': case 'E': return 1e18;
    case 'Z': return 1e21;
    case 'm': return 1e-3;
    case 'u': case 'U': case 0x00B5: return 1e-6;
    case 'n': case 'N': return 1e-9;
    case 'p': return 1e-12;
    case 'f': return 1e-15;
    case 'a': return 1e-18;
    case 'z': return 1e-21;
    case 'y': return 1e-24;
    default: return 1.0;
    }
}

std::optional<double> readNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);   // QString::toDouble ignores the locale
    // An overflow fails the conversion but gives the infinity it means.
    if (ok || std::isinf(value))
        return value;
    return std::nullopt;
}

double readValue(const QString &text)
{
    // Compiled once: this runs on every keystroke.
    static const QRegularExpression pattern(valuePattern);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return 0.0;

    QString number = match.captured(1);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    double value = readNumber(number).value_or(0.0);

    const QStringRef prefix = match.capturedRef(2);
    if (prefix.size() == 1)
        value *= prefixFactor(prefix.at(0));
    return value;
}

namespace {

struct PrefixRange {
    double lower;      // inclusive
    double upper;      // exclusive
    char16_t letter;
};

// In the order they are tried; [1, 1000) is handled before.
constexpr std::array<PrefixRange, 15> prefixRanges = {{
    {1e3, 1e6, u'k'}, {1e6, 1e9, u'M'}, {1e9, 1e12, u'G'}, {1e12, 1e15, u'T'},
    {1e15, 1e18, u'P'}, {1e18, 1e21, u'E'}, {1e21, 1e24, u'Z'},
    {1e-3, 1.0, u'm'}, {1e-6, 1e-3, u'\u00B5'}, {1e-9, 1e-6, u'n'},
    {1e-12, 1e-9, u'p'}, {1e-15, 1e-12, u'f'}, {1e-18, 1e-15, u'a'},
    {1e-21, 1e-18, u'z'}, {1e-24, 1e-21, u'y'},
}};

// Fixed notation with three decimals, rounded from the double's exact value,
// independent of the C and Qt locales.
QString fixed3(double x)
{
    if (std::isnan(x))
        return QStringLiteral("nan");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    if (x == 0.0)
        x = 0.0;   // no "-0.000" for a negative zero

    // The largest double has 309 integer digits.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 3);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

} // namespace

QString writeValue(double x)
{
    if (x >= 1.0 && x < 1000.0)
        return fixed3(x);
    for (const PrefixRange &range : prefixRanges) {
        if (x >= range.lower && x < range.upper)
            return fixed3(x / prefixFactor(QChar(range.letter))) + QChar(range.letter);
    }
    return fixed3(x);
}
