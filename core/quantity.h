// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The nine quantities of one far-field estimate, in the order in which the
// window lists them, the parameter files store them and a parameter set is
// read back into the model.
enum class Quantity {
    Frequency,
    AntennaGainTransmitter,
    AntennaGainReceiver,
    Distance,
    TransmittedPower,
    ReceivedPower,
    ElectricFieldStrength,
    MagneticFieldStrength,
    PowerFluxDensity,
};

constexpr int quantityCount = 9;

// Which record kind (inputtype.h) carries a quantity, and so which units and
// conversions it has.
enum class RecordKind {
    Frequency,
    AntennaGain,
    Distance,
    Power,
    ElectricFieldStrength,
    MagneticFieldStrength,
    PowerFluxDensity,
};

// Everything that names one quantity. A new place that lists the quantities
// reads this table instead of writing them out again.
struct QuantityDescription
{
    Quantity quantity;
    // The short name: the main window's value field is <id>_input and its
    // unit list <id>_unit; the command line takes <id>=VALUE.
    const char *id;
    // The row's name in the window ("Antenna Gain Transmitter").
    const char *name;
    // The formula symbol as plain text, a subscript after "_" ("G_t").
    const char *symbol;
    RecordKind kind;
    // How many of the kind's units the quantity's unit list offers, from
    // index 0 on (the transmitted power has no "dBµV / 50 Ω").
    int unitCount;
    // The parameter file's keys: the value in its display unit, and the unit index.
    const char *valueKey;
    const char *unitKey;
};

// All nine, in the order of Quantity.
const std::array<QuantityDescription, quantityCount> &quantities();
const QuantityDescription &describe(Quantity quantity);

// The units of a record kind by index, as the unit lists show them.
QStringList unitLabels(RecordKind kind);
// The units a quantity's list offers.
QStringList unitLabels(Quantity quantity);
// The label of the unit at that index of the quantity's list; empty for an
// index the list does not offer.
QString unitLabel(Quantity quantity, quint32 unit);

// The number that a record of the kind shows in the unit for a value in the
// kind's base unit, as fromBase() stores it (inputtype.h).
double displayValue(RecordKind kind, quint32 unit, double baseValue);

// f, G_t, G_r, R and P_tx are the basis of the forward calculation; the
// other four are its results.
bool isBasis(Quantity quantity);
