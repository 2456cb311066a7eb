// SPDX-License-Identifier: Apache-2.0
#pragma once

// Text helpers for answering Windows calls on other systems: the 8-bit
// encodings the calls hand out, and names compared the way Windows compares
// them (without regard to case, "*" and "?" as wildcards).

#include <string>
#include <string_view>

namespace wineprefix {

// Invalid UTF-8 bytes read as U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// Unpaired surrogates are written as "?".
std::string utf16ToUtf8(std::u16string_view text);
// Windows code page 1252, the 8-bit code page of English and Western
// European Windows (and of Wine in the C and English locales). Every 16-bit
// unit that it has no byte for, each half of a surrogate pair too, becomes
// "?". Windows would write a few letters it lacks as a similar one ("A" for
// U+0100); that is not done here.
std::string utf16ToCodePage1252(std::u16string_view text);
// Every byte reads as one character: the five bytes that the code page leaves
// undefined as the control characters of their own value, as on Windows.
std::u16string codePage1252ToUtf16(std::string_view text);

// Upper case as used for comparing names: ASCII and Latin-1 letters.
std::u16string foldCase(std::u16string_view text);
bool equalsNoCase(std::u16string_view a, std::u16string_view b);

// Whole-name match of "*" (any run) and "?" (one character), without case.
// "*.*" matches every name, as on Windows.
bool matchesWildcard(std::u16string_view pattern, std::u16string_view name);

} // namespace wineprefix
