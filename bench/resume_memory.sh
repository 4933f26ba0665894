#!/bin/bash
# The window's peak resident size and time to be up, resuming a log of COUNT encounters of
# seed 1 with a notes line under every tenth, as the window writes them (docs/benchmarks.md,
# The window's resume):
#   bash bench/resume_memory.sh build 200000
# The log is resumed read-only under the offscreen platform and ended with TERM once its
# "seed:" line is on stderr. Needs /usr/bin/time.
set -euo pipefail
build=${1:-build}
count=${2:-200000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/cli/quendrel-roll" --count "$count" --seed 1 --json | /usr/bin/python3 -c '
import json, sys
for line in sys.stdin:
    sys.stdout.write(line)
    o = json.loads(line)
    if o["n"] % 10 == 0:
        notes = {"notes": "\n".join(o["lines"]) + "\nThe watch saw it.",
                 "of": {"seed": o["seed"], "n": o["n"]}}
        sys.stdout.write(json.dumps(notes, separators=(",", ":")) + "\n")
' >"$work/log.jsonl"
export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work"
start=$(date +%s.%N)
/usr/bin/time -v -o "$work/time" "$build/app/quendrel" --resume "$work/log.jsonl" --read-only \
  2>"$work/err" &
timed=$!
until grep -q '^seed:' "$work/err"; do
  kill -0 "$timed" 2>/dev/null || { cat "$work/err" >&2; exit 1; }
  sleep 0.05
done
up=$(date +%s.%N)
pkill -TERM -P "$timed"
wait "$timed" || true
echo "$count encounters, $(stat -c %s "$work/log.jsonl") bytes: up after" \
  "$(echo "$up - $start" | bc) s;" "$(grep 'Maximum resident' "$work/time" | tr -s ' \t' ' ')"
