// SPDX-License-Identifier: Apache-2.0
#include "shownvalue.h"

#include "core/profile.h"
#include "core/valuetext.h"

QString unitLabel(const Profile &profile, Quantity quantity)
{
    return ::unitLabel(quantity, profile.record(quantity).unit);
}

double shownValue(const Profile &profile, Quantity quantity, double baseValue)
{
    return displayValue(describe(quantity).kind, profile.record(quantity).unit, baseValue);
}

QString shownText(const Profile &profile, Quantity quantity, double baseValue)
{
    return writeValue(shownValue(profile, quantity, baseValue)) + QLatin1Char(' ')
        + unitLabel(profile, quantity);
}

QString figureText(double value, const QString &unit)
{
    // A percentage or a margin in decibels is a plain figure: with a prefix
    // ("318.310m %", "282.738m dB") it would read as something else.
    return QString::number(value, 'f', 3) + QLatin1Char(' ') + unit;
}
