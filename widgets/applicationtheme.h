// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QMetaType>

// The kit's two appearances. Receivers treat any value other than Bright as
// dark, so a value added later falls back to the dark artwork.
enum class ApplicationTheme {
    Bright = 0,
    Dark = 1
};

// Lets the theme travel through queued connections and invokeMethod.
Q_DECLARE_METATYPE(ApplicationTheme)
