#!/usr/bin/python3
"""The web page's figures beside the native program's; prints a table.

usage: web_bench.py PAGE_DIR WHEEZLE BENCH_BUILD [--trials N] [--load]

With --load every core is busy throughout (bench.py's busy loops), to see
whether a short audio buffer drops out on a loaded machine.

  - the page's size: every file and the whole folder gzip-compressed
    (budget 300 KB, font included);
  - navigation to the icon's first frame on 127.0.0.1 (budget 500 ms):
    performance.now() at the first composition of a surface, the page's
    clock starting at navigation; the browser's cache off, so every load
    fetches everything;
  - click to sound beyond the minimal SDL2 player (bench/marker.c), both
    onsets in one recording of the benchmarks' own PulseAudio sink, the
    same method and code as bench.py: first for the page in Chromium, then
    for the native program, in the same X server and sound server;
  - the same for a minimal Web Audio page (reference_page.html), in the
    same browser right after the page, on latencyHint "interactive" and 0:
    the page's distance from the fastest sound the browser allows, each
    context's baseLatency and outputLatency, and the dropouts;
  - the page's accessible mirror during those clicks: how many updates a
    click makes, what each costs in the core's path (the tree's JSON handed
    to the page) and afterwards (the DOM's update, once the note has
    started), from the page's wheezleMirrorMs, beside the click's latency.

Uses bench.py's X server, sound server, recorder and trials.
"""
import gzip
import os
import shutil
import subprocess
import sys
import tarfile
import io
import time

from bench import bench as native_bench
from bench.bench import print_table
from bench.figures import median, series
from bench.trials import latency_trials
from tests.web import browser
from tests.x11 import layout

HERE = os.path.dirname(os.path.abspath(__file__))

BASE_UNITS = browser.BASE_UNITS


def gzipped(data):
    return len(gzip.compress(data, 9))


def sizes(page_dir, rows):
    whole = io.BytesIO()
    with tarfile.open(fileobj=whole, mode="w") as tar:
        tar.add(page_dir, arcname=".")
    for name in sorted(os.listdir(page_dir)):
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        rows.append(("  " + name, "%.1f KB, %.1f KB gzipped" % (len(data) / 1024, gzipped(data) / 1024)))
    rows.insert(0, ("the page's folder, gzip-compressed (budget 300 KB)",
                    "%.1f KB" % (gzipped(whole.getvalue()) / 1024)))


def chromium(bench, url, port, profile):
    return bench.spawn(
        ["chromium", "--no-sandbox", "--test-type", "--no-first-run", "--no-default-browser-check",
         "--disable-gpu", "--disable-dev-shm-usage", "--password-store=basic",
         "--disable-features=Translate,MediaRouter", "--disable-background-networking",
         "--user-data-dir=" + profile, "--remote-debugging-port=%d" % port, "--remote-allow-origins=*",
         "--force-device-scale-factor=1", "--window-position=0,0", "--window-size=900,760", "--app=" + url],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def first_frames(devtools, url, loads):
    devtools.call("Network.enable")
    devtools.call("Network.setCacheDisabled", cacheDisabled=True)
    times = []
    for _ in range(loads):
        devtools.call("Page.navigate", url=url)
        time.sleep(0.2)
        value = browser.wait_for(lambda: devtools.evaluate("window.wheezleFirstFrameMs || null"),
                                 "the icon's first frame")
        times.append(value)
    return times


def page_key(devtools, origin):
    """The key "A" on the X screen, once the keyboard is shown."""
    def keyboard():
        for w in devtools.evaluate("window.wheezleWindows()"):
            if w["title"] == browser.TITLES["keyboard"]:
                return w
        return None
    w = browser.wait_for(keyboard, "the keyboard")
    rect = (origin[0] + w["x"], origin[1] + w["y"], w["width"], w["height"])
    return layout.Dialog(rect, layout.KEYBOARD_DLU, *BASE_UNITS).key(106)


# The minimal Web Audio page (reference_page.html) is played on each of
# these latency hints, in the same browser, right after the page.
REFERENCE_HINTS = ("interactive", "0")


def reference_trials(bench, devtools, port, origin, hint, trials):
    """The reference page's click to sound, 1 s and 0.5 s apart, its
    dropouts, and its context's latencies."""
    devtools.call("Page.navigate", url="http://127.0.0.1:%d/reference_page.html?hint=%s" % (port, hint))
    browser.wait_for(lambda: devtools.evaluate("document.readyState === 'complete'"), "the reference page")
    target = (origin[0] + 200, origin[1] + 200)
    bench.click(target)  # the gesture that makes its context
    time.sleep(1.0)
    cold, cold_drops = native_bench.latency_trials(bench, target, trials, 1.0)
    warm, warm_drops = native_bench.latency_trials(bench, target, trials, 0.5)
    latency = devtools.evaluate("window.referenceLatency()")
    return cold, warm, (cold_drops[0], warm_drops[0]), latency


def main():
    args = sys.argv[1:]
    trials = 20
    load = "--load" in args
    if load:
        args.remove("--load")
    if "--trials" in args:
        i = args.index("--trials")
        trials = int(args[i + 1])
        del args[i:i + 2]
    if len(args) != 3:
        raise SystemExit(__doc__)
    page_dir, wheezle, build = (os.path.abspath(a) for a in args)
    rows = []
    sizes(page_dir, rows)
    bench = native_bench.Bench(wheezle, build)
    try:
        busy = native_bench.busy_loops(bench) if load else []
        measure(bench, page_dir, wheezle, build, trials, rows)
        for loop in busy:
            bench.end(loop)
    finally:
        bench.close()
    print_table(rows)


def measure(bench, page_dir, wheezle, build, trials, rows):
    # The page's folder, and the reference page beside it: the same origin.
    served = os.path.join(bench.tmp, "served")
    shutil.copytree(page_dir, served)
    shutil.copy(os.path.join(HERE, "reference_page.html"), served)
    port = browser.free_port()
    server = bench.spawn([sys.executable, "-m", "http.server", "--bind", "127.0.0.1", "--directory", served,
                          str(port)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    url = "http://127.0.0.1:%d/" % port
    time.sleep(0.5)
    debug_port = browser.free_port()
    browser_proc = chromium(bench, url, debug_port, os.path.join(bench.tmp, "profile"))
    devtools = browser.DevTools(debug_port)
    times = first_frames(devtools, url, 10)
    rows.append(("navigation to the icon's first frame, 127.0.0.1, no cache (budget 500 ms)",
                 "median %.1f ms (first %.1f, min %.1f, max %.1f, n=%d)"
                 % (median(times), times[0], min(times), max(times), len(times))))

    # The canvas is at the window's content origin; find it with the pointer.
    devtools.evaluate("window.addEventListener('pointermove', e => { window.probe = [e.clientX, e.clientY]; }), 0")
    for x, y in ((300, 300), (301, 301)):
        bench.xdotool("mousemove", x, y)
        time.sleep(0.2)
    felt = browser.wait_for(lambda: devtools.evaluate("window.probe || null"), "the pointer in the page")
    origin = (301 - round(felt[0]), 301 - round(felt[1]))
    icon = [w for w in devtools.evaluate("window.wheezleWindows()") if w["title"] == "Wheezle"][0]
    bench.xdotool("mousemove", origin[0] + icon["x"] + icon["width"] // 2, origin[1] + icon["y"] + 16,
                  "click", "--repeat", 2, "--delay", 80, 1)
    key = page_key(devtools, origin)
    time.sleep(1.0)
    marker = bench.spawn([os.path.join(build, "marker")], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    bench.window("MARKER")
    devtools.evaluate("window.wheezleMirrorMs = [], 0")
    page_cold, page_cold_drops = latency_trials(bench, key, trials, 1.0)
    page_warm, page_warm_drops = latency_trials(bench, key, trials, 0.5)
    mirror = devtools.evaluate("window.wheezleMirrorMs || []")
    page_latency = devtools.evaluate("[WZ.audio.sampleRate, WZ.audio.baseLatency * 1000, "
                                     "(WZ.audio.outputLatency || 0) * 1000]")
    references = [reference_trials(bench, devtools, port, origin, hint, trials) for hint in REFERENCE_HINTS]
    devtools.close()
    bench.end(browser_proc)
    bench.end(server)

    app = bench.spawn([wheezle], env=dict(bench.env), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    icon = bench.window("Wheezle")
    bench.xdotool("mousemove", icon[0] + icon[2] // 2, icon[1] + 16, "click", "--repeat", 2, "--delay", 80, 1)
    keyboard = layout.Dialog(bench.window("Zib Button Accordion"), layout.KEYBOARD_DLU, *BASE_UNITS)
    time.sleep(1.0)
    native_cold, native_cold_drops = latency_trials(bench, keyboard.key(106), trials, 1.0)
    native_warm, native_warm_drops = latency_trials(bench, keyboard.key(106), trials, 0.5)
    bench.end(app)
    bench.end(marker)

    rows.append(("click to sound beyond the minimal player, notes 1 s apart: the page", series(page_cold)))
    rows.append(("  the same, the native program", series(native_cold)))
    rows.append(("click to sound beyond the minimal player, notes 0.5 s apart: the page", series(page_warm)))
    rows.append(("  the same, the native program", series(native_warm)))
    for hint, (cold, warm, drops, latency) in zip(REFERENCE_HINTS, references):
        rows.append(("the minimal Web Audio page, latencyHint %s, notes 1 s apart" % hint, series(cold)))
        rows.append(("  the same, notes 0.5 s apart", series(warm)))
        rows.append(("  the page beyond it, notes 1 s / 0.5 s apart (medians)", "%+.2f ms / %+.2f ms" % (
            native_bench.median(page_cold) - native_bench.median(cold),
            native_bench.median(page_warm) - native_bench.median(warm))))
        rows.append(("  its context's baseLatency, outputLatency; tones with a dropout 1 s / 0.5 s",
                     "%.2f ms, %.2f ms; %d / %d" % (latency["base"], latency["output"], drops[0], drops[1])))
    rows.append(("the page's audio context: rate, baseLatency, outputLatency",
                 "%d Hz, %.2f ms, %.2f ms" % tuple(page_latency)))
    presses = 2 * trials
    path = [m["path"] for m in mirror]
    dom = [m["dom"] for m in mirror]
    rows.append(("the page's accessible mirror: updates per click", "%.1f (n=%d)" % (len(mirror) / presses,
                                                                                len(mirror))))
    rows.append(("  each one's work in the core's path, the tree's JSON to the page",
                 "median %.3f ms, max %.3f ms" % (median(path), max(path, default=0))))
    rows.append(("  each one's DOM update, after the note has started",
                 "median %.3f ms, max %.3f ms" % (median(dom), max(dom, default=0))))
    rows.append(("  the core's path per click beside the page's click to sound (median, 1 s apart)",
                 "%.3f ms of %.1f ms" % (sum(path) / presses, median(page_cold))))
    rows.append(("tones with a dropout, page 1 s / 0.5 s, native 1 s / 0.5 s",
                 "%d / %d, %d / %d" % (page_cold_drops[0], page_warm_drops[0], native_cold_drops[0],
                                       native_warm_drops[0])))


if __name__ == "__main__":
    main()
