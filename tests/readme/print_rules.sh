#!/usr/bin/env bash
# The README's production recipe prints the leaderboard's rules in a clean clone: the server
# script alone, with none of its node packages in reach.
#
#   print_rules.sh SOURCE_DIR WORK_DIR
set -u
source=$1 work=$2
rm -rf "$work" && mkdir -p "$work/server" || exit 1
cp "$source/server/leaderboard_server.js" "$source/server/leaderboard_rules.js" "$work/server/"
cd "$work" || exit 1
NODE_PATH= node server/leaderboard_server.js --print-rules >rules.json 2>err.txt ||
    { cat err.txt; echo "print_rules: --print-rules failed without the server's packages" >&2; exit 1; }
node -e '
const rules = JSON.parse(require("fs").readFileSync("rules.json", "utf8"));
if (rules._id !== "_design/leaderboard" || !/function/.test(rules.validate_doc_update)) {
  console.error("print_rules: not the rules design document");
  process.exit(1);
}
console.log("print_rules: the rules print without the server packages");'
