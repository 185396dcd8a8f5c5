#!/bin/bash
# End-to-end runs of the built uninstaller in sandboxes, with the message
# boxes answered through the test seam.
#   uninstall_test.sh PROGRAM
set -u
UNINSTALL=$(realpath "$1")
. "$(dirname "$0")/fixture.sh"
WORK=$(mktemp -d /tmp/uninstall-e2e-work.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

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
i=0; while [ "$(boxes)" != "$box_confirm" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
expect_eq "boxes" "$(boxes)" "$box_confirm"
i=0; while [ -n "$(find "$TMPDIR" -type f)" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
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
  for f in "Pellow Library.exe" Uninstall.exe PellowCtrls.dll plpdfext1.dll Vellumex.exe; do
    expect_kept "$install/$f"
  done
  [ "$3" = yes ] && expect_gone "$install/Pellow Reader.exe" || expect_kept "$install/Pellow Reader.exe"
  expect_kept "$common_menu/Pellow Reader.lnk"
  cmp -s "$REGISTRY_FILE" "$S/registry.before" || fail "registry changed ($1)"
  sleep 0.5
  expect_kept "$copy"
}
run_program() {  # NAME: a copy of sleep running as that file of the install folder
  rm "$install/$1"; cp /bin/sleep "$install/$1"
  "$install/$1" 30 & running=$!
  i=0; until [ "/proc/$running/exe" -ef "$install/$1" ] || [ $i -ge 100 ]; do sleep 0.05; i=$((i + 1)); done
}
in_use 'chmod a-w "$install/Pellow Reader.exe"' "$box_reader_in_use" no
in_use 'run_program "Pellow Reader.exe"' "$box_reader_in_use" no
in_use 'run_program "Pellow Library.exe"' "$box_library_in_use" yes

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

echo "== install folder near the length limit: only paths of 259 characters or less are used"
new_sandbox
# "<folder>Uninstall.exe" is 258 characters; "<folder>Pellow Reader.exe" is 262.
base="$S/long/"
install="$base$(printf 'x%.0s' $(seq $((245 - ${#base} - 1))))/"
expect_eq "folder length" ${#install} 245
install=${install%/}
install_reader
seed_registry HKEY_LOCAL_MACHINE "$install/" 1
run_copy "$(temporary_copy pel70.exe)" 6,1
expect_eq "exit code" $code 1
expect_gone "$install/Uninstall.exe" "$install/Vellumex.exe" "$install/plpdfcjk.bin"
expect_kept "$install/Pellow Reader.exe" "$install/Pellow Library.exe" "$install/PellowCtrls.dll"
[ ! -e "$S/vellumex.args" ] || fail "plug-in uninstaller ran with a command line past 259 characters"

finish
