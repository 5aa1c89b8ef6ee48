#!/usr/bin/env bash
# Runs each fuzz target for a while and prints one line per target: runs, coverage and crashes,
# with the path of any input that crashed. libFuzzer's own output goes to a log per target.
#
#   run.sh BUILD_DIR [SECONDS]      (default 30 s per target)
set -u
build=$1 seconds=${2:-30}
source=$(cd "$(dirname "$0")" && pwd)
failed=0 count=0
for target in "$build"/bin/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    count=$((count + 1))
    corpus=$build/corpus/$name artifacts=$build/crashes/$name log=$build/logs/$name.log
    seeds=$source/seeds/${name#fuzz_}
    mkdir -p "$corpus" "$artifacts" "$build/logs"
    stamp=$build/logs/$name.stamp
    touch "$stamp"
    # No input may allocate more than 16 MB at once.
    "$target" -max_total_time="$seconds" -max_len=65536 -malloc_limit_mb=16 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 \
        "$corpus" $([ -d "$seeds" ] && echo "$seeds") >"$log" 2>&1
    code=$?
    runs=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1)
    cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+')
    # Only what this run found; inputs of earlier runs stay where they are.
    crashes=$(find "$artifacts" -type f -newer "$stamp" | sort)
    found=$(printf '%s' "$crashes" | grep -c . || true)
    line="$name: ${runs:-?} runs, coverage ${cov:-?} edges, $found crashes"
    if [ "$code" -ne 0 ] || [ "$found" -gt 0 ]; then
        failed=1
        line="$line (exit $code; log $log)"
        for crash in $crashes; do line="$line"$'\n'"  crash: $crash"; done
    fi
    echo "$line"
done
[ $count -gt 0 ] || { echo "no fuzz targets in $build/bin" >&2; exit 1; }
exit $failed
