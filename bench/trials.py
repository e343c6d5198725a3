"""Trials played through the bench's sound server: click to sound beyond
the reference player, Beep's return against the tone's end, and busy loops
for the runs under load.  Each trial clicks the reference player's window
at MARKER, whose burst marks the moment in the same recording of the sink
as the program's tone."""
import os
import subprocess
import time

from bench import sound

SINK = "nul"
MARKER = (980, 40)      # inside the reference player's window, clear of the dialogs


def busy_loops(bench):
    """One busy loop per core, at normal priority, until ended."""
    return [bench.spawn(["/bin/sh", "-c", "while :; do :; done"]) for _ in range(os.cpu_count() or 1)]


def latency_trials(bench, target, trials, gap):
    """Click-to-first-sample of target beyond the reference, per trial
    whose tone and burst were both found (ms), and (how many tones had a
    gap inside, how many tones were heard)."""
    # The reference's first burst after its start comes out late, by up to
    # a second or more: take it well before recording (and pair() keeps
    # it from claiming a trial should it still fall inside).
    bench.click(MARKER)
    bench.x.sync()
    time.sleep(1.5)
    rec = sound.Recorder(bench.env, SINK, os.path.join(bench.tmp, "latency.raw"))
    rec.wait_ready()
    for _ in range(trials):
        bench.click(MARKER)
        bench.click(target)
        bench.x.sync()
        time.sleep(gap)
    time.sleep(0.5)
    samples = rec.stop()
    marks, loud = sound.split(samples)
    found = sound.pair(sound.bursts(marks), sound.onsets(loud), int(sound.RATE * gap * 0.9))
    return [sound.ms(v) for v in found], sound.dropouts(samples, loud)


def return_trials(bench, trials, length, gap, idle_ms):
    """Beep's return against the tone's end, per trial (ms).  The probe
    waits idle_ms for events after each tone, time in which an idle audio
    device closes."""
    probe = bench.spawn([os.path.join(bench.build, "beep_probe")], env=dict(bench.env),
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    rec = sound.Recorder(bench.env, SINK, os.path.join(bench.tmp, "return.raw"))
    rec.wait_ready()
    for _ in range(trials):
        probe.stdin.write(b"440 %d %d\n" % (length, idle_ms))
        probe.stdin.flush()
        if probe.stdout.readline().strip() != b"done":
            raise SystemExit("bench: the probe stopped")
        bench.click(MARKER)
        bench.x.sync()
        time.sleep(gap)
    time.sleep(0.5)
    samples = rec.stop()
    bench.end(probe)
    marks, loud = sound.split(samples)
    tone_runs = sound.runs(loud, sound.RATE // 200)
    result = []
    for first in sound.bursts(marks):
        ends = [last for start, last in tone_runs if start < first and first - last < sound.RATE // 2]
        if ends:
            result.append(sound.ms(first - ends[-1]))
    return result
