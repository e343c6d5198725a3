"""The Windows download as a user gets it: the zip holds the program and its
two texts, the program stays within its size budget and carries its
version, and once unpacked into a fresh Wine prefix it starts as the icon
and ends with status 0 when the icon is closed.

The Wine session (X server, prefix, virtual desktop, test driver) is the
one the Windows build's own tests use, tests/wine/wine_session.py.

    python3 -m pytest tests/package/test_zip.py --windows-zip ZIP --driver wheezle_driver.exe
        --windres WINDRES --project-version VERSION [--shots DIR]
"""
import os
import re
import struct
import subprocess
import tempfile
import zipfile

import pytest

from tests.wine.wine_session import WineSession, number

ENTRIES = ["LICENSE.txt", "README.txt", "wheezle.exe"]
SIZE_BUDGET = 24 * 1024          # bytes, the version resource included
IMAGE_FILE_MACHINE_I386 = 0x14C
PE32_MAGIC = 0x10B
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
SC_CLOSE = 0xF060


@pytest.fixture(scope="module")
def windows_zip(request):
    path = request.config.getoption("--windows-zip")
    assert path and os.path.exists(path), "no Windows zip to test: pass --windows-zip PATH"
    return path


def read_entry(zip_path, name):
    with zipfile.ZipFile(zip_path) as archive:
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


class TestContents:
    def test_holds_the_program_and_its_texts(self, windows_zip, project_version):
        with zipfile.ZipFile(windows_zip) as archive:
            assert sorted(archive.namelist()) == ENTRIES
            assert archive.testzip() is None
        assert os.path.basename(windows_zip) == "wheezle-%s-win32.zip" % project_version

    def test_texts_have_windows_line_ends(self, windows_zip, project_version):
        for name in ("README.txt", "LICENSE.txt"):
            text = read_entry(windows_zip, name)
            assert text.count(b"\r\n") > 10, "%s has hardly a line" % name
            assert text.count(b"\n") == text.count(b"\r\n"), "not every line of %s ends in CR LF" % name
            assert text.count(b"\r") == text.count(b"\r\n"), "a CR stands alone in %s" % name
        readme = read_entry(windows_zip, "README.txt").decode("ascii")
        assert "Wheezle %s" % project_version in readme
        assert "MIT" in readme
        assert "MIT License" in read_entry(windows_zip, "LICENSE.txt").decode("ascii")

    def test_program_is_a_small_win32_gui_program(self, windows_zip):
        image = read_entry(windows_zip, "wheezle.exe")
        print("wheezle.exe: %d bytes (budget %d)" % (len(image), SIZE_BUDGET))
        assert len(image) <= SIZE_BUDGET
        assert pe_header(image) == (IMAGE_FILE_MACHINE_I386, PE32_MAGIC, IMAGE_SUBSYSTEM_WINDOWS_GUI)

    def test_program_carries_its_version(self, windows_zip, project_version, request):
        with tempfile.TemporaryDirectory(prefix="wheezle-zip-") as scratch:
            exe = os.path.join(scratch, "wheezle.exe")
            with open(exe, "wb") as f:
                f.write(read_entry(windows_zip, "wheezle.exe"))
            # windres reads a PE's resources back as a resource script.
            script = subprocess.run([request.config.getoption("--windres"), "-i", exe, "-O", "rc"],
                                    capture_output=True, text=True, check=True, timeout=60).stdout
        numbers = ", ".join(project_version.split(".") + ["0"])
        assert re.search(r"\bFILEVERSION %s\b" % re.escape(numbers), script)
        assert re.search(r"\bPRODUCTVERSION %s\b" % re.escape(numbers), script)
        for key in ("FileVersion", "ProductVersion"):
            assert 'VALUE "%s", "%s"' % (key, project_version) in script
        # The program's own resources are still there beside it.
        assert re.search(r'"WHEEZLE" 14 /\* RT_GROUP_ICON \*/', script)
        assert len(re.findall(r"(?m)^\d+ DIALOG ", script)) == 3


class TestUnpackedUnderWine:
    def test_starts_as_the_icon_and_ends_on_close(self, windows_zip, request, shots):
        with WineSession(exe=windows_zip, driver=request.config.getoption("--driver"),
                         screenshots=shots) as session:
            folder = os.path.join(session.env["WINEPREFIX"], "drive_c", "Wheezle")
            with zipfile.ZipFile(windows_zip) as archive:
                archive.extractall(folder)
            session.exe = os.path.join(folder, "wheezle.exe")
            program = session.start_program()
            try:
                main = session.window("main")
                assert main["class"] == "Wheezle"
                assert main["text"] == "Wheezle"
                assert number(main, "iconic") == 1, "the main window is an icon"
                session.screenshot("zip-icon")
                session.post("main", "WM_SYSCOMMAND", SC_CLOSE)
                assert program.wait() == 0
            finally:
                program.end()
