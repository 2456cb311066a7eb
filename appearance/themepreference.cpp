// SPDX-License-Identifier: Apache-2.0
#include "themepreference.h"
#include "themepreference_p.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QPalette>
#include <QStyle>
#include <QVariant>

#include <limits>
#include <utility>

namespace {

// An integer of any width, as a D-Bus or registry value may carry it; no
// text, floating-point or boolean value counts.
std::optional<qlonglong> integerOf(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        // Anything this large is no known answer; keep it off the small values.
        return n > qulonglong(std::numeric_limits<qlonglong>::max()) ? -1 : qlonglong(n);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

bool portal::sessionBusAddressKnown()
{
    // Connecting with no address would let libdbus try to autolaunch a bus
    // daemon, which start-up cannot afford.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

ThemePreference::ThemePreference(QObject *parent)
    : QObject(parent)
    , setting(platformSetting())
    , palette(&ThemePreference::readPalette)
{
    settingNotifies = watchPlatform();
    watchPalette();
    settingAnswer = setting ? setting() : std::nullopt;
    decide();
}

ThemePreference::ThemePreference(Source setting, Source palette, QObject *parent)
    : QObject(parent)
    , setting(std::move(setting))
    , palette(std::move(palette))
{
    watchPalette();
    settingAnswer = this->setting ? this->setting() : std::nullopt;
    decide();
}

ThemePreference::~ThemePreference() = default;

bool ThemePreference::isDark() const
{
    return dark;
}

void ThemePreference::refresh()
{
    settingAnswer = setting ? setting() : std::nullopt;
    decide();
}

void ThemePreference::decide()
{
    std::optional<bool> answer = settingAnswer;
    if (!answer && palette)
        answer = palette();
    const bool now = answer.value_or(false);
    if (now == dark)
        return;
    dark = now;
    emit darkChanged(dark);
}

void ThemePreference::portalSettingChanged(const QString &group, const QString &key,
                                           const QVariant &value)
{
    if (group != QLatin1String(portal::appearanceNamespace)
        || key != QLatin1String(portal::colorSchemeKey))
        return;
    // "No preference" hands the decision back to the palette.
    settingAnswer = fromPortalColorScheme(value);
    decide();
}

void ThemePreference::watchPalette()
{
    // The signal, not an event filter on the application: such a filter
    // would see every event of every widget.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::paletteChanged, this, &ThemePreference::paletteChanged);
}

void ThemePreference::paletteChanged()
{
    if (settingNotifies)
        decide();
    else
        refresh();
}

std::optional<bool> ThemePreference::fromPortalColorScheme(const QVariant &value)
{
    // Settings.Read answers with the value inside a second variant, ReadOne
    // and SettingChanged with one; unwrap a few levels and no more.
    QVariant inner = value;
    for (int level = 0; level < 4; ++level) {
        if (inner.userType() == qMetaTypeId<QDBusVariant>()) {
            inner = qvariant_cast<QDBusVariant>(inner).variant();
        } else if (inner.userType() == qMetaTypeId<QDBusArgument>()) {
            const QDBusArgument argument = qvariant_cast<QDBusArgument>(inner);
            if (argument.currentType() != QDBusArgument::VariantType)
                return std::nullopt;
            QDBusVariant unwrapped;
            argument >> unwrapped;
            inner = unwrapped.variant();
        } else {
            break;
        }
    }
    const std::optional<qlonglong> scheme = integerOf(inner);
    if (scheme == 1)
        return true;
    if (scheme == 2)
        return false;
    return std::nullopt;
}

std::optional<bool> ThemePreference::fromPalette(const QPalette &palette, const QPalette &fallback)
{
    // Qt's own default palette says nothing about the desktop.
    if (palette == fallback)
        return std::nullopt;
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

std::optional<bool> ThemePreference::fromAppsUseLightTheme(const QVariant &value)
{
    const std::optional<qlonglong> light = integerOf(value);
    if (!light)
        return std::nullopt;
    return *light == 0;
}

std::optional<bool> ThemePreference::readPortal(int timeoutMs)
{
    if (!portal::sessionBusAddressKnown())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(portal::service), QLatin1String(portal::path),
        QLatin1String(portal::settingsInterface), QStringLiteral("Read"));
    call << QLatin1String(portal::appearanceNamespace) << QLatin1String(portal::colorSchemeKey);
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return fromPortalColorScheme(reply.arguments().constFirst());
}

std::optional<bool> ThemePreference::readPalette()
{
    if (!qGuiApp)
        return std::nullopt;
    // Without a palette from the platform theme, QApplication falls back to
    // its style's standard palette.
    QPalette fallback;
    if (qobject_cast<QApplication *>(qGuiApp) && QApplication::style())
        fallback = QApplication::style()->standardPalette();
    return fromPalette(QGuiApplication::palette(), fallback);
}
