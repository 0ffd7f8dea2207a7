#!/usr/bin/env bash
# Takes the README's picture of the form: lotto-setup in a real xterm of 80x25 under Xvfb, the
# answers typed as keys, the window grabbed at the confirmation.
# Needs Debian's xvfb, xterm, xdotool, imagemagick and xfonts-base.
# Usage: doc/screenshot.sh [path/to/lotto-setup] [output.png]
set -euo pipefail
program="$(realpath "${1:-build/release/lotto-setup}")"
output="$(realpath -m "${2:-doc/setup-form.png}")"
work="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
cleanup() {
  kill "${xterm_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The PC look: light grey on black, a fixed font, no scroll bar.
(cd "$work" && exec xterm -geometry 80x25 -fa '' -fn 9x15 -bg black -fg grey75 -bc \
  -xrm 'XTerm*colorBDMode: false' -xrm 'XTerm*cursorBlink: false' \
  -title lotto-setup -e "$program") &
xterm_pid=$!
window=""
for _ in $(seq 50); do
  window="$(xdotool search --name '^lotto-setup$' 2>/dev/null | head -n 1)" && [ -n "$window" ] && break
  sleep 0.1
done
sleep 0.5
# Without a window manager the window has to be given the keyboard by hand.
xdotool windowfocus "$window" 2>/dev/null || true

type_answer() {
  xdotool type --delay 30 "$1" 2>/dev/null
  xdotool key Return 2>/dev/null
  sleep 0.2
}
type_answer "  new york"
type_answer "49"
type_answer "6"
type_answer "yes"
type_answer "3"
sleep 0.3
import -window "$window" "$output"
echo "wrote $output"
