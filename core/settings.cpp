// SPDX-License-Identifier: Apache-2.0
#include "settings.h"

#include <QDir>
#include <QStandardPaths>

QString settingsPath()
{
#ifdef Q_OS_UNIX
    // Without a home folder Qt makes the folder up below "/".
    if (qEnvironmentVariableIsEmpty("HOME") && !QDir::isAbsolutePath(qEnvironmentVariable("XDG_CONFIG_HOME")))
        return QString();
#endif
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return folder.isEmpty() ? QString() : folder + QLatin1String("/kestrane.conf");
}

std::unique_ptr<QSettings> openSettings()
{
    const QString path = settingsPath();
    if (path.isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}
