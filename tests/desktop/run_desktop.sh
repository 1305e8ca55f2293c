#!/usr/bin/env bash
# Runs a test program on a desktop of its own: an Xvfb screen of the given size with openbox
# managing its windows, both started here on a free display and stopped on the way out.
# Usage: run_desktop.sh PROGRAM WIDTHxHEIGHT [ARGS...]
set -uo pipefail
program="$1"
size="$2"
shift 2
work="$(mktemp -d)"
xvfb=""
wm=""
stop() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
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
command -v openbox >/dev/null || fail "openbox is not installed (scripts/install-deps.sh installs it)"
command -v xprop >/dev/null || fail "xprop is not installed (scripts/install-deps.sh installs it)"

# Xvfb picks a free display and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb could not start a ${size} screen" "$work/xvfb.log"
export DISPLAY=":$(head -n1 "$work/display")"
# The screen answers before anything is started on it.
for _ in $(seq 100); do
  xprop -root >/dev/null 2>&1 && break
  sleep 0.1
done
xprop -root >/dev/null 2>&1 || fail "Xvfb does not answer on display $DISPLAY" "$work/xvfb.log"

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# openbox manages the screen once it names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  fail "openbox could not start on display $DISPLAY" "$work/openbox.log"

QT_QPA_PLATFORM=xcb "$program" "$@"
