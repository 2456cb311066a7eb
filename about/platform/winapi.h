// SPDX-License-Identifier: Apache-2.0
#pragma once

// The few Windows calls the system inventory makes, declared in our own
// terms so that the inventory reads the same on every build. On Windows they
// forward to the system (platform/win32); elsewhere they are answered from a
// Wine prefix (platform/wineprefix). Nothing here depends on Qt.
//
// The functions keep the names of the Windows entry points they stand for;
// types and constants that Windows defines as macros get names of their own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace winapi {

using Byte = std::uint8_t;
using Word = std::uint16_t;
using Dword = std::uint32_t;
using Long = std::int32_t;
using Uint = unsigned int;
using Bool = int;
using Time64 = std::int64_t;
using Handle = void *;

// Result codes of the registry calls.
constexpr Long ErrorSuccess = 0;
constexpr Long ErrorFileNotFound = 2;
constexpr Long ErrorInvalidHandle = 6;
constexpr Long ErrorInvalidParameter = 87;
constexpr Long ErrorMoreData = 234;

// Registry value types.
constexpr Dword RegNone = 0;
constexpr Dword RegSz = 1;
constexpr Dword RegExpandSz = 2;
constexpr Dword RegBinary = 3;
constexpr Dword RegDword = 4;
constexpr Dword RegMultiSz = 7;

// --- Text in the system's 8-bit code page ---------------------------------

// Every text that the 8-bit calls below take or hand out is in the system's
// ANSI code page, not UTF-8: these convert as the calls themselves do. A
// character that the code page lacks is written as its default character,
// "?" (or, where the code page has one, as a similar letter). Names that a
// call hands out are best handed back as the bytes they came as.
std::u16string ansiToUtf16(const char *text, std::size_t length);
std::string utf16ToAnsi(std::u16string_view text);

// --- Reading the machine once per collection -----------------------------

// While one of these is open, the calls may answer from what they have
// already read in it: each registry file is parsed once, each folder listed
// once, each file's version resource read once. Open one around a batch of
// calls that describes the machine as it is at one moment (the system
// information, the driver lists); once the outermost scope closes, calls
// read afresh and see every change. Scopes nest and belong to the thread
// that opened them. On Windows it does nothing.
class CollectionScope
{
public:
    CollectionScope();
    ~CollectionScope();
    CollectionScope(const CollectionScope &) = delete;
    CollectionScope &operator=(const CollectionScope &) = delete;
};

// --- Registry ---------------------------------------------------------------

enum class RegRoot { LocalMachine, CurrentUser };

struct RegKeyData;
using RegKey = RegKeyData *;

// Opens subKey below root. On failure *result is null and the status says why.
Long RegOpenKeyA(RegRoot root, const char *subKey, RegKey *result);

// Copies the value's bytes into data (up to *dataSize bytes) and sets
// *dataSize to the number stored; a null or empty name means the key's
// default value. Texts come out in the ANSI code page with their terminating
// zero. A value that does not fit gives ErrorMoreData and the size it needs.
Long RegQueryValueExA(RegKey key, const char *valueName, Dword *reserved, Dword *type,
                      Byte *data, Dword *dataSize);

Long RegCloseKey(RegKey key);

// --- Security identifiers and token membership ----------------------------

struct SidIdentifierAuthority
{
    Byte value[6];
};
using Sid = void *;

Bool AllocateAndInitializeSid(const SidIdentifierAuthority *authority, Byte subAuthorityCount,
                              Dword subAuthority0, Dword subAuthority1, Dword subAuthority2,
                              Dword subAuthority3, Dword subAuthority4, Dword subAuthority5,
                              Dword subAuthority6, Dword subAuthority7, Sid *sid);

// A null token means the calling thread's effective token.
Bool CheckTokenMembership(Handle token, Sid sid, Bool *isMember);

void FreeSid(Sid sid);

// --- Directories ------------------------------------------------------------

// Both return the length of the path without its terminating zero, or, when
// the buffer is too small, the size the buffer would need; 0 on failure.
Uint GetSystemDirectoryA(char *buffer, Uint size);
Uint GetWindowsDirectoryA(char *buffer, Uint size);

// --- File search ------------------------------------------------------------

constexpr std::size_t MaxPath = 260;
constexpr Dword FileAttributeDirectory = 0x10;
constexpr Dword FileAttributeNormal = 0x80;

struct FindData
{
    Dword fileAttributes;
    char fileName[MaxPath];
};

inline const Handle InvalidHandleValue = reinterpret_cast<Handle>(~std::uintptr_t(0));

// Wildcards ("*", "?") in the last part of the pattern only.
Handle FindFirstFileA(const char *pattern, FindData *data);
Bool FindNextFileA(Handle search, FindData *data);
Bool FindClose(Handle search);

// --- Version resources ------------------------------------------------------

constexpr Dword FixedFileInfoSignature = 0xFEEF04BD;

struct FixedFileInfo
{
    Dword signature;
    Dword structVersion;
    Dword fileVersionMS;
    Dword fileVersionLS;
    Dword productVersionMS;
    Dword productVersionLS;
    Dword fileFlagsMask;
    Dword fileFlags;
    Dword fileOS;
    Dword fileType;
    Dword fileSubtype;
    Dword fileDateMS;
    Dword fileDateLS;
};
static_assert(sizeof(FixedFileInfo) == 52, "the fixed file information is 13 double words");

// 0 when the file or its version resource is missing.
Dword GetFileVersionInfoSizeA(const char *fileName, Dword *handle);
Bool GetFileVersionInfoA(const char *fileName, Dword handle, Dword length, void *data);

// Looks up "\", "\VarFileInfo\Translation" or "\StringFileInfo\<key>\<item>"
// in a block filled by GetFileVersionInfoA. *buffer points into the block.
// For a string item *length counts its characters including the terminating
// zero; for binary data it counts bytes.
Bool VerQueryValueA(const void *block, const char *subBlock, void **buffer, Uint *length);

// --- Text and time ----------------------------------------------------------

// printf-like formatting into at most 1025 bytes (1024 characters and the zero).
int wsprintfA(char *buffer, const char *format, ...);

// The local time as ctime writes it: "Wed Jan 23 02:03:55 1980\n". Needs a
// buffer of at least 26 bytes; 0 on success, an errno value otherwise.
int _ctime64_s(char *buffer, std::size_t size, const Time64 *time);

} // namespace winapi
