#!/usr/bin/env bash
# Formats the tree's C++ sources in place with clang-format and .clang-format.
# Usage: scripts/format.sh [--check] [file...]
# --check changes nothing and fails, naming each file, where one differs
# (the suite's format_check runs it). The files default to every .cpp, .h and
# .hpp below the source folders, build folders and npm's packages left out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
command -v clang-format >/dev/null || { echo "format.sh: clang-format is not installed" >&2; exit 2; }
cd "$root"
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(find app camera objects particles platform render shared show tests tools \
    -name node_modules -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print | sort)
fi
if [ "$check" -eq 1 ]; then
  clang-format --style=file --dry-run --Werror "${files[@]}"
else
  clang-format --style=file -i "${files[@]}"
fi
