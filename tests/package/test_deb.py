"""The Debian package, built from the source tree as scripts/package.sh
builds it, then checked as Debian and the desktops read it: lintian,
desktop-file-validate and appstreamcli on the package's own files, and the
tree unpacked into a throw-away root with dpkg -x.

The version (--project-version) is CMake's project(VERSION): the package, the program, the
metainfo and the manual page must all name it.
"""
import os
import re
import shutil
import struct
import subprocess
import tempfile

import pytest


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

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
deb = None       # the package built, and the root it is unpacked into
root = None
version = None


@pytest.fixture(scope="module", autouse=True)
def package(project_version):
    """Builds the package from this source tree once for every test here,
    and unpacks it."""
    global deb, root, version
    version = project_version
    work = tempfile.mkdtemp(prefix="wheezle-deb-test-")
    try:
        built = subprocess.run([os.path.join(SOURCE, "scripts", "build-deb.sh"), work],
                               capture_output=True, text=True, timeout=1200)
        assert built.returncode == 0, "building the package failed:\n" + built.stderr
        deb = built.stdout.split()[-1]
        print("built", deb, os.path.getsize(deb), "bytes", flush=True)
        root = os.path.join(work, "root")
        subprocess.run(["dpkg", "-x", deb, root], check=True)
        yield
    finally:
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


class TestChecked:
    """What Debian's and the desktops' own checkers say."""

    def test_lintian_finds_no_error_or_warning(self):
        result = run("lintian", "--fail-on", "error,warning", "--display-info", deb)
        print("lintian:", result.stdout.strip() or "(nothing)", result.stderr.strip())
        assert result.returncode == 0, result.stdout + result.stderr
        assert not re.search(r"(?m)^[EW]: ", result.stdout)

    def test_desktop_entry_and_metainfo_validate(self):
        entry = in_root("usr/share/applications/%s.desktop" % APP_ID)
        result = run("desktop-file-validate", entry)
        print("desktop-file-validate:", result.stdout.strip() or "(nothing)")
        assert result.returncode == 0, result.stdout + result.stderr
        assert not re.search(r"\b(error|warning):", result.stdout)

        metainfo = in_root("usr/share/metainfo/%s.metainfo.xml" % APP_ID)
        result = run("appstreamcli", "validate", "--no-net", metainfo)
        print("appstreamcli validate:", result.stdout.strip())
        assert result.returncode == 0, result.stdout + result.stderr


class TestTree:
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
        assert found == EXPECTED_FILES
        assert os.access(in_root("usr/bin/wheezle"), os.X_OK)

    def test_control_names_the_version_and_no_font(self):
        fields = run("dpkg-deb", "--field", deb, "Package", "Version", "Architecture", "Depends").stdout
        assert "Version: %s\n" % version in fields
        assert "Architecture: amd64\n" in fields
        depends = re.search(r"^Depends: (.*)$", fields, re.M).group(1)
        names = [d.split()[0] for d in depends.split(", ")]
        # The dialog font is built in: the program needs no font package,
        # nor a font library.
        assert not ([n for n in names if n.startswith(("fonts-", "libfreetype", "libfontconfig"))]), names
        assert "libsdl2-2.0-0" in names       # from ${shlibs:Depends}
        assert "libstdc++6" in names          # the shared C++ runtime, as Debian links it
        assert "libpulse0" in names
        assert os.path.basename(deb) == "wheezle_%s_amd64.deb" % version

    def test_program_tells_its_version(self):
        result = run(in_root("usr/bin/wheezle"), "--version")
        assert (result.returncode, result.stdout) == (0, "wheezle %s\n" % version)

    def test_menu_entry_launches_the_program_with_its_icon(self):
        entry = desktop_entry("usr/share/applications/%s.desktop" % APP_ID)
        assert entry["Type"] == "Application"
        assert entry["Name"] == "Wheezle"
        assert entry.get("Comment")
        assert entry["Categories"].rstrip(";").split(";") == ["AudioVideo", "Audio", "Music"]
        # A task bar matches the program's windows to this entry by their class.
        assert entry.get("StartupWMClass") == "wheezle"
        assert entry.get("Keywords")
        command = entry["Exec"].split()[0]
        assert os.access(in_root("usr/bin/" + command), os.X_OK), (
            "Exec names %r, which the package does not put in /usr/bin" % command)
        for size in ICON_SIZES:
            path = in_root("usr/share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, entry["Icon"]))
            assert png_header(path) == (size, size, 8, 6), "the %d px icon is not an 8-bit RGBA PNG of its size" % size

    def test_metainfo_and_manual_name_the_version(self):
        metainfo = read("usr/share/metainfo/%s.metainfo.xml" % APP_ID)
        assert "<id>%s</id>" % APP_ID in metainfo
        assert '<launchable type="desktop-id">%s.desktop</launchable>' % APP_ID in metainfo
        assert re.search(r'<release version="%s" date="\d{4}-\d\d-\d\d"' % re.escape(version), metainfo)
        assert "<content_rating" in metainfo
        assert "<screenshot" in metainfo

        manual = run("man", "--warnings", "-l", "-P", "cat", in_root("usr/share/man/man6/wheezle.6.gz"))
        assert manual.returncode == 0, manual.stderr
        assert manual.stderr == "", "the manual page renders without warnings"
        assert "wheezle %s" % version in manual.stdout
        for name in ("--help", "--version", "WHEEZLE_SCALE", "WHEEZLE_HOST_INFO",
                     "SDL_VIDEODRIVER", "PULSE_SERVER", "SDL_AUDIODRIVER"):
            assert name in manual.stdout.replace("\u2010", "-")

    def test_documentation_names_the_licence(self):
        licence = read("usr/share/doc/wheezle/LICENSE")
        assert "MIT License" in licence
        assert "Copyright (c) 2026 The Wheezle developers" in licence
        copyright = read("usr/share/doc/wheezle/copyright")
        assert re.search(r"(?m)^License: Expat$", copyright)
