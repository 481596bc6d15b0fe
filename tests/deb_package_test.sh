#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of the build, checks its control fields and its
# files, runs lintian on it, unpacks it into a scratch root and starts the
# unpacked command there for a new user.
#
#   deb_package_test.sh <build-directory> <scratch-directory> <version> [<hardened>]
#
# <hardened> is 1 when the build has Debian's hardening flags (0 for the
# sanitizer builds, whose package is checked without them).
set -eu

build=$(cd "$1" && pwd)
scratch=$2
version=$3
hardened=${4:-1}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
note() { echo "-- $*"; }

app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || :
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

rm -rf -- "$scratch"
mkdir -p -- "$scratch/out"
scratch=$(cd "$scratch" && pwd)

# ---------------------------------------------------------------- build
note "building the package"
timeout 180 cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" \
    >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
set -- "$scratch"/out/trenivo_"$version"_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "no single trenivo_${version}_<arch>.deb in the output: $*"
deb=$1
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "trenivo_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"

# ---------------------------------------------------------------- control fields
field() { dpkg-deb -f "$deb" "$1"; }
expect_field() { # name value
    [ "$(field "$1")" = "$2" ] || fail "$1 is '$(field "$1")', not '$2'"
}
expect_field Package trenivo
expect_field Version "$version"
expect_field Architecture "$arch"
expect_field Section education
expect_field Priority optional
field Maintainer | grep -Eq '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' ||
    fail "Maintainer '$(field Maintainer)' is not a name and an address"
field Description | head -n 1 | grep -q 'English-Slovak vocabulary' || fail "Description's summary"
[ "$(field Description | wc -l)" -gt 2 ] || fail "no long description"
depends=$(field Depends)
# the fonts, the voices and Qt's translations by name, the libraries as dpkg-shlibdeps found them
for dep in fonts-liberation2 espeak-ng-data qt6-translations-l10n libqt6widgets6 libqt6multimedia6 libqt6network6 libc6 \
    libsndfile1 libsamplerate0; do
    printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -q "^$dep\( \|$\)" ||
        fail "Depends lacks $dep: $depends"
done
printf '%s\n' "$depends" | grep -q 'libqt6core6 (>= ' || fail "Depends has no library versions: $depends"

# ---------------------------------------------------------------- files
dpkg-deb -c "$deb" | awk '{ print $2, $6 }' >"$scratch/contents"
owners=$(awk '{ print $1 }' "$scratch/contents" | sort -u)
[ "$owners" = "root/root" ] || fail "files owned by $owners"
for f in usr/bin/trenivo usr/libexec/trenivo/trenivo \
    usr/bin/trenivo-words usr/share/man/man1/trenivo-words.1.gz \
    usr/share/applications/io.github.trenivo.Trenivo.desktop \
    usr/share/metainfo/io.github.trenivo.Trenivo.metainfo.xml \
    usr/share/icons/hicolor/128x128/apps/io.github.trenivo.Trenivo.png \
    usr/share/man/man1/trenivo.1.gz usr/share/doc/trenivo/copyright \
    usr/share/doc/trenivo/changelog.gz usr/share/trenivo/lexik.png \
    usr/share/trenivo/letters/a.wav usr/share/trenivo/letters/pause.wav \
    usr/share/trenivo/feedback/great.wav; do
    grep -q " \./$f\$" "$scratch/contents" || fail "the package lacks /$f"
done
if grep ' \./usr/share/man/' "$scratch/contents" | grep -v '/$' | grep -qv '\.gz$'; then
    fail "an uncompressed manual page"
fi
awk '{ print $2 }' "$scratch/contents" | grep -v '^\./$' | grep -v '^\./usr/$' |
    grep -qv '^\./usr/\(bin\|libexec\|share\)/' && fail "files outside /usr/bin, /usr/libexec and /usr/share"

# ---------------------------------------------------------------- lintian
command -v lintian >/dev/null || fail "lintian is missing: run scripts/install-deps test"
note "lintian, pedantic and with its informational tags"
lintian --no-cfg -E -I --pedantic "$deb" >"$scratch/lintian.log" 2>&1 || :
cat "$scratch/lintian.log"
# any tag at all (errors, warnings, notes, pedantic and experimental ones); what
# is out of our hands is overridden by the package (packaging/lintian-overrides)
reported=$(grep -E '^[EWIPXC]: ' "$scratch/lintian.log" || :)
# a sanitizer build has no hardening flags: the tags that say so are expected
[ "$hardened" = 1 ] || reported=$(printf '%s\n' "$reported" | grep -Ev '^.: [^ ]+ hardening-' || :)
[ -z "$reported" ] || fail "lintian reports tags"

# ---------------------------------------------------------------- unpacked
note "unpacking into a scratch root"
root=$scratch/root
dpkg -x "$deb" "$root"
file "$root/usr/libexec/trenivo/trenivo" | grep -q ', stripped' || fail "the program is not stripped"
# Debian's hardening: fortified C library calls, the stack protector, a
# read-only relocation table bound at start; and no .comment section
for program in usr/libexec/trenivo/trenivo usr/bin/trenivo-words; do
    elf=$root/$program
    ! readelf -S -W "$elf" | grep -q ' \.comment ' || fail "/$program has a .comment section"
    [ "$hardened" = 1 ] || continue
    imports=$(readelf --dyn-syms -W "$elf" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
    printf '%s\n' "$imports" | grep -Eqx '__[a-z0-9_]+_chk|__(open|open64|openat|openat64)_2' ||
        fail "/$program calls no fortified C library function"
    printf '%s\n' "$imports" | grep -qx '__stack_chk_fail' || fail "/$program has no stack protector"
    readelf -l -W "$elf" | grep -q 'GNU_RELRO' || fail "/$program has no read-only relocations (relro)"
    readelf -d -W "$elf" | grep -Eq '\(FLAGS\) +BIND_NOW|\(FLAGS_1\) +Flags:.* NOW' ||
        fail "/$program is not bound at start (bind-now)"
done
grep -q '^trenivo: ' "$root/usr/share/lintian/overrides/trenivo" || fail "no lintian overrides"
zcat "$root/usr/share/man/man1/trenivo.1.gz" | grep -q '^\.TH TRENIVO 1 ' || fail "the manual page"

user_home=$scratch/home
mkdir -p "$user_home/run"
chmod 700 "$user_home/run"
env HOME="$user_home" XDG_DATA_HOME="$user_home/.local/share" \
    XDG_CONFIG_HOME="$user_home/.config" XDG_CACHE_HOME="$user_home/.cache" \
    XDG_RUNTIME_DIR="$user_home/run" LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    QT_QPA_PLATFORMTHEME= PULSE_SERVER=unix:/nonexistent \
    "$root/usr/bin/trenivo" >"$scratch/app.log" 2>&1 &
app_pid=$!
i=0
until [ -f "$user_home/dictionary/config.ini" ]; do
    i=$((i + 1))
    [ $i -le 150 ] || { cat "$scratch/app.log" >&2; fail "the unpacked program wrote no settings"; }
    kill -0 "$app_pid" 2>/dev/null || { cat "$scratch/app.log" >&2; fail "the unpacked program ended"; }
    sleep 0.1
done
[ -f "$user_home/.local/share/trenivo/work/lexik.png" ] || fail "the launcher did not set up the working directory"
[ -f "$user_home/dictionary/great.wav" ] || fail "the launcher did not copy the feedback sounds"
sleep 1 # the window shown
kill "$app_pid"
wait "$app_pid" 2>/dev/null || :
app_pid=
# a normal start and end print nothing, also on the offscreen platform
[ ! -s "$scratch/app.log" ] || { cat "$scratch/app.log" >&2; fail "the program printed on a normal start"; }
note "ok: $(basename "$deb")"
