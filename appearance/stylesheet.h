// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

#include <optional>

// Resource paths of the application sheet, the main-window sheet, the
// formulas dialog's own sheet and the exposure window's sheet for the light
// (false) and the dark (true) appearance.
QString applicationStyleSheetPath(bool dark);
QString mainWindowStyleSheetPath(bool dark);
QString formulasStyleSheetPath(bool dark);
QString exposureWindowStyleSheetPath(bool dark);

// Reads a style sheet resource: the bytes up to the first NUL, as Latin-1.
// Nothing when the resource cannot be opened, so that the caller keeps the
// sheet it has.
std::optional<QString> readStyleSheet(const QString &path);

// Applies the sheet at path to target (a QApplication or a QWidget) if it can
// be read; returns whether it was applied.
template <typename Target>
bool applyStyleSheet(const QString &path, Target *target)
{
    const std::optional<QString> sheet = readStyleSheet(path);
    if (!sheet)
        return false;
    target->setStyleSheet(*sheet);
    return true;
}
