#!/usr/bin/env bash
# Static analysis: clang-tidy over the program's sources and the tests, with the checked-in
# .clang-tidy files (every finding an error; tests/.clang-tidy adds the tests' own headers),
# and cppcheck over the program's sources. Both must be clean. The compile commands are the
# test build's, the one that compiles both.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/test/compile_commands.json ] || cmake --preset test >/dev/null
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
echo "--- clang-tidy"
git ls-files 'src/*.cpp' 'tests/*.cpp' |
  xargs -P "$(nproc)" -n 4 clang-tidy -p build/test --quiet >"$log" 2>&1 || { cat "$log"; exit 1; }
if grep -E 'warning:|error:' "$log"; then exit 1; fi
echo "clang-tidy: clean"
echo "--- cppcheck"
sources=$(git ls-files 'src/*.cpp')
# shellcheck disable=SC2086
cppcheck --enable=warning,style,performance,portability --std=c++20 --language=c++ \
  --inline-suppr --error-exitcode=1 --quiet -I src \
  --suppress=missingIncludeSystem $sources
echo "cppcheck: clean"
