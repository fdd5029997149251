"""A program run in a pseudo-terminal of 80 x 25, for the benchmarks: what it
writes is read as it comes, with the time each piece arrived, so that a
bench can time a key to the screen it brings and count the bytes.
"""
import fcntl
import os
import pty
import select
import signal
import struct
import termios
import time

from peers import home_env

ROWS, COLS = 25, 80
READ_CHUNK = 65536


class PtySession:
    """home is the program's HOME (and its configuration folder under it):
    a bench's own folder, so that nothing a program writes lands in the
    user's; cwd when not given."""

    def __init__(self, argv, cwd, home=None, term="xterm-256color"):
        home = home or cwd
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            env = dict(home_env(home), TERM=term, LINES=str(ROWS), COLUMNS=str(COLS))
            env.pop("COLORTERM", None)
            try:
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        self.output = bytearray()
        self.last_byte_at = None

    def _read_for(self, seconds):
        """Reads what comes within seconds; False once the program is gone."""
        ready, _, _ = select.select([self.fd], [], [], max(seconds, 0))
        if not ready:
            return True
        try:
            data = os.read(self.fd, READ_CHUNK)
        except OSError:
            return False
        if not data:
            return False
        self.output += data
        self.last_byte_at = time.perf_counter()
        return True

    def wait_for(self, needle, since=0, timeout=30.0):
        """Reads until needle appears in the output after offset since;
        returns the time its last byte arrived."""
        deadline = time.perf_counter() + timeout
        while self.output.find(needle, since) < 0:
            left = deadline - time.perf_counter()
            if left <= 0 or not self._read_for(left):
                raise TimeoutError(f"{needle!r} did not come")
        return self.last_byte_at

    def wait_quiet(self, quiet=0.15, timeout=30.0):
        """Reads until nothing comes for quiet seconds; returns the time the
        last byte arrived (None when nothing came)."""
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            before = len(self.output)
            if not self._read_for(quiet):
                break
            if len(self.output) == before:
                break
        return self.last_byte_at

    def send(self, data):
        os.write(self.fd, data)
        return time.perf_counter()

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        # Drain so that the program is not stuck writing its farewell.
        end = time.perf_counter() + 2
        while time.perf_counter() < end and self._read_for(0.05):
            pass
        try:
            os.waitpid(self.pid, 0)
        except ChildProcessError:
            pass
        os.close(self.fd)


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    if len(ordered) % 2:
        return ordered[middle]
    return (ordered[middle - 1] + ordered[middle]) / 2
