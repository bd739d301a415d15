#!/bin/sh
# Builds the libFuzzer targets with clang in their own build directory and runs
# each for a bounded time. Crashes land in <builddir>/fuzz-artifacts; turn each
# into a test case before fixing it.
#   scripts/fuzz.sh [builddir]          FUZZ_SECONDS=60 by default
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}

# The libraries are instrumented too, so that coverage guides the search into them.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFUZZ=ON -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address" >/dev/null
cmake --build "$build" --target fuzz_treefile fuzz_filter -j2

mkdir -p "$build/fuzz-artifacts" "$build/fuzz-corpus/treefile" "$build/fuzz-corpus/filter"
cp "$root"/sample/tree*.txt "$build/fuzz-corpus/treefile/" 2>/dev/null || true
printf "LOWER(nazwa) like '%%umowa%%'\nUmowa o pracę.doc" > "$build/fuzz-corpus/filter/seed1"
printf "upper(patch) like 'PIT%%'\npit\\\\37\\\\" > "$build/fuzz-corpus/filter/seed2"
printf "idprac=12\n12" > "$build/fuzz-corpus/filter/seed3"

status=0
for target in treefile filter; do
    echo "== fuzz_$target for ${seconds}s"
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=4096 \
        -artifact_prefix="$build/fuzz-artifacts/${target}-" "$build/fuzz-corpus/$target" || status=1
done
exit $status
