#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and starts the installed command as
# a new user would: a fresh HOME and fresh XDG directories.
#
# First with a stand-in for the program, to see exactly where and how the
# launcher starts it and what it does to the per-user directories over several
# starts; then the real program under Xvfb, whose window must appear and whose
# list file must be written when the window is closed.
#
#   install_launch_test.sh <build-directory> <scratch-directory>
set -eu

build=$(cd "$1" && pwd)
scratch=$2
source=$(cd "$(dirname "$0")/.." && pwd)
app_id=io.github.trenivo.Trenivo

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
note() { echo "-- $*"; }

xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || :
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || :
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || :
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

rm -rf -- "$scratch"
mkdir -p -- "$scratch"
scratch=$(cd "$scratch" && pwd)
prefix=$scratch/prefix

# A fresh user: its own HOME and XDG directories, no audio server, no theme.
new_user() { # name
    user_home=$scratch/$1
    mkdir -p "$user_home/run"
    chmod 700 "$user_home/run"
}
as_user() { # command...: runs it in the user's environment
    env HOME="$user_home" \
        XDG_DATA_HOME="$user_home/.local/share" XDG_CONFIG_HOME="$user_home/.config" \
        XDG_CACHE_HOME="$user_home/.cache" XDG_RUNTIME_DIR="$user_home/run" \
        LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORMTHEME= PULSE_SERVER=unix:/nonexistent \
        "$@"
}

same() { cmp -s -- "$1" "$2"; }

# ---------------------------------------------------------------- install
note "installing into the prefix"
timeout 120 cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }

share=$prefix/share/trenivo
for f in bin/trenivo libexec/trenivo/trenivo; do
    [ -x "$prefix/$f" ] || fail "$f is not installed as an executable"
done
for f in share/trenivo/lexik.png share/applications/$app_id.desktop \
    share/metainfo/$app_id.metainfo.xml; do
    [ -s "$prefix/$f" ] || fail "$f is not installed"
done
icon=$(ls "$prefix"/share/icons/hicolor/*/apps/"$app_id".png 2>/dev/null | head -1) || :
[ -n "$icon" ] || fail "no icon in the hicolor theme"
same "$icon" "$prefix/share/trenivo/lexik.png" || fail "the theme icon is not the program's icon"
if command -v identify >/dev/null 2>&1; then
    size=$(identify -format '%wx%h' "$icon")
    case $icon in
    */hicolor/"$size"/apps/*) ;;
    *) fail "a $size icon is filed as ${icon#"$prefix"/share/icons/}" ;;
    esac
fi
grep -qx 'Exec=trenivo' "$prefix/share/applications/$app_id.desktop" ||
    fail "the desktop entry does not start the installed command"

# Every shipped sound is installed; small stand-ins where the build has none yet.
for f in "$build"/share/trenivo/letters/*.wav "$build"/share/trenivo/feedback/*.wav; do
    [ -f "$f" ] || continue
    rel=${f#"$build"/share/trenivo/}
    same "$f" "$share/$rel" || fail "$rel is not installed"
done
if ! ls "$share"/letters/*.wav >/dev/null 2>&1; then
    note "no letter sounds in this build: using stand-ins"
    mkdir -p "$share/letters"
    for n in a č ch pause ,; do printf 'stand-in %s\n' "$n" >"$share/letters/$n.wav"; done
fi
if ! ls "$share"/feedback/*.wav >/dev/null 2>&1; then
    note "no feedback sounds in this build: using stand-ins"
    mkdir -p "$share/feedback"
    for n in great bad; do printf 'stand-in %s\n' "$n" >"$share/feedback/$n.wav"; done
fi
[ -f "$share/letters/pause.wav" ] || printf 'stand-in pause\n' >"$share/letters/pause.wav"
[ -f "$share/letters/a.wav" ] || printf 'stand-in a\n' >"$share/letters/a.wav"

# Checks that every shipped letter sound and the icon are in the working directory.
expect_shipped_in() { # work
    for f in "$share"/lexik.png "$share"/letters/*.wav; do
        same "$f" "$1/$(basename -- "$f")" || fail "$(basename -- "$f") is not current in $1"
    done
}

# ---------------------------------------------------------------- stand-in program
real_program=$scratch/trenivo.real
mv -- "$prefix/libexec/trenivo/trenivo" "$real_program"
cat >"$prefix/libexec/trenivo/trenivo" <<'EOF'
#!/bin/sh
{ pwd; for a in "$@"; do printf '[%s]\n' "$a"; done; } >"$HOME/started"
EOF
chmod +x "$prefix/libexec/trenivo/trenivo"

note "without a display: a clear message, nothing prepared"
new_user nodisplay
rc=0
as_user env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$prefix/bin/trenivo" >"$scratch/nodisplay.out" 2>&1 || rc=$?
[ "$rc" -ne 0 ] || fail "started without a display"
grep -q 'DISPLAY' "$scratch/nodisplay.out" && grep -q 'xvfb-run' "$scratch/nodisplay.out" ||
    { cat "$scratch/nodisplay.out" >&2; fail "the message does not say what is missing and what to do"; }
[ ! -e "$user_home/started" ] || fail "the program was started without a display"
[ ! -e "$user_home/dictionary" ] && [ ! -e "$user_home/.local/share/trenivo" ] ||
    fail "directories were set up although the program could not start"
rc=0
as_user env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
    "$prefix/bin/trenivo" >"$scratch/nodisplay.out" 2>&1 || rc=$?
[ "$rc" -ne 0 ] && grep -q 'QT_QPA_PLATFORM=xcb' "$scratch/nodisplay.out" ||
    fail "QT_QPA_PLATFORM=xcb without DISPLAY is not reported"

note "make run without a display: the same message, with the command for the build tree"
rc=0
as_user env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    sh "$source/scripts/run-trenivo" "$build" >"$scratch/nodisplay.out" 2>&1 || rc=$?
[ "$rc" -ne 0 ] && grep -q 'xvfb-run -a make run' "$scratch/nodisplay.out" ||
    { cat "$scratch/nodisplay.out" >&2; fail "make run without a display is not explained"; }
[ ! -e "$user_home/dictionary" ] || fail "make run set up ~/dictionary without a display"

note "first start of a new user, by command name through PATH"
new_user fresh
work=$user_home/.local/share/trenivo/work
as_user env PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen \
    trenivo one 'two words' >"$scratch/fresh.out" 2>&1 ||
    { cat "$scratch/fresh.out" >&2; fail "the launcher failed"; }
[ -f "$user_home/started" ] || fail "the program was not started"
[ "$(sed -n 1p "$user_home/started")" = "$work" ] || fail "not started in $work: $(sed -n 1p "$user_home/started")"
[ "$(sed -n '2,$p' "$user_home/started")" = "$(printf '[one]\n[two words]')" ] ||
    fail "the arguments were not passed on: $(cat "$user_home/started")"
expect_shipped_in "$work"
for f in "$share"/feedback/*.wav; do
    same "$f" "$user_home/dictionary/$(basename -- "$f")" || fail "$(basename -- "$f") is not in ~/dictionary"
done

note "later starts: shipped files follow the install, the user's files stay"
ln -s "$prefix/bin/trenivo" "$scratch/trenivo-link"
printf 'a newer a\n' >"$share/letters/a.wav"                # shipped file changed
printf 'my own pause\n' >"$work/pause.wav"                  # user replaced a shipped file
printf 'a newer pause\n' >"$share/letters/pause.wav"        # ... which then changed too
printf 'downloaded\n' >"$work/house.wav"                    # passing through the directory
rm -f -- "$work/lexik.png"                                  # lost
printf 'my own great\n' >"$user_home/dictionary/great.wav"  # the user's feedback sound
first=$(ls "$share"/feedback/*.wav | grep -v '/great.wav$' | head -1 || :)
[ -n "$first" ] && rm -f -- "$user_home/dictionary/$(basename -- "$first")"
as_user env QT_QPA_PLATFORM=offscreen "$scratch/trenivo-link" >"$scratch/later.out" 2>&1 ||
    { cat "$scratch/later.out" >&2; fail "the launcher failed through a link"; }
same "$share/letters/a.wav" "$work/a.wav" || fail "a changed shipped sound was not updated"
[ "$(cat "$work/pause.wav")" = 'my own pause' ] || fail "the user's pause.wav was overwritten"
[ "$(cat "$work/house.wav")" = downloaded ] || fail "a downloaded sound was touched"
same "$share/lexik.png" "$work/lexik.png" || fail "a missing icon was not restored"
[ "$(cat "$user_home/dictionary/great.wav")" = 'my own great' ] || fail "the user's great.wav was overwritten"
[ -z "$first" ] || same "$first" "$user_home/dictionary/$(basename -- "$first")" ||
    fail "a missing feedback sound was not put back"
printf 'newest a\n' >"$share/letters/a.wav"
as_user env QT_QPA_PLATFORM=offscreen "$prefix/bin/trenivo" >"$scratch/later.out" 2>&1 ||
    fail "the third start failed"
same "$share/letters/a.wav" "$work/a.wav" || fail "a sound updated once is not updated again"
[ "$(cat "$work/pause.wav")" = 'my own pause' ] || fail "the user's pause.wav was overwritten later"

note "a start with nothing to copy makes one check and starts no program per file"
# Stand-ins in PATH note every program the launcher starts for the files.
spy=$scratch/spy
mkdir -p "$spy"
for tool in cksum cmp cp mv awk basename dirname cat; do
    real=$(command -v "$tool") || continue
    printf '#!/bin/sh\necho %s >>"%s/calls"\nexec %s "$@"\n' "$tool" "$spy" "$real" >"$spy/$tool"
    chmod +x "$spy/$tool"
done
spied_start() {
    rm -f -- "$spy/calls"
    as_user env PATH="$spy:$PATH" QT_QPA_PLATFORM=offscreen "$prefix/bin/trenivo" \
        >"$scratch/spied.out" 2>&1 || { cat "$scratch/spied.out" >&2; fail "the launcher failed"; }
}
[ -s "$work/.trenivo-shipped.stamp" ] || fail "no stamp of the install in the working directory"
spied_start
[ ! -s "$spy/calls" ] || fail "a start with nothing to copy ran: $(tr '\n' ' ' <"$spy/calls")"
[ "$(sed -n 1p "$user_home/started")" = "$work" ] || fail "the checked start did not start the program"
printf 'a file of the user\n' >"$work/a.wav"                # the user's change ...
spied_start
[ ! -s "$spy/calls" ] || fail "a user's change alone made the launcher look at every file"
[ "$(cat "$work/a.wav")" = 'a file of the user' ] || fail "the user's a.wav was overwritten"
rm -f -- "$work/a.wav" "$work/lexik.png"                    # ... and lost shipped files
spied_start
[ -s "$spy/calls" ] || fail "missing shipped files did not make the launcher look"
same "$share/letters/a.wav" "$work/a.wav" && same "$share/lexik.png" "$work/lexik.png" ||
    fail "missing shipped files were not put back while the install stayed the same"
spied_start
[ ! -s "$spy/calls" ] || fail "the start after the repair still looked at every file"
touch "$share/letters/pause.wav"                            # a reinstall: new time, same bytes
printf 'stand-in pause, reinstalled\n' >"$share/letters/a.wav"
spied_start
same "$share/letters/a.wav" "$work/a.wav" || fail "the changed install was not copied"
[ "$(cat "$work/pause.wav")" = 'my own pause' ] || fail "the user's pause.wav was overwritten by a reinstall"
spied_start
[ ! -s "$spy/calls" ] || fail "the start after the update still looked at every file"

note "without XDG_DATA_HOME the working directory is under ~/.local/share"
new_user defaults
as_user env -u XDG_DATA_HOME QT_QPA_PLATFORM=offscreen "$prefix/bin/trenivo" >/dev/null 2>&1 ||
    fail "the launcher failed without XDG_DATA_HOME"
[ "$(sed -n 1p "$user_home/started")" = "$user_home/.local/share/trenivo/work" ] ||
    fail "not started in the default working directory"

# ---------------------------------------------------------------- the real program
mv -f -- "$real_program" "$prefix/libexec/trenivo/trenivo"
n_letters=$(ls "$build"/share/trenivo/letters/*.wav 2>/dev/null | wc -l)
note "the real program under Xvfb ($n_letters letter sounds in the build)"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -nolisten unix \
    3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
i=0
while [ ! -s "$scratch/display" ]; do
    i=$((i + 1))
    [ $i -le 100 ] || { cat "$scratch/xvfb.log" >&2; fail "Xvfb did not start"; }
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; fail "Xvfb exited"; }
    sleep 0.1
done
display=:$(cat "$scratch/display")

new_user desktop
work=$user_home/.local/share/trenivo/work
as_user env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" \
    "$prefix/bin/trenivo" >"$scratch/app.log" 2>&1 &
app_pid=$!

wid=$(timeout 30 env DISPLAY="$display" xdotool search --sync --name '^Trenivo$' 2>/dev/null | head -1) || :
[ -n "$wid" ] || { cat "$scratch/app.log" >&2; fail "no window titled Trenivo appeared"; }

dict=$user_home/dictionary
[ -f "$dict/config.ini" ] || fail "~/dictionary/config.ini was not written"
[ -d "$dict/sound" ] || fail "the sound directory ~/dictionary/sound/ was not created"
for f in "$share"/feedback/*.wav; do
    same "$f" "$dict/$(basename -- "$f")" || fail "$(basename -- "$f") is not in ~/dictionary"
done
expect_shipped_in "$work"

env DISPLAY="$display" xdotool windowfocus --sync "$wid" 2>/dev/null || :
env DISPLAY="$display" xdotool key Escape
i=0
while kill -0 "$app_pid" 2>/dev/null; do
    i=$((i + 1))
    [ $i -le 150 ] || { cat "$scratch/app.log" >&2; fail "the program did not end when its window was closed"; }
    sleep 0.1
done
rc=0
wait "$app_pid" || rc=$?
app_pid=
[ "$rc" -eq 0 ] || { cat "$scratch/app.log" >&2; fail "the program ended with status $rc"; }
[ -f "$dict/words.xml" ] || { cat "$scratch/app.log" >&2; fail "closing the window did not write ~/dictionary/words.xml"; }
# a normal start and close says nothing
[ ! -s "$scratch/app.log" ] || { cat "$scratch/app.log" >&2; fail "the program printed on a normal start"; }

note "all checks passed"
