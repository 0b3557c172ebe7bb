#!/usr/bin/env python3
"""Times the application's start on a shop made by make_shop_data.

    time_startup.py <sorvanta binary> <home folder> [--runs N]

The home folder holds the shop in Documents/Sorvanta (make_shop_data
<home>/Documents ...). Each run reads the box files once (so that they are in
the page cache, as on a PC that starts the application again), starts the
application on a private Xvfb display and reads its log: the seconds since
the process started when the data layer has opened every box, and when the
PIN page's QML is loaded (the page is drawn a few milliseconds later), with
the process's resident, peak and anonymous memory at that moment. Qt's own logging
gives both moments, so the application needs no change for this.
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
        opened = page = None
        rss = peak = anon = 0.0
        try:
            for line in app.stderr:
                stamp, _, message = line.strip().partition(" ")
                if opened is None and "OfflineDB.init() ->" in message:
                    opened = float(stamp)
                if "PinLoginPage.qml" in message:
                    page = float(stamp)
                    rss, peak, anon = memory_mb(app.pid)
                    break
        finally:
            app.kill()
            app.wait()
        return opened, page, rss, peak, anon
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
        opened, page, rss, peak, anon = one_run(binary, home)
        if page is None:
            print(f"run {i + 1}: the PIN page was not reached", file=sys.stderr)
            return 1
        results.append((opened, page, rss, peak, anon))
        print(f"run {i + 1}: boxes open {opened:.3f} s, PIN page {page:.3f} s, "
              f"RSS {rss:.0f} MB (peak {peak:.0f} MB, anonymous {anon:.0f} MB)")
    print(f"median: boxes open {statistics.median(r[0] for r in results):.3f} s, "
          f"PIN page {statistics.median(r[1] for r in results):.3f} s, "
          f"RSS {statistics.median(r[2] for r in results):.0f} MB, "
          f"anonymous {statistics.median(r[4] for r in results):.0f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
