#!/bin/sh
# Builds the benchmark and the program in their own build tree, then runs the
# benchmark under Wine on a private display and in a private Wine prefix with
# a virtual desktop, and prints its table. Extra arguments go to the benchmark
# (--runs N, --start-runs N, --big-runs N, --only startup,hotkey,switch,big,dpi,autosave,peer,find,longline,nearmatch,undo,typing,append).
# --only history runs the earlier texts' benchmark instead (--runs N); --only merge the line merge's.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
build=${QUIRPAD_BENCH_DIR:-build-bench}
# The tool chain is read when a build tree is made; given again, CMake warns that it is unused.
toolchain=; [ -f "$build/CMakeCache.txt" ] || toolchain=-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
cmake -S . -B "$build" $toolchain -DCMAKE_BUILD_TYPE=Release \
    -DQUIRPAD_TESTS=OFF >/dev/null
cmake --build "$build" --target quirpad_bench quirpad_history_bench quirpad_merge_bench -j"$(nproc)"
driver=quirpad_bench
case " $* " in *" --only history "*) driver=quirpad_history_bench ;; *" --only merge "*) driver=quirpad_merge_bench ;; esac

export WINEPREFIX="$PWD/$build/wineprefix"
export LANG=en_US.UTF-8
. scripts/wine-env.sh
start_private_wine

# Through a file: Wine's service processes inherit the output and would keep a
# pipe open after the benchmark has ended.
log="$build/bench.log"
wine "$build/bench/$driver.exe" "$@" >"$log" 2>&1 &
bench=$!
tail -n +1 --pid=$bench -f "$log"
wait $bench
