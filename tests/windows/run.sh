#!/usr/bin/env bash
# The Windows build's tests, under Wine (scripts/windows --test runs them):
#   1. the unit tests of everything below the window, and the window's
#      accessibility tests, cross-built;
#   2. varnelo-convert.exe against the Linux varnelo-convert, byte for byte,
#      on the command line's cases;
#   3. the window smoke test on varnelo.exe from the zip's folder, on a
#      private X server, and a picture of the window in docs/window-wine.png;
#   4. the installer: a silent install into a fresh Wine prefix, the
#      installed programs run, the silent uninstall leaves nothing behind.
# Usage: tests/windows/run.sh BUILD_DIR FOLDER SETUP_EXE
#   BUILD_DIR holds host/, cross/ and stage/FOLDER (the unpacked zip).
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
out=$(cd "$1" && pwd) folder=$2 setup=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
stage=$out/stage/$folder
host=$out/host

# Wine's window is wider than the X one: a larger screen keeps it all on it.
export SCREEN_SIZE=1920x1200
# Quiet Wine, without the prompts for its .NET and HTML engines.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=$out/wine
if [[ ! -d $WINEPREFIX ]]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

failures=0
part() { echo; echo "-- $*"; }
failed() { echo "FAILED: $*"; failures=$((failures + 1)); }

part "Unit tests under Wine"
# The tests find the DLLs in the zip's folder, and the dictionaries beside them.
# Under load Wine now and then ends a program it has just started, at once
# and with no output: a test that fails runs a second time, and fails only
# if it fails again.
# The window's accessibility tests show the window: the tests run on a
# private X server.
(
  source "$source_dir/scripts/lib/window_session.sh"
  trap end_session EXIT
  start_display || exit 1
  WINEPATH=$(winepath -w "$stage") ctest --test-dir "$out/cross" --output-on-failure --timeout 300 \
    --repeat until-pass:2
) || failed "unit tests"

part "varnelo-convert.exe against Linux"
"$source_dir/tests/windows/compare_convert.sh" "$host/tests/print_convert_cases" \
  "$host/varnelo-convert" "$stage/varnelo-convert.exe" || failed "varnelo-convert.exe's results"

part "varnelo-convert.exe as a Windows user types its arguments"
# Chinese keys stay keys with --raw; only TEXT becomes code page 936 bytes.
got=$(wine "$stage/varnelo-convert.exe" --raw -n encode 十六进制 中 2>&1)
[[ $got == E4B8AD ]] || failed "--raw -n encode 十六进制 中 gave '$got', not E4B8AD"
got=$(wine "$stage/varnelo-convert.exe" --raw -n decode 字节集 '{214,208}' 2>&1 | od -An -tx1 | tr -d ' \n')
[[ $got == d6d0 ]] || failed "--raw -n decode 字节集 {214,208} gave bytes '$got', not d6 d0"

part "Window smoke test on varnelo.exe"
# Qt's platform on Windows is its own; the session's xcb would not load.
wine_launcher=(env QT_QPA_PLATFORM=windows wine)
# The programs above ran without a display or on one that has ended, and a
# Wine server they leave behind keeps their desktop for a few seconds: a
# window started meanwhile never reaches the X server. Wait for it to end.
wineserver -w
bash "$source_dir/tests/app/window_smoke_test.sh" "$stage/varnelo.exe" "$host/varnelo-convert" \
  "$source_dir" "${wine_launcher[@]}" || failed "window smoke test"

part "Picture of the window"
(
  source "$source_dir/scripts/lib/window_session.sh"
  trap end_session EXIT
  start_display && start_window "$stage/varnelo.exe" "$source_dir/registry/field_registry.cpp" \
    "${wine_launcher[@]}" || exit 1
  echo "the window showed its title $WINDOW_START_MS ms after the start"
  enter_text 1 '中文 Varnelo' 2>/dev/null || exit 1
  xdotool key End
  save_window_picture "$source_dir/docs/window-wine.png"
  echo "wrote docs/window-wine.png"
) || failed "picture of the window"

part "Installer"
"$source_dir/tests/windows/installer_test.sh" "$setup" "$stage" "$host/varnelo-convert" "$source_dir" ||
  failed "installer"

echo
if ((failures)); then
  echo "Windows tests: $failures part(s) failed"
  exit 1
fi
echo "Windows tests: all passed"
