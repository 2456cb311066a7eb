// SPDX-License-Identifier: Apache-2.0
#include "mainwindow.h"

#include "widgets/stylesheet.h"

MainWindow::MainWindow(QWidget *parent)
    : OvMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    resize(524, 688);
    applyStyleSheet(QStringLiteral(":/Resources/main_light.qss"), this);
    setWindowTitle(QStringLiteral("Quorvane"));
}

MainWindow::~MainWindow() = default;
