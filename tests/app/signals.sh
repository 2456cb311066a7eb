#!/bin/sh
# The real program on a virtual X server, started with a parameter file on
# its command line, then ended by SIGTERM, SIGINT and SIGHUP in turn. Each
# time it must end with exit code 0 and leave the file's values in the
# remembered-values file, as a quit from the menu does. Exit 77 (skipped)
# where no X server or xdotool can be had.
set -u
program=$1
for tool in xvfb-run xdotool; do
    command -v $tool >/dev/null 2>&1 || { echo "skipped: $tool not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    program=$1; work=$2
    for signal in TERM INT HUP; do
        home="$work/$signal"
        mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
        printf "[General]\nFREQUENCY=7\nFREQUENCY_UNIT=3\nDISTANCE=3\nPOWERFLUXDENSITY=1\n" >"$home/set.ini"
        HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
        XDG_RUNTIME_DIR="$home/runtime" "$program" "$home/set.ini" 2>"$home/stderr.txt" &
        pid=$!
        window=$(xdotool search --sync --onlyvisible --name "^Quorvane$" | head -n 1)
        [ -n "$window" ] || { kill -9 $pid; echo "SIG$signal: no window"; exit 3; }
        sleep 0.3
        kill -$signal $pid
        wait $pid
        rc=$?
        [ $rc -eq 0 ] || { echo "SIG$signal: exit code $rc"; cat "$home/stderr.txt"; exit 1; }
        ini="$home/.local/share/kestrane/Kestrane.ini"
        grep -qx "FREQUENCY=7" "$ini" 2>/dev/null && grep -qx "DISTANCE=3" "$ini" \
            || { echo "SIG$signal: the values were not stored"; cat "$ini"; exit 1; }
        echo "SIG$signal: exit code 0, values stored"
    done
' signals "$program" "$work"
