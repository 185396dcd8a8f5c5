#!/bin/sh
# Builds everything and runs every test: the native build (unit tests and
# screen tests under Xvfb), an ASan+UBSan build, the libFuzzer targets for a
# fixed time, and the 32-bit Windows build under Wine. Installs what is
# missing first.
#   ./test.sh           everything (what CI runs)
#   ./test.sh --quick   the native unit tests only
set -eu
cd "$(dirname "$0")"

quick=no
[ "${1:-}" = "--quick" ] && quick=yes

tools/deps test

jobs=$(nproc)
step() { printf '\n=== %s\n' "$*"; }

configure_and_build() {
  preset=$1; shift
  cmake --preset "$preset" -DORB_WERROR=ON "$@" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
}

step "native debug build"
configure_and_build debug
if [ $quick = yes ]; then
  ctest --preset quick -j "$jobs"
  exit 0
fi
step "native tests, screen tests under Xvfb"
ctest --preset debug -j "$jobs"

step "ASan + UBSan build and unit tests"
configure_and_build asan
ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -j "$jobs"

step "libFuzzer targets"
configure_and_build fuzz
ctest --preset fuzz -j "$jobs"

step "32-bit Windows build, tests under Wine"
configure_and_build windows
ctest --preset windows -j "$jobs"

step "all tests passed"
