"""What a running process costs, read from /proc, and how a series of
measurements is printed: the figures every benchmark here shares."""
import re
import statistics

import numpy as np


def ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])       # utime + stime


def peak_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def median(values):
    return statistics.median(values) if values else float("nan")


def series(values):
    if not values:
        return "no measurements"
    p10, p90 = np.percentile(values, [10, 90])
    return "median %+.2f ms (10%% %+.2f, 90%% %+.2f, min %+.2f, max %+.2f, n=%d)" % (
        median(values), p10, p90, min(values), max(values), len(values))


MEMORY_GROUPS = (
    ("font stack", ("libSDL2_ttf", "libfreetype", "libharfbuzz", "libfontconfig", "libexpat", "libglib",
                    "libgraphite2", "libpng", "libbrotli", "libbz2", "libpcre2", "fontconfig", ".ttf", ".otf",
                    ".pfb", "/fonts/")),
    ("audio libraries SDL2 links", ("libpulse", "pulseaudio", "libasound", "libdbus", "libsystemd", "libsndfile", "libvorbis",
                      "libFLAC", "libopus", "libogg", "libmpg123", "libmp3lame", "libgcrypt", "libgpg-error",
                      "liblz4", "libzstd", "liblzma", "libasyncns", "libcap", "libX11-xcb", "libpipewire",
                      "libspa", "libjack", "libsamplerate", "libdecor", "libmd.", "libbsd")),
    ("SDL and X11", ("libSDL2-", "libX", "libxcb", "libxkbcommon", "libwayland", "libffi", "SYSV")),
    ("C and C++ runtime", ("libc.", "libm.", "libstdc++", "libgcc_s", "ld-linux", "/locale/", "libz.")),
)


def memory_by_group(pid, program):
    """Resident kB per group of mappings, from /proc/PID/smaps (the current
    figure, not the peak)."""
    groups = {}
    name = "[anon]"
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            fields = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+$", fields[0]):
                name = fields[5] if len(fields) > 5 else "[anon]"
            elif fields[0] == "Rss:":
                group = "the program, its heap and stacks" if name.startswith("[") or name == program else "other"
                for label, needles in MEMORY_GROUPS:
                    if any(n in name for n in needles):
                        group = label
                        break
                groups[group] = groups.get(group, 0) + int(fields[1])
    return groups


def rollup(pid):
    with open("/proc/%d/smaps_rollup" % pid) as f:
        fields = dict(line.split(":", 1) for line in f if ":" in line and not line[0].isdigit())
    return {k: int(v.split()[0]) for k, v in fields.items() if v.strip().endswith("kB")}


def private_memory(pid):
    """Dirty private, clean private and proportional memory now, and the
    peak resident size, in kB: dirty private pages (heap, stacks, written
    data) are the process's own whatever else runs; clean private ones are
    file pages that no other process happens to map; VmHWM counts the
    libraries every desktop program shares."""
    r = rollup(pid)
    return {"dirty": r.get("Private_Dirty", 0), "clean": r.get("Private_Clean", 0), "pss": r.get("Pss", 0),
            "peak": peak_kb(pid)}


def private_figure(memory):
    return "dirty private %.1f MB, clean private %.1f MB, PSS %.1f MB, VmHWM %.1f MB" % (
        memory["dirty"] / 1024, memory["clean"] / 1024, memory["pss"] / 1024, memory["peak"] / 1024)


def memory_rows(pid, program):
    groups = memory_by_group(pid, program)
    total = sum(groups.values())
    order = [label for label, _ in MEMORY_GROUPS] + ["the program, its heap and stacks", "other"]
    parts = ["%s %.1f" % (label, groups[label] / 1024) for label in order if groups.get(label)]
    return [("  resident now, by mapping (MB)", "%.1f: %s" % (total / 1024, ", ".join(parts)))]
