#!/bin/bash
# The launcher's real window under Xvfb without a window manager: where it
# stands, what its labels and buttons show, tooltips, and what each button
# does. A test handler for PDF files is registered in a temporary XDG folder.
#   launcher_gui_test.sh PROGRAM SAMPLES ARTIFACTS
set -u
PROGRAM=$(realpath "$1") SAMPLES=$2 ARTIFACTS=$3
. "$(dirname "$0")/fixture.sh"

# The desktop's default handler for PDF files: a script that records what it
# was given.
export XDG_DATA_HOME=$WORK/xdg-data XDG_CONFIG_HOME=$WORK/xdg-config
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s/opened"\n' "$WORK" > "$WORK/handler"
chmod +x "$WORK/handler"
printf '[Desktop Entry]\nType=Application\nName=Test PDF handler\nExec=%s %%f\nMimeType=application/pdf;\n' \
  "$WORK/handler" > "$XDG_DATA_HOME/applications/orb-test-pdf.desktop"
printf '[Default Applications]\napplication/pdf=orb-test-pdf.desktop\n' > "$XDG_CONFIG_HOME/mimeapps.list"
opened() { cat "$WORK/opened" 2>/dev/null; }
opened_any() { [ -n "$(opened)" ]; }
windows_shown() { [ "$(visible_windows)" = "$1" ]; }

start_launcher
expect_eq "window position on 1024 by 768" "$(window_position)" "262,185"
X=262 Y=185  # the client area's origin: without a window manager there is no frame

# Read the window back once it has drawn: lbl1's background shows then.
lbl1_colour() { dominant_colour "$shot" $((X + 48)) $((Y + 51)) 350 45; }
drawn() { shot=$(screenshot launcher-1024x768) && [ "$(lbl1_colour)" = "210,210,0" ]; }
wait_until 10 drawn
expect_no_background_around_picture "$shot" $X $Y 499 398
expect_eq "lbl1 background" "$(lbl1_colour)" "210,210,0"
expect_eq "lbl2 background" "$(dominant_colour "$shot" $((X + 116)) $((Y + 117)) 213 37)" "236,233,216"
dark=$(pixels "$shot" $((X + 80)) $((Y + 192)) 274 38 | awk '$1 < 100 && $2 < 100' | wc -l)
[ "$dark" -gt 30 ] && pass "btn2 shows its caption ($dark dark pixels)" || fail "btn2 caption: $dark dark pixels"
picture=$(pixels "$shot" $((X + 427)) $((Y + 306)) 57 49 | awk '$1 > 150 && $2 < 80 && $3 < 80' | wc -l)
[ "$picture" -gt 50 ] && pass "btn1 shows its picture" || fail "btn1 picture: $picture red pixels"
magenta=$(pixels "$shot" $((X + 427)) $((Y + 306)) 57 49 | awk '$1 == 255 && $2 == 0 && $3 == 255' | wc -l)
expect_eq "btn1 picture's key colour transparent" "$magenta" 0

xdotool mousemove $((X + 455)) $((Y + 330))
wait_until 10 windows_shown 2
screenshot launcher-hover-btn1 >/dev/null
expect_eq "a tooltip shows over btn1" "$(visible_windows)" 2
xdotool mousemove $((X + 72)) $((Y + 334))
wait_until 10 windows_shown 1
holds 2 windows_shown 1
expect_eq "no tooltip over btn4 (its text is empty)" "$(visible_windows)" 1

xdotool mousemove $((X + 217)) $((Y + 211)) click 1
wait_until 5 opened_any
expect_eq "btn2 hands the first book to the default handler" "$(opened)" "$SAMPLES_COPY/lrnbooks/lrn1.pdf"

# btn3 with its book gone, then btn2: once btn2's book is open, the launcher
# has handled btn3's click too.
rm "$SAMPLES_COPY/lrnbooks/lrn2.pdf"
: > "$WORK/opened"
xdotool mousemove $((X + 216)) $((Y + 280)) click 1
xdotool mousemove $((X + 217)) $((Y + 211)) click 1
wait_until 5 opened_any
expect_eq "btn3 with its book missing opens nothing, btn2 after it its book" "$(opened)" "$SAMPLES_COPY/lrnbooks/lrn1.pdf"
expect_eq "and the window stays" "$(visible_windows)" 1

xdotool mousemove $((X + 72)) $((Y + 334)) click 1
reader=$(timeout 10 xdotool search --sync --onlyvisible --name '^PDF Reader$' 2>/dev/null | head -1)
if [ -n "$reader" ]; then
  pass "btn4 starts the reader stand-in"
  screenshot launcher-reader >/dev/null
  kill "$(xdotool getwindowpid "$reader")" 2>/dev/null
else
  fail "btn4 started no reader"
fi

xdotool mousemove $((X + 455)) $((Y + 330)) click 1
wait_exit 5
expect_eq "btn1 ends the launcher with exit code" "$EXIT_CODE" 0
finish
