# SPDX-License-Identifier: Apache-2.0
# Run as a script (cmake -DINPUT=... -DOUTPUT=... -P): takes the header that
# uic generated for the main window's form and creates the scroll area's
# contents in the scroll area's viewport, where QScrollArea::setWidget puts
# them. uic creates them without a parent; every widget of the form is then
# styled once outside the window's style sheet and again inside it.
file(READ "${INPUT}" text)
set(parentless "scrollAreaWidgetContents = new QWidget();")
string(FIND "${text}" "${parentless}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${INPUT}: no parentless scrollAreaWidgetContents to place")
endif()
string(REPLACE "${parentless}" "scrollAreaWidgetContents = new QWidget(scrollArea->viewport());"
       text "${text}")
file(WRITE "${OUTPUT}.tmp" "${text}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
