// SPDX-License-Identifier: Apache-2.0
// The Windows calls of the inventory on Windows itself: each one forwards to
// the system's own entry point, converting between our types and its own.

#include "about/platform/winapi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <ctime>

namespace winapi {

namespace {

::HKEY rootKey(RegRoot root)
{
    return root == RegRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

void fill(FindData *data, const ::WIN32_FIND_DATAA &found)
{
    data->fileAttributes = found.dwFileAttributes;
    static_assert(sizeof data->fileName == sizeof found.cFileName, "both hold MAX_PATH characters");
    std::memcpy(data->fileName, found.cFileName, sizeof data->fileName);
    data->fileName[MaxPath - 1] = '\0';
}

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

} // namespace

std::u16string ansiToUtf16(const char *text, std::size_t length)
{
    if (!text || length == 0 || length > std::size_t(INT_MAX))
        return {};
    const int count = ::MultiByteToWideChar(CP_ACP, 0, text, int(length), nullptr, 0);
    if (count <= 0)
        return {};
    std::u16string wide(std::size_t(count), u'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, int(length), reinterpret_cast<wchar_t *>(wide.data()),
                          count);
    return wide;
}

std::string utf16ToAnsi(std::u16string_view text)
{
    if (text.empty() || text.size() > std::size_t(INT_MAX))
        return {};
    const wchar_t *wide = reinterpret_cast<const wchar_t *>(text.data());
    const int count =
        ::WideCharToMultiByte(CP_ACP, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    if (count <= 0)
        return {};
    std::string ansi(std::size_t(count), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide, int(text.size()), ansi.data(), count, nullptr, nullptr);
    return ansi;
}

// Windows answers every call from its own registry and file caches.
CollectionScope::CollectionScope() {}
CollectionScope::~CollectionScope() {}

Long RegOpenKeyA(RegRoot root, const char *subKey, RegKey *result)
{
    if (!result)
        return ErrorInvalidParameter;
    ::HKEY key = nullptr;
    const ::LONG status = ::RegOpenKeyA(rootKey(root), subKey, &key);
    *result = status == ERROR_SUCCESS ? reinterpret_cast<RegKey>(key) : nullptr;
    return Long(status);
}

Long RegQueryValueExA(RegKey key, const char *valueName, Dword *reserved, Dword *type,
                      Byte *data, Dword *dataSize)
{
    if (reserved)
        return ErrorInvalidParameter;
    ::DWORD valueType = 0;
    ::DWORD size = dataSize ? ::DWORD(*dataSize) : 0;
    const ::LONG status = ::RegQueryValueExA(reinterpret_cast<::HKEY>(key), valueName, nullptr,
                                             type ? &valueType : nullptr, data,
                                             dataSize ? &size : nullptr);
    if (type)
        *type = Dword(valueType);
    if (dataSize)
        *dataSize = Dword(size);
    return Long(status);
}

Long RegCloseKey(RegKey key)
{
    return Long(::RegCloseKey(reinterpret_cast<::HKEY>(key)));
}

Bool AllocateAndInitializeSid(const SidIdentifierAuthority *authority, Byte subAuthorityCount,
                              Dword subAuthority0, Dword subAuthority1, Dword subAuthority2,
                              Dword subAuthority3, Dword subAuthority4, Dword subAuthority5,
                              Dword subAuthority6, Dword subAuthority7, Sid *sid)
{
    if (!authority || !sid)
        return FALSE;
    ::SID_IDENTIFIER_AUTHORITY systemAuthority;
    std::memcpy(systemAuthority.Value, authority->value, sizeof systemAuthority.Value);
    ::PSID created = nullptr;
    const ::BOOL ok = ::AllocateAndInitializeSid(&systemAuthority, subAuthorityCount,
                                                 subAuthority0, subAuthority1, subAuthority2,
                                                 subAuthority3, subAuthority4, subAuthority5,
                                                 subAuthority6, subAuthority7, &created);
    *sid = ok ? created : nullptr;
    return ok;
}

Bool CheckTokenMembership(Handle token, Sid sid, Bool *isMember)
{
    ::BOOL member = FALSE;
    const ::BOOL ok = ::CheckTokenMembership(token, sid, &member);
    if (isMember)
        *isMember = member;
    return ok;
}

void FreeSid(Sid sid)
{
    ::FreeSid(sid);
}

Uint GetSystemDirectoryA(char *buffer, Uint size)
{
    return ::GetSystemDirectoryA(buffer, size);
}

Uint GetWindowsDirectoryA(char *buffer, Uint size)
{
    return ::GetWindowsDirectoryA(buffer, size);
}

Handle FindFirstFileA(const char *pattern, FindData *data)
{
    ::WIN32_FIND_DATAA found;
    const ::HANDLE search = ::FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return InvalidHandleValue;
    fill(data, found);
    return search;
}

Bool FindNextFileA(Handle search, FindData *data)
{
    ::WIN32_FIND_DATAA found;
    if (!::FindNextFileA(search, &found))
        return FALSE;
    fill(data, found);
    return TRUE;
}

Bool FindClose(Handle search)
{
    return ::FindClose(search);
}

Dword GetFileVersionInfoSizeA(const char *fileName, Dword *handle)
{
    ::DWORD unused = 0;
    const ::DWORD size = ::GetFileVersionInfoSizeA(fileName, &unused);
    if (handle)
        *handle = Dword(unused);
    return Dword(size);
}

Bool GetFileVersionInfoA(const char *fileName, Dword handle, Dword length, void *data)
{
    return ::GetFileVersionInfoA(fileName, handle, length, data);
}

Bool VerQueryValueA(const void *block, const char *subBlock, void **buffer, Uint *length)
{
    // Older SDKs declare both parameters without const.
    ::UINT size = 0;
    const ::BOOL ok = ::VerQueryValueA(const_cast<void *>(block), const_cast<char *>(subBlock),
                                       buffer, &size);
    if (length)
        *length = size;
    return ok;
}

int wsprintfA(char *buffer, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int written = ::wvsprintfA(buffer, format, arguments);
    va_end(arguments);
    return written;
}

int _ctime64_s(char *buffer, std::size_t size, const Time64 *time)
{
    if (!time)
        return EINVAL;
    const ::__time64_t seconds = *time;
    return ::_ctime64_s(buffer, size, &seconds);
}

} // namespace winapi
