#!/usr/bin/env bash
# Types into the real window on a private X server, reads fields back through
# the clipboard and compares them with varnelo-convert's conversions of the
# same text.
# Usage: window_smoke_test.sh VARNELO VARNELO_CONVERT SOURCE_DIR [LAUNCHER...]
# LAUNCHER runs VARNELO (tests/windows/run.sh gives Wine). Exits with 77
# (skipped) where no X server can start.
set -uo pipefail
window=$1 convert=$2 source_dir=$3
launcher=("${@:4}")
# shellcheck source=../../scripts/lib/window_session.sh
source "$source_dir/scripts/lib/window_session.sh"
trap end_session EXIT

passes=0 failures=0
check() {
  local what=$1 got=$2 want=$3
  if [[ $got == "$want" ]]; then
    echo "ok: $what"
    passes=$((passes + 1))
  else
    echo "FAILED: $what"
    echo "  window:   '$got'"
    echo "  expected: '$want'"
    failures=$((failures + 1))
  fi
}

# A field text as the widgets show and copy it: each line break an LF.
as_shown() { printf '%s' "$1" | sed 's/\r$//' | tr '\r' '\n'; }

if ! start_display; then
  echo "SKIPPED: Xvfb cannot start here, so the window cannot be tested."
  exit 77
fi
for tool in xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup installs it)"; exit 1; }
done
start_window "$window" "$source_dir/registry/field_registry.cpp" "${launcher[@]}" || exit 1
echo "note: the window showed its title $WINDOW_START_MS ms after the start"

text='中文 Varnelo 2018'
if ! enter_text 1 "$text"; then
  echo "FAILED: entering '$text' into field 1"
  exit 1
fi
echo "ok: field 1 holds the Chinese and ASCII text entered"
passes=1

# Copying from a field means keys in it (a click, Ctrl+A, Ctrl+C) that change
# nothing there: they decode nothing, so field 1 still holds the typed text.
# Field 16's decode would not give it back (its form holds "?" for what its
# reading lacks): a decode there would show.
for field in 9 11 13 16 18; do
  encoded=$("$convert" -n encode "$field" "$text")
  want=$(as_shown "$encoded")
  check "field $field is 'encode $field' of field 1" "$(read_field "$field" "$want")" "$want"
  check "copying from field $field left field 1 as it was" "$(read_field 1 "$text")" "$text"
done

# Line breaks of every kind are bytes the user did not touch: the LF and the
# CR LF that a decode gave field 1 stay as they are when it is typed into.
type_into_field 9 "YQpiDQpj"
click_field 1 && xdotool key --clearmodifiers ctrl+End && xdotool type --clearmodifiers --delay 80 -- "x"
check "typing at the end of field 1 keeps the LF and the CR LF before it" "$(read_field 18 "610A620D0A6378")" \
  "610A620D0A6378"

# Typing into a converter field: field 1 follows.
for typed in "9 5Lit5paHIFZhcm5lbG8=" "13 %u4E2D%u6587%20Varnelo"; do
  field=${typed%% *} encoded=${typed#* }
  type_into_field "$field" "$encoded"
  want=$(as_shown "$("$convert" -n decode "$field" "$encoded")")
  check "field 1 follows typing into field $field" "$(read_field 1 "$want")" "$want"
done

# A 1 MB paste into field 1 starts a long refresh; it runs beside the window,
# which must answer meanwhile: here a copy of field 1's first line. The bound
# is generous, only a window frozen for the refresh misses it.
line='Varnelo 中国汉字 text, 编码 123'
big=$SESSION_DIR/paste-1mb.txt
line_bytes=$(printf '%s\n' "$line" | wc -c)
yes "$line" | head -n $(((1024 * 1024 + line_bytes - 1) / line_bytes)) >"$big"
if paste_file_into_field 1 "$big" && ms=$(time_first_line_copy 1 "$line" 10); then
  if window_busy; then
    echo "ok: window answered in $ms ms while the refresh ran"
  else
    echo "ok: window answered in $ms ms (the refresh had ended by then)"
  fi
  passes=$((passes + 1))
else
  echo "FAILED: the window did not answer within 10 s of a 1 MB paste into field 1"
  failures=$((failures + 1))
fi
# The window stays usable: a short text replaces the long one and its fields follow.
if enter_text 1 "$text"; then
  want=$(as_shown "$("$convert" -n encode 9 "$text")")
  check "after the 1 MB paste, field 9 follows a new text in field 1" "$(read_field 9 "$want")" "$want"
else
  echo "FAILED: entering '$text' into field 1 after the 1 MB paste"
  failures=$((failures + 1))
fi

# A middle-click paste raises no key, and still counts as an edit of field 1:
# a Tab into field 2 afterwards (whose release decodes field 2) keeps it.
# (Windows has no middle-click paste: not under a launcher such as Wine.)
if ((${#launcher[@]})); then
  echo "note: no middle-click paste under ${launcher[*]}"
elif enter_text 1 "abc"; then
  printf '%s' "中文测试" | xclip -i -selection primary >/dev/null 2>&1
  position=$(sed -n "s/.*\"编辑框1\", *{\([0-9]*\), *\([0-9]*\),.*/\1 \2/p" "$REGISTRY_SOURCE")
  read -r x y <<<"$position"
  # Right of the text on its line: the paste goes at the line's end.
  xdotool mousemove $((WINDOW_X + x + 300)) $((WINDOW_Y + y + 12)) click 2
  sleep 0.5
  xdotool key --clearmodifiers Tab
  want=$(as_shown "$("$convert" -n encode 18 "abc中文测试")")
  check "a middle-click paste into field 1 reaches field 18" "$(read_field 18 "$want")" "$want"
  check "and survives a Tab and a key in another field" "$(read_field 1 "abc中文测试")" "abc中文测试"
else
  echo "FAILED: entering 'abc' into field 1"
  failures=$((failures + 1))
fi

# Esc closes the window, and the program ends with status 0.
click_field 1 && xdotool key Escape
if wait_for 10 window_ended; then
  wait "$WINDOW_PID"
  check "Esc ends the program, with status 0" "$?" 0
  WINDOW_PID=""
else
  echo "FAILED: the program still runs 10 s after Esc"
  failures=$((failures + 1))
fi

echo "window: $passes passed, $failures failed"
((failures == 0))
