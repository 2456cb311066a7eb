// SPDX-License-Identifier: Apache-2.0
#include "settings.h"

#include "core/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A settings file is a few lines; a larger one is not read beyond this.
constexpr qint64 maxReadSize = 64 * 1024;

} // namespace

QString Settings::path()
{
    return userFilePath(QStandardPaths::AppConfigLocation, "XDG_CONFIG_HOME", QStringLiteral("kestrane.conf"));
}

Settings Settings::load()
{
    Settings settings;
    const QString file = path();
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        if (const std::optional<QByteArray> text = readFileStart(file, maxReadSize))
            settings.file = IniFile(*text);
    }
    return settings;
}

QString Settings::value(const QString &key, const QString &fallback) const
{
    const std::optional<QString> text = file.value(key);
    if (!text)
        return fallback;
    // A text QSettings would have quoted (it had blanks at an end) reads as
    // what it quotes.
    if (text->size() >= 2 && text->startsWith(QLatin1Char('"')) && text->endsWith(QLatin1Char('"')))
        return text->mid(1, text->size() - 2);
    return *text;
}

void Settings::setValue(const QString &key, const QString &value)
{
    file.setValues({{key, value}});
    changed.append({key, value});
}

bool Settings::save(QString *error) const
{
    const QString target = path();
    if (target.isEmpty()) {
        if (error)
            *error = QObject::tr("There is no configuration folder to keep them in (no home folder).");
        return false;
    }
    QDir().mkpath(QFileInfo(target).path());
    // Read again: another window may have stored its keys since.
    Settings current = load();
    current.file.setValues(changed);
    return writeFileAtomically(target, current.file.text(), error);
}
