#!/usr/bin/env bash
# One complete run of the program under valgrind's memcheck, in a real terminal (tmux at 80x25)
# and answered key by key: no invalid access, no uninitialised value used, no leak (the terminfo
# library's own caches and the C++ runtime's emergency exception pool, kept for the life of the
# process, are still reachable by design).
set -euo pipefail
cd "$(dirname "$0")/../.."
program="$PWD/build/release/lotto-setup"
[ -x "$program" ] || cmake --workflow --preset release
work="$(mktemp -d)"
socket="$work/tmux.sock"
tmux_() { tmux -S "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/run"
cat >"$work/run.sh" <<SCRIPT
cd "$work/run"
valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
  --errors-for-leak-kinds=all --track-origins=yes --log-file="$work/valgrind.log" \
  --suppressions="$PWD/.ci/checks/valgrind-terminfo.supp" \
  --suppressions="$PWD/.ci/checks/valgrind-cxx-runtime.supp" \
  "$program" >"$work/stdout" 2>"$work/stderr"
echo \$? >"$work/status"
sleep 600
SCRIPT
tmux_ new-session -d -x 80 -y 25 "sh $work/run.sh"

wait_for() {  # text, seconds
  for _ in $(seq $(($2 * 10))); do
    tmux_ capture-pane -p | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "valgrind run: no \"$1\" on the screen"; tmux_ capture-pane -p; exit 1
}
answer() {  # prompt, answer
  wait_for "$1" 60
  tmux_ send-keys -l "$2"
  tmux_ send-keys -H 0d
}
answer "ENTER STATE NAME" "  new york"
answer "HOW MANY NUMBERS" "049"   # refused: three characters
sleep 1
answer "HOW MANY NUMBERS" "49"
answer "DO YOU PICK" "6"
answer "BONUS NUMBER" "yes"
answer "MINIMUM HITS" "3"
answer "IS THIS OK" "y"
for _ in $(seq 600); do [ -s "$work/status" ] && break; sleep 0.1; done
status="$(cat "$work/status" 2>/dev/null || echo none)"
cat "$work/valgrind.log"
if [ "$status" != 0 ]; then
  echo "valgrind run: exit status $status"; cat "$work/stderr"; exit 1
fi
[ -s "$work/valgrind.log" ] && { echo "valgrind run: memcheck reported the above"; exit 1; }
[ "$(cat "$work/run/LOTTO.SET")" = "$(printf 'NEW YORK\r\n49\r\n6\r\nY\r\n3\r')" ] || {
  echo "valgrind run: LOTTO.SET is wrong"; od -c "$work/run/LOTTO.SET"; exit 1; }
echo "valgrind run: clean (memcheck found no error and no leak)"
