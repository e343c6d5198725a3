"""What every Python test shares: the builds under test, named on the
command line, and the machinery around them, each started for one test
and ended by its pid afterwards, also when the test fails.

    python3 -m pytest tests/faults --wheezle build/native/wheezle --shots /tmp/shots

Fixtures:
    wheezle      the native program (--wheezle)
    shots        where screenshots go (--shots, else the test's temporary directory)
    xdesktop     an Xvfb of the test's own, with xdotool and screenshots (tests/desktop/xdesktop.py)
    desktop      an Xvfb and the native program in it, not yet started (tests/x11/desktop.py);
                 on a failure its stderr is printed and the screen kept
    native_build makes the journeys' driver of the native program on an Xvfb (tests/x11/native_journeys.py)
    pulseaudio   a PulseAudio server of the test's own, with a null sink (tests/desktop/sound_servers.py)
    pipewire     PipeWire with its session bus, WirePlumber and its pulse server, the same sink
    server_class the kind of server --sound-server names (PulseAudio or PipeWire), to start in a test
    page         the web page (--page-dir) served on a free port to Debian's Chromium in an Xvfb,
                 its sound recorded at a server of the test's own (tests/web/browser.py)
    wine_session an X server, a fresh Wine prefix with its virtual desktop and the test driver,
                 for the Windows program (--exe, --driver; tests/wine/wine_session.py), one per file
    tone_samples the tool that prints the samples the program synthesizes (--tone-samples)
    project_version  the version every released file must name (--project-version)
"""
import os
import re
import shutil
import signal
import tempfile

import pytest

from tests.desktop import sound_servers
from tests.desktop.xdesktop import XDesktop
from tests.wine.wine_session import WineSession
from tests.x11.desktop import Desktop
from tests.x11.native_journeys import NativeBuild


def pytest_addoption(parser):
    parser.addoption("--wheezle", help="the native program under test")
    parser.addoption("--shots", help="the directory for screenshots")
    parser.addoption("--sound-server", choices=sorted(sound_servers.SERVERS),
                     help="the kind of sound server that server_class gives")
    parser.addoption("--tone-samples", help="the tool that prints the samples the program synthesizes")
    parser.addoption("--project-version", help="the version every released file must name")
    parser.addoption("--windows-zip", help="the Windows download")
    parser.addoption("--exe", help="the Windows program (wheezle.exe)")
    parser.addoption("--page-dir", help="the web page's folder")
    parser.addoption("--driver", help="the Windows test driver (wheezle_driver.exe)")
    parser.addoption("--windres", help="windres, to read a Windows program's resources back")
    parser.addoption("--lighthouse", help="Lighthouse's command (node_modules/.bin/lighthouse)")


def pytest_configure(config):
    # ctest ends a test that runs too long with SIGTERM: let pytest take it
    # as an interrupt, which still ends every fixture's servers.
    signal.signal(signal.SIGTERM, signal.default_int_handler)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """Keeps each phase's report on the test, so that a fixture can tell
    whether the test failed."""
    outcome = yield
    report = outcome.get_result()
    setattr(item, "report_" + report.when, report)


def failed(request):
    report = getattr(request.node, "report_call", None)
    return report is None or report.failed


def case_name(request):
    """The test's name, fit for a file name (no brackets, which
    ImageMagick reads as frame numbers): test_ended-SIGTERM-idle."""
    return re.sub(r"[^\w.-]+", "-", request.node.name).strip("-")


@pytest.fixture(scope="session")
def wheezle(request):
    path = request.config.getoption("--wheezle")
    assert path, "no native program to test: pass --wheezle PATH"
    assert os.access(path, os.X_OK), "the native program %s cannot be run" % path
    return os.path.abspath(path)


@pytest.fixture(scope="session")
def shots(request, tmp_path_factory):
    path = request.config.getoption("--shots") or str(tmp_path_factory.mktemp("screenshots"))
    os.makedirs(path, exist_ok=True)
    return path


@pytest.fixture(scope="session")
def project_version(request):
    version = request.config.getoption("--project-version")
    assert version, "no version to hold the files to: pass --project-version X.Y.Z"
    return version


@pytest.fixture(scope="session")
def server_class(request):
    kind = request.config.getoption("--sound-server")
    assert kind, "no sound server named: pass --sound-server pulseaudio or pipewire"
    return sound_servers.SERVERS[kind]


@pytest.fixture(scope="session")
def tone_samples(request):
    path = request.config.getoption("--tone-samples")
    assert path and os.access(path, os.X_OK), "no tool for the synthesized samples: pass --tone-samples PATH"
    return path


@pytest.fixture
def xdesktop():
    with XDesktop() as desk:
        yield desk


@pytest.fixture
def desktop(request, wheezle, shots):
    d = Desktop(wheezle, case_name(request), shots)
    try:
        yield d
        if failed(request) and d.native is not None:
            print("program stderr:\n" + d.stderr())
            print("screenshot at failure: " + d.screenshot("failure"))
    finally:
        d.close()


@pytest.fixture
def native_build(request, xdesktop, wheezle, shots):
    """Makes the journeys' driver of the native program on the test's Xvfb,
    not yet started: native_build(extra_env=None).  Each is stopped after
    the test; on a failure its stderr is printed and the screen kept."""
    tmp = tempfile.mkdtemp(prefix="wheezle-native-")
    made = []

    def make(extra_env=None):
        made.append(NativeBuild(wheezle, xdesktop, tmp, shots, extra_env))
        return made[-1]
    try:
        yield make
        if failed(request):
            for build in made:
                print(build.failure_details())
            xdesktop.screenshot(os.path.join(shots, case_name(request) + "-failure.png"))
    finally:
        for build in made:
            build.stop()
        shutil.rmtree(tmp, ignore_errors=True)


@pytest.fixture(scope="session")
def page_dir(request):
    path = request.config.getoption("--page-dir")
    assert path and os.path.isfile(os.path.join(path, "index.html")), "no web page to test: pass --page-dir DIR"
    return os.path.abspath(path)


@pytest.fixture
def page(request, page_dir, shots):
    """An Xvfb with Debian's Chromium and a sound server of the test's own,
    the page's folder served on a free port, not yet opened
    (tests/web/browser.py); on a failure the screen is kept."""
    from tests.web.browser import Page
    p = Page(page_dir, case_name(request), shots)
    try:
        yield p
        if failed(request) and p.browser is not None:
            print("screenshot at failure: " + p.screenshot("failure"))
    finally:
        p.close()


@pytest.fixture(scope="module")
def wine_session(request, shots):
    """An X server, a fresh Wine prefix, its virtual desktop and the test
    driver, for the Windows program (--exe) and its driver (--driver)."""
    exe, driver = request.config.getoption("--exe"), request.config.getoption("--driver")
    assert exe and driver, "no Windows program to run: pass --exe wheezle.exe --driver wheezle_driver.exe"
    with WineSession(exe, driver, shots) as session:
        yield session


def sound_server(kind, request):
    tmp = tempfile.mkdtemp(prefix="wheezle-%s-" % kind)
    server = sound_servers.SERVERS[kind](tmp, os.path.join(tmp, "pulse.socket"), case_name(request))
    try:
        yield server
        if failed(request):
            print("%s's log:\n%s" % (kind, server.log()))
    finally:
        server.kill()
        shutil.rmtree(tmp, ignore_errors=True)


@pytest.fixture
def pulseaudio(request):
    yield from sound_server("pulseaudio", request)


@pytest.fixture
def pipewire(request):
    yield from sound_server("pipewire", request)
