// SPDX-License-Identifier: Apache-2.0
#pragma once

// Finds the version resource in a Windows executable or library (PE/COFF,
// 32 or 64 bit) without loading it: the resource data directory, the RT_VERSION
// type, its first name and the language the Windows loader would take for a
// language-neutral request (see readVersionResource). Every offset, size and
// count read from the file is checked before it is used: against the file,
// and those within the resource directories against the resource section.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wineprefix {

// US English, the loader's last choice before any language at all.
constexpr std::uint16_t usEnglish = 0x0409;

// The VS_VERSIONINFO block (as long as its own length field says), or nothing
// when the file is not PE, has no version resource, or the resource does not
// fit inside the file. Of a resource stored in several languages the first
// present of these is taken: neutral (0), the user's language, that language
// with the neutral sublanguage, US English, English; else the first stored.
std::optional<std::vector<std::uint8_t>> readVersionResource(const std::string &hostFile,
                                                             std::uint16_t userLanguage = usEnglish);

} // namespace wineprefix
