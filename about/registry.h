// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "about/platform/winapi.h"

#include <QString>
#include <QtGlobal>

// Reading single registry values through the ANSI registry calls. Each read
// opens the key, queries the value into a buffer of fixed size and closes the
// key again; nothing is kept between reads.

// A registry read: the registry's own status (0 for success) and the value,
// which keeps the default the caller gave whenever the read fails.
struct RegistryText
{
    winapi::Long status = winapi::ErrorSuccess;
    QString text;
};

struct RegistryNumber
{
    winapi::Long status = winapi::ErrorSuccess;
    quint32 number = 0;
};

// A text of up to 511 bytes and its terminating zero, decoded from the ANSI
// code page. An empty valueName reads the key's default value.
RegistryText readRegistryText(winapi::RegRoot root, const QString &subKeyPath,
                              const QString &valueName, const QString &defaultText);

// Up to four bytes, little-endian; missing high bytes read as zero.
RegistryNumber readRegistryNumber(winapi::RegRoot root, const QString &subKeyPath,
                                  const QString &valueName, quint32 defaultNumber);
