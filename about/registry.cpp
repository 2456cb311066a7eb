// SPDX-License-Identifier: Apache-2.0
#include "registry.h"

#include "about/ansitext.h"
#include "about/platform/bytes.h"

#include <QByteArray>

namespace {

// Opens the key, reads the value into the buffer and closes the key again.
// A key that cannot be opened leaves a null handle, which the query refuses.
winapi::Long queryValue(winapi::RegRoot root, const QString &subKeyPath,
                        const QString &valueName, winapi::Byte *buffer, winapi::Dword *size)
{
    const QByteArray subKey = toAnsi(subKeyPath);
    const QByteArray name = toAnsi(valueName);
    winapi::RegKey key = nullptr;
    winapi::RegOpenKeyA(root, subKey.constData(), &key);
    const winapi::Long status =
        winapi::RegQueryValueExA(key, name.constData(), nullptr, nullptr, buffer, size);
    if (key)
        winapi::RegCloseKey(key);
    return status;
}

} // namespace

RegistryText readRegistryText(winapi::RegRoot root, const QString &subKeyPath,
                              const QString &valueName, const QString &defaultText)
{
    winapi::Byte buffer[512];
    winapi::Dword size = sizeof buffer;
    RegistryText result{queryValue(root, subKeyPath, valueName, buffer, &size), defaultText};
    if (result.status == winapi::ErrorSuccess && size <= sizeof buffer) {
        // Less the text's terminating zero.
        const int length = size > 0 ? int(size) - 1 : 0;
        result.text = fromAnsi(reinterpret_cast<const char *>(buffer), length);
    }
    return result;
}

RegistryNumber readRegistryNumber(winapi::RegRoot root, const QString &subKeyPath,
                                  const QString &valueName, quint32 defaultNumber)
{
    // A shorter value leaves the high bytes at zero.
    winapi::Byte buffer[4] = {0, 0, 0, 0};
    winapi::Dword size = sizeof buffer;
    RegistryNumber result{queryValue(root, subKeyPath, valueName, buffer, &size), defaultNumber};
    if (result.status == winapi::ErrorSuccess)
        result.number = bytes::readLe32(buffer);
    return result;
}
