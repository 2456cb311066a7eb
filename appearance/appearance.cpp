// SPDX-License-Identifier: Apache-2.0
#include "appearance.h"

#include "stylesheet.h"
#include "themepreference.h"

#include <QApplication>
#include <QPointer>

// Changes from the desktop and from toggle() all pass through setDark(), which restyles the
// application before it signals.
Appearance *Appearance::instance()
{
    // Owned by the application object, so it goes with it.
    static QPointer<Appearance> current;
    if (!current)
        current = new Appearance(QCoreApplication::instance());
    return current;
}

Appearance::Appearance(QObject *parent)
    : QObject(parent)
{
}

bool Appearance::isDark() const
{
    return dark;
}

ApplicationTheme Appearance::theme() const
{
    return dark ? ApplicationTheme::Dark : ApplicationTheme::Bright;
}

void Appearance::followDesktop()
{
    if (desktop)
        return;
    desktop = new ThemePreference(this);
    // The preference signals only later changes, so its present answer is fetched here.
    setDark(desktop->isDark());
    connect(desktop, &ThemePreference::darkChanged, this, &Appearance::setDark);
}

void Appearance::setDark(bool dark)
{
    // Also means that setDark(false) on a new object applies no sheet.
    if (dark == this->dark)
        return;
    if (qApp)
        applyStyleSheet(applicationStyleSheetPath(dark), qApp);
    // Stored before the signals because theme() and connected slots read it.
    this->dark = dark;
    emit darkChanged(dark);
    emit themeChanged(theme());
}

void Appearance::toggle()
{
    setDark(!dark);
}
