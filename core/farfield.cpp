// SPDX-License-Identifier: Apache-2.0
#include "farfield.h"

namespace FarField {

double wavelength(double frequencyHz)
{
    return c0 / frequencyHz;
}

double nearFieldBoundary(double frequencyHz)
{
    // Halved, then divided by π: the order in which the product has always
    // rounded it.
    return c0 / frequencyHz * 0.5 / pi;
}

bool insideNearField(double distanceM, double frequencyHz)
{
    return nearFieldBoundary(frequencyHz) > distanceM;
}

double powerFluxDensity(double eirpW, double distanceM)
{
    return eirpW / (distanceM * (distanceM * fourPi));
}

} // namespace FarField
