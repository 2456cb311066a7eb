// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QMainWindow>

// The kit's main-window base: the application's main window derives from it,
// so kit-wide window behaviour has one place to go.
//
// When it is first shown, the window is made to fit into the available area
// of its screen: a form designed at a fixed pixel size grows with the screen's
// scale factor and would otherwise open taller than the screen.
class OvMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit OvMainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OvMainWindow() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitIntoScreen();

    bool shownBefore = false;
};
