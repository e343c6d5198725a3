"""The program on Wayland, where things go wrong: a compositor without a
seat, a compositor killed under the program, and the app id it gives.

- No seat (a headless weston), with SDL's choice of driver and with
  SDL_VIDEODRIVER=wayland: the program must end by itself with status 1
  (not a signal) and one line on stderr that says the compositor has no
  seat.
- weston killed (SIGKILL) under the program, idle as an icon and with the
  keyboard open after a note played (the audio device open): the program
  must end within 1 s with status 1 and one line naming the compositor.
- The app id the program's window takes, read off libwayland's own trace
  of the requests (WAYLAND_DEBUG=client): the desktop entry's name, and
  the user's own where SDL_VIDEO_WAYLAND_WMCLASS is set.
"""
import os
import subprocess
import time

import pytest

from tests.desktop.weston import HeadlessWeston, WestonDesktop
from tests.desktop.xdesktop import end_process, wait_for

DEADLINE_S = 1.0
APP_ID = "org.example.Wheezle"


class Program:
    """The program on a weston, its stderr kept in a file."""

    def __init__(self, path, env, tmp, extra=None):
        self.stderr_path = os.path.join(tmp, "stderr-%d" % time.monotonic_ns())
        env = dict(env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(tmp, "audio"),
                   WHEEZLE_HOST_INFO="1", WHEEZLE_SCALE="1")
        env.update(extra or {})
        with open(self.stderr_path, "wb") as stderr:
            self.proc = subprocess.Popen([path], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=stderr)

    def lines(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace").splitlines()

    def ours(self):
        """stderr without the host's information lines, libwayland's trace
        and the disk audio driver's note that it is the disk audio driver
        (the tests' own choice of sound device)."""
        return [line for line in self.lines() if not line.startswith(("host: ", "[", "CRITICAL: "))]

    def wait_shown(self):
        def waiting():
            assert self.proc.poll() is None, "the program ended: %r" % self.lines()
            return any(line.startswith("host: audio") for line in self.lines())
        wait_for(waiting, "the program to wait for input")

    def close(self):
        end_process(self.proc)


@pytest.fixture(scope="module")
def headless_weston():
    with HeadlessWeston() as weston:
        yield weston


@pytest.mark.parametrize("extra", [{}, {"SDL_VIDEODRIVER": "wayland"}], ids=["SDL's choice", "SDL_VIDEODRIVER=wayland"])
def test_no_seat_gets_one_line_and_status_1(headless_weston, wheezle, tmp_path, extra):
    run = Program(wheezle, headless_weston.env, str(tmp_path), extra)
    try:
        status = run.proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        pytest.fail("still running after 20 s")
    finally:
        run.close()
    lines = run.ours()
    print("no seat: status %d, stderr %r" % (status, lines))
    assert status == 1, "exit status %d" % status
    assert len(lines) == 1 and "seat" in lines[0], "not one line saying there is no seat: %r" % lines


def idle(desk):
    pass


def keyboard_after_a_note(desk):
    # A person starts once the icon is there and drawn, the pointer on it.
    desk.xdotool("mousemove", 25, 720)
    desk.still()
    desk.click(25, 720, repeat=2)  # the icon at the bottom left: the keyboard opens
    wait_for(lambda: (desk.still()[600:768, 0:300] == (0, 0, 128)).all(axis=2).sum() > 1000,
             "the keyboard's active caption beside the icon")
    desk.key("space")  # the focused key's note


@pytest.fixture
def weston_desktop():
    with WestonDesktop() as desk:
        yield desk


@pytest.mark.parametrize("state", [idle, keyboard_after_a_note], ids=lambda state: state.__name__)
def test_the_compositor_killed(weston_desktop, wheezle, shots, tmp_path, state):
    desk = weston_desktop
    run = Program(wheezle, desk.env, str(tmp_path))
    try:
        run.wait_shown()
        state(desk)
        desk.screenshot(os.path.join(shots, "wayland-killed-%s-before.png" % state.__name__))
        assert run.proc.poll() is None, "the program ended before weston did"
        started = time.monotonic()
        desk.weston.kill()
        try:
            status = run.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            pytest.fail("still running 10 s after weston was killed")
        seconds = time.monotonic() - started
        lines = run.ours()
        print("killed, %s: status %d after %.3f s, stderr %r" % (state.__name__, status, seconds, lines))
        assert status == 1, "exit status %d" % status
        assert seconds <= DEADLINE_S, "ended %.3f s after weston, more than %.1f s" % (seconds, DEADLINE_S)
        assert len(lines) == 1 and "Wayland compositor " + desk.weston.socket in lines[0], (
            "not one line naming the compositor: %r" % lines)
    finally:
        run.close()


@pytest.mark.parametrize("extra, wanted", [({}, APP_ID), ({"SDL_VIDEO_WAYLAND_WMCLASS": "my.own.Id"}, "my.own.Id")],
                         ids=["unset", "the user's"])
def test_the_app_id(weston_desktop, wheezle, tmp_path, extra, wanted):
    run = Program(wheezle, weston_desktop.env, str(tmp_path), dict(extra, WAYLAND_DEBUG="client"))
    try:
        run.wait_shown()
        given = [line for line in run.lines() if "set_app_id" in line]
        print("app id: %r" % given)
        assert given and all('"%s"' % wanted in line for line in given), "app id %r, not %r" % (given, wanted)
    finally:
        run.close()
