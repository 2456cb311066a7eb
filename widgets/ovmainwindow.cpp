// SPDX-License-Identifier: Apache-2.0
#include "ovmainwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

OvMainWindow::OvMainWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
}

OvMainWindow::~OvMainWindow() = default;

void OvMainWindow::showEvent(QShowEvent *event)
{
    // The show event comes before the native window is mapped, so the size
    // set here is the one it opens with. Later shows keep what the user chose.
    if (!shownBefore && !event->spontaneous()) {
        shownBefore = true;
        fitIntoScreen();
    }
    QMainWindow::showEvent(event);
}

void OvMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
}

void OvMainWindow::fitIntoScreen()
{
    if (isMaximized() || isFullScreen())
        return;
    const QWindow *window = windowHandle();
    const QScreen *screen =
        window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame counts once the window manager has reported it; before the
    // first mapping it is usually still unknown (zero).
    const QSize frame = frameGeometry().size() - size();
    const QSize fitting = size().boundedTo(available.size() - frame);
    if (fitting != size())
        resize(fitting);
    // A window placed by the program itself is moved back inside; otherwise
    // the window manager chooses the place.
    if (testAttribute(Qt::WA_Moved)) {
        QRect placed = frameGeometry();
        placed.moveLeft(qBound(available.left(), placed.left(),
                               qMax(available.left(), available.right() + 1 - placed.width())));
        placed.moveTop(qBound(available.top(), placed.top(),
                              qMax(available.top(), available.bottom() + 1 - placed.height())));
        if (placed.topLeft() != frameGeometry().topLeft())
            move(placed.topLeft());
    }
}
