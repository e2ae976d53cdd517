#!/usr/bin/env bash
# Prepares the emulated machine of the vivid test in OUT (a folder of the build tree):
#   OUT/vmlinux         the kernel, unpacked from the package's compressed image
#   OUT/initramfs.gz    busybox, the media, input (evdev, uinput) and 9p modules and guest-init.sh
#                       as /init
# A second run with the same scripts does nothing, so only the first run downloads.
# Usage: prepare-guest.sh OUT
# TAVORIN_VIVID_KERNEL_DEB may name a kernel package file to use instead of downloading one.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: prepare-guest.sh OUT}
mkdir -p "$out"
out=$(cd "$out" && pwd)

fail() {
    echo "prepare-guest: FAIL $*" >&2
    exit 1
}
missing() {
    fail "$* (scripts/deps/test-vivid.txt lists what the test needs)"
}

# Everything that shapes the guest goes into the stamp, so editing a script rebuilds it.
stamp=$(cat "$here/prepare-guest.sh" "$here/guest-init.sh" | sha256sum | cut -d' ' -f1)
if [[ -s $out/vmlinux && -s $out/initramfs.gz && -f $out/stamp ]] &&
    [[ $(cat "$out/stamp") == "$stamp" ]]; then
    echo "prepare-guest: $out is up to date ($(cat "$out/kernel-version"))"
    exit 0
fi
rm -f "$out/stamp"

for tool in dpkg-deb modprobe depmod cpio gzip xz sha256sum; do
    command -v "$tool" >/dev/null || missing "'$tool' is missing"
done
busybox=$(command -v busybox || true)
[[ -n $busybox ]] || missing "busybox is missing"
if ldd "$busybox" >/dev/null 2>&1; then
    missing "$busybox is dynamically linked; the guest needs busybox-static"
fi

# The kernel package: the newest linux-image-6.1.*-amd64 that apt offers. The names are
# resolved now, because Debian drops old kernel builds from its archive.
kernel_candidates() {
    apt-cache pkgnames linux-image-6.1 2>/dev/null |
        grep -E '^linux-image-6\.1\.[0-9]+-[0-9]+-amd64$' | sort -V -r || true
}

debs=$out/download
mkdir -p "$debs"
cached_deb() {
    ls "$debs"/linux-image-6.1.*-amd64_*.deb 2>/dev/null | sort -V -r | head -n1 || true
}
# Newest first, giving up after three names that do not download.
download_kernel() {
    local tries=0 pkg
    for pkg in $(kernel_candidates); do
        echo "prepare-guest: downloading $pkg"
        if (cd "$debs" && apt-get download -q -o APT::Sandbox::User=root "$pkg" >/dev/null); then
            return 0
        fi
        tries=$((tries + 1))
        ((tries < 3)) || return 1
    done
    return 1
}

deb=${TAVORIN_VIVID_KERNEL_DEB:-$(cached_deb)}
if [[ -z $deb ]]; then
    command -v apt-get >/dev/null || missing "apt-get is missing, cannot fetch the kernel package"
    if ! download_kernel; then
        # Stale or missing package lists name builds the archive no longer has.
        [[ $(id -u) -eq 0 ]] || fail "could not download a linux-image-6.1.*-amd64 package"
        echo "prepare-guest: updating the package lists"
        apt-get update -qq || true
        download_kernel || fail "could not download a linux-image-6.1.*-amd64 package"
    fi
    deb=$(cached_deb)
fi
[[ -f $deb ]] || fail "no kernel package at $deb"

work=$out/work
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
if ! dpkg-deb -x "$deb" "$work/pkg"; then
    # A broken download must not block every later run.
    [[ $deb == "$debs"/* ]] && rm -f "$deb"
    fail "cannot unpack $deb"
fi
vmlinuz=$(ls "$work"/pkg/boot/vmlinuz-* 2>/dev/null | head -n1 || true)
[[ -n $vmlinuz ]] || fail "$deb holds no /boot/vmlinuz-*"
kver=${vmlinuz##*/vmlinuz-}
moddir=$(ls -d "$work"/pkg/lib/modules/"$kver" "$work"/pkg/usr/lib/modules/"$kver" 2>/dev/null |
    head -n1 || true)
[[ -n $moddir ]] || fail "$deb holds no modules for $kver"
modroot=${moddir%/lib/modules/"$kver"}

# The compressed image boots in emulation much more slowly than the plain ELF kernel inside it:
# find each XZ stream header and keep the first one that unpacks to an ELF file.
found=no
while IFS=: read -r offset _; do
    if xz -dc --single-stream <(tail -c +$((offset + 1)) "$vmlinuz") >"$work/vmlinux" 2>/dev/null &&
        [[ $(head -c4 "$work/vmlinux" | od -An -tx1 | tr -d ' \n') == 7f454c46 ]]; then
        found=yes
        break
    fi
done < <(LC_ALL=C grep -obUaP '\xfd7zXZ\x00' "$vmlinuz" || true)
[[ $found == yes ]] || fail "found no XZ-compressed ELF kernel inside $vmlinuz"

# The modules the guest loads, in dependency order; built-in ones need nothing. evdev and uinput
# give the test a button device of its own, with an event node the backend can watch.
depmod -b "$modroot" "$kver" || fail "depmod failed for $kver"
root=$work/initramfs
mkdir -p "$root"/{bin,dev,proc,sys,host,lib/modules}
: >"$root/modules.order"
for module in vivid evdev uinput virtio_pci 9pnet_virtio 9p; do
    lines=$(modprobe -d "$modroot" -S "$kver" --show-depends "$module") ||
        fail "the kernel $kver has no module $module"
    while read -r verb path _; do
        [[ $verb == insmod ]] || continue
        name=$(basename "$path")
        name=${name%.xz}
        name=${name%.zst}
        grep -qxF "$name" "$root/modules.order" && continue
        case $path in
        *.ko.xz) xz -dc "$path" >"$root/lib/modules/$name" ;;
        *.ko.zst) zstd -qdc "$path" >"$root/lib/modules/$name" ;;
        *) cp "$path" "$root/lib/modules/$name" ;;
        esac
        echo "$name" >>"$root/modules.order"
    done <<<"$lines"
done
grep -qxF vivid.ko "$root/modules.order" || fail "the kernel $kver has no vivid module"

cp "$busybox" "$root/bin/busybox"
cp "$here/guest-init.sh" "$root/init"
chmod 755 "$root/init" "$root/bin/busybox"
(cd "$root" && find . | LC_ALL=C sort | cpio -o -H newc --quiet | gzip -1) >"$work/initramfs.gz"

mv "$work/vmlinux" "$out/vmlinux"
mv "$work/initramfs.gz" "$out/initramfs.gz"
echo "$kver" >"$out/kernel-version"
echo "$stamp" >"$out/stamp"
echo "prepare-guest: kernel $kver and initramfs ready in $out"
