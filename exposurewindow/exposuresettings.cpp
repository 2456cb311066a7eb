// SPDX-License-Identifier: Apache-2.0
#include "exposuresettings.h"

#include "core/valuetext.h"
#include "exposure/referencelevels.h"

#include <QSettings>

namespace {

const QString limitSetKey = QStringLiteral("ExposureWindow/LimitSet");
const QString groundKey = QStringLiteral("ExposureWindow/ReflectingGround");
const QString dutyKey = QStringLiteral("ExposureWindow/DutyFactor");

} // namespace

ExposureChoices readExposureChoices(const QSettings *settings)
{
    ExposureChoices choices;
    choices.limitSet = QLatin1String(Exposure::limitSets().front().name);
    if (!settings)
        return choices;

    const QString name = settings->value(limitSetKey).toString();
    if (Exposure::findLimitSet(name))
        choices.limitSet = name;

    // Read as text: QVariant would take any non-empty text but "false" and
    // "0" for true.
    const QString ground = settings->value(groundKey).toString();
    choices.conditions.reflectingGround = ground == QLatin1String("true");

    const std::optional<double> duty = readNumber(settings->value(dutyKey).toString().trimmed());
    if (duty && Exposure::isValidDutyFactor(*duty))
        choices.conditions.dutyFactor = *duty;
    return choices;
}

void writeExposureChoices(QSettings &settings, const ExposureChoices &choices)
{
    settings.setValue(limitSetKey, choices.limitSet);
    settings.setValue(groundKey,
                      choices.conditions.reflectingGround ? QStringLiteral("true")
                                                          : QStringLiteral("false"));
    settings.setValue(dutyKey, QString::number(choices.conditions.dutyFactor, 'g', 17));
}
