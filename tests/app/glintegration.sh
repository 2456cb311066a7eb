#!/bin/sh
# The real program on a virtual X server loads no GL integration of Qt's
# X11 platform, unless the user's environment names one. Exit 77 (skipped)
# where no X server or xdotool can be had, or Qt has no GL integration here.
set -u
program=$1
for tool in xvfb-run xdotool; do
    command -v $tool >/dev/null 2>&1 || { echo "skipped: $tool not installed"; exit 77; }
done
plugins=$(qtpaths --plugin-dir 2>/dev/null || qmake -query QT_INSTALL_PLUGINS 2>/dev/null)
ls "$plugins"/xcbglintegrations/*.so >/dev/null 2>&1 || { echo "skipped: no GL integration in $plugins"; exit 77; }

QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    program=$1
    loaded() {
        env "$@" "$program" 2>/dev/null &
        pid=$!
        xdotool search --sync --onlyvisible --name "^Quorvane$" >/dev/null
        grep -c "xcbglintegrations/" /proc/$pid/maps
        kill $pid; wait $pid
    }
    unset QT_XCB_GL_INTEGRATION
    [ "$(loaded)" -eq 0 ] || { echo "a GL integration was loaded"; exit 1; }
    [ "$(loaded QT_XCB_GL_INTEGRATION=xcb_glx)" -gt 0 ] || { echo "the integration the user asked for was not loaded"; exit 1; }
    echo "no GL integration, unless asked for"
' glintegration "$program"
