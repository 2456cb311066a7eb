// SPDX-License-Identifier: Apache-2.0
// The program's start-up as main() runs it, ending after the first frame.
#include "firstframe.h"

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
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return application.exec();
}
