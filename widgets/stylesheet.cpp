// SPDX-License-Identifier: Apache-2.0
#include "stylesheet.h"

#include <QFile>

// Nullopt means the file could not be opened; an empty file gives an empty string.
std::optional<QString> readStyleSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    // Keeps only the text before the first NUL, so bytes "ab\0cd" become "ab".
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromLatin1(bytes);
}
