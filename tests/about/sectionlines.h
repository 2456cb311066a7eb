// SPDX-License-Identifier: Apache-2.0
#pragma once

// The system information and driver lists as plain lines, so that a test
// compares a whole machine's answer in one go and a failure shows the line.

#include "about/osinfo.h"

#include <QStringList>

// "[title]", then "name=value" for each row.
inline QStringList flatten(const QList<InfoSection> &sections)
{
    QStringList lines;
    for (const InfoSection &section : sections) {
        lines << QLatin1Char('[') + section.title + QLatin1Char(']');
        for (const auto &row : section.rows)
            lines << row.first + QLatin1Char('=') + row.second;
    }
    return lines;
}

// "[title]", then each line.
inline QStringList flatten(const QList<DriverSection> &sections)
{
    QStringList lines;
    for (const DriverSection &section : sections)
        lines << QLatin1Char('[') + section.title + QLatin1Char(']') << section.lines;
    return lines;
}
