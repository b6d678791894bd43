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
#   cover.flac tagged.flac with a 120x120 cover picture embedded in it.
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
tmp="$out/cover.part.flac"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y -i "$out/tagged.flac" -i "$cover" \
  -map 0 -map 1 -c:a copy -c:v png -disposition:v attached_pic "$tmp"
rm -f "$cover"
mv -f "$tmp" "$out/cover.flac"
