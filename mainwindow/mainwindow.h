// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "widgets/ovmainwindow.h"

class MainWindow : public OvMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;
};
