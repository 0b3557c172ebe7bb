#!/usr/bin/env python3
"""Times the application's start on a shop made by make_shop_data.

    time_startup.py <sorvanta binary> <home folder> [--runs N] [--cold]

The home folder holds the shop in Documents/Sorvanta (make_shop_data
<home>/Documents ...). Each run reads the box files once (so that they are in
the page cache, as on a PC that starts the application again; with --cold it
drops them from the page cache instead, and times reading them from front to
back after dropping them the same way, for comparison), starts the
application on a private Xvfb display and reads its log: the seconds since
the process started when the splash was drawn, when the boxes sign-in reads
were open, when the PIN page's QML is loaded (the page is drawn a few
milliseconds later) and when every box was open, with the process's
resident, peak and anonymous memory at the PIN page and at the end. The
application's start-up milestones and Qt's own logging give these moments.
One untimed start comes first, so that every timed one finds the key
snapshots that the box store keeps beside the box files.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    raise RuntimeError("no free X display")


def memory_mb(pid):
    """Resident, peak, and resident anonymous memory (the rest of the
    resident memory is file pages, such as the mapped box files, which the
    system can take back)."""
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM", "RssAnon"):
                values[key] = int(rest.split()[0]) / 1024
    return values.get("VmRSS", 0), values.get("VmHWM", 0), values.get("RssAnon", 0)


def box_files(database):
    return [os.path.join(database, name) for name in sorted(os.listdir(database)) if name.endswith(".vorn")]


def drop_from_cache(database):
    for path in box_files(database):
        fd = os.open(path, os.O_RDONLY)
        try:
            os.fdatasync(fd)
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(fd)


def read_files(database):
    start = time.monotonic()
    for path in box_files(database):
        with open(path, "rb", buffering=0) as f:
            while f.read(1 << 22):
                pass
    return time.monotonic() - start


def one_run(binary, home, cold):
    database = os.path.join(home, "Documents", "Sorvanta", "database", "vorn")
    read_seconds = None
    if cold:
        drop_from_cache(database)
        read_seconds = read_files(database)
        drop_from_cache(database)
    else:
        read_files(database)
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                break
            time.sleep(0.05)
        runtime = tempfile.mkdtemp()
        os.chmod(runtime, 0o700)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_RUNTIME_DIR=runtime, DISPLAY=f":{display}", QT_QPA_PLATFORM="xcb",
                   QT_LOGGING_RULES="qt.qml.import.debug=true",
                   QT_MESSAGE_PATTERN="%{time process} %{message}")
        app = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               text=True, errors="replace")
        splash = opened = page = every = None
        rss = peak = anon = end_rss = 0.0
        try:
            for line in app.stderr:
                stamp, _, message = line.strip().partition(" ")
                if splash is None and "Start-up: splash shown" in message:
                    splash = float(stamp)
                if opened is None and "Start-up: boxes for sign-in open" in message:
                    opened = float(stamp)
                if page is None and "PinLoginPage.qml" in message:
                    page = float(stamp)
                    rss, peak, anon = memory_mb(app.pid)
                if "Start-up: every box open" in message:
                    every = float(stamp)
                    end_rss = memory_mb(app.pid)[0]
                if page is not None and every is not None:
                    break
        finally:
            app.kill()
            app.wait()
        return splash, opened, page, rss, peak, anon, every, end_rss, read_seconds
    finally:
        xvfb.kill()
        xvfb.wait()


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    binary, home = sys.argv[1], sys.argv[2]
    args = sys.argv[3:]
    runs = int(args[args.index("--runs") + 1]) if "--runs" in args else 3
    cold = "--cold" in args
    # One start first, untimed: an open that walks a whole box file keeps
    # its keys beside it (the key snapshot) for the starts after it.
    one_run(binary, home, False)
    results = []
    for i in range(runs):
        splash, opened, page, rss, peak, anon, every, end_rss, read = one_run(binary, home, cold)
        if page is None or every is None:
            print(f"run {i + 1}: the PIN page or the last box was not reached", file=sys.stderr)
            return 1
        results.append((splash, opened, page, rss, anon, every, end_rss, read or 0))
        read_text = f"; the files read cold in {read:.3f} s" if cold else ""
        print(f"run {i + 1}: splash {splash:.3f} s, sign-in boxes open {opened:.3f} s, "
              f"PIN page {page:.3f} s, RSS {rss:.0f} MB (peak {peak:.0f} MB, anonymous {anon:.0f} MB); "
              f"every box open {every:.3f} s, RSS {end_rss:.0f} MB{read_text}")
    med = lambda k: statistics.median(r[k] for r in results)
    read_text = f"; the files read cold in {med(7):.3f} s" if cold else ""
    print(f"median: splash {med(0):.3f} s, sign-in boxes open {med(1):.3f} s, "
          f"PIN page {med(2):.3f} s, RSS {med(3):.0f} MB (anonymous {med(4):.0f} MB); "
          f"every box open {med(5):.3f} s, RSS {med(6):.0f} MB{read_text}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
