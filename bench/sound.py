"""Recording the null sink and finding onsets in the recording.

The reference player answers a click with a 12 kHz burst; a 4-sample
moving average nulls it, so the recording splits into the reference alone
(what the average removes) and everything else (the tones under test).
Both are on the one sample clock, so intervals between them are counted in
samples, not guessed from when the monitor's data arrived (it arrives tens
of milliseconds late, the same for every program)."""
import os
import subprocess
import time

import numpy as np

RATE = 48000
BURST_LEVEL = 8000      # the reference burst is +-20000
TONE_LEVEL = 40         # the null sink adds no noise; tones peak at 16383


class Recorder:
    def __init__(self, env, sink, path):
        self.path = path
        self.proc = subprocess.Popen(
            ["parec", "-d", sink + ".monitor", "--raw", "--format=s16le", "--rate=%d" % RATE,
             "--channels=1", "--latency-msec=5"], env=env, stdout=open(path, "wb"))

    def wait_ready(self, timeout=20.0):
        """Returns once the recording runs: parec can take a second to
        connect, and a click before that is lost."""
        deadline = time.monotonic() + timeout
        while not os.path.exists(self.path) or os.path.getsize(self.path) < RATE * 2 // 5:
            if time.monotonic() > deadline:
                raise SystemExit("bench: parec records nothing")
            time.sleep(0.05)

    def stop(self):
        self.proc.terminate()
        self.proc.wait()
        samples = np.fromfile(self.path, dtype="<i2").astype(np.float64)
        os.unlink(self.path)
        return samples


def split(samples):
    low = np.convolve(samples, np.ones(4) / 4, mode="same")
    high = samples - low
    marks = np.flatnonzero(np.abs(high) > BURST_LEVEL)
    # The burst's own edges leak through the average: mask them.
    edge = np.zeros(len(samples), bool)
    for k, m in enumerate(marks):
        if k == 0 or m - marks[k - 1] > 8 or k + 1 == len(marks) or marks[k + 1] - m > 8:
            edge[max(0, m - 6):m + 7] = True
    loud = np.flatnonzero((np.abs(low) > TONE_LEVEL) & ~edge)
    return marks, loud


def bursts(marks):
    """Where each reference burst starts: a run of marks holding most of a
    5 ms burst's 240 samples.  The reference can run dry in the middle of
    its own burst on a busy machine, so a run may have gaps of up to 2 ms;
    a stray mark is no burst."""
    found = []
    for first, last in runs(marks, 96):
        count = np.count_nonzero((marks >= first) & (marks <= last))
        if 180 <= count <= 280:
            found.append(first)
    return found


def onsets(loud, gap_ms=20):
    """Where each tone starts: the first loud sample after gap_ms of quiet."""
    return [first for first, _ in runs(loud, int(RATE * gap_ms / 1000))]


def pair(burst_starts, tone_starts, window):
    """Each tone's onset beyond the burst just before it (or up to 10 ms
    after it), in samples; window bounds how far after its burst a tone may
    start.  Each burst and each tone is used once, so that a burst left
    over from before a trial cannot claim the trial's tone."""
    result = []
    used = set()
    for tone in tone_starts:
        candidates = [b for b in burst_starts if b <= tone + RATE // 100 and tone - b < window and b not in used]
        if candidates:
            used.add(candidates[-1])
            result.append(tone - candidates[-1])
    return result


def runs(indices, gap):
    """(first, last) of each run of indices whose steps stay within gap."""
    if len(indices) == 0:
        return []
    breaks = np.flatnonzero(np.diff(indices) > gap)
    firsts = np.concatenate(([indices[0]], indices[breaks + 1]))
    lasts = np.concatenate((indices[breaks], [indices[-1]]))
    return list(zip(firsts.tolist(), lasts.tolist()))


def ms(samples):
    return samples * 1000.0 / RATE


def dropouts(samples, loud, gap_ms=20):
    """How many tones (runs of loud samples closer than gap_ms) hold a run
    of more than 3 exact zeros (the sound server ran dry in the middle),
    and how many tones were heard in all."""
    count = 0
    tones = runs(loud, int(RATE * gap_ms / 1000))
    for first, last in tones:
        zero = np.flatnonzero(samples[first:last + 1] == 0)
        if any(b - a + 1 > 3 for a, b in runs(zero, 1)):
            count += 1
    return count, len(tones)
