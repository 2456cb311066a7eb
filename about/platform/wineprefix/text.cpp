// SPDX-License-Identifier: Apache-2.0
#include "text.h"

#include <cstddef>

namespace wineprefix {

namespace {

// Converts text between UTF-8, UTF-16 and code page 1252, and compares names without case or
// against wildcards. Malformed or unrepresentable input never fails a conversion: decoding UTF-8
// puts this character in its place, and the conversions from UTF-16 put "?". Folding, equality and
// wildcard matching all go through one per-unit fold, so they agree on which names are equal. No
// state is kept between calls.
constexpr char16_t replacementCharacter = 0xFFFD;

// The characters of bytes 0x80 to 0x9F in code page 1252, where Latin-1 has
// control characters; the five bytes the code page leaves undefined stand
// for the control characters of their own value. Every other byte is the
// Latin-1 character of its value.
constexpr char16_t upperControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Upper-cases ASCII and Latin-1 letters, so é (0xE9) becomes É (0xC9); every other unit stays as
// it is, including ÿ, whose capital lies outside Latin-1. One unit always gives one unit, so
// folding keeps a text's length.
char16_t foldUnit(char16_t unit)
{
    if (unit >= u'a' && unit <= u'z')
        return char16_t(unit - 0x20);
    // à..þ without the division sign
    if (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7)
        return char16_t(unit - 0x20);
    return unit;
}

// Picks the length from the size of c: U+20AC takes three bytes, E2 82 AC. Callers pass no
// surrogates and nothing above 0x10FFFF.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for any input, as no UTF-8 sequence yields more units than it has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t c = 0;
        // The smallest character that needs this many bytes. It exposes overlong forms: C0 80
        // decodes to 0, below 0x80, and is replaced.
        char32_t minimum = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, minimum = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, is replaced on its own.
            out += replacementCharacter;
            ++i;
            continue;
        }
        std::size_t used = 1;
        bool valid = true;
        for (; used <= extra; ++used) {
            // Stops before the first byte that doesn't continue the sequence, so that byte is
            // decoded afresh: E2 82 41 gives one replacement character and then "A".
            if (i + used >= text.size()
                || (static_cast<unsigned char>(text[i + used]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[i + used]) & 0x3F);
        }
        if (!valid || c < minimum || c > 0x10FFFF || isHighSurrogate(c) || isLowSurrogate(c)) {
            out += replacementCharacter;
            i += used; // the lead and the continuation bytes that came with it
            continue;
        }
        if (c >= 0x10000) {
            // Splits the 20 bits left after the subtraction: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += used;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        // Only a high surrogate directly followed by a low one forms a character; the extra ++i
        // then skips the second unit. A surrogate on its own becomes "?".
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            out += '?';
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string utf16ToCodePage1252(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char16_t unit : text) {
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            out += char(unit);
            continue;
        }
        // Stays "?" unless the table holds the unit. U+20AC is at index 0 and gives byte 0x80;
        // U+0080 isn't in the table and gives "?".
        char byte = '?';
        for (int i = 0; i < 32; ++i) {
            if (upperControls[i] == unit) {
                byte = char(0x80 + i);
                break;
            }
        }
        out += byte;
    }
    return out;
}

std::u16string codePage1252ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Made unsigned first, since char may be signed and bytes from 0x80 up would then fail the
        // range test. Byte 0x93 takes index 19, the left double quotation mark.
        const unsigned char byte = static_cast<unsigned char>(c);
        out += byte >= 0x80 && byte < 0xA0 ? upperControls[byte - 0x80] : char16_t(byte);
    }
    return out;
}

std::u16string foldCase(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t &unit : out)
        unit = foldUnit(unit);
    return out;
}

bool equalsNoCase(std::u16string_view a, std::u16string_view b)
{
    // Texts of different length can't be equal, because folding never changes the number of units.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldUnit(a[i]) != foldUnit(b[i]))
            return false;
    }
    return true;
}

bool matchesWildcard(std::u16string_view pattern, std::u16string_view name)
{
    // As on Windows, "*.*" also matches names without a dot.
    if (pattern == u"*.*")
        pattern = u"*";
    // Greedy match that backs up to the last "*" on a mismatch: linear in
    // practice, never recursive.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::u16string_view::npos;
    std::size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            // The star first stands for nothing; resumeAt remembers where the text after it was
            // first tried.
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?' || foldUnit(pattern[p]) == foldUnit(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::u16string_view::npos) {
            // Lets the last star take one more unit and tries again. For "*.inf" and "a.b.inf" the
            // first dot fails at "b", and the star grows until it covers "a.b".
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can match nothing, may remain: "a*" matches "a",
    // but "a?" doesn't.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace wineprefix
