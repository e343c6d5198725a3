#!/usr/bin/python3
"""Wheezle's benchmarks, through a real sound server; prints a table.

usage: bench.py WHEEZLE BENCH_BUILD [--trials N] [--load] [--latency-only] [--startup-only] [--peers]
                [--accessibility-only] [--old OLD_WHEEZLE]

Starts an Xvfb and a PulseAudio server of its own (a null sink at 48 kHz
mono, on a private runtime directory), measures, and stops both:
  - click to the tone's first sample, beyond a minimal SDL2 player clicked
    a fraction of a millisecond earlier (both onsets in one recording of
    the sink), with the device closed between notes and kept open;
  - Beep's return against the tone's end: the reference player is clicked
    the moment playTone returns, so the gap from the tone's last sample to
    the burst is the error (positive: returns after the tone was heard);
  - start to the first frame of the icon and of a bare SDL2 surface window,
    alternated in the same run;
  - peak memory and CPU ticks while idle for 10 s as an icon and with the
    keyboard open; dirty and clean private memory and PSS; where the memory
    goes, by mapping.
--old OLD_WHEEZLE measures another build of the program (an earlier
revision: run.sh --old REV builds it) in the same run, figure by figure
beside this one.
--load runs the latency trials with every core busy (one busy loop per
core, at normal priority); --latency-only skips everything else; --peers
also measures vmpk (installed from Debian's packages if missing) in the
same run, figure by figure beside Wheezle; --startup-only measures start-up
alone (--trials N pairs), for work on it; --accessibility-only measures
start-up, memory and idle CPU without and with an accessibility bus alone.
"""
import re
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay
from Xlib.ext import xtest

from tests.x11 import layout
from tests.desktop.sound_servers import PulseAudio
from tests.desktop.xdesktop import XDesktop
from bench import peers
from bench.figures import median, memory_rows, peak_kb, private_figure, private_memory, series, ticks
from bench.trials import busy_loops, latency_trials, return_trials


class Bench:
    def __init__(self, wheezle, build):
        self.wheezle = wheezle
        self.build = build
        self.tmp = tempfile.mkdtemp(prefix="wheezle-bench-")
        self.procs = []
        # A black screen: first_frame waits for a window's first pixels that are not.
        self.desk = XDesktop(extra_args=("-br",))
        home = os.path.join(self.tmp, "home")
        os.makedirs(home)
        try:
            self.pulse = PulseAudio(self.tmp, os.path.join(self.tmp, "pulse.socket"), "bench", rewinds=True)
        except BaseException:
            self.desk.close()
            raise
        self.env = dict(self.desk.env, HOME=home, XDG_RUNTIME_DIR=self.pulse.runtime, **self.pulse.client_env)
        self.x = xdisplay.Display(self.env["DISPLAY"])

    # ---- services ----

    def spawn(self, args, env=None, **kw):
        proc = subprocess.Popen(args, env=env or self.env, **kw)
        self.procs.append(proc)
        return proc

    def end(self, proc):
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()

    def close(self):
        for proc in reversed(self.procs):
            self.end(proc)
        self.pulse.kill()
        self.desk.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    # ---- X ----

    def click(self, point, button=1):
        xtest.fake_input(self.x, X.MotionNotify, x=point[0], y=point[1])
        xtest.fake_input(self.x, X.ButtonPress, button)
        xtest.fake_input(self.x, X.ButtonRelease, button)

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env,
                              capture_output=True, text=True).stdout.strip()

    def window(self, title, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            ids = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % title).split()
            if ids:
                shape = self.xdotool("getwindowgeometry", "--shell", ids[-1])
                f = dict(line.split("=", 1) for line in shape.splitlines() if "=" in line)
                return (int(f["X"]), int(f["Y"]), int(f["WIDTH"]), int(f["HEIGHT"]))
            time.sleep(0.05)
        raise SystemExit("bench: no window " + title)

    def first_frame(self, args, env):
        """Seconds from starting the program to the first non-black pixels of
        the first window it maps; the process, still running."""
        root = self.x.screen().root
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.x.sync()
        while self.x.pending_events():
            self.x.next_event()
        start = time.perf_counter()
        proc = self.spawn(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        mapped = None
        while mapped is None:
            if time.perf_counter() - start > 20:
                raise SystemExit("bench: nothing was mapped")
            select.select([self.x.fileno()], [], [], 0.01)
            while self.x.pending_events():
                event = self.x.next_event()
                if event.type == X.MapNotify:
                    mapped = event.window
                    break
        g = mapped.get_geometry()
        while True:
            image = root.get_image(g.x, g.y, g.width, g.height, X.ZPixmap, 0xFFFFFFFF)
            if any(image.data):
                break
            if time.perf_counter() - start > 20:
                raise SystemExit("bench: the window stayed black")
        elapsed = time.perf_counter() - start
        root.change_attributes(event_mask=0)
        self.x.sync()
        return elapsed, proc


def host_metrics(stderr_path):
    with open(stderr_path) as f:
        text = f.read()
    m = re.search(r"height (\d+), ascent (\d+), average width (\d+)", text)
    if not m:
        raise SystemExit("bench: the program did not report its font: " + text)
    return int(m.group(3)), int(m.group(1)), text.strip()


# ---- the run ----

def main():
    args = sys.argv[1:]
    options = {"trials": 20, "load": False, "latency_only": False, "startup_only": False, "peers": False,
               "accessibility_only": False, "old": None}
    for flag in ("--load", "--latency-only", "--startup-only", "--peers", "--accessibility-only"):
        if flag in args:
            options[flag[2:].replace("-", "_")] = True
            args.remove(flag)
    if "--trials" in args:
        i = args.index("--trials")
        options["trials"] = int(args[i + 1])
        del args[i:i + 2]
    if "--old" in args:
        i = args.index("--old")
        options["old"] = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    if len(args) != 2:
        raise SystemExit(__doc__)
    wheezle, build = os.path.abspath(args[0]), os.path.abspath(args[1])
    if options["peers"]:
        peers.install()
    bench = Bench(wheezle, build)
    rows = []
    try:
        run(bench, wheezle, build, options, rows)
    finally:
        bench.close()
    print_table(rows)


def print_table(rows):
    """The benchmarks' figures, one (measure, figure) row a line."""
    width = max(len(name) for name, _ in rows)
    print()
    print("%-*s  %s" % (width, "measure", "figure"))
    print("%s  %s" % ("-" * width, "-" * 40))
    for name, value in rows:
        print("%-*s  %s" % (width, name, value))


def open_keyboard(bench, wheezle, stderr_path):
    env = dict(bench.env, WHEEZLE_HOST_INFO="1")
    app = bench.spawn([wheezle], env=env, stdout=subprocess.DEVNULL, stderr=open(stderr_path, "wb"))
    icon = bench.window("Wheezle")
    return app, icon


def startup_rows(bench, programs, build, options, rows):
    """Start-up, alternating with the bare window so that drift hits both;
    the median time to each program's first frame in ms.  The bare window
    runs twice: as any SDL2 program starts, and with the compose table
    skipped as Wheezle skips it (an SDL2 program's equal).  programs:
    [(label, path)]."""
    pairs = options["trials"] if options["startup_only"] else 10
    bare = [os.path.join(build, "bare_window")]
    skipping = dict(bench.env, XCOMPOSEFILE="/dev/null")
    times = {"bare": [], "skipping": []}
    times.update({label: [] for label, _ in programs})
    for _ in range(pairs):
        t, proc = bench.first_frame(bare, dict(bench.env))
        times["bare"].append(t * 1000)
        time.sleep(0.3)
        memory = private_memory(proc.pid)
        if memory["peak"] > options.get("bare_memory", {}).get("peak", 0):
            options["bare_memory"] = memory
        bench.end(proc)
        t, proc = bench.first_frame(bare, skipping)
        times["skipping"].append(t * 1000)
        bench.end(proc)
        for label, program in programs:
            t, proc = bench.first_frame([program], dict(bench.env))
            times[label].append(t * 1000)
            bench.end(proc)

    def against(label, name):
        a, b = median(times[label]), median(times[name])
        ratios = sorted(x / y for x, y in zip(times[label], times[name]))
        return "%.2f x (pair by pair: 10 %% %.2f, 90 %% %.2f)" % (
            a / b, ratios[len(ratios) // 10], ratios[len(ratios) * 9 // 10])

    rows.append(("start to first frame: bare SDL2 surface window",
                 "%.1f ms (median of %d)" % (median(times["bare"]), pairs)))
    rows.append(("  the same, compose table skipped as Wheezle does", "%.1f ms" % median(times["skipping"])))
    for label, _ in programs:
        rows.append(("start to first frame: %s's icon" % label,
                     "%.1f ms (median of %d)" % (median(times[label]), pairs)))
        rows.append(("  against the bare window", against(label, "bare")))
        rows.append(("  against the bare window skipping the compose table", against(label, "skipping")))
    return median(times[programs[0][0]])


def session_bus(bench):
    """A session bus of the bench's own (the accessibility bus is started
    on it by activation, as on a desktop); its address."""
    proc = bench.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    address = proc.stdout.readline().decode().strip()
    if not address:
        raise SystemExit("bench: dbus-daemon did not start")
    return address


def accessibility_rows(bench, wheezle, options, rows):
    """Start-up, memory as an icon and idle CPU without an accessibility
    bus and with one (the bridge on it, nobody listening), alternated."""
    pairs = options["trials"] if options["accessibility_only"] else 10
    without = {k: v for k, v in bench.env.items() if k not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")}
    with_bus = dict(without, DBUS_SESSION_BUS_ADDRESS=session_bus(bench))
    # The first start with a bus also starts the accessibility bus itself.
    _, proc = bench.first_frame([wheezle], with_bus)
    bench.window("Wheezle")
    bench.end(proc)
    runs = {"without": ([], []), "with": ([], [])}
    for _ in range(pairs):
        for label, env in (("without", without), ("with", with_bus)):
            t, proc = bench.first_frame([wheezle], env)
            time.sleep(0.5)
            runs[label][0].append(t * 1000)
            runs[label][1].append(private_memory(proc.pid))
            bench.end(proc)
    idle = {}
    for label, env in (("without", without), ("with", with_bus)):
        _, proc = bench.first_frame([wheezle], env)
        time.sleep(1.0)
        t0 = ticks(proc.pid)
        time.sleep(5)
        idle[label] = ticks(proc.pid) - t0
        bench.end(proc)
    for label, title in (("without", "no accessibility bus"), ("with", "an accessibility bus, nobody listening")):
        times, memories = runs[label]
        rows.append(("accessibility: start to first frame, %s" % title,
                     "%.1f ms (median of %d)" % (median(times), pairs)))
        rows.append(("  memory as an icon", "dirty private %.1f MB, clean private %.1f MB, VmHWM %.1f MB (medians)" % (
            median([m["dirty"] for m in memories]) / 1024, median([m["clean"] for m in memories]) / 1024,
            median([m["peak"] for m in memories]) / 1024)))
        rows.append(("  CPU while idle 5 s as an icon", "%d ticks" % idle[label]))


def start_marker(bench, build):
    """The reference player, started afresh: the silence it keeps queued
    grows the longer it runs, so each program measured gets one of its own."""
    marker = bench.spawn([os.path.join(build, "marker")], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    bench.window("MARKER")
    return marker


def measure_program(bench, program, build, options, label, rows):
    """The program proper, for memory, idle CPU and sound; its rows go to
    rows under label, and its figures (for the peers) come back."""
    trials = options["trials"]
    figures = {}
    stderr_path = os.path.join(bench.tmp, "%s.stderr" % label)
    app, icon = open_keyboard(bench, program, stderr_path)
    time.sleep(1.0)
    if not options["latency_only"]:
        t0 = ticks(app.pid)
        time.sleep(10)
        idle_icon = ticks(app.pid) - t0
        peak_icon = peak_kb(app.pid)

    icon_point = (icon[0] + icon[2] // 2, icon[1] + min(16, icon[3] // 3))
    bench.xdotool("mousemove", *icon_point, "click", "--repeat", 2, "--delay", 80, 1)
    keyboard_rect = bench.window("Zib Button Accordion")
    average_width, height, info = host_metrics(stderr_path)
    keyboard = layout.Dialog(keyboard_rect, layout.KEYBOARD_DLU, average_width, height)
    time.sleep(1.5)
    if not options["latency_only"]:
        t0 = ticks(app.pid)
        time.sleep(10)
        idle_keyboard = ticks(app.pid) - t0
        figures["idle"] = idle_keyboard
    else:
        time.sleep(18.5)    # the first note still follows 20 s of quiet

    marker = start_marker(bench, build)
    load = busy_loops(bench) if options["load"] else []
    key = keyboard.key(106)
    cold, cold_drops = latency_trials(bench, key, trials, 1.0)
    warm, warm_drops = latency_trials(bench, key, trials, 0.5)
    for proc in load:
        bench.end(proc)
    memory = private_memory(app.pid)
    if not options["latency_only"]:
        by_mapping = memory_rows(app.pid, program)
    bench.end(app)
    figures["latency"] = median(cold)
    figures["peak"] = memory["peak"]

    under = " (every core busy)" if options["load"] else ""
    rows.append(("%s: click to sound beyond the minimal player, device closed between notes%s" % (label, under),
                 series(cold)))
    rows.append(("  the first note after start (20 s idle)", "%+.2f ms" % cold[0] if cold else "none"))
    rows.append(("%s: click to sound beyond the minimal player, device kept open (notes 0.5 s apart)%s"
                 % (label, under), series(warm)))
    rows.append(("  tones with a gap inside (dropouts), closed / kept open",
                 "%d of %d / %d of %d tones heard (%d trials each)" % (cold_drops + warm_drops + (trials,))))
    if not options["latency_only"]:
        returns_cold = return_trials(bench, trials, 100, 0.8, 700)
        returns_warm = return_trials(bench, trials, 100, 0.25, 0)
        rows.append(("%s: Beep's return after the tone's end, device closed between notes" % label,
                     series(returns_cold)))
        rows.append(("  Beep's return after the tone's end, device kept open", series(returns_warm)))
        rows.append(("%s: peak memory (VmHWM) as an icon" % label, "%.1f MB" % (peak_icon / 1024)))
        rows.append(("%s: memory after the keyboard and %d notes" % (label, len(cold) + len(warm)),
                     private_figure(memory)))
        rows.extend(by_mapping)
        rows.append(("%s: CPU while idle 10 s as an icon" % label,
                     "%d ticks (of %d per s)" % (idle_icon, os.sysconf("SC_CLK_TCK"))))
        rows.append(("  CPU while idle 10 s with the keyboard open", "%d ticks" % idle_keyboard))
    bench.end(marker)
    rows.append(("%s: host" % label, info.replace("\n", " ")))
    return figures


def run(bench, wheezle, build, options, rows):
    programs = [("Wheezle", wheezle)]
    if options["old"]:
        programs.append(("the old build", options["old"]))
    figures = {}
    if options["accessibility_only"]:
        accessibility_rows(bench, wheezle, options, rows)
        return
    if not options["latency_only"]:
        figures["start"] = startup_rows(bench, programs, build, options, rows)
        accessibility_rows(bench, wheezle, options, rows)
        memory = options["bare_memory"]
        rows.append(("memory: bare SDL2 surface window", private_figure(memory)))
    if options["startup_only"]:
        return

    for label, program in programs:
        measured = measure_program(bench, program, build, options, label, rows)
        if label == "Wheezle":
            figures.update(measured)

    if options["peers"]:
        marker = start_marker(bench, build)
        peers.compare(bench, marker, figures, options["trials"], rows)
        bench.end(marker)


if __name__ == "__main__":
    main()
