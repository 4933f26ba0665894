"""How many reloads a new build takes to reach a returning visitor on a host that lets
every file be cached for ten minutes (Cache-Control: max-age=600): the site is visited,
a new build is put in its place, and the page is reloaded until it shows the new build
or says that one is ready. Not a test: it prints the figure for docs/web.md.
Usage: QUENDREL_WEB=build-web /usr/bin/python3 bench/web/update_bench.py [SITE]
(SITE: another build of the site to measure, build-web/site by default)"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
import browser  # noqa: E402
import browser_test  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

RELOADS = 10

NEW = "return !!document.querySelector('meta[name=build]')"
READY = "const u = document.getElementById('update'); return !!u && !u.hidden"


def main():
    folder = tempfile.mkdtemp(prefix="quendrel-update-")
    site = sys.argv[1] if len(sys.argv) > 1 else browser_test.SITE
    host = browser.Host(browser_test.deploy(os.path.join(folder, "1"), site=site))
    new = browser_test.deploy(os.path.join(folder, "2"), build=2, site=site)
    driver = browser.chromium()
    ready = lambda d: d.execute_script("return document.documentElement.dataset.ready")  # noqa
    try:
        driver.get(host.url)
        WebDriverWait(driver, 20).until(ready)
        WebDriverWait(driver, 20).until(lambda d: d.execute_script(
            "return navigator.serviceWorker.controller !== null"))
        host.root = new
        start = time.monotonic()
        for reloads in range(1, RELOADS + 1):
            driver.refresh()
            WebDriverWait(driver, 20).until(ready)
            try:
                WebDriverWait(driver, 10).until(
                    lambda d: d.execute_script(NEW) or d.execute_script(READY))
            except Exception:
                continue
            what = "the new build" if driver.execute_script(NEW) else "'a new version is ready'"
            print(f"{what} after {reloads} reload(s), {time.monotonic() - start:.1f} s")
            break
        else:
            print(f"still the old build after {RELOADS} reloads, "
                  f"{time.monotonic() - start:.1f} s")
    finally:
        driver.quit()
        host.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
