#!/bin/sh
# Builds the initial RAM disk of the console test machine:
#   make_initramfs.sh RAVEL INIT OUT
# RAVEL is the built editor, INIT the machine's first process (vm_init.sh),
# OUT the archive to write (gzip-compressed newc cpio). The disk holds
# busybox, the editor and the shared libraries it and gpm need, the `linux`
# terminfo entry, the C.UTF-8 locale, gpm and the PS/2 mouse module where
# the host has them. Prints the kernel to boot it with; exits 77 (skip) when
# something it needs is missing, with the reason on stderr.
set -eu
ravel=$1 init=$2 out=$3
missing() { echo "$1" >&2; exit 77; }

kernel=$(ls /boot/vmlinuz-* 2>/dev/null | sort -V | tail -n 1)
[ -n "$kernel" ] && [ -r "$kernel" ] || missing "no readable kernel in /boot (package linux-image-amd64)"
version=${kernel#/boot/vmlinuz-}
busybox=$(command -v busybox || true)
[ -n "$busybox" ] || missing "no busybox (package busybox-static)"
ldd "$busybox" >/dev/null 2>&1 && missing "busybox is not static (package busybox-static)"
command -v cpio >/dev/null || missing "no cpio (package cpio)"
terminfo=$(ls /lib/terminfo/l/linux /usr/share/terminfo/l/linux 2>/dev/null | head -n 1)
[ -n "$terminfo" ] || missing "no terminfo entry for linux (package ncurses-base)"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/sbin" "$root/lib/modules" "$root/lib/terminfo/l" "$root/usr/lib/locale"
cp "$busybox" "$root/bin/busybox"
cp "$ravel" "$root/bin/ravel"
cp "$init" "$root/init"
chmod 755 "$root/init"
cp "$terminfo" "$root/lib/terminfo/l/linux"
[ -d /usr/lib/locale/C.utf8 ] && cp -r /usr/lib/locale/C.utf8 "$root/usr/lib/locale/"

programs="$ravel"
gpm=$(command -v gpm || ls /usr/sbin/gpm 2>/dev/null || true)
if [ -n "$gpm" ]; then
    cp "$gpm" "$root/sbin/gpm"
    programs="$programs $gpm"
    # The editor loads libgpm when it starts, so ldd does not name it.
    for lib in /usr/lib/x86_64-linux-gnu/libgpm.so.2 /lib/x86_64-linux-gnu/libgpm.so.2; do
        if [ -e "$lib" ]; then
            mkdir -p "$root$(dirname "$lib")"
            cp -L "$lib" "$root$lib"
            programs="$programs $lib"
        fi
    done
fi
for lib in $(ldd $programs 2>/dev/null | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// && $1 !~ /:$/ { print $1 }' | sort -u); do
    mkdir -p "$root$(dirname "$lib")"
    cp -L "$lib" "$root$lib"
done
[ -f /etc/ld.so.cache ] && mkdir -p "$root/etc" && cp /etc/ld.so.cache "$root/etc/"

module=/lib/modules/$version/kernel/drivers/input/mouse/psmouse.ko
if [ -f "$module" ]; then
    cp "$module" "$root/lib/modules/psmouse.ko"
elif [ -f "$module.xz" ] && command -v xz >/dev/null; then
    xz -dc "$module.xz" >"$root/lib/modules/psmouse.ko"
elif [ -f "$module.zst" ] && command -v zstd >/dev/null; then
    zstd -dqc "$module.zst" >"$root/lib/modules/psmouse.ko"
fi

(cd "$root" && find . | cpio -o -H newc --quiet) | gzip -1 >"$out"
echo "$kernel"
