#!/usr/bin/env bash
# The package on a clean Debian system, as a new user would meet it: a minbase system made by
# debootstrap from the machine's own mirror, `apt-get install ./tavorin_*.deb` resolving every
# dependency (Recommends left out, so Depends alone must do), tavorin-demo started as an
# ordinary user on a virtual X server, its window found by title, a photo taken with F11 and
# found in the user's photo folder, the program closed through its File menu; tavorin itself
# started and closed the same way; then `apt-get remove` must leave no file of the package.
#
# The base system and the downloaded packages are kept in CACHE, so only the first run
# downloads. Every run starts from a fresh copy of the base system. Needs root (or sudo
# without a password); exits 77 (skipped) without it.
# Usage: install-test.sh DEB CACHE
set -euo pipefail

fail() {
    echo "install-test: $*" >&2
    exit 1
}
step() {
    echo "install-test: [$((SECONDS))s] $*"
}

(($# == 2)) || fail "usage: install-test.sh DEB CACHE"
if [[ $(id -u) -ne 0 ]]; then
    if sudo -n true 2>/dev/null; then
        exec sudo -n bash "$0" "$@"
    fi
    echo "install-test: needs root for debootstrap and chroot; skipped"
    exit 77
fi
deb=$(realpath "$1")
[[ -f $deb ]] || fail "no package $1"
mkdir -p "$2"
cache=$(realpath "$2")

if [[ -z ${TAVORIN_INSTALL_TEST_INSIDE:-} ]]; then
    for tool in debootstrap Xvfb xdotool xprop unshare chroot apt-get; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps/test-package.txt lists it)"
    done
    # Mounts made below vanish with this private mount namespace, whatever happens.
    export TAVORIN_INSTALL_TEST_INSIDE=1
    exec unshare --mount --propagation private bash "$0" "$deb" "$cache"
fi

# The machine's own Debian release and mirror, from what apt itself reads.
. /etc/os-release
codename=${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}
mapfile -t repositories < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
    'Identifier: Packages' | awk -v c="$codename" '$3 == "main" && ($2 == c || $2 ~ "^" c "-")' |
    sort -u)
mirror=
for repository in "${repositories[@]}"; do
    read -r uri release _ <<<"$repository"
    [[ $release == "$codename" ]] && mirror=$uri
done
[[ -n $mirror ]] || fail "no $codename main in the machine's apt sources"

base=$cache/base.tar
key="$codename $mirror"
archives=$cache/archives
mkdir -p "$archives/partial"
if [[ ! -s $base || $(cat "$cache/base.key" 2>/dev/null) != "$key" ]]; then
    step "debootstrap $codename minbase from $mirror"
    fresh=$cache/base-root
    rm -rf "$fresh"
    debootstrap --variant=minbase --cache-dir="$archives" "$codename" "$fresh" "$mirror" \
        >"$cache/debootstrap.log" 2>&1 || {
        tail -20 "$cache/debootstrap.log" >&2
        fail "debootstrap failed (log in $cache/debootstrap.log)"
    }
    for repository in "${repositories[@]}"; do
        read -r uri release component <<<"$repository"
        echo "deb $uri $release $component"
    done >"$fresh/etc/apt/sources.list"
    mount -t proc proc "$fresh/proc"
    chroot "$fresh" apt-get update -qq || fail "apt-get update failed in the base system"
    umount "$fresh/proc"
    rm -f "$fresh"/var/cache/apt/archives/*.deb
    tar -C "$fresh" -cf "$base.part" . && mv "$base.part" "$base"
    echo "$key" >"$cache/base.key"
    rm -rf "$fresh"
fi

step "a fresh copy of the base system"
root=$cache/root
rm -rf "$root"
mkdir -p "$root"
tar -C "$root" -xf "$base"
# The copy lives for one run: dpkg need not sync every file it unpacks.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/tavorin-install-test"
mount -t proc proc "$root/proc"
mount -t sysfs -o ro sysfs "$root/sys"
mount --bind "$archives" "$root/var/cache/apt/archives"
# The X servers' socket folder, as an X server makes it when it is not there yet.
[[ -d /tmp/.X11-unix ]] || install -d -m 1777 /tmp/.X11-unix
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        LANG=C.UTF-8 "$@"
}

step "apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
package=/tmp/$(basename "$deb")
install_log=$cache/apt-install.log
if ! in_root apt-get install -y --no-install-recommends "$package" >"$install_log" 2>&1; then
    # Lists older than the mirror's packages: fetch them again once.
    in_root apt-get update -qq
    in_root apt-get install -y --no-install-recommends "$package" >"$install_log" 2>&1 || {
        tail -30 "$install_log" >&2
        fail "apt-get install failed (log in $install_log)"
    }
fi
[[ $(in_root dpkg-query -W -f='${db:Status-Status}' tavorin) == installed ]] ||
    fail "tavorin is not installed after apt-get install"
in_root apt-get check -qq || fail "apt-get check finds broken dependencies"

step "the installed files"
for path in /usr/bin/tavorin /usr/bin/tavorin-demo /usr/lib/tavorin/tavorin \
    /usr/lib/tavorin/tavorin-demo /usr/lib/tavorin/libsnapvek.so /usr/lib/tavorin/Language/English.ini \
    /usr/share/applications/org.tavorin.Tavorin.desktop \
    /usr/share/applications/org.tavorin.Tavorin.Demo.desktop \
    /usr/share/icons/hicolor/scalable/apps/org.tavorin.Tavorin.svg \
    /usr/share/metainfo/org.tavorin.Tavorin.metainfo.xml \
    /usr/lib/udev/rules.d/70-tavorin-camera-button.rules \
    /usr/share/man/man1/tavorin.1.gz /usr/share/man/man1/tavorin-demo.1.gz \
    /usr/share/doc/tavorin/copyright; do
    [[ -e $root$path ]] || fail "$path is not installed"
done
for size in 16 24 32 48 64 128 256; do
    [[ -s $root/usr/share/icons/hicolor/${size}x$size/apps/org.tavorin.Tavorin.png ]] ||
        fail "no ${size}x$size icon"
done
[[ -z $(find "$root/usr/lib/tavorin" -iname '*.dll') ]] || fail "a Windows library is installed"
for entry in org.tavorin.Tavorin org.tavorin.Tavorin.Demo; do
    file=$root/usr/share/applications/$entry.desktop
    icon=$(sed -n 's/^Icon=//p' "$file")
    command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$file")
    [[ -n $(find "$root/usr/share/icons/hicolor" -name "$icon.png") ]] || fail "$entry: no icon $icon"
    in_root sh -c "command -v '$command'" >/dev/null || fail "$entry: no command $command"
done

step "an ordinary user"
in_root useradd --create-home --shell /bin/bash tester
uid=$(in_root id -u tester)
gid=$(in_root id -g tester)
mkdir -p "$root/run/user/$uid"
chown "$uid:$gid" "$root/run/user/$uid"
chmod 700 "$root/run/user/$uid"
home=$root/home/tester
data=$home/.local/share/Optelia

exec {displayfd}<> <(:)
xvfb_log=$cache/xvfb.log
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >"$xvfb_log" 2>&1 &
xvfb=$!
program=
cleanup() {
    [[ -n $program ]] && kill "$program" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
display=
for _ in $(seq 100); do
    read -r -t 0.1 display <&"$displayfd" && break
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start: $(tail -3 "$xvfb_log")"
done
[[ $display =~ ^[0-9]+$ ]] || fail "Xvfb gave no display number"
export DISPLAY=:$display

: >"$cache/program.log"
# Starts a program of the package as the user; its pid in $program.
start_as_user() {
    chroot --userspec="$uid:$gid" "$root" env -i HOME=/home/tester USER=tester LOGNAME=tester \
        PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="/run/user/$uid" \
        "$@" >>"$cache/program.log" 2>&1 &
    program=$!
}
# The visible window of the running program titled "Optelia".
find_window() {
    local win
    for _ in $(seq 300); do
        kill -0 "$program" 2>/dev/null || fail "$1 ended before its window came: $(tail -5 "$cache/program.log")"
        win=$(xdotool search --all --onlyvisible --pid "$program" --name '^Optelia$' 2>/dev/null | head -1 || true)
        [[ -n $win ]] && { echo "$win"; return; }
        sleep 0.1
    done
    fail "no window titled Optelia from $1"
}
# The window's class must be the one its desktop entry names, so that desktops put it there.
check_class() {
    local win=$1 entry=$2 class wanted
    class=$(xprop -id "$win" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
    wanted=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$entry.desktop")
    [[ $class == "$wanted" ]] || fail "window class '$class', but $entry.desktop says '$wanted'"
}
# File > Exit, as a user closes the program; it must end by itself with status 0. Keys that
# come while the fresh window is still settling are lost, so the menu is tried a few times.
close_through_menu() {
    local win=$1 status=0
    for _ in $(seq 5); do
        xdotool windowfocus --sync "$win"
        xdotool key --clearmodifiers alt+f
        sleep 0.5
        xdotool key --clearmodifiers x
        for _ in $(seq 50); do
            kill -0 "$program" 2>/dev/null || break 2
            sleep 0.1
        done
    done
    kill -0 "$program" 2>/dev/null && fail "$2 did not end after File > Exit"
    wait "$program" || status=$?
    program=
    ((status == 0)) || fail "$2 ended with status $status"
}
photos() {
    find "$data/photos" -name '*.jpg' 2>/dev/null | wc -l
}

step "tavorin-demo: the window, a photo with F11"
start_as_user tavorin-demo
win=$(find_window tavorin-demo)
check_class "$win" org.tavorin.Tavorin.Demo
# The first frames come a moment after the window: press again until a photo is there.
for _ in $(seq 30); do
    xdotool windowfocus --sync "$win"
    xdotool key --clearmodifiers F11
    sleep 1
    (($(photos) > 0)) && break
done
(($(photos) > 0)) || fail "F11 took no photo in $data/photos"
photo=$(find "$data/photos" -name '*.jpg' | head -1)
[[ $(head -c 3 "$photo" | od -An -tx1 | tr -d ' ') == ffd8ff ]] || fail "$photo is no JPEG file"
[[ $(stat -c %u "$photo") == "$uid" ]] || fail "$photo does not belong to the user"
close_through_menu "$win" tavorin-demo
for file in settings.ini mv.db; do
    [[ -s $data/$file ]] || fail "no $file after closing: the program did not end cleanly"
done

step "tavorin: the window, closed"
start_as_user tavorin
win=$(find_window tavorin)
check_class "$win" org.tavorin.Tavorin
close_through_menu "$win" tavorin

step "apt-get remove"
mapfile -t entries < <(dpkg-deb -c "$deb" | awk '{ p = $6; sub(/^\./, "", p); print substr($1, 1, 1) " " p }')
in_root apt-get remove -y tavorin >"$cache/apt-remove.log" 2>&1 || fail "apt-get remove failed"
[[ $(in_root dpkg-query -W -f='${db:Status-Status}' tavorin 2>/dev/null || true) != installed ]] ||
    fail "tavorin is still installed"
left=()
for entry in "${entries[@]}"; do
    kind=${entry%% *}
    path=${entry#* }
    path=${path%/}
    [[ -n $path ]] || continue
    [[ -e $root$path || -L $root$path ]] || continue
    # A folder stays when another package owns it too.
    if [[ $kind == d ]] && in_root dpkg-query -S "$path" >/dev/null 2>&1; then
        continue
    fi
    left+=("$path")
done
((${#left[@]} == 0)) || fail "apt-get remove left: ${left[*]}"

cleanup
trap - EXIT
umount "$root/tmp/.X11-unix" "$root/var/cache/apt/archives" "$root/sys" "$root/proc"
rm -rf "$root"
step "passed"
