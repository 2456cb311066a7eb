// SPDX-License-Identifier: Apache-2.0
// A version resource of any bytes, searched for what the inventory asks of
// it: the fixed information, the translation table and string items. Every
// value found must lie within the block.

#include "about/platform/wineprefix/versioninfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::vector<std::vector<std::u16string>> paths = {
        {},
        {u"VarFileInfo", u"Translation"},
        {u"StringFileInfo", u"040904B0", u"CompanyName"},
        {u"StringFileInfo", u"040904b0", u"OriginalFileName"},
        {u"StringFileInfo", u"000004E4", u"FileVersion"},
        {u"a", u"b", u"c", u"d", u"e"},
    };
    for (const std::vector<std::u16string> &path : paths) {
        const auto value = wineprefix::findVersionValue(data, size, path);
        if (value && (value->offset > size || value->size > size - value->offset)) {
            std::fprintf(stderr, "a value at %zu, %zu bytes, outside a block of %zu bytes\n",
                         value->offset, value->size, size);
            std::abort();
        }
    }
    return 0;
}
