#!/bin/busybox sh
# /init of the vivid test's emulated machine. It loads vivid, evdev and uinput, mounts the host's
# root read-only over 9p (with the guest's own /proc, /sys, /dev and a scratch /run on top), runs
# the script named by tavorin.run= on the kernel command line inside it (chroot), reports one
# result line on the serial console and powers off.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
exec </dev/console >/dev/console 2>&1

finish() {
    echo
    echo "TAVORIN-VIVID-RESULT: $*"
    poweroff -f
    echo o >/proc/sysrq-trigger
    sleep 60
}

# Two webcam inputs on one capture node, error injection on (vivid's default).
vivid_options="n_devs=1 node_types=0x1 num_inputs=2 input_types=0x0"

for module in $(cat /modules.order); do
    options=
    [ "$module" = vivid.ko ] && options=$vivid_options
    insmod "/lib/modules/$module" $options || finish "FAIL cannot load $module"
done

# devtmpfs makes /dev/uinput when the module registers it; the test's button device needs it.
[ -c /dev/uinput ] || finish "FAIL no /dev/uinput after loading uinput"

mount -t 9p -o trans=virtio,version=9p2000.L,ro,cache=loose,msize=512000 hostroot /host ||
    finish "FAIL cannot mount the host's root over 9p"
mount -t proc proc /host/proc &&
    mount -t sysfs sysfs /host/sys &&
    mount -t devtmpfs devtmpfs /host/dev &&
    mkdir -p /host/dev/shm /host/dev/pts &&
    mount -t tmpfs tmpfs /host/dev/shm &&
    mount -t devpts devpts /host/dev/pts &&
    mount -t tmpfs tmpfs /host/run ||
    finish "FAIL cannot mount the guest's file systems inside the host's root"

run=
for word in $(cat /proc/cmdline); do
    case $word in
    tavorin.run=*) run=${word#tavorin.run=} ;;
    esac
done
[ -n "$run" ] || finish "FAIL no tavorin.run= on the kernel command line"
[ -f "/host$run" ] || finish "FAIL no script $run on the host"

echo "guest-init: vivid loaded ($(ls /dev/video* 2>/dev/null | tr '\n' ' ')), running $run"
env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin LANG=C.UTF-8 chroot /host /bin/sh "$run"
rc=$?
if [ $rc -eq 0 ]; then
    finish PASS
else
    finish "FAIL the test exited with status $rc"
fi
