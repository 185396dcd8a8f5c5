#!/bin/sh
# Makes a registry editor export with Wine's regedit in a throwaway prefix and
# has the POSIX store read it back.
#   wine_export_test.sh CMAKE_DIR SEED_FILE TEST_PROGRAM WORK_DIR
set -eu
cmake_dir=$1 seed=$2 test_program=$3 work=$4
arch=win64 prefix=$work/wineprefix
mkdir -p "$work"
"$cmake_dir/wine-prefix" create "$arch" "$prefix" >/dev/null 2>&1
. "$cmake_dir/wine-env"
trap '"$WINESERVER" -k 2>/dev/null || true' EXIT
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
cp "$seed" "$work/seed.reg"
rm -f "$work/export.reg"
"$WINE" regedit /S "$(windows_path "$work/seed.reg")"
"$WINE" regedit /E "$(windows_path "$work/export.reg")" 'HKEY_CURRENT_USER\Software\Pellow Software'
[ -s "$work/export.reg" ] || { echo "regedit /E wrote no export" >&2; exit 1; }
ORB_WINE_EXPORT="$work/export.reg" "$test_program" --gtest_filter='*ReadsARegistryEditorExport*'
