#!/usr/bin/python3
"""Without a fit font the program says which package has one; it never
shows an unreadable dialog.

usage: no_font.py WHEEZLE SCREENSHOT_DIR

Each case is a fontconfig configuration of the test's own (FONTCONFIG_FILE,
with a cache directory of its own), in a real Xvfb:
  - no font directory at all;
  - a directory with a dingbat face only (URW's D050000L, whose pictures
    sit at the letters' codes): fontconfig offers it for any family, and
    a dialog drawn in it is pictures;
and then the program must end by itself, nonzero, with one line on stderr
that names fonts-liberation, having shown no window.
  - the dingbat face beside a fit one (URW's Nimbus Sans), which
    fontconfig, with no aliases configured, ranks below the dingbats for
    "sans-serif": the program takes the fit face and the keyboard opens in
    it (looked at in a screenshot).
And the order of the families asked for, each face found through the
configuration alone:
  - Liberation Sans beside Nimbus Sans: Arial's metric twin, before the
    default sans;
  - the same, with Nimbus Sans renamed "Microsoft Sans Serif" when it is
    scanned: the platform's own face comes first.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import outside
from outside import check, desktop, layout

DINGBATS = "/usr/share/fonts/opentype/urw-base35/D050000L.otf"
FIT = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"
LIBERATION = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
RENAME_FIT = """  <match target="scan">
    <test name="family"><string>Nimbus Sans</string></test>
    <edit name="family" mode="assign"><string>Microsoft Sans Serif</string></edit>
  </match>
"""
# (case, faces, extra configuration, the family the program must take)
CHOICES = [
    ("liberation-beside-nimbus", [LIBERATION, FIT], "", "Liberation Sans"),
    ("named-microsoft-sans-serif", [LIBERATION, FIT], RENAME_FIT, "Microsoft Sans Serif"),
]


def configuration(tmp, name, faces, extra=""):
    """A fontconfig configuration whose one directory holds copies of the
    faces (none: no directory at all), and the extra rules; its path."""
    fonts = os.path.join(tmp, name + "-fonts")
    os.makedirs(fonts)
    for face in faces:
        check(os.path.exists(face), "missing %s (scripts/setup.sh test installs it)" % face)
        shutil.copy(face, fonts)
    path = os.path.join(tmp, name + ".conf")
    with open(path, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>\n')
        if faces:
            f.write("  <dir>%s</dir>\n" % fonts)
        f.write(extra)
        f.write("  <cachedir>%s</cachedir>\n</fontconfig>\n" % os.path.join(tmp, name + "-cache"))
    return path


def windows_of(x_env, pid):
    """The program's windows the X server knows, while it runs."""
    result = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "."], env=x_env,
                            capture_output=True, text=True, timeout=10)
    return result.stdout.split()


def refuses(program, x, config, name):
    """The program ends on its own with the one line, no window shown."""
    env = dict(x.env, FONTCONFIG_FILE=config, SDL_AUDIODRIVER="dummy")
    started = time.monotonic()
    proc = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    shown = []
    while proc.poll() is None and time.monotonic() - started < 10:
        shown += windows_of(x.env, proc.pid)
        time.sleep(0.01)
    if proc.poll() is None:
        proc.kill()
    _, err = proc.communicate()
    lines = err.splitlines()
    print("%s: status %s after %.2f s, stderr %r" % (name, proc.returncode, time.monotonic() - started, lines))
    failures = []
    if proc.returncode is None or proc.returncode <= 0:
        failures.append("%s: exit status %s" % (name, proc.returncode))
    if len(lines) != 1 or "fonts-liberation" not in lines[0]:
        failures.append("%s: not one line naming fonts-liberation" % name)
    if shown:
        failures.append("%s: showed windows %s" % (name, sorted(set(shown))))
    return failures


def takes_the_fit_face(program, config, shots):
    def journey(d):
        d.start({"FONTCONFIG_FILE": config})
        check("Nimbus Sans" in d.info["line"], "not the fit face: " + d.info["line"])
        icon = d.window("Wheezle")
        d.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
        layout.Dialog(d.window("Zib Button Accordion"), layout.KEYBOARD_DLU, d.info["average_width"],
                      d.info["height"])
        time.sleep(0.3)
        print("the keyboard in the fit face: " + d.screenshot("keyboard"))
    return desktop.run(journey, program, "font-beside-dingbats", shots)


def takes(program, x, config, name, family):
    """The program starts in the face of the family."""
    env = dict(x.env, FONTCONFIG_FILE=config, SDL_AUDIODRIVER="dummy", WHEEZLE_HOST_INFO="1")
    proc = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    try:
        line = proc.stderr.readline()
    finally:
        proc.kill()
        proc.communicate()
    print("%s: %s" % (name, line.strip()))
    return [] if "font %s Regular" % family in line else ["%s: not the %s face" % (name, family)]


def main(program, shots):
    failures = []
    tmp = tempfile.mkdtemp(prefix="wheezle-fonts-")
    try:
        with outside.Xvfb() as x:
            failures += refuses(program, x, configuration(tmp, "none", []), "no font directory")
            failures += refuses(program, x, configuration(tmp, "dingbats", [DINGBATS]), "dingbats only")
            for name, faces, extra, family in CHOICES:
                failures += takes(program, x, configuration(tmp, name, faces, extra), name, family)
        status = takes_the_fit_face(program, configuration(tmp, "both", [DINGBATS, FIT]), shots)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
