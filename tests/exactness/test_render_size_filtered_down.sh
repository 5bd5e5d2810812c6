#!/usr/bin/env bash
# Drawn at 1600x1200 and filtered down 2:1, each scene is the 800x600 frame
# with smoother edges: the same camera and the same objects. Frames of the
# three scenes are captured at both sizes and compared after a 2 x 2 average
# of the larger one (what Present's 2:1 blit does), by PSNR over the whole
# picture, with a bound per scene: the scenes are lit over very different
# shares of the picture. A viewport, target or camera that did not follow the
# render size moves or crops the picture and falls far below the bound.
# Usage: test_render_size_filtered_down.sh BIN_DIR [FPS]
# Set SHOW_EXACTNESS_KEEP to a directory to keep the pictures.
. "$(dirname "$0")/lib.sh"
# Half the frames of 20 fps, for 2-core machines; the bounds hold at both.
exactness_init render-size 10 "$@"
command -v ffmpeg >/dev/null || { echo "no ffmpeg on the PATH" >&2; exit 1; }

# Two frames of each scene: the first (emitters and the cube), the field of
# cubes on its floor, the finale's stream.
times=12,25,44,60,86,100
# Measured on llvmpipe at 20 fps, in dB, filtered down / the 800x600 frame
# moved by one pixel / the top-left quarter of the large frame (a viewport left
# unscaled): first scene 52.8 and 48.9 / 34.1 and 30.8 / 15.4 and 11.4; field
# of cubes 38.5 and 36.4 (the distant floor has more detail) / 30.8 and 30.6 /
# 15.4 and 15.3; finale 60.1 and 57.8 / 47.1 and 45.5 / 35.0 and 32.4. At
# 10 fps, filtered down: 50.6 and 49.1, 37.6 and 36.8, 59.0 and 58.6.
bound_for() {
  awk -v t="$1" 'BEGIN { print (t < 40 ? 42 : t < 80 ? 33.5 : 52) }'
}

for size in 800x600 1600x1200; do
  exactness_start "$size" "$bin/show-capture" --fps "$fps" --size "$size" --frames-at "$times" \
    --png-dir "$tmp/$size"
done
exactness_wait 800x600 1600x1200
exactness_keep 800x600 1600x1200

count=$(tr ',' '\n' <<<"$times" | wc -l)
[ "$(ls "$tmp/800x600" | wc -l)" -eq "$count" ] || fail "800x600: not $count pictures"
[ "$(ls "$tmp/1600x1200" | wc -l)" -eq "$count" ] || fail "1600x1200: not $count pictures"

low=0
for f in $(cd "$tmp/800x600" && ls *.png); do
  size=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0:s=x \
    "$tmp/1600x1200/$f")
  [ "$size" = "1600x1200" ] || fail "$f: the large picture is $size"
  psnr=$(ffmpeg -nostdin -hide_banner -i "$tmp/1600x1200/$f" -i "$tmp/800x600/$f" -lavfi \
    "[0:v]scale=800:600:flags=area,format=rgb24[a];[1:v]format=rgb24[b];[a][b]psnr" -f null - 2>&1 |
    sed -n 's/.*PSNR .* average:\([0-9.inf]*\).*/\1/p')
  [ -n "$psnr" ] || fail "$f: ffmpeg gave no PSNR"
  t=$(sed 's/frame_0*\([0-9.]*\)\.png/\1/' <<<"$f")
  bound=$(bound_for "$t")
  echo "$f: filtered down, $psnr dB from the 800x600 frame (at least $bound)"
  [ "$psnr" = inf ] && continue
  awk -v s="$psnr" -v b="$bound" 'BEGIN { exit !(s < b) }' && low=$((low + 1))
done
[ "$low" -eq 0 ] || fail "$low of $count frames further from the 800x600 frame than their bound"
echo "$count frames drawn at 1600x1200 and filtered down: all close to the 800x600 frames"
