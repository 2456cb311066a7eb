// SPDX-License-Identifier: Apache-2.0
#pragma once

// Little-endian integers and UTF-16LE text, the byte order of everything the
// Windows calls hand over: registry values, version resources, PE headers.
// Every decoder reads and writes such bytes through these; none of them
// checks a bound, so the caller makes sure the bytes are there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bytes {

inline std::uint16_t readLe16(const std::uint8_t *at)
{
    return std::uint16_t(at[0] | at[1] << 8);
}

inline std::uint32_t readLe32(const std::uint8_t *at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16
         | std::uint32_t(at[3]) << 24;
}

inline void writeLe16(std::uint8_t *at, std::uint16_t value)
{
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}

inline void writeLe32(std::uint8_t *at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}

// The 16-bit units of size bytes; an odd last byte is no unit and is left
// out. Zero units are kept.
inline std::u16string readUtf16le(const std::uint8_t *data, std::size_t size)
{
    std::u16string units;
    units.reserve(size / 2);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units += char16_t(readLe16(data + i));
    return units;
}

// Appends the units of text, two bytes each, without adding a zero.
inline void appendUtf16le(std::vector<std::uint8_t> &data, std::u16string_view text)
{
    std::size_t at = data.size();
    data.resize(at + 2 * text.size());
    for (const char16_t unit : text) {
        writeLe16(data.data() + at, unit);
        at += 2;
    }
}

} // namespace bytes
