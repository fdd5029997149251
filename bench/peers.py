"""What the benchmarks need to run the other terminal hex editors the way
their manuals say, inside a bench's own folder."""
import os
import subprocess


def write_dhex_config(home):
    """dhexrc(5)'s example file (colours and key table) as home/.dhexrc, so
    that dhex opens on the file and not on its keyboard setup; False when
    the manual page is not there to take it from."""
    manual = subprocess.run(["man", "5", "dhexrc"], capture_output=True, text=True,
                            env=dict(os.environ, MANWIDTH="200")).stdout
    lines = [line.split("\u2018", 1)[1].rsplit("\u2019", 1)[0]
             for line in manual.splitlines() if "\u2018" in line and "\u2019" in line]
    if not lines:
        return False
    with open(os.path.join(home, ".dhexrc"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return True


def home_env(home):
    """The environment for a program whose HOME is a bench's folder."""
    return dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
