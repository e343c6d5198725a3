#!/usr/bin/python3
"""A bad environment gets one line on stderr, never a program that runs on
where no one can see it.

usage: bad_environment.py WHEEZLE [SCREENSHOT_DIR]

Without a display the program must end by itself, nonzero, with one line
that names the missing display: with SDL_VIDEODRIVER set to the empty
string (which SDL would read as "any driver", an invisible one included),
and with DISPLAY naming a server that does not exist (a local display
number and a TCP one), each with XDG_RUNTIME_DIR set and unset.  In a real
Xvfb at 192 dpi, WHEEZLE_SCALE set to what is no scale from 1 to 4 gets
one warning line naming the variable, and the scale and font the program
chooses without it (2 there, so that a fallback to 1 shows).
"""
import os
import subprocess
import sys
import tempfile

from tests.faults import outside
from tests.faults.outside import check, desktop


def no_display_cases(runtime):
    free = outside.free_display_number()
    for runtime_dir in (runtime, None):
        where = "XDG_RUNTIME_DIR %s" % ("set" if runtime_dir else "unset")
        base = outside.without_display(runtime_dir)
        yield "SDL_VIDEODRIVER empty, " + where, dict(base, SDL_VIDEODRIVER="")
        yield "DISPLAY=:%d (no server), %s" % (free, where), dict(base, DISPLAY=":%d" % free)
        yield "DISPLAY=localhost:%d (no server), %s" % (free, where), dict(base, DISPLAY="localhost:%d" % free)
        yield ("SDL_VIDEODRIVER=x11, DISPLAY=:%d (no server), %s" % (free, where),
               dict(base, SDL_VIDEODRIVER="x11", DISPLAY=":%d" % free))


def no_display(program):
    failures = []
    with tempfile.TemporaryDirectory(prefix="wheezle-faults-") as runtime:
        os.chmod(runtime, 0o700)
        for name, env in no_display_cases(runtime):
            status, lines, seconds = outside.run_alone(program, env, timeout=10)
            print("%s: status %s after %.2f s, stderr %r" % (name, status, seconds, lines))
            if status is None:
                failures.append("%s: still running after 10 s" % name)
            elif status == 0 or status < 0:
                failures.append("%s: exit status %d" % (name, status))
            if len(lines) != 1:
                failures.append("%s: %d lines on stderr" % (name, len(lines)))
            elif "display" not in lines[0].lower():
                failures.append("%s: the line does not say a display is missing" % name)
    return failures


def started(program, env, timeout=20.0):
    """The program's stderr lines once it waits for input (its audio line
    is printed then); it is killed after."""
    with tempfile.TemporaryFile() as err:
        proc = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
        try:
            def lines():
                err.seek(0)
                text = err.read().decode(errors="replace").splitlines()
                check(proc.poll() is None, "the program ended: %r" % text)
                return text if any(line.startswith("host: audio") for line in text) else None
            return desktop.wait_for(lines, "the program to start", timeout)
        finally:
            proc.kill()
            proc.wait()


def video_line(lines):
    found = [line for line in lines if line.startswith("host: video")]
    check(len(found) == 1, "no host line in %r" % lines)
    return found[0]


def bad_scales(program):
    """On a 192 dpi screen, where the automatic scale is 2 (SDL reads the
    DPI from the screen's size in millimetres when told not to use RandR,
    whose outputs Xvfb gives no size)."""
    failures = []
    with desktop.XDesktop(extra_args=("-dpi", "192")) as x:
        env = dict(x.env, SDL_AUDIODRIVER="dummy", WHEEZLE_HOST_INFO="1", SDL_VIDEO_X11_XRANDR="0")
        env.pop("WHEEZLE_SCALE", None)
        automatic = started(program, env)
        expected = video_line(automatic)
        print("without WHEEZLE_SCALE: %r" % automatic)
        check(len(automatic) == 2 and ", scale 2," in expected, "not scale 2 on its own: %r" % automatic)
        for value in ("abc", "0", "-1", "99", "2x", "3.5"):
            lines = started(program, dict(env, WHEEZLE_SCALE=value))
            print("WHEEZLE_SCALE=%r: %r" % (value, lines))
            warnings = [line for line in lines if not line.startswith("host:")]
            if len(warnings) != 1 or "WHEEZLE_SCALE" not in warnings[0]:
                failures.append("WHEEZLE_SCALE=%r: not one warning line naming it" % value)
            if video_line(lines) != expected:
                failures.append("WHEEZLE_SCALE=%r: not the automatic scale and font" % value)
        # A good value is still taken.
        lines = started(program, dict(env, WHEEZLE_SCALE="3"))
        if len(lines) != 2 or ", scale 3," not in video_line(lines):
            failures.append("WHEEZLE_SCALE=3: %r" % lines)
    return failures


if __name__ == "__main__":
    failures = no_display(sys.argv[1])
    try:
        failures += bad_scales(sys.argv[1])
    except desktop.Failure as failure:
        failures.append(str(failure))
    for failure in failures:
        print("FAILED: " + failure)
    sys.exit(1 if failures else 0)
