#!/usr/bin/python3
"""Puts the builds' journey results side by side and says where a build
differs from the reference (the Windows build under Wine), journey by
journey and step by step; and compares the pictures of every screenshot
step across the builds that keep them (pictures.py: native, web and
headless, each at scales 1 and 2, and Wayland at scale 1), which must be
the same pixel for pixel.

    compare_builds.py --results DIR [--results DIR...] [--headless BINARY]

Each DIR holds results the runners wrote (results.py; the web build keeps
its own in its build tree); with --headless, the headless host's runner is
run first at scales 1 and 2, one journey to a process as ctest runs it, to
add its own to the first DIR.  A picture that differs is written with its
counterpart and their difference as PNGs under DIR/pictures/differences.
Exits 1 when any build differs.
"""
import argparse
import datetime
import os
import shutil
import subprocess
import sys

import numpy as np

from tests.journeys import journeys
from tests.journeys import pictures
from tests.journeys import results


def run_headless(binary, directory, scale):
    listing = subprocess.run([binary, "--gtest_list_tests"], capture_output=True, text=True, check=True).stdout
    names, suite = [], None
    for line in listing.splitlines():
        if not line.startswith(" "):
            suite = line.strip()
        elif suite and suite.startswith("Journeys/"):
            names.append(suite + line.split()[0])
    os.makedirs(directory, exist_ok=True)
    build = "headless" if scale == 1 else "headless-%dx" % scale
    path = os.path.join(directory, build + ".txt")
    if os.path.exists(path):
        os.remove(path)
    shutil.rmtree(pictures.directory(directory, build), ignore_errors=True)
    env = dict(os.environ, WHEEZLE_JOURNEY_RESULTS=directory, WHEEZLE_JOURNEY_SCALE=str(scale))
    for name in names:
        subprocess.run([binary, "--gtest_filter=" + name], env=env, capture_output=True, timeout=120)


def table(builds, order):
    columns = [b for b in [results.REFERENCE, "native", "headless", "wayland"] if b in builds]
    columns += [b for b in builds if b not in columns]
    width = max(len(j) for j in order)
    lines = ["%-*s  %s" % (width, "journey", "  ".join("%-12s" % c for c in columns))]
    for journey in order:
        cells = []
        for build in columns:
            o = builds[build].get(journey)
            cells.append("%-12s" % ("-" if o is None else "passed" if o.passed else "step %d" % o.step))
        lines.append("%-*s  %s" % (width, journey, "  ".join(cells)))
    return "\n".join(lines)


def scale_of(build):
    return int(build.rsplit("-", 1)[1][:-1]) if build.endswith("x") and "-" in build else 1


def save_png(path, picture):
    height, width = picture.shape[:2]
    subprocess.run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8", "rgb:-", path],
                   input=np.ascontiguousarray(picture).tobytes(), check=True, timeout=60)


def picture_differences(found, where, excused=None):
    """Lines saying where a build's picture of a screenshot step differs
    from the first build's that has one, scale by scale, and notes of the
    pictures a build says why it could not keep.  found is
    {build: {step name: picture}}, excused {build: {step name: reason}}."""
    excused = excused or {}
    notes = []
    order = ["native", "headless", "web", "wayland"]
    lines = []
    for scale in sorted({scale_of(b) for b in found}):
        builds = sorted((b for b in found if scale_of(b) == scale),
                        key=lambda b: order.index(b.split("-")[0]) if b.split("-")[0] in order else len(order))
        names = sorted({n for b in builds for n in found[b]})
        for name in names:
            have = [b for b in builds if name in found[b]]
            missing = [b for b in builds if name not in found[b]]
            for build in [b for b in missing if name in excused.get(b, {})]:
                notes.append("picture %s at scale %d: none from %s, which says why: %s"
                             % (name, scale, results.title(build), excused[build][name]))
                missing.remove(build)
            if missing:
                lines.append("picture %s at scale %d: none from %s (only %s)"
                             % (name, scale, ", ".join(map(results.title, missing)), ", ".join(have)))
            first = have[0]
            a = found[first][name]
            for other in have[1:]:
                b = found[other][name]
                if a.shape != b.shape:
                    lines.append("picture %s at scale %d: %s shows %dx%d, %s %dx%d"
                                 % (name, scale, results.title(other), b.shape[1], b.shape[0],
                                    results.title(first), a.shape[1], a.shape[0]))
                    continue
                differ = np.argwhere((a != b).any(axis=2))
                if len(differ) == 0:
                    continue
                (top, left), (bottom, right) = differ.min(axis=0), differ.max(axis=0)
                lines.append("picture %s at scale %d: %s differs from %s in %d pixels, within (%d,%d)-(%d,%d)"
                             % (name, scale, results.title(other), results.title(first), len(differ),
                                left, top, right + 1, bottom + 1))
                folder = os.path.join(where, "pictures", "differences")
                os.makedirs(folder, exist_ok=True)
                save_png(os.path.join(folder, "%s-%s.png" % (name, first)), a)
                save_png(os.path.join(folder, "%s-%s.png" % (name, other)), b)
                marked = np.where((a != b).any(axis=2)[..., None], np.array([255, 0, 255], np.uint8), a // 3)
                save_png(os.path.join(folder, "%s-%s-vs-%s.png" % (name, other, first)), marked.astype(np.uint8))
    return lines, notes


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--results", required=True, action="append")
    parser.add_argument("--headless")
    args = parser.parse_args()
    first = args.results[0]
    if args.headless:
        for scale in (1, 2):
            run_headless(args.headless, first, scale)
    builds, found, where, excused = {}, {}, {}, {}
    for directory in args.results:
        read = results.read(directory)
        if not read:
            print("no results in %s" % directory)
        for build, outcomes in read.items():
            builds[build] = outcomes
            where[build] = directory
            kept = pictures.read_build(directory, build)
            if kept:
                found[build] = kept
            excused[build] = pictures.read_excuses(directory, build)
    if not builds:
        return 1
    for build in builds:
        stamp = os.path.getmtime(os.path.join(where[build], build + ".txt"))
        print("%s: results of %s" % (results.title(build),
                                     datetime.datetime.fromtimestamp(stamp).strftime("%Y-%m-%d %H:%M:%S")))
    order = [j.name for j in journeys.load()]
    print(table(builds, order))
    differences = results.differences(builds)
    for line in differences:
        print("FIDELITY: " + line if "differs" in line or "unlike" in line else line)
    if not differences:
        print("every build plays every journey alike")
    # Only this run's differences are kept.
    shutil.rmtree(os.path.join(first, "pictures", "differences"), ignore_errors=True)
    shown, notes = picture_differences(found, first, excused)
    for line in shown:
        print("FIDELITY: " + line)
    for line in notes:
        print(line)
    counted = sum(len(p) for p in found.values())
    if not shown:
        print("every screenshot step shows the same picture on %s (%d pictures)"
              % (", ".join(sorted(found)) or "no build", counted))
    return 1 if differences or shown else 0


if __name__ == "__main__":
    sys.exit(main())
