#!/bin/sh
# Runs one test with a home folder of its own: HOME and the XDG folders point
# into a new temporary folder, removed afterwards, so that no test reads or
# writes the real home (QStandardPaths' test mode writes below ~/.qttest)
# and tests running side by side never share a file.
# Usage: isolated.sh PROGRAM [ARGUMENT...]
home=$(mktemp -d "${TMPDIR:-/tmp}/kestrane-test.XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache" "$home/runtime"
chmod 700 "$home/runtime"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/runtime
export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
"$@"
