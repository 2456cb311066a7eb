// SPDX-License-Identifier: Apache-2.0
#include "registryfile.h"

#include "about/platform/bytes.h"
#include "text.h"

#include <cstddef>

namespace wineprefix {

namespace {

constexpr std::string_view header = "WINE REGISTRY Version 2";
constexpr std::uint32_t typeString = 1;
constexpr std::uint32_t typeBinary = 3;
constexpr std::uint32_t typeDword = 4;

// Hands out the lines of the file one after the other, without their line
// ends and leading blanks.
class LineReader
{
public:
    explicit LineReader(std::string_view text) : text(text) {}

    bool next(std::string_view &line)
    {
        if (pos >= text.size())
            return false;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        return true;
    }

private:
    std::string_view text;
    std::size_t pos = 0;
};

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

bool startsWith(std::u16string_view text, std::u16string_view start)
{
    return text.substr(0, start.size()) == start;
}

// Reads up to maxDigits hex digits at pos; nothing when there is none.
std::optional<std::uint32_t> readHex(std::u16string_view text, std::size_t &pos, int maxDigits)
{
    std::uint32_t value = 0;
    int digits = 0;
    while (digits < maxDigits && pos < text.size() && hexDigit(text[pos]) >= 0) {
        value = (value << 4) | std::uint32_t(hexDigit(text[pos]));
        ++pos;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

// Decodes escaped text from pos up to the closing quote (when quoted) or the
// end, and leaves pos behind it. Nothing when a quoted text is not closed.
std::optional<std::u16string> unescape(std::u16string_view text, std::size_t &pos, bool quoted)
{
    std::u16string out;
    while (pos < text.size()) {
        const char16_t c = text[pos++];
        if (quoted && c == u'"')
            return out;
        if (c != u'\\' || pos >= text.size()) {
            out += c;
            continue;
        }
        const char16_t escaped = text[pos++];
        switch (escaped) {
        case u't': out += u'\t'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u'0': out += u'\0'; break;
        case u'x': {
            const std::optional<std::uint32_t> code = readHex(text, pos, 4);
            out += code ? char16_t(*code) : u'x';
            break;
        }
        default: out += escaped; break; // \\ and \" and anything else
        }
    }
    if (quoted)
        return std::nullopt;
    return out;
}

std::vector<std::u16string> splitKeyPath(std::u16string_view path)
{
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos)
            end = path.size();
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

enum class KeyMatch { Other, Wanted, Below };

KeyMatch matchKey(const std::vector<std::u16string> &key,
                  const std::vector<std::u16string> &wanted)
{
    if (key.size() < wanted.size())
        return KeyMatch::Other;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (!equalsNoCase(key[i], wanted[i]))
            return KeyMatch::Other;
    }
    return key.size() == wanted.size() ? KeyMatch::Wanted : KeyMatch::Below;
}

// Comma-separated bytes of two hex digits; a backslash at the end of a line
// continues the list on the next one.
std::optional<std::vector<std::uint8_t>> readHexList(std::u16string text, LineReader &lines)
{
    std::vector<std::uint8_t> bytes;
    for (;;) {
        bool continued = false;
        std::size_t pos = 0;
        while (pos < text.size()) {
            const char16_t c = text[pos];
            if (isBlank(c) || c == u',') {
                ++pos;
            } else if (c == u'\\') {
                ++pos;
                while (pos < text.size() && isBlank(text[pos]))
                    ++pos;
                if (pos != text.size())
                    return std::nullopt;
                continued = true;
            } else {
                const std::optional<std::uint32_t> byte = readHex(text, pos, 2);
                if (!byte || (pos < text.size() && hexDigit(text[pos]) >= 0))
                    return std::nullopt;
                bytes.push_back(std::uint8_t(*byte));
            }
        }
        if (!continued)
            return bytes;
        std::string_view next;
        if (!lines.next(next))
            return std::nullopt;
        text = utf8ToUtf16(next);
    }
}

// One value line ("name"=data or @=data); nothing when it does not parse.
std::optional<RegistryValue> readValue(std::u16string_view line, LineReader &lines)
{
    RegistryValue value;
    std::size_t pos = 1;
    if (line.front() == u'"') {
        std::optional<std::u16string> name = unescape(line, pos, true);
        if (!name)
            return std::nullopt;
        value.name = std::move(*name);
    }
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    if (pos >= line.size() || line[pos] != u'=')
        return std::nullopt;
    ++pos;
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    const std::u16string_view data = line.substr(pos);

    if (startsWith(data, u"\"") || startsWith(data, u"str(")) {
        std::size_t at = 1;
        value.type = typeString;
        if (data.front() != u'"') {
            at = 4;
            const std::optional<std::uint32_t> type = readHex(data, at, 8);
            if (!type || !startsWith(data.substr(at), u"):\""))
                return std::nullopt;
            value.type = *type;
            at += 3;
        }
        const std::optional<std::u16string> text = unescape(data, at, true);
        if (!text)
            return std::nullopt;
        bytes::appendUtf16le(value.data, *text + u'\0'); // with its terminating zero
        return value;
    }
    if (startsWith(data, u"dword:")) {
        std::size_t at = 6;
        const std::optional<std::uint32_t> number = readHex(data, at, 8);
        while (at < data.size() && isBlank(data[at]))
            ++at;
        if (!number || at != data.size())
            return std::nullopt;
        value.type = typeDword;
        value.data.resize(4);
        bytes::writeLe32(value.data.data(), *number);
        return value;
    }
    std::size_t at = 0;
    if (startsWith(data, u"hex:")) {
        value.type = typeBinary;
        at = 4;
    } else if (startsWith(data, u"hex(")) {
        at = 4;
        const std::optional<std::uint32_t> type = readHex(data, at, 8);
        if (!type || !startsWith(data.substr(at), u"):"))
            return std::nullopt;
        value.type = *type;
        at += 2;
    } else {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes =
        readHexList(std::u16string(data.substr(at)), lines);
    if (!bytes)
        return std::nullopt;
    value.data = std::move(*bytes);
    return value;
}

void store(std::vector<RegistryValue> &values, RegistryValue value)
{
    for (RegistryValue &existing : values) {
        if (equalsNoCase(existing.name, value.name)) {
            existing = std::move(value);
            return;
        }
    }
    values.push_back(std::move(value));
}

} // namespace

std::optional<std::vector<RegistryValue>> readRegistryKey(std::string_view fileText,
                                                          std::string_view keyPath)
{
    LineReader lines(fileText);
    std::string_view line;
    if (!lines.next(line) || line.substr(0, header.size()) != header)
        return std::nullopt;

    const std::vector<std::u16string> wanted = splitKeyPath(utf8ToUtf16(keyPath));
    bool found = wanted.empty(); // the root is always there
    bool inWanted = false;
    std::vector<RegistryValue> values;
    while (lines.next(line)) {
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // The key's name runs to the last "]"; its modification time follows.
            const std::size_t close = line.rfind(']');
            inWanted = false;
            if (close == std::string_view::npos)
                continue;
            const std::u16string escaped = utf8ToUtf16(line.substr(1, close - 1));
            std::size_t pos = 0;
            const std::optional<std::u16string> name = unescape(escaped, pos, false);
            const KeyMatch match = matchKey(splitKeyPath(*name), wanted);
            found = found || match != KeyMatch::Other;
            inWanted = match == KeyMatch::Wanted;
            continue;
        }
        if (!inWanted || (line.front() != '"' && line.front() != '@'))
            continue;
        std::optional<RegistryValue> value = readValue(utf8ToUtf16(line), lines);
        if (value)
            store(values, std::move(*value));
    }
    if (!found)
        return std::nullopt;
    return values;
}

} // namespace wineprefix
