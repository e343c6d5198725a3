#!/usr/bin/python3
"""The Debian package, built from the source tree as scripts/package.sh
builds it, then checked as Debian and the desktops read it: lintian,
desktop-file-validate and appstreamcli on the package's own files, and the
tree unpacked into a throw-away root with dpkg -x.

    test_deb.py --source DIR --version VERSION

VERSION is CMake's project(VERSION): the package, the program, the
metainfo and the manual page must all name it.
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest


APP_ID = "org.example.Wheezle"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
EXPECTED_FILES = {
    "usr/bin/wheezle",
    "usr/share/applications/%s.desktop" % APP_ID,
    "usr/share/metainfo/%s.metainfo.xml" % APP_ID,
    "usr/share/man/man6/wheezle.6.gz",
    "usr/share/doc/wheezle/README.md",
    "usr/share/doc/wheezle/LICENSE",
    "usr/share/doc/wheezle/docs/keyboard-help.png",
    "usr/share/doc/wheezle/copyright",
    "usr/share/doc/wheezle/changelog.gz",
    "usr/share/lintian/overrides/wheezle",
} | {"usr/share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID) for s in ICON_SIZES}

arguments = None
work = None      # the temporary directory: the .deb and the unpacked root
deb = None
root = None


def setUpModule():
    global work, deb, root
    work = tempfile.mkdtemp(prefix="wheezle-deb-test-")
    built = subprocess.run([os.path.join(arguments.source, "scripts", "build-deb.sh"), work],
                           capture_output=True, text=True, timeout=1200)
    if built.returncode != 0:
        raise RuntimeError("building the package failed:\n" + built.stderr)
    deb = built.stdout.split()[-1]
    print("built", deb, os.path.getsize(deb), "bytes", flush=True)
    root = os.path.join(work, "root")
    subprocess.run(["dpkg", "-x", deb, root], check=True)


def tearDownModule():
    if work:
        shutil.rmtree(work, ignore_errors=True)


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, timeout=300)


def in_root(path):
    return os.path.join(root, path)


def read(path):
    with open(in_root(path), encoding="utf-8") as f:
        return f.read()


def desktop_entry(path):
    """The [Desktop Entry] group's keys and values."""
    entry, group = {}, None
    for line in read(path).splitlines():
        line = line.strip()
        if line.startswith("["):
            group = line
        elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
            key, _, value = line.partition("=")
            entry[key.strip()] = value.strip()
    return entry


def png_header(path):
    """(width, height, bit depth, colour type) from a PNG's IHDR."""
    with open(path, "rb") as f:
        data = f.read(33)
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">IIBB", data[16:26])


class Checked(unittest.TestCase):
    """What Debian's and the desktops' own checkers say."""

    def test_lintian_finds_no_error_or_warning(self):
        result = run("lintian", "--fail-on", "error,warning", "--display-info", deb)
        print("lintian:", result.stdout.strip() or "(nothing)", result.stderr.strip())
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout, r"(?m)^[EW]: ")

    def test_desktop_entry_and_metainfo_validate(self):
        entry = in_root("usr/share/applications/%s.desktop" % APP_ID)
        result = run("desktop-file-validate", entry)
        print("desktop-file-validate:", result.stdout.strip() or "(nothing)")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout, r"\b(error|warning):")

        metainfo = in_root("usr/share/metainfo/%s.metainfo.xml" % APP_ID)
        result = run("appstreamcli", "validate", "--no-net", metainfo)
        print("appstreamcli validate:", result.stdout.strip())
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


class Tree(unittest.TestCase):
    """The unpacked package: every file in its place, and the pieces that
    point at each other agree."""

    def test_files_are_those_expected(self):
        found = set()
        for directory, _, files in os.walk(root):
            for name in files:
                found.add(os.path.relpath(os.path.join(directory, name), root))
        # Debian compresses a document once it is over 4 kB (dh_compress).
        readme = "usr/share/doc/wheezle/README.md"
        if readme + ".gz" in found and readme not in found:
            found = found - {readme + ".gz"} | {readme}
        self.assertEqual(found, EXPECTED_FILES)
        self.assertTrue(os.access(in_root("usr/bin/wheezle"), os.X_OK))

    def test_control_names_the_version_and_no_font(self):
        fields = run("dpkg-deb", "--field", deb, "Package", "Version", "Architecture", "Depends").stdout
        self.assertIn("Version: %s\n" % arguments.version, fields)
        self.assertIn("Architecture: amd64\n", fields)
        depends = re.search(r"^Depends: (.*)$", fields, re.M).group(1)
        names = [d.split()[0] for d in depends.split(", ")]
        # The dialog font is built in: the program needs no font package,
        # nor a font library.
        self.assertFalse([n for n in names if n.startswith(("fonts-", "libfreetype", "libfontconfig"))], names)
        self.assertIn("libsdl2-2.0-0", names)       # from ${shlibs:Depends}
        self.assertIn("libstdc++6", names)          # the shared C++ runtime, as Debian links it
        self.assertIn("libpulse0", names)
        self.assertEqual(os.path.basename(deb), "wheezle_%s_amd64.deb" % arguments.version)

    def test_program_tells_its_version(self):
        result = run(in_root("usr/bin/wheezle"), "--version")
        self.assertEqual((result.returncode, result.stdout), (0, "wheezle %s\n" % arguments.version))

    def test_menu_entry_launches_the_program_with_its_icon(self):
        entry = desktop_entry("usr/share/applications/%s.desktop" % APP_ID)
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Name"], "Wheezle")
        self.assertTrue(entry.get("Comment"))
        self.assertEqual(entry["Categories"].rstrip(";").split(";"),
                         ["AudioVideo", "Audio", "Music"])
        # A task bar matches the program's windows to this entry by their class.
        self.assertEqual(entry.get("StartupWMClass"), "wheezle")
        self.assertTrue(entry.get("Keywords"))
        command = entry["Exec"].split()[0]
        self.assertTrue(os.access(in_root("usr/bin/" + command), os.X_OK),
                        "Exec names %r, which the package does not put in /usr/bin" % command)
        for size in ICON_SIZES:
            with self.subTest(size=size):
                path = in_root("usr/share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, entry["Icon"]))
                self.assertEqual(png_header(path), (size, size, 8, 6), "an 8-bit RGBA PNG of its size")

    def test_metainfo_and_manual_name_the_version(self):
        metainfo = read("usr/share/metainfo/%s.metainfo.xml" % APP_ID)
        self.assertIn("<id>%s</id>" % APP_ID, metainfo)
        self.assertIn('<launchable type="desktop-id">%s.desktop</launchable>' % APP_ID, metainfo)
        self.assertRegex(metainfo, r'<release version="%s" date="\d{4}-\d\d-\d\d"' % re.escape(arguments.version))
        self.assertIn("<content_rating", metainfo)
        self.assertIn("<screenshot", metainfo)

        manual = run("man", "--warnings", "-l", "-P", "cat", in_root("usr/share/man/man6/wheezle.6.gz"))
        self.assertEqual(manual.returncode, 0, manual.stderr)
        self.assertEqual(manual.stderr, "", "the manual page renders without warnings")
        self.assertIn("wheezle %s" % arguments.version, manual.stdout)
        for name in ("--help", "--version", "WHEEZLE_SCALE", "WHEEZLE_HOST_INFO",
                     "SDL_VIDEODRIVER", "PULSE_SERVER", "SDL_AUDIODRIVER"):
            self.assertIn(name, manual.stdout.replace("\u2010", "-"))

    def test_documentation_names_the_licence(self):
        licence = read("usr/share/doc/wheezle/LICENSE")
        self.assertIn("MIT License", licence)
        self.assertIn("Copyright (c) 2026 The Wheezle developers", licence)
        copyright = read("usr/share/doc/wheezle/copyright")
        self.assertRegex(copyright, r"(?m)^License: Expat$")


def main():
    global arguments
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True)
    arguments, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
