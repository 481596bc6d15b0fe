#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The short build output: scripts/quietly leaves out CMake's status lines and
# the build's progress and target notes, shows everything else in full and
# keeps the command's exit status.
#
#   quietly_test.sh <source-directory> <scratch-directory>
set -eu
quietly="$1/scripts/quietly"
scratch=$2
mkdir -p -- "$scratch"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# what a configure and a failing build print, one line of each kind
cat >"$scratch/noisy" <<'OUT'
Preset CMake variables:

  CMAKE_BUILD_TYPE="RelWithDebInfo"

-- The CXX compiler identification is GNU 12.2.0
-- Configuring done
[  3%] Automatic MOC and UIC for target trenivo_core
[ 10%] Building CXX object app/CMakeFiles/x.dir/x.cpp.o
gmake[2]: Entering directory '/somewhere'
Consolidate compiler generated dependencies of target trenivo_core
Built target trenivo_wordlist
Updating '/somewhere/trenivo_sk.qm'...
    Generated 110 translation(s) (110 finished and 0 unfinished)
CMake Warning at CMakeLists.txt:1 (message):
x.cpp:3:5: error: 'y' was not declared in this scope
    3 |     y();
gmake[2]: *** [x.cpp.o] Error 1
OUT

status=0
out=$("$quietly" build sh -c 'cat "$1"; exit 3' sh "$scratch/noisy") || status=$?
[ "$status" -eq 3 ] || fail "the exit status is $status, not 3"
expected="CMake Warning at CMakeLists.txt:1 (message):
x.cpp:3:5: error: 'y' was not declared in this scope
    3 |     y();
gmake[2]: *** [x.cpp.o] Error 1"
[ "$out" = "$expected" ] || fail "printed:
$out"

out=$("$quietly" build sh -c 'echo "[ 50%] Building CXX object a.o"; echo "Built target a"') ||
    fail "a build that succeeds failed"
[ -z "$out" ] || fail "a build that succeeds printed: $out"
echo "all checks passed"
