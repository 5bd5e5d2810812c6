#!/bin/sh
# The show's binary carries none of the hooks that only tools and tests call.
# WinMain must be found, so a stripped or unreadable binary fails instead of
# passing for want of symbols.
set -eu
symbols=$(nm -C --defined-only "$1")
printf '%s\n' "$symbols" | grep -q ' WinMain' || { echo "no symbols read from $1"; exit 1; }
found=$(printf '%s\n' "$symbols" | grep -E "$2" || true)
if [ -n "$found" ]; then
    echo "hooks in $1:"
    printf '%s\n' "$found"
    exit 1
fi
