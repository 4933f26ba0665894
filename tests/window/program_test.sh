#!/usr/bin/env bash
# The real program where a start or a log can go wrong:
#   program_test.sh QUENDREL start   no display, a platform plugin Qt does not have, a log
#                                    name that is not UTF-8 (offscreen)
#   program_test.sh QUENDREL pipes   under a virtual X display, driven by xdotool: a log
#                                    read by `head -n 2`, a stderr whose reader has gone, a
#                                    stderr left full, a log whose reader stops reading
#   program_test.sh QUENDREL endings the same: notes on every ending (TERM, HUP, INT, KILL
#                                    after the pause, the X server gone), the evening kept
#                                    without --log and gone on with, two windows on one log
# Every start and every wait is bounded, and whatever was started is ended on the way
# out, however the script leaves; exit 77 (skipped) when xvfb-run or xdotool is missing.
# Each case works in a folder of its own, so what a failing case leaves fails no other;
# the display said to be absent is one held free for the run (free_display).
set -uo pipefail

quendrel=$1 mode=$2
work=$(mktemp -d)
# Evenings kept without --log go here, never into the user's own data folder.
export XDG_DATA_HOME=$work/data
started=()  # what runs in the background, ended on the way out if still running
# Ends a process and, first, what it started (a brace group's quendrel, timeout's child).
end_tree() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do end_tree "$child"; done
  kill "$1" 2>/dev/null
}
held_lock=""  # the lock of the display held free, removed on the way out
leave() {
  local pid
  for pid in "${started[@]}"; do end_tree "$pid"; done
  [ -z "$held_lock" ] || rm -f "$held_lock"
  rm -rf "$work"
}
trap leave EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Waits up to 20 s for a command to succeed.
await() {
  local deadline=$((SECONDS + 20))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

gone() { ! kill -0 "$1" 2>/dev/null; }

# A folder of its own for one case.
case_dir() { mktemp -d "$work/case.XXXXXX"; }

# A display number that no X server serves, held so for the run: one with neither a
# socket nor a lock, whose lock this script then takes (as an X server takes it, with
# noclobber, so that no server starts on it meanwhile). Prints ":N".
free_display() {
  local n
  for ((n = 500; n < 1500; n++)); do
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
    if (set -C && printf '%10d\n' "$$" >"/tmp/.X$n-lock") 2>/dev/null; then
      held_lock="/tmp/.X$n-lock"
      # A server that took it between the look and the lock has its socket by now.
      if [ -e "/tmp/.X11-unix/X$n" ]; then
        rm -f "$held_lock"
        held_lock=""
        continue
      fi
      echo ":$n"
      return 0
    fi
  done
  return 1
}
# Waits up to 20 s for a background job to end; one that does not is told and ended.
finish() {
  if ! await gone "$1"; then
    fail "${2:-a background job} did not end"
    end_tree "$1"
  fi
  wait "$1" 2>/dev/null
}

start_cases() {
  # No display: one line that says so and how to get one, status 1, and no log made.
  local absent at
  # The lock is taken here, in this shell, so that the way out removes it.
  free_display >"$work/display" || fail "no free display number between :500 and :1499"
  absent=$(cat "$work/display")
  for display in unset "$absent"; do
    [ -n "$display" ] || continue
    at=$(case_dir)
    local env_args=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
    [ "$display" = unset ] || env_args+=("DISPLAY=$display")
    env "${env_args[@]}" timeout 20 "$quendrel" --log "$at/night.jsonl" \
      >"$at/out" 2>"$at/err"
    local status=$?
    [ "$status" = 1 ] || fail "no display ($display): status $status, not 1"
    [ "$(wc -l <"$at/err")" = 1 ] || fail "no display ($display): not one line: $(cat "$at/err")"
    grep -q '^quendrel: there is no display.*xvfb-run -a quendrel$' "$at/err" ||
      fail "no display ($display): $(cat "$at/err")"
    [ ! -e "$at/night.jsonl" ] || fail "no display ($display): the log was created"
  done
  # A platform plugin Qt does not have: one line that names it and what Qt has instead,
  # status 1, no log made; not taken for a missing display.
  for how in env option; do
    at=$(case_dir)
    local args=(--log "$at/night.jsonl")
    local env_args=(-u WAYLAND_DISPLAY "QT_QPA_PLATFORM=bogus")
    if [ "$how" = option ]; then
      args+=(-platform bogus)
      env_args=(-u WAYLAND_DISPLAY "QT_QPA_PLATFORM=offscreen")
    fi
    env "${env_args[@]}" timeout 20 "$quendrel" "${args[@]}" >"$at/out" 2>"$at/err"
    local status=$?
    [ "$status" = 1 ] || fail "unknown plugin ($how): status $status, not 1"
    [ "$(wc -l <"$at/err")" = 1 ] || fail "unknown plugin ($how): not one line: $(cat "$at/err")"
    grep -q '^quendrel: there is no Qt platform plugin "bogus".*Qt has: .*offscreen' "$at/err" ||
      fail "unknown plugin ($how): $(cat "$at/err")"
    ! grep -q 'no display' "$at/err" || fail "unknown plugin ($how) is told as no display"
    [ ! -e "$at/night.jsonl" ] || fail "unknown plugin ($how): the log was created"
  done
  # What needs no window answers without one.
  for args in "--help" "--version" "--sede 5" "--seed 1 --seed 2" "--tables /nonexistent.tables" \
    "--page-url ftp://example.org/"; do
    at=$(case_dir)
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$quendrel" $args \
      >"$at/out" 2>"$at/err"
    local status=$?
    case $args in --help | --version) want=0 ;; *) want=2 ;; esac
    [ "$status" = "$want" ] || fail "'$args' without a display: status $status, not $want"
    ! grep -q 'display' "$at/err" || fail "'$args' asks for a display"
  done

  # A data folder that cannot be had: said once, and the window opens all the same.
  at=$(case_dir)
  XDG_DATA_HOME=$at/not-a-folder
  touch "$XDG_DATA_HOME"
  QT_QPA_PLATFORM=offscreen timeout 60 "$quendrel" 2>"$at/err" &
  local pid=$!
  started+=("$pid")
  await grep -q '^seed: ' "$at/err" || fail "the window without a data folder did not start"
  kill "$pid" 2>/dev/null
  finish "$pid" "the window without a data folder"
  [ "$(count 'cannot be kept in' "$at/err")" = 1 ] ||
    fail "a data folder that cannot be had was not said once: $(cat "$at/err")"
  XDG_DATA_HOME=$work/data

  # A log name is the bytes as given, not what survives a trip through UTF-8.
  at=$(case_dir)
  mkdir "$at/names"
  local name=$'bad\xffbyte.jsonl'
  QT_QPA_PLATFORM=offscreen timeout 60 "$quendrel" --log "$at/names/$name" 2>"$at/err" &
  pid=$!
  started+=("$pid")
  await grep -q '^seed: ' "$at/err" || fail "the window with a non-UTF-8 log did not start"
  kill "$pid" 2>/dev/null
  finish "$pid" "the window with a non-UTF-8 log"
  local made
  made=$(cd "$at/names" && ls -A)
  [ "$made" = "$name" ] || fail "the log was made as '$(printf %q "$made")'"

  # A file that holds no evening line (this shell's status, bytes of no text) is refused,
  # with status 1, and left as it was: nothing is appended to it.
  at=$(case_dir)
  { cat /proc/self/status; printf '\x00\x01\xff\n'; } >"$at/status.jsonl"
  cp "$at/status.jsonl" "$at/status.before"
  QT_QPA_PLATFORM=offscreen timeout 20 "$quendrel" --resume "$at/status.jsonl" \
    >"$at/out" 2>"$at/err"
  local status=$?
  [ "$status" = 1 ] || fail "a file of no evening: status $status, not 1"
  grep -q 'it is no evening' "$at/err" || fail "a file of no evening: $(cat "$at/err")"
  cmp -s "$at/status.jsonl" "$at/status.before" || fail "a file of no evening was changed"
}

# The window's X id, once it is mapped, given the keyboard focus (there is no window
# manager to give it), so that its shortcuts work as on a desktop.
window_of() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quendrel$' | head -n 1)
  [ -n "$id" ] && timeout 20 xdotool windowfocus --sync "$id" 2>/dev/null && echo "$id"
}
press() { xdotool key --window "$1" "$2" 2>/dev/null; }
count() { grep -c "$1" "$2" 2>/dev/null || true; }

pipe_cases() {
  local at
  at=$(case_dir)
  # A log read by `head -n 2`: the third encounter meets a closed pipe. Before, that
  # ended the window by SIGPIPE (status 141); now it is told and the session goes on.
  (
    {
      timeout 60 "$quendrel" --seed 32 --log /dev/stdout 2>"$at/err"
      echo $? >"$at/status"
    } | {
      head -n 2 >"$at/head"
      touch "$at/head-done"
    }
  ) &
  local job=$!
  started+=("$job")
  local id
  id=$(window_of) || {
    fail "the window with a log into head did not open"
    end_tree "$job"
    return
  }
  press "$id" Return
  press "$id" Return
  await test -e "$at/head-done" || fail "head did not take two lines"
  # The pipe is closed once the reader's shell is gone too; a click or two may still
  # land in its buffer before then.
  for _ in 1 2 3 4 5; do
    press "$id" Return
    await test "$(count 'reader has gone' "$at/err")" -gt 0 && break
  done
  [ "$(count 'reader has gone' "$at/err")" -gt 0 ] || fail "a closed pipe was not told: $(cat "$at/err")"
  press "$id" ctrl+q
  await test -s "$at/status" || fail "Ctrl+Q did not end the window with a closed log"
  [ "$(cat "$at/status" 2>/dev/null)" = 0 ] || fail "status $(cat "$at/status"), not 0"
  [ "$(wc -l <"$at/head")" = 2 ] || fail "head did not get two whole lines"
  finish "$job" "the window with a log into head"

  at=$(case_dir)
  # A stderr whose reader has gone, and a log that fails: told where it can be, lived on.
  mkfifo "$at/stderr"
  (exec 0<"$at/stderr") &  # opens the reading end and closes it at once
  local opener=$!
  started+=("$opener")
  {
    timeout 60 "$quendrel" --log /dev/full 2>"$at/stderr"
    echo $? >"$at/status"
  } &
  job=$!
  started+=("$job")
  id=$(window_of) || {
    fail "the window with a closed stderr did not open"
    end_tree "$job"
    end_tree "$opener"
    return
  }
  press "$id" Return
  press "$id" Return
  press "$id" ctrl+q
  await test -s "$at/status" || fail "the window with a closed stderr did not end"
  [ "$(cat "$at/status" 2>/dev/null)" = 0 ] || fail "closed stderr: status $(cat "$at/status")"
  finish "$job" "the window with a closed stderr"
  finish "$opener" "the reader of the closed stderr"

  at=$(case_dir)
  # A stderr that nobody reads, full before the window starts, and a log that fails every
  # click: the window opens all the same and answers its keys; once the pipe is read, it
  # tells how many lines it could not write, once. Before, the window waited on stderr
  # for good: it never opened.
  mkfifo "$at/full"
  exec 4<>"$at/full"  # held open and never read
  dd if=/dev/zero of="$at/full" bs=4096 count=1024 oflag=nonblock status=none 2>/dev/null
  {
    timeout 60 "$quendrel" --seed 5 --log /dev/full 2>"$at/full" 4<&-
    echo $? >"$at/status"
  } 4<&- &
  job=$!
  started+=("$job")
  id=$(window_of) || {
    fail "the window with a full stderr did not open"
    end_tree "$job"
    exec 4<&-
    return
  }
  xdotool key --window "$id" --repeat 800 --delay 1 Return 2>/dev/null
  dd if="$at/full" of=/dev/null iflag=nonblock bs=64k status=none 2>/dev/null
  press "$id" Return
  : >"$at/told"
  told() {
    dd if="$at/full" iflag=nonblock bs=64k status=none 2>/dev/null >>"$at/told"
    grep -aq 'could not be written to the log /dev/full' "$at/told"
  }
  await told || fail "the window with a full stderr told nothing once it was read"
  [ "$(grep -ac 'lines for stderr went unwritten' "$at/told")" = 1 ] ||
    fail "the lines a full stderr missed were not told once: $(cat -v "$at/told")"
  press "$id" ctrl+q
  await test -s "$at/status" || fail "the window with a full stderr did not answer Ctrl+Q"
  [ "$(cat "$at/status" 2>/dev/null)" = 0 ] || fail "full stderr: status $(cat "$at/status")"
  exec 4<&-
  finish "$job" "the window with a full stderr"

  at=$(case_dir)
  # A log whose reader holds it open and never reads: once the pipe is full the window
  # says so and goes on; it still answers keys, and what it wrote is whole lines in order.
  mkfifo "$at/slow"
  exec 3<>"$at/slow"  # a reader that never reads (read-write, so the open cannot block)
  {
    timeout 60 "$quendrel" --seed 5 --log "$at/slow" 2>"$at/err" 3<&-
    echo $? >"$at/status"
  } 3<&- &
  job=$!
  started+=("$job")
  id=$(window_of) || {
    fail "the window with a stalled log did not open"
    end_tree "$job"
    exec 3<&-
    return
  }
  for _ in $(seq 20); do
    xdotool key --window "$id" --repeat 20 --delay 1 Return 2>/dev/null
    [ "$(count 'not reading' "$at/err")" -gt 0 ] && break
  done
  [ "$(count 'not reading' "$at/err")" -gt 0 ] || fail "a full pipe was not told"
  press "$id" ctrl+q
  await test -s "$at/status" || fail "the window with a full log did not answer Ctrl+Q"
  [ "$(cat "$at/status" 2>/dev/null)" = 0 ] || fail "full pipe: status $(cat "$at/status")"
  # What the pipe holds, read without waiting for more.
  dd if="$at/slow" of="$at/read" iflag=nonblock bs=64k status=none 2>/dev/null
  exec 3<&-
  finish "$job" "the window with a stalled log"
  local lines n expected=1 bad=0
  lines=$(wc -l <"$at/read")
  [ "$lines" -gt 10 ] || fail "the stalled log got only $lines lines"
  # Every line whole, numbered upwards: some encounters are missing, none broken or moved.
  while IFS= read -r line; do
    n=$(sed -n 's/.*"n":\([0-9]*\).*/\1/p' <<<"$line")
    if [[ $line != '{'*'}' || -z $n || $n -lt $expected ]]; then bad=1; fi
    expected=$((${n:-0} + 1))
  done <"$at/read"
  [ "$bad" = 0 ] || fail "the stalled log holds a broken line or one out of order"
}


# The output area of the window $1: clicked, so that what is typed goes there, at its end.
into_output() {
  xdotool mousemove --window "$1" 150 250 click 1 2>/dev/null
  press "$1" ctrl+End
}
evenings() { ls "$XDG_DATA_HOME/quendrel/evenings/" 2>/dev/null; }
# Opens the output area's menu of the window $1 and takes its entry $2 from the bottom.
menu_entry() {
  xdotool mousemove --window "$1" 150 250 click 3 2>/dev/null
  sleep 0.5  # the menu shows; keys before it would go to the output area
  local keys=()
  for _ in $(seq "$2"); do keys+=(Up); done
  xdotool key "${keys[@]}" Return 2>/dev/null
}
# The notes lines of the evenings kept, all in one.
kept_notes() { cat "$XDG_DATA_HOME"/quendrel/evenings/*.jsonl 2>/dev/null | grep '"notes"'; }

# A window without --log, one encounter rolled and a note typed, ended by `$1`; with
# `after`, the ending waits past the pause in typing first. In a case folder of its own,
# $at, whose data folder it leaves as XDG_DATA_HOME.
end_with_notes() {
  local how=$1 wait=${2:-} note="Ended by $1 ${2:-}"
  at=$(case_dir)
  XDG_DATA_HOME=$at/data
  timeout 60 "$quendrel" --seed 5 2>"$at/err" &
  local pid=$!
  started+=("$pid")
  local id
  id=$(window_of) || {
    fail "the window to end by $how did not open"
    return
  }
  press "$id" Return
  into_output "$id"
  xdotool type --window "$id" --delay 5 "$note" 2>/dev/null
  if [ -n "$wait" ]; then sleep 1.2; fi
  # To the window itself, not to the timeout that runs it (which would not pass KILL on).
  kill -s "$how" $(ps -o pid= --ppid "$pid")
  finish "$pid" "the window ended by $how"
  kept_notes | grep -q "$note" || fail "ended by $how $wait: the notes are not kept: $(kept_notes)"
}

ending_cases() {
  for how in TERM HUP INT; do end_with_notes "$how"; done
  end_with_notes KILL after

  # Gone on with: `quendrel --resume` opens the last evening kept, with its notes; what
  # is typed there goes on under them in the same file. The second step of the case
  # ended by KILL, in its folder.
  timeout 60 "$quendrel" --resume 2>"$at/resumed" &
  local pid=$! id
  started+=("$pid")
  if id=$(window_of); then
    into_output "$id"
    xdotool type --window "$id" --delay 5 " and resumed" 2>/dev/null
    press "$id" ctrl+q
    finish "$pid" "the resumed window"
    grep -q 'Continuing the session of seed 5 after encounter 1' "$at/resumed" ||
      fail "--resume did not go on with the last evening: $(cat "$at/resumed")"
    [ "$(evenings | wc -l)" = 1 ] || fail "--resume made another file: $(evenings)"
    kept_notes | grep -q 'Ended by KILL after and resumed' ||
      fail "the resumed window lost the notes it opened with: $(kept_notes)"
  else
    fail "--resume without a file did not open the last evening: $(cat "$at/resumed")"
  fi

  # The menu's evenings: "New evening" opens one in a file of its own, the first one's
  # notes kept; "Go on with the last evening" reopens that one in its place.
  at=$(case_dir)
  XDG_DATA_HOME=$at/data
  timeout 60 "$quendrel" --seed 5 2>"$at/err" &
  pid=$!
  started+=("$pid")
  if id=$(window_of); then
    press "$id" Return
    into_output "$id"
    xdotool type --window "$id" --delay 5 "The first evening" 2>/dev/null
    # The menu's last entries, from below: Keys, New evening, Go on with the last evening.
    menu_entry "$id" 2 && await test "$(evenings | wc -l)" = 2 ||
      fail "New evening made no file of its own: $(evenings)"
    kept_notes | grep -q 'The first evening' || fail "New evening lost the notes: $(kept_notes)"
    local second
    second=$(window_of) && menu_entry "$second" 3 &&
      await grep -q 'Continuing the session of seed 5 after encounter 1' "$at/err" ||
      fail "Go on with the last evening did not reopen it: $(cat "$at/err")"
    # The evening in which nothing was rolled leaves no file behind.
    await test "$(evenings | wc -l)" = 1 || fail "an empty evening was left: $(evenings)"
    kill "$pid"
    finish "$pid" "the window of the menu's evenings"
  else
    fail "the window for the menu's evenings did not open"
  fi

  # Two windows on one log: the second is refused and told how to look at it anyway.
  at=$(case_dir)
  XDG_DATA_HOME=$at/data
  local log="$at/shared.jsonl"
  timeout 60 "$quendrel" --seed 33 --log "$log" 2>"$at/err" &
  pid=$!
  started+=("$pid")
  if id=$(window_of); then
    press "$id" Return
    await grep -q '"n":1' "$log" || fail "the first window on the log rolled nothing"
    timeout 20 "$quendrel" --resume "$log" >/dev/null 2>"$at/second"
    local status=$?
    [ "$status" = 1 ] || fail "a second window on an open log: status $status, not 1"
    grep -q "open in another window.*--read-only" "$at/second" ||
      fail "a second window on an open log: $(cat "$at/second")"
    local before
    before=$(cat "$log")
    timeout 20 "$quendrel" --resume "$log" --read-only >/dev/null 2>"$at/third" &
    local viewer=$!
    started+=("$viewer")
    await grep -q '^seed: 33$' "$at/third" || fail "--read-only did not open: $(cat "$at/third")"
    kill "$viewer"
    finish "$viewer" "the read-only window"
    [ "$(cat "$log")" = "$before" ] || fail "the read-only window wrote to the log"
    kill "$pid"
    finish "$pid" "the first window on the log"
  else
    fail "the first window on the shared log did not open"
  fi

  # The X server going away, within the pause in typing (0.2 s lets the keys arrive; the
  # pause is 0.4 s): the notes typed are in the log all the same.
  at=$(case_dir)
  XDG_DATA_HOME=$at/data
  local display_file="$at/display"
  Xvfb -displayfd 5 -nolisten tcp 5>"$display_file" 2>/dev/null &
  local server=$!
  started+=("$server")
  await test -s "$display_file" || {
    fail "no X server of its own could be started"
    return
  }
  DISPLAY=:$(cat "$display_file") timeout 60 "$quendrel" --seed 6 2>"$at/err" &
  pid=$!
  started+=("$pid")
  if id=$(DISPLAY=:$(cat "$display_file") window_of); then
    DISPLAY=:$(cat "$display_file") press "$id" Return
    DISPLAY=:$(cat "$display_file") into_output "$id"
    DISPLAY=:$(cat "$display_file") xdotool type --window "$id" --delay 5 "Server gone" 2>/dev/null
    sleep 0.2
    kill "$server"
    finish "$pid" "the window whose X server went away"
    kept_notes | grep -q 'Server gone' || fail "the X server ended: the notes are lost: $(kept_notes)"
  else
    fail "the window on its own X server did not open"
  fi
  finish "$server" "the X server of its own"
}

case $mode in
  start) start_cases ;;
  pipes | endings)
    if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
      echo "skipped: xvfb-run or xdotool is missing (scripts/install-deps.sh installs them)"
      exit 77
    fi
    if [ -z "${PROGRAM_TEST_IN_XVFB:-}" ]; then
      rm -rf "$work"  # exec leaves without the trap; the run under xvfb makes its own
      PROGRAM_TEST_IN_XVFB=1 exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
        timeout 300 xvfb-run -a bash "$0" "$quendrel" "$mode"
    fi
    if [ "$mode" = pipes ]; then pipe_cases; else ending_cases; fi
    ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "all $mode cases hold"
