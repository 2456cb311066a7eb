// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QtGlobal>

// A quantity record: a number in the unit the user sees, and the index of that
// unit in the quantity's unit list. Records store the display value, never the
// base-unit value; the model converts through toBase()/fromBase() when it
// computes. Records are small value types copied freely, hence no virtual
// destructor.
class InputType
{
public:
    quint32 unit = 0;
    double value = 0.0;

    // The value in the quantity's base unit (Hz, linear ratio, m, W, V/m, A/m, W/m²).
    virtual double toBase() const = 0;
    // Stores a base-unit value as the current unit's number; the unit stays.
    virtual void fromBase(double x) = 0;

protected:
    InputType() = default;
    InputType(quint32 unit, double value) : unit(unit), value(value) {}
    InputType(const InputType &) = default;
    InputType &operator=(const InputType &) = default;
    ~InputType() = default;
};

// Hz, kHz, MHz, GHz; every further index scales by another factor of 1000.
class Frequency : public InputType
{
public:
    Frequency() = default;
    Frequency(quint32 unit, double value) : InputType(unit, value) {}
    double toBase() const override;
    void fromBase(double x) override;
};

// dBi, dBd. An unlisted index reads as dBi and ignores stores.
class AntennaGain : public InputType
{
public:
    AntennaGain() = default;
    AntennaGain(quint32 unit, double value) : InputType(unit, value) {}
    double toBase() const override;
    void fromBase(double x) override;
};

// m, km, ft, yd, mi.
class Distance : public InputType
{
public:
    Distance() = default;
    Distance(quint32 unit, double value) : InputType(unit, value) {}
    double toBase() const override;
    void fromBase(double x) override;
};

// W, mW, dBm, dBµV across 50 Ω.
class Power : public InputType
{
public:
    Power() = default;
    Power(quint32 unit, double value) : InputType(unit, value) {}
    double toBase() const override;
    void fromBase(double x) override;
};

// V/m, µV/m, dBµV/m.
class ElectricFieldStrength : public InputType
{
public:
    ElectricFieldStrength() = default;
    ElectricFieldStrength(quint32 unit, double value) : InputType(unit, value) {}
    double toBase() const override;
    void fromBase(double x) override;
};

// A/m, µA/m, dBµA/m: the electric field's factors with other labels.
class MagneticFieldStrength : public InputType
{
public:
    MagneticFieldStrength() = default;
    MagneticFieldStrength(quint32 unit, double value) : InputType(unit, value) {}
    double toBase() const override;
    void fromBase(double x) override;
};

// W/m², µW/m², dBm/m².
class PowerFluxDensity : public InputType
{
public:
    PowerFluxDensity() = default;
    PowerFluxDensity(quint32 unit, double value) : InputType(unit, value) {}
    double toBase() const override;
    void fromBase(double x) override;
};

// Shows the record in another unit of its list: the physical quantity stays,
// the number follows through the base unit. For logarithmic units the new
// number may differ from the exact value in the last bits.
void convertUnit(InputType &record, quint32 unit);
