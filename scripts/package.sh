#!/bin/sh
# Builds the portable package build-package/quirpad-<version>-win32.zip: quirpad.exe,
# lang\by.dll, lang\ru.dll, doc\README.txt, the Linux launcher quirpad.sh with the
# icons of its menu entry, and SHA256SUMS; and the per-user setup
# build-package/quirpad-<version>-setup.exe; each with its checksum beside it.
# Two builds of one commit give the same bytes. With --check, the end-to-end
# tests then run against the unpacked package, and the setup's tests against the setup.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
version=$(sed -n 's/^set(QUIRPAD_VERSION \(.*\))$/\1/p' CMakeLists.txt)
name=quirpad-$version
out=build-package
# The tool chain is read when a build tree is made; given again, CMake warns that it is unused.
toolchain=; [ -f "$out/CMakeCache.txt" ] || toolchain=-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
cmake -S . -B "$out" $toolchain -DCMAKE_BUILD_TYPE=Release -DQUIRPAD_TESTS=OFF >/dev/null
cmake --build "$out" --target quirpad lang_by lang_ru icons setup -j"$(nproc)" >/dev/null

stage=$out/$name
rm -rf "$stage" && mkdir -p "$stage/lang" "$stage/icons" "$stage/doc"
cp "$out/bin/quirpad.exe" "$stage/"
cp "$out/bin/lang/by.dll" "$out/bin/lang/ru.dll" "$stage/lang/"
cp "$out/bin/icons/quirpad-16.png" "$out/bin/icons/quirpad-32.png" "$stage/icons/"
# In doc\, not beside the pages: a page named "README" is README.txt there.
cp "$out/bin/doc/README.txt" "$stage/doc/"   # CR LF, made by the build
cp package/quirpad.sh "$stage/"
files="doc/README.txt icons/quirpad-16.png icons/quirpad-32.png lang/by.dll lang/ru.dll quirpad.exe quirpad.sh"
(cd "$stage" && sha256sum $files >SHA256SUMS)

# Every entry gets the time of the commit and no extra fields (-X), so the
# archive depends on the sources only.
stamp=$(git log -1 --format=%ct 2>/dev/null || echo 0)
find "$stage" -exec touch -h -d "@$stamp" {} +
(cd "$out" && rm -f "$name-win32.zip" &&
    for f in $files SHA256SUMS; do echo "$name/$f"; done | zip -q -X -D "$name-win32.zip" -@)
(cd "$out" && sha256sum "$name-win32.zip" >"$name-win32.zip.sha256")
(cd "$out" && sha256sum "$name-setup.exe" >"$name-setup.exe.sha256")
echo "$out/$name-win32.zip"
echo "$out/$name-setup.exe"

if [ "${1:-}" = --check ]; then
    unpacked=$(mktemp -d)
    unzip -q "$out/$name-win32.zip" -d "$unpacked"
    (cd "$unpacked/$name" && sha256sum -c --quiet SHA256SUMS)
    QUIRPAD_PROGRAM_DIR="Z:$(echo "$unpacked/$name" | tr / '\\')" ./scripts/test.sh -R 'StartupTest|MainWindowTest'
    build=${QUIRPAD_BUILD_DIR:-build}
    sh tests/linux/launcher.sh "$unpacked/$name" "$build/tests/font_probe.exe" "$build/tests/page_text.exe" \
        "$build/tests/menu_command.exe"
    rm -rf "$unpacked"
    QUIRPAD_SETUP="$PWD/$out/$name-setup.exe" ./scripts/test.sh -L setup
fi
