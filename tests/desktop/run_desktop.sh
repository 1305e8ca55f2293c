#!/usr/bin/env bash
# Runs a test program on a desktop of its own: an Xvfb screen of the given size with openbox
# managing its windows, both started here on a free display and stopped on the way out; with
# --bare, the screen alone, with no window manager.
# Usage: run_desktop.sh [--bare] PROGRAM WIDTHxHEIGHT [ARGS...]
set -uo pipefail
bare=""
if [ "${1:-}" = "--bare" ]; then
  bare=1
  shift
fi
program="$1"
size="$2"
shift 2
work="$(mktemp -d)"
xvfb=""
wm=""
stop() {
  # A test that made the window manager slow may have left it stopped.
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && kill -CONT "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
fail() {
  echo "desktop test: $1" >&2
  [ -f "$2" ] && cat "$2" >&2
  exit 1
}
command -v Xvfb >/dev/null || fail "Xvfb is not installed (scripts/install-deps.sh installs it)"
[ -n "$bare" ] || command -v openbox >/dev/null || fail "openbox is not installed (scripts/install-deps.sh installs it)"
command -v xprop >/dev/null || fail "xprop is not installed (scripts/install-deps.sh installs it)"

# Starts Xvfb on a free display and, unless bare, openbox on it; returns non-zero with the
# reason in $work/why when either does not come up.
start_desktop() {
  : >"$work/display"
  # Xvfb picks a free display and writes its number to descriptor 3.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "Xvfb could not start a ${size} screen" >"$work/why"
    cp "$work/xvfb.log" "$work/why.log"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
  # The screen answers before anything is started on it.
  for _ in $(seq 100); do
    xprop -root >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! xprop -root >/dev/null 2>&1; then
    echo "Xvfb does not answer on display $DISPLAY" >"$work/why"
    cp "$work/xvfb.log" "$work/why.log"
    return 1
  fi
  [ -n "$bare" ] && return 0
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  # Tests that make the window manager slow stop and continue it.
  export DESKTOP_WM_PID="$wm"
  # openbox manages the screen once it names itself on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  echo "openbox could not start on display $DISPLAY" >"$work/why"
  cp "$work/openbox.log" "$work/why.log"
  return 1
}

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
stop_desktop() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && kill -CONT "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  wm=""
  xvfb=""
}

# Two servers started at the same moment can race for one display number, and the loser's
# clients then lose their connection: a failed start is stopped and tried again.
new_desktop() {
  for _ in 1 2 3; do
    start_desktop && return 0
    stop_desktop
    sleep 0.5
  done
  fail "$(cat "$work/why")" "$work/why.log"
}

new_desktop
QT_QPA_PLATFORM=xcb "$program" "$@" 2>&1 | tee "$work/run.log"
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] && exit 0
# The window manager's timing now and then leaves a window elsewhere than a test waits for:
# the tests that failed run once more, alone, on a fresh desktop, and decide.
failed="$(sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_]*\.[A-Za-z0-9_]*\) (.*/\1/p' "$work/run.log" |
  sort -u | paste -sd: -)"
[ -n "$failed" ] || exit "$status"
echo "desktop test: running again on a fresh desktop: $failed"
stop_desktop
new_desktop
QT_QPA_PLATFORM=xcb "$program" "$@" --gtest_filter="$failed"
