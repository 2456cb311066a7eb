// SPDX-License-Identifier: Apache-2.0
#include "shownvalue.h"

#include "core/profile.h"
#include "core/valuetext.h"

#include <array>

QString unitLabel(const Profile &profile, Quantity quantity)
{
    // Asked for by every cell on every keystroke: the lists are made once.
    static const std::array<QStringList, quantityCount> lists = [] {
        std::array<QStringList, quantityCount> made;
        for (const QuantityDescription &d : quantities())
            made[std::size_t(d.quantity)] = unitLabels(d.quantity);
        return made;
    }();
    return lists[std::size_t(quantity)].value(int(profile.record(quantity).unit));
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
