#!/usr/bin/env bash
# Builds the Debian package with CPack into a temporary folder and checks its control fields, its
# file list and lintian's verdict (no error).
# Usage: package_test.sh BUILD_DIR
set -uo pipefail
build=$1
source "$(dirname "$0")/checks.sh"

if ! (cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack" >&2
  exit 1
fi
deb=$(ls "$work"/out/vidmora_*.deb 2>/dev/null | head -n1)
[[ -n $deb ]] || { echo "FAIL: no package made" >&2; exit 1; }

[[ $(dpkg-deb -f "$deb" Package) == vidmora ]] || fail "Package"
[[ $(dpkg-deb -f "$deb" Section) == video ]] || fail "Section"
depends=$(dpkg-deb -f "$deb" Depends)
for want in mplayer libgtk2.0-0 libglib2.0-0 libc6; do
  [[ ",$depends," == *", $want"[\ ,\(]* || ",$depends," == *",$want"[\ ,\(]* ]] || fail "Depends lacks $want: $depends"
done

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' | sort >"$work/files"
expected=$(cat <<'LIST'
/usr/bin/vidmora
/usr/share/applications/org.quillmarsh.Vidmora.desktop
/usr/share/doc/vidmora/changelog.gz
/usr/share/doc/vidmora/copyright
/usr/share/icons/hicolor/128x128/apps/org.quillmarsh.Vidmora.png
/usr/share/icons/hicolor/16x16/apps/org.quillmarsh.Vidmora.png
/usr/share/icons/hicolor/24x24/apps/org.quillmarsh.Vidmora.png
/usr/share/icons/hicolor/256x256/apps/org.quillmarsh.Vidmora.png
/usr/share/icons/hicolor/32x32/apps/org.quillmarsh.Vidmora.png
/usr/share/icons/hicolor/48x48/apps/org.quillmarsh.Vidmora.png
/usr/share/icons/hicolor/64x64/apps/org.quillmarsh.Vidmora.png
/usr/share/icons/hicolor/scalable/apps/org.quillmarsh.Vidmora.svg
/usr/share/man/man1/vidmora.1.gz
/usr/share/metainfo/org.quillmarsh.Vidmora.metainfo.xml
LIST
)
diff <(echo "$expected") "$work/files" >&2 || fail "file list"

# Errors fail; warnings and notes are the packager's to weigh.
lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
if grep -q '^E:' "$work/lintian.log"; then
  grep '^E:' "$work/lintian.log" >&2
  fail "lintian errors"
fi

finish "package passes"
