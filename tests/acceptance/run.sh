#!/usr/bin/env bash
# Plays one acceptance script on the real game binary and checks what it printed.
#
#   run.sh TENFOLD TENFOLD_SAVE CASE.script WORK_DIR
#
# The game runs as shipped: every TENFOLD_* setting is cleared, the data folder is fresh, or
# holds the save written from CASE.save.json by tenfold-save. After the script, the analytics
# the game wrote are appended to its output under "== analytics".
#
# CASE.args, when present, holds more command-line options for the run (a window size, say).
#
# CASE.expect lists what the output must show, in order, one check a line (blank lines and
# lines starting with '#' are skipped; surrounding blanks are trimmed):
#   TEXT     the output shows TEXT after the previous check's match (on its line or later)
#   ~REGEX   the same for an extended regular expression
#   !TEXT    no line between the previous match and the next one (or the end) contains TEXT
set -u
tenfold=$1 save_tool=$2 script=$3 work=$4
name=$(basename "$script" .script)
dir=$(dirname "$script")
expect=$dir/$name.expect
data=$work/$name
output=$work/$name.out

fail() {
    echo "acceptance $name: $*" >&2
    exit 1
}

[ -f "$expect" ] || fail "no $expect"
rm -rf "$data" && mkdir -p "$data/saves" || fail "cannot make $data"
if [ -f "$dir/$name.save.json" ]; then
    "$save_tool" write "$dir/$name.save.json" "$data/saves/puzzledat.dat" ||
        fail "tenfold-save could not write $name.save.json"
fi

for variable in $(compgen -e | grep '^TENFOLD_'); do unset "$variable"; done
# Nor does the machine's own configuration folder reach in.
export XDG_CONFIG_HOME=$work/$name.config
extra=()
[ -f "$dir/$name.args" ] && read -r -a extra <"$dir/$name.args"
TZ=UTC "$tenfold" --headless --script "$script" --data-dir "$data" --seed 7 "${extra[@]}" \
    >"$output" 2>&1
code=$?
{
    echo "== analytics"
    cat "$data/analytics.jsonl" 2>/dev/null
} >>"$output"
if [ $code -ne 0 ]; then
    cat "$output"
    fail "tenfold exited with $code"
fi

awk -v expect="$expect" -v name="$name" '
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t\r]+$/, "", s); return s }
# Where `check` ends in `line` (0 when absent).
function end_of(line, check,    at) {
    if (substr(check, 1, 1) == "~") return match(line, substr(check, 2)) ? RSTART + RLENGTH - 1 : 0
    at = index(line, check)
    return at ? at + length(check) - 1 : 0
}
function absent(from, to,    j, k) {
    for (k = 1; k <= forbidden; ++k)
        for (j = from; j <= to; ++j)
            if (index(lines[j], banned[k])) {
                printf "acceptance %s: line %d shows \"%s\", which must not appear here\n",
                       name, j, banned[k] > "/dev/stderr"
                return 0
            }
    forbidden = 0
    return 1
}
BEGIN {
    while ((getline raw < expect) > 0) {
        check = trim(raw)
        if (check == "" || substr(check, 1, 1) == "#") continue
        checks[++count] = check
    }
    if (count == 0) { print "acceptance " name ": no checks in " expect > "/dev/stderr"; exit 1 }
}
{ lines[NR] = $0 }
END {
    if (count == 0) exit 1
    # Each check is looked for after the match of the previous one, on its line or later.
    at = 1; column = 1
    for (i = 1; i <= count; ++i) {
        check = checks[i]
        if (substr(check, 1, 1) == "!") { banned[++forbidden] = substr(check, 2); continue }
        found = 0
        for (j = at; j <= NR; ++j) {
            from = j == at ? column : 1
            stop = end_of(substr(lines[j], from), check)
            if (stop) { found = j; column = from + stop; break }
        }
        if (!found) {
            printf "acceptance %s: expected \"%s\" after output line %d\n", name, check, at > "/dev/stderr"
            exit 1
        }
        if (!absent(at + 1, found - 1)) exit 1
        at = found
    }
    if (!absent(at + 1, NR)) exit 1
    printf "acceptance %s: %d checks hold\n", name, count
}' "$output" || { echo "--- output of $name ---"; cat "$output"; exit 1; }
