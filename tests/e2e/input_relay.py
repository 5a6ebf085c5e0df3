"""Runs a program on a pseudo-terminal of its own and relays the terminal it
was started in to it: the keys typed there go to the program, what the
program writes comes back. The relay's own terminal is put into raw mode,
so that every key goes on as it is typed (in the line mode a terminal
starts in, keys would wait for Enter).

SIGUSR1 closes the program's terminal (the master side of its pair): its
input ends, as when the terminal window is closed or a remote session drops.
The program has no controlling terminal, so no hang-up signal comes with it:
what ends the program is its own reading of the ended input. The relay then
waits for the program's end, at most LIMIT seconds, and writes how it ended
into the status file: "exit N", "signal N", "running" (still running after
the limit; it is then killed) or "ended first N" (it ended by itself before
the input was closed). Its own process number goes into STATUS_FILE.pid.

    python3 input_relay.py STATUS_FILE PROGRAM [ARGUMENTS...]
"""

import fcntl
import os
import select
import signal
import subprocess
import sys
import termios
import tty

LIMIT = 60.0


def main():
    status_file, argv = sys.argv[1], sys.argv[2:]
    with open(status_file + ".pid", "w") as f:
        f.write("%d\n" % os.getpid())
    master, slave = os.openpty()
    try:
        fcntl.ioctl(slave, termios.TIOCSWINSZ, fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8))
    except OSError:
        pass
    kept = termios.tcgetattr(0)
    tty.setraw(0)
    closing = []
    signal.signal(signal.SIGUSR1, lambda *_: closing.append(True))
    # A session of its own that never opens the terminal by name: the pair
    # is not its controlling terminal.
    child = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, start_new_session=True)
    os.close(slave)
    status = None
    try:
        while not closing:
            try:
                ready, _, _ = select.select([0, master], [], [], 0.2)
            except InterruptedError:
                continue
            if master in ready:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    data = b""
                if not data:
                    break
                os.write(1, data)
            if 0 in ready:
                data = os.read(0, 4096)
                if data:
                    os.write(master, data)
            if child.poll() is not None:
                break
        if child.poll() is not None:
            status = "ended first %d" % child.returncode
        os.close(master)
        if status is None:
            try:
                code = child.wait(timeout=LIMIT)
                status = "exit %d" % code if code >= 0 else "signal %d" % -code
            except subprocess.TimeoutExpired:
                status = "running"
                child.kill()
                child.wait()
    finally:
        termios.tcsetattr(0, termios.TCSANOW, kept)
    with open(status_file + ".part", "w") as f:
        f.write(status + "\n")
    os.replace(status_file + ".part", status_file)
    print(status)


if __name__ == "__main__":
    main()
