// SPDX-License-Identifier: Apache-2.0
// The desktop setting everywhere but on Windows: the freedesktop portal.
#include "themepreference.h"
#include "themepreference_p.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QVariant>

namespace {

// Receives the portal's SettingChanged signal, whose slot signature QtDBus
// needs to see, and hands it to its preference.
class PortalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit PortalWatcher(ThemePreference *preference)
        : QObject(preference)
        , preference(preference)
    {
    }

public slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
    {
        preference->portalSettingChanged(group, key, QVariant::fromValue(value));
    }

private:
    ThemePreference *preference;
};

} // namespace

ThemePreference::Source ThemePreference::platformSetting()
{
    return [] { return readPortal(); };
}

bool ThemePreference::watchPlatform()
{
    // Without a bus the palette alone is watched.
    if (!portal::sessionBusAddressKnown())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    auto *watcher = new PortalWatcher(this);
    return bus.connect(QLatin1String(portal::service), QLatin1String(portal::path),
                       QLatin1String(portal::settingsInterface),
                       QStringLiteral("SettingChanged"), watcher,
                       SLOT(settingChanged(QString, QString, QDBusVariant)));
}

std::optional<bool> ThemePreference::readAppsUseLightTheme()
{
    return std::nullopt;
}

#include "themepreference_generic.moc"
