"""Two tabs on a big evening in headless chromium: the roller's encounters (quendrel-roll
--seed 1 --count N --json) imported and stored in one tab, which uses the evening; a
second tab opened on it, which only shows it; then rolls in the first, one at a time.
For each roll: the time from the click in the using tab to the showing tab's history
showing the new encounter (the keeper's store, its word to the other tab and the other
tab's pause of 200 ms included), and the showing tab's longest stall meanwhile and for
half a second after (the largest gap between two ticks of a 10 ms timer on its thread).
Not a test: it prints the figures for docs/web.md.
Usage: /usr/bin/python3 bench/web/two_tabs_bench.py [N] [ROLLS] (100000 and 5 unless
given); QUENDREL_WEB names the build whose site/ is served (build-web unless given)."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
import browser  # noqa: E402

ROLLER = os.path.join(browser.ROOT, os.environ.get("QUENDREL_ROLL", "build-bench/cli/quendrel-roll"))
COUNT = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
ROLLS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
WAIT = max(300, COUNT // 500)

# The page's longest stall since the last reading, and when its history's newest entry
# last changed (Date.now(), which both tabs share), with its number.
WATCH = """
window.__stall = 0;
window.__newest = null;
let last = performance.now();
setInterval(() => {
  const now = performance.now();
  window.__stall = Math.max(window.__stall, now - last);
  last = now;
}, 10);
new MutationObserver(() => {
  const number = document.querySelector("#history button .number")?.textContent ?? null;
  if (number !== window.__newest?.number) window.__newest = { number, at: Date.now() };
}).observe(document, { childList: true, subtree: true });
"""

STALL = "const s = window.__stall; window.__stall = 0; return s;"
READY = "return document.documentElement.dataset.ready === 'true'"
SAVED = "return document.documentElement.dataset.saving === '0'"
NEWEST = "return window.__newest"


def main():
    folder = tempfile.mkdtemp(prefix="quendrel-two-tabs-bench-")
    server = browser.Server(os.path.join(browser.WEB, "site"))
    driver = browser.chromium()
    wait = WebDriverWait(driver, WAIT, poll_frequency=0.02)
    try:
        path = os.path.join(folder, "night.jsonl")
        with open(path, "wb") as f:
            subprocess.run([ROLLER, "--seed", "1", "--count", str(COUNT), "--json"], stdout=f,
                           check=True)
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        driver.get(server.url)
        wait.until(lambda d: d.execute_script(READY))
        using = driver.current_window_handle

        def message():
            return driver.find_element("id", "message").get_attribute("textContent")

        driver.find_element("id", "import").send_keys(path)
        wait.until(lambda d: "added to the history" in message())
        wait.until(lambda d: d.execute_script(SAVED))
        # The second tab, in a window of its own beside the first (both in view).
        driver.switch_to.new_window("window")
        showing = driver.current_window_handle
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        start = time.monotonic()
        driver.get(server.url)
        wait.until(lambda d: d.execute_script(READY))
        opened = time.monotonic() - start
        number = COUNT

        figures = []
        for _ in range(ROLLS):
            time.sleep(1)  # the showing tab at rest
            driver.execute_script(STALL)
            driver.switch_to.window(using)
            clicked = driver.execute_script(
                "const at = Date.now(); document.getElementById('roll-button').click(); "
                "return at;")
            number += 1
            driver.switch_to.window(showing)
            wait.until(lambda d: (d.execute_script(NEWEST) or {}).get("number") == str(number))
            seen = driver.execute_script(NEWEST)["at"]
            time.sleep(0.5)
            figures.append(((seen - clicked) / 1000, driver.execute_script(STALL)))
        print(f"{COUNT:,} encounters in headless chromium; the showing tab opened in "
              f"{opened:.1f} s")
        for seconds, stall in figures:
            print(f"  a roll in the using tab, shown in the other {seconds:6.2f} s   "
                  f"its longest stall {stall:6.0f} ms")
        times = [seconds for seconds, _ in figures]
        stalls = [stall for _, stall in figures]
        print(f"  median {statistics.median(times):.2f} s (at most {max(times):.2f} s), "
              f"longest stall median {statistics.median(stalls):.0f} ms "
              f"(at most {max(stalls):.0f} ms)")
    finally:
        driver.quit()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
