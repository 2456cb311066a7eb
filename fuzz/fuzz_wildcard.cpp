// SPDX-License-Identifier: Apache-2.0
// The wildcard match of file searches against a plain reference: a table of
// which beginnings of the pattern match which beginnings of the name. The
// input is the pattern, a zero byte and the name, both UTF-8 (so the UTF-8
// reader runs on any bytes too). Also: UTF-16 text without unpaired
// surrogates survives the trip through UTF-8 unchanged.

#include "about/platform/wineprefix/text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool referenceMatch(std::u16string_view pattern, std::u16string_view name)
{
    const std::u16string p = wineprefix::foldCase(pattern == u"*.*" ? u"*" : pattern);
    const std::u16string n = wineprefix::foldCase(name);
    // matches[j]: the pattern so far matches the first j characters of the name.
    std::vector<char> matches(n.size() + 1, 0);
    matches[0] = 1;
    for (const char16_t c : p) {
        std::vector<char> next(n.size() + 1, 0);
        for (std::size_t j = 0; j <= n.size(); ++j) {
            if (c == u'*')
                next[j] = matches[j] || (j > 0 && next[j - 1]);
            else if (j > 0)
                next[j] = matches[j - 1] && (c == u'?' || c == n[j - 1]);
        }
        matches.swap(next);
    }
    return matches[n.size()];
}

bool hasUnpairedSurrogate(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF)
            ++i;
        else if (unit >= 0xD800 && unit <= 0xDFFF)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The reference costs pattern length times name length.
    if (size > 2048)
        return 0;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t zero = input.find('\0');
    const std::u16string pattern = wineprefix::utf8ToUtf16(input.substr(0, zero));
    const std::u16string name =
        zero == std::string_view::npos ? std::u16string() : wineprefix::utf8ToUtf16(input.substr(zero + 1));

    if (wineprefix::matchesWildcard(pattern, name) != referenceMatch(pattern, name)) {
        std::fprintf(stderr, "the match of \"%s\" against \"%s\" disagrees with the reference\n",
                     wineprefix::utf16ToUtf8(pattern).c_str(), wineprefix::utf16ToUtf8(name).c_str());
        std::abort();
    }

    for (const std::u16string &text : {pattern, name}) {
        if (!hasUnpairedSurrogate(text)
            && wineprefix::utf8ToUtf16(wineprefix::utf16ToUtf8(text)) != text) {
            std::fprintf(stderr, "\"%s\" changes on its way through UTF-8\n",
                         wineprefix::utf16ToUtf8(text).c_str());
            std::abort();
        }
    }
    return 0;
}
