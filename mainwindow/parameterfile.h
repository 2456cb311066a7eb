// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

class Profile;

// Parameter sets: the nine records of a model as eighteen INI keys, a value
// in its display unit and a unit index each. An empty path means the
// remembered-values file, which carries the last values from one run to the
// next.

// The remembered-values file, "Kestrane.ini" in the application-local data folder.
QString rememberedValuesPath();

// Returns a new model the caller takes over. A missing file gives the initial
// model; missing or malformed keys read as 0. If error is given, it is set
// when the file exists but cannot be read or is no INI file at all, and the
// model returned is then the initial one.
Profile *loadParameters(const QString &path, QString *error = nullptr);

// Writes the model. Returns false, with a reason in error if given, when the
// settings could not be written.
bool saveParameters(Profile *profile, const QString &path, QString *error = nullptr);
