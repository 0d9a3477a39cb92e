# The libraries of the Windows build, cross-built with MinGW-w64 once and
# kept in $CACHE (scripts/windows sets it), each in a prefix named after its
# version and the toolchain file's hash: a prefix is complete once its
# ".complete" file exists. Sourced by scripts/windows.

QT_VERSION=6.4.2
QT_SOURCE_PACKAGE=qt6-base
QT_DEBIAN_VERSION=6.4.2+dfsg-10
ICU_VERSION=72.1
ICU_DEBIAN_VERSION=72.1-3+deb12u1
OPENCC_VERSION=1.1.8
GOOGLETEST_VERSION=1.12.1

JOBS=2  # the machine's two cores are shared: never more

# Copies the toolchain file into the cache under its hash: Qt's installed
# toolchain file refers to it by its absolute path, so it must stay put.
prepare_toolchain() {
  local hash
  hash=$(sha256sum cmake/mingw-w64.cmake | cut -c1-8)
  TOOLCHAIN_DIR=$CACHE/toolchain-$hash
  TOOLCHAIN=$TOOLCHAIN_DIR/mingw-w64.cmake
  KEY=$hash
  mkdir -p "$TOOLCHAIN_DIR"
  cp cmake/mingw-w64.cmake "$TOOLCHAIN"
  QT_PREFIX=$CACHE/qt-$QT_VERSION-$KEY
  ICU_PREFIX=$CACHE/icu-$ICU_VERSION-$KEY
  OPENCC_PREFIX=$CACHE/opencc-$OPENCC_VERSION-$KEY
  GOOGLETEST_PREFIX=$CACHE/googletest-$GOOGLETEST_VERSION-$KEY
}

# The first address of the Debian archive ARCHIVE (debian, debian-security)
# in apt's sources under ETC (/etc/apt), one-line (.list) and deb822
# (.sources) alike; nothing when none names it.
apt_archive_address() {
  local archive=$1 etc=${2:-/etc/apt} files=() file
  for file in "$etc/sources.list" "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
    [[ -f $file ]] && files+=("$file")
  done
  ((${#files[@]})) || return 0
  # sed, not head, takes the first: it reads on, so grep never meets a closed pipe.
  { grep -hoE "https?://[^ ]*/$archive/?( |\$)" "${files[@]}" || true; } | sed -n '1{s/ //g;s|/$||;p}'
}

# Writes to FILE the deb-src lines of the Debian mirror that apt's sources
# under ETC (/etc/apt) name, the security archive's too where they name one.
# Where they name no Debian archive it says so and fails: the sources come
# from the machine's own mirror or not at all.
write_source_list() {
  local file=$1 etc=${2:-/etc/apt} mirror security
  mirror=$(apt_archive_address debian "$etc")
  if [[ -z $mirror ]]; then
    echo "apt's sources name no Debian archive: the library sources cannot be fetched" >&2
    return 1
  fi
  security=$(apt_archive_address debian-security "$etc")
  {
    echo "deb-src $mirror bookworm main"
    [[ -z $security ]] || echo "deb-src $security bookworm-security main"
  } >"$file"
}

# Debian's source packages, through a private list with deb-src lines for
# the mirror the machine already uses, so that the system's lists stay as
# they are.
fetch_debian_source() {
  local package=$1 version=$2 directory=$3
  [[ -d $CACHE/src/$directory ]] && return 0
  local apt=$CACHE/src/apt
  mkdir -p "$apt/lists/partial"
  if [[ ! -f $apt/sources.list ]]; then
    write_source_list "$apt/sources.list.new" || { trap - ERR; exit 1; }
    mv "$apt/sources.list.new" "$apt/sources.list"
  fi
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=-
    -o "Dir::State::Lists=$apt/lists" -o APT::Sandbox::User=root)
  if [[ ! -f $apt/updated ]]; then
    apt-get "${options[@]}" update -qq >"$apt/update.log" 2>&1 ||
      build_failed "the source lists from $(cut -d' ' -f2 "$apt/sources.list" | tr '\n' ' ')" "$apt/update.log"
    touch "$apt/updated"
  fi
  (cd "$CACHE/src" && apt-get "${options[@]}" source --download-only -qq "$package=$version" &&
    dpkg-source -x "${package}_${version#*:}.dsc" "$directory") >"$CACHE/src/$package.log" 2>&1 ||
    build_failed "the source of $package $version" "$CACHE/src/$package.log"
}

# Shows the end of LOG, says in one line what failed and where the whole log
# is, and ends the script (that line is its last word).
build_failed() {
  local what=$1 log=$2
  tail -n 30 "$log" >&2
  echo "scripts/windows: $what failed; the whole log is $log" >&2
  trap - ERR
  exit 1
}

build_qt() {
  [[ -f $QT_PREFIX/.complete ]] && return 0
  fetch_debian_source "$QT_SOURCE_PACKAGE" "$QT_DEBIAN_VERSION" "qt6-base-$QT_VERSION"
  local build=$CACHE/build/qt-$KEY
  # Debian's Qt of the same version gives the host tools (moc, rcc, uic).
  # Only Core, Gui, Widgets (and Test) with the Windows platform plugin;
  # the third-party libraries are Qt's bundled ones. Without OpenGL and
  # Direct2D, the Windows plugin needs DirectWrite 3 off to link, and
  # Debian's repackaged source lacks the tablet headers it would want.
  cmake -S "$CACHE/src/qt6-base-$QT_VERSION" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$QT_PREFIX" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_system_jpeg=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON -DFEATURE_jpeg=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DINPUT_opengl=no \
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
    >"$build.log" 2>&1 || build_failed "configuring Qt" "$build.log"
  ninja -C "$build" -j "$JOBS" >>"$build.log" 2>&1 || build_failed "building Qt" "$build.log"
  ninja -C "$build" install >>"$build.log" 2>&1 || build_failed "installing Qt" "$build.log"
  touch "$QT_PREFIX/.complete"
}

# The ICU data items Varnelo's converters need, with the tables the legacy
# charset maps come from (and those they extend): everything else in ICU's
# 31 MB data file (locales, collation, time zones, break rules, the other
# converters) is left out.
ICU_KEPT_CONVERTERS='windows-936-2000|ibm-1386_P100-2001|gb18030|ibm-943_P15A-2003|ibm-943_P130-1999|euc-jp-2007|ibm-33722_P12A_P12A-2009_U2|windows-950-2000|ibm-1373_P100-2002|ibm-1383_P110-1999|jisx-212|ibm-5478_P100-1995|ibm-949_P110-1999|ibm-949_P11A-1999'

trim_icu_data() {
  local data=$1 icupkg=$2 removed
  # icupkg reads a list of items only from a file named *.txt.
  removed=$(mktemp --suffix=.txt)
  "$icupkg" -l "$data" | awk -v keep="^($ICU_KEPT_CONVERTERS)\\.cnv\$" '
    /\.cnv$/ { if ($0 !~ keep) print; next }
    /^(brkitr|coll|curr|lang|rbnf|region|translit|unit|zone)\// { print; next }
    /\.spp$/ || $0 == "confusables.cfu" || $0 == "unames.icu" { print; next }
    /^[a-z][a-z][a-z]?(_[A-Za-z0-9]+)*\.res$/ && $0 != "root.res" && $0 != "pool.res" && $0 != "res_index.res" { print }
  ' >"$removed"
  "$icupkg" -r "$removed" "$data" >/dev/null
  rm -f "$removed"
}

build_icu() {
  [[ -f $ICU_PREFIX/.complete ]] && return 0
  fetch_debian_source icu "$ICU_DEBIAN_VERSION" "icu-$ICU_VERSION"
  local source=$CACHE/src/icu-$ICU_VERSION/source
  local native=$CACHE/build/icu-native-$ICU_VERSION cross=$CACHE/build/icu-$KEY
  # The tools that build ICU's data run on this machine: a native build first.
  if [[ ! -f $native/.complete ]]; then
    mkdir -p "$native"
    (cd "$native" && "$source/configure" --disable-tests --disable-samples --disable-extras \
      --disable-icuio --disable-layoutex && make -j "$JOBS") >"$native.log" 2>&1 ||
      build_failed "ICU's build for this machine" "$native.log"
    touch "$native/.complete"
  fi
  # The data file of the source, cut down, is what the cross build packs
  # into icudt72.dll.
  local data=$source/data/in/icudt${ICU_VERSION%%.*}l.dat
  if [[ ! -f $data.full ]]; then
    cp "$data" "$data.full"
  fi
  cp "$data.full" "$data"
  LD_LIBRARY_PATH=$native/lib trim_icu_data "$data" "$native/bin/icupkg"
  rm -rf "$cross"
  mkdir -p "$cross"
  (cd "$cross" && CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
    "$source/configure" --host=x86_64-w64-mingw32 --with-cross-build="$native" \
    --prefix="$ICU_PREFIX" --enable-shared --disable-static --disable-tests --disable-samples \
    --disable-extras --disable-icuio --disable-layoutex && make -j "$JOBS" && make install) \
    >"$cross.log" 2>&1 || build_failed "ICU's cross build" "$cross.log"
  touch "$ICU_PREFIX/.complete"
}

# OpenCC's source with marisa comes in the opencc npm package (Debian's
# mirror has no OpenCC source here); cmake/windows/opencc/CMakeLists.txt
# builds the part Varnelo links.
build_opencc() {
  [[ -f $OPENCC_PREFIX/.complete ]] && return 0
  local source=$CACHE/src/opencc-$OPENCC_VERSION
  if [[ ! -d $source ]]; then
    (cd "$CACHE/src" && npm pack --silent "opencc@$OPENCC_VERSION") >"$CACHE/src/opencc.log" 2>&1 ||
      build_failed "fetching OpenCC's source (npm pack opencc@$OPENCC_VERSION)" "$CACHE/src/opencc.log"
    mkdir -p "$source"
    tar -xzf "$CACHE/src/opencc-$OPENCC_VERSION.tgz" -C "$source" --strip-components=1
  fi
  local build=$CACHE/build/opencc-$KEY
  cmake -S cmake/windows/opencc -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DOPENCC_SOURCE_DIR="$source" -DCMAKE_INSTALL_PREFIX="$OPENCC_PREFIX" \
    >"$build.log" 2>&1 &&
    ninja -C "$build" -j "$JOBS" >>"$build.log" 2>&1 &&
    ninja -C "$build" install >>"$build.log" 2>&1 || build_failed "OpenCC's cross build" "$build.log"
  touch "$OPENCC_PREFIX/.complete"
}

# GoogleTest from the source Debian's libgtest-dev ships.
build_googletest() {
  [[ -f $GOOGLETEST_PREFIX/.complete ]] && return 0
  local build=$CACHE/build/googletest-$KEY
  cmake -S /usr/src/googletest -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
    -DCMAKE_INSTALL_PREFIX="$GOOGLETEST_PREFIX" >"$build.log" 2>&1 &&
    ninja -C "$build" -j "$JOBS" >>"$build.log" 2>&1 &&
    ninja -C "$build" install >>"$build.log" 2>&1 || build_failed "GoogleTest's cross build" "$build.log"
  touch "$GOOGLETEST_PREFIX/.complete"
}
