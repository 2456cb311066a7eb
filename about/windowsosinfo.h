// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "about/osinfo.h"
#include "about/platform/winapi.h"

#include <QString>
#include <QStringList>

// The computer as Windows describes it: registry values, the security token,
// the system folders and the version resources of files. Nothing is kept
// between calls; every answer reads the machine afresh.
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

// --- Registry -----------------------------------------------------------------

// A registry read: the registry's own status (0 for success) and the value,
// which keeps the default the caller gave whenever the read fails.
struct RegistryText
{
    winapi::Long status = winapi::ErrorSuccess;
    QString text;
};

struct RegistryNumber
{
    winapi::Long status = winapi::ErrorSuccess;
    quint32 number = 0;
};

// A text of up to 511 bytes and its terminating zero, decoded as UTF-8. An
// empty valueName reads the key's default value.
RegistryText readRegistryText(winapi::RegRoot root, const QString &subKeyPath,
                              const QString &valueName, const QString &defaultText);

// Up to four bytes, little-endian; missing high bytes read as zero.
RegistryNumber readRegistryNumber(winapi::RegRoot root, const QString &subKeyPath,
                                  const QString &valueName, quint32 defaultNumber);

// --- Files and their versions -------------------------------------------------

// The version resource of one file. fileVersion is "---" when the file or its
// resource cannot be read; every other field is then empty.
struct FileVersionRecord
{
    QString comments;
    QString companyName;
    QString fileDescription;
    QString fileVersion;
    QString internalName;
    QString legalCopyright;
    QString legalTrademarks;
    QString originalFileName;
    QString productName;
    QString productVersion;
    QString privateBuild;
    QString specialBuild;
    QString label;
};

FileVersionRecord readFileVersion(const QString &path);

// "<original file name> (Version <file version>)"
QString driverLine(const FileVersionRecord &record);

// The Windows system folder and the Windows folder, without a trailing
// backslash; empty if the system does not say.
QString systemDirectory();
QString windowsDirectory();

// The driver lines of the files matching directory + pattern (the pattern
// starts with a backslash), in the order the search finds them.
QStringList listDriverFiles(const QString &directory, const QString &pattern);

// The driver file that belongs to a USB driver's information file: its name
// up to the last dot, then ".SYS" ("OvUsb.inf" gives "OvUsb.SYS").
QString usbDriverFileName(const QString &infName);

// The VXIplug&play framework's library folder, or "---".
QString vxiPnpBinPath();

// The file version of the GPIB library, else of the SICL library.
QString ieeeDriverVersion();

// --- The system and the user ---------------------------------------------------

// Windows' installation date as ctime writes it in local time, or "---".
QString installationDate();

// "Yes" or "No" for membership in the Administrators group.
QString administratorRights();
