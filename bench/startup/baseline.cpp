// SPDX-License-Identifier: Apache-2.0
// Bare Qt: a main window with nine line edits and nine combo boxes.
#include "firstframe.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto *central = new QWidget(&window);
    auto *grid = new QGridLayout(central);
    for (int row = 0; row < 9; ++row) {
        grid->addWidget(new QLineEdit(QStringLiteral("1.000"), central), row, 0);
        auto *box = new QComboBox(central);
        box->addItems({QStringLiteral("W"), QStringLiteral("mW"), QStringLiteral("dBm")});
        grid->addWidget(box, row, 1);
    }
    window.setCentralWidget(central);
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return application.exec();
}
