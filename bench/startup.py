#!/usr/bin/env python3
"""Start to the first full screen in a pty, against printf writing a full
screen and, where installed, the other terminal hex editors, in turns in the
same run.

  bench/startup.py [program [rounds]]

Each figure is the median time from the fork of the program to the last
byte of its first complete screen, timed by bench/first_screen.cpp. Every
program runs with its HOME in the bench's folder (dhex with the example
~/.dhexrc of its manual, so that it opens on the file). Goal: no slower than the fastest other editor
installed (without any, no slower than the gap the others once showed over
printf). Exits 1 when the goal is missed.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import home_env, write_dhex_config  # noqa: E402

ROWS, COLS = 25, 80

OTHER_EDITORS = ["hexedit", "dhex", "tweak", "bvi"]
# Without another editor to run, the goal is the fastest one's lead over
# printf when they were last compared: 2.1 ms against 1.8 ms.
FALLBACK_GOAL_OVER_PRINTF = 2.1 / 1.8


def full_screen():
    """A screen's worth of text with the sequences a full-screen program
    sends: the alternate screen, a clear, colours on every row."""
    rows = []
    for r in range(ROWS):
        rows.append(f"\x1b[{r + 1};1H\x1b[0;37;44m" + ("%02d " % r) * (COLS // 3) + "  ")
    return "\x1b[?1049h\x1b[H\x1b[2J" + "".join(rows) + "\x1b[0m"


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/ravel")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    timer = os.path.join(os.path.dirname(program), "ravel_first_screen")
    work = tempfile.mkdtemp(prefix="ravel-bench-start-", dir="/tmp")
    try:
        shutil.copy(program, os.path.join(work, "ravel"))
        data = os.path.join(work, "data.bin")
        with open(data, "wb") as f:
            f.write(os.urandom(64 * 1024))
        contenders = {
            "editor": [os.path.join(work, "ravel"), data],
            "printf": ["printf", "%s", full_screen()],
        }
        for name in OTHER_EDITORS:
            path = shutil.which(name)
            if path and (name != "dhex" or write_dhex_config(work)):
                contenders[name] = [path, data]
        command = [timer, str(rounds)]
        for name, argv in contenders.items():
            command += ["--", name] + argv
        # The editor writes its configuration on its first run: not timed.
        subprocess.run([timer, "1", "editor"] + contenders["editor"], cwd=work, check=True,
                       stdout=subprocess.DEVNULL, env=home_env(work))
        out = subprocess.run(command, cwd=work, check=True, capture_output=True, text=True,
                             env=home_env(work))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    figures = {}
    for line in out.stdout.splitlines():
        name, ms = line.split()
        figures[name] = float(ms)
    print(f"Start to the first full screen in a pty (median of {rounds}):")
    for name, ms in figures.items():
        print(f"  {name:8s} {ms:7.2f} ms")
    editor, printf = figures["editor"], figures["printf"]
    others = {n: ms for n, ms in figures.items() if n not in ("editor", "printf")}
    print(f"  ratio    {editor / printf:7.2f} x printf's time")
    if others:
        fastest = min(others, key=others.get)
        goal = others[fastest]
        print(f"  ratio    {editor / goal:7.2f} x the fastest other editor's ({fastest})")
    else:
        goal = printf * FALLBACK_GOAL_OVER_PRINTF
        print("  (no other hex editor installed: the goal is printf's time x "
              f"{FALLBACK_GOAL_OVER_PRINTF:.2f})")
    met = editor <= goal
    print(f"  goal: no slower than {goal:.2f} ms: {'met' if met else 'MISSED'}")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
