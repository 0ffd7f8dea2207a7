#!/usr/bin/env bash
# Static analysis: clang-tidy over the program's sources and the tests, with the checked-in
# .clang-tidy files (every finding an error; tests/.clang-tidy adds the tests' own headers),
# and cppcheck over the program's sources. Both must be clean. The compile commands are the
# test build's, the one that compiles both. The Windows files and their tests are analysed as
# the Windows build compiles them, and the wine terminal tests as their host build does, when the
# cross compiler is there.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/test/compile_commands.json ] || cmake --preset test >/dev/null
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# clang-tidy over the files on standard input with the compile commands of build directory $1
# and any further arguments; every finding fails.
tidy() {
  local build=$1
  shift
  xargs -r -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet "$@" >"$log" 2>&1 ||
    { cat "$log"; exit 1; }
  if grep -E 'warning:|error:' "$log"; then exit 1; fi
}
echo "--- clang-tidy"
git ls-files 'src/*.cpp' 'tests/*.cpp' ':!:src/*/windows/*' ':!:tests/*/windows/*' \
  ':!:tests/wine/*' | tidy build/test
windows=$(git ls-files 'src/*/windows/*.cpp' 'tests/*/windows/*.cpp')
if [ -n "$windows" ] && command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  [ -f build/windows/compile_commands.json ] || cmake --preset windows >/dev/null
  # clang finds mingw-w64's C headers by itself, but not its C++ library's.
  cxx_headers=/usr/lib/gcc/x86_64-w64-mingw32/$(x86_64-w64-mingw32-g++-posix -dumpversion)
  echo "$windows" | tidy build/windows --extra-arg=--target=x86_64-w64-mingw32 \
    "--extra-arg=-isystem$cxx_headers/include/c++" \
    "--extra-arg=-isystem$cxx_headers/include/c++/x86_64-w64-mingw32"
  # The wine terminal tests' host build is configured by the Windows build.
  wine_tests=build/windows/wine-terminal-tests
  [ -f "$wine_tests/compile_commands.json" ] || cmake --build build/windows \
    --target wine_terminal_tests >/dev/null
  git ls-files 'tests/wine/*.cpp' | tidy "$wine_tests"
fi
echo "clang-tidy: clean"
echo "--- cppcheck"
sources=$(git ls-files 'src/*.cpp')
# shellcheck disable=SC2086
cppcheck --enable=warning,style,performance,portability --std=c++20 --language=c++ \
  --inline-suppr --error-exitcode=1 --quiet -I src \
  --suppress=missingIncludeSystem $sources
echo "cppcheck: clean"
