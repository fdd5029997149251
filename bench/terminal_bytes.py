#!/usr/bin/env python3
"""Terminal bytes the editor writes for one cursor move and for one record
change (random data), in a pty, against the other terminal hex editors
where they are installed, measured in the same run.

  bench/terminal_bytes.py [program [steps]]

A cursor move is Right; a record change is PgDn (in the other editors the
page down of their own). Each figure is the median over the steps. Goals:
at most 80 bytes a cursor move, at most 1,500 a record change. Exits 1 when
a goal is missed.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_session import PtySession, median  # noqa: E402

RIGHT = b"\x1bOC"
PGDN = b"\x1b[6~"
OTHER_EDITORS = ["hexedit", "dhex", "tweak", "bvi"]
GOALS = {"cursor move": 80, "record change": 1500}
QUIET = 0.12


def bytes_per_key(argv, cwd, key, steps):
    session = PtySession(argv, cwd=cwd)
    try:
        session.wait_quiet(0.4)
        counts = []
        for _ in range(steps):
            before = len(session.output)
            session.send(key)
            session.wait_quiet(QUIET)
            counts.append(len(session.output) - before)
        return median(counts)
    finally:
        session.close()


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/ravel")
    steps = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    work = tempfile.mkdtemp(prefix="ravel-bench-bytes-", dir="/tmp")
    try:
        shutil.copy(program, os.path.join(work, "ravel"))
        data = os.path.join(work, "data.bin")
        with open(data, "wb") as f:
            f.write(os.urandom(1 << 20))
        contenders = {"editor": [os.path.join(work, "ravel"), data]}
        for name in OTHER_EDITORS:
            path = shutil.which(name)
            if path:
                contenders[name] = [path, data]
        figures = {}
        for what, key in (("cursor move", RIGHT), ("record change", PGDN)):
            figures[what] = {name: bytes_per_key(argv, work, key, steps)
                             for name, argv in contenders.items()}
    finally:
        shutil.rmtree(work, ignore_errors=True)

    ok = True
    for what, by_name in figures.items():
        goal = GOALS[what]
        editor = by_name["editor"]
        print(f"Terminal bytes for one {what} (median of {steps}):")
        for name, count in by_name.items():
            print(f"  {name:8s} {count:7.0f}")
        others = {n: c for n, c in by_name.items() if n != "editor" and c > 0}
        if others:
            fewest = min(others, key=others.get)
            print(f"  ratio    {editor / others[fewest]:7.2f} x the fewest of the others ({fewest})")
        met = editor <= goal
        ok &= met
        print(f"  ratio    {editor / goal:7.2f} x the goal of at most {goal}: "
              f"{'met' if met else 'MISSED'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
