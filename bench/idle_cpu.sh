#!/bin/sh
# How much of one CPU core the editor uses while it sits idle, waiting for a
# key. Runs the program in a private, detached tmux session of 80 x 25,
# waits for its screen, then measures its user + system time over a while.
#
#   bench/idle_cpu.sh [program [seconds [arguments...]]]
#
# Defaults: build/ravel, 10 seconds, a small file of its own, so that what is
# measured is the command loop waiting for a key.
# Prints the percentage; exits 1 when it is 1 % or more.
set -eu

program=$(realpath "${1:-build/ravel}")
seconds=${2:-10}
[ $# -ge 2 ] && shift 2 || set --
[ $# -eq 0 ] && set -- data.bin

server="ravel-bench-$$"
work=$(mktemp -d)
cleanup() {
    tmux -L "$server" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The program writes its configuration beside itself: use a copy.
cp "$program" "$work/ravel"
head -c 1000 /dev/urandom >"$work/data.bin"
printf 'set -g escape-time 0\nset -g status off\nset -g default-terminal tmux-256color\n' >"$work/tmux.conf"
command="cd '$work' && exec ./ravel"
for arg in "$@"; do command="$command '$arg'"; done
tmux -L "$server" -f "$work/tmux.conf" new-session -d -x 80 -y 25 "$command"

# Wait (polling) until the program has drawn something.
tries=0
until tmux -L "$server" capture-pane -p | grep -q '[^[:space:]]'; do
    tries=$((tries + 1))
    [ $tries -gt 250 ] && { echo "the program did not start" >&2; exit 2; }
    sleep 0.02
done
pid=$(tmux -L "$server" display-message -p '#{pane_pid}')

# Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks.
# The command name (field 2) may hold blanks, so count from after its ')'.
cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }

sleep 1  # let start-up work settle
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
ticks_per_second=$(getconf CLK_TCK)

awk -v used=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN {
    percent = 100 * used / hz / s
    printf "idle CPU: %.2f %% of one core over %d s\n", percent, s
    exit percent >= 1 ? 1 : 0
}'
