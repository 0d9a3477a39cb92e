#!/usr/bin/env bash
# The window as a screen reader reads it: over the real AT-SPI bus, on a
# private X server, in a D-Bus session of its own. accessibility_bus_test.py
# reads the fields' names, descriptions and relations, pastes Base64 into
# field 1, hears the link box change, presses Tab until the hint has the
# focus and Enter, sees field 1 decoded, and reads a long one-line result
# as its text, without the breaks between the pieces it is shown in.
# Usage: accessibility_bus_test.sh VARNELO SOURCE_DIR
# Exits with 77 (skipped) where no X server can start. A failure prints one
# line that says what failed.
set -uo pipefail
window=$1 source_dir=$2

for tool in dbus-run-session xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is not installed (scripts/setup installs it)"; exit 1; }
done
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x $launcher ]] || { echo "FAILED: $launcher is missing (at-spi2-core; scripts/setup installs it)"; exit 1; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "FAILED: pyatspi is missing (python3-pyatspi; scripts/setup installs it)"; exit 1; }

# A session bus of the test's own, which the accessibility bus registers on.
if [[ -z ${VARNELO_OWN_SESSION_BUS:-} ]]; then
  VARNELO_OWN_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon\[' >&2)
fi

# shellcheck source=../../scripts/lib/window_session.sh
source "$source_dir/scripts/lib/window_session.sh"
launcher_pid=""
finish() {
  end_session
  [[ -n $launcher_pid ]] && kill "$launcher_pid" 2>/dev/null
  wait 2>/dev/null
}
trap finish EXIT

if ! start_display; then
  echo "SKIPPED: Xvfb cannot start here, so the window cannot be tested."
  exit 77
fi
"$launcher" --launch-immediately >/dev/null 2>&1 &
launcher_pid=$!
bus_up() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; }
wait_for 10 bus_up || { echo "FAILED: the accessibility bus did not start"; exit 1; }

start_window "$window" "$source_dir/registry/field_registry.cpp" env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ||
  { echo "FAILED: the window did not start"; exit 1; }
/usr/bin/python3 "$source_dir/tests/app/accessibility_bus_test.py" "$WINDOW_ID"
