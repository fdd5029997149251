#!/usr/bin/env python3
"""Seek against grep -F -a -b -m1, measured in turns in the same run.

  bench/seek.py [program [rounds]]

Two cases, each on a generated file under /tmp that is deleted afterwards:
  - 1 GiB of random bytes with an 8-byte marker 4 KiB before the end: the
    time from Enter at the Seek prompt to the record of the match on the
    screen, against grep finding the marker (goal: at least 1.3 times
    grep's throughput);
  - the worst case, 256 MiB of "a" searched for "aaaaaaab", found nowhere
    (goal: no slower than grep).
Prints each figure, the baseline's and the ratio; exits 1 when a goal is
missed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_session import PtySession, median  # noqa: E402

GIB = 1 << 30
MIB = 1 << 20
RECORD_SIZE = 256
WRITE_CHUNK = 16 * MIB
MARKER = b"Qz7Vx3Kw"
ALT_S = b"\x1bs"
ENTER = b"\r"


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


def time_grep(pattern, path):
    start = time.perf_counter()
    subprocess.run(["grep", "-F", "-a", "-b", "-m1", pattern, path],
                   stdout=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def time_editor(program_dir, path, pattern, shown):
    """Enter at the Seek prompt to the bytes shown in the output after it."""
    cfg = os.path.join(program_dir, "ravel.cfg")
    if os.path.exists(cfg):
        os.remove(cfg)  # no text offered from an earlier run
    session = PtySession([os.path.join(program_dir, "ravel"), path], cwd=program_dir)
    try:
        session.wait_quiet(0.3)
        session.send(ALT_S)
        session.wait_for(b"String:")
        session.wait_quiet(0.1)
        session.send(pattern)
        session.wait_quiet(0.1)
        since = len(session.output)
        start = session.send(ENTER)
        end = session.wait_for(shown, since=since, timeout=60)
        return end - start
    finally:
        session.close()


def compare(title, program_dir, path, size, pattern, shown, rounds, goal):
    editor_times, grep_times = [], []
    for i in range(rounds):
        # Alternate which goes first, so that neither always meets a cache
        # the other just warmed.
        if i % 2 == 0:
            editor_times.append(time_editor(program_dir, path, pattern, shown))
            grep_times.append(time_grep(pattern, path))
        else:
            grep_times.append(time_grep(pattern, path))
            editor_times.append(time_editor(program_dir, path, pattern, shown))
    editor, grep = median(editor_times), median(grep_times)
    ratio = grep / editor
    met = ratio >= goal
    print(f"{title} (median of {rounds}):")
    print(f"  editor  {editor:7.3f} s  {size / editor / 1e9:6.2f} GB/s")
    print(f"  grep    {grep:7.3f} s  {size / grep / 1e9:6.2f} GB/s")
    print(f"  ratio   {ratio:7.2f} x grep's throughput (goal >= {goal}): "
          f"{'met' if met else 'MISSED'}")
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
        record = marker_at // RECORD_SIZE + 1
        ok = compare("Seek, 1 GiB of random bytes, marker 4 KiB before the end", work, data,
                     GIB, MARKER, str(record).encode(), rounds, 1.3)
        os.remove(data)

        run = os.path.join(work, "run.bin")
        write_run_file(run, 256 * MIB)
        warm(run)
        ok &= compare("Seek, worst case: 256 MiB of 'a', pattern 'aaaaaaab'", work, run,
                      256 * MIB, b"aaaaaaab", b"Not found", rounds, 1.0)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
