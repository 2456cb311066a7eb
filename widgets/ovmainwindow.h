// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QMainWindow>

// The kit's main-window base: the application's main window derives from it,
// so kit-wide window behaviour has one place to go.
class OvMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit OvMainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OvMainWindow() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
};
