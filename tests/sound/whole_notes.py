#!/usr/bin/python3
"""Notes in a row, and a sink that lags: every note is heard whole.

usage: whole_notes.py WHEEZLE SCREENSHOT_DIR TONE_SAMPLES SERVER

SERVER is pulseaudio or pipewire (tests/desktop/sound_servers.py).

  back to back: twenty keys of twenty pitches are clicked faster than the
  notes last, so that each note starts as soon as the one before it ends;
  every trace line says heard, and every recording holds the twenty notes
  in order, each with its start whole against the synthesized samples.

  long latency: the sink lags about a second or more (a pipe sink drained
  at a card's pace on PulseAudio, an 8 kHz graph with periods of 8192
  frames on PipeWire); five notes one after another are all heard whole,
  and each press still ends (it may wait for the sink, up to the bound the
  program sets itself on a sink's latency).  Where the test holds what the
  sink played (the pipe's far end), each press ends only once the start of
  its note has come out there.
"""
import sys

from tests.sound import notes
from tests.sound.notes import check, desktop, frequency, wait_for

IN_A_ROW = 20
LAGGING = 5
MOST_SINK_LATENCY_S = 2.0   # beyond this the program takes a sink's latency for a fault


def back_to_back(d, Server):
    with notes.playing(d, Server, "row") as (server, keyboard):
        row = notes.keys(IN_A_ROW)
        before = len(notes.tone_lines(d))
        for key in row:
            d.click(*keyboard.key(key))  # queued while the note before plays
        lines = wait_for(lambda: notes.tone_lines(d)[before:] if len(notes.tone_lines(d)) >= before + IN_A_ROW
                         else None, "%d notes to end" % IN_A_ROW, timeout=60)
        for line in lines:
            notes.expect_heard(line, "in a row")
        recordings = notes.wait_notes(server, IN_A_ROW)
        for name, samples in recordings:
            found = desktop.tones(samples)
            gaps = [(b[2] - a[2]) * 1000.0 / desktop.RATE - a[1] for a, b in zip(found, found[1:])]
            if gaps:
                print("%s: silence between the notes %.1f to %.1f ms" % (name, min(gaps), max(gaps)))
        notes.expect_whole(recordings, [frequency(k) for k in row], "in a row")


def long_latency(d, Server):
    with notes.playing(d, Server, "lagging", long_latency=True) as (server, keyboard):
        row = notes.keys(LAGGING)
        lines = []
        for count, key in enumerate(row, 1):
            line, took = notes.press_bounded(d, keyboard, key, extra_s=MOST_SINK_LATENCY_S)
            played = len(desktop.tones(server.heard.samples())) if server.heard else None
            print("note %d on a lagging sink: %s (%.0f ms; notes come out of the sink by then: %s)"
                  % (count, line, took * 1000, played))
            lines.append((line, played, count))
        for line, played, count in lines:
            notes.expect_heard(line, "on a lagging sink")
            check(played is None or played >= count,
                  "a press ended before its note came out of the sink: %s" % line)
        rate = getattr(server, "rate", desktop.RATE)
        notes.expect_whole(notes.wait_notes(server, LAGGING, rate), [frequency(k) for k in row],
                           "on a lagging sink", rate)


CASES = {"back-to-back": back_to_back, "long-latency": long_latency}

if __name__ == "__main__":
    sys.exit(notes.run_cases(CASES, __doc__.splitlines()[2].split(": ", 1)[1]))
