#!/bin/sh
# How much of one CPU core the editor uses while it sits idle with a file
# open, against the other terminal hex editors (where installed) or, without
# them, cat waiting for a line: each in a private, detached tmux session of
# 80 x 25, all measured over the same stretch of time.
#
#   bench/idle_cpu.sh [program [seconds]]
#
# Defaults: build/ravel, 20 seconds. Prints each program's processor time as
# a share of one core and its wake-ups a second, and the ratio of the
# editor's to the baseline's. Goal: under 0.05 % of a core. Exits 1 when the
# goal is missed.
set -eu

program=$(realpath "${1:-build/ravel}")
seconds=${2:-20}
goal_percent=0.05

server="ravel-bench-idle-$$"
work=$(mktemp -d /tmp/ravel-bench-idle-XXXXXX)
cleanup() {
    tmux -L "$server" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The program writes its configuration beside itself: use a copy.
cp "$program" "$work/ravel"
head -c 65536 /dev/urandom >"$work/data.bin"
printf 'set -g escape-time 0\nset -g status off\nset -g default-terminal tmux-256color\n' \
    >"$work/tmux.conf"

names="editor"
baseline=""
# dhex is left out: under tmux it spins on its input and takes a whole core.
for other in hexedit tweak bvi; do
    if command -v "$other" >/dev/null 2>&1; then
        names="$names $other"
        [ -z "$baseline" ] && baseline=$other
    fi
done
[ -z "$baseline" ] && { names="$names cat"; baseline=cat; }

# Every program runs with its HOME in the bench's folder: whatever it
# writes there is removed with it.
start_session() {  # name command
    tmux -L "$server" -f "$work/tmux.conf" new-session -d -s "$1" -x 80 -y 25 \
        "cd '$work' && HOME='$work' XDG_CONFIG_HOME='$work/.config' exec $2"
}

for name in $names; do
    case $name in
    editor) start_session editor "./ravel data.bin" ;;
    cat) start_session cat "cat" ;;
    *) start_session "$name" "$name data.bin" ;;
    esac
done

# Wait (polling) until each program has drawn something.
for name in $names; do
    [ "$name" = cat ] && continue
    tries=0
    until tmux -L "$server" capture-pane -p -t "$name" | grep -q '[^[:space:]]'; do
        tries=$((tries + 1))
        [ $tries -gt 250 ] && { echo "$name did not start" >&2; exit 2; }
        sleep 0.02
    done
done

pid_of() { tmux -L "$server" display-message -p -t "$1" '#{pane_pid}'; }
# Processor time in nanoseconds (the first field of schedstat) and the
# voluntary context switches: each is a wake-up from a sleep.
run_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }

sleep 1  # let start-up work settle
for name in $names; do
    pid=$(pid_of "$name")
    eval "pid_$name=$pid ns_$name=$(run_ns "$pid") wake_$name=$(wakeups "$pid")"
done
sleep "$seconds"
for name in $names; do
    eval "pid=\$pid_$name ns0=\$ns_$name wake0=\$wake_$name"
    eval "used_$name=$(($(run_ns "$pid") - ns0)) woke_$name=$(($(wakeups "$pid") - wake0))"
done

echo "Idle processor time, file open, nothing happening, over $seconds s:"
for name in $names; do
    eval "used=\$used_$name woke=\$woke_$name"
    awk -v n="$name" -v ns="$used" -v w="$woke" -v s="$seconds" 'BEGIN {
        printf "  %-8s %8.4f %% of a core  %7.2f wake-ups/s\n", n, 100 * ns / 1e9 / s, w / s
    }'
done
eval "base_used=\$used_$baseline"
awk -v e="$used_editor" -v b="$base_used" -v s="$seconds" -v g="$goal_percent" -v base="$baseline" 'BEGIN {
    if (b > 0) printf "  ratio    %8.2f x %s'"'"'s processor time\n", e / b, base
    else if (e == 0) printf "  ratio    %8.2f x %s'"'"'s (neither took any processor time)\n", 1, base
    else printf "  ratio         inf x %s'"'"'s (it took none)\n", base
    percent = 100 * e / 1e9 / s
    met = percent < g
    printf "  goal: under %.2f %% of a core: %s\n", g, met ? "met" : "MISSED"
    exit met ? 0 : 1
}'
