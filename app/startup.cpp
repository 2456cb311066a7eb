// SPDX-License-Identifier: Apache-2.0
#include "startup.h"

#include "mainwindow/mainwindow.h"
#include "widgets/themepreference.h"

#include <QGuiApplication>
#include <QIcon>

void prepareEnvironment()
{
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
}

void setDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTRANE_APP_ID));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/Global/Icons_SVG/custom/kestrane.svg")));
}

void followDesktopAppearance(MainWindow &window)
{
    auto *theme = new ThemePreference(&window);
    if (theme->isDark())
        window.setDarkAppearance(true);
    QObject::connect(theme, &ThemePreference::darkChanged, &window, &MainWindow::setDarkAppearance);
}
