// SPDX-License-Identifier: Apache-2.0
#pragma once

// The system information and driver lists as plain lines, so that a test
// compares a whole machine's answer in one go and a failure shows the line,
// and single values picked out of them.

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

// The value of the first row called name in the section called title.
inline QString valueOf(const QList<InfoSection> &sections, const QString &title,
                       const QString &name)
{
    for (const InfoSection &section : sections) {
        if (section.title != title)
            continue;
        for (const auto &row : section.rows) {
            if (row.first == name)
                return row.second;
        }
    }
    return QStringLiteral("(no such row)");
}

// The three driver lists of a machine without any of the drivers, flattened.
inline QStringList noDrivers()
{
    return {"[Installed O&V VXI PnP drivers]", "No VXI driver found",
            "[Installed O&V IVI drivers]", "No IVI driver found",
            "[Installed O&V USB drivers]", "No USB driver found"};
}
