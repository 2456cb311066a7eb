// SPDX-License-Identifier: Apache-2.0
#include "startup.h"

#include "app/ovapplication.h"
#include "appearance/appearance.h"
#include "mainwindow/mainwindow.h"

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

int run(int &argc, char **argv, const std::function<void(QWidget &window)> &beforeShow)
{
    prepareEnvironment();
    OvApplication application(argc, argv);
    setDesktopIdentity();
    // Asked before the window exists, so that it is built in the desktop's
    // appearance rather than switched after.
    Appearance::instance()->followDesktop();
    MainWindow window;
    if (beforeShow)
        beforeShow(window);
    window.show();
    return application.exec();
}
