// SPDX-License-Identifier: Apache-2.0
#include "inputtype.h"

#include <cmath>

namespace {

// The dBd reference: a half-wave dipole's gain over isotropic, in dB.
constexpr double dipoleGainDb = 2.14844;
// International mile as this product has always rounded it.
constexpr double mileMetres = 1609.34;
// 0 dBµV across 50 Ω is -137 dBW.
constexpr double dBuV50OhmOffset = 137.0;

double fieldToBase(quint32 unit, double v)
{
    switch (unit) {
    case 1: return v / 1e6;
    case 2: return std::pow(10.0, v / 20.0) / 1e6;
    default: return v;
    }
}

double fieldFromBase(quint32 unit, double x)
{
    switch (unit) {
    case 1: return x * 1e6;
    case 2: return 20.0 * std::log10(x * 1e6);
    default: return x;
    }
}

} // namespace

double Frequency::toBase() const
{
    return std::pow(10.0, 3.0 * unit) * value;
}

void Frequency::fromBase(double x)
{
    value = x / std::pow(10.0, 3.0 * unit);
}

double AntennaGain::toBase() const
{
    if (unit == 1)
        return std::pow(10.0, (value + dipoleGainDb) / 10.0);
    return std::pow(10.0, value / 10.0);
}

void AntennaGain::fromBase(double x)
{
    switch (unit) {
    case 0: value = 10.0 * std::log10(x); break;
    case 1: value = 10.0 * std::log10(x) - dipoleGainDb; break;
    default: break;
    }
}

double Distance::toBase() const
{
    switch (unit) {
    case 1: return value * 1000.0;
    case 2: return value * 0.3048;
    case 3: return value * 0.9144;
    case 4: return value * mileMetres;
    default: return value;
    }
}

void Distance::fromBase(double x)
{
    switch (unit) {
    case 1: value = x / 1000.0; break;
    case 2: value = x / 0.3048; break;
    case 3: value = x / 0.9144; break;
    case 4: value = x / mileMetres; break;
    default: value = x; break;
    }
}

double Power::toBase() const
{
    switch (unit) {
    case 1: return value / 1000.0;
    case 2: return std::pow(10.0, value / 10.0) / 1000.0;
    case 3: return std::pow(10.0, (value - dBuV50OhmOffset) / 10.0);
    default: return value;
    }
}

void Power::fromBase(double x)
{
    switch (unit) {
    case 1: value = x * 1000.0; break;
    case 2: value = 10.0 * std::log10(x * 1000.0); break;
    case 3: value = 10.0 * std::log10(x) + dBuV50OhmOffset; break;
    default: value = x; break;
    }
}

double ElectricFieldStrength::toBase() const
{
    return fieldToBase(unit, value);
}

void ElectricFieldStrength::fromBase(double x)
{
    value = fieldFromBase(unit, x);
}

double MagneticFieldStrength::toBase() const
{
    return fieldToBase(unit, value);
}

void MagneticFieldStrength::fromBase(double x)
{
    value = fieldFromBase(unit, x);
}

double PowerFluxDensity::toBase() const
{
    switch (unit) {
    case 1: return value / 1e6;
    case 2: return std::pow(10.0, value / 10.0) / 1000.0;
    default: return value;
    }
}

void PowerFluxDensity::fromBase(double x)
{
    switch (unit) {
    case 1: value = x * 1e6; break;
    case 2: value = 10.0 * std::log10(x * 1000.0); break;
    default: value = x; break;
    }
}

void convertUnit(InputType &record, quint32 unit)
{
    // Through the base unit and back is not exact for decibels (0 dBd would
    // come back as -0.000): the same unit changes nothing.
    if (unit == record.unit)
        return;
    const double base = record.toBase();
    record.unit = unit;
    record.fromBase(base);
}
