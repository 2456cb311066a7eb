// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <functional>

class QWidget;

// What the process sets before the application object exists: automatic
// screen scaling whatever the user's environment says, high-DPI scaling,
// which Qt only honours when it is set before the application object, and no
// GL integration on X11 unless the user's environment names one.
void prepareEnvironment();

// Once the first window is shown, and the platform has chosen what it read
// from the environment: takes back what prepareEnvironment() set only for
// Qt's start, so that programs started from here do not inherit it.
void forgetEnvironment();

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
