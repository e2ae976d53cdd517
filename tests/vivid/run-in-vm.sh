#!/usr/bin/env bash
# Runs COMMAND inside the vivid test's emulated machine and passes on its result.
# The guest sees the host's root read-only at the same paths, so COMMAND can be a program of the
# build tree. Its output and the guest's console go to WORK/console.log, which is printed at the
# end. Exit status 0 only when the guest reported PASS; a FAIL, a missing result line or the
# time limit running out fail.
# Usage: run-in-vm.sh GUEST WORK SECONDS COMMAND [ARGUMENT...]
#   GUEST    the folder prepare-guest.sh filled
#   WORK     a folder for this run (the guest's script and the console log)
#   SECONDS  the time limit for the whole machine, boot included
# Variables named TAVORIN_*, QT_* and GTEST_* are passed on to COMMAND.
set -euo pipefail

fail() {
    echo "run-in-vm: $*" >&2
    exit 1
}

(($# >= 4)) || fail "usage: run-in-vm.sh GUEST WORK SECONDS COMMAND [ARGUMENT...]"
guest=$1
work=$2
limit=$3
shift 3

qemu=$(command -v qemu-system-x86_64 || true)
[[ -n $qemu ]] || fail "qemu-system-x86_64 is missing (scripts/deps/test-vivid.txt lists it)"
[[ -s $guest/vmlinux && -s $guest/initramfs.gz ]] ||
    fail "no prepared guest in $guest (prepare-guest.sh makes it)"
[[ $limit =~ ^[0-9]+$ ]] || fail "SECONDS must be a whole number, not '$limit'"

mkdir -p "$work"
work=$(cd "$work" && pwd)
program=$(command -v "$1" || true)
[[ -n $program && -x $program ]] || fail "no program '$1'"
program=$(realpath "$program")
shift

# The guest mounts its own /proc, /sys, /dev and /run over the host's, and the kernel command
# line splits at spaces, so the paths it is given must avoid both.
for path in "$work" "$program"; do
    case $path in
    /proc/* | /sys/* | /dev/* | /run/*) fail "$path is hidden inside the guest" ;;
    *[[:space:]]*) fail "'$path' holds a space, which the kernel command line cannot carry" ;;
    esac
done

quote() {
    local s=${1//\'/\'\\\'\'}
    printf "'%s'" "$s"
}

script=$work/guest-run.sh
{
    echo "#!/bin/sh"
    echo "# Written by run-in-vm.sh: the command the guest runs inside the host's root."
    echo "mkdir -p /run/tavorin/tmp /run/tavorin/home"
    echo "export TMPDIR=/run/tavorin/tmp HOME=/run/tavorin/home XDG_RUNTIME_DIR=/run/tavorin"
    echo "chmod 700 /run/tavorin"
    for name in $(compgen -e); do
        case $name in
        TAVORIN_* | QT_* | GTEST_*) echo "export $name=$(quote "${!name}")" ;;
        esac
    done
    echo "cd $(quote "$work")"
    printf 'exec %s' "$(quote "$program")"
    for arg in "$@"; do printf ' %s' "$(quote "$arg")"; done
    echo
} >"$script"

log=$work/console.log
rm -f "$log"

# Emulation (TCG) by default: some hosts offer a /dev/kvm that stops the guest with an internal
# error, and qemu then waits until the time limit. TAVORIN_VM_KVM=1 asks for KVM where it works.
accel=(-accel tcg)
if [[ ${TAVORIN_VM_KVM:-0} == 1 && -w /dev/kvm ]]; then accel=(-accel kvm "${accel[@]}"); fi

status=0
timeout --kill-after=10 "$limit" "$qemu" \
    -nodefaults -no-user-config -display none -no-reboot \
    "${accel[@]}" -m 1024 -smp 2 -nic none \
    -kernel "$guest/vmlinux" -initrd "$guest/initramfs.gz" \
    -append "console=ttyS0 panic=-1 quiet loglevel=4 tavorin.run=$script" \
    -serial "file:$log" \
    -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
    </dev/null || status=$?

[[ -f $log ]] && tr -d '\r' <"$log"
echo

result=$( (tr -d '\r' <"$log" 2>/dev/null || true) | sed -n 's/^TAVORIN-VIVID-RESULT: //p' | tail -n1)
case $result in
PASS)
    echo "run-in-vm: PASS"
    exit 0
    ;;
FAIL*) fail "${result}" ;;
esac
if ((status == 124 || status == 137)); then
    fail "FAIL the machine did not finish within $limit s"
fi
fail "FAIL the guest reported no result (qemu exited with status $status)"
