#!/usr/bin/env bash
# The verified leaderboard on the real game binary, as shipped, against the development database
# and score service that `make leaderboard-server` runs: a first start gets the install's
# identity and a seed, the bot plays a game dealt from it to the end, and the player who then
# types a name finds the game posted and shown with its rank among all players.
#
#   verified_scores.sh TENFOLD TENFOLD_SAVE WORK_DIR
set -u
tenfold=$1 work=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
data=$work/verified_scores
out=$work/verified_scores.out

fail() {
    echo "acceptance verified_scores: $*" >&2
    [ -f "$out" ] && cat "$out" >&2
    exit 1
}

rm -rf "$data" && mkdir -p "$data" || fail "cannot make $data"
for variable in $(compgen -e | grep '^TENFOLD_'); do unset "$variable"; done
export XDG_CONFIG_HOME=$work/verified_scores.config

# The server reads the coprocess's input, which this script holds: when the script ends, the
# server sees it close and stops (and its score service with it).
coproc SERVER { exec node "$root/server/leaderboard_server.js" --port 0 --scores-port 0 \
    --verifier "$tenfold" --stdin-watch 2>&1; }
trap 'kill "$SERVER_PID" 2>/dev/null' EXIT
scores=
for _ in $(seq 300); do
    read -r -t 0.1 line <&"${SERVER[0]}" || continue
    case $line in "Score service at "*) scores=${line#Score service at }; break ;; esac
done
[ -n "$scores" ] || fail "the score service did not start"
printf '{"scores": "%s"}\n' "$scores" >"$data/services.json"

play() {  # a script on the real binary, its output appended
    TZ=UTC "$tenfold" --headless --script "$1" --data-dir "$data" --seed 7 >>"$out" 2>&1 ||
        fail "tenfold exited with $? on $(basename "$1")"
}

: >"$out"
printf 'scene Home\nwait 1\nlog\n' >"$work/verified_scores.first.txt"
play "$work/verified_scores.first.txt"
grep -q "Verified scores: this install is player" "$out" || fail "no identity from the service"

# The bot's game, to its end: its summary names the score the board must show.
summary=$(TZ=UTC "$tenfold" --headless --bot --games 1 --data-dir "$data" 2>>"$out") ||
    fail "the bot exited with $?"
echo "$summary" >>"$out"
score=$(sed -n 's/.* score=\([0-9]*\) .*result=game_over.*/\1/p' <<<"$summary")
[ -n "$score" ] || fail "the bot's game did not end: $summary"

cat >"$work/verified_scores.board.txt" <<'SCRIPT'
scene Home
wait 0.5
tap 430 860
wait 0.5
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
type Ada\sLovelace
tap 0 -170
wait 1
nodes Canvas/Leaderboard/LeaderboardDialog/LeaderboardPopup/CurrentUserRank
nodes Canvas/Leaderboard/LeaderboardDialog/LeaderboardPopup/Podium/Top1
SCRIPT
echo "shot $work/verified_scores.png" >>"$work/verified_scores.board.txt"
echo "log" >>"$work/verified_scores.board.txt"
play "$work/verified_scores.board.txt"

# What the player sees: the own entry with its rank among all, the podium, and the log's word.
board=$(sed -n '/^CurrentUserRank (/,$p' "$out")
grep -q 'Rank (.*text="#1 of 1"' <<<"$board" || fail "the own panel shows no rank #1 of 1"
grep -q "Name (.*text=\"Ada Lovelace\"" <<<"$board" || fail "the own panel shows no name"
grep -q "Point (.*text=\"$score\"" <<<"$board" || fail "the own panel does not show $score"
grep -q "Score (.*text=\"$score\"" <<<"$board" || fail "the podium does not show $score"
grep -q "Verified scores: posted a game of $score points" "$out" || fail "the game was not posted"
! grep -q "could not be loaded" <<<"$board" || fail "the board says it could not be loaded"
echo "acceptance verified_scores: the bot's game of $score points shows as #1 of 1"
