// SPDX-License-Identifier: Apache-2.0
// The registry text of a Wine prefix. The input is a key path, a zero byte
// and the file's text (or the text alone, read for a fixed key). The text
// is parsed directly and must give the same values as its key sections
// parsed one by one, then it is written as the prefix's system.reg and read
// through the registry calls, value by value, with buffers too small and
// large enough.

#include "about/platform/winapi.h"
#include "about/platform/wineprefix/registryfile.h"
#include "about/platform/wineprefix/text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A prefix of its own in a temporary folder, removed at exit.
struct TemporaryPrefix
{
    TemporaryPrefix()
    {
        char pattern[] = "/tmp/kestrane-fuzz-registry-XXXXXX";
        const char *made = mkdtemp(pattern);
        if (!made || setenv("WINEPREFIX", made, 1) != 0)
            fail("no temporary prefix");
        path = made;
    }
    ~TemporaryPrefix()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::string path;
};

// A line whose first character after blanks is "[" begins a key, whatever
// the lines before it hold; so the key's values are those that each of
// these sections (the file's first line, then each key line with the lines
// up to the next key line) gives on its own, merged with the last value of
// a name winning.
std::optional<std::vector<wineprefix::RegistryValue>> readSectionBySection(std::string_view text,
                                                                           std::string_view key)
{
    std::size_t firstEnd = text.find('\n');
    firstEnd = firstEnd == std::string_view::npos ? text.size() : firstEnd + 1;
    const std::string first(text.substr(0, firstEnd));
    std::vector<std::size_t> keyLines;
    for (std::size_t at = firstEnd; at < text.size();) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start != std::string_view::npos && text[start] == '[')
            keyLines.push_back(at);
        const std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }

    std::optional<std::vector<wineprefix::RegistryValue>> merged = wineprefix::readRegistryKey(first, key);
    for (std::size_t i = 0; i < keyLines.size(); ++i) {
        const std::size_t end = i + 1 < keyLines.size() ? keyLines[i + 1] : text.size();
        const auto values =
            wineprefix::readRegistryKey(first + std::string(text.substr(keyLines[i], end - keyLines[i])), key);
        if (!values)
            continue;
        if (!merged)
            merged.emplace();
        for (const wineprefix::RegistryValue &value : *values) {
            const auto same = std::find_if(merged->begin(), merged->end(), [&](const auto &known) {
                return wineprefix::equalsNoCase(known.name, value.name);
            });
            if (same != merged->end())
                *same = value;
            else
                merged->push_back(value);
        }
    }
    return merged;
}

bool sameValues(const std::vector<wineprefix::RegistryValue> &a,
                const std::vector<wineprefix::RegistryValue> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        return x.name == y.name && x.type == y.type && x.data == y.data;
    });
}

// The calls take names as C strings in the code page: a name that does not
// survive the trip (a zero, a character the code page lacks) may find
// another key or value, or none.
bool survivesTheCalls(const std::u16string &name, const std::string &ansi)
{
    return ansi.find('\0') == std::string::npos
        && winapi::ansiToUtf16(ansi.data(), ansi.size()) == name;
}

void queryThroughTheCalls(std::string_view key, const std::vector<wineprefix::RegistryValue> &values)
{
    const std::u16string keyPath = wineprefix::utf8ToUtf16(key);
    const std::string subKey = winapi::utf16ToAnsi(keyPath);
    if (!survivesTheCalls(keyPath, subKey))
        return;
    winapi::RegKey handle = nullptr;
    if (winapi::RegOpenKeyA(winapi::RegRoot::LocalMachine, subKey.c_str(), &handle)
        != winapi::ErrorSuccess)
        fail("a key the parser found cannot be opened");
    for (const wineprefix::RegistryValue &value : values) {
        const std::string name = winapi::utf16ToAnsi(value.name);
        winapi::Dword type = 0;
        winapi::Dword size = 0;
        const bool exactName = survivesTheCalls(value.name, name);
        const winapi::Long sized =
            winapi::RegQueryValueExA(handle, name.c_str(), nullptr, &type, nullptr, &size);
        if (exactName && sized != winapi::ErrorSuccess)
            fail("a value the parser found cannot be queried");
        if (sized != winapi::ErrorSuccess)
            continue;
        std::vector<winapi::Byte> buffer(size + 1, 0xA5);
        if (size > 0) {
            winapi::Dword small = size - 1;
            if (winapi::RegQueryValueExA(handle, name.c_str(), nullptr, nullptr, buffer.data(), &small)
                != winapi::ErrorMoreData || small != size)
                fail("a too small buffer is not refused with the size it needs");
        }
        winapi::Dword fits = size;
        if (winapi::RegQueryValueExA(handle, name.c_str(), nullptr, nullptr, buffer.data(), &fits)
                != winapi::ErrorSuccess
            || fits != size || buffer[size] != 0xA5)
            fail("a value that fits is not copied, or more is written than it needs");
    }
    winapi::RegCloseKey(handle);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const TemporaryPrefix prefix;

    const std::string_view input(reinterpret_cast<const char *>(data), size);
    std::string_view key = "Software\\Kestrane";
    std::string_view text = input;
    const std::size_t zero = input.find('\0');
    if (zero != std::string_view::npos) {
        key = input.substr(0, zero);
        text = input.substr(zero + 1);
    }

    const auto values = wineprefix::readRegistryKey(text, key);
    const auto bySection = readSectionBySection(text, key);
    if (values.has_value() != bySection.has_value() || (values && !sameValues(*values, *bySection)))
        fail("a key's values are not those of its own sections");
    if (!values)
        return 0;
    for (std::size_t i = 0; i < values->size(); ++i) {
        for (std::size_t j = i + 1; j < values->size(); ++j) {
            if (wineprefix::equalsNoCase((*values)[i].name, (*values)[j].name))
                fail("two values of one key have the same name");
        }
    }

    {
        std::ofstream file(prefix.path + "/system.reg", std::ios::binary | std::ios::trunc);
        file.write(text.data(), std::streamsize(text.size()));
        if (!file)
            fail("cannot write system.reg");
    }
    queryThroughTheCalls(key, *values);
    return 0;
}
