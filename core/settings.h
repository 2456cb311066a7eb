// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QSettings>

#include <memory>

// The program's own settings (window sizes, the exposure window's choices):
// "kestrane.conf" in the per-user configuration folder, an INI file apart
// from the parameter sets and the remembered values, whose format stays
// theirs alone. Empty path, and settings that are not kept, when there is no
// usable home folder.
QString settingsPath();

// The settings, opened on settingsPath(); null when there is none, and the
// caller then keeps its defaults.
std::unique_ptr<QSettings> openSettings();
