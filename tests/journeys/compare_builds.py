#!/usr/bin/python3
"""Puts the builds' journey results side by side and says where a build
differs from the reference (the Windows build under Wine), journey by
journey and step by step.

    compare_builds.py --results DIR [--headless BINARY]

DIR holds the results the runners wrote (results.py); with --headless,
the headless host's runner is run first, one journey to a process as
ctest runs it, to add its own.  Exits 1 when any build differs.
"""
import argparse
import datetime
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import journeys  # noqa: E402
import results  # noqa: E402


def run_headless(binary, directory):
    listing = subprocess.run([binary, "--gtest_list_tests"], capture_output=True, text=True, check=True).stdout
    names, suite = [], None
    for line in listing.splitlines():
        if not line.startswith(" "):
            suite = line.strip()
        elif suite and suite.startswith("Journeys/"):
            names.append(suite + line.split()[0])
    os.makedirs(directory, exist_ok=True)
    path = os.path.join(directory, "headless.txt")
    if os.path.exists(path):
        os.remove(path)
    env = dict(os.environ, WHEEZLE_JOURNEY_RESULTS=directory)
    for name in names:
        subprocess.run([binary, "--gtest_filter=" + name], env=env, capture_output=True, timeout=120)


def table(builds, order):
    columns = [b for b in [results.REFERENCE, "native", "headless"] if b in builds]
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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--results", required=True)
    parser.add_argument("--headless")
    args = parser.parse_args()
    if args.headless:
        run_headless(args.headless, args.results)
    builds = results.read(args.results)
    if not builds:
        print("no results in %s" % args.results)
        return 1
    for build in builds:
        stamp = os.path.getmtime(os.path.join(args.results, build + ".txt"))
        print("%s: results of %s" % (results.title(build),
                                     datetime.datetime.fromtimestamp(stamp).strftime("%Y-%m-%d %H:%M:%S")))
    order = [j.name for j in journeys.load()]
    print(table(builds, order))
    differences = results.differences(builds)
    for line in differences:
        print("FIDELITY: " + line if "differs" in line or "unlike" in line else line)
    if not differences:
        print("every build plays every journey alike")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
