#!/usr/bin/python3
"""Takes the README's screenshot, docs/keyboard-help.png, from the real
native program in an Xvfb of its own: the icon restored to the keyboard,
Help opened from the keyboard's system menu, the picture cropped to the two
dialogs and stored with a small palette.

    python3 -m docs.take_screenshot [WHEEZLE [OUT.png]]      (from the top of the tree)

WHEEZLE defaults to build/native/wheezle (scripts/run.sh builds it).
"""
import os
import subprocess
import sys
import tempfile
import time

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

from tests.x11 import desktop
from tests.x11 import layout

MARGIN = 8          # pixels of the desktop kept around the dialogs


def shoot(out):
    def journey(d):
        d.start()
        icon = d.window("Wheezle")
        d.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
        keyboard_window = d.window("Zib Button Accordion")
        keyboard = layout.Dialog(keyboard_window, layout.KEYBOARD_DLU,
                                 d.info["average_width"], d.info["height"])
        d.click(*keyboard.system_menu_box())
        time.sleep(0.4)
        d.key("h")
        help_window = d.window("Zib Button Accordion Help")
        time.sleep(0.5)                # let the last frame land
        shot = d.screenshot("help")
        windows = (keyboard_window, help_window, icon)
        left = max(0, min(w[0] for w in windows) - MARGIN)
        top_ = max(0, min(w[1] for w in windows) - MARGIN)
        right = max(w[0] + w[2] for w in windows) + MARGIN
        bottom = max(w[1] + w[3] for w in windows) + MARGIN
        subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (right - left, bottom - top_, left, top_),
                        "+repage", "-colors", "32", "-strip", "PNG8:" + out], check=True)
        print("screenshot:", out, os.path.getsize(out), "bytes")

    with tempfile.TemporaryDirectory(prefix="wheezle-shot-") as shots:
        return desktop.run(journey, program, "readme", shots)


if __name__ == "__main__":
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build", "native", "wheezle"))
    out = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(top, "docs", "keyboard-help.png"))
    sys.exit(shoot(out))
