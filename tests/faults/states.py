"""The states the fault tests bring the program to (in a desktop.Desktop
whose program has started, on outside.start_sound_server's server) before
the fault: each leaves the program where it would be when a person is
using it.  A state returns what undoes it once the program has ended, or
None."""
import signal
import time

from tests.faults import outside


def idle_icon(d):
    d.window("Wheezle")
    time.sleep(0.3)


def mid_note(d):
    """0.1 s into a 250 ms note, the audio device already open once."""
    keyboard = outside.open_keyboard(d)
    d.click(*keyboard.key(101))
    time.sleep(1.0)  # past the first note and its audio device opening
    d.click(*keyboard.key(102))
    time.sleep(0.1)


def first_note(d):
    """0.1 s into the first note, its audio device just opened."""
    keyboard = outside.open_keyboard(d)
    d.click(*keyboard.key(101))
    time.sleep(0.1)


def sound_frozen(d):
    """0.05 s into a note the sound server stops (SIGSTOP, as a hung
    server would): the program is held in the tone, talking to no one.
    Undone by letting the server go on."""
    keyboard = outside.open_keyboard(d)
    d.click(*keyboard.key(101))
    time.sleep(1.0)
    d.click(*keyboard.key(102))
    time.sleep(0.05)
    d.sound_server.stop_signal(signal.SIGSTOP)
    time.sleep(0.1)
    return lambda: d.sound_server.stop_signal(signal.SIGCONT)


def help_open(d):
    """A dialog's modal loop."""
    outside.open_keyboard(d)
    outside.open_help(d)


def about_greeting(d):
    """About greets before it shows (in WM_INITDIALOG, as on the
    platform): 0.2 s into the 500 ms greeting."""
    outside.open_keyboard(d)
    outside.open_about(d)
    time.sleep(0.2)


def menu_open(d):
    """A popup menu's loop."""
    keyboard = outside.open_keyboard(d)
    d.click(*keyboard.system_menu_box())
    time.sleep(0.3)


ALL = [idle_icon, mid_note, first_note, sound_frozen, help_open, about_greeting, menu_open]


def name(state):
    """A state's name in a test's name."""
    return state.__name__
