#!/usr/bin/python3
"""The Windows download as a user gets it: the zip holds the program and its
two texts, the program stays within its size budget and carries its
version, and once unpacked into a fresh Wine prefix it starts as the icon
and ends with status 0 when the icon is closed.

The Wine session (X server, prefix, virtual desktop, test driver) is the
one the Windows build's own tests use, tests/wine/wine_session.py.

    test_zip.py --zip ZIP --driver wheezle_driver.exe --windres WINDRES
                --version VERSION [--screenshots DIR]
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

from tests.wine.wine_session import WineSession, number

ENTRIES = ["LICENSE.txt", "README.txt", "wheezle.exe"]
SIZE_BUDGET = 24 * 1024          # bytes, the version resource included
IMAGE_FILE_MACHINE_I386 = 0x14C
PE32_MAGIC = 0x10B
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
SC_CLOSE = 0xF060

arguments = None


def read_entry(name):
    with zipfile.ZipFile(arguments.zip) as archive:
        return archive.read(name)


def pe_header(image):
    """(machine, optional header magic, subsystem) of a PE image."""
    offset = struct.unpack_from("<I", image, 0x3C)[0]
    if image[:2] != b"MZ" or image[offset:offset + 4] != b"PE\0\0":
        return None
    machine = struct.unpack_from("<H", image, offset + 4)[0]
    optional = offset + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    subsystem = struct.unpack_from("<H", image, optional + 68)[0]
    return machine, magic, subsystem


class Contents(unittest.TestCase):
    def test_holds_the_program_and_its_texts(self):
        with zipfile.ZipFile(arguments.zip) as archive:
            self.assertEqual(sorted(archive.namelist()), ENTRIES)
            self.assertIsNone(archive.testzip())
        self.assertEqual(os.path.basename(arguments.zip), "wheezle-%s-win32.zip" % arguments.version)

    def test_texts_have_windows_line_ends(self):
        for name in ("README.txt", "LICENSE.txt"):
            with self.subTest(name=name):
                text = read_entry(name)
                self.assertGreater(text.count(b"\r\n"), 10)
                self.assertEqual(text.count(b"\n"), text.count(b"\r\n"), "every line ends in CR LF")
                self.assertEqual(text.count(b"\r"), text.count(b"\r\n"), "no CR stands alone")
        readme = read_entry("README.txt").decode("ascii")
        self.assertIn("Wheezle %s" % arguments.version, readme)
        self.assertIn("MIT", readme)
        self.assertIn("MIT License", read_entry("LICENSE.txt").decode("ascii"))

    def test_program_is_a_small_win32_gui_program(self):
        image = read_entry("wheezle.exe")
        print("wheezle.exe: %d bytes (budget %d)" % (len(image), SIZE_BUDGET))
        self.assertLessEqual(len(image), SIZE_BUDGET)
        self.assertEqual(pe_header(image), (IMAGE_FILE_MACHINE_I386, PE32_MAGIC, IMAGE_SUBSYSTEM_WINDOWS_GUI))

    def test_program_carries_its_version(self):
        with tempfile.TemporaryDirectory(prefix="wheezle-zip-") as scratch:
            exe = os.path.join(scratch, "wheezle.exe")
            with open(exe, "wb") as f:
                f.write(read_entry("wheezle.exe"))
            # windres reads a PE's resources back as a resource script.
            script = subprocess.run([arguments.windres, "-i", exe, "-O", "rc"], capture_output=True,
                                    text=True, check=True, timeout=60).stdout
        numbers = ", ".join(arguments.version.split(".") + ["0"])
        self.assertRegex(script, r"\bFILEVERSION %s\b" % re.escape(numbers))
        self.assertRegex(script, r"\bPRODUCTVERSION %s\b" % re.escape(numbers))
        for key in ("FileVersion", "ProductVersion"):
            self.assertIn('VALUE "%s", "%s"' % (key, arguments.version), script)
        # The program's own resources are still there beside it.
        self.assertRegex(script, r'"WHEEZLE" 14 /\* RT_GROUP_ICON \*/')
        self.assertEqual(len(re.findall(r"(?m)^\d+ DIALOG ", script)), 3)


class UnpackedUnderWine(unittest.TestCase):
    def test_starts_as_the_icon_and_ends_on_close(self):
        with WineSession(exe=arguments.zip, driver=arguments.driver,
                         screenshots=arguments.screenshots) as session:
            folder = os.path.join(session.env["WINEPREFIX"], "drive_c", "Wheezle")
            with zipfile.ZipFile(arguments.zip) as archive:
                archive.extractall(folder)
            session.exe = os.path.join(folder, "wheezle.exe")
            program = session.start_program()
            try:
                main = session.window("main")
                self.assertEqual(main["class"], "Wheezle")
                self.assertEqual(main["text"], "Wheezle")
                self.assertEqual(number(main, "iconic"), 1, "the main window is an icon")
                session.screenshot("zip-icon")
                session.post("main", "WM_SYSCOMMAND", SC_CLOSE)
                self.assertEqual(program.wait(), 0)
            finally:
                program.end()


def main():
    global arguments
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--windres", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--screenshots", default=tempfile.gettempdir())
    arguments, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
