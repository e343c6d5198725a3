"""A sound server gone wrong costs at most the note.

Each kind is a fake server of the test's own (tests/desktop/sound_servers.py
FakeServer) on the socket the program is told of:

  closes          takes the connection and closes it at once
  garbage         answers whatever comes with random bytes
  silent          takes the connection and never answers
  trickle         a real PulseAudio behind it, relayed one byte at a time
  flood           relayed until the stream is made, then bytes without end
  endless-frame   relayed, then a frame that says it is 4 GB long, endless
  notices         relayed, with well-formed notices without end between
  latency         relayed, with the sink's latency in each latency reply an hour

For each: every press ends within the note and a quarter second (with
slack for the shared machine), the program goes on, its resident memory
after many notes is within a few MB of what it was after the first; then
the fake goes away, a real PulseAudio takes the same socket, and the first
note is heard whole.
"""
import os

import pytest

from tests.sound import notes
from tests.sound.notes import frequency
from tests.desktop.sound_servers import FakeServer, PulseAudio, resident_kib

NOTES = 16
MOST_GROWTH_KIB = 16 * 1024   # a note's worth of buffers many times over; a flood kept grows without end
KEY, AFTER = 106, 124


@pytest.mark.parametrize("kind", FakeServer.KINDS)
def test_a_server_gone_wrong_costs_at_most_the_note(desktop, kind):
    socket = os.path.join(desktop.tmp, "pulse.socket")
    fake = FakeServer(desktop.tmp, socket, kind)
    good = None
    try:
        notes.start_program(desktop, socket)
        keyboard = notes.open_keyboard(desktop)
        line, took = notes.press_bounded(desktop, keyboard, KEY)
        outcomes = [notes.outcome(line)[0]]
        slowest = took
        first_kib = resident_kib(desktop.app.pid)
        for _ in range(NOTES - 1):
            line, took = notes.press_bounded(desktop, keyboard, KEY)
            outcomes.append(notes.outcome(line)[0])
            slowest = max(slowest, took)
        last_kib = resident_kib(desktop.app.pid)
        print("%s: %d notes, %d heard, the slowest press %.0f ms; resident %d KiB after the first, %d KiB after "
              "the last; %d bytes from the fake" % (kind, NOTES, outcomes.count("heard"), slowest * 1000,
                                                   first_kib, last_kib, fake.bytes_sent))
        assert last_kib - first_kib <= MOST_GROWTH_KIB, "resident memory grew by %d KiB over %d notes" % (
            last_kib - first_kib, NOTES - 1)

        fake.close()
        good = PulseAudio(desktop.tmp, socket, "good").record()
        line, took = notes.press_bounded(desktop, keyboard, AFTER)
        print("first note on a good server: %s (%.0f ms)" % (line, took * 1000))
        notes.expect_heard(line, "after the %s server" % kind)
        notes.expect_whole(notes.wait_notes(good, 1), [frequency(AFTER)], "after the %s server" % kind)
    finally:
        fake.close()
        if good:
            good.kill()
