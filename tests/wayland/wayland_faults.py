#!/usr/bin/python3
"""The program on Wayland, where things go wrong: a compositor without a
seat, a compositor killed under the program, and the app id it gives.

usage: wayland_faults.py WHEEZLE SCREENSHOT_DIR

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
import sys
import tempfile
import time

from tests.desktop.weston import HeadlessWeston, WestonDesktop
from tests.desktop.xdesktop import Failure, check, end_process, wait_for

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
        wait_for(lambda: check(self.proc.poll() is None, "the program ended: %r" % self.lines())
                 or any(line.startswith("host: audio") for line in self.lines()), "the program to wait for input")

    def close(self):
        end_process(self.proc)


def no_seat(program, tmp):
    failures = []
    with HeadlessWeston() as weston:
        for name, extra in (("SDL's choice", {}), ("SDL_VIDEODRIVER=wayland", {"SDL_VIDEODRIVER": "wayland"})):
            run = Program(program, weston.env, tmp, extra)
            try:
                status = run.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                run.close()
                failures.append("%s: still running after 20 s" % name)
                continue
            lines = run.ours()
            print("no seat, %s: status %d, stderr %r" % (name, status, lines))
            if status != 1:
                failures.append("%s: exit status %d" % (name, status))
            if len(lines) != 1 or "seat" not in lines[0]:
                failures.append("%s: not one line saying there is no seat: %r" % (name, lines))
    return failures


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


def killed(program, tmp, screenshots):
    failures = []
    for state in (idle, keyboard_after_a_note):
        with WestonDesktop() as desk:
            run = Program(program, desk.env, tmp)
            try:
                run.wait_shown()
                state(desk)
                desk.screenshot(os.path.join(screenshots, "wayland-killed-%s-before.png" % state.__name__))
                check(run.proc.poll() is None, "the program ended before weston did")
                started = time.monotonic()
                desk.weston.kill()
                try:
                    status = run.proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    raise Failure("still running 10 s after weston was killed")
                seconds = time.monotonic() - started
                lines = run.ours()
                print("killed, %s: status %d after %.3f s, stderr %r" % (state.__name__, status, seconds, lines))
                check(status == 1, "exit status %d" % status)
                check(seconds <= DEADLINE_S, "ended %.3f s after weston, more than %.1f s" % (seconds, DEADLINE_S))
                check(len(lines) == 1 and "Wayland compositor " + desk.weston.socket in lines[0],
                      "not one line naming the compositor: %r" % lines)
            except Failure as failure:
                failures.append("killed, %s: %s" % (state.__name__, failure))
            finally:
                run.close()
    return failures


def app_id(program, tmp):
    failures = []
    with WestonDesktop() as desk:
        for name, extra, wanted in (("unset", {}, APP_ID),
                                    ("the user's", {"SDL_VIDEO_WAYLAND_WMCLASS": "my.own.Id"}, "my.own.Id")):
            run = Program(program, desk.env, tmp, dict(extra, WAYLAND_DEBUG="client"))
            try:
                run.wait_shown()
                given = [line for line in run.lines() if "set_app_id" in line]
                print("app id, %s: %r" % (name, given))
                if not given or any('"%s"' % wanted not in line for line in given):
                    failures.append("app id, %s: %r, not %r" % (name, given, wanted))
            except Failure as failure:
                failures.append("app id, %s: %s" % (name, failure))
            finally:
                run.close()
    return failures


def main(program, screenshots):
    tmp = tempfile.mkdtemp(prefix="wheezle-wayland-")
    failures = no_seat(program, tmp) + killed(program, tmp, screenshots) + app_id(program, tmp)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
