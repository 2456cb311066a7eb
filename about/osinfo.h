// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// The computer the program runs on, as the About window and the support
// report describe it. Values that cannot be had read as "---".

// A titled list of name/value rows, shown in the order they stand.
struct InfoSection
{
    QString title;
    QList<QPair<QString, QString>> rows;
};

// A titled list of driver lines.
struct DriverSection
{
    QString title;
    QStringList lines;
};

class OSInfo
{
public:
    virtual ~OSInfo() = default;

    virtual QString osName() = 0;
    virtual QString country() = 0;
    virtual QString language() = 0;
    virtual QString localeId() = 0;
    virtual QString tolvexControlVersion() = 0;
    virtual QList<InfoSection> systemInformation() = 0;
    virtual QList<DriverSection> installedDrivers() = 0;
};

// The reader for the machine the program runs on: WindowsOSInfo on Windows.
// Elsewhere LinuxOSInfo, unless WINEPREFIX names a Wine prefix: then the
// Windows installation run under Wine is what support asks about, and
// WindowsOSInfo describes it from the prefix.
std::unique_ptr<OSInfo> createOSInfo();

// The placeholder for any value that is not available.
inline QString notAvailable()
{
    return QStringLiteral("---");
}
