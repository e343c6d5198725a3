"""The peer in the same run: vmpk, Debian's Virtual MIDI Piano Keyboard
(Qt), playing through its built-in synthesizer (Sonivox EAS, to the same
PulseAudio server), measured with the same methods as Wheezle:

  - start to the first non-black frame of its window, five times;
  - peak memory (VmHWM) after the idle time and the notes;
  - CPU ticks while idle for 10 s;
  - click to sound beyond the minimal player: a white key in the middle
    of its keyboard, clicked right after the reference, as for Wheezle.
    A piano note rings on after the key is let go, so the trials are
    3 s apart and at most ten.

install() puts the package in place with apt-get (root, or sudo) when it
is missing, before the run starts."""
import os
import shutil
import subprocess
import time

from bench.figures import median, peak_kb, series, ticks
from bench.trials import latency_trials

TITLE = "Virtual MIDI Piano Keyboard"
PLACE = (0, 400)    # clear of the reference player at the top right
GAP = 3.0


def install():
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "vmpk"], capture_output=True, text=True).stdout
    if status == "install ok installed":
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    print("bench: installing vmpk", flush=True)
    subprocess.run(sudo + ["apt-get", "update", "-q"], env=env, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-q", "--no-install-recommends", "vmpk"], env=env,
                   check=True, stdout=subprocess.DEVNULL)


def environment(bench):
    # Its own settings directory, so that no earlier run's choices apply.
    home = os.path.join(bench.tmp, "vmpk-home")
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    return dict(bench.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), QT_QPA_PLATFORM="xcb")


def place(bench):
    ids = bench.xdotool("search", "--onlyvisible", "--name", TITLE).split()
    if not ids:
        raise SystemExit("bench: vmpk showed no window")
    bench.xdotool("windowmove", ids[-1], *PLACE)
    time.sleep(0.5)
    return bench.window(TITLE)


def compare(bench, marker, figures, trials, rows):
    starts = []
    for _ in range(5):
        t, proc = bench.first_frame(["vmpk"], environment(bench))
        starts.append(t * 1000)
        time.sleep(1.0)
        bench.end(proc)
        time.sleep(0.3)

    proc = bench.spawn(["vmpk"], env=environment(bench), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(2.0)
    window = place(bench)
    time.sleep(1.0)
    t0 = ticks(proc.pid)
    time.sleep(10)
    idle = ticks(proc.pid) - t0
    key = (window[0] + window[2] // 2 + 5, window[1] + window[3] - 20)
    latencies, _ = latency_trials(bench, key, min(trials, 10), GAP)
    peak = peak_kb(proc.pid)
    bench.end(proc)

    def side(name, wheezle, vmpk, unit, fmt="%.1f"):
        ratio = (" (%.1f x)" % (vmpk / wheezle)) if wheezle and wheezle > 0 else ""
        rows.append(("peer: " + name, ("Wheezle " + fmt + " %s / vmpk " + fmt + " %s%s") % (
            wheezle, unit, vmpk, unit, ratio)))

    rows.append(("peer: vmpk", subprocess.run(["dpkg-query", "-W", "-f=${Version}", "vmpk"],
                                              capture_output=True, text=True).stdout
                 + ", its built-in synthesizer; click-to-sound trials %.0f s apart" % GAP))
    side("start to first frame (median of 10 / of 5)", figures["start"], median(starts), "ms")
    side("peak memory (VmHWM)", figures["peak"] / 1024, peak / 1024, "MB")
    rows.append(("peer: CPU while idle 10 s", "Wheezle %d ticks / vmpk %d ticks" % (figures["idle"], idle)))
    rows.append(("peer: click to sound beyond the minimal player (median)",
                 "Wheezle %+.2f ms / vmpk %s" % (figures["latency"], series(latencies))))
