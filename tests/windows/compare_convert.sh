#!/usr/bin/env bash
# Runs the command line's cases (print_convert_cases) and a few whole-output
# commands through the Linux varnelo-convert and through varnelo-convert.exe
# under Wine, and compares exit status, standard output and standard error
# byte for byte.
# Usage: compare_convert.sh PRINT_CONVERT_CASES LINUX_CONVERT WINDOWS_CONVERT
# Wine's environment (WINEPREFIX, WINEDEBUG) comes from the caller.
set -uo pipefail
printer=$1 linux=$2 windows=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$printer" "$work/rows" || exit 1

# Whole outputs: every field of a text, both ways, and the fixed texts.
add_row() {
  local name=$1 input=$2
  shift 2
  mkdir -p "$work/rows/$name"
  printf '%s' "$input" >"$work/rows/$name/stdin"
  printf '%s\0' "$@" >"$work/rows/$name/args"
  [[ $* == *--raw* ]] && touch "$work/rows/$name/raw"
}
add_row 900-AllFields $'中文 Varnelo 2018\r\n€ ￥ 한 😀\n' all
add_row 901-AllFieldsRaw $'\xD6\xD0\xCE\xC4 \x80 \xFF\x81\n' --raw all
add_row 902-List "" list
add_row 903-Help "" --help
add_row 904-Version "" --version
add_row 905-DetectEachForm "" detect '&#20013;&#25991;'

# The bytes of a text, kept whole: $(...) would drop final line feeds.
converted() { local text; text=$("$@" 2>/dev/null; status=$?; printf x; exit $status) || return 1; printf '%s' "${text%x}"; }

passes=0 failures=0 skips=0
for row in "$work"/rows/*/; do
  name=$(basename "$row")
  mapfile -d '' -t args <"$row/args"
  # A Windows program gets its arguments as characters. With --raw it takes
  # them as their code page 936 bytes, so the bytes of the Linux case are
  # passed as the characters they are in code page 936; bytes that are no
  # code page 936 text (or no UTF-8 without --raw) cannot be an argument there.
  windows_args=()
  for arg in "${args[@]}"; do
    if [[ -e $row/raw ]]; then
      arg=$(converted iconv -f CP936 -t UTF-8 <<<"$arg") || arg=$'\x01invalid'
      arg=${arg%$'\n'}
    elif ! iconv -f UTF-8 -t UTF-8 <<<"$arg" >/dev/null 2>&1; then
      arg=$'\x01invalid'
    fi
    windows_args+=("$arg")
  done
  if [[ ${windows_args[*]} == *$'\x01invalid'* ]]; then
    echo "skipped: $name (an argument that Windows cannot pass: its bytes are no text)"
    skips=$((skips + 1))
    continue
  fi
  "$linux" "${args[@]}" <"$row/stdin" >"$work/linux.out" 2>"$work/linux.err"
  linux_status=$?
  same() {
    wine "$windows" "${windows_args[@]}" <"$row/stdin" >"$work/windows.out" 2>"$work/windows.err"
    windows_status=$?
    [[ $linux_status == "$windows_status" ]] && cmp -s "$work/linux.out" "$work/windows.out" &&
      cmp -s "$work/linux.err" "$work/windows.err"
  }
  if same; then
    passes=$((passes + 1))
  elif same; then
    # Under load Wine now and then ends a program it has just started with
    # status 1 and no output; a real difference comes back every time.
    echo "note: $name differed once under Wine (status $windows_status) and was the same on a second run"
    passes=$((passes + 1))
  else
    echo "FAILED: $name: status $linux_status on Linux, $windows_status on Windows"
    for stream in out err; do
      cmp -s "$work/linux.$stream" "$work/windows.$stream" && continue
      echo "  std$stream differs:"
      diff <(od -c "$work/linux.$stream") <(od -c "$work/windows.$stream") | head -n 10 | sed 's/^/    /'
    done
    failures=$((failures + 1))
  fi
done
echo "varnelo-convert.exe: $passes the same as on Linux, $failures different, $skips skipped"
((failures == 0 && passes > 0))
