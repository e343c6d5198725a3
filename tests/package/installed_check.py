#!/usr/bin/python3
"""The Debian package installed for real on this machine, as a user gets
it: apt-get installs it with its dependencies; /usr/bin/wheezle, started in
an Xvfb of its own, shows its icon, opens the keyboard, sounds a key's note
and exits 0 when the icon is closed; the menu entry's Exec line, looked up
on PATH as a launcher does, starts the same program the same way; apt-get
remove leaves none of the package's files behind.

It changes the machine (it installs and removes a package), so it runs on
demand from `scripts/package.sh --check`, not in the test suite.

    installed_check.py WHEEZLE_VERSION_ARCH.deb SCREENSHOT_DIR
"""
import os
import shlex
import shutil
import subprocess
import sys

from tests.x11 import desktop
from tests.x11 import layout
from tests.x11.desktop import check

DESKTOP_FILE = "/usr/share/applications/org.example.Wheezle.desktop"
KEY = 109                  # E, on the top row
DEFAULT_LENGTH_MS = 250    # the note length the program starts with


def apt_get(*arguments):
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "-y", "-q", *arguments], env=env, check=True)


def play_one_note(d):
    """The icon, the keyboard opened from it, one key's note, the keyboard
    closed, then the icon closed: exit status 0."""
    d.start()
    icon = d.window("Wheezle")
    d.screenshot("icon")
    d.click(icon[0] + icon[2] // 2, icon[1] + 16, repeat=2)
    keyboard = layout.Dialog(d.window("Zib Button Accordion"), layout.KEYBOARD_DLU,
                             d.info["average_width"], d.info["height"])
    d.click(*keyboard.key(KEY))
    desktop.expect_tones(d.wait_tones(1), [(layout.FREQUENCY[KEY], DEFAULT_LENGTH_MS)], "one key")
    d.screenshot("keyboard")
    d.key("alt+F4")
    d.gone("Zib Button Accordion")
    d.close_request("Wheezle")
    status = d.wait_exit()
    check(status == 0, "exit status %d after the icon was closed" % status)


def exec_command():
    """The program the menu entry's Exec line starts, found on PATH."""
    exec_line = None
    with open(DESKTOP_FILE, encoding="utf-8") as f:
        for line in f:
            if line.startswith("Exec="):
                exec_line = line[len("Exec="):].strip()
    check(exec_line, "no Exec line in " + DESKTOP_FILE)
    words = shlex.split(exec_line)
    check(len(words) == 1, "Exec=%s: expected the bare command" % exec_line)
    found = shutil.which(words[0])
    check(found, "Exec=%s: not found on PATH" % exec_line)
    print("menu entry: Exec=%s runs %s" % (exec_line, found))
    return found


def main():
    deb, shots = os.path.abspath(sys.argv[1]), sys.argv[2]
    apt_get("install", "--reinstall", deb)
    files = [path for path in subprocess.run(["dpkg-query", "-L", "wheezle"], capture_output=True,
                                             text=True, check=True).stdout.splitlines()
             if os.path.isfile(path)]
    print("installed files:\n  " + "\n  ".join(files))
    status = 0
    try:
        status |= desktop.run(play_one_note, "/usr/bin/wheezle", "installed", shots)
        status |= desktop.run(play_one_note, exec_command(), "menu-entry", shots)
    finally:
        apt_get("remove", "wheezle")
    left = [path for path in files if os.path.lexists(path)]
    if left:
        print("apt-get remove left behind:\n  " + "\n  ".join(left))
        status = 1
    else:
        print("apt-get remove: none of the %d files is left" % len(files))
    print("installed check: %s" % ("passed" if status == 0 else "FAILED"))
    return status


if __name__ == "__main__":
    sys.exit(main())
