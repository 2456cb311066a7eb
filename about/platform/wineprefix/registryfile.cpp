// SPDX-License-Identifier: Apache-2.0
#include "registryfile.h"

#include "about/platform/bytes.h"
#include "text.h"

#include <algorithm>
#include <cstddef>

namespace wineprefix {

namespace {

constexpr std::string_view header = "WINE REGISTRY Version 2";
constexpr std::uint32_t typeString = 1;
constexpr std::uint32_t typeBinary = 3;
constexpr std::uint32_t typeDword = 4;

bool beginsKey(std::string_view line) { return !line.empty() && line.front() == '['; }

// Hands out the lines of the file one after the other, without their line
// ends and leading blanks.
class LineReader
{
public:
    explicit LineReader(std::string_view text) : text(text) {}

    // Where the next line starts: the end of the text after its last line.
    std::size_t position() const { return std::min(pos, text.size()); }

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
// The escapes are those Wine writes: C's letters for seven control
// characters and \e for escape, up to three octal digits for the other
// control characters ("\1", "\001" before a digit), up to four hex digits
// for everything beyond ASCII.
std::optional<std::u16string> unescape(std::u16string_view text, std::size_t &pos, bool quoted)
{
    std::u16string out;
    out.reserve(text.size() - pos);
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
        case u'a': out += u'\a'; break;
        case u'b': out += u'\b'; break;
        case u'e': out += u'\x1b'; break;
        case u'f': out += u'\f'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'v': out += u'\v'; break;
        case u'x': {
            const std::optional<std::uint32_t> code = readHex(text, pos, 4);
            out += code ? char16_t(*code) : u'x';
            break;
        }
        default:
            if (escaped >= u'0' && escaped <= u'7') {
                char16_t code = char16_t(escaped - u'0');
                for (int digits = 1;
                     digits < 3 && pos < text.size() && text[pos] >= u'0' && text[pos] <= u'7';
                     ++digits)
                    code = char16_t(code * 8 + (text[pos++] - u'0'));
                out += code;
            } else {
                out += escaped; // \\ and \" and anything else
            }
            break;
        }
    }
    if (quoted)
        return std::nullopt;
    return out;
}

// A key path as a file's keys are looked up: case-folded, its parts joined
// by single backslashes, none before or after.
std::u16string keyIndex(std::u16string_view path)
{
    std::u16string index;
    index.reserve(path.size());
    bool separate = false;
    for (const char16_t c : path) {
        if (c == u'\\') {
            separate = !index.empty();
            continue;
        }
        if (separate)
            index += u'\\';
        separate = false;
        index += c;
    }
    return foldCase(index);
}

// Comma-separated bytes of two hex digits; a backslash at the end of a line
// continues the list on the next one. The lines are those of one key, so a
// list continued past its key's last line is malformed.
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

} // namespace

const RegistryValue *RegistryKey::find(std::u16string_view name) const
{
    const auto found = indexByName.find(foldCase(name));
    return found == indexByName.end() ? nullptr : &list[found->second];
}

void RegistryKey::store(RegistryValue value)
{
    const auto [at, added] = indexByName.try_emplace(foldCase(value.name), list.size());
    if (added)
        list.push_back(std::move(value));
    else
        list[at->second] = std::move(value);
}

std::optional<RegistryFile> RegistryFile::parse(std::string text)
{
    RegistryFile file;
    file.text = std::move(text);
    LineReader lines(file.text);
    std::string_view line;
    if (!lines.next(line) || line.substr(0, header.size()) != header)
        return std::nullopt;

    // Only the key lines are read here; each key's lines are read when the
    // key is first asked for.
    file.addKey(u"");
    Listing *current = nullptr;
    for (std::size_t start = lines.position(); lines.next(line); start = lines.position()) {
        if (!beginsKey(line))
            continue;
        if (current)
            current->sections.back().second = start;
        current = nullptr;
        // The key's name runs to the last "]"; its modification time follows.
        const std::size_t close = line.rfind(']');
        if (close == std::string_view::npos)
            continue;
        const std::u16string escaped = utf8ToUtf16(line.substr(1, close - 1));
        std::size_t pos = 0;
        current = &file.addKey(*unescape(escaped, pos, false));
        current->sections.emplace_back(lines.position(), file.text.size());
    }
    return file;
}

RegistryFile::Listing &RegistryFile::addKey(std::u16string_view path)
{
    std::u16string index = keyIndex(path);
    const auto [at, added] = keys.try_emplace(index);
    // Every key above it is there too; those of a key seen before already are.
    for (bool above = added; above && !index.empty();) {
        const std::size_t cut = index.rfind(u'\\');
        index.resize(cut == std::u16string::npos ? 0 : cut);
        above = keys.try_emplace(index).second;
    }
    return at->second;
}

const RegistryKey *RegistryFile::key(std::string_view keyPath) const
{
    return key(utf8ToUtf16(keyPath));
}

const RegistryKey *RegistryFile::key(std::u16string_view keyPath) const
{
    const auto found = keys.find(keyIndex(keyPath));
    if (found == keys.end())
        return nullptr;
    const Listing &listing = found->second;
    if (!listing.values) {
        RegistryKey values;
        for (const auto &[begin, end] : listing.sections) {
            LineReader lines(std::string_view(text).substr(begin, end - begin));
            std::string_view line;
            while (lines.next(line)) {
                if (line.empty() || (line.front() != '"' && line.front() != '@'))
                    continue;
                std::optional<RegistryValue> value = readValue(utf8ToUtf16(line), lines);
                if (value)
                    values.store(std::move(*value));
            }
        }
        listing.values = std::move(values);
    }
    return &*listing.values;
}

std::optional<std::vector<RegistryValue>> readRegistryKey(std::string_view fileText,
                                                          std::string_view keyPath)
{
    const std::optional<RegistryFile> file = RegistryFile::parse(std::string(fileText));
    const RegistryKey *key = file ? file->key(keyPath) : nullptr;
    if (!key)
        return std::nullopt;
    return key->values();
}

} // namespace wineprefix
