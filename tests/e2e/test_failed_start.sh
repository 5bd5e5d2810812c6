#!/usr/bin/env bash
# A start that fails names its cause and exits with 1. For each case the boxes
# are answered with Return as they come; their lines on stderr ("Error: text",
# the first line of each box) must be exactly the expected ones, in order.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# name | how Effects.fx is made | environment | the boxes' first lines, as extended
# regular expressions split by " ;; "
cases=(
  "no display|shipped|DISPLAY=|Error: Error creating window ;; Error: Window Initialization - Failed"
  "no OpenGL 3.3|shipped|MESA_GL_VERSION_OVERRIDE=3.1|Error: Direct3D Initialization - Failed"
  "broken Effects.fx|typo||Error: Effects\.fx\([0-9]+,[0-9]+\): error: .*outptu.* ;; Error: Scene Initialization - Failed"
  "missing Effects.fx|missing||Error: Effects\.fx: error: cannot open the file: No such file or directory \(looked in [^ ]+/case[0-9]+ and [^ ]+/share/show\) ;; Error: Scene Initialization - Failed"
  "too large Effects.fx|17 MiB||Error: Effects\.fx: error: the file is larger than 16 MiB ;; Error: Scene Initialization - Failed"
)

grep -q "return output;" "$BIN_DIR/Effects.fx" || e2e_fail "Effects.fx changed: pick another typo"
shipped_bin=$BIN_DIR
e2e_start_xvfb

make_effect() {  # make_effect HOW FILE
  case $1 in
    shipped) cp "$shipped_bin/Effects.fx" "$2" ;;
    typo) sed 's/return output;/return outptu;/' "$shipped_bin/Effects.fx" >"$2" ;;
    missing) ;;
    "17 MiB") truncate -s 17M "$2" ;;
    *) e2e_fail "unknown Effects.fx: $1" ;;
  esac
}

n=0
for row in "${cases[@]}"; do
  IFS='|' read -r name how environment boxes <<<"$row"
  n=$((n + 1))
  BIN_DIR="$E2E_TMP/case$n"
  mkdir "$BIN_DIR" && cp -p "$shipped_bin/show" "$shipped_bin"/*.jpg "$shipped_bin"/*.mp3 "$BIN_DIR/" ||
    e2e_fail "$name: could not copy the show"
  make_effect "$how" "$BIN_DIR/Effects.fx"
  if [ "$environment" = "DISPLAY=" ]; then
    # Nobody can answer a box there: each returns at once.
    (unset DISPLAY; cd "$BIN_DIR" && exec timeout 60 ./show) >"$E2E_TMP/show.out" 2>"$E2E_TMP/show.err"
    SHOW_RC=$?
  else
    [ -n "$environment" ] && export "${environment?}"
    e2e_start_show
    [ -n "$environment" ] && unset "${environment%%=*}"
    e2e_answer_error_boxes
    e2e_wait_exit 60
  fi
  [ "$SHOW_RC" -eq 1 ] || e2e_fail "$name: exit code $SHOW_RC"

  mapfile -t got < <(grep '^Error: ' "$E2E_TMP/show.err")
  expected=()
  while [ -n "$boxes" ]; do
    expected+=("${boxes%% ;; *}")
    [ "$boxes" = "${boxes#* ;; }" ] && break
    boxes=${boxes#* ;; }
  done
  [ "${#got[@]}" -eq "${#expected[@]}" ] || e2e_fail "$name: ${#got[@]} boxes, expected ${#expected[@]}"
  for i in "${!expected[@]}"; do
    [[ "${got[$i]}" =~ ^${expected[$i]}$ ]] || e2e_fail "$name: box $((i + 1)) is '${got[$i]}'"
  done
  echo "ok: $name"
done
echo "PASS"
