// SPDX-License-Identifier: Apache-2.0
#pragma once

/*
 * Reader for the registry as Wine keeps it in text files (system.reg for
 * HKEY_LOCAL_MACHINE, user.reg for HKEY_CURRENT_USER):
 *
 *   WINE REGISTRY Version 2
 *   [Software\\Maker\\Product] 1700000000
 *   "Name"="text with \\ \" \t \n \r \a \e \0 \033 \x20ac escapes"
 *   @="the key's default value"
 *   "Count"=dword:0000002a
 *   "Path"=str(2):"%SystemRoot%"
 *   "Blob"=hex:01,02,\
 *     03
 *   "List"=hex(7):61,00,00,00,00,00
 *
 * Key paths and value names compare without regard to case. Lines that do not
 * parse are skipped; a file without the header holds no keys. A line that
 * starts with "[" always begins a key, even right after a continued hex
 * list: the list then ends with its key's lines, malformed, and its value
 * is skipped.
 */

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wineprefix {

struct RegistryValue
{
    std::u16string name; // empty for the default value
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data; // as stored: texts in UTF-16LE with their zero
};

// The values of one key, in the order their names first appear; a name
// given again (in any case) keeps its place and takes the later data.
class RegistryKey
{
public:
    const std::vector<RegistryValue> &values() const { return list; }
    // The value of that name, without regard to case; null when there is none.
    const RegistryValue *find(std::u16string_view name) const;
    void store(RegistryValue value);

private:
    std::vector<RegistryValue> list;
    std::unordered_map<std::u16string, std::size_t> indexByName; // case-folded name
};

// The keys of a registry file, found in one pass over its text; each
// key's values are read the first time it is asked for, and kept. So one
// read of the file answers any number of keys, and a key that is not asked
// for costs no more than its key line.
class RegistryFile
{
public:
    // Nothing when the text does not start with the header.
    static std::optional<RegistryFile> parse(std::string text);

    // The key at keyPath (parts separated by backslashes, without case), or
    // null when it is not there. The root is always there, and so is every
    // key above a listed one, with no values of its own unless listed too.
    // The key lives as long as the file.
    const RegistryKey *key(std::u16string_view keyPath) const;
    const RegistryKey *key(std::string_view keyPath) const; // in UTF-8

private:
    struct Listing
    {
        // The lines after each of the key's key lines (a key may be listed
        // more than once) up to the next key line: offsets into the text.
        std::vector<std::pair<std::size_t, std::size_t>> sections;
        mutable std::optional<RegistryKey> values; // once asked for
    };

    Listing &addKey(std::u16string_view path);

    std::string text;
    std::unordered_map<std::u16string, Listing> keys; // case-folded parts joined by backslashes
};

// The values of the key at keyPath in the text of a registry file, or
// nothing when the key is not there.
std::optional<std::vector<RegistryValue>> readRegistryKey(std::string_view fileText,
                                                          std::string_view keyPath);

} // namespace wineprefix
