// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "about/osinfo.h"

#include <QByteArray>
#include <QString>

// The computer as Windows describes it: registry values, the security token,
// the system folders and the version resources of files. Nothing is kept
// between calls; every answer reads the machine afresh. Within one call
// what has been read is shared (winapi::CollectionScope), so that a large
// registry or folder is read once per call, not once per row.
class WindowsOSInfo : public OSInfo
{
public:
    QString osName() override;
    QString country() override;
    QString language() override;
    QString localeId() override;
    QString tolvexControlVersion() override;
    QList<InfoSection> systemInformation() override;
    QList<DriverSection> installedDrivers() override;
};

// The driver file that belongs to a USB driver's information file: its name
// up to the last dot, then ".SYS" ("OvUsb.inf" gives "OvUsb.SYS"). Both
// names are in the ANSI code page, as the file search gives them.
QByteArray usbDriverFileName(const QByteArray &infName);
