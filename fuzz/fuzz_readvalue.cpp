// SPDX-License-Identifier: Apache-2.0
// readValue on any text a value field could hold: it must return, never a
// NaN, and text without a digit reads as 0.

#include "core/valuetext.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const double value = readValue(text);
    if (std::isnan(value)) {
        std::fprintf(stderr, "readValue gave NaN for \"%s\"\n", qPrintable(text));
        std::abort();
    }
    bool hasDigit = false;
    for (const QChar c : text)
        hasDigit = hasDigit || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    if (!hasDigit && value != 0.0) {
        std::fprintf(stderr, "readValue gave %g for \"%s\", which has no digit\n", value,
                     qPrintable(text));
        std::abort();
    }
    return 0;
}
