// SPDX-License-Identifier: Apache-2.0
#include "windowsosinfo.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstring>
#include <vector>

using winapi::RegRoot;

namespace {

const char windowsNtKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
const char internationalKey[] = "Control Panel\\International";
const char vxiPnpKey[] = "SOFTWARE\\VXIPNP_Alliance\\VXIPNP\\CurrentVersion";
const char windowsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
const char ieAppPathKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE";

// Directory paths come back in buffers of this size.
constexpr winapi::Uint directoryBufferSize = 255;

// Opens the key, reads the value into the buffer and closes the key again.
// A key that cannot be opened leaves a null handle, which the query refuses.
winapi::Long queryValue(RegRoot root, const QString &subKeyPath, const QString &valueName,
                        winapi::Byte *buffer, winapi::Dword *size)
{
    const QByteArray subKey = subKeyPath.toUtf8();
    const QByteArray name = valueName.toUtf8();
    winapi::RegKey key = nullptr;
    winapi::RegOpenKeyA(root, subKey.constData(), &key);
    const winapi::Long status =
        winapi::RegQueryValueExA(key, name.constData(), nullptr, nullptr, buffer, size);
    if (key)
        winapi::RegCloseKey(key);
    return status;
}

QString versionText(winapi::Dword mostSignificant, winapi::Dword leastSignificant)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(mostSignificant >> 16)
        .arg(mostSignificant & 0xFFFF)
        .arg(leastSignificant >> 16)
        .arg(leastSignificant & 0xFFFF);
}

// The names matching directory + pattern, in the order the search gives them.
QStringList findFileNames(const QString &directory, const QString &pattern)
{
    QStringList names;
    const QByteArray search = (directory + pattern).toUtf8();
    winapi::FindData found{};
    const winapi::Handle handle = winapi::FindFirstFileA(search.constData(), &found);
    if (handle == winapi::InvalidHandleValue)
        return names;
    do {
        names << QString::fromUtf8(found.fileName, int(qstrnlen(found.fileName, winapi::MaxPath)));
    } while (winapi::FindNextFileA(handle, &found));
    winapi::FindClose(handle);
    return names;
}

QString versionOf(const QString &library)
{
    return readFileVersion(systemDirectory() + library).fileVersion;
}

// The version of the first library, or of the second when the first has none.
QString versionWithFallback(const QString &first, const QString &second)
{
    const QString version = versionOf(first);
    return version != notAvailable() ? version : versionOf(second);
}

QStringList orNoDriverLine(QStringList lines, const QString &noneFound)
{
    if (lines.isEmpty())
        lines << noneFound;
    return lines;
}

using Row = QPair<QString, QString>;

} // namespace

// --- Registry -----------------------------------------------------------------

RegistryText readRegistryText(RegRoot root, const QString &subKeyPath, const QString &valueName,
                              const QString &defaultText)
{
    winapi::Byte buffer[512];
    winapi::Dword size = sizeof buffer;
    RegistryText result{queryValue(root, subKeyPath, valueName, buffer, &size), defaultText};
    if (result.status == winapi::ErrorSuccess && size <= sizeof buffer) {
        // Less the text's terminating zero.
        const int length = size > 0 ? int(size) - 1 : 0;
        result.text = QString::fromUtf8(reinterpret_cast<const char *>(buffer), length);
    }
    return result;
}

RegistryNumber readRegistryNumber(RegRoot root, const QString &subKeyPath,
                                  const QString &valueName, quint32 defaultNumber)
{
    winapi::Byte buffer[4] = {0, 0, 0, 0};
    winapi::Dword size = sizeof buffer;
    RegistryNumber result{queryValue(root, subKeyPath, valueName, buffer, &size), defaultNumber};
    if (result.status == winapi::ErrorSuccess) {
        result.number = quint32(buffer[0]) | quint32(buffer[1]) << 8 | quint32(buffer[2]) << 16
                      | quint32(buffer[3]) << 24;
    }
    return result;
}

// --- Files and their versions -------------------------------------------------

FileVersionRecord readFileVersion(const QString &path)
{
    FileVersionRecord record;
    record.fileVersion = notAvailable();

    const QByteArray file = path.toUtf8();
    winapi::Dword handle = 0;
    const winapi::Dword size = winapi::GetFileVersionInfoSizeA(file.constData(), &handle);
    if (size == 0)
        return record;
    std::vector<winapi::Byte> block(size);
    if (!winapi::GetFileVersionInfoA(file.constData(), handle, size, block.data()))
        return record;

    void *value = nullptr;
    winapi::Uint length = 0;
    // A shorter structure than the documented one counts as none at all.
    if (!winapi::VerQueryValueA(block.data(), "\\", &value, &length)
        || length < sizeof(winapi::FixedFileInfo))
        return record;
    winapi::FixedFileInfo fixed;
    std::memcpy(&fixed, value, sizeof fixed);
    if (fixed.signature != winapi::FixedFileInfoSignature)
        return record;
    record.fileVersion = versionText(fixed.fileVersionMS, fixed.fileVersionLS);
    record.productVersion = versionText(fixed.productVersionMS, fixed.productVersionLS);

    // Only the first translation counts: a language and a code page.
    if (!winapi::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length)
        || length < 4)
        return record;
    const winapi::Byte *translation = static_cast<const winapi::Byte *>(value);
    const unsigned language = translation[0] | translation[1] << 8;
    const unsigned codePage = translation[2] | translation[3] << 8;
    char key[16];
    winapi::wsprintfA(key, "%04X%04X", language, codePage);

    const struct
    {
        const char *name;
        QString FileVersionRecord::*field;
    } items[] = {
        {"Comments", &FileVersionRecord::comments},
        {"CompanyName", &FileVersionRecord::companyName},
        {"FileDescription", &FileVersionRecord::fileDescription},
        {"InternalName", &FileVersionRecord::internalName},
        {"LegalCopyright", &FileVersionRecord::legalCopyright},
        {"LegalTrademarks", &FileVersionRecord::legalTrademarks},
        {"OriginalFileName", &FileVersionRecord::originalFileName},
        {"ProductName", &FileVersionRecord::productName},
        {"PrivateBuild", &FileVersionRecord::privateBuild},
        {"SpecialBuild", &FileVersionRecord::specialBuild},
        {"Label", &FileVersionRecord::label},
    };
    for (const auto &item : items) {
        const QByteArray query =
            QByteArray("\\StringFileInfo\\").append(key).append('\\').append(item.name);
        if (winapi::VerQueryValueA(block.data(), query.constData(), &value, &length)) {
            const char *text = static_cast<const char *>(value);
            record.*item.field = QString::fromLatin1(text, int(qstrnlen(text, length)));
        }
    }
    return record;
}

QString driverLine(const FileVersionRecord &record)
{
    return record.originalFileName + QLatin1String(" (Version ") + record.fileVersion
         + QLatin1Char(')');
}

QString systemDirectory()
{
    char buffer[directoryBufferSize] = {};
    winapi::GetSystemDirectoryA(buffer, directoryBufferSize);
    buffer[directoryBufferSize - 1] = '\0';
    return QString::fromUtf8(buffer);
}

QString windowsDirectory()
{
    char buffer[directoryBufferSize] = {};
    const winapi::Uint length = winapi::GetWindowsDirectoryA(buffer, directoryBufferSize);
    if (length >= directoryBufferSize)
        return QString();
    return QString::fromUtf8(buffer, int(length));
}

QStringList listDriverFiles(const QString &directory, const QString &pattern)
{
    QStringList lines;
    for (const QString &name : findFileNames(directory, pattern))
        lines << driverLine(readFileVersion(directory + QLatin1Char('\\') + name));
    return lines;
}

QString usbDriverFileName(const QString &infName)
{
    const int dot = infName.lastIndexOf(QLatin1Char('.'));
    return (dot >= 0 ? infName.left(dot) : infName) + QStringLiteral(".SYS");
}

QString vxiPnpBinPath()
{
    for (const char *valueName : {"FRAMEWORK_PATH", "FrameworkPath"}) {
        const RegistryText path = readRegistryText(RegRoot::LocalMachine, QLatin1String(vxiPnpKey),
                                                   QLatin1String(valueName), notAvailable());
        if (path.status == winapi::ErrorSuccess)
            return path.text + QLatin1String("bin");
    }
    return notAvailable();
}

QString ieeeDriverVersion()
{
    return versionWithFallback(QStringLiteral("\\GPIB-32.dll"), QStringLiteral("\\sicl32.dll"));
}

// --- The system and the user ---------------------------------------------------

QString installationDate()
{
    const quint32 seconds = readRegistryNumber(RegRoot::LocalMachine, QLatin1String(windowsNtKey),
                                               QStringLiteral("InstallDate"), 0)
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
    return checked && member ? QStringLiteral("Yes") : QStringLiteral("No");
}

// --- WindowsOSInfo --------------------------------------------------------------

QString WindowsOSInfo::osName()
{
    return readRegistryText(RegRoot::LocalMachine, QLatin1String(windowsNtKey),
                            QStringLiteral("ProductName"), notAvailable())
        .text;
}

QString WindowsOSInfo::country()
{
    return readRegistryText(RegRoot::CurrentUser, QLatin1String(internationalKey),
                            QStringLiteral("sCountry"), notAvailable())
        .text;
}

QString WindowsOSInfo::language()
{
    return readRegistryText(RegRoot::CurrentUser, QLatin1String(internationalKey),
                            QStringLiteral("sLanguage"), notAvailable())
        .text;
}

QString WindowsOSInfo::localeId()
{
    return readRegistryText(RegRoot::CurrentUser, QLatin1String(internationalKey),
                            QStringLiteral("Locale"), notAvailable())
        .text;
}

QString WindowsOSInfo::tolvexControlVersion()
{
    return versionWithFallback(QStringLiteral("\\Tolvexcontrol2.dll"),
                               QStringLiteral("\\Tolvexcontrol.dll"));
}

QList<InfoSection> WindowsOSInfo::systemInformation()
{
    // Each value is read as its row is built.
    const auto row = [](const char *name, const QString &value) {
        return Row(QLatin1String(name), value);
    };
    const auto versionRow = [&row](const char *name, const char *library) {
        return row(name, versionOf(QLatin1String(library)));
    };
    QList<InfoSection> sections;

    sections.append({QStringLiteral("Operating System"),
                     {row("", osName()),
                      row("Installed", installationDate()),
                      row("Admin rights", administratorRights())}});

    sections.append({QStringLiteral("Language Settings"),
                     {row("Country", country()),
                      row("Language", language()),
                      row("Local ID", localeId())}});

    const auto internetExplorer = [] {
        const QString binary = readRegistryText(RegRoot::LocalMachine, QLatin1String(ieAppPathKey),
                                                QString(), notAvailable())
                                   .text;
        return readFileVersion(binary).fileVersion;
    };
    sections.append({QStringLiteral("DLL and EXE versions"),
                     {versionRow("VB runtime", "\\msvbvm60.dll"),
                      versionRow("CVI runtime", "\\cvirte.dll"),
                      versionRow("MSI runtime", "\\msi.dll"),
                      row("Internet Explorer", internetExplorer()),
                      row("Support Tool", QStringLiteral("3.0.0.0")),
                      // The Qt the program runs on, so that a report never names another.
                      row("Qt", QString::fromLatin1(qVersion()))}});

    sections.append({QStringLiteral("NI ActiveX versions"),
                     {versionRow("NI Analysis", "\\cwanalysis.ocx"),
                      versionRow("NI UI", "\\cwui.ocx"),
                      versionRow("NI 3d graph", "\\cw3dgrph.ocx")}});

    const auto visa = [] { return readFileVersion(systemDirectory() + QStringLiteral("\\visa32.dll")); };
    sections.append({QStringLiteral("VISA"),
                     {row("Name", visa().fileDescription),
                      row("Version", visa().fileVersion),
                      row("Company", visa().companyName)}});

    sections.append({QStringLiteral("Remote Control"),
                     {row("IEEE driver", ieeeDriverVersion()),
                      versionRow("Pelmor", "\\OvViPelmor.dll")}});

    sections.append({QStringLiteral("Ov USB Drivers"),
                     {versionRow("Dovra Control", "\\Dovracontrol.dll"),
                      row("Tolvex Control2", tolvexControlVersion())}});

    return sections;
}

QList<DriverSection> WindowsOSInfo::installedDrivers()
{
    const QString ovDlls = QStringLiteral("\\Ov*.dll");
    const QStringList vxiPnp = listDriverFiles(vxiPnpBinPath(), ovDlls);

    const QString programFiles = readRegistryText(RegRoot::LocalMachine, QLatin1String(windowsKey),
                                                  QStringLiteral("ProgramFilesDir"), notAvailable())
                                     .text;
    const QStringList ivi = listDriverFiles(programFiles + QStringLiteral("\\IVI\\Bin"), ovDlls);

    // Each information file of a USB driver names its driver file: the same
    // name with ".SYS" in place of the extension.
    QStringList usb;
    for (const QString &inf : findFileNames(windowsDirectory() + QStringLiteral("\\INF"),
                                            QStringLiteral("\\Ov*.inf"))) {
        usb << driverLine(readFileVersion(windowsDirectory() + QStringLiteral("\\SYSTEM32\\Drivers\\")
                                          + usbDriverFileName(inf)));
    }

    return {
        {QStringLiteral("Installed O&V VXI PnP drivers"),
         orNoDriverLine(vxiPnp, QStringLiteral("No VXI driver found"))},
        {QStringLiteral("Installed O&V IVI drivers"),
         orNoDriverLine(ivi, QStringLiteral("No IVI driver found"))},
        {QStringLiteral("Installed O&V USB drivers"),
         orNoDriverLine(usb, QStringLiteral("No USB driver found"))},
    };
}
