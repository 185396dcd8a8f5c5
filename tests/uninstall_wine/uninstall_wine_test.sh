#!/bin/bash
# The Windows uninstaller under Wine, its real boxes answered by xdotool: the
# reader is installed in a folder with blanks, its keys seeded in Wine's
# registry and its links put in Wine's special folders. Started from the
# install folder, the program hands over to a copy in Wine's temporary
# folder, which asks and does the work; the command shell deletes the copy.
# Needs a display (Xvfb).
#   uninstall_wine_test.sh UNINSTALL VELLUMEX READER_STANDIN wine-run ARCH PREFIX
set -u
UNINSTALL=$(realpath "$1") VELLUMEX=$(realpath "$2") READER=$(realpath "$3")
shift 3
wine=("$@")
arch=$2 prefix=$3
. "$(dirname "$0")/../uninstall/fixture.sh"
. "$(dirname "$0")/../../cmake/wine-env"
work=$(mktemp -d /tmp/uninstall-wine.XXXXXX)
trap 'rm -rf "$work"' EXIT

win_path() { printf 'Z:%s' "$1" | tr / '\\'; }
# wait_for CONDITION...: up to 30 s until the command succeeds.
wait_for() { for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done; return 1; }
# answer_box KEY: presses KEY in the visible box of the uninstaller.
answer_box() {
  local box
  box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Uninstall Pellow Reader$' 2>/dev/null | head -n 1)
  [ -n "$box" ] || { fail "no box \"Uninstall Pellow Reader\""; return 1; }
  xdotool windowfocus --sync "$box" key "$1"
  wait_for eval '! xdotool search --onlyvisible --name "^Uninstall Pellow Reader\$" >/dev/null 2>&1' ||
    fail "the box did not close"
}
copies() { find "$prefix/drive_c/users" -iname 'pel*.exe' 2>/dev/null; }
no_copies() { [ -z "$(copies)" ]; }

user=$(ls "$prefix/drive_c/users" | grep -vx Public | head -n 1)
install="$work/Program Files/Pellow Reader"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Pellow Reader"
desktop="$prefix/drive_c/users/Public/Desktop"
quick_launch="$prefix/drive_c/users/$user/AppData/Roaming/Microsoft/Internet Explorer/Quick Launch"
export VELLUMEX_RECORD
VELLUMEX_RECORD=$(win_path "$work/vellumex.cmdline")

install_reader() {
  mkdir -p "$install" "$menu" "$desktop" "$quick_launch"
  (IFS='|'; for f in $reader_files; do echo "$f" > "$install/$f"; done)
  cp "$UNINSTALL" "$install/Uninstall.exe"
  cp "$VELLUMEX" "$install/Vellumex.exe"
  touch "$menu/Pellow Reader.lnk" "$menu/Pellow Library.lnk" "$menu/Uninstall.lnk"
  for folder in "$desktop" "$quick_launch"; do
    touch "$folder/Pellow Reader.lnk" "$folder/Pellow Library.lnk"
  done
}

seed_registry() {
  local root key
  {
    echo REGEDIT4
    for root in HKEY_LOCAL_MACHINE HKEY_CURRENT_USER; do
      while IFS= read -r key; do
        printf '\n[%s\\%s\\Deeper]\n"Seeded"="yes"\n' "$root" "$key"
      done <<< "$reader_trees"
      printf '\n[%s\\Software\\Pellow Software\\Other Product]\n"Keep"="yes"\n' "$root"
    done
    printf '\n[HKEY_LOCAL_MACHINE\\Software\\Pellow Software\\Pellow Reader]\n'
    printf '"InstallPath"="%s\\\\"\n"isplugin"="1"\n' "$(reg_escape "$(win_path "$install")")"
    printf '"strdocument"="OldViewer.Document"\n"strCLSID"="{11111111-2222-3333-4444-555555555555}"\n'
    printf '\n[HKEY_CURRENT_USER\\Software\\Pellow Software\\Pellow Reader]\n"strProgid"="OldViewer.Progid"\n'
    printf '\n[HKEY_LOCAL_MACHINE\\Software\\Classes\\.pdf]\n@="PellowReader.Document"\n'
  } > "$work/seed.reg"
  "${wine[@]}" reg import "$(win_path "$work/seed.reg")" >/dev/null 2>&1 || fail "reg import failed"
}
reg_has() { "${wine[@]}" reg query "$1" >/dev/null 2>&1; }
reg_value() { "${wine[@]}" reg query "$1" "${@:2}" 2>/dev/null | tr -d '\r' | awk -F'    ' 'NF >= 4 { print $4 }'; }

start_uninstall() {
  local code=0
  (cd "$work" && "${wine[@]}" "$install/Uninstall.exe") || code=$?
  expect_eq "starting copy's exit code" "$code" 3
  wait_for eval '[ -n "$(copies)" ]' || fail "no copy in the temporary folder"
}

install_reader
seed_registry

echo "== answered No: nothing changes, the copy is deleted"
start_uninstall
answer_box n
wait_for no_copies || fail "copy not deleted: $(copies)"
expect_kept "$install/Uninstall.exe" "$install/Pellow Reader.exe" "$menu/Uninstall.lnk"
reg_has 'HKLM\Software\Pellow Software\Pellow Reader' || fail "reader's key removed after No"

echo "== reader running: in-use box, exit 4, the copy stays"
cp "$READER" "$install/Pellow Reader.exe"
"${wine[@]}" "$install/Pellow Reader.exe" &
reader=$!
timeout 30 xdotool search --sync --onlyvisible --name '^PDF Reader$' >/dev/null 2>&1 || fail "reader stand-in not up"
start_uninstall
answer_box Return
answer_box Return
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^PDF Reader$' | head -n 1)" key Return
wait "$reader"
# The prefix's server ends once every Wine program has: the copy, and any
# shell it may have started to delete itself.
timeout 60 "$WINESERVER" -w || fail "Wine programs still run 60 s after exit 4"
expect_eq "copies left after exit 4" "$(copies | grep -c .)" 1
expect_kept "$install/Pellow Reader.exe" "$install/Pellow Library.exe" "$install/PellowCtrls.dll"
rm -f "$(copies)"

echo "== answered Yes: the reader goes, the copy deletes itself"
start_uninstall
answer_box Return
wait_for eval '[ ! -e "$install" ]' || fail "install folder still there: $(ls "$install" 2>&1)"
answer_box Return
wait_for no_copies || fail "copy not deleted: $(copies)"
expect_gone "$menu" "$desktop/Pellow Reader.lnk" "$desktop/Pellow Library.lnk" \
  "$quick_launch/Pellow Reader.lnk" "$quick_launch/Pellow Library.lnk"
expect_eq "plug-in uninstaller's command line" "$(cat "$work/vellumex.cmdline" 2>/dev/null)" \
  "$(win_path "$install")\\Vellumex.exe -p $(win_path "$install")\\"
for root in HKLM HKCU; do
  while IFS= read -r key; do
    ! reg_has "$root\\$key" || fail "left: $root\\$key"
  done <<< "$reader_trees"
  reg_has "$root\\Software\\Pellow Software\\Other Product" || fail "$root neighbour removed"
done
expect_eq ".pdf class" "$(reg_value 'HKLM\Software\Classes\.pdf' /ve)" OldViewer.Document

finish
