#!/usr/bin/env bash
# Every C++ file of the program, the tests, the fuzzers and the benchmarks as the checked-in
# .clang-format lays it out: a file that clang-format would change fails the check, with the
# changes it would make. `clang-format -i FILE` puts a file right.
set -euo pipefail
cd "$(dirname "$0")/../.."
clang-format --version
files=$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'fuzz/*.cpp' 'fuzz/*.h' \
  'bench/*.cpp' 'bench/*.h')
# shellcheck disable=SC2086
if ! clang-format --dry-run --Werror $files; then
  echo "format: the files above differ from .clang-format; clang-format -i them"
  exit 1
fi
echo "format: clean"
