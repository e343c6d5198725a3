"""A page that cannot load says so in words instead of a blank canvas.


The page's folder is copied without wheezle.wasm, then without
wheezle.js; each time the page must show a message that names what went
wrong.
"""
import os
import shutil
import time

from tests.web.browser import wait_for


def broken(p, full, missing):
    folder = os.path.join(p.tmp, "page-without-" + missing)
    shutil.copytree(full, folder, ignore=shutil.ignore_patterns(missing))
    return folder


def test_a_page_that_cannot_load_says_so(page):
    full = page.page_dir
    for missing, words in (("wheezle.wasm", "wheezle.wasm"), ("wheezle.js", "wheezle.js")):
        page.page_dir = broken(page, full, missing)
        page.start(sound=False, wait=False)
        text = wait_for(lambda: page.devtools.evaluate("window.wheezleTroubleText || null"),
                        "a message without " + missing)
        assert words in text, "without %s the page says %r" % (missing, text)
        time.sleep(0.3)
        shot = page.screenshot("without-" + missing.replace(".", "-"))
        area = page.pixels(shot, (page.origin[0] + 10, page.origin[1] + 10, 500, 30)).astype(int)
        assert (area.min(axis=2) > 200).sum() > 100, "the message is not shown on the page"
        print("without %s: %s" % (missing, text))
        page.stop_browser()
    page.page_dir = full
