#!/bin/sh
# Checks the house style, builds everything and runs every test: the native build (unit tests and
# screen tests under Xvfb), the release launcher, an ASan+UBSan build, the libFuzzer targets for a
# fixed time, and the 32-bit Windows build with its tests under Wine. Installs what is
# missing first.
#   ./test.sh           everything (what CI runs)
#   ./test.sh --quick   the house style and the native unit tests only
set -eu
cd "$(dirname "$0")"

quick=no
for argument in "$@"; do
  case $argument in
    --quick) quick=yes ;;
    *)
      echo "test.sh: unknown argument \"$argument\"" >&2
      echo "usage: ./test.sh [--quick]" >&2
      exit 2
      ;;
  esac
done

tools/deps test

jobs=$(nproc)
step() { printf '\n=== %s\n' "$*"; }

# configure_and_build PRESET [BUILD-ARG ...]
configure_and_build() {
  preset=$1; shift
  cmake --preset "$preset" -DORB_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs" "$@"
}

step "house style (tools/check-format --fix mends it) and include guards"
tools/check-format
tools/check-guards

step "native debug build"
configure_and_build debug
if [ $quick = yes ]; then
  ctest --preset quick -j "$jobs"
  exit 0
fi
step "native tests, screen tests under Xvfb"
ctest --preset debug -j "$jobs"

step "release build of the launcher, as ./start.sh builds it"
cmake --preset release >/dev/null
cmake --build --preset launcher -j "$jobs"

step "ASan + UBSan build and unit tests"
configure_and_build asan
ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -j "$jobs"

step "libFuzzer targets"
configure_and_build fuzz
ctest --preset fuzz -j "$jobs"

if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  step "32-bit Windows build, tests under 32-bit Wine"
  configure_and_build windows
  ctest --preset windows -j "$jobs"
else
  step "32-bit Windows build of the shipped programs"
  configure_and_build windows --target orb_programs
  # 32-bit Wine needs a kernel that runs 32-bit programs; without one the
  # same sources are built for 64-bit Windows and tested under 64-bit Wine.
  step "this kernel cannot run 32-bit programs: Windows tests on a 64-bit build under 64-bit Wine"
  configure_and_build windows64
  ctest --preset windows64 -j "$jobs"
fi

step "all tests passed"
