#!/bin/sh
# Installs the build with prefix /usr into a temporary DESTDIR, checks the
# tree (checktree.sh) and starts the installed program on a virtual X server
# (tests/app/smoke.sh), which must close with exit code 0.
# Usage: install.sh BUILD-DIR APP-ID SMOKE-SCRIPT
set -u
build=$1
id=$2
smoke=$3
here=$(dirname "$0")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
    echo "FAIL: cmake --install"; cat "$work/install.log"; exit 1
fi

"$here/checktree.sh" "$root" "$id"
checked=$?
[ $checked -eq 0 ] || [ $checked -eq 77 ] || exit 1

"$smoke" "$root/usr/bin/kestrane"
started=$?
[ $started -eq 0 ] || [ $started -eq 77 ] || exit 1
[ $checked -eq 0 ] && [ $started -eq 0 ] || exit 77
