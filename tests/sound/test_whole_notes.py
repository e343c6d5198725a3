"""Notes in a row, and a sink that lags: every note is heard whole.

Each runs on the sound server that --sound-server names: pulseaudio or pipewire
(tests/desktop/sound_servers.py).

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
from tests.sound import notes
from tests.sound.notes import frequency, wait_for
from tests.x11.captured_sound import RATE, tones

IN_A_ROW = 20
LAGGING = 5
MOST_SINK_LATENCY_S = 2.0   # beyond this the program takes a sink's latency for a fault


def test_back_to_back(desktop, server_class):
    with notes.playing(desktop, server_class, "row") as (server, keyboard):
        row = notes.keys(IN_A_ROW)
        before = len(notes.tone_lines(desktop))
        for key in row:
            desktop.click(*keyboard.key(key))  # queued while the note before plays
        lines = wait_for(lambda: notes.tone_lines(desktop)[before:]
                         if len(notes.tone_lines(desktop)) >= before + IN_A_ROW else None,
                         "%d notes to end" % IN_A_ROW, timeout=60)
        for line in lines:
            notes.expect_heard(line, "in a row")
        recordings = notes.wait_notes(server, IN_A_ROW)
        for name, samples in recordings:
            found = tones(samples)
            gaps = [(b[2] - a[2]) * 1000.0 / RATE - a[1] for a, b in zip(found, found[1:])]
            if gaps:
                print("%s: silence between the notes %.1f to %.1f ms" % (name, min(gaps), max(gaps)))
        notes.expect_whole(recordings, [frequency(k) for k in row], "in a row")


def test_long_latency(desktop, server_class):
    with notes.playing(desktop, server_class, "lagging", long_latency=True) as (server, keyboard):
        row = notes.keys(LAGGING)
        lines = []
        for count, key in enumerate(row, 1):
            line, took = notes.press_bounded(desktop, keyboard, key, extra_s=MOST_SINK_LATENCY_S)
            played = len(tones(server.heard.samples())) if server.heard else None
            print("note %d on a lagging sink: %s (%.0f ms; notes come out of the sink by then: %s)"
                  % (count, line, took * 1000, played))
            lines.append((line, played, count))
        for line, played, count in lines:
            notes.expect_heard(line, "on a lagging sink")
            assert played is None or played >= count, "a press ended before its note came out of the sink: %s" % line
        rate = getattr(server, "rate", RATE)
        notes.expect_whole(notes.wait_notes(server, LAGGING, rate), [frequency(k) for k in row],
                           "on a lagging sink", rate)

