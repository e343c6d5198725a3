#!/usr/bin/python3
"""A page that cannot load says so in words instead of a blank canvas.

usage: load_failure.py PAGE_DIR SCREENSHOT_DIR

The page's folder is copied without wheezle.wasm, then without
wheezle.js; each time the page must show a message that names what went
wrong.
"""
import os
import shutil
import sys
import time

from tests.web import browser
from tests.web.browser import check, wait_for


def broken(p, full, missing):
    folder = os.path.join(p.tmp, "page-without-" + missing)
    shutil.copytree(full, folder, ignore=shutil.ignore_patterns(missing))
    return folder


def journey(p):
    full = p.page_dir
    for missing, words in (("wheezle.wasm", "wheezle.wasm"), ("wheezle.js", "wheezle.js")):
        p.page_dir = broken(p, full, missing)
        p.start(sound=False, wait=False)
        text = wait_for(lambda: p.devtools.evaluate("window.wheezleTroubleText || null"),
                        "a message without " + missing)
        check(words in text, "without %s the page says %r" % (missing, text))
        time.sleep(0.3)
        shot = p.screenshot("without-" + missing.replace(".", "-"))
        area = p.pixels(shot, (p.origin[0] + 10, p.origin[1] + 10, 500, 30)).astype(int)
        check((area.min(axis=2) > 200).sum() > 100, "the message is not shown on the page")
        print("without %s: %s" % (missing, text))
        p.stop_browser()
    p.page_dir = full


if __name__ == "__main__":
    sys.exit(browser.run(journey, sys.argv[1], "web-load-failure", sys.argv[2]))
