// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "inputtype.h"
#include "quantity.h"

#include <QObject>

// The calculation model of one far-field estimate. Five basis values (f, G_t,
// G_r, R, P_tx) and four results (S, E, H, P_rx), each stored in its own
// display unit. Setting a basis value recomputes the results; setting a result
// recomputes the other results and, backwards, the transmitted power. Every
// recomputation ends with exactly one notification.
class Profile : public QObject
{
    Q_OBJECT

public:
    explicit Profile(QObject *parent = nullptr);

    // Modifiable references: the window changes a record's unit in place,
    // which recomputes nothing and notifies nobody.
    Frequency &frequency() { return records.frequency; }
    AntennaGain &antennaGainTransmitter() { return records.antennaGainTransmitter; }
    AntennaGain &antennaGainReceiver() { return records.antennaGainReceiver; }
    Distance &distance() { return records.distance; }
    Power &transmittedPower() { return records.transmittedPower; }
    Power &receivedPower() { return records.receivedPower; }
    ElectricFieldStrength &electricFieldStrength() { return records.electricFieldStrength; }
    MagneticFieldStrength &magneticFieldStrength() { return records.magneticFieldStrength; }
    PowerFluxDensity &powerFluxDensity() { return records.powerFluxDensity; }

    void setFrequency(const Frequency &record);
    void setAntennaGainTransmitter(const AntennaGain &record);
    void setAntennaGainReceiver(const AntennaGain &record);
    void setDistance(const Distance &record);
    void setTransmittedPower(const Power &record);
    void setReceivedPower(const Power &record);
    void setElectricFieldStrength(const ElectricFieldStrength &record);
    void setMagneticFieldStrength(const MagneticFieldStrength &record);
    void setPowerFluxDensity(const PowerFluxDensity &record);

    // The same by quantity: the record of that quantity, and its setter with a
    // record of the quantity's kind built from unit and value.
    InputType &record(Quantity quantity);
    const InputType &record(Quantity quantity) const;
    void set(Quantity quantity, quint32 unit, double value);

    // Whether the distance lies inside λ/(2π) of the frequency, where the
    // far-field estimate does not hold.
    bool insideNearField() const;

public slots:
    void basisValueChanged();
    void powerRChanged();
    void electricFieldChanged();
    void magneticFieldChanged();
    void fluxChanged();

signals:
    void notifyBasisValueChanged();
    void notifyPowerRChanged();
    void notifyElectricFieldChanged();
    void notifyMagneticFieldChanged();
    void notifyFluxChanged();

private:
    // Shared steps of the recomputations, each on the S just stored.
    void storeFieldsFromFlux();
    void storeReceivedPowerFromFlux();
    void storeTransmittedPowerFromFlux();
    double wavelengthSquared() const;

    struct Records {
        Frequency frequency{3, 1.0};
        AntennaGain antennaGainTransmitter{0, 0.0};
        AntennaGain antennaGainReceiver{0, 0.0};
        Distance distance{0, 10.0};
        Power transmittedPower{0, 20.0};
        Power receivedPower{0, 0.0};
        ElectricFieldStrength electricFieldStrength{0, 0.0};
        MagneticFieldStrength magneticFieldStrength{0, 0.0};
        PowerFluxDensity powerFluxDensity{0, 0.0};
    } records;
};

// Converts every record whose unit its quantity's list does not offer to the
// list's first unit, keeping the physical value. Such units come only from
// files; the conversions accept them, the lists cannot show them.
void moveUnitsIntoLists(Profile &profile);
