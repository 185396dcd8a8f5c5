#!/bin/sh
# Runs the Windows launcher under Wine against the running X server, in a
# copy of the sample folder, with a stand-in ".pdf" handler registered in
# the prefix, and checks what a user meets: the window "ORBENTA" centred on
# the screen, the labels' colours and the caption of btn2 in a screenshot
# (kept as SHOT), btn2 handing "lrnbooks/lrn1.pdf" to the shell, the close
# request ignored while Escape is held, and the end: a click on btn1, or the
# close request (Alt+F4) without Escape, ends the process with exit code 0.
#   orbenta_test.sh btn1|close ORBENTA_EXE PDF_HANDLER_EXE SAMPLE_DIR SHOT
# The Wine environment (wine-env) comes from WINE_ARCH and WINE_PREFIX.
set -eu
ending=$1 program=$2 handler=$3 samples=$4 shot=$5
arch=$WINE_ARCH prefix=$WINE_PREFIX
. "$(dirname "$0")/../../cmake/wine-env"

fail() { echo "orbenta_test: $*" >&2; exit 1; }
# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds; its last status once SECONDS have passed.
wait_for() {
  tenths=$(( $1 * 10 )); shift
  while [ "$tenths" -gt 0 ]; do
    "$@" && return 0
    sleep 0.1
    tenths=$(( tenths - 1 ))
  done
  "$@"
}
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -r "$samples/." "$work/"
cp "$program" "$work/Orbenta.exe"
cp "$handler" "$work/pdf_handler.exe"
windows_path() { printf 'Z:%s' "$1" | sed 's|/|\\\\|g'; }

# The ".pdf" handler, and Arabic for the faces the launcher asks for: Wine's
# own Arial and Courier New stand-ins have no Arabic letters.
cat > "$work/setup.reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Classes\\.pdf]
@="OrbentaTest.Pdf"

[HKEY_LOCAL_MACHINE\\Software\\Classes\\OrbentaTest.Pdf\\shell\\open\\command]
@="\\"$(windows_path "$work/pdf_handler.exe")\\" \\"%1\\""

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
"Arial"=hex(7):$(printf 'DejaVuSans.ttf,DejaVu Sans' | od -An -tx1 | tr -s ' \n' ',' | sed 's/^,//;s/,$//'),00,00
"Courier New"=hex(7):$(printf 'DejaVuSansMono.ttf,DejaVu Sans Mono' | od -An -tx1 | tr -s ' \n' ',' | sed 's/^,//;s/,$//'),00,00
REG
"$WINE" regedit /S "$(windows_path "$work/setup.reg")"
"$WINESERVER" -w 2>/dev/null || true

cd "$work"
"$WINE" Orbenta.exe &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^ORBENTA$' | head -n 1) ||
  fail "no visible window named \"ORBENTA\" within 60 s"
# Under load the X window can show before Wine has given it its size and
# place: wait until two reads a moment apart agree on a full-size window.
geometry=
for _ in $(seq 100); do
  now=$(xdotool getwindowgeometry --shell "$window")
  eval "$now"
  [ "$WIDTH" -gt 400 ] && [ "$now" = "$geometry" ] && break
  geometry=$now
  sleep 0.2
done

# Without a window manager the X window is the client area; Wine draws the
# frame inside the outer rectangle, the same width on the left, right and
# bottom.
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r screen_width screen_height <<SIZE
$(xdotool getdisplaygeometry)
SIZE
border=$(( (499 - WIDTH) / 2 ))
outer_x=$(( X - border ))
outer_y=$(( Y - (398 - HEIGHT - border) ))
want_x=$(( (screen_width - 499) / 2 ))
want_y=$(( (screen_height - 398) / 2 ))
[ "$outer_x,$outer_y" = "$want_x,$want_y" ] ||
  fail "window at $outer_x,$outer_y on a $screen_width by $screen_height screen, expected $want_x,$want_y"

pixel() { convert "$shot" -format "%[pixel:p{$(( X + $1 )),$(( Y + $2 ))}]" info:; }
# The first paint has come once lbl1's background shows.
painted() { import -window root "$shot" && [ "$(pixel 396 94)" = "srgb(210,210,0)" ]; }
wait_for 20 painted || true
# Bottom right corners of the labels, past their texts.
[ "$(pixel 396 94)" = "srgb(210,210,0)" ] || fail "lbl1 background is $(pixel 396 94)"
[ "$(pixel 327 152)" = "srgb(236,233,216)" ] || fail "lbl2 background is $(pixel 327 152)"
# btn2's caption: dark pixels inside its face, its frame left out.
dark=$(convert "$shot" -crop "266x30+$(( X + 84 ))+$(( Y + 196 ))" -colorspace Gray \
  -threshold 50% -format '%[fx:round((1-mean)*w*h)]' info:)
[ "$dark" -gt 40 ] || fail "btn2 shows no caption ($dark dark pixels)"

click() { xdotool mousemove --sync $(( X + $1 )) $(( Y + $2 )) click 1; }
alive() { kill -0 "$pid" 2>/dev/null; }

opened() { [ "$(cat opened.txt 2>/dev/null | wc -l)" -ge "$1" ]; }
click 217 211  # btn2
wait_for 20 opened 1 || fail "btn2 opened nothing within 20 s"
grep -qiE 'lrnbooks[\\/]lrn1\.pdf' opened.txt || fail "btn2 opened $(cat opened.txt)"
alive || fail "the launcher ended after btn2"

# The close request with Escape held, then btn2 again: once its book is open
# a second time, the launcher has handled the close request. The second
# click is a little off the first: a click with no move before it does not
# reach the button under Wine.
xdotool windowfocus --sync "$window"
xdotool keydown Escape key alt+F4
click 219 213
wait_for 20 opened 2 || true
xdotool keyup Escape
alive || fail "the close request ended the launcher while Escape was held"
opened 2 || fail "btn2 opened nothing after the close request"

case $ending in
  btn1) click 455 330 ;;
  close) xdotool windowfocus --sync "$window" key alt+F4 ;;
  *) fail "unknown ending $ending" ;;
esac
status=0
timeout 20 sh -c "while kill -0 $pid 2>/dev/null; do sleep 0.1; done" ||
  fail "the launcher still runs 20 s after $ending"
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit code $status after $ending, expected 0"
echo "orbenta_test: ok ($ending, $screen_width by $screen_height)"
