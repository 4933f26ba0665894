"""What a roll costs as the evening grows: the page's time for one click of Roll
Encounter, to the output laid out again, at a short history and at a long one. Not a
test: it prints the figures for docs/web.md.
Usage: QUENDREL_WEB=build-web /usr/bin/python3 bench/web/history_bench.py"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
import browser  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

LONG = int(os.environ.get("LONG", "20000"))
TIMED = 200

# TIMED clicks, each followed by a layout of the page, as a frame would do it.
CLICKS = """
const [count, done] = arguments;
const button = document.getElementById('roll-button');
const output = document.getElementById('output');
const start = performance.now();
for (let i = 0; i < count; i++) { button.click(); output.getBoundingClientRect(); }
done((performance.now() - start) / count);
"""

# Many clicks at once, to grow the history quickly; the layout comes once at the end.
GROW = """
const [count, done] = arguments;
const button = document.getElementById('roll-button');
for (let i = 0; i < count; i++) button.click();
requestAnimationFrame(() => done(Number(document.querySelector('#history .number').textContent)));
"""


def main():
    server = browser.Server(os.path.join(browser.WEB, "site"))
    driver = browser.chromium()
    driver.set_script_timeout(600)
    try:
        driver.get(server.url)
        WebDriverWait(driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        short = driver.execute_async_script(CLICKS, TIMED)
        length = driver.execute_async_script(GROW, LONG - 2 * TIMED)
        long = driver.execute_async_script(CLICKS, TIMED)
        print(f"one roll, to the page laid out, mean of {TIMED}:")
        print(f"  history of 0 to {TIMED} entries      {short:.2f} ms")
        print(f"  history of {length} to {length + TIMED} entries  {long:.2f} ms")
    finally:
        driver.quit()
        server.stop()


if __name__ == "__main__":
    main()
