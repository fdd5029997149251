#!/bin/sh
# The manual page renders without a single warning from mandoc's linter and
# from groff; skipped (77) when neither is installed.
#   check_man_page.sh PAGE
set -eu
page=$1
checked=no
if command -v mandoc >/dev/null 2>&1; then
    out=$(mandoc -T lint -W warning "$page" 2>&1) || true
    [ -z "$out" ] || { echo "mandoc: $out"; exit 1; }
    checked=yes
fi
if command -v groff >/dev/null 2>&1; then
    out=$(groff -ww -z -man -Tutf8 "$page" 2>&1) || true
    [ -z "$out" ] || { echo "groff: $out"; exit 1; }
    checked=yes
fi
[ "$checked" = yes ] || { echo "neither mandoc nor groff is installed"; exit 77; }
