#!/bin/sh
# cmake --install puts the program and its manual page under a prefix, and
# the installed program runs from there.
#   check_install.sh BUILD_FOLDER
set -eu
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
version=$("$prefix/bin/ravel" --version)
case $version in
    "ravel (Ravelcraft) "*) ;;
    *) echo "installed ravel --version says: $version"; exit 1 ;;
esac
test -f "$prefix/share/man/man1/ravel.1" || { echo "no share/man/man1/ravel.1"; exit 1; }
