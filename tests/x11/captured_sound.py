"""The native program's sound, captured and measured.

SDL's disk audio driver writes the program's output (48 kHz, signed 16-bit
mono, as the host asks for) into a named pipe that a thread here drains,
so that every opening of the device (one per run of notes) appends to the
same capture.  A tone is a run of sound between silences of exact zeros;
its pitch comes from the upward zero crossings away from its ramps, its
length from its samples.
"""
import os
import threading

import numpy as np


RATE = 48000


class Capture:
    """Drains the program's audio pipe into memory."""

    def __init__(self, path):
        self.path = path
        os.mkfifo(path)
        # Opened for reading and writing, the pipe never reports an end when
        # the program closes its device between notes.
        self.fd = os.open(path, os.O_RDWR)
        self.data = bytearray()
        self.lock = threading.Lock()
        self.running = True
        self.thread = threading.Thread(target=self._drain, daemon=True)
        self.thread.start()

    def _drain(self):
        while self.running:
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                return
            with self.lock:
                self.data += chunk

    def samples(self):
        with self.lock:
            raw = bytes(self.data[: len(self.data) // 2 * 2])
        return np.frombuffer(raw, dtype="<i2").astype(np.float64)

    def finished_tones(self):
        """The tones so far that silence has followed: [(Hz, ms)]."""
        samples = self.samples()
        found = tones(samples)
        if found:
            last_loud = np.flatnonzero(samples != 0)[-1]
            if len(samples) - last_loud <= RATE // 100:
                found = found[:-1]  # still sounding
        return [(f, ms) for f, ms, _ in found]

    def close(self):
        self.running = False
        os.write(self.fd, b"\0\0")  # wakes the reader
        self.thread.join(timeout=2)
        os.close(self.fd)


def tones(samples, rate=RATE, gap_ms=0.5):
    """The tones in a capture: runs of sound separated by silence (exact
    zeros) of at least gap_ms.  Each as (frequency Hz, length ms, start)."""
    loud = np.flatnonzero(samples != 0)
    if len(loud) == 0:
        return []
    gap = int(rate * gap_ms / 1000)
    breaks = np.flatnonzero(np.diff(loud) > gap)
    starts = np.concatenate(([loud[0]], loud[breaks + 1]))
    ends = np.concatenate((loud[breaks], [loud[-1]]))
    found = []
    for start, end in zip(starts, ends):
        body = samples[start : end + 1]
        found.append((frequency(body, rate), (end - start + 1) * 1000.0 / rate, int(start)))
    return found


def frequency(body, rate=RATE):
    """Frequency from the interpolated upward zero crossings, away from the
    tone's ramps."""
    skip = min(len(body) // 4, int(rate * 0.005))
    s = body[skip : len(body) - skip]
    up = np.flatnonzero((s[:-1] < 0) & (s[1:] >= 0))
    if len(up) < 2:
        return 0.0
    at = up + (-s[up]) / (s[up + 1] - s[up])
    return (len(at) - 1) * rate / (at[-1] - at[0])
