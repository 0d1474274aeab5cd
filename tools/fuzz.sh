#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with clang in build-fuzz/ (apart
# from the gcc build) and runs each one for a short while, starting from its
# corpus in tests/fuzz/corpus/<name>/. New inputs go to a scratch folder, so the
# committed corpus stays as it is; a crashing input is kept in build-fuzz/crashes/.
#
#   tools/fuzz.sh [seconds per target]      (default 20)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
SECONDS_EACH="${1:-20}"

if ! command -v clang++ >/dev/null; then
    echo "==> Fuzzing skipped: clang++ is not installed"
    exit 0
fi

echo "==> Building the fuzz targets in build-fuzz/ (clang, libFuzzer, ASan, UBSan)"
cmake -S "$ROOT/tests/fuzz" -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    >"$ROOT/build-fuzz-configure.log" 2>&1 || { cat "$ROOT/build-fuzz-configure.log" >&2; exit 1; }
rm -f "$ROOT/build-fuzz-configure.log"
cmake --build "$BUILD" --parallel "$(nproc)"

mkdir -p "$BUILD/crashes"
failed=()
for target in fuzz_pack_import fuzz_ai_answer fuzz_safe_markdown; do
    corpus="$ROOT/tests/fuzz/corpus/${target#fuzz_}"
    scratch="$(mktemp -d)"
    echo "==> $target for ${SECONDS_EACH}s"
    if ! QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$ROOT/tests/fuzz/lsan.supp:print_suppressions=0" \
        "$BUILD/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -max_len=8192 -print_final_stats=1 -artifact_prefix="$BUILD/crashes/$target-" "$scratch" "$corpus" \
        >"$BUILD/$target.log" 2>&1; then
        tail -n 40 "$BUILD/$target.log" >&2
        failed+=("$target")
    else
        grep -E '^stat::number_of_executed_units' "$BUILD/$target.log" || true
    fi
    rm -rf "$scratch"
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "lumora: fuzzing found faults in: ${failed[*]} (inputs in build-fuzz/crashes/)" >&2
    exit 1
fi
