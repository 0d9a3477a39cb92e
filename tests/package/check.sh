#!/usr/bin/env bash
# Checks the Debian package that scripts/package built in BUILD_DIR
# (build-package/ by default): unpacks it into a temporary root and runs the
# programs from there, validates the menu entry and the AppStream metainfo,
# runs lintian (errors and missing hardening fail), and drives the unpacked
# window with the Xvfb smoke test.
# Usage: tests/package/check.sh [BUILD_DIR]
set -uo pipefail
# The same behaviour whatever locale the caller has, or none.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/../.."
build=${1:-build-package}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package=$build/varnelo_${version}_$(dpkg --print-architecture).deb
[[ -n $version && -f $package ]] || { echo "FAILED: no package $package (run scripts/package)"; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root" || { echo "FAILED: dpkg-deb -x $package"; exit 1; }

passes=0 failures=0
pass() { echo "ok: $1"; passes=$((passes + 1)); }
fail() { echo "FAILED: $1"; failures=$((failures + 1)); }
check() {  # what, got, want
  if [[ $2 == "$3" ]]; then pass "$1"; else fail "$1: got '$2', want '$3'"; fi
}

usr=$root/usr
for file in bin/varnelo bin/varnelo-convert share/applications/varnelo.desktop \
    share/icons/hicolor/scalable/apps/varnelo.svg share/icons/hicolor/48x48/apps/varnelo.png \
    share/icons/hicolor/256x256/apps/varnelo.png share/man/man1/varnelo.1.gz \
    share/man/man1/varnelo-convert.1.gz share/metainfo/org.varnelo.varnelo.metainfo.xml \
    share/doc/varnelo/copyright share/doc/varnelo/changelog.gz; do
  [[ -s $usr/$file ]] || fail "the package lacks /usr/$file"
done
for size in 48 256; do
  check "the ${size} px icon is ${size} px" \
    "$(file -b "$usr/share/icons/hicolor/${size}x$size/apps/varnelo.png" | grep -o '[0-9]* x [0-9]*')" "$size x $size"
done

check "the unpacked varnelo-convert converts" "$("$usr/bin/varnelo-convert" encode base64 '中文')" "5Lit5paH"
check "the unpacked varnelo-convert reads the OpenCC dictionaries" \
  "$("$usr/bin/varnelo-convert" encode chinese '简体中文')" "簡體中文"
check "varnelo-convert --version" "$("$usr/bin/varnelo-convert" --version)" "varnelo-convert $version"
check "varnelo --version, without a display" "$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/varnelo" --version)" \
  "varnelo $version"
check "varnelo --help, without a display" \
  "$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/varnelo" --help | head -n 1)" "Usage: varnelo [Qt options]"

depends=$(dpkg-deb -f "$package" Depends)
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for needed in fonts-wqy-microhei libopencc1.1 libqt6widgets6 libicu72; do
  grep -qx -- "$needed" <<<"$depends_names" && pass "the package depends on $needed" ||
    fail "the package does not depend on $needed: $depends"
done

if desktop-file-validate "$usr/share/applications/varnelo.desktop" | grep -v ': hint: '; then
  fail "desktop-file-validate finds fault with varnelo.desktop"
else
  pass "desktop-file-validate accepts varnelo.desktop"
fi
metainfo=$usr/share/metainfo/org.varnelo.varnelo.metainfo.xml
if appstreamcli validate --no-net "$metainfo" >"$root/appstream.log" 2>&1; then
  pass "appstreamcli validate accepts the metainfo"
else
  fail "appstreamcli validate:"; cat "$root/appstream.log"
fi
grep -q "<release version=\"$version\"" "$metainfo" && pass "the metainfo names version $version" ||
  fail "the metainfo does not name version $version"

# Errors fail; warnings and the rest are shown.
if lintian --fail-on error --display-info "$package" >"$root/lintian.log" 2>&1; then
  pass "lintian finds no errors"
else
  fail "lintian finds errors"
fi
grep -v '^running with root privileges' "$root/lintian.log" | sed 's/^/  lintian: /'
# The programs are built with dpkg-buildflags' hardening: lintian finds
# fortified functions, a read-only relocation table bound at start, PIE.
if grep -E 'hardening-no-(fortify-functions|relro|bindnow|pie)' "$root/lintian.log"; then
  fail "lintian finds the programs without some hardening"
else
  pass "lintian finds the programs hardened"
fi

bash tests/app/window_smoke_test.sh "$usr/bin/varnelo" "$usr/bin/varnelo-convert" . >"$root/smoke.log" 2>&1
case $? in
  0) pass "the Xvfb smoke test passes on the unpacked varnelo" ;;
  77) echo "skipped: the Xvfb smoke test (no X server can start here)" ;;
  *) fail "the Xvfb smoke test on the unpacked varnelo:"; sed 's/^/  /' "$root/smoke.log" ;;
esac

echo "package: $passes passed, $failures failed"
((failures == 0))
