// SPDX-License-Identifier: Apache-2.0
#include "stylesheet.h"

#include <QFile>

// Maps the light or dark choice to resource paths and turns a resource's bytes into text.
QString applicationStyleSheetPath(bool dark)
{
    return dark ? QStringLiteral(":/Global/Style/global_dark.qss")
                : QStringLiteral(":/Global/Style/global_bright.qss");
}

QString mainWindowStyleSheetPath(bool dark)
{
    return dark ? QStringLiteral(":/Resources/main_dark.qss")
                : QStringLiteral(":/Resources/main_light.qss");
}

QString formulasStyleSheetPath(bool dark)
{
    return dark ? QStringLiteral(":/Resources/formulas_dark.qss")
                : QStringLiteral(":/Resources/formulas_light.qss");
}

QString exposureWindowStyleSheetPath(bool dark)
{
    return dark ? QStringLiteral(":/Resources/exposure_dark.qss")
                : QStringLiteral(":/Resources/exposure_light.qss");
}

std::optional<QString> readStyleSheet(const QString &path)
{
    QFile file(path);
    // An empty file still opens and yields an empty string, which applyStyleSheet() does apply.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    // With no NUL, nul is -1 and everything stays; "a{}\0b" gives 3 and leaves "a{}".
    if (nul >= 0)
        bytes.truncate(nul);
    // Each byte becomes one character, so non-ASCII UTF-8 would come out garbled.
    return QString::fromLatin1(bytes);
}
