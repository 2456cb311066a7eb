// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <functional>

class QWidget;

// What the process sets before the application object exists: automatic
// screen scaling whatever the user's environment says, and high-DPI scaling,
// which Qt only honours when it is set before the application object.
void prepareEnvironment();

// The program's icon, and the desktop entry its windows belong to, so that
// task bars and docks show the program's own name and icon.
void setDesktopIdentity();

// The whole life of the program, as main() runs it: the command line (help,
// version and errors are answered before anything needs a display), the
// environment, the application object, the desktop's appearance, the main
// window, a parameter file named on the command line, and the event loop,
// whose result it returns. beforeShow, when given, sees the main window just
// before it is shown (the start-up benchmark watches it there).
int run(int &argc, char **argv, const std::function<void(QWidget &window)> &beforeShow = {});
