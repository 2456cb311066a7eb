// SPDX-License-Identifier: Apache-2.0
// The Windows calls of the inventory, answered from a Wine prefix: the
// registry from its system.reg and user.reg, files from its drive_c. The
// 8-bit texts of the calls are in code page 1252, the ANSI code page of Wine
// in the C and English locales; the prefix's own files are read as Wine
// reads them, registry texts as UTF-16 and file names as UTF-8.

#include "about/platform/winapi.h"

#include "about/platform/bytes.h"
#include "peresource.h"
#include "prefix.h"
#include "registryfile.h"
#include "snapshot.h"
#include "text.h"
#include "versioninfo.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace winapi {

struct RegKeyData
{
    std::shared_ptr<const wineprefix::RegistryFile> file; // which the key belongs to
    const wineprefix::RegistryKey *key;
};

namespace {

constexpr std::size_t maxRegistryFileSize = 256u << 20;
constexpr char systemDirectory[] = "C:\\windows\\system32";
constexpr char windowsDirectory[] = "C:\\windows";

// A version block as GetFileVersionInfoA fills it: this header, the
// resource as read from the file, then as many bytes again for the 8-bit
// copies of its texts, each kept at its text's own offset so that no two
// overlap.
constexpr Dword versionBlockMagic = 0x4B564231; // "1BVK"
constexpr std::size_t versionBlockHeader = 8;

Dword versionBlockSize(std::size_t resourceSize)
{
    return Dword(versionBlockHeader + 2 * resourceSize + 4);
}

bool isStringType(Dword type)
{
    return type == RegSz || type == RegExpandSz || type == RegMultiSz;
}

std::u16string fromAnsi(const char *text)
{
    return text ? ansiToUtf16(text, std::strlen(text)) : std::u16string();
}

// A path or name the calls were given, as the host spells file names.
std::string hostText(const char *text)
{
    return wineprefix::utf16ToUtf8(fromAnsi(text));
}

// The parsed system.reg (HKEY_LOCAL_MACHINE) or user.reg (HKEY_CURRENT_USER);
// null when the prefix has none that reads.
std::shared_ptr<const wineprefix::RegistryFile> registryFile(RegRoot root)
{
    const std::string prefix = wineprefix::prefixDirectory();
    if (prefix.empty())
        return nullptr;
    const std::string path = prefix + (root == RegRoot::LocalMachine ? "/system.reg" : "/user.reg");
    return wineprefix::remembered(
        &wineprefix::Snapshot::registryFiles, path,
        [&path]() -> std::shared_ptr<const wineprefix::RegistryFile> {
            std::optional<std::string> text = wineprefix::readWholeFile(path, maxRegistryFileSize);
            std::optional<wineprefix::RegistryFile> file =
                text ? wineprefix::RegistryFile::parse(std::move(*text)) : std::nullopt;
            if (!file)
                return nullptr;
            return std::make_shared<const wineprefix::RegistryFile>(std::move(*file));
        });
}

// The user's language as the prefix records it: the low 16 bits of the
// locale identifier in the international settings ("00000409"); US English
// when there is none.
std::uint16_t readUserLanguage()
{
    const std::shared_ptr<const wineprefix::RegistryFile> file = registryFile(RegRoot::CurrentUser);
    const wineprefix::RegistryKey *international =
        file ? file->key("Control Panel\\International") : nullptr;
    const wineprefix::RegistryValue *value = international ? international->find(u"Locale") : nullptr;
    if (!value || !isStringType(value->type))
        return wineprefix::usEnglish;
    std::uint32_t locale = 0;
    int digits = 0;
    for (const char16_t unit : bytes::readUtf16le(value->data.data(), value->data.size())) {
        const int digit = unit >= u'0' && unit <= u'9' ? unit - u'0'
                        : unit >= u'a' && unit <= u'f' ? unit - u'a' + 10
                        : unit >= u'A' && unit <= u'F' ? unit - u'A' + 10
                                                       : -1;
        if (digit < 0)
            break;
        locale = locale << 4 | std::uint32_t(digit);
        ++digits;
    }
    if (digits > 0 && digits <= 8 && (locale & 0xFFFF) != 0)
        return std::uint16_t(locale & 0xFFFF);
    return wineprefix::usEnglish;
}

// Every version lookup needs it; a collection scope finds it once.
std::uint16_t userLanguage()
{
    wineprefix::Snapshot *snapshot = wineprefix::currentSnapshot();
    if (!snapshot)
        return readUserLanguage();
    if (!snapshot->userLanguage)
        snapshot->userLanguage = readUserLanguage();
    return *snapshot->userLanguage;
}

// The file's version resource. Within a collection scope each file is
// found and read once, however often its size and its block are asked.
std::optional<std::vector<std::uint8_t>> versionResourceOf(const char *fileName)
{
    if (!fileName)
        return std::nullopt;
    return wineprefix::remembered(
        &wineprefix::Snapshot::versionResources, fileName,
        [fileName]() -> std::optional<std::vector<std::uint8_t>> {
            const std::optional<std::string> file = wineprefix::hostPath(hostText(fileName));
            if (!file)
                return std::nullopt;
            return wineprefix::readVersionResource(*file, userLanguage());
        });
}

std::vector<std::u16string> splitSubBlock(const char *subBlock)
{
    std::vector<std::u16string> parts;
    const std::string_view path(subBlock);
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.push_back(ansiToUtf16(subBlock + start, end - start));
        start = end + 1;
    }
    return parts;
}

Uint copyDirectory(const char *path, std::size_t length, char *buffer, Uint size)
{
    if (!buffer || size <= length)
        return Uint(length + 1);
    std::memcpy(buffer, path, length + 1);
    return Uint(length);
}

struct SidData
{
    SidIdentifierAuthority authority;
    Byte count;
    Dword subAuthorities[8];
};

// The matches of a search, their names in the code page.
struct FindState
{
    std::vector<wineprefix::DirectoryEntry> entries;
    std::size_t next = 0;
};

void fill(FindData *data, const wineprefix::DirectoryEntry &entry)
{
    data->fileAttributes = entry.isDirectory ? FileAttributeDirectory : FileAttributeNormal;
    std::memcpy(data->fileName, entry.name.c_str(), entry.name.size() + 1);
}

} // namespace

// --- Text in the system's 8-bit code page ---------------------------------

std::u16string ansiToUtf16(const char *text, std::size_t length)
{
    return text ? wineprefix::codePage1252ToUtf16(std::string_view(text, length))
                : std::u16string();
}

std::string utf16ToAnsi(std::u16string_view text)
{
    return wineprefix::utf16ToCodePage1252(text);
}

// --- Registry ---------------------------------------------------------------

Long RegOpenKeyA(RegRoot root, const char *subKey, RegKey *result)
{
    if (!result)
        return ErrorInvalidParameter;
    *result = nullptr;
    std::shared_ptr<const wineprefix::RegistryFile> file = registryFile(root);
    const wineprefix::RegistryKey *key = file ? file->key(fromAnsi(subKey)) : nullptr;
    if (!key)
        return ErrorFileNotFound;
    *result = new RegKeyData{std::move(file), key};
    return ErrorSuccess;
}

Long RegQueryValueExA(RegKey key, const char *valueName, Dword *reserved, Dword *type,
                      Byte *data, Dword *dataSize)
{
    if (!key)
        return ErrorInvalidHandle;
    if (reserved || (data && !dataSize))
        return ErrorInvalidParameter;
    const wineprefix::RegistryValue *value = key->key->find(fromAnsi(valueName));
    if (!value)
        return ErrorFileNotFound;

    // Texts are stored as UTF-16 and handed out in the code page.
    std::string converted;
    const Byte *stored = value->data.data();
    std::size_t count = value->data.size();
    if (isStringType(value->type)) {
        converted = utf16ToAnsi(bytes::readUtf16le(value->data.data(), value->data.size()));
        stored = reinterpret_cast<const Byte *>(converted.data());
        count = converted.size();
    }

    if (type)
        *type = value->type;
    if (!dataSize)
        return ErrorSuccess;
    const Dword available = *dataSize;
    *dataSize = Dword(count);
    if (!data)
        return ErrorSuccess;
    if (available < count)
        return ErrorMoreData;
    if (count)
        std::memcpy(data, stored, count);
    return ErrorSuccess;
}

Long RegCloseKey(RegKey key)
{
    if (!key)
        return ErrorInvalidHandle;
    delete key;
    return ErrorSuccess;
}

// --- Security identifiers and token membership ----------------------------

Bool AllocateAndInitializeSid(const SidIdentifierAuthority *authority, Byte subAuthorityCount,
                              Dword subAuthority0, Dword subAuthority1, Dword subAuthority2,
                              Dword subAuthority3, Dword subAuthority4, Dword subAuthority5,
                              Dword subAuthority6, Dword subAuthority7, Sid *sid)
{
    if (!authority || !sid || subAuthorityCount > 8)
        return 0;
    *sid = new SidData{*authority, subAuthorityCount,
                       {subAuthority0, subAuthority1, subAuthority2, subAuthority3,
                        subAuthority4, subAuthority5, subAuthority6, subAuthority7}};
    return 1;
}

Bool CheckTokenMembership(Handle token, Sid sid, Bool *isMember)
{
    // Only the calling thread's own token is known here.
    if (token || !sid || !isMember)
        return 0;
    const SidData *data = static_cast<const SidData *>(sid);
    static const Byte ntAuthority[6] = {0, 0, 0, 0, 0, 5};
    const bool administrators = std::memcmp(data->authority.value, ntAuthority, 6) == 0
                             && data->count == 2 && data->subAuthorities[0] == 32
                             && data->subAuthorities[1] == 544;
    // The closest thing to the Administrators group: running as root.
    *isMember = administrators && geteuid() == 0;
    return 1;
}

void FreeSid(Sid sid)
{
    delete static_cast<SidData *>(sid);
}

// --- Directories ------------------------------------------------------------

Uint GetSystemDirectoryA(char *buffer, Uint size)
{
    return copyDirectory(systemDirectory, sizeof systemDirectory - 1, buffer, size);
}

Uint GetWindowsDirectoryA(char *buffer, Uint size)
{
    return copyDirectory(windowsDirectory, sizeof windowsDirectory - 1, buffer, size);
}

// --- File search ------------------------------------------------------------

Handle FindFirstFileA(const char *pattern, FindData *data)
{
    if (!pattern || !data)
        return InvalidHandleValue;
    auto state = new FindState;
    for (wineprefix::DirectoryEntry &entry : wineprefix::findEntries(hostText(pattern))) {
        entry.name = utf16ToAnsi(wineprefix::utf8ToUtf16(entry.name));
        if (entry.name.size() < MaxPath)
            state->entries.push_back(std::move(entry));
    }
    if (state->entries.empty()) {
        delete state;
        return InvalidHandleValue;
    }
    fill(data, state->entries[state->next++]);
    return state;
}

Bool FindNextFileA(Handle search, FindData *data)
{
    if (!search || search == InvalidHandleValue || !data)
        return 0;
    FindState *state = static_cast<FindState *>(search);
    if (state->next >= state->entries.size())
        return 0;
    fill(data, state->entries[state->next++]);
    return 1;
}

Bool FindClose(Handle search)
{
    if (!search || search == InvalidHandleValue)
        return 0;
    delete static_cast<FindState *>(search);
    return 1;
}

// --- Version resources ------------------------------------------------------

Dword GetFileVersionInfoSizeA(const char *fileName, Dword *handle)
{
    if (handle)
        *handle = 0;
    const std::optional<std::vector<std::uint8_t>> resource = versionResourceOf(fileName);
    return resource ? versionBlockSize(resource->size()) : 0;
}

Bool GetFileVersionInfoA(const char *fileName, Dword, Dword length, void *data)
{
    // Outside a collection scope the file is read again: it may have changed
    // since its size was asked.
    const std::optional<std::vector<std::uint8_t>> resource = versionResourceOf(fileName);
    if (!resource || !data || length < versionBlockSize(resource->size()))
        return 0;
    Byte *block = static_cast<Byte *>(data);
    std::memset(block, 0, versionBlockSize(resource->size()));
    bytes::writeLe32(block, versionBlockMagic);
    bytes::writeLe32(block + 4, Dword(resource->size()));
    std::memcpy(block + versionBlockHeader, resource->data(), resource->size());
    return 1;
}

Bool VerQueryValueA(const void *block, const char *subBlock, void **buffer, Uint *length)
{
    if (!block || !subBlock || !buffer || !length)
        return 0;
    const Byte *header = static_cast<const Byte *>(block);
    if (bytes::readLe32(header) != versionBlockMagic)
        return 0;
    const std::size_t resourceSize = bytes::readLe32(header + 4);
    const Byte *resource = header + versionBlockHeader;

    const std::optional<wineprefix::VersionValue> value =
        wineprefix::findVersionValue(resource, resourceSize, splitSubBlock(subBlock));
    if (!value)
        return 0;
    if (!value->text) {
        *buffer = const_cast<Byte *>(resource + value->offset);
        *length = Uint(value->size);
        return 1;
    }

    // The text up to its zero, in the 8-bit code page (one byte for each
    // 16-bit unit), into the copy area at the same offset: it needs at most
    // half the bytes of the original plus its zero.
    const std::u16string units = bytes::readUtf16le(resource + value->offset, value->size);
    const std::string ansi = utf16ToAnsi(units.substr(0, units.find(u'\0')));
    char *copy = reinterpret_cast<char *>(const_cast<Byte *>(resource + resourceSize + value->offset));
    std::memcpy(copy, ansi.c_str(), ansi.size() + 1);
    *buffer = copy;
    *length = value->size == 0 ? 0 : Uint(ansi.size() + 1);
    return 1;
}

// --- Text and time ----------------------------------------------------------

int wsprintfA(char *buffer, const char *format, ...)
{
    constexpr int maxCharacters = 1024;
    if (!buffer || !format)
        return 0;
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, maxCharacters + 1, format, arguments);
    va_end(arguments);
    if (written < 0)
        return 0;
    return written > maxCharacters ? maxCharacters : written;
}

int _ctime64_s(char *buffer, std::size_t size, const Time64 *time)
{
    constexpr Time64 lastSecondOfYear3000 = 32535215999;
    if (!buffer || size == 0)
        return EINVAL;
    buffer[0] = '\0';
    if (size < 26 || !time || *time < 0 || *time > lastSecondOfYear3000)
        return EINVAL;

    static const char weekdays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char months[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = static_cast<std::time_t>(*time);
    if (static_cast<Time64>(seconds) != *time)
        return EINVAL; // a 32-bit time_t cannot hold it
    std::tm local{};
    tzset(); // pick up a changed TZ, as the C library's own ctime does
    if (!localtime_r(&seconds, &local) || local.tm_wday < 0 || local.tm_wday > 6
        || local.tm_mon < 0 || local.tm_mon > 11)
        return EINVAL;
    // The Windows run-time writes the day with a leading zero ("May 08"),
    // where the C library pads with a space.
    std::snprintf(buffer, size, "%s %s %02d %02d:%02d:%02d %d\n", weekdays[local.tm_wday],
                  months[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec, local.tm_year + 1900);
    return 0;
}

} // namespace winapi
