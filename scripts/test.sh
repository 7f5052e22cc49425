#!/bin/sh
# Builds the program and its tests, then runs every test under Wine on a private
# display and in a private Wine prefix. Extra arguments go to ctest.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
# A separate build tree (and so a separate prefix) can run beside this one.
build=${QUIRPAD_BUILD_DIR:-build}
# The tool chain is read when a build tree is made; given again, CMake warns that it is unused.
toolchain=; [ -f "$build/CMakeCache.txt" ] || toolchain=-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
cmake -S . -B "$build" $toolchain -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"

export WINEPREFIX="$PWD/$build/wineprefix"
export LANG=en_US.UTF-8
. scripts/wine-env.sh
start_private_wine

cd "$build" && ctest --output-on-failure "$@"
