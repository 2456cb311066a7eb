// SPDX-License-Identifier: Apache-2.0
#include "parameterfile.h"

#include "core/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <limits>

namespace {

QString resolve(const QString &path)
{
    return path.isEmpty() ? rememberedValuesPath() : path;
}

// A unit index as stored. Text that is no integer reads as 0. An integer that
// does not fit 32 bits (negative, or too large) becomes the largest index: it
// must count as outside every unit list, not wrap onto a listed unit.
quint32 readUnit(const QSettings &settings, const QString &key)
{
    const QString text = settings.value(key).toString().trimmed();
    bool ok = false;
    const qulonglong number = text.toULongLong(&ok);
    constexpr quint32 outOfList = std::numeric_limits<quint32>::max();
    if (ok)
        return number > outOfList ? outOfList : quint32(number);
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    return integer.match(text).hasMatch() ? outOfList : 0;
}

bool containsAnyKey(const QSettings &settings)
{
    for (const QuantityDescription &quantity : quantities()) {
        if (settings.contains(QLatin1String(quantity.valueKey))
            || settings.contains(QLatin1String(quantity.unitKey)))
            return true;
    }
    return false;
}

double readNumber(const QSettings &settings, const QString &key)
{
    return settings.value(key).toDouble();   // missing or malformed: 0.0
}

} // namespace

QString rememberedValuesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QLatin1String("/Kestrane.ini");
}

Profile *loadParameters(const QString &path, QString *error)
{
    const QString file = resolve(path);
    auto *profile = new Profile;
    const QFileInfo info(file);
    if (!info.exists())
        return profile;
    // A folder by that name exists but holds no values: reported like any
    // file that cannot be read, so that a window keeps what it shows.
    if (!info.isFile()) {
        if (error)
            *error = QObject::tr("The file cannot be read: it is not a file.");
        return profile;
    }

    // QSettings reads a file it cannot open as empty, which would turn every
    // value into 0; keep the initial model instead.
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QObject::tr("The file cannot be read: %1").arg(probe.errorString());
        return profile;
    }
    probe.close();

    QSettings settings(file, QSettings::IniFormat);
    if (error && settings.status() == QSettings::FormatError) {
        *error = QObject::tr("The file is not an INI file.");
        return profile;
    }
    // The remembered values are loaded as far as they can be read; a file with
    // none of them (empty, or damaged beyond reading) starts from the defaults.
    if (path.isEmpty() && !containsAnyKey(settings))
        return profile;

    // Every setter recomputes its group, so the order decides the result:
    // the power flux density, set last, determines P_tx, P_rx, E and H.
    for (const QuantityDescription &quantity : quantities()) {
        profile->set(quantity.quantity, readUnit(settings, QLatin1String(quantity.unitKey)),
                     readNumber(settings, QLatin1String(quantity.valueKey)));
    }
    moveUnitsIntoLists(*profile);
    return profile;
}

bool saveParameters(Profile *profile, const QString &path, QString *error)
{
    if (path.isEmpty()) {
        // The whole path: on a fresh account the data folder's parents may
        // not exist yet either, and the values would be lost.
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    }
    const QString file = resolve(path);
    const auto failed = [error] {
        if (error)
            *error = QObject::tr("The file cannot be written.");
        return false;
    };

    // QSettings composes the file under a name of its own, used this once;
    // QSaveFile then puts it in place, so that a write that fails leaves the
    // previous file whole. Not QSettings on the file itself: after a failed
    // write it keeps the values in its cache for that file name and writes
    // them with the next QSettings of the same name, that is, on the next
    // load of the file, whatever the file holds by then.
    QTemporaryFile composed(file + QLatin1String(".XXXXXX"));
    if (!composed.open())
        return failed();
    composed.close();
    {
        QSettings settings(composed.fileName(), QSettings::IniFormat);
        // The file becomes this parameter set and nothing else: whatever
        // else the old file held (a damaged remembered-values file, an older
        // set) is not carried on.
        // All values first, then all units, each in the table's order.
        for (const QuantityDescription &quantity : quantities())
            settings.setValue(QLatin1String(quantity.valueKey), profile->record(quantity.quantity).value);
        for (const QuantityDescription &quantity : quantities())
            settings.setValue(QLatin1String(quantity.unitKey), profile->record(quantity.quantity).unit);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return failed();
    }
    // By name: QSettings has put a new file in the reserved one's place.
    QFile written(composed.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return failed();
    const QByteArray contents = written.readAll();
    written.close();

    QSaveFile target(file);
    if (!target.open(QIODevice::WriteOnly) || target.write(contents) != contents.size() || !target.commit())
        return failed();
    return true;
}
