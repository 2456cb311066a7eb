// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QPalette;
class QVariant;


// Whether the desktop asks applications for a dark appearance, and a signal
// when it changes its mind.
//
// Two sources are asked, in this order: the desktop's explicit setting (the
// freedesktop appearance portal over D-Bus; on Windows the personalisation
// value AppsUseLightTheme), then the platform palette (a dark window colour,
// counted only when the palette comes from the platform rather than from
// Qt's defaults). The first that answers decides; when neither does, the
// answer is light.
class ThemePreference : public QObject
{
    Q_OBJECT

public:
    // One way of asking: true for dark, false for light, nothing when this
    // source cannot tell.
    using Source = std::function<std::optional<bool>()>;

    // How long start-up may wait for the portal's answer.
    static constexpr int portalTimeoutMs = 200;

    // Asks this platform's sources now and watches them for changes.
    explicit ThemePreference(QObject *parent = nullptr);
    // Asks the given sources instead, setting first; watches only the
    // application's palette changes.
    ThemePreference(Source setting, Source palette, QObject *parent = nullptr);
    ~ThemePreference() override;

    // The current answer.
    bool isDark() const;

    // Asks both sources again; emits darkChanged if the answer changed.
    void refresh();

    // What each source's raw answer means. The portal's "color-scheme" is
    // 1 for dark, 2 for light and 0 for no preference; it may arrive wrapped
    // in D-Bus variants. AppsUseLightTheme is 0 for dark.
    static std::optional<bool> fromPortalColorScheme(const QVariant &value);
    static std::optional<bool> fromPalette(const QPalette &palette, const QPalette &fallback);
    static std::optional<bool> fromAppsUseLightTheme(const QVariant &value);

    // The sources themselves. readAppsUseLightTheme answers only on Windows;
    // readPortal only where a session bus can be reached.
    static std::optional<bool> readPortal(int timeoutMs = portalTimeoutMs);
    static std::optional<bool> readPalette();
    static std::optional<bool> readAppsUseLightTheme();

public slots:
    // The portal's SettingChanged(namespace, key, value): a change of
    // "org.freedesktop.appearance" "color-scheme" takes effect at once.
    void portalSettingChanged(const QString &group, const QString &key, const QVariant &value);

signals:
    void darkChanged(bool dark);

private:
    // This platform's setting source, and the watch on it: true when the
    // setting reports its own changes.
    static Source platformSetting();
    bool watchPlatform();

    void decide();
    void watchPalette();
    void paletteChanged();

    Source setting;
    Source palette;
    std::optional<bool> settingAnswer;
    // The portal tells of changes itself; other settings are asked again
    // whenever the palette changes.
    bool settingNotifies = false;
    bool dark = false;
};
