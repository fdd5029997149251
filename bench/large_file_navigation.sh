#!/bin/sh
# Whether moving around a huge file costs more than moving around a small
# one. Runs the editor in a private, detached tmux session of 80 x 25 on a
# file of 1 MiB and then on a sparse file of 1 TiB, sends the same moves to
# each (PgDn a number of times, Ctrl-End, a Jump back to record 2), and
# measures the time until the screen shows each move done, and the
# program's peak memory.
#
#   bench/large_file_navigation.sh [program [moves]]
#
# Defaults: build/ravel, 200 PgDn. Prints both runs and the ratio of the
# huge file's time to the small one's. Needs a file system that takes a
# sparse 1 TiB file (ext4, xfs, btrfs, tmpfs).
set -eu

program=$(realpath "${1:-build/ravel}")
moves=${2:-200}

server="ravel-bench-$$"
work=$(mktemp -d)
cleanup() {
    tmux -L "$server" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

cp "$program" "$work/ravel"
printf 'set -g escape-time 0\nset -g status off\n' >"$work/tmux.conf"
now_ms() { date +%s%3N; }

# Wait (polling) until the screen shows the text.
wait_for() {
    tries=0
    until tmux -L "$server" capture-pane -p | grep -qF -- "$1"; do
        tries=$((tries + 1))
        [ $tries -gt 3000 ] && { echo "timed out waiting for: $1" >&2; exit 2; }
        sleep 0.01
    done
}

# run FILE RECORDS: the milliseconds the moves took, then the peak memory.
run() {
    file=$1 records=$2
    tmux -L "$server" kill-server 2>/dev/null || true
    tmux -L "$server" -f "$work/tmux.conf" new-session -d -x 80 -y 25 \
        "cd '$work' && HOME='$work' XDG_CONFIG_HOME='$work/.config' exec ./ravel '$file'"
    wait_for "Record: 1/$records"
    pid=$(tmux -L "$server" display-message -p '#{pane_pid}')
    start=$(now_ms)
    i=0
    while [ $i -lt "$moves" ]; do
        tmux -L "$server" send-keys PageDown
        i=$((i + 1))
    done
    wait_for "Record: $((moves + 1))/$records"
    tmux -L "$server" send-keys C-End
    wait_for "Record: $records/$records"
    tmux -L "$server" send-keys M-j
    wait_for "Jump to Record:"
    tmux -L "$server" send-keys 2 Enter
    wait_for "Record: 2/$records"
    end=$(now_ms)
    peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
    tmux -L "$server" send-keys M-q
    echo "$((end - start)) $peak"
}

head -c 1048576 /dev/urandom >"$work/small.bin"
truncate -s 1T "$work/huge.bin"

set -- $(run small.bin 4096)
small_ms=$1 small_kib=$2
set -- $(run huge.bin 4294967296)
huge_ms=$1 huge_kib=$2

echo "1 MiB file: $small_ms ms, peak memory $small_kib KiB"
echo "1 TiB file: $huge_ms ms, peak memory $huge_kib KiB"
awk -v h="$huge_ms" -v s="$small_ms" -v hk="$huge_kib" -v sk="$small_kib" 'BEGIN {
    if (s < 1) s = 1
    printf "time ratio 1 TiB / 1 MiB: %.2f, memory ratio: %.2f\n", h / s, hk / sk
}'
