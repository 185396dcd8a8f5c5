#!/bin/bash
# End-to-end runs of the built uninstaller in sandboxes, with the message
# boxes answered through the test seam.
#   uninstall_test.sh PROGRAM
set -u
UNINSTALL=$(realpath "$1")
. "$(dirname "$0")/fixture.sh"
WORK=$(mktemp -d /tmp/uninstall-e2e-work.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# wait_for SECONDS COMMAND...: runs COMMAND until it succeeds, for at most
# SECONDS; fails when it never did.
wait_for() {
  local deadline=$(($(date +%s%N) + $1 * 1000000000))
  shift
  until "$@"; do
    [ "$(date +%s%N)" -lt $deadline ] || return 1
    sleep 0.05
  done
}
# no_process_with_argument TEXT: no process has TEXT as one of its arguments.
# The self-deletion shell has the copy's path as one, from its start until
# it has deleted the file.
no_process_with_argument() {
  local cmdline arg
  for cmdline in /proc/[0-9]*/cmdline; do
    while IFS= read -r -d '' arg; do [ "$arg" != "$1" ] || return 1; done 2>/dev/null < "$cmdline"
  done
  return 0
}
# expect_copy_kept COPY: nothing deletes COPY after its run (no self-deletion).
expect_copy_kept() {
  wait_for 10 no_process_with_argument "$1" || fail "a process still names $1"
  expect_kept "$1"
}
no_files_in() { [ -z "$(find "$1" -type f)" ]; }

echo "== the starting copy hands over to a fresh copy, skipping a planted link"
new_sandbox
install_reader
seed_registry HKEY_LOCAL_MACHINE "$install/" 1
cp "$REGISTRY_FILE" "$S/registry.before"
# The program's first temporary name comes from its process id, which is the
# id of this shell after exec: plant a link there to a file that must not appear.
(cd "$S" && ORB_MESSAGE_BOX_ANSWERS=7 exec sh -c '
  echo $$ > "$1.pid"; ln -s "$1" "$TMPDIR/pel$(printf %X $(($$ % 65536))).exe"; exec "$2"' sh "$S/victim" "$install/Uninstall.exe")
expect_eq "exit code" $? 3
# The copy answers No at once and has its file deleted: wait for both.
wait_for 10 eval '[ "$(boxes)" = "$box_confirm" ]'
expect_eq "boxes" "$(boxes)" "$box_confirm"
wait_for 10 no_files_in "$TMPDIR"
expect_eq "copies left" "$(find "$TMPDIR" -type f)" ""
expect_eq "planted link" "$(find "$TMPDIR" -type l -printf '%f -> %l')" \
  "pel$(printf %X $(( $(cat "$S/victim.pid") % 65536 ))).exe -> $S/victim"
expect_gone "$S/victim"
expect_kept "$install/Uninstall.exe" "$install/Pellow Reader.exe"
cmp -s "$REGISTRY_FILE" "$S/registry.before" || fail "registry changed by a cancelled run"

echo "== answered No: nothing of the reader touched, own file deleted"
new_sandbox
install_reader
seed_registry HKEY_LOCAL_MACHINE "$install/" 1
cp "$REGISTRY_FILE" "$S/registry.before"
copy=$(temporary_copy pel1A.exe)
run_copy "$copy" 7
expect_eq "exit code" $code 2
expect_eq "boxes" "$(boxes)" "$box_confirm"
wait_gone "$copy"
(IFS='|'; for f in $reader_files; do expect_kept "$install/$f"; done)
expect_kept "$common_menu/Uninstall.lnk" "$quick_launch/Pellow Reader.lnk"
cmp -s "$REGISTRY_FILE" "$S/registry.before" || fail "registry changed by a cancelled run"
[ ! -e "$S/vellumex.args" ] || fail "plug-in uninstaller ran"

echo "== all users, plug-in, install folder with blanks: everything removed"
new_sandbox
install_reader
seed_registry HKEY_LOCAL_MACHINE "$install/" 1
copy=$(temporary_copy PEL2B.EXE)
# The temporary folder spelled through a link still counts as the same folder.
ln -s "$TMPDIR" "$S/tmp-link"
TMPDIR="$S/tmp-link/" run_copy "$S/tmp-link/PEL2B.EXE" 6,1
expect_eq "exit code" $code 1
expect_eq "boxes" "$(boxes)" "$box_confirm
$box_success"
expect_eq "plug-in uninstaller's arguments" "$(cat "$S/vellumex.args" 2>/dev/null)" "-p
$install/"
expect_gone "$install" "$common_menu" "$quick_launch/Pellow Reader.lnk" \
  "$quick_launch/Pellow Library.lnk" "$common_desktop/Pellow Reader.lnk" \
  "$common_desktop/Pellow Library.lnk"
expect_kept "$quick_launch" "$user_menu/Uninstall.lnk" "$user_desktop/Pellow Reader.lnk"
expect_registry_cleaned
wait_gone "$copy"

echo "== per user (HKLM path too short), flag \"01\": user's links, folder with other files kept"
new_sandbox
install_reader
echo mine > "$install/notes.txt"
echo mine > "$user_menu/Readme.lnk"
seed_registry HKEY_LOCAL_MACHINE "ab" 1 HKEY_CURRENT_USER "$install/" 01
copy=$(temporary_copy pel3C.exe)
run_copy "$copy" 6,1
expect_eq "exit code" $code 1
[ ! -e "$S/vellumex.args" ] || fail "plug-in uninstaller ran for \"01\""
(IFS='|'; for f in $reader_files; do expect_gone "$install/$f"; done)
expect_kept "$install/notes.txt" "$install/Vellumex.exe" "$user_menu/Readme.lnk" \
  "$common_menu/Uninstall.lnk" "$common_desktop/Pellow Reader.lnk"
expect_gone "$user_menu/Pellow Reader.lnk" "$user_menu/Uninstall.lnk" \
  "$user_desktop/Pellow Reader.lnk" "$user_desktop/Pellow Library.lnk"
expect_registry_cleaned
wait_gone "$copy"

echo "== flag \"1 \" does not count either"
new_sandbox
install_reader
seed_registry HKEY_LOCAL_MACHINE "$install/" "1 "
run_copy "$(temporary_copy pel4D.exe)" 6,1
expect_eq "exit code" $code 1
[ ! -e "$S/vellumex.args" ] || fail "plug-in uninstaller ran for \"1 \""
expect_kept "$install/Vellumex.exe"

echo "== flag \"1\" with the plug-in uninstaller missing: the run goes on"
new_sandbox
install_reader
rm "$install/Vellumex.exe"
seed_registry HKEY_LOCAL_MACHINE "$install/" 1
run_copy "$(temporary_copy pel4E.exe)" 6,1
expect_eq "exit code" $code 1
expect_gone "$install" "$common_menu"
expect_registry_cleaned

echo "== in use: nothing more is deleted and the copy stays"
in_use() {  # SETUP EXPECTED_BOX DELETED_BEFORE
  new_sandbox
  install_reader
  seed_registry HKEY_LOCAL_MACHINE "$install/" 1
  cp "$REGISTRY_FILE" "$S/registry.before"
  eval "$1"
  copy=$(temporary_copy pel5E.exe)
  run_copy "$copy" 6
  expect_eq "exit code ($1)" $code 4
  expect_eq "boxes ($1)" "$(boxes)" "$box_confirm
$2"
  [ -z "${running:-}" ] || { kill "$running"; wait "$running" 2>/dev/null; running=; }
  [ -z "${sleeper:-}" ] || { kill "$sleeper" 2>/dev/null; sleeper=; }
  for f in "Pellow Library.exe" Uninstall.exe PellowCtrls.dll plpdfext1.dll Vellumex.exe; do
    expect_kept "$install/$f"
  done
  [ "$3" = yes ] && expect_gone "$install/Pellow Reader.exe" || expect_kept "$install/Pellow Reader.exe"
  expect_kept "$common_menu/Pellow Reader.lnk"
  cmp -s "$REGISTRY_FILE" "$S/registry.before" || fail "registry changed ($1)"
  expect_copy_kept "$copy"
}
run_program() {  # NAME: a copy of sleep running as that file of the install folder
  rm "$install/$1"; cp /bin/sleep "$install/$1"
  "$install/$1" 30 & running=$!
  wait_for 5 test "/proc/$running/exe" -ef "$install/$1" || fail "$1 did not start"
}
# run_script NAME: that file of the install folder is a shell script, run by
# the shell, which keeps it open while its sleep runs.
run_script() {
  printf '#!/bin/sh\nsleep 30 &\necho $! > "$1"\nwait\n' > "$install/$1"
  chmod +x "$install/$1"
  "$install/$1" "$S/sleeper" & running=$!
  wait_for 5 test -s "$S/sleeper" || fail "$1 did not start"
  sleeper=$(cat "$S/sleeper")
}
# hold_open NAME: another process has that file of the install folder open.
hold_open() {
  sleep 30 3< "$install/$1" & running=$!
  wait_for 5 test "/proc/$running/exe" -ef "$(command -v sleep)" || fail "$1 was not opened"
}
# hold_mapped NAME: a process maps that file of the install folder and closes it.
hold_mapped() {
  /usr/bin/python3 -c 'import mmap, sys, time
with open(sys.argv[1], "rb") as f: m = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
open(sys.argv[2], "w").close(); time.sleep(30)' "$install/$1" "$S/mapped" & running=$!
  wait_for 10 test -e "$S/mapped" || fail "$1 was not mapped"
}
in_use 'chmod a-w "$install/Pellow Reader.exe"' "$box_reader_in_use" no
in_use 'run_program "Pellow Reader.exe"' "$box_reader_in_use" no
in_use 'run_program "Pellow Library.exe"' "$box_library_in_use" yes
in_use 'run_script "Pellow Reader.exe"' "$box_reader_in_use" no
in_use 'hold_open "Pellow Reader.exe"' "$box_reader_in_use" no
in_use 'hold_mapped "Pellow Library.exe"' "$box_library_in_use" yes

echo "== no install folder in either root: no file relative to the current folder"
new_sandbox
install_reader
mkdir "$S/cwd"
(IFS='|'; for f in $reader_files; do echo "$f" > "$S/cwd/$f"; done)
seed_registry HKEY_LOCAL_MACHINE "" 1
copy=$(temporary_copy pel6F.exe)
(cd "$S/cwd" && run_copy "$copy" 6,1; exit $code)
expect_eq "exit code" $? 1
(IFS='|'; for f in $reader_files; do expect_kept "$S/cwd/$f"; done)
expect_gone "$user_menu/Pellow Reader.lnk" "$quick_launch/Pellow Reader.lnk"
expect_registry_cleaned

echo "== install folder near the length limit: every file path must fit in 259 characters"
long_install() {  # LENGTH: a sandbox whose install folder, with its "/", is LENGTH characters
  new_sandbox
  base="$S/long/"
  install="$base$(printf 'x%.0s' $(seq $(($1 - ${#base} - 1))))/"
  expect_eq "folder length" ${#install} $1
  install=${install%/}
  install_reader
  seed_registry HKEY_LOCAL_MACHINE "$install/" 1
}
# "<folder>Pellow Library.exe", the longest file path, is 259 characters.
long_install 241
run_copy "$(temporary_copy pel70.exe)" 6,1
expect_eq "exit code (241)" $code 1
(IFS='|'; for f in $reader_files; do expect_gone "$install/$f"; done)
expect_gone "$install/Vellumex.exe"
[ ! -e "$S/vellumex.args" ] || fail "plug-in uninstaller ran with a command line past 259 characters"
# One character more: refused before anything is touched, a running reader included.
long_install 242
cp "$REGISTRY_FILE" "$S/registry.before"
cp /bin/sleep "$install/Pellow Reader.exe"
"$install/Pellow Reader.exe" 30 &
reader=$!
copy=$(temporary_copy pel71.exe)
run_copy "$copy" 6,1
expect_eq "exit code (242)" $code 5
expect_eq "boxes (242)" "$(boxes)" "$box_confirm
${box_failed}its install folder \"$install/\" (InstallPath in the registry) is too long: the \
path of its file \"Pellow Library.exe\" would be longer than 259 characters. Move the folder to a \
shorter path and set InstallPath to it, or remove the files by hand."
kill $reader
wait $reader 2>/dev/null
(IFS='|'; for f in $reader_files; do expect_kept "$install/$f"; done)
expect_kept "$install/Vellumex.exe" "$user_menu/Pellow Reader.lnk" "$quick_launch/Pellow Reader.lnk"
[ ! -e "$S/vellumex.args" ] || fail "plug-in uninstaller ran (242)"
cmp -s "$REGISTRY_FILE" "$S/registry.before" || fail "registry changed (242)"
expect_copy_kept "$copy"

echo "== an install path too long to be read whole: refused, not taken for a missing one"
too_long_install_path() {  # ROOT LENGTH: InstallPath of LENGTH characters under ROOT alone
  long_install "$2"
  seed_registry "$1" "$install/" 1
  cp "$REGISTRY_FILE" "$S/registry.before"
  copy=$(temporary_copy pel72.exe)
  run_copy "$copy" 6,1
  expect_eq "exit code ($1 $2)" $code 5
  expect_eq "boxes ($1 $2)" "$(boxes)" "$box_confirm
${box_failed}its install folder (InstallPath in the registry key \"$1\\Software\\Pellow \
Software\\Pellow Reader\") is longer than 259 characters. Move the folder to a shorter path and \
set InstallPath to it, or remove the files by hand."
  (IFS='|'; for f in $reader_files; do expect_kept "$install/$f"; done)
  expect_kept "$install/Vellumex.exe" "$user_menu/Pellow Reader.lnk" "$common_menu/Pellow Reader.lnk" \
    "$quick_launch/Pellow Reader.lnk" "$user_desktop/Pellow Reader.lnk"
  [ ! -e "$S/vellumex.args" ] || fail "plug-in uninstaller ran ($1 $2)"
  cmp -s "$REGISTRY_FILE" "$S/registry.before" || fail "registry changed ($1 $2)"
  expect_copy_kept "$copy"
}
too_long_install_path HKEY_LOCAL_MACHINE 260
too_long_install_path HKEY_CURRENT_USER 300

echo "== a Windows-style or other relative install path: refused, nothing touched"
relative_install_path() {  # INSTALL_PATH
  new_sandbox
  install_reader
  # What the path would name relative to the current folder, "\" read as "/".
  relative="$S/cwd/$(printf '%s' "$1" | tr '\\' /)"
  mkdir -p "$relative"
  (IFS='|'; for f in $reader_files; do echo "$f" > "$relative/$f"; done)
  cp "$install/Vellumex.exe" "$relative/Vellumex.exe"
  seed_registry HKEY_LOCAL_MACHINE "$1" 1
  cp "$REGISTRY_FILE" "$S/registry.before"
  copy=$(temporary_copy pel8A.exe)
  (cd "$S/cwd" && run_copy "$copy" 6,1; exit $code)
  expect_eq "exit code ($1)" $? 5
  expect_eq "boxes ($1)" "$(boxes)" "$box_confirm
${box_failed}its install folder \"$1\" (InstallPath in the registry) is not a full path on \
this system. Correct InstallPath to the full path of the folder Pellow Reader is installed in, \
then retry."
  (IFS='|'; for f in $reader_files; do expect_kept "$relative/$f" "$install/$f"; done)
  expect_kept "$relative/Vellumex.exe" "$common_menu/Pellow Reader.lnk" "$quick_launch/Pellow Reader.lnk"
  [ ! -e "$S/vellumex.args" ] || fail "plug-in uninstaller ran ($1)"
  cmp -s "$REGISTRY_FILE" "$S/registry.before" || fail "registry changed ($1)"
  expect_copy_kept "$copy"
}
relative_install_path 'C:\Program Files\Pellow\'
relative_install_path 'Pellow\'

echo "== special folders that are not full paths are not cleaned"
new_sandbox
install_reader
seed_registry HKEY_LOCAL_MACHINE "$install/" 1
mkdir -p "$S/cwd/rel/share/applications/Pellow Reader" "$S/cwd/rel/share/Desktop"
touch "$S/cwd/rel/share/applications/Pellow Reader/Pellow Reader.lnk" "$S/cwd/rel/share/Desktop/Pellow Reader.lnk"
copy=$(temporary_copy pel8B.exe)
(cd "$S/cwd" && XDG_DATA_DIRS=rel/share run_copy "$copy" 6,1; exit $code)
expect_eq "exit code" $? 1
expect_kept "$S/cwd/rel/share/applications/Pellow Reader/Pellow Reader.lnk" \
  "$S/cwd/rel/share/Desktop/Pellow Reader.lnk"
expect_gone "$install"
expect_registry_cleaned

echo "== a registry store that cannot be read: refused, nothing touched"
unreadable_registry() {  # BROKEN_LINES
  new_sandbox
  install_reader
  seed_registry HKEY_LOCAL_MACHINE "$install/" 1
  printf '\n%s\n' "$1" >> "$REGISTRY_FILE"
  line=$(wc -l < "$REGISTRY_FILE")
  cp "$REGISTRY_FILE" "$S/registry.before"
  copy=$(temporary_copy pel9C.exe)
  run_copy "$copy" 6,1
  expect_eq "exit code (${1:0:40})" $code 5
  expect_eq "confirmation (${1:0:40})" "$(boxes | head -n 1)" "$box_confirm"
  case "$(boxes | sed -n 2p)" in
    "${box_failed}the registry cannot be read: registry store $REGISTRY_FILE line $line: "*) ;;
    *) fail "no box naming the store and line $line: $(boxes | sed -n 2p | cut -c1-200)" ;;
  esac
  expect_eq "boxes shown (${1:0:40})" "$(boxes | wc -l)" 2
  (IFS='|'; for f in $reader_files; do expect_kept "$install/$f"; done)
  expect_kept "$user_menu/Pellow Reader.lnk" "$user_desktop/Pellow Reader.lnk" \
    "$quick_launch/Pellow Reader.lnk" "$common_menu/Pellow Reader.lnk"
  [ ! -e "$S/vellumex.args" ] || fail "plug-in uninstaller ran"
  cmp -s "$REGISTRY_FILE" "$S/registry.before" || fail "registry changed"
  expect_copy_kept "$copy"
}
unreadable_registry '[HKEY_CURRENT_USER\Software\Broken]
"v"=dword:xyz'
unreadable_registry "[HKEY_CURRENT_USER$(printf '\\k%.0s' $(seq 513))]"

echo "== a Unicode export with another program's names beyond ANSI: cleaned, the other's kept as it was"
new_sandbox
install_reader
seed_registry HKEY_LOCAL_MACHINE "$install/" 1
other='[HKEY_CURRENT_USER\Software\Другая программа]
"Последний"="C:\\Users\\Иван\\документ.pdf"
"Ω"=hex(2):25,00,a9,03,25,00,00,00
"plain"="été"'
{
  printf '\xff\xfe'
  { echo 'Windows Registry Editor Version 5.00'; tail -n +2 "$REGISTRY_FILE"; printf '\n%s\n' "$other"; } |
    sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE
} > "$S/unicode.reg"
mv "$S/unicode.reg" "$REGISTRY_FILE"
copy=$(temporary_copy pel9F.exe)
run_copy "$copy" 6,1
expect_eq "exit code" $code 1
expect_gone "$install"
iconv -f UTF-16 -t UTF-8 "$REGISTRY_FILE" | tr -d '\r' > "$S/as-text.reg"
REGISTRY_FILE="$S/as-text.reg" expect_registry_cleaned
# The parent key keeps the spelling the seeded store gave it first.
expect_eq "the other program's key" \
  "$(grep -A3 -iF '[HKEY_CURRENT_USER\Software\Другая программа]' "$S/as-text.reg" | tail -n +2)" \
  "$(echo "$other" | tail -n +2)"
wait_gone "$copy"

echo "== a registry store that is no file, too large, or too large for memory: refused at once"
# refused_store WHAT MAKE CAUSE [LIMIT_KB]: the store made by MAKE is refused
# with a box naming it and CAUSE, without a hang, and stays as it was.
refused_store() {
  new_sandbox
  install_reader
  rm -f "$REGISTRY_FILE"
  eval "$2"
  local before
  before=$(stat -c '%F %i %s %Y' "$REGISTRY_FILE")
  copy=$(temporary_copy pel9D.exe)
  (
    [ -z "${4:-}" ] || ulimit -v "$4"
    ORB_MESSAGE_BOX_ANSWERS=6,1 timeout 20 "$copy"
  )
  code=$?
  expect_eq "exit code ($1)" $code 5
  case "$(boxes | sed -n 2p)" in
    "${box_failed}the registry cannot be read: "*"$3"*) ;;
    *) fail "box ($1): $(boxes | sed -n 2p | cut -c1-300)" ;;
  esac
  boxes | sed -n 2p | grep -qF "$REGISTRY_FILE" || fail "the box does not name the store ($1)"
  expect_eq "store ($1)" "$(stat -c '%F %i %s %Y' "$REGISTRY_FILE")" "$before"
  expect_eq "files beside the store ($1)" "$(cd "$S" && ls -d registry*)" "registry.reg"
  (IFS='|'; for f in $reader_files; do expect_kept "$install/$f"; done)
  expect_kept "$user_menu/Pellow Reader.lnk" "$quick_launch/Pellow Reader.lnk"
  [ ! -e "$S/vellumex.args" ] || fail "plug-in uninstaller ran ($1)"
  expect_copy_kept "$copy"
}
refused_store FIFO 'mkfifo "$REGISTRY_FILE"' "is a FIFO, not a registry file"
refused_store folder 'mkdir "$REGISTRY_FILE"' "is a folder, not a registry file"
refused_store "70 MB" 'truncate -s 70M "$REGISTRY_FILE"' "is larger than 64 MB"
# A valid store of 48 MB, with the address space held to what the program
# takes before it reads the store and 16 MB more. The sanitizer's shadow
# memory takes more than any such limit.
if ! grep -q __asan_init "$UNINSTALL"; then
  new_sandbox
  seed_registry HKEY_LOCAL_MACHINE "$install/" 1
  copy=$(temporary_copy pel9E.exe)
  ORB_MESSAGE_BOX_ANSWERS=6,1 "$copy" & running=$!
  # The confirmation is logged; then the program waits a second before it
  # reads the store.
  wait_for 5 test -s "$S/boxes" || fail "no confirmation"
  taken_kb=$(awk '/^VmSize/ { print $2 }' "/proc/$running/status")
  wait $running
  refused_store "48 MB, memory limited" \
    '{ echo REGEDIT4; echo "[HKEY_CURRENT_USER\\Big]"; printf "\"v\"=\""; head -c 48M /dev/zero | tr "\\0" x; echo "\""; } > "$REGISTRY_FILE"' \
    "not enough memory to read the registry store" $((taken_kb + 16384))
fi

echo "== no temporary copy that can be made and named whole: refused, nothing started"
# stop_chain FOLDER: should a chain of copies run from FOLDER, ends it by
# taking the folder away, so that no further copy can be made.
stop_chain() {
  wait_for 20 eval 'rm -rf "$1" 2>/dev/null; [ ! -e "$1" ]' || fail "cannot remove $1"
}
no_copy_possible() {  # TMPDIR_VALUE CAUSE_START FOLDER_TO_CLEAR
  new_sandbox
  install_reader
  seed_registry HKEY_LOCAL_MACHINE "$install/" 1
  cp "$REGISTRY_FILE" "$S/registry.before"
  (cd "$S" && TMPDIR=$1 ORB_MESSAGE_BOX_ANSWERS=6,1 "$install/Uninstall.exe")
  code=$?
  [ $code = 5 ] || stop_chain "$3"
  expect_eq "exit code ($1)" $code 5
  case "$(boxes)" in
    "${box_failed}$2"*) ;;
    *) fail "box ($1): $(boxes | head -n 3 | cut -c1-300)" ;;
  esac
  expect_eq "boxes shown ($1)" "$(boxes | wc -l)" 1
  expect_eq "copies ($1)" "$(find "$S" "$3" -name 'pel*' ! -empty 2>/dev/null)" ""
  (IFS='|'; for f in $reader_files; do expect_kept "$install/$f"; done)
  cmp -s "$REGISTRY_FILE" "$S/registry.before" || fail "registry changed ($1)"
}
# A link to a folder whose full path is longer than 259 characters.
new_sandbox
long_tmp=$(mktemp -d "$WORK/long.XXXXXX")/$(printf 'd%.0s' $(seq 120))/$(printf 'e%.0s' $(seq 120))
mkdir -p "$long_tmp"
ln -s "$long_tmp" "$WORK/tmp-link"
no_copy_possible "$WORK/tmp-link" "no copy of the uninstaller can be made in the temporary folder \"$WORK/tmp-link/\"" "$long_tmp"
no_copy_possible "$WORK/missing" "no copy of the uninstaller can be made in the temporary folder \"$WORK/missing/\"" "$WORK/missing"
# Every name taken, by empty files.
mkdir "$WORK/full"
(cd "$WORK/full" && printf 'pel%X.exe\n' $(seq 65535) | xargs touch)
no_copy_possible "$WORK/full" "no copy of the uninstaller can be made in the temporary folder \"$WORK/full/\" (every name pel1.exe to pelFFFF.exe is taken)" "$WORK/full"
no_copy_possible "relative-tmp" "the temporary folder \"relative-tmp/\" is not a full path" "$S/relative-tmp"

echo "== a file-size limit (ulimit -f) is met as a failed write, not a signal"
# The starting copy cannot copy itself whole into the temporary folder.
new_sandbox
install_reader
seed_registry HKEY_LOCAL_MACHINE "$install/" 1
cp "$REGISTRY_FILE" "$S/registry.before"
(ulimit -f 100; cd "$S" && ORB_MESSAGE_BOX_ANSWERS=6,1 exec "$install/Uninstall.exe")
expect_eq "exit code (copy past the limit)" $? 5
case "$(boxes)" in
  "${box_failed}no copy of the uninstaller can be made in the temporary folder \"$TMPDIR/\""*) ;;
  *) fail "box (copy past the limit): $(boxes | head -n 3 | cut -c1-300)" ;;
esac
expect_eq "copies left (copy past the limit)" "$(find "$TMPDIR" -name 'pel*')" ""
(IFS='|'; for f in $reader_files; do expect_kept "$install/$f"; done)
cmp -s "$REGISTRY_FILE" "$S/registry.before" || fail "registry changed (copy past the limit)"
# The temporary copy cannot write the registry store whole: the store stays
# as it was and no part of a new one is left beside it.
new_sandbox
install_reader
seed_registry HKEY_LOCAL_MACHINE "$install/" 1
cp "$REGISTRY_FILE" "$S/registry.before"
copy=$(temporary_copy pel7E.exe)
(ulimit -f 1; ORB_MESSAGE_BOX_ANSWERS=6,1 exec "$copy")
code=$?
[ $code -lt 128 ] || fail "the uninstaller ended by signal $((code - 128)) (store past the limit)"
cmp -s "$REGISTRY_FILE" "$S/registry.before" || fail "registry store not kept whole"
expect_eq "new stores left" "$(find "$S" -maxdepth 1 -name 'registry.reg.tmp-*')" ""

echo "== a copy that the uninstaller started never hands over, and its mark goes"
new_sandbox
install_reader
seed_registry HKEY_LOCAL_MACHINE "$install/" 1
mkdir "$S/elsewhere"
cp "$UNINSTALL" "$S/elsewhere/pel7D.exe"
ORB_UNINSTALL_TEMPORARY_COPY=1 run_copy "$S/elsewhere/pel7D.exe" 6,1
expect_eq "exit code" $code 1
expect_eq "copies handed over to" "$(find "$TMPDIR" -name 'pel*')" ""
expect_eq "boxes" "$(boxes)" "$box_confirm
$box_success"
expect_kept "$S/vellumex.env"
grep -q '^ORB_UNINSTALL_TEMPORARY_COPY=' "$S/vellumex.env" && fail "the plug-in uninstaller saw the mark"
expect_registry_cleaned
wait_gone "$S/elsewhere/pel7D.exe"

finish
