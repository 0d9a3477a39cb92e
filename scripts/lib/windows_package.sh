# Packaging of the Windows build: the DLLs beside the programs, and the
# installer. Sourced by scripts/windows.

STRIP=x86_64-w64-mingw32-strip
OBJDUMP=x86_64-w64-mingw32-objdump

# The DLLs a PE file imports, one name a line.
imported_dlls() { "$OBJDUMP" -p "$1" | sed -n 's/^\s*DLL Name: //p'; }

# Copies into STAGE every DLL that its programs and plugins need and that one
# of the FOLDERS holds, and the DLLs those need in turn; what no folder
# holds is the system's. Qt's platform and style plugins go into the
# folders Qt looks for them in beside the program.
deploy_dlls() {
  local stage=$1
  shift
  local folders=("$@")
  mkdir -p "$stage/platforms" "$stage/styles"
  cp "$QT_PREFIX/plugins/platforms/qwindows.dll" "$stage/platforms/"
  cp "$QT_PREFIX/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
  "$STRIP" --strip-unneeded "$stage/platforms/qwindows.dll" "$stage/styles/qwindowsvistastyle.dll"
  local queue=("$stage"/*.exe "$stage/platforms/qwindows.dll" "$stage/styles/qwindowsvistastyle.dll")
  local file name folder found
  while ((${#queue[@]})); do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r name; do
      [[ -e $stage/$name ]] && continue
      found=""
      for folder in "${folders[@]}"; do
        # MinGW's import names keep their case; the files may differ in it.
        found=$(find "$folder" -maxdepth 1 -iname "$name" -print -quit 2>/dev/null)
        [[ -n $found ]] && break
      done
      [[ -z $found ]] && continue
      cp "$found" "$stage/$name"
      "$STRIP" --strip-unneeded "$stage/$name"
      queue+=("$stage/$name")
    done < <(imported_dlls "$file")
  done
}

# Writes the installer of STAGE's files with the script that CMake configured
# in SCRIPT_DIR. The uninstaller removes exactly those files and folders.
make_installer() {
  local stage=$1 script_dir=$2 output=$3
  local remove=$script_dir/remove.nsh path
  {
    (cd "$stage" && find . -type f | sort) | while read -r path; do
      path=${path#./}
      echo "Delete \"\$INSTDIR\\${path//\//\\}\""
    done
    # Deepest folders first, so that each is empty when its turn comes.
    (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r path; do
      path=${path#./}
      echo "RMDir \"\$INSTDIR\\${path//\//\\}\""
    done
  } >"$remove"
  makensis -V2 -NOCD \
    "-DSTAGE=$PWD/$stage" "-DREMOVE=$PWD/$remove" "-DSIZE_KB=$(du -sk "$stage" | cut -f1)" \
    "-DOUTFILE=$PWD/$output" "-DICON=$PWD/$script_dir/varnelo.ico" \
    "$script_dir/installer.nsi" >/dev/null
}
