#!/bin/sh
# test-summary.sh BUILD-DIR start|end: what ctest runs before and after the tests of BUILD-DIR
# (CTestCustom.cmake). The test presets keep ctest itself quiet, so this is what a run shows, in
# lines that fit 80 columns: at the start where every test's output goes; at the end how many
# passed, failed and were skipped, each failed test with its output, and the skipped ones by
# their reason with the package (or the condition) that would run them, read from ctest's log.
set -eu
build="$1"
log="$build/Testing/Temporary/LastTest.log"
started="$build/Testing/Temporary/lotto-started"

if [ "$2" = start ]; then
  mkdir -p "$build/Testing/Temporary"
  date +%s > "$started"
  echo "Running the tests; each one's output goes to"
  echo "  $log"
  exit 0
fi

# While ctest runs this, its log of the run is still the file it will rename to LastTest.log.
[ -f "$log.tmp" ] && log="$log.tmp"
[ -f "$log" ] || { echo "tests: no log of the run in $log"; exit 0; }
seconds=""
[ -f "$started" ] && seconds=$(($(date +%s) - $(cat "$started")))

awk -v seconds="$seconds" '
  # What would run the tests skipped for a reason: one row a reason, as the tests word it.
  function remedy(reason) {
    if (reason ~ /^tmux is not installed/) return "apt-get install tmux"
    if (reason ~ /^strace is not installed/) return "apt-get install strace"
    if (reason ~ /^GNU screen is not installed/) return "apt-get install screen"
    if (reason ~ /locale/) return "apt-get install locales"
    if (reason ~ /^fusefat is not installed/) return "apt-get install fusefat"
    if (reason ~ /^mkfs\.vfat is not installed/) return "apt-get install dosfstools"
    if (reason ~ /^fusermount is not installed/) return "apt-get install fuse3"
    if (reason ~ /^(setpriv|flock|runuser) is not installed/) return "apt-get install util-linux"
    if (reason ~ /^wine is not installed/) return "apt-get install wine wine64"
    if (reason ~ /terminfo entry/) return "apt-get install ncurses-base ncurses-term"
    if (reason ~ /FUSE/) return "a /dev/fuse the user may open"
    if (reason ~ /root/) return "run as root (as CI does)"
    if (reason ~ /strace cannot attach/) return "ptrace allowed (kernel.yama.ptrace_scope)"
    if (reason ~ /sanitiz/) return "a build without the sanitizers"
    if (reason ~ /is not built/) return "the Windows build"
    return ""
  }
  # `first` then `text` wrapped at blanks to 80 columns, each line after the first indented by
  # `indent`.
  function wrapped(first, text, indent,    out, line, word, n, i, words) {
    n = split(text, words, " ")
    out = ""; line = first
    for (i = 1; i <= n; i++) {
      word = words[i]
      if (line != first && line != indent && length(line) + 1 + length(word) > 80) {
        out = out line "\n"; line = indent word
      } else {
        line = (line == first || line == indent ? line word : line " " word)
      }
    }
    return out line
  }
  # A test name cut after a "/" or "." into lines of at most 76 columns.
  function name_lines(name,    out, cut, i) {
    out = ""
    while (length(name) > 76) {
      cut = 0
      for (i = 76; i > 20; i--) if (substr(name, i, 1) ~ /[\/.]/) { cut = i; break }
      if (!cut) cut = 76
      out = out "  " substr(name, 1, cut) "\n"
      name = "    " substr(name, cut + 1)
    }
    return out "  " name
  }
  /^[0-9]+\/[0-9]+ Test: / { name = substr($0, index($0, "Test: ") + 6); total++; state = "head"
                              output = ""; skip = ""; next }
  state == "head" && /^----------/ { state = "output"; next }
  state == "output" && /^<end of output>$/ { state = "result"; next }
  state == "output" {
    output = output $0 "\n"
    if ($0 ~ /: Skipped$/) { reading = 1; next }
    if (reading && $0 ~ /^\[  SKIPPED \]/) { reading = 0; next }
    if (reading) skip = (skip == "" ? $0 : skip " " $0)
    next
  }
  state == "result" && /^Test Passed\.$/ { passed++; state = ""; next }
  state == "result" && /^Skip regular expression found/ {
    skipped++; state = ""
    if (skip == "") skip = "no reason given"
    if (!(skip in count)) order[++reasons] = skip
    count[skip]++
    next
  }
  state == "result" && /^Test (Failed|Fail Reason)|^Test Pass Reason:$/ { next }
  state == "result" && /end time: / { failed++; failure[failed] = name; said[failed] = output
                                       state = ""; next }
  END {
    if (total == 0) { print "tests: no test ran"; exit }
    for (i = 1; i <= failed; i++) {
      print "--- failed:"; print name_lines(failure[i]); printf "%s", said[i]
    }
    if (failed) {
      print ""
      print "Failed (" failed "):"
      for (i = 1; i <= failed; i++) print name_lines(failure[i])
    }
    if (skipped) {
      print ""
      print "Skipped (" skipped "), and what would run them:"
      for (i = 1; i <= reasons; i++) {
        line = order[i]
        if (remedy(order[i]) != "") line = line ": " remedy(order[i])
        print wrapped(sprintf("%5d  ", count[order[i]]), line, "       ")
      }
      print "Each reason in full: ctest --test-dir BUILD -R NAME -V, or the log above."
    }
    if (seconds != "") print ""
    if (seconds != "") printf "%d tests in %d s\n", total, seconds
    printf "tests: %d passed, %d failed, %d skipped\n", passed, failed, skipped
  }
' "$log"
