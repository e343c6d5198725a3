"""One Wine session for the tests: an X server (tests/desktop/xdesktop.py),
a Wine prefix and a virtual desktop of their own, the program run with a
relay trace, the test driver and the user's mouse and keyboard.

Everything lives in one fresh temporary directory, and everything started
here is ended here, by its own process id (or, for the prefix's Wine
processes, by that prefix's wineserver), even when a check has failed.
"""

import os
import shutil
import subprocess
import tempfile

from tests.wine import relay_trace
from tests.desktop.xdesktop import Failure, XDesktop, wait_for

# The program's calls worth reading, and nothing else, so that the trace
# stays small and the program fast.  Beep is forwarded by kernel32 to
# kernelbase in this Wine; both are listed so that either name is traced.
TRACED_FUNCTIONS = [
    "user32.DialogBoxParamA", "user32.EndDialog",
    "user32.SetScrollPos", "user32.SetScrollRange",
    "user32.ShowWindow", "user32.AppendMenuA", "user32.GetSystemMenu",
    "kernel32.Beep", "kernelbase.Beep",
]

# Wine's virtual desktop fills the X screen, so that windows stand where
# they would on a 1024 x 768 Windows desktop.
DESKTOP_SIZE = (1024, 768)

# A program under Wine takes its time on a loaded machine; this bounds the
# waits for a window or a call, it is not what is measured.
WAIT_SECONDS = 30.0

REGISTRY = """REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="{desktop}"

[HKEY_CURRENT_USER\\Software\\Wine\\Debug]
"RelayInclude"="{relay}"
"""


class SessionError(Failure):
    pass


def parse_records(text):
    """The driver's output: one dict a line, "kind" and the named fields."""
    records = []
    for line in text.splitlines():
        if not line:
            continue
        kind, *fields = line.split("\t")
        record = {"kind": kind}
        for field in fields:
            name, _, value = field.partition("=")
            record[name] = _unescape(value)
        records.append(record)
    return records


def _unescape(value):
    out, i = [], 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value):
            out.append({"t": "\t", "n": "\n", "r": "\r"}.get(value[i + 1], value[i + 1]))
            i += 2
        else:
            out.append(value[i])
            i += 1
    return "".join(out)


def number(record, name):
    """A numeric field of a record (decimal or 0x hexadecimal)."""
    return int(record[name], 0)


class Program:
    """One run of the program, its trace and its exit status."""

    def __init__(self, session, process, trace_path):
        self.session = session
        self.process = process
        self.trace_path = trace_path
        self.thread = None
        self.image = None

    def attach(self):
        """Waits for the main window, then learns the program's thread and
        image from inside it, so that its own calls can be told apart."""
        main = self.session.window("main")
        module = self.session.probe("main", "module")[0]
        self.thread = number(module, "tid")
        base = number(module, "base")
        self.image = (base, base + number(module, "size"))
        return main

    def calls(self):
        return relay_trace.program_calls(self.trace_path, self.thread, *self.image)

    def mark(self):
        """A place in the trace; calls_since(mark) gives what came after."""
        return len(self.calls())

    def calls_since(self, mark):
        return self.calls()[mark:]

    def wait_for_calls(self, mark, predicate, count=1):
        """Waits until count calls after mark satisfy predicate; returns all
        calls after mark (those the predicate skips included)."""
        def enough():
            calls = self.calls_since(mark)
            return calls if sum(1 for c in calls if predicate(c)) >= count else None
        try:
            return wait_for(enough, "%d matching call(s)" % count, WAIT_SECONDS)
        except Failure:
            raise SessionError("waited in vain for %d matching call(s); saw %s"
                               % (count, [str(c) for c in self.calls_since(mark)]))

    def beeps(self):
        """The program's Beep calls so far: [(frequency, milliseconds)]."""
        return [c.args[:2] for c in self.calls() if c.function == "kernel32.Beep"]

    def end(self):
        """Ends the program if it still runs, whatever state it is in."""
        if self.process.poll() is None:
            self.session.run_driver("end", "main")
            try:
                self.process.wait(timeout=WAIT_SECONDS)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def wait(self):
        """The exit status, once the program has ended."""
        try:
            return self.process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise SessionError("the program did not end")


class WineSession:
    def __init__(self, exe, driver, screenshots):
        self.exe = os.path.abspath(exe)
        self.driver = os.path.abspath(driver)
        self.screenshots = os.path.abspath(screenshots)
        self.directory = None
        self.desk = None
        self.env = None
        self.programs = []
        self.desktop_origin = (0, 0)

    # --- setting up and tearing down ------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start(self):
        self.directory = tempfile.mkdtemp(prefix="wheezle-wine-")
        self.desk = XDesktop(DESKTOP_SIZE)
        home = os.path.join(self.directory, "home")
        scratch = os.path.join(self.directory, "tmp")
        os.mkdir(home)
        os.mkdir(scratch)
        self.env = dict(
            self.desk.env,
            WINEPREFIX=os.path.join(self.directory, "prefix"),
            WINEDEBUG="-all",
            # No Mono or Gecko installers, no desktop menu entries: the
            # session must not ask questions nor leave files behind.
            WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d",
            HOME=home,
            TMPDIR=scratch,         # where this Wine keeps its server's socket
            XDG_CACHE_HOME=os.path.join(home, ".cache"),
            XDG_CONFIG_HOME=os.path.join(home, ".config"),
            XDG_DATA_HOME=os.path.join(home, ".local", "share"),
        )
        subprocess.run(["wineboot", "--init"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300)
        registry = os.path.join(self.directory, "wheezle.reg")
        with open(registry, "w") as f:
            f.write(REGISTRY.format(desktop="%dx%d" % DESKTOP_SIZE, relay=";".join(TRACED_FUNCTIONS)))
        subprocess.run(["wine", "regedit", "/S", "wheezle.reg"], cwd=self.directory,
                       env=self.env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        # The desktop that wineboot opened is not a virtual one; let the
        # prefix's processes end, so that the program's start opens the
        # desktop the registry now asks for.
        subprocess.run(["wineserver", "-w"], env=self.env, check=True, timeout=120)
        # Opening it now, from a driver run of no consequence, keeps the
        # desktop's process away from the program's trace and from the
        # pipes of later driver runs (whose end it would hold open).
        subprocess.run(["wine", self.driver, "top"], env=self.env, check=True, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.makedirs(self.screenshots, exist_ok=True)

    def close(self):
        """Ends everything the session started and removes its directory.
        Safe to call again."""
        if self.env:
            for program in self.programs:
                if program.process.poll() is None:
                    program.process.kill()
            # Ends this prefix's Wine processes (and only them).
            subprocess.run(["wineserver", "-k"], env=self.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
            for program in self.programs:
                try:
                    program.process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    pass
            self.env = None
        if self.desk:
            self.desk.close()
            self.desk = None
        if self.directory:
            shutil.rmtree(self.directory, ignore_errors=True)
            self.directory = None

    # --- the program ---------------------------------------------------

    def start_program(self, show=None):
        """Starts the program with a relay trace of its calls: as `wine
        wheezle.exe` does when show is None, else through the driver's
        launcher with that show command (whose exit status is the
        program's).  Returns once its main window is there."""
        trace_path = os.path.join(self.directory, "trace-%d.txt" % len(self.programs))
        if show is None:
            command = ["wine", self.exe]
        else:
            command = ["wine", self.driver, "launch", str(show), self._windows_path(self.exe)]
        with open(trace_path, "w") as trace:
            process = subprocess.Popen(command, env=dict(self.env, WINEDEBUG="+relay"),
                                       stdout=subprocess.DEVNULL, stderr=trace)
        program = Program(self, process, trace_path)
        self.programs.append(program)
        return program

    def _windows_path(self, path):
        return "Z:" + path.replace("/", "\\")

    # --- the driver ----------------------------------------------------

    def run_driver(self, *args):
        result = subprocess.run(["wine", self.driver, *args], env=self.env,
                                capture_output=True, text=True, timeout=120)
        records = parse_records(result.stdout)
        if result.returncode != 0:
            raise SessionError("driver %s failed (%d): %s %s" % (
                " ".join(args), result.returncode, result.stdout.strip(), result.stderr.strip()[-2000:]))
        return records

    def window(self, target):
        return self.run_driver("window", target)[0]

    def dialog(self, caption):
        """The dialog's record and its controls' records, in order."""
        records = self.run_driver("dialog", caption)
        return records[0], [r for r in records if r["kind"] == "child"]

    def gone(self, target):
        self.run_driver("gone", target)

    def top_level(self):
        """The program's visible top-level windows, main window included."""
        return self.run_driver("top")

    def post(self, target, message, wparam, lparam=0):
        self.run_driver("post", target, message, str(wparam), str(lparam))

    def send(self, target, *messages):
        """Sends each (message, wparam, lparam) in turn, each handled before
        the next is sent."""
        args = []
        for message, wparam, lparam in messages:
            args += [message, str(wparam), str(lparam)]
        return self.run_driver("send", target, *args)

    def probe(self, target, *requests):
        return self.run_driver("probe", target, *requests)

    def accessible(self, target):
        """What MSAA tells of the window: its client object, its children
        in order and the focused object, as records by kind."""
        records = self.run_driver("accessible", target)
        by_kind = {"children": [r for r in records if r["kind"] == "child"]}
        for record in records:
            if record["kind"] in ("client", "focus", "nofocus", "firstchild"):
                by_kind[record["kind"]] = record
        return by_kind

    def focus_events(self, target, count, gesture):
        """The focus WinEvents of the program's process while gesture()
        runs, once the driver listens: count records, in order."""
        process = subprocess.Popen(["wine", self.driver, "focusevents", target, str(count)],
                                   env=self.env, stdout=subprocess.PIPE, text=True)
        try:
            first = process.stdout.readline()
            if first.strip() != "ready":
                raise SessionError("the driver did not listen: %r" % first)
            gesture()
            out, _ = process.communicate(timeout=120)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        events = [r for r in parse_records(out) if r["kind"] == "event"]
        if process.returncode != 0:
            raise SessionError("saw %d of %d focus events: %s" % (len(events), count, events))
        return events

    # --- the user ------------------------------------------------------

    def find_desktop(self):
        """Where Wine's virtual desktop sits on the X screen: window
        coordinates from the driver are the desktop's."""
        ids = wait_for(lambda: self.desk.xdotool("search", "--name", " - Wine desktop$").split(),
                       "Wine's desktop window", WAIT_SECONDS)
        values = dict(line.split("=", 1) for line in
                      self.desk.xdotool("getwindowgeometry", "--shell", ids[0]).split())
        self.desktop_origin = (int(values["X"]), int(values["Y"]))

    def _screen(self, x, y):
        return x + self.desktop_origin[0], y + self.desktop_origin[1]

    def click(self, x, y, button=1, repeat=1):
        self.desk.click(*self._screen(x, y), button=button, repeat=repeat)

    def click_twice(self, first, second, apart_ms):
        self.desk.click_twice(self._screen(*first), self._screen(*second), apart_ms)

    def drag(self, start, end, steps=6, via=None):
        """Presses the left button at start, moves to end (by way of via)
        in steps, releases."""
        self.desk.drag(self._screen(*start), self._screen(*end), steps, via and self._screen(*via))

    def mouse_down(self, point):
        self.desk.mouse_down(self._screen(*point))

    def mouse_up(self):
        self.desk.mouse_up()

    def hold_key(self, name, ms):
        self.desk.hold_key(name, ms)

    def keys(self, *names):
        self.desk.key(*names)

    def screenshot(self, name):
        return self.desk.screenshot(os.path.join(self.screenshots, name + ".png"))
