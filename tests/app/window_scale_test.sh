#!/usr/bin/env bash
# Starts the real window on private X servers of 1366x768 and 1920x1080
# pixels with a task bar along the bottom, at each scale (QT_SCALE_FACTOR) of
# 1, 1.25, 1.5, 1.75 and 2, takes a picture of the screen and checks that the
# window, its eighteen fields and its link box all show on it, above the task
# bar, at a size the user cannot change.
# Usage: window_scale_test.sh VARNELO SOURCE_DIR PICTURE_DIR
# Writes PICTURE_DIR/window-SIZE-at-SCALE.png. Exits with 77 (skipped) where
# no X server can start.
set -uo pipefail
window=$1 source_dir=$2 pictures=$3
# shellcheck source=../../scripts/lib/window_session.sh
source "$source_dir/scripts/lib/window_session.sh"
trap end_session EXIT
registry=$source_dir/registry/field_registry.cpp
for tool in xdotool xprop xwd xwdtopnm pamcut pamsumm; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup installs it)"; exit 1; }
done
mkdir -p "$pictures"

# The full client size, the frame the window leaves room for (left, top,
# right, bottom) and every rectangle to check, "name x y width height", read
# from the source: the eighteen fields and the link box.
client_width=$(sed -n 's/.*CLIENT_WIDTH = \([0-9]*\);.*/\1/p' "$source_dir/registry/field_registry.h")
client_height=$(sed -n 's/.*CLIENT_HEIGHT = \([0-9]*\);.*/\1/p' "$source_dir/registry/field_registry.h")
read -r frame_left frame_top frame_right frame_bottom <<<"$(sed -n \
  's/.*ESTIMATED_FRAME{\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)}.*/\1 \2 \3 \4/p' \
  "$source_dir/app/window/window_scale.h")"
rectangles=$(sed -n 's/.*"编辑框\([0-9]*\)", *{\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)}.*/field_\1 \2 \3 \4 \5/p' "$registry"
  sed -n 's/.*LINK_BOX_GEOMETRY{\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)}.*/link_box \1 \2 \3 \4/p' \
    "$source_dir/registry/field_registry.h")
if [[ -z $client_width || -z $client_height || -z $frame_bottom || $(grep -c field_ <<<"$rectangles") != 18 ||
  $rectangles != *link_box* ]]; then
  echo "FAILED: the client size, the frame, the eighteen fields and the link box are not all in the source"
  exit 1
fi

TASK_BAR=40 # device pixels
failures=0
fail() {
  echo "FAILED: $case_name: $*"
  failures=$((failures + 1))
}

# The mean and the least of the samples of a rectangle of the screen's picture.
mean_of() { pamcut -left "$1" -top "$2" -width "$3" -height "$4" "$SESSION_DIR/screen.pnm" | pamsumm -mean -brief; }
least_of() { pamcut -left "$1" -top "$2" -width "$3" -height "$4" "$SESSION_DIR/screen.pnm" | pamsumm -min -brief; }

# The factor the window's sizes are scaled by on a work area of so many
# device pixels at a scale: the largest at which the client area and the
# frame it leaves room for fit the area in the desktop's scaled pixels, at
# most 1 and at least a quarter. Worked out from the screen, not read off the
# window: a window of a wrong size fails.
expected_factor() {  # work_width work_height scale
  awk -v w="$1" -v h="$2" -v s="$3" -v cw="$client_width" -v ch="$client_height" \
    -v fw=$((frame_left + frame_right)) -v fh=$((frame_top + frame_bottom)) 'BEGIN {
      f = ((w / s) - fw) / cw; g = ((h / s) - fh) / ch; if (g < f) f = g
      if (f > 1) f = 1; if (f < 0.25) f = 0.25; print f }'
}

# Checks the window now on the screen; SCREEN_WIDTH and WORK_HEIGHT in device
# pixels, SCALE the desktop's. Xvfb runs no window manager, so the window has
# no frame there: its client area is what must lie on the screen.
check_window() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WINDOW_ID")"
  echo "$case_name: window ${WIDTH}x$HEIGHT at $X,$Y (device pixels)"
  local factor want_width want_height
  factor=$(expected_factor "$SCREEN_WIDTH" "$WORK_HEIGHT" "$SCALE")
  read -r want_width want_height <<<"$(awk -v f="$factor" -v s="$SCALE" -v cw="$client_width" -v ch="$client_height" \
    'BEGIN { printf "%d %d\n", int(cw * f + 1e-6) * s, int(ch * f + 1e-6) * s }')"
  # Qt rounds logical pixels to device pixels its own way: a pixel or two either way.
  if ((WIDTH < want_width - 2 || WIDTH > want_width + 2 || HEIGHT < want_height - 2 || HEIGHT > want_height + 2)); then
    fail "the window is ${WIDTH}x$HEIGHT, want ${want_width}x$want_height (factor $factor at scale $SCALE)"
  fi
  if ((X < 0 || Y < 0 || X + WIDTH > SCREEN_WIDTH || Y + HEIGHT > WORK_HEIGHT)); then
    fail "the window ${WIDTH}x$HEIGHT at $X,$Y is not all on the ${SCREEN_WIDTH}x$WORK_HEIGHT above the task bar"
    return
  fi
  local hints
  hints=$(xprop -id "$WINDOW_ID" WM_NORMAL_HINTS)
  if [[ $hints != *"minimum size: $WIDTH by $HEIGHT"* || $hints != *"maximum size: $WIDTH by $HEIGHT"* ]]; then
    fail "the window's size is not fixed at ${WIDTH}x$HEIGHT: $(tr '\n\t' '  ' <<<"$hints")"
  fi

  # The caret before field 1's first character: the link box tells what it is.
  # From here on, places in device pixels: the factor times the scale.
  local fx fy
  factor=$(awk -v f="$factor" -v s="$SCALE" 'BEGIN { print f * s }')
  read -r fx fy <<<"$(awk -v f="$factor" '$1 == "field_1" { printf "%d %d\n", ($2 + 20) * f, ($3 + 10) * f }' <<<"$rectangles")"
  xdotool mousemove $((X + fx)) $((Y + fy)) click 1
  xdotool key --clearmodifiers ctrl+Home
  sleep 0.3
  WINDOW_ID=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p') \
    save_window_picture "$pictures/window-$case_name.png"
  pngtopnm "$pictures/window-$case_name.png" | ppmtopgm >"$SESSION_DIR/screen.pnm"

  # Each field's lower part (below its text, inside its frame) is white; the
  # link box holds dark text. Both in device pixels, scaled as the window was.
  local name x y w h left top width height mean least
  while read -r name x y w h; do
    read -r left top width height <<<"$(awk -v f="$factor" -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v name="$name" \
      -v X="$X" -v Y="$Y" 'BEGIN {
        if (name == "link_box") printf "%d %d %d %d\n", X + x * f, Y + y * f, w * f, h * f
        else printf "%d %d %d %d\n", X + (x + 0.1 * w) * f, Y + (y + 0.6 * h) * f, 0.8 * w * f, 0.25 * h * f }')"
    if ((left < 0 || top < 0 || left + width > SCREEN_WIDTH || top + height > WORK_HEIGHT)); then
      fail "${name/_/ } (${width}x$height at $left,$top) is not all on the screen above the task bar"
    elif [[ $name == link_box ]]; then
      least=$(least_of "$left" "$top" "$width" "$height")
      ((least < 100)) || fail "the link box (${width}x$height at $left,$top) shows no text: its darkest grey is $least"
    else
      mean=$(mean_of "$left" "$top" "$width" "$height")
      awk -v mean="$mean" 'BEGIN { exit !(mean >= 250) }' || fail "${name/_/ } (${width}x$height at $left,$top) is not white where it should be: mean grey $mean"
    fi
  done <<<"$rectangles"
}

for size in 1366x768 1920x1080; do
  if ! SCREEN_SIZE=$size start_display; then
    echo "SKIPPED: Xvfb cannot start here, so the window cannot be tested."
    exit 77
  fi
  SCREEN_WIDTH=${size%x*} WORK_HEIGHT=$((${size#*x} - TASK_BAR))
  # What a desktop's task bar leaves of the screen, as window managers tell it.
  xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0,0,$SCREEN_WIDTH,$WORK_HEIGHT"
  for scale in 1 1.25 1.5 1.75 2; do
    case_name=$size-at-$scale SCALE=$scale
    if start_window "$window" "$registry" env QT_SCALE_FACTOR="$scale"; then
      check_window
    else
      fail "the window did not start"
    fi
    kill "$WINDOW_PID" 2>/dev/null
    wait "$WINDOW_PID" 2>/dev/null
    WINDOW_PID=""
  done
  end_session
done

echo "window scales: $failures failed"
((failures == 0))
