#!/usr/bin/python3
"""The published folder: wheezle-VERSION-web.zip unpacked as a person
publishing it would, and served by Python's http.server from a parent
directory, at a sub-path (/games/wheezle/) and at the server's root.

At the sub-path every shared journey is played (web_journeys.py's
runner), every file the page fetched lies under the sub-path, and the
service worker keeps that folder alone; at the root the keyboard opens
and plays.

    web_published.py WEB_ZIP SCREENSHOT_DIR
"""
import os
import sys
import tempfile
import zipfile


from tests.web import browser
from tests.journeys import runner
from tests.x11.desktop import Failure, check, wait_for
from tests.web.web_journeys import WebBuild

SUB_PATH = "games/wheezle/"


class PublishedPage(browser.Page):
    """The page served from root, opened at path under it."""

    def __init__(self, root, path, name, shots_dir):
        super().__init__(root, name, shots_dir)
        self.path = path

    def serve(self):
        super().serve()
        self.url += self.path


def fetched_under(page, prefix):
    """Every URL the page loaded lies under prefix."""
    urls = page.devtools.evaluate(
        "[location.href, ...performance.getEntriesByType('resource').map(e => e.name)]")
    outside = [u for u in urls if not u.startswith(prefix)]
    check(not outside, "the page fetched outside %s: %s" % (prefix, outside))
    check(any(u.endswith("/wheezle.wasm") for u in urls), "the page fetched no wheezle.wasm: %s" % urls)
    scope = wait_for(lambda: page.devtools.evaluate(
        "navigator.serviceWorker.getRegistration().then(r => r && r.active ? r.scope : null)"), "the service worker")
    check(scope == prefix, "the service worker keeps %s, not %s" % (scope, prefix))
    print("%s: fetched %d files, all under it; the service worker's scope is %s" % (prefix, len(urls), scope))


def play(page, shots, only):
    page.start()
    fetched_under(page, page.url)
    return runner.run(WebBuild(page, shots), None, only)


def main():
    archive, shots = os.path.abspath(sys.argv[1]), sys.argv[2]
    status = 0
    with tempfile.TemporaryDirectory(prefix="wheezle-published-") as root:
        games = os.path.join(root, "games")
        with zipfile.ZipFile(archive) as z:
            names = z.namelist()
            check(all(n.startswith("wheezle/") for n in names), "the zip holds more than wheezle/: %s" % names)
            for wanted in ("index.html", "wheezle.js", "wheezle.wasm", "LICENSE.txt", "dialog-font-licence.txt"):
                check("wheezle/" + wanted in names, "the zip holds no %s: %s" % (wanted, names))
            z.extractall(games)
        for where, served, path, only in (("a sub-path", root, SUB_PATH, []),
                                          ("the root", os.path.join(games, "wheezle"), "", ["open-and-space"])):
            page = PublishedPage(served, path, "web-published", os.path.join(shots, "published"))
            try:
                print("== the folder served at %s" % where, flush=True)
                status |= play(page, os.path.join(shots, "published"), only)
            except Failure as failure:
                print("web-published at %s: FAILED: %s" % (where, failure))
                status = 1
            finally:
                page.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
