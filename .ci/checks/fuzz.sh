#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time from its checked-in seed corpus. A crash, a
# sanitizer report or a broken invariant ends the target with a non-zero status and fails CI;
# the input that found it is left in the artifact folder printed below.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${FUZZ_SECONDS:-60}"
cmake --workflow --preset fuzz
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for target in console form; do
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp fuzz/corpus/"$target"/* "$work/$target/corpus/"
  echo "--- ${target}_fuzzer for ${seconds}s"
  # Started in its folder with relative paths, as a developer runs it from the corpus's parent.
  if ! (cd "$work/$target" && "$OLDPWD/build/fuzz/${target}_fuzzer" -max_total_time="$seconds" \
      -print_final_stats=1 -artifact_prefix=artifacts/ corpus >log 2>&1); then
    tail -n 60 "$work/$target/log"
    echo "${target}_fuzzer found a fault; the input:"
    ls -l "$work/$target/artifacts"
    od -c "$work/$target/artifacts"/* | head -n 20
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$work/$target/log" || true
done
