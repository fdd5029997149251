#!/bin/busybox sh
# The first process of the test machine: a shell on tty1 for the editor,
# with job control as at a login, and on the serial line a loop that runs
# each line it reads, so the test on the host can look at the console
# (/dev/vcsa1) and at files.
/bin/busybox --install -s /bin
mkdir -p /proc /sys /dev /tmp /var/run /root
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
dmesg -n 1
# The PS/2 mouse QEMU's monitor moves, for gpm.
[ -f /lib/modules/psmouse.ko ] && insmod /lib/modules/psmouse.ko
export TERM=linux LC_ALL=C.UTF-8 HOME=/root PATH=/bin:/sbin PS1='vm$ '
cd /root
stty -F /dev/ttyS0 raw -echo
# A new shell on a reset tty1, with nothing of an earlier one left: no
# editor, and the terminal modes of a fresh login. Called from the serial
# line before each test.
fresh_console() {
    [ -f /tmp/console.pid ] && kill -9 "$(cat /tmp/console.pid)" 2>/dev/null
    kill -9 $(pidof ravel) 2>/dev/null
    kill $(pidof gpm) 2>/dev/null
    stty -F /dev/tty1 sane
    printf '\033c' >/dev/tty1
    setsid -c sh -i <>/dev/tty1 >&0 2>&0 &
    echo $! >/tmp/console.pid
}
fresh_console
echo VM-READY >/dev/ttyS0
while IFS= read -r line; do eval "$line"; done <>/dev/ttyS0 >&0 2>&0
