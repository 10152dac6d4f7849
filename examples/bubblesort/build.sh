#!/usr/bin/env bash
# Builds bubblesort against an installed Lumeq and runs it:
#   examples/bubblesort/build.sh PREFIX [BUILD DIR [OPTIONS FOR THE PROGRAM]]
# PREFIX is where `cmake --install` put the framework. The package test runs this script.
set -euo pipefail
cd "$(dirname "$0")"
prefix=$1
build=${2:-build}
# [snippet build]
cmake -S . -B "$build" -DCMAKE_PREFIX_PATH="$prefix"
cmake --build "$build"
# [end build]
"$build/bubblesort" "${@:3}" < numbers.txt
