#!/usr/bin/env bash
# Installs the packages of scripts/packages-web.txt whose file is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
while read -r package need; do
  case "$package" in ''|'#'*) continue ;; esac
  if [[ "$need" == /* ]]; then
    [ -e "$need" ] && continue
  else
    command -v "$need" >/dev/null 2>&1 && continue
  fi
  missing+=("$package")
done < "$here/packages-web.txt"
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
