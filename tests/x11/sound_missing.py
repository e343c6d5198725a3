#!/usr/bin/python3
"""Without sound the program goes on: notes are silences of their length.

usage: sound_missing.py WHEEZLE SCREENSHOT_DIR

Two cases, each in a desktop of its own: no audio driver at all, and a
sound server that dies while About's greeting (500 ms) is playing.  In
both, About still opens and closes, a key still plays (in silence), the
keyboard closes and closing the icon ends the program with status 0: no
call hangs and nothing crashes.
"""
import sys
import time

import desktop
import layout
from desktop import check


def use_everything(d, during_greeting=None):
    icon = d.window("Wheezle")
    d.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    keyboard = layout.Dialog(d.window("Zib Button Accordion"), layout.KEYBOARD_DLU,
                             d.info["average_width"], d.info["height"])
    d.click(*keyboard.key(101))
    time.sleep(0.5)
    d.key("alt+space")
    time.sleep(0.3)
    d.key("a")
    if during_greeting:
        time.sleep(0.2)
        during_greeting()
    about = layout.Dialog(d.window("About Wheezle"), layout.ABOUT_DLU,
                          d.info["average_width"], d.info["height"])
    d.click(*about.point(*layout.ABOUT_LEFT_OK))
    d.gone("About Wheezle")
    d.click(*keyboard.key(124))
    time.sleep(0.5)
    d.key("alt+F4")
    d.gone("Zib Button Accordion")
    d.close_request("Wheezle")
    status = d.wait_exit()
    check(status == 0, "exit status %d" % status)


def no_driver(d):
    d.start({"SDL_AUDIODRIVER": "no-such-driver"})
    check(wait_audio_line(d) == "none", "the host did not go without audio: " + d.stderr())
    use_everything(d)


def wait_audio_line(d):
    line = desktop.wait_for(lambda: [l for l in d.stderr().splitlines() if l.startswith("host: audio")],
                            "the host's audio line")[0]
    return line.split()[-1]


def server_dies(d):
    server = d.start_sound_server()
    d.start(server.env)
    check(wait_audio_line(d) == "pulseaudio", "not on the test's sound server: " + d.stderr())
    use_everything(d, during_greeting=server.stop)


if __name__ == "__main__":
    shots = sys.argv[2]
    status = desktop.run(no_driver, sys.argv[1], "no-audio-driver", shots)
    status |= desktop.run(server_dies, sys.argv[1], "sound-server-dies", shots)
    sys.exit(status)
