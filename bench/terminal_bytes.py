#!/usr/bin/env python3
"""Terminal bytes the editor writes per byte the cursor moves and per record
change (random data), in a pty, against the other terminal hex editors
where they are installed, measured in the same run.

  bench/terminal_bytes.py [program [moves]]

Every program runs with its HOME in the bench's folder, and gets the keys
its own manual names, sent as a terminal sends them in the cursor-key mode
the program chose (ESC O C once it asked for application cursor keys,
ESC [ C otherwise):
  editor   Right, one byte
  hexedit  Right, one hex digit ("Right: next character"): two per byte
  tweak    ^F, one hex digit ("^B and ^F go back and forward one
           character"): two per byte
  bvi      l, one byte
  dhex     Right, one byte, with a ~/.dhexrc holding the example key table
           of dhexrc(5), so that it does not open on its keyboard setup
A row of moves is moves bytes moved (16 by default, so one crosses into the
next line), each key sent once the output went quiet after the last; a
row's figure is all the bytes written over it divided by the bytes moved,
and the figure is the median of ROWS rows (so that a repaint from outside,
such as a resize, does not decide it).
A page is PgDn (bvi: ^F), the editor's record of 256 bytes, the others'
screenful; the figure is the median over the pages. Goals for the editor:
at most 40 bytes per byte moved, at most 1,500 per record. Exits 1 when a
goal is missed.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import write_dhex_config  # noqa: E402
from pty_session import PtySession, median  # noqa: E402

RIGHT = {False: b"\x1b[C", True: b"\x1bOC"}
PGDN = b"\x1b[6~"
APPLICATION_KEYS_ON = b"\x1b[?1h"
APPLICATION_KEYS_OFF = b"\x1b[?1l"
GOALS = {"byte moved": 40, "record change": 1500}
QUIET = 0.12
WARM_UP_KEYS = 2
PAGES = 7
ROWS = 3


class Contender:
    """A program, its moving key (None: the Right arrow) and how many keys
    move the cursor one byte, and its page-down key."""

    def __init__(self, argv, move=None, keys_per_byte=1, page=PGDN):
        self.argv, self.move, self.keys_per_byte, self.page = argv, move, keys_per_byte, page


def contenders(work, data):
    found = {"editor": Contender([os.path.join(work, "ravel"), data])}
    others = {
        "hexedit": Contender(["hexedit", data], keys_per_byte=2),
        "tweak": Contender(["tweak", data], move=b"\x06", keys_per_byte=2),
        "bvi": Contender(["bvi", data], move=b"l", page=b"\x06"),
        "dhex": Contender(["dhex", data]),
    }
    for name, contender in others.items():
        if not shutil.which(name):
            continue
        if name == "dhex" and not write_dhex_config(work):
            continue
        found[name] = contender
    return found


def application_keys(output):
    """Whether the program's last word on the cursor keys asked for ESC O."""
    return output.rfind(APPLICATION_KEYS_ON) > output.rfind(APPLICATION_KEYS_OFF)


def key_bytes(session, contender):
    return contender.move or RIGHT[application_keys(bytes(session.output))]


def bytes_after(session, key):
    before = len(session.output)
    session.send(key)
    session.wait_quiet(QUIET)
    return len(session.output) - before


def per_byte_moved(contender, work, moves):
    session = PtySession(contender.argv, cwd=work)
    try:
        session.wait_quiet(0.5)
        key = key_bytes(session, contender)
        for _ in range(WARM_UP_KEYS * contender.keys_per_byte):
            bytes_after(session, key)
        rows = []
        for _ in range(ROWS):
            total = sum(bytes_after(session, key) for _ in range(moves * contender.keys_per_byte))
            rows.append(total / moves)
        return median(rows)
    finally:
        session.close()


def per_page(contender, work):
    session = PtySession(contender.argv, cwd=work)
    try:
        session.wait_quiet(0.5)
        bytes_after(session, contender.page)
        return median([bytes_after(session, contender.page) for _ in range(PAGES)])
    finally:
        session.close()


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/ravel")
    moves = int(sys.argv[2]) if len(sys.argv) > 2 else 16
    work = tempfile.mkdtemp(prefix="ravel-bench-bytes-", dir="/tmp")
    try:
        shutil.copy(program, os.path.join(work, "ravel"))
        data = os.path.join(work, "data.bin")
        with open(data, "wb") as f:
            f.write(os.urandom(1 << 20))
        everyone = contenders(work, data)
        figures = {
            "byte moved": {name: per_byte_moved(c, work, moves) for name, c in everyone.items()},
            "record change": {name: per_page(c, work) for name, c in everyone.items()},
        }
    finally:
        shutil.rmtree(work, ignore_errors=True)

    ok = True
    for what, by_name in figures.items():
        goal = GOALS[what]
        editor = by_name["editor"]
        how = f"median of {ROWS} rows of {moves} bytes moved" if what == "byte moved" else \
            f"median of {PAGES}; the others' page down"
        print(f"Terminal bytes per {what} ({how}):")
        for name, count in by_name.items():
            print(f"  {name:8s} {count:7.1f}")
        for name, count in by_name.items():
            if name != "editor" and count > 0:
                print(f"  ratio    {editor / count:7.2f} x {name}")
        met = editor <= goal
        ok &= met
        print(f"  ratio    {editor / goal:7.2f} x the goal of at most {goal}: "
              f"{'met' if met else 'MISSED'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
