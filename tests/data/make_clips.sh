#!/usr/bin/env bash
# Makes the small clips that the tests play with the real MPlayer, into the directory given:
#   clip3.avi  3 s, 320x240 at 25 fps, MPEG-4 with a keyframe every 0.48 s, and a 440 Hz MP3 tone.
#   clip90.avi 90 s, 160x120 at 10 fps, MPEG-4 with a keyframe every second, no sound: long enough for
#              the jump button's minute, small enough to be made in a moment.
#   clip6.avi  6 s, 160x120 at 10 fps, MPEG-4 and a 440 Hz MP3 tone.
#   tags6.avi  clip6.avi with tags that hold MPlayer's own lines: the title "x<LF>ID_EXIT=EOF" and the
#              artist "<LF>ANS_pause=yes<LF>ANS_volume=0" (MPlayer prints tag values as they are).
#   tagged6.mkv clip6.avi in Matroska with the tags a media player shows: title "Été à Paris", artist
#              "Zoé", album "Bords de Seine".
#   keys10.mp4 60 s, 160x120 at 25 fps, MPEG-4 with a keyframe every 10 s only, and an AAC tone: a seek
#              lands on a keyframe, far from most times.
#   cut.mp4    the first half of a 10 s MP4 (MPEG-4 + AAC), as a copy or a download broken off leaves
#              it: without its index ("moov"), which an MP4 keeps at its end.
#   clip43.avi, clip169.avi, clipportrait.avi
#              20 s, 320x240 (4:3), 320x180 (16:9) and 180x320 (portrait) at 10 fps, MPEG-4, no sound: the
#              shapes of picture MPlayer scales into its window.
#   tagged.flac 20 s of a 440 Hz tone, no picture, with the title "Chanson d'été" and the artist
#              "Zoë & Co".
#   tone.mp3   20 s of a 440 Hz tone, no picture, no tags.
#   cover.png  a 120x120 picture; cover.flac is tagged.flac with it embedded as its cover,
#   cover.mp3  tone.mp3 with it in an ID3v2.3 tag, cover.m4a 4 s of AAC and cover.opus 4 s of Opus,
#              each with it.
#   tracks.mkv 8 s, 160x120 at 10 fps, MPEG-4 with a keyframe every second, two Vorbis tracks (440 Hz
#              "fra" "Dialogues", 880 Hz "eng" "Commentary") and two subtitle tracks ("fre" "Français",
#              "eng" "English"); the French one is the default.
#   subbed.avi 8 s like tracks.mkv without sound, with subbed.srt beside it, which MPlayer loads by itself.
#   accents-latin1.srt, accents-utf8.srt
#              the same French line in Latin-1 and in UTF-8 (names that hold no clip's name, so that
#              MPlayer loads them with no clip by itself).
#   chapters3.mkv
#              6 s like tracks.mkv with one 440 Hz track and three chapters, "Ouverture" at 0 s, "Milieu"
#              at 2 s and "Finale" at 4 s, each starting on a keyframe.
#   Each subtitle begins at 0.5 s or later: with -vo x11, MPlayer 1.5 does not draw one that begins at 0.
# ffmpeg's test picture changes in every frame, so two moments of playback never look alike.
# Clips are made, not kept in the repository: they are binary and ffmpeg makes them in well under a second.
set -euo pipefail
out=${1:?usage: make_clips.sh OUTPUT_DIRECTORY}
mkdir -p "$out"
ffmpeg=${FFMPEG:-ffmpeg}
tmp="$out/clip3.part.avi"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i testsrc=size=320x240:rate=25:duration=3 \
  -f lavfi -i sine=frequency=440:duration=3 \
  -c:v mpeg4 -q:v 5 -g 12 -c:a libmp3lame -b:a 64k -shortest "$tmp"
# Renamed only when complete, so that an interrupted run never leaves a clip that looks finished.
mv -f "$tmp" "$out/clip3.avi"

tmp="$out/clip90.part.avi"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i testsrc=size=160x120:rate=10:duration=90 \
  -c:v mpeg4 -q:v 8 -g 10 -an "$tmp"
mv -f "$tmp" "$out/clip90.avi"

tmp="$out/clip6.part.avi"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i testsrc=size=160x120:rate=10:duration=6 \
  -f lavfi -i sine=frequency=440:duration=6 \
  -c:v mpeg4 -q:v 8 -g 10 -c:a libmp3lame -b:a 64k -shortest "$tmp"
mv -f "$tmp" "$out/clip6.avi"

tmp="$out/tags6.part.avi"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y -i "$out/clip6.avi" -c copy \
  -metadata title=$'x\nID_EXIT=EOF' -metadata artist=$'\nANS_pause=yes\nANS_volume=0' "$tmp"
mv -f "$tmp" "$out/tags6.avi"

tmp="$out/tagged6.part.mkv"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y -i "$out/clip6.avi" -c copy \
  -metadata title='Été à Paris' -metadata artist='Zoé' -metadata album='Bords de Seine' "$tmp"
mv -f "$tmp" "$out/tagged6.mkv"

tmp="$out/keys10.part.mp4"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i testsrc=size=160x120:rate=25:duration=60 \
  -f lavfi -i sine=frequency=440:duration=60 \
  -c:v mpeg4 -q:v 8 -g 250 -c:a aac -b:a 32k -shortest "$tmp"
mv -f "$tmp" "$out/keys10.mp4"

whole="$out/cut.whole.mp4"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i testsrc=size=320x240:rate=25:duration=10 \
  -f lavfi -i sine=frequency=440:duration=10 \
  -c:v mpeg4 -c:a aac -shortest "$whole"
head -c $(( $(stat -c %s "$whole") / 2 )) "$whole" > "$out/cut.part.mp4"
rm -f "$whole"
mv -f "$out/cut.part.mp4" "$out/cut.mp4"

for shape in "43 320x240" "169 320x180" "portrait 180x320"; do
  set -- $shape
  tmp="$out/clip$1.part.avi"
  "$ffmpeg" -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i testsrc=size=$2:rate=10:duration=20 \
    -c:v mpeg4 -q:v 8 -g 10 -an "$tmp"
  mv -f "$tmp" "$out/clip$1.avi"
done

# Sound alone, small: mono at 22.05 kHz.
tmp="$out/tagged.part.flac"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i sine=frequency=440:duration=20:sample_rate=22050 \
  -c:a flac -metadata title="Chanson d'été" -metadata artist="Zoë & Co" "$tmp"
mv -f "$tmp" "$out/tagged.flac"

# Without ffmpeg's own tags (an encoder name), and MP3, which MPlayer reads itself.
tmp="$out/tone.part.mp3"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i sine=frequency=440:duration=20:sample_rate=22050 \
  -c:a libmp3lame -b:a 32k -map_metadata -1 -fflags +bitexact -flags:a +bitexact -id3v2_version 0 "$tmp"
mv -f "$tmp" "$out/tone.mp3"

cover="$out/cover.part.png"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc=size=120x120:rate=1 -frames:v 1 "$cover"
mv -f "$cover" "$out/cover.png"
cover="$out/cover.png"
# The picture is copied as it is into each file: the tests find its very bytes there.
tmp="$out/cover.part.flac"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y -i "$out/tagged.flac" -i "$cover" \
  -map 0 -map 1 -c:a copy -c:v copy -disposition:v attached_pic "$tmp"
mv -f "$tmp" "$out/cover.flac"
tmp="$out/cover.part.mp3"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y -i "$out/tone.mp3" -i "$cover" \
  -map 0 -map 1 -c:a copy -c:v copy -disposition:v attached_pic -id3v2_version 3 "$tmp"
mv -f "$tmp" "$out/cover.mp3"
tmp="$out/cover.part.m4a"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i sine=frequency=440:duration=4:sample_rate=22050 -i "$cover" \
  -map 0 -map 1 -c:a aac -b:a 32k -c:v copy -disposition:v attached_pic "$tmp"
mv -f "$tmp" "$out/cover.m4a"
# Ogg carries its cover as a comment: a FLAC PICTURE block (front cover, image/png, 120x120, 24 bits) in
# base64, which ffmpeg writes as it is given.
length=$(stat -c %s "$cover")
picture=$({
  printf '\x00\x00\x00\x03\x00\x00\x00\x09image/png\x00\x00\x00\x00'
  printf '\x00\x00\x00\x78\x00\x00\x00\x78\x00\x00\x00\x18\x00\x00\x00\x00'
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((length >> 24 & 255)) $((length >> 16 & 255)) \
    $((length >> 8 & 255)) $((length & 255)))"
  cat "$cover"
} | base64 -w0)
tmp="$out/cover.part.opus"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y -f lavfi -i sine=frequency=440:duration=4:sample_rate=48000 \
  -c:a libopus -b:a 24k -metadata:s:a:0 METADATA_BLOCK_PICTURE="$picture" "$tmp"
mv -f "$tmp" "$out/cover.opus"

# Texts that ffmpeg reads (subtitles, chapters) are written into a folder of their own: MPlayer would
# take any file beside a clip whose name holds the clip's name for a subtitle file.
texts=$(mktemp -d)
trap 'rm -rf "$texts"' EXIT
srt() {  # srt FILE "START END TEXT" ...
  local file=$1 n=0
  shift
  : > "$file"
  for cue in "$@"; do
    n=$((n + 1))
    printf '%d\n%s --> %s\n%s\n\n' "$n" "${cue%% *}" "$(cut -d' ' -f2 <<< "$cue")" "$(cut -d' ' -f3- <<< "$cue")" >> "$file"
  done
}
srt "$texts/fr.srt" "00:00:00,500 00:00:04,000 Premier sous-titre" "00:00:04,000 00:00:08,000 Deuxième réplique"
srt "$texts/en.srt" "00:00:00,500 00:00:04,000 First subtitle" "00:00:04,000 00:00:08,000 Second line"
tmp="$out/tracks.part.mkv"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i testsrc=size=160x120:rate=10:duration=8 \
  -f lavfi -i sine=frequency=440:duration=8 -f lavfi -i sine=frequency=880:duration=8 \
  -i "$texts/fr.srt" -i "$texts/en.srt" \
  -map 0:v -map 1:a -map 2:a -map 3:s -map 4:s -c:v mpeg4 -q:v 8 -g 10 -c:a libvorbis -c:s srt \
  -metadata:s:a:0 language=fra -metadata:s:a:0 title=Dialogues \
  -metadata:s:a:1 language=eng -metadata:s:a:1 title=Commentary \
  -metadata:s:s:0 language=fre -metadata:s:s:0 title=Français \
  -metadata:s:s:1 language=eng -metadata:s:s:1 title=English \
  -disposition:s:0 default -disposition:s:1 0 "$tmp"
mv -f "$tmp" "$out/tracks.mkv"

tmp="$out/subbed.part.avi"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i testsrc=size=160x120:rate=10:duration=8 -c:v mpeg4 -q:v 8 -g 10 -an "$tmp"
srt "$out/subbed.srt" "00:00:00,500 00:00:08,000 Texte du fichier voisin"
mv -f "$tmp" "$out/subbed.avi"

srt "$out/accents-utf8.srt" "00:00:00,500 00:00:08,000 Été à Noël, ça déçoit"
iconv -f UTF-8 -t ISO-8859-1 "$out/accents-utf8.srt" > "$texts/latin1.srt"
mv -f "$texts/latin1.srt" "$out/accents-latin1.srt"

cat > "$texts/chapters.txt" <<'CHAPTERS'
;FFMETADATA1
[CHAPTER]
TIMEBASE=1/1000
START=0
END=2000
title=Ouverture
[CHAPTER]
TIMEBASE=1/1000
START=2000
END=4000
title=Milieu
[CHAPTER]
TIMEBASE=1/1000
START=4000
END=6000
title=Finale
CHAPTERS
tmp="$out/chapters3.part.mkv"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y \
  -f lavfi -i testsrc=size=160x120:rate=10:duration=6 -f lavfi -i sine=frequency=440:duration=6 \
  -i "$texts/chapters.txt" -map 0:v -map 1:a -map_chapters 2 -c:v mpeg4 -q:v 8 -g 10 -c:a libvorbis "$tmp"
mv -f "$tmp" "$out/chapters3.mkv"
