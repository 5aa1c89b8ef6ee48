#!/usr/bin/env bash
# Runs the README's examples as they are written: the script shown is the one shipped in
# scripts/, and each command line of the game and the save tool that needs no window runs with
# build/bin/ standing for the binaries, DIR and /tmp/try for a scratch data folder.
#
#   examples.sh SOURCE_DIR BIN_DIR WORK_DIR
set -u
source=$1 bin=$2 work=$3
readme=$source/README.md
fail() {
    echo "readme examples: $*" >&2
    exit 1
}
rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
ln -s "$source/scripts" "$work/scripts"

# The script block: from its "# scripts/NAME" line to the first blank line, less the indent.
shown=$(awk '/^    # scripts\/first-drop.txt/ { on = 1 } on && /^$/ { exit } on { print substr($0, 5) }' "$readme")
[ -n "$shown" ] || fail "no scripts/first-drop.txt block in README.md"
diff <(echo "$shown") "$source/scripts/first-drop.txt" >/dev/null ||
    fail "README.md shows another script than scripts/first-drop.txt"

# Every indented command of the game or the save tool that runs without a window, in order.
mapfile -t commands < <(grep -E '^    build/bin/tenfold' "$readme" |
    grep -E -- '--headless|--screenshot|--version|--help|--verify|tenfold-save' | sed -e 's/ #.*$//' -e 's/^ *//')
[ ${#commands[@]} -ge 4 ] || fail "found only ${#commands[@]} commands in README.md"
n=0
for command in "${commands[@]}"; do
    n=$((n + 1))
    line=${command//build\/bin\//$bin/}
    line=${line//\/tmp\/try/$work/try}
    line=${line//DIR/$work/data}
    echo "== $command"
    (cd "$work" && eval "$line") >"$work/out.$n" 2>&1 ||
        { cat "$work/out.$n"; fail "'$command' failed"; }
    case $command in
    *first-drop.txt*)
        score=$(grep -E '^  Score \(' "$work/out.$n" | sed -E 's/.*text="([0-9]+)".*/\1/')
        [ -n "$score" ] && [ "$score" -gt 0 ] ||
            { cat "$work/out.$n"; fail "scripts/first-drop.txt scored '${score}', not points"; }
        [ -s "$work/first-drop.png" ] || fail "scripts/first-drop.txt wrote no first-drop.png"
        echo "first-drop scored $score"
        ;;
    esac
done
echo "readme examples: ${#commands[@]} commands ran as written"
