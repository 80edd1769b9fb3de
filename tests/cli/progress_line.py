#!/usr/bin/env python3
"""The progress line of glyphcrate-cli: drawn on a terminal for a run that takes more than a
second, rewritten in place and removed at the end; never written into a pipe, never for a
short run, never with --quiet.

    progress_line.py CLI MODULE WORK_DIR

Standard input ("-" among the files) is held back for 1.5 seconds, which makes the run long.
"""
import os
import pty
import re
import subprocess
import sys
import threading
import time

cli, module, work = sys.argv[1:4]
os.makedirs(work, exist_ok=True)
CLEAR = b"\r\x1b[K"
failures = []


def check(ok, what, output=b""):
    if not ok:
        failures.append(f"{what}: {output!r}")


def run(args, on_terminal, hold_input=0.0):
    """Runs the tool with standard error on a pseudo-terminal or a pipe; its exit status and
    all it wrote there."""
    with open(module, "rb") as f:
        data = f.read()
    if on_terminal:
        master, slave = pty.openpty()
        err = slave
    else:
        err = subprocess.PIPE
    env = dict(os.environ, GLYPHCRATE_FREE_AT_EXIT="1")
    child = subprocess.Popen([cli] + args, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=err, env=env)

    def feed():
        time.sleep(hold_input)
        child.stdin.write(data)
        child.stdin.close()

    feeder = threading.Thread(target=feed)
    feeder.start()
    written = b""
    if on_terminal:
        os.close(slave)
        while True:
            try:
                chunk = os.read(master, 4096)
            except OSError:  # the terminal's other side is closed: the child is gone
                break
            if not chunk:
                break
            written += chunk
        os.close(master)
    else:
        written = child.stderr.read()
    status = child.wait()
    feeder.join()
    return status, written


def folder(name):
    return os.path.join(work, name)


# A long run on a terminal: the line appears, counts, and is gone at the end.
status, out = run(["save-all", "--create", "--folder", folder("long"), module, "-", module],
                  on_terminal=True, hold_input=1.5)
check(status == 0, "the long run fails", out)
# The files are one batch: standard input is copied before any is loaded, so the line may
# show the count from before the wait.
check(re.search(rb"glyphcrate-cli: read [0-3] of 3 files", out) is not None,
      "no progress line on the terminal", out)
check(out.startswith(CLEAR), "the line does not start by clearing its place", out)
check(out.endswith(CLEAR), "the line is not removed at the end", out)
check(b"\n" not in out, "the progress line ends lines", out)
check(out.count(b"glyphcrate-cli: read") >= 1 and out.count(CLEAR) == out.count(b"glyphcrate-cli: read") + 1,
      "each drawing does not clear the line before it", out)

# The same run into a pipe writes nothing at all; so does --quiet on a terminal.
status, out = run(["save-all", "--create", "--folder", folder("pipe"), module, "-", module],
                  on_terminal=False, hold_input=1.5)
check(status == 0 and out == b"", "something was written into the pipe", out)
status, out = run(["save-all", "--quiet", "--create", "--folder", folder("quiet"), module, "-", module],
                  on_terminal=True, hold_input=1.5)
check(status == 0 and out == b"", "--quiet drew a progress line", out)

# A short run on a terminal shows nothing.
status, out = run(["save-all", "--create", "--folder", folder("short"), module, "-"], on_terminal=True)
check(status == 0 and out == b"", "a short run drew a progress line", out)

# A message in a long run: the line steps aside, the message stands on a line of its own.
status, out = run(["list", "--filter", "bitmaps", module, "-", "/nonexistent/x.ico"],
                  on_terminal=True, hold_input=1.5)
check(status == 1, "the failing run did not fail", out)
# The terminal turns "\n" into "\r\n".
check(CLEAR + b"glyphcrate-cli: /nonexistent/x.ico: No such file or directory\r\n" in out,
      "the message does not stand on a line of its own", out)
check(out.endswith(CLEAR), "the line is not removed at the end", out)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("progress_line: drawn on a terminal, removed at the end, never into a pipe")
