// SPDX-License-Identifier: Apache-2.0
#include "app/ovapplication.h"
#include "mainwindow/mainwindow.h"

int main(int argc, char *argv[])
{
    // Automatic scaling whatever the user's environment says.
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);

    OvApplication application(argc, argv);
    MainWindow window;
    window.show();
    return application.exec();
}
