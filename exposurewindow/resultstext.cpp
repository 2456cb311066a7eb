// SPDX-License-Identifier: Apache-2.0
#include "resultstext.h"

#include "shownvalue.h"

#include "core/profile.h"
#include "core/valuetext.h"

QString resultsText(const Profile &profile)
{
    QString text;
    for (const QuantityDescription &quantity : quantities()) {
        const InputType &record = profile.record(quantity.quantity);
        const QStringList cells = {QLatin1String(quantity.name), writeValue(record.value),
                                   unitLabel(profile, quantity.quantity),
                                   QString::number(record.toBase(), 'g', 17)};
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}
