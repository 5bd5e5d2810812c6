#!/usr/bin/env bash
# `cpack -G DEB` makes show_<version>_<arch>.deb: its files are the installed
# tree under /usr and nothing else, and its Depends hold the package of every
# library the two programs link (computed by dpkg-shlibdeps), the OpenGL
# libraries they load by name, and no development package.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
build=$(cd "$BIN_DIR/.." && pwd)
out=$E2E_TMP/package
(cd "$build" && cpack -G DEB -B "$out") >"$E2E_TMP/cpack.log" 2>&1 ||
  { cat "$E2E_TMP/cpack.log" >&2; e2e_fail "cpack failed"; }
shopt -s nullglob
debs=("$out"/show_*.deb)
[ "${#debs[@]}" -eq 1 ] || e2e_fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}
version=$("$BIN_DIR/show" --version | cut -d' ' -f2)
[ "$(basename "$deb")" = "show_${version}_$(dpkg --print-architecture).deb" ] || e2e_fail "named $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = show ] || e2e_fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || e2e_fail "version $(dpkg-deb -f "$deb" Version)"

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort)
expected=$(printf '%s\n' usr/bin/show usr/bin/show-capture \
  usr/share/show/{Effects.fx,1.mp3,chinito.jpg,c1.jpg,w8.jpg,f1.jpg,f2.jpg,f3.jpg,f4.jpg,sirius-5.jpg} \
  usr/share/applications/show.desktop usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/show.png \
  usr/share/man/man6/show.6.gz usr/share/man/man1/show-capture.1.gz | sort)
[ "$files" = "$expected" ] || { diff <(echo "$expected") <(echo "$files") >&2; e2e_fail "package contents"; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//; s/|.*//' | sort -u)
grep -q -- '-dev$' <<<"$names" && e2e_fail "depends on a development package"
for name in libgl1 libegl1 libgl1-mesa-dri; do
  grep -qx "$name" <<<"$names" || e2e_fail "no $name in Depends"
done
# Every library the programs need comes from a package in Depends.
dpkg-deb -x "$deb" "$E2E_TMP/root"
for program in show show-capture; do
  for library in $(readelf -d "$E2E_TMP/root/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldconfig -p | awk -v l="$library" '$1 == l { print $NF; exit }')
    [ -n "$path" ] || e2e_fail "$program needs $library, which is not installed here"
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$owner" ] || e2e_fail "no package owns $path"
    grep -qx "$owner" <<<"$names" || e2e_fail "$program links $library from $owner, not in Depends"
  done
done
# Every dependency is a package this system knows.
for name in $names; do apt-cache show "$name" >/dev/null 2>&1 || dpkg -s "$name" >/dev/null 2>&1 ||
  e2e_fail "no package $name"; done
echo "PASS"
