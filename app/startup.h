// SPDX-License-Identifier: Apache-2.0
#pragma once

class MainWindow;

// What the process sets before the application object exists: automatic
// screen scaling whatever the user's environment says, and high-DPI scaling,
// which Qt only honours when it is set before the application object.
void prepareEnvironment();

// The program's icon, and the desktop entry its windows belong to, so that
// task bars and docks show the program's own name and icon.
void setDesktopIdentity();

// Gives the window the desktop's light or dark appearance, now and whenever
// the desktop changes it.
void followDesktopAppearance(MainWindow &window);
