#!/bin/bash
# The launcher's window under a window manager (Openbox): its outer
# rectangle, frame included, is 499 by 398 and centred, and the picture
# fills the client area that the frame leaves.
#   launcher_frame_test.sh PROGRAM SAMPLES ARTIFACTS
set -u
PROGRAM=$(realpath "$1") SAMPLES=$2 ARTIFACTS=$3
. "$(dirname "$0")/fixture.sh"

start_openbox
start_launcher
sleep 0.5
read -r x y width height <<<"$(client_geometry)"
read -r left right top bottom <<<"$(frame_extents)"
[ $((top + bottom)) -gt 0 ] && pass "Openbox drew a frame ($left $right $top $bottom)" ||
  fail "no frame extents from Openbox"
expect_eq "outer size" "$((width + left + right))x$((height + top + bottom))" "499x398"
expect_eq "outer position on 1024 by 768" "$((x - left)),$((y - top))" "262,185"

shot=$(screenshot launcher-openbox-frame)
expect_no_background_around_picture "$shot" "$x" "$y" "$width" "$height"
expect_eq "lbl1 stays at 48,51 in the client area" \
  "$(dominant_colour "$shot" $((x + 48)) $((y + 51)) 350 45)" "210,210,0"
finish
