#!/bin/sh
# Runs a copy of fatal_error_probe from a temporary folder, with another
# folder current, against the running X server: the stop box "Runtime Error"
# shows the detail text, Return dismisses it, the process ends with 1 and
# the log lies beside the copy. The folder's name has capitals: the Linux
# build must log into it as it is named; the Windows build upper-cases it,
# which Windows (and Wine) resolve to the same folder.
#   stop_box_test.sh FATAL_ERROR_PROBE [RUNNER ...]
set -eu
probe=$1; shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/Mixed Case" "$work/elsewhere"
program="$work/Mixed Case/$(basename "$probe")"
cp "$probe" "$program"
fail() { echo "stop_box_test: $*" >&2; exit 1; }

cd "$work/elsewhere"
"$@" "$program" "$work/box.txt" &
pid=$!
box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Runtime Error$' | head -n 1) ||
  fail "no window titled \"Runtime Error\" within 60 s"
for _ in $(seq 100); do [ -s "$work/box.txt" ] && break; sleep 0.1; done
[ -s "$work/box.txt" ] || fail "the probe did not read the box"

detail='Called From:  Goal: Main Step: Window Properties Resistance: Circuits\Main\Main\Main Line: 12 ( R5139381072_1() , 65 ) '
head -n 1 "$work/box.txt" | grep -qx 'Runtime Error' || fail "box title: $(head -n 1 "$work/box.txt")"
grep -qF 'Error BASE/1132  Bound error: array access' "$work/box.txt" || fail "no message in the box"
grep -qF 'Error Details:' "$work/box.txt" || fail "no detail heading in the box"
grep -qF "$detail" "$work/box.txt" || fail "no mapped call level in the box"

xdotool windowfocus --sync "$box" key Return
status=0
wait "$pid" || status=$?
[ "$status" -eq 1 ] || fail "exit code $status, expected 1"

log="$work/Mixed Case/ErrorLog.htm"
[ -f "$log" ] || fail "no ErrorLog.htm beside the program"
[ ! -e "$work/elsewhere/ErrorLog.htm" ] || fail "a log in the current folder"
grep -qF '<H1 Align=Center>Runtime Errorlog File<br></H1><BR>' "$log" || fail "no heading in the log"
grep -qF 'Error BASE/1132  Bound error: array access</p><BR>' "$log" || fail "no message in the log"
grep -qF "$detail" "$log" || fail "no mapped call level in the log"
echo "stop_box_test: ok"
