#!/bin/sh
# Builds Kelda for 64-bit Windows with the cross toolchain kept beside the
# repository (../shared/toolchains/), lays out and zips the program folder, and
# runs the Windows tests under Wine. Without the toolchain it says so in one
# line and succeeds.
#
#   sh tests/wine/windows_tests.sh [BUILD_FOLDER]     (default: build-win)
#
# Needs the Debian packages g++-mingw-w64-x86-64-posix, wine64, xvfb, openbox,
# xdotool, x11-utils and xz-utils (the README's test command installs them).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build-win}
case $build in /*) ;; *) build="$root/$build" ;; esac
archive="$root/../shared/toolchains/qt6.4.2-qscintilla2.13.3-mingw64.tar.xz"

if [ ! -f "$archive" ]; then
    echo "Windows build and tests skipped: no toolchain at ../shared/toolchains/"
    exit 0
fi

# The toolchain is unpacked into the build folder, once per archive.
prefix="$build/toolchain/qt6-mingw64"
stamp="$build/toolchain/unpacked-from"
if [ ! -x "$prefix/bin/qt-cmake" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$(ls -l "$archive")" ]; then
    rm -rf "$build/toolchain"
    mkdir -p "$build/toolchain"
    tar xJf "$archive" -C "$build/toolchain"
    ls -l "$archive" >"$stamp"
fi

launcher=
command -v ccache >/dev/null 2>&1 && launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
"$prefix/bin/qt-cmake" -S "$root" -B "$build" -G Ninja -DKELDA_PROFILE=win -DCMAKE_BUILD_TYPE=Release \
    -DKELDA_WARNINGS_AS_ERRORS=ON $launcher
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure
