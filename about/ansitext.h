// SPDX-License-Identifier: Apache-2.0
#pragma once

// Texts of the 8-bit Windows calls, which are in the system's ANSI code
// page: decoded and encoded as the calls themselves do (winapi.h), never as
// UTF-8 or Latin-1. A name that a call hands out is best handed back as the
// bytes it came as, not through a QString.

#include "about/platform/winapi.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstring>

inline QString fromAnsi(const char *text, int length)
{
    return QString::fromStdU16String(winapi::ansiToUtf16(text, std::size_t(qMax(length, 0))));
}

// Up to the terminating zero.
inline QString fromAnsi(const char *text)
{
    return fromAnsi(text, text ? int(std::strlen(text)) : 0);
}

inline QByteArray toAnsi(const QString &text)
{
    const std::string ansi = winapi::utf16ToAnsi(std::u16string_view(
        reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())));
    return QByteArray(ansi.data(), int(ansi.size()));
}
