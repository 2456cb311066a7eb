// SPDX-License-Identifier: Apache-2.0
#pragma once

// Walks the tree of a VS_VERSIONINFO block. Each node is
//   length (16 bit, the whole node), value length, type (1 for text),
//   key (UTF-16, zero-terminated), padding to 32 bits, value,
//   padding to 32 bits, children;
// a text value's length counts 16-bit characters, a binary one's bytes.
// Offsets are checked against the node and its parent; a malformed node ends
// the search.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wineprefix {

struct VersionValue
{
    std::size_t offset = 0; // from the start of the block
    std::size_t size = 0;   // in bytes, within the block
    bool text = false;
};

// The value of the node reached from the root by following path (keys
// compared without case); the root's own value for an empty path.
std::optional<VersionValue> findVersionValue(const std::uint8_t *block, std::size_t size,
                                             const std::vector<std::u16string> &path);

} // namespace wineprefix
