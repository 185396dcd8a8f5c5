# Shared by the launcher's screen tests: a copy of the sample folder to run
# in, the launcher started there, its window found, screenshots read back.
# Sourced with PROGRAM, SAMPLES and ARTIFACTS set.

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
expect_eq() {  # WHAT ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: got '$2', expected '$3'"; fi
}
finish() {
  if [ $failures -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
  echo "0 passed, 1 failed ($failures checks)"; exit 1
}

WORK=$(mktemp -d /tmp/orbenta-gui.XXXXXX)
mkdir -p "$ARTIFACTS"
cp -r "$SAMPLES" "$WORK/samples"
SAMPLES_COPY=$(realpath "$WORK/samples")
launcher_pid=
openbox_pid=
cleanup() {
  [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# start_launcher: starts the launcher in the sample copy and sets WINDOW to
# its window's id, or fails the test.
start_launcher() {
  (cd "$SAMPLES_COPY" && exec "$PROGRAM") &
  launcher_pid=$!
  WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^ORBENTA$' 2>/dev/null | head -1)
  if [ -z "$WINDOW" ]; then fail "the window \"ORBENTA\" did not appear"; finish; fi
}

# wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds; its last status once SECONDS have passed.
wait_until() {
  local tenths=$(($1 * 10)) i
  shift
  for ((i = 0; i < tenths; i++)); do "$@" && return 0; sleep 0.1; done
  "$@"
}

# holds SECONDS COMMAND...: whether COMMAND, run every tenth of a second,
# keeps succeeding for SECONDS. What does not happen (a tooltip that does not
# show) can only be watched for a while.
holds() {
  local tenths=$(($1 * 10)) i
  shift
  for ((i = 0; i < tenths; i++)); do "$@" || return 1; sleep 0.1; done
}

# wait_exit SECONDS: waits for the launcher to end; sets EXIT_CODE ("" when it
# is still running).
wait_exit() {
  EXIT_CODE=
  i=0
  while kill -0 "$launcher_pid" 2>/dev/null && [ $i -lt $(($1 * 10)) ]; do sleep 0.1; i=$((i + 1)); done
  if ! kill -0 "$launcher_pid" 2>/dev/null; then
    wait "$launcher_pid"; EXIT_CODE=$?; launcher_pid=
  fi
}

window_position() {
  xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p'
}

# start_openbox: starts the Openbox window manager, ended with the test.
start_openbox() {
  openbox --sm-disable >/dev/null 2>&1 &
  openbox_pid=$!
  for i in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
}

# client_geometry: "X Y W H" of the window's client area on the screen.
client_geometry() {
  xwininfo -id "$WINDOW" | awk -F: '
    /Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
    /Width/ {w = $2} /Height/ {h = $2}
    END {print x + 0, y + 0, w + 0, h + 0}'
}

# frame_extents: "LEFT RIGHT TOP BOTTOM" of the frame the window manager
# drew around the window; "0 0 0 0" without one.
frame_extents() {
  extents=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
  echo "${extents:-0 0 0 0}"
}

# count_colour SHOT X Y W H R G B: how many pixels of the rectangle are that colour.
count_colour() {
  pixels "$1" "$2" "$3" "$4" "$5" | awk -v c="$6 $7 $8" '$0 == c' | wc -l
}

# expect_no_background_around_picture SHOT X Y W H: the client area at X, Y,
# W by H shows none of the window's white background in its right and bottom
# strips, where the picture ends and no control stands.
expect_no_background_around_picture() {
  right=$(count_colour "$1" $(($2 + $4 - 12)) "$3" 12 "$5" 255 255 255)
  bottom=$(count_colour "$1" "$2" $(($3 + $5 - 8)) "$4" 8 255 255 255)
  expect_eq "no window background right of the picture" "$right" 0
  expect_eq "no window background below the picture" "$bottom" 0
}

# screenshot NAME: the whole screen into ARTIFACTS/NAME.png; echoes the path.
screenshot() {
  import -window root "$ARTIFACTS/$1.png"
  echo "$ARTIFACTS/$1.png"
}

# pixels SHOT X Y W H: "r g b" per pixel of the rectangle at X, Y (screen).
pixels() {
  /usr/bin/convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# dominant_colour SHOT X Y W H: the commonest "r,g,b" in the rectangle.
dominant_colour() {
  pixels "$@" | sort | uniq -c | sort -rn | head -1 | awk '{print $2 "," $3 "," $4}'
}

# visible_windows: how many windows of the launcher are on the screen
# (the main window, plus a tooltip while one shows).
visible_windows() {
  xdotool search --onlyvisible --pid "$launcher_pid" 2>/dev/null | wc -l
}
