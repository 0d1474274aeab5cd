#!/usr/bin/env python3
"""Start-up and memory of lumora beside the desktop's own vocabulary trainers.

  python3 bench/desktop_compare.py [--rounds 5] [--apps lumora,kwordquiz,parley]
                                   [--lumora build/src/lumora] [--session] [--out FILE.json]

Needs Xvfb, xdotool, dbus-run-session and the peers (apt-get install xvfb xdotool dbus
kwordquiz parley). Everything runs on a private Xvfb without a GPU, so OpenGL there is
Mesa's CPU rasteriser, as on many school computers.

Per run, the clock starts just before the process is spawned:
  map      the first time the app's window is mapped (polled every 10 ms)
  usable   the first screen capture from which on every capture matches the final frame in
           at least 95 % of sampled pixels (captures every 30 ms until 1.5 s without change)
  then, 3 s later: RSS, PSS and CPU seconds of the app's process.
"cold" starts with empty home and data folders (lumora imports its packs), "warm" reuses one
folder primed by an earlier start. Apps and modes are interleaved round by round, so the
machine's noise falls on all of them alike: compare medians of one run, not across runs.

--session adds, for lumora, a 20-card study session driven by keys after a warm start:
RSS before and after it (the session's growth).
"""

import argparse
import ctypes
import json
import os
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DISPLAY = ":93"
WIDTH, HEIGHT = 440, 820  # lumora's window, placed by its saved geometry

# name -> (command, window class, process name)
PEERS = {
    "kwordquiz": (["kwordquiz"], "kwordquiz", "kwordquiz"),
    "parley": (["parley"], "parley", "parley"),
}

# ---- X --------------------------------------------------------------------------------------

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]


class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


# A window that goes away between the query and the capture is not an error here.
_IGNORE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2


class Screen:
    def __init__(self, display):
        self.dpy = x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise SystemExit(f"cannot open display {display}")
        x11.XSetErrorHandler(_IGNORE)

    def capture(self, window, w, h):
        """Every fourth pixel of every fourth row, as bytes; None when the window is gone."""
        ptr = x11.XGetImage(self.dpy, window, 0, 0, w, h, ALL_PLANES, Z_PIXMAP)
        if not ptr:
            return None
        img = ctypes.cast(ptr, ctypes.POINTER(Image)).contents
        raw = ctypes.string_at(img.data, img.bytes_per_line * img.height)
        stride = img.bytes_per_line
        x11.XFree(ctypes.cast(img.data, ctypes.c_void_p))
        x11.XFree(ptr)
        return b"".join(raw[y * stride:(y + 1) * stride:16] for y in range(0, h, 4))

    def close(self):
        x11.XCloseDisplay(self.dpy)


def similarity(a, b):
    if a is None or b is None or len(a) != len(b) or not a:
        return 0.0
    diff = (int.from_bytes(a, "little") ^ int.from_bytes(b, "little")).to_bytes(len(a), "little")
    return diff.count(0) / len(a)


def xdotool(*args):
    out = subprocess.run(["xdotool", *args], capture_output=True, text=True,
                         env=dict(os.environ, DISPLAY=DISPLAY))
    return out.stdout.split()


def visible_window(wm_class):
    ids = xdotool("search", "--onlyvisible", "--class", wm_class)
    return int(ids[-1]) if ids else None


def geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)], capture_output=True,
                         text=True, env=dict(os.environ, DISPLAY=DISPLAY)).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))


# ---- processes ------------------------------------------------------------------------------

def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                if int(fields[1]) == pid:
                    found.append(int(entry))
            except (OSError, IndexError):
                pass
    return found


def find_process(root, name):
    todo = [root]
    while todo:
        pid = todo.pop()
        try:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().strip() == name[:15]:
                    return pid
        except OSError:
            pass
        todo += children(pid)
    return None


def memory(pid):
    """RSS and PSS in KiB and CPU seconds of one process."""
    out = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(("VmRSS:", "RssAnon:", "RssFile:")):
                    key, value = line.split(":")
                    out[key] = int(value.split()[0])
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    out["Pss"] = int(line.split()[1])
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        out["cpu_s"] = round((int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK"), 2)
    except OSError:
        pass
    return out


def breakdown(pid, top=12):
    """Resident KiB by mapping (library, font file, heap, anonymous), largest first."""
    sizes, name = {}, None
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                head = line.split()
                if head and "-" in head[0] and len(head) >= 5:  # a mapping's first line
                    name = os.path.basename(head[5]) if len(head) > 5 else "[anonymous]"
                elif head and head[0] == "Rss:":
                    sizes[name] = sizes.get(name, 0) + int(head[1])
    except OSError:
        return []
    return sorted(sizes.items(), key=lambda item: -item[1])[:top]


def fresh_home(base, app, lumora_prefs):
    home = tempfile.mkdtemp(prefix=f"{app}-", dir=base)
    for sub in (".config", ".local/share", ".cache", "runtime"):
        os.makedirs(os.path.join(home, sub), exist_ok=True)
    os.chmod(os.path.join(home, "runtime"), 0o700)
    if app == "lumora":
        prefs = os.path.join(home, ".config", "Lumora", "lumora")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "preferences.ini"), "w") as f:
            f.write("[General]\n" + "".join(f"{k}={v}\n" for k, v in lumora_prefs.items()))
    return home


def environment(home):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "QT_", "DBUS_"))}
    env.update(HOME=home, DISPLAY=DISPLAY, XDG_CONFIG_HOME=f"{home}/.config",
               XDG_DATA_HOME=f"{home}/.local/share", XDG_CACHE_HOME=f"{home}/.cache",
               XDG_RUNTIME_DIR=f"{home}/runtime", LANG="zh_CN.UTF-8")
    return env


# ---- one start ------------------------------------------------------------------------------

def start(app, command, wm_class, home, screen, settle_s=1.5, limit_s=30.0):
    gone = time.monotonic() + 10
    while visible_window(wm_class) is not None and time.monotonic() < gone:
        time.sleep(0.1)  # the previous run's window is still closing
    t0 = time.monotonic()
    proc = subprocess.Popen(["dbus-run-session", "--", *command], env=environment(home),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    window = None
    while window is None and time.monotonic() - t0 < limit_s:
        window = visible_window(wm_class)
        if window is None:
            time.sleep(0.01)
    run = {"app": app}
    if window is None:
        run["error"] = "no window"
        return proc, None, run
    run["map_ms"] = round((time.monotonic() - t0) * 1000)
    frames, last_change = [], time.monotonic()
    while time.monotonic() - t0 < limit_s:
        now = time.monotonic()
        w, h = geometry(window)
        shot = screen.capture(window, w, h) if w and h else None
        if shot is not None:
            if frames and similarity(shot, frames[-1][1]) < 0.999:
                last_change = now
            frames.append((now - t0, shot))
        if now - last_change >= settle_s and len(frames) > 3:
            break
        time.sleep(max(0.0, 0.03 - (time.monotonic() - now)))
    final = frames[-1][1] if frames else None
    usable = None
    for t, shot in reversed(frames):
        if similarity(shot, final) < 0.95:
            break
        usable = t
    run["usable_ms"] = round(usable * 1000) if usable is not None else None
    return proc, window, run


def stop(proc):
    if proc.poll() is None:
        try:
            os.killpg(proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            return
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


def measure(app, command, wm_class, name, home, screen, idle_s=3.0):
    proc, window, run = start(app, command, wm_class, home, screen)
    if window is not None:
        time.sleep(idle_s)
        pid = find_process(proc.pid, name)
        if pid:
            run.update({f"{k}_kB" if k != "cpu_s" else k: v for k, v in memory(pid).items()})
    return proc, window, run


# ---- the study session ----------------------------------------------------------------------

def answered(home):
    """Progress rows in lumora's file: proof that the session's keys reached the cards."""
    path = os.path.join(home, ".local/share/Lumora/lumora/databases/lumora.db")
    try:
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as db:
            return db.execute("SELECT COUNT(*) FROM item_progress").fetchone()[0]
    except sqlite3.Error:
        return None


def study_session(window, pid, cards=20):
    """From the home: start today's cards, answer them by keys, wait for the finished view."""
    xdotool("windowactivate", "--sync", str(window))
    # The home's start button sits in the day card; Enter starts it once it has the focus,
    # so the mouse is used once to press it.
    xdotool("mousemove", "--window", str(window), str(WIDTH // 2), "386", "click", "1")
    time.sleep(1.0)
    for i in range(cards):
        if i % 2:
            xdotool("key", "space")
            time.sleep(0.4)
        xdotool("key", "321"[i % 3])
        time.sleep(0.5)
    time.sleep(3.0)
    return memory(pid)


# ---- the run --------------------------------------------------------------------------------

def summary(runs):
    table = {}
    for r in runs:
        if "error" in r:
            continue
        key = f"{r['app']} {r['mode']}"
        for metric in ("map_ms", "usable_ms", "VmRSS_kB", "Pss_kB", "cpu_s"):
            if r.get(metric) is not None:
                table.setdefault(key, {}).setdefault(metric, []).append(r[metric])
    lines = [f"{'':18} {'metric':10} {'min':>8} {'median':>8} {'max':>8}"]
    for key, metrics in sorted(table.items()):
        for metric, values in metrics.items():
            lines.append(f"{key:18} {metric:10} {min(values):8} {statistics.median(values):8} "
                         f"{max(values):8}")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--apps", default="lumora,kwordquiz,parley")
    ap.add_argument("--lumora", default=os.path.join(ROOT, "build", "src", "lumora"))
    ap.add_argument("--session", action="store_true")
    ap.add_argument("--out")
    args = ap.parse_args()

    apps = {}
    for app in args.apps.split(","):
        if app == "lumora":
            apps[app] = ([os.path.abspath(args.lumora)], "lumora", os.path.basename(args.lumora))
        elif app in PEERS:
            if not shutil.which(PEERS[app][0][0]):
                raise SystemExit(f"{app} is not installed (apt-get install {app})")
            apps[app] = PEERS[app]
        else:
            raise SystemExit(f"unknown app {app}")
    lumora_prefs = {"window_x": 0, "window_y": 0, "window_width": WIDTH, "window_height": HEIGHT,
                    "setting_new_limit": 20, "setting_auto_speak": "false"}

    base = tempfile.mkdtemp(prefix="desktop-compare-")
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    runs = []
    try:
        time.sleep(1.0)
        screen = Screen(DISPLAY)
        warm_homes = {}
        for app, (command, wm_class, name) in apps.items():  # primes the warm folders, not counted
            warm_homes[app] = fresh_home(base, app, lumora_prefs)
            proc, _, _ = measure(app, command, wm_class, name, warm_homes[app], screen, idle_s=1.0)
            stop(proc)
        for n in range(args.rounds):
            for app, (command, wm_class, name) in apps.items():
                for mode in ("cold", "warm"):
                    home = warm_homes[app] if mode == "warm" else fresh_home(base, app, lumora_prefs)
                    proc, window, run = measure(app, command, wm_class, name, home, screen)
                    run.update(mode=mode, round=n)
                    if app == "lumora" and mode == "warm" and n == 0 and window is not None:
                        pid = find_process(proc.pid, name)
                        run["rss_by_mapping_kB"] = breakdown(pid) if pid else []
                    if args.session and app == "lumora" and mode == "warm" and window is not None:
                        pid = find_process(proc.pid, name)
                        after = study_session(window, pid) if pid else {}
                        run.update({f"after_session_{k}_kB": v for k, v in after.items() if k != "cpu_s"})
                        run["session_progress_rows"] = answered(home)
                    stop(proc)
                    runs.append(run)
                    print(json.dumps(run), flush=True)
        screen.close()
    finally:
        stop(xvfb)
        shutil.rmtree(base, ignore_errors=True)
    print(summary(runs))
    for r in runs:
        if r.get("rss_by_mapping_kB"):
            print("lumora idle RSS by mapping (KiB): " +
                  ", ".join(f"{name} {size}" for name, size in r["rss_by_mapping_kB"]))
    if args.session:
        grown = [r["after_session_VmRSS_kB"] - r["VmRSS_kB"] for r in runs
                 if r.get("after_session_VmRSS_kB") and r.get("VmRSS_kB")]
        if grown:
            print(f"lumora RSS growth over a 20-card session: median {statistics.median(grown)} kB")
    if args.out:
        with open(args.out, "w") as f:
            json.dump(runs, f, indent=1)


if __name__ == "__main__":
    sys.exit(main())
