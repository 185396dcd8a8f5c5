# Shared set-up of the uninstaller's end-to-end tests: a sandbox with its own
# HOME, XDG folders, TMPDIR and registry store, the reader installed in it,
# and checks. Sourced by the test scripts; $UNINSTALL is the built program.

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_gone() { for f in "$@"; do [ ! -e "$f" ] && [ ! -L "$f" ] || fail "still there: $f"; done; }
expect_kept() { for f in "$@"; do [ -e "$f" ] || fail "missing: $f"; done; }
expect_eq() { [ "$2" = "$3" ] || fail "$1: expected [$3], got [$2]"; }

reader_files="Pellow Reader.exe|Pellow Library.exe|Uninstall.exe|PellowCtrls.dll|plpdfdll5.dll|plpdfcjk.bin|plpdfext1.dll"

# The fifteen trees the reader leaves in each root, as its installer wrote them.
reader_trees='SOFTWARE\Classes\CLSID\{6F3A9C21-57D4-4B8E-9E10-3C7B52D0A4E8}
SOFTWARE\Classes\Pellow Reader.Document
SOFTWARE\Classes\PellowReader.Document
SOFTWARE\Classes\Applications\PELLOW~1.EXE
Software\Local AppWizard-Generated Applications\Pellow Reader\BookmarkFont
Software\Local AppWizard-Generated Applications\Pellow Reader\ChildFrame
Software\Local AppWizard-Generated Applications\Pellow Reader\MainFrame
Software\Local AppWizard-Generated Applications\Pellow Reader\Recent File List
Software\Local AppWizard-Generated Applications\Pellow Reader\Settings
Software\Local AppWizard-Generated Applications\Pellow Reader
Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Start Menu\Programs\Pellow Reader
SOFTWARE\Microsoft\Windows\CurrentVersion\App Management\ARPCache\Pellow Reader
Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellow Reader
Software\Pellow Software\Pellow Reader'

# new_sandbox: a fresh sandbox in $S; exports the environment the program sees.
new_sandbox() {
  S=$(mktemp -d "${WORK:-/tmp}/uninstall-e2e.XXXXXX")
  export HOME="$S/home" XDG_DATA_HOME="$S/home/.local/share" XDG_CONFIG_HOME="$S/home/.config"
  export XDG_DATA_DIRS="$S/system/share:/usr/share" TMPDIR="$S/tmp" REGISTRY_FILE="$S/registry.reg"
  export ORB_MESSAGE_BOX_LOG="$S/boxes"
  unset ORB_MESSAGE_BOX_ANSWERS
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$TMPDIR" "$S/system/share"
  printf 'XDG_DESKTOP_DIR="$HOME/Schreibtisch"\n' > "$XDG_CONFIG_HOME/user-dirs.dirs"
  user_menu="$XDG_DATA_HOME/applications/Pellow Reader"
  common_menu="$S/system/share/applications/Pellow Reader"
  user_desktop="$HOME/Schreibtisch"
  common_desktop="$S/system/share/Desktop"
  quick_launch="$XDG_CONFIG_HOME/Microsoft/Internet Explorer/Quick Launch"
  install="$S/Program Files/Pellow Reader"
}

# install_reader: the seven files, a plug-in uninstaller that records its
# arguments and environment, and the links in both the users' and the common
# folders.
install_reader() {
  mkdir -p "$install" "$user_menu" "$common_menu" "$user_desktop" "$common_desktop" "$quick_launch"
  (IFS='|'; for f in $reader_files; do echo "$f" > "$install/$f"; done)
  rm "$install/Uninstall.exe"
  cp "$UNINSTALL" "$install/Uninstall.exe"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/vellumex.args"\nenv > "%s/vellumex.env"\n' "$S" "$S" \
    > "$install/Vellumex.exe"
  chmod +x "$install/Vellumex.exe"
  for menu in "$user_menu" "$common_menu"; do
    touch "$menu/Pellow Reader.lnk" "$menu/Pellow Library.lnk" "$menu/Uninstall.lnk"
  done
  for folder in "$user_desktop" "$common_desktop" "$quick_launch"; do
    touch "$folder/Pellow Reader.lnk" "$folder/Pellow Library.lnk"
  done
}

# reg_escape TEXT: TEXT as a quoted REGEDIT4 string body.
reg_escape() { printf '%s' "$1" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g'; }

# seed_registry ROOT INSTALL_PATH ISPLUGIN [ROOT2 PATH2 PLUGIN2]: the reader's
# key with its saved association values, and every tree in both roots, each
# with a value and a subkey of its own.
seed_registry() {
  {
    echo REGEDIT4
    for root in HKEY_LOCAL_MACHINE HKEY_CURRENT_USER; do
      echo "$reader_trees" | while IFS= read -r key; do
        printf '\n[%s\\%s]\n"Seeded"="yes"\n' "$root" "$key"
        printf '\n[%s\\%s\\Deeper\\Deepest]\n"Leaf"=dword:00000001\n' "$root" "$key"
      done
      printf '\n[%s\\Software\\Pellow Software\\Other Product]\n"Keep"="yes"\n' "$root"
    done
    while [ $# -ge 3 ]; do
      printf '\n[%s\\Software\\Pellow Software\\Pellow Reader]\n' "$1"
      printf '"InstallPath"="%s"\n"isplugin"="%s"\n' "$(reg_escape "$2")" "$(reg_escape "$3")"
      shift 3
    done
    printf '\n[HKEY_LOCAL_MACHINE\\Software\\Pellow Software\\Pellow Reader]\n'
    printf '"strdocument"="OldViewer.Document"\n"strCLSID"="{11111111-2222-3333-4444-555555555555}"\n'
    printf '\n[HKEY_CURRENT_USER\\Software\\Pellow Software\\Pellow Reader]\n"strProgid"="OldViewer.Progid"\n'
    printf '\n[HKEY_LOCAL_MACHINE\\Software\\Classes\\.pdf]\n@="PellowReader.Document"\n'
  } > "$REGISTRY_FILE"
}

# reg_section KEY: the lines of KEY's section in the store (case ignored).
reg_section() {
  KEY="[$1]" awk 'BEGIN { k = tolower(ENVIRON["KEY"]) }
    /^\[/ { inside = (tolower($0) == k); next }
    inside && NF' "$REGISTRY_FILE"
}
reg_has_key() { grep -qiFx "[$1]" "$REGISTRY_FILE"; }

# expect_registry_cleaned: no tree in either root, parents and neighbours
# kept, the association put back.
expect_registry_cleaned() {
  if grep -qiE '^\[HKEY_[A-Z_]+\\(software\\classes\\(clsid\\\{6f3a|pellow ?reader|applications\\pellow)|software\\local appwizard-generated applications\\pellow reader|.*\\(menuorder|arpcache|uninstall)\\.*pellow reader|software\\pellow software\\pellow reader)' "$REGISTRY_FILE"; then
    fail "reader keys left: $(grep -iE 'pellow ?reader|6f3a|pellow~1' "$REGISTRY_FILE" | grep '^\[' | head -3)"
  fi
  for root in HKEY_LOCAL_MACHINE HKEY_CURRENT_USER; do
    reg_has_key "$root\\Software\\Pellow Software" || fail "$root parent Pellow Software removed"
    reg_has_key "$root\\Software\\Local AppWizard-Generated Applications" ||
      fail "$root parent AppWizard key removed"
    reg_has_key "$root\\Software\\Pellow Software\\Other Product" || fail "$root neighbour removed"
  done
  expect_eq ".pdf class" "$(reg_section 'HKEY_LOCAL_MACHINE\Software\Classes\.pdf')" \
    '@="OldViewer.Document"'
  expect_eq "PDF CLSID" \
    "$(reg_section 'HKEY_LOCAL_MACHINE\SOFTWARE\Classes\MIME\Database\Content Type\application/pdf')" \
    '"CLSID"="{11111111-2222-3333-4444-555555555555}"'
  expect_eq "Progid" \
    "$(reg_section 'HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\FileExts\.pdf')" \
    '"Progid"="OldViewer.Progid"'
}

# temporary_copy NAME: the program copied into the temporary folder, as the
# starting copy would leave it; prints its path.
temporary_copy() {
  cp "$UNINSTALL" "$TMPDIR/$1"
  echo "$TMPDIR/$1"
}

# run_copy PATH ANSWERS: runs PATH with scripted box answers; sets $code.
run_copy() {
  ORB_MESSAGE_BOX_ANSWERS="$2" "$1"
  code=$?
}

# wait_gone PATH: waits up to 10 s for the self-deletion of PATH.
wait_gone() {
  i=0
  while [ -e "$1" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  [ ! -e "$1" ] || fail "not deleted after the run: $1"
}

boxes() { cat "$S/boxes" 2>/dev/null; }
tab=$(printf '\t')
box_confirm="0x34${tab}Uninstall Pellow Reader${tab}Are you sure you want to uninstall Pellow Reader?"
box_reader_in_use="0x30${tab}Uninstall Pellow Reader${tab}Pellow Reader is being used, please exit and retry."
box_library_in_use="0x0${tab}${tab}Pellow Library is being used, please exit and retry."
box_success="0x30${tab}Uninstall Pellow Reader${tab}You have successfully removed Pellow Reader."
box_failed="0x10${tab}Uninstall Pellow Reader${tab}Pellow Reader cannot be uninstalled, and nothing has been removed: "

finish() {
  if [ $failures -eq 0 ]; then echo "all checks passed"; exit 0; fi
  echo "$failures checks failed" >&2
  exit 1
}
