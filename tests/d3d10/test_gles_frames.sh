#!/usr/bin/env bash
# The show drawn through OpenGL ES 3.0 (show-capture-gles: the layer's ES
# dialect, GLSL ES 3.00 with clip space rewritten in the vertex stage) is the
# show drawn through OpenGL 3.3 core (show-capture), within a step of one in
# a few pixels: frames at 12, 60, 65 and 100 s of show time, both on Mesa's
# llvmpipe. Measured at 20 fps: 12, 60 and 100 s byte for byte the same; at
# 65 s (the field of cubes) 639 of 480,000 pixels a step of 1 apart, from
# depth computed as (2z - w) / w instead of z / w. The bound allows four times that.
# Usage: test_gles_frames.sh BIN_DIR [FPS]
. "$(dirname "$0")/../exactness/lib.sh"
exactness_init gles 20 "$@"
[ -x "$bin/show-capture-gles" ] || fail "no show-capture-gles in $bin"
here=$(cd "$(dirname "$0")" && pwd)

times=12,60,65,100
max_step=1
max_pixels=2400

exactness_start gl "$bin/show-capture" --fps "$fps" --frames-at "$times" --png-dir "$tmp/gl"
# libepoxy loads libGLESv2 only for an OpenGL ES context: the loader's log
# shows which GL the ES capture drew with.
exactness_start es env LD_DEBUG=libs LD_DEBUG_OUTPUT="$tmp/es-libs" "$bin/show-capture-gles" --fps "$fps" \
  --frames-at "$times" --png-dir "$tmp/es"
exactness_wait gl es
exactness_keep gl es

grep -qs "calling init: .*libGLESv2" "$tmp"/es-libs.* ||
  fail "show-capture-gles did not draw through an OpenGL ES context"
for side in gl es; do
  if grep -q "GL error" "$tmp/$side.log"; then
    grep "GL error" "$tmp/$side.log" | sort | uniq -c | head >&2
    fail "GL errors on the $side path"
  fi
done

count=$(tr ',' '\n' <<<"$times" | wc -l)
frames=$(cd "$tmp/gl" && ls *.png 2>/dev/null | sort)
[ "$(wc -l <<<"$frames")" -eq "$count" ] || fail "gl: $(wc -l <<<"$frames") pictures for $count times"
distinct=$(cd "$tmp/gl" && md5sum *.png | cut -d' ' -f1 | sort -u | wc -l)
[ "$distinct" -eq "$count" ] || fail "only $distinct of $count frames differ from each other: the scenes were not drawn"

bad=0
for f in $frames; do
  [ -f "$tmp/es/$f" ] || fail "es: no $f"
  line=$(python3 "$here/frame_difference.py" "$tmp/gl/$f" "$tmp/es/$f") || fail "cannot compare $f"
  echo "$f: $line"
  read -r _ pixels _ _ _ _ step _ <<<"$line"
  step=${step%,}
  if [ "$pixels" -gt "$max_pixels" ] || [ "$step" -gt "$max_step" ]; then
    echo "beyond the bound ($max_pixels pixels, a step of $max_step): $f" >&2
    bad=$((bad + 1))
  fi
done
[ "$bad" -eq 0 ] || fail "$bad of $count frames differ between OpenGL ES and OpenGL 3.3 beyond the bound"
echo "$count frames at $fps fps, OpenGL ES against OpenGL 3.3: within $max_pixels pixels a step of $max_step apart"
