// SPDX-License-Identifier: Apache-2.0
#pragma once

// Finds the version resource in a Windows executable or library (PE/COFF,
// 32 or 64 bit) without loading it: the resource data directory, the RT_VERSION
// type, its first name and first language. Every offset, size and count read
// from the file is checked against the file before it is used.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wineprefix {

// The VS_VERSIONINFO block (as long as its own length field says), or nothing
// when the file is not PE, has no version resource, or the resource does not
// fit inside the file.
std::optional<std::vector<std::uint8_t>> readVersionResource(const std::string &hostFile);

} // namespace wineprefix
