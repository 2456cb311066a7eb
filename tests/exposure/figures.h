// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cmath>
#include <limits>

namespace {

// No value: a limit not given, a ratio not computed.
const double none = std::numeric_limits<double>::quiet_NaN();
const double infinite = std::numeric_limits<double>::infinity();

// Equal to the seven digits the expected figures are written with. NaN (no
// value) only matches NaN, and an infinity only itself.
bool sameFigure(double actual, double expected)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    if (std::isinf(expected))
        return actual == expected;
    return std::abs(actual - expected) <= 1e-6 * std::abs(expected);
}

} // namespace
