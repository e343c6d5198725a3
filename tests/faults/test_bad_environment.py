"""A bad environment gets one line on stderr, never a program that runs on
where no one can see it.

Without a display the program must end by itself, nonzero, with one line
that names the missing display: with neither DISPLAY nor WAYLAND_DISPLAY
(SDL's own choice of driver, and x11 named), with SDL_VIDEODRIVER set to the empty
string (which SDL would read as "any driver", an invisible one included),
and with DISPLAY naming a server that does not exist (a local display
number and a TCP one), each with XDG_RUNTIME_DIR set and unset.  In a real
Xvfb at 192 dpi, WHEEZLE_SCALE set to what is no scale from 1 to 4 gets
one warning line naming the variable, and the scale and font the program
chooses without it (2 there, so that a fallback to 1 shows).
"""
import os
import subprocess
import tempfile

import pytest

from tests.faults import outside
from tests.desktop.xdesktop import XDesktop, wait_for


def no_display_cases():
    free = outside.free_display_number()
    for runtime in (True, False):
        where = "XDG_RUNTIME_DIR %s" % ("set" if runtime else "unset")
        yield "neither DISPLAY nor WAYLAND_DISPLAY, " + where, runtime, {}
        yield "SDL_VIDEODRIVER=x11 and no DISPLAY, " + where, runtime, {"SDL_VIDEODRIVER": "x11"}
        yield "SDL_VIDEODRIVER empty, " + where, runtime, {"SDL_VIDEODRIVER": ""}
        yield "DISPLAY=:%d (no server), %s" % (free, where), runtime, {"DISPLAY": ":%d" % free}
        yield "DISPLAY=localhost:%d (no server), %s" % (free, where), runtime, {"DISPLAY": "localhost:%d" % free}
        yield ("SDL_VIDEODRIVER=x11, DISPLAY=:%d (no server), %s" % (free, where), runtime,
               {"SDL_VIDEODRIVER": "x11", "DISPLAY": ":%d" % free})


NO_DISPLAY = list(no_display_cases())


@pytest.mark.parametrize("name, runtime, settings", NO_DISPLAY, ids=[c[0] for c in NO_DISPLAY])
def test_no_display_gets_one_line_and_a_nonzero_status(wheezle, tmp_path, name, runtime, settings):
    runtime_dir = None
    if runtime:
        runtime_dir = str(tmp_path / "runtime")
        os.mkdir(runtime_dir, 0o700)
    env = dict(outside.without_display(runtime_dir), **settings)
    status, lines, seconds = outside.run_alone(wheezle, env, timeout=10)
    print("%s: status %s after %.2f s, stderr %r" % (name, status, seconds, lines))
    assert status is not None, "still running after 10 s"
    assert status > 0, "exit status %d" % status
    assert len(lines) == 1, "%d lines on stderr" % len(lines)
    assert "display" in lines[0].lower(), "the line does not say a display is missing"


def started(program, env, timeout=20.0):
    """The program's stderr lines once it waits for input (its audio line
    is printed then); it is killed after."""
    with tempfile.TemporaryFile() as err:
        proc = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
        try:
            def lines():
                err.seek(0)
                text = err.read().decode(errors="replace").splitlines()
                assert proc.poll() is None, "the program ended: %r" % text
                return text if any(line.startswith("host: audio") for line in text) else None
            return wait_for(lines, "the program to start", timeout)
        finally:
            proc.kill()
            proc.wait()


def video_line(lines):
    found = [line for line in lines if line.startswith("host: video")]
    assert len(found) == 1, "no host line in %r" % lines
    return found[0]


@pytest.fixture(scope="module")
def dense_screen():
    """A 192 dpi screen, where the automatic scale is 2 (SDL reads the DPI
    from the screen's size in millimetres when told not to use RandR, whose
    outputs Xvfb gives no size); the environment to start the program on
    it."""
    with XDesktop(extra_args=("-dpi", "192")) as x:
        env = dict(x.env, SDL_AUDIODRIVER="dummy", WHEEZLE_HOST_INFO="1", SDL_VIDEO_X11_XRANDR="0")
        env.pop("WHEEZLE_SCALE", None)
        yield env


def test_the_scale_is_two_on_a_dense_screen_and_a_good_value_is_taken(wheezle, dense_screen):
    automatic = started(wheezle, dense_screen)
    print("without WHEEZLE_SCALE: %r" % automatic)
    assert len(automatic) == 2 and ", scale 2," in video_line(automatic), "not scale 2 on its own: %r" % automatic
    lines = started(wheezle, dict(dense_screen, WHEEZLE_SCALE="3"))
    assert len(lines) == 2 and ", scale 3," in video_line(lines), "WHEEZLE_SCALE=3: %r" % lines


@pytest.mark.parametrize("value", ["abc", "0", "-1", "99", "2x", "3.5"])
def test_no_scale_gets_one_warning_and_the_automatic_scale(wheezle, dense_screen, value):
    expected = video_line(started(wheezle, dense_screen))
    lines = started(wheezle, dict(dense_screen, WHEEZLE_SCALE=value))
    print("WHEEZLE_SCALE=%r: %r" % (value, lines))
    warnings = [line for line in lines if not line.startswith("host:")]
    assert len(warnings) == 1 and "WHEEZLE_SCALE" in warnings[0], "not one warning line naming it: %r" % lines
    assert video_line(lines) == expected, "not the automatic scale and font: %r" % lines
