#!/usr/bin/env bash
# The show's files and settings as a new user may get them wrong, one row
# each: a data file that is missing, a named pipe, a folder, 200 MB, empty,
# cut or not what its name says, and options or variables. Each case is a
# fresh show in a folder of its own, named by its start-up box or by one
# warning line. A bad Effects.fx ends the start with exit code 1; a bad texture
# or 1.mp3 leaves the show running. Either way it is there in seconds (a pipe
# once blocked the start for good, a large w8.jpg was read 100 times), no
# child of the show is a zombie while it runs, and none is left once it has
# gone.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# Generous next to the second or two a start takes here; the faults took minutes or for ever.
# The time printed for each case is to its exit, or to its last line while it runs on.
limit=20

# name | file ("-": none) | fault | variables for the show (NAME=value, space-separated) |
# arguments | outcome (ends: exit 1 | exit N: ends with N | runs: still running) |
# the lines on stderr, extended regular expressions split by " ;; ", in order;
# @DIR@ is the case's folder
missing_names='Error: Effects\.fx: error: no technique "Tech", no variable "WVP", no variable "DiffuseMap" ;; Error: Scene Initialization - Failed'
cases=(
  "Effects.fx missing|Effects.fx|missing|||ends|Error: Effects\.fx: error: cannot open the file: No such file or directory \(looked in @DIR@ and @TOP@/share/show\) ;; Error: Scene Initialization - Failed"
  "Effects.fx a pipe|Effects.fx|pipe|||ends|Error: Effects\.fx: error: cannot read the file: it is a named pipe, not a regular file ;; Error: Scene Initialization - Failed"
  "Effects.fx a folder|Effects.fx|folder|||ends|Error: Effects\.fx: error: cannot read the file: Is a directory ;; Error: Scene Initialization - Failed"
  "Effects.fx of 200 MB|Effects.fx|200 MB|||ends|Error: Effects\.fx: error: the file is larger than 16 MiB ;; Error: Scene Initialization - Failed"
  "w8.jpg missing|w8.jpg|missing|||runs|w8\.jpg: warning: cannot open the file: No such file or directory \(looked in @DIR@ and @TOP@/share/show\); drawn without a texture"
  "w8.jpg a pipe|w8.jpg|pipe|||runs|w8\.jpg: warning: cannot read the file: it is a named pipe, not a regular file; drawn without a texture"
  "w8.jpg a folder|w8.jpg|folder|||runs|w8\.jpg: warning: cannot read the file: Is a directory; drawn without a texture"
  "w8.jpg of 200 MB|w8.jpg|200 MB|||runs|w8\.jpg: warning: the file is larger than 64 MiB; drawn without a texture"
  "1.mp3 missing|1.mp3|missing|||runs|1\.mp3: warning: cannot open the file: No such file or directory \(looked in @DIR@ and @TOP@/share/show\); the show plays silently"
  "1.mp3 a pipe|1.mp3|pipe|||runs|1\.mp3: warning: cannot read the file: it is a named pipe, not a regular file; the show plays silently"
  "1.mp3 a folder|1.mp3|folder|||runs|1\.mp3: warning: cannot read the file: Is a directory; the show plays silently"
  "1.mp3 of 200 MB|1.mp3|200 MB|||runs|1\.mp3: warning: the file is larger than 64 MiB; the show plays silently"
  "started from another folder|-|elsewhere|||runs|"
  "Effects.fx empty|Effects.fx|empty|||ends|$missing_names"
  "Effects.fx cut at 1,500 bytes|Effects.fx|cut at 1500|||ends|$missing_names"
  "c1.jpg in CMYK|c1.jpg|CMYK|||runs|"
  "1.mp3 of random bytes|1.mp3|random|||runs|1\.mp3: warning: the file is not a sound the show can play; the show plays silently"
)

shipped_bin=$BIN_DIR
data_files=(Effects.fx 1.mp3 chinito.jpg c1.jpg w8.jpg f1.jpg f2.jpg f3.jpg f4.jpg sirius-5.jpg)
for f in "${data_files[@]}"; do
  [ -f "$shipped_bin/$f" ] || e2e_fail "$f is not beside the show"
done
e2e_start_xvfb
e2e_log_swaps

make_fault() {  # make_fault FAULT PATH
  local shipped
  shipped="$shipped_bin/$(basename "$2")"
  rm -f "$2"
  case $1 in
    missing) ;;
    pipe) mkfifo "$2" ;;
    folder) mkdir "$2" ;;
    "200 MB") truncate -s 200M "$2" ;;
    empty) : >"$2" ;;
    "cut at "*) head -c "${1#cut at }" "$shipped" >"$2" ;;
    CMYK) convert "$shipped" -colorspace CMYK "$2" && [ "$(identify -format %[colorspace] "$2")" = CMYK ] ||
            e2e_fail "no CMYK copy of $shipped" ;;
    random) head -c 100000 /dev/urandom >"$2" ;;
    *) e2e_fail "unknown fault: $1" ;;
  esac
}

# Processes, zombies too, whose program is the show copy in DIR.
processes_of() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$1/show" ] && echo "${p#/proc/}"
  done
}

zombie_children() { ps -o pid=,stat= --ppid "$1" 2>/dev/null | awk '$2 ~ /^Z/ { print $1 }'; }

lines_of() {  # lines_of FILE: the lines of stderr that say something
  grep -v -e '^$' "$1" || true
}

n=0
for row in "${cases[@]}"; do
  IFS='|' read -r name file fault variables arguments outcome lines <<<"$row"
  n=$((n + 1))
  dir="$E2E_TMP/case$n/bin"
  mkdir -p "$dir" || e2e_fail "$name: no case folder"
  ln "$shipped_bin/show" "$dir/show" 2>/dev/null || cp -p "$shipped_bin/show" "$dir/show" ||
    e2e_fail "$name: could not copy the show"
  for f in "${data_files[@]}"; do cp -p "$shipped_bin/$f" "$dir/"; done
  run_in=$dir
  if [ "$fault" = elsewhere ]; then
    run_in="$E2E_TMP/case$n/elsewhere"
    mkdir -p "$run_in"
  elif [ "$file" != - ]; then
    make_fault "$fault" "$dir/$file"
  fi
  lines=${lines//@DIR@/$dir}
  lines=${lines//@TOP@/$E2E_TMP/case$n}
  expected=()
  while [ -n "$lines" ]; do
    expected+=("${lines%% ;; *}")
    [ "$lines" = "${lines#* ;; }" ] && break
    lines=${lines#* ;; }
  done

  rm -f "$E2E_TMP/swaps"
  started=$EPOCHREALTIME
  # Word splitting is meant: a row gives its variables and arguments as words.
  # shellcheck disable=SC2086
  (cd "$run_in" && exec env $variables "$dir/show" $arguments) >"$E2E_TMP/show.out" 2>"$E2E_TMP/show.err" &
  SHOW_PID=$!
  if [ "$outcome" != runs ]; then
    code=1
    [ "$outcome" = ends ] || code=${outcome#exit }
    e2e_answer_error_boxes
    e2e_wait_exit "$limit"
    [ "$SHOW_RC" -eq "$code" ] || e2e_fail "$name: exit code $SHOW_RC, expected $code"
    took=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
  else
    # Running: its first frame (every file has been read by then), every line
    # it is to write, then one more second.
    e2e_wait_window show >/dev/null || exit 1
    _drew() { [ -s "$E2E_TMP/swaps" ]; }
    e2e_poll "$limit" _drew || e2e_fail "$name: no frame within $limit s"
    _have_lines() { [ "$(lines_of "$E2E_TMP/show.err" | wc -l)" -ge "${#expected[@]}" ]; }
    e2e_poll "$limit" _have_lines || e2e_fail "$name: not all of its lines within $limit s"
    took=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
    sleep 1
    kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "$name: the show ended"
    zombies=$(zombie_children "$SHOW_PID")
    [ -z "$zombies" ] || e2e_fail "$name: zombie children $zombies"
  fi

  mapfile -t got < <(lines_of "$E2E_TMP/show.err")
  [ "${#got[@]}" -eq "${#expected[@]}" ] || e2e_fail "$name: ${#got[@]} lines on stderr, expected ${#expected[@]}"
  for i in "${!expected[@]}"; do
    [[ "${got[$i]}" =~ ^${expected[$i]}$ ]] || e2e_fail "$name: line $((i + 1)) is '${got[$i]}'"
  done

  if [ -n "$SHOW_PID" ]; then
    kill -TERM "$SHOW_PID"
    e2e_wait_exit 10
  fi
  _none_left() { [ -z "$(processes_of "$dir")" ]; }
  e2e_poll 1 _none_left || e2e_fail "$name: processes left: $(processes_of "$dir")"
  rm -rf "$E2E_TMP/case$n"
  echo "ok: $name ($outcome, ${took} s)"
done
echo "PASS"
