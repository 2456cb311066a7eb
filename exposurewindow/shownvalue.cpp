// SPDX-License-Identifier: Apache-2.0
#include "shownvalue.h"

#include "core/profile.h"
#include "core/valuetext.h"

QString unitLabel(const Profile &profile, Quantity quantity)
{
    return unitLabels(quantity).value(int(profile.record(quantity).unit));
}

double shownValue(const Profile &profile, Quantity quantity, double baseValue)
{
    return displayValue(describe(quantity).kind, profile.record(quantity).unit, baseValue);
}

QString shownText(const Profile &profile, Quantity quantity, double baseValue)
{
    return shownText(shownValue(profile, quantity, baseValue), unitLabel(profile, quantity));
}

QString shownText(double value, const QString &unit)
{
    return writeValue(value) + QLatin1Char(' ') + unit;
}
