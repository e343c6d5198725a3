"""One cycle of use, repeated for the soak (tests/faults/soak.py, 50
cycles, and bench/soak.py, 500): open the keyboard with a double-click on
the icon, play three keys, open Help from the system menu and close it
with its button, open About (it greets) and close it with "ok", close the
keyboard with Alt+F4.  After each cycle, once the audio device has closed
again (the sound server plays no stream), what the program holds is read
from outside: resident memory, open descriptors, and its X resources by
type.
"""
import time

from tests.faults import outside
from tests.faults.outside import desktop, layout

KEYS = (101, 110, 124)


class Soak:
    def __init__(self, d):
        """d: a desktop.Desktop whose program runs on
        outside.start_sound_server's server."""
        self.d = d
        self.x = outside.XResources(d.display)
        self.cycles = 0

    def close(self):
        self.x.close()

    def cycle(self):
        d = self.d
        keyboard = outside.open_keyboard(d)
        if self.cycles == 0:
            self._shortest_notes(keyboard)
        for key in KEYS:
            d.click(*keyboard.key(key))
        helper = layout.Dialog(outside.open_help(d), layout.HELP_DLU, d.info["average_width"], d.info["height"])
        d.click(*helper.point(*layout.HELP_DONE))
        d.gone("Zib Button Accordion Help")
        outside.open_about(d)
        about = layout.Dialog(d.window("About Wheezle"), layout.ABOUT_DLU, d.info["average_width"],
                              d.info["height"])
        d.click(*about.point(*layout.ABOUT_LEFT_OK))
        d.gone("About Wheezle")
        d.key("alt+F4")
        d.gone("Zib Button Accordion")
        assert d.app.poll() is None, "the program ended in cycle %d: %s" % (self.cycles + 1, d.stderr())
        desktop.wait_for(lambda: not d.sound_server.playing(), "the audio device to close", timeout=5)
        self.cycles += 1

    def _shortest_notes(self, keyboard):
        """The thumb dragged past the left end: 50 ms notes from now on (the
        note length outlives the dialog), so that the cycles go quicker."""
        bar = keyboard.rect(*layout.DURATION_BAR)
        thumb = layout.thumb_centre(bar, 250, 50, 500)
        self.d.drag(thumb[0], thumb[1], bar[0] - 40, thumb[1])
        time.sleep(0.1)

    def held(self):
        """(resident kB, descriptors, {X resource type: count})."""
        pid = self.d.app.pid
        return outside.resident_kb(pid), outside.descriptors(pid), self.x.of(pid)
