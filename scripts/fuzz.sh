#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build/fuzz and runs each one over its
# seed corpus (fuzz/corpus/<name>/) plus mutated inputs.
#   scripts/fuzz.sh                 # CI: RUNS mutated inputs a target (default 20000)
#   scripts/fuzz.sh --hours 4       # long run: the hours shared out over the targets
#   scripts/fuzz.sh --hours 4 save  # only the named targets
# New interesting inputs go to build/fuzz/found/<name>/, crashes to build/fuzz/crashes/.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build/fuzz"
JOBS="${JOBS:-$(nproc)}"
hours=""
if [ "${1:-}" = "--hours" ]; then hours=$2; shift 2; fi
cmake -S "$ROOT/fuzz" -B "$BUILD" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" -j "$JOBS" >"$BUILD/build.log" 2>&1 || { tail -n 40 "$BUILD/build.log"; exit 1; }
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in "$ROOT"/fuzz/*_fuzz.cpp; do n=$(basename "$src" .cpp); names+=("${n%_fuzz}"); done
fi
mkdir -p "$BUILD/crashes"
for name in "${names[@]}"; do
  found="$BUILD/found/$name"
  mkdir -p "$found"
  if [ -n "$hours" ]; then
    limit=(-max_total_time=$(( hours * 3600 / ${#names[@]} )))
  else
    limit=(-runs="${RUNS:-20000}")
  fi
  echo "fuzzing $name"
  # The found folder comes first: libFuzzer adds to the first corpus only, so the seeds in the
  # repository stay as they are.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$BUILD/${name}_fuzz" "$found" "$ROOT/fuzz/corpus/$name" "${limit[@]}" -max_len=65536 \
    -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$BUILD/crashes/${name}-" -print_final_stats=1 \
    2>"$BUILD/$name.log" || { tail -n 40 "$BUILD/$name.log"; exit 1; }
  grep -E "stat::number_of_executed_units" "$BUILD/$name.log" || true
done
