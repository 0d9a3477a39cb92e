#!/usr/bin/env bash
# Installs Varnelo silently into a fresh Wine prefix, checks what the
# installer put where (the zip's files, the Start-menu entry, the entry in
# Add/Remove Programs), runs the installed programs, uninstalls silently and
# checks that nothing is left.
# Usage: installer_test.sh SETUP_EXE STAGE LINUX_CONVERT SOURCE_DIR
#   STAGE is the unpacked zip's folder: the files the installation must hold.
set -uo pipefail
setup=$1 stage=$2 linux_convert=$3 source_dir=$4
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SCREEN_SIZE=1920x1200
export WINEPREFIX
WINEPREFIX=$(mktemp -d)/prefix
cleanup() { wineserver -k 2>/dev/null; rm -rf "$(dirname "$WINEPREFIX")"; }
trap cleanup EXIT

passes=0 failures=0
check() {
  if "${@:2}"; then
    echo "ok: $1"
    passes=$((passes + 1))
  else
    echo "FAILED: $1"
    failures=$((failures + 1))
  fi
}

wineboot -i >/dev/null 2>&1
wineserver -w
installed=$WINEPREFIX/drive_c/Program\ Files/Varnelo
shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Varnelo.lnk
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnelo'
# The value of NAME under the uninstall key, or nothing.
registry_value() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }
version=$(sed -n 's/^project(varnelo VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")

wine "$setup" /S
status=$?
wineserver -w
check "the installer ends with status 0" test "$status" = 0
check "every file of the zip is installed, unchanged" \
  diff -r --exclude=uninstall.exe "$stage" "$installed"
check "the uninstaller is installed" test -f "$installed/uninstall.exe"
check "the Start menu has its entry" test -f "$shortcut"
check "Add/Remove Programs names Varnelo" test "$(registry_value DisplayName)" = Varnelo
check "Add/Remove Programs gives the version" test "$(registry_value DisplayVersion)" = "$version"
check "Add/Remove Programs gives the publisher" test "$(registry_value Publisher)" = "The Varnelo developers"

program='C:\Program Files\Varnelo'
encoded=$(wine "$program\\varnelo-convert.exe" encode 9 '中文 Varnelo')
check "the installed varnelo-convert.exe converts" test "$encoded" = "$("$linux_convert" encode 9 '中文 Varnelo')"
check "the installed varnelo.exe answers --version" \
  test "$(wine "$program\\varnelo.exe" --version | tr -d '\r')" = "varnelo $version"
# Wine's processes of the prefix must have ended: a new one then opens its
# windows on the session's X server, not on the display they started with.
wineserver -w
(
  source "$source_dir/scripts/lib/window_session.sh"
  trap end_session EXIT
  start_display && start_window "$installed/varnelo.exe" "$source_dir/registry/field_registry.cpp" \
    env QT_QPA_PLATFORM=windows wine || exit 1
  click_field 1 && xdotool key Escape
  wait_for 10 window_ended
) >/dev/null 2>&1
check "the installed varnelo.exe opens its window and closes on Esc" test $? = 0

wine "$installed/uninstall.exe" /S
status=$?
# The uninstaller runs on from a copy of itself: wait for every Wine process.
wineserver -w
check "the uninstaller ends with status 0" test "$status" = 0
check "the installation folder is gone" test ! -e "$installed"
check "the Start-menu entry is gone" test ! -e "$shortcut"
check "Add/Remove Programs no longer lists Varnelo" test -z "$(registry_value DisplayName)"

echo "installer: $passes passed, $failures failed"
((failures == 0))
