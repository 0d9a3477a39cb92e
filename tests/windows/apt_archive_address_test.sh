#!/usr/bin/env bash
# The mirror the Windows build takes Debian's sources from: read from apt's
# one-line and deb822 lists alike; where none names the archive the build
# stops with one line that says so, and a machine without
# /etc/apt/sources.list but with a deb822 list still builds.
set -uo pipefail
# shellcheck source=../../scripts/lib/windows_libraries.sh
source "$(dirname "$0")/../../scripts/lib/windows_libraries.sh"
etc=$(mktemp -d)
trap 'rm -rf "$etc"' EXIT
passes=0 failures=0
check() {
  local what=$1 got=$2 want=$3
  if [[ $got == "$want" ]]; then
    passes=$((passes + 1))
  else
    echo "FAILED: $what: '$got', not '$want'"
    failures=$((failures + 1))
  fi
}

mkdir -p "$etc/sources.list.d"
check "no sources at all" "$(apt_archive_address debian "$etc")" ""

cat >"$etc/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main

Types: deb
URIs: http://mirror.example/debian-security/
Suites: bookworm-security
Components: main
SOURCES
check "deb822 only: the archive" "$(apt_archive_address debian "$etc")" "http://mirror.example/debian"
check "deb822 only: security" "$(apt_archive_address debian-security "$etc")" "http://mirror.example/debian-security"
write_source_list "$etc/out.list" "$etc"
check "deb822 only: the source list" "$(cat "$etc/out.list")" \
  "deb-src http://mirror.example/debian bookworm main
deb-src http://mirror.example/debian-security bookworm-security main"

rm "$etc/sources.list.d/debian.sources"
echo "deb http://other.example/debian bookworm main" >"$etc/sources.list"
check "one-line only" "$(apt_archive_address debian "$etc")" "http://other.example/debian"
check "one-line, archive not named" "$(apt_archive_address debian-security "$etc")" ""
write_source_list "$etc/out.list" "$etc"
check "no security archive: the archive alone" "$(cat "$etc/out.list")" "deb-src http://other.example/debian bookworm main"

echo "deb http://other.example/ubuntu jammy main" >"$etc/sources.list"
rm -f "$etc/out.list"
message=$(write_source_list "$etc/out.list" "$etc" 2>&1)
check "no archive named: the status" "$?" "1"
check "no archive named: the message" "$message" \
  "apt's sources name no Debian archive: the library sources cannot be fetched"
check "no archive named: no list written" "$([[ -e $etc/out.list ]] && echo written)" ""

echo "$passes passed, $failures failed"
((failures == 0))
