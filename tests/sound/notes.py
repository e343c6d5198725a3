"""The native program's notes, played on its keyboard and held against
the samples the hosts synthesize.

    keyboard = open_keyboard(d)                  # d: tests/x11/desktop.py
    line, seconds = press(d, keyboard, key)      # clicked; its trace line
    outcome(line)                                # ("heard", "pulseaudio")
    expect_whole(server, [key, ...], "after")    # every recording of it

The host prints a line for each tone with WHEEZLE_HOST_INFO=1:
"host: tone 440 Hz 250 ms: heard (pulseaudio)", "heard" when the tone went
out whole, "silent" when it was a silence of its length, the route in
parentheses.

A note is whole when its start is not cut: its first 30 ms in the
recording are laid over the synthesized samples (tests/sound/tone_samples,
from the hosts' own synthesis) at every offset of up to 20 ms either way,
with the gain that fits best; the offset that fits best says how many
frames of the start are missing.  A ramp's first frames round to zero, so
the offset is counted from the first sample that is not.
"""
import contextlib
import os
import re
import subprocess
import time

import numpy as np

from tests.x11 import desktop
from tests.x11 import layout
from tests.x11.desktop import wait_for

NOTE_MS = 250            # the keyboard's note length when it opens
GIVE_UP_MS = 250         # what a note may cost beyond its length, whatever the server does
SLACK_S = 0.5            # for the shared machine: xdotool, polling, a busy scheduler
WHOLE_FRAMES = 3         # frames of a start that may be missing from a whole note
COMPARED_MS = 30
SEARCHED_MS = 20
TONE_LINE = re.compile(r"^host: tone (\d+) Hz (\d+) ms: (heard|silent) \(([^)]*)\)$")

TONE_SAMPLES = None      # the tool's path, set by conftest.py from the command line


def tone_lines(d):
    return [line for line in d.stderr().splitlines() if line.startswith("host: tone")]


def outcome(line):
    """(\"heard\" or \"silent\", route) of a tone's trace line."""
    match = TONE_LINE.match(line)
    assert match, "not a tone line of the host's: %r" % line
    return match.group(3), match.group(4)


def start_program(d, socket):
    """The program left to find its own way to the server (SDL_AUDIODRIVER
    unset), as on a desktop, told only the server's socket."""
    d.start({"SDL_AUDIODRIVER": "", "PULSE_SERVER": "unix:" + socket})


@contextlib.contextmanager
def playing(d, Server, name, tell=None, **server_options):
    """A server of the test's own, the program started and playing to it
    with its keyboard open, and the server recording; the server ends with
    the block.  tell(server, socket) gives the environment that tells the
    program where the server is (by default PULSE_SERVER names the socket).
    Yields (server, keyboard)."""
    socket = os.path.join(d.tmp, "pulse.socket")
    server = Server(d.tmp, socket, name, **server_options)
    try:
        if tell:
            d.start(dict(tell(server, socket), SDL_AUDIODRIVER=""))
        else:
            start_program(d, socket)
        keyboard = open_keyboard(d)
        server.record()
        yield server, keyboard
    finally:
        server.kill()


def open_keyboard(d):
    icon = d.window("Wheezle")
    d.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    return layout.Dialog(d.window("Zib Button Accordion"), layout.KEYBOARD_DLU,
                         d.info["average_width"], d.info["height"])


def press(d, keyboard, key, timeout=20):
    """Clicks a key; its trace line and how long until the host reported
    the note done."""
    before = len(tone_lines(d))
    started = time.monotonic()
    d.click(*keyboard.key(key))
    wait_for(lambda: len(tone_lines(d)) > before, "the note to end", timeout)
    took = time.monotonic() - started
    return tone_lines(d)[before], took


def press_bounded(d, keyboard, key, extra_s=0.0):
    """A press that must end within the note, what a note may cost beyond
    it, any extra allowed, and slack; the program must go on."""
    line, took = press(d, keyboard, key)
    bound = (NOTE_MS + GIVE_UP_MS) / 1000 + extra_s + SLACK_S
    assert took <= bound, "a press took %.2f s (bound %.2f s): %s" % (took, bound, line)
    assert d.app.poll() is None, "the program ended: " + d.stderr()[-2000:]
    return line, took


def expect_heard(line, what):
    heard, route = outcome(line)
    assert heard == "heard", "%s: the note was not heard: %s" % (what, line)
    return route


_synthesized = {}


def synthesized(frequency, length_ms, rate):
    """The samples the hosts play for the tone, from tone_samples."""
    key = (frequency, length_ms, rate)
    if key not in _synthesized:
        raw = subprocess.run([TONE_SAMPLES, str(frequency), str(length_ms), str(rate)],
                             capture_output=True, check=True, timeout=20).stdout
        _synthesized[key] = np.frombuffer(raw, dtype="<i2").astype(np.float64)
    return _synthesized[key]


def missing_start(recording, onset, reference, rate):
    """(frames of the reference's start missing at the recorded onset,
    the misfit left at the best offset as a fraction of the recording's
    energy, the gain)."""
    compared = rate * COMPARED_MS // 1000
    searched = rate * SEARCHED_MS // 1000
    first = int(np.flatnonzero(reference)[0])
    heard = recording[onset:onset + compared]
    assert len(heard) == compared, "the recording ends within the note's start"
    padded = np.concatenate((np.zeros(searched), reference, np.zeros(searched + compared)))
    best = None
    for offset in range(-searched, searched + 1):
        at = searched + first + offset
        meant = padded[at:at + compared]
        energy = float(meant @ meant)
        if energy == 0:
            continue
        gain = float(heard @ meant) / energy
        misfit = float(np.sum((heard - gain * meant) ** 2)) / float(heard @ heard)
        if best is None or misfit < best[1]:
            best = (offset, misfit, gain)
    return best


# How much shorter than its length a note may come out of a recorder (its
# ramps' quietest samples) before frames were lost.
LENGTH_SLACK_MS = 2.0


def expect_whole(recordings, frequencies, what, rate=desktop.RATE, length_ms=NOTE_MS):
    """Every recording holds exactly these notes, in order, each of the
    right pitch and length and with its start whole.  pw-record is a client
    of PipeWire's graph itself, with nothing to hold a period it was late
    for: on a busy machine it loses periods inside a note that parec, whose
    server buffers for it, never loses.  Its recordings are held to the
    number of notes and their starts, but for a note it holds shorter than
    it is: that note lost frames in pw-record itself, since parec, held to
    every length, records the same sink beside it."""
    held_to_lengths = any(recorder != "pw-record" for recorder, _ in recordings)
    for recorder, samples in recordings:
        found = desktop.tones(samples, rate)
        named = "%s (%s)" % (what, recorder)
        cuts = []
        for (hz, heard_ms, onset), meant in zip(found, frequencies):
            if recorder == "pw-record" and held_to_lengths and heard_ms < length_ms - LENGTH_SLACK_MS:
                print("%s: the %d Hz note came out %.1f ms long in the recorder, which lost the rest"
                      % (named, meant, heard_ms))
                continue
            cut, misfit, gain = missing_start(samples, onset, synthesized(meant, length_ms, rate), rate)
            cuts.append((meant, cut, misfit, gain))
        table = "\n  ".join("%5d Hz: start %+d frames, misfit %.2g, gain %.3f" % c for c in cuts)
        print("%s, the starts against the synthesized samples:\n  %s" % (named, table))
        if recorder == "pw-record":
            assert len(found) == len(frequencies), "%s: %d notes, expected %d" % (named, len(found), len(frequencies))
        else:
            desktop.expect_tones(found, [(f, length_ms) for f in frequencies], named)
        for meant, cut, misfit, gain in cuts:
            assert abs(cut) <= WHOLE_FRAMES and misfit < 0.01, (
                "%s: the %d Hz note's start is %+d frames off its samples (misfit %.2g):\n  %s"
                % (named, meant, cut, misfit, table))


def wait_notes(server, count, rate=desktop.RATE):
    """Waits until every recording of the server holds count notes."""
    def ended(samples):
        found = desktop.tones(samples, rate)
        if len(found) < count:
            return False
        _, length_ms, start = found[-1]
        return start + length_ms * rate / 1000 < len(samples) - rate // 50  # silence after the last

    def ready():
        recordings = server.recordings()
        return recordings if all(ended(samples) for _, samples in recordings) else None
    return wait_for(ready, "%d notes in every recording of %s" % (count, server.kind))


def keys(count):
    """count keys of different pitches, low to high."""
    ordered = sorted(layout.FREQUENCY, key=layout.FREQUENCY.get)
    return ordered[:count]


def frequency(key):
    return layout.FREQUENCY[key]
