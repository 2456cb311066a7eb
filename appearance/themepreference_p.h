// SPDX-License-Identifier: Apache-2.0
#pragma once

// Where the freedesktop settings portal answers, and the one setting read.
namespace portal {
constexpr const char *service = "org.freedesktop.portal.Desktop";
constexpr const char *path = "/org/freedesktop/portal/desktop";
constexpr const char *settingsInterface = "org.freedesktop.portal.Settings";
constexpr const char *appearanceNamespace = "org.freedesktop.appearance";
constexpr const char *colorSchemeKey = "color-scheme";

// Whether a session bus is there to be reached, without starting one.
bool sessionBusAddressKnown();
} // namespace portal
