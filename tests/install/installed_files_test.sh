#!/usr/bin/env bash
# Installs the build into a temporary prefix under a DESTDIR and checks what the desktop reads:
# the desktop entry, the AppStream metainfo, the icons and the manual page.
# Usage: installed_files_test.sh BUILD_DIR
set -uo pipefail
build=$1
source "$(dirname "$0")/checks.sh"

prefix=/opt/vidmora-test
root=$work/root
if ! DESTDIR=$root cmake --install "$build" --prefix "$prefix" --component vidmora >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install"
  exit 1
fi
base=$root$prefix
app=org.quillmarsh.Vidmora

# Everything lands under the prefix inside DESTDIR, nothing beside it.
outside=$(cd "$root" && find . -type f ! -path ".$prefix/*")
[[ -z "$outside" ]] || fail "files outside the prefix: $outside"

[[ -x $base/bin/vidmora ]] || fail "bin/vidmora missing or not executable"

desktop=$base/share/applications/$app.desktop
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || { cat "$work/desktop.log" >&2; fail "desktop-file-validate"; }
[[ ! -s $work/desktop.log ]] || { cat "$work/desktop.log" >&2; fail "desktop-file-validate had remarks"; }
grep -qx 'Exec=vidmora %F' "$desktop" || fail "Exec does not take files"
grep -q '^Categories=.*AudioVideo;.*Video;.*Player;' "$desktop" || fail "categories of a video player"

metainfo=$base/share/metainfo/$app.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/metainfo.log" 2>&1 || {
  cat "$work/metainfo.log" >&2
  fail "appstreamcli validate"
}
grep -q '<release version="[0-9][0-9.]*" date="' "$metainfo" || fail "metainfo release"
grep -q '<image>https://' "$metainfo" || fail "metainfo screenshot"
grep -q '@[A-Z_]*@' "$metainfo" && fail "metainfo has unfilled placeholders"

svg=$base/share/icons/hicolor/scalable/apps/$app.svg
[[ -s $svg ]] || fail "scalable icon"
for size in 16 24 32 48 64 128 256; do
  png=$base/share/icons/hicolor/${size}x${size}/apps/$app.png
  # Bytes 16-23 of a PNG are its width and height, 4 bytes each, big-endian.
  dims=$(od -An -tx1 -j16 -N8 "$png" 2>/dev/null | tr -d ' \n')
  want=$(printf '%08x%08x' "$size" "$size")
  [[ $dims == "$want" ]] || fail "icon ${size}x${size}: header says $dims"
done

# The manual page renders without a warning from groff or man, and names what it must.
manpage=$base/share/man/man1/vidmora.1.gz
[[ -s $manpage ]] || fail "manual page"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$manpage" 2>&1 >"$work/man.txt")
[[ -z $warnings ]] || fail "man warnings: $warnings"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT; do
  grep -q "^$section" "$work/man.txt" || fail "manual page lacks $section"
done
zgrep -q '@[A-Z_]*@' "$manpage" && fail "manual page has unfilled placeholders"

finish "installed files pass"
