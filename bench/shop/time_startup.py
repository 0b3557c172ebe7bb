#!/usr/bin/env python3
"""Times the application's start on a shop made by make_shop_data.

    time_startup.py <sorvanta binary> <home folder> [--runs N]

The home folder holds the shop in Documents/Sorvanta (make_shop_data
<home>/Documents ...). Each run reads the box files once (so that they are in
the page cache, as on a PC that starts the application again), starts the
application on a private Xvfb display and reads its log: the seconds since
the process started when the splash was drawn, when the boxes sign-in reads
were open, when the PIN page's QML is loaded (the page is drawn a few
milliseconds later) and when every box was open, with the process's
resident, peak and anonymous memory at the PIN page and at the end. The
application's start-up milestones and Qt's own logging give these moments.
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


def one_run(binary, home):
    database = os.path.join(home, "Documents", "Sorvanta", "database", "vorn")
    for name in os.listdir(database):
        with open(os.path.join(database, name), "rb") as f:
            while f.read(1 << 22):
                pass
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
        return splash, opened, page, rss, peak, anon, every, end_rss
    finally:
        xvfb.kill()
        xvfb.wait()


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    binary, home = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 and sys.argv[3] == "--runs" else 3
    results = []
    for i in range(runs):
        splash, opened, page, rss, peak, anon, every, end_rss = one_run(binary, home)
        if page is None or every is None:
            print(f"run {i + 1}: the PIN page or the last box was not reached", file=sys.stderr)
            return 1
        results.append((splash, opened, page, rss, anon, every, end_rss))
        print(f"run {i + 1}: splash {splash:.3f} s, sign-in boxes open {opened:.3f} s, "
              f"PIN page {page:.3f} s, RSS {rss:.0f} MB (peak {peak:.0f} MB, anonymous {anon:.0f} MB); "
              f"every box open {every:.3f} s, RSS {end_rss:.0f} MB")
    med = lambda k: statistics.median(r[k] for r in results)
    print(f"median: splash {med(0):.3f} s, sign-in boxes open {med(1):.3f} s, "
          f"PIN page {med(2):.3f} s, RSS {med(3):.0f} MB (anonymous {med(4):.0f} MB); "
          f"every box open {med(5):.3f} s, RSS {med(6):.0f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
