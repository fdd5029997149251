#!/bin/sh
# Stops with the apt-get line to type when a build or test tool is missing.
missing=""
need() { command -v "$1" >/dev/null 2>&1 || missing="$missing $2"; }
need cmake cmake
need ninja ninja-build
need g++ g++
need tmux tmux
if [ ! -f /usr/include/gtest/gtest.h ] && [ ! -f /usr/local/include/gtest/gtest.h ]; then
    missing="$missing libgtest-dev"
fi
if [ -n "$missing" ]; then
    for pkg in $missing; do echo "Missing: $pkg"; done
    echo "Install with: sudo apt-get install -y$missing"
    exit 1
fi
