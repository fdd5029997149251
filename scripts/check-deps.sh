#!/bin/sh
# Installs the Debian packages a make target needs and the machine lacks.
#   check-deps.sh build   a C++ compiler, CMake and Ninja
#   check-deps.sh test    those, GoogleTest, tmux and libtinfo (ncurses)
#   check-deps.sh fuzz    those, GoogleTest, clang and libFuzzer
#   check-deps.sh package those, and what CPack needs for a Debian package
#   check-deps.sh bench   those, tmux, Python 3 and ripgrep (a baseline of the
#                         Seek benchmark)
# It says what it installs before it does, through sudo when not root.
set -eu
need=${1:-build}
missing=""
have() { command -v "$1" >/dev/null 2>&1; }

have c++ || have g++ || have clang++ || missing="$missing g++"
have cmake || missing="$missing cmake"
have ninja || missing="$missing ninja-build"
if [ "$need" = fuzz ]; then
    have clang++ || missing="$missing clang"
    ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
        missing="$missing libclang-rt-14-dev"
fi
if [ "$need" = test ] || [ "$need" = fuzz ]; then
    [ "$need" = fuzz ] || have tmux || missing="$missing tmux"
    # The tests read terminfo entries with libtinfo too; its header and
    # library come with ncurses' development package.
    if [ "$need" = test ] && [ ! -f /usr/include/term.h ] && [ ! -f /usr/local/include/term.h ]; then
        missing="$missing libncurses-dev"
    fi
    if [ ! -f /usr/include/gtest/gtest.h ] && [ ! -f /usr/local/include/gtest/gtest.h ]; then
        missing="$missing libgtest-dev"
    fi
fi
if [ "$need" = bench ]; then
    have tmux || missing="$missing tmux"
    have python3 || missing="$missing python3"
    have rg || missing="$missing ripgrep"
fi
if [ "$need" = package ]; then
    have dpkg-shlibdeps || missing="$missing dpkg-dev"
    have file || missing="$missing file"
fi
[ -z "$missing" ] && exit 0

echo "Missing:$missing"
if ! have apt-get; then
    echo "Install these packages with your system's package manager." >&2
    exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif have sudo; then
    as_root="sudo"
else
    echo "Install them as root: apt-get install -y$missing" >&2
    exit 1
fi
echo "Installing with apt-get:$missing"
$as_root apt-get update -q
# shellcheck disable=SC2086  # one word for each package
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
