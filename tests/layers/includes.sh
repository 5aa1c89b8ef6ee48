#!/usr/bin/env bash
# Arrows run down only: every #include "folder/..." of a source folder must name a folder below
# it (or itself). Prints each include that runs up and fails when there is one.
#   includes.sh SOURCE_DIR
set -u
root=${1:?source folder}
cd "$root" || exit 1

# The game's folders, lowest first: each may include the ones before it.
game=(core online ads rating session board economy)
shared="nrbf platform services engine ui"

declare -A allowed
allowed[nrbf]="nrbf"
allowed[platform]="platform"
allowed[services]="platform services"
allowed[engine]="engine"
allowed[ui]="engine platform ui"
below="$shared"
for folder in "${game[@]}"; do
    allowed[$folder]="$below $folder"
    below="$below $folder"
done
allowed[scripting]="$below scripting"
allowed[content]="$below scripting content"

# Single headers a folder may take from one that is otherwise out of its reach.
declare -A extra
extra[nrbf]="platform/utf8.h"
# The weak handle type is the platform's; the engine hands it out for its components.
extra[engine]="platform/handle.h"
# Upward arrows still left, each with its reason (file:header).
# The score service's client records the game it posts: it owns the board's move-log recorder.
upward="online/verified_scores.h:session/move_log.h online/verified_scores.h:board/move_log_recorder.h"

bad=0
for folder in "${!allowed[@]}"; do
    [ -d "$folder" ] || continue
    while IFS= read -r line; do
        file=${line%%:*}
        path=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
        target=${path%%/*}
        [ "$target" = "$path" ] && continue  # a file beside it, or a generated one
        ok=0
        for a in ${allowed[$folder]}; do [ "$a" = "$target" ] && ok=1; done
        for e in ${extra[$folder]:-}; do [ "$e" = "$path" ] && ok=1; done
        for u in $upward; do [ "$u" = "$file:$path" ] && ok=1; done
        if [ $ok = 0 ]; then
            echo "$file includes $path: $folder/ may include only ${allowed[$folder]} ${extra[$folder]:-}"
            bad=1
        fi
    done < <(grep -rHE '^\s*#\s*include\s+"' "$folder" --include='*.h' --include='*.cpp' --include='*.in')
done
[ $bad = 0 ] && echo "includes: no arrow runs up but the ones listed"
exit $bad
