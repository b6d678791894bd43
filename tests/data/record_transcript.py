#!/usr/bin/env python3
"""Records what the real MPlayer prints when it is driven like the player control.

    scripts/with-xvfb.sh python3 tests/data/record_transcript.py SCENARIO MEDIA OUTPUT_DIRECTORY [SECONDS [T=COMMAND ...]]

MPlayer is started with the control's argument list (-slave -quiet -identify -volume 150 -vf screenshot -wid
<a realized 400x300 X window> -vo x11 -zoom -fs -ao null MEDIA), stdin, stdout and stderr as three pipes and no
shell. The commands are written as the control writes them: a time, a volume and a pause query right after the
start (so that they wait in MPlayer's input while it opens the file), then the poll's time query every 0.5 s,
and pause, resume and a volume change with their queries. MPlayer plays MEDIA to its end, or is sent "quit"
after SECONDS (default 30).

T=COMMAND arguments replace the pause, resume and volume change: each COMMAND is written as it is T seconds
after the first "Starting playback..." line, in the order given (several with the same T go in one write).
The poll's time query is left out while the player is paused ("pause" toggles, "frame_step" pauses).

Writes OUTPUT_DIRECTORY/SCENARIO.log, .stdout.raw and .stderr.raw in the format of tests/data/mplayer/: one
row per read() of stdout (OUT) or stderr (ERR), one per command written (SEND), the process's end (EXIT), and
one (STDIN N) each time the count of written bytes MPlayer has not read yet changes (looked at every 10 ms).
"""
import ctypes
import fcntl
import os
import struct
import termios
import select
import subprocess
import sys
import time


def realized_window():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x11.XRootWindow.restype = ctypes.c_ulong
    x11.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
        [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
    x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display: run under scripts/with-xvfb.sh")
    root = x11.XRootWindow(display, x11.XDefaultScreen(display))
    window = x11.XCreateSimpleWindow(display, root, 0, 0, 400, 300, 0, 0, 0)
    x11.XMapWindow(display, window)
    x11.XSync(display, 0)
    return x11, display, window


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    scenario, media, out_dir = sys.argv[1:4]
    limit = float(sys.argv[4]) if len(sys.argv) >= 5 else 30.0
    given = [(float(arg.split("=", 1)[0]), arg.split("=", 1)[1]) for arg in sys.argv[5:]]
    _x11, _display, window = realized_window()
    argv = ["/usr/bin/mplayer", "-slave", "-quiet", "-identify", "-volume", "150", "-vf", "screenshot",
            "-wid", str(window), "-vo", "x11", "-zoom", "-fs", "-ao", "null", media]
    os.makedirs(out_dir, exist_ok=True)
    rows = []
    out_bytes, err_bytes = bytearray(), bytearray()
    start = time.monotonic()

    def now():
        return time.monotonic() - start

    def data_row(tag, data):
        rows.append("%8.3f %-6s%5d %r" % (now(), tag, len(data), bytes(data)))

    def note_row(tag, text):
        rows.append("%8.3f %-12s%s" % (now(), tag, text))

    child = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             cwd=os.getcwd(), restore_signals=True)
    note_row("START", "pid=%d argv=%r cwd=%r sigpipe=SIG_DFL" % (child.pid, argv, os.getcwd()))

    stdin_waiting = [0]

    def look_at_stdin():
        waiting = struct.unpack("i", fcntl.ioctl(child.stdin.fileno(), termios.FIONREAD, b"\0\0\0\0"))[0]
        if waiting != stdin_waiting[0]:
            stdin_waiting[0] = waiting
            rows.append("%8.3f %-6s%5d" % (now(), "STDIN", waiting))

    def send(*commands):
        data = "".join(command + "\n" for command in commands).encode()
        try:
            os.write(child.stdin.fileno(), data)
        except BrokenPipeError:
            note_row("NOTE", "write failed: broken pipe")
            return
        data_row("SEND", data)
        look_at_stdin()

    # Queries of every kind, written before MPlayer opens the file: they wait unanswered while it prints
    # the file's tags and names.
    send("pausing_keep_force get_time_pos")
    send("pausing_keep_force get_property volume")
    send("pausing_keep_force get_property pause")
    # Relative to the first "Starting playback..." line (one from a tag or name too: it only paces the
    # script): pause, resume, a volume change, each followed by its query.
    script = given or [(1.0, "pause"), (1.1, "pausing_keep_force get_property pause"), (2.0, "pause"),
                       (2.1, "pausing_keep_force get_property pause"), (2.5, "pausing_keep_force volume 80 1"),
                       (2.6, "pausing_keep_force get_property volume")]
    started_at = None
    paused = False
    next_poll = 0.5
    streams = {child.stdout.fileno(): ("OUT", out_bytes), child.stderr.fileno(): ("ERR", err_bytes)}
    quit_sent = False
    while streams:
        ready, _, _ = select.select(list(streams), [], [], 0.01)
        for fd in ready:
            tag, store = streams[fd]
            data = os.read(fd, 65536)
            if not data:
                note_row(tag + "-EOF", "")
                del streams[fd]
                continue
            data_row(tag, data)
            store.extend(data)
            if started_at is None and tag == "OUT" and b"\nStarting playback...\n" in b"\n" + out_bytes:
                started_at = now()
        look_at_stdin()
        t = now()
        batch = []
        while started_at is not None and script and t >= started_at + script[0][0] and \
                (not batch or script[0][0] == batch[0][0]):
            batch.append(script.pop(0))
        for _, command in batch:
            if command == "pause":
                paused = not paused
            elif command.endswith("frame_step"):
                paused = True
        if batch:
            send(*[command for _, command in batch])
        # The poll: a 250 ms tick that asks for the position when more than 0.5 s have passed.
        if t >= next_poll:
            if not paused:
                send("pausing_keep_force get_time_pos")
            next_poll += 0.5
        if t >= limit and not quit_sent:
            send("pausing_keep_force quit")
            quit_sent = True
    _, status, usage = os.wait4(child.pid, 0)
    how = ("exited normally, exit code %d" % os.waitstatus_to_exitcode(status)) if os.WIFEXITED(status) \
        else "killed by signal %d" % os.WTERMSIG(status)
    note_row("EXIT", "raw=%d (0x%04x): %s; utime=%.3f stime=%.3f maxrss=%d KiB"
             % (status, status, how, usage.ru_utime, usage.ru_stime, usage.ru_maxrss))

    header = ["# scenario " + scenario, "# argv %r" % argv, "# cwd %r" % os.getcwd(), "# env additions {}",
              "# time in seconds since just before the child was forked; OUT/ERR rows are single os.read() "
              "results"]
    with open(os.path.join(out_dir, scenario + ".log"), "w", encoding="utf-8") as log:
        log.write("\n".join(header + rows) + "\n")
    with open(os.path.join(out_dir, scenario + ".stdout.raw"), "wb") as raw:
        raw.write(out_bytes)
    with open(os.path.join(out_dir, scenario + ".stderr.raw"), "wb") as raw:
        raw.write(err_bytes)


if __name__ == "__main__":
    main()
