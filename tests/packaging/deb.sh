#!/bin/sh
# Builds the Debian package of the build with CPack into a temporary folder,
# checks its control fields, unpacks it with dpkg -x, checks the tree
# (checktree.sh) and starts the unpacked program on a virtual X server
# (tests/app/smoke.sh), which must close with exit code 0. The program links
# the system's Qt, so it needs no library path of its own.
# Usage: deb.sh BUILD-DIR APP-ID VERSION HOMEPAGE SMOKE-SCRIPT
set -u
build=$1
id=$2
version=$3
homepage=$4
smoke=$5
here=$(dirname "$0")
fail() { echo "FAIL: $*"; exit 1; }

for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v $tool >/dev/null 2>&1 || { echo "skipped: $tool not installed (dpkg-dev)"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    echo "FAIL: cpack"; cat "$work/cpack.log"; exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/out/kestrane_${version}_$arch.deb
[ -f "$deb" ] || { ls -l "$work/out"; fail "no kestrane_${version}_$arch.deb"; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kestrane ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Homepage)" = "$homepage" ] || fail "Homepage: $(field Homepage)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Section)" ] || fail "no Section"

# Depends comes from dpkg-shlibdeps: every library package the program
# links, each with the lowest version whose symbols it uses (Qwt for the
# exposure window's plot).
depends=$(field Depends)
names=$(printf '%s\n' "$depends" | tr ',|' '\n\n' | awk '{ print $1 }')
for package in libc6 libstdc++6 libqt5core5a libqt5gui5 libqt5widgets5 libqt5svg5 libqwt-qt5-6; do
    printf '%s\n' "$names" | grep -Fqx "$package" || fail "Depends lacks $package: $depends"
done
printf '%s\n' "$depends" | grep -q '(>= ' || fail "Depends carries no versions: $depends"

[ "$(field Recommends)" = xdg-utils ] || fail "Recommends: $(field Recommends)"

# Debian's own checker: any error fails the package. Warnings and notes are
# shown; those that remain are explained where the package is made
# (cmake/Packaging.cmake).
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
    linted=$?
    grep -v 'running with root privileges' "$work/lintian.txt"
    [ $linted -eq 0 ] || fail "lintian found errors"
else
    echo "lintian not installed: the package was not linted"
fi

dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
"$here/checktree.sh" "$work/root" "$id"
checked=$?
[ $checked -eq 0 ] || [ $checked -eq 77 ] || exit 1

env -u LD_LIBRARY_PATH "$smoke" "$work/root/usr/bin/kestrane"
started=$?
[ $started -eq 0 ] || [ $started -eq 77 ] || exit 1
[ $checked -eq 0 ] && [ $started -eq 0 ] || exit 77
