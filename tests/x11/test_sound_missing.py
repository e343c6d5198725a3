"""Without sound the program goes on: notes are silences of their length.

Two cases, each in a desktop of its own: no audio driver at all, and a
sound server that dies while About's greeting (500 ms) is playing.  In
both, About still opens and closes, a key still plays (in silence), the
keyboard closes and closing the icon ends the program with status 0: no
call hangs and nothing crashes.
"""
from tests.desktop import wheezle_tables as tables
from tests.desktop.xdesktop import wait_for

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
    assert status == 0, "exit status %d" % status


def test_no_audio_driver(native_build):
    build = native_build({"SDL_AUDIODRIVER": "no-such-driver"})
    build.start(None)
    assert audio_driver(build) == "none", "the host did not go without audio: " + build.program.stderr()
    use_everything(build)


def test_the_sound_server_dies_in_a_note(native_build, pulseaudio):
    server = pulseaudio
    build = native_build(server.client_env)

    # The key's note opens a stream and closes it once idle; the greeting
    # opens the next, and the server dies while that one plays.
    def quiet_again():
        wait_for(server.playing, "the key's note on the server")
        wait_for(lambda: not server.playing(), "the key's stream to close")

    def kill():
        wait_for(server.playing, "the greeting on the server")
        server.kill()

    build.start(None)
    assert audio_driver(build) == "pulseaudio", "not on the test's sound server: " + build.program.stderr()
    use_everything(build, before_the_greeting=quiet_again, during_the_greeting=kill)
