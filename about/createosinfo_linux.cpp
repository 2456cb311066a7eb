// SPDX-License-Identifier: Apache-2.0
#include "about/linuxosinfo.h"
#include "about/osinfo.h"
#include "about/windowsosinfo.h"

#include <QtGlobal>

// A non-empty WINEPREFIX selects the Windows reader; unset or empty, the Linux one is built.
std::unique_ptr<OSInfo> createOSInfo()
{
    if (!qEnvironmentVariableIsEmpty("WINEPREFIX"))
        return std::make_unique<WindowsOSInfo>();
    return std::make_unique<LinuxOSInfo>();
}
