#!/bin/sh
# Runs a Windows program under wine in a prefix of the build's own:
#   run-under-wine.sh PREFIX PROGRAM [ARGUMENTS...]
# The prefix is made on first use (wine wineboot -i, a few seconds), one caller at a time, and
# reused by every later run; wine's own messages are silenced. The prefix's wine server is kept
# for half a minute after its last program ends, so that a test run, program after program, pays
# its start (about a second) once instead of each time.
set -eu
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG="${WINEDEBUG:--all}"
if [ ! -e "$prefix/.made" ]; then
  mkdir -p "$(dirname "$prefix")"
  flock -o "$prefix.lock" sh -c '
    [ -e "$WINEPREFIX/.made" ] && exit 0
    rm -rf "$WINEPREFIX"
    wine wineboot -i </dev/null >/dev/null 2>&1
    # The server that made the prefix goes a few seconds after; the one below takes its place.
    wineserver -w
    touch "$WINEPREFIX/.made"'
fi
# A server started here is booted here too, its background programs (services, the desktop)
# given streams of their own: a pipe of the caller's held open by them would keep the caller
# waiting for as long as they live, and a terminal of the caller's (a test's tmux pane) would
# have its keys read by them. Where a program finds no server, wine starts and boots one
# itself, with the program's own streams: so none may be gone between this and the program,
# which is why a server that made the prefix, and lives only a few seconds more, is waited for
# above.
flock -o "$prefix.lock" sh -c '
  if wineserver -p30 </dev/null >/dev/null 2>&1; then
    wine wineboot </dev/null >/dev/null 2>&1
  fi'
exec wine "$@"
