// SPDX-License-Identifier: Apache-2.0
// The desktop setting on Windows: the personalisation value that tells
// applications whether to use the light theme.
#include "themepreference.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QSettings>
#include <QVariant>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cwchar>

namespace {

// Windows broadcasts WM_SETTINGCHANGE with the area "ImmersiveColorSet"
// to every top-level window when the user switches between light and dark.
// A child of its preference, so that the filter is removed before the
// preference goes.
class ColorSetWatcher : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit ColorSetWatcher(ThemePreference *preference)
        : QObject(preference)
        , preference(preference)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~ColorSetWatcher() override
    {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
    {
        if (eventType != "windows_generic_MSG" || !message)
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_SETTINGCHANGE || msg->lParam == 0)
            return false;
        static const wchar_t area[] = L"ImmersiveColorSet";
        // Compares the terminating NUL too, so only this exact area matches.
        const wchar_t *name = reinterpret_cast<const wchar_t *>(msg->lParam);
        if (std::wcsncmp(name, area, sizeof area / sizeof area[0]) == 0)
            // Asked once the broadcast is over, not from inside the window
            // procedure.
            QMetaObject::invokeMethod(preference, &ThemePreference::refresh, Qt::QueuedConnection);
        return false;
    }

private:
    ThemePreference *preference;
};

} // namespace

ThemePreference::Source ThemePreference::platformSetting()
{
    return &ThemePreference::readAppsUseLightTheme;
}

bool ThemePreference::watchPlatform()
{
    if (QCoreApplication::instance())
        new ColorSetWatcher(this);
    // The registry value is asked again on every palette change as well.
    return false;
}

std::optional<bool> ThemePreference::readAppsUseLightTheme()
{
    const QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    return fromAppsUseLightTheme(personalize.value(QStringLiteral("AppsUseLightTheme")));
}
