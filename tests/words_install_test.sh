#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what trenivo-words
# brings: the command in bin/ beside the program's, its manual page (which
# renders without warnings) and its bash completion (which completes).
#
#   words_install_test.sh <build-directory> <scratch-directory>
set -eu

build=$(cd "$1" && pwd)
scratch=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/home"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/trenivo-words" ] || fail "bin/trenivo-words is not installed"
[ -x "$prefix/bin/trenivo" ] || fail "bin/trenivo is not beside it"
HOME=$scratch/home "$prefix/bin/trenivo-words" --version | grep -q '^trenivo-words [0-9]' ||
    fail "the installed command does not run"

page=$prefix/share/man/man1/trenivo-words.1
[ -f "$page" ] || fail "the manual page is not installed"
warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff: $warnings"
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"

completion=$prefix/share/bash-completion/completions/trenivo-words
[ -f "$completion" ] || fail "the bash completion is not installed"
complete_line() {
    # the words of a command line, the last one being completed
    bash -c '
        shopt -s extglob
        . "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        _trenivo_words
        printf "%s\n" "${COMPREPLY[@]}"' sh "$completion" "$@"
}
[ "$(complete_line trenivo-words im)" = import ] || fail "no command completed"
[ "$(complete_line trenivo-words --list gr)" = grammar ] || fail "no list completed"
[ "$(complete_line trenivo-words --list words speak --dr)" = --dry-run ] ||
    fail "no option of speak completed"
[ "$(complete_line trenivo-words export --format k)" = kvtml ] || fail "no format completed"
echo "trenivo-words installs with its manual page and completion"
