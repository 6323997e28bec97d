#!/bin/sh
# Runs each fuzz target of a fuzz build for the given number of seconds (the lesson's, then each
# of the readers' targets: the parsers, the codes, the class prompts), from the seeds in
# fuzz/seeds and the inputs kept in CORPUS (BUILD/fuzz/corpus unless given), and fails on any
# crash, sanitizer report, leak or time-out. A finding is left in BUILD/fuzz/findings/.
#
#   [CORPUS=FOLDER] fuzz/run.sh BUILD LESSON_SECONDS READERS_SECONDS [libFuzzer options]
set -eu
if [ $# -lt 3 ] || [ ! -x "$1/fuzz/lesson_fuzzer" ]; then
    echo "usage: $0 BUILD LESSON_SECONDS READERS_SECONDS (BUILD configured with -DBALLISTICS_FUZZ=ON)" >&2
    exit 2
fi
build=$1
lesson_seconds=$2
readers_seconds=$3
shift 3
seeds=$(dirname "$0")/seeds
for target in lesson parsers codes class_prompts; do
    seconds=$readers_seconds
    [ "$target" = lesson ] && seconds=$lesson_seconds
    corpus=${CORPUS:-$build/fuzz/corpus}/$target
    mkdir -p "$corpus" "$build/fuzz/findings"
    echo "fuzzing $target for $seconds s"
    # A run is bounded in lesson time, so a second of real time for one input is a fault.
    "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz/findings/$target-" "$@" \
        "$corpus" "$seeds/$target" 2>"$build/fuzz/$target.log" || {
        tail -n 60 "$build/fuzz/$target.log" >&2
        echo "the $target fuzzer found a fault; the input is in $build/fuzz/findings/" >&2
        exit 1
    }
    # The last status line: executions, coverage (cov: edges, ft: features), corpus, speed.
    grep -E '^#[0-9]+' "$build/fuzz/$target.log" | tail -n 1
done
