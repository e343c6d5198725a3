"""What the fault tests need beside tests/x11's desktop: the program run
alone (no desktop at all), displays where no server answers, and what the
program holds as seen from outside: descriptors, resident memory, X
resources, sound-server streams.

desktop.py and layout.py are imported from tests/x11, and through them
tests/desktop's X desktop and sound servers.
"""
import os
import re
import subprocess
import time

from tests.x11 import desktop
from tests.x11 import layout


def run_alone(program, env, timeout=20.0):
    """Runs the program to its end (or kills it at timeout); returns
    (status or None when it had to be killed, stderr lines, seconds)."""
    started = time.monotonic()
    proc = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    try:
        _, err = proc.communicate(timeout=timeout)
        status = proc.returncode
    except subprocess.TimeoutExpired:
        proc.kill()
        _, err = proc.communicate()
        status = None
    return status, err.splitlines(), time.monotonic() - started


def free_display_number():
    """A display number with neither a socket nor a lock file: no X server
    answers there."""
    for number in range(150, 400):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
            return number
    raise desktop.Failure("no free display number")


def without_display(runtime_dir):
    """The environment with no display of any kind; runtime_dir None
    leaves XDG_RUNTIME_DIR unset too."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER")}
    env.update(SDL_AUDIODRIVER="dummy")
    if runtime_dir:
        env["XDG_RUNTIME_DIR"] = runtime_dir
    return env


# ---- sound ----

def start_sound_server(d):
    """The desktop's sound server (a null sink), stopped with it, with a
    recorder on the sink's monitor so that the sink runs in real time as a
    sound card's does.  Unlistened, the null sink renders in blocks of up to
    2 s: a 250 ms tone then takes one to two seconds to be taken, and the
    program waits that long in Beep."""
    server = d.start_sound_server()
    # Heard by no one: a long soak would fill a recording.
    server.spawn(["parec", "-d", "nul.monitor", "--rate=48000", "--channels=1", "--format=s16le",
                  "--latency-msec=10"], "listener.log")
    # The block the sink rendered before the recorder came plays out first.
    desktop.wait_for(lambda: sink_latency_us(server) < 50000, "the sink to run in real time", timeout=10)
    return server


def sink_latency_us(server):
    found = re.search(r"Latency: (\d+) usec", server.pactl("list", "sinks") or "")
    return int(found.group(1)) if found else 1 << 30


# ---- the program started by the test itself ----

class OwnStart:
    """The program started in a desktop.Desktop with Popen arguments of the
    test's own (its standard streams, a new session, a signal ignored), in
    the shape of the desktop's own start: d.app, d.info and d.stderr()
    work as after d.start().  Waits for the host's line."""

    def __init__(self, d, env, **popen):
        self.stderr_path = os.path.join(d.tmp, "stderr-own-%d" % id(self))
        full = dict(d.env, WHEEZLE_HOST_INFO="1", WHEEZLE_SCALE="1")
        full.update(env)
        with open(self.stderr_path, "wb") as err:
            self.proc = subprocess.Popen([d.program], env=full, stderr=err, **popen)
        line = desktop.wait_for(self._video_line, "the host's start-up line")
        metrics = re.search(r"height (\d+), ascent (\d+), average width (\d+)", line)
        d.native, d.app = self, self.proc
        d.info = {"line": line, "height": int(metrics.group(1)), "average_width": int(metrics.group(3))}

    def _video_line(self):
        assert self.proc.poll() is None, "the program exited early: " + self.stderr()
        found = [line for line in self.stderr().splitlines() if line.startswith("host: video")]
        return found[0] if found else None

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


# ---- the program used, in a desktop.Desktop ----

def open_keyboard(d):
    """Double-clicks the icon; the keyboard dialog, placed."""
    icon = d.window("Wheezle")
    d.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    return layout.Dialog(d.window("Zib Button Accordion"), layout.KEYBOARD_DLU, d.info["average_width"],
                         d.info["height"])


def open_help(d):
    """From the keyboard's system menu (the keyboard has the focus)."""
    d.key("alt+space")
    d.key("h")
    return d.window("Zib Button Accordion Help")


def open_about(d):
    """From the keyboard's system menu; About greets (55 Hz, 500 ms) as it
    opens."""
    d.key("alt+space")
    d.key("a")


def program_stderr(d):
    """The program's stderr without the host's information lines and SDL's
    note that it writes sound to a file."""
    return [line for line in d.stderr().splitlines()
            if not line.startswith("host:") and not line.startswith("CRITICAL:")]


# ---- what a running program holds ----

def descriptors(pid):
    return len(os.listdir("/proc/%d/fd" % pid))


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise desktop.Failure("no VmRSS for %d" % pid)


class XResources:
    """The X server's count of what a process's clients hold, by type
    (WINDOW, PIXMAP, GC, ...), through the X-Resource extension."""

    def __init__(self, display_name):
        from Xlib import display
        self.d = display.Display(display_name)
        assert self.d.has_extension("X-Resource"), "the X server has no X-Resource extension"

    def of(self, pid):
        from Xlib.ext import res
        # Each client is asked for its own process id; client 0 is the
        # server itself (and would stand for every client in the query).
        clients = []
        for client in self.d.res_query_clients().clients:
            base = client.resource_base
            if base == 0:
                continue
            ids = self.d.res_query_client_ids([{"client": base, "mask": res.LocalClientPIDMask}]).ids
            if any(v.value and v.value[0] == pid for v in ids):
                clients.append(base)
        counts = {}
        for client in clients:
            for kind in self.d.res_query_client_resources(client).types:
                name = self.d.get_atom_name(kind.resource_type)
                counts[name] = counts.get(name, 0) + kind.count
        return counts

    def close(self):
        self.d.close()
