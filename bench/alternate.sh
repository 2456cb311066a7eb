# SPDX-License-Identifier: Apache-2.0
# Sourced by the benchmark runners: times a program beside its baseline as
# whole processes, alternating so that both meet the same machine state.
#   alternate NAME RUNS BASELINE PROGRAM
# BASELINE and PROGRAM are shell functions (or commands) run with their
# output discarded; one run of each warms the caches first. Prints
#   NAME: program median P us, baseline median B us, ratio P/B, difference P-B us (RUNS runs each)

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

alternate() {
    name=$1 runs=$2 baseline=$3 program=$4
    times=$(mktemp -d)
    "$program" >/dev/null 2>&1; "$baseline" >/dev/null 2>&1
    i=0
    while [ $i -lt "$runs" ]; do
        t0=$(now); "$baseline" >/dev/null 2>&1; t1=$(now)
        "$program" >/dev/null 2>&1; t2=$(now)
        echo $(( (t1 - t0) / 1000 )) >>"$times/baseline"
        echo $(( (t2 - t1) / 1000 )) >>"$times/program"
        i=$((i + 1))
    done
    p=$(median <"$times/program"); b=$(median <"$times/baseline")
    rm -rf "$times"
    awk -v n="$name" -v p="$p" -v b="$b" -v r="$runs" 'BEGIN {
        printf "%s: program median %d us, baseline median %d us, ratio %.2f, difference %d us (%d runs each)\n",
               n, p, b, p / b, p - b, r }'
}
