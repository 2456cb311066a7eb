// SPDX-License-Identifier: Apache-2.0
// For every finite number x (the input's first eight bytes), the text that
// writeValue makes reads back through readValue to within half a unit of
// its last shown decimal (the third), scaled by the factor of the prefix
// the text ends in. The division by the factor, the decimal conversion and
// the multiplication back each round once more; a few units in the last
// place of x cover them.

#include "core/valuetext.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    double x = 0;
    if (size < sizeof x)
        return 0;
    std::memcpy(&x, data, sizeof x);
    if (!std::isfinite(x))
        return 0;

    const QString text = writeValue(x);
    const QChar last = text.at(text.size() - 1);
    const double factor = last.isDigit() ? 1.0 : prefixFactor(last);
    const double back = readValue(text);

    const double magnitude = std::fabs(x);
    const double ulp = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    const double tolerance = 0.5e-3 * factor + 4 * ulp;
    if (!(std::fabs(back - x) <= tolerance)) {
        std::fprintf(stderr, "%.17g written as \"%s\" reads back as %.17g (off by %g, allowed %g)\n",
                     x, qPrintable(text), back, std::fabs(back - x), tolerance);
        std::abort();
    }
    return 0;
}
