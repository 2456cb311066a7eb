// SPDX-License-Identifier: Apache-2.0
#include "ovmainwindow.h"

OvMainWindow::OvMainWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
}

OvMainWindow::~OvMainWindow() = default;

void OvMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
}

void OvMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
}
