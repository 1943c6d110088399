#!/usr/bin/env python3
"""Esc latency of the real program on a pseudo-terminal, outside the test suite.

  bench/esc_latency.py [path/to/tezgah]

Menu: F10 opens the menu bar, Esc closes it; the time from writing Esc to the
first byte of the redraw. Run: F8 traces an endless loop, F9 runs it, and Esc
comes at a random moment between two updates of the running window; the time
from writing Esc to the trace screen's redraw (any output sooner than the next
update, which is 100 ms away). Prints the median and the largest of each.
"""
import os, pty, random, select, statistics, sys, tempfile, time, fcntl, termios, struct

tezgah = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "build", "tezgah")
work = tempfile.mkdtemp(prefix="tezgah-esc-")
with open(os.path.join(work, "LOOP.M68"), "w") as f:
    f.write("BASLA    INCA\n         BRA   BASLA\n")

pid, fd = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.chdir(work)
    env = {"PATH": "/usr/bin:/bin", "HOME": work, "TERM": "xterm-256color", "LANG": "C.UTF-8"}
    os.execve(tezgah, [tezgah, "LOOP.M68"], env)


def read_for(seconds):
    out = b""
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return out
        r, _, _ = select.select([fd], [], [], left)
        if r:
            try:
                out += os.read(fd, 65536)
            except OSError:
                return out


def wait_for(text, seconds=10):
    out = b""
    end = time.monotonic() + seconds
    while text.encode() not in out:
        if time.monotonic() > end:
            raise SystemExit("timed out waiting for " + text + repr(out[-300:]))
        out += read_for(0.05)
    return out


def first_output_after(send, limit):
    """Writes send, returns seconds to the first byte that follows (or None)."""
    t0 = time.monotonic()
    os.write(fd, send)
    r, _, _ = select.select([fd], [], [], limit)
    if not r:
        return None
    t = time.monotonic() - t0
    read_for(0.15)  # the rest of the redraw
    return t


wait_for("2.00")
os.write(fd, b" ")
read_for(0.5)
menu = []
for _ in range(20):
    os.write(fd, b"\x1b[21~")  # F10
    read_for(0.3)
    t = first_output_after(b"\x1b", 1.0)
    if t is not None:
        menu.append(t)
run = []
os.write(fd, b"\x1b[19~")  # F8: compile and trace
read_for(1.0)
for _ in range(20):
    os.write(fd, b"\x1b[20~")  # F9: run
    read_for(0.25)  # the running window is up and updating
    # Align to an update, then wait a random part of the interval.
    select.select([fd], [], [], 0.2)
    os.read(fd, 65536)
    time.sleep(random.uniform(0.0, 0.05))
    t = first_output_after(b"\x1b", 0.09)
    if t is not None:
        run.append(t)
    read_for(0.3)
os.write(fd, b"\x1bx")  # Alt-X
read_for(0.5)
os.write(fd, b"h")
read_for(0.5)
try:
    os.kill(pid, 15)
except ProcessLookupError:
    pass
for name, values in (("menu Esc", menu), ("run stop Esc", run)):
    if values:
        print("%-13s n=%2d median %5.1f ms  max %5.1f ms" %
              (name, len(values), statistics.median(values) * 1000, max(values) * 1000))
    else:
        print(name, "no measurement")
