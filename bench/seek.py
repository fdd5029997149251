#!/usr/bin/env python3
"""Seek against the programs that read a file fastest, measured in turns in
the same run: cat > /dev/null and dd bs=1M (the page cache's copy limit),
rg -a -b -m1 and grep -F -a -b -m1 (finding the same bytes).

  bench/seek.py [program [rounds]]

Cases, each on a generated file under /tmp that is deleted afterwards:
  - 1 GiB of random bytes with an 8-byte marker 4 KiB before the end: the
    time from Enter at the Seek prompt to the record of the match on the
    screen (goals: at most 1.25 times cat's time, no slower than rg);
  - the same marker typed in other case with the any-case box checked, and
    in hex with a wildcard byte (goal: at most 1.1 times the plain search);
  - the worst case, 256 MiB of "a" searched for "aaaaaaab", found nowhere
    (goal: no slower than rg);
  - a sparse 1 TiB image with the marker in its last run of data (goal:
    under a second).
The editor runs from a copy in the bench's folder, with HOME there too, so
nothing is written outside it. Prints each figure, the baselines' and the
ratios; exits 1 when a goal is missed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_session import PtySession, median  # noqa: E402

TIB = 1 << 40
GIB = 1 << 30
MIB = 1 << 20
RECORD_SIZE = 256
WRITE_CHUNK = 16 * MIB
MARKER = b"Qz7Vx3Kw"
ALT_S = b"\x1bs"
ENTER = b"\r"
# Tab at the Seek prompt checks its any-case box.
TAB = b"\t"


def write_random_file(path, size, marker_at):
    with open(path, "wb") as f:
        written = 0
        while written < size:
            n = min(WRITE_CHUNK, size - written)
            f.write(os.urandom(n))
            written += n
        f.seek(marker_at)
        f.write(MARKER)


def write_run_file(path, size):
    with open(path, "wb") as f:
        block = b"a" * WRITE_CHUNK
        for _ in range(size // WRITE_CHUNK):
            f.write(block)


def warm(path):
    with open(path, "rb") as f:
        while f.read(WRITE_CHUNK):
            pass


def time_command(argv):
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def baselines(pattern, path):
    """The commands the editor is measured against, by name."""
    text = pattern.decode("latin-1")
    return {
        "cat": ["sh", "-c", 'exec cat "$1" > /dev/null', "cat", path],
        "dd bs=1M": ["dd", f"if={path}", "of=/dev/null", "bs=1M"],
        "rg": ["rg", "-a", "-b", "-m1", "-F", "--", text, path],
        "grep": ["grep", "-F", "-a", "-b", "-m1", "--", text, path],
    }


def time_editor(program_dir, path, typed, shown):
    """Enter at the Seek prompt to the bytes shown in the output after it."""
    cfg = os.path.join(program_dir, "ravel.cfg")
    if os.path.exists(cfg):
        os.remove(cfg)  # no text or box offered from an earlier run
    session = PtySession([os.path.join(program_dir, "ravel"), path], cwd=program_dir,
                         home=program_dir)
    try:
        session.wait_quiet(0.3)
        session.send(ALT_S)
        session.wait_for(b"String:")
        session.wait_quiet(0.1)
        session.send(typed)
        session.wait_quiet(0.1)
        since = len(session.output)
        start = session.send(ENTER)
        end = session.wait_for(shown, since=since, timeout=60)
        return end - start
    finally:
        session.close()


def measure(program_dir, path, typed, shown, rounds, commands):
    """Median times of the editor and of each command, taken in turns; the
    order alternates so that none always meets a cache another just warmed."""
    times = {"editor": []}
    times.update({name: [] for name in commands})
    for i in range(rounds):
        order = ["editor"] + list(commands)
        if i % 2:
            order.reverse()
        for name in order:
            if name == "editor":
                times[name].append(time_editor(program_dir, path, typed, shown))
            else:
                times[name].append(time_command(commands[name]))
    return {name: median(values) for name, values in times.items()}


def report(title, size, figures, rounds, goals):
    """goals: name to most: the editor's time at most most times that of
    name. Returns whether every goal was met."""
    editor = figures["editor"]
    print(f"{title} (median of {rounds}):")
    for name, seconds in figures.items():
        print(f"  {name:10s} {seconds:7.3f} s  {size / seconds / 1e9:6.2f} GB/s")
    ok = True
    for name, seconds in figures.items():
        if name == "editor":
            continue
        verdict = ""
        if name in goals:
            met = editor <= goals[name] * seconds
            ok &= met
            verdict = f" (goal <= {goals[name]}): {'met' if met else 'MISSED'}"
        print(f"  ratio      {editor / seconds:7.2f} x {name}'s time{verdict}")
    return ok


def other_forms(work, data, record, rounds):
    """The marker typed in other case with the any-case box checked, and in
    hex with its second byte a wildcard, against the plain text."""
    hex_bytes = [f"{b:02x}" for b in MARKER]
    forms = {
        "plain": MARKER,
        "any case": MARKER.swapcase() + TAB,
        "wildcard": ("x" + " ".join(hex_bytes[:1] + ["??"] + hex_bytes[2:])).encode(),
    }
    figures = {name: measure(work, data, typed, record, rounds, {})["editor"]
               for name, typed in forms.items()}
    print(f"Seek, the same marker in other forms (median of {rounds}):")
    for name, seconds in figures.items():
        print(f"  {name:10s} {seconds:7.3f} s  typed {forms[name].decode()!r}")
    ok = True
    for name in ("any case", "wildcard"):
        met = figures[name] <= 1.1 * figures["plain"]
        ok &= met
        print(f"  ratio      {figures[name] / figures['plain']:7.2f} x the plain search "
              f"({name}, goal <= 1.1): {'met' if met else 'MISSED'}")
    return ok


def sparse_image(work, rounds):
    image = os.path.join(work, "image.bin")
    marker_at = TIB - 3 * MIB
    with open(image, "wb") as f:
        f.truncate(TIB)
        f.seek(marker_at)
        f.write(MARKER)
    record = str(marker_at // RECORD_SIZE + 1).encode()
    editor = measure(work, image, MARKER, record, rounds, {})["editor"]
    os.remove(image)
    met = editor < 1.0
    print(f"Seek, a sparse 1 TiB image, marker in its last run of data (median of {rounds}):")
    print(f"  editor     {editor:7.3f} s  (goal < 1 s): {'met' if met else 'MISSED'}")
    return met


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/ravel")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    work = tempfile.mkdtemp(prefix="ravel-bench-seek-", dir="/tmp")
    try:
        shutil.copy(program, os.path.join(work, "ravel"))
        data = os.path.join(work, "random.bin")
        marker_at = GIB - 4096
        write_random_file(data, GIB, marker_at)
        warm(data)
        record = str(marker_at // RECORD_SIZE + 1).encode()
        figures = measure(work, data, MARKER, record, rounds, baselines(MARKER, data))
        ok = report("Seek, 1 GiB of random bytes, marker 4 KiB before the end", GIB, figures,
                    rounds, {"cat": 1.25, "rg": 1.0})
        print()
        ok &= other_forms(work, data, record, rounds)
        os.remove(data)
        print()

        run = os.path.join(work, "run.bin")
        write_run_file(run, 256 * MIB)
        warm(run)
        figures = measure(work, run, b"aaaaaaab", b"Not found", rounds,
                          baselines(b"aaaaaaab", run))
        ok &= report("Seek, worst case: 256 MiB of 'a', pattern 'aaaaaaab'", 256 * MIB,
                     figures, rounds, {"rg": 1.0})
        os.remove(run)
        print()
        ok &= sparse_image(work, rounds)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
