// SPDX-License-Identifier: Apache-2.0
#pragma once

/*
 * Reader for the registry as Wine keeps it in text files (system.reg for
 * HKEY_LOCAL_MACHINE, user.reg for HKEY_CURRENT_USER):
 *
 *   WINE REGISTRY Version 2
 *   [Software\\Maker\\Product] 1700000000
 *   "Name"="text with \\ \" \t \n \r \0 \x20ac escapes"
 *   @="the key's default value"
 *   "Count"=dword:0000002a
 *   "Path"=str(2):"%SystemRoot%"
 *   "Blob"=hex:01,02,\
 *     03
 *   "List"=hex(7):61,00,00,00,00,00
 *
 * Key paths and value names compare without regard to case. Lines that do not
 * parse are skipped; a file without the header holds no keys.
 */

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wineprefix {

struct RegistryValue
{
    std::u16string name; // empty for the default value
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data; // as stored: texts in UTF-16LE with their zero
};

// The values of the key at keyPath (parts separated by backslashes) in the
// text of a registry file, or nothing when the key is not there.
std::optional<std::vector<RegistryValue>> readRegistryKey(std::string_view fileText,
                                                          std::string_view keyPath);

} // namespace wineprefix
