#!/bin/bash
# Where the launcher's window stands on a screen of a given size, without a
# window manager: centred with whole-number division.
#   launcher_placement_test.sh PROGRAM SAMPLES ARTIFACTS X,Y
set -u
PROGRAM=$(realpath "$1") SAMPLES=$2 ARTIFACTS=$3 EXPECTED=$4
. "$(dirname "$0")/fixture.sh"

start_launcher
expect_eq "window position" "$(window_position)" "$EXPECTED"
screenshot "launcher-placed-$EXPECTED" >/dev/null
finish
