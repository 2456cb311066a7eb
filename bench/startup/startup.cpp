// SPDX-License-Identifier: Apache-2.0
// The program's own start-up, ending after the main window's first frame.
#include "firstframe.h"

#include "app/startup.h"

#include <QWidget>

int main(int argc, char *argv[])
{
    return run(argc, argv, [](QWidget &window) {
        window.installEventFilter(new QuitAfterFirstPaint(&window));
    });
}
