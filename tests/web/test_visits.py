"""A visitor's visits to the page, in one browser profile, the page served
from a copy of the folder so that a new version can be put in its place:

  first      one line of the page's own text (not the program's) says how
             to start and how to quit, lies clear of the program's windows,
             is in the accessibility tree a screen reader reads, and goes
             once the keyboard has opened;
  installable  the browser finds the manifest without errors and the page
             installable;
  offline    with the server stopped and the browser told it is offline, a
             reload shows the page from the service worker's keeping and a
             note is heard;
  new        a new version on the server (another offline.js, a changed
             page) is what the next visit shows, and the old version's kept
             files are dropped; it is then kept for offline visits.

"""
import os
import shutil
import subprocess
import sys
import urllib.request

import pytest


from tests.web import browser
from tests.web import page_tree
from tests.desktop import wheezle_tables as tables
from tests.x11.desktop import wait_for
from tests.desktop.xdesktop import end_process

C = (262, 250)  # the keyboard's first key at the starting length
WELCOME_SAYS = ("double-click", "double tap", "quit", "Close")
NEW_MARK = '<meta name="wheezle-version-check" content="new">'


def welcome(page):
    """(the welcome's text, its rect in X screen pixels) or None."""
    found = page.devtools.evaluate(
        "(w => w && [w.textContent, ...(r => [r.left, r.top, r.width, r.height])(w.getBoundingClientRect())])"
        "(document.getElementById('welcome'))")
    if not found:
        return None
    x, y, w, h = (round(v * page.ratio) for v in found[1:])
    return " ".join(found[0].split()), (page.origin[0] + x, page.origin[1] + y, w, h)


def read_aloud(page):
    """The welcome as the accessibility tree has it: a paragraph's text."""
    tree = page_tree.read_tree(page)
    return [tree.name(n) for n in tree.nodes.values()
            if tree.role(n) == "paragraph" and "double tap" in tree.name(n)]


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def serve_again(page, folder):
    """The page's server, ended, and started again on the same port (the
    same origin, so the same service worker) from folder."""
    if page.server is not None:
        end_process(page.server)
    page.page_dir = folder
    page.server = subprocess.Popen(
        [sys.executable, "-m", "http.server", "--bind", "127.0.0.1", "--directory", folder, str(page.port)],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def answers(url):
    try:
        with urllib.request.urlopen(url, timeout=1):
            return True
    except OSError:
        return False


def set_offline(page, offline):
    page.devtools.call("Network.emulateNetworkConditions", offline=offline, latency=0, downloadThroughput=-1,
                       uploadThroughput=-1)


def reload(page):
    page.devtools.call("Page.reload", ignoreCache=False)
    wait_for(lambda: page.devtools.evaluate(
        "document.readyState === 'complete' && !!window.wheezleWindows && window.wheezleWindows().length > 0"),
        "the page anew")


def kept(page):
    """The names of the page's kept file sets."""
    return page.devtools.evaluate("caches.keys()")


def play_c(page, tones_before):
    page.desk.click(*tables.icon_click_point(page.wait_window("icon")), repeat=2)
    page.wait_window("keyboard")
    page.desk.key("space")
    found = page.wait_tones(tones_before + 1)
    browser.expect_tones(found[tones_before:], [C], "C", page.samples())


def first_visit(page):
    said = welcome(page)
    assert said, "the page shows no welcome"
    text, rect = said
    for words in WELCOME_SAYS:
        assert words in text, "the welcome %r does not say %r" % (text, words)
    for w in page.windows():
        assert not overlaps(rect, page.on_screen(w)), "the welcome %s covers the window %s" % (rect, w)
    assert read_aloud(page) == [text], "a screen reader reads %s, not the welcome %r" % (read_aloud(page), text)
    page.screenshot("welcome")
    page.desk.click(*tables.icon_click_point(page.wait_window("icon")), repeat=2)
    page.wait_window("keyboard")
    wait_for(lambda: welcome(page) is None, "the welcome to go")
    assert read_aloud(page) == [], "a screen reader still reads the welcome: %s" % read_aloud(page)
    print("first visit: the welcome says %r, at %s, and went when the keyboard opened" % (text, rect))


def installable(page):
    """The browser's own verdict: a manifest without errors, the page
    installable, and its icons the sizes they are said to be."""
    manifest = page.devtools.call("Page.getAppManifest")
    assert manifest.get("errors") == [], "the manifest's errors: %s" % manifest.get("errors")
    errors = page.devtools.call("Page.getInstallabilityErrors")["installabilityErrors"]
    assert errors == [], "the page is not installable: %s" % errors
    sizes = page.devtools.evaluate(
        "Promise.all(['icon-192.png', 'icon-512.png'].map(name => fetch(name).then(r => r.blob())"
        ".then(createImageBitmap).then(b => [b.width, b.height])))")
    assert sizes == [[192, 192], [512, 512]], "the icons are %s" % sizes
    print("installable: the manifest has no errors, the icons are %s" % sizes)


@pytest.fixture
def page_dir(page_dir, tmp_path):
    """A copy of the page's folder, which the test changes to a new version."""
    folder = str(tmp_path / "page")
    shutil.copytree(page_dir, folder)
    return folder


def test_first_visit_offline_and_a_new_version(page):
    folder = page.page_dir
    page.start()
    page.devtools.call("Accessibility.enable")
    page.devtools.call("Network.enable")
    first_visit(page)
    wait_for(lambda: page.devtools.evaluate("!!navigator.serviceWorker.controller"), "the service worker")
    installable(page)
    versions = kept(page)
    assert len(versions) == 1, "kept: %s" % versions

    # Offline: no server, and a browser that knows it.
    end_process(page.server)
    page.server = None
    set_offline(page, True)
    reload(page)
    play_c(page, 0)
    page.screenshot("offline")
    print("offline: the page came from %s and played C" % versions)

    # A new version on the server: the next visit shows it and drops the old.
    newer = os.path.join(page.tmp, "newer")
    shutil.copytree(folder, newer)
    with open(os.path.join(newer, "offline.js")) as f:
        worker = f.read()
    assert "var VERSION = '" in worker, "offline.js names no version"
    with open(os.path.join(newer, "offline.js"), "w") as f:
        f.write(worker.replace("var VERSION = '", "var VERSION = 'next-", 1))
    with open(os.path.join(newer, "index.html")) as f:
        index = f.read()
    with open(os.path.join(newer, "index.html"), "w") as f:
        f.write(index.replace("<head>", "<head>\n" + NEW_MARK, 1))
    serve_again(page, newer)
    set_offline(page, False)
    wait_for(lambda: answers(page.url), "the server again")
    reload(page)
    assert page.devtools.evaluate("!!document.querySelector('meta[name=wheezle-version-check]')"), (
        "the visit after a new version still shows the old page")
    wait_for(lambda: (lambda k: k if len(k) == 1 and "next-" in k[0] else None)(kept(page)),
             "the new version's files alone kept", timeout=20)

    end_process(page.server)
    page.server = None
    set_offline(page, True)
    reload(page)
    assert page.devtools.evaluate("!!document.querySelector('meta[name=wheezle-version-check]')"), (
        "offline, the old version came back")
    play_c(page, 1)
    print("a new version: shown at the next visit, kept as %s, plays offline" % kept(page))

