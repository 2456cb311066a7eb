// SPDX-License-Identifier: Apache-2.0
#include "windowsosinfo.h"

#include "about/ansitext.h"
#include "about/fileversion.h"
#include "about/inventorynames.h"
#include "about/inventorysections.h"
#include "about/platform/winapi.h"
#include "about/registry.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QStringList>
#include <QtGlobal>

#include <iterator>

using winapi::RegRoot;
namespace titles = inventory::titles;
namespace rows = inventory::rows;

namespace {

using Row = QPair<QString, QString>;

// A registry text, or "---" when it cannot be read.
QString registryText(RegRoot root, const char *subKeyPath, const char *valueName)
{
    return readRegistryText(root, QLatin1String(subKeyPath), QLatin1String(valueName),
                            notAvailable())
        .text;
}

// Directory paths come back in buffers of this size.
constexpr winapi::Uint directoryBufferSize = 255;

// The Windows system folder and the Windows folder, without a trailing
// backslash; empty if the system does not say.
QString systemDirectory()
{
    char buffer[directoryBufferSize] = {};
    winapi::GetSystemDirectoryA(buffer, directoryBufferSize);
    buffer[directoryBufferSize - 1] = '\0';
    return fromAnsi(buffer);
}

QString windowsDirectory()
{
    char buffer[directoryBufferSize] = {};
    const winapi::Uint length = winapi::GetWindowsDirectoryA(buffer, directoryBufferSize);
    if (length >= directoryBufferSize)
        return QString();
    return fromAnsi(buffer, int(length));
}

// The names matching directory + pattern, in the order the search gives them,
// as the bytes it gives: a name is found again only by those.
QByteArrayList findFileNames(const QString &directory, const QString &pattern)
{
    QByteArrayList names;
    const QByteArray search = toAnsi(directory + pattern);
    winapi::FindData found{};
    const winapi::Handle handle = winapi::FindFirstFileA(search.constData(), &found);
    if (handle == winapi::InvalidHandleValue)
        return names;
    do {
        names << QByteArray(found.fileName, int(qstrnlen(found.fileName, winapi::MaxPath)));
    } while (winapi::FindNextFileA(handle, &found));
    winapi::FindClose(handle);
    return names;
}

// The file version of a library in the system folder (the name starts with
// a backslash).
QString versionOf(const char *library)
{
    return readFileVersion(systemDirectory() + QLatin1String(library)).fileVersion;
}

// The version of the first library, or of the second when the first has none.
QString versionWithFallback(const char *first, const char *second)
{
    const QString version = versionOf(first);
    return version != notAvailable() ? version : versionOf(second);
}

// The file version of the GPIB library, else of the SICL library.
QString ieeeDriverVersion()
{
    return versionWithFallback(inventory::gpibLibrary, inventory::siclLibrary);
}

// "<original file name> (Version <file version>)"
QString driverLine(const FileVersionRecord &record)
{
    return record.originalFileName + QLatin1String(" (Version ") + record.fileVersion
         + QLatin1Char(')');
}

// The driver lines of the files matching directory + pattern (the pattern
// starts with a backslash), in the order the search finds them.
QStringList listDriverFiles(const QString &directory, const QString &pattern)
{
    QStringList lines;
    const QByteArray folder = toAnsi(directory) + '\\';
    for (const QByteArray &name : findFileNames(directory, pattern))
        lines << driverLine(readFileVersion(folder + name));
    return lines;
}

// The VXIplug&play framework's library folder, or "---".
QString vxiPnpBinPath()
{
    for (const char *valueName : inventory::vxiPnpFrameworkValues) {
        const RegistryText path =
            readRegistryText(RegRoot::LocalMachine, QLatin1String(inventory::vxiPnpKey),
                             QLatin1String(valueName), notAvailable());
        if (path.status == winapi::ErrorSuccess)
            return path.text + QLatin1String(inventory::vxiPnpBinFolder);
    }
    return notAvailable();
}

// Windows' installation date as ctime writes it in local time, or "---".
QString installationDate()
{
    const quint32 seconds =
        readRegistryNumber(RegRoot::LocalMachine, QLatin1String(inventory::windowsNtKey),
                           QLatin1String(inventory::installDateValue), 0)
            .number;
    if (seconds == 0)
        return notAvailable();
    // Unsigned: dates after January 2038 stay positive.
    const winapi::Time64 time = winapi::Time64(seconds);
    char buffer[255] = {};
    if (winapi::_ctime64_s(buffer, sizeof buffer, &time) != 0)
        return notAvailable();
    return QString::fromLatin1(buffer).trimmed();
}

// "Yes" or "No" for membership in the Administrators group.
QString administratorRights()
{
    const winapi::SidIdentifierAuthority ntAuthority = {{0, 0, 0, 0, 0, 5}};
    winapi::Sid administrators = nullptr;
    if (!winapi::AllocateAndInitializeSid(&ntAuthority, 2, 32, 544, 0, 0, 0, 0, 0, 0,
                                          &administrators))
        return QStringLiteral("Unable to allocate & initialize SID struct");
    winapi::Bool member = 0;
    const winapi::Bool checked = winapi::CheckTokenMembership(nullptr, administrators, &member);
    winapi::FreeSid(administrators);
    return QLatin1String(checked && member ? inventory::administrator : inventory::noAdministrator);
}

} // namespace

QByteArray usbDriverFileName(const QByteArray &infName)
{
    // No byte of a multi-byte character in a Windows code page is a dot.
    const int dot = infName.lastIndexOf('.');
    return (dot >= 0 ? infName.left(dot) : infName) + inventory::usbDriverExtension;
}

QString WindowsOSInfo::osName()
{
    return registryText(RegRoot::LocalMachine, inventory::windowsNtKey, inventory::productNameValue);
}

QString WindowsOSInfo::country()
{
    return registryText(RegRoot::CurrentUser, inventory::internationalKey, inventory::countryValue);
}

QString WindowsOSInfo::language()
{
    return registryText(RegRoot::CurrentUser, inventory::internationalKey, inventory::languageValue);
}

QString WindowsOSInfo::localeId()
{
    return registryText(RegRoot::CurrentUser, inventory::internationalKey, inventory::localeValue);
}

QString WindowsOSInfo::tolvexControlVersion()
{
    const winapi::CollectionScope scope;
    return versionWithFallback(inventory::tolvexControl2Library, inventory::tolvexControlLibrary);
}

QList<InfoSection> WindowsOSInfo::systemInformation()
{
    // Each value is read as its row is built, all of them from the machine
    // as it is at this call: the scope lets the rows share what they read
    // (one parse of each registry file, one listing of each folder) and
    // ends with the call, so the next one sees every change.
    const winapi::CollectionScope scope;
    const auto row = [](const char *name, const QString &value) {
        return Row(QLatin1String(name), value);
    };
    const auto versionRow = [&row](const char *name, const char *library) {
        return row(name, versionOf(library));
    };
    QList<InfoSection> sections;

    sections.append({QLatin1String(titles::operatingSystem),
                     {row(rows::osName, osName()),
                      row(rows::installed, installationDate()),
                      row(rows::adminRights, administratorRights())}});

    sections.append({QLatin1String(titles::languageSettings),
                     {row(rows::country, country()),
                      row(rows::language, language()),
                      row(rows::localeId, localeId())}});

    const auto internetExplorer = [] {
        // The key's default value: the program's full path.
        return readFileVersion(registryText(RegRoot::LocalMachine, inventory::ieAppPathKey, ""))
            .fileVersion;
    };
    sections.append({QLatin1String(titles::dllAndExeVersions),
                     {versionRow(rows::vbRuntime, inventory::vbRuntimeLibrary),
                      versionRow(rows::cviRuntime, inventory::cviRuntimeLibrary),
                      versionRow(rows::msiRuntime, inventory::msiLibrary),
                      row(rows::internetExplorer, internetExplorer()),
                      row(rows::supportTool, QLatin1String(inventory::supportToolVersion)),
                      // The Qt the program runs on, so that a report never names another.
                      row(rows::qt, QString::fromLatin1(qVersion()))}});

    sections.append({QLatin1String(titles::niActiveXVersions),
                     {versionRow(rows::niAnalysis, inventory::niAnalysisControl),
                      versionRow(rows::niUi, inventory::niUiControl),
                      versionRow(rows::ni3dGraph, inventory::ni3dGraphControl)}});

    const FileVersionRecord visa =
        readFileVersion(systemDirectory() + QLatin1String(inventory::visaLibrary));
    sections.append({QLatin1String(titles::visa),
                     {row(rows::visaName, visa.fileDescription),
                      row(rows::visaVersion, visa.fileVersion),
                      row(rows::visaCompany, visa.companyName)}});

    sections.append({QLatin1String(titles::remoteControl),
                     {row(rows::ieeeDriver, ieeeDriverVersion()),
                      versionRow(rows::pelmor, inventory::pelmorLibrary)}});

    sections.append({QLatin1String(titles::ovUsbDrivers),
                     {versionRow(rows::dovraControl, inventory::dovraControlLibrary),
                      row(rows::tolvexControl2, tolvexControlVersion())}});

    return sections;
}

QList<DriverSection> WindowsOSInfo::installedDrivers()
{
    // One folder listing serves every driver file that is looked up.
    const winapi::CollectionScope scope;
    const QString driverLibraries = QLatin1String(inventory::driverLibraryPattern);
    const QStringList vxiPnp = listDriverFiles(vxiPnpBinPath(), driverLibraries);

    const QString programFiles =
        registryText(RegRoot::LocalMachine, inventory::windowsKey, inventory::programFilesValue);
    const QStringList ivi =
        listDriverFiles(programFiles + QLatin1String(inventory::iviBinFolder), driverLibraries);

    // Each information file of a USB driver names its driver file: the same
    // name with ".SYS" in place of the extension.
    QStringList usb;
    const QString windows = windowsDirectory();
    const QByteArray usbDrivers = toAnsi(windows + QLatin1String(inventory::usbDriverFolder));
    for (const QByteArray &inf : findFileNames(windows + QLatin1String(inventory::infFolder),
                                               QLatin1String(inventory::usbInfPattern)))
        usb << driverLine(readFileVersion(usbDrivers + usbDriverFileName(inf)));

    const QStringList found[] = {vxiPnp, ivi, usb};
    static_assert(std::size(found) == std::size(inventory::driverLists), "a list for each title");
    QList<DriverSection> sections;
    for (std::size_t i = 0; i < std::size(found); ++i) {
        const inventory::DriverList &list = inventory::driverLists[i];
        QStringList lines = found[i];
        if (lines.isEmpty())
            lines << QLatin1String(list.noneFound);
        sections.append({QLatin1String(list.title), lines});
    }
    return sections;
}
