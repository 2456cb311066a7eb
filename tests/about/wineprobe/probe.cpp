// SPDX-License-Identifier: Apache-2.0
// Prints every value that the system and driver information is made of, read
// through the Windows calls of about/platform/winapi.h and nothing else: the
// registry values, the install date, the administrator check, the system
// folders, the library versions and the driver file searches, each the way
// the inventory asks for it. Built for Windows (and run under Wine) it shows
// what the system answers; built here it shows what our Wine-prefix layer
// answers for the same prefix. scripts/wine-check compares the two.
//
// The keys, values and files it asks for are the inventory's own
// (about/inventorynames.h). Free of Qt so that it cross-compiles with
// nothing but the MinGW toolchain.
// Texts are printed byte for byte, with anything outside printable ASCII as
// \xHH, so that two outputs differ exactly where the answers do. They are
// in the ANSI code page; first comes that code page itself, as the
// conversions of winapi.h read and write it.

#include "about/inventorynames.h"
#include "about/platform/bytes.h"
#include "about/platform/winapi.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace winapi;

namespace {

const char notAvailable[] = "---";
// Values the check adds to the prefix for the edge cases of the reader.
const char checkKey[] = "SOFTWARE\\Kestrane\\WineCheck";

// The bytes outside printable ASCII, and those in also, as \xHH.
std::string escaped(const char *bytes, std::size_t count, std::string_view also)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && also.find(char(c)) == std::string_view::npos) {
            out += char(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out;
}

std::string quoted(const char *bytes, std::size_t count)
{
    return "\"" + escaped(bytes, count, "\"\\") + "\"";
}

std::string quoted(const std::string &text) { return quoted(text.data(), text.size()); }

// A key or value name as it stands, but for bytes outside printable ASCII.
std::string named(const char *name)
{
    return escaped(name, std::strlen(name), {});
}

const char *rootName(RegRoot root) { return root == RegRoot::LocalMachine ? "HKLM" : "HKCU"; }

// One value into a buffer of the inventory's size: the status, the number
// of bytes stored and the bytes.
struct RegistryRead
{
    Long status;
    std::string bytes;
};

RegistryRead queryValue(RegRoot root, const char *key, const char *name, Dword bufferSize)
{
    RegKey handle = nullptr;
    RegOpenKeyA(root, key, &handle);
    std::vector<Byte> buffer(bufferSize, 0);
    Dword size = bufferSize;
    const Long status = RegQueryValueExA(handle, name, nullptr, nullptr, buffer.data(), &size);
    if (handle)
        RegCloseKey(handle);
    RegistryRead read{status, {}};
    if (status == ErrorSuccess && size <= bufferSize)
        read.bytes.assign(reinterpret_cast<const char *>(buffer.data()), size);
    return read;
}

// As the inventory reads a text: 512 bytes, the last one (the zero) dropped.
std::string registryText(RegRoot root, const char *key, const char *name, const std::string &fallback,
                         Long *status = nullptr)
{
    const RegistryRead read = queryValue(root, key, name, 512);
    if (status)
        *status = read.status;
    if (read.status != ErrorSuccess)
        return fallback;
    return read.bytes.empty() ? std::string() : read.bytes.substr(0, read.bytes.size() - 1);
}

void printText(RegRoot root, const char *key, const char *name)
{
    Long status = 0;
    const std::string text = registryText(root, key, name, notAvailable, &status);
    std::printf("registry text %s\\%s [%s]: status %s, %s\n", rootName(root), named(key).c_str(),
                named(name).c_str(), status == ErrorSuccess ? "ok" : "failed",
                quoted(text).c_str());
}

// A value's raw bytes in a buffer of the given size.
void printBytes(RegRoot root, const char *key, const char *name, Dword bufferSize)
{
    const RegistryRead read = queryValue(root, key, name, bufferSize);
    std::printf("registry bytes %s\\%s [%s] in %u: status %ld", rootName(root), named(key).c_str(),
                named(name).c_str(), unsigned(bufferSize), long(read.status));
    if (read.status == ErrorSuccess) {
        std::printf(",");
        for (const char c : read.bytes)
            std::printf(" %02X", static_cast<unsigned char>(c));
    }
    std::printf("\n");
}

std::string versionText(Dword high, Dword low)
{
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(high >> 16), unsigned(high & 0xFFFF),
                  unsigned(low >> 16), unsigned(low & 0xFFFF));
    return text;
}

struct VersionRecord
{
    std::string fileVersion = notAvailable;
    std::string productVersion;
    std::string translation;
    std::vector<std::pair<const char *, std::string>> items;
};

const char *const itemNames[] = {"Comments",        "CompanyName",      "FileDescription",
                                 "InternalName",    "LegalCopyright",   "LegalTrademarks",
                                 "OriginalFileName", "ProductName",     "PrivateBuild",
                                 "SpecialBuild",    "Label"};

VersionRecord readVersion(const std::string &path)
{
    VersionRecord record;
    Dword handle = 0;
    const Dword size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0)
        return record;
    std::vector<Byte> block(size);
    if (!GetFileVersionInfoA(path.c_str(), handle, size, block.data()))
        return record;
    void *value = nullptr;
    Uint length = 0;
    if (!VerQueryValueA(block.data(), "\\", &value, &length) || length < sizeof(FixedFileInfo))
        return record;
    FixedFileInfo fixed;
    std::memcpy(&fixed, value, sizeof fixed);
    if (fixed.signature != FixedFileInfoSignature)
        return record;
    record.fileVersion = versionText(fixed.fileVersionMS, fixed.fileVersionLS);
    record.productVersion = versionText(fixed.productVersionMS, fixed.productVersionLS);

    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length) || length < 4)
        return record;
    const Byte *translation = static_cast<const Byte *>(value);
    char key[16];
    wsprintfA(key, "%04X%04X", unsigned(bytes::readLe16(translation)),
              unsigned(bytes::readLe16(translation + 2)));
    record.translation = key;
    for (const char *name : itemNames) {
        const std::string query = std::string("\\StringFileInfo\\") + key + "\\" + name;
        if (VerQueryValueA(block.data(), query.c_str(), &value, &length)) {
            const char *text = static_cast<const char *>(value);
            record.items.emplace_back(name, std::string(text, strnlen(text, length)));
        }
    }
    return record;
}

void printVersion(const std::string &path)
{
    const VersionRecord record = readVersion(path);
    std::printf("version %s: file %s, product %s, translation %s\n", quoted(path).c_str(),
                record.fileVersion.c_str(), record.productVersion.c_str(),
                record.translation.empty() ? "none" : record.translation.c_str());
    for (const auto &item : record.items)
        std::printf("version %s: %s %s\n", quoted(path).c_str(), item.first, quoted(item.second).c_str());
}

std::string directory(Uint (*call)(char *, Uint), const char *name)
{
    char buffer[255] = {};
    const Uint length = call(buffer, sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    std::printf("%s: length %u, %s\n", name, length, quoted(buffer, std::strlen(buffer)).c_str());
    return buffer;
}

std::vector<std::string> findNames(const std::string &pattern)
{
    std::vector<std::string> names;
    FindData found{};
    const Handle search = FindFirstFileA(pattern.c_str(), &found);
    if (search == InvalidHandleValue) {
        std::printf("find %s: nothing\n", quoted(pattern).c_str());
        return names;
    }
    do {
        names.emplace_back(found.fileName, strnlen(found.fileName, MaxPath));
        std::printf("find %s: %s%s\n", quoted(pattern).c_str(), quoted(names.back()).c_str(),
                    found.fileAttributes & FileAttributeDirectory ? " (folder)" : "");
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string driverLine(const std::string &path)
{
    const VersionRecord record = readVersion(path);
    std::string original;
    for (const auto &item : record.items) {
        if (std::strcmp(item.first, "OriginalFileName") == 0)
            original = item.second;
    }
    return original + " (Version " + record.fileVersion + ")";
}

void printDrivers(const char *section, const std::string &folder, const std::string &pattern)
{
    for (const std::string &name : findNames(folder + pattern))
        std::printf("driver %s: %s\n", section, quoted(driverLine(folder + "\\" + name)).c_str());
}

// Every byte but zero as the code page reads it, sixteen to a line, then
// characters in it and outside it as it writes them. Characters that Windows
// writes as a similar letter of the code page (U+0100 as "A") are left out:
// our layer writes "?" for those.
void printCodePage()
{
    for (int row = 0; row < 16; ++row) {
        std::string bytes;
        for (int column = 0; column < 16; ++column)
            bytes += char(row * 16 + column);
        const std::size_t skip = row == 0 ? 1 : 0;
        const std::u16string text = ansiToUtf16(bytes.data() + skip, bytes.size() - skip);
        std::printf("code page %02X-%02X:", row * 16 + int(skip), row * 16 + 15);
        for (const char16_t unit : text)
            std::printf(" %04X", unsigned(unit));
        std::printf("\n");
    }
    const std::u16string samples[] = {
        u"\u00d6sterreich",
        u"Caf\u00e9 \u20ac Instruments\u2122",
        u"\u0178\u0152\u0081\u009d",
        u"\u0416\u4e2d",
        u"\U0001D11E",
        std::u16string(u"a\0b", 3),
    };
    for (const std::u16string &sample : samples) {
        std::printf("code page of");
        for (const char16_t unit : sample)
            std::printf(" %04X", unsigned(unit));
        std::printf(": %s\n", quoted(utf16ToAnsi(sample)).c_str());
    }
}

} // namespace

int main()
{
    // One scope for all, as the inventory reads each collection: every
    // registry file parsed once, every folder listed once.
    const CollectionScope scope;

    printCodePage();

    // Operating system and language settings.
    printText(RegRoot::LocalMachine, inventory::windowsNtKey, inventory::productNameValue);
    printText(RegRoot::CurrentUser, inventory::internationalKey, inventory::countryValue);
    printText(RegRoot::CurrentUser, inventory::internationalKey, inventory::languageValue);
    printText(RegRoot::CurrentUser, inventory::internationalKey, inventory::localeValue);

    // Installation date: four bytes at most, as unsigned seconds; missing
    // high bytes are zero.
    const RegistryRead installDate =
        queryValue(RegRoot::LocalMachine, inventory::windowsNtKey, inventory::installDateValue, 4);
    std::string number = installDate.bytes;
    number.resize(4, '\0');
    const Dword seconds = bytes::readLe32(reinterpret_cast<const Byte *>(number.data()));
    std::printf("install date: status %ld, %u seconds", long(installDate.status), unsigned(seconds));
    if (seconds != 0) {
        char text[255] = {};
        const Time64 time = Time64(seconds);
        const int error = _ctime64_s(text, sizeof text, &time);
        std::printf(", ctime %d %s", error, quoted(text, std::strlen(text)).c_str());
    }
    std::printf("\n");

    // Administrators group (S-1-5-32-544). Wine says yes for every user.
    const SidIdentifierAuthority ntAuthority = {{0, 0, 0, 0, 0, 5}};
    Sid administrators = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, 32, 544, 0, 0, 0, 0, 0, 0, &administrators)) {
        std::printf("admin: no identifier\n");
    } else {
        Bool member = 0;
        const Bool checked = CheckTokenMembership(nullptr, administrators, &member);
        FreeSid(administrators);
        std::printf("admin: check %s, member %s\n", checked ? "ok" : "failed", member ? "yes" : "no");
    }

    // Folders.
    const std::string system = directory(GetSystemDirectoryA, "system directory");
    const std::string windows = directory(GetWindowsDirectoryA, "windows directory");

    // Libraries in the system folder: the inventory's, then two of the
    // system's own, which Wine brings with real version resources.
    for (const char *library : inventory::systemLibraries)
        printVersion(system + library);
    for (const char *library : {"\\kernel32.dll", "\\advapi32.dll"})
        printVersion(system + library);

    // Internet Explorer, through its application path.
    printText(RegRoot::LocalMachine, inventory::ieAppPathKey, "");
    printVersion(registryText(RegRoot::LocalMachine, inventory::ieAppPathKey, "", notAvailable));

    // Driver lists: VXIplug&play, IVI, USB.
    for (const char *name : inventory::vxiPnpFrameworkValues)
        printText(RegRoot::LocalMachine, inventory::vxiPnpKey, name);
    std::string vxi = notAvailable;
    for (const char *name : inventory::vxiPnpFrameworkValues) {
        Long status = 0;
        const std::string framework =
            registryText(RegRoot::LocalMachine, inventory::vxiPnpKey, name, notAvailable, &status);
        if (status == ErrorSuccess) {
            vxi = framework + inventory::vxiPnpBinFolder;
            break;
        }
    }
    printDrivers("VXI", vxi, inventory::driverLibraryPattern);

    printText(RegRoot::LocalMachine, inventory::windowsKey, inventory::programFilesValue);
    printDrivers("IVI",
                 registryText(RegRoot::LocalMachine, inventory::windowsKey,
                              inventory::programFilesValue, notAvailable)
                     + inventory::iviBinFolder,
                 inventory::driverLibraryPattern);

    for (const std::string &inf :
         findNames(windows + inventory::infFolder + inventory::usbInfPattern)) {
        const std::size_t dot = inf.rfind('.');
        const std::string driver = (dot == std::string::npos ? inf : inf.substr(0, dot))
                                 + inventory::usbDriverExtension;
        std::printf("driver USB: %s\n",
                    quoted(driverLine(windows + inventory::usbDriverFolder + driver)).c_str());
    }

    // Edge cases of the registry reader, on values the check adds.
    for (const char *name :
         {"Quoted", "Expand", "Empty", "Fits", "TooLong", "Multi", "Number", "Controls"})
        printText(RegRoot::LocalMachine, checkKey, name);
    for (const char *name : {"Number", "Short", "Binary", "Multi"}) {
        printBytes(RegRoot::LocalMachine, checkKey, name, 4);
        printBytes(RegRoot::LocalMachine, checkKey, name, 64);
    }
    printText(RegRoot::CurrentUser, checkKey, "User");
    // A key and a value named outside ASCII, with characters in and outside
    // the code page.
    const std::string cafe = std::string(checkKey) + "\\Caf\xe9";
    printText(RegRoot::LocalMachine, cafe.c_str(),
              "Gr\xf6\xdf"
              "e");
    printBytes(RegRoot::LocalMachine, cafe.c_str(),
               "Gr\xf6\xdf"
               "e",
               64);
    printText(RegRoot::LocalMachine, "SOFTWARE\\Kestrane\\NoSuchKey", "Quoted");
    return 0;
}
