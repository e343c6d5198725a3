"""The journeys' results, one file a build (RESULTS/<build>.txt), one line a
journey, tab-separated, so that the C++ runner writes them as easily:

    JOURNEY  passed  STEPS
    JOURNEY  failed  STEP  FILE:LINE `SOURCE`  MESSAGE

STEP counts from 1 (0: the program did not start); tabs and newlines in a
message are written as \\t and \\n.  The Windows build under Wine is the
reference the other builds are held to.
"""
import os
from typing import NamedTuple

REFERENCE = "wine"
TITLES = {
    "wine": "the Windows build under Wine",
    "native": "the native build in Xvfb",
    "headless": "the native core on the headless host",
    "web": "the web page in Chromium",
    "wayland": "the native build on Wayland (weston)",
    "native-2x": "the native build in Xvfb at scale 2",
    "headless-2x": "the native core on the headless host at scale 2",
    "web-2x": "the web page in Chromium at scale 2",
}


class Outcome(NamedTuple):
    journey: str
    passed: bool
    step: int
    where: str
    message: str


def _escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def _unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"t": "\t", "n": "\n"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def write(directory, build, outcomes, complete=True):
    """Writes the build's results; a partial run (some journeys only)
    keeps the other journeys' earlier lines."""
    os.makedirs(directory, exist_ok=True)
    kept = {} if complete else read_build(directory, build)
    for outcome in outcomes:
        kept[outcome.journey] = outcome
    path = os.path.join(directory, build + ".txt")
    with open(path + ".new", "w") as f:
        for o in kept.values():
            if o.passed:
                f.write("%s\tpassed\t%d\n" % (o.journey, o.step))
            else:
                f.write("%s\tfailed\t%d\t%s\t%s\n" % (o.journey, o.step, _escape(o.where), _escape(o.message)))
    os.replace(path + ".new", path)


def read_build(directory, build):
    path = os.path.join(directory, build + ".txt")
    found = {}
    if not os.path.exists(path):
        return found
    with open(path) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) >= 3 and fields[1] == "passed":
                found[fields[0]] = Outcome(fields[0], True, int(fields[2]), "", "")
            elif len(fields) >= 5 and fields[1] == "failed":
                found[fields[0]] = Outcome(fields[0], False, int(fields[2]), _unescape(fields[3]),
                                           _unescape(fields[4]))
    return found


def read(directory):
    """{build: {journey: Outcome}} for every build with results there."""
    builds = {}
    if os.path.isdir(directory):
        for name in sorted(os.listdir(directory)):
            if name.endswith(".txt"):
                builds[name[:-4]] = read_build(directory, name[:-4])
    return builds


def title(build):
    return TITLES.get(build, build)


def differences(builds):
    """Lines saying, journey by journey, where a build differs from the
    reference (or, without the reference's results, from the others)."""
    lines = []
    journeys = sorted({j for outcomes in builds.values() for j in outcomes})
    for journey in journeys:
        seen = {b: o[journey] for b, o in builds.items() if journey in o}
        if len({(o.passed, o.step) for o in seen.values()}) <= 1:
            if seen and not next(iter(seen.values())).passed:
                o = next(iter(seen.values()))
                lines.append("journey %s: every build (%s) fails at step %d, %s: the journey or the "
                             "test machinery is wrong" % (journey, ", ".join(seen), o.step, o.where))
            continue
        reference = seen.get(REFERENCE)
        for build, o in seen.items():
            if build == REFERENCE or (reference and (o.passed, o.step) == (reference.passed, reference.step)):
                continue
            if reference is None:
                base = "the other builds"
            elif reference.passed:
                base = title(REFERENCE) + ", which passes"
            else:
                base = "%s, which fails at step %d" % (title(REFERENCE), reference.step)
            if o.passed:
                lines.append("journey %s: %s passes, unlike %s" % (journey, title(build), base))
            else:
                lines.append("journey %s: %s differs from %s: it fails at step %d, %s: %s"
                             % (journey, title(build), base, o.step, o.where, o.message.splitlines()[0]))
    return lines


def compare_note(directory, build):
    """What the other builds' latest results say about this build's."""
    builds = read(directory)
    others = [b for b in builds if b != build]
    if not others:
        return "(no other build's results in %s to compare with)" % directory
    mine = [line for line in differences(builds) if title(build) in line]
    header = "compared with %s (their latest results in %s):" % (", ".join(map(title, others)), directory)
    return "\n  ".join([header] + (mine or ["no journey differs"]))
