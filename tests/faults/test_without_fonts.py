"""The program needs no font of the machine's: its dialog font is built in,
so it starts and shows the very same dialogs whatever fontconfig offers.

Each case is a fontconfig configuration of the test's own (FONTCONFIG_FILE,
with a cache directory of its own), in a real Xvfb:
  - no font directory at all;
  - a directory with a dingbat face only (URW's D050000L, whose pictures
    sit at the letters' codes), which a lookup would offer for any family;
  - the machine's own configuration.
In each, the program starts, the icon's double-click opens the keyboard,
and its picture (taken from a screenshot, looked at) must show text, the
keys' labels, and be the same, pixel for pixel, in every case.  And the
program opens no font file at any time (its open files, read from /proc
while the keyboard is shown).
"""
import os
import shutil
import time

import numpy as np
import pytest

from tests.faults.outside import layout
from tests.x11.desktop import Desktop

DINGBATS = "/usr/share/fonts/opentype/urw-base35/D050000L.otf"
FONT_SUFFIXES = (".ttf", ".otf", ".pfb", ".pcf", ".pcf.gz", "fonts.conf")


def configuration(tmp, name, faces):
    """A fontconfig configuration whose one directory holds copies of the
    faces (none: no directory at all); its path."""
    fonts = os.path.join(tmp, name + "-fonts")
    os.makedirs(fonts)
    for face in faces:
        assert os.path.exists(face), "missing %s (scripts/setup.sh test installs it)" % face
        shutil.copy(face, fonts)
    path = os.path.join(tmp, name + ".conf")
    with open(path, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>\n')
        if faces:
            f.write("  <dir>%s</dir>\n" % fonts)
        f.write("  <cachedir>%s</cachedir>\n</fontconfig>\n" % os.path.join(tmp, name + "-cache"))
    return path


def open_files(pid):
    found = []
    fd_dir = "/proc/%d/fd" % pid
    for fd in os.listdir(fd_dir):
        try:
            found.append(os.readlink(os.path.join(fd_dir, fd)))
        except OSError:
            pass
    return found


def keyboard_picture(d, name, env):
    """The keyboard's pixels as the program shows them with env, once its
    keys show their labels and no font file is open."""
    d.start(env)
    icon = d.window("Wheezle")
    d.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    window = d.window("Zib Button Accordion")
    keyboard = layout.Dialog(window, layout.KEYBOARD_DLU, d.info["average_width"], d.info["height"])
    time.sleep(0.3)
    path = d.screenshot("keyboard")
    print("%s: the keyboard: %s" % (name, path))
    fonts = [f for f in open_files(d.app.pid) if f.endswith(FONT_SUFFIXES)]
    assert not fonts, "%s: the program has font files open: %s" % (name, fonts)
    pixels = d.pixels(path, window)
    # A key's label is dark ink on the grey face of the button.
    label = d.pixels(path, keyboard.rect(*layout.KEYS[106][1:]))
    assert (label.max(axis=2) < 64).sum() >= 4, "%s: the key A shows no label" % name
    return pixels


@pytest.fixture(scope="module")
def machines_keyboard(wheezle, shots):
    """The keyboard with the machine's own fontconfig configuration."""
    d = Desktop(wheezle, "without-fonts-the-machines", shots)
    try:
        yield keyboard_picture(d, "the-machines", {})
    finally:
        d.close()


@pytest.mark.parametrize("name, faces", [("no-fonts", []), ("dingbats-only", [DINGBATS])],
                         ids=["no-fonts", "dingbats-only"])
def test_the_keyboard_is_the_same_whatever_fontconfig_offers(desktop, tmp_path, machines_keyboard, name, faces):
    env = {"FONTCONFIG_FILE": configuration(str(tmp_path), name, faces)}
    pixels = keyboard_picture(desktop, name, env)
    reference = machines_keyboard
    assert pixels.shape == reference.shape, "the keyboard is %s, with the machine's fonts %s" % (
        pixels.shape[1::-1], reference.shape[1::-1])
    differ = np.argwhere((pixels != reference).any(axis=2))
    assert not len(differ), "%d pixels differ from the keyboard with the machine's fonts, first at %s" % (
        len(differ), tuple(differ[0][::-1]) if len(differ) else None)
