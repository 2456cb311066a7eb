// SPDX-License-Identifier: Apache-2.0
#include "profile.h"

#include <cmath>

namespace {

constexpr double c0 = 299792458.0;                 // speed of light, m/s
constexpr double fourPi = 12.566370614359172;
constexpr double pi = 3.141592653589793;
// The double nearest to 120·π, the free-space impedance used under square roots.
// Elsewhere 120 and π are applied as two separate factors, which rounds
// differently in the last bits; both forms are kept as the product computes them.
constexpr double z0 = 376.99111843077515;

} // namespace

Profile::Profile(QObject *parent)
    : QObject(parent)
{
    basisValueChanged();
}

void Profile::assign(InputType &target, const InputType &source)
{
    target.unit = source.unit;
    target.value = source.value;
}

void Profile::setFrequency(const Frequency &record)
{
    assign(records.frequency, record);
    basisValueChanged();
}

void Profile::setAntennaGainTransmitter(const AntennaGain &record)
{
    assign(records.antennaGainTransmitter, record);
    basisValueChanged();
}

void Profile::setAntennaGainReceiver(const AntennaGain &record)
{
    assign(records.antennaGainReceiver, record);
    basisValueChanged();
}

void Profile::setDistance(const Distance &record)
{
    assign(records.distance, record);
    basisValueChanged();
}

void Profile::setTransmittedPower(const Power &record)
{
    assign(records.transmittedPower, record);
    basisValueChanged();
}

void Profile::setReceivedPower(const Power &record)
{
    assign(records.receivedPower, record);
    powerRChanged();
}

void Profile::setElectricFieldStrength(const ElectricFieldStrength &record)
{
    assign(records.electricFieldStrength, record);
    electricFieldChanged();
}

void Profile::setMagneticFieldStrength(const MagneticFieldStrength &record)
{
    assign(records.magneticFieldStrength, record);
    magneticFieldChanged();
}

void Profile::setPowerFluxDensity(const PowerFluxDensity &record)
{
    assign(records.powerFluxDensity, record);
    fluxChanged();
}

double Profile::wavelengthSquared() const
{
    const double lambda = c0 / records.frequency.toBase();
    return lambda * lambda;
}

void Profile::storeReceivedPowerFromFlux()
{
    const double s = records.powerFluxDensity.toBase();
    const double gr = records.antennaGainReceiver.toBase();
    records.receivedPower.fromBase(gr * s * wavelengthSquared() / fourPi);
}

void Profile::storeTransmittedPowerFromFlux()
{
    const double s = records.powerFluxDensity.toBase();
    const double r = records.distance.toBase();
    const double gt = records.antennaGainTransmitter.toBase();
    records.transmittedPower.fromBase(s * 4.0 * pi * (r * r) / gt);
}

void Profile::basisValueChanged()
{
    const double gt = records.antennaGainTransmitter.toBase();
    const double ptx = records.transmittedPower.toBase();
    const double r = records.distance.toBase();
    records.powerFluxDensity.fromBase((gt * ptx) / (r * (r * fourPi)));

    storeReceivedPowerFromFlux();

    const double s = records.powerFluxDensity.toBase();
    records.electricFieldStrength.fromBase(std::sqrt(s * z0));
    records.magneticFieldStrength.fromBase(std::sqrt(s / 120.0 / pi));
    emit notifyBasisValueChanged();
}

void Profile::powerRChanged()
{
    const double prx = records.receivedPower.toBase();
    const double gr = records.antennaGainReceiver.toBase();
    records.powerFluxDensity.fromBase(prx / (gr * wavelengthSquared() / fourPi));

    const double s = records.powerFluxDensity.toBase();
    records.electricFieldStrength.fromBase(std::sqrt(s * z0));
    records.magneticFieldStrength.fromBase(std::sqrt(s / 120.0 / pi));
    storeTransmittedPowerFromFlux();
    emit notifyPowerRChanged();
}

void Profile::electricFieldChanged()
{
    const double e = records.electricFieldStrength.toBase();
    records.powerFluxDensity.fromBase(e * e / 120.0 / pi);
    records.magneticFieldStrength.fromBase(e / 120.0 / pi);
    storeReceivedPowerFromFlux();
    storeTransmittedPowerFromFlux();
    emit notifyElectricFieldChanged();
}

void Profile::magneticFieldChanged()
{
    const double h = records.magneticFieldStrength.toBase();
    records.powerFluxDensity.fromBase(h * h * 120.0 * pi);
    records.electricFieldStrength.fromBase(h * 120.0 * pi);
    storeReceivedPowerFromFlux();
    storeTransmittedPowerFromFlux();
    emit notifyMagneticFieldChanged();
}

void Profile::fluxChanged()
{
    const double s = records.powerFluxDensity.toBase();
    records.magneticFieldStrength.fromBase(std::sqrt(s / 120.0 / pi));
    records.electricFieldStrength.fromBase(records.magneticFieldStrength.toBase() * 120.0 * pi);
    storeReceivedPowerFromFlux();
    storeTransmittedPowerFromFlux();
    emit notifyFluxChanged();
}
