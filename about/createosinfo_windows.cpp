// SPDX-License-Identifier: Apache-2.0
#include "about/osinfo.h"
#include "about/windowsosinfo.h"

// Hands out the Windows reader unconditionally, without consulting the environment.
std::unique_ptr<OSInfo> createOSInfo()
{
    return std::make_unique<WindowsOSInfo>();
}
