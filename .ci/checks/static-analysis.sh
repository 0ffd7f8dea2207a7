#!/usr/bin/env bash
# Static analysis of the program's sources: clang-tidy with the checked-in .clang-tidy (every
# finding an error) and cppcheck. Both must be clean.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/release/compile_commands.json ] || cmake --preset release >/dev/null
sources=$(git ls-files 'src/*.cpp')
echo "--- clang-tidy"
# shellcheck disable=SC2086
printf '%s\n' $sources | xargs -P "$(nproc)" -n 4 clang-tidy -p build/release --quiet \
  >"${TMPDIR:-/tmp}/clang-tidy.$$" 2>&1 || { cat "${TMPDIR:-/tmp}/clang-tidy.$$"; exit 1; }
if grep -E 'warning:|error:' "${TMPDIR:-/tmp}/clang-tidy.$$"; then exit 1; fi
rm -f "${TMPDIR:-/tmp}/clang-tidy.$$"
echo "clang-tidy: clean"
echo "--- cppcheck"
cppcheck --enable=warning,style,performance,portability --std=c++20 --language=c++ \
  --inline-suppr --error-exitcode=1 --quiet -I src \
  --suppress=missingIncludeSystem $sources
echo "cppcheck: clean"
