// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QApplication>

// The application object: registers the corporate fonts from the resources and
// applies the application-wide style sheet, which every window of the process
// takes on.
class OvApplication : public QApplication
{
public:
    OvApplication(int &argc, char **argv);
    ~OvApplication() override;
};
