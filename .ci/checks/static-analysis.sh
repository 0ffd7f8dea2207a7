#!/usr/bin/env bash
# Static analysis of the program's sources: clang-tidy with the checked-in .clang-tidy (every
# finding an error) and cppcheck. Both must be clean. The Windows files are analysed as the
# Windows build compiles them (when its cross compiler is there), the others as the host's.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/release/compile_commands.json ] || cmake --preset release >/dev/null
sources=$(git ls-files 'src/*.cpp' ':!:src/*/windows/*')
windows_sources=$(git ls-files 'src/*/windows/*.cpp')
echo "--- clang-tidy"
# shellcheck disable=SC2086
printf '%s\n' $sources | xargs -P "$(nproc)" -n 4 clang-tidy -p build/release --quiet \
  >"${TMPDIR:-/tmp}/clang-tidy.$$" 2>&1 || { cat "${TMPDIR:-/tmp}/clang-tidy.$$"; exit 1; }
if grep -E 'warning:|error:' "${TMPDIR:-/tmp}/clang-tidy.$$"; then exit 1; fi
rm -f "${TMPDIR:-/tmp}/clang-tidy.$$"
if [ -n "$windows_sources" ] && command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  [ -f build/windows/compile_commands.json ] || cmake --preset windows >/dev/null
  # clang finds mingw-w64's C headers by itself, but not its C++ library's.
  cxx_headers=/usr/lib/gcc/x86_64-w64-mingw32/$(x86_64-w64-mingw32-g++-posix -dumpversion)
  # shellcheck disable=SC2086
  printf '%s\n' $windows_sources | xargs -P "$(nproc)" -n 4 clang-tidy -p build/windows --quiet \
    --extra-arg=--target=x86_64-w64-mingw32 \
    "--extra-arg=-isystem$cxx_headers/include/c++" \
    "--extra-arg=-isystem$cxx_headers/include/c++/x86_64-w64-mingw32" \
    >"${TMPDIR:-/tmp}/clang-tidy.$$" 2>&1 || { cat "${TMPDIR:-/tmp}/clang-tidy.$$"; exit 1; }
  if grep -E 'warning:|error:' "${TMPDIR:-/tmp}/clang-tidy.$$"; then exit 1; fi
  rm -f "${TMPDIR:-/tmp}/clang-tidy.$$"
fi
echo "clang-tidy: clean"
echo "--- cppcheck"
cppcheck --enable=warning,style,performance,portability --std=c++20 --language=c++ \
  --inline-suppr --error-exitcode=1 --quiet -I src \
  --suppress=missingIncludeSystem $sources $windows_sources
echo "cppcheck: clean"
