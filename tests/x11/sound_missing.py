#!/usr/bin/python3
"""Without sound the program goes on: notes are silences of their length.

usage: sound_missing.py WHEEZLE SCREENSHOT_DIR

Two cases, each in a desktop of its own: no audio driver at all, and a
sound server that dies while About's greeting (500 ms) is playing.  In
both, About still opens and closes, a key still plays (in silence), the
keyboard closes and closing the icon ends the program with status 0: no
call hangs and nothing crashes.
"""
import os
import shutil
import sys
import tempfile

from tests.desktop import wheezle_tables as tables
from tests.desktop.sound_servers import PulseAudio
from tests.x11.native_journeys import NativeBuild
from tests.desktop.xdesktop import Failure, XDesktop, check, wait_for

KEYS = tables.TEMPLATES["keyboard"]
ABOUT = tables.TEMPLATES["about"]


def audio_driver(build):
    line = wait_for(lambda: build.program.host_lines("host: audio"), "the host's audio line")[0]
    return line.split()[-1]


def use_everything(build, before_the_greeting=None, during_the_greeting=None):
    build.wait_shown("icon")
    build.double_click_icon()
    build.wait_shown("keyboard")
    build.click("keyboard", KEYS.control(101).centre())
    if before_the_greeting:
        before_the_greeting()
    build.press(["alt+space", "a"])
    if during_the_greeting:
        during_the_greeting()
    build.wait_shown("about")
    build.click("about", ABOUT.control(105).centre())
    build.wait_gone("about")
    build.click("keyboard", KEYS.control(124).centre())
    build.press(["alt+F4"])
    build.wait_gone("keyboard")
    build.desk.close_request(tables.CAPTIONS["icon"])
    status = build.exit_status()
    check(status == 0, "exit status %d" % status)


def played(build, play):
    """Runs play(); on a failure shows the program's stderr; always ends it."""
    try:
        build.start(None)
        play()
    except Failure:
        print(build.failure_details())
        build.desk.screenshot(os.path.join(build.screenshots, "sound-missing-failure.png"))
        raise
    finally:
        build.stop()


def no_driver(desk, program, tmp, shots):
    build = NativeBuild(program, desk, tmp, shots, {"SDL_AUDIODRIVER": "no-such-driver"})

    def play():
        check(audio_driver(build) == "none", "the host did not go without audio: " + build.program.stderr())
        use_everything(build)
    played(build, play)


def server_dies(desk, program, tmp, shots):
    server = PulseAudio(tmp, os.path.join(tmp, "pulse.socket"), "dies")
    build = NativeBuild(program, desk, tmp, shots, server.client_env)

    # The key's note opens a stream and closes it once idle; the greeting
    # opens the next, and the server dies while that one plays.
    def quiet_again():
        wait_for(server.playing, "the key's note on the server")
        wait_for(lambda: not server.playing(), "the key's stream to close")

    def kill():
        wait_for(server.playing, "the greeting on the server")
        server.kill()

    def play():
        check(audio_driver(build) == "pulseaudio", "not on the test's sound server: " + build.program.stderr())
        use_everything(build, before_the_greeting=quiet_again, during_the_greeting=kill)
    try:
        played(build, play)
    finally:
        server.kill()


def run(case, program, shots):
    tmp = tempfile.mkdtemp(prefix="wheezle-nosound-")
    try:
        with XDesktop() as desk:
            case(desk, program, tmp, shots)
        print("%s: passed" % case.__name__)
        return 0
    except Failure as failure:
        print("%s: FAILED: %s" % (case.__name__, failure))
        return 1
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    status = run(no_driver, sys.argv[1], sys.argv[2])
    status |= run(server_dies, sys.argv[1], sys.argv[2])
    sys.exit(status)
