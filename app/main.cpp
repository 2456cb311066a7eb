// SPDX-License-Identifier: Apache-2.0
#include "app/ovapplication.h"
#include "app/startup.h"
#include "mainwindow/mainwindow.h"

int main(int argc, char *argv[])
{
    prepareEnvironment();
    OvApplication application(argc, argv);
    setDesktopIdentity();
    MainWindow window;
    followDesktopAppearance(window);
    window.show();
    return application.exec();
}
