#!/bin/bash
# The launcher's close box under a window manager (Openbox): a close request
# while Escape is held down leaves the window; one without ends the program
# with exit code 0.
#   launcher_close_test.sh PROGRAM SAMPLES ARTIFACTS
set -u
PROGRAM=$(realpath "$1") SAMPLES=$2 ARTIFACTS=$3
. "$(dirname "$0")/fixture.sh"

start_openbox
trap 'xdotool keyup Escape 2>/dev/null; cleanup' EXIT

start_launcher
xdotool windowactivate --sync "$WINDOW"
screenshot launcher-openbox >/dev/null

xdotool keydown Escape
wmctrl -c ORBENTA
wait_exit 2
expect_eq "closed with Escape held: still running" "$EXIT_CODE" ""
expect_eq "and the window stays" "$(visible_windows)" 1
xdotool keyup Escape

wmctrl -c ORBENTA
wait_exit 5
expect_eq "closed without Escape: exit code" "$EXIT_CODE" 0
finish
