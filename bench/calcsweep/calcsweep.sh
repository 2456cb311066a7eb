#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# kestrane-calc sweeping the distance over 100000 logarithmic points with
# every set of reference levels, as CSV, beside the same command with one
# point: the start-up, the reading and one row. The difference is the
# sweep's own time.
# Usage: calcsweep.sh BUILD-DIR [RUNS]
set -eu
here=$(dirname "$0")
calc=$1/calc/kestrane-calc
runs=${2:-21}
. "$here/../alternate.sh"

sweep() { "$calc" --sweep r=1:1000:100000:log --limits all --csv; }
onePoint() { "$calc" --sweep r=1:1000:1:log --limits all --csv; }

# A run that fails would be timed as a fast one.
[ "$(sweep | wc -l)" -eq 100001 ] || { echo "calcsweep: the sweep did not write 100001 lines" >&2; exit 1; }
alternate calcsweep "$runs" onePoint sweep
