#!/bin/bash
# The uninstaller with its real dialogs, answered by xdotool: started from the
# install folder, it hands over to a copy in the temporary folder, which asks,
# removes the reader and deletes its own file. Needs a display (Xvfb).
#   uninstall_gui_test.sh PROGRAM
set -u
UNINSTALL=$(realpath "$1")
. "$(dirname "$0")/fixture.sh"
WORK=$(mktemp -d /tmp/uninstall-gui-work.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# answer_dialog TEXT KEY: waits for a dialog showing TEXT in its title, then
# presses KEY in it.
answer_dialog() {
  window=$(xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
  [ -n "$window" ] || { fail "no dialog \"$1\""; return; }
  xdotool windowfocus --sync "$window" key --clearmodifiers "$2"
}

new_sandbox
unset ORB_MESSAGE_BOX_ANSWERS
install_reader
seed_registry HKEY_LOCAL_MACHINE "$install/" 1

echo "== answered No in the real dialog"
(cd "$S" && "$install/Uninstall.exe")
expect_eq "starting copy's exit code" $? 3
copy=$(find "$TMPDIR" -name 'pel*.exe' -type f)
expect_eq "copies waiting for an answer" "$(echo "$copy" | grep -c .)" 1
answer_dialog "Uninstall Pellow Reader" Escape
wait_gone "$copy"
expect_kept "$install/Uninstall.exe" "$common_menu/Pellow Reader.lnk"

echo "== answered Yes, then OK"
: > "$S/boxes"
(cd "$S" && "$install/Uninstall.exe")
expect_eq "starting copy's exit code" $? 3
copy=$(find "$TMPDIR" -name 'pel*.exe' -type f)
expect_kept "$copy"
answer_dialog "Uninstall Pellow Reader" Return
# The success box comes once the work is done.
i=0; while [ "$(grep -c successfully "$S/boxes")" -eq 0 ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
expect_gone "$install" "$common_menu" "$quick_launch/Pellow Reader.lnk"
expect_registry_cleaned
answer_dialog "Uninstall Pellow Reader" Return
wait_gone "$copy"
expect_eq "boxes" "$(boxes)" "$box_confirm
$box_success"
expect_eq "plug-in uninstaller's arguments" "$(cat "$S/vellumex.args" 2>/dev/null)" "-p
$install/"

finish
