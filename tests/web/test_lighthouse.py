"""Lighthouse's audits of the page (performance, accessibility, best
practices, SEO), as a phone and as a desktop browser load it: the
project's own pinned `lighthouse` (package.json, installed by
scripts/setup.sh) drives Debian's Chromium, headless, at the page served
by Python's http.server on a free port of 127.0.0.1.

Each run prints the four scores and every failed audit.  An audit fails
below 0.9, where Lighthouse stops calling it good; one that fails and is
not in NOT_APPLYING fails the test.

    python3 -m pytest tests/web/test_lighthouse.py --page build/web/page \
        --lighthouse node_modules/.bin/lighthouse
"""
import json
import os
import subprocess
import sys
import urllib.request

import pytest

from tests.desktop.xdesktop import end_process
from tests.web.browser import free_port
from tests.x11.desktop import wait_for

CATEGORIES = ("performance", "accessibility", "best-practices", "seo")
PASSING = 0.9
CHROMIUM = "/usr/bin/chromium"

# Audits that judge what is not the page's, each with why.
NOT_APPLYING = {
    "uses-long-cache-ttl": "caching headers are the web server's: the tests' server (http.server) sends none, "
                           "and the published folder is served by whatever server its owner runs",
    "uses-text-compression": "compression is the web server's too: http.server sends the files as they are",
}

# The files the page is made of: each must have been fetched, so that the
# audits judged the page that plays, not one that failed to start.
PAGE_FILES = ("index.html", "wheezle.js", "wheezle.wasm", "manifest.webmanifest")

# Lighthouse's form factors: a phone on a slow line (its default), and a
# desktop browser.
FORM_FACTORS = {"mobile": [], "desktop": ["--preset=desktop"]}


@pytest.fixture
def lighthouse(request):
    path = request.config.getoption("--lighthouse")
    assert path, "no Lighthouse to run: pass --lighthouse PATH"
    assert os.access(path, os.X_OK), "%s cannot be run: scripts/setup.sh test installs it" % path
    return path


@pytest.fixture
def page_url(page_dir):
    """The page's folder served on a free port; its URL."""
    folder = page_dir
    port = free_port()
    server = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1", "--directory", folder,
                               str(port)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    url = "http://127.0.0.1:%d/" % port

    def up():
        try:
            with urllib.request.urlopen(url, timeout=1):
                return True
        except OSError:
            return False
    try:
        wait_for(up, "the page's server")
        yield url
    finally:
        end_process(server)


def audit(lighthouse, url, options, report_path):
    """Lighthouse's report of url, as a dict."""
    profile = os.path.join(os.path.dirname(report_path), "profile")
    command = [lighthouse, url, "--only-categories=" + ",".join(CATEGORIES), "--output=json",
               "--output-path=" + report_path, "--quiet",
               "--chrome-flags=--headless=new --no-sandbox --disable-gpu --disable-dev-shm-usage "
               "--user-data-dir=" + profile] + options
    done = subprocess.run(command, env=dict(os.environ, CHROME_PATH=CHROMIUM), capture_output=True, text=True,
                          timeout=240)
    assert done.returncode == 0, "Lighthouse ended with %d:\n%s" % (done.returncode, done.stderr[-3000:])
    with open(report_path) as f:
        return json.load(f)


def failed_audits(report):
    """Every scored audit below PASSING: [(id, score, title, what it shows)]."""
    failed = []
    for ident, result in sorted(report["audits"].items()):
        score = result.get("score")
        if result.get("scoreDisplayMode") in ("binary", "numeric", "metricSavings") and score is not None \
                and score < PASSING:
            failed.append((ident, score, result.get("title", ""), result.get("displayValue", "")))
    return failed


@pytest.mark.parametrize("form_factor", sorted(FORM_FACTORS))
def test_audits(lighthouse, page_url, tmp_path, form_factor):
    report = audit(lighthouse, page_url, FORM_FACTORS[form_factor], str(tmp_path / "report.json"))
    assert not report.get("runtimeError"), "Lighthouse could not audit the page: %s" % report["runtimeError"]
    assert not report.get("runWarnings"), "Lighthouse warned: %s" % report["runWarnings"]

    fetched = {item["url"][len(page_url):] or "index.html": item.get("statusCode")
               for item in report["audits"]["network-requests"]["details"]["items"]
               if item["url"].startswith(page_url)}
    missing = [name for name in PAGE_FILES if fetched.get(name) != 200]
    assert not missing, "the audited load did not fetch %s; it fetched %s" % (missing, fetched)

    scores = {name: report["categories"][name]["score"] for name in CATEGORIES}
    print("%s: %s" % (form_factor, ", ".join("%s %s" % (name, "none" if score is None else round(score * 100))
                                             for name, score in scores.items())))
    failed = failed_audits(report)
    for ident, score, title, shows in failed:
        print("  failed: %s (%s) %.2f %s%s" % (ident, title, score, shows,
                                               "; does not apply: " + NOT_APPLYING[ident]
                                               if ident in NOT_APPLYING else ""))
    assert None not in scores.values(), "a category was not scored: %s" % scores
    applying = [(ident, title, shows) for ident, _, title, shows in failed if ident not in NOT_APPLYING]
    assert not applying, "%s: failed audits that apply to the page: %s" % (form_factor, applying)
