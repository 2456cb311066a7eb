// SPDX-License-Identifier: Apache-2.0
#include "quantity.h"

#include "inputtype.h"

namespace {

using Q = Quantity;
using K = RecordKind;

// clang-format off
const std::array<QuantityDescription, quantityCount> table = {{
    {Q::Frequency, "f", "Frequency", "f", K::Frequency, 4,
     "FREQUENCY", "FREQUENCY_UNIT"},
    {Q::AntennaGainTransmitter, "gt", "Antenna Gain Transmitter", "G_t", K::AntennaGain, 2,
     "ANTENNAGAINTRANSMITTER", "ANTENNAGAINTRANSMITTER_UNIT"},
    {Q::AntennaGainReceiver, "gr", "Antenna Gain Receiver", "G_r", K::AntennaGain, 2,
     "ANTENNAGAINRECEIVER", "ANTENNAGAINRECEIVER_UNIT"},
    {Q::Distance, "r", "Distance", "R", K::Distance, 5,
     "DISTANCE", "DISTANCE_UNIT"},
    {Q::TransmittedPower, "ptx", "Transmitted Power", "P_tx", K::Power, 3,
     "TRANSMITTEDPOWER", "TRANSMITTEDPOWER_UNIT"},
    {Q::ReceivedPower, "prx", "Receiver Power", "P_rx", K::Power, 4,
     "RECEIVEDPOWER", "RECEIVEDPOWER_UNIT"},
    {Q::ElectricFieldStrength, "e", "Electric Field Strength", "E", K::ElectricFieldStrength, 3,
     "ELECTRICFIELDSTRENGTH", "ELECTRICFIELDSTRENGTH_UNIT"},
    {Q::MagneticFieldStrength, "h", "Magnetic Field Strength", "H", K::MagneticFieldStrength, 3,
     "MAGNETICFIELDSTRENGTH", "MAGNETICFIELDSTRENGTH_UNIT"},
    {Q::PowerFluxDensity, "s", "Power Flux Density", "S", K::PowerFluxDensity, 3,
     "POWERFLUXDENSITY", "POWERFLUXDENSITY_UNIT"},
}};
// clang-format on

} // namespace

const std::array<QuantityDescription, quantityCount> &quantities()
{
    return table;
}

const QuantityDescription &describe(Quantity quantity)
{
    return table[std::size_t(quantity)];
}

QStringList unitLabels(RecordKind kind)
{
    switch (kind) {
    case K::Frequency:
        return {QStringLiteral("Hz"), QStringLiteral("kHz"), QStringLiteral("MHz"),
                QStringLiteral("GHz")};
    case K::AntennaGain: return {QStringLiteral("dBi"), QStringLiteral("dBd")};
    case K::Distance:
        return {QStringLiteral("m"), QStringLiteral("km"), QStringLiteral("ft"),
                QStringLiteral("yd"), QStringLiteral("mi")};
    case K::Power:
        return {QStringLiteral("W"), QStringLiteral("mW"), QStringLiteral("dBm"),
                QStringLiteral("dB\u00B5V / 50 \u03A9")};
    case K::ElectricFieldStrength:
        return {QStringLiteral("V/m"), QStringLiteral("\u00B5V/m"), QStringLiteral("dB\u00B5V/m")};
    case K::MagneticFieldStrength:
        return {QStringLiteral("A/m"), QStringLiteral("\u00B5A/m"), QStringLiteral("dB\u00B5A/m")};
    case K::PowerFluxDensity:
        return {QStringLiteral("W/m\u00B2"), QStringLiteral("\u00B5W/m\u00B2"),
                QStringLiteral("dBm/m\u00B2")};
    }
    return {};
}

QStringList unitLabels(Quantity quantity)
{
    const QuantityDescription &description = describe(quantity);
    return unitLabels(description.kind).mid(0, description.unitCount);
}

QString unitLabel(Quantity quantity, quint32 unit)
{
    // Asked for with every value written: the lists are made once.
    static const std::array<QStringList, quantityCount> lists = [] {
        std::array<QStringList, quantityCount> made;
        for (const QuantityDescription &d : table)
            made[std::size_t(d.quantity)] = unitLabels(d.quantity);
        return made;
    }();
    return lists[std::size_t(quantity)].value(int(unit));
}

namespace {

template <typename Record>
double shown(quint32 unit, double baseValue)
{
    Record record(unit, 0.0);
    record.fromBase(baseValue);
    return record.value;
}

} // namespace

double displayValue(RecordKind kind, quint32 unit, double baseValue)
{
    switch (kind) {
    case K::Frequency: return shown<Frequency>(unit, baseValue);
    case K::AntennaGain: return shown<AntennaGain>(unit, baseValue);
    case K::Distance: return shown<Distance>(unit, baseValue);
    case K::Power: return shown<Power>(unit, baseValue);
    case K::ElectricFieldStrength: return shown<ElectricFieldStrength>(unit, baseValue);
    case K::MagneticFieldStrength: return shown<MagneticFieldStrength>(unit, baseValue);
    case K::PowerFluxDensity: break;
    }
    return shown<PowerFluxDensity>(unit, baseValue);
}

bool isBasis(Quantity quantity)
{
    return quantity <= Quantity::TransmittedPower;
}
